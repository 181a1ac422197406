/* The text unload file's output: creating the file without following or
 * replacing anything at its path, writing texts with CR LF line ends,
 * delimiters, and rewriting a fixed-width text at a marked position. Every
 * write failure becomes a message recorded under the writing routine. */
#include "unload.h"

#include <odb/utillib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE *output_file = nullptr;   // null: standard output
// -1 means no position is marked; whatever changes or closes the stream resets it, because an
// offset is meaningful only in the stream it was taken from.
long marked_position = -1;
std::string line_buffer;            // reused for every value

std::FILE *stream()
{
    return output_file != nullptr ? output_file : stdout;
}

int32_t write_bytes(std::string_view bytes, const char *routine, bool with_text)
{
    if (bytes.empty()) return 0;
    // Cleared first so that a short write reports its own error and not one left over from an
    // earlier call.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream()) != bytes.size())
        return uld::write_failure(routine, errno, with_text);
    return 0;
}

}  // namespace

namespace uld {

// EFBIG and ENOSPC have messages of their own, whatever with_text says; with_text only decides
// whether other errors carry the system's wording as a detail.
int32_t write_failure(const char *routine, int error, bool with_text)
{
    ODB_CB *cb = omt_getodbcb();
    if (error == EFBIG) return odb_StatusLog(cb, ULD_FILE_TOO_LARGE, routine, ODB_KIND_END);
    if (error == ENOSPC) return odb_StatusLog(cb, ULD_DISK_FULL, routine, ODB_KIND_END);
    if (!with_text) return odb_StatusLog(cb, ULD_WRITE_FAILED, routine, ODB_KIND_END);
    const std::string text = std::string("( ") + std::strerror(error) + " )";
    return odb_StatusLog(cb, ULD_WRITE_FAILED, routine, ODB_KIND_DETAIL, text.c_str(), ODB_KIND_END);
}

// A write may take only part of the bytes: with count 10 and 4 written, the next round starts at
// offset 4 with 6 left. An interrupted call is repeated, and a write of 0 bytes is reported as a
// full disk, which also keeps the loop from spinning.
int32_t write_all(int fd, const void *bytes, std::size_t count, const char *routine)
{
    const char *at = static_cast<const char *>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, at, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return write_failure(routine, written < 0 ? errno : ENOSPC, true);
        at += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

// On success the caller owns *fd; on every failure *fd is -1.
int32_t create_exclusive(const char *path, int flags, unsigned mode, const Refusals &refusals, const char *routine,
                         int *fd)
{
    ODB_CB *cb = omt_getodbcb();
    *fd = -1;
    if (path == nullptr) return odb_StatusLog(cb, refusals.cannot, routine, ODB_KIND_END);
    const int opened = open(path, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (opened < 0) {
        struct stat status;
        int32_t message = refusals.cannot;
        // lstat looks at the entry itself, so a symbolic link gets path_exists even when it points
        // to a regular file.
        if (errno == EEXIST && lstat(path, &status) == 0)
            message = S_ISREG(status.st_mode) ? refusals.file_exists : refusals.path_exists;
        return odb_StatusLog(cb, message, routine, ODB_KIND_PATH, path, ODB_KIND_END);
    }
    // The umask can take bits away from the mode given to open, so the exact mode is set here. If
    // that fails, the file just created is removed again.
    if (fchmod(opened, mode) != 0) {
        close(opened);
        unlink(path);
        return odb_StatusLog(cb, refusals.cannot, routine, ODB_KIND_PATH, path, ODB_KIND_END);
    }
    *fd = opened;
    return 0;
}

// The result of fclose is ignored, so this suits abandoned output; uld_CloseFile is the close that
// reports errors. Standard output is never closed.
void drop_output()
{
    if (output_file != nullptr) std::fclose(output_file);
    output_file = nullptr;
    marked_position = -1;
}

// The previous stream is not closed here. The new one will be closed by drop_output or
// uld_CloseFile; null selects standard output.
void use_stream(std::FILE *file)
{
    output_file = file;
    marked_position = -1;
}

}  // namespace uld

extern "C" int32_t uld_OpenFile(const char *path)
{
    ODB_CB *cb = omt_getodbcb();
    int fd = -1;
    if (int32_t status = uld::create_exclusive(path, O_WRONLY, 0600,
                                               {ULD_FILE_EXISTS, ULD_PATH_EXISTS, ULD_NOT_CREATED}, "uld_OpenFile", &fd))
        return status;
    // undo_run deletes the output path only when this is set, so a file that was already there
    // survives a refused open.
    uld_mkClsFile = 1;
    std::FILE *file = fdopen(fd, "w");
    if (file == nullptr) {
        close(fd);
        return odb_StatusLog(cb, ULD_NOT_CREATED, "uld_OpenFile", ODB_KIND_PATH, path, ODB_KIND_END);
    }
    // The earlier stream is given up only once the new one is ready.
    uld::drop_output();
    output_file = file;
    return 0;
}

extern "C" int32_t uld_CloseFile(void)
{
    if (output_file == nullptr) return 0;
    errno = 0;
    // Buffered bytes may reach the disk only now, so a full disk can first show here. The stream
    // is gone even when fclose fails, hence the pointer is cleared either way.
    const int failed = std::fclose(output_file);
    output_file = nullptr;
    marked_position = -1;
    return failed != 0 ? uld::write_failure("uld_CloseFile", errno, true) : 0;
}

extern "C" int32_t uld_PutValue(const char *text)
{
    if (text == nullptr) return 0;
    line_buffer.clear();
    for (const char *c = text; *c != '\0'; ++c) {
        // "a\nb" goes out as the four bytes a, CR, LF, b.
        if (*c == '\n') line_buffer += '\r';
        line_buffer += *c;
    }
    return write_bytes(line_buffer, "uld_PutValue", true);
}

// Only the first character counts: ", " writes a single comma.
extern "C" int32_t uld_PutDelimiter(const char *delimiter)
{
    if (delimiter == nullptr || delimiter[0] == '\0') return 0;
    const std::string_view bytes = delimiter[0] == '\n' ? std::string_view("\r\n", 2)
                                                        : std::string_view(delimiter, 1);
    return write_bytes(bytes, "uld_PutDelimiter", false);
}

extern "C" int32_t uld_MarkFilePosition(void)
{
    // On a stream that cannot seek, ftell gives -1; the failure surfaces later, in
    // uld_WriteFilePosition.
    marked_position = std::ftell(stream());
    return 0;
}

// Bytes are overwritten, not inserted, so the text must be as long as the one at the mark,
// counting the CR added before each LF. The mark stays valid for another rewrite.
extern "C" int32_t uld_WriteFilePosition(const char *text)
{
    std::FILE *file = stream();
    errno = 0;
    if (marked_position < 0 || std::fseek(file, marked_position, SEEK_SET) != 0)
        return uld::write_failure("uld_WriteFilePosition", errno == 0 ? ESPIPE : errno, true);
    const int32_t status = uld_PutValue(text);
    // Later output must continue at the end, so this seek is made even after a failed write, whose
    // status takes precedence.
    if (std::fseek(file, 0, SEEK_END) != 0 && status == 0)
        return uld::write_failure("uld_WriteFilePosition", errno, true);
    return status;
}
