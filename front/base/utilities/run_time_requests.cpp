// What the front end asks of the embedded run time: whether the server of
// the current session runs on a machine of another architecture, and the
// catalogs' read-lock statements. Without the run time nothing is asked or
// sent.
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "fe_catalog.h"
#include "fe_names.h"
#include "fe_start.h"
#include "fe_utilities.h"

namespace {

constexpr int kByAddress = 1;
constexpr int32_t kNotSent = -1;

// One part of a table name is a valid regular or quoted name.
bool is_valid_part(const char *part)
{
    char copy[UG_WRITTEN_NAME_SIZE];
    std::strncpy(copy, part, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    return copy[0] != '\0' && ZRUGdlm_ChkdlmBEobject(copy, nullptr, 0) != -1;
}

// The table name is a whole [owner.]name and nothing else, so that it
// cannot carry more SQL into the statement.
bool is_table_name(const char *table)
{
    if (table == nullptr || *table == '\0')
        return false;
    UG_COMPOUND_ID id{};
    if (ZRUGgci_getcid(table, &id, 1) != 1 || id.ug_status != UG_CID_OK ||
        static_cast<std::size_t>(id.ug_consumed) != std::strlen(table))
        return false;
    return is_valid_part(id.ug_name) && (id.ug_owner[0] == '\0' || is_valid_part(id.ug_owner));
}

// "set lockmode on <table> where readlock = <mode>" as one statement.
int32_t set_read_lock(const char *table, const char *mode)
{
    if (!fe::run_time_loaded())
        return kNotSent;
    if (ZRUIdml() == UI_DML_COMMON_SQL)
        return UI_DML_COMMON_SQL;
    if (!is_table_name(table))
        return kNotSent;
    const std::string statement =
        std::string("set lockmode on ") + table + " where readlock = " + mode;
    ZRsqInit(nullptr);
    ZRsqExImmed(statement.c_str());
    return ZRsyncup(nullptr, 0);
}

}  // namespace

extern "C" int32_t ZRUGdaDiffArch(void)
{
    if (!fe::run_time_loaded())
        return 0;
    int32_t different = 0;
    ZRLQisInqSqlio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof different, &different, ZR_ITEM_DIFFARCH);
    return different != 0 ? 1 : 0;
}

extern "C" int32_t zruicr1_CatReadOn(const char *table) { return set_read_lock(table, "nolock"); }

extern "C" int32_t zruicr0_CatReadOff(const char *table) { return set_read_lock(table, "shared"); }
