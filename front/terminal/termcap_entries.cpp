// Termcap entries: where the termcap file is, reading the entry of a
// terminal from it (continued lines joined, comments never matched, an
// entry cut at TD_ENTRY_SIZE characters), its names, and the tc= chain that
// appends another entry's capabilities after the entry's own. The entry
// loaded last stays in one buffer, selected again without reading the file
// when the same name is asked for from the same file.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_termcap.h"
#include "terminal/termcap_load.h"

namespace termcap {

std::uint32_t loads = 0;

}  // namespace termcap

namespace {

constexpr int32_t kBlock = 2048;   // bytes read from the file at a time

using Entry = std::array<char, TD_ENTRY_SIZE + 1>;

// The entry TDtgetent loaded last, its name (lower case) and its file.
Entry loaded_entry{};
std::string loaded_name;
std::string loaded_path;

// The name the load under way was asked for, named in its messages.
std::string wanted_name;

void report(int32_t message)
{
    ZRUGfer(stderr, message, UG_ERR_ERROR, 1, wanted_name.c_str());
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file given, or the termcap file located when none is.
std::string file_path(const char *path)
{
    if (path != nullptr && path[0] != '\0')
        return path;
    LOCATION location{};
    std::array<char, LO_MAX_PATH> located{};
    if (TDtcaploc(&location, located.data()) != OK)
        return {};
    return located.data();
}

// The termcap file opened for reading, or null after E_TD0003.
FILE *open_file(const std::string &path)
{
    LOCATION location{};
    int32_t status = LOfroms(LO_PATH_FILE, path.c_str(), &location);
    int32_t asked = LO_I_TYPE;
    LOINFORMATION information{};
    if (status == OK)
        status = LOinfo(&location, &asked, &information);
    if (status == OK && information.li_type == LO_IS_DIR)
        status = SI_CANT_OPEN_FILE;
    FILE *file = nullptr;
    if (status == OK)
        status = SIopen(&location, "r", &file);
    if (status != OK) {
        ZRUGfer(stderr, E_TD0003_NO_TERMCAP_FILE, UG_ERR_ERROR, 2, &status, path.c_str());
        return nullptr;
    }
    return file;
}

// The file's bytes in blocks of kBlock.
class BlockReader {
public:
    explicit BlockReader(FILE *file) : file_(file) {}
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;
    ~BlockReader() { SIclose(file_); }

    // The next byte, or EOF at the end of the file.
    int next()
    {
        if (at_ == held_) {
            at_ = 0;
            held_ = 0;
            if (SIread(file_, kBlock, &held_, block_.data()) != OK || held_ <= 0)
                return EOF;
        }
        return static_cast<unsigned char>(block_[static_cast<std::size_t>(at_++)]);
    }

private:
    FILE *file_;
    std::array<char, kBlock> block_{};
    int32_t held_ = 0;
    int32_t at_ = 0;
};

// Reads the next entry into `buffer`: lines joined where one ends in a
// backslash (which goes), up to the newline that ends the logical line or
// the end of the file. What passes TD_ENTRY_SIZE characters is read and
// dropped, and `cut` set. False when the file had nothing more.
bool read_entry(BlockReader &reader, char *buffer, bool &cut)
{
    std::size_t length = 0;
    bool backslash_last = false;   // of the logical line, kept or dropped
    bool any = false;
    cut = false;
    for (int c; (c = reader.next()) != EOF;) {
        any = true;
        if (c == '\n') {
            if (!backslash_last)
                break;
            if (!cut)
                --length;
            backslash_last = false;
            continue;
        }
        backslash_last = c == '\\';
        if (length == TD_ENTRY_SIZE) {
            cut = true;
            continue;
        }
        buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
    return any;
}

// Reads the file at `path` until an entry has `name`, into `buffer` (which
// becomes ZRtbuf), then follows its tc= chain; the hop counter goes on.
int32_t load_entry(char *buffer, const char *name, const std::string &path)
{
    ++termcap::loads;
    ZRtbuf = buffer;
    buffer[0] = '\0';
    FILE *file = open_file(path);
    if (file == nullptr)
        return -1;
    bool found = false;
    bool cut = false;
    {
        BlockReader reader(file);
        while (read_entry(reader, buffer, cut)) {
            if (buffer[0] != '\0' && TDtnamatch(name) == 1) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        buffer[0] = '\0';
        return 0;
    }
    if (cut)
        report(E_TD0004_ENTRY_TOO_LONG);
    return TDtnchktc(path.c_str());
}

// A load begun by a caller: the hop counter starts again, and a failed load
// leaves an empty entry.
int32_t first_load(char *buffer, const char *name, const char *path)
{
    ZRhopcount = 0;
    wanted_name = name;
    const int32_t result = load_entry(buffer, name, file_path(path));
    if (result != 1) {
        buffer[0] = '\0';
        ZRtbuf = buffer;
    }
    return result;
}

}  // namespace

extern "C" int32_t TDtcaploc(LOCATION *location, char *path)
{
    char *setting = nullptr;
    NMgtAt("ZR_TERMCAP_FILE", &setting);
    LOCATION found{};
    const int32_t status = setting != nullptr && setting[0] != '\0'
                               ? LOfroms(LO_PATH_FILE, setting, &found)
                               : NMloc(LO_FILES, LO_PATH_FILE, "termcap", &found);
    if (status != OK) {
        path[0] = '\0';
        return status;
    }
    LOcopy(&found, path, location);
    return OK;
}

extern "C" int32_t TDtgetent(char *, const char *name, const char *path)
{
    const std::size_t length = name != nullptr ? strnlen(name, TD_NAME_SIZE + 1) : 0;
    if (length == 0 || length > TD_NAME_SIZE) {
        loaded_name.clear();
        loaded_entry[0] = '\0';
        ZRtbuf = loaded_entry.data();
        return 0;
    }
    std::array<char, TD_NAME_SIZE + 1> lower{};
    std::memcpy(lower.data(), name, length);
    CVlower(lower.data());
    const std::string file = file_path(path);
    if (!loaded_name.empty() && loaded_name == lower.data() && loaded_path == file) {
        ZRtbuf = loaded_entry.data();
        return 1;
    }
    const int32_t result = first_load(loaded_entry.data(), lower.data(), file.c_str());
    if (result == 1) {
        loaded_name = lower.data();
        loaded_path = file;
    } else {
        loaded_name.clear();
    }
    return result;
}

extern "C" int32_t TDitgetent(char *buffer, const char *name, const char *path)
{
    if (buffer == nullptr)
        return 0;
    if (name == nullptr || name[0] == '\0') {
        buffer[0] = '\0';
        ZRtbuf = buffer;
        return 0;
    }
    return first_load(buffer, name, path);
}

extern "C" int32_t TDtnamatch(const char *name)
{
    const char *entry = ZRtbuf;
    if (name == nullptr || entry == nullptr || entry[0] == '#')
        return 0;
    const std::string_view wanted(name);
    const std::size_t names_end = std::strcspn(entry, ":");
    const std::string_view names(entry, names_end);
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = names.find('|', start);
        if (end == std::string_view::npos)
            end = names.size();
        const std::string_view one = names.substr(start, end - start);
        bool same = one.size() == wanted.size();
        for (std::size_t i = 0; same && i < one.size(); ++i)
            same = lowered(one[i]) == lowered(wanted[i]);
        if (same)
            return 1;
        start = end + 1;
    }
    return 0;
}

extern "C" int32_t TDtnchktc(const char *path)
{
    char *const entry = ZRtbuf;
    if (entry == nullptr)
        return 0;
    const std::size_t length = std::strlen(entry);
    // The last ':' from the third-last character back: the field after it
    // is the last one, whatever ':' closes it. An entry of names alone has
    // none, and nothing to chain.
    std::size_t colon = length >= 3 ? length - 2 : 0;
    while (colon > 0 && entry[colon - 1] != ':')
        --colon;
    if (colon == 0)
        return 1;
    --colon;
    const char *field = entry + colon + 1;
    if (std::strncmp(field, "tc=", 3) != 0)
        return 1;
    const std::size_t name_length = std::strcspn(field + 3, ":");
    if (name_length == 0 || name_length > TD_TC_NAME_SIZE) {
        report(E_TD0005_BAD_ENTRY);
        return 0;
    }
    if (++ZRhopcount > TD_MOST_HOPS) {
        report(E_TD0006_TOO_MANY_HOPS);
        return 0;
    }
    std::array<char, TD_TC_NAME_SIZE + 1> chained_name{};
    std::memcpy(chained_name.data(), field + 3, name_length);
    Entry chained{};
    const int32_t loaded = load_entry(chained.data(), chained_name.data(), file_path(path));
    ZRtbuf = entry;
    if (loaded != 1)
        return 0;
    const char *capabilities = std::strchr(chained.data(), ':');
    std::size_t appended = capabilities != nullptr ? std::strlen(capabilities) : 0;
    if (colon + appended > TD_ENTRY_SIZE) {
        report(E_TD0004_ENTRY_TOO_LONG);
        appended = TD_ENTRY_SIZE - colon;
    }
    if (appended > 0)
        std::memcpy(entry + colon, capabilities, appended);
    entry[colon + appended] = '\0';
    return 1;
}

extern "C" char *TDlongname(const char *entry, const char *name)
{
    static std::array<char, TD_ENTRY_SIZE + 1> longname;
    longname[0] = '\0';
    if (entry == nullptr)
        entry = "";
    const std::size_t names_end = std::strcspn(entry, ":");
    const std::string_view names(entry, names_end);
    const std::size_t bar = names.rfind('|');
    std::string_view last;
    if (bar != std::string_view::npos)
        last = names.substr(bar + 1);
    else if (name != nullptr)
        last = std::string_view(name).substr(0, TD_ENTRY_SIZE);
    std::memcpy(longname.data(), last.data(), last.size());
    longname[last.size()] = '\0';
    return longname.data();
}
