// The fixture of the connect's tests against a scripted peer: the
// environment of each test set and restored, a peer that answers the
// request (ZR_DBMS_SERVER points at it), the connect called as a session's
// first connect would call it, and the recording callback. Tests of what
// the connect does once per process (the connection log) run their body in
// a process of its own.
#ifndef EMBED_PROTOCOL_TESTS_CONNECT_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_CONNECT_FIXTURE_H

#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "embed_errors.h"
#include "embed_protocol.h"
#include "recording_callback.h"
#include "service_calls.h"

// Sets environment variables for a scope and gives them back their old
// values at its end.
class Environment {
public:
    Environment() = default;
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
    ~Environment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    // `value` null unsets the variable.
    void set(const std::string &name, const char *value)
    {
        const char *old = std::getenv(name.c_str());
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    void set(const std::string &name, const std::string &value) { set(name, value.c_str()); }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// What a test connects with; the defaults are a plain SQL session to
// "mydb" as the process's first session.
struct ConnectArguments {
    std::vector<std::string> flags{"mydb"};
    std::string target = "mydb";
    int32_t language = 2;
    bool initiate = true;
    bool keep_open = false;
    bool send_time_zone = true;
    const char *local_user = nullptr;
    const char *local_password = nullptr;
};

// The time-zone name every test sets.
inline constexpr const char *kZoneName = "Europe/Helsinki";

// The front end's usual output widths, float precisions and styles, which
// every test's datatype block starts with.
struct OutputSettings {
    int32_t c_width, t_width, i1_width, i2_width, i4_width, f4_width, f8_width;
    int32_t f4_prec, f8_prec;
    char f4_style, f8_style;
};
inline constexpr OutputSettings kUsualOutput = {6, 6, 6, 6, 13, 10, 10, 3, 3, 'n', 'n'};

// A session's side of the connect: the record, the datatype block (with
// the usual output settings and money format), the target buffer and the
// library's size, and ZRcgc_connect called as the run time calls it.
class Client {
public:
    Client()
    {
        adf.adf_c_width = kUsualOutput.c_width;
        adf.adf_t_width = kUsualOutput.t_width;
        adf.adf_i1_width = kUsualOutput.i1_width;
        adf.adf_i2_width = kUsualOutput.i2_width;
        adf.adf_i4_width = kUsualOutput.i4_width;
        adf.adf_f4_width = kUsualOutput.f4_width;
        adf.adf_f8_width = kUsualOutput.f8_width;
        adf.adf_f4_prec = kUsualOutput.f4_prec;
        adf.adf_f8_prec = kUsualOutput.f8_prec;
        adf.adf_f4_style = kUsualOutput.f4_style;
        adf.adf_f8_style = kUsualOutput.f8_style;
        adf.adf_mfmt_prec = 2;
        adf.adf_mfmt_sign[0] = '$';
    }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    ~Client() { release(); }

    // Connects with a fresh record when none is left from before.
    int32_t connect(const ConnectArguments &arguments = {})
    {
        if (conn == nullptr && ZRcgc_alloc_cgc(&conn, &recording::record) != 0)
            return -1;
        flag_texts_ = arguments.flags;
        flag_pointers_.clear();
        for (std::string &flag : flag_texts_)
            flag_pointers_.push_back(flag.data());
        std::snprintf(target, sizeof target, "%s", arguments.target.c_str());
        return ZRcgc_connect(static_cast<int32_t>(flag_pointers_.size()), flag_pointers_.data(),
                             arguments.language, arguments.initiate ? 1 : 0, &library_size,
                             arguments.keep_open ? 1 : 0, arguments.send_time_zone ? 1 : 0,
                             target, &adf, 0, &recording::record, &conn, arguments.local_user,
                             arguments.local_password, nullptr, nullptr);
    }

    void release()
    {
        if (conn != nullptr)
            ZRcgc_disconnect(&conn, 0);
    }

    ZR_CGC_CONN *conn = nullptr;
    ADF_CB adf{};
    char target[ZR_CGC_TARGET_SIZE] = {};
    int32_t library_size = 0;

private:
    std::vector<std::string> flag_texts_;
    std::vector<char *> flag_pointers_;
};

// Ends whatever a test left of the communication library.
inline void reset_library()
{
    GCA_INITIATE_BLOCK initiate{};
    ADF_CB cb{};
    ZRgca_initiate(&initiate, &cb, nullptr);
    GCA_TERMINATE_BLOCK terminate{};
    ZRgca_terminate(&terminate);
}

class Connecting : public testing::Test {
protected:
    void SetUp() override
    {
        recording::raised().clear();
        recording::on_raise() = nullptr;
        environment_.set("ZR_TIMEZONE_NAME", kZoneName);
        for (const char *name : {"ZR_CONNECT_RETRIES", "ZR_DBMS_SERVER", "ZR_DBPROMPT", "ZR_CLIENT_SL",
                                 "ZR_NUMERIC_LITERAL", "ZR_DATE_CENTURY_BOUNDARY", "ZR_CONNECT_LOG",
                                 "ZR__PATH"})
            environment_.set(name, nullptr);
    }

    void TearDown() override
    {
        client_.release();
        if (peer_ != nullptr)
            peer_->wait();
        peer_.reset();
        reset_library();
    }

    // The script of a server that takes the session: GCA_ACCEPT, the
    // session parameters, GCA_ACCEPT again, then `after`.
    static testpeer::Script accepting(testpeer::Script after = {})
    {
        testpeer::Script script = {testpeer::Step::send(GCA_ACCEPT, {}),
                                   testpeer::Step::expect(GCA_MD_ASSOC),
                                   testpeer::Step::send(GCA_ACCEPT, {})};
        script.insert(script.end(), after.begin(), after.end());
        return script;
    }

    // A listening peer that answers the request and plays `script`;
    // ZR_DBMS_SERVER names it.
    void start_peer(testpeer::Script script, testpeer::Answer answer = {})
    {
        peer_ = std::make_unique<testpeer::Peer>();
        script.insert(script.begin(), testpeer::Step::answer(answer));
        peer_->start(std::move(script));
        environment_.set("ZR_DBMS_SERVER", peer_->address());
    }

    int32_t connect(const ConnectArguments &arguments = {}) { return client_.connect(arguments); }

    // Releases the session and gives what the peer recorded.
    const testpeer::Record &finish()
    {
        client_.release();
        return peer_->wait();
    }

    // The messages of a record, less the peer info.
    static std::vector<testpeer::Message> messages(const testpeer::Record &record)
    {
        std::vector<testpeer::Message> result;
        for (const testpeer::Message &message : record.messages)
            if (message.type != testpeer::peer_info_type)
                result.push_back(message);
        return result;
    }

    Environment environment_;
    std::unique_ptr<testpeer::Peer> peer_;
    Client client_;
    ZR_CGC_CONN *&conn_ = client_.conn;
    ADF_CB &adf_ = client_.adf;
    char (&target_)[ZR_CGC_TARGET_SIZE] = client_.target;
    int32_t &library_size_ = client_.library_size;
};

// The body of a child process: runs `body`, then ends the process with 0,
// or 1 when a check failed.
[[noreturn]] inline void run_and_exit(const std::function<void()> &body)
{
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs `body` in a child process of its own, for what the connect does once
// per process; the child's failures fail the test.
inline void in_own_process(const std::function<void()> &body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_and_exit(body), ::testing::ExitedWithCode(0), "");
}

#endif
