// Database events and the prompt and message hooks, driven by the raw
// client: raised events reach every registered association of the
// database (the raiser's too), also when several raise at once; bad input
// (unknown or long names, too many registrations, replies unasked or
// malformed, raises to associations that went, a target that never reads)
// is refused without stopping the others. The fixture checks that the
// server never crashes.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <commsvc/gca.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Opens several associations to one database and checks which messages each gets, in what order
// and with what content. Tests take associations from session(), send statements that must succeed
// through ok() and ones that must fail through refused(), and read single messages where an event
// or a prompt arrives outside a plain answer. parse_event() then takes the event apart. An event
// has to be created before anyone registers for it, and a prompt has to be read and replied to
// before its statement is answered.
constexpr int32_t event_type = 40;
constexpr int32_t prompt_type = 46;
constexpr int32_t reply_type = 47;

// Puts together four bytes, lowest first, by starting at the highest: 05 00 00 00 gives 5. The
// casts to unsigned char keep bytes of 0x80 and above from spreading their sign. Four bytes must
// be present from `at` on.
int32_t word_at(const std::string &bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(value);
}

// The fields of a GCA_EVENT body.
struct Event {
    std::string name, owner, database, time_head, text;
    int32_t values = -1;
};

// Walks the body with `at`: three strings, each behind a four-byte length, then the time, then the
// count of values. A string of two characters such as "ev" moves `at` on by 6. The order of the
// fields in the loop is their order in the message.
Event parse_event(const std::string &body)
{
    Event event;
    size_t at = 0;
    for (std::string *field : {&event.name, &event.owner, &event.database}) {
        const auto length = static_cast<size_t>(word_at(body, at));
        *field = body.substr(at + 4, length);
        at += 4 + length;
    }
    // The time has a head of 12 bytes and 12 bytes of data. Only the first and third words of the
    // head and the first data byte are kept, since the rest changes with the clock.
    event.time_head = std::to_string(word_at(body, at)) + "/" + std::to_string(word_at(body, at + 8)) +
                      "/" + std::to_string(static_cast<unsigned char>(body[at + 12]));
    at += 12 + 12;
    event.values = word_at(body, at);
    if (event.values == 1) {
        // The value's own 12-byte head lies between the count word and this two-byte length, hence
        // the offset of 16; the text starts right after it at 18.
        const size_t count = static_cast<unsigned char>(body[at + 16]) |
                             static_cast<size_t>(static_cast<unsigned char>(body[at + 17])) << 8;
        event.text = body.substr(at + 18, count);
    }
    return event;
}

class EventsTest : public ServerTest {
protected:
    std::unique_ptr<raw::Client> session()
    {
        auto client = std::make_unique<raw::Client>();
        EXPECT_EQ(client->open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        return client;
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with its next statement.
    static void ok(raw::Client &client, const std::string &text)
    {
        const raw::Answer answer = client.query(text);
        ASSERT_TRUE(answer.response) << text;
        EXPECT_TRUE(answer.errors.empty()) << text << ": " << answer.errors[0].text;
    }

    // Returns the SQLSTATE of the first error, or an empty string when the statement was accepted,
    // so that a caller's comparison fails too. Even a refused statement must end with a response.
    static std::string refused(raw::Client &client, const std::string &text)
    {
        const raw::Answer answer = client.query(text);
        EXPECT_TRUE(answer.response) << text;
        EXPECT_FALSE(answer.errors.empty()) << text;
        return answer.errors.empty() ? "" : answer.errors[0].sqlstate;
    }
};

TEST_F(EventsTest, ARaiseReachesEveryRegisteredAssociationAtOnce)
{
    auto listener = session();
    auto raiser = session();
    ok(*listener, "create dbevent ev");
    ok(*listener, "register dbevent ev");
    ok(*raiser, "register dbevent ev");
    // The raiser's own event comes before its response.
    ASSERT_EQ(raiser->send(raw::QUERY, raw::query_body("raise dbevent ev 'hello'")), 0);
    // Reading message by message, instead of calling query(), makes the order of event and
    // response visible.
    const raw::Message own = raiser->read();
    EXPECT_EQ(own.type, event_type);
    EXPECT_EQ(raiser->read().type, raw::RESPONSE);
    // The idle listener gets it without asking.
    const raw::Message sent = listener->read(2000);
    ASSERT_EQ(sent.type, event_type);
    const Event event = parse_event(sent.body);
    EXPECT_EQ(event.name, "ev");
    EXPECT_EQ(event.owner, "tester");
    EXPECT_EQ(event.database, "db");
    EXPECT_EQ(event.time_head, "3/12/61");
    EXPECT_EQ(event.values, 1);
    EXPECT_EQ(event.text, "hello");

    // Once unregistered, the raiser can still raise, and the listener still gets the event.
    // Without a text the event carries no value.
    ok(*raiser, "remove dbevent ev");
    ok(*raiser, "raise dbevent ev");
    const raw::Message plain = listener->read(2000);
    ASSERT_EQ(plain.type, event_type);
    EXPECT_EQ(parse_event(plain.body).values, 0);
    // The database file keeps the event with its owner.
    EXPECT_EQ(dbserver_testing::database_rows(server().database_file("db"),
                                              "select name, owner from zr_dbevents"),
              (std::vector<dbserver_testing::DatabaseRow>{{"ev", "tester"}}));
    ok(*listener, "remove dbevent ev");
    EXPECT_EQ(refused(*listener, "remove dbevent ev"), "42500");
    ok(*listener, "drop dbevent ev");
    EXPECT_EQ(refused(*listener, "drop dbevent ev"), "42500");
}

TEST_F(EventsTest, RaisesFromSeveralThreadsAtOnceAreNoneLost)
{
    auto listener = session();
    ok(*listener, "create dbevent busy");
    ok(*listener, "register dbevent busy");
    constexpr int raisers = 4, raises = 25;
    std::vector<std::thread> threads;
    for (int i = 0; i < raisers; ++i)
        threads.emplace_back([this] {
            // Each thread has an association of its own, so the raises really run side by side.
            // The listener registered before any thread began, so no raise can come too early for
            // it.
            auto raiser = session();
            for (int n = 0; n < raises; ++n)
                ok(*raiser, "raise dbevent busy 'x'");
        });
    int received = 0;
    // Events are taken in while the raisers are still running; 4 threads with 25 raises each make
    // 100.
    while (received < raisers * raises) {
        const raw::Message message = listener->read(5000);
        // A read that fails ends the loop, so a lost event shows as a low count and not as a test
        // that hangs. The threads are joined before anything is checked, as destroying a joinable
        // one would end the program.
        if (message.status != 0)
            break;
        received += message.type == event_type ? 1 : 0;
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(received, raisers * raises);
}

TEST_F(EventsTest, BadEventStatementsAreRefused)
{
    auto client = session();
    EXPECT_EQ(refused(*client, "register dbevent nothing"), "42500");
    EXPECT_EQ(refused(*client, "raise dbevent nothing"), "42500");
    // 32 characters are the longest name accepted, so 33 is the first length to fail.
    EXPECT_EQ(refused(*client, "create dbevent " + std::string(33, 'n')), "42000");
    ok(*client, "create dbevent " + std::string(32, 'n'));
    EXPECT_EQ(refused(*client, "raise dbevent " + std::string(32, 'n') + " '" +
                                   std::string(257, 't') + "'"),
              "42000");
    // This creates 1025 events, e0 to e1024, but only the first 1024 are registered. The last
    // registration therefore names an existing event and fails on the number of registrations
    // alone, with a different SQLSTATE than an unknown name gets.
    for (int i = 0; i <= 1024; ++i)
        ok(*client, "create dbevent e" + std::to_string(i));
    for (int i = 0; i < 1024; ++i)
        ok(*client, "register dbevent e" + std::to_string(i));
    EXPECT_EQ(refused(*client, "register dbevent e1024"), "0A000");
}

TEST_F(EventsTest, EventStatementsRunThroughExecuteImmediateWithTheirOwnChecks)
{
    auto listener = session();
    auto raiser = session();
    ok(*listener, "execute immediate create dbevent dyn");
    ok(*listener, "execute immediate register dbevent dyn");
    ok(*raiser, "execute immediate raise dbevent dyn 'hello'");
    const raw::Message sent = listener->read(2000);
    ASSERT_EQ(sent.type, event_type);
    const Event event = parse_event(sent.body);
    EXPECT_EQ(event.name, "dyn");
    EXPECT_EQ(event.owner, "tester");
    EXPECT_EQ(event.text, "hello");

    // A bad statement is refused as it is when sent by itself.
    const std::string refusals[] = {
        "register dbevent nothing",
        "raise dbevent nothing",
        "create dbevent " + std::string(33, 'n'),
        "raise dbevent dyn '" + std::string(257, 't') + "'",
        "raise dbevent dyn 'text' more",
        "remove dbevent dyn extra",
    };
    for (const std::string &text : refusals) {
        const std::string direct = refused(*raiser, text);
        // Without this check, two accepted statements would both give an empty string and pass as
        // equal.
        EXPECT_FALSE(direct.empty()) << text;
        EXPECT_EQ(refused(*raiser, "execute immediate " + text), direct) << text;
    }
    ok(*listener, "execute immediate remove dbevent dyn");
    ok(*listener, "execute immediate drop dbevent dyn");
    EXPECT_EQ(refused(*listener, "execute immediate drop dbevent dyn"), "42500");
}

TEST_F(EventsTest, RaisesToGoneOrSilentAssociationsDoNotHoldTheRaiser)
{
    auto raiser = session();
    ok(*raiser, "create dbevent quiet");
    {
        auto gone = session();
        ok(*gone, "register dbevent quiet");
        // The association goes without removing its registration, so the raises below still meet
        // an event it had registered for.
        gone->release();
    }
    auto silent = session();
    ok(*silent, "register dbevent quiet");
    // The silent one never reads: its events pile up to their limit.
    const std::string raise = "raise dbevent quiet '" + std::string(256, 'q') + "'";
    // A steady clock is used because changes to the system time don't move it. The limit covers
    // all 1500 raises together.
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 1500; ++i)
        ok(*raiser, raise);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    auto other = session();
    ok(*other, "select 1");
}

TEST_F(EventsTest, PromptRepliesAreCheckedAndBadOnesRefused)
{
    auto client = session();
    ASSERT_EQ(client->send(raw::QUERY, raw::query_body("zr_test prompt 5 20 'Password:' expect 'pw'")), 0);
    raw::Message prompt = client->read();
    ASSERT_EQ(prompt.type, prompt_type);
    // The 5 and the 20 of the statement come back in the body, followed by a count of one and the
    // prompt text as its value.
    EXPECT_EQ(prompt.body, raw::Bytes().i4(5).i4(0).i4(20).i4(1).value(20, "Password:").str());
    ASSERT_EQ(client->send(reply_type, raw::Bytes().i4(2).i4(1).value(32, "pw").str()), 0);
    raw::Answer answer = client->read_answer();
    EXPECT_TRUE(answer.errors.empty());

    // The wrong answer, then a count of 2^31-1.
    ASSERT_EQ(client->send(raw::QUERY, raw::query_body("zr_test prompt 4 20 'P' expect 'pw'")), 0);
    ASSERT_EQ(client->read().type, prompt_type);
    ASSERT_EQ(client->send(reply_type, raw::Bytes().i4(0).i4(1).value(32, "no").str()), 0);
    answer = client->read_answer();
    ASSERT_FALSE(answer.errors.empty());
    EXPECT_EQ(answer.errors[0].sqlstate, "22000");
    // No expected answer is given here, so the refusal below can come only from the reply's count,
    // which claims far more values than the one sent.
    ASSERT_EQ(client->send(raw::QUERY, raw::query_body("zr_test prompt 4 20 'P'")), 0);
    ASSERT_EQ(client->read().type, prompt_type);
    ASSERT_EQ(client->send(reply_type, raw::Bytes().i4(0).i4(0x7fffffff).value(32, "pw").str()), 0);
    answer = client->read_answer();
    ASSERT_FALSE(answer.errors.empty());
    EXPECT_EQ(answer.errors[0].sqlstate, "42000");

    // A reply nobody asked for is refused; the session goes on.
    ASSERT_EQ(client->send(reply_type, raw::Bytes().i4(0).i4(1).value(32, "pw").str()), 0);
    answer = client->read_answer();
    EXPECT_FALSE(answer.errors.empty());
    ok(*client, "select 1");
}

TEST_F(EventsTest, AMessageHookSendsOneMessageElement)
{
    auto client = session();
    const raw::Answer answer = client->query("zr_test message 77 'hello'");
    ASSERT_TRUE(answer.response);
    // The message arrives in the list of errors although the statement succeeds, with the number
    // 77 as its local code.
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].sqlstate, "5000G");
    EXPECT_EQ(answer.errors[0].local, 77);
    EXPECT_EQ(answer.errors[0].text, "hello");
}

}  // namespace
