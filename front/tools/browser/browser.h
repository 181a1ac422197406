// What the output browser's units share: the record layout of the block's
// buffer, the spill file's reading and writing, the trace macro and the
// internal routines of the buffer.
//
// A record in the buffer: the next and the previous record as 32-bit
// offsets from the buffer's start (-1: none), the text length (16 bits)
// and the text with its terminating zero byte; it takes (length + 14)
// rounded down to a multiple of 4 bytes and starts on a 4-byte boundary.
//
// The spill file is made once per block, unlinked at once and kept open;
// its states (appending at the end, reading from a record on) are
// positions on that one descriptor, and the copy reader of save and print
// is a second, independent position.
#ifndef FRONT_TOOLS_BROWSER_BROWSER_H
#define FRONT_TOOLS_BROWSER_BROWSER_H

#include <cstdint>
#include <cstring>

#include "fe_tools.h"
#include "forms_control.h"

// Calls the trace hook when one is set.
#define BR_TRACE(...)                         \
    do {                                      \
        if (zruftfdDiagFunc != nullptr)       \
            zruftfdDiagFunc(__VA_ARGS__);     \
    } while (0)

namespace fe::browser {

constexpr int32_t kHeader = 10;
constexpr int32_t kNoLink = -1;

inline int32_t record_size(int32_t length) { return (length + 14) & ~3; }

inline int32_t link_at(const char *record, int32_t which)
{
    int32_t value;
    std::memcpy(&value, record + 4 * which, sizeof value);
    return value;
}
inline void set_link(char *record, int32_t which, int32_t value) { std::memcpy(record + 4 * which, &value, sizeof value); }
inline int32_t record_length(const char *record)
{
    int16_t value;
    std::memcpy(&value, record + 8, sizeof value);
    return value;
}
inline char *record_text(char *record) { return record + kHeader; }

inline char *record_from(const BCB *bcb, int32_t offset)
{
    return offset == kNoLink ? nullptr : bcb->buffer_start + offset;
}
inline char *next_record(const BCB *bcb, const char *record) { return record_from(bcb, link_at(record, 0)); }
inline char *previous_record(const BCB *bcb, const char *record) { return record_from(bcb, link_at(record, 1)); }

// The spill file's descriptor and positions.
enum class SpillState { appending, reading };

// A reading position on the spill file: lines, read through a buffer of
// its own.
class SpillReader {
public:
    explicit SpillReader(int descriptor) : descriptor_(descriptor) {}
    // The next line without its newline into `line` (BCB_LINE_BUFFER bytes):
    // 1, 0 at the end of the file, -1 when the file cannot be read or a line
    // is longer than a record.
    int next(char *line);

private:
    int descriptor_;
    long long offset_ = 0;      // of buffer_[0] in the file
    int32_t start_ = 0;         // first unread byte of buffer_
    int32_t filled_ = 0;
    char buffer_[2 * BCB_LINE_BUFFER];
};

// The reading stream of the spill file (after moving to the top) or its
// appending state; the copy reader of save and print.
SpillState spill_state(const BCB *bcb);
void spill_write(BCB *bcb, const char *text, int32_t length);
void spill_flush(BCB *bcb, int32_t failure);
void spill_read_from_start(BCB *bcb);
// The next spilled line into `line`; a failure or a missing line ends the
// process.
void spill_read(BCB *bcb, char *line);
void spill_append_again(BCB *bcb, int32_t failure);
SpillReader spill_copy_reader(const BCB *bcb);
const char *spill_name(const BCB *bcb);

// The browser's menu routine: its frs keys, then the menu line.
void put_browser_menu(MENUHDR *menu);

// Makes record 1 the top (the top routine).
void move_to_top(BCB *bcb);

}  // namespace fe::browser

extern "C" {

// Moves the oldest record out of the buffer, into the spill file first
// when it is not there yet.
void ZRUFffr_FirstRec(BCB *bcb);

}

#endif
