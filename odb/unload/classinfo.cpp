/* The class definition sections: gathering a class's head, super classes,
 * properties and indexes into records, filling the cells of sections 1 to
 * 9 from them, and freeing them once the class is written. */
#include "classinfo.h"

#include <odb/utillib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace uld {

// Gathers one class at a time into the shared `info`, turns the gathered records into section
// cells and frees them again. uld_SetClsInfo takes the next selected class from the class list and
// runs the gatherers, the head first because others store their counts in it. The uld_Put routines
// then find records by index and fill the cells, and uld_PutClsHead also passes the record counts
// on to the later sections. Cells borrow texts and values from `info`, so uld_ClearClsInfo must
// run after the class is written and before the next uld_SetClsInfo, which resets `info` without
// freeing it.
constexpr int32_t announce_class = 0x1212F0;
constexpr int32_t unmappable = 0x1212F8;
constexpr int32_t deleted = 0x1212F9;
// Two flag bits tell kinds of collection apart; is_array masks with both and accepts one pattern,
// so a collection with 0x1000000 is an array while one with 0x1800000 or neither bit is not.
constexpr uint32_t array_bits = 0x1800000;
constexpr uint32_t array_kind = 0x1000000;

ClassInfo info;

int32_t reported(int32_t status)
{
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

/* A copy of a text in the unload's memory, or null for an empty one. */
int32_t copy_text(const char *text, char **copy)
{
    *copy = nullptr;
    if (text == nullptr || text[0] == '\0') return 0;
    void *memory = nullptr;
    const std::size_t length = std::strlen(text);
    if (int32_t status = uld::get_memory(length + 1, "for a text", &memory)) return status;
    std::memcpy(memory, text, length + 1);
    *copy = static_cast<char *>(memory);
    return 0;
}

// Cuts a text that is too long for the field and ends it with a zero in either case: with a size
// of 36, a 40-byte name keeps its first 35 bytes. A null text becomes an empty one.
void copy_name(char *field, std::size_t size, const char *text)
{
    std::snprintf(field, size, "%s", text == nullptr ? "" : text);
}

/* The family and class names of a value class; "Composite" is systemCF's. */
void value_class_names(const ODB_OID &valclass, char (&family)[ODB_NAME_SIZE], char (&cls)[ODB_NAME_SIZE])
{
    // Both names are emptied first, so a class that can't be looked up leaves them empty;
    // uld_PutProperty then writes NIL cells through optional().
    family[0] = cls[0] = '\0';
    const ODB_CLASS *record = nullptr;
    const ODB_OID class_oid{valclass.oid_area, valclass.oid_class, 0};
    if (odb_OmsOpGet(omt_getodbcb(), &class_oid, &record) != 0) return;
    copy_name(cls, sizeof cls, record->cl_name);
    copy_name(family, sizeof family, std::strcmp(record->cl_name, "Composite") == 0 ? "systemCF" : record->cl_family);
}

bool is_array(uint32_t flags)
{
    return (flags & ULD_SEL_COLLECTION) != 0 && (flags & array_bits) == array_kind;
}

/* A selector's stored value into `value`: NIL, EMPTY and the empty
 * symbols by its slot, otherwise decoded (dangling identifiers accepted). */
int32_t selector_value(const ODB_SELECTOR &selector, bool wanted, uld_value *value)
{
    const uint32_t flags = static_cast<uint32_t>(selector.sl_flags);
    const uint8_t slot = selector.sl_value.xs_flag;
    value->type = selector.sl_valtype;
    const uint32_t collection = (flags & ULD_SEL_COLLECTION) != 0 ? ULD_VAL_COLLECTION : 0;
    if (!wanted || (flags & ULD_SEL_NIL) != 0 || slot == ODB_XDE_NIL) {
        value->flags |= ULD_VAL_NIL | collection;
        return 0;
    }
    // A slot that is not set means an empty collection here but NIL for a single value, which is
    // why this test stands before the one for missing bytes.
    if ((flags & ULD_SEL_EMPTY) != 0 || (slot == ODB_XDE_NOTSET && collection != 0)) {
        value->flags |= ULD_VAL_COLLECTION | ULD_VAL_EMPTY;
        return 0;
    }
    // Such a value is told by its flags alone, so it must be caught before the test for null bytes
    // could turn it into NIL.
    if ((flags & ULD_SEL_SYMBOLS) != 0 || slot >= 240) {
        value->flags |= ULD_VAL_COLLECTION | ULD_VAL_SYMBOLS;
        return 0;
    }
    if (slot == ODB_XDE_NOTSET || selector.sl_value.xs_bytes == nullptr) {
        value->flags |= ULD_VAL_NIL;
        return 0;
    }
    ULD_STORED stored{};
    if (int32_t status = uld::locate(selector.sl_value, selector.sl_valtype, flags, &stored)) return status;
    const int32_t family = info.cls != nullptr ? info.cls->cl_oid.oid_area : 0;
    const int32_t status =
        uld_Byte2Value(&stored, value, selector.sl_valtype, flags, selector.sl_type, family, 1);
    // These two statuses count as success, so one such value does not stop the whole class; other
    // failures go back to the caller.
    return status == unmappable || status == deleted ? 0 : status;
}

// Fetches one of the class's property lists and hooks its records onto the chain. `tail` points to
// the caller's link pointer, which is moved on to the last new record's `next`, so a second call
// appends after the first. An empty list leaves chain, tail and count as they were.
int32_t property_list(const ODB_CLASS *cls, int32_t list, bool values_wanted, ULD_PROPERTY ***tail, int32_t *count)
{
    ODB_SELLIST selectors{};
    if (int32_t status = odb_OmsClGetSetInfo(omt_getodbcb(), &cls->cl_oid, list, &selectors)) return reported(status);
    const int32_t count_listed = selectors.sl_count;
    ULD_PROPERTY *records = nullptr;
    int32_t status = allocate_chain(count_listed, "for ULD_PROPERTY area", &records);
    for (int32_t i = 0; status == 0 && i < selectors.sl_count; ++i) {
        const ODB_SELECTOR &selector = selectors.sl_items[i];
        ULD_PROPERTY &record = records[i];
        take_selector(selector, record);
        status = copy_text(selector.sl_comment, &record.comment);
        if (status == 0) status = selector_value(selector, values_wanted, &record.value);
    }
    odb_OmsFreeSelList(&selectors);
    // The records are hooked in even when a step above failed, so that clear_records finds them.
    // The chain runs across two allocations, so the start of each block is remembered as well: the
    // blocks are what gets freed, not single records.
    if (records != nullptr) {
        info.property_blocks[list == ODB_SET_CLASS_PROPS ? 0 : 1] = records;
        **tail = records;
        *tail = &records[count_listed - 1].next;
        *count += count_listed;
    }
    return status;
}

void free_properties(ULD_PROPERTY *records)
{
    for (ULD_PROPERTY *record = records; record != nullptr; record = record->next) {
        uld::free_memory(record->comment);
        uld_ClearUldValue(&record->value, 0);
    }
}

// Counts by scanning the class's instances to the end, so the cost grows with their number. The
// scan's end status is the normal way out; other nonzero statuses are reported and returned.
int32_t count_instances(const ODB_CLASS *cls, uint32_t *count)
{
    ODB_CB *cb = omt_getodbcb();
    uld::OpenScan<ODB_OBSCAN> scan(odb_OmsObCloseScan);
    *count = 0;
    if (int32_t status = odb_OmsObOpenScan(cb, cls, scan.out())) return reported(status);
    int32_t status = 0;
    for (ODB_OID oid; (status = odb_OmsObGet(cb, scan.get(), &oid)) == 0;) ++*count;
    return status == ODB_OB_SCAN_END ? 0 : reported(status);
}

bool has_class_properties(const ODB_CLASS *cls)
{
    ODB_SELLIST selectors{};
    if (odb_OmsClGetSetInfo(omt_getodbcb(), &cls->cl_oid, ODB_SET_CLASS_PROPS, &selectors) != 0) return false;
    const bool any = selectors.sl_count > 0;
    odb_OmsFreeSelList(&selectors);
    return any;
}

/* Whether the options select the class. */
bool selected(const ODB_CLASS *cls)
{
    if ((uld_optflag & ULD_OPT_DEFINITION) != 0) return true;
    // A failed count has been reported by count_instances but does not end the test: the class can
    // still be chosen for its class properties, as can a stored class without instances.
    if ((uld_optflag & ULD_OPT_INSTANCE) != 0 && cls->cl_store != 0) {
        uint32_t count = 0;
        if (count_instances(cls, &count) == 0 && count > 0) return true;
    }
    return (uld_optflag & ULD_OPT_CLASSVALUE) != 0 && has_class_properties(cls);
}

}  // namespace uld

namespace uld {

ClassInfo &class_info()
{
    return info;
}


// Stores the pointer, not a copy, so the text must outlive the cell's use. The value is cleared
// first, which drops flags left from an earlier record.
void set_text(ULD_CELL &cell, const char *text)
{
    cell.value = uld_value{};
    cell.value.type = ULD_TYPE_STRING;
    if (text == nullptr) cell.value.flags = ULD_VAL_NIL;
    else cell.value.value.pointer = const_cast<char *>(text);
}

// Clears the whole value, flags included, so a caller that wants NIL must set the flag after this
// call.
void set_integer(ULD_CELL &cell, int32_t value)
{
    cell.value = uld_value{};
    cell.value.type = ULD_TYPE_INTEGER;
    cell.value.value.word = value;
}

// The flags count just for types outside the list: a collection of strings gets 3 as a single
// string does, while an unlisted type gets 43 if its flags or type say tuple and 7 otherwise.
int32_t cell_type_of(int32_t type, uint32_t flags)
{
    switch (type) {
    case ULD_TYPE_SHORT: return 47;
    case ULD_TYPE_INTEGER: return 1;
    case ULD_TYPE_FLOAT: return 49;
    case ULD_TYPE_BOOLEAN: return 5;
    case ULD_TYPE_LONG: return 48;
    case ULD_TYPE_DOUBLE: return 50;
    case ULD_TYPE_DATE: return 38;
    case ULD_TYPE_TIME: return 44;
    case ULD_TYPE_TIMESTAMP: return 45;
    case ULD_TYPE_REAL: return 2;
    case ULD_TYPE_DECIMAL: return 6;
    case ULD_TYPE_STRING: return 3;
    case ULD_TYPE_BYTES: return 4;
    default: return (flags & ULD_SEL_TUPLE) != 0 || type == ULD_TYPE_TUPLE ? 43 : 7;
    }
}

int32_t uld_SetClsProp(const ODB_CLASS *cls, ULD_PROPERTY ***tail)
{
    return property_list(cls, ODB_SET_CLASS_PROPS, (uld_optflag & ULD_OPT_CLASSVALUE) != 0, tail,
                         &info.head->properties);
}

int32_t uld_SetInsProp(const ODB_CLASS *cls, ULD_PROPERTY ***tail)
{
    return property_list(cls, ODB_SET_INST_PROPS, true, tail, &info.head->properties);
}

int32_t uld_SetProperty(const ODB_CLASS *cls)
{
    // The same tail goes through both calls, which puts class properties ahead of instance
    // properties. With 2 of the first and 3 of the second, record_at finds the first instance
    // property at index 2.
    ULD_PROPERTY **tail = &info.properties;
    const uint32_t options = uld_optflag;
    if ((options & (ULD_OPT_DEFINITION | ULD_OPT_CLASSVALUE)) != 0)
        if (int32_t status = uld_SetClsProp(cls, &tail)) return status;
    if ((options & ULD_OPT_DEFINITION) != 0)
        if (int32_t status = uld_SetInsProp(cls, &tail)) return status;
    return 0;
}

}  // namespace uld

namespace uld {

int32_t uld_SetSupCls(const ODB_CLASS *cls)
{
    ODB_OIDLIST supers{};
    if (int32_t status = odb_OmsClGetDirectSupers(omt_getodbcb(), cls, &supers)) return reported(status);
    const int32_t count = supers.ol_count;
    int32_t status = allocate_chain(count, "for ODB_CLASSLIST area", &info.supers);
    void *names = nullptr;
    if (status == 0 && supers.ol_count > 0)
        status = uld::get_memory(static_cast<std::size_t>(supers.ol_count) * 2 * ODB_NAME_SIZE, "for super names", &names);
    info.super_names = names;
    for (int32_t i = 0; status == 0 && i < supers.ol_count; ++i) {
        ODB_CLASSLIST &record = info.supers[i];
        // Each super has two neighbouring name fields in the shared block: for i = 1 the family
        // name starts at 2 * ODB_NAME_SIZE and the class name at 3 * ODB_NAME_SIZE.
        record.cfname = static_cast<char *>(names) + 2 * ODB_NAME_SIZE * i;
        record.clsname = record.cfname + ODB_NAME_SIZE;
        const ODB_CLASS *super = nullptr;
        const ODB_OID class_oid{supers.ol_oids[i].oid_area, supers.ol_oids[i].oid_class, 0};
        if ((status = odb_OmsOpGet(omt_getodbcb(), &class_oid, &super)) != 0) {
            reported(status);
            break;
        }
        copy_name(record.clsname, ODB_NAME_SIZE, super->cl_name);
        // A super without a family name, and the classes Composite and Tuple whatever family they
        // carry, are written as belonging to systemCF.
        const bool system = super->cl_family[0] == '\0' || std::strcmp(super->cl_name, "Composite") == 0 ||
                            std::strcmp(super->cl_name, "Tuple") == 0;
        copy_name(record.cfname, ODB_NAME_SIZE, system ? "systemCF" : super->cl_family);
    }
    odb_OmsFreeOidList(&supers);
    // After a failure the count is 0, although the chain stays in `info` to be freed by
    // clear_records.
    info.head->supers = status == 0 ? count : 0;
    return status;
}

int32_t uld_SetDefIndex(const ODB_CLASS *cls)
{
    ODB_SELLIST entries{};
    if (int32_t status = odb_OmsClGetSetInfo(omt_getodbcb(), &cls->cl_oid, ODB_SET_INDEXES, &entries))
        return reported(status);
    // Names starting with "u:" are left out. The counting pass and the filling pass must use the
    // same test, since `record` moves along a chain of exactly `kept` records: with entries a, u:b
    // and c, two records are made and filled.
    int32_t kept = 0;
    for (int32_t i = 0; i < entries.sl_count; ++i)
        if (std::strncmp(entries.sl_items[i].sl_name, "u:", 2) != 0) ++kept;
    int32_t status = allocate_chain(kept, "for ULD_DEFINDEX area", &info.indexes);
    ULD_DEFINDEX *record = info.indexes;
    for (int32_t i = 0; status == 0 && i < entries.sl_count; ++i) {
        const ODB_SELECTOR &entry = entries.sl_items[i];
        if (std::strncmp(entry.sl_name, "u:", 2) == 0) continue;
        copy_name(record->name, sizeof record->name, entry.sl_name);
        // The key names: a collection of strings, stored as the index's value.
        ODB_SELECTOR keys = entry;
        keys.sl_flags = static_cast<int32_t>(ULD_SEL_COLLECTION | ULD_SEL_INLINE);
        keys.sl_valtype = ULD_TYPE_STRING;
        status = selector_value(keys, true, &record->keys);
        record = record->next;
    }
    odb_OmsFreeSelList(&entries);
    info.head->indexes = kept;
    return status;
}

int32_t uld_SetClsHead(const ODB_CLASS *cls, const char *family, const char *name)
{
    void *memory = nullptr;
    if (int32_t status = uld::get_memory(sizeof(ULD_CLSHEAD), "for ULD_CLSHEAD area", &memory)) return reported(status);
    info.head = static_cast<ULD_CLSHEAD *>(memory);
    copy_name(info.head->cfname, sizeof info.head->cfname, family);
    copy_name(info.head->clsname, sizeof info.head->clsname, name);
    info.head->clsno = cls->cl_oid.oid_class;
    info.head->maxsize = cls->cl_store != 0 ? 4 * cls->cl_slots : 4;
    return copy_text(cls->cl_comment, &info.head->comment);
}

/* Writes the comment block of a section before its first record. */
int32_t comment_before(int32_t index, const char *title, const ULD_HEAD &head)
{
    if ((uld_optflag & ULD_OPT_COMMENT) == 0 || index != 0) return 0;
    return uld::put_comment_block(title, head);
}

/* The length/precision/timeprec cell of a type word and length. */
void set_length_cell(ULD_CELL &cell, int32_t type, int32_t typeword, int32_t length)
{
    cell.type = 36;
    if (type == ULD_TYPE_TIME || type == ULD_TYPE_TIMESTAMP) {
        // For times the precision sits in the top byte of the type word: 0x06000000 gives 6. The
        // mask removes the sign bits that shifting a negative word brings in.
        const int32_t precision = (typeword >> 24) & 0xFF;
        uld::set_integer(cell, precision);
        if (precision == 0) cell.value.flags = ULD_VAL_NIL;
    } else if (type == ULD_TYPE_DECIMAL) {
        cell.type = 24;
        uld::set_integer(cell, typeword);
    } else if (type == ULD_TYPE_STRING || type == ULD_TYPE_BYTES) {
        uld::set_integer(cell, length);
        if (length == 0) cell.value.flags = ULD_VAL_NIL;
    } else {
        uld::set_integer(cell, 0);
        cell.value.flags = ULD_VAL_NIL;
    }
}

void set_elemnum_cell(ULD_CELL &cell, uint32_t flags, int32_t count)
{
    uld::set_integer(cell, count);
    if (!is_array(flags)) cell.value.flags = ULD_VAL_NIL;
}

void set_flags_cell(ULD_CELL &cell, uint32_t flags)
{
    uld::set_integer(cell, static_cast<int32_t>(flags));
}

const char *optional(const char *text)
{
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

}  // namespace uld

using namespace uld;

// Moves through the class list until a class passes selected(), then gathers it and returns 0. The
// end of the list comes back as the status of uld_GetUnloadClass. A failure midway leaves a partly
// filled `info` for uld_ClearClsInfo to free.
extern "C" int32_t uld_SetClsInfo(void)
{
    for (;;) {
        char *family = nullptr, *name = nullptr;
        const void *object = nullptr;
        if (int32_t status = uld_GetUnloadClass(&family, &name, &object)) return status;
        const ODB_CLASS *cls = static_cast<const ODB_CLASS *>(object);
        if (!selected(cls)) continue;
        const uint16_t number = cls->cl_oid.oid_class;
        // Classes numbered 1024 or below, and the version manager, are gathered without an
        // announcement unless the system option is set.
        if ((number > 1024 && number != uld::VERSION_MANAGER) || (uld_optflag & ULD_OPT_SYSTEM) != 0)
            odb_UtyError(announce_class, 0, ODB_KIND_FAMILY, family, ODB_KIND_CLASS, name, ODB_KIND_END);
        info = ClassInfo{};
        info.cls = cls;
        uld::set_current_class(cls);
        if (int32_t status = uld_SetClsHead(cls, family, name)) return status;
        const uint32_t options = uld_optflag;
        if ((options & ULD_OPT_DEFINITION) != 0)
            if (int32_t status = uld_SetSupCls(cls)) return status;
        if (int32_t status = uld_SetProperty(cls)) return status;
        if ((options & ULD_OPT_DEFINITION) != 0) {
            if (int32_t status = uld_SetMethod(cls)) return status;
            if (int32_t status = uld_SetTrigger(cls)) return status;
            if (int32_t status = uld_SetDefIndex(cls)) return status;
        }
        // A class without a store keeps info.instances null, so uld_PutClsHead passes 0 for
        // sections 10 and 11.
        if ((options & ULD_OPT_INSTANCE) != 0 && cls->cl_store != 0) {
            if (int32_t status = count_instances(cls, &info.head->instances)) return status;
            if (int32_t status = uld::set_instance_head(cls, &info.instances)) return status;
        }
        return 0;
    }
}

namespace {

/* Frees every record gathered for the class. */
void clear_records()
{
    if (info.head != nullptr) uld::free_memory(info.head->comment);
    uld::free_memory(info.head);
    uld::free_memory(info.super_names);
    uld::free_memory(info.supers);
    // What the properties own is released first, while the blocks that hold the records and their
    // links are still there.
    free_properties(info.properties);
    for (void *block : info.property_blocks) uld::free_memory(block);
    free_methods_and_triggers();
    for (ULD_DEFINDEX *record = info.indexes; record != nullptr; record = record->next)
        uld_ClearUldValue(&record->keys, 0);
    uld::free_memory(info.indexes);
    uld::free_instance_head(info.instances);
    odb_OmsFreeOidvalList(&info.oidvalinfo);
    info = ClassInfo{};
    uld::set_current_class(nullptr);
}

}  // namespace

extern "C" int32_t uld_ClearClsInfo(void)
{
    int32_t status = 0;
    // The library lists read info.methods and info.triggers, so they are made before clear_records
    // frees these. scan_cls_lib is the class last handed out by uld_GetUnloadClass, the one `info`
    // describes. A failure is reported and returned, but the records are freed all the same.
    if (info.head != nullptr && scan_cls_lib != nullptr &&
        (uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) != 0) {
        status = uld_LibMethodList(info.methods, scan_cls_lib);
        if (status == 0) status = uld_LibTriggerList(info.triggers, scan_cls_lib);
        if (status != 0) reported(status);
    }
    clear_records();
    return status;
}

extern "C" int32_t uld_PutClsHead(ULD_HEAD *head, int32_t)
{
    const ULD_CLSHEAD &cls = *info.head;
    if ((uld_optflag & ULD_OPT_COMMENT) != 0) {
        const std::string title = std::string("\n\n\n#\n#\tClass Information\n#\t") + cls.cfname + "::" + cls.clsname +
                                  "\n#\n\n#\tClass Header Information\n";
        if (int32_t status = uld::put_comment_block(title.c_str(), *head)) return status;
    }
    for (int32_t i = 0; i < head->cells; ++i) {
        ULD_CELL &cell = head->cell[i];
        // Values are picked by cell type, not by position, so the layout may order or omit cells;
        // a type not listed leaves its cell as it was.
        switch (cell.type) {
        case 11: uld::set_text(cell, cls.cfname); break;
        case 12: uld::set_text(cell, cls.clsname); break;
        case 19: uld::set_integer(cell, cls.maxsize); break;
        case 28: uld::set_integer(cell, cls.supers); break;
        case 15: uld::set_integer(cell, cls.properties); break;
        case 20: uld::set_integer(cell, cls.methods); break;
        case 21: uld::set_integer(cell, cls.triggers); break;
        case 30: uld::set_integer(cell, cls.indexes); break;
        case 18: uld::set_integer(cell, static_cast<int32_t>(cls.instances)); break;
        case 42: uld::set_integer(cell, cls.clsno); break;
        case 16: uld::set_text(cell, cls.comment); break;
        default: break;
        }
    }
    // The counts gathered for the class open the later sections. With 250 instances and an
    // instance head, section 10 gets 1 and section 11 gets 250; without a head both get 0.
    const bool instances = info.instances != nullptr && cls.instances > 0;
    uld_InitTblHead(2, cls.supers, -1);
    uld_InitTblHead(3, cls.properties, -1);
    uld_InitTblHead(4, cls.methods, -1);
    uld_InitTblHead(5, 0, -1);
    uld_InitTblHead(6, 0, -1);
    uld_InitTblHead(7, cls.triggers, -1);
    uld_InitTblHead(8, 0, -1);
    uld_InitTblHead(9, cls.indexes, -1);
    uld_InitTblHead(10, instances ? 1 : 0, -1);
    uld_InitTblHead(11, instances ? static_cast<int32_t>(cls.instances) : 0, -1);
    return 0;
}

extern "C" int32_t uld_PutSupCls(ULD_HEAD *head, int32_t index)
{
    if (int32_t status = comment_before(index, "\n#\tSuper Class Information\n", *head)) return status;
    // record_at walks from the head of the chain and gives null past its end, so index must stay
    // below the number of supers.
    const ODB_CLASSLIST *record = record_at(info.supers, index);
    uld::set_text(head->cell[0], record->cfname);
    uld::set_text(head->cell[1], record->clsname);
    return 0;
}

extern "C" int32_t uld_PutProperty(ULD_HEAD *head, int32_t index)
{
    const ULD_PROPERTY *record = record_at(info.properties, index);
    for (int32_t i = 0; i < head->cells; ++i) {
        ULD_CELL &cell = head->cell[i];
        switch (i) {
        case 0: set_flags_cell(cell, record->flags); break;
        case 1: uld::set_text(cell, record->name); break;
        case 2: uld::set_text(cell, optional(record->valcf)); break;
        case 3: uld::set_text(cell, optional(record->valcls)); break;
        case 4: set_length_cell(cell, record->valtype, record->typeword, record->length); break;
        case 5: set_elemnum_cell(cell, record->flags, record->elemnum); break;
        case 6:
            cell.type = uld::cell_type_of(record->valtype, record->flags);
            // This is a plain struct copy: whatever the value points to still belongs to the
            // property record and is released by free_properties, not through the cell.
            cell.value = record->value;
            break;
        case 7: uld::set_text(cell, record->comment); break;
        default: break;
        }
    }
    return comment_before(index, "\n#\tProperty Information\n", *head);
}

extern "C" int32_t uld_PutDefIndex(ULD_HEAD *head, int32_t index)
{
    if (int32_t status = comment_before(index, "\n#\tIndex Information\n", *head)) return status;
    ULD_DEFINDEX *record = record_at(info.indexes, index);
    uld::set_text(head->cell[0], record->name);
    // The cell type is left alone, unlike that of a property value, as the keys are a collection
    // of strings for every index.
    head->cell[1].value = record->keys;
    return 0;
}
