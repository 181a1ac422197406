// The pieces of the front end's catalog statements: statements without an
// SQL communications area, their outcome read back through the run-time
// items, the checks of names that go into statement text, and the
// catalog-write scope.
#include "catalog/catalog_statements.h"

#include "eqsqlda.h"

#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "fe_errors.h"
#include "fe_names.h"
#include "fe_tables.h"

namespace fe::catalog {

namespace {

constexpr int kByAddress = 1;
constexpr const char *kAutocommitQuery = "select dbmsinfo('AUTOCOMMIT_STATE')";

// The cast matters: isspace is undefined for a negative char, which bytes above 127 can be. Tabs
// and line ends count as blanks too.
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Gives text.size() when only blanks are left, so callers compare the result with the size before
// they index the text.
std::size_t skip_blanks(const std::string &text, std::size_t at)
{
    while (at < text.size() && is_blank(text[at]))
        ++at;
    return at;
}

// One part of a name as SQL text writes it: a regular name as written, a
// delimited one requoted. False when it is neither.
bool append_part(const char *part, std::string &out)
{
    // What is checked is also what is written: part is cut to the size of this copy, and case 0
    // appends the copy, not part. strncpy leaves a full buffer unterminated, hence the explicit
    // terminator.
    char copy[UG_WRITTEN_NAME_SIZE];
    std::strncpy(copy, part, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    char bare[UG_NAME_SIZE] = "";
    switch (ZRUGdlm_ChkdlmBEobject(copy, bare, 0)) {
    case 0:
        out += copy;
        return true;
    case 1: {
        // Room for a name made up wholly of quotes, each doubled, plus the enclosing pair and the
        // terminator.
        char quoted[2 * UG_NAME_SIZE + 3];
        ZRUGrqd_Requote_dlm(bare, quoted);
        out += quoted;
        return true;
    }
    default:
        return false;
    }
}

// The name that starts at `at`, optionally qualified: appended to `out`,
// `at` moved past it. False when no well-formed name stands there.
bool take_name(const std::string &text, std::size_t &at, bool may_qualify, std::string &out)
{
    UG_COMPOUND_ID id{};
    // A positive ug_consumed is required so that a successful call moves `at` forward. After a
    // later failure `at` has moved and `out` may hold the owner and its dot, so neither is of use
    // once false comes back.
    if (ZRUGgci_getcid(text.c_str() + at, &id, may_qualify ? 1 : 0) != 1 || id.ug_consumed <= 0)
        return false;
    at += static_cast<std::size_t>(id.ug_consumed);
    if (id.ug_owner[0] != '\0') {
        if (!append_part(id.ug_owner, out))
            return false;
        out += '.';
    }
    return append_part(id.ug_name, out);
}

// Walks the items of a comma-separated list: `item` takes one from `at`
// (after its leading blanks) and appends it to `out`.
template <class Item>
bool checked_list(const char *given, std::string &out, Item item)
{
    out.clear();
    if (given == nullptr)
        return false;
    const std::string text(given);
    std::size_t at = skip_blanks(text, 0);
    for (;;) {
        // The blanks around commas are normalised on the way: "a ,b" comes out as "a, b". "a b" is
        // refused, because after the first item only a comma or the end may follow. On false `out`
        // may hold the items taken so far.
        if (!item(text, at, out))
            return false;
        at = skip_blanks(text, at);
        if (at == text.size())
            return true;
        if (text[at] != ',')
            return false;
        out += ", ";
        at = skip_blanks(text, at + 1);
    }
}

// The statement's text pieces with a host value after each of the first
// ones.
void write_pieces(std::span<const char *const> pieces, std::span<const HostVariable> values)
{
    // With three pieces and two values the order sent is piece, value, piece, value, piece. Values
    // beyond the number of pieces are not sent, so a statement needs at least as many pieces as
    // values.
    const HostVariable *value = values.data();
    const HostVariable *const end = value + values.size();
    for (const char *piece : pieces) {
        ZRwritio(0, nullptr, kByAddress, ZR_HT_CSTRING, 0, piece);
        if (value != end) {
            ZRputdomio(value->indicator, kByAddress, value->type, value->length, value->address);
            ++value;
        }
    }
}

// A singleton SELECT: its row into the targets; true when a row came.
bool select_into(std::span<const char *const> pieces, std::span<const HostVariable> values,
                 std::span<const HostVariable> targets)
{
    // Only the first row is read, and the flush ends the retrieve whether or not one came. Without
    // a row the targets keep what the caller put there. False can mean no row or an error, so
    // callers that must tell them apart ask error_number() next.
    ZRsqInit(nullptr);
    ZRsqMods(kSingletonSelect);
    write_pieces(pieces, values);
    ZRretinit(nullptr, 0);
    const bool row = ZRnextget() != 0;
    if (row)
        for (const HostVariable &target : targets)
            ZRgetdomio(target.indicator, kByAddress, target.type, target.length, target.address);
    ZRsqFlush(nullptr, 0);
    return row;
}

}  // namespace

int32_t inquire_integer(int32_t item)
{
    int32_t value = 0;
    ZRLQisInqSqlio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value, item);
    return value;
}

void set_integer(int32_t item, int32_t value)
{
    ZRLQssSetSqlio(item, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value);
}

// Tells of the latest statement, so take it before another one is sent.
int32_t error_number() { return inquire_integer(ZR_ITEM_ERRORNO); }

int32_t send(const char *text)
{
    ZRsqInit(nullptr);
    ZRwritio(0, nullptr, kByAddress, ZR_HT_CSTRING, 0, text);
    ZRsyncup(nullptr, 0);
    return error_number();
}

// Gives no result; a caller that needs the outcome asks error_number().
void commit()
{
    ZRsqInit(nullptr);
    ZRxact(kCommit);
}

void roll_back()
{
    ZRsqInit(nullptr);
    ZRxact(kAbort);
}

// For values sent, not for targets: the const is cast away only because HostVariable holds a plain
// address. The text is not copied and must outlive the statement.
HostVariable text_variable(const char *text) { return {ZR_HT_CSTRING, 0, const_cast<char *>(text)}; }

// For targets: length leaves out the terminator, so a length of 32 goes with a buffer of 33.
HostVariable text_variable(char *text, int32_t length) { return {ZR_HT_CSTRING, length, text}; }

// Keeps the address of the integer, not its value, so the integer must live until the statement is
// written.
HostVariable integer_variable(const int32_t &value)
{
    return {ZR_HT_INTEGER, sizeof value, const_cast<int32_t *>(&value)};
}

// The indicator receives the null mark, which a fetch of a nullable column such as kzpdef_applid
// needs.
HostVariable integer_variable(int32_t &value, short *indicator)
{
    return {ZR_HT_INTEGER, sizeof value, &value, indicator};
}

// Neither begins nor completes a statement, so cursor opens and updates can put their text between
// their own run-time calls.
void write_statement(Pieces pieces, HostVariables values)
{
    write_pieces({pieces.begin(), pieces.size()}, {values.begin(), values.size()});
}

int32_t send(Pieces pieces, HostVariables values)
{
    ZRsqInit(nullptr);
    write_statement(pieces, values);
    ZRsyncup(nullptr, 0);
    return error_number();
}

bool select_one(Pieces pieces, HostVariables values, HostVariables targets)
{
    return select_into({pieces.begin(), pieces.size()}, {values.begin(), values.size()},
                       {targets.begin(), targets.size()});
}

int32_t execute_immediate(const char *text)
{
    ZRsqInit(nullptr);
    ZRsqExImmed(text);
    ZRsyncup(nullptr, 0);
    return error_number();
}

bool select_row(std::initializer_list<const char *> pieces, std::initializer_list<const char *> values,
                std::initializer_list<TextTarget> targets)
{
    std::vector<HostVariable> host_values;
    for (const char *value : values)
        host_values.push_back(text_variable(value));
    std::vector<HostVariable> host_targets;
    for (const TextTarget &target : targets)
        host_targets.push_back(text_variable(target.text, target.length));
    return select_into({pieces.begin(), pieces.size()}, host_values, host_targets);
}

bool select_row(const char *text, std::initializer_list<TextTarget> targets, const char *value)
{
    // A null value means a statement without a host value; an empty string is still sent as one.
    if (value == nullptr)
        return select_row({text}, {}, targets);
    return select_row({text}, {value}, targets);
}

bool catalog_exists(const char *name)
{
    // The name is folded in place, so a copy is used; callers pass literals. An answer other than
    // 0 from FErelexists counts as absent.
    std::string folded = name;
    ZRUGdbo_dlmBEobject(folded.data(), 0);
    return FErelexists(folded.c_str(), nullptr) == 0;
}

int32_t described_width(const char *statement, const char *text)
{
    ZRSQLDA_DECLARE(description, 10);
    std::memcpy(description.sqldaid, "SQLDA   ", sizeof description.sqldaid);
    description.sqln = 10;
    description.sqldabc = ZRSQLDA_SIZE(10);
    description.sqld = 0;
    ZRsqInit(nullptr);
    ZRsqPrepare(0, statement, &description, 0, text);
    // Only a statement with exactly one result column has a width here; an error or another column
    // count gives 0.
    if (error_number() == 0 && description.sqld == 1)
        return description.sqlvar[0].sqllen;
    return 0;
}

int32_t autocommit_state()
{
    char state[2] = "";
    if (!select_row(kAutocommitQuery, {{state, 1}}) || state[0] == '\0')
        return 0;
    // Turns the digit into its number: '1' gives 1. No row or an empty state has already given 0.
    return state[0] - '0';
}

bool checked_names(const char *text, std::string &out)
{
    return checked_list(text, out, [](const std::string &list, std::size_t &at, std::string &to) {
        return take_name(list, at, true, to);
    });
}

bool checked_name(const char *text, std::string &out)
{
    out.clear();
    if (text == nullptr)
        return false;
    const std::string name(text);
    std::size_t at = skip_blanks(name, 0);
    // One unqualified name, with nothing but blanks after it: "a, b" is refused, though
    // checked_names takes it.
    return take_name(name, at, false, out) && skip_blanks(name, at) == name.size();
}

bool checked_assignments(const char *text, std::string &out)
{
    // Each item must be an unqualified name, "=" and a "?" marker, so literals and expressions are
    // refused. "a=?,b =?" comes out as "a = ?, b = ?".
    return checked_list(text, out, [](const std::string &list, std::size_t &at, std::string &to) {
        if (!take_name(list, at, false, to))
            return false;
        at = skip_blanks(list, at);
        if (at == list.size() || list[at] != '=')
            return false;
        at = skip_blanks(list, at + 1);
        if (at == list.size() || list[at] != '?')
            return false;
        ++at;
        to += " = ?";
        return true;
    });
}

int32_t refuse_name(const char *text)
{
    // Reports the name and returns the same code, so that a caller can refuse and return in one
    // step.
    ZRUGerr(E_UI0041_BAD_NAME, 0, 1, text != nullptr ? text : "");
    return E_UI0041_BAD_NAME;
}

int32_t check_statement_names(const char *table, std::string &table_out, const char *columns,
                              std::string &columns_out, bool assignments)
{
    // The table text may be a list of qualified names. The checked texts are meant for use only
    // when the result is 0.
    if (!checked_names(table, table_out))
        return refuse_name(table);
    if (!(assignments ? checked_assignments(columns, columns_out) : checked_names(columns, columns_out)))
        return refuse_name(columns);
    return 0;
}

void copy_field(char *field, std::size_t size, std::string_view text)
{
    // Blanks go before the cut to size, so a cut text can still end in one: "ab cd" in a field of
    // 4 becomes "ab ". The size must be at least 1, as size - 1 would wrap at 0.
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    const std::size_t kept = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), kept);
    field[kept] = '\0';
}

void lower_case(char *text)
{
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void trim_trailing(char *text)
{
    // Works in place on terminated text; one of blanks alone becomes empty.
    std::size_t length = std::strlen(text);
    while (length > 0 && is_blank(text[length - 1]))
        --length;
    text[length] = '\0';
}

// Scopes nest: one that finds the privilege already on leaves it alone, here and in the
// destructor. ZRUIdgDeleteGarbage relies on this, since it calls ZRUIffuFidFixUp, which has its
// own scope, and goes on deleting afterwards.
CatalogWriteScope::CatalogWriteScope() : switched_on_(ZRUIdbdata()->ui_catalog_write == 0)
{
    if (switched_on_)
        zruicw1_CatWriteOn();
}

CatalogWriteScope::~CatalogWriteScope()
{
    // Runs after the return value is computed, so an error number read in a return statement is
    // taken before the switch-off.
    if (switched_on_)
        zruicw0_CatWriteOff();
}

}  // namespace fe::catalog
