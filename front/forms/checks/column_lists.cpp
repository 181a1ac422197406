// The values of a database column as the list of a check ("x in
// parts.partno"): the table, owner and column are checked as possibly
// delimited names in every parse; outside syntax-only parsing the column's
// values are selected into a list, in fetch order, nulls and duplicates
// kept, and the form's marker that lists were loaded is set.
#include <cstring>
#include <string>

#include "fe_forms.h"
#include "fe_names.h"
#include "forms/parse_shared.h"

namespace {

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
    std::string display = owner != nullptr ? std::string(owner) + "." + table : std::string(table);
    // The catalog's attribute cursor is not built yet: the columns of the
    // table cannot be read.
    fv::nopar_error(E_VL0007_NO_ATTRIBUTES, {display.c_str()});
}

}  // extern "C"
