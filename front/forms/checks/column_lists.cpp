// The values of a database column as the list of a check ("x in
// parts.partno"): the table, owner and column are checked as possibly
// delimited names in every parse; outside syntax-only parsing the column's
// type is read from the column catalog, its values are selected into a
// list of that type, in fetch order, nulls and duplicates kept, and the
// form's marker that lists were loaded is set. Every report closes what
// was open on the session first, so the parse of the next field finds it
// free.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_names.h"
#include "fe_tables.h"
#include "forms/parse_shared.h"

namespace {

// Every row of the column is selected.
constexpr const char *kEveryRow = "1 = 1";

// A name as a check writes it, normalised by the case rules; a name that
// is not valid is reported as `message` with its text.
void normalised(const char *text, char *out, int32_t message)
{
    char copy[VL_DELIMITED_MAX + 1];
    std::strncpy(copy, text, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    if (std::strlen(text) >= sizeof copy || ZRUGdlm_ChkdlmBEobject(copy, out, 0) == -1)
        fv::nopar_error(message, {text});
}

// The type of column `column` (normalised) of the table from the column
// catalog; reports and raises when the columns cannot be read or the table
// has no such column. `display` and `written` name them in the reports.
DB_DATA_VALUE column_type(const char *table, const char *owner, const char *column, const std::string &display,
                          const char *written)
{
    FEATT_CURSOR cursor{};
    if (!fe::run_time_loaded() || FEatt_open(&cursor, table, owner) != 0)
        fv::nopar_error(E_VL0007_NO_ATTRIBUTES, {display.c_str()});
    if (ZRtest_err() != 0) {
        FEatt_close(&cursor);
        fv::nopar_error(E_VL0008_ATTRIBUTES_OPEN_ERROR, {display.c_str()});
    }
    FE_ATT_INFO info{};
    int32_t answer = 0;
    while ((answer = FEatt_fetch(&cursor, &info)) == 0 && std::strcmp(info.ai_column, column) != 0) {
    }
    // A fetch that failed ends the search as the database's error does.
    const bool failed = (answer != 0 && answer != E_UI0002_NO_MORE_ROWS) || ZRtest_err() != 0;
    FEatt_close(&cursor);
    if (failed)
        fv::nopar_error(E_VL0009_ATTRIBUTES_FETCH_ERROR, {display.c_str()});
    if (answer != 0)
        fv::nopar_error(E_VL000A_NO_SUCH_COLUMN, {display.c_str(), written});
    DB_DATA_VALUE type{};
    FEatt_dbdata(&info, &type);
    return type;
}

// Appends each row's value of the open relation cursor, fetched into
// `fetched` (whose data is `buffer`), to `list` as an element with data of
// its own; false when a fetch failed.
bool take_rows(VL_LIST *list, DB_DATA_VALUE &fetched, std::vector<unsigned char> &buffer)
{
    VL_ELEMENT **link = &list->vl_first;
    int32_t answer = 0;
    while ((answer = ZRUIraf_relFetch()) == 0) {
        auto *element = fv::allocate<VL_ELEMENT>("vl_getlist-2");
        element->vle_eqfiid = -1;
        element->vle_value = fetched;
        element->vle_value.db_data = fv::allocate(buffer.size(), "vl_getlist-3");
        std::memcpy(element->vle_value.db_data, buffer.data(), buffer.size());
        *link = element;
        link = &element->vle_next;
        std::fill(buffer.begin(), buffer.end(), 0);
        fetched.db_data = buffer.data();
    }
    // A database error ends the rows early: the list would lack values.
    return answer == E_UI0002_NO_MORE_ROWS && fe::catalog::error_number() == 0;
}

}  // namespace

extern "C" {

VL_LIST *vl_getlist(const char *table, const char *column, const char *owner)
{
    char table_name[UG_NAME_SIZE], column_name[UG_NAME_SIZE], owner_name[UG_NAME_SIZE] = "";
    normalised(table, table_name, E_VL0027_BAD_TABLE);
    normalised(column, column_name, E_VL0029_BAD_COLUMN);
    if (owner != nullptr)
        normalised(owner, owner_name, E_VL0028_BAD_OWNER);
    if (vl_syntax != 0)
        return nullptr;
    ZRFDsgvSetGetlistVar(1);
    auto *list = fv::allocate<VL_LIST>("vl_getlist-1");
    list->vl_lflags = VL_LIST_FROM_DATABASE;
    const std::string display = owner != nullptr ? std::string(owner) + "." + table : std::string(table);

    DB_DATA_VALUE fetched = column_type(table_name, owner != nullptr ? owner_name : nullptr, column_name,
                                        display, column);
    if (ZRAFfedatatype(&fetched) == 0) {
        char type_text[AFE_TYPE_TEXT_SIZE];
        vl_typstr(&fetched, type_text);
        fv::nopar_error(E_VL0026_COLUMN_TYPE, {display.c_str(), column, type_text});
    }
    // A c value is fetched with room for its terminator.
    const int32_t value_length = fetched.db_length + (std::abs(fetched.db_datatype) == DB_CHR_TYPE ? 1 : 0);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(value_length));
    fetched.db_data = buffer.data();
    DB_DATA_VALUE *targets[] = {&fetched};
    if (ZRUIrao_relOpen(display.c_str(), column, targets, kEveryRow, nullptr, 1, 0) != 0)
        fv::par_error("vl_getlist", E_VL0030_QUERY_NOT_OPENED);
    const bool complete = take_rows(list, fetched, buffer);
    ZRUIrac_relClose();
    if (!complete)
        fv::par_error("vl_getlist", E_VL0030_QUERY_NOT_OPENED);
    return list;
}

}  // extern "C"
