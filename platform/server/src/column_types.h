// The column types the server keeps and sends: a column's declared type
// (integer1, smallint, integer, float4 or real, float, char(n), varchar(n),
// byte(n), byte varying(n), date, money, decimal(p[,s]), c(n), text(n),
// long varchar, long byte)
// read into the datatype, length and precision it has in a row, and the
// rule each type sets for the values it holds. Used when a table is created
// or altered and when a result is described.
//
// Dates, money and decimals are kept in SQLite as text in their stored form
// (stored_values.h), c and text as their characters; each such column is
// declared to SQLite in its storage form, with a word that gives it text
// affinity and the collation that orders its values by the datatype
// facility (datatypes.h).
#ifndef DBSERVER_COLUMN_TYPES_H
#define DBSERVER_COLUMN_TYPES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace dbserver {

// A column's type on the wire, without the null byte of a nullable column.
struct ColumnType {
    int32_t datatype = 0;   // one of the DT_ types of codec.h
    int32_t length = 0;     // bytes in a row: a count of 2 included for varchar, text and byte
                            // varying; the coupon size for the long types
    std::string text;       // the type as the server writes it, such as "varchar(20)"
    int32_t precision = 0;  // decimal: precision * 256 + scale

    // The characters or bytes a value may hold (char, the byte types and
    // the long types).
    int32_t capacity() const;
    // The range of an integer column.
    int64_t lowest() const;
    int64_t highest() const;
    // Whether the column's values are kept in their stored form.
    bool stored_form() const;
    // Whether the column holds numbers (integer, float, money, decimal),
    // whose empty value is 0; the others' is the empty text.
    bool numeric() const;
    // Whether the column keeps only some characters of a text, blanking the
    // others (c what it cannot hold, text its NULs).
    bool blanks_characters() const;
    // The declaration SQLite gets for a column of this type: the type in
    // its storage form with its collation, or empty when the type is
    // declared as written.
    std::string storage() const;
};

// The collations of the columns declared in storage form.
constexpr const char *value_collation = "dbserver_value";   // date, money, decimal
constexpr const char *c_collation = "dbserver_c";
constexpr const char *text_collation = "dbserver_text";

enum class Declared {
    type,          // one of the types above
    none,          // no declared type: the values decide
    unsupported,   // any other type
};

// Reads a declared type, as written or in storage form; case and blanks
// around words and parentheses do not matter. Lengths are 1 to
// DBS_MAX_COLUMN_LENGTH, a decimal's precision 1 to 31 and its scale 0 to
// the precision (5 and 0 when not given).
Declared read_declared_type(std::string_view declared, ColumnType &type);

// The statement with the column types of a CREATE TABLE's column list or
// of ALTER TABLE ... ADD [COLUMN] put in storage form, and their null and
// default clauses in SQLite's terms: WITH NULL and NOT DEFAULT dropped,
// WITH DEFAULT (also
// after NOT NULL) the default of the type's empty value, DEFAULT USER
// the session's user; a CREATE TABLE's WITH KEY = (columns) after its
// column list becomes its PRIMARY KEY; any other statement as it is.
std::string declare_storage(std::string_view statement);

// Whether a CREATE TABLE or ALTER TABLE ... ADD declares a default clause
// for a column: WITH DEFAULT, NOT DEFAULT or DEFAULT anything.
bool declares_defaults(std::string_view statement);

// The statement with each number written with a point and more than 15
// significant digits outside quotes and comments made a string literal, so
// that SQLite, which would read it into a float, hands its exact text to a
// decimal or money column or comparison (and converts it to a number
// anywhere else).
std::string keep_exact_numbers(std::string_view statement);

}  // namespace dbserver

#endif
