// Management requests through LISTEN with a completion routine: REGISTER's
// private socket, gets and sets run through the management objects with the
// writer's group from the peer's credentials, an error answer for requests
// that do not fit their frame, clients dropped for frames over the limit,
// other frames or silence, and the server loop going on after each.
#include "peer.h"

#include <gtest/gtest.h>

#include <portlayer/mo.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "management_client.h"

namespace {

// The objects of the server child: a text that the parent sets and reads
// back, a counter of completions, the last peer's user id, a stop switch.
char last_written[64] = "";
int32_t completions = 0;
int32_t last_uid = -2;
bool stop = false;

int32_t keep_written(int32_t, int32_t size, void *object, int32_t length, char *bytes)
{
    if (length >= size)
        return MO_VALUE_TRUNC;
    std::memcpy(object, bytes, static_cast<size_t>(length));
    static_cast<char *>(object)[length] = '\0';
    return 0;
}

int32_t stop_loop(int32_t, int32_t, void *, int32_t, char *)
{
    stop = true;
    return 0;
}

MO_CLASS_DEF classes[] = {
    {0, "test.mgmt.text", sizeof last_written, 0x6db6, nullptr, 0, MOstrget, keep_written,
     last_written, MOcdata_index},
    {0, "test.mgmt.read_only", sizeof last_written, 0x2492, nullptr, 0, MOstrget, keep_written,
     last_written, MOcdata_index},
    {0, "test.mgmt.completions", 4, 0x2492, nullptr, 0, MOintget, MOnoset, &completions,
     MOcdata_index},
    {0, "test.mgmt.last_uid", 4, 0x2492, nullptr, 0, MOintget, MOnoset, &last_uid, MOcdata_index},
    {0, "test.mgmt.stop", 1, 0x6492, nullptr, 0, MOzeroget, stop_loop, nullptr, MOcdata_index},
    {},
};

void count_completion(void *block)
{
    ++completions;
    last_uid = static_cast<GCA_LISTEN_BLOCK *>(block)->peer_uid;
}

// A server child that serves management requests until its stop object is
// written. Its LISTENs last `listen_ms` each, so a silent client is dropped
// after that.
class ManagementServer {
public:
    ManagementServer(const char *listen_on, int32_t flags, int listen_ms = 1500)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        child_ = std::make_unique<peer::Child>([&]() -> int {
            ::close(channel[0]);
            PEER_CHECK(MOclassdef(0x7fff, classes) == 0);
            PEER_CHECK(peer::initiate() == 0);
            GCA_REGISTER_BLOCK registration{};
            registration.server_class = "TEST";
            registration.flags = flags;
            registration.listen_on = listen_on;
            PEER_CHECK(peer::call(GCA_REGISTER, registration) == 0);
            const std::string line = std::string(registration.address) + "\n";
            PEER_CHECK(::write(channel[1], line.data(), line.size()) ==
                       static_cast<ssize_t>(line.size()));
            ::close(channel[1]);
            while (!stop) {
                GCA_LISTEN_BLOCK listen{};
                const int status =
                    ZRGCa_call(GCA_LISTEN, &listen, 0, count_completion, listen_ms, nullptr);
                PEER_CHECK(status == 0 || status == GC_TIME_OUT);
                if (status == 0)
                    PEER_CHECK(peer::disassociate(listen.assoc_id) == 0);
            }
            PEER_CHECK(peer::terminate() == 0);
            return 0;
        });
        ::close(channel[1]);
        char c;
        while (::read(channel[0], &c, 1) == 1 && c != '\n')
            address_ += c;
        ::close(channel[0]);
    }

    const std::string &address() const { return address_; }
    int wait() { return child_->wait(); }

private:
    std::string address_;
    std::unique_ptr<peer::Child> child_;
};

using management_client::Answer;
using management_client::send_request;
using management_client::request_frame;

TEST(Management, RequestsRunThroughTheObjectsWithTheWritersGroup)
{
    ManagementServer server(nullptr, GCA_RG_MANAGEMENT);
    const std::string &path = server.address();
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(path.front(), '/');
    const std::filesystem::path socket(path);
    EXPECT_EQ(socket.filename().string().rfind(GCA_MANAGEMENT_SOCKET_PREFIX, 0), 0u);
    struct stat directory {};
    ASSERT_EQ(::stat(socket.parent_path().c_str(), &directory), 0);
    EXPECT_EQ(directory.st_mode & 0777, 0700u);
    EXPECT_EQ(directory.st_uid, ::geteuid());

    Answer answer = management_client::set(path, "test.mgmt.text", "hello");
    EXPECT_EQ(answer.transport, 0);
    EXPECT_EQ(answer.status, 0);
    answer = management_client::get(path, "test.mgmt.text");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value, "hello");
    EXPECT_EQ(management_client::get(path, "test.mgmt.last_uid").value,
              std::to_string(::geteuid()));
    EXPECT_EQ(management_client::set(path, "test.mgmt.read_only", "x").status, MO_NO_PERMISSION);
    EXPECT_EQ(management_client::set(path, "test.mgmt.nothing", "x").status, MO_NO_CLASS);
    EXPECT_EQ(management_client::get(path, "test.mgmt.text", "1").status, MO_NO_INSTANCE);

    // Requests that do not fit their frame, or ask nothing known, get an
    // error answer; frames over the limit, of another type, or none at all
    // drop the client. The loop goes on after each.
    std::string past_frame = request_frame(GCA_MO_SET, "test.mgmt.text", "0", "abc");
    past_frame[past_frame.size() - 7] = 9;   // the value's length, past the frame
    const std::string long_name = request_frame(GCA_MO_GET, std::string(300, 'n'), "0", "");
    const std::string value_in_get = request_frame(GCA_MO_GET, "test.mgmt.text", "0", "x");
    const std::string nul_in_name = request_frame(GCA_MO_GET, std::string("test\0x", 6), "0", "");
    const std::string after_end = request_frame(GCA_MO_GET, "test.mgmt.text", "0", "") + "z";
    for (const std::string &frame : {past_frame, request_frame(7, "test.mgmt.text", "0", ""),
                                     long_name, value_in_get, nul_in_name, after_end,
                                     std::string("\1\0", 2)}) {
        answer = send_request(path, frame);
        EXPECT_EQ(answer.transport, 0);
        EXPECT_EQ(answer.status, GC_BAD_BLOCK);
    }
    const std::string too_long =
        request_frame(GCA_MO_SET, "test.mgmt.text", "0", std::string(GCA_MO_REQUEST_MAX, 'v'));
    EXPECT_NE(send_request(path, too_long).transport, 0);
    EXPECT_NE(send_request(path, request_frame(GCA_MO_GET, "test.mgmt.text", "0", ""), 0x7F01).transport, 0);
    EXPECT_NE(send_request(path, std::nullopt).transport, 0);   // silent: dropped after LISTEN's time
    EXPECT_EQ(management_client::get(path, "test.mgmt.text").value, "hello");

    // Each answered request came to the completion routine before this one
    // (six, seven with error answers, one after the drops), the dropped
    // ones not; time-outs of LISTEN call it too.
    answer = management_client::get(path, "test.mgmt.completions");
    EXPECT_EQ(answer.status, 0);
    EXPECT_GE(std::stoi(answer.value), 6 + 7 + 1);

    EXPECT_EQ(management_client::set(path, "test.mgmt.stop", "1").status, 0);
    EXPECT_EQ(server.wait(), 0);
    EXPECT_NE(::access(path.c_str(), F_OK), 0);   // the socket went with the server
}

// The server is killed when the test ends: nobody may stop it.
TEST(Management, APeerWithoutIdentityMayWriteNothing)
{
    ManagementServer server(nullptr, 0);   // TCP on the loopback: no credentials
    const std::string &address = server.address();
    ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    EXPECT_EQ(management_client::set(address, "test.mgmt.text", "x").status, MO_NO_PERMISSION);
    EXPECT_EQ(management_client::get(address, "test.mgmt.last_uid").value, "-1");
    EXPECT_EQ(management_client::set(address, "test.mgmt.stop", "1").status, MO_NO_PERMISSION);
}

}  // namespace
