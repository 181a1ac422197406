// The front-end tools' one way to read and put a form's field, or a
// column of a table field's row, as text: what is read back loses its
// trailing white space, and a text put may be null for the empty string.
// Private to libformsrt.
#ifndef FRONT_TOOLS_FIELD_TEXT_H
#define FRONT_TOOLS_FIELD_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace tools {

// The text without its trailing white space (blanks, tabs and the other
// white-space characters of the character classes).
std::string without_trailing_white(std::string text);
// The text without white space at either end.
std::string without_surrounding_white(std::string text);

// The text of a simple field of the form (null: the current form), at most
// `most` characters, trailing white space cut; "" when the form cannot be
// selected or the field cannot be read (the forms system reports why).
std::string field_text(const char *form, const char *field, std::size_t most);
// Puts a text (null: the empty string) into a simple field of the form.
void put_field_text(const char *form, const char *field, const char *text);

// A column of the row the last row statement prepared (ZRtbsetio, or the
// unload loop): its text, at most `most` characters with trailing white
// space cut, or its integer, 0 when it is null or cannot be read.
std::string cell_text(const char *column, std::size_t most);
int32_t cell_number(const char *column);
// Puts a text (null: the empty string) or an integer into a column of the
// prepared row.
void put_cell_text(const char *column, const char *text);
void put_cell_number(const char *column, int32_t value);

}  // namespace tools

#endif
