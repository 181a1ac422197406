// The text of a failed service's status: the code word, the status' text
// from the message files, the system error of a portability-layer status,
// and the cut at 255 characters.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "gc_statuses.h"
#include "service_calls.h"

namespace {

namespace fs = std::filesystem;

std::string status_text(int32_t status, const CL_ERR_DESC *system_error = nullptr)
{
    char text[ZR_GCA_STATUS_TEXT_SIZE];
    std::memset(text, 'x', sizeof text);
    ZRcc3_util_status(status, system_error, text);
    return text;
}

TEST(StatusText, EveryStatusOfTheLibraryHasItsText)
{
    for (int32_t status : commsvc_testing::gc_statuses) {
        SCOPED_TRACE(status);
        const std::string text = status_text(status);
        char code[16];
        std::snprintf(code, sizeof code, "E_GC%04x -- ", static_cast<unsigned>(status & 0xFFFF));
        EXPECT_EQ(text.rfind(code, 0), 0u) << text;
        EXPECT_EQ(text.find("status 0x"), std::string::npos) << text;   // not the fallback
        EXPECT_GT(text.size(), std::strlen(code) + 10);
    }
    EXPECT_EQ(status_text(GC_ASSOC_FAIL),
              "E_GC0001 -- The association failed: the partner is gone or the association can no "
              "longer be used.");
}

TEST(StatusText, PortabilityStatusAddsTheSystemError)
{
    CL_ERR_DESC error{};
    error.errnum = ENOENT;
    std::snprintf(error.moreinfo, sizeof error.moreinfo, "/no/such/file");
    EXPECT_EQ(status_text(0x10902, &error),
              "E_GC0902 -- status 0x10902 - No such file or directory: /no/such/file");
    EXPECT_EQ(status_text(0x1FFFF, nullptr), "E_GCffff -- status 0x1ffff - no system error");
    // Outside the range the system error is not shown.
    EXPECT_EQ(status_text(GC_SOCKET_FAIL, &error).find("No such file"), std::string::npos);
    ZRcc3_util_status(GC_TIME_OUT, nullptr, nullptr);   // no room: nothing written
}

TEST(StatusText, WholeTextIsCutAt255Characters)
{
    // A status text longer than the room, from a message file of a private
    // root, in a fresh process so that no earlier lookup has read the file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const fs::path root =
                fs::temp_directory_path() / ("status-text-" + std::to_string(getpid()));
            fs::create_directories(root / "files/english/messages");
            std::ofstream(root / "files/english/messages/fac001.msg")
                << "0x10903 50000 " << std::string(300, 'w') << "\n";
            setenv("ZR_INSTALLATION", root.c_str(), 1);
            unsetenv("ZR_LANGUAGE");
            const std::string text = status_text(0x10903);
            fs::remove_all(root);
            std::_Exit(text.size() == 255 && text.rfind("E_GC0903 -- www", 0) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
