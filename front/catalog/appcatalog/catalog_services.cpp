// The manager's catalog services: components found by name and read by
// application, record-type members read and written, record types built
// from forms and tables, objects found by class and name, free form names,
// link arguments, dependency lists and numbers parsed from texts.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/appcatalog/appcatalog.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/objects.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_names.h"
#include "fe_start.h"
#include "fe_tables.h"
#include "portlayer/cm.h"
#include "portlayer/cv.h"

namespace fe::appcatalog {
namespace {

// Each id pairs with a single statement text below. A query with an extra condition, such as the
// read of one component beside the read of them all, has an id of its own instead of sharing one.
constexpr RepeatQuery kFramesFirst{"iamoid1", 29121, 4410};
constexpr RepeatQuery kClasses{"iamoid2", 29122, 19873};
constexpr RepeatQuery kReadComponents{"iamcread1", 29123, 2756};
constexpr RepeatQuery kReadComponent{"iamcread2", 29124, 31008};
constexpr RepeatQuery kReadMembers{"iamratt1", 29125, 12001};
constexpr RepeatQuery kInsertMember{"iamratt2", 29126, 6640};
constexpr RepeatQuery kUpdateMember{"iamratt3", 29127, 27315};
constexpr RepeatQuery kDeleteMember{"iamratt4", 29128, 9150};
constexpr RepeatQuery kClearMembers{"iamratt5", 29129, 20484};
constexpr RepeatQuery kRecordDeps{"iamdpad3", 29130, 14626};
constexpr RepeatQuery kFindObject{"iamfutil1", 29131, 3377};
constexpr RepeatQuery kFormNames{"iamfutil2", 29132, 25590};

// Copies a text under the record's tag, noting a failure in the status word.
char *copied(OO_OBJECT *record, const char *text)
{
    // A failed copy yields a null pointer and sets zramStatus. The callers in this file store the
    // result unchecked, so the status word is the only trace a failed name or remark leaves.
    char *copy = zrooStrAlloc(record, text);
    if (copy == nullptr)
        zramStatus = E_AC0018_NO_TEXT_MEMORY;
    return copy;
}

// The user's or DBA's name text when the name equals it, else a copy.
char *shared_name(OO_OBJECT *record, const char *name)
{
    // A match hands out the session's own text and not a copy, which saves an allocation for the
    // usual owners. Such a pointer doesn't belong to the record's tag, so code that holds the
    // record must neither change nor free the text. The user name is tried before the DBA name.
    if (std::strcmp(name, user_name()) == 0)
        return const_cast<char *>(user_name());
    if (std::strcmp(name, dba_name()) == 0)
        return const_cast<char *>(dba_name());
    return copied(record, name);
}

// One dependency row reduced to what the builders need: the form's or table's name, its owner, and
// the dependency type that selects the builder.
struct RecordDep {
    std::string name, owner;
    int32_t deptype = 0;
};

// Allocates a temporary record type under the caller's tag, with the kind ("form", "table field"
// or "table") as its short remark. Gives null when the class isn't found or memory runs out, and
// callers test for that before they add the record to their list.
AM_RECORD_TYPE *new_record(FE_TAG tag, const std::string &name, const char *kind)
{
    OO_CLASS *cls = OOpclass(AM_RECORD);
    auto *record = reinterpret_cast<AM_RECORD_TYPE *>(
        cls != nullptr ? zrooMemAlloc(cls, OO_NEW_TEMPORARY, tag, sizeof(AM_RECORD_TYPE)) : nullptr);
    if (record == nullptr)
        return nullptr;
    record->component.header.name = copied(&record->component.header, name.c_str());
    record->component.header.short_remark = copied(&record->component.header, kind);
    return record;
}

// Appends a member at the end of the record type's list.
bool add_member(AM_RECORD_TYPE *record, FE_TAG tag, const std::string &name, int32_t type, int32_t length,
                int32_t scale, const char *type_name)
{
    // The class lookup and the allocation share one failure path: without the class nothing is
    // allocated, and false tells the caller that the list is unchanged.
    OO_CLASS *cls = OOpclass(AM_MEMBER_CLASS);
    auto *m = reinterpret_cast<AM_MEMBER *>(cls != nullptr ? zrooMemAlloc(cls, OO_NEW_TEMPORARY, tag, sizeof(AM_MEMBER))
                                                           : nullptr);
    if (m == nullptr)
        return false;
    m->header.name = copied(&m->header, name.c_str());
    // Ties the member to the record through the record's id, the same link ZRAMraReadAtts fills
    // from class_id.
    m->record_type = record->component.header.id;
    m->adf_type = type;
    m->adf_length = length;
    m->adf_scale = scale;
    m->type_name = copied(&m->header, type_name);
    // Walks the next pointers to the null at the end and stores the member there, so an empty list
    // needs no special case and the members keep the order in which they were added.
    // ZRAMraReadAtts prepends instead, since its rows come in descending order.
    AM_MEMBER **at = &record->members;
    while (*at != nullptr)
        at = &(*at)->next;
    *at = m;
    return true;
}

// A copy of one form field's row. The name is a std::string because the routine that reads the
// fields passes a pointer to a local buffer that is gone after the callback.
struct FieldRow {
    std::string name;
    int32_t datatype, length, precision, type, subseq;
};

// Has the AM_FIELD_ROUTINE shape that ZRAMffFormFields calls; the untyped argument is the vector
// to fill. It returns 0 each time, since any other value would stop the read before the last
// field.
int32_t collect_field(void *list, const char *name, int32_t datatype, int32_t length, int32_t precision,
                      int32_t type, int32_t subseq)
{
    static_cast<std::vector<FieldRow> *>(list)->push_back({name, datatype, length, precision, type, subseq});
    return 0;
}

// The record type of a form, and one for each of its table fields.
void form_records(const RecordDep &dep, FE_TAG tag, std::vector<AM_RECORD_TYPE *> &out)
{
    char date[26];
    int32_t form = 0;
    // An ambiguous name comes back as success with id -1, so the test on the id is needed besides
    // the one on the result. In either case the form adds no record type.
    if (ZRAMofObjectFind(AM_FORM, dep.name.c_str(), date, &form) != 0 || form <= 0)
        return;
    std::vector<FieldRow> fields;
    // All field rows are gathered before any record is built, so the field query is finished by
    // the time the objects are allocated.
    ZRAMffFormFields(dep.name.c_str(), form, &fields, collect_field);
    AM_RECORD_TYPE *record = new_record(tag, dep.name, "form");
    if (record == nullptr)
        return;
    out.push_back(record);
    AM_RECORD_TYPE *table = nullptr;
    // Type 0 is a plain field of the form, type 1 opens a table field, and type 2 is a column that
    // goes to the table field opened last. This relies on the flsubseq order of the rows: a column
    // read before its table field finds no record and is dropped.
    for (const FieldRow &f : fields) {
        if (f.type == 0) {
            add_member(record, tag, f.name, f.datatype, f.length, f.precision, "");
        } else if (f.type == 1) {
            // For the table field "items" of the form "orders", the nested record is named
            // "orders.items". The form's record gets a member "items" whose type name is
            // "orders.items", and that text is what connects the two.
            const std::string nested = dep.name + "." + f.name;
            // A failed allocation leaves table null, so the columns that follow are skipped and
            // don't land in the previous table field's record.
            table = new_record(tag, nested, "table field");
            if (table != nullptr) {
                out.push_back(table);
                add_member(record, tag, f.name, OO_DT_LONG_REMARK, 0, 0, nested.c_str());
            }
        } else if (f.type == 2 && table != nullptr) {
            add_member(table, tag, f.name, f.datatype, f.length, f.precision, "");
        }
    }
}

// The record type of a table: one member per column.
void table_record(const RecordDep &dep, FE_TAG tag, std::vector<AM_RECORD_TYPE *> &out)
{
    // The owner becomes part of the record's name only when there is one: "sales.parts" with the
    // owner "sales", plain "parts" without.
    const std::string name = dep.owner.empty() ? dep.name : dep.owner + "." + dep.name;
    AM_RECORD_TYPE *record = new_record(tag, name, "table");
    if (record == nullptr)
        return;
    // The record joins the list before the columns are opened, so a table whose columns can't be
    // read still appears, with an empty member list.
    out.push_back(record);
    FEATT_CURSOR cursor{};
    if (FEatt_open(&cursor, dep.name.c_str(), dep.owner.empty() ? nullptr : dep.owner.c_str()) != 0)
        return;
    FE_ATT_INFO column{};
    while (FEatt_fetch(&cursor, &column) == 0) {
        // FEatt_dbdata turns the column description into a data value, from which the member takes
        // its type, length and scale. The value is fresh for each column, so nothing carries over
        // from the one before.
        DB_DATA_VALUE value{};
        FEatt_dbdata(&column, &value);
        add_member(record, tag, folded_name(column.ai_column), value.db_datatype, value.db_length, value.db_prec,
                   column.ai_datatype_name);
    }
    FEatt_close(&cursor);
}

}  // namespace
}  // namespace fe::appcatalog

using namespace fe::appcatalog;

extern "C" {

// Finds one component of the application by folded name and class, and returns its object id. A
// result of 0 stands for no match as well as for a failed query or an unloaded run time; callers
// that must tell these apart ask FEinqerr afterwards, as ZRAMoiObjectId does. class_out is written
// only on a match.
int32_t ZRAMclComponentLookup(int32_t appl, const char *name, int32_t *class_out, int32_t c1, int32_t c2,
                              int32_t c3, int32_t c4, int32_t c5, int32_t c6)
{
    if (!fe::run_time_loaded())
        return 0;
    const std::string folded = folded_name(name);
    // AM_FRAMES as the first class asks for a whole range: the classes from AM_FRAMES to AM_FRAMES
    // + 99 without AM_VZK_NAME, or any class listed in c1 to c6. Since the list is joined by "or",
    // a caller can still bring the excluded class in by naming it there.
    if (c1 == AM_FRAMES) {
        const int32_t last = AM_FRAMES + 99, excluded = AM_VZK_NAME;
        run_repeat(kFramesFirst,
                   {{"select distinct obj.object_id, object_class from zr_kzpobjects app, zr_objects obj where "
                     "object_name=",
                     string_value(folded.c_str())},
                    {"and((object_class>=", integer_value(c1)},
                    {"and object_class<=", integer_value(last)},
                    {"and object_class<>", integer_value(excluded)},
                    {")or object_class in(", integer_value(c1)},
                    {", ", integer_value(c2)},
                    {", ", integer_value(c3)},
                    {", ", integer_value(c4)},
                    {", ", integer_value(c5)},
                    {", ", integer_value(c6)},
                    {"))and obj.object_id=app.object_id and applid=", integer_value(appl)},
                    {""}},
                   Ending::rows);
    } else {
        // Any other first class is matched by the list alone. The statement has six class slots
        // whatever the caller needs, and callers fill the spare ones with 0.
        run_repeat(kClasses,
                   {{"select distinct obj.object_id, object_class from zr_kzpobjects app, zr_objects obj where "
                     "object_name=",
                     string_value(folded.c_str())},
                    {"and object_class in(", integer_value(c1)},
                    {", ", integer_value(c2)},
                    {", ", integer_value(c3)},
                    {", ", integer_value(c4)},
                    {", ", integer_value(c5)},
                    {", ", integer_value(c6)},
                    {")and obj.object_id=app.object_id and applid=", integer_value(appl)},
                    {""}},
                   Ending::rows);
    }
    int32_t id = 0, found_class = 0;
    // Only the first row counts. The query has no order, so when several components match, which
    // of them is returned isn't determined.
    const bool row = ZRnextget() != 0 && get_integer(id) && get_integer(found_class);
    // The loop is ended before the result is tested, so the retrieve is closed on the paths with
    // and without a row.
    end_rows(row);
    if (!row)
        return 0;
    if (class_out != nullptr)
        *class_out = found_class;
    return id;
}

// Widens the wanted class to the group it shares names with, then looks the name up. id and
// class_out are written only on success, and class_out gives the class really found, which can
// differ from class_id: a request for AM_PROC4GL may return an AM_PROCDB.
int32_t ZRAMoiObjectId(const char *name, int32_t class_id, int32_t appl, int32_t *id, int32_t *class_out)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    const std::string folded = folded_name(name);
    int32_t found = 0, found_class = 0;
    // An application is looked up in zr_objects directly, because the component lookup joins on an
    // application's id. The appl argument plays no part here.
    if (class_id == AM_APPL_CLASS) {
        run_sql({{"select object_id, object_class from zr_objects where object_name=", string_value(folded.c_str())},
                 {"and object_class=", integer_value(class_id)},
                 {""}},
                Ending::singleton);
        if (ZRnextget() != 0 && get_integer(found))
            get_integer(found_class);
        ZRsqFlush(nullptr, 0);
    } else if (class_id == AM_PROC4GL) {
        found = ZRAMclComponentLookup(appl, folded.c_str(), &found_class, AM_PROC3GL, AM_PROC4GL, AM_PROCDB,
                                      AM_UNPROC, 0, 0);
    } else if (class_id == AM_GLOBAL || class_id == AM_CONSTANT) {
        // Globals and constants are searched together, so asking for either one also finds the
        // other.
        found = ZRAMclComponentLookup(appl, folded.c_str(), &found_class, AM_GLOBAL, AM_CONSTANT, 0, 0, 0, 0);
    } else if (class_id == AM_FRAME4GL) {
        found = ZRAMclComponentLookup(appl, folded.c_str(), &found_class, AM_FRAMES, 0, 0, 0, 0, 0);
    } else {
        found = ZRAMclComponentLookup(appl, folded.c_str(), &found_class, class_id, 0, 0, 0, 0, 0);
    }
    // The error is tested before the id, since a failed query also leaves found at 0 and would
    // otherwise be reported as a missing component.
    if (FEinqerr() != 0)
        return E_AC0002_CATALOG_STATEMENT;
    if (found == 0)
        return E_AC001A_NO_COMPONENT;
    *id = found;
    *class_out = found_class;
    return 0;
}

// Calls the routine once per component row, ordered by name and then by id. An object of -1 reads
// the whole application, any other value that one component. The row is a local of the loop, so a
// routine that wants to keep data must copy it.
int32_t ZRAMcrComponentsRead(int32_t appl, int32_t object, AM_COMPROW_ROUTINE routine, intptr_t argument)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    // The order of these columns is the order of the get calls in the loop below; a column added
    // or moved here must be added or moved there too. The text ends in "applid=" so that both
    // statements can append the application's id.
    const char *columns =
        "select zr_objects.object_id, object_class, object_name, object_owner, short_remark, create_date, "
        "alter_date, last_altered_by, kzp_source, kzp_symbol, retadf_type, rettype, retlength, retscale, "
        "kzp_version, kzp_arg1, kzp_arg2, kzp_arg3, kzp_arg4, kzp_arg5, kzp_arg6, kzp_flags, applid from "
        "zr_objects, zr_kzpobjects where zr_objects.object_id=zr_kzpobjects.object_id and applid=";
    if (object == -1)
        run_repeat(kReadComponents,
                   {{columns, integer_value(appl)}, {"order by object_name, zr_objects.object_id"}}, Ending::rows);
    else
        run_repeat(kReadComponent,
                   {{columns, integer_value(appl)},
                    {"and zr_kzpobjects.object_id=", integer_value(object)},
                    {"order by object_name, zr_objects.object_id"}},
                   Ending::rows);
    while (ZRnextget() != 0) {
        AM_COMPROW row{};
        get_integer(row.object_id);
        get_integer(row.object_class);
        get_text(row.object_name, AM_NAME_SIZE);
        get_text(row.object_owner, AM_NAME_SIZE);
        get_text(row.short_remark, 60);
        get_text(row.create_date, 25);
        get_text(row.alter_date, 25);
        get_text(row.last_altered_by, AM_NAME_SIZE);
        get_text(row.kzp_source, 180);
        get_text(row.kzp_symbol, AM_NAME_SIZE);
        get_integer(row.retadf_type);
        get_text(row.rettype, AM_NAME_SIZE);
        get_integer(row.retlength);
        get_integer(row.retscale);
        get_integer(row.kzp_version);
        // Reads kzp_arg1 to kzp_arg6 in turn, which works because the six columns stand side by
        // side in the select list.
        for (char *arg : row.kzp_arg)
            get_text(arg, 48);
        if (!get_integer(row.kzp_flags))
            row.kzp_flags = 0;
        get_integer(row.applid);
        // A nonzero result from the routine stops the read: the retrieve is broken off and the
        // value is handed to the caller as it is, in the place where a catalog error would
        // otherwise be returned.
        if (const int32_t result = routine(&row, argument); result != 0) {
            ZRbreak();
            return result;
        }
    }
    ZRflush(nullptr, 0);
    return FEinqerr();
}

// Replaces the record type's member list with the rows in the catalog. The record is noted through
// members_read first, even when the run time isn't loaded and nothing is read.
int32_t ZRAMraReadAtts(AM_RECORD_TYPE *record)
{
    members_read(record);
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    OO_CLASS *cls = OOpclass(AM_MEMBER_CLASS);
    const int32_t id = record->component.header.id;
    run_repeat(kReadMembers,
               {{"select r.class_id, o.object_id, o.object_name, r.type_name, r.adf_length, r.adf_type, r.adf_scale, "
                 "o.object_owner, o.short_remark, o.create_date, o.alter_date, o.last_altered_by from zr_objects o, "
                 "zr_kzpclasses r where r.class_id=",
                 integer_value(id)},
                {"and o.object_id=r.catt_id order by o.object_name DESC"}},
               Ending::rows);
    // The old list is dropped only after the query has been sent; the members themselves aren't
    // freed, and those still in the object table are found again by id below.
    record->members = nullptr;
    // New members are allocated under the record's own tag, so they share its storage lifetime.
    const FE_TAG tag = fe::objects::tag_of(record->component.header);
    while (ZRnextget() != 0) {
        int32_t class_id = 0, member_id = 0, length = 0, type = 0, scale = 0;
        char name[AM_NAME_SIZE + 1] = "", type_name[AM_NAME_SIZE + 1] = "", owner[AM_NAME_SIZE + 1] = "";
        char remark[61] = "", created[26] = "", altered[26] = "", altered_by[AM_NAME_SIZE + 1] = "";
        get_integer(class_id);
        get_integer(member_id);
        get_text(name, AM_NAME_SIZE);
        get_text(type_name, AM_NAME_SIZE);
        get_integer(length);
        get_integer(type);
        get_integer(scale);
        get_text(owner, AM_NAME_SIZE);
        get_text(remark, 60);
        get_text(created, 25);
        get_text(altered, 25);
        get_text(altered_by, AM_NAME_SIZE);
        AM_MEMBER *m = nullptr;
        // A member already in the object table is refilled in place, which keeps pointers to it
        // valid and avoids a second object with the same id. Only a member not found there is
        // allocated, and marked persistent because it has a catalog row.
        if (const int32_t slot = OOhash(member_id, nullptr); slot != 0) {
            m = reinterpret_cast<AM_MEMBER *>(zrOOtable[slot]);
            m->header.flags |= OO_ROW;
        } else {
            m = cls != nullptr ? reinterpret_cast<AM_MEMBER *>(zrooMemAlloc(cls, member_id, tag, sizeof(AM_MEMBER)))
                               : nullptr;
            if (m == nullptr)
                ZRUGbmaBadMemoryAllocation("ZRAMraReadAtts()");
            m->header.flags |= OO_PERSISTENT | OO_ROW;
        }
        m->header.name = copied(&m->header, name);
        m->header.owner = shared_name(&m->header, owner);
        m->header.short_remark = copied(&m->header, remark);
        m->header.create_date = copied(&m->header, created);
        m->header.alter_date = copied(&m->header, altered);
        m->record_type = class_id;
        m->type_name = copied(&m->header, type_name);
        m->adf_length = length;
        m->adf_type = type;
        m->adf_scale = scale;
        // Each row goes to the front while the query sorts names in descending order, so the
        // finished list ascends: rows "c", "b", "a" end as a, b, c. Changing either the sort or
        // the prepending alone would reverse the list.
        m->next = record->members;
        record->members = m;
    }
    ZRflush(nullptr, 0);
    return FEinqerr();
}

// Writes the member's row in zr_kzpclasses, which holds its place in the record and its data type.
// Its name, owner and dates come from zr_objects, as the join in ZRAMraReadAtts shows, and aren't
// written here.
int32_t ZRAMaiAttInsert(int32_t member, int32_t appl, int32_t record, const AM_MEMBER *a)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    // The write scope lasts until the function returns, so it covers the statement and the error
    // inquiry. It is opened after the run time check, so an early return never enters it.
    fe::catalog::CatalogWriteScope write;
    run_repeat(kInsertMember,
               {{"insert into zr_kzpclasses(appl_id, class_id, catt_id, class_order, adf_type, type_name, adf_length, "
                 "adf_scale)values(",
                 integer_value(appl)},
                {", ", integer_value(record)},
                {", ", integer_value(member)},
                {", 0, ", integer_value(a->adf_type)},
                {", ", string_value(a->type_name)},
                {", ", integer_value(a->adf_length)},
                {", ", integer_value(a->adf_scale)},
                {")"}},
               Ending::no_rows);
    return FEinqerr();
}

// Changes the type, type name, length and scale of the row keyed by application, record and
// member. A key that matches no row changes nothing.
int32_t ZRAMauAttUpdate(int32_t member, int32_t appl, int32_t record, const AM_MEMBER *a)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    fe::catalog::CatalogWriteScope write;
    run_repeat(kUpdateMember,
               {{"update zr_kzpclasses set class_order=0, adf_type=", integer_value(a->adf_type)},
                {", type_name=", string_value(a->type_name)},
                {", adf_length=", integer_value(a->adf_length)},
                {", adf_scale=", integer_value(a->adf_scale)},
                {"where appl_id=", integer_value(appl)},
                {"and class_id=", integer_value(record)},
                {"and catt_id=", integer_value(member)},
                {""}},
               Ending::no_rows);
    return FEinqerr();
}

// Deletes by the member's id alone, with no condition on application or record, so every row that
// carries this catt_id goes.
int32_t ZRAMadAttDelete(int32_t member)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    fe::catalog::CatalogWriteScope write;
    run_repeat(kDeleteMember, {{"delete from zr_kzpclasses r where r.catt_id=", integer_value(member)}, {""}},
               Ending::no_rows);
    return FEinqerr();
}

// Empties the record type by deleting all rows with its class_id. The members' rows in zr_objects
// aren't touched.
int32_t ZRAMacAttClear(int32_t record)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    fe::catalog::CatalogWriteScope write;
    run_repeat(kClearMembers, {{"delete from zr_kzpclasses r where r.class_id=", integer_value(record)}, {""}},
               Ending::no_rows);
    return FEinqerr();
}

// Builds temporary record types for the forms and tables on which the application's record types
// depend, and returns them as a chain with its length in count. A null result with error 0 means
// there was nothing to build. A list can also come back with error set, so callers should look at
// both.
AM_RECORD_TYPE *ZRAMrbRecordsBuild(int32_t appl, FE_TAG tag, int32_t *count, int32_t *error)
{
    *count = 0;
    *error = 0;
    if (!fe::run_time_loaded()) {
        *error = E_AC0002_CATALOG_STATEMENT;
        return nullptr;
    }
    const int32_t record_class = AM_RECORD;
    run_repeat(kRecordDeps,
               {{"select distinct d.kzpdef_name, d.kzpdef_owner, d.object_class, d.kzpdef_deptype, d.kzp_deporder "
                 "from zr_kzpdependencies d where d.object_class=",
                 integer_value(record_class)},
                {"and d.kzpdef_applid=", integer_value(appl)},
                {""}},
               Ending::rows);
    // The dependencies are read to the end and the retrieve is flushed before anything is built,
    // because the builders run queries of their own.
    std::vector<RecordDep> deps;
    while (ZRnextget() != 0) {
        char name[AM_NAME_SIZE + 1] = "", owner[AM_NAME_SIZE + 1] = "";
        int32_t class_id = 0, deptype = 0, order = 0;
        get_text(name, AM_NAME_SIZE);
        get_text(owner, AM_NAME_SIZE);
        get_integer(class_id);
        get_integer(deptype);
        get_integer(order);
        deps.push_back({name, owner, deptype});
    }
    ZRflush(nullptr, 0);
    if ((*error = FEinqerr()) != 0)
        return nullptr;
    std::vector<AM_RECORD_TYPE *> built;
    for (const RecordDep &dep : deps) {
        // Dependencies of other types are passed over without an error.
        if (dep.deptype == AM_DEP_FORMREC)
            form_records(dep, tag, built);
        else if (dep.deptype == AM_DEP_TABLE)
            table_record(dep, tag, built);
    }
    // Chains the records in build order, each form directly followed by its table fields.
    // Comparing i + 1 with the size keeps the empty case right, where size() - 1 would wrap around
    // to a huge unsigned number.
    for (std::size_t i = 0; i + 1 < built.size(); ++i)
        built[i]->component.next = &built[i + 1]->component;
    *count = static_cast<int32_t>(built.size());
    *error = FEinqerr();
    return built.empty() ? nullptr : built.front();
}

// Picks one object among those of the same class and name but different owners: the user's first,
// then the DBA's, then a sole remaining one. The date buffer needs 26 bytes; date and id are
// cleared at the start, so they hold "" and 0 after a failure.
int32_t ZRAMofObjectFind(int32_t class_id, const char *name, char *date, int32_t *id)
{
    date[0] = '\0';
    *id = 0;
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    run_repeat(kFindObject,
               {{"select alter_date, create_date, object_owner, object_id from zr_objects where object_class=",
                 integer_value(class_id)},
                {"and object_name=", string_value(name)},
                {""}},
               Ending::rows);
    struct Row {
        std::string altered, created, owner;
        int32_t id;
    };
    std::vector<Row> rows;
    while (ZRnextget() != 0) {
        char altered[26] = "", created[26] = "", owner[AM_NAME_SIZE + 1] = "";
        int32_t object = 0;
        get_text(altered, 25);
        get_text(created, 25);
        get_text(owner, AM_NAME_SIZE);
        get_integer(object);
        rows.push_back({altered, created, owner, object});
    }
    ZRflush(nullptr, 0);
    if (FEinqerr() != 0)
        return E_AC0002_CATALOG_STATEMENT;
    if (rows.empty())
        return E_AC001A_NO_COMPONENT;
    const Row *chosen = nullptr;
    // The outer loop runs over the owners, not the rows, so the user's object wins even if the
    // DBA's row was read first.
    for (const char *owner : {user_name(), dba_name()}) {
        for (const Row &r : rows)
            if (r.owner == owner) {
                chosen = &r;
                break;
            }
        if (chosen != nullptr)
            break;
    }
    // With several rows and none owned by the user or the DBA, the choice is ambiguous: the id is
    // -1, the date stays empty and the result is still 0. Callers must therefore test for a
    // positive id, as form_records does.
    if (chosen == nullptr && rows.size() > 1) {
        *id = -1;
        return 0;
    }
    if (chosen == nullptr)
        chosen = &rows.front();
    *id = chosen->id;
    // An object without an alteration date gives its creation date instead.
    std::snprintf(date, 26, "%s", chosen->altered.empty() ? chosen->created.c_str() : chosen->altered.c_str());
    return 0;
}

// Passes each field of the form to the routine in flsubseq order. The form is found by id alone;
// the name argument is unused. A nonzero result from the routine ends the read early and counts as
// success, so 0 is returned.
int32_t ZRAMffFormFields(const char *, int32_t id, void *record, AM_FIELD_ROUTINE routine)
{
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    run_sql({{"select fldname, fldatatype, fllength, flprec, fltype, flsubseq from zr_fields where object_id=",
              integer_value(id)},
             {"order by flsubseq"}},
            Ending::rows);
    while (ZRnextget() != 0) {
        char name[AM_NAME_SIZE + 1] = "";
        int32_t datatype = 0, length = 0, precision = 0, type = 0, subseq = 0;
        get_text(name, AM_NAME_SIZE);
        get_integer(datatype);
        get_integer(length);
        get_integer(precision);
        get_integer(type);
        get_integer(subseq);
        if (routine(record, name, datatype, length, precision, type, subseq) != 0) {
            ZRbreak();
            return 0;
        }
    }
    ZRflush(nullptr, 0);
    return FEinqerr();
}

// Returns a form name that is free in the catalog, allocated under the tag: the base itself if
// possible, else the base with a zero-padded number. Null means bad arguments, a failed query, or
// no free number up to four digits. Nothing is reserved, so the name is free only as of the query.
char *ZRAMufUniqueFormName(const char *base, FE_TAG tag, int32_t digits)
{
    if (base == nullptr || digits < 1 || digits > 4 || !fe::run_time_loaded())
        return nullptr;
    for (int32_t width = digits; width <= 4; ++width) {
        std::string cut = base;
        // Shortens the base so that the digits still fit within AM_NAME_SIZE. This is redone for
        // each width, since a wider number leaves less room for the base.
        if (cut.size() > static_cast<std::size_t>(AM_NAME_SIZE - width))
            cut.resize(static_cast<std::size_t>(AM_NAME_SIZE - width));
        // Escaping can at most double the length, hence twice the size plus the terminator. The
        // text is then cut at its real end before the "%" is added; otherwise leftover null bytes
        // would stand between the two.
        std::string pattern(2 * cut.size() + 1, '\0');
        ZRUGewc_EscapeWildcard(cut.c_str(), pattern.data(), '\\');
        pattern.resize(std::strlen(pattern.c_str()));
        pattern += '%';
        const int32_t form = AM_FORM, formref = AM_FORMREF;
        run_repeat(kFormNames,
                   {{"select object_name from zr_objects where object_name like", string_value(pattern.c_str())},
                    {"escape '\\' and(object_class=", integer_value(form)},
                    {"or object_class=", integer_value(formref)},
                    {")order by object_name"}},
                   Ending::rows);
        bool base_taken = false;
        std::set<int32_t> used;
        while (ZRnextget() != 0) {
            char name[AM_NAME_SIZE + 1] = "";
            get_text(name, AM_NAME_SIZE);
            const std::string taken = name;
            if (taken.compare(0, cut.size(), cut) != 0)
                continue;
            const std::string rest = taken.substr(cut.size());
            // Only suffixes of exactly the current width count as used numbers. At width 2,
            // "order07" marks 7, while "order007" and "order_a" can't collide with a two-digit
            // name and are ignored.
            if (rest.empty())
                base_taken = true;
            else if (rest.size() == static_cast<std::size_t>(width) &&
                     rest.find_first_not_of("0123456789") == std::string::npos)
                used.insert(std::stoi(rest));
        }
        ZRflush(nullptr, 0);
        if (FEinqerr() != 0)
            return nullptr;
        // The bare base is offered only in the first round; later rounds are reached only when it
        // was taken and each number of the smaller width was in use.
        if (!base_taken && width == digits)
            return FEtsalloc(tag, cut.c_str());
        int32_t limit = 1;
        for (int32_t i = 0; i < width; ++i)
            limit *= 10;
        // With "order", "order00" and "order01" taken and digits 2, limit is 100, used holds 0 and
        // 1, and n stops at 2. The format becomes "%s%02d" and the result "order02". If all 100
        // were used, the next round would try three digits.
        for (int32_t n = 0; n < limit; ++n)
            if (used.count(n) == 0) {
                char format[32], name[AM_NAME_SIZE + 8];
                std::snprintf(format, sizeof format, "%%s%%0%dd", width);
                std::snprintf(name, sizeof name, format, cut.c_str(), n);
                return FEtsalloc(tag, name);
            }
    }
    return nullptr;
}

// Extracts the part of the component's kzp_arg6 after its first "@": "x@lib" gives "lib". Returns
// 1 with an empty text when there is no row, no "@" or no run time, so a failed query looks like a
// missing argument. The caller's buffer needs 49 bytes.
int32_t ZRAMlaLinkArg(int32_t appl, int32_t component, char *text)
{
    text[0] = '\0';
    if (!fe::run_time_loaded())
        return 1;
    run_sql({{"select kzp_arg6 from zr_kzpobjects where applid=", integer_value(appl)},
             {"and object_id=", integer_value(component)},
             {""}},
            Ending::singleton);
    char arg[49] = "";
    const bool row = ZRnextget() != 0 && get_text(arg, 48);
    ZRsqFlush(nullptr, 0);
    const char *at = row ? std::strchr(arg, '@') : nullptr;
    if (at == nullptr)
        return 1;
    std::snprintf(text, 49, "%s", at + 1);
    return 0;
}

// Adds the rows in list order and stops at the first error, which it returns. It doesn't take back
// rows added before that, so cleaning up after a failure is left to the caller.
int32_t ZRAMdaDepListAdd(const AM_DEPROW *list, int32_t count, int32_t appl, const AM_DEPENDENCY *component)
{
    for (int32_t i = 0; i < count; ++i) {
        const AM_DEPROW &d = list[i];
        // An AM_ILCODE dependency is recorded under its id written as decimal text, so id 4711
        // becomes "4711". The other classes use their name, with an empty text for a null one.
        const std::string name = d.class_id == AM_ILCODE ? std::to_string(d.id) : std::string(d.name ? d.name : "");
        if (const int32_t error =
                ZRAMdpaDepAdd(component, appl, name.c_str(), d.owner, d.class_id, d.deptype, d.linkname, d.order);
            error != 0)
            return error;
    }
    return 0;
}

int32_t ZRAMnpNumberParse(const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    // A text that starts with a digit is converted whole, so "45" gives 45. Otherwise the first
    // three characters are skipped as a prefix: "abc12" is converted from "12" and gives 12. A
    // shorter text without a leading digit points at its terminator, so the skip never runs past
    // the end.
    const char *from = (CM_AttrTab[static_cast<unsigned char>(text[0])] & CM_A_DIGIT) != 0
                           ? text
                           : (std::strlen(text) >= 3 ? text + 3 : text + std::strlen(text));
    // Starts at 0 because the conversion's status isn't looked at. The cast to unsigned char in
    // the test above keeps characters over 127 from indexing the attribute table with a negative
    // number.
    int32_t number = 0;
    CVal(from, &number);
    return number;
}

}  // extern "C"
