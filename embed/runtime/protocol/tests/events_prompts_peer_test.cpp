// Database events and server prompts from a scripted peer: malformed event
// and prompt messages are reported, a malformed event is dropped while the
// events queued before it stay, and every prompt gets its reply, with an
// empty answer when the prompt could not be read.
#include <cstring>
#include <string>
#include <vector>

#include "embed_session.h"
#include "golden_bodies.h"
#include "peer_session_fixture.h"

// The run time's call that frees the current event (not on this program's
// include path).
extern "C" void ZRLQefEvFree(void);

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// The parts of a GCA_EVENT, each as it goes on the wire unless a case
// changes it.
struct EventParts {
    int64_t name_length = 2;
    int64_t time_type = 3;
    int64_t time_length = 12;
    int64_t values = 1;
    int64_t text_count = 4;
};

// The defaults give a well-formed event. Each field changes one number only, so a body built with
// one field altered disagrees with itself, or with what the run time accepts, in just that place.
Bytes event_body(const EventParts &parts)
{
    // The name keeps its two bytes whatever name_length says, so a length of -1 or 1000
    // contradicts the bytes that follow it.
    Golden g;
    g.i4(parts.name_length).text("ev").i4(1).text("o").i4(2).text("db");
    g.i4(parts.time_type).i4(0).i4(parts.time_length).hex("3d00ea070100020000000000");
    // The date value has twelve fixed bytes, and a larger time_length is padded with zeros so that
    // the bytes match the declared length: 13 adds one zero. A time_length below 12 would wrap to
    // a huge size here, so cases must not go under it.
    g.append(std::vector<std::uint8_t>(static_cast<std::size_t>(parts.time_length) - 12, 0));
    g.i4(parts.values);
    // One value at most is written, so values = 2 announces a value that is not there. The value's
    // length 6 is the two-byte count plus the four letters, and a text_count of 5 therefore runs
    // one byte past it.
    if (parts.values > 0)
        g.i4(21).i4(0).i4(6).i2(parts.text_count).text("text");
    return g.bytes();
}

Bytes good_event() { return event_body({}); }

class EventsFromPeer : public peer_session::PeerSession {};

TEST_F(EventsFromPeer, AMalformedEventIsDroppedAndTheQueuedOnesStay)
{
    const struct {
        const char *name;
        EventParts parts;
    } cases[] = {
        {"time of type 30", {.time_type = 30}},
        {"time of length 13", {.time_length = 13}},
        {"two values", {.values = 2}},
        {"text count past its length", {.text_count = 5}},
        {"name length -1", {.name_length = -1}},
        {"name length past the message", {.name_length = 1000}},
    };
    testpeer::Script script;
    // One session serves all the cases, so the script holds a query round for each in the same
    // order as the loop below. The good event goes first, which puts it in the queue before the
    // malformed one arrives.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        script.push_back(Step::expect(GCA_QUERY));
        script.push_back(Step::send(GCA_EVENT, good_event()));
        script.push_back(Step::send(GCA_EVENT, event_body(cases[i].parts)));
        script.push_back(Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, 1)));
    }
    open(script);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh area for each case keeps the previous case's error code from satisfying the
        // check.
        sqlca_ = fresh_sqlca();
        sql("select 1");
        EXPECT_EQ(sqlca_.sqlcode, -37000);
        EXPECT_EQ(session_->lq_error.err_other, E_LQ00C6_BAD_EVENT);
        ASSERT_NE(session_->lq_events, nullptr);
        EXPECT_STREQ(session_->lq_events->ev_name, "ev");
        EXPECT_STREQ(session_->lq_events->ev_text, "text");
        // The good event has no successor, so the malformed one was not linked behind it.
        EXPECT_EQ(session_->lq_events->ev_next, nullptr);
        // The flag marks the head of the queue as the current event, as taking it would. Freeing
        // it leaves the queue empty, otherwise the next case's event would queue behind this one.
        session_->lq_event_flags |= ZR_EV_TAKEN;
        ZRLQefEvFree();
    }
}

// The parts of a GCA_PROMPT.
struct PromptParts {
    int64_t max_length = 20;
    int64_t parts = 1;
    int64_t text_type = 20;
    bool cut = false;   // the message ends inside the text
};

// With cut set, the text is declared as nine bytes but only the four of "Pass" follow. With parts
// = 2 one part is still all that is written.
Bytes prompt_body(const PromptParts &parts)
{
    Golden g;
    g.i4(4).i4(0).i4(parts.max_length).i4(parts.parts);
    if (parts.parts > 0)
        g.i4(parts.text_type).i4(0).i4(9).text(parts.cut ? "Pass" : "Password:");
    return g.bytes();
}

// Written by the prompt handler and kept from test to test, so a test that reads it sets it first.
std::string prompted;

// Ignores the maximum it is given: the buffer must have room for "pw" and its terminator.
int32_t answer(char *text, int32_t, char *buffer, int32_t)
{
    prompted = text;
    std::strcpy(buffer, "pw");
    return 0;
}

class PromptsFromPeer : public peer_session::PeerSession {
protected:
    // The handler hangs on the global control block and not on the session, so it is removed here
    // to keep it from answering prompts in later tests.
    void TearDown() override
    {
        ZRglbcb->lg_prompt_handler = nullptr;
        PeerSession::TearDown();
    }
};

TEST_F(PromptsFromPeer, AMalformedPromptIsReportedAndStillAnsweredEmpty)
{
    const struct {
        const char *name;
        PromptParts parts;
    } cases[] = {
        {"two parts", {.parts = 2}},
        {"text not of type 20", {.text_type = 21}},
        {"short message", {.cut = true}},
        {"maximum -1", {.max_length = -1}},
        {"maximum 1000000", {.max_length = 1000000}},
    };
    testpeer::Script script;
    for (const auto &c : cases) {
        script.push_back(Step::expect(GCA_QUERY));
        script.push_back(Step::send(GCA_PROMPT, prompt_body(c.parts)));
        script.push_back(Step::expect(GCA_PRREPLY));
        script.push_back(Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, 1)));
    }
    open(script);
    // The handler would answer "pw", so the empty replies checked below show that no answer of its
    // was sent for a malformed prompt.
    ZRglbcb->lg_prompt_handler = answer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sqlca_ = fresh_sqlca();
        sql("select 1");
        EXPECT_EQ(sqlca_.sqlcode, -37000);
        EXPECT_EQ(session_->lq_error.err_other, E_LQ00EB_BAD_PROMPT);
    }
    // Each reply: no-echo flag 0, one value, an empty c value.
    const Bytes empty_reply = Golden().i4(0).i4(1).i4(32).i4(0).i4(0).bytes();
    const std::vector<testpeer::Message> replies = received(GCA_PRREPLY);
    ASSERT_EQ(replies.size(), std::size(cases));
    for (const testpeer::Message &reply : replies)
        EXPECT_EQ(reply.data, empty_reply);
}

TEST_F(PromptsFromPeer, APromptWithoutTextAsksWithAnEmptyPrompt)
{
    open({Step::expect(GCA_QUERY), Step::send(GCA_PROMPT, prompt_body({.parts = 0})),
          Step::expect(GCA_PRREPLY),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, 1))});
    ZRglbcb->lg_prompt_handler = answer;
    // The text expected below is empty, which an unused variable would also be. This marker makes
    // the check prove that the handler ran.
    prompted = "not asked";
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(prompted, "");
    const std::vector<testpeer::Message> replies = received(GCA_PRREPLY);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data, Golden().i4(0).i4(1).i4(32).i4(0).i4(2).text("pw").bytes());
}

}  // namespace
