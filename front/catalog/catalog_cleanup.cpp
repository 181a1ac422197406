// The clean-up of the front end's catalogs: the rows of catalogs that refer
// to objects no longer in zr_objects (or, for dependency rows, in
// zr_kzpobjects), the dependency catalog's names and application ids on
// the way, and the lock rows of ended sessions. The catalogs and their
// columns come only from the fixed table below, and the statements only
// from its three forms; each runs with the catalog-write privilege held.
#include <array>
#include <cstdio>
#include <string>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_errors.h"

namespace {

using fe::catalog::integer_variable;

// One catalog to clean: rows whose `column` names no object go, unless
// `spares_entities` and the column names an entity.
struct CleanupRow {
    const char *catalog;
    const char *column;
    int32_t mask;
    bool spares_entities;
};

constexpr std::array<CleanupRow, 10> kCleanupTable = {{
    {"zr_kzpobjects", "object_id", UI_CLEAN_APPLICATIONS, false},
    {"zr_kzpobjects", "applid", UI_CLEAN_APPLICATIONS, false},
    {"zr_encodings", "encode_object", UI_CLEAN_OBJECTS, true},
    {"zr_framevars", "object_id", UI_CLEAN_GENERATED, false},
    {"zr_longremarks", "object_id", UI_CLEAN_OBJECTS, false},
    {"zr_menuargs", "object_id", UI_CLEAN_GENERATED, false},
    {"zr_kzpclasses", "catt_id", UI_CLEAN_APPLICATIONS, false},
    {"zr_vqjoins", "object_id", UI_CLEAN_GENERATED, false},
    {"zr_vqtabcols", "object_id", UI_CLEAN_GENERATED, false},
    {"zr_vqtables", "object_id", UI_CLEAN_GENERATED, false},
}};

// The forms of the deletes: of rows naming no object, of dependency rows
// naming no application object, and of rows naming neither an object nor
// an entity.
constexpr const char *kNoObject = "DELETE FROM %s WHERE %s NOT IN ( SELECT object_id FROM zr_objects )";
constexpr const char *kNoApplicationObject = "DELETE FROM %s WHERE %s NOT IN ( SELECT object_id FROM zr_kzpobjects )";
constexpr const char *kNoObjectNorEntity =
    "DELETE FROM %s WHERE %s NOT IN ( SELECT object_id FROM zr_objects ) AND %s NOT IN ( SELECT entity_id FROM "
    "zr_entities )";

constexpr const char *kDependencies = "zr_kzpdependencies";
constexpr const char *kObjectId = "object_id";
constexpr int32_t kFidClass = UI_FID_CLASS;

// The first error of a clean-up and the rows it changed.
struct Outcome {
    int32_t first_error = 0;
    int32_t rows = 0;

    // Takes a step's error, or else the rows it changed.
    void take(int32_t error, int32_t changed)
    {
        if (error != 0) {
            if (first_error == 0)
                first_error = error;
        } else {
            rows += changed;
        }
    }
};

// Runs a delete of a form on the catalog and its column; its error.
int32_t delete_by_form(const char *form, const char *catalog, const char *column)
{
    char text[256];
    std::snprintf(text, sizeof text, form, catalog, column, column);
    return fe::catalog::execute_immediate(text);
}

// A count of the objects or dependency rows of the fid class still named
// "fid...": the count, or -1 after an error.
int32_t fid_count(const char *query)
{
    int32_t count = 0;
    fe::catalog::select_one({query}, {integer_variable(kFidClass)}, {integer_variable(count)});
    return fe::catalog::error_number() == 0 ? count : -1;
}

// The dependency catalog: its orphans, its application ids, its old names,
// and the objects of the fid class no dependency names.
void clean_dependencies(int32_t verbose, Outcome &outcome)
{
    if (verbose != 0)
        ZRUGmsg(ERget(UI_CLEANING_DEPENDENCIES), 0, 0);
    for (const char *form : {kNoObject, kNoApplicationObject}) {
        const int32_t error = delete_by_form(form, kDependencies, kObjectId);
        outcome.take(error, FEinqrows());
    }
    int32_t filled = 0;
    const int32_t filling = ZRUIadaAddDepAppl(-1, verbose, 1, &filled);
    outcome.take(filling, filled);

    int32_t error = 0;
    int32_t named = fid_count("select count(*)from zr_objects where object_name like 'fid%' and object_class=");
    if (named == 0)
        named = fid_count("select count(*)from zr_kzpdependencies where kzpdef_name like 'fid%' and object_class=");
    if (named < 0) {
        error = FEinqerr();
    } else if (named > 0) {
        if (verbose != 0)
            ZRUGmsg(ERget(UI_FIXING_DEPENDENCIES), 0, 0);
        error = ZRUIffuFidFixUp();
    }
    if (error == 0)
        error = fe::catalog::send({"delete from zr_objects where object_class=",
                                   "and object_name not in(select kzpdef_name from zr_kzpdependencies where "
                                   "object_class=",
                                   ")"},
                                  {integer_variable(kFidClass), integer_variable(kFidClass)});
    outcome.take(error, FEinqrows());
}

}  // namespace

extern "C" {

int32_t ZRUIdgDeleteGarbage(int32_t mask, int32_t verbose, int32_t *rows)
{
    if (rows != nullptr)
        *rows = 0;
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    if (mask == 0)
        mask = UI_CLEAN_ALL;
    const fe::catalog::CatalogWriteScope writing;
    Outcome outcome;
    // A trace point the server may keep for the clean-up; whatever it
    // answers changes nothing here.
    fe::catalog::send("set TRACE POINT OP133");
    if ((mask & UI_CLEAN_APPLICATIONS) != 0 && fe::catalog::catalog_exists(kDependencies))
        clean_dependencies(verbose, outcome);

    const bool entities = fe::catalog::catalog_exists("zr_entities");
    std::array<bool, kCleanupTable.size()> found{};
    int32_t marked = 0;
    for (std::size_t i = 0; i < kCleanupTable.size(); ++i) {
        found[i] = (kCleanupTable[i].mask & mask) != 0 && fe::catalog::catalog_exists(kCleanupTable[i].catalog);
        marked += found[i] ? 1 : 0;
    }
    for (std::size_t i = 0; i < kCleanupTable.size(); ++i) {
        if (!found[i])
            continue;
        const CleanupRow &row = kCleanupTable[i];
        if (verbose != 0) {
            const int32_t position = static_cast<int32_t>(i);
            ZRUGmsg(ERget(UI_CLEANING_CATALOG), 0, 3, &position, &marked, row.catalog);
        }
        const char *form = row.spares_entities && entities ? kNoObjectNorEntity : kNoObject;
        const int32_t error = delete_by_form(form, row.catalog, row.column);
        outcome.take(error, FEinqrows());
    }
    if (rows != nullptr)
        *rows = outcome.rows;
    return outcome.first_error;
}

int32_t ZRUInslNoSessionLocks(void)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    if (!fe::catalog::catalog_exists("zr_locks"))
        return 0;
    const fe::catalog::CatalogWriteScope writing;
    return fe::catalog::send("delete from zr_locks where session_id<>0");
}

void ZRUIcnb_CatNolockBegin(const char *) {}

void ZRUIcne_CatNolockEnd(const char *) {}

}  // extern "C"
