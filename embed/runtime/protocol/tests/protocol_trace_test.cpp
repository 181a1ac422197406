// The protocol trace's formatter driven with buffer records: continuation
// of query messages, held bodies, the limits of the continuation buffer,
// interruption, untraced bodies and the reply to a password prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "embed_protocol.h"

namespace {

// Feeds hand-built message buffers to the trace formatter and compares the text it prints. trace()
// sets up a connection record, switches tracing on with record() as the output routine, passes the
// buffers in order and returns what has gathered in traced. One connection record serves the whole
// call, so what the formatter remembers of an unfinished message or of a prompt carries from one
// buffer to the next, and a new call starts without it. The small builders put message bodies
// together from 4-byte words in host byte order and raw text.
std::string traced;

void record(int32_t, int32_t length, char *text)
{
    // A positive length is the byte count; with zero or less the text runs to its null byte.
    traced += length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string(text);
}

using Bytes = std::string;

Bytes word(int32_t value) { return Bytes(reinterpret_cast<const char *>(&value), 4); }

Bytes text_value(const std::string &text)
{
    // Three words, then the text without a terminator: "from t" gives 12 + 6 = 18 bytes. The
    // length word is taken from the text, so a value is whole until a test cuts it.
    return word(51) + word(0) + word(static_cast<int32_t>(text.size())) + text;
}

struct Buffer {
    int32_t service;
    int32_t type;
    Bytes data;
    bool last;
};

std::string trace(const std::vector<Buffer> &buffers, int32_t level = 61)
{
    ZR_CGC_CONN conn{};
    conn.cg_level = level;
    ZRcgct1_set_trace(&conn, 80, record);
    // Cleared only after tracing is switched on, so the result holds nothing from an earlier call
    // or from the switching itself.
    traced.clear();
    for (const Buffer &b : buffers) {
        // A copy for each buffer, which must outlive the formatter's call because the trace record
        // only points to the bytes.
        Bytes data = b.data;
        ZR_CGC_TRACE_BUFFER buffer{b.service, 1, b.type, static_cast<int32_t>(data.size()),
                                   data.data(), nullptr, b.last ? 1 : 0};
        ZRcgct2_gen_trace(&conn.cg_trace, &buffer);
    }
    ZRcgct1_set_trace(&conn, 80, nullptr);
    return traced;
}

std::size_t count(const std::string &text, const std::string &part)
{
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping hits would count too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

Bytes descriptor()
{
    // The column takes four words and a one-letter name, 17 bytes; with the four words before it
    // the whole body is 33 bytes.
    const Bytes column = word(0) + word(4) + Bytes("\x1e\x00\x00\x00", 4) + word(1) + "a";
    return word(4) + word(0) + word(1) + word(1) + column;
}

TEST(ProtocolTrace, BuffersOfOneMessage)
{
    const Bytes query_head = word(2) + word(0);
    const Bytes piece_one = text_value("select 1");
    const Bytes piece_two = text_value("from t");
    // Seven bytes end inside the value's second word, so neither buffer can be read alone: the
    // formatter has to join the 7 bytes with the 11 that follow before it can print "from t".
    const Bytes cut = piece_two.substr(0, 7);
    const Bytes rest = piece_two.substr(7);
    const Bytes td = descriptor();
    const Bytes error = word(1) + word(ss_encode("42000")) + word(0) + word(0) + word(0) +
                        word(0) + word(0);
    // Each text in shown must appear in the trace and each in absent must not. Two cases bracket
    // the continuation limit: a body of 12000 bytes in two buffers is given up as too large, one
    // of 9000 in three is still printed. The 9000-byte body keeps the first 10 bytes of the
    // descriptor and is zero after them, so its fourth word, the number of columns, is 0 and no
    // column has to follow.
    const struct {
        const char *name;
        std::vector<Buffer> buffers;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"a query in three buffers",
         {{GCA_SEND, GCA_QUERY, query_head + piece_one, false},
          {GCA_SEND, GCA_QUERY, cut, false},
          {GCA_SEND, GCA_QUERY, rest + text_value("x"), true}},
         {"GCA Service: GCA_SEND\n", " gca_message_type: GCA_QUERY\n", "GCA_Q_DATA\n",
          "gca_qdata[0]:", "gca_qdata[1]:", "gca_qdata[2]:", "gca_value: from t\n",
          "-------------- End of GCA Message ------------\n"},
         {"gca_qdata[3]"}},
        {"a descriptor in two buffers",
         {{GCA_RECEIVE, GCA_TDESCR, td.substr(0, 10), false},
          {GCA_RECEIVE, GCA_TDESCR, td.substr(10), true}},
         {"-- Tracing delayed until End of Message --\n", "GCA_TD_DATA\n", "gca_attname: (1) a\n",
          "db_data: 0x00\n", "db_datatype: 30 : DB_INT_TYPE\n"},
         {}},
        {"a body over the limit",
         {{GCA_RECEIVE, GCA_TDESCR, Bytes(6000, 'x'), false},
          {GCA_RECEIVE, GCA_TDESCR, Bytes(6000, 'x'), true}},
         {"-- Continuation buffer is too large --\n",
          "-------- End of GCA Message (Untraced) -------\n"},
         {"GCA_TD_DATA"}},
        {"a descriptor of 9000 bytes in three buffers",
         {{GCA_RECEIVE, GCA_TDESCR, td.substr(0, 10) + Bytes(2990, '\0'), false},
          {GCA_RECEIVE, GCA_TDESCR, Bytes(3000, '\0'), false},
          {GCA_RECEIVE, GCA_TDESCR, Bytes(3000, '\0'), true}},
         {"GCA_TD_DATA\n"},
         {"too large"}},
        {"an interrupted descriptor",
         {{GCA_RECEIVE, GCA_TDESCR, td.substr(0, 10), false},
          {GCA_RECEIVE, GCA_ERROR, error, true}},
         {"-- Message GCA_TDESCR interrupted with GCA_ERROR; not traced --\n", "GCA_ER_DATA\n"},
         {"GCA_TD_DATA"}},
        {"rows", {{GCA_RECEIVE, GCA_TUPLES, Bytes(8, 'r'), true}}, {"GCA_TU_DATA not traced\n"}, {}},
        {"a long name",
         {{GCA_SEND, GCA_DELETE, Bytes(72, '\0') + word(199) + Bytes(199, 'n'), true}},
         {"invalid or large name length - 199\n"},
         {}},
        {"a short response",
         {{GCA_RECEIVE, GCA_RESPONSE, Bytes(20, '\0'), true}},
         {"-- not enough data --\n"},
         {}},
        {"stray bytes",
         {{GCA_SEND, GCA_ATTENTION, word(0) + Bytes(10, 'z'), true}},
         {" -- 10 data bytes left --\n"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = trace(c.buffers);
        for (const std::string &part : c.shown)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string &part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
        // Only the query's later buffers go without a service heading; in the other cases each
        // buffer prints its own, even while its body is held back. The name is compared as a
        // std::string because comparing two char pointers would not compare the texts.
        EXPECT_EQ(count(text, "GCA Service:"), c.name == std::string("a query in three buffers")
                                                   ? 1u
                                                   : c.buffers.size());
    }
}

TEST(ProtocolTrace, AQueryPrintsOneHeadAndOneEnd)
{
    const std::string text =
        trace({{GCA_SEND, GCA_QUERY, word(2) + word(0) + text_value("a"), false},
               {GCA_SEND, GCA_QUERY, text_value("b"), false},
               {GCA_SEND, GCA_QUERY, text_value("c"), true}});
    EXPECT_EQ(count(text, "GCA_Q_DATA"), 1u);
    // The pattern includes the empty line after the end mark, so the separator between messages is
    // checked with it.
    EXPECT_EQ(count(text, "-------------- End of GCA Message ------------\n\n"), 1u);
    EXPECT_LT(text.find("gca_qdata[0]"), text.find("gca_qdata[2]"));
}

// A value longer than the line goes on in lines indented under its start,
// none wider than the trace's width.
TEST(ProtocolTrace, LongValuesWrapUnderTheirStart)
{
    // 200 letters without a blank cannot fit the 80 columns that trace() asks for. Having no
    // blanks also matters below, where leading blanks tell the indentation from the value.
    std::string value;
    for (int i = 0; i < 200; ++i)
        value += static_cast<char>('a' + i % 26);
    const std::string text =
        trace({{GCA_SEND, GCA_QUERY, word(2) + word(0) + text_value(value), true}});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    for (const std::string &line : lines)
        EXPECT_LE(line.size(), 80u) << line;
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string &line) {
        return line.find("gca_value: ") != std::string::npos;
    });
    ASSERT_NE(first, lines.end()) << text;
    // The value's first character stands right after the label; that offset is the indentation its
    // continuation lines must have.
    const std::size_t column = first->find("gca_value: ") + std::strlen("gca_value: ");
    std::string shown = first->substr(column);
    // Joins the following lines as long as their first non-blank character is exactly in that
    // column; a line indented differently belongs to something else and ends the value.
    for (auto line = first + 1; line != lines.end() && line->size() > column &&
                                line->find_first_not_of(' ') == column;
         ++line)
        shown += line->substr(column);
    EXPECT_EQ(shown, value) << text;
}

TEST(ProtocolTrace, SecretsAreNotTraced)
{
    // The value's length of 8 covers a 2-byte count and the 6 letters of "secret".
    const Bytes secret = word(21) + word(0) + word(8) + Bytes("\x06\x00", 2) + "secret";
    const Bytes parms = word(1) + word(GCA_RUPASS) + secret;
    EXPECT_EQ(trace({{GCA_SEND, GCA_MD_ASSOC, parms, true}}).find("secret"), std::string::npos);
    // Reads traced directly, which still holds the output of the trace() call in the line before.
    EXPECT_NE(traced.find("   gca_p_value: GCA_USER_DATA not traced\n"), std::string::npos);

    // A reply to a password prompt that did not ask for no echo.
    const Bytes prompt = word(4) + word(0) + word(20) + word(1) + text_value("Password:");
    // The reply's bytes are the same in all three traces below, so whether its text is hidden
    // depends on the prompt before it and not on the reply.
    const Bytes reply = word(0) + word(1) + text_value("hunter2");
    const std::string text = trace({{GCA_RECEIVE, GCA_PROMPT, prompt, true},
                                    {GCA_SEND, GCA_PRREPLY, reply, true}});
    EXPECT_NE(text.find("   NOECHO REPLY not traced.\n"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    // The prompt's flags hold for its one reply only.
    const std::string twice = trace({{GCA_RECEIVE, GCA_PROMPT, prompt, true},
                                     {GCA_SEND, GCA_PRREPLY, reply, true},
                                     {GCA_SEND, GCA_PRREPLY, reply, true}});
    // Of two equal replies after one prompt, the first is withheld and the second printed, hence
    // one notice and one "hunter2".
    EXPECT_EQ(count(twice, "NOECHO REPLY not traced."), 1u);
    EXPECT_EQ(count(twice, "hunter2"), 1u);
    // Without a prompt that asked for it, the reply is shown.
    EXPECT_NE(trace({{GCA_SEND, GCA_PRREPLY, reply, true}}).find("hunter2"), std::string::npos);
}

}  // namespace
