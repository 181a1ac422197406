// The find command on a table field: the rows of the data set are searched
// for a value in one column, and the cursor goes to the first matching row
// after the current one, wrapping after the last. Without a value the user
// is asked; the answer is remembered for the next find ("." repeats it) and
// may hold wildcards. The search is written on the forms statements, as an
// application would write it, and reports through the forms messages.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <portlayer/er.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "forms_codes.h"
#include "forms_tables.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

constexpr std::size_t kReplySize = 200;
constexpr std::size_t kNameSize = FRS_NAME_SIZE + 1;
constexpr std::size_t kCellSize = 2001;   // a cell read as display text
constexpr int32_t kCharacterKind = 3;     // the type attribute of a character column
constexpr int32_t kNoFacilityInstance = 0x206006;

// The forms errors of a lookup, by their low 16 bits.
constexpr int32_t kNoForm = 8152;
constexpr int32_t kNoField = 8154;
constexpr int32_t kNoColumn = 8155;
constexpr int32_t kBadAttribute = 8156;

// Row states that take part.
constexpr int32_t kStateNew = 1;
constexpr int32_t kStateChanged = 3;

// The remembered search: its text, whether its wildcards are honoured, and
// the "=" operator's id once looked up.
std::string remembered;
bool remembered_pattern = false;
int16_t equals_id = -1;

int32_t lookup_filter(int32_t *number)
{
    const int32_t low = *number & 0xFFFF;
    return low == kNoForm || low == kNoField || low == kNoColumn || low == kBadAttribute ? 0 : *number;
}

// The forms system's error number after the last statement.
int32_t error_number()
{
    int32_t number = 0;
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof number, &number, FRS_ATTR_ERRORNO, nullptr, 0);
    return number & 0xFFFF;
}

// Inquiries of one attribute: the error number they left (0 success). The
// number of an earlier statement is cleared first.
int32_t inquire(int32_t object, const char *form, const char *table, int32_t attribute, const char *name,
                int32_t &value)
{
    value = 0;
    ZRFDsterr(0);
    if (ZRiqset(object, 0, form, table, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof value, &value, attribute, name, 0);
    return error_number();
}

int32_t inquire(int32_t object, const char *form, const char *table, int32_t attribute, const char *name,
                std::string &text)
{
    // A C string's length counts its characters; the terminator follows.
    char buffer[kCellSize] = "";
    ZRFDsterr(0);
    if (ZRiqset(object, 0, form, table, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, sizeof buffer - 1, buffer, attribute, name, 0);
    text = buffer;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return error_number();
}

// A hidden column of a row statement's row (row: a display row, or -2 the
// current row).
int32_t row_number(const char *form, const char *table, int32_t row, const char *column)
{
    int32_t value = 0;
    if (ZRtbsetio(FRS_TBROW_GET, form, table, row) != 0)
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof value, &value, column);
    return value;
}

bool string_type(int32_t datatype)
{
    switch (std::abs(datatype)) {
    case DB_CHA_TYPE:
    case DB_VCH_TYPE:
    case DB_CHR_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return true;
    default:
        return false;
    }
}

bool varying_type(int32_t datatype)
{
    const int32_t base = std::abs(datatype);
    return base == DB_VCH_TYPE || base == DB_TXT_TYPE || base == DB_LTXT_TYPE;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value of a type and length with its own buffer.
struct OwnedValue {
    std::string bytes;
    DB_DATA_VALUE value{};

    void shape(int32_t datatype, int32_t length, int16_t prec = 0)
    {
        bytes.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        value.db_data = bytes.data();
        value.db_datatype = static_cast<DB_DT_ID>(datatype);
        value.db_length = length;
        value.db_prec = prec;
    }
};

bool is_null(const DB_DATA_VALUE &value)
{
    return value.db_datatype < 0 && value.db_length > 0 &&
           (static_cast<const unsigned char *>(value.db_data)[value.db_length - 1] & ADF_NVL_BIT) != 0;
}

// The comparison chosen for a search.
class Comparison {
public:
    virtual ~Comparison() = default;
    // Reads the unloaded row's cell; then whether it matches.
    virtual void read_cell(const char *column) = 0;
    virtual bool matches() = 0;
};

// Substring search without regard to case, on the cell's display text.
class Substring : public Comparison {
public:
    explicit Substring(std::string_view wanted) : wanted_(lower(wanted)) {}
    void read_cell(const char *column) override
    {
        cell_[0] = '\0';
        indicator_ = 0;
        ZRtcogetio(&indicator_, 1, ZR_HT_CSTRING, sizeof cell_ - 1, cell_, column);
    }
    bool matches() override
    {
        if (indicator_ == -1)
            return false;
        std::string text = lower(cell_);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text.find(wanted_) != std::string::npos;
    }

private:
    std::string wanted_;
    char cell_[kCellSize] = "";
    short indicator_ = 0;
};

// The datatype facility's "=" between each cell, read as a value of the
// search value's type, and the search value.
class Equality : public Comparison {
public:
    Equality(ADF_CB *cb, DB_DATA_VALUE *value, int16_t instance, const DB_DATA_VALUE &result,
             int32_t cell_type, int32_t cell_length)
        : cb_(cb), value_(value), instance_(instance), result_(result)
    {
        cell_.shape(cell_type, cell_length);
    }
    void read_cell(const char *column) override
    {
        std::fill(cell_.bytes.begin(), cell_.bytes.end(), '\0');
        indicator_ = 0;
        ZRtcogetio(&indicator_, 1, ZR_HT_DBV, 0, &cell_.value, column);
    }
    bool matches() override
    {
        if (indicator_ == -1 || is_null(*value_))
            return indicator_ == -1 && is_null(*value_);
        DB_DATA_VALUE *operands[] = {&cell_.value, value_};
        AFE_OPERS list{2, operands};
        int64_t truth = 0;
        DB_DATA_VALUE result = result_;
        result.db_data = &truth;
        result.db_length = std::min<int32_t>(std::max(result.db_length, 4), sizeof truth);
        if (afe_clinstd(cb_, instance_, &list, &result) != E_DB_OK)
            return false;
        int32_t answer = 0;
        std::memcpy(&answer, &truth, sizeof answer);
        return answer == 1;
    }

private:
    ADF_CB *cb_;
    DB_DATA_VALUE *value_;
    int16_t instance_;
    DB_DATA_VALUE result_;
    OwnedValue cell_;
    short indicator_ = 0;
};

// Names of the search, filled in from the current objects.
struct Target {
    std::string form;
    std::string table;
    std::string column;
};

bool given(const char *text) { return text != nullptr && text[0] != '\0'; }

// Steps 1 to 6: the form, the table field and the column, checked. The
// table field's data-row count goes into rows.
bool find_target(const char *const names[3], Target &target, int32_t &rows)
{
    if (given(names[0])) {
        target.form = names[0];
    } else if (inquire(FRS_OBJ_FORM, nullptr, nullptr, FRS_ATTR_NAME, "", target.form) != 0 ||
               target.form.empty()) {
        return false;
    }
    const char *form = target.form.c_str();
    frs::ErrorFunctionScope filter(lookup_filter, true);
    if (given(names[1])) {
        target.table = names[1];
    } else {
        const int32_t failed = inquire(FRS_OBJ_FORM, nullptr, nullptr, FRS_ATTR_FIELD, form, target.table);
        if (failed == kNoForm)
            frs::report(E_FD1FC0_NOT_CURRENT_FORM, form);
        if (failed != 0 || target.table.empty())
            return false;
    }
    const char *table = target.table.c_str();
    int32_t is_table = 0;
    const int32_t failed = inquire(FRS_OBJ_FIELD, form, nullptr, FRS_ATTR_TABLE, table, is_table);
    if (failed == kNoForm)
        frs::report(E_FD1FC0_NOT_CURRENT_FORM, form);
    else if (failed == kNoField || failed == kBadAttribute)
        frs::report(E_FR_NO_TABLE, table, form);
    else if (failed == 0 && is_table == 0)
        frs::report(E_WP_NOT_TABLE_FIELD, table, form);
    if (failed != 0 || is_table == 0)
        return false;
    std::string current_column;
    if (inquire(FRS_OBJ_TABLE, form, nullptr, FRS_ATTR_DATAROWS, table, rows) != 0 ||
        inquire(FRS_OBJ_TABLE, form, nullptr, FRS_ATTR_COLUMN, table, current_column) != 0)
        return false;
    if (rows == 0 || (rows == 1 && row_number(form, table, 1, "_STATE") == 0)) {
        frs::report(E_WP_NO_ROWS, table);
        return false;
    }
    target.column = given(names[2]) ? names[2] : current_column;
    return !target.column.empty();
}

// Step 7: the search text from the user; false when there is none.
bool ask(bool character_column, std::string &reply_text, bool &pattern)
{
    char reply[kReplySize + 1] = "";
    ZRprmptio(0, ERget(E_WP_FIND_PROMPT), nullptr, 1, ZR_HT_CSTRING, kReplySize, reply);
    std::string reply_trimmed = reply;
    while (!reply_trimmed.empty() && reply_trimmed.back() == ' ')
        reply_trimmed.pop_back();
    if (reply_trimmed.empty())
        return false;
    if (reply_trimmed == ".") {
        if (remembered.empty())
            return false;
    } else if (character_column && reply_trimmed == "\\.") {
        remembered = ".";
        remembered_pattern = false;
    } else {
        remembered = reply_trimmed;
        remembered_pattern = true;
    }
    reply_text = remembered;
    pattern = remembered_pattern;
    return true;
}

// Step 14: scrolls the found record into a sensible place and puts the
// cursor on it.
void position(const Target &target, int32_t record)
{
    const char *form = target.form.c_str();
    const char *table = target.table.c_str();
    int32_t rows = 0;
    int32_t shown = 0;
    inquire(FRS_OBJ_TABLE, form, nullptr, FRS_ATTR_DATAROWS, table, rows);
    inquire(FRS_OBJ_TABLE, form, nullptr, FRS_ATTR_LASTROW, table, shown);
    if (shown < 1)
        return;
    const int32_t first = row_number(form, table, 1, "_RECORD");
    const int32_t last = row_number(form, table, shown, "_RECORD");
    int32_t to = 0;
    if (record < first)
        to = std::max(record - shown / 4, 1);
    else if (record > last)
        to = std::min(record + shown * 3 / 4, rows);
    if (to != 0 && ZRtbsetio(FRS_TBROW_SCROLL, form, table, -3) != 0) {
        ZRtbsmode("to");
        ZRtscroll(0, to);
    }
    for (int32_t row = 1; row <= shown; ++row)
        if (row_number(form, table, row, "_RECORD") == record) {
            ZRrowset(form, table, row, target.column.c_str());
            return;
        }
}

}  // namespace

extern "C" {

int32_t ZRFRfind_row(const char *const target_names[3], DB_DATA_VALUE *value, int32_t return_only)
{
    const char *const none[3] = {nullptr, nullptr, nullptr};
    Target target;
    int32_t rows = 0;
    if (!find_target(target_names != nullptr ? target_names : none, target, rows))
        return -1;
    const char *form = target.form.c_str();
    const char *table = target.table.c_str();
    const char *column = target.column.c_str();

    int32_t kind = 0;
    {
        frs::ErrorFunctionScope filter(lookup_filter, true);
        const int32_t failed = inquire(FRS_OBJ_COLUMN, form, table, FRS_ATTR_TYPE, column, kind);
        if (failed == kNoForm)
            frs::report(E_FD1FC0_NOT_CURRENT_FORM, form);
        else if (failed == kNoField)
            frs::report(E_FR_NO_TABLE, table, form);
        else if (failed == kNoColumn || failed == kBadAttribute)
            frs::report(E_FD2041_NO_COLUMN, table, column);
        if (failed != 0)
            return -1;
    }
    const bool character_column = kind == kCharacterKind;

    OwnedValue asked;
    const bool prompted = value == nullptr;
    std::string reply;
    bool pattern = false;
    if (prompted) {
        if (!ask(character_column, reply, pattern))
            return -1;
        // A varchar with room for the pattern form of the reply.
        const std::size_t room = reply.size() * 2 + 2;
        asked.shape(DB_VCH_TYPE, static_cast<int32_t>(room + 2));
        const uint16_t count = static_cast<uint16_t>(reply.size());
        std::memcpy(asked.bytes.data(), &count, sizeof count);
        std::memcpy(asked.bytes.data() + 2, reply.data(), reply.size());
        int32_t form_result = 0;
        if (pattern)
            ZRAFcvWildCard(&asked.value, DB_DRAL, 1, &form_result);
        value = &asked.value;
    }

    int32_t datatype = 0;
    int32_t length = 0;
    inquire(FRS_OBJ_COLUMN, form, table, FRS_ATTR_DATATYPE, column, datatype);
    inquire(FRS_OBJ_COLUMN, form, table, FRS_ATTR_LENGTH, column, length);
    if (datatype < 0)
        length += 1;
    if (varying_type(datatype))
        length += 2;

    ADF_CB *cb = FEadfcb();
    const bool string_value = string_type(value->db_datatype) && !is_null(*value);
    // The reply's pattern characters are marked here; a caller's value is
    // taken as it is marked already, and left alone.
    int32_t pattern_chars = 0;
    if (string_value && prompted)
        ZRAFpmEncode(value, pattern ? 1 : 0, &pattern_chars);
    else if (string_value)
        pattern_chars = ZRAFfpcFindPatternChars(value);
    std::unique_ptr<Comparison> comparison;
    OwnedValue converted;
    if (prompted && string_value && pattern_chars == 0 && string_type(datatype)) {
        comparison = std::make_unique<Substring>(reply);
    } else {
        if (prompted && !string_type(datatype)) {
            converted.shape(datatype, length);
            DB_DATA_VALUE *operands[] = {value};
            AFE_OPERS list{1, operands};
            const int32_t instance = ZRAFfifConv(cb, &list, &converted.value);
            if ((instance & 0xFFFF) == 0xFFFF ||
                afe_clinstd(cb, static_cast<int16_t>(instance), &list, &converted.value) != E_DB_OK) {
                FEafeerr(cb);
                return -1;
            }
            value = &converted.value;
        }
        if (equals_id < 0 && afe_opid(cb, "=", &equals_id) != E_DB_OK)
            equals_id = -1;
        // Cells are read as values of the search value's type, so that
        // both sides of "=" are of one type.
        const bool as_string = string_type(value->db_datatype);
        const int32_t cell_type = std::abs(value->db_datatype);
        const int32_t cell_length =
            as_string ? std::max(length, value->db_length) + 2 : (value->db_datatype < 0 ? value->db_length - 1 : value->db_length);
        DB_DATA_VALUE cell_shape{nullptr, cell_length, static_cast<DB_DT_ID>(cell_type), value->db_prec};
        DB_DATA_VALUE *operands[] = {&cell_shape, value};
        AFE_OPERS list{2, operands};
        DB_DATA_VALUE result{nullptr, 4, DB_BOO_TYPE, 0};
        ADI_FI_ENTRY instance{};
        if (equals_id < 0 || afe_fdesc(cb, equals_id, &list, nullptr, &result, &instance) != E_DB_OK) {
            if (cb->adf_errcb.ad_errcode == kNoFacilityInstance)
                FEafeerr(cb);
            else
                frs::report(E_WP_CANNOT_COMPARE, column, table);
            return -1;
        }
        comparison = std::make_unique<Equality>(cb, value, instance.adi_finstid, result, cell_type, cell_length);
    }

    // The search starts after the current row when the table field is the
    // form's current field.
    std::string current_field;
    inquire(FRS_OBJ_FORM, nullptr, nullptr, FRS_ATTR_FIELD, form, current_field);
    const int32_t start = current_field == target.table ? row_number(form, table, FRS_ROW_CURRENT, "_RECORD") : 1;

    int32_t found = -1;
    int32_t first_match = -1;
    if (ZRtbact(form, table, 0) != 0) {
        while (ZRtunload() != 0) {
            int32_t record = 0;
            int32_t state = 0;
            comparison->read_cell(column);
            ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof record, &record, "_RECORD");
            ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof state, &state, "_STATE");
            if (state < kStateNew || state > kStateChanged || !comparison->matches())
                continue;
            if (first_match < 0)
                first_match = record;
            if (record > start) {
                found = record;
                break;
            }
        }
        ZRtunend();
    }
    if (found < 0)
        found = first_match;
    if (found < 0) {
        if (prompted)
            ZRUGmsg(ERget(E_WP_NOT_FOUND), 1, 1, remembered.c_str());
        return -1;
    }
    if (return_only == 0)
        position(target, found);
    return found;
}

int32_t ZRfind_row(const char *form, const char *table, const char *column)
{
    const char *const target[3] = {form, table, column};
    return ZRFRfind_row(target, nullptr, 0);
}

}  // extern "C"
