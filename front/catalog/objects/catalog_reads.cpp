// Single values and lookups the object system reads from the catalogs: the
// outcome check of every catalog statement, an object's alter date and
// long remark, the existence of its zr_objects row, and the lookup of an
// object by class and name, in which the user's own object is preferred
// to the DBA's.
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "embed_items.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_names.h"

namespace {

using namespace fe::objects;

constexpr RepeatQuery kAlterDate{"memory4", 28404, 23288};
constexpr RepeatQuery kLongRemark{"memory5", 28405, 13111};
constexpr RepeatQuery kExists{"ooisindb1", 28660, 23215};
constexpr const char *kObjects = "zr_objects";

// A text as an SQL string literal's characters: apostrophes doubled.
std::string escaped(const char *text)
{
    std::vector<char> out(2 * std::strlen(text != nullptr ? text : "") + 1);
    ZRUIea_escapos(text, out.data());
    return out.data();
}

// The classes whose names are kept per owner: every class outside 2002
// to 2298, and 2201.
bool named_per_owner(int32_t class_id) { return class_id < 2002 || class_id > 2298 || class_id == 2201; }

// The condition of the name lookup.
std::string name_condition(int32_t class_id, const char *name, const char *owner)
{
    const UI_DBDATA &session = *ZRUIdbdata();
    std::string condition = " object_name = '" + escaped(name) + "'";
    if (named_per_owner(class_id)) {
        condition += " AND ( object_owner='" + escaped(owner != nullptr ? owner : session.ui_user_folded) + "'";
        if (owner == nullptr && session.ui_is_dba == 0)
            condition += " OR object_owner='" + escaped(session.ui_dba_folded) + "'";
        condition += ")";
    }
    const int32_t hundred = class_id / 100 * 100;
    if (class_id == 2001 || class_id == 2201 || class_id == OO_OBJECT_CLASS || hundred == 100)
        condition += " AND object_class=" + std::to_string(class_id);
    else
        condition += " AND object_class>=" + std::to_string(hundred) +
                     " AND object_class<=" + std::to_string(hundred + 99);
    return condition;
}

// One row of the name lookup.
struct NamedRow {
    int32_t id = 0;
    char name[OO_NAME_SIZE + 1] = "";
    char owner[OO_NAME_SIZE + 1] = "";
};

// The next row read whole; false at the end of the rows.
bool next_named_row(NamedRow &row)
{
    while (ZRnextget() != 0) {
        bool read = get_integer(row.id);
        read = get_text(row.name, OO_NAME_SIZE) && read;
        read = get_text(row.owner, OO_NAME_SIZE) && read;
        if (read)
            return true;
    }
    return false;
}

}  // namespace

extern "C" {

int32_t zrooInqResult(const char *operation, const char *table)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    int32_t rows = fe::catalog::inquire_integer(ZR_ITEM_ROWCOUNT);
    int32_t error = fe::catalog::error_number();
    if (error != 0)
        err(E_OO0018_STATEMENT_FAILED, operation, table, &error);
    if (DDebug != 0)
        ZRUGmsg(ERget(E_OO0019_STATEMENT_TRACE), 0, 3, &rows, operation, table);
    return error;
}

int32_t OOalter_date(int32_t id, char *buffer)
{
    buffer[0] = '\0';
    OO_OBJECT *record = OOp(id);
    if (record == nullptr || !fe::run_time_loaded())
        return 0;
    run_repeat(kAlterDate, {{"select alter_date from zr_objects where object_id=", integer_value(id)}},
               Ending::singleton);
    if (ZRnextget() != 0)
        get_text(buffer, OO_DATE_SIZE);
    ZRsqFlush(nullptr, 0);
    if (zrooInqResult("Retrieve", kObjects) != 0)
        return 0;
    // The record keeps a copy: the caller's buffer need not live as long.
    record->alter_date = zrooStrAlloc(record, buffer);
    return id;
}

int32_t OOrd_seqText(int32_t id, char *buffer, const char *table, const char *column)
{
    buffer[0] = '\0';
    if (OOisTempId(id) != 0)
        return id;
    if (const int32_t slot = OOhash(id, nullptr); slot != 0 && (zrOOtable[slot]->flags & OO_ROW) == 0)
        return id;
    if (!fe::run_time_loaded())
        return 0;
    int32_t sequence = 0;
    if (table != nullptr && std::strcmp(table, _zr_longremarks) == 0) {
        run_repeat(kLongRemark,
                   {{"select remark_sequence, long_remark from zr_longremarks where object_id=", integer_value(id)}},
                   Ending::rows);
        while (ZRnextget() != 0) {
            const bool read = get_integer(sequence);
            if (get_text(buffer, OO_LONG_REMARK_SIZE) && read && sequence > 0)
                break;
        }
        ZRflush(nullptr, 0);
    } else {
        const std::string columns = std::string("encode_sequence, ") + (column != nullptr ? column : "");
        const std::string where = "object_id = " + std::to_string(id);
        void *buffers[] = {&sequence, buffer};
        if (ZRUIcao_catOpen(table, columns.c_str(), buffers, where.c_str(), nullptr) == 0) {
            while (ZRUIcaf_catFetch() == 0 && sequence <= 0) {
            }
            ZRUIcac_catClose();
        }
    }
    return zrooInqResult("Retrieve", table != nullptr ? table : "") != 0 ? 0 : id;
}

int32_t OOisInDb(int32_t id)
{
    if (!fe::run_time_loaded())
        return 0;
    run_repeat(kExists, {{"select object_id from zr_objects where object_id=", integer_value(id)}}, Ending::rows);
    int32_t found = 0;
    while (ZRnextget() != 0)
        if (get_integer(found)) {
            ZRbreak();
            return 1;
        }
    ZRflush(nullptr, 0);
    return 0;
}

// "withName": a1 the name, a2 the owner (null: the user, or the DBA).
OO_METHOD_ROUTINE(zrooCwithName)
{
    if (!fe::run_time_loaded())
        return 0;
    const std::string text = "select object_id, object_name, object_owner from zr_objects where " +
                             name_condition(self->id, pointer<const char>(a1), pointer<const char>(a2)) +
                             " order by object_name, object_owner";
    run_sql({{text.c_str()}}, Ending::rows);
    NamedRow first, second;
    bool more = next_named_row(first);
    int32_t chosen = more ? first.id : 0;
    if (more && ZRuserIndex == 1) {
        more = next_named_row(second);
        if (more && std::strcmp(second.name, first.name) == 0)
            chosen = second.id;
    }
    if (more)
        ZRbreak();
    else
        ZRflush(nullptr, 0);
    return chosen;
}

}  // extern "C"
