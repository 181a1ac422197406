// What the parsers of validation checks and derivation formulas share:
// allocation under the form's tag, the names their reports quote, the
// parse message, and the raise that ends a field's parse. Private to
// libformsrt.
#ifndef FRONT_FORMS_PARSE_SHARED_H
#define FRONT_FORMS_PARSE_SHARED_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "adf.h"
#include "fe_forms.h"

namespace fv {

// `size` zeroed bytes under the current tag (the form's while it is
// completed); running out of memory is fatal, naming `routine`.
void *allocate(std::size_t size, const char *routine);

template <class T>
T *allocate(const char *routine)
{
    return static_cast<T *>(allocate(sizeof(T), routine));
}

// A copy of `length` bytes of text, NUL-terminated, under the current tag.
char *copy_text(const char *text, std::size_t length, const char *routine);

// A new value of the description's datatype, length and precision; with
// `with_data` its zeroed data of that length.
DB_DATA_VALUE *new_value(const DB_DATA_VALUE &description, bool with_data, const char *routine);

// The type part's datatype, length and precision as a value description.
DB_DATA_VALUE described(const FLDTYPEINFO *type);

// The names the reports quote: the form and the field or column parsed.
const char *form_name();
const char *field_name();

// The parse message buffer (FD_PARSE_MESSAGE_SIZE bytes).
char *parse_message();

// Ends the parse of the current field: raises FD_PARSE_ERROR, which the
// parse driver's handler unwinds to.
[[noreturn]] void raise_parse_error();

// The text of message `message` with its text arguments, expanded.
const char *message_text(int32_t message, std::initializer_list<const char *> arguments);

// vl_par_error with the expanded text of a message: reports E_FD206C
// naming `caller`, and ends the parse.
[[noreturn]] void par_error(const char *caller, int32_t message,
                            std::initializer_list<const char *> arguments = {});

// vl_nopar_error with text arguments; ends the parse.
[[noreturn]] void nopar_error(int32_t code, std::initializer_list<const char *> arguments);

// The text of a number whose first byte (a digit, or the decimal point
// when `first` is not a digit) has been read from vl_buffer: the integer
// digits, a fraction when "." follows them (or, with `comma_fraction`, ","
// and a digit), and an exponent "e" or "E" with the byte after it and, when that
// is a digit or sign, the digits after it. The byte that ends it is left
// unread.
struct NumberText {
    std::string text;
    int32_t digits = 0;            // integer and fraction digits
    int32_t fraction_digits = 0;
    bool fraction = false;
    bool exponent = false;
};
NumberText scan_number(char first, bool comma_fraction);

// Converts a number's text into a decimal of its digits and fraction
// digits, read with `decimal_char` as the decimal point, into `value`
// (whose data has room for the packed digits): the facility's status.
DB_STATUS to_decimal(const NumberText &number, char decimal_char, DB_DATA_VALUE *value);

// The class of the byte at p: a name's first byte, a digit, one of the
// language's `operators`, one of its `white` bytes, or any other.
enum CharClass : int32_t { kNameStart = 1, kDigit = 2, kOperator = 3, kWhite = 4, kOther = 5 };
int32_t char_class(const char *p, std::string_view operators, std::string_view white);

// The next token of the text at vl_buffer, white space skipped (0 at its
// end): the reader of the class its first byte is in takes that byte and
// reads the rest; a byte of no class is refused.
struct TokenReaders {
    int32_t (*classify)(const char *p);
    int32_t (*name)(char first);
    int32_t (*number)(char first);
    int32_t (*punctuation)(char first);
    void (*illegal)(char c);   // reports and raises
};
int32_t next_token(const TokenReaders &readers);

// Reads the rest of a text quoted by `quote`, whose opening quote has been
// read from vl_buffer, into `text`: two quotes in a row stand for one
// (both kept with `keep_doubled`). The end of the text before the closing
// quote leaves it unclosed; with `controls_refused` a control byte stops
// the reading, and is given back in *control.
enum class Quoted { closed, unclosed, control };
Quoted read_quoted(char quote, bool keep_doubled, bool controls_refused, std::string &text,
                   char *control);

// Copies a parser's table into its exported 16-bit copy; true.
template <class From, std::size_t N, std::size_t M>
bool copy_table(const From (&from)[N], int16_t (&to)[M])
{
    static_assert(N == M, "a copy has the size of its table");
    for (std::size_t i = 0; i < N; ++i)
        to[i] = static_cast<int16_t>(from[i]);
    return true;
}

// Whether the formula being parsed belongs to a column (its entry is a
// table field).
bool formula_of_column();

}  // namespace fv

#endif
