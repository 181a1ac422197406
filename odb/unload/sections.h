/* What the table engine gives the section routines: writing a record,
 * comment lines and format lines, the current set's heads, and the names
 * the entry registers. */
#ifndef ODB_UNLOAD_SECTIONS_H
#define ODB_UNLOAD_SECTIONS_H

#include "unload.h"

namespace uld {

/* The (id, name) pairs of the sections and cell types. */
const ULD_NAMEPAIR *section_names();
const ULD_NAMEPAIR *cell_names();

/* Writes the cells of a head as one record: 0 or the failure, reported. */
int32_t write_record(ULD_HEAD &head);

/* Writes a comment text, every LF as CR LF; and a title followed by a
 * head's format line. 0 or the failure, reported. */
int32_t put_comment(const char *text);
int32_t put_comment_block(const char *title, const ULD_HEAD &head);

/* The head of a section in the registered set, or null. */
ULD_HEAD *section(int32_t id);

/* The unload time of a run that writes a library file, taken once before
 * the text file is written: the version line and the library file's
 * header show the same seconds, whether or not a version line is written. */
void take_unload_time();
int32_t unload_time();

}  // namespace uld

#endif
