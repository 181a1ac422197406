// The column types the server keeps and sends: a column's declared type
// (integer1, smallint, integer, float4 or real, float, char(n), varchar(n),
// byte(n), byte varying(n)) read into the datatype and length it has in a
// row, and the rule each type sets for the values it holds. Used when a
// table is created or altered and when a result is described.
#ifndef DBSERVER_COLUMN_TYPES_H
#define DBSERVER_COLUMN_TYPES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace dbserver {

// A column's type on the wire, without the null byte of a nullable column.
struct ColumnType {
    int32_t datatype = 0;   // DT_INTEGER, DT_FLOAT, DT_CHAR, DT_VARCHAR, DT_BYTE or DT_VARBYTE
    int32_t length = 0;     // bytes in a row: a count of 2 included for varchar and byte varying
    std::string text;       // the type as the server writes it, such as "varchar(20)"

    // The characters or bytes a value may hold (char and the byte types).
    int32_t capacity() const;
    // The range of an integer column.
    int64_t lowest() const;
    int64_t highest() const;
};

enum class Declared {
    type,          // one of the types above
    none,          // no declared type: the values decide
    unsupported,   // any other type
};

// Reads a declared type; case and blanks around words and parentheses do
// not matter. Lengths are 1 to DBS_MAX_COLUMN_LENGTH.
Declared read_declared_type(std::string_view declared, ColumnType &type);

}  // namespace dbserver

#endif
