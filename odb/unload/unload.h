/* State shared by the unload's units: the paths of the run, the output
 * stream, and allocation in the class list's area. */
#ifndef ODB_UNLOAD_UNLOAD_H
#define ODB_UNLOAD_UNLOAD_H

#include <odb_unload.h>

#include <odb/objmgr.h>

#include <cstddef>
#include <cstdio>

namespace uld {

/* The caller's argv strings of this run, by reference; null when not given. */
struct Paths {
    const char *output = nullptr;
    const char *library = nullptr;
    const char *media = nullptr;
    const char *media_family = nullptr;
};
Paths &paths();

/* A cleared block of area ULD_AREA under a label; 0 or the area's status. */
int32_t allocate(std::size_t bytes, const char *label, void **block);

/* Closes an open output file without a report and goes back to standard
 * output; the marked position is forgotten. */
void drop_output();

/* Makes `stream` the output stream (tests give streams the unload cannot
 * open itself, such as a full device). */
void use_stream(std::FILE *stream);

}  // namespace uld

#endif
