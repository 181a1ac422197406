// The statement builders: an INSERT or UPDATE of a catalog table built
// from a column list and an array of values, prepared as "uiup_s1" and
// executed with the values in a descriptor area. INSERT builds its area for
// each call; UPDATE keeps one between calls, under a memory tag of its own,
// and replaces it when a call needs more entries than it has.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_errors.h"
#include "embed_host_values.h"
#include "fe_memory.h"

namespace {

constexpr const char *kBuilderStatement = "uiup_s1";
constexpr short kFirstUpdateEntries = 20;

// Fills the entries of a descriptor area with whole values.
void describe_values(SQLDA &sqlda, DB_DATA_VALUE *values, int32_t count)
{
    std::memcpy(sqlda.sqldaid, "SQLDA   ", sizeof sqlda.sqldaid);
    sqlda.sqld = static_cast<short>(count);
    for (int32_t i = 0; i < count; ++i) {
        ZRSQLVAR &var = sqlda.sqlvar[i];
        var.sqltype = ZR_HT_DBV;
        var.sqllen = static_cast<short>(sizeof(DB_DATA_VALUE));
        var.sqldata = reinterpret_cast<char *>(&values[i]);
        var.sqlind = nullptr;
    }
}

// Prepares the text and executes it with the values of the area; the
// error number.
int32_t prepare_and_execute(const std::string &text, SQLDA &sqlda)
{
    ZRsqInit(nullptr);
    ZRsqPrepare(0, kBuilderStatement, nullptr, 0, text.c_str());
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    ZRsqInit(nullptr);
    ZRsqExStmt(kBuilderStatement, 0);
    ZRsqDaIn(0, &sqlda);
    ZRsyncup(nullptr, 0);
    return fe::catalog::error_number();
}

// UPDATE's descriptor area and the tag it lives under.
struct KeptArea {
    FE_TAG tag = 0;
    SQLDA *sqlda = nullptr;
};

KeptArea update_area;

// An area of at least `entries` entries for UPDATE: the kept one, or a new
// one that replaces it (its old tag freed whole). Null without memory.
SQLDA *update_area_for(int32_t entries)
{
    if (update_area.sqlda != nullptr && entries <= update_area.sqlda->sqln)
        return update_area.sqlda;
    const short size = static_cast<short>(std::max<int32_t>(entries, kFirstUpdateEntries));
    const FE_TAG tag = FEgettag();
    if (tag == 0)
        return nullptr;
    int32_t status = 0;
    auto *sqlda = static_cast<SQLDA *>(
        FEreqmem(tag, static_cast<uint32_t>(ZRSQLDA_SIZE(size)), 1, &status));
    if (sqlda == nullptr) {
        ZRUGtagFree(tag);
        return nullptr;
    }
    sqlda->sqln = size;
    sqlda->sqldabc = ZRSQLDA_SIZE(size);
    if (update_area.tag != 0)
        ZRUGtagFree(update_area.tag);
    update_area = {tag, sqlda};
    return sqlda;
}

}  // namespace

extern "C" {

int32_t ZRUIinsert(const char *table, const char *columns, DB_DATA_VALUE *values, int32_t count)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    std::string checked_table, checked_columns;
    if (const int32_t refused = fe::catalog::check_statement_names(table, checked_table, columns, checked_columns);
        refused != 0)
        return refused;
    if (count < 1 || count > UI_MAX_CATALOG_VALUES || values == nullptr)
        return ZR_GE_BAD_STATEMENT;
    std::string markers = "?";
    for (int32_t i = 1; i < count; ++i)
        markers += ", ?";
    const std::string text =
        "INSERT INTO " + checked_table + " (" + checked_columns + ") VALUES (" + markers + ")";
    std::vector<std::max_align_t> storage(
        (static_cast<std::size_t>(ZRSQLDA_SIZE(count)) + sizeof(std::max_align_t) - 1) /
        sizeof(std::max_align_t));
    auto &sqlda = *reinterpret_cast<SQLDA *>(storage.data());
    sqlda.sqln = static_cast<short>(count);
    sqlda.sqldabc = ZRSQLDA_SIZE(count);
    describe_values(sqlda, values, count);
    return prepare_and_execute(text, sqlda);
}

int32_t ZRUIupdate(const char *table, const char *assignments, DB_DATA_VALUE *values,
                   const char *where, int32_t count)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    std::string checked_table, checked_assignments;
    if (const int32_t refused =
            fe::catalog::check_statement_names(table, checked_table, assignments, checked_assignments, true);
        refused != 0)
        return refused;
    if (count < 0 || count > UI_MAX_CATALOG_VALUES || (count > 0 && values == nullptr))
        return ZR_GE_BAD_STATEMENT;
    std::string text = "UPDATE " + checked_table + " SET " + checked_assignments;
    if (where != nullptr && where[0] != '\0')
        text.append(" WHERE ").append(where);
    SQLDA *sqlda = update_area_for(count);
    if (sqlda == nullptr)
        return ZR_GE_NO_MEMORY;
    describe_values(*sqlda, values, count);
    return prepare_and_execute(text, *sqlda);
}

}  // extern "C"
