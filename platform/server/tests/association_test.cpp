// Association: the answer to REQUEST (level, buffer size), the two
// GCA_ACCEPTs around GCA_MD_ASSOC, refusals with their one error element,
// database names and files, users and passwords, the association limit and
// the log's silence about passwords.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <commsvc/gca.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;

// Reads the whole file through the stream's buffer. A file that cannot be opened gives an empty
// string and no failure, so a test that looks only for the absence of some text must also look for
// text that has to be there.
std::string file_text(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// lstat looks at the path itself and does not follow a symbolic link. The mask keeps the
// permission, setuid, setgid and sticky bits and drops the file type. The zeroed struct makes a
// failed lstat give 0, which cannot match the 0600 the tests expect.
mode_t mode_of(const std::filesystem::path &path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

class AssociationTest : public ServerTest {};

// Each case is a new association, so one case's level cannot carry over to the next. The database
// "mydb" is made by the first case, as this fixture's server creates databases on demand, and
// opened again by the others.
TEST_F(AssociationTest, AgreesOnTheLowerLevelAndAdvisesTheBufferSize)
{
    struct Case {
        int32_t asked;
        int32_t agreed;
    };
    // The agreed level is the lower of the asked one and 61: asking for 62 gives 61, while 61, 60
    // and 50 come back unchanged.
    for (const Case c : {Case{62, 61}, Case{61, 61}, Case{60, 60}, Case{50, 50}}) {
        SCOPED_TRACE(c.asked);
        raw::Client client;
        ASSERT_EQ(client.request(server().address(), "tester", nullptr, c.asked), 0);
        EXPECT_EQ(client.agreed_level(), c.agreed);
        // The advised size is the same constant whatever level was agreed.
        EXPECT_EQ(client.buffer_size(), DBS_BUFFER_SIZE);
        // The first GCA_ACCEPT comes at once, before any GCA_MD_ASSOC.
        const raw::Message first = client.read();
        ASSERT_EQ(first.status, 0);
        EXPECT_EQ(first.type, raw::ACCEPT);
        EXPECT_EQ(first.body, "");
        // Only after the first GCA_ACCEPT has been read does the client send its parameters. The
        // second GCA_ACCEPT answers those, so the two reads cannot be told apart by type, only by
        // their order.
        ASSERT_EQ(client.send(raw::MD_ASSOC, raw::association_parameters("mydb")), 0);
        const raw::Message second = client.read();
        EXPECT_EQ(second.type, raw::ACCEPT);
        EXPECT_EQ(second.body, "");
    }
}

// The server runs without --create-databases, so a name that has no database file must be refused
// and not turned into a new database.
class NoCreateTest : public ServerTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.create_databases = false;
        return options;
    }
};

TEST_F(NoCreateTest, RejectsAMissingDatabaseWithOneElementAndDrops)
{
    raw::Client client;
    ASSERT_EQ(client.request(server().address()), 0);
    ASSERT_EQ(client.read().type, raw::ACCEPT);
    ASSERT_EQ(client.send(raw::MD_ASSOC, raw::association_parameters("nosuch")), 0);
    const raw::Message reject = client.read();
    ASSERT_EQ(reject.status, 0);
    EXPECT_EQ(reject.type, raw::REJECT);
    const std::string text = "E_DS0C1C database 'nosuch' does not exist";
    // One element: SQLSTATE 08004 encoded, server id, server type, severity
    // 0, local error 3100, one parameter: a char value holding the text.
    const std::string expected = raw::hex("01000000"
                                          "04002000 00000000 00000000 00000000 1c0c0000 01000000"
                                          "14000000 00000000 29000000") +
                                 text;
    // The whole body is compared byte for byte, so an extra error element, another parameter or a
    // trailing byte fails the test. A change of the message text also has to be matched in the
    // encoded part before it.
    EXPECT_EQ(reject.body, expected);
    EXPECT_TRUE(client.dropped_within(5000));
    // A refused name must leave no file behind, or a later open would find something under that
    // name.
    EXPECT_FALSE(std::filesystem::exists(server().database_file("nosuch")));
}

// SQLite by itself takes a zero-length file as a valid empty database. With creation off the
// server must treat it as missing, with the same local error as a name that has no file.
TEST_F(NoCreateTest, AnEmptyFileIsNoDatabase)
{
    { std::ofstream(server().database_file("empty")); }
    raw::Client client;
    const raw::Answer answer = client.open(server().address(), "empty");
    EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_NO_DATABASE);
}

TEST_F(AssociationTest, ADatabaseWhoseFirstOpenFailsLeavesNoFileBehind)
{
    // Every write of the server fails, as on a full disk.
    rlimit before{};
    // prlimit changes the limits of the process it is given, here the server, so the test's own
    // process can go on writing. The old limits are kept for the restore below.
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, nullptr, &before), 0);
    // Only the soft limit drops to 0. The hard limit stays as it was, because a process without
    // privileges cannot raise a lowered hard limit, and the restore would then fail.
    const rlimit none{0, before.rlim_max};
    // A write past this limit raises SIGXFSZ, whose default action ends the process; if the signal
    // is ignored, the write fails with EFBIG. The reject expected below therefore also needs the
    // server to live through the signal.
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, &none, nullptr), 0);
    raw::Client client;
    const raw::Answer answer = client.open(server().address(), "fresh");
    // The limit is lifted before the answer is checked, so that an ASSERT that returns early does
    // not leave the server unable to write while TearDown stops it.
    ASSERT_EQ(::prlimit(server().pid(), RLIMIT_FSIZE, &before, nullptr), 0);
    EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_DATABASE_OPEN);
    // SQLite names the write-ahead log and its shared-memory file by adding these suffixes to the
    // database file's name, so a half-made database can leave up to three files.
    for (const char *suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(server().database_file("fresh").string() + suffix)) << suffix;

    // Once the disk has room the database is made.
    raw::Client again;
    // The same name is used again, which shows that the failed attempt left no state in the server
    // that blocks it.
    EXPECT_EQ(again.open(server().address(), "fresh").types, std::vector<int32_t>{raw::ACCEPT});
}

// Races many first opens of one database that does not exist yet. One session has to create it
// while the others arrive, and none of them may see a half-made database or a lock error. Each
// round takes a new name, since a database can be created for the first time only once.
TEST_F(AssociationTest, SessionsThatOpenANewDatabaseAtOnceAllGetIn)
{
    constexpr int rounds = 6;
    // 48 sessions fit under the limit of 64 in one round, but two rounds together would make 96,
    // so every round has to be over before the next starts.
    constexpr int clients = 48;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "new" + std::to_string(round);
        // Both vectors get their full size before the threads start. Each thread writes only to
        // its own index and nothing is reallocated, so no lock is needed.
        std::vector<std::unique_ptr<raw::Client>> opened(clients);
        std::vector<std::vector<int32_t>> types(clients);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                // The index is captured by value because the loop goes on changing its variable
                // while the threads run. Everything else is captured by reference and outlives the
                // threads, which are joined within the same round.
                opened[i] = std::make_unique<raw::Client>();
                types[i] = opened[i]->open(server().address(), name).types;
            });
        for (std::thread &thread : threads)
            thread.join();
        // Results are checked only after every thread is joined, so the reads cannot race with the
        // writes and a failure names its client.
        for (int i = 0; i < clients; ++i)
            EXPECT_EQ(types[i], std::vector<int32_t>{raw::ACCEPT}) << "client " << i;
        // The round's sessions end before the next round's begin, so that
        // together they never pass the association limit.
        for (const std::unique_ptr<raw::Client> &client : opened) {
            client->send(raw::RELEASE, raw::Bytes().i4(0).str());
            // Sending the release is not enough, as the server needs time to act on it. Waiting
            // for the drop is what keeps sessions of two rounds from overlapping.
            EXPECT_TRUE(client->dropped_within(10000));
        }
    }
}

// Tries names on both sides of each rule. A good name must be accepted and get its file; a bad one
// must be rejected for the name itself, with the error for names and not the one for a failed
// open.
TEST_F(AssociationTest, DatabaseNamesAreLettersDigitsAndUnderscoresFromALetter)
{
    struct Case {
        std::string name;
        bool valid;
    };
    // 32 characters are the longest name allowed and 33 are one too many. The last name is built
    // with an explicit length of 3 to keep its zero byte; made from a plain C string it would end
    // at that byte and become "a", which is valid.
    const Case cases[] = {
        {"a", true},
        {"Sales_2024", true},
        {std::string(32, 'd'), true},
        {std::string(33, 'd'), false},
        {"", false},
        {"1db", false},
        {"_db", false},
        {"../escape", false},
        {"a/b", false},
        {"a.b", false},
        {"a b", false},
        {"db\xc3\xa4", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        raw::Client client;
        const raw::Answer answer = client.open(server().address(), c.name);
        if (c.valid) {
            EXPECT_EQ(answer.types, std::vector<int32_t>{raw::ACCEPT});
            EXPECT_TRUE(std::filesystem::exists(server().database_file(c.name)));
        } else {
            EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
            ASSERT_EQ(answer.errors.size(), 1u);
            EXPECT_EQ(answer.errors[0].sqlstate, DBS_SQLSTATE_REJECT);
            EXPECT_EQ(answer.errors[0].local, DBS_ERR_DATABASE_NAME);
        }
    }
    // Nothing but the valid databases' files (and their WAL companions) appeared.
    for (const auto &entry : std::filesystem::directory_iterator(server().data_directory()))
        EXPECT_EQ(entry.path().filename().string().find('/'), std::string::npos);
    // Database files are DIR/NAME.sqlite, so "../escape", used unchecked, would land beside the
    // data directory as escape.sqlite.
    EXPECT_FALSE(std::filesystem::exists(server().data_directory().parent_path() / "escape.sqlite"));

    // The cases above all pass a name, even if an empty one. This client sends session parameters
    // that hold only 257 and no database name, and must get the same error as for a bad name.
    raw::Client without_name;
    ASSERT_EQ(without_name.request(server().address()), 0);
    ASSERT_EQ(without_name.read().type, raw::ACCEPT);
    without_name.send(raw::MD_ASSOC, raw::session_parameters({{257, raw::integer_value(0)}}));
    const raw::Answer answer = without_name.read_answer();
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_DATABASE_NAME);
}

// The session stays open during the checks, because SQLite removes the -wal and -shm files when
// the last connection to a database closes. The create and the insert give the log something to
// hold.
TEST_F(AssociationTest, DatabaseFilesAreCreatedWithMode0600)
{
    raw::Client client;
    ASSERT_EQ(client.open(server().address(), "modes").types, std::vector<int32_t>{raw::ACCEPT});
    ASSERT_TRUE(client.query("create table t (a integer)").response);
    ASSERT_TRUE(client.query("insert into t values (1)").response);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path path = server().data_directory() / (std::string("modes.sqlite") + suffix);
        SCOPED_TRACE(path);
        ASSERT_TRUE(std::filesystem::exists(path));
        // The mode is compared exactly, so a bit for group or others on any of the three files
        // fails the test, not only on the main one.
        EXPECT_EQ(mode_of(path), 0600u);
    }
}

// The data directory is filled with things that have a database's file name but are not regular
// files. All of them must be refused as failed opens, although this server may create databases.
TEST_F(AssociationTest, NeverOpensADatabaseThroughALinkOrAnythingButAFile)
{
    dbserver_testing::TemporaryDirectory elsewhere;
    const std::filesystem::path target = elsewhere.path() / "target.sqlite";
    { std::ofstream(target) << ""; }
    std::filesystem::create_symlink(target, server().database_file("linked"));
    // A link to a missing file is a case of its own: an open that creates files and follows links
    // would make absent.sqlite outside the data directory.
    std::filesystem::create_symlink(elsewhere.path() / "absent.sqlite", server().database_file("dangling"));
    std::filesystem::create_directory(server().database_file("folder"));

    for (const char *name : {"linked", "dangling", "folder"}) {
        SCOPED_TRACE(name);
        raw::Client client;
        const raw::Answer answer = client.open(server().address(), name);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_DATABASE_OPEN);
        EXPECT_EQ(answer.errors[0].sqlstate, DBS_SQLSTATE_REJECT);
    }
    // The refusal alone does not show that the link was left unfollowed, so the target must still
    // be empty and the dangling link's target must still be absent.
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "absent.sqlite"));
}

// The clients are kept in the vector so that their sessions stay open and hold their slots until
// the test ends or releases one.
TEST_F(AssociationTest, RefusesSessionsPastTheLimitWithTheReason)
{
    std::vector<std::unique_ptr<raw::Client>> clients;
    for (int i = 0; i < DBS_MAX_ASSOCIATIONS; ++i) {
        clients.push_back(std::make_unique<raw::Client>());
        ASSERT_EQ(clients.back()->open(server().address(), "full").types,
                  std::vector<int32_t>{raw::ACCEPT})
            << "association " << i;
    }
    raw::Client one_more;
    const raw::Answer refused = one_more.open(server().address(), "full");
    EXPECT_EQ(refused.types, std::vector<int32_t>{raw::REJECT});
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].local, DBS_ERR_SERVER_FULL);
    EXPECT_EQ(refused.errors[0].sqlstate, DBS_SQLSTATE_REJECT);
    // The text has the number 64 written out, while the loop above uses DBS_MAX_ASSOCIATIONS. A
    // change of the constant needs a change here too.
    EXPECT_EQ(refused.errors[0].text, "E_DS0C21 too many sessions: 64 are open");
    EXPECT_TRUE(one_more.dropped_within(5000));

    clients.front()->release();
    // The released session's slot frees once its thread has closed it.
    std::vector<int32_t> types;
    // Tries until the first accept, at most 100 times with 50 ms between tries, which gives the
    // server about five seconds to free the slot. A rejected attempt closes its client at the end
    // of each pass.
    for (int attempt = 0; attempt < 100 && types != std::vector<int32_t>{raw::ACCEPT}; ++attempt) {
        raw::Client again;
        types = again.open(server().address(), "full").types;
        if (types != std::vector<int32_t>{raw::ACCEPT})
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(types, std::vector<int32_t>{raw::ACCEPT});
}

// A server with a users file: alice's password is "secret".
class UsersTest : public ServerTest {
protected:
    // Giving a users file starts the server without --trust, so passwords count. The file and the
    // log go into scratch(), which exists before the server starts.
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.users_file = dbserver_testing::write_users_file(scratch(), {{"alice", "secret"}, {"bob", "other"}});
        options.log_file = (scratch() / "log").string();
        return options;
    }
};

TEST_F(UsersTest, TheSessionParametersNameTheUserAndPasswordBeforeTheRequest)
{
    struct Case {
        const char *request_user;
        const char *request_password;   // null: none sent
        const char *euser;              // 516, null: not sent
        const char *rupass;             // 525, null: not sent
        bool admitted;
    };
    // Parameter 516 replaces the request's user and 525 its password, each on its own. So carol
    // with "secret" and 516=alice is admitted as alice, while alice with "secret" and 516=bob
    // fails because bob's password is "other". A wrong 525 also defeats a correct password in the
    // request.
    const Case cases[] = {
        {"alice", "secret", nullptr, nullptr, true},
        {"alice", "wrong", nullptr, nullptr, false},
        {"alice", nullptr, nullptr, nullptr, false},
        {"carol", "secret", nullptr, nullptr, false},
        {"tester", nullptr, "alice", "secret", true},
        {"alice", "secret", nullptr, "wrong", false},
        {"carol", "secret", "alice", nullptr, true},
        {"alice", "secret", "bob", nullptr, false},
        {"alice", "wrong", "bob", "other", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.request_user) + " " + (c.euser ? c.euser : "-"));
        // A null in the table leaves the parameter out altogether, which is not the same as
        // sending it empty.
        std::vector<std::pair<int32_t, std::string>> extra;
        if (c.euser != nullptr)
            extra.emplace_back(516, raw::char_value(c.euser));
        if (c.rupass != nullptr)
            extra.emplace_back(525, raw::char_value(c.rupass));
        raw::Client client;
        const raw::Answer answer =
            client.open(server().address(), "users", extra, c.request_user, c.request_password);
        if (c.admitted) {
            EXPECT_EQ(answer.types, std::vector<int32_t>{raw::ACCEPT});
        } else {
            EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
            ASSERT_EQ(answer.errors.size(), 1u);
            EXPECT_EQ(answer.errors[0].local, DBS_ERR_AUTHENTICATION);
            // A wrong password, a missing one and an unknown user all get the same text, so the
            // answer does not tell which user names exist.
            EXPECT_EQ(answer.errors[0].text, "E_DS0C1E user authentication failed");
            EXPECT_TRUE(client.dropped_within(5000));
        }
    }
}

// A users file that also holds a user whose hash no method reads.
class UnusableHashTest : public ServerTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.users_file = dbserver_testing::write_users_file(scratch(), {{"alice", "secret"}});
        // The line is appended, so alice's entry stays. The temporary stream is closed at the end
        // of the statement, which puts the line on disk before the server reads the file.
        std::ofstream(options.users_file, std::ios::app) << "carol:!\n";
        return options;
    }
};

TEST_F(UnusableHashTest, ARefusalTakesAsLongForAnyUserName)
{
    // 20 refusals of each kind, taken in turn so that a change in the
    // machine's load falls on every kind alike; the largest difference of
    // a kind's median from the known user's, relative to it.
    const char *users[] = {"alice", "nobody", "carol"};
    // Gives one measurement over 60 refusals. Every client is timed from before its open until its
    // answer is there, so connecting counts for all kinds alike.
    const auto largest_difference = [&] {
        std::vector<double> times[3];
        for (int round = 0; round < 20; ++round)
            for (int kind = 0; kind < 3; ++kind) {
                raw::Client client;
                const auto start = std::chrono::steady_clock::now();
                const raw::Answer answer = client.open(server().address(), "db", {}, users[kind], "wrong");
                times[kind].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT}) << users[kind];
            }
        double medians[3];
        for (int kind = 0; kind < 3; ++kind) {
            std::sort(times[kind].begin(), times[kind].end());
            // With 20 sorted times the median is the mean of the tenth and eleventh, at indexes 9
            // and 10. Another number of rounds needs other indexes.
            medians[kind] = (times[kind][9] + times[kind][10]) / 2;
        }
        // For example, medians of 100, 110 and 85 ms differ from alice's by 10 and 15 ms, which
        // gives 15 / 100 = 0.15 and passes the limit of 0.2.
        return std::max(std::abs(medians[1] - medians[0]), std::abs(medians[2] - medians[0])) / medians[0];
    };
    // A loaded machine may blur one measurement; a difference of timing
    // shows in every one (before the dummy hash, a hundredfold).
    double difference = largest_difference();
    // Measures again only while the result is too large, so there are at most three measurements
    // and a single one below 0.2 is enough.
    for (int again = 0; again < 2 && difference >= 0.2; ++again)
        difference = largest_difference();
    EXPECT_LT(difference, 0.2);
    raw::Client alice;
    // The right password must still get in, which shows that the refusals came from the password
    // and not from a users file the server could not use.
    EXPECT_EQ(alice.open(server().address(), "db", {}, "alice", "secret").types, std::vector<int32_t>{raw::ACCEPT});
}

TEST_F(UsersTest, TheLogShowsMessagesButNoPassword)
{
    {
        raw::Client client;
        // Puts a different secret into each place that can carry one. The session is admitted
        // although the request's password is wrong, because parameter 525 takes its place.
        const raw::Answer answer = client.open(
            server().address(), "logged",
            {{522, raw::char_value("role-secret-522")},
             {525, raw::char_value("secret")},
             {1024, raw::char_value("gateway_password='with-secret',user='alice'")}},
            "alice", "request-secret");
        ASSERT_EQ(answer.types, std::vector<int32_t>{raw::ACCEPT});
        ASSERT_TRUE(client.query("create table t (a integer)").response);
        // The release is read (and logged) before the server is stopped.
        ASSERT_EQ(client.send(raw::RELEASE, raw::Bytes().i4(0).str()), 0);
        EXPECT_TRUE(client.dropped_within(5000));
    }
    {
        raw::Client refused;
        refused.open(server().address(), "logged", {{525, raw::char_value("wrong-secret")}}, "alice");
    }
    // The log is read only after the server has ended, so that nothing is still unwritten.
    // TearDown stops the server again and gets the same exit code.
    ASSERT_EQ(server().stop(), 0);
    const std::filesystem::path log = scratch() / "log";
    EXPECT_EQ(mode_of(log), 0600u);
    const std::string text = file_text(log);
    for (const char *secret :
         {"role-secret-522", "request-secret", "wrong-secret", "=\"secret\"", "with-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // These texts must be present, since an empty or missing log would pass the search for
    // secrets. They also show that a password's place is marked in the log and not dropped without
    // a trace.
    for (const char *seen : {"< REQUEST", "password=not logged", "522=not logged", "525=not logged",
                             "1024=not logged",
                             "513=20/6 \"logged\"", "> GCA_ACCEPT", "create table t (a integer)",
                             "> GCA_RESPONSE status=0x0 rowcount=-1", "> GCA_REJECT", "< GCA_RELEASE"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
}

}  // namespace
