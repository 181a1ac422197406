// The authentication server in a child process, driven through its
// management objects: its listen address and mechanism, user and role
// requests passed to the program's check routine and counted, requests too
// short or of the wrong kind refused without counting, writes the writer may
// not make, bad frames answered while the loop goes on, and the shutdown by
// the server's own user. The child is killed on every path.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <portlayer/mo.h>

#include "embed_statements.h"
#include "management_client.h"

namespace {

constexpr const char *kPrefix = "exp.sysctl.auth_server.";

std::string object(const char *name) { return std::string(kPrefix) + name; }

// A request: the kind, three characters not read, then each field
// NUL-padded to its width.
std::string request(char kind, const std::vector<std::pair<std::string, size_t>> &fields)
{
    std::string text = std::string(1, kind) + "abc";
    for (const auto &[value, width] : fields) {
        std::string field = value;
        field.resize(width, '\0');
        text += field;
    }
    return text;
}

std::string user_request(const std::string &f1, const std::string &f2, const std::string &f3)
{
    return request('1', {{f1, 32}, {f2, 32}, {f3, 24}});
}

// The program's check routines: each tells what it got on standard error.
int user_check(char *field1, char *field3)
{
    std::fprintf(stderr, "check [%s] [%s]\n", field1, field3);
    return std::strcmp(field1, "alice") == 0 && std::strcmp(field3, "pw") == 0;
}

int user_check3(char *field1, char *field2, char *field3)
{
    std::fprintf(stderr, "check3 [%s] [%s] [%s]\n", field1, field2 != nullptr ? field2 : "(null)",
                 field3);
    return 1;
}

int role_check(char *field1, char *field3, char *field4)
{
    std::fprintf(stderr, "role [%s] [%s] [%s]\n", field1, field3, field4);
    return std::strcmp(field1, "r1") == 0;
}

// A child process running `body` with its standard error read by the test;
// killed and reaped when it is still running at the end.
class Child {
public:
    explicit Child(const std::function<int()> &body)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(channel[0]);
            ::dup2(channel[1], STDERR_FILENO);
            ::_exit(body());
        }
        ::close(channel[1]);
        errors_ = channel[0];
    }
    ~Child()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (errors_ >= 0)
            ::close(errors_);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Reads standard error until it holds `text` (true), or it ends or 10 s
    // pass (false).
    bool wait_for(const std::string &text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (errors_text_.find(text) == std::string::npos)
            if (!read_more(end))
                return false;
        return true;
    }
    const std::string &errors() const { return errors_text_; }

    // The exit status (128 + signal), once standard error has ended; a
    // child still running after 10 s is killed.
    int wait()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (read_more(end)) {
        }
        if (!ended_)
            ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The path after "Listen address ", once printed.
    std::string listen_address()
    {
        static const std::string marker = "Listen address ";
        if (!wait_for(marker) || !wait_for("\n"))
            return "";
        const size_t start = errors_text_.find(marker) + marker.size();
        return errors_text_.substr(start, errors_text_.find('\n', start) - start);
    }

private:
    // Adds what standard error has before `end`: false at its end (then
    // ended_ is set) or when the time is over.
    bool read_more(std::chrono::steady_clock::time_point end)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd watched{errors_, POLLIN, 0};
        if (errors_ < 0 || left.count() <= 0 ||
            ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[512];
        const ssize_t got = ::read(errors_, buffer, sizeof buffer);
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        errors_text_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    bool reaped_ = false;
    bool ended_ = false;
    std::string errors_text_;
};

using management_client::get;
using management_client::set;

TEST(AuthServer, UserRequestsAreCheckedCountedAndTheOwnUserStopsTheServer)
{
    Child child([] { return ZRuser_auth_server("testmech", user_check, 1, 0); });
    const std::string path = child.listen_address();
    ASSERT_FALSE(path.empty()) << child.errors();
    EXPECT_EQ(get(path, object("server_id")).value, path.substr(0, 15));
    EXPECT_EQ(get(path, object("auth_mechanism")).value, "testmech");
    EXPECT_EQ(get(path, object("user_authenticate")).value, "0");

    EXPECT_EQ(set(path, object("user_authenticate"), user_request("alice", "bob", "pw")).status, 0);
    EXPECT_TRUE(child.wait_for("check [alice] [pw]\n")) << child.errors();
    EXPECT_EQ(get(path, object("user_success")).value, "1");
    EXPECT_NE(set(path, object("user_authenticate"), user_request("alice", "", "wrong")).status, 0);
    EXPECT_EQ(get(path, object("user_failure")).value, "1");

    // Too short for its layout, or of the other kind: refused, not counted.
    for (const std::string &bad : {user_request("alice", "", "pw").substr(0, 91),
                                   request('0', {{"alice", 32}, {"", 32}, {"pw", 24}})}) {
        EXPECT_NE(set(path, object("user_authenticate"), bad).status, 0);
        EXPECT_TRUE(child.wait_for("Invalid/bogus value passed for user authentication"));
    }
    EXPECT_EQ(get(path, object("user_success")).value, "1");
    EXPECT_EQ(get(path, object("user_failure")).value, "1");
    // No role routine: a role request fails.
    const std::string role = request('0', {{"r1", 32}, {"", 32}, {"p", 32}, {"u", 24}});
    EXPECT_NE(set(path, object("role_authenticate"), role).status, 0);
    EXPECT_EQ(get(path, object("role_failure")).value, "1");

    // Read-only objects refuse the write; bad frames get an error answer;
    // the loop goes on.
    EXPECT_EQ(set(path, object("user_success"), "9").status, MO_NO_PERMISSION);
    EXPECT_TRUE(child.wait_for("refused for user id " + std::to_string(::geteuid())));
    std::string past = management_client::request_frame(GCA_MO_SET, object("shutdown"), "0", "1");
    past[past.size() - 5] = 100;   // the value's length, past the frame
    EXPECT_EQ(management_client::send_request(path, past).status, GC_BAD_BLOCK);
    EXPECT_EQ(set(path, "exp.sysctl.auth_server.nothing", "1").status, MO_NO_CLASS);
    EXPECT_EQ(get(path, object("user_success")).value, "1");

    const management_client::Answer stopped = set(path, object("shutdown"), "1");
    EXPECT_NE(stopped.transport, 0);   // the server ended without an answer
    EXPECT_EQ(child.wait(), 0);
    EXPECT_NE(child.errors().find("Authentication server shutting down"), std::string::npos);
}

TEST(AuthServer, RoleAndTwoUserRoutinesGetTheirFields)
{
    {
        Child child([] { return ZRrole_auth_server("rolemech", role_check, 1, 0); });
        const std::string path = child.listen_address();
        ASSERT_FALSE(path.empty()) << child.errors();
        const std::string role = request('0', {{"r1", 32}, {"f2", 32}, {"f3", 32}, {"f4", 24}});
        EXPECT_EQ(set(path, object("role_authenticate"), role).status, 0);
        EXPECT_TRUE(child.wait_for("role [r1] [f3] [f4]\n")) << child.errors();
        EXPECT_NE(set(path, object("role_authenticate"), role.substr(0, 123)).status, 0);
        EXPECT_TRUE(child.wait_for("Invalid/bogus value passed for role authentication"));
        EXPECT_EQ(get(path, object("role_success")).value, "1");
        EXPECT_EQ(get(path, object("role_failure")).value, "0");
    }
    Child child([] { return ZRrole2_auth_server("twomech", user_check3, 1, 0); });
    const std::string path = child.listen_address();
    ASSERT_FALSE(path.empty()) << child.errors();
    const struct {
        const char *field2;
        const char *shown;
    } cases[] = {{"bob", "bob"}, {"", "(null)"}, {"alice", "(null)"}};
    for (const auto &c : cases) {
        EXPECT_EQ(set(path, object("user_authenticate"), user_request("alice", c.field2, "pw")).status, 0);
        EXPECT_TRUE(child.wait_for(std::string("check3 [alice] [") + c.shown + "] [pw]\n"))
            << c.field2 << ": " << child.errors();
    }
    EXPECT_EQ(get(path, object("user_success")).value, "3");
}

TEST(AuthServer, BadArgumentsAreReportedForTheEntryCalled)
{
    const struct {
        std::function<int()> entry;
        const char *name;
    } cases[] = {
        {[] { return ZRuser_auth_server("m", user_check, 2, 0); }, "ZRuser_auth_server"},
        {[] { return ZRuser_auth_server("m", user_check, 1, 1); }, "ZRuser_auth_server"},
        {[] { return ZRuser_auth_server(nullptr, user_check, 1, 0); }, "ZRuser_auth_server"},
        {[] { return ZRrole_auth_server("m", nullptr, 1, 0); }, "ZRrole_auth_server"},
        {[] { return ZRrole2_auth_server("m", nullptr, 1, 0); }, "ZRrole2_auth_server"},
    };
    for (const auto &c : cases) {
        Child child(c.entry);
        EXPECT_EQ(child.wait(), 1) << c.name;
        EXPECT_NE(child.errors().find(std::string("Invalid parameters passed to ") + c.name + "\n"),
                  std::string::npos)
            << child.errors();
    }
}

}  // namespace
