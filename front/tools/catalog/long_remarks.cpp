// The long-remark frame: an object's long remark on the form
// "zrlongremarks", shown read-only or edited, and taken back into the
// object afterwards; and the moves of a long remark between a form's
// field "long_remark" and a buffer.
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_prompts.h"
#include "fe_tools.h"
#include "tools/catalog/frame_services.h"
#include "tools/field_text.h"

namespace {

using namespace fe::catalog_frames;

// ZROOedLongRemark shows a record's remark and lets the user edit it, but leaves the typed text in
// the form. ZROOckLongRemark is called afterwards to compare that text with the record and take it
// over. The two are tied together by `shown_id` and `form_added`, which tell whose text the form
// holds and whether the form exists.
constexpr const char *kForm = "zrlongremarks";
constexpr uint32_t kRemarkChanged = 0x8000u;   // the record's remark was edited here

constexpr int32_t kKeep = 1;
constexpr int32_t kDiscard = 2;
constexpr int32_t kHelp = 3;

// The object whose remark the form showed last (0 before the first use),
// for the process.
int32_t shown_id = 0;
bool form_added = false;

}  // namespace

extern "C" {

// A null text clears the field of the current form, as that call names no form.
void OOput_long_remark(const char *form, const char *text)
{
    if (text == nullptr) {
        ZRfldclear(kLongRemark);
        return;
    }
    tools::put_field_text(form, kLongRemark, text);
}

// `buffer` needs OO_LONG_REMARK_SIZE + 1 bytes. It comes back empty when the form cannot be
// reached, and terminated in every case.
void OOget_long_remark(const char *form, char *buffer)
{
    buffer[0] = '\0';
    if (ZRfsetio(form) != 0)
        ZRgetfldio(nullptr, 1, ZR_HT_CSTRING, OO_LONG_REMARK_SIZE, buffer, kLongRemark);
    buffer[OO_LONG_REMARK_SIZE] = '\0';
}

void ZROOedLongRemark(OO_OBJECT *record, int32_t allow_update)
{
    if (!form_added) {
        const char *const names[] = {kForm, nullptr};
        if (ZRUFaddForms(names) != 0)
            return;
        // Set only once the form has been added, so a failed attempt is repeated on the next call.
        form_added = true;
    }
    // Editing needs both the caller's permission and the object's own; the object is asked only
    // when the caller allows it.
    const bool update = allow_update != 0 && fe::objects::send_self(record, zrOOauthorized) != 0;
    if (ZRdispfrm(kForm, update ? "update" : "read") == 0)
        return;
    if (ZRinitmu() != 0) {
        declare_item(OO_MENU_OK, 0, kSetting, kSetting, kKeep, 4);
        declare_item(OO_MENU_CANCEL, OO_MENU_END_TEXT, 0, kSetting, kDiscard, 9);
        declare_item(OO_MENU_HELP, OO_MENU_HELP_TEXT, 0, kSetting, kHelp, 1);
        ZRendmu();
    }

    // A null remark means none has been loaded. An id of 0 or above is looked up in the catalog,
    // and a negative one just gets an empty field. If nothing is found, the remark stays null and
    // the field is cleared.
    if (record->long_remark == nullptr) {
        if (record->id >= 0) {
            char stored[OO_LONG_REMARK_SIZE + 1] = "";
            if (OOrd_seqText(record->id, stored, _zr_longremarks, _long_remark) != 0 && stored[0] != '\0')
                record->long_remark = zrooStrAlloc(record, tools::without_trailing_white(stored).c_str());
            OOput_long_remark(kForm, record->long_remark);
        } else {
            OOput_long_remark(kForm, nullptr);
        }
    } else if (record->id != shown_id) {
        // Skipped when the same object was shown last: the form still holds its text, including
        // edits not yet taken into the record, which a refill would overwrite.
        OOput_long_remark(kForm, record->long_remark);
    }
    shown_id = record->id;

    bool changed = false;
    for (;;) {
        if (ZRrunform() == 0) {
            if (ZRchkfrm() != 0)
                break;
            continue;
        }
        const int32_t code = ZRretval();
        if (code == kKeep) {
            // The flag has to be read while the form is still displayed, before ZRendfrm.
            changed = form_changed(kForm);
            if (ZRchkfrm() != 0)
                break;
        } else if (code == kDiscard) {
            changed = false;
            // Puts the record's text back, so that a later ZROOckLongRemark does not take over the
            // discarded edits.
            OOput_long_remark(kForm, record->long_remark);
            if (ZRchkfrm() != 0)
                break;
        } else if (code == kHelp) {
            FEhelp("oolremfr.hlp", ERget(OO_LONG_REMARK_SUBJECT));
        } else {
            break;
        }
    }
    ZRendfrm();
    // After ZRendfrm the empty name stands for the caller's form, which is the one to be marked;
    // any earlier it would mark the remark form itself.
    if (changed)
        set_form_changed("", 1);
}

int32_t ZROOckLongRemark(OO_OBJECT *record)
{
    // The form holds the text of one object only, so a record other than the last one shown must
    // not be compared with it.
    if (record == nullptr || record->long_remark == nullptr || record->id != shown_id || !form_added)
        return 0;
    char text[OO_LONG_REMARK_SIZE + 1];
    OOget_long_remark(kForm, text);
    if (std::strcmp(text, record->long_remark) == 0)
        return 0;
    char *copy = zrooStrAlloc(record, text);
    // Without memory the record keeps its old remark and its flags, and the answer is 0, as for an
    // unchanged text.
    if (copy == nullptr)
        return 0;
    record->long_remark = copy;
    record->flags |= kRemarkChanged;
    return 1;
}

}
