// COPY TABLE served: the copy map (the table's row description and one
// entry per file column with its conversion instance), then, once the
// client acknowledges it, the table's tuples in GCA_CDATA messages (COPY
// INTO) or the client's tuples stored row by row with the checks of any
// INSERT (COPY FROM). The server never opens a file: the names only travel
// in the map, for the client to open.
#include "session.h"

#include <dbserver/dbserver.h>

#include <adf_tables.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>


#include "copy_statement.h"
#include "errors.h"

namespace dbserver {

namespace {

constexpr int32_t status_program = 0x80;
constexpr int32_t status_keep_rows = 0x400;
constexpr int32_t status_continue = 0x800;
constexpr int32_t copy_name_size = 64;
constexpr int32_t response_stopped = 0;   // any status but 32 stops the client's copy
constexpr const char *savepoint = "SAVEPOINT dbserver_copy";
constexpr const char *release = "RELEASE dbserver_copy";
constexpr const char *undo = "ROLLBACK TO dbserver_copy";

void put_i32(Bytes &out, int32_t value) { put_little_endian(out, static_cast<uint32_t>(value), 4); }

void put_bytes(Bytes &out, std::string_view bytes)
{
    for (char c : bytes)
        out.push_back(static_cast<std::byte>(c));
}

// A name with its NUL, after its length counting it; 0 for none.
void put_name(Bytes &out, const std::string &name)
{
    if (name.empty()) {
        put_i32(out, 0);
        return;
    }
    put_i32(out, static_cast<int32_t>(name.size() + 1));
    put_bytes(out, name);
    out.push_back(std::byte{0});
}

bool is_string_type(int32_t type)
{
    return type == DT_C || type == DT_CHAR || type == DT_VARCHAR || type == DT_TEXT ||
           type == DT_BYTE || type == DT_VARBYTE;
}

bool counted(int32_t type) { return type == DT_VARCHAR || type == DT_VARBYTE || type == DT_TEXT; }

// One entry of the map, as the client reads it.
struct MapEntry {
    std::string name;
    int32_t type = 0;      // file type; -1 a dummy
    int32_t length = 0;    // file width; -1 variable
    std::string delimiter;
    int32_t column = -1;   // table column, -1 for a dummy
    int32_t cvid = -1;
    int32_t cvlen = 0;
    bool with_null = false;
    int32_t null_type = 0;
    std::string null_value;
};

// The widest text a value of the table column converts to, for a variable
// field: numbers and dates by the longest text their type prints (a date
// with its time of day 25, money in its 20-character layout, a decimal by
// its precision and scale: sign, digits, point and a leading zero when all
// digits are fraction), strings by their length; a counted file type adds
// its 2-byte count.
int32_t widest_text(const ColumnDescription &column, int32_t file_type)
{
    const int32_t type = column.datatype < 0 ? -column.datatype : column.datatype;
    const int32_t length = column.length - (column.datatype < 0 ? 1 : 0);
    int32_t width = length;
    switch (type) {
    case DT_INTEGER:
        width = length == 1 ? 4 : length == 2 ? 6 : 11;
        break;
    case DT_FLOAT:
        width = 24;
        break;
    case DT_DATE:
        width = 25;
        break;
    case DT_MONEY:
        width = 20;
        break;
    case DT_DECIMAL: {
        const int32_t precision = column.precision / 256;
        const int32_t scale = column.precision % 256;
        width = precision + 1 + (scale > 0 ? 1 : 0) + (scale == precision ? 1 : 0);
        break;
    }
    default:
        if (counted(type))
            width = length - 2;
        break;
    }
    return counted(file_type) ? width + 2 : width;
}

// The null value's bytes for a field of `type` and `length`; for a long
// field the text in long-value form.
bool null_bytes(const CopyField &field, std::string &bytes, std::string &why)
{
    const std::string &text = field.null_text;
    if (long_datatype(field.type)) {
        if (text.size() > long_segment_size)
            return why = "the null value of " + field.column + " is too long", false;
        Bytes value;
        put_long_value(value, text, false, false);
        bytes.assign(reinterpret_cast<const char *>(value.data()), value.size());
    } else if (counted(field.type)) {
        const uint16_t count = static_cast<uint16_t>(text.size());
        bytes.assign(reinterpret_cast<const char *>(&count), 2);
        bytes += text;
    } else if (is_string_type(field.type)) {
        bytes = text;
    } else {
        char *end = nullptr;
        errno = 0;
        if (field.type == DT_INTEGER) {
            const long long number = std::strtoll(text.c_str(), &end, 10);
            if (*end != '\0' || text.empty() || errno != 0)
                return why = "the null value of " + field.column + " is not a number", false;
            bytes.assign(reinterpret_cast<const char *>(&number), static_cast<size_t>(field.length));
        } else {
            const double number = std::strtod(text.c_str(), &end);
            if (*end != '\0' || text.empty())
                return why = "the null value of " + field.column + " is not a number", false;
            if (field.length == 4) {
                const float single = static_cast<float>(number);
                bytes.assign(reinterpret_cast<const char *>(&single), 4);
            } else {
                bytes.assign(reinterpret_cast<const char *>(&number), 8);
            }
        }
    }
    if (bytes.size() > DBS_COPY_MAX_WIDTH)
        return why = "the null value of " + field.column + " is too long", false;
    return true;
}

// The row being read from the client's copy data, which may come in many
// messages: ordinary columns are their tuple bytes, long columns a long
// value each. Offsets into the pending bytes are kept, not spans, as the
// bytes grow while the row is read.
class CopyRow {
public:
    // Reads on from the bytes so far: true when the row is whole; false
    // when more bytes are needed, or with `error` when they cannot be a row.
    bool take(const std::vector<ColumnDescription> &columns, const Bytes &pending, ErrorElement &error)
    {
        columns_.resize(columns.size());
        while (column_ < columns.size()) {
            const ColumnDescription &column = columns[column_];
            Column &taken = columns_[column_];
            if (!long_datatype(column.datatype)) {
                const auto length = static_cast<size_t>(column.length);
                if (pending.size() - at_ < length)
                    return false;
                taken.offset = at_;
                at_ += length;
                ++column_;
                continue;
            }
            if (!reading_)
                reading_.emplace(column.datatype < 0);
            switch (reading_->read(pending, at_)) {
            case LongValueReader::Step::more:
                return false;
            case LongValueReader::Step::bad:
                error = make_error(DBS_ERR_MALFORMED, "COPY: column " + column.name + ": " + reading_->why());
                return false;
            case LongValueReader::Step::oversize:
                error = make_error(DBS_ERR_VALUE, "COPY: column " + column.name + ": " + reading_->why());
                return false;
            case LongValueReader::Step::done:
                taken.gathered = std::make_shared<const Bytes>(std::move(reading_->value()));
                reading_.reset();
                ++column_;
                break;
            }
        }
        return true;
    }
    // The values of a whole row, over `pending` as it stands.
    std::vector<DataValue> values(const std::vector<ColumnDescription> &columns, const Bytes &pending) const
    {
        std::vector<DataValue> values(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            values[i].type = columns[i].datatype;
            values[i].precision = columns[i].precision;
            if (columns_[i].gathered != nullptr) {
                values[i].gathered = columns_[i].gathered;
                values[i].bytes = ByteSpan(*columns_[i].gathered);
            } else {
                values[i].bytes =
                    ByteSpan(pending).subspan(columns_[i].offset, static_cast<size_t>(columns[i].length));
            }
        }
        return values;
    }
    // The bytes the row took.
    size_t end() const { return at_; }
    bool started() const { return at_ > 0; }

private:
    struct Column {
        size_t offset = 0;
        std::shared_ptr<const Bytes> gathered;
    };
    size_t column_ = 0;
    size_t at_ = 0;
    std::vector<Column> columns_;
    std::optional<LongValueReader> reading_;
};

// One column of a copy map as the protocol level writes it.
void put_entry(Bytes &map, const MapEntry &entry, int32_t level)
{
    std::string name = entry.name.substr(0, copy_name_size);
    name.resize(copy_name_size, '\0');
    put_bytes(map, name);
    put_i32(map, entry.type);
    if (level >= 50)
        put_i32(map, 0);
    put_i32(map, entry.length);
    put_i32(map, entry.delimiter.empty() ? 0 : 1);
    put_i32(map, entry.delimiter.empty() ? 0 : 1);
    std::string delimiter = entry.delimiter;
    delimiter.resize(2, '\0');
    put_bytes(map, delimiter);
    put_i32(map, entry.column);
    put_i32(map, entry.cvid);
    if (level >= 50)
        put_i32(map, 0);
    put_i32(map, entry.cvlen);
    put_i32(map, entry.with_null ? 1 : 0);
    const int32_t null_length = static_cast<int32_t>(entry.null_value.size());
    if (level >= 50) {
        put_i32(map, null_length > 0 ? 1 : 0);
        if (null_length > 0) {
            put_i32(map, entry.null_type);
            put_i32(map, 0);
            put_i32(map, null_length);
            put_bytes(map, entry.null_value);
        }
    } else {
        put_i32(map, null_length);
        put_bytes(map, entry.null_value);
    }
}

}  // namespace

void Session::copy(const Statement &statement)
{
    CopyStatement copy;
    std::string why;
    if (!read_copy(statement, copy, why)) {
        answer({make_error(DBS_ERR_SYNTAX, "COPY: " + why)});
        return;
    }
    std::string table = copy.table;
    if (const size_t dot = table.find('.'); dot != std::string::npos)
        table = table.substr(dot + 1);   // one namespace: the owner is not kept
    Inspection inspection;
    ErrorElement error;
    if (!database_->inspect("select * from " + table, inspection, error)) {
        answer({make_error(DBS_ERR_UNKNOWN_OBJECT, "COPY: table " + copy.table + " is unknown")});
        return;
    }
    if (!copy.into && !database_->may_write(table, error)) {
        answer({error});
        return;
    }
    const std::vector<ColumnDescription> &columns = inspection.columns;
    ADF_CB &facility = database_->datatypes().session();

    std::vector<MapEntry> entries;
    if (copy.fields.empty()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            MapEntry entry;
            entry.name = columns[i].name;
            entry.type = columns[i].datatype;
            entry.length = columns[i].length;
            entry.column = static_cast<int32_t>(i);
            entry.cvlen = columns[i].length;
            entries.push_back(std::move(entry));
        }
    }
    for (const CopyField &field : copy.fields) {
        MapEntry entry;
        entry.name = field.column;
        entry.delimiter = field.delimiter;
        if (field.dummy) {
            entry.type = -1;
            entry.length = field.length;
            if (entry.name.empty() || entry.name.size() > copy_name_size) {
                answer({make_error(DBS_ERR_SYNTAX, "COPY: a dummy field's text is empty or too long")});
                return;
            }
            entries.push_back(std::move(entry));
            continue;
        }
        size_t column = 0;
        while (column < columns.size() && !same_name(columns[column].name, field.column))
            ++column;
        if (column == columns.size()) {
            answer({make_error(DBS_ERR_UNKNOWN_OBJECT, "COPY: column " + field.column + " is unknown")});
            return;
        }
        const ColumnDescription &target = columns[column];
        entry.column = static_cast<int32_t>(column);
        entry.type = field.type;
        const bool variable = field.has_length && field.length == 0;
        entry.length = variable ? -1 : counted(field.type) ? field.length + 2 : field.length;
        entry.cvlen = variable ? widest_text(target, field.type) : entry.length;
        const int32_t from = copy.into ? target.datatype : field.type;
        const int32_t into = copy.into ? field.type : target.datatype;
        int16_t instance = -1;
        // A long value goes as it is, segment by segment: no conversion.
        const bool as_is = long_datatype(from) && long_datatype(into);
        if (!as_is && adi_cpficoerce(&facility, static_cast<DB_DT_ID>(from), static_cast<DB_DT_ID>(into),
                                     &instance) != E_DB_OK) {
            answer({make_error(DBS_ERR_NOT_SUPPORTED, "COPY: column " + field.column +
                                                          " cannot be copied as " + std::to_string(field.type))});
            return;
        }
        entry.cvid = instance;
        entry.with_null = field.with_null;
        if (field.null_given) {
            entry.null_type = field.type;
            if (!null_bytes(field, entry.null_value, why)) {
                answer({make_error(DBS_ERR_SYNTAX, "COPY: " + why)});
                return;
            }
        }
        entries.push_back(std::move(entry));
    }
    if (entries.size() > DBS_COPY_MAX_COLUMNS) {
        answer({make_error(DBS_ERR_SYNTAX, "COPY: too many file columns")});
        return;
    }

    int32_t status = 0;
    if (copy.program)
        status |= status_program;
    if (copy.rollback_disabled)
        status |= status_keep_rows;
    if (copy.on_error_continue)
        status |= status_continue;
    const int32_t level = connection_.level();
    Bytes map;
    put_i32(map, status);
    put_i32(map, copy.into ? 0 : 1);
    put_i32(map, copy.error_count);
    put_name(map, copy.program ? std::string() : copy.file);
    put_name(map, copy.log);
    const Bytes description = encode_descriptor(columns, ++descriptions_sent_, true);
    map.insert(map.end(), description.begin(), description.end());
    put_i32(map, static_cast<int32_t>(entries.size()));
    for (const MapEntry &entry : entries)
        put_entry(map, entry, level);
    const int32_t type = copy.into ? GCA_C_INTO : GCA_C_FROM;
    if (!connection_.send(type, map, "columns=" + std::to_string(entries.size()))) {
        ended_ = true;
        return;
    }
    if (!await_copy_ack())
        return;
    if (copy.into)
        copy_into(table);
    else
        copy_from(table, columns, copy);
}

bool Session::await_copy_ack()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DBS_COPY_ACK_MS);
    std::string why;
    switch (connection_.next(deadline, why)) {
    case Arrival::message:
        break;
    case Arrival::attention:
        acknowledge_attention();
        return false;
    case Arrival::idle:
        drop("no GCA_ACK within " + std::to_string(DBS_COPY_ACK_MS) + " ms of the copy map");
        return false;
    case Arrival::stopping:
        ended_ = true;
        return false;
    case Arrival::lost:
    case Arrival::broken:
        drop(why);
        return false;
    }
    if (connection_.type() == GCA_RESPONSE) {
        // The client could not start: it aborts the copy with a response.
        connection_.note("< GCA_RESPONSE (copy not started)");
        answer({}, 0);
        return false;
    }
    if (connection_.type() != GCA_ACK) {
        drop(message_name(connection_.type()) + " where GCA_ACK was expected");
        return false;
    }
    connection_.note("< GCA_ACK");
    return true;
}

void Session::copy_into(const std::string &table)
{
    Statement select;
    select.text = "select * from " + table;
    RunOptions options;
    copying_ = true;
    const Outcome outcome =
        transactions_->run(select, options, [this] { return interrupted(); }, *this);
    copying_ = false;
    if (outcome.kind == Outcome::Kind::stopped)
        return;
    if (outcome.kind == Outcome::Kind::interrupted) {
        end_interrupted();
        return;
    }
    if (outcome.kind == Outcome::Kind::failed) {
        answer({outcome.error}, 0);
        return;
    }
    answer({}, outcome.row_count);
}

void Session::copy_from(const std::string &table, const std::vector<ColumnDescription> &columns,
                        const CopyStatement &copy)
{
    std::string markers;
    for (size_t i = 0; i < columns.size(); ++i)
        markers += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
    Statement insert;
    insert.text = "insert into " + table + " values (" + markers + ")";

    std::vector<ErrorElement> errors;
    copy_opened_ = !database_->in_transaction();
    transactions_->begin(errors, [this] { return interrupted(); });
    ErrorElement error;
    if (!errors.empty() || !database_->control(savepoint, error)) {
        // The client's data is read to its end and the copy refused.
        errors.push_back(error);
    }
    const bool started = errors.empty();
    int32_t stored = 0;
    bool refused = !started;
    Bytes pending;
    CopyRow row;
    for (;;) {
        std::string why;
        const Arrival arrival = connection_.next(Connection::never(), why);
        if (arrival == Arrival::attention) {
            if (started)
                finish_copy(copy.rollback_disabled);
            acknowledge_attention();
            return;
        }
        if (arrival != Arrival::message) {
            if (started)
                finish_copy(false);
            if (arrival == Arrival::stopping)
                ended_ = true;
            else
                drop(why);
            return;
        }
        const int32_t type = connection_.type();
        if (type == GCA_RESPONSE) {
            int32_t request_status = 0;
            Reader reader(connection_.body());
            if (!reader.i32(request_status) || !reader.i32(request_status)) {
                if (started)
                    finish_copy(false);
                drop("a GCA_RESPONSE without its status ended the copy");
                return;
            }
            connection_.note("< GCA_RESPONSE status=" + std::to_string(request_status));
            if (!pending.empty() || row.started()) {
                if (started)
                    finish_copy(false);
                drop("the copy data ended within a tuple");
                return;
            }
            const bool keep = request_status == 0 || copy.rollback_disabled;
            if (started)
                finish_copy(keep && !refused);
            answer(errors, keep && !refused ? stored : 0);
            return;
        }
        if (type != GCA_CDATA) {
            if (started)
                finish_copy(false);
            drop(message_name(type) + " within the copy data");
            return;
        }
        if (refused)
            continue;   // until the interrupt's acknowledgement or the client's response
        const ByteSpan body = connection_.body();
        pending.insert(pending.end(), body.begin(), body.end());
        ErrorElement row_error;
        bool refuse = false;
        while (!columns.empty()) {
            ErrorElement framing;
            if (!row.take(columns, pending, framing)) {
                refuse = framing.local_error != 0;
                if (refuse)
                    row_error = framing;
                break;
            }
            std::vector<DataValue> values = row.values(columns, pending);
            std::vector<const DataValue *> value_pointers;
            for (const DataValue &value : values)
                value_pointers.push_back(&value);
            bool good = bind_values(value_pointers, insert.values, row_error);
            if (good) {
                const Outcome outcome =
                    transactions_->run(insert, RunOptions{}, [this] { return interrupted(); }, *this);
                good = outcome.kind == Outcome::Kind::done;
                if (!good)
                    row_error = outcome.error;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(row.end()));
            row = CopyRow{};
            if (good) {
                ++stored;
                continue;
            }
            if (copy.on_error_continue)
                continue;
            refuse = true;
            break;
        }
        if (refuse) {
            // A bad row, or copy data that no longer reads as rows.
            if (!refuse_copy_row(row_error, copy.rollback_disabled ? stored : 0))
                return;
            refused = true;
            errors.clear();
        }
        if (refused) {
            finish_copy(copy.rollback_disabled);
            return;
        }
    }
}

bool Session::refuse_copy_row(const ErrorElement &error, int32_t kept)
{
    // The client learns of it at its next poll: an interrupt on the
    // expedited channel, answered by its GCA_IACK, then the error and a
    // response that stops its copy. Data still in flight is passed over; a
    // client that ended its data before it saw the interrupt gets the same
    // answer to its response.
    if (!connection_.send(GCA_NP_INTERRUPT, encode_word(0), "0")) {
        ended_ = true;
        return false;
    }
    for (;;) {
        std::string why;
        const Arrival arrival = connection_.next(Connection::never(), why);
        if (arrival == Arrival::attention) {
            acknowledge_attention();
            return false;
        }
        if (arrival != Arrival::message) {
            drop(why);
            return false;
        }
        const int32_t type = connection_.type();
        if (type == GCA_IACK || type == GCA_RESPONSE) {
            connection_.note("< " + message_name(type));
            break;
        }
        if (type != GCA_CDATA) {
            drop(message_name(type) + " where GCA_IACK was expected");
            return false;
        }
    }
    const int32_t level = connection_.level();
    const std::span<const ErrorElement> one(&error, 1);
    Response response;
    response.status = transactions_->status() | response_stopped;
    response.row_count = kept;
    if (!connection_.send(GCA_ERROR, encode_errors(one, level), describe_errors(one)) ||
        !connection_.send(GCA_RESPONSE, encode_response(response), describe_response(response))) {
        ended_ = true;
        return false;
    }
    return true;
}

void Session::finish_copy(bool keep)
{
    ErrorElement error;
    if (!keep)
        database_->control(undo, error);
    database_->control(release, error);
    // Under autocommit the copy commits a transaction it opened itself.
    std::vector<ErrorElement> errors;
    if (copy_opened_ && transactions_->autocommit())
        transactions_->commit(errors);
}

}  // namespace dbserver
