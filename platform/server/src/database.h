// One session's SQLite database: the file DIR/NAME.sqlite opened safely
// (mode 0600, never through a symbolic link), in WAL mode with a busy
// time-out, without access to other files; one statement at a time bound,
// stepped under an interrupt check, its rows sent as they come, and the
// value checks of the tables it creates or alters put in place.
#ifndef DBSERVER_DATABASE_H
#define DBSERVER_DATABASE_H

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authorizer.h"
#include "catalogs.h"
#include "codec.h"
#include "datatypes.h"
#include "prepared.h"
#include "query.h"
#include "result.h"
#include "shared_database.h"
#include "statement_cache.h"
#include "table_copy.h"
#include "table_keys.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace dbserver {

// How a statement runs.
struct RunOptions {
    bool count_rows = false;   // the row count is the rows it changed, else -1
    size_t row_limit = 0;      // the rows of a result held at most; 0 for all
    // A repeat query's SQLite statement: used reset and bound again when
    // there is one, else the statement prepared is kept there (unless it
    // creates or alters a table, whose checks go in at each preparation).
    KeptStatement *kept = nullptr;
    // A plain statement with host values: its SQLite statement is taken from
    // the session's cache by its text, or kept there once prepared (unless
    // it defines anything).
    bool cached = false;
    // Called once the statement is prepared, before it runs, with whether
    // it writes: SQLITE_OK lets it run, SQLITE_INTERRUPT ends it as
    // interrupted, anything else fails it with the error set.
    std::function<int(bool writes, ErrorElement &error)> before_run;
};

// What running a statement gave. A statement stopped by its result's sink
// has had that handled there (an interrupt answered, the peer gone).
struct Outcome {
    enum class Kind { done, failed, interrupted, stopped };
    Kind kind = Kind::done;
    int32_t row_count = -1;       // for a result, the rows it sent
    ErrorElement error;           // when failed
    bool returns_rows = false;    // the statement returns rows
    bool described = false;       // its description went to the sink
    bool prepared = false;        // prepared for this run, neither kept nor cached before
};

// What a statement text prepares to: its value markers and, when it
// returns rows, its columns as a result before any row describes them.
struct Inspection {
    size_t markers = 0;
    bool returns_rows = false;
    std::vector<ColumnDescription> columns;
};

// How a database that is not there is made: with its catalogs of the
// profile and the DBA, in one transaction with the file.
struct Creation {
    CatalogProfile profile = CatalogProfile::product;
    std::string dba;
    bool only_new = false;   // a file there already, even an empty one, is not opened
};

class Database {
public:
    enum class Opened { ok, missing, exists, failed };

    // Sets SQLite up for a server whose connections each stay on their
    // session's thread: no locking within a connection, no count of the
    // memory it takes. Before any other use of SQLite.
    static void configure_library();

    // Opens DIR/NAME.sqlite; a missing or empty file is made a database only
    // with a `creation`, and removed again when the open fails. `why` tells
    // a failure. Opened::exists only for a creation of a new file alone.
    static Opened open(const std::string &directory, const std::string &name, const Creation *creation,
                       std::unique_ptr<Database> &database, std::string &why);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool in_transaction() const;
    // The file's path, and whether the connection has read its schema (the
    // catalogs were started).
    const std::string &path() const { return path_; }
    bool schema_read() const { return started_; }
    // The session's datatype settings, under which its values convert.
    Datatypes &datatypes() { return datatypes_; }
    // The turn that the sessions writing to this database take in order.
    WriterTurn &writer_turn() { return shared_->writer_turn; }
    // The association's facts, which the session keeps current and the
    // computed catalogs and dbmsinfo show.
    AssociationFacts &association() { return association_; }

    // Whether the client may write `table` (with COPY): not a catalog of the
    // product profile without the catalog-write privilege. False with the
    // error (DBS_ERR_CATALOG_WRITE, or SQLite's).
    bool may_write(const std::string &table, ErrorElement &error);

    // Runs a transaction-control text such as "BEGIN"; false with the error.
    bool control(const char *text, ErrorElement &error);

    // Prepares, binds and steps one statement. A statement that returns rows
    // gives them to `sink` as a described result as it steps (at most
    // options.row_limit rows); one that returns rows and changes them, and
    // texts of several statements, fail. A table it creates or alters must
    // have column types the server keeps, and gets its value checks. While
    // it runs, `interrupt` is asked now and then whether to stop.
    Outcome execute(const Statement &statement, const RunOptions &options,
                    const std::function<bool()> &interrupt, ResultSink &sink);

    // Prepares and binds the statement as execute() would, without running
    // it; false with the error execute() would give first. The statement
    // prepared goes to `kept` when given, as execute() keeps it.
    bool check(const Statement &statement, ErrorElement &error, KeptStatement *kept = nullptr);

    // Prepares the one statement of `text` without running or binding it;
    // false with the error execute() would give, or when a value marker is
    // anything but a plain "?".
    bool inspect(const std::string &text, Inspection &inspection, ErrorElement &error);

    // The database events, kept in a table of the server's own in the
    // file: create one (false with the error when it exists), drop one and
    // find one's owner (false with the error when there is none).
    bool create_event(const std::string &name, const std::string &owner, ErrorElement &error);
    bool drop_event(const std::string &name, ErrorElement &error);
    bool find_event(const std::string &name, std::string &owner, ErrorElement &error);

    // Steps the statement to its end outside the session's transaction
    // control and gives the rows it returns as values (blobs as text): a
    // client's expression under the authorizer, or with `own` a statement
    // of the server's (its procedure catalog). False with the error.
    bool query_values(const Statement &statement, bool own,
                      std::vector<std::vector<BoundValue>> &rows, ErrorElement &error);

private:
    // The catalogs (database_catalogs.cpp). Makes them in a new file when
    // `creation` is given, reads the database's facts, and puts the
    // computed catalogs and dbmsinfo in place; false with the reason. A
    // new file's opening starts them; an existing file's are started by
    // catalogs_started(), so that a session that runs no statement reads
    // nothing of its database.
    bool start_catalogs(const Creation *creation, std::string &why);
    // Starts the catalogs once, before anything of the session's runs on
    // the connection (and so before any transaction of it); false with
    // DBS_ERR_DATABASE when they cannot be read, then and ever after.
    bool catalogs_started(ErrorElement &error);
    // A row of zrtables (its eight texts) and the schema that holds its
    // object's columns: "main" for an object of the file, "temp" for a
    // computed catalog, null for a row of dbserver_extra_tables.
    struct CatalogTable {
        std::vector<std::string> texts;
        const char *schema = nullptr;
    };
    bool catalog_tables(std::vector<CatalogTable> &tables, std::string &why);
    // The rows of the computed catalogs (false with the reason).
    void constants_rows(std::vector<std::vector<Cell>> &rows) const;
    bool tables_rows(std::vector<std::vector<Cell>> &rows, std::string &why);
    bool columns_rows(std::vector<std::vector<Cell>> &rows, std::string &why);
    // The columns of zrtables past the eight every row of the file and of
    // dbserver_extra_tables has, for one table of the storage keys of the
    // file (table_details.cpp); the
    // rows of zrphysical_tables and of attribute. False with the reason.
    bool table_details(const CatalogTable &table, const StorageKeys &keys, std::vector<Cell> &row, std::string &why);
    bool physical_rows(std::vector<std::vector<Cell>> &rows, std::string &why);
    bool attribute_rows(std::vector<std::vector<Cell>> &rows, std::string &why);
    // The SQL functions dbmsinfo(word) and resolve_table(owner, table),
    // their database the user data.
    static void dbmsinfo(sqlite3_context *context, int count, sqlite3_value **arguments);
    static void resolve_table(sqlite3_context *context, int count, sqlite3_value **arguments);
    // What resolve_table answers for a table (and an owner, empty for
    // none): the owner and the table it reaches, each blank-padded to 32,
    // or empty when it reaches none; false with the reason.
    bool resolved_table(std::string_view owner, std::string_view table, std::string &answer, std::string &why);
    // A client's statement with each owner-qualified table name whose
    // owner is a known one ("$tamris", the user, the DBA or an owner of
    // the bookkeeping) written as the table alone: `mapped` stays empty
    // when there is none. False with DBS_ERR_UNKNOWN_OBJECT when that
    // owner has no table of the name, or with SQLite's error.
    bool name_owners(const Statement &statement, std::optional<Statement> &mapped, ErrorElement &error);
    // Whether `name` (case-blind) is a known owner.
    bool known_owner(std::string_view name, bool &known, ErrorElement &error);
    // The owner of the table or view `name` of the file or of a catalog;
    // none when there is no such object. False with SQLite's error.
    bool owner_of(std::string_view name, std::optional<std::string> &owner, ErrorElement &error);
    // Notes what a client's statement defines or writes, as the authorizer
    // sees it, or refuses a definition the catalogs do not allow (false).
    bool note_catalog_action(int action, const char *first, const char *second, const char *schema);
    // After a client's statement is prepared: the catalogs among the tables
    // it writes into catalog_writes_; false with SQLite's error.
    bool find_catalog_writes(ErrorElement &error);
    // Whether `name` is owned by "$tamris"; false with SQLite's error.
    bool owned_by_system(const std::string &name, bool &owned, ErrorElement &error);
    // Before a client's statement runs: false with DBS_ERR_CATALOG_WRITE
    // when it writes a catalog without the privilege.
    bool catalog_writes_allowed(ErrorElement &error) const;
    // Whether the statement prepared last creates, drops or alters a
    // table, view or index, whose owners the bookkeeping keeps.
    bool defines_objects() const { return !created_.empty() || redefined_; }
    // After it ran: its user owns what it created, and what it dropped
    // leaves the bookkeeping; false with SQLite's error.
    bool record_definitions(ErrorElement &error);

    // Runs one of the server's own event statements with `name` (and
    // `owner`) bound; the owner of the row it reads, if any, into `found`.
    int event_statement(const char *text, const std::string &name, const std::string *owner,
                        std::string *found);
    Database(sqlite3 *handle, std::string path, std::shared_ptr<SharedDatabase> shared)
        : handle_(handle), path_(std::move(path)), shared_(std::move(shared))
    {
    }
    // execute() of one statement as SQLite reads it.
    Outcome run_one(const Statement &statement, const RunOptions &options,
                    const std::function<bool()> &interrupt, ResultSink &sink);
    // execute() of MODIFY ... TO btree: the table's storage key made again,
    // on a table of the session's user (database_definitions.cpp).
    Outcome modify_table(const ModifyStatement &modify, const RunOptions &options);
    // execute() of DROP SYNONYM: the user's synonym leaves zrsynonyms.
    Outcome drop_synonym(const std::string &name, const RunOptions &options);
    // After a client's statement is prepared: false with DBS_ERR_NOT_ALLOWED
    // when it drops a table, view or index of another user.
    bool drops_allowed(ErrorElement &error);
    // Before a client's CREATE or ALTER TABLE is prepared: false with
    // DBS_ERR_NOT_SUPPORTED when it declares a default clause on a database
    // of the gateway profile, which takes common SQL only.
    bool declarations_allowed(std::string_view text, ErrorElement &error) const;
    // The rows of zralt_columns (false with the reason).
    bool alternate_key_rows(std::vector<std::vector<Cell>> &rows, std::string &why);
    // execute() of CREATE TABLE ... AS SELECT: the table made with the
    // declared types of the columns it copies, then filled; it returns no
    // rows, and keeps no statement.
    Outcome copy_table(const Statement &statement, const TableCopy &copy, const RunOptions &options,
                       const std::function<bool()> &interrupt, ResultSink &sink);
    // The names of the date, money and decimal columns among reads_.
    std::vector<std::string> stored_columns_read() const;
    // The error of the failed step: the facility's, when a conversion of
    // the statement failed, else SQLite's.
    ErrorElement failure();
    // A statement that the authorizer refused fails with the refusal, for
    // SQLite tells it as "not authorized" or a general error.
    void explain_refusal(ErrorElement &error) const;
    // Asks options.before_run, when set, whether the statement may run;
    // false with the outcome (failed or interrupted) when not.
    static bool may_run(const RunOptions &options, bool writes, Outcome &outcome);
    static int progress(void *self);
    static int authorize(void *self, int action, const char *first, const char *second,
                         const char *schema, const char *trigger);
    // The transaction's end, for the statement cache: a commit keeps the
    // definitions it ran, a rollback of one empties the cache.
    static int committed(void *self);
    static void rolled_back(void *self);
    // Steps a statement that returns rows into `sink`; SQLite's result code
    // (SQLITE_DONE when the rows have gone), or stopped_by_sink.
    // `kept` is the statement's keeper when it is kept or cached, else null.
    int read_rows(sqlite3_stmt *statement, KeptStatement *kept, size_t limit, ResultSink &sink,
                  Outcome &outcome);
    // Prepares the statement into `local`, or takes the one kept or
    // cached (options.kept, options.cached) and binds it again; false with
    // the error. `raw` is the statement, `reused` its keeper when it is
    // kept or cached (else null), and `prepared` tells whether it was
    // prepared now.
    bool ready(const Statement &statement, const RunOptions &options, Prepared &local,
               sqlite3_stmt *&raw, KeptStatement *&reused, bool &prepared, ErrorElement &error);
    // Steps any other statement to its end; SQLite's result code.
    int run_to_end(sqlite3_stmt *statement, bool count_rows, Outcome &outcome);

    sqlite3 *handle_;
    std::string path_;
    std::shared_ptr<SharedDatabase> shared_;
    Datatypes datatypes_;
    // Schema and name of the tables the statement prepared last creates or
    // alters, as the authorizer saw them.
    std::vector<std::pair<std::string, std::string>> altered_;
    // The table columns the statement prepared last reads.
    struct ColumnRead {
        std::string schema;
        std::string table;
        std::string column;
    };
    std::vector<ColumnRead> reads_;
    // The statements of plain statements by text. The statement prepared
    // last defines something (the authorizer saw a CREATE, DROP or ALTER);
    // one did since the transaction began; the cache is to be emptied
    // before it serves again (never while one of its statements runs).
    StatementCache cache_;
    // What read_rows() reads a statement's rows with, kept from one
    // statement to the next; taken while it is in use, so that rows read
    // within another statement's have their own.
    struct RowMemory {
        Result::Storage held;
        std::vector<Value> row;
        Bytes area;
    };
    std::unique_ptr<RowMemory> row_memory_ = std::make_unique<RowMemory>();
    bool defines_ = false;
    bool defined_ = false;
    bool cache_stale_ = false;
    // While the server runs statements of its own (the table checks), the
    // authorizer lets everything pass; else refusal_ tells its refusal of the
    // client's statement.
    bool own_statements_ = false;
    Refusal refusal_;
    AssociationFacts association_;
    std::optional<CatalogFacts> catalogs_;   // none without bookkeeping
    bool started_ = false;                   // the catalogs are in place
    std::string start_failure_;              // why they cannot be
    // What the client's statement prepared last defines and writes: the
    // tables, views and indexes it creates, whether it drops or renames
    // one, the tables it writes (lower case) and the catalogs among them.
    std::vector<std::string> created_;
    bool redefined_ = false;
    std::vector<std::string> written_;
    std::vector<std::string> catalog_writes_;
    // The tables, views and indexes it drops.
    std::vector<std::string> dropped_;
    const std::function<bool()> *interrupt_ = nullptr;
    int64_t next_check_ms_ = 0;
};

}  // namespace dbserver

#endif
