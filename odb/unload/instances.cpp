/* Instance data: the instance head of a class (its stored properties and
 * their cells), the instance header record, one data record per instance
 * decoded from the stored slots, the progress lines, and the comparison
 * of instance identifiers for sorting. */
#include "classinfo.h"

#include <odb/utillib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// decode_slot turns this status and the next into success, so a value that ends in either does not
// stop the unloading of its instance.
constexpr int32_t unmappable = 0x1212F8;
constexpr int32_t deleted = 0x1212F9;
constexpr int32_t corrupt = 0x121002;
constexpr int32_t progress_step = 10;

constexpr int32_t manager_text = 36;

/* A class manager's instances hold two fixed texts: family and class. */
constexpr ODB_OIDVALINFO manager_properties[2] = {{0, {}, ULD_TYPE_STRING, 0}, {0, {}, ULD_TYPE_STRING, 0}};
// The order matches manager_properties: index 0 is the family text and index 1 the class text, in
// the names as in the value information.
constexpr const char *manager_names[2] = {"cfname", "clsname"};

// The scan outlives a single call: uld_PutInsData opens it at index 0 and advances it by one
// instance per call, and close_scan ends it.
ODB_OBSCAN *instance_scan = nullptr;

/* The identifier-value information of property `i` of the class. */
const ODB_OIDVALINFO &property_info(int32_t i)
{
    // In class manager mode i may be 0 or 1. Otherwise it must lie below vl_count, which holds
    // because uld_SetInsHead caps the property count at vl_count.
    return uld::unloading_class_manager() ? manager_properties[i] : uld::class_info().oidvalinfo.vl_items[i];
}
// The next percentage that gives a line. It is kept between calls and goes back to 10 once the
// last instance of a class is done.
int32_t progress_threshold = progress_step;

int32_t reported(int32_t status)
{
    // The status is handed back unchanged, so a caller can report and return in one statement.
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

void close_scan()
{
    // Clearing the pointer afterwards makes a second call do nothing, so the callers need not know
    // whether a scan is open.
    if (instance_scan != nullptr) odb_OmsObAfterXdeScan(omt_getodbcb(), instance_scan);
    instance_scan = nullptr;
}

/* Prints a progress line when the percentage passed the threshold. */
void progress(int32_t done, uint32_t count)
{
    if ((uld_optflag & ULD_OPT_PROGRESS) == 0 || count == 0) return;
    // The product is formed in 64 bits, since in 32 bits it would overflow from about 43 million
    // instances on.
    const long percent = static_cast<long>(static_cast<uint64_t>(done) * 100 / count);
    bool moved = false;
    // One call may pass several steps but prints a single line. With 3 instances the first gives
    // 33 percent and moves the threshold from 10 to 40, the second gives 66 and moves it to 70,
    // the third gives 100.
    while (progress_threshold <= percent) {
        progress_threshold += progress_step;
        moved = true;
    }
    if (moved) std::fprintf(stderr, "\t%3ld%% instances were unloaded (%ld/%ld)\n", percent, static_cast<long>(done),
                            static_cast<long>(count));
    if (static_cast<uint32_t>(done) == count) progress_threshold = progress_step;
}

/* Decodes one stored slot of a property into a data cell. */
int32_t decode_slot(const ODB_XDESLOT &slot, const ODB_OIDVALINFO &property, ULD_CELL &cell)
{
    const uint32_t flags = static_cast<uint32_t>(property.ov_flags);
    const uint32_t collection = (flags & ULD_SEL_COLLECTION) != 0 ? ULD_VAL_COLLECTION : 0;
    cell.value = uld_value{};
    cell.value.type = property.ov_valtype;
    // A slot without stored bytes succeeds with flags alone: an unset collection becomes an empty
    // collection, everything else becomes NIL and keeps its collection mark.
    if (slot.xs_flag == ODB_XDE_NIL || slot.xs_flag == ODB_XDE_NOTSET || slot.xs_bytes == nullptr) {
        if (slot.xs_flag == ODB_XDE_NOTSET && collection != 0) cell.value.flags = collection | ULD_VAL_EMPTY;
        else cell.value.flags = ULD_VAL_NIL | collection;
        return 0;
    }
    // Flags from 240 up are answered with marks alone; the bytes of such a slot are not decoded
    // here.
    if (slot.xs_flag >= 240) {
        cell.value.flags = ULD_VAL_COLLECTION | ULD_VAL_SYMBOLS;
        return 0;
    }
    ULD_STORED stored{slot.xs_length, slot.xs_bytes};   // a class manager's texts are not counted
    if (!uld::unloading_class_manager())
        if (int32_t status = uld::locate(slot, property.ov_valtype, flags, &stored)) return status;
    // A tuple of the class manager's range is read against its loaded class.
    const ODB_CLASS *cls = uld::current_class();
    // The last condition ties in with uld_SetInsHead, which stores the identifier of the value
    // class it loaded in ov_valclass. When it holds, the value is read with that class's area;
    // otherwise with the area of the current class, or 0 if there is none.
    const bool loaded = (flags & ULD_SEL_TUPLE) != 0 && uld::in_class_manager_range(property.ov_valtype) &&
                        property.ov_valclass.oid_class == property.ov_valtype;
    const int32_t family = loaded ? property.ov_valclass.oid_area : (cls != nullptr ? cls->cl_oid.oid_area : 0);
    const int32_t status =
        uld_Byte2Value(&stored, &cell.value, property.ov_valtype, flags, property.ov_type, family, 1);
    return status == unmappable || status == deleted ? 0 : status;
}

}  // namespace

// Head, property entries and cells share one block, so a single free releases them. The count is
// not stored here: the caller must set it before the head is used or passed to uld_FreeInsHead.
extern "C" int32_t uld_AllocInsHead(int32_t count, ULD_INSHEAD **head)
{
    *head = nullptr;
    void *memory = nullptr;
    // The cells follow the property entries, at the cells' alignment.
    const std::size_t align = alignof(ULD_CELL);
    // The size is rounded up to the cells' alignment: 100 bytes at an alignment of 8 become (100 +
    // 7) / 8 * 8 = 104. A count of 0 is treated as 1.
    const std::size_t props =
        (sizeof(ULD_PROPINFO) * static_cast<std::size_t>(std::max(count, 1)) + align - 1) / align * align;
    // There are two cells per property: the first half takes the names, the second half the data
    // of the current instance.
    const std::size_t cells = sizeof(ULD_CELL) * 2 * static_cast<std::size_t>(std::max(count, 1));
    if (int32_t status = uld::get_memory(sizeof(ULD_INSHEAD) + props + cells, "for ULD_INSHEAD area", &memory))
        return status;
    auto *block = static_cast<ULD_INSHEAD *>(memory);
    block->props = reinterpret_cast<ULD_PROPINFO *>(block + 1);
    block->cells = reinterpret_cast<ULD_CELL *>(reinterpret_cast<char *>(block->props) + props);
    *head = block;
    return 0;
}

extern "C" void uld_FreeInsHead(ULD_INSHEAD *head)
{
    if (head == nullptr) return;
    // The values of the data half must be released before the block, because the cells that refer
    // to them lie inside it.
    uld_FreeTblCellValue(head->cells + head->count, head->count);
    uld::free_memory(head);
}

// Success may leave *head null: this happens for a class without store or slots, and when no
// property remains after the counts are compared.
extern "C" int32_t uld_SetInsHead(const ODB_CLASS *cls, ULD_INSHEAD **head)
{
    *head = nullptr;
    if (cls->cl_store == 0 || cls->cl_slots == 0) return 0;
    if (cls->cl_oid.oid_class == uld::CLASS_MANAGER) {
        if (int32_t status = uld_AllocInsHead(2, head)) return reported(status);
        (*head)->count = 2;
        for (int32_t i = 0; i < 2; ++i) {
            std::snprintf((*head)->props[i].name, sizeof (*head)->props[i].name, "%s", manager_names[i]);
            (*head)->props[i].index = i;
            (*head)->props[i].size = manager_text;
        }
        return 0;
    }
    ODB_CB *cb = omt_getodbcb();
    ODB_SELLIST props{};
    if (int32_t status = odb_OmsClInheritInsAll(cb, cls, &props)) return reported(status);
    ClassInfo &info = uld::class_info();
    int32_t status = odb_OmsGetOidvalinfobyInh(cb, cls, &info.oidvalinfo);
    // There is no return here because the property list must still be freed below. The nonzero
    // status skips the loop and the allocation instead.
    if (status != 0) reported(status);
    // Whether a property holds tuples: for classes above 1024, primitive
    // types and 162 its information flags tell; for other classes the
    // value class's flag word, loaded here. A class of the class manager's
    // range is loaded before its values are read, which are then read
    // against it; one that cannot be loaded gives identifiers, named NIL.
    for (int32_t i = 0; status == 0 && i < info.oidvalinfo.vl_count; ++i) {
        ODB_OIDVALINFO &property = info.oidvalinfo.vl_items[i];
        const int32_t type = property.ov_valtype;
        if (!uld::in_class_manager_range(type) && !uld::in_version_manager(type)) continue;
        // The area recorded with the property is used if its value class really is this type;
        // otherwise the value class is looked up in the area of the class being unloaded.
        const uint16_t area = property.ov_valclass.oid_class == type ? property.ov_valclass.oid_area
                                                                       : cls->cl_oid.oid_area;
        const ODB_OID class_oid{area, static_cast<uint16_t>(type), 0};
        const ODB_CLASS *value_class = nullptr;
        if (odb_OmsOpGet(cb, &class_oid, &value_class) != 0) continue;
        if ((value_class->cl_flags & ODB_CL_TUPLE) != 0) property.ov_flags |= static_cast<int32_t>(ULD_SEL_TUPLE);
        // Storing the loaded identifier makes the class number equal to the type, which is what
        // decode_slot tests before it reads a tuple against this class.
        if (uld::in_class_manager_range(type)) property.ov_valclass = value_class->cl_oid;
    }
    // The smallest count keeps the index inside both lists. With 6 slots, 5 listed properties and
    // 4 information items the head gets min(5, 5, 4) = 4 properties.
    const int32_t count = std::min({cls->cl_slots - 1, props.sl_count, info.oidvalinfo.vl_count});
    if (status == 0 && count > 0 && (status = uld_AllocInsHead(count, head)) == 0) {
        (*head)->count = count;
        for (int32_t i = 0; i < count; ++i) {
            ULD_PROPINFO &prop = (*head)->props[i];
            std::snprintf(prop.name, sizeof prop.name, "%.32s", props.sl_items[i].sl_name);
            prop.index = props.sl_items[i].sl_index;
            prop.size = props.sl_items[i].sl_size;
        }
    }
    odb_OmsFreeSelList(&props);
    return status;
}

namespace uld {

int32_t set_instance_head(const ODB_CLASS *cls, ULD_INSHEAD **head)
{
    return uld_SetInsHead(cls, head);
}

void free_instance_head(ULD_INSHEAD *head)
{
    // This ends a scan that is still open because the unloading stopped before the last instance.
    close_scan();
    uld_FreeInsHead(head);
}

}  // namespace uld

// Needs info.instances to be set. It lends the two halves of the cell array to two head records:
// the names to the given one, the data cells to that of section 11. Neither record owns its cells.
extern "C" int32_t uld_PutInsHead(ULD_HEAD *head, int32_t)
{
    ClassInfo &info = uld::class_info();
    ULD_INSHEAD *ins = info.instances;
    head->cells = ins->count;
    head->cell = ins->cells;
    for (int32_t i = 0; i < ins->count; ++i) {
        ins->cells[i].type = 3;
        uld::set_text(ins->cells[i], ins->props[i].name);
    }
    ULD_HEAD *data = uld::section(11);
    data->cells = ins->count;
    data->cell = ins->cells + ins->count;
    for (int32_t i = 0; i < ins->count; ++i) {
        const ODB_OIDVALINFO &property = property_info(i);
        // The cell types depend on the property alone, so they are set once here and not per
        // instance.
        data->cell[i].type = uld::cell_type_of(property.ov_valtype, static_cast<uint32_t>(property.ov_flags));
    }
    if ((uld_optflag & ULD_OPT_COMMENT) != 0)
        return uld::put_comment_block("\n#\tInstance Information\n", *data);
    return 0;
}

// Must be called with index 0 first and then in steps of one, because the scan moves on by itself
// and the index serves just to open it, close it and show progress. A failure leaves the scan open
// until close_scan runs.
extern "C" int32_t uld_PutInsData(ULD_HEAD *head, int32_t index)
{
    ClassInfo &info = uld::class_info();
    ODB_CB *cb = omt_getodbcb();
    if (index == 0) {
        // A scan left over from an earlier class would otherwise be overwritten and not ended.
        close_scan();
        if (int32_t status = odb_OmsObPreXdeScan(cb, info.cls, &instance_scan)) return reported(status);
    }
    ODB_OID oid{};
    const ODB_XDESLOT *slots = nullptr;
    int32_t count = 0;
    // The end of the scan is also a nonzero status, so running out of instances before the counted
    // number is reported as a failure.
    if (int32_t status = odb_OmsObXdeScan(cb, instance_scan, &oid, &slots, &count)) return reported(status);
    for (int32_t i = 0; i < head->cells; ++i) {
        // Two numberings meet here: the slot is found by the stored index of the property, while
        // the value information and the cell go by its position i.
        const int32_t slot = info.instances->props[i].index;
        if (slot < 0 || slot >= count) {
            odb_StatusLog(cb, corrupt, "uld_PutInsData", ODB_KIND_END);
            return reported(corrupt);
        }
        if (int32_t status = decode_slot(slots[slot], property_info(i), head->cell[i]))
            return reported(status);
    }
    // The scan ends with the last counted instance, without a further call to find its end.
    if (static_cast<uint32_t>(index) + 1 == info.head->instances) close_scan();
    progress(index + 1, info.head->instances);
    return 0;
}

extern "C" int32_t uld_PostPutInsData(ULD_HEAD *head, int32_t)
{
    // Releases the values of one record; the cell array itself stays and is filled again for the
    // next instance.
    uld_FreeTblCellValue(head->cell, head->cells);
    return 0;
}

extern "C" int32_t uld_Order(int32_t kind, const ULD_SORTREC *record)
{
    if (kind == 0 || kind == 2) return 0;
    if (kind != 1) {
        odb_InternalError(corrupt, "uld_Order", __LINE__, 0);
        return 0;
    }
    auto key = [](const auto &oid) {
        // Area, class and instance are packed so that one comparison orders by area first, then
        // class, then instance. Area 1, class 2, instance 3 gives 0x0001000200000003.
        return (uint64_t{oid.area} << 48) | (uint64_t{oid.cls} << 32) | oid.instance;
    };
    const uint64_t first = key(record->first), second = key(record->second);
    // The keys are compared and not subtracted, since a 64-bit difference would not fit the 32-bit
    // answer.
    const int32_t answer = first > second ? 1 : (first < second ? -1 : 0);
    // Order 1 sorts ascending; other values reverse the answer, and equal identifiers stay 0 both
    // ways.
    return record->order == 1 ? answer : -answer;
}
