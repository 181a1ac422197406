/* What the unload's units share: allocation in the class list's area, the
 * interrupt hold and the output stream. */
#ifndef ODB_UNLOAD_UNLOAD_H
#define ODB_UNLOAD_UNLOAD_H

#include <odb_unload.h>

#include <odb/objmgr.h>
#include <portlayer/ex.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace uld {

/* A cleared block of area 1 through uld_AreaCtl, and its release. */
int32_t get_memory(std::size_t bytes, const char *label, void **block);
void free_memory(void *block);

/* A cleared block of area ULD_AREA under a label; 0 or the area's status. */
int32_t allocate(std::size_t bytes, const char *label, void **block);

/* Holds interrupts off for a scope. */
struct InterruptsHeld {
    InterruptsHeld() { EXinterrupt(EX_OFF); }
    ~InterruptsHeld() { EXinterrupt(EX_RESET); }
    InterruptsHeld(const InterruptsHeld &) = delete;
    InterruptsHeld &operator=(const InterruptsHeld &) = delete;
};

/* An open scan of the object database, closed when the scope ends on any
 * path, an unwinding raise among them. */
template <class Scan>
class OpenScan {
public:
    using Close = int32_t (*)(ODB_CB *, Scan *);
    explicit OpenScan(Close close) : close_(close) {}
    ~OpenScan() { if (scan_ != nullptr) close_(omt_getodbcb(), scan_); }
    OpenScan(const OpenScan &) = delete;
    OpenScan &operator=(const OpenScan &) = delete;
    Scan **out() { return &scan_; }
    Scan *get() const { return scan_; }

private:
    Close close_;
    Scan *scan_ = nullptr;
};

/* Creates `path` for this run only: open(flags | O_CREAT | O_EXCL |
 * O_NOFOLLOW | O_CLOEXEC, mode), then the mode set exactly. An existing
 * path gives `file_exists` (a regular file) or `path_exists` (anything
 * else), another failure `cannot`; each is recorded under `routine` with
 * the path. 0 with *fd open, or the message. */
struct Refusals {
    int32_t file_exists;
    int32_t path_exists;
    int32_t cannot;
};
int32_t create_exclusive(const char *path, int flags, unsigned mode, const Refusals &refusals, const char *routine,
                         int *fd);

/* The message of a failed write with `error` (errno), recorded under
 * `routine`: too large, device full, or the system's text "( %s )". */
int32_t write_failure(const char *routine, int error, bool with_text);

/* Writes all bytes to `fd`: 0 or write_failure's message. */
int32_t write_all(int fd, const void *bytes, std::size_t count, const char *routine);

/* Opens a file to copy for reading, without following a symbolic link:
 * 0 with *fd open and its size and permission bits, ULD_BODY_MISSING when
 * it does not exist, 0x121261 (access denied) or 0x121260 for another
 * open failure, 0x1213BA when it is no readable regular file, 0x121285
 * when it has 2^32 bytes or more; failures are recorded under `routine`
 * with the path. Copies the open file's bytes to `out` in pieces of 8192
 * (0x121269 when a read fails). */
constexpr int32_t ULD_BODY_MISSING = -1;
int32_t open_body(const char *path, const char *routine, int *fd, uint32_t *size, uint32_t *mode);
/* The checks of open_body on a file already open: a regular file of less
 * than 2^32 bytes; the file is closed when it fails them. */
int32_t check_body(const char *path, const char *routine, int *fd, uint32_t *size, uint32_t *mode);
int32_t copy_body(int in, int out, const char *routine);

/* The openat2 system call through which media bodies are opened; tests
 * replace it to act as a kernel that lacks it or filters it out. */
extern long (*openat2_call)(int directory, const char *path, void *how, std::size_t size);

/* Little-endian fields of a record being built. */
void put_u16(std::string &out, uint16_t value);
void put_u32(std::string &out, uint32_t value);
void put_text(std::string &out, const char *text, std::size_t width);

/* Closes an open output file without a report and goes back to standard
 * output; the marked position is forgotten. */
void drop_output();

/* Makes `stream` the output stream (tests give streams the unload cannot
 * open itself, such as a full device). */
void use_stream(std::FILE *stream);

}  // namespace uld

/* The growable text converters write into, reused across cells. */
struct ULD_BUFFER {
    std::string text;
};

#endif
