// What a CONNECT holds of its secrets (the "-dbms_password" in the open
// GCA_MD_ASSOC, the values of its WITH clause) is wiped before the memory
// goes back. This program has the global operator new and delete replaced
// (freed_memory.h) and puts its own MEfree in front of the portability
// layer's, so that what is freed while a watched call runs can be searched
// for the secrets.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include <dlfcn.h>

#include "../connect_session_fixture.h"
#include "freed_memory.h"

namespace {

constexpr std::string_view kPassword = "pass-word-4711-not-to-be-kept";
constexpr std::string_view kWithValue = "with-value-0815-not-to-be-kept";

// Blocks of the run time's own memory searched when MEfree takes them: the
// WITH text and the message memory's send area of the watched session.
const void *watched_with_text = nullptr;
const void *watched_memory = nullptr;
const char *watched_send_data = nullptr;
std::size_t watched_send_size = 0;

bool holds_secret(const void *block, std::size_t size)
{
    for (std::string_view secret : {kPassword, kWithValue})
        if (::memmem(block, size, secret.data(), secret.size()) != nullptr)
            return true;
    return false;
}

// Runs `call`: the number of blocks freed during it that still held a
// secret.
template <class Call>
int watched(Call call)
{
    const freed_memory::Watch watch({kPassword, kWithValue});
    call();
    return watch.unwiped();
}

}  // namespace

extern "C" int32_t MEfree(void *block)
{
    using Free = int32_t (*)(void *);
    static const auto layer = reinterpret_cast<Free>(::dlsym(RTLD_NEXT, "MEfree"));
    if (block != nullptr) {
        if (block == watched_with_text)
            freed_memory::check(block, ZR_WITH_TEXT_SIZE);
        else if (block == watched_memory)
            freed_memory::check(watched_send_data, watched_send_size);
    }
    return layer(block);
}

namespace connect_testing {

namespace {

// A CONNECT whose WITH clause is still open ends: neither the WITH values
// gathered so far nor the password of the association message waiting for
// the clause stay in what is freed, from the gathering of the items on.
TEST_F(ConnectStatement, AConnectEndedInItsWithClauseLeavesNoSecretInFreedMemory)
{
    peer_playing({testpeer::Step::answer(), testpeer::Step::send(GCA_ACCEPT, {})});
    ZRsqInit(&sqlca_);
    ZRsqMods(2);
    ZRsqConnect(0, "mydb", "-dbms_password", kPassword.data(), nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ASSERT_EQ(ZRglbcb->lg_options & ZR_OPT_DEFERRED, ZR_OPT_DEFERRED);
    ZR_LBQ_SESSION *const block = ZRlbqcb;
    ASSERT_NE(block->lq_cgc, nullptr);

    EXPECT_EQ(watched([] {
                  ZRsqParms(0, "options", 32, kWithValue.data(), 0);
                  ZRsqParms(1, "quoted", 32, "o'neil-and-more-than-a-short-string", 0);
              }),
              0);
    ASSERT_NE(block->lq_with_text, nullptr);
    ASSERT_NE(std::strstr(block->lq_with_text, kWithValue.data()), nullptr);

    const ZR_CGC_CONN &conn = *block->lq_cgc;
    ASSERT_TRUE(holds_secret(conn.cg_send_data, static_cast<std::size_t>(conn.cg_send_size)));
    watched_with_text = block->lq_with_text;
    watched_memory = conn.cg_memory;
    watched_send_data = conn.cg_send_data;
    watched_send_size = static_cast<std::size_t>(conn.cg_send_size);
    const int left = watched([] { ZRsqDisconnect(); });
    watched_with_text = watched_memory = nullptr;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
}

}  // namespace

}  // namespace connect_testing
