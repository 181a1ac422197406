// The statements of dynamic SQL that the server answers itself: PREPARE of
// a text under a name, DESCRIBE and EXECUTE of a kept one, and EXECUTE
// IMMEDIATE; and the texts an association keeps prepared.
#ifndef DBSERVER_PREPARED_STATEMENTS_H
#define DBSERVER_PREPARED_STATEMENTS_H

#include <map>
#include <string>
#include <string_view>

#include "codec.h"

namespace dbserver {

struct DynamicStatement {
    enum class Kind { none, prepare, describe, execute, execute_immediate };
    Kind kind = Kind::none;
    std::string name;          // lower case
    bool into = false;         // prepare ... into zrsqlda
    bool using_names = false;  // ... using names
    std::string text;          // the text of prepare and execute immediate
    size_t values = 0;         // the value markers after execute ... using
};

// Reads a statement text (its value markers numbered " ?<n> "): kind none
// when it is none of the four; false with the error (DBS_ERR_MALFORMED)
// when it is one but not well formed or its name breaks the name rule.
bool read_dynamic(std::string_view text, DynamicStatement &statement, ErrorElement &error);

// The texts kept under their names.
class PreparedStatements {
public:
    // Keeps `text` under `name`, replacing the text kept there; false with
    // the error when DBS_MAX_PREPARED others are kept.
    bool keep(const std::string &name, const std::string &text, ErrorElement &error);
    // The text kept under `name`, or null.
    const std::string *find(const std::string &name) const;

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace dbserver

#endif
