// What the help screens share: the help frames, the help menu, the key
// listing and the value list.
#include "tools/help/help_screens.h"

#include <algorithm>

#include <portlayer/er.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/inquiry.h"

namespace help {

namespace {

// Menu items are numbered from here without a gap: item 1 is object 3000, item 2 is 3001.
constexpr int32_t kFirstMenuItem = 3000;
constexpr int32_t kSetting = 2;
constexpr int32_t kNextPageLabel = 0x10A1003C;
constexpr int32_t kPreviousPageLabel = 0x10A10040;
constexpr int32_t kFindExplanation = 0x10A10104;
constexpr int32_t kTopExplanation = 0x10A10105;
constexpr int32_t kBottomExplanation = 0x10A10106;

// When ZRiqset returns 0 neither attribute is written, so a binding is not left with a new mapping
// and an old label on that account.
void store(int32_t object, const std::string &map, const std::string &label)
{
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) == 0)
        return;
    ZRstfsio(FRS_ATTR_MAP, nullptr, object, nullptr, 1, ZR_HT_CSTRING, 0, map.c_str());
    ZRstfsio(FRS_ATTR_LABEL, nullptr, object, nullptr, 1, ZR_HT_CSTRING, 0, label.c_str());
}

// Nothing scrolls unless ZRtbsetio first accepts the table field. The one-row modes pass record 0;
// only mode "to" names a target.
void scroll(const char *table, const char *mode, int32_t record)
{
    if (ZRtbsetio(FRS_TBROW_SCROLL, nullptr, table, FRS_ROW_SCROLL) != 0) {
        ZRtbsmode(mode);
        ZRtscroll(0, record);
    }
}

int32_t first_shown_record(const char *table)
{
    // Stays 1 when displayed row 1 cannot be read, so the paging sums still have a starting
    // record.
    int32_t record = 1;
    if (ZRtbsetio(FRS_TBROW_GET, nullptr, table, 1) != 0) {
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof record, &record, "_RECORD");
        ZRTBceColEnd();
    }
    return record;
}

}  // namespace

std::string bounded(const char *text, std::size_t most)
{
    std::string copy = text != nullptr ? text : "";
    if (copy.size() > most)
        copy.resize(most);
    return copy;
}

std::string frs_text(int32_t object, int32_t attribute, std::size_t most)
{
    // The buffer starts as nulls, with one more than `most` for a terminator. A refused inquiry
    // therefore ends as an empty string.
    std::string text(most + 1, '\0');
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, static_cast<int>(most), text.data(), attribute, nullptr, object);
    text.resize(std::min(text.find('\0'), most));
    return text;
}

KeyBindings::KeyBindings(int items, std::size_t map_most, std::size_t label_most, int first_item)
{
    // The two scroll commands must stay first and in this order, because move lends entries 0 and
    // 1.
    std::vector<int32_t> objects{FRS_KEY_SCROLLUP, FRS_KEY_SCROLLDOWN};
    for (int i = 0; i < items; ++i)
        objects.push_back(kFirstMenuItem + first_item + i);
    for (const int32_t object : objects)
        saved_.push_back({object, frs_text(object, FRS_ATTR_MAP, map_most), frs_text(object, FRS_ATTR_LABEL, label_most)});
}

void KeyBindings::restore() const
{
    for (const Saved &binding : saved_)
        if (!binding.map.empty())
            store(binding.object, binding.map, binding.label);
}

void KeyBindings::move(int items) const
{
    if (items < 0 || items > 3)
        return;
    // With `items` 0, scroll-up goes to object 3000 and scroll-down to 3001. The saved copies do
    // not change, so a screen can alternate restore and move.
    for (std::size_t i = 0; i < 2 && i < saved_.size(); ++i)
        if (!saved_[i].map.empty())
            store(kFirstMenuItem + items + static_cast<int32_t>(i), saved_[i].map, saved_[i].label);
}

int32_t table_count(const std::string &form, const char *table, int32_t attribute)
{
    return tools::inquired_number({tools::Object::table, form.c_str(), "", 0, table}, attribute);
}

void scroll_to(const char *table, int32_t record)
{
    scroll(table, "to", record);
}

void scroll_row(const char *table, const char *mode)
{
    scroll(table, mode, 0);
}

void next_page(const std::string &form, const char *table)
{
    const int32_t rows = table_count(form, table, FRS_ATTR_DATAROWS);
    const int32_t shown = table_count(form, table, FRS_ATTR_MAXROW);
    // The target is the record to bring in at the bottom. With 35 records, 10 shown and record 1
    // on top it is 1 + 20 - 2 = 19, so records 10 to 19 show and 10 stays in view. The cap keeps
    // the target from passing the last record.
    scroll_to(table, std::min(first_shown_record(table) + 2 * shown - 2, rows));
}

void previous_page(const std::string &form, const char *table)
{
    const int32_t shown = table_count(form, table, FRS_ATTR_MAXROW);
    // The target is the new top record: from 19 with 10 shown it is 19 - 9 = 10. From 5 it would
    // be -4, which becomes 1; without this floor a result of -1 would mean the last record.
    scroll_to(table, std::max(first_shown_record(table) - (shown - 1), 1));
}

void declare_paging(const PagingCodes &codes, bool with_pages)
{
    if (with_pages) {
        ZRnmuact(ERget(kNextPageLabel), nullptr, kSetting, kSetting, codes.next_page);
        ZRnmuact(ERget(kPreviousPageLabel), nullptr, kSetting, kSetting, codes.previous_page);
    }
    const struct {
        int32_t key;
        int32_t explanation;
        int32_t code;
    } keys[] = {{7, kFindExplanation, codes.find}, {5, kTopExplanation, codes.top}, {6, kBottomExplanation, codes.bottom}};
    for (const auto &key : keys) {
        ZRFRInternal(0);
        ZRnfrskact(key.key, ERget(key.explanation), kSetting, kSetting, key.code);
    }
}

// The first match wins, so a screen's five codes must differ from one another and from its own
// commands.
bool page(const PagingCodes &codes, int32_t code, const std::string &form, const char *table)
{
    if (code == codes.next_page)
        next_page(form, table);
    else if (code == codes.previous_page)
        previous_page(form, table);
    else if (code == codes.find)
        FEtabfnd(form.c_str(), table);
    else if (code == codes.top)
        scroll_to(table, 1);
    else if (code == codes.bottom)
        scroll_to(table, -1);
    else
        return false;
    return true;
}

}  // namespace help
