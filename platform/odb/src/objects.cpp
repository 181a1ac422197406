/* Instances, their stored slots and collections in the stand-in. */
#include "database.h"

#include <algorithm>

// The position is a key and not a map iterator, so objects may be added or deleted between two
// steps without breaking the scan.
struct ODB_OBSCAN {
    uint32_t class_key = 0;
    uint64_t last = 0;          // key of the last object given, 0 before the first
    // A full copy, so the slots handed out stay valid when the stored object is replaced or
    // deleted.
    odb::Object current;        // the object the XDE scan gave last
};

// Holds the identifier of the set instead of a pointer; the set is looked up anew at each step.
struct ODB_INSCAN {
    ODB_OID set{};
    std::size_t index = 0;
};

namespace {

// The copies own their bytes, so the caller's arrays may go away after the call. Run valid_slots
// on the input first, as a count without an array would be read here.
std::vector<odb::Slot> copy_slots(const ODB_XDESLOT *slots, int32_t count)
{
    std::vector<odb::Slot> copy;
    for (int32_t i = 0; i < count; ++i) {
        odb::Slot slot;
        slot.flag = slots[i].xs_flag;
        if (slots[i].xs_bytes != nullptr && slots[i].xs_length > 0)
            slot.bytes.assign(slots[i].xs_bytes, slots[i].xs_bytes + slots[i].xs_length);
        copy.push_back(std::move(slot));
    }
    return copy;
}

/* The next object of the scan's class after the last one given. */
odb::Object *next_of(ODB_OBSCAN &scan)
{
    auto &objects = odb::database().store.objects;
    // upper_bound looks for a key greater than the last one, so it finds the right successor even
    // if that last object has been deleted since.
    auto it = scan.last == 0 ? objects.begin() : objects.upper_bound(scan.last);
    for (; it != objects.end(); ++it)
        if (odb::class_key(it->second.oid) == scan.class_key) {
            scan.last = it->first;
            return &it->second;
        }
    // No key lies above this value, so each later call ends at once, even when new objects were
    // added meanwhile.
    scan.last = UINT64_MAX;
    return nullptr;
}

// `name` is the public routine's name, so that uses and planned failures are kept apart for the
// two kinds of scan. `*scan` is set to null before the first step that can fail on valid
// arguments, and on success the caller owns the new scan.
int32_t open_scan(ODB_CB *cb, const char *name, const ODB_CLASS *cls, ODB_OBSCAN **scan)
{
    if (cls == nullptr || scan == nullptr) return ODB_BAD_ARGUMENT;
    *scan = nullptr;
    if (int32_t status = odb::injected(cb, name)) return status;
    if (odb::class_by_oid(cls->cl_oid) == nullptr) return ODB_OBJECT_BAD;
    *scan = new ODB_OBSCAN;
    (*scan)->class_key = odb::class_key(cls->cl_oid);
    return 0;
}

// A null pointer is accepted with length 0, and a null array with count 0.
bool valid_slots(const ODB_XDESLOT *slots, int32_t count)
{
    if (count < 0 || (count > 0 && slots == nullptr)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].xs_length < 0 || (slots[i].xs_length > 0 && slots[i].xs_bytes == nullptr)) return false;
    return true;
}

}  // namespace

extern "C" int32_t odb_OmsObOpenScan(ODB_CB *cb, const ODB_CLASS *cls, ODB_OBSCAN **scan)
{
    return open_scan(cb, "odb_OmsObOpenScan", cls, scan);
}

extern "C" int32_t odb_OmsObGet(ODB_CB *cb, ODB_OBSCAN *scan, ODB_OID *oid)
{
    if (scan == nullptr || oid == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObGet")) return status;
    const odb::Object *object = next_of(*scan);
    // The end is an ordinary status of its own, and the scan must still be closed.
    if (object == nullptr) return ODB_OB_SCAN_END;
    *oid = object->oid;
    return 0;
}

extern "C" int32_t odb_OmsObCloseScan(ODB_CB *cb, ODB_OBSCAN *scan)
{
    // The scan is freed before a planned failure is looked up, so the handle is gone whatever
    // status comes back and must not be closed again.
    delete scan;
    return odb::injected(cb, "odb_OmsObCloseScan");
}

extern "C" int32_t odb_OmsObPreXdeScan(ODB_CB *cb, const ODB_CLASS *cls, ODB_OBSCAN **scan)
{
    return open_scan(cb, "odb_OmsObPreXdeScan", cls, scan);
}

extern "C" int32_t odb_OmsObXdeScan(ODB_CB *cb, ODB_OBSCAN *scan, ODB_OID *oid, const ODB_XDESLOT **slots,
                                    int32_t *count)
{
    if (scan == nullptr || oid == nullptr || slots == nullptr || count == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObXdeScan")) return status;
    const odb::Object *object = next_of(*scan);
    if (object == nullptr) return ODB_OB_SCAN_END;
    // The slots handed out are built from this copy. slot_view must run on the copy itself,
    // because the `view` copied along with the object can still point into the stored object's
    // bytes. The pointers hold until the scan gives its next object or is closed.
    scan->current = *object;
    *oid = object->oid;
    *slots = scan->current.slot_view().data();
    *count = static_cast<int32_t>(scan->current.slots.size());
    return 0;
}

extern "C" int32_t odb_OmsObAfterXdeScan(ODB_CB *cb, ODB_OBSCAN *scan)
{
    delete scan;
    return odb::injected(cb, "odb_OmsObAfterXdeScan");
}

// Gives the slot count, from which a caller can size the array it passes to odb_OmsObXdeFetch.
extern "C" int32_t odb_OmsObPreXdeFetch(ODB_CB *cb, const ODB_OID *oid, int32_t *count)
{
    if (oid == nullptr || count == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObPreXdeFetch")) return status;
    const odb::Object *object = odb::object_by_oid(*oid);
    if (object == nullptr) return ODB_OBJECT_GONE;
    *count = static_cast<int32_t>(object->slots.size());
    return 0;
}

extern "C" int32_t odb_OmsObXdeFetch(ODB_CB *cb, const ODB_OID *oid, ODB_XDESLOT *slots, int32_t count)
{
    if (oid == nullptr || count < 0 || (count > 0 && slots == nullptr)) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObXdeFetch")) return status;
    const odb::Object *object = odb::object_by_oid(*oid);
    if (object == nullptr) return ODB_OBJECT_GONE;
    const std::vector<ODB_XDESLOT> &view = object->slot_view();
    // Copies the smaller of both counts and does not report a difference: with 3 stored slots, a
    // count of 2 gets the first two, and a count of 5 leaves the last two entries as they were.
    // The entries point at the stored object's bytes, so they hold only until it is replaced or
    // deleted.
    std::copy_n(view.begin(), std::min<std::size_t>(view.size(), static_cast<std::size_t>(count)), slots);
    return 0;
}

extern "C" int32_t odb_OmsObRef(ODB_CB *cb, const ODB_OID *oid, ODB_OBJVALUE *value)
{
    if (oid == nullptr || value == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObRef")) return status;
    // Instance 0 stands for a class and not an object, which is told apart from an object that no
    // longer exists.
    if (oid->oid_inst == 0) return ODB_OBJECT_BAD;
    const odb::Object *object = odb::object_by_oid(*oid);
    if (object == nullptr) return ODB_OBJECT_GONE;
    value->ov_flags = object->flags;
    value->ov_type = object->type;
    value->ov_count = static_cast<int32_t>(object->slots.size());
    // Points into the object's own view, which the next fetch or reference of the same object
    // rebuilds.
    value->ov_slots = object->slot_view().data();
    return 0;
}

extern "C" int32_t odb_OmsObRep(ODB_CB *cb, const ODB_OID *oid, const ODB_XDESLOT *slots, int32_t count)
{
    if (oid == nullptr || !valid_slots(slots, count)) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObRep")) return status;
    odb::Object *object = odb::object_by_oid(*oid);
    if (object == nullptr) return ODB_OBJECT_GONE;
    // The new slots are fully copied before the old ones are released, so `slots` may point into
    // this same object, as after odb_OmsObRef. Flags, type and elements stay; a count of 0 leaves
    // no slots.
    object->slots = copy_slots(slots, count);
    return 0;
}

extern "C" int32_t odb_OmsObNew(ODB_CB *cb, const ODB_CLASS *cls, const ODB_XDESLOT *slots, int32_t count,
                                ODB_OID *oid)
{
    if (cls == nullptr || oid == nullptr || !valid_slots(slots, count)) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObNew")) return status;
    if (odb::class_by_oid(cls->cl_oid) == nullptr) return ODB_OBJECT_BAD;
    odb::ObjectStore &store = odb::database().store;
    uint32_t &next = store.next_instance[odb::class_key(cls->cl_oid)];
    odb::Object object;
    object.oid = cls->cl_oid;
    // Counting up first makes 1 the first instance and keeps 0 for the class. Deleting an object
    // does not lower the counter, so its number is not given out again by the next call.
    object.oid.oid_inst = ++next;
    object.slots = copy_slots(slots, count);
    *oid = object.oid;
    // The key is computed before emplace moves the object's contents into the map.
    store.objects.emplace(odb::key_of(object.oid), std::move(object));
    return 0;
}

// Removes the object alone; a set that lists its identifier keeps the entry.
extern "C" int32_t odb_OmsObDel(ODB_CB *cb, const ODB_OID *oid)
{
    if (oid == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObDel")) return status;
    if (odb::database().store.objects.erase(odb::key_of(*oid)) == 0) return ODB_OBJECT_GONE;
    return 0;
}

extern "C" int32_t odb_OmsObOpenInRef(ODB_CB *cb, const ODB_OID *set, ODB_INSCAN **scan)
{
    if (set == nullptr || scan == nullptr) return ODB_BAD_ARGUMENT;
    *scan = nullptr;
    if (int32_t status = odb::injected(cb, "odb_OmsObOpenInRef")) return status;
    if (odb::object_by_oid(*set) == nullptr) return ODB_OBJECT_GONE;
    *scan = new ODB_INSCAN{*set, 0};
    return 0;
}

extern "C" int32_t odb_OmsObPointInRef(ODB_CB *cb, ODB_INSCAN *scan, int32_t index)
{
    if (scan == nullptr || index < 0) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObPointInRef")) return status;
    // An index past the end is accepted here and shows up as ODB_OB_SCAN_END at the next get.
    scan->index = static_cast<std::size_t>(index);
    return 0;
}

// The position is an index into the live list. After element 0 was given the index is 1; if
// element 0 is then removed, the old element 1 moves to 0 and the next get gives the old element
// 2. A caller that removes while it scans has to set the position again with odb_OmsObPointInRef.
extern "C" int32_t odb_OmsObGetInRef(ODB_CB *cb, ODB_INSCAN *scan, ODB_OID *element)
{
    if (scan == nullptr || element == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObGetInRef")) return status;
    const odb::Object *set = odb::object_by_oid(scan->set);
    if (set == nullptr) return ODB_OBJECT_GONE;
    if (scan->index >= set->elements.size()) return ODB_OB_SCAN_END;
    *element = set->elements[scan->index++];
    return 0;
}

extern "C" int32_t odb_OmsObCloseInRef(ODB_CB *cb, ODB_INSCAN *scan)
{
    delete scan;
    return odb::injected(cb, "odb_OmsObCloseInRef");
}

namespace {

// Keeps a set free of duplicates by comparing keys one by one, and appends, so elements come back
// in the order they were added. `when_present` is what a duplicate returns, the one difference
// between the two public routines. The element itself need not exist as an object.
int32_t add_element(ODB_CB *cb, const char *name, const ODB_OID *set, const ODB_OID *element,
                    int32_t when_present)
{
    if (set == nullptr || element == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, name)) return status;
    odb::Object *object = odb::object_by_oid(*set);
    if (object == nullptr) return ODB_OBJECT_GONE;
    for (const ODB_OID &known : object->elements)
        if (odb::key_of(known) == odb::key_of(*element)) return when_present;
    object->elements.push_back(*element);
    return 0;
}

}  // namespace

extern "C" int32_t odb_OmsObAddIn(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element)
{
    return add_element(cb, "odb_OmsObAddIn", set, element, 0);
}

extern "C" int32_t odb_OmsObAddIn_R2(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element)
{
    return add_element(cb, "odb_OmsObAddIn_R2", set, element, ODB_ELEMENT_PRESENT);
}

extern "C" int32_t odb_OmsObRmvIn(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element)
{
    if (set == nullptr || element == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsObRmvIn")) return status;
    odb::Object *object = odb::object_by_oid(*set);
    if (object == nullptr) return ODB_OBJECT_GONE;
    auto &elements = object->elements;
    auto found = std::find_if(elements.begin(), elements.end(), [&](const ODB_OID &known) {
        return odb::key_of(known) == odb::key_of(*element);
    });
    if (found == elements.end()) return ODB_ELEMENT_ABSENT;
    // Later elements move down one place and keep their order, which shifts the positions of open
    // scans of this set.
    elements.erase(found);
    return 0;
}
