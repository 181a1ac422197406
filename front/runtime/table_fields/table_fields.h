// What the table-field statements share inside libformsrt: their message
// numbers, the reading and writing of a row's words and values (always by
// memcpy: a row's data is a byte area in which a value may sit at any
// 4-byte step), and the look-ups from a table field's record to its frame,
// its field entry and its run-time extension.
#ifndef FRONT_RUNTIME_TABLE_FIELDS_TABLE_FIELDS_H
#define FRONT_RUNTIME_TABLE_FIELDS_TABLE_FIELDS_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "forms_tables.h"
#include "runtime/runtime_state.h"

// Messages of the table-field statements (facility 0xB5); the arguments
// follow each number.
#define E_TB_NO_DATA_SET      0xB5203A   // table name
#define E_TB_NO_TABLE_NAME    0xB5203C
#define E_TB_NOT_CURRENT      0xB5203D   // table name
#define E_TB_BAD_ROW          0xB5203E   // row, table name
#define E_TB_NO_COLUMN_NAME   0xB5203F   // table name
#define E_TB_NO_COLUMN        0xB52041   // table name, column name
#define E_TB_BAD_SCROLL_MODE  0xB52042   // word, table name
#define E_TB_DELETE_NO_ROW    0xB52044   // table name
#define E_TB_GET_NO_ROW       0xB52045   // table name
#define E_TB_DELETE_IN        0xB52049   // table name
#define E_TB_SCROLL_IN        0xB5204A   // table name
#define E_TB_BAD_MODE         0xB5204B   // table name, mode word
#define E_TB_HIDDEN_NO_DATA   0xB5204C   // table name
#define E_TB_NOT_QUERY        0xB5204E   // table name
#define E_TB_HIDDEN_OPERATOR  0xB52050   // table name, column name
#define E_TB_PUT_FAILED       0xB52053   // table name, column name
#define E_TB_GET_FAILED       0xB52054   // table name, column name
#define E_TB_BAD_OPERATOR     0xB52055   // table name, column name
#define E_TB_GET_OVERFLOW     0xB52057   // table name, column name
#define E_TB_PUT_OVERFLOW     0xB52058   // table name, column name
#define E_TB_PURGE_NO_DATA    0xB52059   // table name
#define E_TB_PURGE_UNLOADING  0xB5205A   // table name
#define E_TB_STATE_NOT_HERE   0xB52264   // table name
#define E_TB_BAD_STATE        0xB52265   // table name
#define E_TB_STATE_CHANGE     0xB5226F   // table name
// Internal errors of the table-field statements (facility 0x3A).
#define E_TB_CLEAR_CELL       0x3A0001   // column name (through ZRUGerr)
#define E_TB_CLEAR_ROW        0x3A0002   // row (through ZRUGerr)
#define E_TB_UNEXPECTED_STATE 0x3A0007   // through ZRtbug
// The window texts of a scroll past the end and past the start.
#define T_TB_NO_MORE_BELOW    0x103A0005
#define T_TB_NO_MORE_ABOVE    0x103A0006
// The forms error number a scroll past an end leaves.
#define TB_SCROLL_END_ERROR   8259

// The first cell's marks of a display row that shows no data-set row.
#define TB_FAKE_MARKS 0x1800000

// Second flag word of a column: a value was put into it since its row began.
#define TB_FLD2_VALUE_SET 0x4000

// Scroll modes.
#define TB_SCROLL_UP   0
#define TB_SCROLL_DOWN 1
#define TB_SCROLL_TO   2
#define TB_SCROLL_NONE 3

// The hidden columns every row has outside its data.
inline constexpr const char *kStateColumn = "_state";
inline constexpr const char *kRecordColumn = "_record";

namespace frs::tb {

// The private words of the row statements: the scroll mode (TB_SCROLL_...),
// the query operator of the last put item (0 to 6, -2 none) and the
// validation flag of a validrow statement (1 while every check passed).
int32_t &scroll_mode();
int32_t &current_operator();
int32_t &validation_flag();

// A 4-byte word of a row's data.
inline int32_t word(const TBROW *row, int32_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, row->rw_data + offset, sizeof value);
    return value;
}

inline void set_word(TBROW *row, int32_t offset, int32_t value)
{
    std::memcpy(row->rw_data + offset, &value, sizeof value);
}

// A column's value of a row in aligned memory of its own, for the
// datatype routines: filled from the row (or left zero) when made,
// written back by store().
class ColumnValue {
public:
    ColumnValue(const TBCOLDESC &column, TBROW *row, bool load = true);
    DB_DATA_VALUE *value() { return &value_; }
    void store();

private:
    const TBCOLDESC &column_;
    TBROW *row_;
    std::vector<unsigned char> bytes_;
    DB_DATA_VALUE value_{};
};

// The field I/O form's frame, or null.
inline FRAME *io_frame() { return is_real(ZRfrmio) ? ZRfrmio->rf_frame : nullptr; }

inline FRRES2 *extension(FRAME *frame) { return frame != nullptr ? static_cast<FRRES2 *>(frame->frres2) : nullptr; }

// The field entry of a table field in its frame, or null.
FIELD *entry_of(FRAME *frame, const TABLEFLD *descriptor);

// The frame holding a table field: the field I/O form's when it holds it,
// else the form layer's search; null when none.
FRAME *frame_of(TBSTRUCT *table);

inline bool query_mode(const TBSTRUCT *table) { return table->tb_mode == TB_MODE_QUERY; }
inline bool read_mode(const TBSTRUCT *table) { return table->tb_mode == TB_MODE_READ; }
inline bool fill_or_query(const TBSTRUCT *table)
{
    return table->tb_mode == TB_MODE_FILL || table->tb_mode == TB_MODE_QUERY;
}

// The displayed column of that number in the row descriptor.
inline TBCOLDESC *column_at(TBDATASET *dataset, int32_t number) { return &dataset->ds_rowdesc->rd_columndesc[number]; }

// The row `steps` rows after `row` (stopping at the end: null).
TBROW *row_after(TBROW *row, int32_t steps);

// The descriptor's modes word with `from` replaced by `to`.
inline void replace_mode_bit(TBSTRUCT *table, int32_t from, int32_t to)
{
    FLDHEAD &header = table->tb_descriptor->tfhdr;
    if ((header.fldflags & from) != 0)
        header.fldflags = (header.fldflags & ~from) | to;
}

// Forgets the frame's recorded field entry when it was in this table field.
void forget_entry(FRAME *frame, const TBSTRUCT *table);

// A display row's cells lose their stored display attributes, on screen too.
void clear_attributes(TBSTRUCT *table, FRAME *frame, int32_t row);

// Reports a message whose first argument is the table's name (and a second).
void report_table(int32_t msgid, const TBSTRUCT *table);
void report_table(int32_t msgid, const TBSTRUCT *table, const char *second);

// A column name trimmed and lower-cased into `out` (FRS_NAME_SIZE + 1
// bytes); false after E_FD203F when there is none.
bool column_name(const TBSTRUCT *table, const char *name, char *out);

}  // namespace frs::tb

#endif
