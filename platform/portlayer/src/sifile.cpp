// File streams on locations: the opens and closes behind every file the
// system reads or writes, unique files made beside a target so that output
// replaces it only once complete, private files for logs and traces, and
// the terminal test of a stream.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/sifile.h>

namespace {

bool is_standard(FILE *stream) { return stream == stdin || stream == stdout || stream == stderr; }

}  // namespace

// The mode goes to fopen unchecked, so modes that SIfopen refuses, such as "r+", can be opened
// through here. On failure the caller's stream is null.
extern "C" int32_t SIopen(const LOCATION *loc, const char *mode, FILE **stream)
{
    *stream = std::fopen(loc->lo_string, mode);
    return *stream != nullptr ? OK : SI_CANT_OPEN_FILE;
}

// The two unnamed numbers are ignored. Only the exact modes "r", "w" and "a" pass; "rb" or "r+" is
// refused, and a null mode becomes an empty text that matches none of them.
extern "C" int32_t SIfopen(const LOCATION *loc, const char *mode, int32_t, int32_t,
                           FILE **stream)
{
    // Every type is a byte stream here: text is not translated on this system.
    *stream = nullptr;
    const std::string_view kind = mode != nullptr ? mode : "";
    if (kind != "r" && kind != "w" && kind != "a")
        return SI_CANT_OPEN_FILE;
    return SIopen(loc, mode, stream);
}

// A short read is still OK, and the end is reported only by a call that gets nothing. With a
// 10-byte file and a count of 8, the calls give 8 bytes, then 2, then SI_END_OF_FILE. A count of 0
// answers OK.
extern "C" int32_t SIread(FILE *stream, int32_t count, int32_t *actual, char *buffer)
{
    *actual = 0;
    if (stream == nullptr || count < 0)
        return SI_END_OF_FILE;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), stream);
    *actual = static_cast<int32_t>(got);
    return got == 0 && count > 0 ? SI_END_OF_FILE : OK;
}

// A short write fails, but the count of bytes taken is still handed back. The stream may buffer,
// so OK does not mean the bytes have reached the file; a late failure can show up in SIclose.
extern "C" int32_t SIwrite(int32_t count, const char *buffer, int32_t *written, FILE *stream)
{
    *written = 0;
    if (stream == nullptr || count < 0)
        return SI_CANT_WRITE;
    const std::size_t put = std::fwrite(buffer, 1, static_cast<std::size_t>(count), stream);
    *written = static_cast<int32_t>(put);
    return put == static_cast<std::size_t>(count) ? OK : SI_CANT_WRITE;
}

extern "C" int32_t SIputrec(const char *text, FILE *stream)
{
    if (stream == nullptr || text == nullptr)
        return SI_CANT_WRITE;
    return std::fputs(text, stream) >= 0 ? OK : SI_CANT_WRITE;
}

extern "C" int32_t SIgetc(FILE *stream) { return stream != nullptr ? std::getc(stream) : EOF; }

extern "C" int32_t SIungetc(int32_t byte, FILE *stream)
{
    return stream != nullptr && byte != EOF ? std::ungetc(byte, stream) : EOF;
}

// Copies the whole file onto a target that stays open and belongs to the caller.
extern "C" int32_t SIcat(const LOCATION *source, FILE *target)
{
    FILE *input = std::fopen(source->lo_string, "r");
    if (input == nullptr)
        return SI_CANT_OPEN_FILE;
    char chunk[8192];
    int32_t status = OK;
    // The status is tested before the next fread, so a failed write ends the loop without reading
    // another chunk.
    for (std::size_t count; status == OK && (count = std::fread(chunk, 1, sizeof chunk, input)) > 0;)
        if (std::fwrite(chunk, 1, count, target) != count)
            status = SI_CANT_WRITE;
    // fread returns 0 both at the end and on an error, and ferror tells the two apart. An earlier
    // write failure keeps its own status.
    if (status == OK && std::ferror(input) != 0)
        status = SI_CANT_OPEN_FILE;
    std::fclose(input);
    return status;
}

// Every check is made on the open descriptor, not on the path, so the file examined is the file
// that will be written even if the name is changed meanwhile. O_NOFOLLOW refuses a symbolic link
// as the last part of the path.
extern "C" int32_t SIopen_private(const char *path, int32_t append, FILE **stream)
{
    *stream = nullptr;
    if (path == nullptr || path[0] == '\0')
        return SI_CANT_OPEN_FILE;
    // Not blocking while opening, so that a FIFO without a reader is refused
    // by the checks below instead of hanging the open.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                                    (append != 0 ? O_APPEND : 0),
                          0600);
    if (fd < 0)
        return SI_CANT_OPEN_FILE;
    struct stat facts {};
    const int flags = ::fcntl(fd, F_GETFL);
    // The order matters: the file must be regular and owned by the effective user before anything
    // is changed. Truncation comes last, in place of O_TRUNC at the open, so a file refused by
    // these checks keeps its contents.
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_uid != ::geteuid() ||
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (append == 0 && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return SI_CANT_OPEN_FILE;
    }
    *stream = ::fdopen(fd, append != 0 ? "a" : "w");
    // A failed fdopen does not take over the descriptor, so it is closed here; after success it
    // belongs to the stream.
    if (*stream == nullptr) {
        ::close(fd);
        return SI_CANT_OPEN_FILE;
    }
    return OK;
}

// The standard streams are only flushed and stay usable. For other streams the pointer is dead
// after the call whatever the status, and a failure can mean that buffered output was not written.
extern "C" int32_t SIclose(FILE *stream)
{
    if (stream == nullptr)
        return OK;
    if (is_standard(stream))
        return std::fflush(stream) == 0 ? OK : SI_CANT_OPEN_FILE;
    return std::fclose(stream) == 0 ? OK : SI_CANT_OPEN_FILE;
}

extern "C" int32_t SIopen_unique(const LOCATION *beside, LOCATION *unique, FILE **stream)
{
    *stream = nullptr;
    const std::string target = beside->lo_string;
    const std::size_t slash = target.rfind('/');
    // Keeps the directory with its slash, so that a later rename stays within one file system:
    // "out/data.txt" gives "out/.zrtmpXXXXXX". A target without a slash gives a name in the
    // current directory.
    std::string pattern = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    pattern += ".zrtmpXXXXXX";
    if (pattern.size() >= LO_MAX_PATH)
        return SI_CANT_OPEN_FILE;
    std::string name = pattern;
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return SI_CANT_OPEN_FILE;
    // The file gets the permissions a newly created file would get.
    const mode_t mask = umask(0);
    umask(mask);
    // mkstemp creates the file with mode 0600, hence the explicit change: a mask of 022 gives
    // 0644. The mask can be read only by setting it, which is why it is set to 0 and put back at
    // once.
    fchmod(descriptor, 0666 & ~mask);
    *stream = fdopen(descriptor, "w");
    if (*stream == nullptr) {
        close(descriptor);
        unlink(name.c_str());
        return SI_CANT_OPEN_FILE;
    }
    LOfroms(LO_PATH_FILE, name.c_str(), unique);
    return OK;
}

extern "C" int32_t NMt_open(const char *mode, const char *prefix, const char *suffix,
                            LOCATION *location, FILE **stream)
{
    *stream = nullptr;
    if (mode == nullptr || (std::strcmp(mode, "w") != 0 && std::strcmp(mode, "w+") != 0))
        return SI_CANT_OPEN_FILE;
    LOCATION directory{};
    if (NMloc(LO_TEMP, LO_PATH, nullptr, &directory) != OK)
        return SI_CANT_OPEN_FILE;
    std::string name = directory.lo_string;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // mkstemps needs the length of what follows the six X's. Prefix "ab" and suffix "log" give
    // "abXXXXXX.log" with a tail of 4; a null suffix still leaves the dot, a tail of 1.
    const std::string tail = std::string(".") + (suffix != nullptr ? suffix : "");
    name += std::string(prefix != nullptr ? prefix : "") + "XXXXXX" + tail;
    if (name.size() >= LO_MAX_PATH)
        return SI_CANT_OPEN_FILE;
    // mkstemps makes the file with mode 0600 and O_EXCL.
    const int descriptor = mkstemps(name.data(), static_cast<int>(tail.size()));
    if (descriptor < 0)
        return SI_CANT_OPEN_FILE;
    *stream = fdopen(descriptor, mode);
    if (*stream == nullptr) {
        close(descriptor);
        unlink(name.c_str());
        return SI_CANT_OPEN_FILE;
    }
    LOfroms(LO_PATH_FILE, name.c_str(), location);
    return OK;
}

extern "C" int32_t SIinitfp(int32_t descriptor, const char *mode, FILE **stream)
{
    *stream = nullptr;
    // F_GETFD fails on a number that names no open descriptor. On success the stream owns the
    // descriptor, and closing the stream closes it too; on failure it stays with the caller.
    if (descriptor < 0 || mode == nullptr || fcntl(descriptor, F_GETFD) < 0)
        return SI_CANT_OPEN_FILE;
    *stream = fdopen(descriptor, mode);
    return *stream != nullptr ? OK : SI_CANT_OPEN_FILE;
}

// The C library allows setvbuf only before any other operation on the stream, so this belongs
// right after the open.
extern "C" void SIunbuf(FILE *stream)
{
    if (stream != nullptr)
        setvbuf(stream, nullptr, _IONBF, 0);
}

extern "C" int32_t SIterminal(FILE *stream)
{
    return stream != nullptr && isatty(fileno(stream)) ? 1 : 0;
}
