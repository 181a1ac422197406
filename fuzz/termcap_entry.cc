// Fuzz target of the termcap reader: the input's first line is a terminal
// name, the rest a termcap file of one or more entries. The entry of that
// name is loaded into a buffer of exactly an entry's size; then every
// two-character name that follows a ':' in the input is fetched as a
// number, a flag and a string (into an area of exactly the string's size),
// with the capability index off and on, which must agree; and the entry's
// long name. Every load's result must be one the header lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "fe_termcap.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "termcap_entry: %s\n", what);   // past the stream quieted below
    std::abort();
}

// The file the input's termcap text is written to: a file in memory, named
// by its descriptor's path, so nothing is left behind however the run ends.
int scratch_file()
{
    static const int descriptor = memfd_create("termcap", MFD_CLOEXEC);
    if (descriptor < 0)
        fail("no scratch file");
    return descriptor;
}

const std::string &scratch_path()
{
    static const std::string path = "/proc/self/fd/" + std::to_string(scratch_file());
    return path;
}

// The messages of bad entries go nowhere: a fuzzer meets them all the time.
// (The sanitizers write on the descriptor, not through the stream.)
void quiet_messages()
{
    static FILE *const nowhere = std::fopen("/dev/null", "w");
    if (nowhere != nullptr)
        stderr = nowhere;
}

struct Reading {
    int32_t number;
    int32_t flag;
    std::optional<std::string> text;
    bool operator==(const Reading &other) const = default;
};

Reading read_capability(const char *name)
{
    Reading reading{TDtgetnum(name), TDtgetflag(name), std::nullopt};
    if (reading.number < -1 || (reading.flag != 0 && reading.flag != 1))
        fail("number or flag out of range");
    std::vector<char> roomy(TD_ENTRY_SIZE + 1);
    char *next = roomy.data();
    const char *found = TDtgetstr(name, &next);
    if (found == nullptr) {
        if (next != roomy.data())
            fail("the area moved for an absent string");
        return reading;
    }
    const auto size = static_cast<std::size_t>(next - roomy.data());
    if (found != roomy.data() || size == 0 || size > TD_ENTRY_SIZE + 1 || roomy[size - 1] != '\0')
        fail("string area");
    const auto exact = std::make_unique<char[]>(size);
    char *area = exact.get();
    if (TDtgetstr(name, &area) != exact.get() || area != exact.get() + size ||
        std::memcmp(exact.get(), roomy.data(), size) != 0)
        fail("the string differs in an exact area");
    reading.text = std::string(exact.get(), size - 1);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quiet_messages();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string name(input.substr(0, std::min(line_end, input.size())));
    const std::string_view file =
        line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
    if (ftruncate(scratch_file(), 0) != 0 ||
        pwrite(scratch_file(), file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        fail("scratch file not writable");

    const auto buffer = std::make_unique<char[]>(TD_ENTRY_SIZE + 1);
    const int32_t loaded = TDitgetent(buffer.get(), name.c_str(), scratch_path().c_str());
    if (loaded != 0 && loaded != 1)
        fail("load result");
    if (ZRtbuf != buffer.get() || std::strlen(buffer.get()) > TD_ENTRY_SIZE)
        fail("entry buffer");
    if (loaded == 0 && buffer[0] != '\0')
        fail("a failed load left an entry");

    std::set<std::string> names;
    for (std::size_t at = input.find(':'); at != std::string_view::npos;
         at = input.find(':', at + 1))
        if (at + 2 < input.size() && input[at + 1] != '\0' && input[at + 2] != '\0')
            names.emplace(input.substr(at + 1, 2));
    std::vector<Reading> scanned;
    for (const std::string &capability : names)
        scanned.push_back(read_capability(capability.c_str()));
    ZRTDbcBreakCapabilities();
    std::size_t index = 0;
    for (const std::string &capability : names)
        if (!(read_capability(capability.c_str()) == scanned[index++]))
            fail("the index and the scan differ");
    ZRTDbcEndCapabilities();

    const char *longname = TDlongname(ZRtbuf, name.c_str());
    if (longname == nullptr || std::strlen(longname) > TD_ENTRY_SIZE)
        fail("long name");
    return 0;
}
