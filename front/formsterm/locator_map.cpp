// The locator map of a form: while a form is built every clickable object
// (field, table-field cell, hot-spot trim, the scroll lines of a table
// field) is registered as a rectangle with one entry per form line it
// covers; a locator report is looked up there and becomes an event of the
// display loop. The map hangs off the form's run-time extension as 2L + 2
// pointers (L the form's height): the L line heads, the free line entries,
// the L line tails and the free rectangles. Entries and rectangles are
// never freed one by one; emptying the map moves them to the free lists.
#include <algorithm>
#include <cstdio>
#include <string>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_memory.h"
#include "fe_screen.h"
#include "fe_terminal.h"

namespace {

// The menu line's command of a scroll of the current table field.
constexpr int32_t kScrollUpEvent = -32;
constexpr int32_t kScrollDownEvent = -33;

struct LocatorMap {
    int32_t lines = 0;
    void **slots = nullptr;

    FT_LOC_LINE *&head(int32_t line) { return reinterpret_cast<FT_LOC_LINE *&>(slots[line]); }
    FT_LOC_LINE *&free_entries() { return reinterpret_cast<FT_LOC_LINE *&>(slots[lines]); }
    FT_LOC_LINE *&tail(int32_t line) { return reinterpret_cast<FT_LOC_LINE *&>(slots[lines + 1 + line]); }
    FT_LOC_RECT *&free_rectangles()
    {
        return reinterpret_cast<FT_LOC_RECT *&>(slots[2 * lines + 1]);
    }
};

FRRES2 *extension_of(FRAME *form)
{
    return form != nullptr ? static_cast<FRRES2 *>(form->frres2) : nullptr;
}

// The form's map, or an empty one (no slots) when it has none.
LocatorMap map_of(FRAME *form)
{
    FRRES2 *extension = extension_of(form);
    if (extension == nullptr || extension->locator_map == nullptr || extension->height < 1)
        return {};
    return {extension->height, extension->locator_map};
}

template <class Record>
Record *take_record(FRAME *form, const char *routine)
{
    int32_t status = 0;
    void *memory = FEreqmem(static_cast<FE_TAG>(form->frtag), sizeof(Record), 1, &status);
    if (memory == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return static_cast<Record *>(memory);
}

std::string formatted(const char *format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<int>(a), static_cast<int>(b),
                  static_cast<int>(c));
    return text;
}

const char *field_name(FRAME *form, int32_t index)
{
    if (index < 0 || index >= form->frfldno || form->frfld[index] == nullptr || FTgethdr == nullptr)
        return "";
    FLDHEAD *header = FTgethdr(form->frfld[index]);
    return header != nullptr ? header->fldname : "";
}

// The trace line that names a registered object.
std::string object_text(FRAME *form, int32_t kind, int32_t index, int32_t row, int32_t col)
{
    switch (kind) {
    case FT_LOC_FIELD:
        return formatted("Fld #%d", index) + " (" + field_name(form, index) + ")";
    case FT_LOC_CELL:
        return formatted("TFld #%d", index) + " (" + field_name(form, index) + ")" +
               formatted(", row/col (%d/%d)", row, col);
    case FT_LOC_SCROLL_DOWN:
        return formatted("TFld #%d scroll down", index);
    case FT_LOC_SCROLL_UP:
        return formatted("TFld #%d scroll up", index);
    default:
        return formatted("Trim #%d", index);
    }
}

}  // namespace

extern "C" {

void ZRFTacsAllocCoordStruct(FRAME *form)
{
    FRRES2 *extension = extension_of(form);
    if (extension == nullptr || extension->height < 1)
        return;
    if (extension->locator_map == nullptr) {
        const auto bytes = static_cast<uint32_t>((2 * int64_t{extension->height} + 2) * sizeof(void *));
        int32_t status = 0;
        extension->locator_map =
            static_cast<void **>(FEreqmem(static_cast<FE_TAG>(form->frtag), bytes, 1, &status));
        if (extension->locator_map == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRFTacs");
    } else {
        LocatorMap map = map_of(form);
        for (int32_t line = 0; line < map.lines; ++line) {
            FT_LOC_LINE *entry = map.head(line);
            while (entry != nullptr) {
                FT_LOC_LINE *next = entry->next;
                // A rectangle goes back once, from the first line it holds.
                if (entry->rectangle != nullptr && std::max(entry->rectangle->area.top, 0) == line) {
                    entry->rectangle->next_free = map.free_rectangles();
                    map.free_rectangles() = entry->rectangle;
                }
                entry->rectangle = nullptr;
                entry->next = map.free_entries();
                map.free_entries() = entry;
                entry = next;
            }
            map.head(line) = nullptr;
            map.tail(line) = nullptr;
        }
    }
    ZRTDptiPrtTraceInfo((std::string("\nFrm ") + form->frname + ":\n----------").c_str());
}

void ZRFTrfoRegFormObj(FRAME *form, int32_t kind, int32_t line, int32_t column, int32_t height,
                       int32_t width, int32_t index, int32_t row, int32_t col)
{
    LocatorMap map = map_of(form);
    if (index < 0 || map.slots == nullptr || height < 1 || width < 1)
        return;
    FT_LOC_RECT *rectangle = map.free_rectangles();
    if (rectangle != nullptr)
        map.free_rectangles() = rectangle->next_free;
    else
        rectangle = take_record<FT_LOC_RECT>(form, "ZRFTrfo");
    rectangle->area = {line, column, line + height - 1, column + width - 1};
    rectangle->next_free = nullptr;
    // Lines outside the map register nothing; a rectangle on none of its
    // lines goes back to the free list at once.
    const int32_t first = std::max(line, 0);
    const int32_t last = std::min(line + height - 1, map.lines - 1);
    if (first > last) {
        rectangle->next_free = map.free_rectangles();
        map.free_rectangles() = rectangle;
        return;
    }
    for (int32_t covered = first; covered <= last; ++covered) {
        FT_LOC_LINE *entry = map.free_entries();
        if (entry != nullptr)
            map.free_entries() = entry->next;
        else
            entry = take_record<FT_LOC_LINE>(form, "ZRFTrfo");
        *entry = {rectangle, kind, index, row, col, nullptr};
        if (map.tail(covered) != nullptr)
            map.tail(covered)->next = entry;
        else
            map.head(covered) = entry;
        map.tail(covered) = entry;
    }
    ZRTDpciPrtCoordInfo(nullptr, object_text(form, kind, index, row, col).c_str(), &rectangle->area);
}

void ZRFTfldFrmLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event)
{
    FRAME *form = FTfrm;
    event->event = 0;
    if (form == nullptr)
        return;
    int32_t line = keystroke->first_word;
    int32_t column = keystroke->second_word;
    const int32_t menu_line = mu_where != 0 ? 0 : ZRLINES - 1;
    if (line == menu_line) {
        ZRFTmldMenuLocDecode(keystroke, event);
        return;
    }
    TD_LOCATOR_RECT rectangle{};
    if ((form->frmflags & FD_FRM_POPUP) != 0) {
        column -= ZRcurscr->origin_column;
        TDWINDOW *window = ZRFTwffWindowForForm(form, 1);
        if (window == nullptr) {
            ZRTDposPrtObjSelected("a lost popup window");
            return;
        }
        rectangle = {window->origin_row, window->origin_column,
                     window->origin_row + window->lines - 1,
                     window->origin_column + window->columns - 1};
        line -= ZRcurscr->origin_row;
    } else {
        column -= ZRcurscr->begin_column + ZRcurscr->origin_column;
        rectangle = {form->frposy, form->frposx, form->frposy + form->frmaxy - 1,
                     form->frposx + form->frmaxx - 1};
        line -= ZRTDflu_firstlineused + ZRcurscr->origin_row + ZRcurscr->begin_row;
    }
    if (ZRTDlioLocInObj(&rectangle, line, column) == 0)
        return;
    line -= rectangle.top;
    column -= rectangle.left;
    ZRTDptiPrtTraceInfo(formatted("at form row #%d, col #%d", line, column).c_str());
    LocatorMap map = map_of(form);
    if (line < 0 || line >= map.lines)
        return;
    for (FT_LOC_LINE *entry = map.head(line); entry != nullptr; entry = entry->next) {
        if (ZRTDlioLocInObj(&entry->rectangle->area, line, column) == 0)
            continue;
        std::string selected;
        switch (entry->kind) {
        case FT_LOC_FIELD:
            event->event = FRS_EV_FIELD_PICK;
            event->field = entry->index;
            selected = formatted("Fld #%d", entry->index);
            break;
        case FT_LOC_CELL:
            event->event = FRS_EV_FIELD_PICK;
            event->field = entry->index;
            event->row = entry->row;
            event->column = entry->column;
            selected = formatted("TFld #%d, row #%d, col #%d", entry->index, entry->row, entry->column);
            break;
        case FT_LOC_TRIM:
            event->event = FRS_EV_TRIM_PICK;
            event->item = entry->index;
            selected = formatted("Trim #%d", entry->index);
            break;
        case FT_LOC_SCROLL_UP:
        case FT_LOC_SCROLL_DOWN:
            if (entry->index == form->frcurfld) {
                event->event = entry->kind == FT_LOC_SCROLL_UP ? kScrollUpEvent : kScrollDownEvent;
                selected = formatted("scroll of Fld #%d", entry->index);
            } else {
                selected = "scroll on wrong field";
            }
            break;
        default:
            selected = "an unknown type";
            break;
        }
        ZRTDposPrtObjSelected(selected.c_str());
        return;
    }
}

}  // extern "C"
