// The create frame: the user names a new object of a class and gives its
// remarks; saving makes the object, confirms its name, stores it and lists
// it in the catalog record's table field.
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_catalog.h"
#include "fe_start.h"
#include "fe_tools.h"
#include "tools/catalog/frame_services.h"
#include "tools/field_text.h"

namespace {

using namespace fe::catalog_frames;

// The frame shows the form, declares the menu, fills in the defaults and then loops on ZRrunform,
// acting on the code each activation returns. A save checks the name, makes the object or
// refreshes it, asks the tool's check, confirms the name, calls ZROOsave and lists the row. `*id`
// carries the object from one attempt to the next, so a refused save can be corrected and repeated
// on the open form. `result` stays 1 until a save succeeds or a tool item's procedure changes it.
constexpr int32_t kLeaveName = 1;
constexpr int32_t kSave = 2;
constexpr int32_t kCancel = 3;
// The tool items take codes 4 to 13, one for each of the ten lmenup entries; code minus 4 is the
// entry's index. A new code must stay outside this range.
constexpr int32_t kFirstToolItem = 4;
constexpr int32_t kLastToolItem = 13;
constexpr int32_t kListChoices = 14;
constexpr int32_t kHelp = 15;

// The remarks as the form holds them, trailing white space cut.
struct Remarks {
    std::string short_remark;
    std::string long_remark;
};

Remarks typed_remarks(const char *form)
{
    return {tools::field_text(form, kShortRemark, OO_LONG_REMARK_SIZE), typed_long_remark(form)};
}

}  // namespace

// Answers 0 after a save and 1 when the form cannot be shown or the user cancels. `cat`, `init`
// and `check` may be null, and `*id` is set to -1 before anything is displayed.
extern "C" int32_t ZROOcreateFrame(int32_t *id, int32_t class_id, OO_CATALOG *cat, const char *form,
                                   const char *title, void *data, OO_FRAME_PROC init, OO_FRAME_PROC save,
                                   OO_FRAME_PROC check, OO_MENUITEM *items, const char *helpfile)
{
    int32_t result = 1;
    // Fills lmenup, which declare_tool_items and run_tool_item read, so it has to come before the
    // menu is declared.
    zrooMenuItem(items, lmenup);
    *id = -1;
    if (ZRdispfrm(form, "f") == 0)
        return result;
    ZRFRafActFld(kName, 0, kLeaveName);
    if (ZRinitmu() != 0) {
        declare_item(OO_MENU_OK, 0, 1, 1, kSave, 4);
        declare_item(OO_MENU_CANCEL, OO_MENU_CANCEL_TEXT, 0, 0, kCancel, 9);
        declare_tool_items(kFirstToolItem, 0, 0);
        declare_item(OO_MENU_LISTCHOICES, OO_MENU_LISTCHOICES_TEXT, 0, 0, kListChoices, 10);
        declare_item(OO_MENU_HELP, OO_MENU_HELP_TEXT, 0, 0, kHelp, 1);
        ZRendmu();
    }
    // The base is one below the first code because zrooMenuFrsKey adds i + 1: entry 0 gets 3 + 0 +
    // 1 = 4, the same code as its menu item.
    zrooMenuFrsKey(items, kFirstToolItem - 1);
    for (const char *field : kExtraFields)
        set_display_only(form, field, 1);
    const char *user = ZRUIdbdata()->ui_user_folded;
    tools::put_field_text(form, kTitle, title);
    tools::put_field_text(form, kName, "");
    tools::put_field_text(form, kOwner, user);
    tools::put_field_text(form, kCreateDate, UGcat_now());

    // A nonzero answer from `init` skips the loop, but the form is still ended below.
    bool running = init == nullptr || init(*id, data) == 0;
    ZRresfld(kName);
    while (running) {
        // Zero means there is no activation code to read. The frame then ends if ZRchkfrm accepts
        // the form; otherwise the form runs again.
        if (ZRrunform() == 0) {
            if (ZRchkfrm() != 0)
                break;
            continue;
        }
        const int32_t code = ZRretval();
        if (code == kLeaveName) {
            // An unchanged name is not checked, so the user can leave the field while it is still
            // blank; the save checks it in any case.
            if (field_changed(form, kName)) {
                const std::string typed = tools::field_text(form, kName, OO_NAME_SIZE);
                if (typed.empty()) {
                    ZRUGerr(E_OO002A_NAME_BLANK, UG_ERR_ERROR, 0);
                    ZRresfld(kName);
                    continue;
                }
                if (FEchkname(typed.c_str()) != 0) {
                    ZRUGerr(E_FE000E_BAD_NAME, UG_ERR_ERROR, 1, typed.c_str());
                    ZRresfld(kName);
                    continue;
                }
            }
            ZRresnext();
        } else if (code == kSave) {
            char name[OO_NAME_SIZE + 1];
            if (!checked_name(form, name))
                continue;
            // The local strings keep the c_str() pointers valid for the whole of the send below.
            const Remarks remarks = typed_remarks(form);
            // An id of 0 or below means no object has been made yet. Above 0, an earlier attempt
            // made one, and making another would leave two.
            if (*id <= 0) {
                const auto made = static_cast<int32_t>(fe::objects::send(
                    class_id, _newDb, 0, name, 0, user, 0, remarks.short_remark.c_str(), nullptr, nullptr,
                    remarks.long_remark.c_str()));
                if (made == 0)
                    break;
                *id = made;
            } else if (OO_OBJECT *made = OOp(*id); made != nullptr) {
                // A save that failed made the object already: it takes
                // the remarks as they are typed now.
                made->short_remark = record_text(made, remarks.short_remark);
                // Copied under the record's tag because `remarks` ends with this pass of the loop,
                // while the record lives on.
                made->long_remark = record_text(made, remarks.long_remark);
            }
            // A refusal by the tool keeps the form open, with the object already made and `*id`
            // pointing to it.
            if (check != nullptr && check(*id, data) != 0)
                continue;
            const auto confirmed = static_cast<int32_t>(fe::objects::send(*id, zrOOconfirmName, name, 0));
            if (confirmed == 0) {
                ZRresfld(kName);
                continue;
            }
            *id = confirmed;
            if (ZROOsave(id, data, save) != 0)
                continue;
            // Looked up again because both the confirmation and ZROOsave may have changed `*id`,
            // and the dates shown next come from the stored record.
            OO_OBJECT *stored = OOp(*id);
            tools::put_field_text(form, kAlterDate, stored != nullptr ? stored->alter_date : "");
            tools::put_field_text(form, kCreateDate, stored != nullptr ? stored->create_date : "");
            set_form_changed(form, 0);
            if (cat != nullptr && stored != nullptr) {
                const int32_t row = FEtbsins(cat->form, cat->table, name, kName, 0);
                cat->methods->insert_row(cat, stored, row);
            }
            result = 0;
            break;
        } else if (code == kCancel) {
            break;
        } else if (code >= kFirstToolItem && code <= kLastToolItem) {
            // A nonzero answer ends the frame, and the procedure may have set `result` to what the
            // caller is to receive.
            if (run_tool_item(code - kFirstToolItem, *id, data, &result) != 0)
                break;
        } else if (code == kListChoices) {
            ZRUFfieldHelp();
        } else if (code == kHelp) {
            FEhelp(helpfile != nullptr && helpfile[0] != '\0' ? helpfile : "oocreate.hlp", title);
        } else {
            break;
        }
    }
    ZRendfrm();
    return result;
}
