// The datatype facility in the server: one datatype session per
// association, set up from the session parameters its client sent (date
// format, money format and precision, decimal character, time zone), and
// what SQLite asks of it through the functions and collations installed on
// the session's database connection:
//   dbserver_store(datatype, precision, length, value)  the stored form of a
//       value for a date, money or decimal column, or the characters a c
//       or text column keeps of it (the table checks call it)
//   collations dbserver_value, dbserver_c and dbserver_text  the facility's
//       order of dates, money and decimals (a text compared with one is
//       converted to its type first), of c and of text
//   sum(x), avg(x)  the facility's aggregates over stored values, SQLite's
//       own sums and averages over any other
// A conversion that fails records the facility's error, which the
// statement then reports.
#ifndef DBSERVER_DATATYPES_H
#define DBSERVER_DATATYPES_H

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <adf.h>

#include "codec.h"
#include "column_types.h"
#include "stored_values.h"

struct sqlite3;

namespace dbserver {

class Datatypes {
public:
    // The facility's defaults: US dates, "$" leading, two money digits,
    // '.', the server's local time zone.
    Datatypes();
    Datatypes(const Datatypes &) = delete;
    Datatypes &operator=(const Datatypes &) = delete;

    // Takes the datatype settings among the session parameters; a setting
    // the facility refuses leaves the settings as they were.
    void apply(std::span<const SessionParameter> parameters);

    // Installs the functions and collations on a connection; false when the
    // facility cannot be started or SQLite refuses them.
    bool install(sqlite3 *handle);

    // The stored-form text of `text` (a stored form or any other text) for a
    // column of `type`: converted by the facility's coercion when of
    // another type, else checked; for a c column, the text with what c
    // cannot hold blanked, for a text column with its NULs blanked. False
    // with the facility's error.
    bool store(const ColumnType &type, std::string_view text, std::string &stored, ErrorElement &error);

    // The error a function recorded since the last call, taken.
    std::optional<ErrorElement> take_error();

    // For the functions and collations.
    ADF_CB &session() { return session_; }
    void record(const ErrorElement &error) { error_ = error; }
    // The facility's last error of the session as an error element.
    ErrorElement facility_error() const;

private:
    ADF_CB session_{};
    char messages_[512] = {};
    std::optional<ErrorElement> error_;
};

}  // namespace dbserver

#endif
