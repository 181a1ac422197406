// The DRAL statements the front end sends (query language 1), translated
// into SQL for SQLite: range declarations kept per association, retrieve,
// append, replace, delete and destroy, with their expressions (columns of
// range variables, literals, values, usercode, trim(), date(), arithmetic,
// comparisons, and, or, not, and the aggregates count, any and max, each
// over its own range variables with its own where), and the server's
// variables _et_sec, _cpu_ms, _dio_cnt and _pfault_cnt. Every identifier
// is quoted and every value bound as a parameter of the translation's own.
// The same expressions serve the FROM-less selects of the product's date
// functions, whose + and - join dates, intervals and texts.
#ifndef DBSERVER_DRAL_H
#define DBSERVER_DRAL_H

#include <cstdint>
#include <map>
#include <string>

#include "codec.h"
#include "query.h"

namespace dbserver {

// What a translation needs of its association.
struct DralContext {
    const std::map<std::string, std::string> *ranges = nullptr;   // variable -> table, lower case
    std::string user;           // usercode
    std::string now;            // date("now"): the catalog date text
    int64_t elapsed_seconds = 0;   // _et_sec
    int64_t cpu_ms = 0;            // _cpu_ms
};

// A translated statement: a range declaration to keep once its table is
// found, or SQL to run.
struct DralStatement {
    enum class Kind { range, sql };
    Kind kind = Kind::sql;
    std::string variable;   // range: the variable and its table
    std::string table;
    Statement sql;
};

// Translates a statement whose text has the numbered markers of
// build_statement; false with the error (DBS_ERR_SYNTAX) for a text that is
// none of the statements, too long or nested too deep.
bool translate_dral(const Statement &given, const DralContext &context, DralStatement &out,
                    ErrorElement &error);

// A FROM-less SELECT that calls one of the product's date functions
// (_date, _time, date, date_gmt, interval), with its + and - made the
// server's own joins of dates, intervals and texts (dbserver_add,
// dbserver_subtract). False, leaving `out` alone, for any other text.
bool translate_date_select(const Statement &given, Statement &out);

}  // namespace dbserver

#endif
