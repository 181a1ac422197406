// The save-as frame and the save sequence: storing an object a tool has
// changed, under the name the user confirms on a form of the tool's
// choosing, or in place after a menu's question.
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_catalog.h"
#include "fe_formsterm.h"
#include "fe_prompts.h"
#include "fe_tools.h"
#include "tools/catalog/frame_services.h"
#include "tools/field_text.h"

namespace {

using namespace fe::catalog_frames;

constexpr int32_t kFirstToolItem = 1;
constexpr int32_t kLastToolItem = 10;
constexpr int32_t kSave = 11;
constexpr int32_t kEnd = 12;
constexpr int32_t kHelp = 13;

// The codes of the save sequence's menu.
constexpr int32_t kMenuSaveAs = 1;
constexpr int32_t kMenuSave = 2;
constexpr int32_t kMenuCancel = 3;
constexpr int32_t kMenuHelp = 4;

// Fills the form from the object and its stored long remark.
void show_object(OO_OBJECT *record, bool is_new, const char *form, const char *title, const char *name)
{
    for (const char *field : kExtraFields)
        set_field_mode(form, field, "q");
    tools::put_field_text(form, kTitle, title);
    tools::put_field_text(form, kName, name);
    tools::put_field_text(form, kOwner, record->owner);
    tools::put_field_text(form, kShortRemark, record->short_remark);
    tools::put_field_text(form, kCreateDate, record->create_date);
    tools::put_field_text(form, kAlterDate, record->alter_date);
    if (is_new) {
        tools::put_field_text(form, kLongRemark, "");
        return;
    }
    char stored[OO_LONG_REMARK_SIZE + 1] = "";
    OOrd_seqText(record->id, stored, _zr_longremarks, _long_remark);
    record->long_remark = record_text(record, tools::without_trailing_white(stored));
    OOput_long_remark(form, record->long_remark);
}

// Takes the remarks of the form into the object that is to be stored
// under the confirmed id. The long remark is replaced only when the user
// changed it or the object is another one than shown; an empty one is
// stored as a single blank, so that it replaces the stored text.
void take_remarks(OO_OBJECT *record, const char *form, bool replace_long_remark)
{
    record->short_remark = record_text(record, tools::field_text(form, kShortRemark, OO_LONG_REMARK_SIZE));
    if (!replace_long_remark) {
        record->long_remark = nullptr;
        return;
    }
    const std::string remark = typed_long_remark(form);
    record->long_remark = record_text(record, remark.empty() ? std::string(" ") : remark);
}

}  // namespace

extern "C" {

int32_t ZROOsvFrame(int32_t *id, const char *name, const char *catform, const char *cattable, const char *form,
                    const char *title, void *data, OO_FRAME_PROC init, OO_FRAME_PROC save,
                    OO_MENUITEM *items, OO_FRAME_PROC presave, const char *helpfile)
{
    int32_t result = 1;
    const bool is_new = *id < 0;
    OO_OBJECT *record = OOp(*id);
    if (record == nullptr) {
        ZRUGerr(E_OO0028_NO_OBJECT_RECORD, UG_ERR_ERROR, 1, id);
        return 1;
    }
    FTclear();
    zrooMenuItem(items, lmenup);
    if (ZRdispfrm(form, "u") == 0)
        return result;
    if (ZRinitmu() != 0) {
        declare_tool_items(kFirstToolItem, kSetting, kSetting);
        declare_item(OO_MENU_SAVE, 0, kSetting, kSetting, kSave, 8);
        declare_item(OO_MENU_CANCEL, 0, 0, kSetting, kEnd, 9);
        declare_item(OO_MENU_HELP, OO_MENU_HELP_TEXT, 0, kSetting, kHelp, 1);
        ZRendmu();
    }
    zrooMenuFrsKey(items, kFirstToolItem - 1);
    show_object(record, is_new, form, title, name);

    bool running = init == nullptr || init(*id, data) == 0;
    while (running) {
        if (ZRrunform() == 0) {
            if (ZRchkfrm() != 0)
                break;
            continue;
        }
        const int32_t code = ZRretval();
        if (code >= kFirstToolItem && code <= kLastToolItem) {
            running = run_tool_item(code - kFirstToolItem, *id, data, nullptr) == 0;
        } else if (code == kSave) {
            char typed[OO_NAME_SIZE + 1];
            const int32_t confirmed = confirmed_name(form, *id, typed);
            if (confirmed == 0)
                continue;
            OO_OBJECT *target = OOp(confirmed);
            take_remarks(target, form, field_changed(form, kLongRemark) || confirmed != *id);
            *id = confirmed;
            if (presave != nullptr) {
                if (const int32_t answer = presave(*id, data); answer != 0) {
                    result = answer;
                    break;
                }
            }
            if (ZROOsave(id, data, save) != 0) {
                ZRUGerr(E_OO003F_SAVE_FAILED, UG_ERR_ERROR, 0);
                continue;
            }
            target = OOp(*id);
            tools::put_field_text(form, kAlterDate, target != nullptr ? target->alter_date : "");
            tools::put_field_text(form, kCreateDate, target != nullptr ? target->create_date : "");
            set_form_changed(form, 0);
            if (target != nullptr && catform != nullptr && cattable != nullptr) {
                const int32_t row = FEtbsins(catform, cattable, target->name, kName, 1);
                OBinsertrow(target, catform, cattable, row);
            }
            result = 0;
            break;
        } else if (code == kEnd) {
            if (ZRUFcheckEnd() != 0)
                break;
        } else if (code == kHelp) {
            FEhelp(helpfile != nullptr && helpfile[0] != '\0' ? helpfile : "oosave.hlp", title);
        } else {
            break;
        }
    }
    ZRendfrm();
    return result;
}

int32_t OOsaveSequence(int32_t *id, const char *name, const char *catform, const char *cattable, const char *form,
                       const char *title, void *data, OO_FRAME_PROC init, OO_FRAME_PROC save,
                       OO_MENUITEM *items, OO_FRAME_PROC presave, const char *helpfile, int32_t noask)
{
    const auto save_as = [&] {
        return ZROOsvFrame(id, name, catform, cattable, form, title, data, init, save, items, presave, helpfile);
    };
    // The save-as frame's own first step: an id without a record. (Asking
    // again would find the bare record its failed load left behind.)
    const OO_OBJECT *record = OOp(*id);
    if (record == nullptr) {
        ZRUGerr(E_OO0028_NO_OBJECT_RECORD, UG_ERR_ERROR, 1, id);
        return 1;
    }
    if ((record->flags & OO_ROW) == 0)
        return save_as();
    if (noask != 0)
        return zrooSaveExisting(id, data, save, presave);
    // A menu that cannot be declared or shown, or a pass that chose
    // nothing, leaves the object unsaved, as cancel does.
    for (;;) {
        if (ZRmuonly() == 0 || ZRinitmu() == 0)
            return 1;
        declare_item(OO_MENU_SAVE_AS, 0, kSetting, kSetting, kMenuSaveAs);
        declare_item(OO_MENU_SAVE, 0, kSetting, kSetting, kMenuSave, 8);
        declare_item(OO_MENU_CANCEL, 0, kSetting, kSetting, kMenuCancel, 9);
        declare_item(OO_MENU_HELP, OO_MENU_HELP_TEXT, kSetting, kSetting, kMenuHelp, 1);
        if (ZRendmu() == 0)
            return 1;
        ZRrunmu(0);
        switch (ZRretval()) {
        case 0:
        case kMenuCancel:
            return 1;
        case kMenuSaveAs:
            return save_as();
        case kMenuSave:
            return zrooSaveExisting(id, data, save, presave);
        case kMenuHelp:
            FEhelp("oosavseq.hlp", title);
            break;
        default:
            break;
        }
    }
}

}
