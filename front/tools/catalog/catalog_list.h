// What the catalog-list routines share: a column of one row read into a
// row field, the owner shown for a name, the class texts of messages,
// and a catalog record made for one call. Private to libformsrt.
#ifndef FRONT_TOOLS_CATALOG_CATALOG_LIST_H
#define FRONT_TOOLS_CATALOG_CATALOG_LIST_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "fe_objects.h"
#include "tools/field_text.h"

namespace catlist {

// Copies a text into a row field of N bytes, cut to fit.
void copy_cut(char *field, std::size_t size, const char *text);
template <std::size_t N>
void copy_field(char (&field)[N], const char *text)
{
    copy_cut(field, N, text);
}

// One column of the prepared row into a row field of N bytes: at most
// N - 1 characters, trailing white space cut.
template <std::size_t N>
void get_field(const char *column, char (&field)[N])
{
    copy_field(field, tools::cell_text(column, N - 1).c_str());
}

// The owner a list shows for `owner`: the text of zrOODBA for the DBA's
// name when the session user is not the DBA, else the name itself.
const char *shown_owner(const char *owner);
// The session user's name, lower-cased.
const char *user_name();

// The listed class's name, for messages ("" for none).
const char *class_name(const OO_CATALOG &cat);

// Attributes of the table field of a list: the rows it shows, the rows
// that hold data, and whether its mode is read.
int32_t display_rows(const char *form, const char *table);
int32_t last_row(const char *form, const char *table);
bool read_mode(const char *form, const char *table);
// Sets the form's mode to "u" (update).
void update_form(const char *form);

// A catalog record on the system's method table, its maxrow inquired.
OO_CATALOG record_for(OO_CLASS *cls, const char *form, const char *table, int32_t update);

// The rows of a list as its query reads them, in name order: with
// `pairs`, a user's object hides the DBA's of the same name (the pair's
// row at ZRuserIndex is kept). Each row kept goes to slot 10 and is
// counted; with `redraw` the form is redrawn once when the count reaches
// maxrow; the count of the row named `current` goes into *row_number.
class RowSink {
public:
    RowSink(OO_CATALOG &cat, bool pairs, bool redraw, const char *current, int32_t *row_number);
    void add(const OO_CATROW &row);
    // Emits a row still held; call once after the last row.
    void finish();

private:
    void emit(const OO_CATROW &row);

    OO_CATALOG &cat_;
    bool pairs_;
    bool redraw_;
    std::string current_;
    bool has_current_;
    int32_t *row_number_;
    int32_t count_ = 0;
    bool holding_ = false;
    OO_CATROW held_{};
};

}  // namespace catlist

#endif
