/* Families, classes and their schema lists in the stand-in. */
#include "database.h"

#include <cstdlib>
#include <cstring>

// Answers schema queries over the in-memory tables that odb::database() holds: families, classes,
// selectors, superclass links, triggers and OID value info. The C entry points mostly share one
// path: check pointers, clear the output, ask odb::injected for a forced status, then look up and
// answer. Results come back in two ways: single records are pointers into the database or copies
// into caller storage, while lists are malloc'ed arrays the caller releases with the matching free
// routine. Queries that include inherited data walk the class graph through class_and_supers. A
// family scan is an index kept in a heap handle between open and close.
struct ODB_CFSCAN {
    std::size_t next = 0;
};

namespace {

/* Copies entries into a caller-owned list (malloc'ed, freed by its free
 * routine). */
template <class Item, class List>
int32_t hand_out(const std::vector<Item> &items, List *out, int32_t List::*count, Item *List::*array)
{
    // The list is emptied before anything can fail, so on an empty input or a failed malloc the
    // caller holds count 0 and a null array, which the free routines accept.
    out->*count = 0;
    out->*array = nullptr;
    if (items.empty()) return 0;
    auto *copy = static_cast<Item *>(std::malloc(items.size() * sizeof(Item)));
    if (copy == nullptr) return ODB_AREA_NOT_OPEN;
    // A raw byte copy is enough only while Item stays trivially copyable. An item type that owned
    // memory would end up shared between the database and the caller's list.
    std::memcpy(copy, items.data(), items.size() * sizeof(Item));
    out->*count = static_cast<int32_t>(items.size());
    out->*array = copy;
    return 0;
}

// The pointers to members tell hand_out which fields to fill, so one body serves list structs
// whose count and array fields have different names.
int32_t hand_out_selectors(const std::vector<ODB_SELECTOR> &items, ODB_SELLIST *out)
{
    return hand_out(items, out, &ODB_SELLIST::sl_count, &ODB_SELLIST::sl_items);
}

int32_t hand_out_oids(const std::vector<ODB_OID> &items, ODB_OIDLIST *out)
{
    return hand_out(items, out, &ODB_OIDLIST::ol_count, &ODB_OIDLIST::ol_oids);
}

// Works on a copy, so the caller may append to or reorder the result without touching the
// database. An owner without set info and an owner without this particular list both give an empty
// vector, not an error.
std::vector<ODB_SELECTOR> selectors_of(const ODB_OID &owner, int32_t list)
{
    std::vector<ODB_SELECTOR> items;
    auto &set_info = odb::database().set_info;
    auto owned = set_info.find(odb::key_of(owner));
    if (owned == set_info.end()) return items;
    auto found = owned->second.find(list);
    if (found == owned->second.end()) return items;
    for (const odb::SelectorEntry &entry : found->second)
        items.push_back(entry.selector);
    return items;
}

// Returns a reference into the given map, valid only while that entry exists. The shared static
// `none` stands in for a class with no entry, since a reference to a local vector would dangle.
const std::vector<ODB_OID> &oids_of(const std::map<uint64_t, std::vector<ODB_OID>> &lists,
                                    const ODB_OID &cls)
{
    static const std::vector<ODB_OID> none;
    // The key is rebuilt from area and class alone, so the OID of an instance finds the list of
    // its class.
    auto found = lists.find(odb::key_of(odb::class_oid(cls.oid_area, cls.oid_class)));
    return found == lists.end() ? none : found->second;
}

/* The class and its supers, breadth first, each once. */
std::vector<ODB_OID> class_and_supers(const ODB_OID &cls)
{
    std::vector<ODB_OID> order{odb::class_oid(cls.oid_area, cls.oid_class)};
    // The vector is both the result and the work queue, growing while it is walked. It must be
    // indexed, as push_back can invalidate iterators. If A has supers B and C, and both have super
    // D, the order becomes A, B, C, D: D is queued through B and skipped when C offers it again.
    // The same check ends the walk on a cyclic graph.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (const ODB_OID &super : oids_of(odb::database().supers, order[i])) {
            bool seen = false;
            for (const ODB_OID &known : order)
                seen = seen || odb::class_key(known) == odb::class_key(super);
            if (!seen) order.push_back(odb::class_oid(super.oid_area, super.oid_class));
        }
    return order;
}

}  // namespace

extern "C" int32_t odb_OmsCFOpenScan(ODB_CB *cb, ODB_CFSCAN **scan)
{
    if (scan == nullptr) return ODB_BAD_ARGUMENT;
    *scan = nullptr;
    // Runs before the allocation, so a forced failure leaves the caller with a null scan and
    // nothing to close.
    if (int32_t status = odb::injected(cb, "odb_OmsCFOpenScan")) return status;
    *scan = new ODB_CFSCAN;
    return 0;
}

extern "C" int32_t odb_OmsCFScan(ODB_CB *cb, ODB_CFSCAN *scan, ODB_CFINFO **info)
{
    if (scan == nullptr || info == nullptr) return ODB_BAD_ARGUMENT;
    *info = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsCFScan")) return status;
    auto &families = odb::database().families;
    // The position advances only when a family is handed out. With three families the first three
    // calls return indexes 0, 1 and 2, and later calls keep returning ODB_CF_SCAN_END. The result
    // points into the database's own table, so the caller must not free it.
    if (scan->next >= families.size()) return ODB_CF_SCAN_END;
    *info = &families[scan->next++];
    return 0;
}

extern "C" int32_t odb_OmsCFCloseScan(ODB_CB *cb, ODB_CFSCAN *scan)
{
    // The handle is released before the forced status is asked for, so it is gone even when this
    // call reports a failure and must not be closed again. Deleting a null scan does nothing.
    delete scan;
    return odb::injected(cb, "odb_OmsCFCloseScan");
}

extern "C" int32_t odb_OmsCFName2Info(ODB_CB *cb, const char *family, ODB_CFINFO **info)
{
    if (info == nullptr) return ODB_BAD_ARGUMENT;
    *info = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsCFName2Info")) return status;
    *info = odb::family_by_name(family);
    return *info == nullptr ? ODB_CF_UNKNOWN : 0;
}

// Differs from odb_OmsCFName2Info by copying the record into caller storage. That storage is left
// untouched on any failure.
extern "C" int32_t odb_OtlCFInfoGet(ODB_CB *cb, const char *family, ODB_CFINFO *info)
{
    if (info == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OtlCFInfoGet")) return status;
    const ODB_CFINFO *found = odb::family_by_name(family);
    if (found == nullptr) return ODB_CF_UNKNOWN;
    *info = *found;
    return 0;
}

extern "C" int32_t odb_OmsCFL2G(ODB_CB *cb, int32_t local, int32_t *global)
{
    if (global == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsCFL2G")) return status;
    const ODB_CFINFO *family = odb::family_by_number(local);
    // An unknown number and a known but unmapped family give the same status, and *global is
    // written only on success.
    if (family == nullptr || family->cf_mapped == 0) return ODB_CF_UNMAPPED;
    *global = family->cf_global;
    return 0;
}

extern "C" int32_t odb_OmsCFG2L(ODB_CB *cb, int32_t global, int32_t *local)
{
    if (local == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsCFG2L")) return status;
    // Searches in table order and takes the first mapped family with this global number. Unmapped
    // families are passed over even if their cf_global happens to match.
    for (const ODB_CFINFO &family : odb::database().families)
        if (family.cf_global == global && family.cf_mapped != 0) {
            *local = family.cf_number;
            return 0;
        }
    return ODB_CF_UNMAPPED;
}

extern "C" int32_t odb_OmsCFGetOBDir(ODB_CB *cb, int32_t family, char *dir, size_t size)
{
    if (dir == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsCFGetOBDir")) return status;
    const ODB_CFINFO *found = odb::family_by_number(family);
    if (found == nullptr) return ODB_CF_UNKNOWN;
    // A false result from copy_name is reported as ODB_BAD_ARGUMENT, the same status as a null
    // buffer.
    return odb::copy_name(dir, size, found->cf_obdir) ? 0 : ODB_BAD_ARGUMENT;
}

extern "C" int32_t odb_OmsClClassName2Op(ODB_CB *cb, const char *family, const char *name,
                                         const ODB_CLASS **cls)
{
    if (cls == nullptr) return ODB_BAD_ARGUMENT;
    *cls = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsClClassName2Op")) return status;
    // A family counts as usable here only if it contains a class named ClassManager. Without one
    // the answer is ODB_CF_UNKNOWN, even if the requested class is present, and ODB_CLASS_UNKNOWN
    // is kept for a missing class in a usable family.
    if (odb::family_by_name(family) == nullptr || odb::class_by_name(family, "ClassManager") == nullptr)
        return ODB_CF_UNKNOWN;
    const odb::ClassEntry *entry = odb::class_by_name(family, name);
    if (entry == nullptr) return ODB_CLASS_UNKNOWN;
    *cls = &entry->record;
    return 0;
}

extern "C" int32_t odb_OmsOpGet(ODB_CB *cb, const ODB_OID *oid, const ODB_CLASS **cls)
{
    if (oid == nullptr || cls == nullptr) return ODB_BAD_ARGUMENT;
    *cls = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsOpGet")) return status;
    // The record handed out belongs to the database entry. Callers that need their own copy use
    // odb_OtlClGetClassInfo.
    const odb::ClassEntry *entry = odb::class_by_oid(*oid);
    if (entry == nullptr) return ODB_OBJECT_BAD;
    *cls = &entry->record;
    return 0;
}

extern "C" int32_t odb_OmsOpCheck(ODB_CB *cb, const ODB_OID *oid)
{
    if (oid == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsOpCheck")) return status;
    // Instance number 0 denotes the class itself, so class 201 with instance 0 is checked against
    // the classes, while instance 3 is looked up as an object. The two cases fail with different
    // statuses.
    if (oid->oid_inst == 0) return odb::class_by_oid(*oid) != nullptr ? 0 : ODB_OBJECT_BAD;
    return odb::object_by_oid(*oid) != nullptr ? 0 : ODB_OBJECT_GONE;
}

extern "C" int32_t odb_OmsOpGen(ODB_CB *cb, int32_t family, int32_t number, ODB_OID *oid)
{
    // Family and class number must each fit 16 bits, 0 to 65535. The OID is only composed: whether
    // such a class exists is not checked here.
    if (oid == nullptr || family < 0 || family > 0xFFFF || number < 0 || number > 0xFFFF)
        return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsOpGen")) return status;
    *oid = odb::class_oid(family, number);
    return 0;
}

extern "C" int32_t odb_OtlClGetClassInfo(ODB_CB *cb, const ODB_OID *oid, ODB_CLASS *info)
{
    const ODB_CLASS *cls = nullptr;
    if (info == nullptr) return ODB_BAD_ARGUMENT;
    // The null check on oid and the forced status both come from odb_OmsOpGet, so a status
    // injected under that name surfaces here as well.
    if (int32_t status = odb_OmsOpGet(cb, oid, &cls)) return status;
    *info = *cls;
    return 0;
}

namespace {

// Shared body of the yes/no queries below. With bit 0 it asks whether the whole field is nonzero,
// otherwise whether that bit is set: a field of 6 gives 1 for bit 4 and 0 for bit 1. Answers and
// error statuses share the return value, so callers must tell them apart.
int32_t class_answer(const ODB_OID *oid, int32_t ODB_CLASS::*field, int32_t bit)
{
    if (oid == nullptr) return ODB_BAD_ARGUMENT;
    const odb::ClassEntry *entry = odb::class_by_oid(*oid);
    if (entry == nullptr) return ODB_OBJECT_BAD;
    const int32_t value = entry->record.*field;
    return bit == 0 ? (value != 0 ? 1 : 0) : ((value & bit) != 0 ? 1 : 0);
}

}  // namespace

extern "C" int32_t odb_OtlClIsBld(ODB_CB *, const ODB_OID *oid)
{
    return class_answer(oid, &ODB_CLASS::cl_built, 0);
}

extern "C" int32_t odb_OtlClIsRealDef(ODB_CB *, const ODB_OID *oid)
{
    return class_answer(oid, &ODB_CLASS::cl_realdef, 0);
}

extern "C" int32_t odb_OtlClIsTupleCls(ODB_CB *, const ODB_OID *oid)
{
    return class_answer(oid, &ODB_CLASS::cl_flags, ODB_CL_TUPLE);
}

extern "C" int32_t odb_OtlStGetClass(ODB_CB *cb, const ODB_OID *oid, ODB_OID *cls)
{
    if (oid == nullptr || cls == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OtlStGetClass")) return status;
    // The object must exist, but its class is then read off the OID itself without a class lookup.
    if (odb::object_by_oid(*oid) == nullptr) return ODB_OBJECT_GONE;
    *cls = odb::class_oid(oid->oid_area, oid->oid_class);
    return 0;
}

// Looks only at selectors the class itself owns, not inherited ones. The four unnamed integers
// have no effect on the result.
extern "C" int32_t odb_OmsClGetSelector(ODB_CB *cb, const ODB_CLASS *cls, const char *name, int32_t,
                                        int32_t, int32_t, int32_t, const ODB_SELECTOR **sel)
{
    if (cls == nullptr || name == nullptr || sel == nullptr) return ODB_BAD_ARGUMENT;
    *sel = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsClGetSelector")) return status;
    auto &set_info = odb::database().set_info;
    auto owned = set_info.find(odb::key_of(cls->cl_oid));
    if (owned == set_info.end()) return ODB_CLASS_UNKNOWN;
    // Instance properties are searched first, so a name present in both lists resolves to the
    // instance property.
    for (int32_t list : {ODB_SET_INST_PROPS, ODB_SET_CLASS_PROPS}) {
        auto found = owned->second.find(list);
        if (found == owned->second.end()) continue;
        for (const odb::SelectorEntry &entry : found->second)
            if (std::strcmp(entry.selector.sl_name, name) == 0) {
                *sel = &entry.selector;
                return 0;
            }
    }
    return ODB_CLASS_UNKNOWN;
}

extern "C" int32_t odb_OmsClGetSetInfo(ODB_CB *cb, const ODB_OID *owner, int32_t list, ODB_SELLIST *out)
{
    if (owner == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_SELLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsClGetSetInfo")) return status;
    // The owner is not checked against the class table: an unknown owner or list number gives an
    // empty list with status 0.
    return hand_out_selectors(selectors_of(*owner, list), out);
}

extern "C" int32_t odb_OtlClGetOwnSelectors(ODB_CB *cb, const ODB_OID *cls,
                                            ODB_SELLIST lists[ODB_OWN_SELECTOR_LISTS])
{
    if (cls == nullptr || lists == nullptr) return ODB_BAD_ARGUMENT;
    // All lists are emptied before the first status can be returned, so the caller may pass each
    // one to odb_OmsFreeSelList whatever the outcome.
    for (int32_t i = 0; i < ODB_OWN_SELECTOR_LISTS; ++i) lists[i] = ODB_SELLIST{};
    if (int32_t status = odb::injected(cb, "odb_OtlClGetOwnSelectors")) return status;
    if (odb::class_by_oid(*cls) == nullptr) return ODB_OBJECT_BAD;
    for (int32_t i = 0; i < ODB_OWN_SELECTOR_LISTS; ++i)
        if (int32_t status = hand_out_selectors(selectors_of(odb::class_oid(cls->oid_area, cls->oid_class),
                                                             ODB_OWN_SELECTOR_FIRST + i),
                                                &lists[i])) {
            // Undoes the lists already filled, so a failure leaves nothing allocated. If i is 2,
            // lists 0 and 1 are freed here and hand_out has left list 2 empty.
            for (int32_t j = 0; j < i; ++j) odb_OmsFreeSelList(&lists[j]);
            return status;
        }
    return 0;
}

extern "C" int32_t odb_OtlClGetAllSelectors(ODB_CB *cb, const ODB_OID *cls, int32_t list, ODB_SELLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_SELLIST{};
    if (int32_t status = odb::injected(cb, "odb_OtlClGetAllSelectors")) return status;
    if (odb::class_by_oid(*cls) == nullptr) return ODB_OBJECT_BAD;
    std::vector<ODB_SELECTOR> items;
    // The class's own selectors come first, then those of its supers by distance. Selectors with
    // equal names are all kept.
    for (const ODB_OID &each : class_and_supers(*cls))
        for (const ODB_SELECTOR &selector : selectors_of(each, list)) items.push_back(selector);
    return hand_out_selectors(items, out);
}

extern "C" int32_t odb_OmsClInheritInsAll(ODB_CB *cb, const ODB_CLASS *cls, ODB_SELLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_SELLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsClInheritInsAll")) return status;
    std::vector<ODB_OID> order = class_and_supers(cls->cl_oid);
    std::vector<ODB_SELECTOR> items;
    // Walks the order backwards, so for A with super B with super C the list runs C, B, A: the
    // class's own instance properties come last, the reverse of odb_OtlClGetAllSelectors.
    for (auto each = order.rbegin(); each != order.rend(); ++each)
        for (const ODB_SELECTOR &selector : selectors_of(*each, ODB_SET_INST_PROPS)) items.push_back(selector);
    return hand_out_selectors(items, out);
}

extern "C" int32_t odb_OmsGetOidvalinfobyInh(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDVALLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_OIDVALLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsGetOidvalinfobyInh")) return status;
    std::vector<ODB_OID> order = class_and_supers(cls->cl_oid);
    std::vector<ODB_OIDVALINFO> items;
    // Uses the same farthest-first order as odb_OmsClInheritInsAll. Classes without an entry add
    // nothing.
    for (auto each = order.rbegin(); each != order.rend(); ++each) {
        auto found = odb::database().oidvalinfo.find(odb::key_of(*each));
        if (found != odb::database().oidvalinfo.end())
            items.insert(items.end(), found->second.begin(), found->second.end());
    }
    return hand_out(items, out, &ODB_OIDVALLIST::vl_count, &ODB_OIDVALLIST::vl_items);
}

extern "C" int32_t odb_OmsClGetDirectSupers(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_OIDLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsClGetDirectSupers")) return status;
    // Hands out the stored list without walking it further, so supers of supers are left out.
    return hand_out_oids(oids_of(odb::database().supers, cls->cl_oid), out);
}

extern "C" int32_t odb_OmsClGetSubclasses(ODB_CB *cb, const ODB_OID *cls, ODB_OIDLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_OIDLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsClGetSubclasses")) return status;
    return hand_out_oids(oids_of(odb::database().subclasses, *cls), out);
}

extern "C" int32_t odb_OmsClGetOwnTriggers(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDLIST *out)
{
    if (cls == nullptr || out == nullptr) return ODB_BAD_ARGUMENT;
    *out = ODB_OIDLIST{};
    if (int32_t status = odb::injected(cb, "odb_OmsClGetOwnTriggers")) return status;
    return hand_out_oids(oids_of(odb::database().triggers, cls->cl_oid), out);
}

extern "C" void odb_OmsFreeSelList(ODB_SELLIST *list)
{
    if (list == nullptr) return;
    // Frees only the array; the list struct stays the caller's. Resetting it afterwards makes a
    // second call harmless, since free accepts null. The array must come from malloc, as
    // hand_out's does.
    std::free(list->sl_items);
    *list = ODB_SELLIST{};
}

extern "C" void odb_OmsFreeOidList(ODB_OIDLIST *list)
{
    if (list == nullptr) return;
    std::free(list->ol_oids);
    *list = ODB_OIDLIST{};
}

extern "C" void odb_OmsFreeOidvalList(ODB_OIDVALLIST *list)
{
    if (list == nullptr) return;
    std::free(list->vl_items);
    *list = ODB_OIDVALLIST{};
}
