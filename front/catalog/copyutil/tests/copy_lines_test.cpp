// The lines of copy files without a database: the header and its check,
// the record types and kinds of line, the tokenizer, the line writers,
// the backslash escapes and the wrapped text of encoded objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <portlayer/si.h>

#include "base/tests/recorded_errors.h"
#include "catalog/copyutil/copyutil.h"
#include "catalog/copyutil/tests/scratch_file.h"
#include "fe_copyutil.h"
#include "fe_start.h"

namespace {

// The tests call the line routines of the copy utility directly and compare their results, or the
// text they put in a Scratch file, with literals. Routines that cut, check or decode a line get a
// writable copy of the case. Encoded objects go the whole way round: cu_encwrite writes them, the
// file is rewound, SIgetrec takes off the record line and read_encoded_text collects the rest.
TEST(CopyHeader, IsWrittenWithTheFormatNumbersAndTheCatalogDate)
{
    Scratch scratch;
    cu_wrhdr("COPYREP", scratch.file());
    const std::string text = scratch.text();
    const std::string now = UGcat_now();
    EXPECT_EQ(text, "COPYREP\t6\t5\t" + now + "\n");
    EXPECT_NE(now.find(" GMT"), std::string::npos);
}

TEST(CopyHeader, CheckTellsAWrongWordBeforeTheNumbersThenTheFormatThenTheLevel)
{
    // Result 0 accepts the line, 1 means a wrong word or numbers that cannot be read, 3 a refused
    // format and 4 a refused level. Format 7 with level 1 passes, so a higher format and a lower
    // level are accepted; COPYAPP with 5 and 6 gives 1 because the word is checked first.
    const struct {
        const char *line;
        int32_t result;
        int32_t format;
        int32_t level;
    } cases[] = {
        {"COPYREP\t6\t5\t2026_01_05 10:00:00 GMT\n", 0, 6, 5},
        {"COPYREP\t7\t1\tdate\n", 0, 7, 1},
        {"COPYREP\t5\t5\tdate\n", 3, 5, 5},
        {"COPYREP\t6\t6\tdate\n", 4, 6, 6},
        {"COPYAPP\t6\t5\tdate\n", 1, 0, 0},
        {"COPYAPP\t5\t6\tdate\n", 1, 0, 0},
        {"COPYREP\tsix\t5\tdate\n", 1, 0, 0},
        {"COPYREP\n", 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        // Starting at -1 shows that the check itself stores the zeros that go with result 1.
        int32_t format = -1, level = -1;
        EXPECT_EQ(zrcuChkHdr("COPYREP", line.data(), &format, &level), c.result);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(level, c.level);
    }
}

TEST(CopyLines, RecordTypesAndKindsOfLine)
{
    const struct {
        const char *line;
        int32_t code;
    } lines[] = {
        {"OC_FORM:\t0\tf1\t\t\n", 1601}, {"OC_FORMX:\t0\tf1\t\t\n", CU_NOTYPE}, {"OC_FORM\t0\n", CU_NOTYPE},
        {"\tA\tB\n", CU_DETAIL},          {"CUC_FIELD:\n", CU_FIELD},          {"CUE_GRAPH:\tg\t123\t4796\n", CU_ENCGRAPH},
        {"OC_LWREP:\t0\tr\t\t\n", 1502},  {"OC", CU_NOTYPE},
    };
    for (const auto &l : lines)
        EXPECT_EQ(cu_rectype(l.line), l.code) << l.line;
    // The negative codes give their magnitude with the low byte cleared: 1793 is 7 * 256 + 1 and
    // gives 1792. Positive codes give 256, even 1536, and -1 is the exception that gives 1536.
    const int32_t kinds[][2] = {{-770, 768}, {-1025, 1024}, {-1793, 1792}, {-513, 512}, {1601, 256},
                                {1536, 256},  {-1, 1536}};
    for (const auto &k : kinds)
        EXPECT_EQ(cu_kindof(k[0]), k[1]) << k[0];
    int32_t entries = 0;
    // The loop relies on the closing CU_NOTYPE entry, which is not counted; a record type added to
    // the table changes the 41.
    while (zrCUntrNameToRectype[entries].code != CU_NOTYPE)
        ++entries;
    EXPECT_EQ(entries, 41);
    EXPECT_STREQ(ZRCUrtnRectypeToName(2133), "OC_RECMEM");
    EXPECT_EQ(ZRCUrtnRectypeToName(4242), nullptr);
    EXPECT_STREQ(ZRCUrtoRectypeToObjname(1511), "Report");
    EXPECT_EQ(ZRCUrtoRectypeToObjname(CU_FIELD), nullptr);
}

TEST(CopyLines, TheTokenizerSplitsAtEachTabAndStopsAtTheNewline)
{
    char line[] = "\tA\t\tB\n\tnot read";
    std::vector<std::string> tokens;
    // The first call passes the line, later calls pass null to go on from the remembered place.
    // The leading tab yields an empty first token, the two tabs in a row an empty third one.
    for (char *token = cu_gettok(line); token != nullptr; token = cu_gettok(nullptr))
        tokens.emplace_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"", "A", "", "B"}));
    char fields[] = "OC_FORM:\t0\tf1\t\t";
    char *array[8];
    // The record name is left out, so the tokens are "0", "f1" and two empty ones. The returned
    // slot follows the last token and holds null, so the array needs one slot more than the
    // tokens.
    char **end = cu_filtoks(fields, array);
    ASSERT_EQ(end - array, 4);
    EXPECT_STREQ(array[2], "");
    EXPECT_EQ(*end, nullptr);
    char a[] = "x", b[] = "y", c[] = "x";
    char *names[] = {a, b, c};
    EXPECT_EQ(cu_inarray(names, 1), 0);
    EXPECT_EQ(cu_inarray(names, 2), 1);
}

TEST(CopyLines, WritersNameTheRecordTypeAndRefuseACodeWithoutOne)
{
    RecordedErrors errors;
    Scratch scratch;
    EXPECT_EQ(cu_wrobj(1601, 0, "f1", "a form", "", scratch.file()), 0);
    EXPECT_EQ(cu_wrcomp(CU_TRIM, scratch.file()), 0);
    EXPECT_EQ(cu_wrmzw(CU_MZW, "g", "fred", scratch.file()), 0);
    EXPECT_EQ(cu_wrenc("e", CU_ENCGRAPH, 123, 4796, scratch.file()), 0);
    EXPECT_EQ(cu_wrend(scratch.file()), 0);
    EXPECT_EQ(scratch.text(), "OC_FORM:\t0\tf1\ta form\t\nCUC_TRIM:\nCUO_MZW:\tg\tfred\nCUE_GRAPH:\te\t123\t4796\nEND\n");
    EXPECT_TRUE(errors_shown.empty());
    Scratch nothing;
    EXPECT_EQ(cu_wrobj(4242, 0, "f1", "", "", nothing.file()), static_cast<int32_t>(E_CU0001_UNKNOWN_RECTYPE));
    EXPECT_EQ(nothing.text(), "");
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_CU0001"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("4242"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("cu_wrobj"), std::string::npos);
}

TEST(BackslashEscapes, ControlCharactersAndBackslashesEncodeAndDecodeBack)
{
    const struct {
        const char *text;
        const char *encoded;
    } cases[] = {
        {"\t", "\\t"},     {"\x01", "\\001"},  {"\\", "\\\\"}, {"a\bb\nc\fd\re", "a\\bb\\nc\\fd\\re"},
        {"\x1f\x7f", "\\037\\177"}, {"plain text", "plain text"}, {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoded);
        std::vector<char> out(4 * std::strlen(c.text) + 1);
        char *end = ZRCUbseBSEncode(c.text, out.data());
        EXPECT_STREQ(out.data(), c.encoded);
        EXPECT_EQ(end, out.data() + std::strlen(c.encoded));
        // Decoding works in place and returns the end of the decoded text, so stepping back by the
        // expected length reaches its start.
        EXPECT_STREQ(ZRCUbsdBSDecode(out.data()) - std::strlen(c.text), c.text);
    }
    // An escape that is not complete loses just its backslash: "\18" gives "18" because 8 is no
    // octal digit, and "\3" is too short. Three octal digits make one character: 101 is 65, "A".
    const struct {
        const char *encoded;
        const char *decoded;
    } reads[] = {{"ab\\", "ab"}, {"\\q", "q"}, {"\\18", "18"}, {"\\3", "3"}, {"\\101\\102", "AB"}};
    for (const auto &r : reads) {
        std::string text = r.encoded;
        ZRCUbsdBSDecode(text.data());
        EXPECT_STREQ(text.c_str(), r.decoded) << r.encoded;
    }
}

TEST(BackslashEscapes, ThreeHundredControlCharactersFillAnExactBuffer)
{
    const std::string source(300, '\x02');
    auto buffer = std::make_unique<char[]>(4 * source.size() + 1);
    char *end = ZRCUbseBSEncode(source.c_str(), buffer.get());
    // 300 characters at four each make 1200, so the closing null takes the last of the 1201 bytes.
    EXPECT_EQ(end, buffer.get() + 1200);
    EXPECT_EQ(std::string(buffer.get(), 8), "\\002\\002");
}

// A text of `length` characters, letters in turn.
std::string letters(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

TEST(EncodedText, EveryLengthAndNewlineReadsBackUnchanged)
{
    std::vector<std::string> texts;
    // 4796 fills one line and 9592 fills two; 4797 and 9593 need a further line for one character.
    for (const std::size_t length : {1u, 4795u, 4796u, 4797u, 9592u, 9593u})
        texts.push_back(letters(length));
    // Index 4795 is the last place in a full line and 4796 the first after the wrap, where a real
    // newline must not be mistaken for wrapping.
    for (const std::size_t at : {4795u, 4796u}) {
        std::string text = letters(6000);
        text[at] = '\n';
        texts.push_back(text);
    }
    texts.push_back(letters(20) + "\n");
    texts.push_back(letters(4795) + "\n");
    texts.push_back("\n\n" + letters(10) + "\n\tx");
    texts.push_back("");
    for (const std::string &text : texts) {
        SCOPED_TRACE("length " + std::to_string(text.size()));
        Scratch scratch;
        ASSERT_EQ(cu_encwrite("g1", CU_ENCGRAPH, 123, text.c_str(), scratch.file()), 0);
        std::rewind(scratch.file());
        char line[CU_LINE_SIZE];
        ASSERT_EQ(SIgetrec(line, sizeof line, scratch.file()), 0);
        EXPECT_STREQ(line, "CUE_GRAPH:\tg1\t123\t4796\n");
        std::string read;
        EXPECT_TRUE(fe::copyutil::read_encoded_text(scratch.file(), read, line, sizeof line));
        EXPECT_EQ(read, text);
        EXPECT_EQ(std::getc(scratch.file()), EOF);
    }
}

TEST(EncodedText, LinesAreWrappedAfter4796Characters)
{
    const std::string header = "CUE_GRAPH:\tg1\t123\t4796\n";
    Scratch one;
    cu_encwrite("g1", CU_ENCGRAPH, 123, letters(4796).c_str(), one.file());
    EXPECT_EQ(one.text(), header + "\t" + letters(4796) + "\nEND\n");
    Scratch two;
    const std::string text = letters(4797);
    cu_encwrite("g1", CU_ENCGRAPH, 123, text.c_str(), two.file());
    EXPECT_EQ(two.text(), header + "\t" + text.substr(0, 4796) + "\n\t" + text.substr(4796) + "\nEND\n");
    Scratch lines;
    cu_encwrite("g1", CU_ENCGRAPH, 123, "V60\n*5{}", lines.file());
    EXPECT_EQ(lines.text(), header + "\tV60\n\t*5{}\nEND\n");
}

TEST(EncodedText, ATextThatDoesNotEndWithEndIsTold)
{
    Scratch scratch;
    std::fputs("\tV60\nEXTRA\n", scratch.file());
    std::rewind(scratch.file());
    std::string text;
    char line[CU_LINE_SIZE];
    // The first line without a leading tab ends the text. The result is false because that line is
    // not END, and the line stays in the buffer without its newline, so the caller can see what
    // stood there.
    EXPECT_FALSE(fe::copyutil::read_encoded_text(scratch.file(), text, line, sizeof line));
    EXPECT_EQ(text, "V60");
    EXPECT_STREQ(line, "EXTRA");
}

}  // namespace
