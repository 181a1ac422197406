// The stored form of a date, money or decimal value in SQLite: a text of a
// mark byte, the datatype, the precision word and the value's bytes in hex
// ("\x01" "10:3074:" "0123456789012c"), so that a value reads back
// byte-identical and tells its type wherever it goes (a column, an
// aggregate's result, a bound host value).
#ifndef DBSERVER_STORED_VALUES_H
#define DBSERVER_STORED_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "codec.h"

namespace dbserver {

struct StoredValue {
    int32_t datatype = 0;    // DT_DATE, DT_MONEY or DT_DECIMAL
    int32_t precision = 0;
    std::string bytes;       // the value's bytes, without a null byte
};

// The most bytes of a stored value (a decimal of 31 digits takes 16).
constexpr size_t largest_stored_value = 16;

// Whether the datatype is kept in stored form.
bool stored_datatype(int64_t datatype);

std::string stored_text(int32_t datatype, int32_t precision, std::string_view bytes);

// The value of a stored-form text; false for any other text (and for one
// of an unknown datatype or more than largest_stored_value bytes).
bool read_stored(std::string_view text, StoredValue &value);

}  // namespace dbserver

#endif
