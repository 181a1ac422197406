// The session's savepoints: SQLite's own, under the names the client gives,
// set in the session's transaction and rolled back to without ending it, so
// that its cursors stay open.
#include <dbserver/dbserver.h>

#include "errors.h"
#include "savepoints.h"
#include "session.h"

namespace dbserver {

bool Session::savepoint_statement(const std::string &text)
{
    SavepointStatement savepoint;
    ErrorElement error;
    if (!read_savepoint(text, savepoint, error)) {
        answer({error});
        return true;
    }
    std::vector<ErrorElement> errors;
    switch (savepoint.kind) {
    case SavepointStatement::Kind::none:
        return false;
    case SavepointStatement::Kind::set:
        transactions_->savepoint(savepoint.name, errors, [this] { return interrupted(); });
        if (link_failed_ || attention_pending_) {
            end_interrupted();
            return true;
        }
        break;
    case SavepointStatement::Kind::roll_back:
        transactions_->roll_back_to(savepoint.name, errors);
        break;
    }
    answer(errors);
    return true;
}

}  // namespace dbserver
