// The generic catalog cursors, one of each per process, for catalog rows
// whose table and columns are known only at run time: the relation cursor,
// a retrieve loop that fetches each row into the caller's value
// descriptors, and the catalog cursor, a server cursor over a prepared
// SELECT described into a descriptor area of 300 entries, fetched into the
// caller's buffers.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_errors.h"
#include "embed_host_values.h"
#include "embed_items.h"

namespace {

// ---- The relation cursor ----------------------------------------------------

struct RelationCursor {
    bool open = false;
    DB_DATA_VALUE **values = nullptr;
    int32_t count = 0;
    bool trim = false;
};

RelationCursor relation;

// "SELECT columns FROM table", with the WHERE and ORDER BY clauses given.
std::string select_text(const std::string &columns, const std::string &table, const char *where,
                        const char *order_by)
{
    std::string text = "SELECT " + columns + " FROM " + table;
    if (where != nullptr && where[0] != '\0')
        text.append(" WHERE ").append(where);
    if (order_by != nullptr && order_by[0] != '\0')
        text.append(" ORDER BY ").append(order_by);
    return text;
}

// A char value fetched: terminated at its length, trailing blanks cut
// within its characters (a NULL is left as it is).
void trim_value(DB_DATA_VALUE &value)
{
    if (value.db_data == nullptr || value.db_length <= 0 || adf_is_null(&value))
        return;
    char *data = static_cast<char *>(value.db_data);
    const int32_t characters = value.db_length - (value.db_datatype < 0 ? 1 : 0);
    data[value.db_length] = '\0';
    int32_t kept = characters;
    while (kept > 0 && data[kept - 1] == ' ')
        --kept;
    if (kept < characters)
        data[kept] = '\0';
}

// ---- The catalog cursor -----------------------------------------------------

constexpr const char *kCatalogStatement = "uica_s1";
constexpr const char *kCatalogCursor = "c1";
constexpr int kCursorId1 = 28720;
constexpr int kCursorId2 = 5627;
constexpr short kDateText = 25;   // characters of a date fetched as text

// The process-wide descriptor area, its indicators, and whether the cursor
// is open.
struct CatalogCursor {
    alignas(SQLDA) std::array<unsigned char, ZRSQLDA_SIZE(UI_MAX_CATALOG_VALUES)> area{};
    std::array<short, UI_MAX_CATALOG_VALUES> indicators{};
    bool open = false;
    SQLDA &sqlda() { return *reinterpret_cast<SQLDA *>(area.data()); }
};

CatalogCursor catalog;

// Makes every described column one the buffers take: date as text of 25
// characters, char and varchar as char (the nullable sign kept), integer
// and float as they are. False for a column of another type.
bool settle_columns(SQLDA &sqlda, void **buffers)
{
    if (sqlda.sqld > sqlda.sqln)
        return false;
    for (int32_t i = 0; i < sqlda.sqld; ++i) {
        ZRSQLVAR &var = sqlda.sqlvar[i];
        const bool nullable = var.sqltype < 0;
        switch (std::abs(var.sqltype)) {
        case DB_DTE_TYPE:
            var.sqltype = DB_CHA_TYPE;
            var.sqllen = kDateText;
            break;
        case DB_CHA_TYPE:
        case DB_VCH_TYPE:
            var.sqltype = DB_CHA_TYPE;
            break;
        case DB_INT_TYPE:
        case DB_FLT_TYPE:
            break;
        default:
            return false;
        }
        if (nullable)
            var.sqltype = static_cast<short>(-var.sqltype);
        var.sqldata = static_cast<char *>(buffers[i]);
        var.sqlind = &catalog.indicators[static_cast<std::size_t>(i)];
    }
    return true;
}

}  // namespace

extern "C" {

int32_t ZRUIrao_relOpen(const char *table, const char *columns, DB_DATA_VALUE **values,
                        const char *where, const char *order_by, int32_t count, int32_t trim)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    std::string checked_table, checked_columns;
    if (const int32_t refused = fe::catalog::check_statement_names(table, checked_table, columns, checked_columns); refused != 0)
        return refused;
    if (count < 0 || (count > 0 && values == nullptr))
        return ZR_GE_BAD_STATEMENT;
    const std::string text = select_text(checked_columns, checked_table, where, order_by);
    ZRsqInit(nullptr);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text.c_str());
    ZRretinit(nullptr, 0);
    const int32_t error = fe::catalog::error_number();
    if (error == 0)
        relation = RelationCursor{true, values, count, trim != 0};
    return error;
}

int32_t ZRUIraf_relFetch(void)
{
    if (!relation.open)
        return E_UI0001_CURSOR_NOT_OPEN;
    if (ZRnextget() == 0)
        return E_UI0002_NO_MORE_ROWS;
    int32_t error = 0;
    for (int32_t i = 0; i < relation.count; ++i) {
        DB_DATA_VALUE &value = *relation.values[i];
        ZRgetdomio(nullptr, 1, ZR_HT_DBV, sizeof(DB_DATA_VALUE), &value);
        error = fe::catalog::error_number();
        if (error == 0 && relation.trim && std::abs(value.db_datatype) == DB_CHA_TYPE)
            trim_value(value);
    }
    return error;
}

void ZRUIrac_relClose(void)
{
    if (!relation.open)
        return;
    ZRflush(nullptr, 0);
    relation.open = false;
}

int32_t ZRUIcao_catOpen(const char *table, const char *columns, void **buffers, const char *where,
                        const char *order_by)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    std::string checked_table, checked_columns;
    if (const int32_t refused = fe::catalog::check_statement_names(table, checked_table, columns, checked_columns); refused != 0)
        return refused;
    SQLDA &sqlda = catalog.sqlda();
    sqlda.sqln = UI_MAX_CATALOG_VALUES;
    const std::string text = select_text(checked_columns, checked_table, where, order_by);
    ZRsqInit(nullptr);
    ZRsqPrepare(0, kCatalogStatement, nullptr, 0, text.c_str());
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    ZRsqInit(nullptr);
    ZRsqDescribe(0, kCatalogStatement, &sqlda, 0);
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    if (buffers == nullptr || !settle_columns(sqlda, buffers))
        return 1;
    if (const int32_t error = ZRUIcac_catClose(); error != 0)
        return error;
    ZRsqInit(nullptr);
    ZRcsOpen(kCatalogCursor, kCursorId1, kCursorId2);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, kCatalogStatement);
    ZRcsQuery(kCatalogCursor, kCursorId1, kCursorId2);
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    catalog.open = true;
    return 0;
}

int32_t ZRUIcaf_catFetch(void)
{
    if (!catalog.open)
        return E_UI0001_CURSOR_NOT_OPEN;
    SQLDA &sqlda = catalog.sqlda();
    ZRsqInit(nullptr);
    if (ZRcsRetrieve(kCatalogCursor, kCursorId1, kCursorId2) != 0) {
        ZRcsDaGet(0, &sqlda);
        ZRcsERetrieve();
    }
    const int32_t ended = fe::catalog::inquire_integer(ZR_ITEM_ENDQUERY);
    const int32_t error = fe::catalog::error_number();
    if (ended != 0)
        return E_UI0002_NO_MORE_ROWS;
    if (error == static_cast<int32_t>(E_LQ0058_CURSOR_NOT_OPEN) || error == ZR_GE_CURSOR_STATE)
        return E_UI0001_CURSOR_NOT_OPEN;
    if (error != 0)
        return error;
    for (int32_t i = 0; i < sqlda.sqld; ++i)
        if (sqlda.sqlvar[i].sqltype == DB_CHA_TYPE)
            fe::catalog::trim_trailing(sqlda.sqlvar[i].sqldata);
    return 0;
}

int32_t ZRUIcac_catClose(void)
{
    if (!catalog.open)
        return 0;
    ZRsqInit(nullptr);
    ZRcsClose(kCatalogCursor, kCursorId1, kCursorId2);
    catalog.open = false;
    return fe::catalog::error_number();
}

}  // extern "C"
