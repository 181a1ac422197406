// Deleting an object's catalog rows before a copy replaces it: its
// descriptor's delete routine, its zr_objects and long-remark rows, and
// the rows of the tables its descriptor clears; and the delete routine of
// applications, which removes their components with their dependencies,
// remarks and intermediate-code objects. Catalog writes run with the
// catalog write allowed, as it was found afterwards.
#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/copyutil/copy_queries.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"

namespace {

using fe::objects::Ending;
using fe::objects::integer_value;

constexpr const char *kDeleteStatement = "ZRCUdo_stmt";
// The class of the intermediate-code objects of application components.
constexpr int32_t kIntermediateCode = 2010;

// "DELETE FROM table WHERE column = ?" with the id.
void delete_rows(const CU_CLEAR &pair, int32_t id)
{
    const std::string statement = std::string("DELETE FROM ") + pair.table + " WHERE " + pair.column + " = ?";
    ZRsqInit(nullptr);
    ZRsqPrepare(0, kDeleteStatement, nullptr, 0, statement.c_str());
    if (FEinqerr() != 0)
        return;
    ZRSQLDA_DECLARE(values, 1) = {};
    values.sqln = 1;
    values.sqld = 1;
    values.sqlvar[0].sqltype = ZR_HT_INTEGER;
    values.sqlvar[0].sqllen = sizeof id;
    values.sqlvar[0].sqldata = reinterpret_cast<char *>(&id);
    ZRsqInit(nullptr);
    ZRsqExStmt(kDeleteStatement, 1);
    ZRsqDaIn(0, reinterpret_cast<SQLDA *>(&values));
    ZRsyncup(nullptr, 0);
}

}  // namespace

extern "C" {

int32_t ZRCUdoDeleteObject(int32_t code, int32_t id)
{
    CURECORD *record = cu_recfor(code);
    if (record == nullptr)
        return 1;
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    const fe::catalog::CatalogWriteScope writing;
    if (record->deleter != nullptr)
        record->deleter(id);
    fe::objects::run_repeat(fe::copyutil::kDeleteObject,
                            {{"delete from zr_objects where object_id=", integer_value(id)}}, Ending::no_rows);
    fe::objects::run_repeat(fe::copyutil::kDeleteRemark,
                            {{"delete from zr_longremarks where object_id=", integer_value(id)}}, Ending::no_rows);
    if (record->clear != nullptr)
        for (const CU_CLEAR *pair = record->clear; pair->table != nullptr; ++pair)
            delete_rows(*pair, id);
    return FEinqerr();
}

int32_t ZRCUdaDeleteAppl(int32_t id)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    using fe::catalog::integer_variable;
    // The components' intermediate-code objects are found through the
    // dependency rows that name them: those statements take the class and
    // the application id, the others the application id alone.
    struct Delete {
        std::string text;
        bool intermediate;
    };
    const std::string intermediate_ids =
        "(select o.object_id from zr_objects o, zr_kzpdependencies d, zr_kzpobjects a where "
        "o.object_name=d.kzpdef_name and d.object_class=";
    const std::string component_ids = "(select object_id from zr_kzpobjects where applid=";
    const Delete deletes[] = {
        {"delete from zr_encodings where object_id in" + intermediate_ids, true},
        {"delete from zr_longremarks where object_id in" + intermediate_ids, true},
        {"delete from zr_objects where object_name in(select d.kzpdef_name from zr_kzpdependencies d, "
         "zr_kzpobjects a where d.object_class=",
         true},
        {"delete from zr_kzpdependencies where object_id in" + component_ids, false},
        {"delete from zr_longremarks where object_id in" + component_ids, false},
        {"delete from zr_objects where object_id in" + component_ids, false},
    };
    const int32_t intermediate = kIntermediateCode;
    const fe::catalog::CatalogWriteScope writing;
    for (const Delete &d : deletes) {
        const int32_t error =
            d.intermediate ? fe::catalog::send({d.text.c_str(), "and d.object_id=a.object_id and a.applid=", ")"},
                                               {integer_variable(intermediate), integer_variable(id)})
                           : fe::catalog::send({d.text.c_str(), ")"}, {integer_variable(id)});
        if (error != 0)
            return error;
    }
    return fe::catalog::send({"delete from zr_kzpobjects where applid="}, {integer_variable(id)});
}

}  // extern "C"
