// What a CONNECT holds of its secrets (the "-dbms_password" in the open
// GCA_MD_ASSOC, the values of its WITH clause) is wiped before the memory
// goes back. This program replaces the global operator new and delete and
// puts its own MEfree in front of the portability layer's, so that what is
// freed while a watched call runs can be searched for the secrets; a
// program of its own, as the replacements hold for the whole process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include <dlfcn.h>
#include <malloc.h>

#include "../connect_session_fixture.h"

namespace {

constexpr std::string_view kPassword = "pass-word-4711-not-to-be-kept";
constexpr std::string_view kWithValue = "with-value-0815-not-to-be-kept";
constexpr std::size_t kWithTextSize = 1003;   // the session's WITH text

thread_local bool watching = false;
std::atomic<int> unwiped{0};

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

void check_freed(const void *block, std::size_t size)
{
    if (watching && block != nullptr && holds_secret(block, size))
        ++unwiped;
}

template <class Call>
int watched(Call call)
{
    unwiped = 0;
    watching = true;
    call();
    watching = false;
    return unwiped;
}

}  // namespace

extern "C" int32_t MEfree(void *block)
{
    using Free = int32_t (*)(void *);
    static const auto layer = reinterpret_cast<Free>(::dlsym(RTLD_NEXT, "MEfree"));
    if (watching && block != nullptr) {
        if (block == watched_with_text)
            check_freed(block, kWithTextSize);
        else if (block == watched_memory)
            check_freed(watched_send_data, watched_send_size);
    }
    return layer(block);
}

void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    if (block != nullptr)
        check_freed(block, ::malloc_usable_size(block));
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    check_freed(block, size);
    std::free(block);
}

void *operator new[](std::size_t size) { return operator new(size); }

void operator delete[](void *block) noexcept { operator delete(block); }

void operator delete[](void *block, std::size_t size) noexcept { operator delete(block, size); }

// The forms that do not throw (temporary buffers of the library take them).
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size != 0 ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void *block, const std::nothrow_t &) noexcept { operator delete(block); }

void operator delete[](void *block, const std::nothrow_t &) noexcept { operator delete(block); }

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
