// The library's LISTEN as the server uses it: a client accepted just before
// the wait for clients runs out still has the whole time-out to send its
// peer info, so a listener whose wait is nearly spent does not drop it; a
// client that sends nothing, or half its peer info, holds up no other.
#include "raw_client.h"

#include <commsvc/gca.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

template <class Block>
int call(int service, Block &block, int timeout_ms = -1)
{
    return ZRGCa_call(service, &block, 1, nullptr, timeout_ms, nullptr);
}

// The library started and listening at `address`, ended afterwards.
class Listen : public ::testing::Test {
protected:
    void SetUp() override
    {
        GCA_INITIATE_BLOCK initiate{};
        initiate.level = 61;
        ASSERT_EQ(call(GCA_INITIATE, initiate), 0);
        GCA_REGISTER_BLOCK registration{};
        ASSERT_EQ(call(GCA_REGISTER, registration), 0);
        address = registration.address;
    }
    void TearDown() override
    {
        GCA_TERMINATE_BLOCK terminate{};
        call(GCA_TERMINATE, terminate);
    }
    std::string address;
};

TEST_F(Listen, AClientAcceptedLateHasTheWholeTimeOutForItsPeerInfo)
{
    // Accepted halfway through a 2 s wait, its peer info comes 1.5 s after
    // its accept: after the wait has run out, however late the client
    // runs, and with room for a slow machine within its own time.
    constexpr int wait_ms = 2000;
    std::thread client([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms / 2));
        raw::Socket socket(address);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms * 3 / 4));
        socket.write(raw::peer_info());
        socket.read_frame(2000);   // held open until the listener has answered or dropped it
    });
    GCA_LISTEN_BLOCK listen{};
    const int status = call(GCA_LISTEN, listen, wait_ms);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(listen.level, 61);
    if (status == 0) {
        GCA_DISASSOC_BLOCK disassociate{};
        disassociate.assoc_id = listen.assoc_id;
        call(GCA_DISASSOC, disassociate);
    }
    client.join();
}

TEST_F(Listen, ClientsThatSendNothingHoldUpNoOther)
{
    raw::Socket silent(address);
    raw::Socket halfway(address);
    const std::string info = raw::peer_info(61, "half");
    ASSERT_TRUE(halfway.write(info.substr(0, info.size() / 2)));
    raw::Socket whole(address);
    ASSERT_TRUE(whole.write(raw::peer_info(61, "whole")));
    GCA_LISTEN_BLOCK listen{};
    // Far less than the time the others have.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(call(GCA_LISTEN, listen, 5000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_STREQ(listen.user, "whole");
    // The half-sent one completes in a later call.
    ASSERT_TRUE(halfway.write(info.substr(info.size() / 2)));
    GCA_LISTEN_BLOCK later{};
    ASSERT_EQ(call(GCA_LISTEN, later, 5000), 0);
    EXPECT_STREQ(later.user, "half");
    for (const int id : {listen.assoc_id, later.assoc_id}) {
        GCA_DISASSOC_BLOCK disassociate{};
        disassociate.assoc_id = id;
        call(GCA_DISASSOC, disassociate);
    }
}

}  // namespace
