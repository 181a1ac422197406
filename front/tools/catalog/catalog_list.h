// What the catalog-list routines share: the table-field statements on one
// row's columns, the owner shown for a name, the class texts of messages,
// and a catalog record made for one call. Private to libformsrt.
#ifndef FRONT_TOOLS_CATALOG_CATALOG_LIST_H
#define FRONT_TOOLS_CATALOG_CATALOG_LIST_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "fe_objects.h"

namespace catlist {

// Row statements of ZRtbsetio and the rows they take.
enum RowStatement : int32_t { kGetRow = 2, kPutRow = 3, kDeleteRow = 4, kInsertRow = 5 };
inline constexpr int32_t kCurrentRow = -2;

// One column of the prepared row from or into a host value. Texts read
// take at most `width` characters into width + 1 bytes; a null text put
// is empty.
void put_text(const char *column, const char *text);
void put_integer(const char *column, int32_t value);
void get_text(const char *column, char *text, int32_t width);
int32_t get_integer(const char *column);

template <std::size_t N>
void get_field(const char *column, char (&field)[N])
{
    field[0] = '\0';
    get_text(column, field, static_cast<int32_t>(N - 1));
}

// Copies a text into a row field of N bytes, cut to fit.
void copy_cut(char *field, std::size_t size, const char *text);
template <std::size_t N>
void copy_field(char (&field)[N], const char *text)
{
    copy_cut(field, N, text);
}

// Cuts trailing blanks in place.
void cut_trailing(char *text);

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
