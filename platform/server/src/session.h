// One association from REQUEST to release, run by its own thread: the
// answer to the REQUEST, the association phase up to GCA_MD_ASSOC, then the
// session's messages (queries and their rows, repeat-query definitions and
// invocations, transactions, interrupts) until the client releases it, the
// peer is lost or breaks the protocol, or the server stops.
#ifndef DBSERVER_SESSION_H
#define DBSERVER_SESSION_H

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "association.h"
#include "connection.h"
#include "cursors.h"
#include "prepared_statements.h"
#include "repeat_queries.h"
#include "slots.h"
#include "transaction.h"

namespace dbserver {

struct CopyStatement;

class Session : private ResultSink {
public:
    Session(int association, PeerInfo peer, const Settings &settings, const Log &log,
            const std::atomic<bool> &stopping, Slots &slots);

    // Runs the association to its end; it is closed afterwards. The
    // session comes in its handshake (counted in `slots`), which it ends
    // when it is admitted or refused.
    void run();
    Connection &connection() { return connection_; }

private:
    // The association phase; true when the session was admitted.
    bool associate();
    // The session phase, until it ends.
    void serve();

    void query();
    // Serves a "zr_test" statement.
    void test_hook(const std::string &text);
    // The prompt, message and writers_waiting hooks.
    void prompt_hook(const std::string &text);
    void message_hook(const std::string &text);
    void writers_hook(const std::string &text);
    // Serves CREATE, DROP, REGISTER, REMOVE and RAISE DBEVENT; false when
    // the statement is none of them.
    bool database_event(const Statement &statement);
    // Sends the events raised for this association since the last call;
    // false when the peer is gone.
    bool deliver_events();
    // Serves PREPARE, DESCRIBE, EXECUTE and EXECUTE IMMEDIATE; false when
    // the statement is none of them.
    bool dynamic(const Statement &statement, int32_t modifier);
    // Sends a row description (column names only with `names`); false
    // when the peer is gone.
    bool send_description(const std::vector<ColumnDescription> &columns, bool names);
    // Cursors (session_cursors.cpp). OPEN: false when the query is none.
    bool open_cursor(const QueryData &data);
    // Runs the SELECT of a new cursor and answers with its id and rows'
    // description.
    void start_cursor(const std::string &client_name, Statement select, bool readonly,
                      bool for_update);
    void fetch();
    void close_cursor();
    // GCA_DELETE or GCA1_DELETE of the current row.
    void delete_current(int32_t type);
    // "... where current of ~Q": false when the query is not positioned.
    bool update_current(const QueryData &data, int32_t modifier);
    // Whether `cursor` has a current row of `table` to change; if not,
    // the error.
    bool current_row(const Cursor *cursor, const std::string &table, ErrorElement &error);
    void define();
    void invoke();
    // Database procedures (procedure_messages.cpp): GCA_CREPROC and
    // GCA_DRPPROC, and GCA_INVPROC or GCA1_INVPROC (`owner` sent).
    void create_procedure();
    void drop_procedure();
    void invoke_procedure(bool owner);
    // The text of a CREATE or DROP PROCEDURE message; false when it was
    // answered already.
    bool procedure_text(int32_t type, Statement &text);
    // COPY TABLE (copy_transfer.cpp): the copy map, the client's GCA_ACK
    // (false when it did not come, the session answered or dropped), the
    // table's tuples sent, or the client's stored; a stored row refused
    // stops the client (false when the session ended); the copy's rows
    // kept or undone.
    void copy(const Statement &statement);
    bool await_copy_ack();
    void copy_into(const std::string &table);
    void copy_from(const std::string &table, const std::vector<ColumnDescription> &columns,
                   const CopyStatement &copy);
    bool refuse_copy_row(const ErrorElement &error, int32_t kept);
    void finish_copy(bool keep);
    void begin_transaction();
    // Serves "savepoint NAME" and "rollback [work] to [savepoint] NAME"
    // (session_savepoints.cpp); false when the text is neither.
    bool savepoint_statement(const std::string &text);
    void modify_association();
    // Whether the body of a message of `type` decoded; if not, the peer is
    // dropped (input past a limit) or the message answered with an error.
    bool decoded_well(Decoded decoded, int32_t type, const std::string &why);
    // Whether a query message is in SQL; if not, it is answered with an error.
    bool in_sql(const QueryData &data);
    // Runs a query message in DRAL (session_dral.cpp): a range declaration
    // kept, or the statement translated into SQL and run as SQL is.
    void dral_query(const QueryData &data);
    // Runs a statement of a GCA_QUERY or GCA_INVOKE with its query
    // modifier and answers it; its rows go as a row description and rows
    // before the response. `kept` holds a repeat query's SQLite statement.
    void run_statement(const Statement &statement, int32_t modifier);
    // The same of a repeat query, with the facts of its text and its kept
    // statement.
    void run_statement(const Statement &statement, const StatementFacts &facts, int32_t modifier,
                       KeptStatement *kept);
    // The result of the statement running: its row description, then its
    // rows in messages of the client's buffer size, polling for an
    // interrupt between the messages; false when the statement was
    // interrupted (its interrupt answered) or the peer is gone.
    bool describe(const std::vector<ColumnDescription> &columns) override;
    bool send(Bytes &area, bool last) override;
    // The check after each message of rows; false as above.
    bool between_messages();
    // Sends each error in a GCA_ERROR, then the GCA_RESPONSE with `status`
    // added to the transaction's; false when the peer is gone.
    bool answer(const std::vector<ErrorElement> &errors, int32_t row_count = -1, int32_t status = 0);
    bool acknowledge_attention();
    // Ends the association with a log line.
    void drop(const std::string &why);
    // The interrupt check of a running statement.
    bool interrupted();
    // After an interrupted request: the interrupt acknowledged, or the
    // session dropped when the link failed.
    void end_interrupted();

    Connection connection_;
    PeerInfo peer_;
    const Settings &settings_;
    const std::atomic<bool> &stopping_;
    Slots &slots_;
    bool has_slot_ = false;
    std::string user_;   // the admitted user
    std::unique_ptr<Database> database_;
    std::unique_ptr<Transactions> transactions_;
    RepeatQueries repeat_queries_;
    // An invocation's message, values and statement, kept from one to the
    // next so that their storage is reused.
    struct Invocation {
        InvokeData data;
        std::vector<const DataValue *> values;
        Statement statement;
    } invocation_;
    PreparedStatements prepared_;
    Cursors cursors_;
    int32_t descriptions_sent_ = 0;   // numbers the row descriptions
    // The description sent last, encoded.
    struct Described {
        std::vector<ColumnDescription> columns;
        bool names = false;
        Bytes encoded;
    } described_;
    bool attention_pending_ = false;
    bool link_failed_ = false;
    std::string link_failure_;
    bool ended_ = false;
    std::string database_name_;   // once admitted
    bool joined_ = false;         // to the event registry
    bool copying_ = false;      // rows go out as GCA_CDATA, described by the copy map
    bool copy_opened_ = false;  // the COPY FROM opened the transaction it stores in
    // DRAL: the range variables declared, and when the association began.
    std::map<std::string, std::string> ranges_;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

}  // namespace dbserver

#endif
