// The objects behind catalog names and rows: found by class and name,
// checked for the user's right to change them, destroyed, renamed, sent a
// tool's message and written, all by messages to the object system; and a
// catalog row turned into its in-memory object and back.
#include <cstring>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "fe_catalog.h"

namespace {

using namespace fe::objects;

// Application components: their messages name the kind, not the class.
bool application_component(int32_t class_id)
{
    // For example, 2050 and 2120 count as components, while 2105 and 2201 do not and are reported
    // under their class's own name.
    return (class_id >= 2020 && class_id <= 2100) || class_id == 2110 || class_id == 2120 ||
           (class_id >= 2200 && class_id <= 2300 && class_id != 2201);
}

// Asks the class object itself for its name. A null reply becomes an empty text, so the messages
// built from it always have a string to show.
const char *class_name(int32_t class_id)
{
    const auto *name = pointer<const char>(send(class_id, _name));
    return name != nullptr ? name : "";
}

const char *kind_text(int32_t class_id)
{
    return application_component(class_id) ? ERget(OO_COMPONENT_NAME) : class_name(class_id);
}

// Always answers 1, so that callers can report the failure and return it in one statement.
int32_t not_found(int32_t class_id, const char *name)
{
    err(E_OO0026_NO_SUCH_OBJECT, class_name(class_id), name != nullptr ? name : "");
    return 1;
}

const char *user_name() { return ZRUIdbdata()->ui_user_folded; }

// Copies `text` into a row field of N bytes, cut to fit.
template <std::size_t N>
void put(char (&field)[N], const char *text)
{
    // strncpy leaves no terminator when the text fills all N - 1 bytes, so the last byte is set
    // separately. With N = 33, a 40-character text keeps its first 32.
    std::strncpy(field, text != nullptr ? text : "", N - 1);
    field[N - 1] = '\0';
}

}  // namespace

extern "C" {

// Settles which object is meant, and answers 0 when the caller may go on. An id of 0 or less is
// looked up by name, and both `class_id` and `id` are then overwritten; a positive id is kept and
// only checked against the owner.
int32_t ZROOidCheck(int32_t *class_id, int32_t *id, char *name, char *owner)
{
    if (*id <= 0) {
        // The lookup can match a range of classes: asking for class 2010 searches 2000 to 2099.
        // The class is therefore read back from the object found.
        const auto found = static_cast<int32_t>(send(*class_id, _withName, name, owner));
        if (found == 0)
            return 1;
        *id = found;
        *class_id = static_cast<int32_t>(send(found, _class));
        return 0;
    }
    // Without an owner there is nothing to authorize, and a positive id is accepted without
    // looking whether the object exists.
    if (owner == nullptr)
        return 0;
    // The object need not be loaded: a header with what is known of it
    // asks its class.
    OO_OBJECT probe{};
    probe.id = *id;
    probe.class_id = *class_id;
    probe.name = name;
    probe.owner = owner;
    return send_self(&probe, zrOOauthorized) != 0 ? 0 : 1;
}

// Initialises an object through "initDb" whether it is new, known only by id, or already in the
// object table. `id` changes only on success.
int32_t ZROOidObject(int32_t class_id, int32_t *id, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                     intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10)
{
    intptr_t made = 0;
    if (*id <= 0) {
        // The leading 0 is the first argument of "newDb": the object is made but not yet written,
        // and its first write inserts it.
        made = send(class_id, _newDb, 0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
    } else if (OOhash(*id, nullptr) == 0) {
        made = send(class_id, _zrOOalloc, *id, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
        if (made != 0)
            made = send(static_cast<int32_t>(made), _initDb, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
    } else {
        // Already in the table, so the existing record is initialised again in place instead of a
        // second one being allocated under the same id.
        made = send(*id, _initDb, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
    }
    if (made == 0)
        return 1;
    *id = static_cast<int32_t>(made);
    return 0;
}

int32_t ZROOidDestroy(int32_t *class_id, int32_t *id, char *name, char *owner)
{
    if (ZROOidCheck(class_id, id, name, owner) != 0)
        return not_found(*class_id, name);
    return send(*id, _destroy) != 0 ? 0 : 1;
}

int32_t ZROOidRename(int32_t *class_id, int32_t *id, char *name, char *owner, char *new_name)
{
    if (ZROOidCheck(class_id, id, name, owner) != 0)
        return not_found(*class_id, name);
    if (send(*id, zrOOconfirmName, new_name, 1) == 0)
        return 1;
    const auto other = static_cast<int32_t>(send(*class_id, _withName, new_name, owner));
    // The lookup may return the object being renamed, as when the new name equals the old one;
    // only a different id is a clash.
    if (other != 0 && other != *id) {
        err(E_OO0027_NAME_TAKEN, kind_text(*class_id), new_name);
        return 1;
    }
    return send(*id, zrOOrename, new_name) != 0 ? 0 : 1;
}

// Passes no owner, so a known id goes through unchecked. Unlike destroy and rename it reports
// nothing when the name is not found, and the selector's own reply is dropped: 0 means only that
// the message was sent.
int32_t ZROOidFetch(int32_t *class_id, int32_t *id, char *name, const char *selector, intptr_t a1, intptr_t a2,
                    intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7)
{
    if (ZROOidCheck(class_id, id, name, nullptr) != 0)
        return 1;
    send(*id, selector, a1, a2, a3, a4, a5, a6, a7);
    return 0;
}

int32_t ZROOidWrite(int32_t class_id, int32_t *id, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                    intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9)
{
    // Whichever message is sent, its reply is taken as the id to flush, so 0 stops here before
    // anything is written.
    const intptr_t made = *id > 0 ? send(*id, _zrOOinit, a1, a2, a3, a4, a5, a6, a7, a8, a9)
                                  : send(class_id, _newDb, 0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    if (made == 0)
        return 1;
    // The reply to the flush becomes the caller's id; on failure `id` keeps its old value.
    const intptr_t written = send(static_cast<int32_t>(made), zr_flushAll);
    if (written == 0)
        return 1;
    *id = static_cast<int32_t>(written);
    return 0;
}

int32_t OOcatObject(int32_t class_id, OO_CATROW *row)
{
    // A row id of 0 is no stored object either: it would name the nil one.
    OO_OBJECT *record = row->id > 0 ? OOp(row->id) : nullptr;
    // The record gets copies of the row's texts, so the row may be reused afterwards. An empty
    // long remark is stored as null.
    if (record != nullptr) {
        record->name = zrooStrAlloc(record, row->name);
        record->env = row->env;
        record->owner = zrooStrAlloc(record, user_name());
        record->is_current = row->is_current;
        record->short_remark = zrooStrAlloc(record, row->short_remark);
        record->create_date = zrooStrAlloc(record, row->create_date);
        record->alter_date = zrooStrAlloc(record, row->alter_date);
        record->long_remark = row->long_remark[0] != '\0' ? zrooStrAlloc(record, row->long_remark) : nullptr;
    } else {
        // The id must be settled before "new0", which hands its first argument to "alloc" as the
        // id to enter in the table.
        if (row->id <= 0)
            row->id = ZROOnewId();
        // "new0" keeps the texts it is given: copies that outlive the row.
        const auto copy = [](const char *text) { return zrooStrAlloc(nullptr, text); };
        const char *long_remark = row->long_remark[0] != '\0' ? copy(row->long_remark) : nullptr;
        const auto made = static_cast<int32_t>(send(class_id, _new0, row->id, copy(row->name), row->env,
                                                    copy(user_name()), row->is_current, copy(row->short_remark),
                                                    copy(row->create_date), copy(row->alter_date), long_remark));
        record = made != 0 ? OOp(made) : nullptr;
        if (record == nullptr)
            return 1;
        // Marks the object as having no stored row yet; OOrd_seqText then answers for it without
        // querying the catalogs.
        record->flags &= ~OO_ROW;
    }
    record->flags |= OO_PERSISTENT;
    row->id = record->id;
    return 0;
}

// The reverse of OOcatObject: texts are cut to the row's fields and null ones become empty. When
// the id yields no object the answer is 1 and the row is left untouched.
int32_t OOcatRecord(int32_t id, OO_CATROW *row)
{
    const OO_OBJECT *record = OOp(id);
    if (record == nullptr)
        return 1;
    row->id = record->id;
    row->class_id = record->class_id;
    put(row->name, record->name);
    row->env = record->env;
    put(row->owner, record->owner);
    row->is_current = record->is_current;
    put(row->short_remark, record->short_remark);
    put(row->alter_date, record->alter_date);
    put(row->create_date, record->create_date);
    put(row->long_remark, record->long_remark);
    return 0;
}

}  // extern "C"
