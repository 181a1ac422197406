// INQUIRE_FRS as the tools' routines use it: one attribute of an object of
// the forms system, as a number or a text. Private to libformsrt.
#ifndef FRONT_TOOLS_INQUIRY_H
#define FRONT_TOOLS_INQUIRY_H

#include <cstdint>
#include <string>

namespace tools {

// The objects of INQUIRE_FRS, with the names each selection takes.
enum class Object : int32_t {
    frs = 0,      // none
    form = 1,     // none; the attribute names the form
    field = 2,    // the form; the attribute names the field
    table = 3,    // the form; the attribute names the table field
    column = 4,   // the form and table field; the attribute names the column
    row = 5,      // the form, table field and a row; the attribute names a column
};

// The attributes the tools ask for.
enum Attribute : int32_t {
    kName = 19,
    kLength = 24,
    kIsTable = 28,
    kRowNumber = 29,
    kDisplayRows = 30,
    kRowsWithData = 31,
    kDataRows = 32,
    kCurrentColumn = 34,
    kStartColumn = 47,
    kCursorColumn = 49,
};

// Where an attribute is asked: the object's selection names and row, and
// the name the attribute takes ("" for the current one).
struct Inquired {
    Object object;
    const char *form = "";
    const char *table = "";
    int32_t row = 0;
    const char *name = "";
};

// The attribute's value (a text without trailing white space); 0 or ""
// when the object cannot be inquired.
int32_t inquired_number(const Inquired &where, int32_t attribute);
std::string inquired_text(const Inquired &where, int32_t attribute);

}  // namespace tools

#endif
