// The standards flagger. Each flag message has its option and its number
// of parameters in one table; statement rules report through flag_warn,
// which stays silent unless the message's option is on. The identifier
// checks and the UNION type-sequence check are the flagger's own
// mechanical checks of entry-level SQL92.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"

namespace {

// Turns departures from the open and entry-level SQL subsets into warnings, each gated by an
// option bit in eq->eq_flags. Statement rules go through flag_warn, directly or by way of
// stmt_flags, and a table row supplies the option and parameter count. The identifier checks and
// typeseq test the entry-level bit themselves and call er_write directly. typeseq keeps its column
// codes and position in file-level variables between calls, so the order of its operations
// matters: clear, record one branch, then rewind before each branch to be compared.
struct FLAG_ROW {
    int32_t message;
    uint32_t option;
    int32_t params;
};

// The explicit size must grow with the table: a row beyond it does not compile. A message missing
// here makes flag_warn report an internal error.
constexpr std::array<FLAG_ROW, 18> kFlags = {{
    {E_EQ0504_NOT_OPEN, EQ_COREWARN, 1},
    {E_EQ0505_NOT_ENTRY, EQ_FIPSWARN, 1},
    {E_EQ0506_CLAUSE_NOT_ENTRY, EQ_FIPSWARN, 2},
    {E_EQ0507_WORD_REQUIRED, EQ_FIPSWARN, 2},
    {E_EQ0508_NOT_EQUAL_ENTRY, EQ_FIPSWARN, 1},
    {E_EQ0509_FUNCTION_ENTRY, EQ_FIPSWARN, 1},
    {E_EQ050A_USES_SQLCA, EQ_FIPSWARN, 1},
    {E_EQ050C_COLUMN_TYPE, EQ_FIPSWARN, 1},
    {E_EQ050D_STRUCT_LIST, EQ_FIPSWARN, 0},
    {E_EQ050F_USER_FUNCTION, EQ_FIPSWARN, 1},
    {E_EQ0510_FUNCTION_OPEN, EQ_COREWARN, 1},
    {E_EQ0511_GROUPED_SUBQUERY, EQ_FIPSWARN, 0},
    {E_EQ0512_GROUPED_OPEN, EQ_COREWARN, 2},
    {E_EQ0513_NOT_EQUAL_OPEN, EQ_COREWARN, 1},
    {E_EQ0514_NAME_TOO_LONG, EQ_FIPSWARN, 1},
    {E_EQ0515_NAME_CHARACTER, EQ_FIPSWARN, 1},
    {E_EQ0516_RESERVED_WORD, EQ_FIPSWARN, 1},
    {E_EQ051D_UNION_SHAPE, EQ_FIPSWARN, 0},
}};

// The reserved words of SQL92, in the order of their bytes.
constexpr std::array<std::string_view, 123> kReserved = {
    "absolute", "action", "allocate", "alter", "are", "asc", "assertion", "bit", "bit_length",
    "both", "cascaded", "case", "cast", "catalog", "char", "char_length", "character",
    "character_length", "coalesce", "collate", "collation", "connection", "constraints", "convert",
    "corresponding", "cross", "current_date", "current_time", "current_timestamp", "date", "day",
    "deallocate", "dec", "decimal", "deferrable", "deferred", "desc", "diagnostics", "domain",
    "double", "else", "except", "exception", "exec", "external", "extract", "false", "first",
    "float", "found", "get", "go", "hour", "identity", "initially", "input", "insensitive", "int",
    "integer", "intersects", "interval", "isolation", "language", "last", "leading", "level",
    "local", "lower", "match", "minute", "module", "month", "names", "national", "nchar", "no",
    "nullif", "numeric", "octet_length", "only", "option", "outer", "output", "overlaps", "pad",
    "partial", "position", "precision", "prior", "privileges", "read", "real", "relative",
    "second", "size", "smallint", "space", "sql", "sqlcode", "sqlerror", "sqlstate", "substring",
    "then", "time", "timestamp", "timezone_hour", "timezone_minute", "trailing", "transaction",
    "translate", "translation", "trim", "true", "unknown", "upper", "usage", "value", "varchar",
    "varying", "work", "write", "year", "zone",
};
// A word inserted out of order stops the build here; otherwise ident_check could silently miss
// reserved words.
static_assert(std::is_sorted(kReserved.begin(), kReserved.end()), "the binary search needs byte order");

constexpr std::size_t kNameLimit = 18;
constexpr int32_t kTypeSlots = 300;

// The type-sequence table: the codes of the first branch's columns, the
// number recorded, and the position of the next column.
std::array<int16_t, kTypeSlots> type_codes{};
// type_recorded is the highest position filled since the last clear, while type_index is the next
// position to record or compare. Both stay within 0 to kTypeSlots.
int32_t type_recorded = 0;
int32_t type_index = 0;

bool flagging_entry() { return (eq->eq_flags & EQ_FIPSWARN) != 0; }

void check_length(const std::string &name)
{
    // The limit is inclusive: 18 bytes pass, 19 are reported.
    if (name.size() > kNameLimit)
        er_write(E_EQ0514_NAME_TOO_LONG, EQ_WARN, 1, name.c_str());
}

bool bad_character(std::string_view name)
{
    // front() and back() are undefined on an empty view, so this test must come first.
    if (name.empty())
        return false;
    return name.front() == '_' || name.back() == '_' ||
           name.find_first_of("$@#") != std::string_view::npos;
}

}  // namespace

void flag_warn(int32_t message, const char *first, const char *second)
{
    const auto row = std::find_if(kFlags.begin(), kFlags.end(),
                                  [message](const FLAG_ROW &r) { return r.message == message; });
    // An unknown message is reported whatever options are set, because this comes before the
    // option test.
    if (row == kFlags.end()) {
        er_write(E_EQ0003_INTERNAL, EQ_ERROR, 1, "flag_warn()");
        return;
    }
    if ((eq->eq_flags & row->option) == 0)
        return;
    // Both texts are passed whatever the row's count, with an empty text in place of a null one.
    er_write(message, EQ_WARN, row->params, first != nullptr ? first : "",
             second != nullptr ? second : "");
}

void stmt_flags(int32_t open, int32_t entry, const char *name)
{
    // The two flags are independent, so one statement can give both warnings, each under its own
    // option.
    if (open != 0)
        flag_warn(E_EQ0504_NOT_OPEN, name);
    if (entry != 0)
        flag_warn(E_EQ0505_NOT_ENTRY, name);
}

void ident_check(const char *name)
{
    // The null test must precede the construction of the std::string below.
    if (!flagging_entry() || name == nullptr)
        return;
    const std::string text = name;
    check_length(text);
    if (bad_character(text))
        er_write(E_EQ0515_NAME_CHARACTER, EQ_WARN, 1, text.c_str());
    // The checks do not exclude one another. For example, current_timestamp has 17 characters and
    // passes the length check, but is still reported as reserved.
    if (std::binary_search(kReserved.begin(), kReserved.end(), std::string_view(text)))
        er_write(E_EQ0516_RESERVED_WORD, EQ_WARN, 1, text.c_str());
}

void delim_check(const char *name)
{
    if (!flagging_entry() || name == nullptr)
        return;
    std::string_view quoted = name;
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"')
        quoted = quoted.substr(1, quoted.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        text += quoted[i];
        // The first quote of a pair is already copied, so the second is skipped: "a""b" in its
        // quotes counts as the three characters a"b.
        if (quoted[i] == '"' && i + 1 < quoted.size() && quoted[i + 1] == '"')
            ++i;
    }
    check_length(text);
}

int32_t typeseq(int32_t op, int32_t code)
{
    switch (op) {
    case TS_CLEAR:
        // The zero fill matters to TS_COMPARE: a position never recorded holds 0, which differs
        // from every TS_ column code.
        type_codes.fill(0);
        type_recorded = 0;
        type_index = 0;
        break;
    case TS_REWIND:
        type_index = 0;
        // A result of 1 tells the caller that no branch has been recorded yet.
        return type_recorded == 0 ? 1 : 0;
    case TS_RECORD:
        if (type_index < kTypeSlots) {
            type_codes[static_cast<std::size_t>(type_index++)] = static_cast<int16_t>(code);
            // The maximum keeps the recorded length when recording restarts after a rewind and
            // covers fewer columns.
            type_recorded = std::max(type_recorded, type_index);
        }
        break;
    case TS_COMPARE:
        if (type_recorded == 0 || type_index >= kTypeSlots)
            break;
        // The position advances before the option is tested, so it moves on even when no warning
        // can be given. With two columns recorded, a third one of code 3 is compared with 0 and
        // warns.
        if (type_codes[static_cast<std::size_t>(type_index++)] != code && flagging_entry())
            er_write(E_EQ051D_UNION_SHAPE, EQ_WARN, 0);
        break;
    default:
        break;
    }
    return 0;
}
