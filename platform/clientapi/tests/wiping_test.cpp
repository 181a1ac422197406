// The library wipes its copies of the password once they are sent. This
// program replaces the global operator new and delete, so that each block freed
// while ZRapi_connect runs is searched for the password; a program of its
// own, as the replacement holds for the whole process. Blocks come from
// malloc, so that their usable size can be searched.
#include <gtest/gtest.h>

#include <clientapi/zrapi.h>

#include <server_fixture.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include <malloc.h>

namespace {

// Longer than a string keeps in place, so every copy is a block of its own.
constexpr const char *password = "pass-word-4711-not-to-be-kept";

bool watching = false;
int unwiped = 0;

void check_freed(const void *block)
{
    if (!watching || block == nullptr)
        return;
    const std::string_view secret(password);
    if (::memmem(block, malloc_usable_size(const_cast<void *>(block)), secret.data(), secret.size()) !=
        nullptr)
        ++unwiped;
}

class WipingTest : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.users_file = dbserver_testing::write_users_file(scratch(), {{"u", password}}).string();
        return options;
    }
};

TEST_F(WipingTest, NoFreedBlockOfAConnectHoldsThePassword)
{
    ZRAPI_INITPARM init{-1, 1, 0};
    ZRapi_initialize(&init);
    ASSERT_EQ(init.status, 0);
    ZRAPI_SETCONPRMPARM parameter{};
    parameter.parameter_id = ZRAPI_CP_DEFAULT;
    ZRapi_setConnectParam(&parameter);
    ZRAPI_CONNPARM connect{};
    connect.target = "db";
    connect.user = "u";
    connect.password = password;
    connect.timeout = -1;
    connect.connection_handle = parameter.connection_handle;
    watching = true;
    ZRapi_connect(&connect);
    watching = false;
    EXPECT_EQ(connect.common.status, 0);
    EXPECT_EQ(unwiped, 0);
    ZRAPI_TERMPARM term{};
    ZRapi_terminate(&term);
}

}  // namespace

void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    check_freed(block);
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    check_freed(block);
    std::free(block);
}
