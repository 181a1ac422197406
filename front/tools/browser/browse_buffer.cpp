// The output browser's block: its 64 KB circular buffer of records, the
// spill file that takes the oldest records once the buffer is full and
// gives them back when the user pages to the top or the bottom, asking the
// tool for more output, and the browser's failure exit.
//
// The buffer always holds a consecutive run of records, oldest number to
// newest number; the spill file always holds records 1 to `spilled`; every
// record is in at least one of the two.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/pc.h>
#include <portlayer/sifile.h>

#include "base/run_time_calls.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "tools/browser/browser.h"

// Keeps a browser's records within a fixed block of memory and moves the display between their two
// ends. ZRUFadd_AddRec places a record behind the newest, and ZRUFffr_FirstRec makes room by
// dropping the oldest, first handing it to the spill if it is not there yet. Spilled text waits in
// `pending` until spill_flush, so a flush has to come before a reader starts. Going to the top
// reloads the buffer from record 1 and leaves the reader open; ZRUFmro_MoreOutput reads on from
// there until the buffer has caught up with `spilled`, and only then asks the tool.
struct BCB_SPILL {
    FILE *stream = nullptr;       // from NMt_open; only its descriptor is used
    int descriptor = -1;
    std::string name;             // for traces and messages; unlinked at creation
    long long end = 0;            // bytes written to the file
    std::string pending;          // written at the end, not yet in the file
    fe::browser::SpillState state = fe::browser::SpillState::appending;
    // Owned by the spill; null while records are being appended.
    fe::browser::SpillReader *reader = nullptr;
};

namespace fe::browser {
namespace {

// Pending text is written out once it reaches this size: with 32760 bytes waiting, a record of 7
// characters and its newline make 32768 and cause a write.
constexpr std::size_t kPendingLimit = 32768;

// A failure on the spill file: the process ends with its name and the
// system's status.
[[noreturn]] void spill_failed(BCB *bcb, int32_t message, int status)
{
    zrufBrExit(bcb, message, 2, bcb->spill->name.c_str(), &status);
}

void drop_reader(BCB_SPILL *spill)
{
    delete spill->reader;
    spill->reader = nullptr;
}

// Writes at a given offset, so the descriptor's own position plays no part. A short write is
// continued: if 4096 of 5000 bytes at 32768 are taken, the other 904 go to 36864. A result of 0
// counts as failure, since repeating it might never end.
bool write_all(int descriptor, const char *bytes, std::size_t count, long long at)
{
    while (count > 0) {
        const ssize_t put = ::pwrite(descriptor, bytes, count, at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
        at += put;
    }
    return true;
}

void no_trace(const char *, ...) {}

// Reads the spill file from its start into the buffer: every record with
// spilling allowed (the buffer ends with the last records), or until one
// does not fit, which becomes the read-ahead record.
void reload(BCB *bcb, int32_t mayspill)
{
    ZRUFclb_ClearBcb(bcb);
    spill_flush(bcb, E_FE0019_CLOSE);
    spill_read_from_start(bcb);
    char line[BCB_LINE_BUFFER];
    for (int32_t n = 1; n <= bcb->spilled; ++n) {
        spill_read(bcb, line);
        if (ZRUFadd_AddRec(bcb, line, mayspill) == 0) {
            // The reader is already past this record, so the copy is the only way to hand it out
            // next without starting the file again.
            std::free(bcb->read_ahead);
            bcb->read_ahead = strdup(line);
            if (bcb->read_ahead == nullptr)
                ZRUGbmaBadMemoryAllocation("ZRUFtop");
            BR_TRACE("ZRUFtop: record %d held as read-ahead\n", n);
            return;
        }
    }
}

}  // namespace

// Gives the next record without its newline: 1 for a record, 0 at the end of the file, -1 on a
// failure. `line` needs room for BCB_MAX_TEXT characters and the terminating null.
int SpillReader::next(char *line)
{
    for (;;) {
        const char *from = buffer_ + start_;
        const auto *newline = static_cast<const char *>(std::memchr(from, '\n', static_cast<std::size_t>(filled_ - start_)));
        if (newline != nullptr) {
            const auto length = static_cast<int32_t>(newline - from);
            if (length > BCB_MAX_TEXT)
                return -1;
            std::memcpy(line, from, static_cast<std::size_t>(length));
            line[length] = '\0';
            start_ += length + 1;
            return 1;
        }
        if (filled_ - start_ > BCB_MAX_TEXT)
            return -1;
        // Keep the unread part and read on behind it.
        std::memmove(buffer_, buffer_ + start_, static_cast<std::size_t>(filled_ - start_));
        // `offset_` is the file position of the buffer's first byte. With offset 0, 100 bytes
        // filled and 60 consumed, 40 bytes move to the front, the offset becomes 60 and the next
        // read starts at 60 + 40 = 100.
        offset_ += start_;
        filled_ -= start_;
        start_ = 0;
        ssize_t got;
        do
            got = ::pread(descriptor_, buffer_ + filled_, sizeof buffer_ - static_cast<std::size_t>(filled_),
                          offset_ + filled_);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return -1;
        // The end is regular only when nothing is left over; a last record without its newline is
        // a failure.
        if (got == 0)
            return filled_ == 0 ? 0 : -1;
        filled_ += static_cast<int32_t>(got);
    }
}

SpillState spill_state(const BCB *bcb) { return bcb->spill->state; }

const char *spill_name(const BCB *bcb) { return bcb->spill->name.c_str(); }

// The newline is the only mark between records in the file, so the text itself must not contain
// one, or it would be read back as two records.
void spill_write(BCB *bcb, const char *text, int32_t length)
{
    BCB_SPILL *spill = bcb->spill;
    spill->pending.append(text, static_cast<std::size_t>(length));
    spill->pending.push_back('\n');
    if (spill->pending.size() >= kPendingLimit)
        spill_flush(bcb, E_FE001E_OPEN_WRITE);
}

// Does not return when the write fails; `failure` is the message the process then ends with. `end`
// moves on only after the whole text is written.
void spill_flush(BCB *bcb, int32_t failure)
{
    BCB_SPILL *spill = bcb->spill;
    if (spill->pending.empty())
        return;
    if (!write_all(spill->descriptor, spill->pending.data(), spill->pending.size(), spill->end))
        spill_failed(bcb, failure, errno);
    spill->end += static_cast<long long>(spill->pending.size());
    spill->pending.clear();
}

// The reader sees only what is in the file, so callers flush the pending text first.
void spill_read_from_start(BCB *bcb)
{
    BR_TRACE("ZRUFspill: reading '%s' from its start\n", bcb->spill->name.c_str());
    drop_reader(bcb->spill);
    bcb->spill->reader = new SpillReader(bcb->spill->descriptor);
    bcb->spill->state = SpillState::reading;
}

// Callers count against `spilled` and ask only for records that must be there, so even a regular
// end of the file is fatal here.
void spill_read(BCB *bcb, char *line)
{
    BCB_SPILL *spill = bcb->spill;
    if (spill->reader == nullptr || spill->reader->next(line) != 1)
        spill_failed(bcb, E_FE001A_SPILL_READ, errno);
    BR_TRACE("ZRUFspill: read record '%s'\n", line);
}

// Nothing has to be repositioned, because writes go to `end` whatever has been read.
void spill_append_again(BCB *bcb, int32_t)
{
    BR_TRACE("ZRUFspill: appending to '%s' again\n", bcb->spill->name.c_str());
    drop_reader(bcb->spill);
    bcb->spill->state = SpillState::appending;
}

// A reader with a position of its own, starting at record 1, so a copy does not disturb paging.
// Records still pending or only in the buffer are not seen by it.
SpillReader spill_copy_reader(const BCB *bcb) { return SpillReader(bcb->spill->descriptor); }

void move_to_top(BCB *bcb)
{
    BR_TRACE("ZRUFtop: entering\n");
    if (bcb->oldest_number == 1) {
        bcb->top_number = 1;
        bcb->top = bcb->oldest;
        return;
    }
    // Records that are only in the buffer must reach the file before reload clears the buffer, or
    // they would be lost.
    ZRUFfsh_Flush(bcb);
    reload(bcb, 0);
    BR_TRACE("ZRUFtop: records %d to %d in the buffer\n", bcb->oldest_number, bcb->newest_number);
}

}  // namespace fe::browser

using namespace fe::browser;

namespace {

// One pointer for the whole process, not one for each BCB.
void *on_output = nullptr;

}  // namespace

extern "C" {

BCB *ZRUFint_Init(const char *inputfile, const char *title)
{
    BR_TRACE("ZRUFint_Init: entering\n");
    // The zeroed block matters: ZRUFdone tests `spill` and `input` for null, and `spilled` has to
    // start at 0.
    auto *bcb = static_cast<BCB *>(std::calloc(1, sizeof(BCB)));
    if (bcb == nullptr)
        return nullptr;
    FT_TERMINFO terminal{};
    FTterminfo(&terminal);
    bcb->rows = terminal.lines - 2;
    bcb->columns = terminal.columns;
    const MT_HOOKS hooks{put_browser_menu, FDdmpmsg, ZRUFmro_MoreOutput, FDdmpcur,
                         zruftfdDiagFunc != nullptr ? zruftfdDiagFunc : no_trace};
    if (MTinit(&hooks, title) != 0)
        return nullptr;
    bcb->buffer_start = static_cast<char *>(std::calloc(1, BCB_BUFFER_SIZE));
    if (bcb->buffer_start == nullptr)
        return nullptr;
    bcb->buffer_size = BCB_BUFFER_SIZE;
    bcb->buffer_end = bcb->buffer_start + BCB_BUFFER_SIZE;

    LOCATION location{};
    FILE *stream = nullptr;
    int32_t status = NMt_open("w+", "fs", "out", &location, &stream);
    if (status != OK) {
        ZRUGerr(E_FE0024_NO_SPILL_FILE, UG_ERR_ERROR, 1, &status);
        return nullptr;
    }
    // The file is reached through its descriptor only: no name of it is
    // left for anyone to find, and nothing is left behind however the
    // program ends.
    ::unlink(location.lo_string);
    bcb->spill = new BCB_SPILL;
    bcb->spill->stream = stream;
    bcb->spill->descriptor = fileno(stream);
    bcb->spill->name = location.lo_string;
    BR_TRACE("ZRUFint_Init: spill file '%s'\n", location.lo_string);
    ZRUFclb_ClearBcb(bcb);

    if (inputfile != nullptr && inputfile[0] != '\0') {
        std::snprintf(bcb->input_name, sizeof bcb->input_name, "%s", inputfile);
        LOCATION input{};
        // An input file that cannot be opened does not fail the start; the block is still returned
        // and the reason stays in `input_status`.
        bcb->input_status = LOfroms(LO_PATH_FILE, bcb->input_name, &input);
        if (bcb->input_status == OK)
            bcb->input_status = SIfopen(&input, "r", SI_TXT, 512, &bcb->input);
        bcb->without_input = 0;
    } else {
        bcb->without_input = 1;
    }
    bcb->query_running = 0;
    // While this is 1, ZRUFmro_MoreOutput does not call the tool.
    bcb->output_complete = 1;
    return bcb;
}

// Returns 1 when the record is stored. With `mayspill` 0 it returns 0, changing nothing, as soon
// as the record would need a wrap or the oldest record's place.
int32_t ZRUFadd_AddRec(BCB *bcb, const char *text, int32_t mayspill)
{
    // Looking one character past the limit is enough to tell that a text is too long.
    int32_t length = static_cast<int32_t>(strnlen(text, BCB_MAX_TEXT + 1));
    if (length > BCB_MAX_TEXT) {
        BR_TRACE("ZRUFadd_AddRec: record cut to %d characters\n", BCB_MAX_TEXT);
        length = BCB_MAX_TEXT;
    }
    const int32_t size = record_size(length);
    BR_TRACE("ZRUFadd_AddRec: adding %d byte record '%.*s'\n", size, static_cast<int>(length), text);
    char *place;
    if (bcb->records_added == 0) {
        place = bcb->buffer_start;
        bcb->oldest = bcb->newest = bcb->top = place;
        // Numbering restarts at 1 after a clear, so a reload has to feed the records from the
        // first one on.
        bcb->oldest_number = bcb->top_number = 1;
        bcb->newest_number = 0;
        bcb->first_column = 1;
        bcb->longest = length;
        set_link(place, 0, kNoLink);
        set_link(place, 1, kNoLink);
    } else {
        place = bcb->newest + record_size(record_length(bcb->newest));
        const auto oldest_inside = [&] { return bcb->oldest >= place && bcb->oldest < place + size; };
        if (mayspill == 0) {
            if (oldest_inside() || place + size >= bcb->buffer_end)
                return 0;
        } else {
            // The oldest records between here and the buffer's end must go before the wrap below.
            // They leave in number order, and once they are gone the oldest record is at the start
            // of the buffer, where the second loop finds it.
            while (oldest_inside())
                ZRUFffr_FirstRec(bcb);
            if (place + size >= bcb->buffer_end) {
                place = bcb->buffer_start;
                while (oldest_inside())
                    ZRUFffr_FirstRec(bcb);
            }
        }
        set_link(place, 0, kNoLink);
        // Links are offsets from the start of the buffer, link 0 to the next record and link 1 to
        // the previous one. Both are set while `newest` still names the previous record.
        set_link(place, 1, static_cast<int32_t>(bcb->newest - bcb->buffer_start));
        set_link(bcb->newest, 0, static_cast<int32_t>(place - bcb->buffer_start));
    }
    // The length takes 16 bits behind the two links, so BCB_MAX_TEXT must stay below 32768.
    const auto stored = static_cast<int16_t>(length);
    std::memcpy(place + 8, &stored, sizeof stored);
    std::memcpy(record_text(place), text, static_cast<std::size_t>(length));
    record_text(place)[length] = '\0';
    bcb->newest = place;
    if (length > bcb->longest)
        bcb->longest = length;
    ++bcb->records_added;
    ++bcb->newest_number;
    return 1;
}

// Needs a second record in the buffer, since the one behind the oldest becomes the new oldest.
void ZRUFffr_FirstRec(BCB *bcb)
{
    // A record read back from the file is dropped without being written again: with 40 spilled,
    // record 12 just goes, while record 41 is appended and `spilled` becomes 41.
    if (bcb->oldest_number > bcb->spilled) {
        BR_TRACE("ZRUFffr_FirstRec: spilling record %d\n", bcb->oldest_number);
        spill_write(bcb, record_text(bcb->oldest), record_length(bcb->oldest));
        ++bcb->spilled;
    }
    char *next = next_record(bcb, bcb->oldest);
    set_link(next, 1, kNoLink);
    bcb->oldest = next;
    ++bcb->oldest_number;
    // The top may have been the record just dropped, so it moves to the oldest one left.
    bcb->top = bcb->oldest;
    bcb->top_number = bcb->oldest_number;
}

// Copies to the file the records it lacks, in number order, and leaves the buffer as it is.
// Afterwards the file holds every record up to the newest.
void ZRUFfsh_Flush(BCB *bcb)
{
    BR_TRACE("ZRUFfsh_Flush: entering\n");
    if (bcb->records_added > 0) {
        int32_t number = bcb->oldest_number;
        for (char *record = bcb->oldest; record != nullptr; record = next_record(bcb, record), ++number) {
            if (number <= bcb->spilled)
                continue;
            BR_TRACE("ZRUFfsh_Flush: writing record %d\n", number);
            spill_write(bcb, record_text(record), record_length(record));
            ++bcb->spilled;
        }
    }
    spill_flush(bcb, E_FE001E_OPEN_WRITE);
}

// `spilled` is kept, because it still tells how many records the file can give back. The
// read-ahead record is kept too and is the caller's to free.
void ZRUFclb_ClearBcb(BCB *bcb)
{
    bcb->records_added = 0;
    bcb->oldest = bcb->newest = bcb->top = nullptr;
    bcb->oldest_number = bcb->newest_number = bcb->top_number = 0;
    bcb->first_column = 0;
}

// Adds up to `rows` records from the file, or all that are left when `rows` is 0, then turns to
// the tool. `rows_added` counts only what the tool delivers.
int32_t ZRUFmro_MoreOutput(BCB *bcb, int32_t rows, void *argument)
{
    BR_TRACE("ZRUFmro_MoreOutput: %d rows wanted\n", rows);
    bcb->rows_added = 0;
    int32_t taken = 0;
    const auto wanted = [&] { return rows == 0 || taken < rows; };
    char line[BCB_LINE_BUFFER];
    while (bcb->spilled > bcb->newest_number && wanted()) {
        // The held record comes before the reader's next one. After a reload that kept records 1
        // to 300 of 500, 301 is held and the reader stands at 302.
        if (bcb->read_ahead != nullptr) {
            std::snprintf(line, sizeof line, "%s", bcb->read_ahead);
            std::free(bcb->read_ahead);
            bcb->read_ahead = nullptr;
        } else {
            spill_read(bcb, line);
        }
        // Making room writes nothing to the file here, since the records dropped have numbers that
        // are already spilled.
        ZRUFadd_AddRec(bcb, line, 1);
        ++taken;
        if (bcb->newest_number == bcb->spilled) {
            spill_append_again(bcb, E_FE001B_SPILL_APPEND);
            break;
        }
    }
    int32_t count = 0;
    if (bcb->more_output == nullptr)
        return wanted() ? 0 : 1;
    // Once the tool has said that no more output will come it is not asked
    // again.
    while (wanted() && bcb->output_complete == 0) {
        count = 0;
        char buffer[BCB_LINE_BUFFER];
        if (bcb->more_output(bcb, buffer, BCB_LINE_BUFFER, argument, &count) < 0 || count <= 0)
            break;
        bcb->rows_added += count;
        taken += count;
    }
    // Only a negative count from the tool's last call gives 0; an end of output gives 1.
    return count < 0 ? 0 : 1;
}

void ZRUFbot_Bottom(BCB *bcb)
{
    BR_TRACE("ZRUFbot_Bottom: entering\n");
    if (bcb->spilled > bcb->newest_number) {
        // The whole file is read again below, so a held record left here would later be added a
        // second time.
        std::free(bcb->read_ahead);
        bcb->read_ahead = nullptr;
        const int32_t spilled = bcb->spilled;
        ZRUFclb_ClearBcb(bcb);
        spill_flush(bcb, E_FE0019_CLOSE);
        spill_read_from_start(bcb);
        char line[BCB_LINE_BUFFER];
        for (int32_t n = 1; n <= spilled; ++n) {
            spill_read(bcb, line);
            // Each add may push out the oldest records, so the buffer ends up with the last ones,
            // numbered as before.
            ZRUFadd_AddRec(bcb, line, 1);
        }
        spill_append_again(bcb, E_FE001B_SPILL_APPEND);
    }
    bcb->top = bcb->newest;
    bcb->top_number = bcb->newest_number;
    // Steps back until one screen is left below the top. On 24 lines `rows` is 22 and k starts at
    // 19, giving 18 steps: with record 100 the newest, the top becomes 82. An empty buffer has
    // both numbers 0 and takes no step.
    for (int32_t k = bcb->rows - 3; k - 1 > 0 && bcb->top_number != bcb->oldest_number; --k) {
        char *previous = previous_record(bcb, bcb->top);
        if (previous == nullptr)
            break;
        bcb->top = previous;
        --bcb->top_number;
    }
}

// Accepts null. A query still delivering output is broken off, and closing the stream also gives
// up the unlinked spill file; the block must not be used afterwards.
void ZRUFdone(BCB *bcb)
{
    if (bcb == nullptr)
        return;
    BR_TRACE("ZRUFdone: entering\n");
    if (bcb->input != nullptr)
        SIclose(bcb->input);
    if (bcb->without_input != 0 && bcb->query_running != 0 && bcb->output_complete == 0 &&
        fe::run_time_loaded())
        ZRbreak();
    if (bcb->spill != nullptr) {
        delete bcb->spill->reader;
        std::fclose(bcb->spill->stream);
        delete bcb->spill;
    }
    std::free(bcb->read_ahead);
    std::free(bcb->buffer_start);
    std::free(bcb);
}

// The arguments are passed as pointers, `count` of them, and the formatted text goes on to
// ZRUFpan_Panic.
void zrufBrExit(BCB *bcb, int32_t message, int32_t count, const void *argument1, const void *argument2)
{
    char text[1000];
    ZRUGfmt(text, sizeof text, ERget(message), count, argument1, argument2);
    ZRUFpan_Panic(bcb, text);
}

// Ends the process with status 1. `bcb` may be null, in which case no query is broken off.
void ZRUFpan_Panic(BCB *bcb, const char *text)
{
    if (bcb != nullptr && bcb->query_running != 0 && bcb->output_complete == 0 && fe::run_time_loaded())
        ZRbreak();
    FEexits("");
    char shown[1200];
    ZRUGfmt(shown, sizeof shown, ERget(E_FE001C_BROWSER_FAILED), 1, text);
    std::printf("%s\n", shown);
    std::fflush(stdout);
    PCexit(1);
}

// Returns the pointer just set, not the one it replaces.
void *ZRUFoosOnOutputSet(void *pointer)
{
    on_output = pointer;
    return on_output;
}

void *ZRUFoogOnOutputGet(void) { return on_output; }

}  // extern "C"
