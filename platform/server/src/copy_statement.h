// The COPY TABLE statement read apart: the table, the file columns with
// their formats, null texts and dummies, the direction, the file (a quoted
// name, a host value or the program) and the options.
#ifndef DBSERVER_COPY_STATEMENT_H
#define DBSERVER_COPY_STATEMENT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query.h"

namespace dbserver {

// One file column.
struct CopyField {
    std::string column;        // the table column; for a dummy, the text it writes
    bool dummy = false;
    int32_t type = 0;          // file datatype (DT_ of codec.h, integer 30 and float 31 too)
    int32_t length = 0;        // bytes of a fixed field; 0 variable
    bool has_length = false;   // a length was written
    std::string delimiter;     // empty, or its one character
    bool with_null = false;
    bool null_given = false;   // WITH NULL ( ... )
    std::string null_text;
};

struct CopyStatement {
    std::string table;          // as written, perhaps with its owner
    std::vector<CopyField> fields;
    bool into = true;           // INTO a file, else FROM
    bool program = false;
    std::string file;           // the file name, quotes undone, or the host value's text
    std::string log;
    bool on_error_continue = false;
    bool rollback_disabled = false;
    int32_t error_count = 1;
};

// Whether the statement's first word is "copy" (case-blind).
bool is_copy(std::string_view text);

// Reads the statement (its " ?<n> " markers standing for the values);
// false with `why`.
bool read_copy(const Statement &statement, CopyStatement &copy, std::string &why);

}  // namespace dbserver

#endif
