// The table-field call-backs over an in-memory data set (see fake_rows.h).
#include "fake_rows.h"

#include <cstring>

#include "fe_datatypes.h"
#include "fe_session.h"

namespace fake_rows {
namespace {

// Answers the form layer's six table-field call-backs from a data set in memory and notes some of
// the calls for tests to inspect. install() keeps a pointer to the caller's DataSet, which must
// therefore outlive its use, and remove() drops it. The derivation row decides whether flags and
// values come from a display cell or from a stored row. An aggregate is a walk: aggregate_setup
// fixes the column and starts at row 0, then each aggregate_next hands out one more valid value.
// This state is file-wide, so one data set is active at a time.
DataSet *current = nullptr;
int32_t derivation_display_row = 0;
// Used only while the display row is negative.
int32_t derivation_data_row = -1;
std::size_t walk_next = 0;
int32_t walk_column = 0;
std::vector<std::string> noted;

// Does not check the field's kind, so the entry has to be a table field.
TABLEFLD *table_of(const FIELD *entry) { return entry->fld_var.fltblfld; }

int32_t entry_activation() { return 0; }

int32_t derivation_row(FRAME *) { return derivation_display_row; }

int32_t *flags_of(FRAME *, FIELD *entry, int32_t column)
{
    noted.push_back("getflags(" + std::string(FDGFName(entry)) + ", " + std::to_string(column) + ")");
    TABLEFLD *table = table_of(entry);
    // Cells lie row by row: with two columns, display row 2 and column 1 give index 5. The pointer
    // leads to the live flag word, so what the form layer writes there stays.
    if (derivation_display_row >= 0)
        return &table->tfflags[derivation_display_row * table->tfcols + column];
    // at() throws std::out_of_range when the data row is still -1, since the cast turns it into a
    // huge index.
    return &current->rows.at(static_cast<std::size_t>(derivation_data_row)).flags.at(static_cast<std::size_t>(column));
}

DB_DATA_VALUE *value_of(FRAME *, FIELD *entry, int32_t column)
{
    noted.push_back("getdbv(" + std::string(FDGFName(entry)) + ", " + std::to_string(column) + ")");
    TABLEFLD *table = table_of(entry);
    // The same choice of source as in flags_of, so a column's flags and value come from the same
    // row.
    if (derivation_display_row >= 0)
        return table->tfvalues[derivation_display_row * table->tfcols + column].fldata;
    return &current->rows.at(static_cast<std::size_t>(derivation_data_row)).values.at(static_cast<std::size_t>(column));
}

int32_t aggregate_setup(FRAME *, FIELD *entry, int32_t column)
{
    noted.push_back("aggsetup(" + std::string(FDGFName(entry)) + ", " + std::to_string(column) + ")");
    walk_next = 0;
    walk_column = column;
    return 0;
}

// The next valid value of the walk: a shown row's from its display cell,
// any other from the data set.
void aggregate_next(DB_DATA_VALUE **slot)
{
    *slot = nullptr;
    // This call-back receives no field, so the table comes from the installed data set.
    TABLEFLD *table = table_of(current->table);
    while (walk_next < current->rows.size()) {
        const auto row = static_cast<int32_t>(walk_next++);
        // With shown_from 2, data row 3 is display row 1. Rows before the window give a negative
        // number, rows after it one of tfrows or more.
        const int32_t display = row - current->shown_from;
        const bool shown = display >= 0 && display < table->tfrows;
        const int32_t cell = display * table->tfcols + walk_column;
        Row &stored = current->rows[static_cast<std::size_t>(row)];
        const int32_t flags = shown ? table->tfflags[cell] : stored.flags[static_cast<std::size_t>(walk_column)];
        // Invalid values are passed over. When the rows run out, the slot keeps the null set at
        // the start, which marks the end of the walk.
        if ((flags & FD_VALID) == 0)
            continue;
        *slot = shown ? table->tfvalues[cell].fldata : &stored.values[static_cast<std::size_t>(walk_column)];
        return;
    }
}

// Filled by position, so the order must match the members of FRS_RFCB.
FRS_RFCB callbacks = {entry_activation, derivation_row, flags_of, value_of, aggregate_setup, aggregate_next};

// The value of a column typed from text.
void put_text(DB_DATA_VALUE *value, const std::string &text)
{
    // The sign is dropped so that a negative datatype is classed like its positive counterpart.
    const int32_t datatype = value->db_datatype < 0 ? -value->db_datatype : value->db_datatype;
    // A two-byte count comes before the characters: "12" becomes the count 2 and then two bytes.
    // The count limits a text to 65535 bytes.
    std::vector<unsigned char> counted(2 + text.size());
    const auto count = static_cast<uint16_t>(text.size());
    std::memcpy(counted.data(), &count, sizeof count);
    std::memcpy(counted.data() + 2, text.data(), text.size());
    const bool number = datatype == DB_INT_TYPE || datatype == DB_FLT_TYPE;
    DB_DATA_VALUE source = {counted.data(), static_cast<int32_t>(counted.size()),
                            static_cast<DB_DT_ID>(number ? DB_LTXT_TYPE : DB_VCH_TYPE), 0};
    afe_cvinto(FEadfcb(), &source, value);
}

}  // namespace

void add_row(DataSet &set, const std::vector<std::string> &texts)
{
    // Column count, types and lengths come from the table field, so set.table must be filled in
    // before rows are added.
    TABLEFLD *table = table_of(set.table);
    Row row;
    row.data.resize(static_cast<std::size_t>(table->tfcols));
    row.values.resize(static_cast<std::size_t>(table->tfcols));
    row.flags.assign(static_cast<std::size_t>(table->tfcols), FD_VALID);
    for (int32_t c = 0; c < table->tfcols; ++c) {
        const FLDTYPEINFO &type = table->tfflds[c]->fltype;
        auto &bytes = row.data[static_cast<std::size_t>(c)];
        // A column without a text keeps these zero bytes as its value, and is still flagged valid.
        bytes.assign(static_cast<std::size_t>(type.fllength), 0);
        row.values[static_cast<std::size_t>(c)] = {bytes.data(), type.fllength,
                                                   static_cast<DB_DT_ID>(type.fldatatype),
                                                   static_cast<int16_t>(type.flprec)};
        if (static_cast<std::size_t>(c) < texts.size())
            put_text(&row.values[static_cast<std::size_t>(c)], texts[static_cast<std::size_t>(c)]);
    }
    set.rows.push_back(std::move(row));
    // The data blocks moved with the row; its values follow them.
    Row &kept = set.rows.back();
    // Earlier rows need no such step when the vector grows, because moving a row hands over its
    // heap blocks. A copied row, however, would have values pointing into the original's bytes.
    for (std::size_t c = 0; c < kept.values.size(); ++c)
        kept.values[c].db_data = kept.data[c].data();
}

void install(DataSet &set)
{
    current = &set;
    // Derivation row and notes are reset, so nothing carries over from an earlier test. The walk
    // position is left to aggregate_setup.
    derivation_display_row = 0;
    derivation_data_row = -1;
    noted.clear();
    ZRFDrfcb = &callbacks;
}

void remove()
{
    current = nullptr;
    ZRFDrfcb = nullptr;
}

void set_derivation_row(int32_t display_row, int32_t data_row)
{
    // With a display row of 0 or more, data_row is stored but not consulted.
    derivation_display_row = display_row;
    derivation_data_row = data_row;
}

std::vector<std::string> calls()
{
    std::vector<std::string> taken;
    // Swapping empties the notes, so a second look straight after returns nothing.
    taken.swap(noted);
    return taken;
}

}  // namespace fake_rows
