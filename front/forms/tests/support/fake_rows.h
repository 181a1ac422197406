// A stand-in for the forms statements' table-field call-backs (FRS_RFCB)
// over an in-memory data set, for tests of the form layer: the data set's
// rows hold a value and a flag word per column; the rows from `shown_from`
// on are shown in the table field's display rows, whose cells then hold
// their values. Installing it points ZRFDrfcb at its six call-backs.
#ifndef FRONT_FORMS_TESTS_SUPPORT_FAKE_ROWS_H
#define FRONT_FORMS_TESTS_SUPPORT_FAKE_ROWS_H

#include <cstdint>
#include <string>
#include <vector>

#include "fe_forms.h"
#include "forms_control.h"

namespace fake_rows {

// One row of the data set.
struct Row {
    std::vector<std::vector<unsigned char>> data;   // a column's bytes
    std::vector<DB_DATA_VALUE> values;               // each column's value, over data
    std::vector<int32_t> flags;                      // each column's flag word
};

struct DataSet {
    FIELD *table = nullptr;      // the table field whose rows these are
    std::vector<Row> rows;
    int32_t shown_from = 0;      // the data-set row in display row 0
};

// Adds a row whose columns are typed from texts (numbers as such, other
// datatypes converted from varchar); each flag word has the valid bit.
void add_row(DataSet &set, const std::vector<std::string> &texts);

// Points ZRFDrfcb at the call-backs over `set`, the derivation row at
// display row 0; remove() puts ZRFDrfcb back to null.
void install(DataSet &set);
void remove();

// The derivation row the call-backs answer: a display row, or -1 with the
// data-set row it stands for.
void set_derivation_row(int32_t display_row, int32_t data_row = -1);

// The calls made since the last look ("getdbv(items, 1)", ...).
std::vector<std::string> calls();

}  // namespace fake_rows

#endif
