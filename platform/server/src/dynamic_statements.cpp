// The session's side of dynamic SQL: texts prepared and kept under their
// names, described, and executed with the values of the EXECUTE that names
// them; texts executed at once, also the ones the server answers itself
// (transaction and savepoint statements, database events).
#include <dbserver/dbserver.h>

#include "errors.h"
#include "savepoints.h"
#include "session.h"

namespace dbserver {

bool Session::dynamic(const Statement &statement, int32_t modifier)
{
    DynamicStatement dynamic;
    ErrorElement error;
    if (!read_dynamic(statement.text, dynamic, error)) {
        answer({error});
        return true;
    }
    if (dynamic.kind == DynamicStatement::Kind::none)
        return false;

    // A statement the server answers itself goes to it, not to SQLite, with
    // the checks it has when sent by itself.
    if (dynamic.kind == DynamicStatement::Kind::execute_immediate) {
        const Statement inner{dynamic.text, statement.values};
        if (database_event(inner))
            return true;
        if (answered_by_server(dynamic.text)) {
            run_statement(inner, modifier);
            return true;
        }
    }
    const bool prepared_name = dynamic.kind == DynamicStatement::Kind::describe ||
                               dynamic.kind == DynamicStatement::Kind::execute;
    const std::string *kept = prepared_name ? prepared_.find(dynamic.name) : &dynamic.text;
    if (kept == nullptr) {
        answer({make_error(DBS_ERR_NO_STATEMENT, "no statement is prepared as " + dynamic.name)});
        return true;
    }
    // A kept text is checked again: the tables it names may have changed.
    const std::string text = *kept;
    Inspection inspection;
    if (!database_->inspect(text, inspection, error)) {
        answer({error});
        return true;
    }
    switch (dynamic.kind) {
    case DynamicStatement::Kind::prepare:
        if (!prepared_.keep(dynamic.name, text, error)) {
            answer({error});
            return true;
        }
        if (dynamic.into && !send_description(inspection.columns, dynamic.using_names))
            return true;
        answer({});
        return true;
    case DynamicStatement::Kind::describe:
        if (send_description(inspection.columns, dynamic.using_names))
            answer({});
        return true;
    default:
        break;
    }
    if (inspection.returns_rows) {
        answer({make_error(DBS_ERR_ROWS_NOT_ALLOWED, "a statement that returns rows cannot be executed here")});
        return true;
    }
    if (inspection.markers != statement.values.size()) {
        answer({make_error(DBS_ERR_VALUE_COUNT, "the statement takes " + std::to_string(inspection.markers) +
                                                    " values but " + std::to_string(statement.values.size()) +
                                                    " came")});
        return true;
    }
    run_statement(Statement{text, statement.values}, modifier);
    return true;
}

}  // namespace dbserver
