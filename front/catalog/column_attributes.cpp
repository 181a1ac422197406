// A table's columns from the column catalog zrcolumns, each turned into
// the value descriptor the datatype facility uses (type id, internal
// length, precision) with its nullability, keys and default, handed out
// one at a time through a cursor whose retrieve loop stays open between
// fetches. The query follows the server: without logical keys the columns
// of the oldest catalogs, with them the internal type's columns, and from
// standard catalog level "00605" the default's too.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/repeat_queries.h"
#include "catalog/tables.h"
#include "embed_host_values.h"
#include "fe_session.h"

namespace {

using fe::catalog::RepeatQuery;

// The order of this list is a contract with read_columns, whose fetches name no column and take
// them in turn. A column added or moved here needs its fetch moved to the same place there.
#define FE_ATT_COLUMNS                                                                                    \
    "select column_name, column_datatype, column_length, column_scale, column_nulls, column_defaults, " \
    "column_sequence, key_sequence, sort_direction, "
// This begins with column_tmzdatatype, the column the oldest query ends with, so the tenth fetch
// is numeric_type whichever query ran.
#define FE_ATT_INTERNAL_COLUMNS \
    "column_tmzdatatype, column_internal_datatype, column_internal_length, column_internal_tmztype, "
// These pieces follow the one that ends in "table_name=", and each host value goes after its
// piece: table, owner, then the wanted column twice. A blank wanted column makes the test (' '=' '
// or column_name=' '), true for every column; 'salary' makes ('salary'=' ' or
// column_name='salary'), true for that column alone.
#define FE_ATT_CONDITIONS "and table_owner=", "and(", "=' ' or column_name=", ")order by column_sequence"

constexpr const char *kOldestPieces[] = {FE_ATT_COLUMNS "column_tmzdatatype from zrcolumns where table_name=",
                                         FE_ATT_CONDITIONS};
constexpr const char *kLogicalKeyPieces[] = {
    FE_ATT_COLUMNS FE_ATT_INTERNAL_COLUMNS "column_system_maintained from zrcolumns where table_name=",
    FE_ATT_CONDITIONS};
// The two default columns come last, so the fourteen before them keep the positions they have in
// the logical-key query.
constexpr const char *kDefaultPieces[] = {
    FE_ATT_COLUMNS FE_ATT_INTERNAL_COLUMNS
    "column_system_maintained, column_has_default, column_default_val from zrcolumns where table_name=",
    FE_ATT_CONDITIONS};

#undef FE_ATT_COLUMNS
#undef FE_ATT_INTERNAL_COLUMNS
#undef FE_ATT_CONDITIONS

// The queries, in the order of the columns they add.
enum class Query { oldest, logical_keys, defaults };

constexpr RepeatQuery kOldest{"feattacc1", 28513, 24075, kOldestPieces};
constexpr RepeatQuery kLogicalKeys{"feattacc2", 28514, 1370, kLogicalKeyPieces};
constexpr RepeatQuery kDefaults{"feattacc3", 28515, 31433, kDefaultPieces};

// Indicators start at this value, so a column that was not fetched and a column that is NULL look
// the same to fill.
constexpr int16_t kNull = -1;
// Longer than the literals it is used with, so strncmp runs to their NUL and matches the whole
// value: "0" matches, "01" does not.
constexpr int32_t kDefaultCompared = 20;   // characters of a default value compared
constexpr int32_t kLookupName = 31;        // characters of a datatype name looked up
// A blank, not an empty text, because the query compares the wanted column with ' '.
constexpr const char *kAllColumns = " ";

// One row of a column query, each column with its null indicator.
struct ColumnRow {
    char name[FE_NAME_SIZE] = "";
    char datatype[FE_NAME_SIZE] = "";
    int32_t length = 0;
    int32_t scale = 0;
    char nulls[2] = "";
    char defaults[2] = "";
    int32_t sequence = 0;
    int32_t key_sequence = 0;
    char sort_direction[2] = "";
    // The signed type id: a negative one marks a nullable column. NULL or -1 means there is no
    // usable id, and fill looks the type up by its name instead.
    int16_t numeric_type = 0;
    char internal_datatype[FE_NAME_SIZE] = "";
    int16_t internal_length = 0;
    int16_t internal_type = 0;
    char system_maintained[2] = "";
    char has_default[2] = "";
    char default_value[FE_DEFAULT_VALUE_SIZE] = "";

    // All start as NULL, which lets fill treat the rows of the three queries alike without being
    // told which one ran.
    struct Indicators {
        int16_t name = kNull, datatype = kNull, length = kNull, scale = kNull, nulls = kNull,
                defaults = kNull, sequence = kNull, key_sequence = kNull, sort_direction = kNull,
                numeric_type = kNull, internal_datatype = kNull, internal_length = kNull,
                internal_type = kNull, system_maintained = kNull, has_default = kNull,
                default_value = kNull;
    } null;
};

// The query of the session's server.
Query query_of_session()
{
    // Logical keys are asked about first: without them the oldest query is used whatever
    // new_catalogs would say.
    if (ZRUIdcl_logkeys() == 0)
        return Query::oldest;
    return fe::catalog::new_catalogs() ? Query::defaults : Query::logical_keys;
}

const RepeatQuery &repeat_query(Query query)
{
    switch (query) {
    case Query::oldest:
        return kOldest;
    case Query::logical_keys:
        return kLogicalKeys;
    case Query::defaults:
        break;
    }
    return kDefaults;
}

// Moves one column of the current row; false when it failed.
bool text(int16_t &indicator, char *to, int32_t length)
{
    // The buffer must hold length + 1 bytes, which is why callers pass FE_MAXNAME for the name
    // fields and 1 for the two-byte flags.
    return ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, length, to) != 0;
}

template <class Integer>
bool number(int16_t &indicator, Integer &to)
{
    // The size of the field tells the run time which integer to store, so int16_t and int32_t
    // fields share this helper; changing a field's type in ColumnRow changes the conversion with
    // it.
    return ZRgetdomio(&indicator, 1, ZR_HT_INTEGER, sizeof to, &to) != 0;
}

// Reads the columns of the chosen query from the current row; the rest
// stay NULL.
bool read_columns(Query query, ColumnRow &row)
{
    ColumnRow::Indicators &n = row.null;
    // The chain stops at the first column that fails, leaving the later ones NULL. The queries
    // nest: ten columns for the oldest, four more with logical keys, and two more with defaults,
    // sixteen in all.
    bool read = text(n.name, row.name, FE_MAXNAME) && text(n.datatype, row.datatype, FE_MAXNAME) &&
                number(n.length, row.length) && number(n.scale, row.scale) && text(n.nulls, row.nulls, 1) &&
                text(n.defaults, row.defaults, 1) && number(n.sequence, row.sequence) &&
                number(n.key_sequence, row.key_sequence) && text(n.sort_direction, row.sort_direction, 1) &&
                number(n.numeric_type, row.numeric_type);
    if (read && query != Query::oldest)
        read = text(n.internal_datatype, row.internal_datatype, FE_MAXNAME) &&
               number(n.internal_length, row.internal_length) && number(n.internal_type, row.internal_type) &&
               text(n.system_maintained, row.system_maintained, 1);
    if (read && query == Query::defaults)
        read = text(n.has_default, row.has_default, 1) &&
               text(n.default_value, row.default_value, FE_DEFAULT_VALUE_SIZE - 1);
    return read;
}

// A text column into a field: empty when NULL, trailing blanks cut.
template <std::size_t N>
void take_text(char (&field)[N], int16_t indicator, const char *value)
{
    fe::catalog::copy_field(field, indicator == kNull ? "" : value);
}

template <class Integer>
Integer or_zero(int16_t indicator, Integer value)
{
    // A NULL number becomes 0 in the record, so callers of the cursor cannot tell the two apart.
    return indicator == kNull ? Integer{} : value;
}

// Fills the cursor's record from a row: 0, or the datatype facility's
// status after its error is printed.
int32_t fill(const ColumnRow &row, FE_ATT_INFO &info)
{
    const ColumnRow::Indicators &n = row.null;
    take_text(info.ai_column, n.name, row.name);
    info.ai_length = or_zero(n.length, row.length);
    info.ai_scale = static_cast<int16_t>(or_zero(n.scale, row.scale));
    ADF_CB *cb = FEadfcb();
    if (cb == nullptr)
        return 1;
    DB_DT_ID id = 0;
    take_text(info.ai_datatype_name, n.datatype, row.datatype);
    // The type id comes by one of two ways. Here the catalog has no usable id, so the name is
    // looked up and the nullability is taken from column_nulls.
    if (n.numeric_type == kNull || row.numeric_type == -1) {
        info.ai_nullable = n.nulls != kNull && row.nulls[0] == 'Y' ? 1 : 0;
        // The lookup gets a lower-case copy of at most 31 characters; ai_datatype_name keeps the
        // catalog's own spelling.
        std::string name(info.ai_datatype_name, strnlen(info.ai_datatype_name, kLookupName));
        fe::catalog::lower_case(name.data());
        if (adi_tyid(cb, name.c_str(), &id) != E_DB_OK) {
            FEafeerr(cb);
            return 1;
        }
        // Nullability is carried in the sign of the id: a nullable column of type 30 becomes -30.
        // The test for id > 0 keeps an id that is already negative from being turned back to
        // positive.
        if (info.ai_nullable != 0 && id > 0)
            id = static_cast<DB_DT_ID>(-id);
    } else {
        // The catalog's id already carries its sign, so column_nulls is not consulted on this
        // path.
        id = row.numeric_type;
        info.ai_nullable = id < 0 ? 1 : 0;
    }
    info.ai_defaults = n.defaults != kNull && row.defaults[0] == 'Y' ? 1 : 0;

    // A decimal's column_length is its precision.
    const bool decimal = std::abs(id) == DB_DEC_TYPE;
    // For a decimal, the storage length and the packed precision are worked out from precision and
    // scale: decimal(10,2) gives 10 / 2 + 1 = 6 bytes and 10 * 256 + 2 = 2562. Other types pass
    // their catalog length and a precision of 0. The absolute value above makes nullable decimals
    // take the same path.
    DB_DATA_VALUE given{nullptr, decimal ? info.ai_length / 2 + 1 : info.ai_length, id,
                        static_cast<int16_t>(decimal ? info.ai_length * 256 + info.ai_scale : 0)};
    DB_DATA_VALUE internal{};
    // Turns the declared length into the one that values are stored with. The result goes to
    // ai_db_length and ai_prec, while ai_length keeps the catalog's number.
    if (const DB_STATUS status = adc_lenchk(cb, 1, &given, &internal); status != E_DB_OK) {
        FEafeerr(cb);
        return status;
    }
    info.ai_datatype = id;
    info.ai_prec = internal.db_prec;
    info.ai_db_length = internal.db_length;

    info.ai_sequence = or_zero(n.sequence, row.sequence);
    info.ai_key_sequence = or_zero(n.key_sequence, row.key_sequence);
    take_text(info.ai_sort_direction, n.sort_direction, row.sort_direction);
    take_text(info.ai_internal_datatype, n.internal_datatype, row.internal_datatype);
    info.ai_internal_length = or_zero(n.internal_length, row.internal_length);
    info.ai_internal_type = or_zero(n.internal_type, row.internal_type);
    take_text(info.ai_system_maintained, n.system_maintained, row.system_maintained);
    take_text(info.ai_has_default, n.has_default, row.has_default);
    // Both indicators stay NULL when the query did not select the default columns; the fields are
    // then emptied.
    if (n.default_value != kNull || n.has_default != kNull) {
        ZRUIgdt_GetDefaultType(row.default_value, n.default_value, info.ai_has_default,
                               n.nulls != kNull ? row.nulls : "", info.ai_default_kind);
        take_text(info.ai_default_value, n.default_value, row.default_value);
    } else {
        info.ai_default_kind[0] = '\0';
        info.ai_default_value[0] = '\0';
    }
    return 0;
}

// The end of the rows: a query's error closes the cursor.
int32_t end_of_rows(FEATT_CURSOR &cursor)
{
    // Running out of rows and a failed query look alike to the retrieve loop, so the error number
    // decides between them.
    if (const int32_t error = fe::catalog::error_number(); error != 0) {
        cursor.ac_state = FE_CURSOR_CLOSED;
        return error;
    }
    if (cursor.ac_state != FE_CURSOR_CLOSED)
        cursor.ac_state = FE_CURSOR_END;
    return E_UI0002_NO_MORE_ROWS;
}

// Hands out one row and returns with the retrieve loop still open, so the next call goes on from
// there. The states are checked first because ZRnextget may be called only while that loop is
// open.
int32_t next_column(FEATT_CURSOR &cursor)
{
    if (cursor.ac_state == FE_CURSOR_END)
        return E_UI0002_NO_MORE_ROWS;
    if (cursor.ac_state == FE_CURSOR_CLOSED)
        return E_UI0001_CURSOR_NOT_OPEN;
    while (ZRnextget() != 0) {
        // A fresh row on each turn, so that no value or indicator of an earlier row remains.
        ColumnRow row;
        // The query is worked out again for each row, not kept in the cursor; the answer must be
        // the one the cursor was opened with, or the fetches would not match the select list. A
        // row that cannot be read is passed over.
        if (!read_columns(query_of_session(), row))
            continue;
        // Set before fill, so a descriptor error still leaves the cursor open and FE_CLOSE ends
        // the retrieve loop.
        cursor.ac_state = FE_CURSOR_OPEN;
        return fill(row, cursor.ac_column);
    }
    // Only reached when the rows have run out; it ends the retrieve before end_of_rows asks for
    // the error.
    ZRflush(nullptr, 0);
    return end_of_rows(cursor);
}

const char *text_of(int32_t message)
{
    const char *text = ERget(message);
    return text != nullptr ? text : "";
}

}  // namespace

extern "C" {

// The one entry that moves the cursor's state; the FEatt functions build on it. FE_OPEN also reads
// the first row into ac_column. The names matter to FE_OPEN alone, so the other operations may
// pass null for them.
int32_t zruiAttrInfo(FEATT_CURSOR *cursor, int32_t operation, const char *table, const char *owner,
                     const char *column)
{
    switch (operation) {
    case FE_OPEN: {
        cursor->ac_column = FE_ATT_INFO{};
        fe::catalog::copy_field(cursor->ac_column.ai_table, table != nullptr ? table : "");
        fe::catalog::copy_field(cursor->ac_column.ai_owner, owner != nullptr ? owner : "");
        // Must precede the query: next_column refuses a closed cursor, and end_of_rows turns only
        // a cursor that is not closed into one at its end.
        cursor->ac_state = FE_CURSOR_OPEN;
        // Without the run time, the table reads as one with no columns, not as an error.
        if (!fe::run_time_loaded()) {
            cursor->ac_state = FE_CURSOR_END;
            return E_UI0002_NO_MORE_ROWS;
        }
        const char *wanted = column != nullptr && column[0] != '\0' ? column : kAllColumns;
        if (fe::catalog::open_repeat_query(repeat_query(query_of_session()), {cursor->ac_column.ai_table,
                                                                         cursor->ac_column.ai_owner, wanted,
                                                                         wanted}) != 0)
            return end_of_rows(*cursor);
        return next_column(*cursor);
    }
    case FE_NEXT:
        return next_column(*cursor);
    case FE_CLOSE:
        // At the end of the rows the loop has already been flushed, so ZRbreak is for a cursor
        // that still has it open.
        if (cursor->ac_state == FE_CURSOR_OPEN)
            ZRbreak();
        cursor->ac_state = FE_CURSOR_CLOSED;
        return 0;
    default:
        return E_UI0001_CURSOR_NOT_OPEN;
    }
}

int32_t FEatt_fopen(FEATT_CURSOR *cursor, const FE_REL_INFO *table)
{
    const int32_t result = zruiAttrInfo(cursor, FE_OPEN, table->ri_name, table->ri_owner, nullptr);
    // Opening has already read the first row. The flag tells FEatt_fetch to hand that row out
    // before it asks for another.
    cursor->ac_read_ahead = result == 0 ? FE_ROW_WAITING : FE_NO_ROW;
    // A table with no rows here opens without error, and the first fetch reports the end.
    return result == E_UI0002_NO_MORE_ROWS ? 0 : result;
}

int32_t FEatt_open(FEATT_CURSOR *cursor, const char *table, const char *owner)
{
    FE_REL_INFO info{};
    const int32_t found = FErel_ffetch(table, owner, &info);
    // An unknown table gives a cursor already at its end, so callers see no columns and need no
    // special case.
    if (found == E_UI0002_NO_MORE_ROWS) {
        cursor->ac_state = FE_CURSOR_END;
        cursor->ac_read_ahead = FE_NO_ROW;
        return 0;
    }
    if (found != 0)
        return found;
    return FEatt_fopen(cursor, &info);
}

int32_t FEatt_fetch(FEATT_CURSOR *cursor, FE_ATT_INFO *out)
{
    if (cursor->ac_state == FE_CURSOR_END)
        return E_UI0002_NO_MORE_ROWS;
    if (cursor->ac_state != FE_CURSOR_OPEN)
        return E_UI0001_CURSOR_NOT_OPEN;
    // The first fetch takes the waiting row without calling the run time. On an error, `out` is
    // left as it was.
    if (cursor->ac_read_ahead == FE_ROW_WAITING) {
        cursor->ac_read_ahead = FE_NO_ROW;
    } else if (const int32_t error = zruiAttrInfo(cursor, FE_NEXT, nullptr, nullptr, nullptr); error != 0) {
        return error;
    }
    *out = cursor->ac_column;
    return 0;
}

int32_t FEatt_close(FEATT_CURSOR *cursor) { return zruiAttrInfo(cursor, FE_CLOSE, nullptr, nullptr, nullptr); }

int32_t FEatt_ffetch(const FE_REL_INFO *table, const char *column, FE_ATT_INFO *out)
{
    FEATT_CURSOR cursor{};
    // FE_OPEN with a column name leaves that column's row in the record, so no fetch is needed;
    // the row is copied before the close, which ends the retrieve loop.
    if (const int32_t error = zruiAttrInfo(&cursor, FE_OPEN, table->ri_name, table->ri_owner, column); error != 0)
        return error;
    *out = cursor.ac_column;
    return FEatt_close(&cursor);
}

void FEatt_dbdata(const FE_ATT_INFO *column, DB_DATA_VALUE *value)
{
    // The data pointer is left alone, so the caller attaches or keeps its own buffer.
    value->db_length = column->ai_db_length;
    value->db_datatype = column->ai_datatype;
    value->db_prec = column->ai_prec;
}

void FEatt_utype(const FE_ATT_INFO *column, AFE_TYPEDESC *type)
{
    DB_DATA_VALUE value{nullptr, column->ai_db_length, column->ai_datatype, column->ai_prec};
    ADF_CB *cb = FEadfcb();
    if (cb != nullptr && afe_tyoutput(cb, &value, type) != E_DB_OK)
        FEafeerr(cb);
    // A nullable column is described as nullable even when it has a default; FE_NULL_DEFAULT is
    // for columns that refuse nulls.
    type->afe_nullability = column->ai_nullable != 0   ? FE_NULL_NULLABLE
                            : column->ai_defaults != 0 ? FE_NULL_DEFAULT
                                                       : FE_NULL_NOT_NULL;
}

void ZRUIgdt_GetDefaultType(const char *value, int16_t indicator, const char *has_default, const char *nulls,
                            char *out)
{
    int32_t kind = 0;
    // With no default text, the kind follows from the two flags. For a nullable column 'U' means a
    // null default and 'N' none; for a column that refuses nulls both mean none. Other flags give
    // the unknown kind.
    if (indicator == kNull) {
        const char given = has_default != nullptr ? has_default[0] : '\0';
        if (nulls == nullptr)
            return;
        if (std::strcmp(nulls, "Y") == 0)
            kind = given == 'U' ? F_UI0006_NULL_DEFAULT : given == 'N' ? F_UI0005_NO_DEFAULT : F_UI0009_UNKNOWN_DEFAULT;
        else if (std::strcmp(nulls, "N") == 0)
            kind = given == 'N' || given == 'U' ? F_UI0005_NO_DEFAULT : F_UI0009_UNKNOWN_DEFAULT;
        else
            return;
    } else if (value == nullptr) {
        kind = F_UI0008_GIVEN_DEFAULT;
    } else if (std::strncmp(value, "CURRENT_USER", kDefaultCompared) == 0) {
        kind = F_UI0007_USER_DEFAULT;
    } else if (std::strncmp(value, "NULL", kDefaultCompared) == 0) {
        // The value is compared as SQL text, so a blank default appears with its quotes, as "' '".
        kind = F_UI0006_NULL_DEFAULT;
    } else if (std::strncmp(value, "0", kDefaultCompared) == 0 || std::strncmp(value, "' '", kDefaultCompared) == 0) {
        kind = F_UI0004_DEFAULT_VALUE;
    } else {
        kind = F_UI0008_GIVEN_DEFAULT;
    }
    // `out` must have room for FE_KIND_SIZE bytes; a longer message text is cut to fit.
    std::snprintf(out, FE_KIND_SIZE, "%s", text_of(kind));
}

}  // extern "C"
