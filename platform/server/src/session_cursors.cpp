// The session's side of cursors: OPEN (also through a repeat cursor's
// GCA_INVOKE) runs the SELECT in the session's transaction and keeps its
// rows; GCA_FETCH sends the next of them, GCA_CLOSE ends a cursor, and the
// positioned UPDATE and DELETE change the row fetched last. While a cursor
// is open the transaction stays open, under autocommit too; closing the
// last one under autocommit commits.
#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "errors.h"
#include "session.h"

namespace dbserver {

namespace {

// Takes the rows of a cursor's SELECT as they come, up to
// DBS_MAX_CURSOR_BYTES.
class CursorRows : public ResultSink {
public:
    // Keeps the SELECT's columns, because take_rows needs their lengths to cut the captured bytes
    // into rows and start_cursor describes them to the client.
    bool describe(const std::vector<ColumnDescription> &columns) override
    {
        columns_ = columns;
        return true;
    }
    // Gathers the encoded rows in one buffer instead of sending them to the client. Returning
    // false stops the run, and too_big_ tells start_cursor why.
    bool send(Bytes &area, bool) override
    {
        // Tested before the bytes are added, so rows_ never grows past the limit; a result of
        // exactly the limit still fits.
        if (rows_.size() + area.size() > DBS_MAX_CURSOR_BYTES) {
            too_big_ = true;
            return false;
        }
        rows_.insert(rows_.end(), area.begin(), area.end());
        // The caller's area comes by reference and is emptied once copied, so the same rows are
        // not handed over twice.
        area.clear();
        return true;
    }
    std::vector<ColumnDescription> columns_;
    Bytes rows_;
    bool too_big_ = false;
};

// Where the row at `at` ends: ordinary columns take their length, a long
// column its long value. False when the bytes hold no whole row.
bool row_end(const std::vector<ColumnDescription> &columns, ByteSpan rows, size_t &at)
{
    // Walks the columns in order and moves `at` past each one. On false `at` may be left in the
    // middle of a row, so the caller must give up the whole buffer.
    for (const ColumnDescription &column : columns) {
        if (long_datatype(column.datatype)) {
            LongValueReader reader(column.datatype < 0);
            if (reader.read(rows, at) != LongValueReader::Step::done)
                return false;
            continue;
        }
        // Compares with the bytes left instead of adding to `at`, so the sum cannot overflow. A
        // negative length turns into a huge size_t and is refused here as well.
        if (rows.size() - at < static_cast<size_t>(column.length))
            return false;
        at += static_cast<size_t>(column.length);
    }
    // A row without columns would not move `at`, and the loop in take_rows would never end, so it
    // counts as no row.
    return !columns.empty();
}

// Reads a signed integer of 1 to 8 bytes, lowest byte first; take_rows checks the width
// beforehand. The bytes FE FF with width 2 give 0xFFFE, whose top bit is set, so the upper 48 bits
// are filled with ones and the result is -2.
int64_t little_endian(const std::byte *bytes, size_t width)
{
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    // Eight bytes already fill the value, and a shift by 64 bits would be undefined, so that width
    // skips the sign extension.
    if (width < 8 && (value & (uint64_t{1} << (width * 8 - 1))) != 0)
        value |= ~uint64_t{0} << (width * 8);
    return static_cast<int64_t>(value);
}

// The cursor's rows from those of `captured`, each row's start kept; for
// an updatable cursor each row's rowid (the last column) split off.
bool take_rows(CursorRows &captured, Cursor &cursor, ErrorElement &error)
{
    // Walks the captured bytes row by row. Needs at least one captured column when the cursor is
    // updatable, which start_cursor checks before the call.
    const bool updatable = cursor.updatable();
    ColumnDescription rowid;
    if (updatable) {
        // The rowid column is taken off captured.columns_ itself, since start_cursor moves that
        // list into the cursor and describes it to the client, who must not see the rowid.
        rowid = captured.columns_.back();
        captured.columns_.pop_back();
    }
    // row_end has to step over the rowid too, so it gets a list with that column put back at the
    // end.
    std::vector<ColumnDescription> columns = captured.columns_;
    if (updatable)
        columns.push_back(rowid);
    // A negative datatype has one byte beyond its value: a length of 9 then gives a width of 8. A
    // length too small for this wraps to a huge width, which the next check refuses.
    const size_t width = static_cast<size_t>(rowid.length) - (rowid.datatype < 0 ? 1 : 0);
    const ByteSpan rows(captured.rows_);
    // An empty result passes whatever the type of its last column, as no rowid will be read from
    // it.
    if (updatable && !rows.empty() && (std::abs(rowid.datatype) != DT_INTEGER || width < 1 || width > 8)) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "the rows of the cursor have no rowid");
        return false;
    }
    // starts holds one entry more than there are rows, so row i lies between starts[i] and
    // starts[i + 1]. Rows of 10 and 6 bytes give 0, 10, 16, and fetch can read the end of the last
    // row without a special case.
    cursor.starts.push_back(0);
    for (size_t at = 0; at < rows.size();) {
        const size_t start = at;
        if (!row_end(columns, rows, at)) {
            error = make_error(DBS_ERR_DATABASE, "the rows of the cursor are cut");
            return false;
        }
        // With 10 bytes of client columns and a rowid of length 9, the first row ends at 19: bytes
        // 0 to 9 are kept as the row, and the rowid is read from byte 10 on.
        const size_t end = updatable ? at - static_cast<size_t>(rowid.length) : at;
        cursor.rows.insert(cursor.rows.end(), rows.begin() + static_cast<std::ptrdiff_t>(start),
                           rows.begin() + static_cast<std::ptrdiff_t>(end));
        // An offset into cursor.rows, not into the captured bytes; the two drift apart as rowids
        // are left out.
        cursor.starts.push_back(cursor.rows.size());
        if (updatable)
            cursor.rowids.push_back(little_endian(rows.data() + end, width));
    }
    return true;
}

ErrorElement cursor_state(const std::string &why) { return make_error(DBS_ERR_CURSOR_STATE, why); }

// The table an UPDATE names, lower case.
std::string updated_table(std::string_view text)
{
    // Skips blanks, the six letters of the keyword and more blanks, then collects letters, digits
    // and underscores: "UPDATE Orders set" gives "orders". If the text ends early the loops stop
    // at once and the name comes out empty.
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    at += 6;   // "update"
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    std::string table;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_'))
        table.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++]))));
    return table;
}

// A counted string of a GCA_DELETE body at `at`; false past its end.
bool counted(ByteSpan body, size_t &at, std::string &text)
{
    // Expects `at` to lie within the body, otherwise the subtraction would wrap. delete_current
    // ensures this by checking the size of the query id first.
    if (body.size() - at < 4)
        return false;
    int32_t length = 0;
    Reader reader(body.subspan(at, 4));
    // The sign is tested before the cast, and the length is held against what remains after the
    // four count bytes, so the assign below stays within the body.
    if (!reader.i32(length) || length < 0 || static_cast<size_t>(length) > body.size() - at - 4)
        return false;
    const auto *chars = reinterpret_cast<const char *>(body.data() + at + 4);
    text.assign(chars, static_cast<size_t>(length));
    // Lower case without trailing blanks is the form current_row compares with the cursor's table:
    // "ORDERS  " becomes "orders".
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // Moves by the length sent, not the trimmed one: "ORDERS  " takes 4 + 8 = 12 bytes.
    at += 4 + static_cast<size_t>(length);
    return true;
}

}  // namespace

// True means the message has been answered, with an error or by start_cursor; the caller may go on
// with the query only after false. An OPEN that cannot be read is therefore answered and returns
// true.
bool Session::open_cursor(const QueryData &data)
{
    CursorOpening opening;
    bool is_open = false;
    ErrorElement error;
    if (!read_cursor_opening(data, opening, is_open, error)) {
        answer({error});
        return true;
    }
    if (!is_open)
        return false;
    Statement select;
    if (!opening.prepared_name.empty()) {
        const std::string *kept = prepared_.find(opening.prepared_name);
        if (kept == nullptr) {
            answer({make_error(DBS_ERR_NO_STATEMENT,
                               "no statement is prepared as " + opening.prepared_name)});
            return true;
        }
        // The text is copied, so the cursor's statement does not depend on the prepared one
        // staying in place.
        select.text = *kept;
    } else {
        size_t markers = 0;
        select.text = number_markers(opening.select, markers);
        // Each marker needs one value; a mismatch is refused here, before anything is bound or
        // run.
        if (markers != opening.values.size()) {
            answer({make_error(DBS_ERR_MALFORMED, "the cursor's SELECT has " + std::to_string(markers) +
                                                      " value markers but " +
                                                      std::to_string(opening.values.size()) +
                                                      " values came")});
            return true;
        }
    }
    if (!bind_values(opening.values, select.values, error)) {
        answer({error});
        return true;
    }
    start_cursor(opening.client_id.name, select, opening.readonly, opening.for_update);
    return true;
}

// Everything that can fail, from the rowid rewrite to registering the cursor, comes before the
// first send. The client thus gets either errors alone or the id, the description and the
// response.
void Session::start_cursor(const std::string &client_name, Statement select, bool readonly,
                           bool for_update)
{
    Cursor cursor;
    cursor.readonly = readonly;
    ErrorElement error;
    // A readonly cursor skips the rewrite even when for_update is set. with_rowid supplies the
    // text to run, with the rowid as last column, and the table that positioned changes must name.
    if (for_update && !readonly) {
        std::string text;
        if (!with_rowid(select.text, text, cursor.table, error)) {
            answer({error});
            return;
        }
        select.text = std::move(text);
    }
    std::vector<ErrorElement> errors;
    // Under autocommit a transaction is begun only if none is open, so a second cursor joins the
    // one the first began. close_cursor commits it when the last cursor goes.
    if (transactions_->autocommit() && (transactions_->status() & RESPONSE_NO_TRANSACTION) != 0) {
        transactions_->begin(errors, [this] { return interrupted(); });
        // Looked at before the errors, because an interrupt or a failed link ends the request
        // through end_interrupted and not with an ordinary error answer.
        if (link_failed_ || attention_pending_) {
            end_interrupted();
            return;
        }
        if (!errors.empty()) {
            answer(errors);
            return;
        }
    }
    CursorRows captured;
    RunOptions options;
    const Outcome outcome =
        transactions_->run(select, options, [this] { return interrupted(); }, captured);
    if (outcome.kind == Outcome::Kind::interrupted) {
        end_interrupted();
        return;
    }
    // CursorRows::send refuses bytes only at its limit, so a stopped run is reported as a result
    // that is too big.
    if (outcome.kind == Outcome::Kind::stopped || captured.too_big_) {
        answer({make_error(DBS_ERR_NOT_SUPPORTED, "a cursor keeps at most " +
                                                      std::to_string(DBS_MAX_CURSOR_BYTES) +
                                                      " bytes of rows")});
        return;
    }
    if (outcome.kind == Outcome::Kind::failed) {
        answer({outcome.error});
        return;
    }
    // Turns away statements that yield no rows, and also guarantees take_rows a last column to
    // split off.
    if (!outcome.returns_rows || captured.columns_.empty()) {
        answer({make_error(DBS_ERR_SYNTAX, "a cursor is opened for a SELECT")});
        return;
    }
    if (!take_rows(captured, cursor, error)) {
        answer({error});
        return;
    }
    cursor.columns = std::move(captured.columns_);
    // Copied because the cursor is moved into cursors_ below, while the description is still to be
    // encoded and logged.
    std::vector<ColumnDescription> columns = cursor.columns;
    QueryId server_id;
    if (!cursors_.add(std::move(cursor), client_name, server_id, error)) {
        answer({error});
        return;
    }
    connection_.hold_answer();   // the id, the description and the response
    if (!connection_.send(GCA_QC_ID, encode_query_id(server_id),
                          [&server_id] { return describe_query_id(server_id); })) {
        ended_ = true;
        return;
    }
    Bytes descriptor = encode_descriptor(columns, ++descriptions_sent_, true);
    if (readonly)   // the result modifier's bit 0x4: the client may fetch ahead
        descriptor[4] = static_cast<std::byte>(static_cast<uint8_t>(descriptor[4]) | 0x4);
    if (!connection_.send(GCA_TDESCR, descriptor, [&columns] { return describe_descriptor(columns); })) {
        ended_ = true;
        return;
    }
    answer({});
}

void Session::fetch()
{
    QueryId id;
    const ByteSpan body = connection_.body();
    // The size must match exactly, so a body with bytes after the id is malformed too.
    if (body.size() != QueryId::size || !decode_query_id(body, id)) {
        connection_.note("< GCA_FETCH malformed: " + std::to_string(body.size()) + " bytes");
        answer({make_error(DBS_ERR_MALFORMED, "a GCA_FETCH of " + std::to_string(body.size()) +
                                                  " bytes cannot be read")});
        return;
    }
    connection_.note([&id] { return "< GCA_FETCH " + describe_query_id(id); });
    // The number of rows wanted travels in the query id; 0 stands for a count that is not allowed
    // and is answered as an error.
    const int32_t asked = fetch_count(id);
    if (asked == 0) {
        answer({make_error(DBS_ERR_MALFORMED, "a GCA_FETCH asks for 1 to " +
                                                  std::to_string(DBS_MAX_FETCH_ROWS) + " rows")});
        return;
    }
    Cursor *cursor = cursors_.find(id);
    if (cursor == nullptr) {
        answer({cursor_state("no cursor is open under the id fetched")});
        return;
    }
    const size_t total = cursor->row_count();
    // next grows only by what was sent, so it never passes total and the subtraction cannot wrap.
    const size_t sent = std::min(static_cast<size_t>(asked), total - cursor->next);
    // The rows and the response leave together.
    connection_.hold_answer();
    if (sent > 0) {
        // Neighbouring rows are copied as one block. With starts 0, 10, 16, 30, next at 1 and 2
        // rows asked, bytes 10 to 29 go out and next becomes 3.
        const auto from = cursor->rows.begin() + static_cast<std::ptrdiff_t>(cursor->starts[cursor->next]);
        Bytes area(from, cursor->rows.begin() + static_cast<std::ptrdiff_t>(cursor->starts[cursor->next + sent]));
        cursor->next += sent;
        if (!send(area, true))
            return;
    }
    // A fetch that finds no row leaves the cursor without a current row, so a positioned change
    // after it is refused.
    cursor->current = sent > 0;
    const bool exhausted = cursor->next >= total;
    // A client fetching one row at a time from 3 rows gets the third without the status, and
    // RESPONSE_NO_ROWS with the empty fourth fetch. Asking for 5 at once brings the 3 rows and the
    // status together.
    const int32_t status = exhausted && (asked > 1 || sent == 0) ? RESPONSE_NO_ROWS : 0;
    answer({}, static_cast<int32_t>(sent), status);
}

void Session::close_cursor()
{
    QueryId id;
    const ByteSpan body = connection_.body();
    if (body.size() != QueryId::size || !decode_query_id(body, id)) {
        connection_.note("< GCA_CLOSE malformed: " + std::to_string(body.size()) + " bytes");
        answer({make_error(DBS_ERR_MALFORMED, "a GCA_CLOSE of " + std::to_string(body.size()) +
                                                  " bytes cannot be read")});
        return;
    }
    connection_.note("< GCA_CLOSE " + describe_query_id(id));
    if (!cursors_.close(id)) {
        answer({cursor_state("no cursor is open under the id closed")});
        return;
    }
    std::vector<ErrorElement> errors;
    // Other open cursors still hold the transaction, so the commit waits for the last one. Without
    // autocommit the transaction is left to the client.
    if (cursors_.empty() && transactions_->autocommit())
        transactions_->commit(errors);
    answer(errors);
}

void Session::delete_current(int32_t type)
{
    const ByteSpan body = connection_.body();
    QueryId id;
    std::string owner, table;
    size_t at = QueryId::size;
    // The && chain fixes the order of reading: id, owner unless the type is GCA_DELETE, then
    // table. `at` must end exactly at the body's end, so surplus bytes are refused.
    const bool read = body.size() >= QueryId::size && decode_query_id(body, id) &&
                      (type == GCA_DELETE || counted(body, at, owner)) && counted(body, at, table) &&
                      at == body.size();
    if (!read) {
        connection_.note("< " + message_name(type) + " malformed: " + std::to_string(body.size()) +
                         " bytes");
        answer({make_error(DBS_ERR_MALFORMED, "a " + message_name(type) + " of " +
                                                  std::to_string(body.size()) +
                                                  " bytes cannot be read")});
        return;
    }
    connection_.note("< " + message_name(type) + " " + describe_query_id(id) + " table=" + table);
    Cursor *cursor = cursors_.find(id);
    ErrorElement error;
    if (!current_row(cursor, table, error)) {
        answer({error});
        return;
    }
    Statement statement;
    // current_row has matched the name sent with the cursor's own table, and that one is put into
    // the text; the rowid goes in as a bound value.
    statement.text = "delete from " + cursor->table + " where rowid = ?1";
    BoundValue rowid;
    rowid.kind = BoundValue::Kind::integer;
    // next points past the last row fetched: after a fetch of rows 0 to 2 it is 3, and the current
    // row is rowids[2].
    rowid.integer = cursor->rowids[cursor->next - 1];
    statement.values.push_back(rowid);
    // Cleared before the statement runs, so a second delete needs another fetch first, even if
    // this one fails.
    cursor->current = false;
    run_statement(statement, 0);
}

// False means the query is not positioned and nothing was answered; after true it has been
// answered. Unlike a delete, the row stays current, so it can be changed again without a new
// fetch.
bool Session::update_current(const QueryData &data, int32_t modifier)
{
    std::string text;
    std::vector<const DataValue *> values;
    QueryId id;
    if (!read_current_of(data, text, values, id))
        return false;
    Cursor *cursor = cursors_.find(id);
    ErrorElement error;
    if (!current_row(cursor, updated_table(text), error)) {
        answer({error});
        return true;
    }
    Statement statement;
    size_t markers = 0;
    statement.text = number_markers(text, markers);
    if (markers != values.size()) {
        answer({make_error(DBS_ERR_MALFORMED, "the query text has " + std::to_string(markers) +
                                                  " value markers but " +
                                                  std::to_string(values.size()) + " values came")});
        return true;
    }
    if (!bind_values(values, statement.values, error)) {
        answer({error});
        return true;
    }
    // The rowid takes the number after the client's own markers: with 2 markers it is ?3, and it
    // must be pushed as the third value, after bind_values has filled the first two.
    statement.text += " where rowid = ?" + std::to_string(markers + 1);
    BoundValue rowid;
    rowid.kind = BoundValue::Kind::integer;
    rowid.integer = cursor->rowids[cursor->next - 1];
    statement.values.push_back(rowid);
    run_statement(statement, modifier);
    return true;
}

// The order matters: the null test comes before any use of the cursor, and next == 0 is refused
// because both callers index rowids with next - 1. The table comparison is exact, so callers pass
// the name in lower case.
bool Session::current_row(const Cursor *cursor, const std::string &table, ErrorElement &error)
{
    if (cursor == nullptr)
        error = cursor_state("no cursor is open under the id named");
    else if (!cursor->updatable() || cursor->readonly)
        error = cursor_state("the cursor is not open for update");
    else if (!cursor->current || cursor->next == 0)
        error = cursor_state("the cursor has no current row");
    else if (table != cursor->table)
        error = cursor_state("the cursor does not read table " + table);
    else
        return true;
    return false;
}

}  // namespace dbserver
