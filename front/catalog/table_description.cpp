// The description of one table from the tables catalog: the query chosen
// by the session's standard catalog level, the physical facts from
// zrphysical_tables where the server keeps them there, the choice between
// the user's table and another owner's, and the expiry seconds turned into
// date text by the server. Two descriptions are kept for the process and
// overwritten by each call.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/repeat_queries.h"
#include "catalog/tables.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_tables.h"

namespace {

using fe::catalog::RepeatQuery;

constexpr int kByAddress = 1;
constexpr int32_t kDefaultPageSize = 2048;
// Two stored rows are enough to choose between the user's table and another owner's.
// read_descriptions goes on counting past them, so its result can be larger than these arrays.
constexpr std::size_t kRecords = 2;

// The columns are read by position, so their order here and in UI_RELHELP_REST must match
// description_targets; a column moved in one place alone puts values into the wrong fields. The
// text ends in a comma because UI_RELHELP_REST continues the same select list.
#define UI_RELHELP_COMMON                                                                              \
    "select table_name, table_owner, create_date, table_type, table_subtype, table_version, system_use, " \
    "table_stats, table_indexes, is_readonly, num_rows, storage_structure, is_compressed, duplicate_rows, " \
    "unique_rule, number_pages, overflow_pages, "
#define UI_RELHELP_REST                                                                                   \
    "table_integrities, table_permits, all_to_all, ret_to_all, row_width, is_journalled, multi_locations, " \
    "view_base, location_name, expire_date"
// physical_targets lists these eleven columns in the same order. Their values overwrite fields
// that the first query has already filled in the same record.
#define UI_RELHELP_PHYSICAL                                                                                \
    "select table_stats, table_indexes, is_readonly, num_rows, storage_structure, is_compressed, "           \
    "duplicate_rows, unique_rule, number_pages, overflow_pages, row_width"

// The values go between the pieces, so there is one piece more than there are values: a table name
// and three owners make four values and five pieces. The values passed by ZRUIrel_help must come
// in this order.
constexpr const char *kOwnedPieces[] = {
    UI_RELHELP_COMMON UI_RELHELP_REST " from zrtables where table_name=", "and(table_owner=", "or table_owner=",
    "or table_owner=", ")"};
constexpr const char *kOwnedKeyPieces[] = {
    UI_RELHELP_COMMON UI_RELHELP_REST ", key_is_compressed from zrtables where table_name=", "and(table_owner=",
    "or table_owner=", "or table_owner=", ")"};
constexpr const char *kResolvedPieces[] = {
    UI_RELHELP_COMMON UI_RELHELP_REST ", key_is_compressed from zrtables where table_name=", "and table_owner=",
    ""};
// The five columns after expire_date are the ones an `extra` of 5 stands for, and
// description_targets appends them in this order.
constexpr const char *kVersionedPieces[] = {
    UI_RELHELP_COMMON UI_RELHELP_REST ", key_is_compressed, table_pagesize, table_relversion, table_reltotwid, "
                                      "table_reltcpri from zrtables where table_name=",
    "and table_owner=", ""};
constexpr const char *kPhysicalOwnedPieces[] = {UI_RELHELP_PHYSICAL " from zrphysical_tables where table_name=",
                                                "and((table_owner=", ")or(table_owner=", ")or(table_owner=",
                                                "))"};
constexpr const char *kPhysicalOwnedKeyPieces[] = {
    UI_RELHELP_PHYSICAL ", key_is_compressed from zrphysical_tables where table_name=", "and((table_owner=",
    ")or(table_owner=", ")or(table_owner=", "))"};
constexpr const char *kPhysicalResolvedPieces[] = {
    UI_RELHELP_PHYSICAL ", key_is_compressed from zrphysical_tables where table_name=", "and table_owner=", ""};

// A level's query, its physical query, and how many columns past
// expire_date (and past row_width) they read.
struct LevelQueries {
    RepeatQuery query;
    RepeatQuery physical;
    // Both target lists test this with `>=`, so 5 includes key_is_compressed. The physical query
    // of that level selects just this one extra column and still matches physical_targets, which
    // adds nothing more for 5.
    int extra;   // 0, 1 key_is_compressed, 5 with the page size and versions
};

const LevelQueries kOldLevel{{"uirelhlp1", 28795, 111, kOwnedPieces},
                             {"uirelhlp2", 28796, 7918, kPhysicalOwnedPieces},
                             0};
const LevelQueries kLevel604{{"uirelhlp3", 28797, 24221, kOwnedKeyPieces},
                             {"uirelhlp4", 28798, 19740, kPhysicalOwnedKeyPieces},
                             1};
const LevelQueries kLevel605{{"uirelhlp5", 28800, 30555, kResolvedPieces},
                             {"uirelhlp6", 28801, 22706, kPhysicalResolvedPieces},
                             1};
const LevelQueries kLevel800{{"uirelhlp7", 28802, 7473, kVersionedPieces},
                             {"uirelhlp8", 28803, 9072, kPhysicalResolvedPieces},
                             5};

// Callers receive a pointer into this array, so a description holds only until the next
// ZRUIrel_help call, and calls must not overlap.
UI_REL_HELP records[kRecords];
// Entry i belongs to records[i], whose expire_date later receives the text that expiry_text makes
// from it.
int32_t expiry_seconds[kRecords];

// One column read into a field of a record.
struct Target {
    enum class Kind { text, integer, small };
    Kind kind;
    void *field;
    int32_t size;   // a text field's bytes
};

template <std::size_t N>
Target text(char (&field)[N])
{
    // Taking the array by reference lets the size follow the field's declaration; a plain pointer
    // would not compile here.
    return {Target::Kind::text, field, static_cast<int32_t>(N)};
}
Target integer(int32_t &field) { return {Target::Kind::integer, &field, sizeof field}; }

// Reads the current row's columns into the targets: false when one fails.
bool read_row(std::span<const Target> targets)
{
    // In the reads below this flag stands last in the `&&`, so a column is still read after an
    // earlier one failed. With the operands swapped, the rest of the row would go unread.
    bool read = true;
    for (const Target &target : targets) {
        switch (target.kind) {
        case Target::Kind::text: {
            auto *field = static_cast<char *>(target.field);
            // One byte less than the field holds is offered, which leaves room for the terminating
            // null.
            read = ZRgetdomio(nullptr, kByAddress, ZR_HT_CSTRING, target.size - 1, field) != 0 && read;
            fe::catalog::trim_trailing(field);
            break;
        }
        case Target::Kind::integer:
            read = ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof(int32_t), target.field) != 0 && read;
            break;
        // This kind is for a two-byte field, table_reltcpri; the four-byte read above would write
        // past its end.
        case Target::Kind::small:
            read = ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof(int16_t), target.field) != 0 && read;
            break;
        }
    }
    return read && fe::catalog::error_number() == 0;
}

// The columns of the first query, in its order, into a record.
std::vector<Target> description_targets(UI_REL_HELP &r, int32_t &expiry, int extra)
{
    // expire_date arrives as a number of seconds, so its target is `expiry` and not the record's
    // text field of that name.
    std::vector<Target> targets = {
        text(r.table_name),        text(r.table_owner),     text(r.create_date),       text(r.table_type),
        text(r.table_subtype),     text(r.table_version),   text(r.system_use),        text(r.table_stats),
        text(r.table_indexes),     text(r.is_readonly),     integer(r.num_rows),       text(r.storage_structure),
        text(r.is_compressed),     text(r.duplicate_rows),  text(r.unique_rule),       integer(r.number_pages),
        integer(r.overflow_pages), text(r.table_integrities), text(r.table_permits),   text(r.all_to_all),
        text(r.ret_to_all),        integer(r.row_width),    text(r.is_journalled),     text(r.multi_locations),
        text(r.view_base),         text(r.location_name),   integer(expiry)};
    if (extra >= 1)
        targets.push_back(text(r.key_is_compressed));
    if (extra >= 5) {
        targets.push_back(integer(r.table_pagesize));
        targets.push_back(integer(r.table_relversion));
        targets.push_back(integer(r.table_reltotwid));
        targets.push_back({Target::Kind::small, &r.table_reltcpri, sizeof r.table_reltcpri});
    }
    return targets;
}

std::vector<Target> physical_targets(UI_REL_HELP &r, int extra)
{
    std::vector<Target> targets = {text(r.table_stats),   text(r.table_indexes),     text(r.is_readonly),
                                   integer(r.num_rows),   text(r.storage_structure), text(r.is_compressed),
                                   text(r.duplicate_rows), text(r.unique_rule),      integer(r.number_pages),
                                   integer(r.overflow_pages), integer(r.row_width)};
    if (extra >= 1)
        targets.push_back(text(r.key_is_compressed));
    return targets;
}

// Runs the level's first query: the rows found (at most kRecords stored),
// or -1 with the error in `error`.
int32_t read_descriptions(const LevelQueries &level, std::initializer_list<const char *> values, bool blank_empty,
                          int32_t &error)
{
    error = fe::catalog::open_repeat_query(level.query, values);
    if (error != 0)
        return -1;
    int32_t rows = 0;
    // Rows past the second are read into this spare record, which lets them be counted without
    // touching the stored ones. Three good rows give a result of 3, with records 0 and 1 filled.
    UI_REL_HELP dropped{};
    int32_t dropped_expiry = 0;
    while (ZRnextget() != 0) {
        const bool kept = rows < static_cast<int32_t>(kRecords);
        UI_REL_HELP &record = kept ? records[rows] : dropped;
        int32_t &expiry = kept ? expiry_seconds[rows] : dropped_expiry;
        // A row that cannot be read is not counted, so the next row goes into the same slot.
        if (!read_row(description_targets(record, expiry, level.extra)))
            continue;
        // Trimming leaves nothing of a name made of blanks; one blank is put back so that it does
        // not come out empty.
        if (blank_empty) {
            for (char *name : {record.table_name, record.table_owner})
                if (name[0] == '\0')
                    std::strcpy(name, " ");
        }
        // The query does not select alter_date, so the creation date takes its place.
        fe::catalog::copy_field(record.alter_date, record.create_date);
        ++rows;
    }
    ZRflush(nullptr, 0);
    // The error is asked for after the loop has ended, so a failure while rows were being fetched
    // also turns the count into -1.
    error = fe::catalog::error_number();
    return error != 0 ? -1 : rows;
}

// The physical query: row i into record i, further rows ignored.
int32_t read_physical(const LevelQueries &level, std::initializer_list<const char *> values, int32_t stored)
{
    if (const int32_t error = fe::catalog::open_repeat_query(level.physical, values); error != 0)
        return error;
    int32_t row = 0;
    while (ZRnextget() != 0) {
        // The first test keeps rows past `stored` from being read at all, so no record is touched
        // that the description query did not fill. A row that fails leaves `row` where it is.
        if (row < stored && read_row(physical_targets(records[row], level.extra)))
            ++row;
    }
    ZRflush(nullptr, 0);
    return fe::catalog::error_number();
}

// The expiry text of a record from its seconds; nothing is asked for 0.
void expiry_text(UI_REL_HELP &record, int32_t seconds)
{
    using fe::catalog::integer_variable;
    using fe::catalog::text_variable;
    // The records outlive the call, so the text is cleared first; for seconds below 1 the empty
    // text is the result.
    record.expire_date[0] = '\0';
    if (seconds < 1)
        return;
    char *date = record.expire_date;
    const int32_t size = FE_DATE_TEXT_SIZE - 1;
    // The day and the time of day are made separately from the same seconds and joined with a
    // blank, which is why the value is passed twice.
    fe::catalog::select_one({"select date_gmt(date(_date(", ") +(' ' +_time(", "))))"},
                            {integer_variable(seconds), integer_variable(seconds)}, {text_variable(date, size)});
    float years = 0;
    const fe::catalog::HostVariable years_target{ZR_HT_FLOAT, sizeof years, &years};
    fe::catalog::select_one({"select interval('yr', date(", ") -'1-1-1970')"}, {text_variable(date)},
                            {years_target});
    // Positive seconds cannot lie before 1970, so a negative interval means the year was taken in
    // the wrong century. A date read as 1930 gives about -40 and is moved to 2030.
    if (years < 0.0f) {
        // `date` is both the input and the target of this query, so the input is copied first.
        const std::string before(date);
        fe::catalog::select_one({"select date_gmt(date(", ") +'100 yrs')"}, {text_variable(before.c_str())},
                                {text_variable(date, size)});
    }
    fe::catalog::trim_trailing(date);
}

}  // namespace

// A result of 0 does not mean that a table was found: it also covers an unknown table, a null name
// and an absent run time. The caller has to test *description, which is null in those cases.
extern "C" int32_t ZRUIrel_help(const char *table, const char *owner, UI_REL_HELP **description)
{
    if (description == nullptr)
        return 0;
    *description = nullptr;
    if (!fe::run_time_loaded() || table == nullptr)
        return 0;
    // Queries below "00800" do not select these fields. Without the reset, values from an earlier
    // call would remain in the record.
    for (UI_REL_HELP &record : records) {
        record.table_pagesize = kDefaultPageSize;
        record.table_relversion = 0;
        record.table_reltotwid = 0;
        record.table_reltcpri = 0;
    }
    const UI_DBDATA &session = *ZRUIdbdata();
    // Levels are compared as text, which agrees with their numeric order because they are
    // zero-padded to one width: "00604" < "00605" < "00800". Below "00605", any level but "00604"
    // itself keeps the old queries.
    const std::string level(session.ui_catalog_level);
    fe::catalog::ResolvedTable resolved;
    const LevelQueries *queries = &kOldLevel;
    bool by_resolved_name = false;
    if (level >= "00605") {
        queries = level >= "00800" ? &kLevel800 : &kLevel605;
        by_resolved_name = true;
        // A successful call leaves the table and owner to search for in `resolved`, and both
        // queries of the newer levels take their values from there.
        if (!resolved.found(table, owner))
            return 0;   // not found: no description
    } else if (level == "00604") {
        queries = &kLevel604;
    }
    int32_t error = 0;
    // The values must fit the chosen query: the resolved queries take a name and an owner, the
    // older ones a name and three owners. In the older case the `owner` argument plays no part.
    const int32_t count = by_resolved_name
                        ? read_descriptions(*queries, {resolved.table, resolved.owner}, true, error)
                        : read_descriptions(*queries, {table, session.ui_user, session.ui_dba, session.ui_system_owner},
                                            false, error);
    // At level "00604" a failure is reported as 1 in place of the error number.
    if (count < 0)
        return queries == &kLevel604 ? 1 : error;
    // A resolved name and owner should match one table, so a second row ends the call with 1 and
    // no description. For the older queries two rows are normal and are settled below.
    if (by_resolved_name && count > 1)
        return 1;
    const int32_t stored = std::min<int32_t>(count, static_cast<int32_t>(kRecords));
    // This runs before the choice between the rows, so it fills every stored record; `stored` is
    // also the limit for the index it writes to.
    if (ZRUIdct_use_zrtables() == 0 && stored > 0) {
        error = by_resolved_name
                    ? read_physical(*queries, {resolved.table, resolved.owner}, stored)
                    : read_physical(*queries, {table, session.ui_user, session.ui_dba, session.ui_system_owner},
                                    stored);
        if (error != 0)
            return queries == &kLevel604 ? 1 : error;
    }
    // The first row stands unless the second is the user's. With the DBA's table in row 0 and the
    // user's in row 1 this becomes 1; with a single row it stays 0.
    std::size_t chosen = 0;
    if (stored == 2 && std::strcmp(records[1].table_owner, session.ui_user) == 0)
        chosen = 1;
    else if (stored < 1)
        return 0;
    // The conversion takes up to three server queries, so it is done for the chosen record alone.
    expiry_text(records[chosen], expiry_seconds[chosen]);
    *description = &records[chosen];
    return 0;
}
