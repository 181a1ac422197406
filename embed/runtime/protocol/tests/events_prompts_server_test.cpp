// Database events, server prompts and server messages against the stand-in
// server: events raised by one session and queued, taken and shown in
// another; prompts answered by the prompt handler and the saved password;
// a server message in the communications area.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../../tests/captured_stdout.h"
#include "embed_connect.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "embed_statements.h"
#include "server_program_fixture.h"

namespace {

struct PromptCall {
    std::string text;
    int32_t no_echo;
    int32_t max_length;
};
// The handler gets no user data, so its calls are recorded at file scope. SetUp clears the list,
// and its size tells how often the handler was asked.
std::vector<PromptCall> prompts_seen;
const char *answer_given = "pw";

// Records the call before answering, so a prompt counts even when the server then rejects the
// answer.
int32_t answer_prompt(char *text, int32_t no_echo, char *answer, int32_t max_length)
{
    prompts_seen.push_back({text, no_echo, max_length});
    // Fills the whole buffer, unterminated, with an answer past the maximum.
    std::strncpy(answer, answer_given, static_cast<std::size_t>(max_length) + 1);
    return 0;
}

std::vector<std::string> events_seen;

// An event at the head of the queue counts only while ZR_EV_TAKEN is set, so a handler run without
// a current event would record "none" and fail the comparison in the test.
int32_t note_event()
{
    const ZR_EVENT *event = ZRlbqcb->lq_events;
    events_seen.push_back(event != nullptr && (ZRlbqcb->lq_event_flags & ZR_EV_TAKEN) != 0
                              ? std::string(event->ev_name) + " " +
                                    (event->ev_text != nullptr ? event->ev_text : "-")
                              : "none");
    return 0;
}

class EventsAndPrompts : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        // The recorders are shared by all the tests here, so each test starts with empty lists and
        // the default answer.
        prompts_seen.clear();
        events_seen.clear();
        answer_given = "pw";
    }

    // CONNECT to `database`, as `name` when given.
    ZR_LBQ_SESSION *session(const char *database, const char *name = nullptr)
    {
        if (name != nullptr) {
            // The name and its flag are set before connecting because they are pending values for
            // the next session. Without a name both are left alone.
            std::strcpy(ZRglbcb->lg_pending_name, name);
            ZRglbcb->lg_pending_flags |= ZR_PF_NAME;
        }
        connect(database);
        return ZRlbqcb;
    }

    // GET DBEVENT with the wait in seconds; the current event's name and
    // text, or "none".
    std::string get_event(int wait)
    {
        // Clears the area so that a code seen after the call comes from this call and not from the
        // statement before it.
        ZRsqInit(&sqlca_);
        ZRLQesEvStat(0, wait);
        const ZR_EVENT *event = ZRlbqcb->lq_events;
        // A queued event that has not been taken is still "none" for the caller.
        if (event == nullptr || (ZRlbqcb->lq_event_flags & ZR_EV_TAKEN) == 0)
            return "none";
        return std::string(event->ev_name) + " " + (event->ev_text != nullptr ? event->ev_text : "-");
    }

    // Session `listener` registered for "ev", created in `database`.
    ZR_LBQ_SESSION *listening(const char *database)
    {
        ZR_LBQ_SESSION *listener = session(database);
        // The event is created without looking for an existing one, so a test calls this once for
        // each database name.
        sql("create dbevent ev");
        EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
        sql("register dbevent ev");
        EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
        return listener;
    }

    // Leaves the raiser as the current session. A caller that wants the listener to read the event
    // must switch back to it.
    void raise_from(ZR_LBQ_SESSION *raiser, const char *text)
    {
        ZRLQssSwitchSession(raiser);
        sql(text);
        EXPECT_EQ(sqlca_.sqlcode, 0) << text << ": " << message_text();
    }
};

TEST_F(EventsAndPrompts, EventsQueueDuringAStatementAndAreTakenInTurn)
{
    ZR_LBQ_SESSION *a = listening("evdb");
    ZR_LBQ_SESSION *b = session("evdb", "raiser");
    raise_from(b, "raise dbevent ev 'first'");
    raise_from(b, "raise dbevent ev 'second'");
    ZRLQssSwitchSession(a);
    // An unrelated statement brings in the events raised meanwhile. The code 710 tells that events
    // are waiting although the select itself worked.
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 710);
    EXPECT_EQ(get_event(0), "ev first");
    // INQUIRE reads the current event.
    char owner[33] = {}, database[33] = {}, time_text[26] = {};
    unsigned char time[12] = {};
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, sizeof owner, owner, ZR_ITEM_DBEVENTOWNER);
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, sizeof database, database,
                   ZR_ITEM_DBEVENTDATABASE);
    // The same item is read twice, as the twelve-byte date and as text. The text buffer of 26
    // bytes is the 25 characters checked below plus the terminator.
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_DATE, sizeof time, time, ZR_ITEM_DBEVENTTIME);
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, sizeof time_text, time_text, ZR_ITEM_DBEVENTTIME);
    EXPECT_STRNE(owner, "");
    EXPECT_STREQ(database, "evdb");
    EXPECT_EQ(time[0], 0x3D);
    EXPECT_EQ(std::strlen(time_text), 25u) << time_text;
    // The inquiries in between leave the area as get_event set it, so this is still the code from
    // taking "first". It turns to 0 once "second" is taken and nothing follows.
    EXPECT_EQ(sqlca_.sqlcode, 710);   // another follows
    EXPECT_EQ(get_event(0), "ev second");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(get_event(0), "none");
    // A wait of 0 seconds has to return at once on an empty queue, and half a second leaves room
    // for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    sql("remove dbevent ev");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    sql("drop dbevent ev");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
}

TEST_F(EventsAndPrompts, UnknownEventsAndLongNamesAreRefused)
{
    session("refusedb");
    sql("register dbevent nothing");
    EXPECT_LT(sqlca_.sqlcode, 0);
    sql("raise dbevent nothing");
    EXPECT_LT(sqlca_.sqlcode, 0);
    const std::string long_name = "create dbevent " + std::string(33, 'e');
    sql(long_name.c_str());
    EXPECT_LT(sqlca_.sqlcode, 0);
    // The event exists from here on, so the refusal of the 257-character text cannot be put down
    // to an unknown name.
    sql("create dbevent e32");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    const std::string long_text = "raise dbevent e32 '" + std::string(257, 't') + "'";
    sql(long_text.c_str());
    EXPECT_LT(sqlca_.sqlcode, 0);
}

TEST_F(EventsAndPrompts, GetDbeventWaitsForAnEventRaisedLater)
{
    listening("waitdb");
    // The child gets a copy of the whole process, including the parent's sessions and their open
    // links, which both processes would then share.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own raises the event after a second; it leaves
        // without ending the parent's sessions.
        sleep(1);
        // The child forgets the copied sessions before it connects, so that its own work goes over
        // a link of its own and the parent's stays untouched.
        ZRglbcb->lg_sessions = nullptr;
        ZRlbqcb = ZRsvlbqcb;
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, "waitdb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        run_sql(sqlca_, "raise dbevent ev 'later'");
        // Leaves without running exit handlers or destructors inherited from the parent. The exit
        // status is the child's only report, since a failed expectation in it would not reach the
        // parent.
        _exit(sqlca_.sqlcode == 0 ? 0 : 1);
    }
    // Three seconds cover the child's one-second sleep and its connect, so the event arrives while
    // this call is waiting.
    EXPECT_EQ(get_event(3), "ev later");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Zero means that the child exited normally and that its raise worked.
    EXPECT_EQ(status, 0);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(get_event(1), "none");
    const auto waited = std::chrono::steady_clock::now() - before;
    // The lower limit is a little under the second asked for, to allow for timer rounding. The
    // upper one catches a wait that runs on well past its time.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(2500));
}

TEST_F(EventsAndPrompts, WaitingInsideAnOpenRetrieveLoopIsRefused)
{
    listening("loopdb");
    // The flag is set by hand to put the session in the state of an open loop, and cleared before
    // the checks so that the session is usable again when the test ends.
    ZRlbqcb->lq_flags |= ZR_SF_LOOP;
    get_event(2);
    ZRlbqcb->lq_flags &= ~ZR_SF_LOOP;
    EXPECT_EQ(sqlca_.sqlcode, -33000);
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, E_LQ00C7_NO_EVENT_WAIT);
}

TEST_F(EventsAndPrompts, DisplayShowsEventsWithoutQueueingThem)
{
    ZR_LBQ_SESSION *a = listening("showdb");
    ZR_LBQ_SESSION *b = session("showdb", "raiser");
    // Longer than the display allows: the text line expected below stops after 70 of the 100
    // characters.
    const std::string hundred(100, 'x');
    raise_from(b, ("raise dbevent ev '" + hundred + "'").c_str());
    raise_from(b, "raise dbevent ev");
    ZRLQssSwitchSession(a);
    a->lq_event_flags |= ZR_EV_DISPLAY;
    std::string shown;
    {
        // The block limits the capture to the one statement, so that messages from the checks
        // after it go to the real output.
        CapturedStdout out;
        sql("select 1");
        shown = out.text();
    }
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // Displayed events must not stay behind in the queue, and the code 0 above agrees that none is
    // waiting.
    EXPECT_EQ(a->lq_events, nullptr);
    const std::string head = "\nEVENT NAME: ev\nOWNER:      ";
    // A match at position 0 means that the output starts with the first event's heading.
    ASSERT_EQ(shown.rfind(head, 0), 0u) << shown;
    EXPECT_NE(shown.find("\nDATABASE:   showdb\nDATE:       "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nTEXT:       " + std::string(70, 'x') + "\n"), std::string::npos)
        << shown;
    // The second event has no text: its display ends after the date.
    const std::size_t second = shown.find(head, 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(shown.find("TEXT:", second), std::string::npos);
    // The 12 is the length of the label with its blanks, so the line's remainder is the date
    // alone.
    const std::size_t date = shown.find("DATE:       ", second) + 12;
    EXPECT_EQ(shown.find('\n', date) - date, 25u) << shown;
}

TEST_F(EventsAndPrompts, TheEventHandlerRunsOncePerEventWithItCurrent)
{
    ZR_LBQ_SESSION *a = listening("handlerdb");
    ZR_LBQ_SESSION *b = session("handlerdb", "raiser");
    raise_from(b, "raise dbevent ev 'one'");
    raise_from(b, "raise dbevent ev 'two'");
    ZRLQssSwitchSession(a);
    // Handler 4 is the event handler. It takes the place of get_event: both events raised before
    // the switch are handed to it during the one select, in the order raised.
    ZRLQshSetHandler(4, reinterpret_cast<ZR_HANDLER_ROUTINE>(note_event));
    sql("select 1");
    ZRLQshSetHandler(4, nullptr);
    EXPECT_EQ(events_seen, (std::vector<std::string>{"ev one", "ev two"}));
}

TEST_F(EventsAndPrompts, ThePromptHandlerAnswersAndTheTerminalIsNotUsed)
{
    session("promptdb");
    ZRglbcb->lg_prompt_handler = answer_prompt;
    // The test statement makes the server prompt with the given flags, maximum and text, and
    // succeeds only when the reply equals the expected answer.
    sql("zr_test prompt 4 20 'Password:' expect 'pw'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    ASSERT_EQ(prompts_seen.size(), 1u);
    EXPECT_EQ(prompts_seen[0].text, "Password:");
    EXPECT_EQ(prompts_seen[0].no_echo, 0);
    EXPECT_EQ(prompts_seen[0].max_length, 20);

    answer_given = "wrong";
    // The only change in the prompt is the flag word, 5 in place of 4, and the handler sees
    // no_echo turn from 0 to 1.
    sql("zr_test prompt 5 20 'Password:' expect 'pw'");
    EXPECT_LT(sqlca_.sqlcode, 0);
    EXPECT_EQ(prompts_seen.back().no_echo, 1);
    // An answer that fills the buffer is cut to the maximum.
    answer_given = "pwpwpw";
    sql("zr_test prompt 0 2 'Short:' expect 'pw'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    ZRglbcb->lg_prompt_handler = nullptr;
}

TEST_F(EventsAndPrompts, TheSavedPasswordAnswersOnlyItsOwnTarget)
{
    ZR_LBQ_SESSION *first = session("savedb");
    ZR_LBQ_SESSION *other = session("otherdb");
    ZRglbcb->lg_prompt_handler = answer_prompt;
    ZRglbcb->lg_options |= ZR_OPT_SAVEPASSWORD;
    ZRLQssSwitchSession(first);
    sql("zr_test prompt 4 20 'Password:' expect 'pw'");
    // If the handler were asked again the server would now get "changed" and refuse it. Success,
    // with the count still at 1, shows that the saved answer was sent.
    answer_given = "changed";
    sql("zr_test prompt 4 20 'Password:' expect 'pw'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(prompts_seen.size(), 1u);
    // A shorter maximum cuts the saved copy.
    sql("zr_test prompt 4 1 'Password:' expect 'p'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(prompts_seen.size(), 1u);

    // The other session has no saved answer for its target, so the handler is asked a second time
    // and its new answer is the one expected.
    ZRLQssSwitchSession(other);
    sql("zr_test prompt 4 20 'Password:' expect 'changed'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(prompts_seen.size(), 2u);

    // With the option off the answer saved for this session is passed over: the handler is asked a
    // third time, and "changed" is sent instead of the saved "pw".
    ZRglbcb->lg_options &= ~ZR_OPT_SAVEPASSWORD;
    ZRLQssSwitchSession(first);
    sql("zr_test prompt 4 20 'Password:' expect 'changed'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(prompts_seen.size(), 3u);
    ZRglbcb->lg_prompt_handler = nullptr;
}

// Both switching handlers go to this session, so it must be set before either of them is
// installed.
ZR_LBQ_SESSION *elsewhere = nullptr;

// Gives a valid answer as well, so the switch of session is the only thing wrong with this
// handler.
int32_t switch_on_prompt(char *, int32_t, char *answer, int32_t)
{
    ZRLQssSwitchSession(elsewhere);
    std::strcpy(answer, "pw");
    return 0;
}

int32_t switch_on_event()
{
    ZRLQssSwitchSession(elsewhere);
    return 0;
}

TEST_F(EventsAndPrompts, HandlersThatSwitchSessionsAreReported)
{
    elsewhere = session("switchdb", "elsewhere");
    // Connecting second leaves this session current, so the prompt below arrives in it and the
    // handler's switch is a real change.
    ZR_LBQ_SESSION *a = listening("switchdb");
    ZRglbcb->lg_prompt_handler = switch_on_prompt;
    sql("zr_test prompt 4 20 'Password:' expect 'pw'");
    ZRglbcb->lg_prompt_handler = nullptr;
    // Reported in the session the handler left current.
    EXPECT_EQ(elsewhere->lq_error.err_number, E_LQ00C2_SESSION_SWITCHED);
    EXPECT_EQ(elsewhere->lq_error.err_other, ZR_GE_STATE);
    // Cleared so that the last check can only be met by a new report from the event handler.
    elsewhere->lq_error.err_number = 0;

    raise_from(elsewhere, "raise dbevent ev 'x'");
    // Raising left the other session current. The event must arrive in the listening one for the
    // handler to switch away from it.
    ZRLQssSwitchSession(a);
    ZRLQshSetHandler(4, reinterpret_cast<ZR_HANDLER_ROUTINE>(switch_on_event));
    sql("select 1");
    ZRLQshSetHandler(4, nullptr);
    EXPECT_EQ(elsewhere->lq_error.err_number, E_LQ00C2_SESSION_SWITCHED);
}

TEST_F(EventsAndPrompts, AServerMessageFillsTheCommunicationsArea)
{
    session("messagedb");
    sql("zr_test message 77 'hello'");
    // The message's own number goes to sqlerrd[0], while sqlcode holds 700 to say that a message
    // came.
    EXPECT_EQ(sqlca_.sqlcode, 700);
    EXPECT_EQ(sqlca_.sqlerrd[0], 77);
    EXPECT_EQ(message_text(), "hello");
}

}  // namespace
