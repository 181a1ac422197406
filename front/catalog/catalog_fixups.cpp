// Fix-ups of catalog rows through update cursors, as generated code runs
// them: the names of class 2010 that still begin with the old "fid" prefix
// lose it, and dependency rows without an application id get that of their
// object's application. A cursor is closed before its routine returns, on
// every path, and before the transaction it runs in ends, since the
// server's commit and rollback close every cursor.
#include <cstring>
#include <optional>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_errors.h"

namespace {

using fe::catalog::HostVariables;
using fe::catalog::integer_variable;
using fe::catalog::Pieces;
using fe::catalog::text_variable;

// An update cursor: its name and the ids of its statements.
struct UpdateCursor {
    const char *name;
    int id1;
    int id2;
};

// Opens the cursor over the SELECT of pieces and values; the error number.
int32_t open_cursor(const UpdateCursor &cursor, Pieces pieces, HostVariables values)
{
    ZRsqInit(nullptr);
    ZRcsOpen(cursor.name, cursor.id1, cursor.id2);
    fe::catalog::write_statement(pieces, values);
    ZRcsQuery(cursor.name, cursor.id1, cursor.id2);
    return fe::catalog::error_number();
}

// What a fetch gave: a row in the targets, the end of the rows, or an
// error.
struct Fetched {
    bool row = false;
    int32_t error = 0;
};

Fetched fetch(const UpdateCursor &cursor, HostVariables targets)
{
    ZRsqInit(nullptr);
    if (ZRcsRetrieve(cursor.name, cursor.id1, cursor.id2) != 0) {
        for (const fe::catalog::HostVariable &target : targets)
            ZRcsGetio(target.indicator, 1, target.type, target.length, target.address);
        ZRcsERetrieve();
    }
    const bool ended = fe::catalog::inquire_integer(ZR_ITEM_ENDQUERY) != 0;
    const int32_t error = fe::catalog::error_number();
    return {!ended && error == 0, error};
}

// Updates the cursor's current row with the UPDATE of pieces and values
// (" where current of" and the cursor follow); the error number.
int32_t update_current(const UpdateCursor &cursor, Pieces pieces, HostVariables values)
{
    ZRsqInit(nullptr);
    fe::catalog::write_statement(pieces, values);
    ZRcsERplace(cursor.name, cursor.id1, cursor.id2);
    return fe::catalog::error_number();
}

void close_cursor(const UpdateCursor &cursor)
{
    ZRsqInit(nullptr);
    ZRcsClose(cursor.name, cursor.id1, cursor.id2);
}

// The error of a failed fix-up, taken before the cursor closes; 1 when the
// run time gives none.
int32_t failed(const UpdateCursor &cursor)
{
    const int32_t error = FEinqerr();
    close_cursor(cursor);
    return error != 0 ? error : 1;
}

// One catalog whose "fid" names lose their prefix.
struct FidNames {
    UpdateCursor cursor;
    const char *select;       // the 2010 follows
    const char *for_update;
    const char *update;       // the new name follows
};

constexpr FidNames kFidNames[] = {
    {{"cobj", 28473, 29559},
     "select object_name from zr_objects where object_name like 'fid%' and object_class=",
     "for update of object_name",
     "update zr_objects set object_name="},
    {{"cdep", 28474, 3190},
     "select kzpdef_name from zr_kzpdependencies where kzpdef_name like 'fid%' and object_class=",
     "for update of kzpdef_name",
     "update zr_kzpdependencies set kzpdef_name="},
};

constexpr std::size_t kFidLength = 3;
constexpr int32_t kNameLength = 32;

int32_t rename_fid_names(const FidNames &names)
{
    const int32_t fid_class = UI_FID_CLASS;
    if (open_cursor(names.cursor, {names.select, names.for_update}, {integer_variable(fid_class)}) != 0) {
        const int32_t error = FEinqerr();
        return error != 0 ? error : 1;
    }
    for (;;) {
        char name[kNameLength + 1] = "";
        const Fetched fetched = fetch(names.cursor, {text_variable(name, kNameLength)});
        if (fetched.error != 0)
            return failed(names.cursor);
        if (!fetched.row)
            break;
        fe::catalog::trim_trailing(name);
        const char *renamed = std::strlen(name) >= kFidLength ? name + kFidLength : "";
        if (update_current(names.cursor, {names.update}, {text_variable(renamed)}) != 0)
            return failed(names.cursor);
    }
    close_cursor(names.cursor);
    return 0;
}

constexpr UpdateCursor kMissingApplications{"cabfdepupd", 28475, 16117};

// Gives every dependency row without an application id that of its
// object's application, row by row: the error number, and the rows changed.
int32_t fill_row_by_row(int32_t &changed)
{
    const bool began = ZRUIinXaction() == 0;
    if (began)
        ZRUIbeginXaction();
    int32_t error = open_cursor(kMissingApplications,
                                {"select object_id, kzpdef_applid from zr_kzpdependencies where kzpdef_applid is "
                                 "null for update of kzpdef_applid"},
                                {});
    if (error == 0) {
        for (;;) {
            int32_t object = 0;
            int32_t missing = 0;
            short missing_null = 0;
            const Fetched fetched =
                fetch(kMissingApplications, {integer_variable(object), integer_variable(missing, &missing_null)});
            error = fetched.error;
            if (!fetched.row)
                break;
            int32_t application = 0;
            int32_t found = 0;
            const bool row = fe::catalog::select_one(
                {"select applid, object_id from zr_kzpobjects where zr_kzpobjects.object_id="},
                {integer_variable(object)}, {integer_variable(application), integer_variable(found)});
            if ((error = fe::catalog::error_number()) != 0)
                break;
            if (!row)
                continue;
            error = update_current(kMissingApplications, {"update zr_kzpdependencies set kzpdef_applid="},
                                   {integer_variable(application)});
            if (error != 0)
                break;
            ++changed;
        }
        close_cursor(kMissingApplications);
    }
    if (began) {
        if (error == 0)
            ZRUIendXaction();
        else
            ZRUIabortXaction();
    }
    return error;
}

}  // namespace

extern "C" {

int32_t ZRUIffuFidFixUp(void)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    const fe::catalog::CatalogWriteScope writing;
    for (const FidNames &names : kFidNames)
        if (const int32_t error = rename_fid_names(names); error != 0)
            return error;
    return 0;
}

int32_t ZRUIadaAddDepAppl(int32_t applid, int32_t verbose, int32_t write_enabled, int32_t *rows)
{
    if (rows != nullptr)
        *rows = 0;
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    int32_t missing = 0;
    fe::catalog::select_one({"select count(*)from zr_kzpdependencies where kzpdef_applid is null"}, {},
                            {integer_variable(missing)});
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    if (missing == 0)
        return 0;
    if (verbose != 0) {
        if (applid > 0)
            ZRUGerr(UI_ONE_APPLICATION, UG_ERR_ERROR, 0);
        ZRUGmsg(ERget(UI_FIXING_DEPENDENCIES), 0, 0);
    }
    std::optional<fe::catalog::CatalogWriteScope> writing;
    if (write_enabled == 0)
        writing.emplace();
    int32_t changed = 0;
    int32_t error = 0;
    if (applid > 0) {
        error = fe::catalog::send({"update zr_kzpdependencies set kzpdef_applid=",
                                   "where object_id in(select d.object_id from zr_kzpobjects o, zr_kzpdependencies d "
                                   "where o.object_id=d.object_id and o.applid=",
                                   "and kzpdef_applid is null)"},
                                  {integer_variable(applid), integer_variable(applid)});
        changed = FEinqrows();
    } else {
        error = fill_row_by_row(changed);
    }
    if (error == 0 && rows != nullptr)
        *rows = changed;
    return error;
}

}  // extern "C"
