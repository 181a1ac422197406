// SQLite for one session: the database file opened without following links,
// a client's PRAGMA, ATTACH and file functions refused, one statement at a time with its values bound by number,
// stopped on an interrupt, its rows read. The authorizer notes the tables a
// statement creates or alters; their checks go in inside a savepoint, so a
// refused column type undoes that statement alone.
#include "database.h"
#include "aggregate_types.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "authorizer.h"
#include "column_types.h"
#include "delete_names.h"
#include "computations.h"
#include "errors.h"
#include "null_order.h"
#include "prepared.h"
#include "shared_database.h"
#include "spare_connections.h"
#include "table_checks.h"
#include "table_word.h"

namespace dbserver {

namespace {

// SQLite calls the progress handler after this many virtual-machine steps;
// the interrupt check itself runs at most once per check_every_ms.
constexpr int progress_steps = 1000;
constexpr int64_t check_every_ms = 10;

// What read_rows() gives when its sink stopped the statement; no SQLite code.
constexpr int stopped_by_sink = -1;
// The message area a statement's rows leave for the next one, at most.
constexpr size_t kept_area_bytes = 64 * 1024;

constexpr const char *savepoint = "SAVEPOINT dbserver_statement";
constexpr const char *savepoint_undo = "ROLLBACK TO dbserver_statement";
constexpr const char *savepoint_release = "RELEASE dbserver_statement";
constexpr const char *copy_savepoint = "SAVEPOINT dbserver_copy";
constexpr const char *copy_savepoint_undo = "ROLLBACK TO dbserver_copy";
constexpr const char *copy_savepoint_release = "RELEASE dbserver_copy";

bool blank(const char *tail)
{
    for (; *tail != '\0'; ++tail)
        if (*tail != ';' && std::strchr(" \t\r\n\f\v", *tail) == nullptr)
            return false;
    return true;
}

// Whether an authorizer action changes the schema.
bool defines(int action)
{
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
        return true;
    default:
        return false;
    }
}

int bind(sqlite3_stmt *statement, int index, const BoundValue &value)
{
    switch (value.kind) {
    case BoundValue::Kind::null:
        return sqlite3_bind_null(statement, index);
    case BoundValue::Kind::integer:
        return sqlite3_bind_int64(statement, index, value.integer);
    case BoundValue::Kind::real:
        return sqlite3_bind_double(statement, index, value.real);
    case BoundValue::Kind::text:
        return sqlite3_bind_text64(statement, index, value.text.data(), value.text.size(),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    case BoundValue::Kind::blob:
        return sqlite3_bind_blob64(statement, index, value.text.data(), value.text.size(),
                                   SQLITE_TRANSIENT);
    }
    return SQLITE_MISUSE;
}

// Binds the statement's values by number; false with the error.
bool bind_all(sqlite3 *handle, sqlite3_stmt *raw, const Statement &statement, ErrorElement &error)
{
    const int parameters = sqlite3_bind_parameter_count(raw);
    if (static_cast<size_t>(parameters) != statement.values.size()) {
        error = make_error(DBS_ERR_MALFORMED, "the statement has " + std::to_string(parameters) +
                                                  " parameters but " +
                                                  std::to_string(statement.values.size()) + " values came");
        return false;
    }
    for (size_t i = 0; i < statement.values.size(); ++i)
        if (bind(raw, static_cast<int>(i + 1), statement.values[i]) != SQLITE_OK) {
            error = sqlite_error(handle);
            return false;
        }
    return true;
}

// Prepares the one statement of the text, unbound; false with the error.
bool prepare_unbound(sqlite3 *handle, const std::string &source, Prepared &prepared, ErrorElement &error)
{
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // A DELETE's correlation name follows AS; a column named table is
    // quoted; dates, money, decimals, c and text are declared in their
    // storage form; long decimal numbers keep their digits; NULL sorts after
    // every value.
    const std::string text =
        nulls_in_order(keep_exact_numbers(declare_storage(quote_table_word(delete_with_as(source)))));
    if (sqlite3_prepare_v2(handle, text.c_str(), static_cast<int>(text.size()) + 1, &raw, &tail) !=
        SQLITE_OK) {
        error = sqlite_error(handle);
        return false;
    }
    prepared.reset(raw);
    if (!prepared) {
        error = make_error(DBS_ERR_SYNTAX, "the query text holds no statement");
        return false;
    }
    if (tail != nullptr && !blank(tail)) {
        // A tail of comments prepares to no statement; anything else is a second one.
        sqlite3_stmt *second = nullptr;
        const int rc = sqlite3_prepare_v2(handle, tail, -1, &second, nullptr);
        const Prepared guard(second);
        if (rc != SQLITE_OK || second != nullptr) {
            error = make_error(DBS_ERR_SYNTAX, "the query text holds more than one statement");
            return false;
        }
    }
    if (sqlite3_column_count(raw) > 0 && sqlite3_stmt_readonly(raw) == 0) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "statements that change rows and return them are not supported");
        return false;
    }
    return true;
}

// Prepares the one statement of the text and binds its values; false with
// the error.
bool prepare(sqlite3 *handle, const Statement &statement, Prepared &prepared, ErrorElement &error)
{
    return prepare_unbound(handle, statement.text, prepared, error) &&
           bind_all(handle, prepared.get(), statement, error);
}

// Where each column of a statement's rows comes from.
std::vector<ColumnSource> sources_of(sqlite3 *handle, sqlite3_stmt *statement)
{
    const auto text = [](const char *chars) { return std::string(chars != nullptr ? chars : ""); };
    std::vector<ColumnSource> sources(static_cast<size_t>(sqlite3_column_count(statement)));
    for (size_t i = 0; i < sources.size(); ++i) {
        const int column = static_cast<int>(i);
        ColumnSource &source = sources[i];
        source.name = text(sqlite3_column_name(statement, column));
        source.declared = text(sqlite3_column_decltype(statement, column));
        if (source.declared.empty())
            source.declared = extreme_declared_type(handle, statement, column);
        const char *schema = sqlite3_column_database_name(statement, column);
        const char *table = sqlite3_column_table_name(statement, column);
        const char *origin = sqlite3_column_origin_name(statement, column);
        int not_null = 0;
        if (schema != nullptr && table != nullptr && origin != nullptr &&
            sqlite3_table_column_metadata(handle, schema, table, origin, nullptr, nullptr, &not_null,
                                          nullptr, nullptr) == SQLITE_OK)
            source.not_null = not_null != 0;
        source.kind = read_declared_type(source.declared, source.type);
    }
    return sources;
}

// The sources of the statement's columns: as found for a kept statement
// when SQLite has not prepared it again since, else found now (into the
// kept statement, or `local`).
std::span<const ColumnSource> columns_of(sqlite3 *handle, sqlite3_stmt *statement, KeptStatement *kept,
                                         std::vector<ColumnSource> &local)
{
    const int preparations = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (kept != nullptr && kept->columns_for == preparations)
        return kept->columns;
    std::vector<ColumnSource> &found = kept != nullptr ? kept->columns : local;
    found = sources_of(handle, statement);
    if (kept != nullptr) {
        kept->columns_for = preparations;
        kept->shape = {};
    }
    return found;
}

// The value of a column of the statement's current row, its bytes viewed
// where SQLite keeps them (until the statement steps on). The statement is
// this session's alone, so its value is read without SQLite's locking.
Value value_of(sqlite3_stmt *statement, int column)
{
    sqlite3_value *stored = sqlite3_column_value(statement, column);
    Value value;
    switch (sqlite3_value_type(stored)) {
    case SQLITE_INTEGER:
        value.kind = Value::Kind::integer;
        value.integer = sqlite3_value_int64(stored);
        break;
    case SQLITE_FLOAT:
        value.kind = Value::Kind::real;
        value.real = sqlite3_value_double(stored);
        break;
    case SQLITE_TEXT: {
        value.kind = Value::Kind::text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(stored));
        if (text != nullptr)
            value.bytes = {text, static_cast<size_t>(sqlite3_value_bytes(stored))};
        break;
    }
    case SQLITE_BLOB: {
        value.kind = Value::Kind::blob;
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(stored));
        const auto size = static_cast<size_t>(sqlite3_value_bytes(stored));
        if (blob != nullptr)
            value.bytes = {blob, size};
        break;
    }
    default:
        break;
    }
    return value;
}

// Whether the file open on the connection is a database in WAL mode: its
// header's read and write versions are 2. Read before SQLite reads anything
// of it; a file too short for a header, or not a database, is not.
bool in_wal_mode(sqlite3 *handle)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return false;
    constexpr int header_size = 100;
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    char header[header_size];
    if (file->pMethods->xRead(file, header, header_size, 0) != SQLITE_OK)
        return false;
    return std::string_view(header, magic.size()) == magic && header[18] == 2 && header[19] == 2;
}

}  // namespace

Database::Opened Database::open(const std::string &directory, const std::string &name, const Creation *creation,
                                std::unique_ptr<Database> &database, std::string &why)
{
    const bool create = creation != nullptr;
    const bool only_new = create && creation->only_new;
    const std::string path = directory + "/" + name + ".sqlite";
    std::shared_ptr<SharedDatabase> shared = shared_database(path);
    std::lock_guard opening(shared->opening);
    // A spare connection of the file is used below, or closed before anything else opens the file.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> spare(only_new ? nullptr : take_spare(path), &sqlite3_close_v2);
    // A file this open makes, or an empty one it fills, goes again when the
    // open fails: an empty file is never a database.
    bool made = false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (only_new)
            return Opened::exists;
        if (!S_ISREG(status.st_mode)) {
            why = "it is not a regular file";
            return Opened::failed;
        }
        if (status.st_size == 0) {
            if (!create)
                return Opened::missing;
            made = true;
        }
    } else if (errno != ENOENT) {
        why = std::strerror(errno);
        return Opened::failed;
    } else if (!create) {
        return Opened::missing;
    } else {
        // Created here so that its mode is 0600; SQLite gives its WAL and
        // shared-memory files the database file's mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return Opened::failed;
        }
        if (fd < 0 && only_new)
            return Opened::exists;
        if (fd >= 0)
            ::close(fd);
        made = fd >= 0;
    }
    const auto fail = [&](std::string reason) {
        why = std::move(reason);
        if (made)
            for (const char *suffix : {"", "-wal", "-shm"})
                ::unlink((path + suffix).c_str());
        return Opened::failed;
    };

    // A file there already may have a spare connection with its schema read.
    sqlite3 *handle = made ? nullptr : spare.release();
    const int opened =
        handle != nullptr ? SQLITE_OK : sqlite3_open_v2(path.c_str(), &handle, connection_flags, nullptr);
    std::unique_ptr<Database> result(new Database(handle, path, shared));
    if (opened != SQLITE_OK) {
        std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
        result.reset();
        return fail(std::move(reason));
    }
    sqlite3_extended_result_codes(handle, 1);
    if (!result->datatypes_.install(handle)) {
        result.reset();
        return fail("the datatype facility cannot be started");
    }
    sqlite3_busy_timeout(handle, DBS_BUSY_TIMEOUT_MS);
    // The server's own pragmas go before the authorizer, which refuses
    // every PRAGMA of a client. WAL mode stays with a file once set, and
    // the pragma reads the whole schema: a file already in it is left as it
    // is, so that a session that runs nothing reads nothing.
    char *message = nullptr;
    if ((made || !in_wal_mode(handle)) &&
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message != nullptr ? message : sqlite3_errmsg(handle);
        sqlite3_free(message);
        result.reset();   // closed before its files go
        return fail(std::move(reason));
    }
    // A new file's catalogs are made in its opening, before the authorizer,
    // which refuses a client what they are made with; an existing file's
    // are started before the session's first statement.
    result->started_ = made;
    if (made && !result->start_catalogs(creation, why)) {
        result.reset();
        return fail(std::move(why));
    }
    // No other file: ATTACH is refused, and VACUUM INTO, which attaches
    // inside SQLite, finds no room for another database.
    sqlite3_set_authorizer(handle, &Database::authorize, result.get());
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_progress_handler(handle, progress_steps, &Database::progress, result.get());
    sqlite3_commit_hook(handle, &Database::committed, result.get());
    sqlite3_rollback_hook(handle, &Database::rolled_back, result.get());
    database = std::move(result);
    return Opened::ok;
}

void Database::configure_library()
{
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

Database::~Database()
{
    cache_.clear();
    // Closing rolls back an open transaction.
    sqlite3_close_v2(handle_);
}

bool Database::in_transaction() const
{
    return sqlite3_get_autocommit(handle_) == 0;
}

int Database::authorize(void *self, int action, const char *first, const char *second,
                        const char *schema, const char *)
{
    auto *database = static_cast<Database *>(self);
    if (!database->own_statements_ && (!client_may(action, first, second, database->refusal_) ||
                                       !database->note_catalog_action(action, first, second, schema)))
        return SQLITE_DENY;
    auto &altered = database->altered_;
    const auto note = [&altered](const char *in, const char *table) {
        if (in != nullptr && table != nullptr)
            altered.emplace_back(in, table);
    };
    if (action == SQLITE_READ && schema != nullptr && first != nullptr && second != nullptr &&
        *second != '\0')
        database->reads_.push_back({schema, first, second});
    if (defines(action))
        database->defines_ = true;
    // A savepoint rolled back may undo a definition of the transaction.
    if (action == SQLITE_SAVEPOINT && first != nullptr && sqlite3_stricmp(first, "ROLLBACK") == 0 &&
        database->defined_)
        database->cache_stale_ = true;
    if (action == SQLITE_CREATE_TABLE)
        note(schema, first);
    else if (action == SQLITE_CREATE_TEMP_TABLE)
        note("temp", first);
    else if (action == SQLITE_ALTER_TABLE)
        note(first, second);
    return SQLITE_OK;
}

int Database::committed(void *self)
{
    static_cast<Database *>(self)->defined_ = false;
    return 0;   // the commit goes on
}

void Database::rolled_back(void *self)
{
    auto *database = static_cast<Database *>(self);
    if (database->defined_)
        database->cache_stale_ = true;
    database->defined_ = false;
}

int Database::progress(void *self)
{
    auto *database = static_cast<Database *>(self);
    if (database->interrupt_ == nullptr)
        return 0;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (now < database->next_check_ms_)
        return 0;
    database->next_check_ms_ = now + check_every_ms;
    return (*database->interrupt_)() ? 1 : 0;
}

bool Database::control(const char *text, ErrorElement &error)
{
    if (!catalogs_started(error))
        return false;
    if (sqlite3_exec(handle_, text, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = sqlite_error(handle_);
    return false;
}

int Database::run_to_end(sqlite3_stmt *statement, bool count_rows, Outcome &outcome)
{
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE)
        outcome.row_count = count_rows ? sqlite3_changes(handle_) : -1;
    else if (rc != SQLITE_INTERRUPT)
        outcome.error = failure();
    return rc;
}

bool Database::ready(const Statement &statement, const RunOptions &options, Prepared &local,
                     sqlite3_stmt *&raw, KeptStatement *&reused, bool &prepared, ErrorElement &error)
{
    altered_.clear();
    reads_.clear();
    created_.clear();
    redefined_ = false;
    written_.clear();
    catalog_writes_.clear();
    dropped_.clear();
    defines_ = false;
    prepared = false;
    datatypes_.take_error();
    if (cache_stale_) {
        cache_.clear();
        cache_stale_ = false;
    }
    KeptStatement *kept = options.kept;
    reused = kept != nullptr && *kept ? kept : options.cached ? cache_.find(statement.text) : nullptr;
    if (reused != nullptr) {
        raw = reused->statement.get();
        sqlite3_reset(raw);
        sqlite3_clear_bindings(raw);
        return bind_all(handle_, raw, statement, error);
    }
    prepared = true;
    const bool made = declarations_allowed(statement.text, error) && prepare(handle_, statement, local, error) &&
                      computations_allowed(statement.text, stored_columns_read(), error) &&
                      find_catalog_writes(error) && drops_allowed(error);
    if (defines_) {
        // The statements kept may no longer fit the schema once it runs.
        cache_stale_ = true;
        defined_ = true;
    }
    if (!made)
        return false;
    raw = local.get();
    // A statement that creates or alters a table is prepared anew each
    // time, so that the authorizer notes the tables whose checks it moves;
    // so is one that defines an object, whose owner the bookkeeping keeps,
    // and one that writes a catalog, whose writes are checked each time.
    // One that defines anything else is not cached either.
    const bool keepable = altered_.empty() && !defines_objects() && catalog_writes_.empty();
    if (kept != nullptr && keepable) {
        *kept = KeptStatement{std::move(local), {}, -1, {}};
        reused = kept;
    } else if (kept == nullptr && options.cached && keepable && !defines_) {
        reused = cache_.keep(statement.text, std::move(local));
    }
    return true;
}

std::vector<std::string> Database::stored_columns_read() const
{
    std::vector<std::string> names;
    for (const ColumnRead &read : reads_) {
        const char *declared = nullptr;
        ColumnType type;
        if (sqlite3_table_column_metadata(handle_, read.schema.c_str(), read.table.c_str(),
                                          read.column.c_str(), &declared, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK ||
            declared == nullptr || read_declared_type(declared, type) != Declared::type ||
            !type.stored_form())
            continue;
        std::string name = read.column;
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(std::move(name));
    }
    return names;
}

ErrorElement Database::failure()
{
    if (std::optional<ErrorElement> error = datatypes_.take_error())
        return *error;
    return sqlite_error(handle_);
}

void Database::explain_refusal(ErrorElement &error) const
{
    if (!refusal_.empty())
        error = make_error(refusal_.local, refusal_.text);
}

bool Database::check(const Statement &statement, ErrorElement &error, KeptStatement *kept)
{
    refusal_.clear();
    if (!catalogs_started(error))
        return false;
    std::optional<Statement> mapped;
    if (!name_owners(statement, mapped, error))
        return false;
    if (mapped)
        return check(*mapped, error);   // kept nowhere: the names are mapped at each run
    Prepared local;
    sqlite3_stmt *raw = nullptr;
    RunOptions options;
    options.kept = kept;
    KeptStatement *reused = nullptr;
    bool prepared = false;
    if (ready(statement, options, local, raw, reused, prepared, error))
        return true;
    explain_refusal(error);
    return false;
}

bool Database::inspect(const std::string &text, Inspection &inspection, ErrorElement &error)
{
    refusal_.clear();
    if (!catalogs_started(error))
        return false;
    std::optional<Statement> mapped;
    if (!name_owners({text, {}}, mapped, error))
        return false;
    if (mapped)
        return inspect(mapped->text, inspection, error);
    // MODIFY and DROP SYNONYM, which the server runs itself, take no
    // values and return no rows.
    ModifyStatement modify;
    std::string synonym;
    bool modifies = false, drops_synonym = false;
    if (!read_modify(text, modifies, modify, error) || !read_drop_synonym(text, drops_synonym, synonym, error))
        return false;
    if (modifies || drops_synonym) {
        inspection = Inspection{};
        return true;
    }
    altered_.clear();
    dropped_.clear();
    Prepared prepared;
    if (!declarations_allowed(text, error) || !prepare_unbound(handle_, text, prepared, error) ||
        !drops_allowed(error)) {
        explain_refusal(error);
        return false;
    }
    sqlite3_stmt *raw = prepared.get();
    inspection.markers = static_cast<size_t>(sqlite3_bind_parameter_count(raw));
    for (int i = 1; i <= static_cast<int>(inspection.markers); ++i)
        if (sqlite3_bind_parameter_name(raw, i) != nullptr) {
            error = make_error(DBS_ERR_MALFORMED, "a prepared statement's value markers must be plain ?");
            return false;
        }
    inspection.returns_rows = sqlite3_column_count(raw) > 0;
    inspection.columns.clear();
    if (!inspection.returns_rows)
        return true;
    // Typed as a SELECT before its first row: by the declared types.
    const std::vector<ColumnSource> sources = sources_of(handle_, raw);
    Result result(sources.size());
    if (!result.describe(sources, error))
        return false;
    inspection.columns = result.columns();
    return true;
}

bool Database::query_values(const Statement &statement, bool own,
                            std::vector<std::vector<BoundValue>> &rows, ErrorElement &error)
{
    refusal_.clear();
    rows.clear();
    if (!catalogs_started(error))
        return false;
    std::optional<Statement> mapped;
    if (!own && !name_owners(statement, mapped, error))
        return false;
    if (mapped)
        return query_values(*mapped, own, rows, error);
    Prepared local;
    sqlite3_stmt *raw = nullptr;
    own_statements_ = own;
    KeptStatement *reused = nullptr;
    bool prepared = false;
    bool ok = ready(statement, RunOptions{}, local, raw, reused, prepared, error);
    const int columns = ok ? sqlite3_column_count(raw) : 0;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<BoundValue> row;
        for (int i = 0; i < columns; ++i) {
            const Value cell = value_of(raw, i);
            BoundValue value;
            value.kind = cell.kind == Value::Kind::null      ? BoundValue::Kind::null
                         : cell.kind == Value::Kind::integer ? BoundValue::Kind::integer
                         : cell.kind == Value::Kind::real    ? BoundValue::Kind::real
                                                            : BoundValue::Kind::text;
            value.integer = cell.integer;
            value.real = cell.real;
            value.text.assign(cell.bytes);
            row.push_back(std::move(value));
        }
        rows.push_back(std::move(row));
    }
    if (ok && rc != SQLITE_DONE) {
        error = failure();
        ok = false;
    }
    own_statements_ = false;
    if (!ok)
        explain_refusal(error);
    return ok;
}

int Database::read_rows(sqlite3_stmt *statement, KeptStatement *kept, size_t limit, ResultSink &sink,
                        Outcome &outcome)
{
    outcome.returns_rows = true;
    size_t count = 0;
    // The next row; SQLITE_DONE also once the rows wanted are there (the
    // rest is not read).
    const auto step = [&] {
        if (limit != 0 && count >= limit)
            return SQLITE_DONE;
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            ++count;
        return rc;
    };
    const auto value_at = [statement](size_t column) { return value_of(statement, static_cast<int>(column)); };
    // The columns are those of the statement as it runs: when its first
    // step prepared it again (the schema changed since), they are found
    // again.
    std::vector<ColumnSource> local;
    std::span<const ColumnSource> sources = columns_of(handle_, statement, kept, local);
    const int preparations = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    int rc = step();
    if (sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) != preparations)
        sources = columns_of(handle_, statement, kept, local);
    const auto columns = sources.size();
    // The memory of the statement before, given back at the end.
    std::unique_ptr<RowMemory> memory = row_memory_ ? std::move(row_memory_) : std::make_unique<RowMemory>();
    struct GiveBack {
        std::unique_ptr<RowMemory> &from, &to;
        ~GiveBack()
        {
            if (from->area.capacity() > kept_area_bytes)
                Bytes().swap(from->area);
            to = std::move(from);
        }
    } give_back{memory, row_memory_};
    Result result(columns, memory->held);
    std::vector<Value> &row = memory->row;
    row.assign(columns, Value{});
    while (rc == SQLITE_ROW) {
        for (size_t column = 0; column < columns; ++column)
            row[column] = value_at(column);
        if (!result.hold(row))
            break;
        rc = step();
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (rc != SQLITE_INTERRUPT)
            outcome.error = failure();
        return rc;
    }
    // A kept statement's rows that go into its kept shape as they are are
    // encoded as they are checked; nothing is sent before the description.
    Bytes &area = memory->area;
    area.clear();
    const bool encoded = kept != nullptr && result.encode_held_as(sources, kept->shape, area);
    if (!encoded && !(kept != nullptr ? result.describe(sources, kept->shape, outcome.error)
                                      : result.describe(sources, outcome.error)))
        return SQLITE_MISMATCH;
    if (!sink.describe(result.columns()))
        return stopped_by_sink;
    outcome.described = true;
    if (!encoded)
        result.encode_held(area);
    while (rc == SQLITE_ROW) {
        if (!sink.send(area, false))
            return stopped_by_sink;
        rc = step();
        if (rc == SQLITE_ROW && !result.encode(value_at, area, outcome.error))
            rc = SQLITE_MISMATCH;
    }
    if (rc == SQLITE_INTERRUPT)
        return rc;
    if (rc == SQLITE_DONE)
        outcome.row_count = static_cast<int32_t>(count);
    else if (rc != SQLITE_MISMATCH)
        outcome.error = failure();
    // A failure at a row follows the rows before it.
    return sink.send(area, true) ? rc : stopped_by_sink;
}

Outcome Database::execute(const Statement &statement, const RunOptions &options,
                          const std::function<bool()> &interrupt, ResultSink &sink)
{
    refusal_.clear();
    std::optional<Statement> mapped;
    if (Outcome failed; !catalogs_started(failed.error) || !name_owners(statement, mapped, failed.error)) {
        failed.kind = Outcome::Kind::failed;
        return failed;
    }
    if (mapped) {
        // Kept nowhere: the owners' tables are found again at each run.
        RunOptions each_time = options;
        each_time.kept = nullptr;
        each_time.cached = false;
        return execute(*mapped, each_time, interrupt, sink);
    }
    // A statement kept or cached is none that copies a table.
    const bool reused = (options.kept != nullptr && *options.kept) ||
                        (options.cached && cache_.holds(statement.text));
    // So is no MODIFY or DROP SYNONYM, which the server runs itself.
    ModifyStatement modify;
    std::string synonym;
    bool modifies = false, drops_synonym = false;
    if (Outcome failed; !reused && (!read_modify(statement.text, modifies, modify, failed.error) ||
                                    !read_drop_synonym(statement.text, drops_synonym, synonym, failed.error))) {
        failed.kind = Outcome::Kind::failed;
        return failed;
    }
    if (modifies)
        return modify_table(modify, options);
    if (drops_synonym)
        return drop_synonym(synonym, options);
    TableCopy copy;
    Outcome outcome = !reused && read_table_copy(statement.text, copy)
                          ? copy_table(statement, copy, options, interrupt, sink)
                          : run_one(statement, options, interrupt, sink);
    if (outcome.kind == Outcome::Kind::failed)
        explain_refusal(outcome.error);
    return outcome;
}

bool Database::may_run(const RunOptions &options, bool writes, Outcome &outcome)
{
    if (!options.before_run)
        return true;
    const int allowed = options.before_run(writes, outcome.error);
    if (allowed == SQLITE_INTERRUPT)
        outcome.kind = Outcome::Kind::interrupted;
    return allowed == SQLITE_OK;
}

Outcome Database::copy_table(const Statement &statement, const TableCopy &copy,
                             const RunOptions &options, const std::function<bool()> &interrupt,
                             ResultSink &sink)
{
    // It creates a table: none of its statements is kept, as for any
    // statement that creates one.
    RunOptions fill_options = options;
    fill_options.kept = nullptr;
    fill_options.cached = false;
    sqlite3_stmt *raw = nullptr;
    const int prepared = sqlite3_prepare_v2(handle_, copy.select.c_str(), -1, &raw, nullptr);
    const Prepared select(raw);
    // Anything but one SELECT: SQLite tells what is wrong with the whole.
    if (prepared != SQLITE_OK || !select || sqlite3_column_count(raw) == 0 ||
        sqlite3_stmt_readonly(raw) == 0)
        return run_one(statement, fill_options, interrupt, sink);
    if (copy.if_not_exists &&
        sqlite3_table_column_metadata(handle_, copy.schema.empty() ? nullptr : copy.schema.c_str(),
                                      copy.name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) == SQLITE_OK) {
        return Outcome{};   // done: the table stays as it is
    }
    // Each column as SQLite names it in a copy (a repeated name gets ":n"),
    // with the declared type of the table column it comes from; an
    // expression's column has none, so its values decide.
    std::string columns;
    std::vector<std::string> taken;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        const char *given = sqlite3_column_name(raw, i);
        const std::string base = given != nullptr ? given : "column" + std::to_string(i + 1);
        std::string name = base;
        const auto lower = [](std::string text) {
            for (char &c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        for (int n = 1; std::find(taken.begin(), taken.end(), lower(name)) != taken.end(); ++n)
            name = base + ":" + std::to_string(n);
        taken.push_back(lower(name));
        if (!columns.empty())
            columns += ", ";
        columns += identifier(name);
        if (const char *declared = sqlite3_column_decltype(raw, i); declared != nullptr)
            columns += std::string(" ") + declared;
    }

    ErrorElement ignored;
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    // The copy writes: it is let run, and its transaction begun, before
    // the savepoint that holds its two statements together.
    if (!may_run(options, true, outcome) || !control(copy_savepoint, outcome.error))
        return outcome;
    RunOptions create_options;
    create_options.before_run = options.before_run;
    outcome = run_one({copy.head + " (" + columns + ")", {}}, create_options, interrupt, sink);
    if (outcome.kind == Outcome::Kind::done)
        outcome = run_one({"INSERT INTO " + copy.target + " " + copy.select, statement.values},
                          fill_options, interrupt, sink);
    if (outcome.kind != Outcome::Kind::done)
        control(copy_savepoint_undo, ignored);
    control(copy_savepoint_release, ignored);
    return outcome;
}

Outcome Database::run_one(const Statement &statement, const RunOptions &options,
                          const std::function<bool()> &interrupt, ResultSink &sink)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    Prepared local;
    sqlite3_stmt *prepared = nullptr;
    KeptStatement *reused = nullptr;
    if (!ready(statement, options, local, prepared, reused, outcome.prepared, outcome.error) ||
        !catalog_writes_allowed(outcome.error))
        return outcome;
    if (!may_run(options, sqlite3_stmt_readonly(prepared) == 0, outcome))
        return outcome;
    // A kept or cached statement holds no read of the database between runs.
    const auto reset = [&local, prepared] {
        if (prepared != local.get())
            sqlite3_reset(prepared);
    };
    const bool returns_rows = sqlite3_column_count(prepared) > 0;
    // The checks of a table created or altered go with the statement: taken
    // off before it runs, back in place after it.
    std::sort(altered_.begin(), altered_.end());
    altered_.erase(std::unique(altered_.begin(), altered_.end()), altered_.end());
    std::vector<TableBefore> tables;
    for (const auto &[schema, name] : altered_)
        tables.push_back({schema, name, 0});
    // So do the owners of what it defines.
    const bool guarded = !tables.empty() || defines_objects();
    if (guarded && !control(savepoint, outcome.error))
        return outcome;
    own_statements_ = true;
    const bool released = std::all_of(tables.begin(), tables.end(), [&](TableBefore &table) {
        return release_table(handle_, table, outcome.error);
    });
    own_statements_ = false;
    int rc = SQLITE_ERROR;
    if (released) {
        interrupt_ = &interrupt;
        next_check_ms_ = 0;
        rc = returns_rows ? read_rows(prepared, reused, options.row_limit, sink, outcome)
                          : run_to_end(prepared, options.count_rows, outcome);
        interrupt_ = nullptr;
    }
    reset();
    own_statements_ = true;
    for (const TableBefore &table : tables)
        if (rc == SQLITE_DONE && !check_table(handle_, table, outcome.error))
            rc = SQLITE_CONSTRAINT;
    own_statements_ = false;
    if (rc == SQLITE_DONE && !record_definitions(outcome.error))
        rc = SQLITE_ERROR;
    if (guarded) {
        // An interrupt may have rolled the whole transaction back already.
        ErrorElement ignored;
        if (rc != SQLITE_DONE)
            control(savepoint_undo, ignored);
        control(savepoint_release, ignored);
    }
    if (rc == SQLITE_INTERRUPT || rc == stopped_by_sink) {
        outcome.kind = rc == SQLITE_INTERRUPT ? Outcome::Kind::interrupted : Outcome::Kind::stopped;
        return outcome;
    }
    if (rc != SQLITE_DONE) {
        outcome.row_count = -1;
        return outcome;
    }
    outcome.kind = Outcome::Kind::done;
    return outcome;
}

}  // namespace dbserver
