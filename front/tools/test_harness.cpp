// The test harness of the front-end tools: a test records a tool's
// keystrokes into a record file, replays them from a test input file and
// dumps its screens into a dump file; a tool hands the open record and
// dump files to the tools it starts, which write into the same files.
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>

#include <portlayer/lo.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "fe_catalog.h"
#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_tools.h"

namespace {

bool recording = false;    // keystrokes go into a record file
bool dumping = false;      // the dump file was opened here
bool test_input = false;   // keystrokes come from a test input file

// Room for two descriptors and the test-mode flag: "<int>,<int>,<int>".
std::array<char, 3 * 12> hand_over{};

// Lets a stream's descriptor pass to the programs the tool starts.
void inherited(FILE *stream)
{
    if (stream == nullptr)
        return;
    const int descriptor = fileno(stream);
    const int flags = fcntl(descriptor, F_GETFD);
    if (flags >= 0)
        fcntl(descriptor, F_SETFD, flags & ~FD_CLOEXEC);
}

// The descriptor a hand-over part names, or -1 for an empty or bad one.
int descriptor_of(const char *text)
{
    if (text == nullptr || *text == '\0')
        return -1;
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX)
        return -1;
    return static_cast<int>(value);
}

// A stream with `mode` on the descriptor `text` names, or null.
FILE *stream_on(const char *text, const char *mode)
{
    FILE *stream = nullptr;
    const int descriptor = descriptor_of(text);
    if (descriptor >= 0 && SIinitfp(descriptor, mode, &stream) != OK)
        stream = nullptr;
    return stream;
}

}  // namespace

extern "C" {

int32_t FEtstbegin(const char *dump, const char *record, const char *test)
{
    recording = dumping = test_input = false;
    if (record != nullptr && *record != '\0') {
        FDrcvalloc(record);
        recording = true;
    }
    if (dump != nullptr && *dump != '\0') {
        LOCATION loc{};
        FILE *stream = nullptr;
        if (LOfroms(LO_PATH_FILE, dump, &loc) != OK || SIopen_private(LOtos(&loc), 0, &stream) != OK)
            return 1;
        dumping = true;
        FDdmpinit(stream);
        if (FEinqferr() != 0)
            return 1;
    }
    if (test != nullptr && *test != '\0') {
        if (FEtest(test) != 0)
            return 1;
        test_input = true;
    }
    return 0;
}

int32_t FEtstend(void)
{
    if (recording)
        FDrcvclose(0);
    recording = test_input = false;
    if (!dumping)
        return 0;
    dumping = false;
    FILE *stream = fddmpfile;
    fddmpfile = nullptr;
    return SIclose(stream);
}

int32_t FEtstrun(void) { return test_input ? 0 : 1; }

int32_t FEtstmake(void) { return recording ? 0 : 1; }

char *FEfile(void)
{
    std::string record, dump;
    if (fdrcvfile != nullptr) {
        SIflush(fdrcvfile);
        inherited(fdrcvfile);
        record = std::to_string(fileno(fdrcvfile));
    }
    if (fddmpfile != nullptr) {
        SIflush(fddmpfile);
        inherited(fddmpfile);
        dump = std::to_string(fileno(fddmpfile));
    }
    SIflush(stdout);
    std::snprintf(hand_over.data(), hand_over.size(), "%s,%s,%d", record.c_str(), dump.c_str(),
                  ZRUIfedata()->fd_test_mode != 0 ? 1 : 0);
    return hand_over.data();
}

int32_t FEtfile(const char *text)
{
    multp = 1;
    const std::string_view whole = text != nullptr ? text : "";
    const size_t first = whole.find(',');
    const size_t second = first == std::string_view::npos ? first : whole.find(',', first + 1);
    const std::string record(whole.substr(0, first));
    const std::string dump = first == std::string_view::npos
                                 ? std::string()
                                 : std::string(whole.substr(first + 1, second - first - 1));
    const std::string mode = second == std::string_view::npos ? std::string() : std::string(whole.substr(second + 1));
    ZRUIfedata()->fd_test_mode = std::atoi(mode.c_str());
    return fdtofp(record.c_str(), dump.c_str());
}

int32_t fdtofp(const char *record, const char *dump)
{
    fdrcvfile = stream_on(record, "a");
    fdrecover = fdrcvfile != nullptr ? 1 : 0;
    fddmpfile = stream_on(dump, "a");
    SIunbuf(stdin);
    return 0;
}

}  // extern "C"
