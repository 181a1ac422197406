// Destroying a catalog object: the reference rules of every level of its
// class are applied first (a rule that refuses stops the destroy before
// anything is deleted; details are cleared or destroyed), then the rows
// of each level with a table of its own are deleted, most derived level
// first, each with the object's long remark. The record stays in memory.
#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "embed_host_values.h"

namespace {

using namespace fe::objects;

constexpr const char *kDeleteStatement = "oodo_s1";
constexpr int kWithValues = 1;   // EXECUTE takes host values that follow

// The collection of the reference's details held by the record, fetched
// and kept in its field when it was not yet; 0 for none.
int32_t details_of(OO_OBJECT *record, int32_t reference_id, const OO_REFERENCE &reference)
{
    OO_CLASS *cls = OOpclass(record->class_id);
    const FieldTable *table = field_table(cls);
    const Field *f = table != nullptr ? field_at(*table, reference.moffset) : nullptr;
    if (f == nullptr || f->kind != FieldKind::reference)
        return 0;
    if (!level_loaded(*record, f->level))
        send_self(record, _fetchAll);
    int32_t &held = field<int32_t>(record, *f);
    if (held == OO_NEW_TEMPORARY)
        held = fetchRef(record, reference_id);
    return OOcheckRef(record, reference_id, reference.moffset);
}

// The master id held by the record as the reference's detail; 0 for none.
int32_t master_of(OO_OBJECT *record, const OO_REFERENCE &reference)
{
    const FieldTable *table = field_table(OOpclass(record->class_id));
    const Field *f = table != nullptr ? field_at(*table, reference.doffset) : nullptr;
    if (f == nullptr || f->kind != FieldKind::integer)
        return 0;
    const int32_t held = field<int32_t>(record, *f);
    return held == OO_NEW_TEMPORARY ? OO_NIL : held;
}

bool has_objects(int32_t id) { return id != OO_NIL && send(id, _isEmpty) == 0; }

void refuse(OO_OBJECT *record, const char *reference_name)
{
    const char *class_name = pointer<const char>(send(record->class_id, _name));
    err(E_OO0022_DESTROY_REFUSED, class_name != nullptr ? class_name : "", &record->id, name_of(record),
        reference_name != nullptr ? reference_name : "");
}

// The references of a class's list, with their ids.
template <class Visit>
bool each_reference(int32_t list, Visit visit)
{
    for (const intptr_t element : elements(list)) {
        const auto id = static_cast<int32_t>(element);
        send(id, _fetchAll);
        if (const OO_REFERENCE *reference = as_reference(OOp(id)); reference != nullptr && !visit(id, *reference))
            return false;
    }
    return true;
}

// Applies `rule` at every level of the record's class, the record demoted
// level by level and promoted back: false when a level's rule failed.
bool at_every_level(OO_OBJECT *record, int32_t (*rule)(OO_OBJECT *))
{
    OO_CLASS *cls = OOpclass(record->class_id);
    bool kept = true;
    for (int steps = 0; kept && steps < kLongestChain; ++steps) {
        kept = rule(record) != 0;
        if (ZROBdemote(record) == nullptr)
            break;
    }
    ZROBpromote(record, cls);
    return kept;
}

// Deletes the rows of the class's level and the long remark; errors of
// the statements are reported and do not stop the destroy. False when
// the table or key is no name (E_UI0041) or there is no run time.
bool delete_level(OO_OBJECT *record, const OO_CLASS &cls)
{
    std::string table, key;
    if (!sql_name(cls.table, table) || !sql_name(cls.surrogate, key) || !fe::run_time_loaded())
        return false;
    const std::string text = "DELETE FROM " + table + " WHERE " + key + " = ?";
    const fe::catalog::CatalogWriteScope writing;
    ZRsqInit(nullptr);
    ZRsqPrepare(0, kDeleteStatement, nullptr, 0, text.c_str());
    if (fe::catalog::error_number() == 0) {
        ZRsqInit(nullptr);
        ZRsqExStmt(kDeleteStatement, kWithValues);
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, sizeof(int32_t), &record->id);
        ZRsyncup(nullptr, 0);
    }
    zrooInqResult("Delete", table.c_str());
    run_sql({{"delete from zr_longremarks where object_id=", integer_value(record->id)}}, Ending::no_rows);
    zrooInqResult("Delete", _zr_longremarks);
    return true;
}

}  // namespace

extern "C" {

int32_t destroyRestrict(OO_OBJECT *record)
{
    const OO_CLASS *cls = record != nullptr ? OOpclass(record->class_id) : nullptr;
    if (cls == nullptr)
        return 0;
    const bool masters = each_reference(cls->masterRefs, [record](int32_t id, const OO_REFERENCE &r) {
        if (r.mdelete != -1 || !has_objects(details_of(record, id, r)))
            return true;
        refuse(record, r.header.name);
        return false;
    });
    if (!masters)
        return 0;
    return each_reference(cls->detailRefs, [record](int32_t, const OO_REFERENCE &r) {
               if (r.ddelete != -1 || !has_objects(master_of(record, r)))
                   return true;
               refuse(record, r.connector);
               return false;
           })
               ? 1
               : 0;
}

int32_t destroyCascade(OO_OBJECT *record)
{
    const OO_CLASS *cls = record != nullptr ? OOpclass(record->class_id) : nullptr;
    if (cls == nullptr)
        return 0;
    const bool masters = each_reference(cls->masterRefs, [record](int32_t id, const OO_REFERENCE &r) {
        if ((r.mdelete != 0 && r.mdelete != 1) || r.detail == OO_NIL)
            return true;
        const int32_t details = details_of(record, id, r);
        if (!has_objects(details))
            return true;
        if (r.mdelete == 0) {
            send(details, _do, _setRefNull, id);
            return true;
        }
        for (const intptr_t detail : elements(details))
            if (send(static_cast<int32_t>(detail), _destroy, 0) == 0)
                return false;
        return true;
    });
    if (!masters)
        return 0;
    return each_reference(cls->detailRefs, [record](int32_t, const OO_REFERENCE &r) {
               if (r.ddelete != 1 || r.master == OO_NIL)
                   return true;
               const int32_t master = master_of(record, r);
               return !has_objects(master) || send(master, _destroy, 0) != 0;
           })
               ? 1
               : 0;
}

// "destroy": a1 not 0 to apply no reference rule. 1 when done, 0 when a
// rule refused or a related object could not be destroyed.
OO_METHOD_ROUTINE(OBdestroy)
{
    if (self == nullptr)
        return 0;
    OO_CLASS *cls = OOpclass(self->class_id);
    if (cls == nullptr)
        return 0;
    if (a1 == 0) {
        if (!at_every_level(self, destroyRestrict) || !at_every_level(self, destroyCascade))
            return 0;
    }
    if (!elements(cls->attributes).empty() && !delete_level(self, *cls))
        return 0;
    // The levels above answer through their own "destroy"; the rules were
    // applied to them already.
    intptr_t result = 1;
    if (ZROBdemote(self) != nullptr) {
        result = send_self(self, _destroy, 1);
        ZROBpromote(self, cls);
    }
    return result != 0 ? 1 : 0;
}

}  // extern "C"
