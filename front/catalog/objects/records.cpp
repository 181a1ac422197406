// The typed views of object records and what the units share about them:
// which record is a class, a method, a reference or a collection (read
// from its class id, so that no record is read past its size), the class
// a record's messages go to, level bits, collections as element arrays,
// and the reports of the object system.
#include <cstring>

#include "catalog/catalog_statements.h"
#include "catalog/objects/objects.h"
#include "fe_errors.h"
#include "fe_names.h"

namespace fe::objects {

OO_CLASS *as_class(OO_OBJECT *record)
{
    return is_class(record) ? reinterpret_cast<OO_CLASS *>(record) : nullptr;
}

// Subclasses of Method count too, because kind_of follows the super chain. For a class outside the
// kernel's own, this test may therefore load class records from the catalogs.
OO_METHOD *as_method(OO_OBJECT *record)
{
    return record != nullptr && kind_of(record->class_id, OO_METHOD_CLASS) ? reinterpret_cast<OO_METHOD *>(record)
                                                                         : nullptr;
}

OO_REFERENCE *as_reference(OO_OBJECT *record)
{
    return record != nullptr && kind_of(record->class_id, OO_REFERENCE_CLASS)
               ? reinterpret_cast<OO_REFERENCE *>(record)
               : nullptr;
}

OO_COLLECTION *as_collection(OO_OBJECT *record)
{
    return record != nullptr && kind_of(record->class_id, OO_COLLECTION_CLASS)
               ? reinterpret_cast<OO_COLLECTION *>(record)
               : nullptr;
}

// For an ordinary record the class comes through OOpclass, which may fetch it and gives null when
// that fails, so callers must test the result.
OO_CLASS *receiver_class(OO_OBJECT *record)
{
    if (record == nullptr)
        return nullptr;
    return is_class(record) ? reinterpret_cast<OO_CLASS *>(record) : OOpclass(record->class_id);
}

// Ids are compared before any lookup. An ancestor of Object is answered true at once, even for a
// class id that has no record.
bool kind_of(int32_t class_id, int32_t ancestor)
{
    if (class_id == ancestor || ancestor == OO_OBJECT_CLASS)
        return true;
    // The kernel's classes descend from Object alone.
    switch (class_id) {
    case OO_OBJECT_CLASS:
    case OO_CLASS_CLASS:
    case OO_REFERENCE_CLASS:
    case OO_METHOD_CLASS:
    case OO_COLLECTION_CLASS:
    case OO_ENCODING_CLASS:
    case OO_NIL:
        return false;
    default:
        break;
    }
    OO_CLASS *cls = OOpclass(class_id);
    // The step limit ends the walk when damaged super links form a circle. Such a chain, like one
    // with a class that cannot be loaded, answers false.
    for (int steps = 0; cls != nullptr && steps < kLongestChain; ++steps) {
        if (cls->header.id == ancestor)
            return true;
        if (cls->super == OO_NIL)
            return false;
        cls = OOpclass(cls->super);
    }
    return false;
}

OO_OBJECT *fully_loaded(OO_OBJECT *self)
{
    if (self == nullptr)
        return nullptr;
    // The fetch answers an id, and the record is looked up again under it. Callers must go on with
    // the returned pointer, which need not be self.
    const auto id = static_cast<int32_t>(OOsndSelf(self, _fetchAll, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    return id != 0 ? OOp(id) : nullptr;
}

void set_levels(OO_OBJECT &record, int32_t level)
{
    // The old level bits are cleared first, so levels can be taken away as well as added, while
    // the tag and other flags stay. A level out of range sets all level bits, whereas level_bit
    // gives 0 for it.
    const uint32_t mask = level >= 0 && level <= OO_MAX_LEVEL ? LevelMask[level] : OO_LEVEL_BITS;
    record.flags = (record.flags & ~OO_LEVEL_BITS) | mask;
}

OO_COLLECTION *collection(int32_t id)
{
    // These two ids are turned away before OOp, which would call fetch0 for an id it does not
    // find.
    if (id == OO_NIL || id == OO_NEW_TEMPORARY)
        return nullptr;
    return as_collection(OOp(id));
}

std::span<intptr_t> elements(OO_COLLECTION *collection)
{
    // The size is tested while still signed: -1 cast to size_t would give a huge span. The span
    // borrows the collection's array and owns nothing.
    if (collection == nullptr || collection->array == nullptr || collection->size <= 0)
        return {};
    return {collection->array, static_cast<std::size_t>(collection->size)};
}

// Null elements are skipped, so an index in this list can differ from the index in the collection.
// The entries are borrowed, not copied.
std::vector<const OO_ATTRIBUTE *> attributes_of(const OO_CLASS &cls)
{
    std::vector<const OO_ATTRIBUTE *> list;
    for (const intptr_t element : elements(cls.attributes))
        if (element != 0)
            list.push_back(pointer<const OO_ATTRIBUTE>(element));
    return list;
}

bool sql_name(const char *name, std::string &out)
{
    if (fe::catalog::checked_name(name, out))
        return true;
    if (name != nullptr && ZRUGIsSQLKeyWord(name) != 0) {
        // A keyword is all letters and underscores: quoted, it is a name.
        char quoted[2 * UG_NAME_SIZE + 3];
        // The buffer has room for every character doubled, the two quotes and the NUL. The name
        // table comes out as "table", quotes included.
        ZRUGrqd_Requote_dlm(name, quoted);
        out = quoted;
        return true;
    }
    fe::catalog::refuse_name(name);
    return false;
}

void err(int32_t message, const void *a1, const void *a2, const void *a3, const void *a4, const void *a5,
         const void *a6)
{
    const void *arguments[] = {a1, a2, a3, a4, a5, a6};
    int32_t count = 0;
    // Counting stops at the first null: with a1 set, a2 null and a3 set the count is 1. Callers
    // therefore pass "" for a missing text.
    while (count < 6 && arguments[count] != nullptr)
        ++count;
    ZRUGerr(message, UG_ERR_ERROR, count, a1, a2, a3, a4, a5, a6);
}

const char *name_of(const OO_OBJECT *record)
{
    return record != nullptr && record->name != nullptr ? record->name : "";
}

}  // namespace fe::objects

extern "C" {

// A null name passed on as it is would make err count no arguments and lose the id as well.
void tooMany(const char *name, const char *id_text)
{
    fe::objects::err(E_OO001B_TOO_MANY_ROWS, name != nullptr ? name : "", id_text != nullptr ? id_text : "");
}

void tooFew(const char *name, const char *id_text)
{
    fe::objects::err(E_OO001C_TOO_FEW_ROWS, name != nullptr ? name : "", id_text != nullptr ? id_text : "");
}

}  // extern "C"
