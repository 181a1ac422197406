// The list of tables a user may work with: a name pattern, with or without
// the catalogs, listed by the query the standard catalog level chooses
// (below "00605" zrtables alone, the user's, the DBA's and the system
// owner's tables; from "00605" also the tables granted in zraccess and the
// user's synonyms), read row by row from a retrieve loop that stays open
// between fetches. Two raw rows let a user's and another owner's table of
// one name, adjacent in the name order, come out once below common SQL
// level "00605".
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/repeat_queries.h"
#include "catalog/tables.h"
#include "fe_names.h"
#include "fe_start.h"

namespace {

using fe::catalog::RepeatQuery;

constexpr const char *kSystemOwner = "$tamris";
// A LIKE pattern for names that begin with these two letters; start_list folds it to the session's
// case before use.
constexpr const char *kCatalogPrefix = "zr%";
constexpr const char *kAnyName = "%";

// Five values fill the gaps: the pattern, its blank-padded form and three owners. The seven
// columns must stay in the order of the first list in read_list_row; the newer queries select
// four, in the order of the second.
constexpr const char *kOldWithCatalogs[] = {
    "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use from "
    "zrtables where(table_name like",
    "escape '\\' or table_name like", "escape '\\')and(table_owner=", "or table_owner=", "or table_owner=",
    ")order by table_name"};
// One value more than the query above: the catalog prefix comes third, between the two patterns
// and the three owners.
constexpr const char *kOldWithoutCatalogs[] = {
    "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use from "
    "zrtables where(table_name like",
    "escape '\\' or table_name like", "escape '\\')and table_name not like",
    "and system_use<>'S' and(table_owner=", "or table_owner=", "or table_owner=", ")order by table_name"};
// Three selects are joined: tables of the owner and the system owner, tables permitted to the
// owner or to everyone, and the owner's synonyms. Synonyms get the literal type 'S', which
// type_code turns into FE_SYNONYM. The union drops identical rows, such as a table permitted
// twice.
constexpr const char *kNewWithCatalogs[] = {
    "select table_name, table_owner, table_type, system_use from zrtables where(table_owner=",
    "or table_owner=", ")and(table_name like", "escape '\\' or table_name like",
    "escape '\\')union select table_name, table_owner, table_type, system_use from zraccess where(table_name "
    "like",
    "escape '\\' or table_name like", "escape '\\')and(permit_user=",
    "or permit_user=' ' or permit_user='PUBLIC')union select isyn.synonym_name as table_name, "
    "isyn.synonym_owner as table_owner, 'S' as table_type, itbl.system_use from zrsynonyms isyn, zrtables "
    "itbl where isyn.table_name=itbl.table_name and isyn.table_owner="
    "itbl.table_owner and isyn.synonym_owner=",
    "and(isyn.synonym_name like", "escape '\\' or isyn.synonym_name like",
    "escape '\\')order by table_name, table_owner"};
// No name pattern is tested here, so five values are enough. The permitted part also accepts
// permits given to the session's group.
constexpr const char *kNewAllTables[] = {
    "select table_name, table_owner, table_type, system_use from zrtables where table_owner=",
    "and system_use<>'S' and system_use<>'G' and table_name not like",
    "union select table_name, table_owner, table_type, system_use from zraccess where(permit_user=",
    "or permit_user=' ' or permit_user='PUBLIC' or permit_user=dbmsinfo('group'))and system_use<>'S' and "
    "table_name not like",
    "union select isyn.synonym_name as table_name, isyn.synonym_owner as table_owner, 'S' as table_type, "
    "itbl.system_use from zrsynonyms isyn, zrtables itbl where isyn.table_name=itbl.table_name and "
    "isyn.table_owner=itbl.table_owner and synonym_owner=",
    "order by table_name, table_owner"};
constexpr const char *kNewWithoutCatalogs[] = {
    "select table_name, table_owner, table_type, system_use from zrtables where table_owner=",
    "and system_use<>'S' and(table_name like", "escape '\\' or table_name like",
    "escape '\\')and table_name not like",
    "union select table_name, table_owner, table_type, system_use from zraccess where(table_name like",
    "escape '\\' or table_name like", "escape '\\')and(permit_user=",
    "or permit_user=' ' or permit_user='PUBLIC')union select isyn.synonym_name as table_name, "
    "isyn.synonym_owner as table_owner, 'S' as table_type, system_use from zrsynonyms isyn, zrtables itbl "
    "where isyn.table_name=itbl.table_name and isyn.table_owner=itbl."
    "table_owner and synonym_owner=",
    "and(isyn.synonym_name like", "escape '\\' or isyn.synonym_name like",
    "escape '\\')order by table_name, table_owner"};

constexpr RepeatQuery kListOldWithCatalogs{"ferelacc1", 28616, 12779, kOldWithCatalogs};
constexpr RepeatQuery kListOldWithoutCatalogs{"ferelacc2", 28618, 14074, kOldWithoutCatalogs};
constexpr RepeatQuery kListNewWithCatalogs{"ferelacc3", 28619, 25385, kNewWithCatalogs};
constexpr RepeatQuery kListNewAllTables{"ferelacc4", 28620, 28792, kNewAllTables};
constexpr RepeatQuery kListNewWithoutCatalogs{"ferelacc5", 28621, 19943, kNewWithoutCatalogs};

// A name folded as a regular name of the session.
std::string folded(const char *name)
{
    // The folding works in place, so it is given a copy and the caller's text stays as it was.
    std::string text = name;
    ZRUGdbo_dlmBEobject(text.data(), 0);
    return text;
}

// Runs the list query of the levels and the arguments; 0 while its loop
// runs, else the error number.
int32_t start_list(const char *pattern, const char *owner, int32_t catalogs)
{
    // A stored name may be padded with blanks, which LIKE would not ignore. For the pattern "emp"
    // this gives "emp %", which matches "emp" followed by a blank and anything more.
    const std::string second = std::string(pattern) + " %";
    const std::string prefix = folded(kCatalogPrefix);
    const UI_DBDATA &record = *ZRUIdbdata();
    using fe::catalog::open_repeat_query;
    // These queries look at the user, the DBA and the system owner, so the `owner` argument has no
    // effect below level "00605".
    if (!fe::catalog::new_catalogs()) {
        const char *const user = record.ui_user, *const dba = record.ui_dba, *const system = record.ui_system_owner;
        if (catalogs != 0)
            return open_repeat_query(kListOldWithCatalogs, {pattern, second.c_str(), user, dba, system});
        return open_repeat_query(kListOldWithoutCatalogs, {pattern, second.c_str(), prefix.c_str(), user, dba, system});
    }
    // A null or empty owner means the session's user.
    const char *const o = owner != nullptr && owner[0] != '\0' ? owner : record.ui_user;
    const std::string system = folded(kSystemOwner);
    const char *const p = pattern, *const p2 = second.c_str(), *const catalog = prefix.c_str();
    // The parts of the union have gaps of their own, so the same values recur. They follow the
    // pieces: owner, system owner and both patterns for zrtables; both patterns and owner for
    // zraccess; owner and both patterns for the synonyms.
    if (catalogs != 0)
        return open_repeat_query(kListNewWithCatalogs, {o, system.c_str(), p, p2, p, p2, o, o, p, p2});
    // The comparison is exact: "%" alone takes the query without patterns, while an equivalent
    // such as "%%" goes to the general one below.
    if (std::strcmp(pattern, kAnyName) == 0)
        return open_repeat_query(kListNewAllTables, {o, catalog, o, catalog, o});
    return open_repeat_query(kListNewWithoutCatalogs, {o, p, p2, catalog, p, p2, o, o, p, p2});
}

// The next row of the open list into `row`, as the levels' queries give
// it; false at the end.
bool read_list_row(FE_REL_ROW &row)
{
    // This must be the same test that start_list used, since it tells how many columns the open
    // query returns.
    if (!fe::catalog::new_catalogs())
        return fe::catalog::next_texts({{row.rr_name, FE_MAXNAME},
                                        {row.rr_owner, FE_MAXNAME},
                                        {row.rr_create_date, FE_DATE_TEXT_SIZE - 1},
                                        {row.rr_alter_date, FE_DATE_TEXT_SIZE - 1},
                                        {row.rr_type, FE_TYPE_TEXT_SIZE - 1},
                                        {row.rr_version, FE_TYPE_TEXT_SIZE - 1},
                                        {row.rr_system_use, 1}});
    // The dates and the version are not selected at these levels, so those fields keep what the
    // row held before. The final `true` keeps a blank name or owner as one blank.
    return fe::catalog::next_texts({{row.rr_name, FE_MAXNAME},
                                    {row.rr_owner, FE_MAXNAME},
                                    {row.rr_type, FE_TYPE_TEXT_SIZE - 1},
                                    {row.rr_system_use, 1}},
                                   true);
}

// A row read: the cursor is open; at the end its loop is ended.
int32_t row_or_end(FE_REL_ROW &row, FEREL_CURSOR &cursor)
{
    if (read_list_row(row)) {
        cursor.rc_state = FE_CURSOR_OPEN;
        return 0;
    }
    // The loop has run out, so it is finished here; the end state then tells FE_CLOSE that nothing
    // is left to interrupt.
    ZRflush(nullptr, 0);
    cursor.rc_state = FE_CURSOR_END;
    return E_UI0002_NO_MORE_ROWS;
}

// A letter outside this list gives 0, so callers can tell an unknown type from the four known
// ones.
int32_t type_code(char letter)
{
    switch (letter) {
    case 'I':
        return FE_INDEX;
    case 'T':
    case 'R':
        return FE_TABLE;
    case 'V':
        return FE_VIEW;
    case 'S':
        return FE_SYNONYM;
    default:
        return 0;
    }
}

}  // namespace

extern "C" {

// The cursor's state decides what is allowed: open while the loop runs, end once it has finished,
// closed after FE_CLOSE. `row` is used by FE_OPEN and FE_NEXT alone, so FE_CLOSE may pass null.
int32_t FErel_access(int32_t operation, const char *pattern, const char *owner, FE_REL_ROW *row,
                     int32_t catalogs, FEREL_CURSOR *cursor)
{
    switch (operation) {
    case FE_OPEN:
        // What a list query does not select stays empty.
        *row = FE_REL_ROW{};
        // A query that cannot be started is reported as having no rows, so its error number is not
        // passed on. A null pattern lists all names.
        if (!fe::run_time_loaded() ||
            start_list(pattern != nullptr ? pattern : kAnyName, owner, catalogs) != 0) {
            cursor->rc_state = FE_CURSOR_END;
            return E_UI0002_NO_MORE_ROWS;
        }
        // Opening also reads the first row, so a caller that goes on with FE_NEXT must use this
        // row first.
        return row_or_end(*row, *cursor);
    case FE_NEXT:
        if (cursor->rc_state == FE_CURSOR_END)
            return E_UI0002_NO_MORE_ROWS;
        if (cursor->rc_state == FE_CURSOR_CLOSED)
            return E_UI0001_CURSOR_NOT_OPEN;
        return row_or_end(*row, *cursor);
    case FE_CLOSE:
        // Just an open cursor still has a running loop to interrupt.
        if (cursor->rc_state == FE_CURSOR_OPEN)
            ZRbreak();
        // A cursor at its end stays there after a close, so a later fetch answers "no more rows"
        // and not "not open".
        if (cursor->rc_state != FE_CURSOR_END)
            cursor->rc_state = FE_CURSOR_CLOSED;
        return 0;
    default:
        return E_UI0001_CURSOR_NOT_OPEN;
    }
}

int32_t FErel_open(FEREL_CURSOR *cursor, const char *pattern, const char *owner, int32_t catalogs,
                   int32_t details)
{
    // FE_OPEN clears the one row it is given, row 0. Row 1 is cleared here because fetches fill it
    // too, and some queries leave part of its fields unselected.
    cursor->rc_rows[1] = FE_REL_ROW{};
    const int32_t result = FErel_access(FE_OPEN, pattern, owner, &cursor->rc_rows[0], catalogs, cursor);
    cursor->rc_details = details;
    cursor->rc_catalogs = catalogs;
    // rc_read_ahead is the index of a raw row already read but not yet handed out, or -1 for none.
    // After a successful open the first row waits at index 0.
    cursor->rc_read_ahead = result == 0 ? 0 : -1;
    // An empty list counts as a successful open; the first fetch then reports that there are no
    // rows.
    return result == 0 || result == E_UI0002_NO_MORE_ROWS ? 0 : result;
}

// A row is handed out after the one behind it has been read, because two neighbours of one name
// may have to come out as one. The two raw rows take turns: one waits while the other is filled.
int32_t FErel_fetch(FEREL_CURSOR *cursor, FE_REL_INFO *info)
{
    if (cursor->rc_state == FE_CURSOR_END)
        return E_UI0002_NO_MORE_ROWS;
    if (cursor->rc_state != FE_CURSOR_OPEN)
        return E_UI0001_CURSOR_NOT_OPEN;
    // Nothing is waiting after a pair was merged, so a fresh row is read into row 0 first; if
    // there is none, the list ends here.
    if (cursor->rc_read_ahead < 0) {
        if (const int32_t error = FErel_access(FE_NEXT, nullptr, nullptr, &cursor->rc_rows[0], cursor->rc_catalogs,
                                               cursor);
            error != 0)
            return error;
        cursor->rc_read_ahead = 0;
    }
    const int32_t ahead = cursor->rc_read_ahead;
    // The free row is the one that is not waiting: 1 for 0, and 0 for 1.
    const int32_t other = 1 - ahead;
    const int32_t next = FErel_access(FE_NEXT, nullptr, nullptr, &cursor->rc_rows[other], cursor->rc_catalogs, cursor);
    // The waiting row is the last one. It is still handed out with result 0, and the end is
    // reported by the next call.
    if (next == E_UI0002_NO_MORE_ROWS) {
        FErel_torelinfo(&cursor->rc_rows[ahead], info, cursor->rc_details);
        cursor->rc_state = FE_CURSOR_END;
        return 0;
    }
    if (next != 0)
        return next;
    // For the names A, B, B the first fetch gives A and leaves the first B waiting at index 1. The
    // second reads the other B into row 0, finds equal names and hands out one of them.
    if (fe::catalog::new_sql() || std::strcmp(cursor->rc_rows[0].rr_name, cursor->rc_rows[1].rr_name) != 0) {
        FErel_torelinfo(&cursor->rc_rows[ahead], info, cursor->rc_details);
        cursor->rc_read_ahead = other;
        return 0;
    }
    // The user's and another owner's table of one name: the user's.
    const bool first = std::strcmp(cursor->rc_rows[0].rr_owner, ZRUIdbdata()->ui_user_folded) == 0;
    // Both raw rows are used up by this one result, so the next fetch has to start with a fresh
    // row.
    FErel_torelinfo(&cursor->rc_rows[first ? 0 : 1], info, cursor->rc_details);
    cursor->rc_read_ahead = -1;
    return 0;
}

int32_t FErel_close(FEREL_CURSOR *cursor)
{
    return FErel_access(FE_CLOSE, nullptr, nullptr, nullptr, 0, cursor);
}

void FErel_torelinfo(const FE_REL_ROW *row, FE_REL_INFO *info, int32_t details)
{
    fe::catalog::copy_field(info->ri_name, row->rr_name);
    fe::catalog::copy_field(info->ri_owner, row->rr_owner);
    // The first letter of the type is enough to tell the types apart; an empty text gives 0.
    info->ri_type = type_code(row->rr_type[0]);
    // Without details the remaining fields of `info` are left as the caller had them.
    if (details == 0)
        return;
    UGcat_to_dt(row->rr_create_date, info->ri_create_date);
    UGcat_to_dt(row->rr_alter_date, info->ri_alter_date);
    fe::catalog::copy_field(info->ri_version, row->rr_version);
    // The list queries do not select the unique rule and their rows start out empty, so this is 0
    // for listed tables; the queries of a single lookup do select it.
    info->ri_unique = row->rr_unique_rule[0] == 'U' ? 1 : 0;
    info->ri_system_owned = std::strcmp(row->rr_owner, ZRUIdbdata()->ui_system_owner) == 0 ? 1 : 0;
}

}  // extern "C"
