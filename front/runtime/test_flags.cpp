// The forms test flags: when the forms system starts, ZR_FRSFLAGS can ask
// for a test command file, a screen-dump file, a keystroke recovery file
// and keystroke test files, which regression tests of forms programs
// replay and compare; they are closed when the forms system ends. The
// files hold what the user typed and saw, so the ones written here are
// private files (mode 0600, never through a symbolic link).
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/st.h>

#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_tools.h"
#include "runtime/runtime_state.h"

namespace {

constexpr std::size_t kFlagsSize = 431;        // the longest setting read
constexpr uint32_t kErrorPause = 2000;         // milliseconds

FILE *dump_file = nullptr;
bool recovery_open = false;
bool map_file_copied = false;

// Reports a bad word on standard output and pauses so that it can be read
// before the forms system takes the screen.
void stop_on(int32_t msgid, const char *argument)
{
    ZRUGerr(msgid, UG_ERR_ERROR, 1, argument);
    std::fflush(stdout);
    PCsleep(kErrorPause);
}

bool known(char letter) { return std::string_view("*diz").find(letter) != std::string_view::npos; }

// Acts on one word; false when it was reported and parsing stops.
bool take(char letter, const std::string &value)
{
    switch (letter) {
    case '*':
        if (FTtestsep(value.c_str(), &ZRFDcommfile) == 0)
            ZRUIfedata()->fd_test_mode = 1;
        return true;
    case 'd': {
        FILE *file = nullptr;
        if (SIopen_private(value.c_str(), 0, &file) != 0) {
            stop_on(E_WP_NO_DUMP_FILE, value.c_str());
            return false;
        }
        if (dump_file != nullptr)
            SIclose(dump_file);
        dump_file = file;
        FDdmpinit(file);
        return true;
    }
    case 'i':
        FDrcvalloc(value.c_str());
        recovery_open = true;
        return true;
    case 'z':
        if (FEtest(value.c_str()) == 1) {
            stop_on(E_WP_BAD_TEST_FILES, value.c_str());
            return false;
        }
        return true;
    default:
        return true;
    }
}

void open_test_files()
{
    char *setting = nullptr;
    NMgtAt("ZR_FRSFLAGS", &setting);
    if (setting == nullptr || setting[0] == '\0')
        return;
    const std::string flags = std::string(setting).substr(0, kFlagsSize);
    std::size_t at = 0;
    while ((at = flags.find('-', at)) != std::string::npos && at + 1 < flags.size()) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(flags[at + 1])));
        const std::size_t start = at + 2;
        std::size_t end = flags.find(' ', start);
        if (end == std::string::npos)
            end = flags.size();
        at = end;
        const std::string value = flags.substr(start, end - start);
        if (!known(letter)) {
            const char word[2] = {letter, '\0'};
            stop_on(E_WP_BAD_TEST_FLAG, word);
            return;
        }
        if (!value.empty() && !take(letter, value))
            return;
    }
}

void close_test_files()
{
    if (recovery_open)
        FDrcvclose(0);
    recovery_open = false;
    if (ZRFDcommfile != nullptr) {
        if (ZRFTcommfile == ZRFDcommfile)
            ZRFTcommfile = nullptr;
        SIclose(ZRFDcommfile);
        ZRFDcommfile = nullptr;
    }
    if (dump_file != nullptr) {
        if (fddmpfile == dump_file)
            fddmpfile = nullptr;
        SIclose(dump_file);
        dump_file = nullptr;
    }
}

}  // namespace

extern "C" {

void ZRtestfrs(int32_t start)
{
    if (start == 0)
        close_test_files();
    else if (multp == 0)
        open_test_files();
}

void ZRtstbeg(void) {}

void ZRtstend(void) {}

void ZRmapfile(const char *name)
{
    char *copy = ZRSTalloc(name != nullptr ? name : "");
    if (copy == nullptr)
        return;
    if (map_file_copied)
        MEfree(ZRsimapfile);
    ZRsimapfile = copy;
    map_file_copied = true;
}

}  // extern "C"
