// The statements the tables utility's frames share: message texts, the
// rows of table fields, the compiled forms of the form index file, and the
// session facts the frames test.
#include "tools/tables/tables_frames.h"

#include <cstring>

#include <portlayer/er.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/inquiry.h"

namespace tables {

namespace {


}  // namespace

std::string text(int32_t number)
{
    // A std::string cannot be built from a null pointer, so a missing message becomes an empty
    // text.
    const char *found = ERget(number);
    return found != nullptr ? found : "";
}

std::string session_user() { return ZRUIdbdata()->ui_user; }

int catalog_level_against(const char *level)
{
    // The levels are digit texts of equal length, so character order is number order: "00604"
    // against "00605" gives a negative result.
    return std::strncmp(ZRUIdbdata()->ui_catalog_level, level, UI_SQL_LEVEL_SIZE - 1);
}

bool add_compiled_form(const char *name, bool &added)
{
    if (added)
        return true;
    // The flag is set after both steps succeed, so a failure is tried again at the next call.
    LOCATION *location = ZRUFlcfLocateForm();
    if (location == nullptr || ZRUFgtfGetForm(location, name) != 0)
        return false;
    added = true;
    return true;
}

bool current_row(const char *form, const char *table) { return display_row(form, table, FRS_ROW_CURRENT); }

bool display_row(const char *form, const char *table, int32_t row)
{
    return ZRtbsetio(FRS_TBROW_GET, form, table, row) != 0;
}

void end_row() { ZRTBceColEnd(); }

void scroll_to(const char *form, const char *table, int32_t record)
{
    if (ZRtbsetio(FRS_TBROW_SCROLL, form, table, FRS_ROW_SCROLL) != 0 && ZRtbsmode("to") != 0)
        ZRtscroll(0, record);
}

int32_t table_attribute(const char *form, const char *table, int32_t attribute)
{
    return tools::inquired_number({tools::Object::table, form, "", 0, table}, attribute);
}

}  // namespace tables
