// The dictionary files of the installation as the dictionary check reads
// them: the directory that holds them, the module table built from the
// module files and their related-module files, and the client table built
// from the client files (their form is in fe_dictionary.h). Each check
// builds both tables anew; the entries live under one memory tag of their
// own, freed when the next check starts. Every line is read whole, within
// DICT_RECORD_SIZE, and every word is checked against the room it goes
// into: a line that does not fit is an error, never cut.
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/nm.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/st.h>

#include "fe_catalog.h"
#include "fe_dictionary.h"
#include "fe_errors.h"
#include "fe_memory.h"

namespace {

constexpr const char *kModuleSuffix = "cre";
constexpr const char *kClientSuffix = "cli";
constexpr const char *kAnyVersion = "0";
constexpr const char *kCoreModule = "CORE";
constexpr const char *kSubdirectory = "dictfiles";
constexpr std::size_t kModuleNameLength = 8;   // "<stem><x>in"
constexpr std::size_t kStemLength = DICT_STEM_SIZE - 1;
constexpr std::string_view kRelatedSuffix = "cin";
constexpr std::string_view kEndMarker = "END";

// The memory tag of the tables' entries.
FE_TAG entry_tag = 0;

// ---- The tables' keys ------------------------------------------------------

// The bucket of a key: the bytes of its name as digits of base 128, modulo
// the table's size; the version is not hashed.
int32_t mod_hash(const char *key, int32_t size)
{
    int32_t bucket = 0;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(key); *c != '\0'; ++c)
        bucket = (bucket * 128 + *c) % size;
    return bucket;
}

// 0 when two keys have the same name, byte for byte, and the same version.
int32_t mod_compare(const char *a, const char *b)
{
    const auto *left = reinterpret_cast<const DICT_KEY *>(a);
    const auto *right = reinterpret_cast<const DICT_KEY *>(b);
    return std::strcmp(left->dk_name, right->dk_name) == 0 && left->dk_version == right->dk_version ? 0 : 1;
}

// The client table's keys are alike.
constexpr UG_HHASH_FUNC client_hash = mod_hash;
constexpr UG_HCMP_FUNC client_compare = mod_compare;

const char *key_text(const DICT_KEY &key) { return reinterpret_cast<const char *>(&key); }

// A key of the name and version; false when the name does not fit.
bool make_key(std::string_view name, int32_t version, DICT_KEY &key)
{
    if (name.size() >= sizeof key.dk_name)
        return false;
    std::memset(&key, 0, sizeof key);
    std::memcpy(key.dk_name, name.data(), name.size());
    key.dk_version = version;
    return true;
}

void *find(UG_HTAB *table, const DICT_KEY &key)
{
    void *data = nullptr;
    if (table == nullptr || ZRUGhfHtabFind(table, key_text(key), &data) != 0)
        return nullptr;
    return data;
}

// A hash table failure is answered by the caller; memory is not short.
void table_failed(const char *) {}

// Zero-filled memory for the tables' entries; the fatal allocation error
// naming `routine` when there is none.
template <class T>
T *allocate(std::size_t count, const char *routine)
{
    if (count == 0 || count > UINT32_MAX / sizeof(T))
        ZRUGbmaBadMemoryAllocation(routine);
    int32_t status = 0;
    void *memory = FEreqmem(entry_tag, static_cast<uint32_t>(count * sizeof(T)), 1, &status);
    if (memory == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return static_cast<T *>(memory);
}

// Drops the tables of the last check and their entries.
void forget_tables()
{
    for (UG_HTAB **table : {&moduletable, &clienttable}) {
        if (*table != nullptr)
            ZRUGhrHtabRelease(*table);
        *table = nullptr;
    }
    if (entry_tag == 0)
        entry_tag = FEgettag();
    else
        FEfree(entry_tag);
}

// ---- Reading the files -----------------------------------------------------



// One dictionary file open for reading, line by line.
class DictionaryFile {
public:
    enum class Read { line, end, too_long };

    explicit DictionaryFile(const LOCATION &location) : location_(location)
    {
        opened_ = SIfopen(&location_, "r", SI_TXT, DICT_RECORD_SIZE, &stream_) == OK;
    }
    ~DictionaryFile()
    {
        if (opened_)
            SIclose(stream_);
    }
    DictionaryFile(const DictionaryFile &) = delete;
    DictionaryFile &operator=(const DictionaryFile &) = delete;

    bool opened() const { return opened_; }
    const char *name() const { return LOtos(&location_); }
    // The number of the line read last (the first is 1).
    int32_t number() const { return number_; }
    // The line read last, without its line end.
    const std::string &line() const { return line_; }

    // Reads the next line: a line ends at its newline; one that does not
    // fit a record (DICT_RECORD_SIZE - 1 characters before its newline) is
    // too long.
    Read next()
    {
        char record[DICT_RECORD_SIZE];
        if (!opened_ || SIgetrec(record, sizeof record, stream_) != OK)
            return Read::end;
        ++number_;
        line_ = record;
        if (!line_.empty() && line_.back() == '\n') {
            line_.pop_back();
        } else if (line_.size() == sizeof record - 1) {
            // The record is full: the line must end right after it.
            char rest[DICT_RECORD_SIZE];
            if (SIgetrec(rest, sizeof rest, stream_) == OK && std::strcmp(rest, "\n") != 0 &&
                std::strcmp(rest, "\r\n") != 0)
                return Read::too_long;
        }
        if (!line_.empty() && line_.back() == '\r')
            line_.pop_back();
        return Read::line;
    }

private:
    LOCATION location_;
    FILE *stream_ = nullptr;
    bool opened_ = false;
    int32_t number_ = 0;
    std::string line_;
};

// Reports a message of the check, which goes on no further.
template <class... Arguments>
void report(int32_t message, Arguments... arguments)
{
    ZRUGerr(message, UG_ERR_ERROR, static_cast<int32_t>(sizeof...(arguments)), arguments...);
}

// The same, for a step that answers false.
template <class... Arguments>
bool refuse(int32_t message, Arguments... arguments)
{
    report(message, arguments...);
    return false;
}

// E_UI002D for the file's line.
bool refuse_line(const DictionaryFile &file, int32_t line)
{
    return refuse(E_UI002D_BAD_LINE, file.name(), &line);
}

// A line as the dictionary files give a module or client: a name of at most
// 32 characters, a version that is an integer, and with `third` a third
// word, all split at white space.
struct Entry {
    DICT_KEY key{};
    std::string version_text;
    std::string third;
};

// Reads the entry of the file's last line: false, after E_UI002D with the
// file and the line, when it has fewer than the words asked for, a name
// that does not fit or a version that is no integer.
bool read_entry(const DictionaryFile &file, bool with_third, Entry &entry)
{
    std::string text = file.line();
    char *words[3] = {};
    int32_t count = with_third ? 3 : 2;
    const int32_t wanted = count;
    ZRSTgetwords(text.data(), &count, words);
    int32_t version = 0;
    const bool good = count == wanted && CVal(words[1], &version) == OK &&
                      make_key(words[0], version, entry.key);
    if (!good)
        return refuse_line(file, file.number());
    entry.version_text = words[1];
    entry.third = with_third ? words[2] : "";
    return true;
}

// Reads the next line of the file and its entry: false after E_UI002D,
// also for a line too long or one missing at the end of the file.
bool next_entry(DictionaryFile &file, bool with_third, Entry &entry)
{
    const DictionaryFile::Read read = file.next();
    if (read != DictionaryFile::Read::line)
        return refuse_line(file, file.number() + (read == DictionaryFile::Read::end ? 1 : 0));
    return read_entry(file, with_third, entry);
}

// Opens a file and reads its first line: false after E_UI0034 or E_UI0035
// (with the suffix and the routine), or after E_UI002D for a first line
// too long.
bool open_first_line(DictionaryFile &file, const char *suffix, const char *routine)
{
    if (!file.opened())
        return refuse(E_UI0034_CANNOT_OPEN, suffix, routine);
    switch (file.next()) {
    case DictionaryFile::Read::line:
        return true;
    case DictionaryFile::Read::end:
        return refuse(E_UI0035_EMPTY_FILE, suffix, routine);
    case DictionaryFile::Read::too_long:
        break;
    }
    return refuse_line(file, 1);
}

// Counts the lines that follow, up to the end of the file or, with
// `to_end_marker`, a line beginning "END" in any case: false after
// E_UI002D for a line too long.
bool count_lines(DictionaryFile &file, bool to_end_marker, int32_t &count)
{
    count = 0;
    for (;;) {
        switch (file.next()) {
        case DictionaryFile::Read::end:
            return true;
        case DictionaryFile::Read::too_long:
            return refuse_line(file, file.number());
        case DictionaryFile::Read::line:
            break;
        }
        if (to_end_marker && file.line().size() >= kEndMarker.size() &&
            ZRSTbcompare(file.line().c_str(), static_cast<int32_t>(kEndMarker.size()), kEndMarker.data(),
                         static_cast<int32_t>(kEndMarker.size()), 1) == 0)
            return true;
        ++count;
    }
}

// A file of the dictionary directory: DD_path, the name and the suffix.
bool compose(const std::string &name, const char *suffix, LOCATION &location)
{
    return LOcompose(DD_path, name.c_str(), suffix, &location) == OK;
}

// The files of the directory with the suffix, in the byte order of their
// names: `each` is called with each file's location, and a false answer
// stops the walk. False after E_UI0032 when the search cannot start, or
// when `each` stopped it.
template <class Each>
bool each_file(const char *suffix, Each each)
{
    LOCATION location = dictfiles_loc;
    LO_DIR_CONTEXT search{};
    const int32_t started = LOwcard(&location, nullptr, suffix, kAnyVersion, &search);
    bool walked = true;
    if (started == LO_NO_SUCH) {
        // An empty directory holds no files of the suffix.
    } else if (started != OK) {
        walked = refuse(E_UI0032_NO_SEARCH, suffix);
    } else {
        do {
            walked = each(location);
        } while (walked && LOwnext(&search, &location) == OK);
    }
    LOwend(&search);
    return walked;
}

// Whether a name without its suffix is a module file's: eight characters,
// the last two "in" in any case, and the sixth not "c" in any case (that
// is the module's related-module file).
bool module_file_name(std::string_view name)
{
    if (name.size() != kModuleNameLength || ZRSTbcompare(name.data() + 6, 2, "in", 2, 1) != 0)
        return false;
    return name[kStemLength] != 'c' && name[kStemLength] != 'C';
}

// The first pass over one module file: its entry in moduletable with its
// related count. False after a message, or without one when the entry
// cannot be entered.
bool read_module_file(const LOCATION &location, int32_t *core_version)
{
    constexpr const char *kRoutine = "init_moduletable";
    char name[LO_NM_LEN];
    if (LOdetail(&location, nullptr, name, nullptr) != OK)
        return refuse(E_UI0033_BAD_FILE_NAME, LOtos(&location), kModuleSuffix, kRoutine);
    if (!module_file_name(name))
        return true;
    DictionaryFile file(location);
    if (!open_first_line(file, kModuleSuffix, kRoutine))
        return false;
    auto *module = allocate<DICT_MODULE>(1, kRoutine);
    Entry entry;
    if (!read_entry(file, true, entry))
        return false;
    if (entry.third.size() >= sizeof module->dm_tag)
        return refuse_line(file, 1);
    module->dm_key = entry.key;
    std::memcpy(module->dm_tag, entry.third.c_str(), entry.third.size() + 1);
    if (find(moduletable, module->dm_key) != nullptr)
        return refuse(E_UI0039_MODULE_TWICE, file.name(), module->dm_key.dk_name, &module->dm_key.dk_version);
    std::memcpy(module->dm_stem, name, kStemLength);
    if (ZRUGheHtabEnter(moduletable, key_text(module->dm_key), module) != 0)
        return false;
    if (!count_lines(file, true, module->dm_related_count))
        return false;
    if (core_version != nullptr && std::strcmp(module->dm_key.dk_name, kCoreModule) == 0 &&
        module->dm_key.dk_version > *core_version)
        *core_version = module->dm_key.dk_version;
    return true;
}

// The second pass over a file that lists modules: after its first line,
// `count` lines that each name a module of moduletable (with a third word
// when `with_third`), into a new array of `count` entries. `named` is
// called with each line's entry and the module it names (null for none)
// and answers whether the module may stand there. The array, or null after
// a message, or without one when the file name cannot be made.
template <class Named>
DICT_MODULE **read_module_list(const std::string &name, const char *suffix, const char *routine, int32_t count,
                               bool with_third, Named named)
{
    LOCATION location;
    if (!compose(name, suffix, location))
        return nullptr;
    DictionaryFile file(location);
    if (!open_first_line(file, suffix, routine))
        return nullptr;
    auto **modules = allocate<DICT_MODULE *>(static_cast<std::size_t>(count), routine);
    for (int32_t i = 0; i < count; ++i) {
        Entry entry;
        if (!next_entry(file, with_third, entry))
            return nullptr;
        auto *module = static_cast<DICT_MODULE *>(find(moduletable, entry.key));
        if (!named(entry, module))
            return nullptr;
        modules[i] = module;
    }
    return modules;
}

// The second pass over one module: its related modules and its upgrade
// flag from its related-module file (the last line's flag decides). A
// related module not in the table fails without a message.
bool read_related_file(DICT_MODULE &module)
{
    const auto flagged = [&module](const Entry &entry, const DICT_MODULE *related) {
        module.dm_upgrade = entry.third == "Y" ? 1 : 0;
        return related != nullptr;
    };
    module.dm_related = read_module_list(std::string(module.dm_stem) + std::string(kRelatedSuffix), kModuleSuffix,
                                         "init_moduletable", module.dm_related_count, true, flagged);
    return module.dm_related != nullptr;
}

// The first pass over one client file: its entry in clienttable with its
// module count.
bool read_client_file(const LOCATION &location)
{
    constexpr const char *kRoutine = "init_clienttable";
    DictionaryFile file(location);
    if (!open_first_line(file, kClientSuffix, kRoutine))
        return false;
    Entry entry;
    if (!read_entry(file, false, entry))
        return false;
    if (find(clienttable, entry.key) != nullptr)
        return refuse(E_UI0038_CLIENT_TWICE, file.name(), entry.key.dk_name, &entry.key.dk_version);
    auto *client = allocate<DICT_CLIENT>(1, kRoutine);
    client->dc_key = entry.key;
    client->dc_status = DICT_UNRELATED;
    if (ZRUGheHtabEnter(clienttable, key_text(client->dc_key), client) != 0)
        return false;
    if (LOdetail(&location, nullptr, client->dc_file, nullptr) != OK)
        return refuse(E_UI0033_BAD_FILE_NAME, LOtos(&location), kClientSuffix, kRoutine);
    return count_lines(file, false, client->dc_module_count);
}

// The modules one client needs, from its client file: E_UI002F for one
// without a module file.
bool read_client_modules(DICT_CLIENT &client)
{
    const auto known = [&client](const Entry &entry, const DICT_MODULE *module) {
        return module != nullptr ||
               refuse(E_UI002F_NO_MODULE_FILE, entry.key.dk_name, entry.version_text.c_str(), client.dc_file);
    };
    client.dc_modules = read_module_list(client.dc_file, kClientSuffix, "enter_client", client.dc_module_count,
                                         false, known);
    return client.dc_modules != nullptr;
}

// Calls `each` with every entry of a table, bucket by bucket and along
// each chain from its head, until it answers false; false then.
template <class Entry, class Each>
bool each_entry(UG_HTAB *table, Each each)
{
    const char *key = nullptr;
    void *data = nullptr;
    for (int32_t flag = 0; table != nullptr && ZRUGhsHtabScan(table, flag, &key, &data) != 0; flag = 1)
        if (!each(*static_cast<Entry *>(data)))
            return false;
    return true;
}

// The dictionary-files directory: 0, or 1 when ZR_DICTFILES names no
// directory or the location cannot be made or split.
int32_t dictfiles_location()
{
    char *named = nullptr;
    NMgtAt("ZR_DICTFILES", &named);
    LOCATION location;
    if (named != nullptr && named[0] != '\0') {
        if (LOfroms(LO_PATH, named, &location) != OK || LOisdir(&location) == 0)
            return 1;
    } else {
        LOCATION files;
        if (NMloc(LO_FILES, LO_PATH, nullptr, &files) != OK || LOfaddpath(&files, kSubdirectory, &location) != OK)
            return 1;
    }
    // A directory's location ends in "/", so that its path part is all of it.
    std::string text = LOtos(&location);
    if (text.back() != '/')
        text += '/';
    if (LOfroms(LO_PATH, text.c_str(), &dictfiles_loc) != OK)
        return 1;
    DD_dev[0] = '\0';
    return LOdetail(&dictfiles_loc, DD_path, nullptr, nullptr) == OK ? 0 : 1;
}

}  // namespace

extern "C" {

int32_t init_moduletable(int32_t *core_version)
{
    if (dictfiles_location() != 0)
        return DICT_NO_DIRECTORY;
    forget_tables();
    if (ZRUGhiHtabInit(DICT_MODULE_BUCKETS, table_failed, mod_compare, mod_hash, &moduletable) != 0) {
        report(E_UI0031_NO_MODULE_TABLE);
        return 1;
    }
    if (core_version != nullptr)
        *core_version = 0;
    const auto first_pass = [core_version](const LOCATION &location) {
        return read_module_file(location, core_version);
    };
    const auto second_pass = [](DICT_MODULE &module) {
        return module.dm_related_count == 0 || read_related_file(module);
    };
    return each_file(kModuleSuffix, first_pass) && each_entry<DICT_MODULE>(moduletable, second_pass) ? 0 : 1;
}

int32_t init_clienttable(void)
{
    if (clienttable != nullptr)
        ZRUGhrHtabRelease(clienttable);
    clienttable = nullptr;
    if (ZRUGhiHtabInit(DICT_CLIENT_BUCKETS, table_failed, client_compare, client_hash, &clienttable) != 0)
        return 1;
    return each_file(kClientSuffix, read_client_file) ? 0 : 1;
}

int32_t enter_client(const char *client, int32_t version)
{
    if (client == nullptr)
        return DICT_UNKNOWN_CLIENT;
    if (version == 0) {
        bool found = false;
        each_entry<DICT_CLIENT>(clienttable, [&](DICT_CLIENT &entry) {
            if (ZRSTbcompare(entry.dc_key.dk_name, 0, client, 0, 1) == 0 && (!found || entry.dc_key.dk_version > version)) {
                version = entry.dc_key.dk_version;
                found = true;
            }
            return true;
        });
    }
    std::string name = client;
    CVupper(name.data());
    DICT_KEY key;
    DICT_CLIENT *chosen = make_key(name, version, key) ? static_cast<DICT_CLIENT *>(find(clienttable, key)) : nullptr;
    if (chosen == nullptr)
        return DICT_UNKNOWN_CLIENT;
    chosen->dc_requested = 1;
    const auto modules_of = [](DICT_CLIENT &entry) {
        return entry.dc_module_count == 0 || read_client_modules(entry);
    };
    return each_entry<DICT_CLIENT>(clienttable, modules_of) ? 0 : 1;
}

DICT_MODULE *ZRUIfmFindModule(const char *name, int32_t version)
{
    DICT_KEY key;
    if (name == nullptr || !make_key(name, version, key))
        return nullptr;
    return static_cast<DICT_MODULE *>(find(moduletable, key));
}

DICT_CLIENT *ZRUIfcFindClient(const char *name, int32_t version)
{
    DICT_KEY key;
    if (name == nullptr || !make_key(name, version, key))
        return nullptr;
    return static_cast<DICT_CLIENT *>(find(clienttable, key));
}

int32_t ZRUIfmsFindModuleStatus(const char *name, int32_t version)
{
    const DICT_MODULE *module = ZRUIfmFindModule(name, version);
    return module != nullptr ? module->dm_status : 0;
}

}  // extern "C"
