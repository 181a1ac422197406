// What the catalog frames share: the tool's menu items in the item table,
// the check of a typed object name, date stamps, and the save transaction
// through which every frame writes an object to the catalogs.
#include <cctype>
#include <cstring>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_catalog_frames.h"
#include "fe_errors.h"
#include "fe_start.h"

namespace {

using fe::objects::send_self;

constexpr int32_t kSetting = 2;   // validate and activate as the forms system is set

// The number of items of a tool's list: up to the first null text, at
// most ten.
int32_t items_of(const OO_MENUITEM *list)
{
    int32_t count = 0;
    while (list != nullptr && count < OO_MENU_ITEMS && list[count].text != nullptr)
        ++count;
    return count;
}

}  // namespace

extern "C" {

void zrooMenuItem(const OO_MENUITEM *list, OO_MENUITEM *menu)
{
    const int32_t count = items_of(list);
    for (int32_t i = 0; i < OO_MENU_ITEMS; ++i) {
        if (i < count) {
            menu[i].text = list[i].text;
            menu[i].procedure = list[i].procedure;
        } else {
            menu[i].text = "";
        }
    }
}

void zrooMenuFrsKey(const OO_MENUITEM *list, int32_t base)
{
    const int32_t count = items_of(list);
    for (int32_t i = 0; i < count; ++i) {
        if (list[i].key <= 0)
            continue;
        ZRFRInternal(1);
        ZRnfrskact(list[i].key, nullptr, kSetting, kSetting, base + i + 1);
    }
}

int32_t zrooCheckName(char *name)
{
    std::size_t length = std::strlen(name);
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\t'))
        --length;
    name[length] = '\0';
    if (length == 0) {
        ZRUGerr(E_OO002A_NAME_BLANK, UG_ERR_ERROR, 0);
        return 1;
    }
    for (std::size_t i = 0; i < length; ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    if (FEchkname(name) != 0) {
        ZRUGerr(E_OO002B_NAME_ILLEGAL, UG_ERR_ERROR, 1, name);
        return 1;
    }
    return 0;
}

void zrooStampDate(OO_OBJECT *record, int32_t always, char **date)
{
    if (always == 0 && *date != nullptr && (*date)[0] != '\0')
        return;
    if (char *stamp = zrooStrAlloc(record, UGcat_now()); stamp != nullptr)
        *date = stamp;
}

int32_t ZROOsave(int32_t *id, void *data, OO_FRAME_PROC save)
{
    OO_OBJECT *record = OOp(*id);
    if (record == nullptr) {
        ZRUGerr(E_OO0028_NO_OBJECT_RECORD, UG_ERR_ERROR, 1, id);
        return 1;
    }
    const auto *class_name = fe::objects::pointer<const char>(fe::objects::send(record->class_id, _name));
    ZRUGmsg(ERget(E_OO000B_WRITING), 0, 2, class_name != nullptr ? class_name : "",
            record->name != nullptr ? record->name : "");
    zrooStampDate(record, 0, &record->create_date);
    zrooStampDate(record, 1, &record->alter_date);

    // The privilege goes back to the state it was found in.
    const bool writing_before = ZRUIdbdata()->ui_catalog_write != 0;
    const auto restore_writing = [writing_before] {
        if (!writing_before)
            zruicw0_CatWriteOff();
    };
    const auto give_up = [&] {
        restore_writing();
        ZRUIabortXaction();
        // The rollback undid any block of ids reserved inside it.
        fe::objects::discard_id_block();
    };
    ZRUIbeginXaction();
    zruicw1_CatWriteOn();
    if (save != nullptr) {
        if (const int32_t answer = save(*id, data); answer != 0) {
            give_up();
            return answer;
        }
    }
    const auto stored = static_cast<int32_t>(send_self(record, zr_flushAll));
    if (stored == 0) {
        give_up();
        return 1;
    }
    *id = stored;
    restore_writing();
    ZRUIendXaction();
    return 0;
}

int32_t zrooSaveExisting(int32_t *id, void *data, OO_FRAME_PROC save, OO_FRAME_PROC presave)
{
    if (presave != nullptr) {
        if (const int32_t answer = presave(*id, data); answer != 0)
            return answer;
    }
    return ZROOsave(id, data, save);
}

int32_t ZROOdummy(void) { return 0; }

}
