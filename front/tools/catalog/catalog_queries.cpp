// The queries that load a catalog list: the repeat query over zr_objects
// for a name pattern and an owner pattern, and the joined query of a tool
// that adds tables and a condition of its own. Both read the rows in name
// order and pass them through one RowSink.
#include <array>
#include <cstring>
#include <string>

#include <portlayer/st.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/repeat_queries.h"
#include "fe_catalog.h"
#include "fe_names.h"
#include "tools/catalog/catalog_list.h"

namespace {

using fe::catalog::HostVariable;
using fe::catalog::integer_variable;
using fe::catalog::text_variable;

// Both loaders turn the class of the list and `range` into class bounds, fetch one row at a time
// into an OO_CATROW, hand it to a RowSink and call the sink's finish once the query is closed.
// ZROOctObjLoad binds its values to a fixed query and reads the columns by position through the
// small get_ functions. ZROOcfd_catFormDynamic composes its query as text and has each fetch write
// straight into variables bound beforehand. In both, the order of the select list and the order of
// the reads or bindings must change together.
constexpr int kByAddress = 1;

// The five host variables go into the gaps between these six pieces: name pattern, low class, high
// class, owner pattern, DBA name. The twelve selected columns are in the order read_row reads
// them; the constant after alter_date holds the place of long_remark.
constexpr const char *kListPieces[] = {
    "select object_id, object_class, object_name, object_owner, object_env, is_current, short_remark, "
    "create_date, alter_date, '', alter_count, last_altered_by from zr_objects where object_name like",
    "and object_class>=",
    "and object_class<=",
    "and(object_owner like",
    "or object_owner=",
    ")order by object_name, object_owner",
};
constexpr fe::catalog::RepeatQuery kListQuery{"oocatlog1", 28529, 18011, kListPieces};

// The class bounds of a list: the class's hundred with `range`.
struct ClassRange {
    int32_t low;
    int32_t high;
};
// With a `range` of 0 both bounds are the class itself. Otherwise class 2034 gives 2034 - 34 =
// 2000 as low and 2099 as high. A catalog without a class counts as id 0.
ClassRange class_range(const OO_CATALOG &cat, int32_t range)
{
    const int32_t id = cat.cls != nullptr ? cat.cls->header.id : 0;
    if (range == 0)
        return {id, id};
    const int32_t low = id - id % 100;
    return {low, low + 99};
}

// A name pattern with the tools' wildcards as LIKE takes them.
std::string like_pattern(const char *pattern)
{
    std::string text = pattern != nullptr ? pattern : "";
    if (!text.empty()) {
        int32_t changed = 0;
        // The pattern is rewritten inside the string's own buffer; the string's size is not
        // adjusted afterwards, and `changed` is not looked at.
        ZRUGwildcard(text.data(), &changed);
    }
    return text;
}

// `width` leaves out the terminator, so `text` must have room for width + 1 bytes. The text is
// emptied before the read and terminated after it, whatever the read answers.
bool get_text(char *text, int32_t width)
{
    text[0] = '\0';
    const bool read = ZRgetdomio(nullptr, kByAddress, ZR_HT_CSTRING, width, text) != 0;
    text[width] = '\0';
    return read;
}

// Takes the next column of the current row; there is no column number, so the sequence of calls
// alone decides which column lands where.
bool get_integer(int32_t &value)
{
    return ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value) != 0;
}

// Deduces the array's size, so a field of 33 chars is read with width 32 and its terminator goes
// to index 32, the last one.
template <std::size_t N>
bool get_field(char (&field)[N])
{
    return get_text(field, static_cast<int32_t>(N - 1));
}

// One row of the repeat query; false when a column cannot be read.
bool read_row(OO_CATROW &row)
{
    row = OO_CATROW{};
    bool read = get_integer(row.id);
    // The read stands to the left of && so that it runs even after an earlier failure. With `read`
    // first, a failed column would skip the later calls, and the columns would no longer be taken
    // in step.
    read = get_integer(row.class_id) && read;
    read = get_field(row.name) && read;
    read = get_field(row.owner) && read;
    read = get_integer(row.env) && read;
    read = get_integer(row.is_current) && read;
    read = get_field(row.short_remark) && read;
    read = get_field(row.create_date) && read;
    read = get_field(row.alter_date) && read;
    read = get_field(row.long_remark) && read;
    read = get_integer(row.alter_count) && read;
    read = get_field(row.last_altered_by) && read;
    ZRSTtrmwhite(row.name);
    ZRSTtrmwhite(row.owner);
    return read;
}

// A text as an SQL string literal, its quotes doubled.
std::string literal(const char *text)
{
    const std::string value = text != nullptr ? text : "";
    // In the worst case each character is a quote and doubles, hence twice the size plus a
    // terminator. For o'neil that is 13 bytes, of which o''neil uses 7.
    std::string out(value.size() * 2 + 1, '\0');
    ZRUIea_escapos(value.c_str(), out.data());
    // Going through c_str() cuts the unused zero bytes off the end; otherwise they would stand
    // between the text and its closing quote.
    return "'" + std::string(out.c_str()) + "'";
}

}  // namespace

extern "C" void ZROOctObjLoad(OO_CATALOG *cat, int32_t range, const char *pattern, const char *owner_pattern,
                              const char *current, int32_t *row_number)
{
    if (!fe::run_time_loaded())
        return;
    std::string names = like_pattern(pattern);
    if (names.empty())
        names = "%";
    // A null or empty owner pattern matches every owner through "%". A given one goes to LIKE as
    // it stands, without the wildcard translation the name pattern gets, and rows of the DBA are
    // listed beside its matches.
    const bool pairs = owner_pattern != nullptr && owner_pattern[0] != '\0';
    const std::string owners = pairs ? owner_pattern : "%";
    const ClassRange bounds = class_range(*cat, range);
    const char *dba = ZRUIdbdata()->ui_dba_folded;
    if (fe::catalog::open_typed_repeat_query(kListQuery, {text_variable(names.c_str()), integer_variable(bounds.low),
                                                    integer_variable(bounds.high), text_variable(owners.c_str()),
                                                    text_variable(dba)})
        != 0)
        return;
    catlist::RowSink sink(*cat, pairs, true, current, row_number);
    while (ZRnextget() != 0) {
        OO_CATROW row;
        // A row with an unreadable column is left out, and the loop goes on with the next one.
        if (read_row(row))
            sink.add(row);
    }
    ZRflush(nullptr, 0);
    sink.finish();
}

// Answers the status of the open when that fails, before a sink exists, and 0 once the fetch loop
// has ended.
extern "C" int32_t ZROOcfd_catFormDynamic(OO_CATALOG *cat, int32_t range, const char *pattern,
                                          const char *current, const char *where, const char *tables,
                                          int32_t *row_number)
{
    OO_CATROW row{};
    // The column is fetched as a two-byte integer, while the row's own field is wider; the fetch
    // loop copies it over for each row.
    int16_t is_current = 0;
    // Same order as the select list passed to ZRUIrao_relOpen, where the environment comes before
    // the owner, unlike in the repeat query. The row's long remark, alter count and last alterer
    // are not bound and start out zeroed.
    std::array<DB_DATA_VALUE, 9> values{{
        {&row.id, sizeof row.id, DB_INT_TYPE, 0},
        {&row.class_id, sizeof row.class_id, DB_INT_TYPE, 0},
        {row.name, OO_NAME_SIZE, DB_CHA_TYPE, 0},
        {&row.env, sizeof row.env, DB_INT_TYPE, 0},
        {row.owner, OO_NAME_SIZE, DB_CHA_TYPE, 0},
        {&is_current, sizeof is_current, DB_INT_TYPE, 0},
        {row.short_remark, OO_SHORT_REMARK_SIZE, DB_CHA_TYPE, 0},
        {row.create_date, OO_DATE_SIZE, DB_CHA_TYPE, 0},
        {row.alter_date, OO_DATE_SIZE, DB_CHA_TYPE, 0},
    }};
    // ZRUIraf_relFetch takes no arguments and stores through these pointers, so `values`,
    // `addresses` and `row` must stay in place until the query is closed.
    std::array<DB_DATA_VALUE *, 9> addresses{};
    for (std::size_t i = 0; i < values.size(); ++i)
        addresses[i] = &values[i];

    std::string from = "zr_objects";
    if (tables != nullptr && tables[0] != '\0')
        from += std::string(", ") + tables;
    const ClassRange bounds = class_range(*cat, range);
    const UI_DBDATA *session = ZRUIdbdata();
    std::string condition =
        "zr_objects.object_name LIKE " + literal(pattern != nullptr ? like_pattern(pattern).c_str() : "%");
    // The parentheses keep an OR in the tool's condition from swallowing the tests around it: "a
    // OR b" becomes AND (a OR b) AND the class and owner bounds.
    if (where != nullptr && where[0] != '\0')
        condition += std::string(" AND (") + where + ")";
    // Only objects of the session's user or of the DBA are listed; this function takes no owner
    // pattern.
    condition += " AND zr_objects.object_class >= " + std::to_string(bounds.low) +
                 " AND zr_objects.object_class <= " + std::to_string(bounds.high) +
                 " AND (zr_objects.object_owner = " + literal(session->ui_user_folded) +
                 " OR zr_objects.object_owner = " + literal(session->ui_dba_folded) + ")";
    const int32_t status = ZRUIrao_relOpen(
        from.c_str(),
        "zr_objects.object_id, zr_objects.object_class, zr_objects.object_name, zr_objects.object_env, "
        "zr_objects.object_owner, zr_objects.is_current, zr_objects.short_remark, zr_objects.create_date, "
        "zr_objects.alter_date",
        addresses.data(), condition.c_str(), "zr_objects.object_name, zr_objects.object_owner",
        static_cast<int32_t>(values.size()), 1);
    if (status != 0)
        return status;
    catlist::RowSink sink(*cat, true, false, current, row_number);
    while (ZRUIraf_relFetch() == 0) {
        row.is_current = is_current;
        sink.add(row);
    }
    ZRUIrac_relClose();
    sink.finish();
    return 0;
}
