// The object table: one process-wide table of 4095 usable slots, found by
// open addressing from the id's slot (the id taken unsigned, modulo 4095,
// plus 1). A forgotten slot holds a marker that matches no id: lookups
// walk past it, and an entry takes the first marker it passed once an
// empty slot (or the whole table) has ruled out that the id is there, so
// a table that loads and forgets for long never fills. Also the start of
// the object system, which enters the static records.
#include <algorithm>
#include <cstring>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "fe_catalog.h"

namespace {

constexpr int32_t kLastSlot = OO_TABLE_SIZE - 1;

// What a forgotten slot holds.
OO_OBJECT forgotten{};

int32_t first_slot(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) % kLastSlot) + 1; }

// Gives the static records named by message numbers their names.
void name_from_message(OO_OBJECT &record)
{
    if (record.name == nullptr && record.env != 0)
        record.name = const_cast<char *>(ERget(record.env));
}

// Enters a tool's static record, refused (E_OO0053) when its id could be
// a temporary one or another record holds it: whether it was entered.
bool enter_listed(OO_OBJECT &record)
{
    const int32_t slot = OOhash(record.id, nullptr);
    if (slot != 0 && zrOOtable[slot] == &record)
        return false;   // entered by an earlier start
    if (record.id < fe::objects::kLowestStaticId || slot != 0) {
        fe::objects::err(E_OO0053_STATIC_REFUSED, &record.id);
        return false;
    }
    name_from_message(record);
    return OOhash(record.id, &record) != 0;
}

}  // namespace

namespace fe::objects {

void release_slot(int32_t id, const OO_OBJECT *record)
{
    if (const int32_t slot = OOhash(id, nullptr); slot != 0 && zrOOtable[slot] == record)
        zrOOtable[slot] = &forgotten;
}

}  // namespace fe::objects

extern "C" {

int32_t OOhash(int32_t id, OO_OBJECT *record)
{
    const int32_t start = first_slot(id);
    int32_t marker = 0;
    int32_t slot = start;
    do {
        OO_OBJECT *held = zrOOtable[slot];
        if (held == nullptr) {
            if (record == nullptr)
                return 0;
            const int32_t taken = marker != 0 ? marker : slot;
            zrOOtable[taken] = record;
            return taken;
        }
        if (held == &forgotten) {
            if (marker == 0)
                marker = slot;
        } else if (held->id == id) {
            if (record != nullptr)
                zrOOtable[slot] = record;
            return slot;
        }
        slot = slot == kLastSlot ? 1 : slot + 1;
    } while (slot != start);
    if (record == nullptr)
        return 0;
    if (marker != 0) {
        zrOOtable[marker] = record;
        return marker;
    }
    fe::objects::err(E_OO000E_TABLE_FULL, &id);
    return 0;
}

OO_OBJECT *OOp(int32_t id)
{
    // A load enters the record under the id it returns; one more look
    // finds it there.
    for (int round = 0; round < 2; ++round) {
        if (const int32_t slot = OOhash(id, nullptr); slot != 0)
            return zrOOtable[slot];
        if (round == 1)
            break;
        OO_OBJECT probe{};
        probe.id = id;
        const intptr_t loaded = fe::objects::call(fetch0, &probe, {});
        if (loaded == 0)
            return nullptr;
        id = static_cast<int32_t>(loaded);
    }
    return nullptr;
}

OO_CLASS *OOpclass(int32_t id)
{
    OO_OBJECT *record = OOp(id);
    if (!fe::objects::is_class(record))
        return nullptr;
    // A class object being made has no row to load its level from.
    if (!fe::objects::level_loaded(*record, O2.level) && (record->flags & OO_ROW) != 0) {
        // The Class level comes with the class's catalogs: the record
        // itself has no methods to answer before its level is there.
        if (fe::objects::call(Cfetch, record, {}) == 0)
            return nullptr;
        record = OOp(id);
        if (!fe::objects::is_class(record))
            return nullptr;
    }
    return reinterpret_cast<OO_CLASS *>(record);
}

OO_OBJECT *ZROOforget(OO_OBJECT *record)
{
    if (record == nullptr)
        return nullptr;
    const int32_t slot = OOhash(record->id, nullptr);
    if (slot == 0)
        return nullptr;
    if (record->id != OO_NIL)
        zrOOtable[slot] = &forgotten;
    return &zrOOnil;
}

void ZROOinit(OO_OBJECT **list)
{
    if (OOhash(OO_OBJECT_CLASS, nullptr) == 0) {
        std::memset(zrOOtable, 0, sizeof zrOOtable);
        int32_t count = 0;
        for (OO_OBJECT **record = ZRooObjects; *record != nullptr; ++record, ++count) {
            name_from_message(**record);
            OOhash((*record)->id, *record);
        }
        zrOOsize = count;
    }
    if (list != nullptr)
        for (OO_OBJECT **record = list; *record != nullptr; ++record)
            if (enter_listed(**record))
                ++zrOOsize;
    OOsetuser(ZRUIdbdata()->ui_user_folded);
    const std::size_t room = std::min(static_cast<std::size_t>(zrOODBAsize > 0 ? zrOODBAsize : 1), sizeof zrOODBA);
    const char *text = ERget(OO_DBA_TEXT);
    const std::size_t kept = std::min(std::strlen(text), room - 1);
    std::memcpy(zrOODBA, text, kept);
    zrOODBA[kept] = '\0';
}

void OOsetuser(const char *name)
{
    ZRuserIndex = name != nullptr && std::strcmp(name, ZRUIdbdata()->ui_dba_folded) > 0 ? 1 : 0;
}

char *ZROOgdGetDBA(void) { return zrOODBA; }

void D(void) {}

void D0(void) {}

}  // extern "C"
