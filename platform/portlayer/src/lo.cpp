// Locations over POSIX paths: a location is a path text; its parts are the
// directory up to the last "/", the file name and the extension after the
// file name's last "." (a leading dot belongs to the name). Files are the
// same when the system says so (device and inode); a file not yet there is
// compared by the canonical path it would have.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/lo.h>

#include "installation.h"

namespace {

// Writes the location only when the text fits together with its NUL; on LO_TOO_LONG the old path
// stays. The terminator is set by hand because a string_view need not end in one.
int32_t store(std::string_view text, LOCATION *loc)
{
    if (text.size() >= LO_MAX_PATH)
        return LO_TOO_LONG;
    if (!text.empty())
        std::memcpy(loc->lo_string, text.data(), text.size());
    loc->lo_string[text.size()] = '\0';
    return OK;
}

// The directory part (with its "/") and the file part of a path.
std::string_view directory_of(std::string_view path)
{
    // The slash stays with the directory, so directory and file joined give the path back: "/a/b"
    // splits into "/a/" and "b", and "/a/" into "/a/" and an empty file name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view file_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool copy_part(std::string_view part, char *buffer, std::size_t room)
{
    // A null buffer means the caller does not want this part, which counts as success whatever its
    // length.
    if (buffer == nullptr)
        return true;
    if (part.size() >= room)
        return false;
    if (!part.empty())
        std::memcpy(buffer, part.data(), part.size());
    buffer[part.size()] = '\0';
    return true;
}

// The canonical path of a file that may not exist yet: its directory
// resolved by the system, then its own name; the file itself resolved
// when it exists (so a link names its target).
std::string canonical(const char *path)
{
    char resolved[PATH_MAX];
    // realpath succeeds only for a path that exists; what follows handles a file still to be
    // created.
    if (realpath(path, resolved) != nullptr)
        return resolved;
    const std::string_view text = path;
    const std::string_view directory_part = directory_of(text);
    // A bare file name has no directory part and lies in the current directory.
    const std::string directory = directory_part.empty() ? std::string(".") : std::string(directory_part);
    // With the directory missing too, the text is returned as written, and LOsame then compares by
    // spelling.
    if (realpath(directory.c_str(), resolved) == nullptr)
        return std::string(text);
    std::string result = resolved;
    // A resolved directory has no slash at its end, except the root itself, which must not get a
    // second one.
    if (result.empty() || result.back() != '/')
        result += '/';
    result += file_of(text);
    return result;
}

}  // namespace

extern "C" int32_t LOfroms(int32_t, const char *text, LOCATION *loc)
{
    if (text == nullptr || text[0] == '\0' || loc == nullptr)
        return LO_BAD_TEXT;
    return store(text, loc);
}

extern "C" int32_t LOdetail(const LOCATION *loc, char *path, char *prefix, char *suffix)
{
    const std::string_view text = loc->lo_string;
    const std::string_view file = file_of(text);
    const std::size_t dot = file.rfind('.');
    // "a.tar.gz" splits into "a.tar" and "gz", while ".profile" has its only dot at 0 and keeps it
    // in the name.
    const bool has_suffix = dot != std::string_view::npos && dot > 0;
    const std::string_view name = has_suffix ? file.substr(0, dot) : file;
    const std::string_view extension = has_suffix ? file.substr(dot + 1) : std::string_view{};
    // The parts are copied in turn, so a failure on a later one leaves the earlier buffers already
    // filled.
    if (!copy_part(directory_of(text), path, LO_MAX_PATH) || !copy_part(name, prefix, LO_NM_LEN) ||
        !copy_part(extension, suffix, LO_NM_LEN))
        return LO_TOO_LONG;
    return OK;
}

extern "C" int32_t LOfstfile(const char *filename, LOCATION *loc)
{
    if (filename == nullptr || filename[0] == '\0')
        return LO_BAD_TEXT;
    // What follows the last slash is replaced: "/a/b" with "c" becomes "/a/c", so a directory
    // needs its closing slash to be kept. Building in a separate string keeps the source apart
    // from the location being overwritten.
    std::string path(directory_of(loc->lo_string));
    path += filename;
    return store(path, loc);
}

extern "C" const char *LOtos(const LOCATION *loc) { return loc->lo_string; }

extern "C" int32_t LOexist(const LOCATION *loc)
{
    struct stat info;
    // stat follows links, so a link whose target is gone counts as not there.
    return stat(loc->lo_string, &info) == 0 ? OK : LO_NO_SUCH;
}

extern "C" int32_t LOdelete(const LOCATION *loc)
{
    // For a symbolic link this removes the link and leaves its target.
    return unlink(loc->lo_string) == 0 ? OK : LO_CANT;
}

extern "C" int32_t LOpurge(const LOCATION *loc) { return LOdelete(loc); }

extern "C" int32_t LOrename(const LOCATION *from, const LOCATION *to)
{
    // rename replaces a file already at the target, and fails between different file systems.
    return std::rename(from->lo_string, to->lo_string) == 0 ? OK : LO_CANT;
}

extern "C" int32_t LOsame(const LOCATION *a, const LOCATION *b)
{
    struct stat first;
    struct stat second;
    const bool a_exists = stat(a->lo_string, &first) == 0;
    const bool b_exists = stat(b->lo_string, &second) == 0;
    // Two hard links to one file share device and inode, so they are the same here although their
    // paths differ.
    if (a_exists && b_exists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino ? 1 : 0;
    return canonical(a->lo_string) == canonical(b->lo_string) ? 1 : 0;
}

extern "C" void LOcopy(const LOCATION *source, char *buffer, LOCATION *target)
{
    if (buffer != nullptr)
        std::memcpy(buffer, source->lo_string, std::strlen(source->lo_string) + 1);
    // Skipped when both are one location, since memcpy must not be given overlapping memory.
    if (target != source)
        std::memcpy(target->lo_string, source->lo_string, std::strlen(source->lo_string) + 1);
}

extern "C" int32_t LOcompose(const char *path, const char *prefix, const char *suffix,
                             LOCATION *loc)
{
    const std::string_view directory = path != nullptr ? path : "";
    const std::string_view name = prefix != nullptr ? prefix : "";
    const std::string_view extension = suffix != nullptr ? suffix : "";
    if (directory.empty() && name.empty() && extension.empty())
        return LO_BAD_TEXT;
    std::string text(directory);
    // A slash is added only when a name or extension follows: "/a", "b" and "c" give "/a/b.c", but
    // "/a" alone stays "/a".
    if (!text.empty() && text.back() != '/' && !(name.empty() && extension.empty()))
        text += '/';
    text += name;
    // An empty extension adds no dot, so "b." taken apart by LOdetail comes back as "b".
    if (!extension.empty()) {
        text += '.';
        text += extension;
    }
    return store(text, loc);
}

// The location holds the directory on entry and the chosen path on success; on failure it is
// unchanged, because the names are tried in a separate candidate.
extern "C" int32_t LOuniq(const char *prefix, const char *suffix, LOCATION *loc)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string directory = loc->lo_string;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return LO_CANT;
        std::string name = prefix != nullptr ? prefix : "";
        // The size less the NUL is 36, so the index stays within 0 to 35; byte 255, for example,
        // gives 3, the letter "d".
        for (const unsigned char byte : random)
            name += kLetters[byte % (sizeof kLetters - 1)];
        LOCATION candidate{};
        const int32_t status = LOcompose(directory.c_str(), name.c_str(), suffix, &candidate);
        if (status != OK)
            return status;
        struct stat existing {};
        // lstat sees the link itself, so a dangling link counts as a taken name. Only ENOENT
        // proves a name free; after another error, such as a refused search of the directory, the
        // next attempt draws a new name.
        if (lstat(candidate.lo_string, &existing) != 0 && errno == ENOENT) {
            std::memcpy(loc->lo_string, candidate.lo_string, std::strlen(candidate.lo_string) + 1);
            return OK;
        }
    }
    return LO_CANT;
}

extern "C" int32_t LOgt(char *buffer, LOCATION *loc)
{
    char directory[LO_MAX_PATH];
    // getcwd also fails when the path and its NUL exceed the array, so a directory that is too
    // long gives LO_CANT.
    if (getcwd(directory, sizeof directory) == nullptr)
        return LO_CANT;
    if (buffer != nullptr)
        std::memcpy(buffer, directory, std::strlen(directory) + 1);
    return store(directory, loc);
}

// The flags go both ways: on entry they name the facts wanted, on return those filled in, and 0
// when the file cannot be examined. Fields not asked for keep their values.
extern "C" int32_t LOinfo(const LOCATION *loc, int32_t *flags, LOINFORMATION *info)
{
    struct stat facts;
    if (stat(loc->lo_string, &facts) != 0) {
        *flags = 0;
        return LO_NO_SUCH;
    }
    if ((*flags & LO_I_TYPE) != 0)
        info->li_type = S_ISDIR(facts.st_mode) ? LO_IS_DIR
                        : S_ISREG(facts.st_mode) ? LO_IS_FILE
                                                 : LO_IS_OTHER;
    // access checks with the real user and group, not the effective ones, and follows links as
    // stat does.
    if ((*flags & LO_I_PERMS) != 0)
        info->li_perms = access(loc->lo_string, W_OK) == 0 ? LO_P_WRITE : 0;
    *flags &= LO_I_TYPE | LO_I_PERMS;
    return OK;
}

extern "C" int32_t NMloc(int32_t what, int32_t, const char *name, LOCATION *loc)
{
    std::string path;
    // LO_TEMP leads to the temporary directory; any other kind leads to "files" under the
    // installation root, so root "/opt/x" and name "m" give "/opt/x/files/m".
    if (what == LO_TEMP) {
        const char *temporary = std::getenv("TMPDIR");
        path = temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp";
    } else {
        path = portlayer::installation_root();
        if (path.empty() || path.back() != '/')
            path += '/';
        path += "files";
    }
    // Without a name the location is the directory itself.
    if (name != nullptr && name[0] != '\0') {
        path += '/';
        path += name;
    }
    return store(path, loc);
}
