// Cursors of one association: "open ~Q cursor for SELECT" (or for the name
// of a prepared SELECT, with "using" values) runs the SELECT and keeps its
// rows, encoded as GCA_TUPLES carries them, under an id of the server's;
// GCA_FETCH takes the next rows, "update ... where current of ~Q" and
// GCA_DELETE or GCA1_DELETE change the row fetched last by its rowid, and
// GCA_CLOSE, COMMIT, ROLLBACK and the end of the association close them.
#ifndef DBSERVER_CURSORS_H
#define DBSERVER_CURSORS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"
#include "query.h"
#include "result.h"

namespace dbserver {

struct Cursor {
    QueryId id;                               // the server's
    std::vector<ColumnDescription> columns;   // as the client sees them
    Bytes rows;                               // every row as sent, one after the other
    std::vector<size_t> starts;               // where each row begins in rows, then rows.size()
    std::vector<int64_t> rowids;              // an updatable cursor's, one per row
    std::string table;                        // an updatable cursor's table, lower case
    bool readonly = false;                    // "for readonly"
    size_t next = 0;                          // the rows fetched
    bool current = false;                     // the row fetched last is there to change

    size_t row_count() const { return starts.empty() ? 0 : starts.size() - 1; }
    bool updatable() const { return !table.empty(); }
};

// What "open ~Q cursor for ..." asks for: the client's id, the SELECT (or
// a prepared statement's name and its values), and the clauses taken off.
struct CursorOpening {
    QueryId client_id;
    std::string select;           // value markers as " ~V "
    std::string prepared_name;    // lower case; empty for a SELECT
    std::vector<const DataValue *> values;
    bool readonly = false;
    bool for_update = false;
};

// Reads an OPEN's text: true with kind set when it is one (false for any
// other statement); `error` set when it is one but malformed.
bool read_cursor_opening(const QueryData &query, CursorOpening &opening, bool &is_open,
                         ErrorElement &error);

// Takes a trailing "for readonly" or "for update [of COLUMN, ...]" off a
// cursor's SELECT.
void take_cursor_clauses(std::string &select, bool &readonly, bool &for_update);

// For an updatable cursor: the SELECT with ", rowid" added to its list of
// columns and the one table it reads (lower case); false with the error
// when it does not read exactly one table.
bool with_rowid(std::string_view select, std::string &text, std::string &table, ErrorElement &error);

// Reads "… where current of ~Q" at the end of a statement: true when it is
// there, with the text before " where current of ", the values before the
// id and the id; false otherwise.
bool read_current_of(const QueryData &query, std::string &text,
                     std::vector<const DataValue *> &values, QueryId &id);

// The row count a GCA_FETCH's id asks for in its name's second half: 1 for
// blanks, else the decimal count followed by blanks; 0 when it is neither
// or outside 1 to DBS_MAX_FETCH_ROWS.
int32_t fetch_count(const QueryId &id);

class Cursors {
public:
    // Keeps the cursor under a new id; false with the error when
    // DBS_MAX_CURSORS are open.
    bool add(Cursor cursor, const std::string &client_name, QueryId &server_id, ErrorElement &error);
    // The cursor whose id has the two numbers and the first half of the name.
    Cursor *find(const QueryId &id);
    bool close(const QueryId &id);
    bool empty() const { return cursors_.empty(); }
    void clear() { cursors_.clear(); }

private:
    std::vector<Cursor> cursors_;
    uint32_t serial_ = 0;
};

}  // namespace dbserver

#endif
