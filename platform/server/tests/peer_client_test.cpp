// The server against the scripted test peer as its client, in the peer's own
// byte code: truncated frames, lengths past the message, counts of 2^31-1,
// 100000 session parameters, unknown message types, markers and values that
// do not pair, invocations and definitions cut short, closes in mid-message,
// a stalled peer and mutated messages; each answered or dropped, never fatal.
#include <testpeer/peer.h>

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// Message types, from the protocol's numbering.
constexpr uint32_t kMdAssoc = 2, kAccept = 3, kReject = 4, kRelease = 5, kCommit = 12,
                   kQuery = 13, kDefine = 14, kInvoke = 15, kResponse = 27, kError = 28;
// The largest signed 32-bit value, held in 64 bits so that expressions such as -kHuge - 1, which
// is -2^31, stay in range.
constexpr int64_t kHuge = 0x7fffffff;

// GCA_MD_ASSOC naming the database.
Bytes association(const std::string &database)
{
    // The first word is the number of parameters and the fifth the length of the text, which has
    // no NUL. For "db" that is five words and two characters, 22 bytes; the hostile cases below
    // build the same layout with a false count or length.
    return Golden().i4(1).i4(513).i4(20).i4(0).i4(static_cast<int64_t>(database.size()))
        .text(database).bytes();
}

// Sixteen bytes: three header words, the last of them the data length 4, then the value. It serves
// both as the value of a session parameter and as a value in front of a query's text.
Bytes integer_value(int32_t value)
{
    return Golden().i4(30).i4(0).i4(4).i4(value).bytes();
}

// A GCA_QUERY in SQL: the values, then the text with its NUL.
Bytes query(const std::string &text, const std::vector<Bytes> &values = {})
{
    Golden g;
    g.i4(2).i4(0);
    for (const Bytes &value : values)
        g.append(value);
    // The length counts the closing NUL, so "commit" is sent with length 7 and the whole message
    // takes 8 + 12 + 7 = 27 bytes.
    g.i4(51).i4(0).i4(static_cast<int64_t>(text.size()) + 1).text(text).hex("00");
    return g.bytes();
}

// The request and, unless `before_session`, the session on database "db".
testpeer::Script opening(bool before_session = false)
{
    // With `before_session` the script stops after the first GCA_ACCEPT, so the caller's own steps
    // supply the first message the server sees on the accepted association.
    testpeer::PeerInfo info;
    info.level = 61;
    info.partner = "db";
    info.user = "peer";
    testpeer::Script script = {Step::request(info), Step::expect(kAccept)};
    if (!before_session) {
        script.push_back(Step::send(kMdAssoc, association("db")));
        script.push_back(Step::expect(kAccept));
    }
    return script;
}

bool has(const testpeer::Record &record, uint32_t type)
{
    for (const testpeer::Message &message : record.messages)
        if (message.type == type)
            return true;
    return false;
}

// Each run() makes its own peer and association, so a link lost in one run cannot disturb the
// next. Tests follow hostile input with expect_served(), which shows on a new association that the
// server still works.
class PeerClientTest : public ServerTest {
protected:
    // Runs `steps` after the opening on a peer connected to the server.
    testpeer::Record run(testpeer::Script steps, bool before_session = false)
    {
        testpeer::Peer peer(testpeer::ConnectTo{server().address()});
        testpeer::Script script = opening(before_session);
        script.insert(script.end(), steps.begin(), steps.end());
        peer.start(std::move(script));
        return peer.wait();
    }

    // A fresh association runs a statement.
    void expect_served()
    {
        // Written with "if not exists" because the check is repeated after every case. It also
        // gives the insert cases the one-column table t they name.
        const testpeer::Record record =
            run({Step::send(kQuery, query("create table if not exists t (a integer)")),
                 Step::expect(kResponse), Step::send(kRelease, Golden().i4(0).bytes())});
        // An empty error means that the script got through all its steps, including the expected
        // response.
        EXPECT_EQ(record.error, "") << "a fresh association is not served";
        EXPECT_FALSE(has(record, kError));
    }
};

// What the server does with the hostile input.
enum class Outcome {
    error_answer,   // GCA_ERROR, GCA_RESPONSE, and the session goes on
    refusal,        // GCA_REJECT, then the association ends
    drop,           // the association ends without an answer
    peer_closes,    // the peer goes away itself; the server must just survive
};

// Each case's steps are extended with the messages its outcome calls for, run on a new association
// and judged by the record, after which the server has to serve somebody else.
TEST_F(PeerClientTest, HostileInputGetsAnErrorAnswerOrLosesItsAssociation)
{
    // The count word and 100000 parameters of 4 + 16 bytes make 2000004 bytes.
    Golden many_parameters;
    many_parameters.i4(100000);
    for (int i = 0; i < 100000; ++i)
        many_parameters.i4(257).append(integer_value(0));
    const Bytes hundred_thousand = many_parameters.bytes();
    // The frame sizes have to add up to the message: 2000004 bytes give 488 frames of 4096 and a
    // last one of 1156. The remainder is added only when it is not zero, which avoids an empty
    // frame.
    std::vector<std::size_t> frames(hundred_thousand.size() / 4096, 4096);
    if (hundred_thousand.size() % 4096 != 0)
        frames.push_back(hundred_thousand.size() % 4096);
    const Bytes commit_query = query("commit");

    struct Case {
        const char *name;
        bool before_session;
        testpeer::Script steps;
        Outcome outcome;
    };
    // Cases marked true replace the session parameters with their own first message; the others
    // run after a normal opening. False lengths are paired with short data, for example length 100
    // before the three bytes "abc". The last case splits the 27 bytes of the commit query into
    // frames of 8 and 19 with both flags 0, so neither frame ends the message when the peer
    // closes.
    const Case cases[] = {
        {"unknown type before GCA_MD_ASSOC", true, {Step::send(999, Bytes{1, 2, 3, 4})}, Outcome::drop},
        {"a query before GCA_MD_ASSOC", true, {Step::send(kQuery, commit_query)}, Outcome::drop},
        {"100000 session parameters", true,
         {Step::send(kMdAssoc, hundred_thousand).frames(frames)}, Outcome::drop},
        {"parameter count 2^31-1", true,
         {Step::send(kMdAssoc, Golden().i4(kHuge).i4(513).i4(20).i4(0).i4(2).text("db").bytes())},
         Outcome::refusal},
        {"parameter length past the message", true,
         {Step::send(kMdAssoc, Golden().i4(1).i4(513).i4(20).i4(0).i4(900).text("db").bytes())},
         Outcome::refusal},
        {"truncated frame before GCA_MD_ASSOC", true,
         {Step::cut_next_frame(20), Step::send(kMdAssoc, association("db"))}, Outcome::peer_closes},
        {"frame length past its data", true,
         {Step::raw_frame({1000, kMdAssoc, 1, 0}, association("db")), Step::close()},
         Outcome::peer_closes},
        {"unknown type in the session", false, {Step::send(999, Bytes{1, 2, 3, 4})}, Outcome::drop},
        {"a server's message type in the session", false, {Step::send(kAccept, {})}, Outcome::drop},
        {"value length past the message", false,
         {Step::send(kQuery, Golden().i4(2).i4(0).i4(51).i4(0).i4(100).text("abc").bytes())},
         Outcome::error_answer},
        {"value length 2^31-1", false,
         {Step::send(kQuery, Golden().i4(2).i4(0).i4(51).i4(0).i4(kHuge).text("x").bytes())},
         Outcome::error_answer},
        {"parameter count 2^31-1 in the session", false,
         {Step::send(kMdAssoc, Golden().i4(kHuge).i4(770).append(integer_value(1)).bytes())},
         Outcome::error_answer},
        {"more markers than values", false,
         {Step::send(kQuery, query("insert into t values ( ~V , ~V )", {integer_value(1)}))},
         Outcome::error_answer},
        {"an invocation's query id cut short", false,
         {Step::send(kInvoke, Golden().i4(1).i4(0).text("short").bytes())}, Outcome::error_answer},
        {"an invocation value length 2^31-1", false,
         {Step::send(kInvoke, Golden().i4(1).i4(0).text(std::string(64, ' ')).i4(30).i4(0).i4(kHuge)
                                  .i4(5).bytes())},
         Outcome::error_answer},
        {"a definition whose query id has no values", false,
         {Step::send(kDefine, query("define query  ~Q  is select 1"))}, Outcome::error_answer},
        {"more values than markers", false,
         {Step::send(kQuery, query("insert into t values ( ~V )", {integer_value(1), integer_value(2)}))},
         Outcome::error_answer},
        {"a close in mid-message", false,
         {Step::cut_next_frame(30), Step::send(kQuery, query("insert into t values (1)"))},
         Outcome::peer_closes},
        {"a close after a frame that is not the last", false,
         {Step::send(kQuery, commit_query).frames({8, commit_query.size() - 8}).flags({0, 0}),
          Step::close()},
         Outcome::peer_closes},
    };
    expect_served();   // the table t exists from here on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the cases are const and the steps expected for the outcome are appended.
        testpeer::Script steps = c.steps;
        switch (c.outcome) {
        case Outcome::error_answer:
            steps.push_back(Step::expect(kError, 5000));
            steps.push_back(Step::expect(kResponse, 5000));
            // An answered commit after the error shows that the association itself survived, not
            // just that the error was reported.
            steps.push_back(Step::send(kCommit, {}));
            steps.push_back(Step::expect(kResponse, 5000));
            break;
        case Outcome::refusal:
            steps.push_back(Step::expect(kReject, 5000));
            break;
        case Outcome::drop:
            // Waiting for this message is what lets the peer notice the closed link; the resulting
            // error text is checked after the run.
            steps.push_back(Step::expect(kResponse, 5000));   // never comes
            break;
        case Outcome::peer_closes:
            break;
        }
        const testpeer::Record record = run(steps, c.before_session);
        switch (c.outcome) {
        case Outcome::error_answer:
        case Outcome::refusal:
            EXPECT_EQ(record.error, "");
            EXPECT_TRUE(record.partner_closed);
            break;
        case Outcome::drop:
            // This text tells a real drop from a server that keeps the link open and silent, which
            // would end in another error.
            EXPECT_NE(record.error.find("the partner closed the link"), std::string::npos)
                << record.error;
            EXPECT_FALSE(has(record, kResponse));
            break;
        case Outcome::peer_closes:
            // The peer ended the link itself, so the record may hold some error; just a timeout
            // counts as a failure. Whether the server survived is settled by expect_served()
            // below.
            EXPECT_EQ(record.error.find("timed out"), std::string::npos) << record.error;
            break;
        }
        expect_served();
    }
}

TEST_F(PeerClientTest, MutatedMessagesFromAFixedSeedGetAnAnswerOrADrop)
{
    // The generator's sequence is fixed by the C++ standard, so a failing round can be repeated.
    // Any added draw, message or edge value shifts the mutations of later rounds.
    std::mt19937 random(20241107);
    // Gives an index below `bound`; a bound of 0 gives 0 instead of dividing by zero.
    const auto pick = [&random](std::size_t bound) { return bound == 0 ? 0 : random() % bound; };
    // The message is taken by value, so the originals in `messages` stay intact for later rounds.
    const auto mutate = [&](Bytes bytes) {
        switch (random() % 3) {
        case 0:   // a few bytes changed
            // One to three bytes are overwritten. The same place may be hit twice or get its old
            // value back, so a mutated message can still be valid.
            for (std::size_t n = 1 + pick(3); n > 0 && !bytes.empty(); --n)
                bytes[pick(bytes.size())] = static_cast<uint8_t>(random());
            break;
        case 1:   // cut short
            // The new size is below the old one, so at least one byte is lost from a non-empty
            // message, and possibly all of them.
            bytes.resize(pick(bytes.size()));
            break;
        default: {   // a word set to an edge value
            constexpr int64_t edges[] = {0, -1, 1, kHuge, -kHuge - 1, 51, 30, 21, 20};
            if (bytes.size() >= 4) {
                // Picks a whole, aligned word. The 22 bytes of association("db") hold five, at
                // offsets 0 to 16, so the four bytes written end at 20 at the latest.
                const std::size_t at = pick(bytes.size() / 4) * 4;
                const Bytes word = Golden().i4(edges[pick(std::size(edges))]).bytes();
                std::copy(word.begin(), word.end(), bytes.begin() + static_cast<long>(at));
            }
            break;
        }
        }
        return bytes;
    };
    const std::vector<Bytes> messages = {
        query("insert into t values ( ~V )", {integer_value(5)}),
        query("update t set a = ~V where a = ~V ", {integer_value(1), integer_value(2)}),
        query("set autocommit on"),
        association("db"),
    };
    expect_served();
    // The time limit is looked at between rounds, so a slow machine does fewer than 120 rounds
    // instead of failing; a full run mutates each of the four messages 30 times.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int round = 0; round < 120 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE(round);
        // Every fourth round takes the last entry of `messages`, the association, which has to go
        // out as GCA_MD_ASSOC before the session. The 4 and the 3 must follow the size and order
        // of that list.
        const bool parameters = round % 4 == 3;
        const Bytes mutated = mutate(messages[static_cast<std::size_t>(round) % messages.size()]);
        const testpeer::Record record =
            run({Step::send(parameters ? kMdAssoc : kQuery, mutated)}, parameters);
        // The script's end waits for the server to close; a server that
        // hung or crashed would leave it waiting.
        EXPECT_EQ(record.error.find("timed out"), std::string::npos) << record.error;
        EXPECT_TRUE(record.partner_closed);
        // A mutated query must have brought a response or left the script without error; mutated
        // session parameters need only end in a closed link.
        if (!parameters) {
            EXPECT_TRUE(has(record, kResponse) || record.error.empty()) << record.error;
        }
    }
    expect_served();
}

// Gives the server a log file in the scratch directory, since the reason for a drop is looked up
// there.
class StalledPeerTest : public PeerClientTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.log_file = (scratch() / "server.log").string();
        return options;
    }
};

TEST_F(StalledPeerTest, APeerThatSendsNoSessionParametersIsDroppedWhileOthersAreServed)
{
    const auto start = std::chrono::steady_clock::now();
    testpeer::Peer stalled(testpeer::ConnectTo{server().address()});
    testpeer::Script script = opening(true);
    // The opening ends at the first GCA_ACCEPT, and the stall lasts two seconds longer than
    // DBS_HANDSHAKE_MS, so the server's limit runs out while the peer is still silent.
    script.push_back(Step::stall(DBS_HANDSHAKE_MS + 2000));
    stalled.start(std::move(script));
    // Two complete associations run while the other peer stalls; needing less than five seconds
    // for both shows that they did not wait behind it.
    expect_served();
    expect_served();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The log is read after this wait, once the stalled association is over.
    const testpeer::Record &record = stalled.wait();
    EXPECT_TRUE(record.partner_closed);
    std::ifstream log(scratch() / "server.log");
    bool dropped = false;
    for (std::string line; std::getline(log, line);)
        dropped = dropped || line.find("dropped: no GCA_MD_ASSOC within") != std::string::npos;
    EXPECT_TRUE(dropped);
    expect_served();
}

}  // namespace
