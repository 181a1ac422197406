// The tools' routines on the rows of a table field: where a value belongs
// in rows kept sorted on a column, a record scrolled into view with the
// cursor on it, the find command, and the text of a cell cut for display.
#include <algorithm>
#include <cstring>
#include <string>

#include "eqdefc.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_tables.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

using tools::Inquired;
using tools::Object;


void scroll_to(const char *form, const char *table, int32_t record)
{
    if (ZRtbsetio(FRS_TBROW_SCROLL, form, table, FRS_ROW_SCROLL) != 0 && ZRtbsmode("to") != 0)
        ZRtscroll(0, record);
}

int32_t table_number(const char *form, const char *table, int32_t attribute)
{
    return tools::inquired_number({Object::table, form, "", 0, table}, attribute);
}

}  // namespace

extern "C" int32_t FEtbsins(const char *form, const char *table, const char *value, const char *column,
                            int32_t replace)
{
    const std::string wanted = value != nullptr ? value : "";
    const int32_t length = tools::inquired_number({Object::column, form, table, 0, column}, tools::kLength);
    int32_t insertion = 0;
    int32_t equal_record = 0;
    if (ZRtbact(form, table, 0) != 0) {
        while (ZRtunload() != 0) {
            const int32_t record = tools::cell_number("_RECORD");
            const int32_t state = tools::cell_number("_STATE");
            if (state == FE_ROW_UNDEFINED || state == FE_ROW_DELETED || record < 1)
                continue;
            insertion = record;
            const std::string text = tools::cell_text(column, static_cast<size_t>(std::max(length, 0)));
            if (text >= wanted) {
                insertion = record - 1;
                if (text == wanted)
                    equal_record = record;
                break;
            }
        }
        ZRtunend();
    }
    if (replace != 0 && equal_record != 0) {
        scroll_to(form, table, equal_record);
        if (ZRtbsetio(FRS_TBROW_DELETE, form, table, FRS_ROW_CURRENT) != 0)
            ZRtdelrow(0);
    }
    if (insertion == 0) {
        scroll_to(form, table, 1);
        return 0;
    }
    if (insertion + 1 < table_number(form, table, tools::kDataRows)) {
        scroll_to(form, table, insertion + 2);
        const int32_t row = table_number(form, table, tools::kRowNumber);
        if (row - 2 > 0)
            return row - 2;
    }
    scroll_to(form, table, insertion);
    return table_number(form, table, tools::kRowNumber);
}

extern "C" int32_t FEtfscrl(const char *form, const char *table, const char *column, int32_t record)
{
    if (record < 1)
        return 0;
    const int32_t rows = table_number(form, table, tools::kDataRows);
    const int32_t shown = table_number(form, table, tools::kRowsWithData);
    scroll_to(form, table, std::min(record + shown * 3 / 4, rows));
    const int32_t last_shown = ZRtbsetio(FRS_TBROW_GET, form, table, shown) != 0 ? tools::cell_number("_RECORD") : 0;
    return ZRrowset(form, table, shown - (last_shown - record), column);
}

extern "C" int32_t FEtabfnd(const char *form, const char *table)
{
    // The result is turned round: 0 when a row was found, 1 when not.
    const char *const target[3] = {form, table, ""};
    return ZRFRfind_row(target, nullptr, 0) < 1 ? 1 : 0;
}

extern "C" char *FEtrunc(const char *text, int32_t length)
{
    // One buffer serves all calls, so a result lasts until the next call and must not be freed.
    static char cut[FE_TRUNC_MAX + 1];
    const size_t room = static_cast<size_t>(std::clamp<int32_t>(length, 1, FE_TRUNC_MAX));
    const size_t size = text != nullptr ? std::strlen(text) : 0;
    const size_t kept = std::min(size, room);
    if (kept > 0)
        std::memcpy(cut, text, kept);
    cut[kept] = '\0';
    // The mark replaces the last kept character: "customer" cut to 5 gives "cust>". Room is at
    // least 1, so the index cannot go below zero.
    if (size > room)
        cut[kept - 1] = '>';
    return cut;
}
