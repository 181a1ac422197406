// The statements of the object system: texts with host values in
// between, sent as plain statements or as repeat queries (executed by
// their two ids, and defined first when the server does not know them),
// and the columns of their rows read into integers and texts. Private to
// the object system; callers check fe::run_time_loaded() first.
#ifndef FRONT_CATALOG_OBJECTS_OBJECT_STATEMENTS_H
#define FRONT_CATALOG_OBJECTS_OBJECT_STATEMENTS_H

#include <cstdint>
#include <initializer_list>

namespace fe::objects {

// A host value: a 4-byte integer or a C string (a null string goes as an
// empty one); none after the last piece of text.
struct HostValue {
    enum class Kind { none, integer, string };
    Kind kind = Kind::none;
    const int32_t *integer = nullptr;
    const char *string = nullptr;
};

inline HostValue integer_value(const int32_t &value) { return {HostValue::Kind::integer, &value, nullptr}; }
inline HostValue string_value(const char *value)
{
    return {HostValue::Kind::string, nullptr, value != nullptr ? value : ""};
}

// A piece of statement text and the value that follows it.
struct Piece {
    const char *text;
    HostValue value = {};
};
using Pieces = std::initializer_list<Piece>;

// How a statement ends: sent with no rows, or a retrieve loop that the
// caller reads and ends (a singleton SELECT expects at most one row).
enum class Ending { no_rows, rows, singleton };

// A repeat query: its name and two ids.
struct RepeatQuery {
    const char *name;
    int32_t id1;
    int32_t id2;
};

// Sends the statement in the session's SQL; with rows the loop is open
// on return.
void run_sql(Pieces pieces, Ending ending);
// The same as a DRAL statement.
void run_dral(Pieces pieces, Ending ending);
// Runs the repeat query with the values of the pieces; its definition is
// the pieces' texts with " $n=" before the n-th value.
void run_repeat(const RepeatQuery &query, Pieces pieces, Ending ending);

// The next column of the current row: an integer; a text of at most
// `length` characters into `text` (length + 1 bytes), trailing blanks
// cut. False when it could not be read.
bool get_integer(int32_t &value);
bool get_text(char *text, int32_t length);

}  // namespace fe::objects

#endif
