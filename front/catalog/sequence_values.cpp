// Sequence numbers per table column, kept in zr_sequence_values (one row
// per owner, table and column): the next value of a column's sequence,
// started above the largest value the column holds. The owners of
// unqualified table names are remembered for the process, keyed by the
// database, the user and the name, so that another session's answer is
// never reused. The rows are written under the catalog-write privilege,
// in the session's own unit of work.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/repeat_queries.h"
#include "eqsqlda.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_hash.h"
#include "fe_memory.h"
#include "fe_tables.h"

namespace {

constexpr int32_t kCacheBuckets = 17;
// The size is 32 + 1 + 32 = 65 characters and the terminating null.
constexpr std::size_t kGivenNameSize = 66;   // a qualified name of two 32-character parts and the dot
constexpr int kSelectImmediate = 3;
constexpr int kLanguageC = 0;
// A negative type code marks a nullable value, so the fetch reports a null through the indicator.
constexpr short kNullableInteger = -ZR_HT_INTEGER;

// One remembered name: as given, and the owner and table found for it.
struct OwnerEntry {
    char key[UI_DATABASE_SIZE + 2 * UI_NAME_SIZE + kGivenNameSize];
    char given[kGivenNameSize];
    char owner[FE_NAME_SIZE];
    char table[FE_NAME_SIZE];
};

// Made by the first lookup of an unqualified name and kept from then on, so later lookups of the
// same key skip the catalogs.
UG_HTAB *owner_cache = nullptr;

// The owner's and table's parts of a qualified name.
char qualified_owner[FE_NAME_SIZE];
// Both buffers are shared by all calls: the next qualified name overwrites what an earlier caller
// was handed.
char qualified_table[FE_NAME_SIZE];

// Five pieces take four values, in this order: increment, owner, table, column. The empty last
// piece is there so that the column's value still has a piece after it.
constexpr const char *kUpdatePieces[] = {
    "update zr_sequence_values set sequence_value=sequence_value +", "where sequence_owner=",
    "and sequence_table=", "and sequence_column=", ""};
// The server finds the kept query by this name and these ids, not by its text, so a changed text
// under the same ids could still run the old definition.
constexpr fe::catalog::RepeatQuery kUpdate{"uiseqval1", 28819, 23015, kUpdatePieces};

// A name part as statement text: a valid regular name, or a delimited one
// requoted; false for anything else.
bool statement_name(const char *part, std::string &out) { return fe::catalog::checked_name(part, out); }

// The table, optionally owner-qualified, as statement text.
bool statement_table(const char *table, std::string &out)
{
    const char *dot = std::strchr(table, '.');
    if (dot == nullptr)
        return statement_name(table, out);
    // Both parts must pass before `out` is written, so a refused name leaves it unchanged.
    std::string owner, name;
    if (!statement_name(std::string(table, dot).c_str(), owner) || !statement_name(dot + 1, name))
        return false;
    out = owner + "." + name;
    return true;
}

}  // namespace

extern "C" {

// Splits a qualified name without asking the catalogs, and resolves any other through the cache.
// The pointers handed back belong to this file and must not be freed. On a nonzero return they are
// not set.
int32_t ZRUIseq_owner_table(const char *name, char **owner, char **table)
{
    if (const char *dot = std::strchr(name, '.'); dot != nullptr) {
        fe::catalog::copy_field(qualified_owner, std::string_view(name, static_cast<std::size_t>(dot - name)));
        fe::catalog::copy_field(qualified_table, dot + 1);
        *owner = qualified_owner;
        *table = qualified_table;
        return 0;
    }
    const UI_DBDATA &record = *ZRUIdbdata();
    // The newlines keep the parts apart: database "ab" with user "c" must not give the same key as
    // "a" with "bc".
    const std::string key = std::string(record.ui_database) + '\n' + record.ui_user + '\n' + name;
    if (owner_cache == nullptr && ZRUGhiHtabInit(kCacheBuckets, nullptr, nullptr, nullptr, &owner_cache) != 0)
        return 1;
    void *found = nullptr;
    if (ZRUGhfHtabFind(owner_cache, key.c_str(), &found) != 0) {
        // A failed lookup is not remembered, so the next call for that name asks the catalogs
        // again.
        FE_REL_INFO info{};
        if (const int32_t error = FErel_ffetch(name, nullptr, &info); error != 0)
            return error;
        auto *entry = static_cast<OwnerEntry *>(FEreqmem(0, sizeof(OwnerEntry), 1, nullptr));
        if (entry == nullptr || key.size() >= sizeof entry->key)
            return 1;
        std::memcpy(entry->key, key.c_str(), key.size() + 1);
        fe::catalog::copy_field(entry->given, name);
        fe::catalog::copy_field(entry->owner, info.ri_owner);
        fe::catalog::copy_field(entry->table, info.ri_name);
        // The table is given the entry's own copy of the key, because the local string ends with
        // this call.
        if (ZRUGheHtabEnter(owner_cache, entry->key, entry) != 0)
            return 1;
        found = entry;
    }
    auto *entry = static_cast<OwnerEntry *>(found);
    *owner = entry->owner;
    *table = entry->table;
    return 0;
}

// Describes the query before running it, so that a column of another type is refused before
// anything is fetched into the integer. It reports its own errors, and callers need only give up
// on a nonzero return.
int32_t ZRUIseq_maxvalue(const char *table, const char *column, int32_t start, int32_t *value)
{
    std::string table_text, column_text;
    if (!statement_table(table, table_text) || !statement_name(column, column_text)) {
        ZRUGerr(E_UI003E_SEQUENCE_QUERY, 0, 2, column, table);
        return 1;
    }
    const std::string text = "SELECT MAX(" + column_text + ") FROM " + table_text;
    SQLDA area{};   // room for the one entry
    SQLDA *sqlda = &area;
    std::memcpy(sqlda->sqldaid, "SQLDA   ", sizeof sqlda->sqldaid);
    sqlda->sqldabc = ZRSQLDA_SIZE(1);
    sqlda->sqln = 1;
    ZRsqInit(nullptr);
    ZRsqPrepare(kLanguageC, "s1", nullptr, 0, text.c_str());
    bool failed = fe::catalog::error_number() != 0;
    if (!failed) {
        ZRsqInit(nullptr);
        ZRsqDescribe(kLanguageC, "s1", sqlda, 0);
        failed = fe::catalog::error_number() != 0;
    }
    // The sign is dropped because a nullable and a non-nullable integer are both accepted; the
    // length must still be four bytes.
    if (!failed && (sqlda->sqld != 1 || std::abs(sqlda->sqlvar[0].sqltype) != ZR_HT_INTEGER ||
                    sqlda->sqlvar[0].sqllen != static_cast<short>(sizeof(int32_t)))) {
        ZRUGerr(E_UI003D_SEQUENCE_NOT_INTEGER, 0, 2, column, table);
        return 1;
    }
    int32_t largest = 0;
    short indicator = 0;
    if (!failed) {
        // The described entry is reused for the fetch, now pointing at the two locals that receive
        // the value and its null indicator.
        sqlda->sqlvar[0].sqltype = kNullableInteger;
        sqlda->sqlvar[0].sqllen = sizeof largest;
        sqlda->sqlvar[0].sqldata = reinterpret_cast<char *>(&largest);
        sqlda->sqlvar[0].sqlind = &indicator;
        ZRsqInit(nullptr);
        ZRsqMods(fe::catalog::kSingletonSelect);
        ZRsqMods(kSelectImmediate);
        // The text itself is executed here; the prepared "s1" served only for the description.
        ZRsqExImmed(text.c_str());
        ZRretinit(nullptr, 0);
        if (ZRnextget() != 0)
            ZRcsDaGet(kLanguageC, sqlda);
        ZRsqFlush(nullptr, 0);
        failed = fe::catalog::error_number() != 0;
    }
    if (failed) {
        ZRUGerr(E_UI003E_SEQUENCE_QUERY, 0, 2, column, table);
        return 1;
    }
    // MAX over no values is null, which gives start - 1: with start 100 the result is 99, and an
    // increment of 1 then yields 100. A negative maximum counts by its size, so -7 gives 7.
    const int64_t found = indicator < 0 ? static_cast<int64_t>(start) - 1 : largest;
    *value = static_cast<int32_t>(found < 0 ? -found : found);
    return 0;
}

// Raises the stored row first and reads it back. Only when no row was updated does it take the
// column's maximum, add the increment and insert a row. Every failure returns 0.
int32_t ZRUIsequence_value(const char *table, const char *column, int32_t increment, int32_t start)
{
    if (!fe::run_time_loaded() || table == nullptr || column == nullptr)
        return 0;
    if (increment < 1 || start < 1) {
        const char *which = increment < 1 ? "increment" : "start_value";
        const int32_t given = increment < 1 ? increment : start;
        ZRUGerr(E_UI003A_SEQUENCE_ARGUMENT, 0, 2, which, &given);
        return 0;
    }
    // Nothing is sent for a table or column that is no name.
    if (std::string table_text, column_text; !statement_table(table, table_text) ||
                                             !statement_name(column, column_text)) {
        ZRUGerr(E_UI003E_SEQUENCE_QUERY, 0, 2, column, table);
        return 0;
    }
    char *owner = nullptr;
    char *name = nullptr;
    if (ZRUIseq_owner_table(table, &owner, &name) != 0) {
        ZRUGerr(E_UI003B_SEQUENCE_OWNER, 0, 1, table);
        return 0;
    }
    using fe::catalog::integer_variable;
    using fe::catalog::text_variable;
    int32_t value = 0;
    bool failed = false;
    // Must be paired with the call that turns the privilege off, so the branches below set
    // `failed` or `value` and do not return early.
    zruicw1_CatWriteOn();
    if (fe::catalog::run_repeat_statement(kUpdate, {integer_variable(increment), text_variable(owner),
                                                    text_variable(name), text_variable(column)}) != 0) {
        failed = true;
    } else if (FEinqrows() > 0) {
        // The update has already run in this unit of work, so this reads the raised value: a
        // stored 41 with increment 1 comes back as 42.
        failed = !fe::catalog::select_one({"select sequence_value from zr_sequence_values where sequence_owner=",
                                           "and sequence_table=", "and sequence_column="},
                                          {text_variable(owner), text_variable(name), text_variable(column)},
                                          {integer_variable(value)}) ||
                 fe::catalog::error_number() != 0;
    } else if (ZRUIseq_maxvalue(table, column, start, &value) != 0) {
        // `failed` stays false because the error has already been reported; setting it would add a
        // second message.
        value = 0;
    } else if (__builtin_add_overflow(value, increment, &value)) {
        // The sum does not fit 32 bits, for example 2147483640 + 10. Nothing is inserted, and the
        // wrapped value is replaced by 0 below.
        failed = true;
    } else {
        // The row stores the very value returned, so the next call's update continues from it. An
        // insert that reports no row counts as a failure too.
        failed = fe::catalog::send({"insert into zr_sequence_values(sequence_owner, sequence_table, "
                                    "sequence_column, sequence_value)values(",
                                    ", ", ", ", ", ", ")"},
                                   {text_variable(owner), text_variable(name), text_variable(column),
                                    integer_variable(value)}) != 0 ||
                 FEinqrows() < 1;
    }
    if (failed) {
        ZRUGerr(E_UI003C_SEQUENCE_FAILED, 0, 0);
        value = 0;
    }
    zruicw0_CatWriteOff();
    return value;
}

}  // extern "C"
