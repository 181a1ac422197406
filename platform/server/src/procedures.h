// Database procedures: the text of CREATE PROCEDURE read into parameters
// and body steps, the catalog table that keeps each procedure in the
// database file under its owner with id numbers of its own, and the
// invocation body of GCA_INVPROC and GCA1_INVPROC.
#ifndef DBSERVER_PROCEDURES_H
#define DBSERVER_PROCEDURES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"
#include "database.h"

namespace dbserver {

struct ProcedureParameter {
    std::string name;       // in lower case
    std::string declared;   // its column type as written
    bool not_null = false;
};

// One statement of a body. Each parameter it uses is a numbered marker;
// `uses` gives the parameter of each marker in order.
struct ProcedureStep {
    enum class Kind { sql, select, assign, ret, raise };
    Kind kind = Kind::sql;
    std::string text;           // for assign and ret "select EXPRESSION"; empty for a bare return;
                                // for raise "select NUMBER, TEXT" (TEXT NULL when not given)
    std::vector<size_t> uses;
    size_t target = 0;          // the parameter an assignment sets
};

struct Procedure {
    std::string name;   // in lower case
    std::vector<ProcedureParameter> parameters;
    std::vector<ProcedureStep> steps;
    bool returns_rows = false;   // the body holds a SELECT
};

// Reads "create procedure NAME [(PARAM TYPE [not null], ...)] as begin
// STATEMENT; ... end"; false with the error (DBS_ERR_SYNTAX) for a text
// that does not parse, never ends, names a parameter twice or gives it a
// type the server does not keep, uses an unknown parameter or holds a
// second SELECT. Besides SQL statements a body holds ":PARAM =
// expression", "return [expression]" and "raise error NUMBER ['text']",
// whose number is a positive integer or a parameter (which raises nothing
// while it holds NULL), and whose text a string or a parameter.
bool parse_procedure(std::string_view text, Procedure &procedure, ErrorElement &error);

// Reads "drop procedure NAME" into the name in lower case; false when the
// text is not of that form.
bool parse_drop(std::string_view text, std::string &name);

// A procedure as the catalog keeps it.
struct StoredProcedure {
    int32_t first = 0;
    int32_t second = 0;
    std::string name;
    std::string owner;
    std::string text;   // its CREATE PROCEDURE text
};

// The catalog, a table of the server's own in the database file.
class ProcedureCatalog {
public:
    explicit ProcedureCatalog(Database &database) : database_(database) {}

    // Stores the procedure (replacing one of the same name and owner) with
    // new id numbers.
    bool store(const std::string &name, const std::string &owner, const std::string &text,
               ErrorElement &error);
    // Removes it; false with the error when there is none.
    bool remove(const std::string &name, const std::string &owner, ErrorElement &error);
    // By its id numbers; false when none has them.
    bool find_by_id(int32_t first, int32_t second, StoredProcedure &found);
    bool find_by_name(const std::string &name, const std::string &owner, StoredProcedure &found);

private:
    bool ready(ErrorElement &error);
    bool find(const Statement &statement, StoredProcedure &found);

    Database &database_;
};

// The parameter values of an invocation: the GCA_ID, the owner (from level
// 60), the flag word, then per parameter its counted name, mask and value.
struct ProcedureArgument {
    std::string name;
    int32_t mask = 0;   // 1 by reference, 2 a global temporary table
    DataValue value;
};
struct ProcedureCall {
    QueryId id;
    std::string owner;
    int32_t flags = 0;
    std::vector<ProcedureArgument> arguments;
};
Decoded decode_procedure_call(ByteSpan body, bool owner, ProcedureCall &call, std::string &why);

}  // namespace dbserver

#endif
