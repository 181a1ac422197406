// The options of a WITH clause (start row and column, rows, columns,
// border, style, screen width): a fixed table of ids with their types and
// defaults, and the current value of each, which the statement after the
// clause reads and then resets to the defaults. The translator brackets a
// clause's options with ZRFRgpcontrol(1, table) and ZRFRgpcontrol(2, 0).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fe_errors.h"
#include "forms_codes.h"
#include "runtime/runtime_state.h"

namespace {

// Keeps one value record per option and hands out pointers to those records, so that setting,
// reading and resetting all work on the same storage. ZRFRgpinit must come first: it builds the
// defaults, copies them into the current values and makes one pointer array per statement table.
// Opening a list then selects a table's array through ZRFR_gparm and restores the defaults,
// ZRFRgpsetio converts program values into the selected records, and with_integer reads them until
// with_reset. ZRFRgpfree drops everything, after which ZRFRgpinit can build it again.
constexpr int32_t kInteger = DB_INT_TYPE;
constexpr int32_t kFloat = DB_FLT_TYPE;
constexpr int32_t kString = DB_VCH_TYPE;
// Bounds the search for the ending NUL when a program value comes without a length.
constexpr size_t kStringBuffer = 2000;

// The type decides which one of the three defaults counts; the other two are ignored.
struct Definition {
    int32_t id;
    int32_t table;
    int32_t type;
    int32_t integer_default;
    double float_default;
    const char *string_default;
};

// Not const, because ZRFRgpinit sorts it in place by table.
std::array<Definition, 7> definitions{{
    {FRS_WITH_STARTROW, 0, kInteger, 0, 0.0, nullptr},
    {FRS_WITH_STARTCOLUMN, 0, kInteger, 0, 0.0, nullptr},
    {FRS_WITH_ROWS, 0, kInteger, 0, 0.0, nullptr},
    {FRS_WITH_COLUMNS, 0, kInteger, 0, 0.0, nullptr},
    {FRS_WITH_BORDER, 0, kInteger, FRS_BORDER_UNSET, 0.0, nullptr},
    {FRS_WITH_STYLE, 0, kInteger, FRS_STYLE_DEFAULT, 0.0, nullptr},
    {FRS_WITH_SCREENWIDTH, 0, kInteger, FRS_SCREENWIDTH_CURRENT, 0.0, nullptr},
}};

// The parameter set of one statement table: its number and, per id, the
// current value record (null for an id without an entry).
struct ParameterSet {
    int32_t table;
    FRS_PARM_VALUE **values;
};

// Both arrays run parallel to the sorted definitions: index n is the same option in all three.
std::array<FRS_PARM_VALUE, definitions.size()> defaults{};
// The parameter sets point into this array, so its elements must stay where they are; a reset
// overwrites their contents only.
std::array<FRS_PARM_VALUE, definitions.size()> current{};
std::vector<ParameterSet> sets;
// Marks the string defaults, longer string values and pointer arrays, so that ZRFRgpfree can
// release them with one call; 0 means nothing is held.
FE_TAG parameter_tag = 0;
bool list_open = false;

// ZRFRgpinit leaves ZRFR_maxpid at 1 or more and ZRFRgpfree sets it to -1, so the sign tells
// whether the sets exist.
bool built() { return ZRFR_maxpid > 0; }

void *allocate(size_t size, const char *routine)
{
    int32_t status = 0;
    void *block = FEreqmem(parameter_tag, static_cast<uint32_t>(size), 1, &status);
    if (block == nullptr || status != 0)
        ZRUGbmaBadMemoryAllocation(routine);
    return block;
}

void reset_values() { current = defaults; }

std::string number(int64_t value) { return std::to_string(value); }

// A program value's text: a C string (type 32 with length 0, or a NUL
// within the length), trailing blanks removed.
std::string text_of(int32_t length, const void *address)
{
    // Four characters "ab" and two blanks give "ab", and a text of blanks alone gives an empty
    // string. The length caps the search for a NUL, so a text that fills its length needs none.
    const auto *text = static_cast<const char *>(address);
    std::string value = length > 0 ? std::string(text, strnlen(text, static_cast<size_t>(length)))
                                   : std::string(text, strnlen(text, kStringBuffer));
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

// A program value as an integer; false when it does not convert.
bool integer_of(int32_t type, int32_t length, const void *address, int64_t &value)
{
    // The length picks the exact width to read, since the address points at a program variable of
    // that size. Any other length is refused rather than read.
    switch (type) {
    case DB_INT_TYPE:
        switch (length) {
        case 1: value = *static_cast<const int8_t *>(address); return true;
        case 2: value = *static_cast<const int16_t *>(address); return true;
        case 4: value = *static_cast<const int32_t *>(address); return true;
        case 8: value = *static_cast<const int64_t *>(address); return true;
        default: return false;
        }
    case DB_FLT_TYPE:
        if (length == 4)
            value = static_cast<int64_t>(*static_cast<const float *>(address));
        else if (length == 8)
            value = static_cast<int64_t>(*static_cast<const double *>(address));
        else
            return false;
        return true;
    case DB_CHR_TYPE:
    case DB_CHA_TYPE: {
        const std::string text = text_of(length, address);
        char *end = nullptr;
        value = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be used up: "12" followed by blanks gives 12 because text_of trims
        // them, while "12x" and a blank text fail. The value may have been written even on
        // failure, so callers use it only after true.
        return !text.empty() && *end == '\0';
    }
    default:
        return false;
    }
}

// Types other than a float go through integer_of, so a text must be a whole number. The result is
// written only on success, which lets ZRFRgpsetio pass the record's own field.
bool float_of(int32_t type, int32_t length, const void *address, double &value)
{
    if (type == DB_FLT_TYPE && (length == 4 || length == 8)) {
        value = length == 4 ? *static_cast<const float *>(address) : *static_cast<const double *>(address);
        return true;
    }
    int64_t integer = 0;
    if (!integer_of(type, length, address, integer))
        return false;
    value = static_cast<double>(integer);
    return true;
}

}  // namespace

namespace frs {

// Gives 0 when the sets are not built, the id is beyond the largest one or the selected table has
// no such option; a float value loses its fraction. The id must not be negative.
int64_t with_integer(int32_t id)
{
    if (ZRFR_maxpid <= id || ZRFR_gparm == nullptr || ZRFR_gparm[id] == nullptr)
        return 0;
    return ZRFR_gparm[id]->pv_type == kFloat ? static_cast<int64_t>(ZRFR_gparm[id]->pv_value.pv_float)
                                              : ZRFR_gparm[id]->pv_value.pv_integer;
}

void with_reset() { ZRFRgpcontrol(3, 0); }

}  // namespace frs

extern "C" {

// Does nothing when the sets are already built, so repeated calls keep the current values.
void ZRFRgpinit(void)
{
    if (built())
        return;
    // Puts equal tables side by side, which the comparison with tables.back() below needs to list
    // each table once, and brings table 0 to the front as the base of the other sets.
    std::stable_sort(definitions.begin(), definitions.end(),
                     [](const Definition &a, const Definition &b) { return a.table < b.table; });
    if (definitions.front().table != 0)
        ZRFDerror(E_WP_NOT_TABLE_ZERO, 0);
    std::vector<int32_t> tables;
    int32_t largest = 0;
    for (const Definition &entry : definitions) {
        if (tables.empty() || tables.back() != entry.table)
            tables.push_back(entry.table);
        if (entry.id < 0)
            ZRFDerror(E_WP_NEGATIVE_ID, 0);
        largest = std::max(largest, entry.id);
    }
    // Must precede the first allocate call, which files its block under this tag.
    parameter_tag = FEgettag();
    for (size_t at = 0; at < definitions.size(); ++at) {
        const Definition &entry = definitions[at];
        FRS_PARM_VALUE &value = defaults[at];
        value = FRS_PARM_VALUE{};
        switch (entry.type) {
        case kString: {
            const char *text = entry.string_default != nullptr ? entry.string_default : "";
            value.pv_type = kString;
            value.pv_length = static_cast<int32_t>(std::strlen(text));
            value.pv_value.pv_string = static_cast<char *>(allocate(std::strlen(text) + 1, "ZRFRgpinit"));
            std::strcpy(value.pv_value.pv_string, text);
            break;
        }
        case kFloat:
            value.pv_type = kFloat;
            value.pv_length = sizeof(double);
            value.pv_value.pv_float = entry.float_default;
            break;
        case kInteger:
            value.pv_type = kInteger;
            value.pv_length = sizeof(int32_t);
            value.pv_value.pv_integer = entry.integer_default;
            break;
        default: {
            const std::string index = number(static_cast<int64_t>(at)), type = number(entry.type);
            ZRFDerror(E_WP_BAD_TYPE, 2, index.c_str(), type.c_str());
            // After the report the entry is kept as an integer, so its record still has a type the
            // readers handle.
            value.pv_type = kInteger;
            value.pv_length = sizeof(int32_t);
            break;
        }
        }
    }
    reset_values();
    // Ids index the pointer arrays directly, so these need one slot more than the largest id: ids
    // up to 6 take 7 slots. The allocations below use this size.
    ZRFR_maxpid = largest + 1;
    sets.clear();
    for (int32_t table : tables) {
        auto **values = static_cast<FRS_PARM_VALUE **>(
            allocate(sizeof(FRS_PARM_VALUE *) * static_cast<size_t>(ZRFR_maxpid), "ZRFRgpinit"));
        // Each further table starts with the options of the first set and then replaces or adds
        // its own. A slot left without an option must be null, as with_integer and ZRFRgpsetio
        // test for that.
        if (!sets.empty())
            std::memcpy(values, sets.front().values, sizeof(FRS_PARM_VALUE *) * static_cast<size_t>(ZRFR_maxpid));
        for (size_t at = 0; at < definitions.size(); ++at)
            if (definitions[at].table == table && definitions[at].id >= 0)
                values[definitions[at].id] = &current[at];
        sets.push_back(ParameterSet{table, values});
    }
    ZRFR_gparm = sets.front().values;
}

// Returns 0 only when the sets are not built. A misuse is reported through ZRFDerror, and if that
// returns, the operation is still carried out and gives 1.
int ZRFRgpcontrol(int operation, int table)
{
    if (!built())
        return 0;
    switch (operation) {
    case FRS_WITH_OPEN: {
        if (list_open)
            ZRFDerror(E_WP_OPEN_TWICE, 0);
        list_open = true;
        auto found = std::find_if(sets.begin(), sets.end(), [table](const ParameterSet &set) { return set.table == table; });
        if (found == sets.end()) {
            const std::string text = number(table);
            ZRFDerror(E_WP_NO_TABLE, 1, text.c_str());
            // An unknown table falls back to the first set, so ZRFR_gparm still points at a valid
            // array.
            found = sets.begin();
        }
        ZRFR_gparm = found->values;
        // Clears what an earlier clause set, so that options not named in this one have their
        // defaults.
        reset_values();
        break;
    }
    case FRS_WITH_CLOSE:
        if (!list_open)
            ZRFDerror(E_WP_NOT_OPEN, 0);
        // Values and selected table stay as they are, because the statement reads them after the
        // list is closed.
        list_open = false;
        break;
    // The operation behind with_reset: it also ends a list left open and selects the first set
    // again.
    case 3:
        list_open = false;
        reset_values();
        ZRFR_gparm = sets.front().values;
        break;
    default: {
        const std::string text = number(operation);
        ZRFDerror(E_WP_BAD_OPERATION, 1, text.c_str());
        break;
    }
    }
    return 1;
}

// Stores one option of the selected table; 1 means stored, 0 means not built, an unknown id or a
// value that does not convert.
int ZRFRgpsetio(int option, short *, int by_address, int host_type, int length, const void *address)
{
    if (!built())
        return 0;
    if (option < 0 || option >= ZRFR_maxpid || ZRFR_gparm[option] == nullptr) {
        const std::string text = number(option);
        ZRFDerror(E_WP_BAD_ID, 1, text.c_str());
        return 0;
    }
    // Without by_address the pointer argument itself carries the value, so it is read from the
    // parameter's own bytes. A null is therefore refused only for a value passed by address; a
    // plain 0 gets through.
    const void *value = by_address != 0 ? address : static_cast<const void *>(&address);
    if (value == nullptr) {
        ZRFDerror(E_WP_NO_CONVERSION, 0);
        return 0;
    }
    FRS_PARM_VALUE &record = *ZRFR_gparm[option];
    switch (record.pv_type) {
    case kString: {
        if (host_type != DB_CHR_TYPE && host_type != DB_CHA_TYPE) {
            ZRFDerror(E_WP_NO_CONVERSION, 0);
            return 0;
        }
        const std::string text = text_of(length, value);
        if (text.size() > static_cast<size_t>(record.pv_length))
            record.pv_value.pv_string = static_cast<char *>(allocate(text.size() + 1, "ZRFRgpsetio"));
        std::memcpy(record.pv_value.pv_string, text.c_str(), text.size() + 1);
        record.pv_length = static_cast<int32_t>(text.size());
        return 1;
    }
    case kFloat:
        if (!float_of(host_type, length, value, record.pv_value.pv_float)) {
            ZRFDerror(E_WP_NO_CONVERSION, 0);
            return 0;
        }
        return 1;
    default:
        if (record.pv_type != kInteger)
            ZRFDerror(E_WP_NOT_INTEGER, 0);
        // Converts into a local first, so a failed conversion leaves the option's earlier value in
        // place.
        if (int64_t integer = 0; integer_of(host_type, length, value, integer)) {
            record.pv_value.pv_integer = integer;
            return 1;
        }
        ZRFDerror(E_WP_NO_CONVERSION, 0);
        return 0;
    }
}

// The pointer arrays lie in the tagged memory, so the sets and ZRFR_gparm are dropped along with
// it. Clearing the tag makes a second call skip the release.
void ZRFRgpfree(void)
{
    if (parameter_tag != 0)
        ZRUGtagFree(parameter_tag);
    parameter_tag = 0;
    sets.clear();
    ZRFR_gparm = nullptr;
    ZRFR_maxpid = -1;
    list_open = false;
}

}  // extern "C"
