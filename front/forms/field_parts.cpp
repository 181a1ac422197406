// The shared reach of the form layer into fields and cells (see
// field_parts.h).
#include "forms/field_parts.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include <portlayer/pc.h>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "fe_errors.h"
#include "fe_session.h"

#pragma weak syserr

namespace fd {

TFCOLUMN *column_at(const TABLEFLD *table, int32_t column)
{
    if (table == nullptr || table->tfflds == nullptr || column < 0 || column >= table->tfcols)
        return nullptr;
    return table->tfflds[column];
}

// Cells lie row by row: with 4 columns, row 2 and column 1 give 2 * 4 + 1 = 9. The same index
// serves tfvalues and tfflags, and -1 marks a position outside the table.
int32_t cell_index(const TABLEFLD *table, int32_t row, int32_t column)
{
    if (table == nullptr || row < 0 || row >= table->tfrows || column < 0 ||
        column >= table->tfcols)
        return -1;
    return row * table->tfcols + column;
}

FLDVALUE *cell_value(const TABLEFLD *table, int32_t row, int32_t column)
{
    const int32_t cell = cell_index(table, row, column);
    return cell < 0 || table->tfvalues == nullptr ? nullptr : &table->tfvalues[cell];
}

int32_t *cell_flags(const TABLEFLD *table, int32_t row, int32_t column)
{
    const int32_t cell = cell_index(table, row, column);
    return cell < 0 || table->tfflags == nullptr ? nullptr : &table->tfflags[cell];
}

int32_t display_count(const FLDVALUE *value)
{
    if (value == nullptr || value->fldisp == nullptr || value->fldisp->db_data == nullptr)
        return 0;
    uint16_t count = 0;
    // The count is copied out bytewise, so the buffer needs no particular alignment for a 16-bit
    // read.
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    return count;
}

// Stores only the low 16 bits and does not check the buffer's size, so the caller must keep count
// between 0 and display_capacity; 65536 would be stored as 0.
void set_display_count(FLDVALUE *value, int32_t count)
{
    if (value == nullptr || value->fldisp == nullptr || value->fldisp->db_data == nullptr)
        return;
    const auto stored = static_cast<uint16_t>(count);
    std::memcpy(value->fldisp->db_data, &stored, sizeof stored);
}

int32_t display_capacity(const FLDVALUE *value)
{
    if (value == nullptr || value->fldisp == nullptr || value->fldisp->db_data == nullptr)
        return 0;
    // The first 2 bytes hold the count, so a buffer of 12 bytes has room for 10 characters.
    // Lengths of 2 or less give 0, never a negative capacity.
    return value->fldisp->db_length > 2 ? value->fldisp->db_length - 2 : 0;
}

// The table argument must agree with the entry's tag; a mismatch, a null entry or a position
// outside the table returns the default Parts, which callers detect by a null header or value.
Parts parts_of(FIELD *entry, int32_t table, int32_t column, int32_t row)
{
    Parts parts;
    if (entry == nullptr)
        return parts;
    if (entry->fltag == FD_TABLE && table != 0) {
        TABLEFLD *tf = entry->fld_var.fltblfld;
        TFCOLUMN *col = column_at(tf, column);
        int32_t *flags = cell_flags(tf, row, column);
        // Non-null flags also prove that row and column are in range. The value can still be null
        // if the table has no tfvalues, so callers test it separately.
        if (col == nullptr || flags == nullptr)
            return parts;
        // Header and type are shared by the whole column, while value and flags belong to this one
        // cell.
        parts = {&col->flhdr, &col->fltype, cell_value(tf, row, column), flags};
    } else if (entry->fltag == FD_REGULAR && table == 0 && entry->fld_var.flregfld != nullptr) {
        SIMPLEFLD *field = entry->fld_var.flregfld;
        // A simple field has no separate flag word: flags points at the header's own fldflags, so
        // a write through it changes the header.
        parts = {&field->flhdr, &field->fltype, &field->flval, &field->flhdr.fldflags};
    }
    return parts;
}

Parts parts_of(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
               int32_t row)
{
    return parts_of(FDfldofmd(frame, index, mode), table, column, row);
}

// Looks for the entry by address, in the updatable list first. On false, index and mode are left
// untouched.
bool position_of(const FRAME *frame, const FIELD *entry, int32_t *index, int32_t *mode)
{
    if (frame == nullptr || entry == nullptr)
        return false;
    for (int32_t m : {1, 0}) {
        FIELD *const *list = m == 1 ? frame->frfld : frame->frnsfld;
        const int32_t count = m == 1 ? frame->frfldno : frame->frnsno;
        for (int32_t i = 0; list != nullptr && i < count; ++i)
            if (list[i] == entry) {
                *index = i;
                *mode = m;
                return true;
            }
    }
    return false;
}

// The target needs room for FD_NAME_MAX characters and the terminator. Longer names are cut, a
// null name is stored as empty, and the case is kept as given.
void copy_name(char *stored, const char *name)
{
    std::size_t length = 0;
    while (name != nullptr && length < FD_NAME_MAX && name[length] != '\0')
        ++length;
    if (length > 0)
        std::memcpy(stored, name, length);
    stored[length] = '\0';
}

// Works in two passes: fmt_areasize measures the text, then fmt_setfmt builds the format in an
// area of that size allocated under tag. Null means the text was missing or rejected; a failed
// allocation is reported under the routine's name instead.
FMT *parsed_format(const char *text, FE_TAG tag, const char *routine)
{
    if (text == nullptr)
        return nullptr;
    ADF_CB *cb = session();
    std::string copy(text);
    int32_t size = 0;
    if (fmt_areasize(cb, copy.data(), &size) != E_DB_OK || size <= 0)
        return nullptr;
    void *area = FEreqmem(tag, static_cast<uint32_t>(size), 1, nullptr);
    if (area == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    FMT *format = nullptr;
    if (fmt_setfmt(cb, copy.data(), area, &format, nullptr) != E_DB_OK)
        return nullptr;
    return format;
}

const char *frame_name(const FRAME *frame) { return frame == nullptr ? "" : frame->frname; }

ADF_CB *session()
{
    // Only a non-null answer is kept for good; while FEadfcb returns null, each call asks again.
    static ADF_CB *cb = FEadfcb();
    return cb != nullptr ? cb : (cb = FEadfcb());
}

TraversalFrame::TraversalFrame(FRAME *frame, int32_t mode)
    : previous_frame_(FDFTsetiofrm(frame)), previous_mode_(FDFTsmode(mode))
{
}

TraversalFrame::~TraversalFrame()
{
    // Puts back what the constructor replaced, so nested objects must end in the reverse order of
    // their creation.
    FDFTsmode(previous_mode_);
    FDFTsetiofrm(previous_frame_);
}

HiddenErrors::HiddenErrors()
{
    // Swaps in the catching handler and remembers the old one for the destructor. Without ZRseterr
    // in the program, both do nothing.
    if (ZRseterr != nullptr)
        previous_ = ZRseterr(ZRFDdecDerErrCatcher);
}

HiddenErrors::~HiddenErrors()
{
    if (ZRseterr != nullptr)
        ZRseterr(previous_);
}

// Returns only with a frame found; otherwise it reports the table and ends the process, so callers
// need not test the result.
void frame_of_table(TABLEFLD *table, FRAME **frame, int32_t *index)
{
    FDftbl(table, frame, index);
    if (*frame != nullptr)
        return;
    ZRFDerror(E_FD1FB8_TABLE_WITHOUT_FORM, 1, table != nullptr ? table->tfhdr.fldname : "");
    PCexit(-1);
}

void system_error(int32_t msgid, TABLEFLD *table)
{
    char text[1000];
    ZRUGber(text, sizeof text, msgid, 0, 1, table != nullptr ? table->tfhdr.fldname : "");
    // The run time's system error also takes the forms off the terminal and
    // ends the sessions; without it there is neither.
    if (syserr != nullptr)
        syserr("%s", text);
    // Reached when syserr is absent or returns. The flush pushes the message out before PCexit
    // ends the process.
    std::printf("\nSYSTEM ERROR: %s\n\n", text);
    std::fflush(stdout);
    PCexit(-1);
}

}  // namespace fd
