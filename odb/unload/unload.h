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
