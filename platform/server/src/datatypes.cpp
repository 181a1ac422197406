// The server's datatype sessions. The facility is started once for the
// process (its server block is read only afterwards); each association has
// its own session block, so its date format and money settings are its
// own. Values reach the facility as the descriptors it takes: stored forms
// as their bytes, any other text as a char value.
#include "datatypes.h"
#include "date_functions.h"

#include <sqlite3.h>

#include <adf_errors.h>
#include <dbserver/dbserver.h>
#include <adf_tables.h>
#include <portlayer/cv.h>
#include <portlayer/tm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "errors.h"

namespace dbserver {

namespace {

// Session parameters of the datatype settings.
constexpr int32_t parameter_money_precision = 271;
constexpr int32_t parameter_money_position = 272;
constexpr int32_t parameter_date_format = 273;
constexpr int32_t parameter_time_zone_name = 275;
constexpr int32_t parameter_money_sign = 520;
constexpr int32_t parameter_decimal = 521;

// The longest text converted into a date, money or decimal value.
constexpr size_t longest_value_text = 1000;
// The work area of an aggregate.
constexpr size_t aggregate_area = 4098;
// The most digits a decimal may have here; packed, they take 31 / 2 + 1 = 16 bytes.
constexpr int32_t largest_precision = 31;

// The time-zone cache is shared by every session's thread.
std::mutex zones;

// The static's initializer runs once, and threads that arrive meanwhile wait for it. A failed
// start is kept as null and not tried again, which makes Datatypes::install return false. A
// started block is not freed, since every session points to it.
ADF_GLOBS *server_block()
{
    static ADF_GLOBS *block = [] {
        const int32_t size = adg_srv_size();
        auto *started = size > 0 ? static_cast<ADF_GLOBS *>(std::calloc(1, static_cast<size_t>(size)))
                                 : nullptr;
        if (started != nullptr && adg_startup(started, size, nullptr) != E_DB_OK) {
            std::free(started);
            started = nullptr;
        }
        return started;
    }();
    return block;
}

// A value as the facility takes it, with its bytes.
struct Value {
    std::string bytes;
    DB_DATA_VALUE dv{};

    // The descriptor is filled in the body, after the bytes have been moved in, so that it points
    // into this object's own string. A short string lives inside the object itself, and a pointer
    // taken before the move would miss it.
    Value(int32_t datatype, int32_t precision, std::string data) : bytes(std::move(data))
    {
        dv = {bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<DB_DT_ID>(datatype),
              static_cast<int16_t>(precision)};
    }
    // The descriptor points into the value's own bytes.
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;
};

// The length a value of a stored datatype has, or 0 for a precision word
// that is no decimal's.
size_t stored_length(int32_t datatype, int32_t precision)
{
    // Any datatype other than a date or money is measured as a decimal, so callers must have
    // settled the datatype before they rely on the length.
    switch (datatype) {
    case DT_DATE:
        return 12;
    case DT_MONEY:
        return 8;
    default: {
        // The word holds the digits in its high part and the scale in its low byte: 2562 is 10 *
        // 256 + 2, a decimal of 10 digits with 2 after the point, and gives 10 / 2 + 1 = 6 bytes.
        const int32_t digits = precision / 256, scale = precision % 256;
        if (precision < 0 || digits < 1 || digits > largest_precision || scale > digits)
            return 0;
        return static_cast<size_t>(digits / 2 + 1);
    }
    }
}

// A decimal's precision word for a number text: its digits and those after
// the decimal character; 0 for a text that is no plain number.
int32_t text_precision(std::string_view text, char decimal)
{
    // Every digit counts, leading and trailing zeros too: "-12.50" has 4 digits with 2 after the
    // point and gives 4 * 256 + 2 = 1026. Signs and blanks are passed over wherever they stand, so
    // a nonzero result does not prove the text well formed; CVapk still has to accept it.
    int32_t digits = 0, after = 0;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
            after += point ? 1 : 0;
        } else if ((c == decimal || c == '.') && !point) {
            // A second point fails this test and the next one, so "1.2.3" ends as no number, just
            // as the letter in "1e5" does.
            point = true;
        } else if (c != ' ' && c != '+' && c != '-') {
            return 0;
        }
    }
    if (digits == 0 || digits > largest_precision)
        return 0;
    return digits * 256 + after;
}

// Reports the facility's error `code`, which takes no parameters.
DB_STATUS report(ADF_CB &session, int32_t code)
{
    return adu_error(&session, code, 0);
}

// Converts `from` into a stored value of the datatype and precision; the
// facility's status.
DB_STATUS convert(ADF_CB &session, DB_DATA_VALUE &from, int32_t datatype, int32_t precision,
                  StoredValue &out)
{
    // The length is checked before the buffer is described to the facility, so a precision word
    // that is no decimal's is refused without a conversion. The output is written on success
    // alone; a caller's value survives a failure.
    const size_t length = stored_length(datatype, precision);
    if (length == 0)
        return report(session, E_AD2009_NOT_COERCIBLE);
    std::array<char, largest_stored_value> bytes{};
    DB_DATA_VALUE into{bytes.data(), static_cast<int32_t>(length), static_cast<DB_DT_ID>(datatype),
                       static_cast<int16_t>(precision)};
    const DB_STATUS status = adc_cvinto(&session, &from, &into);
    if (DB_FAILURE_MACRO(status))
        return status;
    out = {datatype, precision, std::string(bytes.data(), length)};
    return E_DB_OK;
}

// The char value of a text.
DB_DATA_VALUE char_value(std::string_view text)
{
    // The descriptor borrows the text, which must outlive it. The const is cast away because the
    // descriptor's pointer is not const; use it for the source of a conversion, not for its
    // target.
    return {const_cast<char *>(text.data()), static_cast<int32_t>(text.size()), DB_CHA_TYPE, 0};
}

// Converts a text into a stored value of the datatype and precision: a
// number text into a decimal as the decimal it writes (its digits and
// scale, then the facility's coercion between decimals), any other text
// through the facility's coercion from char.
DB_STATUS text_into(ADF_CB &session, std::string_view text, int32_t datatype, int32_t precision,
                    StoredValue &out)
{
    if (text.size() > longest_value_text)
        return report(session, E_AD2009_NOT_COERCIBLE);
    const char decimal = static_cast<char>(session.adf_decimal_char);
    // The text's own precision is used for the first step, so nothing is lost before the facility
    // coerces it. "12.5" going into precision 2562 has 3 digits and 1 after the point: it is
    // packed under 3 * 256 + 1 = 769, in 2 bytes, and then converted to 2562. A text with no plain
    // number in it takes the char route below.
    if (const int32_t written = text_precision(text, decimal); datatype == DT_DECIMAL && written != 0) {
        std::string packed(stored_length(DT_DECIMAL, written), '\0');
        // CVapk is given one point character, while the text may use the session's or a full stop.
        // With a comma as the session's, "1,5" is read with the comma and "1.5" with the full
        // stop.
        const char point = text.find(decimal) != std::string_view::npos ? decimal : '.';
        if (CVapk(std::string(text).c_str(), point, written / 256, written % 256, packed.data()) != 0)
            return report(session, E_AD1080_BAD_DECIMAL_TEXT);
        Value from(DT_DECIMAL, written, std::move(packed));
        return convert(session, from.dv, datatype, precision, out);
    }
    DB_DATA_VALUE from = char_value(text);
    return convert(session, from, datatype, precision, out);
}

// A counted value's bytes (text, varchar): the count, low byte first, then
// the text, which must be shorter than 64 KiB.
constexpr size_t count_size = 2;

// A text of 300 bytes is 0x012c long, so it starts with the bytes 0x2c and 0x01. A size over 65535
// would lose its upper bits here, so callers bound the text first.
std::string counted_bytes(std::string_view text)
{
    std::string bytes;
    bytes.push_back(static_cast<char>(text.size() & 0xff));
    bytes.push_back(static_cast<char>((text.size() >> 8) & 0xff));
    bytes.append(text);
    return bytes;
}

// The characters a c or text column keeps of a text: the facility's
// coercion, which blanks what c cannot hold and the NULs of a text (the
// facility only counts a warning for either). The text keeps its length;
// one longer than a text column holds is left as it came, for the table
// check to refuse.
DB_STATUS kept_characters(ADF_CB &session, const ColumnType &type, std::string_view text,
                          std::string &out)
{
    // The copy serves three ends: it is the answer for an empty or overlong text, and it gives the
    // target of the c conversion its size.
    out.assign(text);
    if (text.empty())
        return E_DB_OK;
    if (type.datatype == DT_C) {
        DB_DATA_VALUE from = char_value(text);
        // The facility writes straight into the output string, whose size equals the text's, so
        // the length is kept without a count.
        DB_DATA_VALUE into{out.data(), static_cast<int32_t>(out.size()), DB_CHR_TYPE, 0};
        return adc_cvinto(&session, &from, &into);
    }
    // This test must come before counted_bytes, which can hold just two bytes of count. Success
    // here means "left alone", not "fits the column".
    if (text.size() > static_cast<size_t>(type.capacity()))
        return E_DB_OK;
    // From varchar, which keeps trailing blanks that a char value drops.
    Value from(DB_VCH_TYPE, 0, counted_bytes(text));
    // The target is as large as the source, count bytes included, so there is room for every
    // character of the text.
    Value into(DB_TXT_TYPE, 0, std::string(from.bytes.size(), '\0'));
    const DB_STATUS status = adc_cvinto(&session, &from.dv, &into.dv);
    if (DB_FAILURE_MACRO(status))
        return status;
    // Going through unsigned char keeps a count byte of 0x80 or more from being widened as a
    // negative number. The bytes 0x2c and 0x01 give 44 + 256 = 300.
    const auto count = static_cast<unsigned char>(into.bytes[0]) |
                       static_cast<size_t>(static_cast<unsigned char>(into.bytes[1])) << 8;
    // The count is skipped and the copy held to the text's own length, whatever count came back.
    out.assign(into.bytes, count_size, std::min(count, text.size()));
    return status;
}

// Whether a stored value has its datatype's length and passes its check.
bool sound(ADF_CB &session, const StoredValue &value)
{
    // The length is compared first because the facility reads as many bytes as the datatype
    // implies; the check below is not to be reached with a shorter value.
    if (value.bytes.size() != stored_length(value.datatype, value.precision))
        return false;
    // The check takes a descriptor with a writable pointer, so it works on a copy and the caller's
    // value stays const.
    Value checked(value.datatype, value.precision, value.bytes);
    return adc_valchk(&session, &checked.dv) == E_DB_OK;
}

// ---- Collations ---------------------------------------------------------

int bytes_order(std::string_view a, std::string_view b)
{
    // The common prefix decides, and if it is equal the shorter string comes first: "ab" sorts
    // before "abc".
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order : a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Reducing the order to -1, 0 or 1 also lets compare_values negate it without overflow.
int sign_of(int32_t order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// A stored value against a text of another form, converted to the value's
// type; one that does not convert comes after every value.
int value_against_text(Datatypes &types, const StoredValue &value, std::string_view text)
{
    // The result is the value's order relative to the text, so -1 puts the value first. Each
    // failure below answers -1 for that reason, and a caller with the text on the left must turn
    // the sign round.
    ADF_CB &session = types.session();
    // A decimal against the exact decimal the text writes.
    int32_t precision = value.precision;
    // For a decimal, the condition also replaces the precision with the text's own. A stored 1.2
    // is therefore compared with "1.25" under 3 * 256 + 2 = 770 and not with a text first cut to
    // one decimal place.
    if (value.datatype == DT_DECIMAL &&
        (precision = text_precision(text, static_cast<char>(session.adf_decimal_char))) == 0)
        return -1;
    StoredValue other;
    if (DB_FAILURE_MACRO(text_into(session, text, value.datatype, precision, other)))
        return -1;
    Value a(value.datatype, value.precision, value.bytes), b(other.datatype, other.precision, other.bytes);
    int32_t order = 0;
    return adc_compare(&session, &a.dv, &b.dv, &order) == E_DB_OK ? sign_of(order) : -1;
}

int compare_values(void *self, int a_size, const void *a_data, int b_size, const void *b_data)
{
    // SQLite hands over lengths and unterminated bytes, and this object as the first argument. An
    // operand counts as a value if it reads as a stored form and passes its check; a damaged one
    // is ordered as plain text. Two values, a value and a text, and two texts then each take their
    // own path.
    auto &types = *static_cast<Datatypes *>(self);
    const std::string_view a(static_cast<const char *>(a_data), static_cast<size_t>(a_size));
    const std::string_view b(static_cast<const char *>(b_data), static_cast<size_t>(b_size));
    StoredValue first, second;
    const bool a_stored = read_stored(a, first) && sound(types.session(), first);
    const bool b_stored = read_stored(b, second) && sound(types.session(), second);
    if (a_stored && b_stored) {
        // Values of different datatypes have no common scale, so the datatype's number orders them
        // and keeps each datatype's values together.
        if (first.datatype != second.datatype)
            return first.datatype < second.datatype ? -1 : 1;
        Value x(first.datatype, first.precision, first.bytes);
        Value y(second.datatype, second.precision, second.bytes);
        int32_t order = 0;
        if (adc_compare(&types.session(), &x.dv, &y.dv, &order) == E_DB_OK)
            return sign_of(order);
        return bytes_order(a, b);
    }
    if (a_stored)
        return value_against_text(types, first, b);
    // The operands are swapped to put the value first, so the answer is negated to give the order
    // of a against b.
    if (b_stored)
        return -value_against_text(types, second, a);
    return bytes_order(a, b);
}

// Two texts as values of `datatype` (c, or text with its count before it).
int compare_strings(Datatypes &types, int32_t datatype, std::string_view a, std::string_view b)
{
    // A Value cannot be copied, but it can be returned here because the object is built directly
    // in the caller's variable; its descriptor therefore points to the right bytes.
    const auto value = [datatype](std::string_view text) {
        return Value(datatype, 0, datatype == DB_TXT_TYPE ? counted_bytes(text) : std::string(text));
    };
    // Longer texts are compared as plain bytes. The bound of 32767 also keeps the length within
    // the two count bytes.
    constexpr size_t largest = 0x7fff;
    if (a.size() > largest || b.size() > largest)
        return bytes_order(a, b);
    Value x = value(a), y = value(b);
    int32_t order = 0;
    if (adc_compare(&types.session(), &x.dv, &y.dv, &order) == E_DB_OK)
        return sign_of(order);
    return bytes_order(a, b);
}

int compare_c(void *self, int a_size, const void *a, int b_size, const void *b)
{
    return compare_strings(*static_cast<Datatypes *>(self), DB_CHR_TYPE,
                           {static_cast<const char *>(a), static_cast<size_t>(a_size)},
                           {static_cast<const char *>(b), static_cast<size_t>(b_size)});
}

int compare_text(void *self, int a_size, const void *a, int b_size, const void *b)
{
    return compare_strings(*static_cast<Datatypes *>(self), DB_TXT_TYPE,
                           {static_cast<const char *>(a), static_cast<size_t>(a_size)},
                           {static_cast<const char *>(b), static_cast<size_t>(b_size)});
}

// ---- Functions ----------------------------------------------------------

std::string_view text_of(sqlite3_value *value)
{
    // The text must be fetched before the byte count: sqlite3_value_text may convert the value,
    // and the count then belongs to the converted form. The view borrows SQLite's memory and is
    // good only until the value is converted again or the function returns.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return {text != nullptr ? text : "", static_cast<size_t>(sqlite3_value_bytes(value))};
}

// Fails the function with the error, recorded for the statement.
void fail(sqlite3_context *context, Datatypes &types, const ErrorElement &error)
{
    // SQLite carries just a message, so the whole element, with its SQLSTATE and local error, is
    // recorded beside it for take_error to hand out.
    types.record(error);
    sqlite3_result_error(context, error.text.c_str(), static_cast<int>(error.text.size()));
}

// dbserver_store(datatype, precision, length, value).
void store_function(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    // A null stays null whatever the column type, so the other three arguments are not examined
    // for it.
    if (sqlite3_value_type(arguments[3]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    ColumnType type;
    type.datatype = sqlite3_value_int(arguments[0]);
    type.precision = sqlite3_value_int(arguments[1]);
    type.length = sqlite3_value_int(arguments[2]);
    ErrorElement error;
    const bool characters = type.blanks_characters();
    // Character columns are bounded by their capacity. The others must name a stored datatype
    // whose computed length equals the one passed: precision 2562 needs length 6, and any other
    // length is refused before a conversion starts.
    if (characters ? type.capacity() < 1 || type.capacity() > DBS_MAX_COLUMN_LENGTH
                   : !stored_datatype(type.datatype) ||
                         stored_length(type.datatype, type.precision) != static_cast<size_t>(type.length)) {
        fail(context, types, make_error(DBS_ERR_VALUE, "dbserver_store has no column type to store into"));
        return;
    }
    // A c or text column takes the bytes of any value as its characters.
    if (!characters && sqlite3_value_type(arguments[3]) == SQLITE_BLOB) {
        // The call is made for its side effect: it fills the session's error block, which
        // facility_error reads on the next line.
        report(types.session(), E_AD2009_NOT_COERCIBLE);
        fail(context, types, types.facility_error());
        return;
    }
    std::string stored;
    if (!types.store(type, text_of(arguments[3]), stored, error)) {
        fail(context, types, error);
        return;
    }
    // SQLite must take its own copy, since the string ends with this function.
    sqlite3_result_text(context, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
}

// sum() and avg(): SQLite's own over numbers, the facility's over stored
// values. An aggregate holds a pointer to its state in SQLite's context.
struct Aggregate {
    // SQLite's sum and average.
    int64_t count = 0;
    // Exact while neither flag below is set; it is not kept up once a real or a text has come.
    int64_t integer_sum = 0;
    // Adds up every number, integers too, so that an average or a sum that turns approximate can
    // use it without going back over the rows.
    double real_sum = 0;
    bool approximate = false;
    // Once set it stays set, and sum() then ends in an error even if later values would bring the
    // total back into range.
    bool overflow = false;
    // The facility's aggregate over stored values.
    bool facility = false;
    int32_t datatype = 0;
    int32_t precision = 0;
    // Points to the facility's description of the resolved function; it is not owned here.
    const ADI_FI_ENTRY *instance = nullptr;
    ADF_AG_WORK work{};
    std::vector<unsigned char> area;
};

// SQLite's context memory comes zeroed and is released without a destructor, so it holds just a
// pointer to an object made with new. Asking for 0 bytes creates nothing: with no earlier step the
// answer is null, and callers that do not make the state must expect that. aggregate_final deletes
// the object.
Aggregate *aggregate_of(sqlite3_context *context, bool make)
{
    auto **slot = static_cast<Aggregate **>(sqlite3_aggregate_context(context, make ? sizeof(Aggregate *) : 0));
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr && make)
        *slot = new Aggregate;
    return *slot;
}

// The facility's aggregate over values of the datatype begun.
bool begin_facility(Datatypes &types, Aggregate &state, const StoredValue &first, bool average)
{
    // The operation is looked up by name and resolved for the one argument type, which yields the
    // function instance to run. Any false return makes the caller fail the statement with the
    // facility's error.
    ADF_CB &session = types.session();
    int16_t operation = 0;
    if (adi_opid(&session, average ? "avg" : "sum", &operation) != E_DB_OK)
        return false;
    ADI_RESOLVE_BLOCK resolve{};
    resolve.adi_op_id = operation;
    resolve.adi_num_dts = 1;
    resolve.adi_dt[0] = static_cast<DB_DT_ID>(first.datatype);
    if (adi_resolve(&session, &resolve) != E_DB_OK || resolve.adi_fidesc == nullptr)
        return false;
    state.facility = true;
    state.datatype = first.datatype;
    state.precision = first.precision;
    state.instance = resolve.adi_fidesc;
    // The area is sized before its address goes into the work block. Resizing the vector later
    // would leave that block pointing at freed memory.
    state.area.assign(aggregate_area, 0);
    state.work.adf_agfi = state.instance->adi_finstid;
    state.work.adf_agwork.db_data = state.area.data();
    state.work.adf_agwork.db_length = static_cast<int32_t>(state.area.size());
    return adf_agbegin(&session, &state.work) == E_DB_OK;
}

void aggregate_step(sqlite3_context *context, sqlite3_value **arguments, bool average)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    // SQLite turns a text that looks like a number into one here, so '12' is summed as an integer.
    // Only a text that stays a text is tried as a stored form.
    const int kind = sqlite3_value_numeric_type(arguments[0]);
    // Nulls leave before the state is made, so an aggregate over nulls alone has no state and its
    // result is null.
    if (kind == SQLITE_NULL)
        return;
    Aggregate *state = aggregate_of(context, true);
    if (state == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    StoredValue value;
    const bool stored = kind == SQLITE_TEXT && read_stored(text_of(arguments[0]), value);
    const char *name = average ? "avg" : "sum";
    // The first value that is not null picks SQLite's sums or the facility's, and a later value of
    // the other kind is refused. The count test lets a first stored value through while the
    // facility flag is still false.
    if (stored != state->facility && state->count > 0) {
        fail(context, types, make_error(DBS_ERR_NOT_SUPPORTED, std::string(name) +
                                                                    " of numbers and dates, money or decimals together is not supported"));
        return;
    }
    ++state->count;
    if (stored) {
        // The order matters: the facility's aggregate is begun once, by the first stored value,
        // and this fills in the datatype that the second test compares. Values of one datatype may
        // differ in precision, as each is passed on with its own.
        if ((state->work.adf_agfi == 0 && !begin_facility(types, *state, value, average)) ||
            value.datatype != state->datatype || !sound(types.session(), value)) {
            if (types.session().adf_errcb.ad_errcode == 0)
                report(types.session(), E_AD4004_AG_BAD_TYPE);
            fail(context, types, types.facility_error());
            return;
        }
        Value taken(value.datatype, value.precision, value.bytes);
        if (adf_agnext(&types.session(), &taken.dv, &state->work) != E_DB_OK)
            fail(context, types, types.facility_error());
        return;
    }
    // As SQLite sums: integers exactly until a real or a text comes.
    if (kind == SQLITE_INTEGER) {
        // With 9223372036854775807 already summed, adding 1 sets the overflow flag, and the exact
        // sum is left alone from then on. The real sum goes on, so avg() can still answer.
        const int64_t number = sqlite3_value_int64(arguments[0]);
        state->real_sum += static_cast<double>(number);
        if (!state->approximate && !state->overflow &&
            __builtin_add_overflow(state->integer_sum, number, &state->integer_sum))
            state->overflow = true;
    } else {
        // A text that is no number counts as the number it starts with, or as 0: "12abc" adds 12
        // and "abc" adds 0.
        state->real_sum += sqlite3_value_double(arguments[0]);
        state->approximate = true;
    }
}

// The facility's result as SQLite's.
void facility_result(sqlite3_context *context, Datatypes &types, Aggregate &state)
{
    ADF_CB &session = types.session();
    const size_t length = stored_length(state.datatype, state.precision);
    // The zeroed sample lends its datatype, length and precision to the length calculation, which
    // takes a descriptor of the argument.
    std::string sample(length, '\0');
    DB_DATA_VALUE first{sample.data(), static_cast<int32_t>(length), static_cast<DB_DT_ID>(state.datatype),
                        static_cast<int16_t>(state.precision)};
    DB_DATA_VALUE result{};
    // A negative result type is turned into its positive number, which the cases below are written
    // for.
    result.db_datatype = static_cast<DB_DT_ID>(std::abs(state.instance->adi_dtresult));
    std::array<char, 64> bytes{};
    // The result's length has to be known and within the 64 bytes of the buffer before adf_agend
    // writes there.
    if (adi_0calclen(&session, &state.instance->adi_lenspec, &first, nullptr, &result) != E_DB_OK ||
        result.db_length < 1 || static_cast<size_t>(result.db_length) > bytes.size()) {
        fail(context, types, types.facility_error());
        return;
    }
    result.db_data = bytes.data();
    if (adf_agend(&session, &state.work, &result) != E_DB_OK) {
        fail(context, types, types.facility_error());
        return;
    }
    const std::string_view out(bytes.data(), static_cast<size_t>(result.db_length));
    switch (result.db_datatype) {
    case DB_FLT_TYPE: {
        double number = 0;
        // The byte buffer need not be aligned for a double, so the bits are copied out instead of
        // being read through a cast pointer.
        std::memcpy(&number, bytes.data(), sizeof number);
        sqlite3_result_double(context, number);
        return;
    }
    case DB_INT_TYPE: {
        int32_t number = 0;
        std::memcpy(&number, bytes.data(), sizeof number);
        sqlite3_result_int64(context, number);
        return;
    }
    default: {
        // Dates, money and decimals go back in the stored text form, the one that read_stored
        // takes in.
        const std::string text = stored_text(result.db_datatype, result.db_prec, out);
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The result so far (a window's value) or at the end.
void aggregate_result(sqlite3_context *context, const Aggregate *state, bool average)
{
    // The order of the tests is part of the result. No values give null, which also guards the
    // division. The average comes before the overflow test because it rests on the real sum, and
    // overflow comes before approximate, so a real that follows an overflow does not hide it.
    if (state == nullptr || state->count == 0)
        sqlite3_result_null(context);
    else if (average)
        sqlite3_result_double(context, state->real_sum / static_cast<double>(state->count));
    else if (state->overflow)
        sqlite3_result_error(context, "integer overflow", -1);
    else if (state->approximate)
        sqlite3_result_double(context, state->real_sum);
    else
        sqlite3_result_int64(context, state->integer_sum);
}

// Windows: SQLite's sums and averages only.
bool numbers_only(sqlite3_context *context, const Aggregate *state, bool average)
{
    // A missing state passes, since aggregate_result turns it into null. On false the error is
    // already set, and the caller must leave the context alone.
    if (state == nullptr || !state->facility)
        return true;
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    fail(context, types, make_error(DBS_ERR_NOT_SUPPORTED, std::string(average ? "avg" : "sum") +
                                                               " of dates, money or decimals over a window is not supported"));
    return false;
}

void aggregate_final(sqlite3_context *context, bool average)
{
    auto &types = *static_cast<Datatypes *>(sqlite3_user_data(context));
    // The state is looked up without being made, and the pointer takes ownership, so it is deleted
    // on every way out, failures of the facility included.
    const std::unique_ptr<Aggregate> state(aggregate_of(context, false));
    if (state && state->facility && state->count > 0)
        facility_result(context, types, *state);
    else
        aggregate_result(context, state.get(), average);
}

void aggregate_value(sqlite3_context *context, bool average)
{
    // The state stays in place, because more rows may enter or leave the window after this value.
    const Aggregate *state = aggregate_of(context, false);
    if (numbers_only(context, state, average))
        aggregate_result(context, state, average);
}

// Takes a value out of a window again, as SQLite does.
void aggregate_inverse(sqlite3_context *context, sqlite3_value **arguments, bool average)
{
    Aggregate *state = aggregate_of(context, false);
    const int kind = sqlite3_value_numeric_type(arguments[0]);
    // Nulls are skipped here just as in aggregate_step, so the count falls only for a value that
    // once raised it.
    if (state == nullptr || kind == SQLITE_NULL || !numbers_only(context, state, average))
        return;
    --state->count;
    // The exact sum is worked back only while it is still in use. The approximate flag is not
    // cleared, so a window that has held a real gives a real sum from then on, even after that
    // real has left.
    if (kind == SQLITE_INTEGER && !state->approximate) {
        const int64_t number = sqlite3_value_int64(arguments[0]);
        state->real_sum -= static_cast<double>(number);
        state->integer_sum -= number;
    } else {
        state->real_sum -= sqlite3_value_double(arguments[0]);
    }
}

// SQLite's user data is already taken by the Datatypes object, so these thin functions carry the
// choice between sum() and avg() in the flag they pass.
void sum_step(sqlite3_context *context, int, sqlite3_value **arguments)
{
    aggregate_step(context, arguments, false);
}
void sum_final(sqlite3_context *context) { aggregate_final(context, false); }
void sum_value(sqlite3_context *context) { aggregate_value(context, false); }
void sum_inverse(sqlite3_context *context, int, sqlite3_value **arguments)
{
    aggregate_inverse(context, arguments, false);
}

void avg_step(sqlite3_context *context, int, sqlite3_value **arguments)
{
    aggregate_step(context, arguments, true);
}
void avg_final(sqlite3_context *context) { aggregate_final(context, true); }
void avg_value(sqlite3_context *context) { aggregate_value(context, true); }
void avg_inverse(sqlite3_context *context, int, sqlite3_value **arguments)
{
    aggregate_inverse(context, arguments, true);
}

}  // namespace

Datatypes::Datatypes()
{
    // The facility writes its messages into this object's own buffer, so the session is tied to
    // the object's address.
    session_.adf_errcb.ad_errmsgp = messages_;
    session_.adf_errcb.ad_ebuflen = static_cast<int32_t>(sizeof messages_);
    session_.adf_slang = 1;
    std::strcpy(session_.adf_mfmt_sign, "$");
    session_.adf_mfmt_prec = 2;
    for (int32_t ADF_CB::*field :
         {&ADF_CB::adf_c_width, &ADF_CB::adf_t_width, &ADF_CB::adf_i1_width, &ADF_CB::adf_i2_width,
          &ADF_CB::adf_i4_width, &ADF_CB::adf_f4_width, &ADF_CB::adf_f8_width,
          &ADF_CB::adf_f4_prec, &ADF_CB::adf_f8_prec})
        session_.*field = -1;
    session_.adf_exmathopt = ADX_ERR_MATHEX;
    session_.adf_qlang = DB_SQL;
    session_.adf_maxstring = 4096;
    session_.adf_strtrunc_opt = 1;
    session_.adf_year_cutoff = -1;
    session_.adf_proto_level = AD_DECIMAL_PROTO;
    {
        const std::lock_guard lock(zones);
        TMtz_init(&session_.adf_tzcb);
    }
    // Without a server block the session is left uninitialized, and install refuses to register
    // anything. The session is initialized last, after the fields above have their values.
    session_.adf_srv_cb = server_block();
    if (session_.adf_srv_cb != nullptr)
        adg_init(&session_);
}

void Datatypes::apply(std::span<const SessionParameter> parameters)
{
    // The settings are made on a copy and taken over together at the end. A value of the wrong
    // kind or size is passed over without an error and leaves its setting as it was. The copy
    // still points to this object's message buffer, so copying it back is sound.
    ADF_CB changed = session_;
    for (const SessionParameter &parameter : parameters) {
        int64_t number = 0;
        std::string_view text;
        const bool is_number = !parameter.value.is_null() && value_integer(parameter.value, number);
        const bool is_text = !parameter.value.is_null() && value_text(parameter.value, text);
        switch (parameter.code) {
        case parameter_date_format:
            if (is_number)
                changed.adf_dfmt = static_cast<int32_t>(number);
            break;
        case parameter_money_precision:
            if (is_number)
                changed.adf_mfmt_prec = static_cast<int32_t>(number);
            break;
        case parameter_money_position:
            if (is_number)
                changed.adf_mfmt_locat = static_cast<int32_t>(number);
            break;
        case parameter_money_sign:
            // The text must be shorter than the field, so that the zeros written first leave a
            // terminator after it.
            if (is_text && text.size() < sizeof changed.adf_mfmt_sign) {
                std::memset(changed.adf_mfmt_sign, 0, sizeof changed.adf_mfmt_sign);
                std::memcpy(changed.adf_mfmt_sign, text.data(), text.size());
            }
            break;
        case parameter_decimal:
            // A decimal character is one byte; an empty text or a character of several bytes is
            // ignored.
            if (is_text && text.size() == 1) {
                changed.adf_decimal_char = static_cast<unsigned char>(text[0]);
                changed.adf_decimal_given = 1;
            }
            break;
        case parameter_time_zone_name:
            if (is_text && text.size() < 256) {
                const std::lock_guard lock(zones);
                void *zone = nullptr;
                // The zone is replaced only if the name is found, so an unknown name keeps the
                // earlier zone. The lookup is done under the lock because sessions on other
                // threads use the same cache.
                if (TMtz_named(std::string(text).c_str(), &zone) == 0)
                    changed.adf_tzcb = zone;
            }
            break;
        default:
            break;
        }
    }
    // If the facility does not accept the changed settings, all of them are dropped, the good ones
    // too, and the session goes on as before.
    if (changed.adf_srv_cb != nullptr && adg_init(&changed) == E_DB_OK)
        session_ = changed;
}

bool Datatypes::install(sqlite3 *handle)
{
    if (session_.adf_srv_cb == nullptr)
        return false;
    // Each registration below passes this object as user data, so it must stay at its address for
    // as long as the handle can run statements.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The one-argument sum and avg take the place of SQLite's own on this handle. The chain stops
    // at the first failure and leaves earlier registrations in place, so a false result means a
    // handle that is only partly set up.
    return sqlite3_create_function_v2(handle, "dbserver_store", 4, flags, this, store_function, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_window_function(handle, "sum", 1, flags, this, sum_step, sum_final, sum_value,
                                          sum_inverse, nullptr) == SQLITE_OK &&
           sqlite3_create_window_function(handle, "avg", 1, flags, this, avg_step, avg_final, avg_value,
                                          avg_inverse, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(handle, value_collation, SQLITE_UTF8, this, compare_values,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(handle, c_collation, SQLITE_UTF8, this, compare_c, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_collation_v2(handle, text_collation, SQLITE_UTF8, this, compare_text,
                                       nullptr) == SQLITE_OK &&
           install_date_functions(handle, *this);
}

bool Datatypes::store(const ColumnType &type, std::string_view text, std::string &stored,
                      ErrorElement &error)
{
    // Cleared so that a code found after the checks below belongs to this value and not to an
    // earlier one.
    session_.adf_errcb.ad_errcode = 0;
    if (type.blanks_characters()) {
        // Only a failure status stops the store. A text too long for its column also comes back as
        // a success, unchanged.
        if (DB_FAILURE_MACRO(kept_characters(session_, type, text, stored))) {
            error = facility_error();
            return false;
        }
        return true;
    }
    StoredValue value;
    DB_STATUS status = E_DB_OK;
    if (read_stored(text, value)) {
        // A value of the column's own type is checked; of another, converted.
        if (!sound(session_, value)) {
            // The length test in sound() fails without a word to the facility, so an error is
            // reported here for facility_error to find.
            if (session_.adf_errcb.ad_errcode == 0)
                report(session_, E_AD2005_BAD_LENGTH);
            error = facility_error();
            return false;
        }
        // The precision counts as well as the datatype: a decimal under 5 * 256 + 1 = 1281 going
        // into a column of 2562 is converted.
        if (value.datatype != type.datatype || value.precision != type.precision) {
            // The source gets its own copy of the bytes, because the conversion writes its result
            // into the same value it came from.
            Value from(value.datatype, value.precision, value.bytes);
            status = convert(session_, from.dv, type.datatype, type.precision, value);
        }
    } else {
        status = text_into(session_, text, type.datatype, type.precision, value);
    }
    if (DB_FAILURE_MACRO(status)) {
        error = facility_error();
        return false;
    }
    // On this path the caller's string is set only now, so a value that is refused leaves it
    // untouched.
    stored = stored_text(value.datatype, value.precision, value.bytes);
    return true;
}

std::optional<ErrorElement> Datatypes::take_error()
{
    // Swapping with an empty optional clears the member, so an error is handed out once and cannot
    // be mistaken for a later statement's.
    std::optional<ErrorElement> taken;
    taken.swap(error_);
    return taken;
}

ErrorElement Datatypes::facility_error() const
{
    const ADF_ERR_BLOCK &block = session_.adf_errcb;
    ErrorElement error;
    // The state is copied by its fixed length and not up to a terminator, so an unset one shows as
    // a first byte of zero.
    error.sqlstate.assign(block.ad_sqlstate, DB_SQLSTATE_LENGTH);
    if (error.sqlstate[0] == '\0')   // none was set
        error.sqlstate = "22000";
    // The facility's user error is preferred, and its internal code stands in when there is none.
    error.local_error = block.ad_usererr != 0 ? block.ad_usererr : block.ad_errcode;
    // The reported length is held to the buffer: a negative one becomes 0 and takes the branch
    // without a text, and a larger one is cut to the buffer's size.
    const auto length = static_cast<size_t>(std::clamp<int32_t>(block.ad_emsglen, 0, block.ad_ebuflen));
    if (block.ad_errmsgp != nullptr && length > 0) {
        error.text.assign(block.ad_errmsgp, length);
    } else {
        // An error the facility gives no text for.
        char code[32];
        // A code of 255 gives "datatype error 0xff". With 8 hex digits the text needs 26 bytes,
        // its terminator included, so 32 are enough.
        std::snprintf(code, sizeof code, "datatype error 0x%x", static_cast<unsigned>(block.ad_errcode));
        error.text = code;
    }
    return error;
}

}  // namespace dbserver
