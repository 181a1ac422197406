// Error lists as the reader raises them: generic errors and SQLSTATEs by
// protocol level, the limits on elements and parameters, long and missing
// texts, counts and lengths that run past the message, and lists split over
// buffers. After each list the response that follows is read as it was
// sent, so the reader stayed in step.
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "protocol_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// What the callback should receive for one element: the generic error, the local number, the
// SQLSTATE, the number of texts (0 or 1) and the text itself.
struct Expected {
    int32_t code;
    int32_t local;
    const char *sqlstate;
    int32_t count;
    std::string text;
};

// One error list with the way it is sent and read. An empty raised means that the list must raise
// nothing at all.
struct Case {
    const char *what;
    // Decides how the first number of an element is read: as an encoded SQLSTATE at 61, as a
    // generic error at 50.
    int32_t level;
    Bytes list;
    // The sizes add up to the length of the list, for example 2, 20 and the remaining size less
    // 22.
    std::vector<std::size_t> frames;   // empty: one buffer
    std::vector<Expected> raised;
};

// Element i has local number 100 + i and its own text, so a test can tell which one was raised.
Bytes many_elements(int n)
{
    std::vector<golden::Element> elements;
    for (int i = 0; i < n; ++i)
        elements.push_back({ss_encode("42000"), 0, 100 + i, {"element " + std::to_string(i)}});
    return golden::errors(elements);
}

std::vector<Case> cases()
{
    const std::string long_text(1500, 'L');
    Golden two_texts;
    two_texts.i4(1);
    golden::element(two_texts, {ss_encode("22000"), 0, 7, {"first", "second"}});
    Golden eleven_texts;
    // The count of 2 is honest: a second element does follow. It must not be raised, because the
    // 11 parameters of the first end the list.
    eleven_texts.i4(2);
    golden::element(eleven_texts, {ss_encode("22000"), 0, 8,
                                   std::vector<std::string>(11, std::string("p"))});
    golden::element(eleven_texts, {ss_encode("22000"), 0, 9, {"not reached"}});
    const Bytes twelve = many_elements(12);
    const Bytes one = golden::errors({{ss_encode("42500"), 0, 2753, {"no such table"}}});
    const Bytes long_list = golden::errors(
        {{ss_encode("42000"), 0, 12, {long_text}}, {ss_encode("42000"), 0, 13, {"next"}}});
    // The hand-built lists write the element count, five numbers of the element ending in its
    // local number, the parameter count, and then type, precision and length before the text. With
    // a count of 2^31-1 and one parameter present, "abc" is still raised once. With a length of
    // 2^31-1 or -5 nothing is raised. The split 2, 20, rest cuts inside the 4-byte element count,
    // and 600, 600, rest cuts the 1500-byte text twice.
    return {
        {"level 61 maps the SQLSTATE", 61, one, {}, {{31000, 2753, "42500", 1, "no such table"}}},
        {"an unmapped SQLSTATE", 61, golden::errors({{ss_encode("HY000"), 0, 5, {"odd"}}}), {},
         {{39100, 5, "5000K", 1, "odd"}}},
        {"5000G keeps 0", 61, golden::errors({{ss_encode("5000G"), 1, 6, {"a message"}}}), {},
         {{0, 6, "5000G", 1, "a message"}}},
        {"a state mapped to 0 other than 5000G", 61,
         golden::errors({{ss_encode("00000"), 0, 4, {"zero"}}}), {},
         {{39100, 4, "5000K", 1, "zero"}}},
        {"level 50: the generic error first", 50, golden::errors({{40100, 0, 3, {"old"}}}), {},
         {{40100, 3, "5000K", 1, "old"}}},
        {"12 elements raise the first", 61, twelve, {}, {{31000, 100, "42000", 1, "element 0"}}},
        {"12 elements over two buffers", 61, twelve, {100, twelve.size() - 100},
         {{31000, 100, "42000", 1, "element 0"}}},
        {"an element split over buffers", 61, one, {2, 20, one.size() - 22},
         {{31000, 2753, "42500", 1, "no such table"}}},
        {"no parameters", 61, golden::errors({{ss_encode("42000"), 0, 11, {}}}), {},
         {{31000, 11, "42000", 0, ""}}},
        {"the last parameter is the text", 61, two_texts.bytes(), {},
         {{40200, 7, "22000", 1, "second"}}},
        {"a 1500-byte text keeps 1000 and the list goes on", 61, long_list,
         {600, 600, long_list.size() - 1200},
         {{31000, 12, "42000", 1, std::string(1000, 'L')}, {31000, 13, "42000", 1, "next"}}},
        {"11 parameters count as one and end the list", 61, eleven_texts.bytes(), {},
         {{40200, 8, "22000", 1, "p"}}},
        {"an element count of 2^31-1", 61,
         Golden().i4(0x7FFFFFFF).append(Bytes(one.begin() + 4, one.end())).bytes(), {},
         {{31000, 2753, "42500", 1, "no such table"}}},
        {"a parameter count of 2^31-1", 61,
         Golden().i4(1).i4(ss_encode("42000")).i4(0).i4(0).i4(0).i4(14).i4(0x7FFFFFFF)
             .i4(20).i4(0).i4(3).text("abc").bytes(),
         {}, {{31000, 14, "42000", 1, "abc"}}},
        {"a parameter length of 2^31-1", 61,
         Golden().i4(1).i4(ss_encode("42000")).i4(0).i4(0).i4(0).i4(15).i4(1)
             .i4(20).i4(0).i4(0x7FFFFFFF).text("abc").bytes(),
         {}, {}},
        {"a negative parameter length", 61,
         Golden().i4(1).i4(ss_encode("42000")).i4(0).i4(0).i4(0).i4(16).i4(1)
             .i4(20).i4(0).i4(-5).text("abc").bytes(),
         {}, {}},
        {"an element cut short", 61, Golden().i4(2).i4(ss_encode("42000")).i4(0).bytes(), {}, {}},
        {"no element count", 61, Golden().hex("01 00").bytes(), {}, {}},
    };
}

class ErrorList : public Protocol {};

// All lists travel over one connection, so bytes left unread by one case would upset the cases
// after it.
TEST_F(ErrorList, ElementsAreRaisedAndTheStreamStaysInStep)
{
    const std::vector<Case> all = cases();
    testpeer::Script script;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Step error = Step::send(GCA_ERROR, all[i].list);
        if (!all[i].frames.empty())
            error.frames(all[i].frames);
        script.push_back(error);
        // The row count is the index of the case, which shows whether the response read belongs to
        // the list just before it.
        script.push_back(Step::send(GCA_RESPONSE, golden::response(0, static_cast<int32_t>(i))));
    }
    connect(script);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case &c = all[i];
        SCOPED_TRACE(c.what);
        raised().clear();
        // The level is set straight on the connection, so cases of different levels can share one
        // script.
        conn_->cg_level = c.level;
        // Clears the mark left by the previous case's response, so the next read does not begin on
        // a message flagged as complete.
        conn_->cg_msg_flags &= ~ZR_CGM_COMPLETE;
        // Reads past the error list to the response. The callback collects the elements on the
        // way.
        read_to(GCA_RESPONSE);
        EXPECT_EQ(conn_->cg_response.gca_rowcount, static_cast<int32_t>(i));
        EXPECT_EQ(conn_->cg_msg_flags & ZR_CGM_READING_ERROR, 0u);
        // Must be an ASSERT, since the loop below indexes raised() by the expected count.
        ASSERT_EQ(raised().size(), c.raised.size());
        for (std::size_t e = 0; e < c.raised.size(); ++e) {
            const Raised &r = raised()[e];
            EXPECT_EQ(r.operation, ZR_CB_ERROR);
            EXPECT_EQ(r.code, c.raised[e].code);
            EXPECT_EQ(r.number, c.raised[e].local);
            EXPECT_EQ(r.sqlstate, c.raised[e].sqlstate);
            EXPECT_EQ(r.count, c.raised[e].count);
            EXPECT_EQ(r.data, c.raised[e].text);
        }
    }
    // The malformed lists must not be reported as faults either, so this is checked once for all
    // cases.
    EXPECT_TRUE(fault_numbers().empty());
}

TEST_F(ErrorList, SeverityReachesTheCallbackAsSent)
{
    connect({Step::send(GCA_ERROR, golden::errors({{ss_encode("01000"), 1, 21, {"note"}}})),
             Step::send(GCA_RESPONSE, golden::response(0, 0))});
    read_to(GCA_RESPONSE);
    ASSERT_EQ(raised().size(), 1u);
    // Only the message bit is compared, so other bits in the severity would not fail the test.
    EXPECT_EQ(raised()[0].severity & ZR_CB_ERROR_SEVERITY_MESSAGE, 1);
    EXPECT_EQ(raised()[0].code, 50);
    EXPECT_EQ(raised()[0].sqlstate, "01000");
}

}  // namespace
