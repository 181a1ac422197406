// The product's date functions on a session's connection, computed by the
// association's datatype session: _date(seconds) and _time(seconds), the
// date and time texts of a moment; date(x), the date a text or a stored
// value gives (in stored form); date_gmt(d), a date as catalog text;
// interval(unit, d), a date interval as a float of the unit; and the joins
// of the date selects' + and -, dbserver_add and dbserver_subtract: date
// arithmetic where a date takes part (a text becoming a date or an
// interval), numbers added or taken away, other texts joined.
#include "date_functions.h"

#include <sqlite3.h>

#include <adf.h>
#include <adf_errors.h>
#include <adf_tables.h>
#include <dbserver/dbserver.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "column_types.h"
#include "errors.h"
#include "stored_values.h"

namespace dbserver {

namespace {

// A call looks for NULL first, turns its arguments into bytes the facility can read, lets apply
// find and run the operator, and hands the outcome to give. date stops once its argument is
// converted, and a join without a date never reaches apply. The datatype session arrives as
// SQLite's user data and is shared by all these functions, so apply clears its error code before
// each run. A failure is both recorded in that session and returned to SQLite.
constexpr size_t date_length = 12;

// The view points into memory SQLite holds for the value, so it must be copied before the value is
// converted again or the call ends.
std::string_view text_of(sqlite3_value *value)
{
    // The text is asked for before its length, because this call may convert the value and
    // sqlite3_value_bytes then counts the converted bytes. A null pointer becomes an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return {text != nullptr ? text : "", static_cast<size_t>(sqlite3_value_bytes(value))};
}

void fail(sqlite3_context *context, Datatypes &types, const ErrorElement &error)
{
    // SQLite carries only a message, so the full error element is kept in the session for the
    // statement to take later.
    types.record(error);
    sqlite3_result_error(context, error.text.c_str(), static_cast<int>(error.text.size()));
}

// Reports a failed apply. It needs the error code as apply left it, so no other facility call may
// come between the two.
void fail_facility(sqlite3_context *context, Datatypes &types)
{
    // apply can also fail without a facility error, for instance when no instance is resolved or
    // the result length is not positive. The code is then still 0, and a coercion error is raised
    // so that there is something to report.
    if (types.session().adf_errcb.ad_errcode == 0)
        adu_error(&types.session(), E_AD2009_NOT_COERCIBLE, 0);
    fail(context, types, types.facility_error());
}

// A value with its bytes, as the facility takes it.
struct Operand {
    std::string bytes;
    // Points into bytes, so it is valid only as long as this object lives and bytes is left alone.
    DB_DATA_VALUE dv{};

    Operand(int32_t datatype, std::string data) : bytes(std::move(data))
    {
        dv = {bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<DB_DT_ID>(datatype), 0};
    }
    // A copy would carry a dv that still points into the other object's bytes, so operands are
    // passed around by pointer.
    Operand(const Operand &) = delete;
    Operand &operator=(const Operand &) = delete;
};

// The operator applied to the operands by the instance that takes their
// types; false after the facility's error.
bool apply(ADF_CB &session, const char *name, std::span<Operand *const> operands, std::string &bytes,
           DB_DATA_VALUE &result)
{
    // Clears what an earlier call left behind, so that fail_facility can tell an error of this run
    // from an old one.
    session.adf_errcb.ad_errcode = 0;
    int16_t id = -1;
    if (adi_opid(&session, name, &id) != E_DB_OK)
        return false;
    // The steps depend on each other: the name gives the operator id, the id with the operand
    // types gives the instance, the instance gives the result's type and length, and only then can
    // the buffer be made and the function run.
    ADI_RESOLVE_BLOCK resolve{};
    resolve.adi_op_id = id;
    resolve.adi_num_dts = static_cast<int16_t>(operands.size());
    for (size_t i = 0; i < operands.size(); ++i)
        resolve.adi_dt[i] = operands[i]->dv.db_datatype;
    if (adi_resolve(&session, &resolve) != E_DB_OK || resolve.adi_fidesc == nullptr)
        return false;
    const ADI_FI_ENTRY &instance = *resolve.adi_fidesc;
    // Resolving may pick an instance that expects its operands converted first. No conversion is
    // done here, so each operand must have exactly the instance's type, unless the instance takes
    // DB_ALL_TYPE.
    for (size_t i = 0; i < operands.size(); ++i)
        if (instance.adi_dt[i] != operands[i]->dv.db_datatype && instance.adi_dt[i] != DB_ALL_TYPE) {
            adu_error(&session, E_AD2009_NOT_COERCIBLE, 0);
            return false;
        }
    result = {};
    // The sign is dropped because give compares the result with the plain type codes.
    result.db_datatype = static_cast<DB_DT_ID>(std::abs(instance.adi_dtresult));
    if (adi_0calclen(&session, &instance.adi_lenspec, operands.empty() ? nullptr : &operands[0]->dv,
                     operands.size() < 2 ? nullptr : &operands[1]->dv, &result) != E_DB_OK ||
        result.db_length <= 0)
        return false;
    // The caller owns this buffer and result.db_data points into it, so the string must not be
    // resized or moved while result is in use.
    bytes.assign(static_cast<size_t>(result.db_length), '\0');
    result.db_data = bytes.data();
    ADF_FN_BLOCK call{};
    call.adf_fi_id = instance.adi_finstid;
    call.adf_r_dv = result;
    // At most two operands are handed on, which is as many as the callers here pass.
    if (!operands.empty())
        call.adf_1_dv = operands[0]->dv;
    if (operands.size() > 1)
        call.adf_2_dv = operands[1]->dv;
    if (DB_FAILURE_MACRO(adf_func(&session, &call)))
        return false;
    // Taken back from the call block, since the function worked on that copy of the descriptor and
    // not on result.
    result = call.adf_r_dv;
    return true;
}

// A result as SQLite's: text without trailing blanks, a float, an integer
// or a date in stored form.
void give(sqlite3_context *context, const std::string &bytes, const DB_DATA_VALUE &result)
{
    std::string text;
    switch (result.db_datatype) {
    case DB_FLT_TYPE: {
        double value = 0;
        // A float of 4 bytes has to be read as a float and then widened; reading it as a double
        // would take 8 bytes from a 4-byte result.
        if (result.db_length == 4) {
            float small = 0;
            std::memcpy(&small, bytes.data(), sizeof small);
            value = small;
        } else {
            std::memcpy(&value, bytes.data(), sizeof value);
        }
        sqlite3_result_double(context, value);
        return;
    }
    case DB_INT_TYPE: {
        int32_t value = 0;
        std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
        sqlite3_result_int64(context, value);
        return;
    }
    case DB_DTE_TYPE:
        // Only the first 12 bytes are the date's value; stored_text writes them in the same form
        // that read_stored takes apart.
        text = stored_text(DT_DATE, 0, bytes.substr(0, date_length));
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE: {
        // The first two bytes hold the character count, low byte first: 5 and 1 mean 5 + 1 * 256 =
        // 261. The count is capped by the bytes that follow it.
        const size_t count = bytes.size() < 2 ? 0
                                              : static_cast<unsigned char>(bytes[0]) |
                                                    static_cast<size_t>(static_cast<unsigned char>(bytes[1])) << 8;
        text = bytes.substr(2, std::min(count, bytes.size() - 2));
        break;
    }
    default:
        text = bytes;
        // Padding is cut from the end only, so "ab  " gives "ab". A text of nothing but blanks
        // finds no last character and becomes empty.
        if (const size_t end = text.find_last_not_of(' '); end != std::string::npos)
            text.resize(end + 1);
        else
            text.clear();
        break;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the string ends with
    // this function.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The type is tested first, so a number is never turned into text here and join can still ask for
// its type afterwards.
bool stored_date(sqlite3_value *value, StoredValue &stored)
{
    return sqlite3_value_type(value) == SQLITE_TEXT && read_stored(text_of(value), stored) &&
           stored.datatype == DT_DATE;
}

// The date of a value: a stored date, or a text the facility reads as a
// date or an interval. False with the error.
bool date_of(Datatypes &types, sqlite3_value *value, std::string &bytes, ErrorElement &error)
{
    StoredValue stored;
    // A stored date is used as it is. Any other value, a number included, goes through its text
    // and the session's coercion for a date column, and the stored text that comes back is read
    // into bytes.
    if (!stored_date(value, stored)) {
        ColumnType type;
        read_declared_type("date", type);
        std::string text;
        if (!types.store(type, text_of(value), text, error))
            return false;
        read_stored(text, stored);
    }
    bytes = stored.bytes;
    return true;
}

// The functions answer NULL when an argument is NULL, and they check this before any conversion.
bool any_null(int count, sqlite3_value **arguments)
{
    for (int i = 0; i < count; ++i)
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL)
            return true;
    return false;
}

// _date(seconds), _time(seconds).
void moment_text(sqlite3_context *context, sqlite3_value **arguments, const char *name)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    if (any_null(1, arguments)) {
        sqlite3_result_null(context);
        return;
    }
    const int64_t seconds = sqlite3_value_int64(arguments[0]);
    // The numeric type lets a text such as '60' pass as an integer, while 1.5 is refused. The
    // range check keeps the cast below from cutting digits: 2147483648 is one too many.
    if (sqlite3_value_numeric_type(arguments[0]) != SQLITE_INTEGER || seconds < INT32_MIN || seconds > INT32_MAX) {
        fail(context, types, make_error(DBS_ERR_VALUE, std::string(name) + " takes an integer of 4 bytes"));
        return;
    }
    const auto value = static_cast<int32_t>(seconds);
    // The integer is passed as its 4 bytes in the machine's own order, and the operand keeps its
    // own copy of them.
    Operand operand(DB_INT_TYPE, std::string(reinterpret_cast<const char *>(&value), sizeof value));
    Operand *operands[] = {&operand};
    std::string bytes;
    DB_DATA_VALUE result{};
    if (!apply(types.session(), name, operands, bytes, result)) {
        fail_facility(context, types);
        return;
    }
    give(context, bytes, result);
}

void date_text_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    moment_text(context, arguments, "_date");
}

void time_text_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    moment_text(context, arguments, "_time");
}

// date(x).
void date_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    if (any_null(1, arguments)) {
        sqlite3_result_null(context);
        return;
    }
    std::string bytes;
    ErrorElement error;
    // The facility's error comes from the coercion in date_of, so it is passed to fail directly
    // and fail_facility is not used.
    if (!date_of(types, arguments[0], bytes, error)) {
        fail(context, types, error);
        return;
    }
    const std::string text = stored_text(DT_DATE, 0, bytes);
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// date_gmt(d).
void date_gmt_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    if (any_null(1, arguments)) {
        sqlite3_result_null(context);
        return;
    }
    std::string date;
    ErrorElement error;
    if (!date_of(types, arguments[0], date, error)) {
        fail(context, types, error);
        return;
    }
    Operand operand(DB_DTE_TYPE, date);
    Operand *operands[] = {&operand};
    std::string bytes;
    DB_DATA_VALUE result{};
    if (!apply(types.session(), "date_gmt", operands, bytes, result)) {
        fail_facility(context, types);
        return;
    }
    give(context, bytes, result);
}

// interval(unit, d).
void interval_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    if (any_null(2, arguments)) {
        sqlite3_result_null(context);
        return;
    }
    std::string date;
    ErrorElement error;
    // The date is converted before the unit is looked at, so with both wrong the date's error is
    // the one reported.
    if (!date_of(types, arguments[1], date, error)) {
        fail(context, types, error);
        return;
    }
    Operand unit(DB_CHA_TYPE, std::string(text_of(arguments[0])));
    Operand operand(DB_DTE_TYPE, date);
    // The order matters: instances are resolved by operand position, with the unit first and the
    // date second.
    Operand *operands[] = {&unit, &operand};
    std::string bytes;
    DB_DATA_VALUE result{};
    if (!apply(types.session(), "interval", operands, bytes, result)) {
        fail_facility(context, types);
        return;
    }
    give(context, bytes, result);
}

bool number(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// a + b or a - b.
void join(sqlite3_context *context, sqlite3_value **arguments, bool add)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    if (any_null(2, arguments)) {
        sqlite3_result_null(context);
        return;
    }
    StoredValue ignored;
    // One stored date is enough to make this date arithmetic. Two plain texts that merely read
    // like dates are joined as texts, while the result of date('1-jan-1990') is in stored form and
    // makes a following '3 days' an interval.
    const bool dates = stored_date(arguments[0], ignored) || stored_date(arguments[1], ignored);
    if (!dates && number(arguments[0]) && number(arguments[1])) {
        // Two integers stay an integer; with one float both are taken as doubles, so 1 + 0.5 gives
        // 1.5.
        if (sqlite3_value_type(arguments[0]) == SQLITE_INTEGER && sqlite3_value_type(arguments[1]) == SQLITE_INTEGER) {
            const int64_t a = sqlite3_value_int64(arguments[0]), b = sqlite3_value_int64(arguments[1]);
            int64_t result = 0;
            // An overflow is an error and does not wrap: 9223372036854775807 + 1 fails the
            // statement.
            if (add ? __builtin_add_overflow(a, b, &result) : __builtin_sub_overflow(a, b, &result)) {
                fail(context, types, make_error(DBS_ERR_VALUE, "integer overflow"));
                return;
            }
            sqlite3_result_int64(context, result);
        } else {
            const double a = sqlite3_value_double(arguments[0]), b = sqlite3_value_double(arguments[1]);
            sqlite3_result_double(context, add ? a + b : a - b);
        }
        return;
    }
    // At least one side is a text here. Adding joins the characters, so 5 and 'a' give "5a", and
    // subtracting is refused.
    if (!dates) {
        if (!add) {
            fail(context, types, make_error(DBS_ERR_VALUE, "texts cannot be taken from each other"));
            return;
        }
        std::string text(text_of(arguments[0]));
        text.append(text_of(arguments[1]));
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    std::string first, second;
    ErrorElement error;
    // Both sides become date values, whether they are points in time or intervals; which
    // combinations + and - accept is left to the facility.
    if (!date_of(types, arguments[0], first, error) || !date_of(types, arguments[1], second, error)) {
        fail(context, types, error);
        return;
    }
    Operand a(DB_DTE_TYPE, first), b(DB_DTE_TYPE, second);
    Operand *operands[] = {&a, &b};
    std::string bytes;
    DB_DATA_VALUE result{};
    if (!apply(types.session(), add ? "+" : "-", operands, bytes, result)) {
        fail_facility(context, types);
        return;
    }
    give(context, bytes, result);
}

void add_function(sqlite3_context *context, int, sqlite3_value **arguments) { join(context, arguments, true); }
void subtract_function(sqlite3_context *context, int, sqlite3_value **arguments) { join(context, arguments, false); }

struct DateFunction {
    const char *name;
    // SQLite calls the function only with this many arguments, which is why the functions index
    // them without checking the count.
    int arguments;
    void (*call)(sqlite3_context *, int, sqlite3_value **);
};

// date with one argument takes the place of SQLite's own function of that name on the connection.
constexpr auto functions = std::to_array<DateFunction>({
    {"_date", 1, date_text_function},
    {"_time", 1, time_text_function},
    {"date", 1, date_function},
    {"date_gmt", 1, date_gmt_function},
    {"interval", 2, interval_function},
    {"dbserver_add", 2, add_function},
    {"dbserver_subtract", 2, subtract_function},
});

}  // namespace

// The connection keeps a plain pointer to types and no destructor is registered, so types must
// outlive the use of these functions on it. When one is refused, those installed before it stay.
bool install_date_functions(sqlite3 *handle, Datatypes &types)
{
    // Not deterministic: "now" reads the clock.
    for (const DateFunction &function : functions)
        if (sqlite3_create_function_v2(handle, function.name, function.arguments, SQLITE_UTF8, &types,
                                       function.call, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    return true;
}

}  // namespace dbserver
