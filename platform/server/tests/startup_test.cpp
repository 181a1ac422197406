// Starting and stopping dbserver: the command line, the checks of the data
// directory, users file and log before it listens, --hash-password, a Unix
// socket address, a given loopback port, and the clean exit on SIGTERM and
// SIGINT.
#include "raw_client.h"

#include <server_fixture.h>

#include <gtest/gtest.h>

#include <crypt.h>

#include <csignal>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using dbserver_testing::ProgramResult;
using dbserver_testing::run_dbserver;
using dbserver_testing::ServerOptions;
using dbserver_testing::ServerProcess;
using dbserver_testing::TemporaryDirectory;

// Each argument list goes to a run of its own and must end with status 2 and the usage on the
// error stream. Status 2 keeps a malformed command line apart from a well-formed one whose files
// are refused, which ends with 1 in the next test.
TEST(StartupTest, AWrongCommandLineGivesTheUsage)
{
    TemporaryDirectory directory;
    const std::string data = directory.path().string();
    // In order: nothing given, an option without its value, neither --trust nor --users, both of
    // them, an unknown option, --hash-password mixed with another option, and timeouts that are
    // absent, zero, followed by a unit, negative or too large. The data directory exists, so it
    // cannot be the reason for a refusal.
    const std::vector<std::vector<std::string>> command_lines = {
        {},
        {"--data"},
        {"--data", data},
        {"--data", data, "--trust", "--users", data + "/users"},
        {"--data", data, "--trust", "--bogus"},
        {"--hash-password", "--trust"},
        {"--data", data, "--trust", "--handshake-timeout"},
        {"--data", data, "--trust", "--handshake-timeout", "0"},
        {"--data", data, "--trust", "--handshake-timeout", "2s"},
        {"--data", data, "--trust", "--lock-timeout", "-5"},
        {"--data", data, "--trust", "--lock-timeout", "3600001"},
    };
    for (const auto &arguments : command_lines) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ProgramResult result = run_dbserver(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.errors.find("usage: dbserver"), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "");
    }
}

// The command lines here are well formed, so the server gets past the usage check and must stop at
// the file itself, with status 1 and a message that holds the complaint of the case.
TEST(StartupTest, RefusesToStartOnAnUnsafeOrMissingFile)
{
    TemporaryDirectory directory;
    const std::filesystem::path data = directory.path() / "data";
    std::filesystem::create_directory(data);
    // The mode is set with chmod after the write because the umask would otherwise mask the bits
    // asked for. The temporary stream closes at the end of its statement, so the content is on
    // file before a server reads it.
    const auto users_with_mode = [&](const std::string &name, mode_t mode, const std::string &content) {
        const std::filesystem::path path = directory.path() / name;
        std::ofstream(path) << content;
        ::chmod(path.c_str(), mode);
        return path.string();
    };
    // This line is well formed, so in the three "group or others" cases only the mode can cause
    // the refusal. The "broken" file has mode 0600 instead and passes that check, which leaves its
    // second line, without a colon, to be reported.
    const std::string good_line = "alice:$y$j9T$abc$def\n";
    // The link dangles: its target is never created here, so a server that followed it to open its
    // log would leave a new file behind.
    std::filesystem::create_symlink(directory.path() / "elsewhere", directory.path() / "log-link");

    struct Case {
        std::vector<std::string> arguments;
        const char *complaint;
    };
    const Case cases[] = {
        {{"--data", (directory.path() / "absent").string(), "--trust"}, "is not a directory"},
        {{"--data", data.string(), "--users", users_with_mode("group", 0640, good_line)}, "group or others"},
        {{"--data", data.string(), "--users", users_with_mode("other", 0604, good_line)}, "group or others"},
        {{"--data", data.string(), "--users", users_with_mode("written", 0620, good_line)}, "group or others"},
        {{"--data", data.string(), "--users", users_with_mode("broken", 0600, good_line + "nocolon\n")}, "line 2"},
        {{"--data", data.string(), "--users", (directory.path() / "nousers").string()}, "cannot open"},
        {{"--data", data.string(), "--trust", "--log", (directory.path() / "log-link").string()}, "log file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.complaint);
        const ProgramResult result = run_dbserver(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(c.complaint), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "");   // it never got to listen
    }
    // The refused log must also have had no effect: an open through the link that creates files
    // would have made this one.
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "elsewhere"));
}

TEST(StartupTest, HashPasswordPrintsASaltedCryptHash)
{
    const ProgramResult first = run_dbserver({"--hash-password"}, "pass word\n");
    const ProgramResult second = run_dbserver({"--hash-password"}, "pass word\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(second.status, 0) << second.errors;
    ASSERT_TRUE(first.output.ends_with('\n'));
    // The line end has to go before the output can serve as the setting for crypt_r.
    const std::string hash = first.output.substr(0, first.output.size() - 1);
    EXPECT_NE(first.output, second.output);   // a fresh salt each time
    // crypt_r wants its work area zeroed before the first call.
    crypt_data area{};
    // crypt_r reads the method and salt out of the hash, so the same password must give the same
    // string. The input was "pass word" and a line end, so this also shows that the line end was
    // not hashed and the blank was kept.
    const char *checked = crypt_r("pass word", hash.c_str(), &area);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(std::string(checked), hash);
    // This call writes over the area that the earlier result points into, so that result had to be
    // compared first.
    EXPECT_NE(std::string(crypt_r("pass-word", hash.c_str(), &area)), hash);

    // Input without a password is an error, not the hash of an empty one.
    EXPECT_EQ(run_dbserver({"--hash-password"}, "").status, 1);
}

TEST(StartupTest, ListensOnAUnixSocketAndRemovesItAtTheEnd)
{
    // Declared before the server, the directory outlives it, so the missing socket at the end is
    // the server's doing and not that of the directory's cleanup.
    TemporaryDirectory directory;
    ServerOptions options;
    options.listen = (directory.path() / "socket").string();
    ServerProcess server(options);
    ASSERT_TRUE(server.started()) << server.failure();
    EXPECT_EQ(server.address(), options.listen);
    {
        raw::Client client;
        EXPECT_EQ(client.open(server.address(), "viaunix").types, std::vector<int32_t>{raw::ACCEPT});
        EXPECT_TRUE(client.query("create table t (a integer)").response);
    }
    EXPECT_EQ(server.stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(options.listen));
}

// A port free on the loopback: one the system hands out, let go at once.
int free_loopback_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 in the zeroed address, which asks the system to choose one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The steps stop at the first failure. getsockname then writes the chosen port over the 0 in
    // the same structure.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0;
    if (fd >= 0)
        ::close(fd);
    // The port is kept in network byte order and is turned round here; 0 tells the caller that
    // none was found.
    return bound ? ntohs(address.sin_port) : 0;
}

// --listen 127.0.0.1:PORT: the server listens at that port and serves there,
// and a server started again at the port right after a stop, while the
// connections the first one closed still wait out their close, serves too.
TEST(StartupTest, ListensAtAGivenLoopbackPortAndAgainAfterAStop)
{
    const int port = free_loopback_port();
    ASSERT_GT(port, 0);
    ServerOptions options;
    options.listen = "127.0.0.1:" + std::to_string(port);
    for (const char *round : {"first", "again"}) {
        SCOPED_TRACE(round);
        ServerProcess server(options);
        ASSERT_TRUE(server.started()) << server.failure();
        EXPECT_EQ(server.address(), options.listen);
        // The client is still connected when the server is stopped, which makes the server the
        // side that closes first. On Linux the second round could not bind the port during that
        // wait unless the server asked to reuse the address.
        raw::Client client;
        ASSERT_EQ(client.open(server.address(), "viaport").types, std::vector<int32_t>{raw::ACCEPT});
        EXPECT_TRUE(client.query("create table t (a integer)").response);
        // The server closes first, so its end of the connection lingers.
        EXPECT_EQ(server.stop(), 0);
        EXPECT_TRUE(client.dropped_within(1000));
    }
}

TEST(StartupTest, SigintAndSigtermEndTheServerWithZero)
{
    // Each signal needs a server of its own, as the one before has ended.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ServerProcess server;
        ASSERT_TRUE(server.started()) << server.failure();
        // An open, idle connection is there when the signal comes, so the exit must not wait for
        // clients to leave by themselves.
        raw::Client client;
        ASSERT_EQ(client.open(server.address(), "signals").types, std::vector<int32_t>{raw::ACCEPT});
        EXPECT_EQ(server.stop(signal), 0);
        EXPECT_TRUE(client.dropped_within(1000));
    }
}

}  // namespace
