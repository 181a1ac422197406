// The statements the tables utility's frames share: message texts, fields
// and table-field rows read and written as text, the compiled forms of the
// form index file, and the session facts the frames test.
#include "tools/tables/tables_frames.h"

#include <cctype>
#include <cstring>
#include <vector>

#include <portlayer/er.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "forms_control.h"
#include "tools/inquiry.h"

namespace tables {

namespace {

// Statement codes for the first argument of ZRtbsetio.
enum RowStatement : int32_t { kScroll = 1, kGetRow = 2 };
// Negative values take the place of a display row number: this one means the current row, the next
// goes with the scroll statement.
constexpr int32_t kCurrentRow = -2;
constexpr int32_t kScrollsRow = -3;
constexpr int kByAddress = 1;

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

void put_field(const char *form, const char *field, const std::string &value)
{
    if (ZRfsetio(form) != 0)
        ZRputfldio(field, nullptr, kByAddress, ZR_HT_CSTRING, 0, value.c_str());
}

std::string get_field(const char *form, const char *field, std::size_t most)
{
    // One byte more than asked for holds the terminator, which is forced below in case the value
    // fills the buffer. Unlike cell_text, trailing blanks stay.
    std::vector<char> value(most + 1, '\0');
    if (ZRfsetio(form) != 0)
        ZRgetfldio(nullptr, kByAddress, ZR_HT_CSTRING, static_cast<int>(value.size()), value.data(), field);
    value.back() = '\0';
    return value.data();
}

std::string cell_text(const char *column, std::size_t most)
{
    std::vector<char> value(most + 1, '\0');
    ZRtcogetio(nullptr, kByAddress, ZR_HT_CSTRING, static_cast<int>(value.size()), value.data(), column);
    value.back() = '\0';
    return trimmed(value.data());
}

int32_t cell_number(const char *column)
{
    // Stays 0 when the call stores nothing.
    int32_t value = 0;
    ZRtcogetio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value, column);
    return value;
}

void put_cell(const char *column, const std::string &value)
{
    ZRtcoputio(column, nullptr, kByAddress, ZR_HT_CSTRING, 0, value.c_str());
}

void put_cell(const char *column, int32_t value)
{
    ZRtcoputio(column, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value);
}

bool current_row(const char *form, const char *table) { return display_row(form, table, kCurrentRow); }

bool display_row(const char *form, const char *table, int32_t row)
{
    // On true the row statement is open and the caller must close it with end_row; on false it
    // must not.
    return ZRtbsetio(kGetRow, form, table, row) != 0;
}

void end_row() { ZRTBceColEnd(); }

void scroll_to(const char *form, const char *table, int32_t record)
{
    // The record goes through unchanged, kLastRecord (-1) included.
    if (ZRtbsetio(kScroll, form, table, kScrollsRow) != 0 && ZRtbsmode("to") != 0)
        ZRtscroll(0, record);
}

int32_t table_attribute(const char *form, const char *table, int32_t attribute)
{
    return tools::inquired_number({tools::Object::table, form, "", 0, table}, attribute);
}

std::string trimmed(std::string value)
{
    // The cast matters: isspace is undefined for negative char values.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())) != 0)
        value.pop_back();
    return value;
}

}  // namespace tables
