// Form image files: a header (version text and entry count), a directory
// of 36-byte entries {name[32], offset} and, at each entry's offset, an
// image header {name[32], total size, ...} followed by the form's data (in
// one piece for "6.1", as chunks {length, bytes} before it). The data is a
// structure image of the frame. One file stays open between loads, so that
// forms loaded one after another from it read its directory once. Every
// offset, size and chunk comes from the file and is checked before use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <portlayer/cm.h>
#include <portlayer/er.h>
#include <portlayer/lo.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_images.h"
#include "fe_memory.h"
#include "forms/images/frame_images.h"

namespace {

// Opens a form image file into a FIHANDLE, finds a form's entry in its directory, reads that
// form's data and builds a frame from it. ZRFDfrcrfle drives the whole path: it reuses or replaces
// the handle in open_file, has ZRFDfiRead find and check the form, and passes the bytes to
// frame_from_image. The version text read at opening sets fi_hdrsize, and that field then decides
// how the directory is searched and how form data is laid out. Changes to the directory stay in
// memory under FI_CHANGED until ZRFDfiClose writes them back.
constexpr int32_t kHeaderBytes = 8;                          // version and count
constexpr int32_t kDefaultDirectory = FI_ENTRIES * FI_ENTRY_SIZE;   // 10224
// The header size also serves as the mark of the format: code below compares fi_hdrsize with this
// value to tell the two layouts apart.
constexpr int32_t kNewHeaderSize = 64;
constexpr int32_t kOldHeaderSize = 36;

// Null until the first load and after a failed open. ZRFDfiClose clears it when given this same
// handle, so it does not point at freed memory.
FIHANDLE *open_file = nullptr;   // the file kept open between loads

// Assembles the bytes low first, so the result does not depend on the byte order of the machine:
// 01 02 00 00 gives 0x0201, or 513.
uint32_t get32(const unsigned char *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void put32(unsigned char *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool read_exact(FILE *file, void *buffer, std::size_t length)
{
    return std::fread(buffer, 1, length, file) == length;
}

// A new handle with room for `count` entries; null when none can be had.
FIHANDLE *new_handle(int32_t count)
{
    // Handle and entries share one zeroed block, so a single free releases both. The zeros also
    // mean no stream yet and all names empty, which free_handle relies on when an open fails
    // early.
    void *block = std::calloc(1, sizeof(FIHANDLE) + static_cast<std::size_t>(count) * sizeof(FIENTRY));
    if (block == nullptr)
        return nullptr;
    auto *handle = static_cast<FIHANDLE *>(block);
    handle->fi_dir = reinterpret_cast<FIENTRY *>(handle + 1);
    handle->fi_count = count;
    return handle;
}

// Drops a handle without writing its directory or deleting a file, which is what the failure paths
// of ZRFDfiOpen need. ZRFDfiClose is the routine for a handle that was opened successfully.
void free_handle(FIHANDLE *handle)
{
    if (handle->fi_fp != nullptr)
        std::fclose(handle->fi_fp);
    std::free(handle);
}

void show_file_message(int32_t number, const char *file)
{
    char text[1024];
    ZRUGfmt(text, sizeof text, ERget(number), 1, file);
    FEmsg("%s", 0, text);
}

// A character as the directory compares it: upper case folded to lower.
unsigned char folded(char c)
{
    // Without the cast, a byte above 127 could be a negative index into the tables where char is
    // signed.
    const auto byte = static_cast<unsigned char>(c);
    return (CM_AttrTab[byte] & CM_A_UPPER) != 0 ? CM_CaseTab[byte] : byte;
}

// Compares two names of at most 32 bytes case-blind: <0, 0 or >0.
int compare_names(const char *a, const char *b)
{
    // Stops after 32 bytes because a name that fills its entry has no NUL. "Emp" and "EMP" give 0,
    // while "ab" against "abc" gives -1, since the NUL sorts before 'c'.
    for (int i = 0; i < FI_NAME_SIZE; ++i) {
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

// The name as an entry holds it: at most 32 bytes, NUL-padded.
void entry_name(char (&out)[FI_NAME_SIZE + 1], const char *name)
{
    // The extra byte stays 0, so a name of 32 bytes or more, cut to 32 by strncpy, still ends in a
    // NUL.
    std::memset(out, 0, sizeof out);
    std::strncpy(out, name, FI_NAME_SIZE);
}

int64_t file_size(FILE *file)
{
    struct stat facts {};
    // The -1 for an unknown size makes both callers refuse the file: even a count of 0 needs more
    // than -1 bytes, and no entry's header ends at or before -1.
    return fstat(fileno(file), &facts) == 0 ? facts.st_size : -1;
}

bool directory_sorted(const FIHANDLE *handle) { return handle->fi_hdrsize == kNewHeaderSize; }

}  // namespace

extern "C" {

// Gives a handle with the directory in memory, or null after reporting a file that could not be
// opened, created or understood. A missing file is created only when `create` is set; `readonly`
// matters only for a file that exists.
FIHANDLE *ZRFDfiOpen(const LOCATION *location, int32_t create, int32_t readonly)
{
    const char *file_name = location != nullptr ? LOtos(location) : "";
    FIHANDLE *handle = new_handle(FI_ENTRIES);
    if (handle == nullptr)
        return nullptr;
    std::snprintf(handle->fi_file, sizeof handle->fi_file, "%s", file_name);
    // Tells ZRFDfiClose that the handle's memory is its to free.
    handle->fi_flags = FI_OWNED;
    if (location == nullptr || LOexist(location) != 0) {
        if (create == 0) {
            ZRFDerror(E_FI0014_NO_FILE, 1, handle->fi_file);
            free_handle(handle);
            return nullptr;
        }
        handle->fi_fp = std::fopen(file_name, "w+b");
        if (handle->fi_fp == nullptr) {
            ZRFDerror(E_FI0013_CANNOT_CREATE, 1, handle->fi_file);
            free_handle(handle);
            return nullptr;
        }
        show_file_message(E_FI0011_FILE_CREATED, handle->fi_file);
        // Zero bytes are empty names, so the new file starts with a directory of unused entries.
        std::vector<unsigned char> block(FI_NEW_FILE_SIZE, 0);
        std::memcpy(block.data(), "6.1", 4);
        put32(block.data() + 4, FI_ENTRIES);
        std::memcpy(handle->fi_version, "6.1", 4);
        if (std::fwrite(block.data(), 1, block.size(), handle->fi_fp) != block.size() ||
            std::fflush(handle->fi_fp) != 0) {
            // The message takes the name from the handle, so it comes before the free. The free
            // closes the stream before the partly written file is deleted.
            ZRFDerror(E_FI0013_CANNOT_CREATE, 1, handle->fi_file);
            free_handle(handle);
            LOdelete(location);
            return nullptr;
        }
        handle->fi_hdrsize = kNewHeaderSize;
        // In a sorted directory fi_last is the last used entry, so an empty one has it just before
        // the first. The search loop in ZRFDfiFind then does not run and gives fi_dir as the place
        // for a new name.
        handle->fi_last = handle->fi_dir - 1;
        // FI_CREATED without FI_CHANGED makes ZRFDfiClose delete the file again if no entry was
        // ever put in it.
        handle->fi_flags = (handle->fi_flags | FI_CREATED) & ~FI_CHANGED;
        return handle;
    }
    handle->fi_fp = std::fopen(file_name, readonly != 0 ? "rb" : "r+b");
    if (handle->fi_fp == nullptr) {
        ZRFDerror(E_FI0014_NO_FILE, 1, handle->fi_file);
        free_handle(handle);
        return nullptr;
    }
    if (readonly == 0)
        show_file_message(E_FI0012_FILE_OPENED, handle->fi_file);
    unsigned char header[kHeaderBytes] = {};
    const bool read = read_exact(handle->fi_fp, header, sizeof header);
    // The fifth byte ends the text, as "6.01" fills all four bytes of the version.
    char version[5] = {};
    std::memcpy(version, header, 4);
    int32_t count = 0;
    // Versions are compared as text: "6.0" sorts below "6.01" because its NUL is less than '1',
    // and "6.1" above it because '1' is greater than '0'.
    if (read && std::strncmp(version, "5.0", 4) >= 0 && std::strncmp(version, "6.01", 4) < 0) {
        count = FI_OLD_ENTRIES;
        handle->fi_hdrsize = kOldHeaderSize;
        // These files hold no count; the directory follows the version directly, so the four bytes
        // read too far are given back.
        std::fseek(handle->fi_fp, 4, SEEK_SET);
    } else if (read && std::strncmp(version, "6.01", 4) == 0) {
        count = FI_ENTRIES;
        handle->fi_hdrsize = kOldHeaderSize;
    } else if (read && std::strncmp(version, "6.01", 4) > 0 && std::strncmp(version, "6.1", 4) <= 0) {
        // Only this format takes its count from the file; a word with its top bit set becomes
        // negative and is refused below.
        count = static_cast<int32_t>(get32(header + 4));
        handle->fi_hdrsize = kNewHeaderSize;
    } else {
        ZRFDerror(E_FI0015_WRONG_VERSION, 3, version, handle->fi_file, "6.1");
        free_handle(handle);
        return nullptr;
    }
    // A count the file cannot hold is a directory that cannot be read.
    const int64_t size = file_size(handle->fi_fp);
    // The product is formed in 64 bits, since a count of 200,000,000 needs 7,200,000,000 bytes and
    // would overflow 32.
    if (count < 0 || int64_t{count} * FI_ENTRY_SIZE > size) {
        ZRFDerror(E_FI0016_NO_DIRECTORY, 1, handle->fi_file);
        free_handle(handle);
        return nullptr;
    }
    if (count > FI_ENTRIES) {
        FIHANDLE *larger = new_handle(count);
        if (larger == nullptr) {
            free_handle(handle);
            ZRUGbmaBadMemoryAllocation("ZRFDfiOpen");
        }
        // Copied field by field because fi_dir must go on pointing into the larger block. The
        // count, version and fi_last are set further down for either handle.
        larger->fi_fp = handle->fi_fp;
        larger->fi_hdrsize = handle->fi_hdrsize;
        larger->fi_flags = handle->fi_flags;
        std::memcpy(larger->fi_file, handle->fi_file, sizeof larger->fi_file);
        // The stream now belongs to the larger handle; left here, free_handle would close it.
        handle->fi_fp = nullptr;
        free_handle(handle);
        handle = larger;
    }
    handle->fi_count = count;
    std::memcpy(handle->fi_version, version, 4);
    std::vector<unsigned char> directory(static_cast<std::size_t>(count) * FI_ENTRY_SIZE);
    if (!read_exact(handle->fi_fp, directory.data(), directory.size())) {
        ZRFDerror(E_FI0016_NO_DIRECTORY, 1, handle->fi_file);
        free_handle(handle);
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char *at = directory.data() + static_cast<std::size_t>(i) * FI_ENTRY_SIZE;
        std::memcpy(handle->fi_dir[i].fi_name, at, FI_NAME_SIZE);
        // The offset is kept as read; ZRFDfiRead checks it before seeking.
        handle->fi_dir[i].fi_offset = static_cast<int32_t>(get32(at + FI_NAME_SIZE));
    }
    // An unsorted directory keeps fi_last one past its end. A sorted one drops trailing empty
    // entries and steps back once: with names A, B and two empty entries, it goes from 4 to 2 to
    // 1, the index of B.
    handle->fi_last = handle->fi_dir + count;
    if (directory_sorted(handle))
        while (handle->fi_last - 1 >= handle->fi_dir && handle->fi_last[-1].fi_name[0] == '\0')
            --handle->fi_last;
    if (directory_sorted(handle))
        --handle->fi_last;   // the last used entry
    handle->fi_flags &= ~(FI_CHANGED | FI_CREATED);
    return handle;
}

void ZRFDfiClose(FIHANDLE *handle)
{
    if (handle == nullptr)
        return;
    if (handle == open_file)
        open_file = nullptr;
    // The directory is written only when an entry changed, so closing a handle that was just read
    // leaves the file as it was.
    if ((handle->fi_flags & FI_CHANGED) != 0 && handle->fi_fp != nullptr) {
        const std::size_t entries = static_cast<std::size_t>(handle->fi_count) * FI_ENTRY_SIZE;
        std::vector<unsigned char> block(std::max<std::size_t>(FI_NEW_FILE_SIZE, kHeaderBytes + entries), 0);
        std::memcpy(block.data(), handle->fi_version, 4);
        put32(block.data() + 4, static_cast<uint32_t>(handle->fi_count));
        for (int32_t i = 0; i < handle->fi_count; ++i) {
            // Entry i starts at byte 8 + 36 * i, so entry 2 has its name at byte 80 and its offset
            // at byte 112.
            unsigned char *at = block.data() + kHeaderBytes + static_cast<std::size_t>(i) * FI_ENTRY_SIZE;
            std::memcpy(at, handle->fi_dir[i].fi_name, FI_NAME_SIZE);
            put32(at + FI_NAME_SIZE, static_cast<uint32_t>(handle->fi_dir[i].fi_offset));
        }
        if (std::fseek(handle->fi_fp, 0, SEEK_SET) == 0)
            std::fwrite(block.data(), 1, block.size(), handle->fi_fp);
    }
    if (handle->fi_fp != nullptr)
        std::fclose(handle->fi_fp);
    // A handle without FI_OWNED outlives this call, and the null keeps a later read from using the
    // closed stream.
    handle->fi_fp = nullptr;
    if ((handle->fi_flags & FI_CREATED) != 0 && (handle->fi_flags & FI_CHANGED) == 0) {
        LOCATION location{};
        if (LOfroms(LO_PATH_FILE, handle->fi_file, &location) == 0)
            LOdelete(&location);
    }
    // Must come last, since the flags and the file name above are read from the handle.
    if ((handle->fi_flags & FI_OWNED) != 0)
        std::free(handle);
}

// Returns 1 with `entry` at the match, or 0 with `entry` where the name could go, which is one
// past the directory when it is full. Callers must test the result before using the entry.
int32_t ZRFDfiFind(FIHANDLE *handle, const char *name, FIENTRY **entry)
{
    FIENTRY *const end = handle->fi_dir + handle->fi_count;
    char wanted[FI_NAME_SIZE + 1];
    entry_name(wanted, name != nullptr ? name : "");
    if (!directory_sorted(handle)) {
        FIENTRY *free_entry = nullptr;
        for (FIENTRY *at = handle->fi_dir; at < end; ++at) {
            if (at->fi_name[0] == '\0') {
                // Keeps the first free entry but goes on, since the name may still follow a gap in
                // an unsorted directory.
                if (free_entry == nullptr)
                    free_entry = at;
            } else if (folded(at->fi_name[0]) == folded(wanted[0]) && compare_names(at->fi_name, wanted) == 0) {
                *entry = at;
                return 1;
            }
        }
        *entry = free_entry != nullptr ? free_entry : end;
        return 0;
    }
    FIENTRY *first = handle->fi_dir;
    FIENTRY *last = handle->fi_last;
    // Both bounds are inclusive. Looking for D among A, C, E tries C, then E, and ends with
    // `first` at index 2, where D would keep the order.
    while (first <= last) {
        FIENTRY *mid = first + (last - first) / 2;
        int order = static_cast<int>(folded(wanted[0])) - static_cast<int>(folded(mid->fi_name[0]));
        if (order == 0)
            order = compare_names(wanted, mid->fi_name);
        if (order == 0) {
            *entry = mid;
            return 1;
        }
        if (order < 0)
            last = mid - 1;
        else
            first = mid + 1;
    }
    *entry = handle->fi_last + 1 < end ? first : end;
    return 0;
}

// Returns the form's data in a new block and sets `size` only on success. A name not in the
// directory gives null without a message; damaged data gives null after one.
char *ZRFDfiRead(FIHANDLE *handle, const char *name, int32_t *size)
{
    if (name == nullptr || name[0] == '\0' || handle == nullptr || handle->fi_fp == nullptr)
        return nullptr;
    FIENTRY *entry = nullptr;
    if (ZRFDfiFind(handle, name, &entry) == 0)
        return nullptr;
    FILE *file = handle->fi_fp;
    const int64_t length = file_size(file);
    unsigned char header[kNewHeaderSize] = {};
    const auto header_size = static_cast<std::size_t>(handle->fi_hdrsize == kNewHeaderSize ? kNewHeaderSize : 36);
    char header_name[FI_NAME_SIZE + 1] = {};
    // Stays -1 unless the header lies in the file and was read, so one test below covers a bad
    // offset, a failed read and a negative size.
    int64_t total = -1;
    if (entry->fi_offset >= 0 && entry->fi_offset + static_cast<int64_t>(header_size) <= length &&
        std::fseek(file, entry->fi_offset, SEEK_SET) == 0 && read_exact(file, header, header_size)) {
        std::memcpy(header_name, header, FI_NAME_SIZE);
        total = static_cast<int32_t>(get32(header + FI_NAME_SIZE));
    }
    char own_name[FI_NAME_SIZE + 1];
    // Copied because an entry's name of 32 bytes has no NUL of its own.
    entry_name(own_name, entry->fi_name);
    // The data cannot be longer than what follows the header in the file.
    if (total < 0 || compare_names(header_name, own_name) != 0 ||
        total > length - entry->fi_offset - static_cast<int64_t>(header_size)) {
        ZRFDerror(E_FI0030_BAD_FORM, 2, name, handle->fi_file);
        return nullptr;
    }
    int32_t status = 0;
    // Asks for at least one byte, so that a form of size 0 still gets a block and ZRFDfrcrfle can
    // report it as empty.
    auto *data = static_cast<char *>(FEreqmem(0, static_cast<uint32_t>(total > 0 ? total : 1), 1, &status));
    if (data == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRFDfiRead");
    bool good = true;
    if (handle->fi_hdrsize == kNewHeaderSize) {
        good = read_exact(file, data, static_cast<std::size_t>(total));
    } else {
        // The total counts data bytes without the length words: 100 bytes in chunks of 60 and 40
        // take 108 in the file. Limiting each chunk to what is left keeps the read inside the
        // block.
        for (int64_t in = 0; good && in < total;) {
            unsigned char word[4];
            good = read_exact(file, word, 4);
            const auto chunk = static_cast<int32_t>(get32(word));
            good = good && chunk >= 0 && chunk <= total - in &&
                   read_exact(file, data + in, static_cast<std::size_t>(chunk));
            // A chunk of nothing would never end the data.
            good = good && chunk > 0;
            in += chunk;
        }
    }
    if (!good) {
        ZRFDerror(E_FI0030_BAD_FORM, 2, name, handle->fi_file);
        return nullptr;
    }
    *size = static_cast<int32_t>(total);
    return data;
}

FRAME *ZRFDfrcrfle(const char *name, const LOCATION *location)
{
    const char *file_name = LOtos(location);
    if (open_file == nullptr || std::strcmp(open_file->fi_file, file_name) != 0) {
        // The old handle is closed before the new open; on the first call it is null and nothing
        // happens. A failed open leaves open_file null, so the next load tries again.
        ZRFDfiClose(open_file);
        open_file = ZRFDfiOpen(location, 0, 1);
        if (open_file == nullptr)
            return nullptr;
    }
    int32_t size = 0;
    char *data = ZRFDfiRead(open_file, name, &size);
    if (data == nullptr)
        return nullptr;
    if (size <= 0) {
        ZRFDerror(E_FQ0004_EMPTY_IMAGE, 1, name);
        return nullptr;
    }
    FRAME *frame = fd::frame_from_image(data, size);
    if (frame == nullptr) {
        ZRFDerror(E_FQ0005_IMAGE_NOT_LOADED, 1, name);
        return nullptr;
    }
    frame->frmode = 2;
    // Asked before FDbinfldcre, which may open a transaction; afterwards one opened there could
    // not be told from the caller's own, which must not be committed.
    const bool open_before = fd::transaction_open();
    if (FDbinfldcre(frame, 1) == 0)
        return nullptr;
    fd::end_list_transaction(open_before);
    FTnewfrm(0);
    // The frame takes the name asked for, in lower case. The zeroed buffer gives defined bytes
    // after a short name, as the copy takes all FD_NAME_SIZE bytes.
    char lowered[FD_NAME_SIZE] = {};
    std::strncpy(lowered, name, FD_NAME_MAX);
    CVlower(lowered);
    std::memcpy(frame->frname, lowered, FD_NAME_SIZE);
    return frame;
}

}  // extern "C"
