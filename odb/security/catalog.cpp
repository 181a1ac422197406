/* Reading and writing the security catalog's instances through the object
 * database's core: attribute lookup by selector, the stored layouts of
 * texts, integers, booleans and references, collections held in set
 * objects, creation with the own number, and scans by name. */
#include "security.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>

#include <cstring>
#include <string.h>

namespace sc {

namespace {

/* The collection attributes of the catalog's classes. */
constexpr const char *collection_attributes[] = {"privs", "operations", "supers", "owners", "roles"};

// Decides by exact name. In create these attributes get a fresh set object instead of a caller's
// value, and destroy walks the same list to delete the sets, so a new collection attribute has to
// be entered there.
bool is_collection(const char *attribute)
{
    for (const char *name : collection_attributes)
        if (std::strcmp(name, attribute) == 0) return true;
    return false;
}

int32_t class_of(const ODB_OID &oid, const ODB_CLASS **cls)
{
    // A class is addressed by its instances' area and class numbers with instance 0: the instance
    // 3, 120, 57 belongs to the class 3, 120, 0.
    const ODB_OID class_oid{oid.oid_area, oid.oid_class, 0};
    return odb_OmsOpGet(cb(), &class_oid, cls);
}

/* The slot index of an attribute of an instance's class. */
int32_t slot_index(const ODB_OID &oid, const char *attribute, int32_t *index)
{
    const ODB_CLASS *cls = nullptr;
    if (int32_t status = class_of(oid, &cls)) return status;
    const ODB_SELECTOR *selector = nullptr;
    if (int32_t status = odb_OmsClGetSelector(cb(), cls, attribute, 0, 1, 1, 7, &selector)) return status;
    *index = selector->sl_index;
    return 0;
}

/* The stored slot of an attribute: flag and bytes. */
int32_t read_slot(const ODB_OID &oid, const char *attribute, ODB_XDESLOT *slot)
{
    // The slot is copied but its bytes are not: xs_bytes still points into the object's record, so
    // callers decode it before making another call to the core.
    int32_t index = 0;
    if (int32_t status = slot_index(oid, attribute, &index)) return status;
    ODB_OBJVALUE value{};
    if (int32_t status = odb_OmsObRef(cb(), &oid, &value)) return status;
    // The index comes from the class and the count from the instance, so the two are checked
    // against each other before the slot is touched.
    if (index < 0 || index >= value.ov_count) return ODB_OBJECT_BAD;
    *slot = value.ov_slots[index];
    return 0;
}

bool stored(const ODB_XDESLOT &slot)
{
    // Nil, not set, flags from 240 up and a missing byte pointer all count as no value; the typed
    // readers then return success with an empty optional.
    return slot.xs_flag != ODB_XDE_NIL && slot.xs_flag != ODB_XDE_NOTSET && slot.xs_flag < 240 &&
           slot.xs_bytes != nullptr;
}

ODB_OID decode_oid(const uint8_t *b)
{
    // Little-endian, the inverse of reference_value: the bytes 02 00 78 00 39 01 00 00 give area
    // 2, class 120, instance 313. The top byte is widened to unsigned before the shift so that it
    // cannot run into the sign bit of an int.
    return ODB_OID{static_cast<uint16_t>(b[0] | b[1] << 8), static_cast<uint16_t>(b[2] | b[3] << 8),
                   static_cast<uint32_t>(b[4] | b[5] << 8 | b[6] << 16 | uint32_t{b[7]} << 24)};
}

/* The set object of a collection attribute. */
int32_t set_of(const ODB_OID &oid, const char *attribute, ODB_OID *set)
{
    // A collection attribute without a reference is an error, ODB_OBJECT_GONE; an empty collection
    // is a set object without elements.
    std::optional<ODB_OID> reference;
    if (int32_t status = get_reference(oid, attribute, reference)) return status;
    if (!reference) return ODB_OBJECT_GONE;
    *set = *reference;
    return 0;
}

int32_t count_instances(const ODB_CLASS *cls, uint32_t *count)
{
    // Walks the whole class, so the cost grows with its instances. The scan is closed before the
    // status is judged, and reaching the end is the success case.
    ODB_OBSCAN *scan = nullptr;
    if (int32_t status = odb_OmsObOpenScan(cb(), cls, &scan)) return status;
    ODB_OID oid{};
    int32_t status = 0;
    *count = 0;
    while ((status = odb_OmsObGet(cb(), scan, &oid)) == 0) ++*count;
    odb_OmsObCloseScan(cb(), scan);
    return status == ODB_OB_SCAN_END ? 0 : status;
}

}  // namespace

ODB_CB *cb()
{
    return omt_getodbcb();
}

bool is_null(const ODB_OID &oid)
{
    // The area is ignored, so a null identifier stays null after with_area has changed its area.
    return oid.oid_class == ODB_NULL_OID_CLASS && oid.oid_inst == 0;
}

bool same(const ODB_OID &a, const ODB_OID &b)
{
    // The area takes part here. Callers comparing identifiers that may carry different areas bring
    // both to one area with with_area first.
    return a.oid_area == b.oid_area && a.oid_class == b.oid_class && a.oid_inst == b.oid_inst;
}

ODB_OID with_area(ODB_OID oid, uint16_t area)
{
    oid.oid_area = area;
    return oid;
}

int32_t internal(int32_t status, const char *routine, int line)
{
    // Callers that found a fault without a status pass 0; replacing it keeps such a fault from
    // being returned as success.
    if (status == 0) status = SC_INTERNAL;
    odb_InternalError(status, routine, line, 0);
    return status;
}

Value text_value(const std::string &text)
{
    Value value{ODB_XDE_STORED, std::vector<uint8_t>(text.begin(), text.end())};
    // The terminating zero is stored and counted in the length, so "abc" takes 4 bytes; get_text
    // drops it again.
    value.bytes.push_back(0);
    return value;
}

Value integer_value(int32_t number)
{
    // Shifting the unsigned form keeps negative numbers well defined. 300 is stored as 2C 01 00
    // 00, low byte first, the order get_integer reads.
    const auto word = static_cast<uint32_t>(number);
    return Value{ODB_XDE_STORED,
                 {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                  static_cast<uint8_t>(word >> 24)}};
}

Value boolean_value(bool flag)
{
    return Value{ODB_XDE_STORED, {static_cast<uint8_t>(flag ? 1 : 0)}};
}

Value reference_value(const ODB_OID &oid)
{
    // Eight bytes: area and class with two each, then the instance with four, low byte first.
    // get_reference rejects a stored value of another length.
    return Value{ODB_XDE_STORED,
                 {static_cast<uint8_t>(oid.oid_area), static_cast<uint8_t>(oid.oid_area >> 8),
                  static_cast<uint8_t>(oid.oid_class), static_cast<uint8_t>(oid.oid_class >> 8),
                  static_cast<uint8_t>(oid.oid_inst), static_cast<uint8_t>(oid.oid_inst >> 8),
                  static_cast<uint8_t>(oid.oid_inst >> 16), static_cast<uint8_t>(oid.oid_inst >> 24)}};
}

Value nil_value()
{
    // The same default Value that create leaves in a slot for which no value was given.
    return Value{};
}

int32_t catalog_class(const char *name, const ODB_CLASS **cls)
{
    // Names are looked up in the security catalog's own family, whichever family the caller is
    // working on.
    return odb_OmsClClassName2Op(cb(), security_family, name, cls);
}

std::string class_name_of(const ODB_OID &oid)
{
    const ODB_CLASS *cls = nullptr;
    // A class that cannot be read gives an empty name, not a status.
    return class_of(oid, &cls) == 0 ? std::string(cls->cl_name) : std::string();
}

namespace {

/* Reads a stored attribute of `length` bytes (0: any) and decodes it into
 * out in place, so that no stray copy of a text is left behind. */
template <class T, class Decode>
int32_t get_stored(const ODB_OID &oid, const char *attribute, int32_t length, std::optional<T> &out, Decode decode)
{
    ODB_XDESLOT slot{};
    // Cleared before the first read, so a failure leaves no old value behind. Success with an
    // empty optional means the attribute has no value, so callers have to test both the status and
    // the optional.
    out.reset();
    if (int32_t status = read_slot(oid, attribute, &slot)) return status;
    if (!stored(slot)) return 0;
    // The decoders index a fixed number of bytes, so this check is what keeps them inside the
    // stored value.
    if (length != 0 && slot.xs_length != length) return ODB_OBJECT_BAD;
    decode(out, slot.xs_bytes, slot.xs_length);
    return 0;
}

}  // namespace

int32_t get_text(const ODB_OID &oid, const char *attribute, std::optional<std::string> &out)
{
    return get_stored(oid, attribute, 0, out, [](std::optional<std::string> &text, const uint8_t *b, int32_t n) {
        const auto *chars = reinterpret_cast<const char *>(b);
        // The search for the zero stops at the stored length, so a value without a terminator is
        // not read past its end.
        text.emplace(chars, strnlen(chars, static_cast<std::size_t>(n)));
    });
}

int32_t get_integer(const ODB_OID &oid, const char *attribute, std::optional<int32_t> &out)
{
    return get_stored(oid, attribute, 4, out, [](std::optional<int32_t> &value, const uint8_t *b, int32_t) {
        // Assembled unsigned and then converted, so FE FF FF FF reads as -2.
        value = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24);
    });
}

int32_t get_boolean(const ODB_OID &oid, const char *attribute, std::optional<bool> &out)
{
    return get_stored(oid, attribute, 1, out,
                      [](std::optional<bool> &value, const uint8_t *b, int32_t) { value = b[0] != 0; });
}

int32_t get_reference(const ODB_OID &oid, const char *attribute, std::optional<ODB_OID> &out)
{
    return get_stored(oid, attribute, 8, out,
                      [](std::optional<ODB_OID> &value, const uint8_t *b, int32_t) { value = decode_oid(b); });
}

bool has_attribute(const ODB_OID &oid, const char *attribute)
{
    int32_t index = 0;
    // A failed class or selector lookup of whatever kind counts as the attribute being absent.
    return slot_index(oid, attribute, &index) == 0;
}

int32_t set_value(const ODB_OID &oid, const char *attribute, const Value &value)
{
    // The core replaces an instance as a whole, so changing one attribute means reading all slots,
    // exchanging one and writing the full list back.
    int32_t index = 0;
    if (int32_t status = slot_index(oid, attribute, &index)) return status;
    ODB_OBJVALUE record{};
    if (int32_t status = odb_OmsObRef(cb(), &oid, &record)) return status;
    if (index < 0 || index >= record.ov_count) return ODB_OBJECT_BAD;
    // Copy the slots out before replacing: the record's slots point into the object.
    std::vector<Value> copies;
    for (int32_t i = 0; i < record.ov_count; ++i) {
        const ODB_XDESLOT &slot = record.ov_slots[i];
        // The flag is carried along with the bytes, so slots that are nil or not set stay that way
        // after the replacement.
        Value copy{slot.xs_flag, {}};
        if (slot.xs_bytes != nullptr && slot.xs_length > 0)
            copy.bytes.assign(slot.xs_bytes, slot.xs_bytes + slot.xs_length);
        // Moved, not copied, so that the bytes remain in the one buffer that is wiped at the end.
        copies.push_back(std::move(copy));
    }
    copies[static_cast<std::size_t>(index)] = value;
    // These slots point into the buffers of `copies`, which must not be changed or resized until
    // odb_OmsObRep has returned.
    std::vector<ODB_XDESLOT> slots;
    for (const Value &copy : copies)
        slots.push_back(ODB_XDESLOT{copy.flag, copy.bytes.empty() ? nullptr : copy.bytes.data(),
                                    static_cast<int32_t>(copy.bytes.size())});
    // The status is kept, not returned at once, so that the wiping below also runs when the
    // replacement fails.
    const int32_t status = odb_OmsObRep(cb(), &oid, slots.data(), static_cast<int32_t>(slots.size()));
    // The copies may hold a stored password: wipe them before they go.
    for (Value &copy : copies)
        if (!copy.bytes.empty()) explicit_bzero(copy.bytes.data(), copy.bytes.size());
    return status;
}

int32_t create(const char *cls_name, const std::vector<std::pair<const char *, Value>> &values, ODB_OID *oid)
{
    const ODB_CLASS *cls = nullptr;
    if (int32_t status = catalog_class(cls_name, &cls)) return status;
    ODB_SELLIST selectors{};
    if (int32_t status = odb_OmsClGetSetInfo(cb(), &cls->cl_oid, ODB_SET_INST_PROPS, &selectors)) return status;
    // One slot for each instance property, placed by the selector's index and not by its position
    // in the list; hence the range check on the index in the loop.
    std::vector<Value> slots(static_cast<std::size_t>(selectors.sl_count));
    int32_t status = 0;
    for (int32_t i = 0; i < selectors.sl_count && status == 0; ++i) {
        const ODB_SELECTOR &selector = selectors.sl_items[i];
        if (selector.sl_index < 0 || selector.sl_index >= selectors.sl_count) {
            status = ODB_OBJECT_BAD;
            break;
        }
        Value &slot = slots[static_cast<std::size_t>(selector.sl_index)];
        // The attribute stores a reference to a set object, so an empty one is created first and
        // its identifier goes into the slot. members and add_member need it to be there.
        if (is_collection(selector.sl_name)) {
            const ODB_CLASS *sets = nullptr;
            ODB_OID set{};
            if ((status = catalog_class(set_class, &sets)) == 0 &&
                (status = odb_OmsObNew(cb(), sets, nullptr, 0, &set)) == 0)
                slot = reference_value(set);
        } else if (std::strcmp(selector.sl_name, "ownNumber") == 0) {
            // Counted before the new instance exists: with 4 instances in the class, the reference
            // gets the class's area and number and instance 5.
            uint32_t count = 0;
            if ((status = count_instances(cls, &count)) == 0)
                slot = reference_value(ODB_OID{cls->cl_oid.oid_area, cls->cl_oid.oid_class, count + 1});
        } else {
            // A name that matches no property is passed over without an error, and when a name is
            // given twice the later value stands. Collections and ownNumber do not reach this
            // branch, so values given for them have no effect.
            for (const auto &[attribute, value] : values)
                if (std::strcmp(attribute, selector.sl_name) == 0) slot = value;
        }
    }
    // Released before the status is tested, so a loop that stopped early frees the list too.
    odb_OmsFreeSelList(&selectors);
    if (status != 0) return status;
    // Points into `slots`, which therefore stays untouched until odb_OmsObNew returns.
    std::vector<ODB_XDESLOT> view;
    for (const Value &slot : slots)
        view.push_back(ODB_XDESLOT{slot.flag, slot.bytes.empty() ? nullptr : slot.bytes.data(),
                                   static_cast<int32_t>(slot.bytes.size())});
    return odb_OmsObNew(cb(), cls, view.data(), static_cast<int32_t>(view.size()), oid);
}

int32_t destroy(const ODB_OID &oid)
{
    // The sets go first because their identifiers can be read only while the instance still
    // exists. Attributes that the class lacks are skipped, and a set that cannot be found or
    // deleted does not stop the instance's own deletion, whose status is returned.
    for (const char *attribute : collection_attributes) {
        if (!has_attribute(oid, attribute)) continue;
        ODB_OID set{};
        if (set_of(oid, attribute, &set) == 0) odb_OmsObDel(cb(), &set);
    }
    return odb_OmsObDel(cb(), &oid);
}

int32_t members(const ODB_OID &oid, const char *attribute, std::vector<ODB_OID> &out)
{
    // Emptied first. When the scan fails part way the elements read so far remain in `out`, so it
    // is to be used only after a return of 0.
    out.clear();
    ODB_OID set{};
    if (int32_t status = set_of(oid, attribute, &set)) return status;
    ODB_INSCAN *scan = nullptr;
    if (int32_t status = odb_OmsObOpenInRef(cb(), &set, &scan)) return status;
    ODB_OID element{};
    int32_t status = 0;
    while ((status = odb_OmsObGetInRef(cb(), scan, &element)) == 0) out.push_back(element);
    odb_OmsObCloseInRef(cb(), scan);
    return status == ODB_OB_SCAN_END ? 0 : status;
}

int32_t add_member(const ODB_OID &oid, const char *attribute, const ODB_OID &element)
{
    ODB_OID set{};
    if (int32_t status = set_of(oid, attribute, &set)) return status;
    const int32_t status = odb_OmsObAddIn_R2(cb(), &set, &element);
    // Adding an element that is already there counts as success, so callers need not look first.
    return status == ODB_ELEMENT_PRESENT ? 0 : status;
}

int32_t remove_member(const ODB_OID &oid, const char *attribute, const ODB_OID &element)
{
    ODB_OID set{};
    if (int32_t status = set_of(oid, attribute, &set)) return status;
    const int32_t status = odb_OmsObRmvIn(cb(), &set, &element);
    // An absent element counts as removed.
    return status == ODB_ELEMENT_ABSENT ? 0 : status;
}

int32_t clear_collection(const ODB_OID &oid, const char *attribute)
{
    // The elements are gathered and the scan closed before the first removal, so the set does not
    // change under an open scan. A failing removal ends the loop and leaves the remaining elements
    // in place.
    std::vector<ODB_OID> elements;
    if (int32_t status = members(oid, attribute, elements)) return status;
    for (const ODB_OID &element : elements)
        if (int32_t status = remove_member(oid, attribute, element)) return status;
    return 0;
}

int32_t scan(const char *cls_name, const std::function<bool(const ODB_OID &)> &visit)
{
    const ODB_CLASS *cls = nullptr;
    if (int32_t status = catalog_class(cls_name, &cls)) return status;
    ODB_OBSCAN *scan = nullptr;
    if (int32_t status = odb_OmsObOpenScan(cb(), cls, &scan)) return status;
    ODB_OID oid{};
    int32_t status = 0;
    // Visitors get identifiers with the class's area put in, and return false to stop early.
    while ((status = odb_OmsObGet(cb(), scan, &oid)) == 0)
        if (!visit(with_area(oid, cls->cl_oid.oid_area))) break;
    odb_OmsObCloseScan(cb(), scan);
    // After an early stop the status is still 0 from the last read, while a full pass ends with
    // ODB_OB_SCAN_END; both are success.
    return status == ODB_OB_SCAN_END || status == 0 ? 0 : status;
}

namespace {

/* The first instance of a class that `matches` (which sets its flag and
 * returns 0, or returns a failing read's status): 0 with the identifier, 1
 * when there is none, or the status. */
int32_t find_first(const char *cls, const std::function<int32_t(const ODB_OID &, bool &)> &matches, ODB_OID *oid)
{
    *oid = null_oid;
    // Kept apart from the scan's status because a visitor can only say stop: scan returns 0 after
    // a failed `matches`, and the reason would be lost without this variable.
    int32_t failure = 0;
    bool found = false;
    const int32_t status = scan(cls, [&](const ODB_OID &each) {
        if ((failure = matches(each, found)) != 0) return false;
        if (found) *oid = each;
        return !found;
    });
    if (status != 0) return status;
    if (failure != 0) return failure;
    // Callers have to tell three results apart: 0 found, 1 not there, anything else a failure. The
    // identifier stays null unless a match was found.
    return found ? 0 : 1;
}

}  // namespace

int32_t find_named(const char *cls, const char *name, ODB_OID *oid)
{
    // A null name matches nothing and is answered as not found without a scan.
    if (name == nullptr) {
        *oid = null_oid;
        return 1;
    }
    return find_first(cls, [&](const ODB_OID &each, bool &found) {
        std::optional<std::string> text;
        const int32_t status = get_text(each, "name", text);
        // An instance without a name is passed over, but a name that cannot be read ends the
        // search with that status, so a damaged entry is not mistaken for a missing one.
        found = status == 0 && text && *text == name;
        return status;
    }, oid);
}

int32_t find_operation(const char *name, int32_t type, ODB_OID *oid)
{
    return find_first("Operation", [&](const ODB_OID &each, bool &found) {
        std::optional<std::string> text;
        std::optional<int32_t> word;
        int32_t status = get_text(each, "name", text);
        if (status == 0) status = get_integer(each, "type", word);
        // Name and type must both match, since operations of one name may differ in type.
        found = status == 0 && text && word && *word == type && *text == name;
        return status;
    }, oid);
}

int32_t copy_out(const std::string &text, char **out)
{
    void *p = nullptr;
    // One byte more for the terminator. The area passes to the caller; when it cannot be had,
    // `out` is left as it was.
    if (int32_t status = odb_ScGetArea(text.size() + 1, &p)) return status;
    std::memcpy(p, text.c_str(), text.size() + 1);
    *out = static_cast<char *>(p);
    return 0;
}

/* The resources of a class's super classes in its area, each once, nearest
 * first. */
int32_t super_resources(const ODB_OID &cls, std::vector<ODB_OID> &out)
{
    out.clear();
    // This vector is both the queue of the breadth-first walk and the record of classes seen. If
    // class 10 has the supers 11 and 12, and both have 13, it grows to 10, 11, 12, 13.
    std::vector<ODB_OID> classes{ODB_OID{cls.oid_area, cls.oid_class, 0}};
    // Goes by index because the body appends to the vector, which would invalidate iterators.
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const ODB_CLASS *record = nullptr;
        // A class that cannot be read adds no supers, but the walk goes on with the others.
        if (odb_OmsOpGet(cb(), &classes[i], &record) != 0) continue;
        ODB_OIDLIST supers{};
        if (int32_t status = odb_OmsClGetDirectSupers(cb(), record, &supers)) return status;
        for (int32_t j = 0; j < supers.ol_count; ++j) {
            const ODB_OID super{supers.ol_oids[j].oid_area, supers.ol_oids[j].oid_class, 0};
            // A super in another area is marked as seen from the start, which keeps it out of the
            // list.
            bool seen = super.oid_area != cls.oid_area;
            for (const ODB_OID &known : classes) seen = seen || sc::same(known, super);
            if (!seen) classes.push_back(super);
        }
        odb_OmsFreeOidList(&supers);
    }
    // Starts at 1 to leave out the class itself. Classes without resource information or with a
    // null resource are passed over silently.
    for (std::size_t i = 1; i < classes.size(); ++i) {
        SC_OIDINFO info{};
        if (odb_ScGetOidInfo(&classes[i], &info) == 0 && !sc::is_null(info.oi_resource)) out.push_back(info.oi_resource);
    }
    return 0;
}

Seams &seams()
{
    // Built on the first call and shared by the whole program; odb_ScGetSecurityFunction reads the
    // installed check functions from it.
    static Seams state;
    return state;
}

}  // namespace sc
