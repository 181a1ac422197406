// One table looked up by name, tested for existence, and its columns
// counted, with the queries the session's levels choose. Each query runs
// to its end (or is interrupted) before the routine returns: no loop stays
// open.
#include <array>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/repeat_queries.h"
#include "catalog/tables.h"
#include "embed_host_values.h"
#include "fe_names.h"

namespace {

using fe::catalog::RepeatQuery;
using fe::catalog::TextTarget;

// Levels are five-digit texts, so strcmp puts them in numeric order: "00604" is below this one,
// "00800" above it.
constexpr const char *kNewLevel = "00605";

// The eight columns are read by position in lookup_rows, so both lookup queries must keep this
// order.
constexpr const char *kOwnedTablePieces[] = {
    "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use, "
    "unique_rule from zrtables where table_name=",
    "and(table_owner=", "or table_owner=", "or table_owner=", ")"};
constexpr RepeatQuery kOwnedTable{"ferel1", 28604, 31731, kOwnedTablePieces};

constexpr const char *kResolvedTablePieces[] = {
    "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use, "
    "unique_rule from zrtables where table_name=",
    "and table_owner=", ""};
constexpr RepeatQuery kResolvedTable{"ferel2", 28605, 3698, kResolvedTablePieces};

constexpr const char *kExistsPieces[] = {"select table_name from zrtables where table_name=", "and(table_owner=",
                                         "or table_owner=", "or table_owner=", ")"};
constexpr RepeatQuery kExists{"ferelexi1", 28630, 23143, kExistsPieces};

constexpr const char *kColumnCountPieces[] = {"select count(*)from zrcolumns where table_name=", "and table_owner=",
                                              ""};
constexpr RepeatQuery kColumnCount{"fenumatt1", 28590, 9275, kColumnCountPieces};

// The DRAL test of a table: its range statement fails with one of these
// when the table is not there, which the user is not shown.
constexpr const char *kRangeStatement = "range of zrjunk=";
constexpr std::array<int32_t, 6> kNoSuchTable = {2117, 2702, 2703, 2612, 2651, 2652};

// Two rows may still be settled by ownership; a third is read just to learn that there are more
// than two.
constexpr int32_t kMostRows = 3;   // rows of a lookup read: more than one is ambiguous

// While installed as the run time's error function, this decides what is shown: 0 suppresses the
// message, and the number itself lets it through. FErelexists still finds the error through
// error_number afterwards.
int32_t hide_missing_table(int32_t *number)
{
    for (const int32_t missing : kNoSuchTable)
        if (*number == missing)
            return 0;
    return *number;
}

// The rows of a lookup, at most three (the loop is interrupted after the
// third); the count, or -1 after an error.
int32_t lookup_rows(std::array<FE_REL_ROW, kMostRows> &rows, bool blank_empty)
{
    int32_t count = 0;
    for (; count < kMostRows; ++count) {
        FE_REL_ROW &row = rows[static_cast<std::size_t>(count)];
        if (!fe::catalog::next_texts({{row.rr_name, FE_MAXNAME},
                                      {row.rr_owner, FE_MAXNAME},
                                      {row.rr_create_date, FE_DATE_TEXT_SIZE - 1},
                                      {row.rr_alter_date, FE_DATE_TEXT_SIZE - 1},
                                      {row.rr_type, FE_TYPE_TEXT_SIZE - 1},
                                      {row.rr_version, FE_TYPE_TEXT_SIZE - 1},
                                      {row.rr_system_use, 1},
                                      {row.rr_unique_rule, 1}},
                                     blank_empty))
            break;
    }
    // After three rows the query may have more to send, so it is interrupted; otherwise next_texts
    // has reached the end and the loop is finished normally.
    if (count == kMostRows)
        ZRbreak();
    else
        ZRflush(nullptr, 0);
    // Asked for after the loop is over, because a failed query can look like a short or empty
    // result.
    return fe::catalog::error_number() != 0 ? -1 : count;
}

// The one table of a lookup's rows into `info`: of two of one name below
// common SQL level "00605", the one the user owns.
int32_t one_table(const std::array<FE_REL_ROW, kMostRows> &rows, int32_t count, FE_REL_INFO &info)
{
    if (count < 0)
        return fe::catalog::error_number();
    if (count == 0)
        return E_UI0002_NO_MORE_ROWS;
    std::size_t chosen = 0;
    if (count > 1) {
        // Different names, a third row or common SQL level "00605" and above leave no rule for
        // choosing, so the name is reported as ambiguous.
        if (std::strcmp(rows[0].rr_name, rows[1].rr_name) != 0 || count > 2 || fe::catalog::new_sql())
            return E_UI0003_AMBIGUOUS_NAME;
        // With the DBA's table in row 0 and the user's in row 1 this gives 1.
        chosen = std::strcmp(rows[0].rr_owner, ZRUIdbdata()->ui_user) == 0 ? 0 : 1;
    }
    FErel_torelinfo(&rows[chosen], &info, 1);
    return 0;
}

using Resolved = fe::catalog::ResolvedTable;

}  // namespace

namespace fe::catalog {

bool new_catalogs() { return std::strcmp(ZRUIdbdata()->ui_catalog_level, kNewLevel) >= 0; }

// This level is separate from the catalog level tested above, so one of the two tests can hold
// without the other.
bool new_sql() { return std::strcmp(ZRUIdbdata()->ui_common_level, kNewLevel) >= 0; }

bool next_texts(std::initializer_list<TextTarget> targets, bool blank_empty)
{
    // Rows with a column that cannot be read are skipped, so false means the end of the rows. The
    // loop is left running either way, and the caller must finish or interrupt it.
    while (ZRnextget() != 0) {
        bool moved = true;
        // The flag comes first here, so the columns after a failed one are not read.
        for (const TextTarget &target : targets)
            moved = moved && ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, target.length, target.text) != 0;
        if (!moved)
            continue;
        std::size_t column = 0;
        for (const TextTarget &target : targets) {
            trim_trailing(target.text);
            // The first two targets are taken to be the name and the owner, so a caller that
            // passes `true` must list them first. The count moves on only when blanks are to be
            // kept.
            if (blank_empty && column++ < 2 && target.text[0] == '\0')
                std::strcpy(target.text, " ");
        }
        return true;
    }
    return false;
}

int32_t find_owned_table(const char *table, FE_REL_INFO &info)
{
    const UI_DBDATA &record = *ZRUIdbdata();
    if (const int32_t error =
            open_repeat_query(kOwnedTable, {table, record.ui_user, record.ui_dba, record.ui_system_owner});
        error != 0)
        return error;
    std::array<FE_REL_ROW, kMostRows> rows{};
    // The rows are filled while the arguments are evaluated, before one_table starts to look at
    // them.
    return one_table(rows, lookup_rows(rows, false), info);
}

}  // namespace fe::catalog

extern "C" {

int32_t FErel_ffetch(const char *table, const char *owner, FE_REL_INFO *info)
{
    if (!fe::run_time_loaded() || table == nullptr)
        return E_UI0002_NO_MORE_ROWS;
    // Below this level the owner is not used: the table is sought among those of the user, the DBA
    // and the system owner.
    if (!fe::catalog::new_catalogs())
        return fe::catalog::find_owned_table(table, *info);
    Resolved resolved;
    if (!resolved.found(table, owner))
        return E_UI0002_NO_MORE_ROWS;
    if (const int32_t error = fe::catalog::open_repeat_query(kResolvedTable, {resolved.table, resolved.owner});
        error != 0)
        return error;
    std::array<FE_REL_ROW, kMostRows> rows{};
    return one_table(rows, lookup_rows(rows, true), *info);
}

// The result is 0 when the table exists and 1 when it does not. A null name, an absent run time
// and a failed query also give 1, so 1 does not prove that the table is missing.
int32_t FErelexists(const char *table, const char *owner)
{
    if (!fe::run_time_loaded() || table == nullptr)
        return 1;
    // FE_resolve answers nonzero for a name it finds, the reverse of this function's result.
    if (fe::catalog::new_sql()) {
        FE_RSLV_NAME name{};
        name.fr_catalog_form = 1;
        return FE_resolve(&name, table, owner) != 0 ? 0 : 1;
    }
    const UI_DBDATA &record = *ZRUIdbdata();
    if (ZRUIdml() != UI_DML_COMMON_SQL && record.ui_dral_available != 0) {
        // The name goes into the statement only as a valid name.
        std::string copy = table;
        char bare[UG_NAME_SIZE];
        // The check may change its input, hence the copy. A negative kind is an invalid name, 1 is
        // a delimited name that needs its quotes back, and other kinds are written as they are.
        const int32_t kind = ZRUGdlm_ChkdlmBEobject(copy.data(), bare, 1);
        if (kind < 0)
            return 1;
        // Requoting can double each character and adds two quotes and the terminating null: a name
        // of 3 quote characters needs 2*3 + 3 = 9 bytes.
        char written[2 * UG_NAME_SIZE + 3];
        if (kind == 1)
            ZRUGrqd_Requote_dlm(bare, written);
        else
            std::strcpy(written, bare);
        // The error function is in place for this one statement and is put back before returning;
        // left installed, it would hide the same errors of later statements.
        const ZR_ERROR_FUNCTION before = ZRseterr(hide_missing_table);
        ZRwritio(1, nullptr, 1, ZR_HT_CSTRING, 0, kRangeStatement);
        ZRwritio(1, nullptr, 1, ZR_HT_CSTRING, 0, written);
        // The two writes form one statement. It must be completed here, while the error function
        // is still installed, and before its error number is asked for.
        ZRsyncup(nullptr, 0);
        ZRseterr(before);
        return fe::catalog::error_number() == 0 ? 0 : 1;
    }
    std::string folded = table;
    ZRUGdbo_dlmBEobject(folded.data(), 0);
    if (fe::catalog::open_repeat_query(kExists, {folded.c_str(), record.ui_dba, record.ui_user,
                                                 record.ui_system_owner}) != 0)
        return 1;
    char name[FE_NAME_SIZE];
    // One row proves that the table exists, so the rest of the query is interrupted; without a row
    // the loop has already run out and is finished normally.
    if (fe::catalog::next_texts({{name, FE_MAXNAME}})) {
        ZRbreak();
        return 0;
    }
    ZRflush(nullptr, 0);
    return 1;
}

// 0 stands for a table without columns as well as for an unknown table, an empty name or a failed
// query.
int32_t FEnumatts(const char *table, const char *owner)
{
    if (!fe::run_time_loaded() || table == nullptr || table[0] == '\0')
        return 0;
    Resolved resolved;
    // The count needs an exact owner. Below this level it comes from the row that FErel_ffetch
    // chooses, and the table name is used as the caller wrote it.
    if (!fe::catalog::new_sql()) {
        FE_REL_INFO info{};
        if (FErel_ffetch(table, owner, &info) != 0)
            return 0;
        fe::catalog::copy_field(resolved.owner, info.ri_owner);
        std::snprintf(resolved.table, sizeof resolved.table, "%s", table);
    } else if (!resolved.found(table, owner)) {
        return 0;
    }
    if (fe::catalog::open_repeat_query(kColumnCount, {resolved.table, resolved.owner}) != 0)
        return 0;
    int32_t count = 0;
    // A failed read may have left something in `count`, so it is set back to 0; without a row it
    // still has its starting value.
    if (ZRnextget() != 0 && ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, sizeof count, &count) == 0)
        count = 0;
    ZRflush(nullptr, 0);
    return count;
}

}  // extern "C"
