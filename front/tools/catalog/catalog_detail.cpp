// The detail frame of a catalog list: the object of the current row with
// its owner, dates and remarks; the user steps to the next or previous
// object of the list, changes name and remarks and saves when allowed,
// and runs the tool's menu items.
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_prompts.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/catalog/catalog_list.h"
#include "tools/catalog/frame_services.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

using namespace fe::catalog_frames;

constexpr int32_t kNext = 1;
constexpr int32_t kPrevious = 2;
constexpr int32_t kSave = 5;
constexpr int32_t kFirstToolItem = 6;
constexpr int32_t kLastToolItem = 15;
constexpr int32_t kHelp = 16;
constexpr int32_t kEnd = 17;
constexpr int32_t kSaveKey = 8;

enum class Outcome { end, step };

// Whether the user may change the object of the row: its class asked
// through a header with what the row knows of it.
bool may_change(const OO_CATROW &row)
{
    OO_OBJECT probe{};
    probe.id = row.id;
    probe.class_id = row.class_id;
    probe.name = const_cast<char *>(row.name);
    probe.owner = const_cast<char *>(row.owner);
    return fe::objects::send_self(&probe, zrOOauthorized) != 0;
}

// Scrolls the list one record on (`forward`) or back, round its ends.
void step(const OO_CATALOG &cat, bool forward)
{
    int32_t record = 0;
    if (ZRtbsetio(FRS_TBROW_GET, cat.form, cat.table, FRS_ROW_CURRENT) != 0) {
        record = tools::cell_number("_RECORD");
        ZRTBceColEnd();
    }
    const int32_t rows = tools::inquired_number({tools::Object::table, cat.form, "", 0, cat.table}, FRS_ATTR_DATAROWS);
    if (rows <= 0)
        return;
    record = forward ? (record >= rows ? 1 : record + 1) : (record <= 1 ? rows : record - 1);
    constexpr int32_t kScroll = 1;
    if (ZRtbsetio(kScroll, cat.form, cat.table, -3) != 0) {
        ZRtbsmode("to");
        ZRtscroll(0, record);
    }
}

// Saves the name and remarks of the form for the row's object: true when
// it was stored.
bool save_row(OO_CATALOG &cat, OO_CATROW &row, const char *form, void *data, OO_FRAME_PROC save)
{
    char name[OO_NAME_SIZE + 1];
    const int32_t confirmed = confirmed_name(form, row.id, name);
    if (confirmed == 0)
        return false;
    catlist::copy_field(row.short_remark, tools::field_text(form, kShortRemark, OO_SHORT_REMARK_SIZE).c_str());
    if (field_changed(form, kLongRemark) || confirmed != row.id) {
        const std::string text = typed_long_remark(form);
        // An emptied remark of a stored object is kept as one blank, so
        // that it replaces the stored text.
        catlist::copy_field(row.long_remark, text.empty() && row.id >= 0 ? " " : text.c_str());
    } else {
        row.long_remark[0] = '\0';
    }
    row.id = confirmed;
    // The object is made from the row: under a new name it is the copy
    // that name confirmation made, and it keeps the new name.
    const std::string old_name = row.name;
    catlist::copy_field(row.name, name);
    // Until it is stored the row still stands for the listed object.
    const auto not_stored = [&row, &old_name] {
        catlist::copy_field(row.name, old_name.c_str());
        return false;
    };
    if (OOcatObject(cat.cls->header.id, &row) != 0) {
        ZRUGerr(E_OO0024_NO_CATALOG_OBJECT, UG_ERR_ERROR, 0);
        return not_stored();
    }
    int32_t id = row.id;
    OO_OBJECT *stored = ZROOsave(&id, data, save) == 0 ? OOp(id) : nullptr;
    if (stored == nullptr)
        return not_stored();
    row.id = id;
    if (old_name != name) {
        const int32_t at = FEtbsins(cat.form, cat.table, name, kName, 1);
        cat.methods->insert_row(&cat, stored, at);
    } else {
        const std::string owner = row.owner;
        cat.methods->put_row(&cat, stored, FRS_ROW_CURRENT);
        if (ZRtbsetio(FRS_TBROW_PUT, cat.form, cat.table, FRS_ROW_CURRENT) != 0) {
            tools::put_cell_text(kOwner, owner.c_str());
            ZRTBceColEnd();
        }
    }
    return true;
}

}  // namespace

extern "C" {

int32_t ZROOctMoreInfo(OO_CATALOG *cat, OO_CATROW *row, const char *form, const char *title, void *data,
                       OO_FRAME_PROC init, OO_FRAME_PROC leave, void *, void *, OO_FRAME_PROC save,
                       OO_MENUITEM *items, const char *helpfile)
{
    int32_t result = 0;
    zrooMenuItem(items, lmenup);
    OO_CATROW local{};
    OO_CATROW &current = row != nullptr ? *row : local;
    const char *help = helpfile != nullptr && helpfile[0] != '\0' ? helpfile : "oodetail.hlp";
    for (;;) {
        if (cat->methods->check(cat, &current) != 0)
            return result;
        const bool changeable = save != nullptr && may_change(current);
        if (ZRdispfrm(form, changeable ? "fill" : "read") == 0)
            return result;
        if (ZRinitmu() != 0) {
            declare_item(OO_MENU_NEXT, 0, kSetting, kSetting, kNext);
            declare_item(OO_MENU_PREVIOUS, 0, kSetting, kSetting, kPrevious);
            if (changeable)
                declare_item(OO_MENU_SAVE, 0, kSetting, kSetting, kSave, kSaveKey);
            declare_tool_items(kFirstToolItem, kSetting, kSetting);
            declare_item(OO_MENU_HELP, OO_MENU_HELP_TEXT, 0, kSetting, kHelp, 1);
            declare_item(OO_MENU_END, OO_MENU_END_TEXT, 0, kSetting, kEnd, 3);
            ZRendmu();
        }
        zrooMenuFrsKey(items, kFirstToolItem - 1);
        if (!changeable) {
            ZRFRInternal(1);
            ZRnfrskact(kSaveKey, nullptr, kSetting, kSetting, 0);
        }
        set_display_only(form, kShortRemark, changeable ? 0 : 1);
        set_display_only(form, kLongRemark, changeable ? 0 : 1);
        for (const char *field : kExtraFields)
            set_display_only(form, field, 1);
        tools::put_field_text(form, kTitle, title);
        tools::put_field_text(form, kName, current.name);
        tools::put_field_text(form, kOwner, current.owner);
        tools::put_field_text(form, kShortRemark, current.short_remark);
        tools::put_field_text(form, kCreateDate, current.create_date);
        tools::put_field_text(form, kAlterDate, current.alter_date);
        if (current.id < 1) {
            ZRfldclear(kLongRemark);
        } else {
            OOrd_seqText(current.id, current.long_remark, _zr_longremarks, _long_remark);
            OOput_long_remark(form, current.long_remark);
        }

        Outcome outcome = Outcome::end;
        bool running = init == nullptr || init(current.id, data) == 0;
        while (running) {
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    break;
                continue;
            }
            const int32_t code = ZRretval();
            if (code == kNext || code == kPrevious) {
                if (ZRUFcheckEnd() == 0)
                    continue;
                step(*cat, code == kNext);
                if (leave == nullptr || leave(current.id, data) == 0)
                    outcome = Outcome::step;
                break;
            }
            if (code == kSave) {
                if (save_row(*cat, current, form, data, save)) {
                    result = 1;
                    set_form_changed(form, 0);
                }
            } else if (code >= kFirstToolItem && code <= kLastToolItem) {
                running = run_tool_item(code - kFirstToolItem, current.id, data, nullptr) == 0;
            } else if (code == kHelp) {
                FEhelp(help, title);
            } else if (code == kEnd) {
                if (ZRUFcheckEnd() != 0)
                    break;
            } else {
                break;
            }
        }
        ZRendfrm();
        if (outcome != Outcome::step)
            return result;
    }
}

int32_t OOdetail(int32_t class_id, const char *catform, const char *cattable, OO_CATROW *row, const char *form,
                 const char *title, void *data, OO_FRAME_PROC init, OO_FRAME_PROC leave, void *unused1,
                 void *unused2, OO_FRAME_PROC save, OO_MENUITEM *items, const char *helpfile)
{
    OO_CATALOG cat = catlist::record_for(OOpclass(class_id), catform, cattable,
                                         catlist::read_mode(catform, cattable) ? 0 : 1);
    return cat.methods->more_info(&cat, row, form, title, data, init, leave, unused1, unused2, save, items,
                                  helpfile);
}

}
