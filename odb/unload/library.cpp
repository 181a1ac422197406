/* The method-library file: per class of the list a method block and a
 * trigger block, each with the library entries made from the class's
 * methods and triggers, their name lists and arguments, and the contents
 * of the class's compiled method or trigger library. Numbers are written
 * little-endian, field by field. */
#include "classinfo.h"

#include <odb/utillib.h>
#include <portlayer/dl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A node of the method or trigger list of a class. The record bytes lie directly behind the node
// in the same allocation, so they live and go with it.
struct ULD_LIBENTRY {
    ULD_LIBENTRY *next;
    int32_t       libindex;     // -1: no compiled library
    std::size_t   length;
    char         *bytes;        // the entry record, its names and arguments as written
};

namespace {

constexpr uint32_t header_magic = 0x1112;
constexpr uint32_t header_word = 0x464a01bb;
constexpr std::size_t entry_size = 192;
// The offset of the library index within an entry record. Both list builders must keep it: 8
// reserved bytes, 4 of flags, three names and four numbers come before it, which is 12 + 3 * 36 +
// 16 = 136 with names of 36 bytes.
constexpr std::size_t libindex_at = 136;
// These bits are masked out of selector, argument and trigger flags before writing: flags of
// 0x2013 go out as 0x10.
constexpr uint32_t cleared_selector_bits = 0x1 | 0x2 | 0x2000;
// Applied to the separate flag word of a trigger: 0x30000 is written as 0x10000.
constexpr uint32_t cleared_trigger_bits = 0x7E0000;   // 0x20000 to 0x400000
constexpr int32_t method_library = 0x1212F5;
constexpr int32_t trigger_library = 0x12139C;
constexpr int32_t library_missing = 0x121387;
constexpr int32_t cannot_open = 0x1212FF;

// Writes two fixed-width texts per name. The count also stands in the record before them, so a
// reader can tell where the names end.
void put_names(std::string &out, int32_t count, const ULD_NAMELIST *names)
{
    for (int32_t i = 0; i < count; ++i) {
        uld::put_text(out, names[i].cfname, ODB_NAME_SIZE);
        uld::put_text(out, names[i].name, ODB_NAME_SIZE);
    }
}

/* Appends an entry with its bytes to a class entry's list. */
int32_t append_entry(ULD_LIBENTRY **list, const std::string &bytes, int32_t libindex)
{
    // Node and bytes are allocated together; the new entry then goes to the end of the list, which
    // keeps the order of the methods or triggers in the file.
    void *memory = nullptr;
    if (int32_t status = uld::allocate(sizeof(ULD_LIBENTRY) + bytes.size(), "for a library entry", &memory))
        return status;
    auto *entry = static_cast<ULD_LIBENTRY *>(memory);
    entry->libindex = libindex;
    entry->length = bytes.size();
    entry->bytes = reinterpret_cast<char *>(entry + 1);
    std::memcpy(entry->bytes, bytes.data(), bytes.size());
    while (*list != nullptr) list = &(*list)->next;
    *list = entry;
    return 0;
}

/* The common head of an entry record: reserved bytes, flags and name. */
void entry_head(std::string &out, uint32_t flags, const char *name)
{
    out.append(8, '\0');
    uld::put_u32(out, flags & ~cleared_selector_bits);
    uld::put_text(out, name, ODB_NAME_SIZE);
}

// Writes blocks to a descriptor it does not own: uld_WriteLibFile opens it and closes it.
class LibraryFile {
public:
    explicit LibraryFile(int fd) : fd_(fd) {}

    int32_t write(const std::string &bytes, const char *routine)
    {
        return uld::write_all(fd_, bytes.data(), bytes.size(), routine);
    }

    /* One block of a class: its names, entries, end record and library. */
    int32_t block(const char *family, int32_t area, const char *cls, uint16_t number, ULD_LIBENTRY *entries,
                  bool triggers)
    {
        // A class without entries still gets a block, made of its two names, the end record and a
        // library size of 0.
        std::string out;
        uld::put_text(out, family, ODB_NAME_SIZE);
        uld::put_text(out, cls, ODB_NAME_SIZE);
        LOCATION location{};
        bool have_location = false;
        if (entries != nullptr) {
            char directory[ODB_OBDIR_SIZE];
            char name[16];
            // Methods use four hex digits and triggers five, so class number 0x2A gives 002A and
            // 0002A. A 16-bit number fits in four digits, so the two names cannot coincide.
            std::snprintf(name, sizeof name, triggers ? "%05X" : "%04X", number);
            // A failure to find the directory or build the path does not end the block; the path
            // then counts as empty and the library as unreadable.
            have_location = odb_OmsCFGetOBDir(omt_getodbcb(), area, directory, sizeof directory) == 0 &&
                            ZRDLconstructloc(directory, name, &location) == 0;
            // This must run before the entries are copied below, because it may change their
            // library index.
            check_libraries(family, cls, entries, triggers, have_location ? location.lo_string : "");
        }
        for (ULD_LIBENTRY *entry = entries; entry != nullptr; entry = entry->next) {
            // The patch is made on a copy; the bytes held by the entry keep the index they were
            // built with.
            std::string bytes(entry->bytes, entry->length);
            const uint32_t index = static_cast<uint32_t>(entry->libindex);
            // The index is written again because check_libraries may have changed it after the
            // record was made. An index of 5 becomes the bytes 05 00 00 00, and -1 becomes four
            // bytes of FF.
            for (int i = 0; i < 4; ++i) bytes[libindex_at + static_cast<std::size_t>(i)] = static_cast<char>(index >> (8 * i));
            out += bytes;
        }
        // An entry record of zero bytes closes the list, including an empty one.
        out.append(entry_size, '\0');
        if (int32_t status = write(out, "writePcLibrary")) return status;
        // The path is passed on just when there are entries and a location was built; a null path
        // makes library_part write a size of 0.
        return library_part(family, cls, entries != nullptr && have_location ? location.lo_string : nullptr,
                            triggers);
    }

private:
    /* Marks entries whose library cannot be read, warning once per block. */
    static void check_libraries(const char *family, const char *cls, ULD_LIBENTRY *entries, bool triggers,
                                const char *path)
    {
        for (ULD_LIBENTRY *entry = entries; entry != nullptr; entry = entry->next) {
            if (entry->libindex == -1) continue;
            // An empty path means that no location could be built and is treated like a file that
            // cannot be read.
            if (path[0] != '\0' && access(path, R_OK) == 0) continue;
            odb_UtyError(triggers ? trigger_library : method_library, 0, ODB_KIND_FAMILY, family, ODB_KIND_CLASS, cls,
                         ODB_KIND_END);
            odb_UtyError(library_missing, 0, ODB_KIND_FAMILY, family, ODB_KIND_CLASS, cls, ODB_KIND_PATH, path,
                         ODB_KIND_END);
            entry->libindex = -1;
            return;
        }
    }

    int32_t library_part(const char *family, const char *cls, const char *path, bool triggers)
    {
        std::string out;
        int body = -1;
        uint32_t size = 0, mode = 0;
        // A null path is treated like a missing file, so both end in the same short form below.
        const int32_t opened = path == nullptr ? uld::ULD_BODY_MISSING : uld::open_body(path, "writePcLibrary", &body, &size, &mode);
        if (opened == uld::ULD_BODY_MISSING) {
            // Without a library a single zero word is written: there is no mode word and no body
            // after it.
            uld::put_u32(out, 0);
            return write(out, "writePcLibrary");
        }
        // Failures other than a missing file end the whole library file, while a missing one does
        // not.
        if (opened != 0) return opened;
        odb_UtyError(triggers ? trigger_library : method_library, 0, ODB_KIND_FAMILY, family, ODB_KIND_CLASS, cls,
                     ODB_KIND_END);
        // Size and mode form 8 bytes in front of the body. Both come from the open descriptor,
        // through check_body.
        uld::put_u32(out, size);
        uld::put_u32(out, mode);
        int32_t status = write(out, "writePcLibrary");
        if (status == 0) status = uld::copy_body(body, fd_, "writePcLibrary");
        // Reached after a failed write or copy too, so the body descriptor is closed on both ways
        // out.
        close(body);
        return status;
    }

    int fd_;
};

// Writes the file header and then the blocks in the order of the family and class lists. The
// header takes 4 + 4 + 2 + 2 + 4 + 4 + 32 + 4 = 56 bytes.
int32_t write_file(int fd)
{
    LibraryFile file(fd);
    std::string header;
    uld::put_u32(header, header_magic);
    uld::put_u32(header, header_word);
    uld::put_u16(header, 1);
    uld::put_u16(header, 0);
    uld::put_u32(header, 0);
    uld::put_u32(header, 0);
    header.append(32, '\0');
    uld::put_u32(header, static_cast<uint32_t>(uld::unload_time()));
    if (int32_t status = file.write(header, "writeLibHead")) return status;
    for (ULD_CFLIST *family = scan_cf_top; family != nullptr; family = family->next)
        for (ULD_CLSLIST *cls = family->classes; cls != nullptr; cls = cls->next) {
            // A class without a class object gets no block, unlike a class that merely has no
            // methods or triggers.
            if (cls->clsobj == nullptr) continue;
            const auto *record = static_cast<const ODB_CLASS *>(cls->clsobj);
            // The method block comes first and the trigger block second, so a class takes up two
            // blocks in a row.
            for (bool triggers : {false, true})
                if (int32_t status = file.block(family->cfname, record->cl_oid.oid_area, cls->clsname,
                                                record->cl_oid.oid_class, triggers ? cls->triggers : cls->methods,
                                                triggers))
                    return status;
        }
    return 0;
}

}  // namespace

// Turns the methods into finished entry records on the class's list, from which LibraryFile::block
// later writes them. The fixed part must come to entry_size bytes; names and arguments follow it.
// On failure the entries already appended stay on the list.
extern "C" int32_t uld_LibMethodList(const ULD_METHOD *methods, ULD_CLSLIST *cls)
{
    for (const ULD_METHOD *method = methods; method != nullptr; method = method->next) {
        std::string out;
        entry_head(out, method->flags, method->name);
        uld::put_text(out, method->retcf, ODB_NAME_SIZE);
        uld::put_text(out, method->retcls, ODB_NAME_SIZE);
        uld::put_u32(out, static_cast<uint32_t>(method->typeword));
        uld::put_u32(out, static_cast<uint32_t>(method->length));
        // The element number counts just for arrays; otherwise 0 is written whatever the field
        // holds.
        uld::put_u32(out, static_cast<uint32_t>(uld::is_array(method->flags) ? method->elemnum : 0));
        // The argument records below follow the linked list and not this count, so the two must
        // agree.
        uld::put_u32(out, static_cast<uint32_t>(method->argc));
        uld::put_u32(out, static_cast<uint32_t>(method->libindex));
        uld::put_u32(out, 0);
        uld::put_u32(out, static_cast<uint32_t>(method->names));
        uld::put_u32(out, 0);
        uld::put_u32(out, 0);
        out.append(ODB_NAME_SIZE, '\0');
        put_names(out, method->names, method->namelist);
        for (const ULD_MTDARG *arg = method->args; arg != nullptr; arg = arg->next) {
            // An argument record is two numbers, three names and three numbers: 8 + 3 * 36 + 12 =
            // 128 bytes with names of 36 bytes.
            uld::put_u32(out, 0);
            uld::put_u32(out, arg->flags & ~cleared_selector_bits);
            uld::put_text(out, arg->name, ODB_NAME_SIZE);
            uld::put_text(out, arg->valcf, ODB_NAME_SIZE);
            uld::put_text(out, arg->valcls, ODB_NAME_SIZE);
            uld::put_u32(out, static_cast<uint32_t>(arg->typeword));
            uld::put_u32(out, static_cast<uint32_t>(arg->length));
            uld::put_u32(out, static_cast<uint32_t>(uld::is_array(arg->flags) ? arg->elemnum : 0));
        }
        if (int32_t status = append_entry(&cls->methods, out, method->libindex)) return status;
    }
    return 0;
}

// Builds trigger records with the layout of method records, so that the end record and the offset
// of the library index serve both.
extern "C" int32_t uld_LibTriggerList(const ULD_TRIGGER *triggers, ULD_CLSLIST *cls)
{
    for (const ULD_TRIGGER *trigger = triggers; trigger != nullptr; trigger = trigger->next) {
        std::string out;
        entry_head(out, trigger->flags, trigger->name);
        // These zero bytes fill the place of a method's two return type names and keep the
        // following numbers at the same offsets.
        out.append(2 * ODB_NAME_SIZE, '\0');
        uld::put_u32(out, 0);
        uld::put_u32(out, 0);
        uld::put_u32(out, static_cast<uint32_t>(trigger->value24));
        uld::put_u32(out, 0);
        uld::put_u32(out, static_cast<uint32_t>(trigger->libindex));
        uld::put_u32(out, 0);
        uld::put_u32(out, static_cast<uint32_t>(trigger->names));
        uld::put_u32(out, 0);
        // In a method record this word is 0 and the name field after it is empty; here they carry
        // the trigger flags and the related name.
        uld::put_u32(out, trigger->trflags & ~cleared_trigger_bits);
        uld::put_text(out, trigger->related != nullptr ? trigger->related : "", ODB_NAME_SIZE);
        put_names(out, trigger->names, trigger->namelist);
        if (int32_t status = append_entry(&cls->triggers, out, trigger->libindex)) return status;
    }
    return 0;
}

// Creates the file, writes it and removes it again if a later step fails, so a failed run leaves
// no partial library file behind.
extern "C" int32_t uld_WriteLibFile(const char *path)
{
    int fd = -1;
    // This return comes before the unlink below, so a file that could not be created is not
    // removed by this function.
    if (int32_t status = uld::create_exclusive(path, O_RDWR, 0640, {0x121302, 0x121306, cannot_open},
                                               "uld_WriteLibFile", &fd))
        return status;
    // The flag stays 1 after success and goes back to 0 when the file is removed.
    uld_mkLibFile = 1;
    int32_t status = odb_OmsChGid(omt_getodbcb(), fd);
    if (status == 0) status = write_file(fd);
    // Some write errors show up just at close, so its failure counts as a write failure. An
    // earlier status is kept, since it names the first cause.
    if (close(fd) != 0 && status == 0) status = uld::write_failure("uld_WriteLibFile", errno, true);
    if (status != 0) {
        unlink(path);
        uld_mkLibFile = 0;
    }
    return status;
}

namespace uld {

void put_u16(std::string &out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put_u32(std::string &out, uint32_t value)
{
    // The lowest byte goes first whatever the byte order of the machine: 0x464a01bb is written as
    // bb 01 4a 46.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_text(std::string &out, const char *text, std::size_t width)
{
    // One byte is held back for the closing zero, so width must be at least 1 and longer text is
    // cut. At width 8, "person" gives 6 bytes and 2 zeros, and "personnel" gives "personn" and 1
    // zero.
    const std::size_t length = text == nullptr ? 0 : strnlen(text, width - 1);
    out.append(text == nullptr ? "" : text, length);
    out.append(width - length, '\0');
}

// Opens a file without following a symbolic link in the last step and without blocking on a pipe
// that has no writer. A missing file is returned as ULD_BODY_MISSING without a log entry, so the
// caller can decide what it means.
int32_t open_body(const char *path, const char *routine, int *fd, uint32_t *size, uint32_t *mode)
{
    ODB_CB *cb = omt_getodbcb();
    *fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (*fd < 0) {
        if (errno == ENOENT) return ULD_BODY_MISSING;
        const int32_t message = errno == EACCES ? 0x121261 : (errno == ELOOP ? 0x1213BA : 0x121260);
        return odb_StatusLog(cb, message, routine, ODB_KIND_PATH, path, ODB_KIND_END);
    }
    return check_body(path, routine, fd, size, mode);
}

// Checks the open descriptor and not the path, so the answer holds for the very file that is read
// later. On failure it closes the descriptor and sets it to -1; on success the caller must close
// it.
int32_t check_body(const char *path, const char *routine, int *fd, uint32_t *size, uint32_t *mode)
{
    ODB_CB *cb = omt_getodbcb();
    struct stat status;
    // The size limit comes from the 32-bit size field that is written in front of the body.
    int32_t message = 0;
    if (fstat(*fd, &status) != 0 || !S_ISREG(status.st_mode)) message = 0x1213BA;
    else if (static_cast<uint64_t>(status.st_size) > UINT32_MAX) message = ULD_FILE_TOO_LARGE;
    if (message != 0) {
        close(*fd);
        *fd = -1;
        return odb_StatusLog(cb, message, routine, ODB_KIND_PATH, path, ODB_KIND_END);
    }
    *size = static_cast<uint32_t>(status.st_size);
    *mode = static_cast<uint32_t>(status.st_mode & 07777);
    return 0;
}

// Copies from the current position to the end of the input and leaves both descriptors open for
// the caller.
int32_t copy_body(int in, int out, const char *routine)
{
    char piece[8192];
    for (;;) {
        const ssize_t count = read(in, piece, sizeof piece);
        // A read interrupted by a signal has transferred nothing and is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return odb_StatusLog(omt_getodbcb(), 0x121269, routine, ODB_KIND_END);
        if (count == 0) return 0;
        if (int32_t status = write_all(out, piece, static_cast<std::size_t>(count), routine)) return status;
    }
}

}  // namespace uld
