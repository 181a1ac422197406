/* Decoding stored values of the object database into uld_values:
 * primitives, object identifiers (named relative to the class being
 * unloaded), collections and tuples, and freeing what a value owns. Every
 * count, offset and length is checked against the bytes given; corrupt
 * bytes fail with 0x121002, recorded under the decoding routine. */
#include "decode.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>

#include <cstring>
#include <string>

namespace {

// Turns stored bytes into a tree of uld_values that own copies of their data. locate strips the
// length prefix from a fetched column, uld_Byte2Value then dispatches by flags and type, and
// collections and tuples build linked lists of items by calling back into it. Identifiers are
// named relative to the class given to set_current_class, which therefore has to be set before
// decoding. An identifier that cannot be resolved becomes NIL and decoding goes on, with the
// status handed back at the end; other errors stop at once. uld_ClearUldValue releases the tree,
// including one left half built.
constexpr int32_t corrupt = 0x121002;
// This status and the next are the soft ones: the collection and tuple decoders note them and
// carry on with the next item.
constexpr int32_t unmappable = 0x1212F8;
constexpr int32_t deleted = 0x1212F9;
// The slot values are flag bytes, one for each attribute of a stored tuple; any flag below 240
// other than 128 and 192 means that the attribute has data.
constexpr uint8_t slot_nil = 128;
constexpr uint8_t slot_empty = 192;
constexpr uint8_t slot_symbols = 240;
// Compared with the fifth byte of a tuple, where the first attribute's flag would otherwise be, so
// it must stay different from the slot flags.
constexpr uint8_t tuple_nil = 224;
constexpr int32_t oid_bytes = 8;
constexpr int32_t class_manager_type = 162;   // a value type of the class manager's own collections

// Hands back the logged status so that a failed check can record and return in one statement.
int32_t corrupt_in(const char *routine)
{
    return odb_StatusLog(omt_getodbcb(), corrupt, routine, ODB_KIND_END);
}

template <class T>
T read(const uint8_t *bytes)
{
    // Stored fields follow each other without padding, so they may lie at unaligned addresses;
    // memcpy can read them there.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/* A cleared block of area 1 holding `bytes`; 0 or the area's status. */
template <class T>
int32_t allocate(T **block, std::size_t bytes = sizeof(T))
{
    void *memory = nullptr;
    // On failure *block keeps its old value, so callers must test the status before using it.
    if (int32_t status = uld::get_memory(bytes, "for a uld_value area", &memory)) return status;
    *block = static_cast<T *>(memory);
    return 0;
}

void set_nil(uld_value *value)
{
    // Only the nil flag is added; type and collection flags stay, so the value still tells what
    // kind of nil it is. The null pointer leaves nothing to follow or free.
    value->flags |= ULD_VAL_NIL;
    value->value.pointer = nullptr;
}

}  // namespace

namespace uld {

namespace {
// Borrowed, not owned: the class must stay valid while values are decoded. With null here, no
// identifier counts as being in the current area or class.
const ODB_CLASS *unloading = nullptr;
}

const ODB_CLASS *current_class() { return unloading; }
void set_current_class(const ODB_CLASS *cls) { unloading = cls; }

int32_t locate(const ODB_XDESLOT &slot, int32_t type, uint32_t flags, ULD_STORED *stored)
{
    // Strings, byte sequences and collections start with a four-byte length; other types fill the
    // slot from its first byte.
    const bool counted = (flags & ULD_SEL_COLLECTION) != 0 || type == ULD_TYPE_STRING || type == ULD_TYPE_BYTES;
    if (slot.xs_bytes == nullptr || slot.xs_length < 0) return corrupt_in("uld_locate");
    if (!counted) {
        *stored = ULD_STORED{slot.xs_length, slot.xs_bytes};
        return 0;
    }
    if (slot.xs_length < 4) return corrupt_in("uld_locate");
    const uint32_t length = read<uint32_t>(slot.xs_bytes);
    // Subtracting from the slot length, already known to be at least 4, avoids the wrap that
    // adding 4 to a huge stored length could cause. In a slot of 12 bytes, a length of 8 passes
    // and 9 is corrupt. The result points into the slot, so the slot must outlive it.
    if (length > static_cast<uint32_t>(slot.xs_length) - 4) return corrupt_in("uld_locate");
    *stored = ULD_STORED{static_cast<int32_t>(length), slot.xs_bytes + 4};
    return 0;
}

bool primitive_type(int32_t type)
{
    // The ranges rely on the numeric order of the type constants; a new constant inside one of
    // them becomes primitive without any change here.
    return type == ULD_TYPE_SHORT || (type >= ULD_TYPE_INTEGER && type <= ULD_TYPE_BOOLEAN) ||
           type == ULD_TYPE_LONG || type == ULD_TYPE_DOUBLE || (type >= ULD_TYPE_DATE && type <= ULD_TYPE_BYTES);
}

bool in_version_manager(int32_t number)
{
    return number == VERSION_MANAGER || (number >= 513 && number <= 768);
}

bool in_class_manager_range(int32_t type)
{
    // What remains of 1 to 1024 after tuples, primitives, the none type, 162 and the version
    // manager's numbers are removed.
    return type >= 1 && type <= 1024 && type != ULD_TYPE_TUPLE && type != class_manager_type &&
           type != ULD_TYPE_NONE && !primitive_type(type) && !in_version_manager(type);
}

bool unloading_class_manager()
{
    return unloading != nullptr && unloading->cl_oid.oid_class == CLASS_MANAGER;
}

std::string family_name(int32_t number)
{
    ODB_CB *cb = omt_getodbcb();
    OpenScan<ODB_CFSCAN> scan(odb_OmsCFCloseScan);
    if (odb_OmsCFOpenScan(cb, scan.out()) != 0) return {};
    // Walks the families until the number matches or the scan reports anything but 0. A family
    // that is not found and a scan that cannot be opened both give an empty name, which callers
    // treat as no family prefix.
    for (ODB_CFINFO *info = nullptr; odb_OmsCFScan(cb, scan.get(), &info) == 0;)
        if (info->cf_number == number) return info->cf_name;
    return {};
}

}  // namespace uld

namespace {

void copy_text(char (&field)[36], const std::string &text)
{
    std::memset(field, 0, sizeof field);
    // At most 35 characters are copied, so the cleared last byte always ends the text; longer
    // names are cut.
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

int32_t dangling(uld_value *value, int32_t status, int32_t report)
{
    // Making the value nil lets the unload write NIL in its place. The report argument only
    // decides whether an error is also issued; the status is returned either way.
    set_nil(value);
    if (report != 0) odb_UtyError(status, 0, ODB_KIND_END);
    return status;
}

/* An object identifier of 8 stored bytes. */
int32_t decode_oid(const uint8_t *bytes, uld_value *value, uint32_t flags, int32_t family, int32_t report)
{
    ODB_CB *cb = omt_getodbcb();
    // Two bytes of area, two of class and four of instance, in this order.
    const ODB_OID oid{read<uint16_t>(bytes), read<uint16_t>(bytes + 2), read<uint32_t>(bytes + 4)};
    value->type = ULD_TYPE_OID;
    // All zero and the void identifier are settled by flags alone, before any catalog lookup and
    // without a record.
    if (oid.oid_area == 0 && oid.oid_class == 0 && oid.oid_inst == 0) {
        value->flags |= ULD_VAL_ZEROOID;
        return 0;
    }
    if (oid.oid_area == 1 && oid.oid_class == 1 && oid.oid_inst == ULD_TYPE_NONE) {
        value->flags |= ULD_VAL_VOIDOID;
        return 0;
    }
    uld::InterruptsHeld held;
    // For families 2 and 3 and areas 1 to 3 the mapping between local and global numbers is
    // skipped, and the area number itself serves as the family number.
    const bool work = family == 2 || family == 3 || (oid.oid_area >= 1 && oid.oid_area <= 3);
    int32_t global = 0;
    if (!work && odb_OmsCFL2G(cb, oid.oid_area, &global) != 0) return dangling(value, unmappable, report);
    const ODB_CLASS *current = uld::current_class();
    const bool same_area = current != nullptr && current->cl_oid.oid_area == oid.oid_area;
    std::string family_text;
    // The family is named only when the identifier leaves the area of the current class. Otherwise
    // the text stays empty, and the choices below read that as permission to shorten the name
    // further.
    if (!same_area) {
        int32_t local = oid.oid_area;
        if (!work && odb_OmsCFG2L(cb, global, &local) != 0) return dangling(value, unmappable, report);
        family_text = uld::family_name(local);
    }
    ULD_OID *record = nullptr;
    // Allocated after the mapping, so the failures above have nothing to free.
    if (int32_t status = allocate(&record)) return status;
    copy_text(record->family, family_text);
    const bool manager = oid.oid_class == uld::CLASS_MANAGER || oid.oid_class == uld::VERSION_MANAGER;
    const char *manager_name = oid.oid_class == uld::CLASS_MANAGER ? "ClassManager" : "odb_VersionManager";
    // When the current class is the manager itself, its instances are named without looking them
    // up, so they cannot come out as deleted here.
    if (manager && current != nullptr && current->cl_oid.oid_class == oid.oid_class) {
        copy_text(record->cls, family_text.empty() ? "" : manager_name);
        record->kind = ULD_OID_INSTANCE;
        record->instance = oid.oid_inst;
    } else {
        const ODB_CLASS *cls = nullptr;
        const ODB_OID class_oid{oid.oid_area, oid.oid_class, 0};
        const bool class_reference = (flags & ULD_SEL_CLASSREF) != 0 || oid.oid_inst == 0;
        // A manager's instance is looked up itself, any other instance with its class.
        int32_t found = class_reference ? 0 : odb_OmsOpCheck(cb, &oid);
        // A class reference needs only the class, and an instance of a manager only its own check.
        // In that second case cls stays null, and the naming below has to use manager_name
        // instead.
        if (found == 0 && (class_reference || !manager)) found = odb_OmsOpGet(cb, &class_oid, &cls);
        if (found != 0) {
            // The record is not yet attached to the value, so uld_ClearUldValue could not reach
            // it; it must be freed here.
            uld::free_memory(record);
            return dangling(value, deleted, report);
        }
        if (class_reference) {
            record->kind = ULD_OID_CLASS;
            // Such a reference is written as <class::Name>, with the family in front when it lies
            // in another area.
            copy_text(record->cls, "class");
            copy_text(record->name, cls->cl_name);
        } else {
            record->kind = ULD_OID_INSTANCE;
            const bool own_class = current != nullptr && current->cl_oid.oid_class == oid.oid_class && same_area;
            // The class name is dropped only if the family is dropped too; <Fam::12> would not
            // tell which class is meant. An instance of the current class becomes <12>, one of
            // another class in the same area <Cls::12>.
            copy_text(record->cls, own_class && family_text.empty() ? "" : (manager ? manager_name : cls->cl_name));
            record->instance = oid.oid_inst;
        }
    }
    value->value.pointer = record;
    // Tells uld_ClearUldValue that the pointer is this value's to free.
    value->flags |= ULD_VAL_ALLOCATED;
    return 0;
}

/* Copies `count` bytes into storage the value owns, with a zero after. */
int32_t own_copy(uld_value *value, const uint8_t *bytes, std::size_t count, std::size_t extra, void **copy)
{
    uint8_t *storage = nullptr;
    // One block holds an optional header of extra bytes, the copy and one byte more: 5 bytes
    // behind an 8-byte header take 14. Because header and data share the block, a single free
    // releases both.
    if (int32_t status = allocate(&storage, count + extra + 1)) return status;
    if (count > 0) std::memcpy(storage + extra, bytes, count);
    value->flags |= ULD_VAL_ALLOCATED;
    *copy = storage;
    return 0;
}

/* Appends a decoded element to a list. */
void append(uld_value **tail_link, uld_value *element)
{
    while (*tail_link != nullptr) tail_link = &(*tail_link)->next;
    *tail_link = element;
}

}  // namespace

extern "C" int32_t uld_GetUldValueArea(uld_value **value)
{
    // The caller owns the new value. Decoding only adds flags to those present, so it must start
    // from a value without leftovers.
    return allocate(value);
}

extern "C" int32_t uld_GetSlctrSize(int32_t type, int32_t length, int32_t decimal_size)
{
    switch (type) {
    case ULD_TYPE_INTEGER: case ULD_TYPE_FLOAT: case ULD_TYPE_LONG: return 4;
    case ULD_TYPE_BOOLEAN: return 1;
    case ULD_TYPE_SHORT: return 2;
    case ULD_TYPE_NONE: return 0;
    // The size of a decimal depends on its declaration and that of strings and bytes on the data,
    // so the caller supplies them. The default of 8 covers identifiers as well as dates and
    // doubles.
    case ULD_TYPE_DECIMAL: return decimal_size;
    case ULD_TYPE_STRING: case ULD_TYPE_BYTES: return length;
    case ULD_TYPE_TIME: return 16;
    case ULD_TYPE_TIMESTAMP: return 24;
    default: return 8;
    }
}

extern "C" int32_t uld_Byte2Value(const ULD_STORED *stored, uld_value *value, int32_t type, uint32_t flags,
                                  int32_t typeword, int32_t family, int32_t report)
{
    // Collections and tuples are sent on before the nil test, because their own decoders must
    // first set the flag that marks what is nil.
    if ((flags & ULD_SEL_COLLECTION) != 0) return uld_Byte2SetValue(stored, value, type, flags, typeword, family, report);
    if ((flags & ULD_SEL_TUPLE) != 0) return uld_Byte2TupleValue(stored, value, type, family, 0, report);
    if ((flags & ULD_SEL_NIL) != 0) {
        set_nil(value);
        return 0;
    }
    // A null address is accepted together with length 0, as for an empty string.
    if (stored == nullptr || stored->length < 0 || (stored->length > 0 && stored->bytes == nullptr))
        return corrupt_in("uld_Byte2Value");
    const std::size_t length = static_cast<std::size_t>(stored->length);
    const uint8_t *bytes = stored->bytes;
    value->type = type;
    value->length = stored->length;
    auto needs = [&](std::size_t count) { return length < count; };
    switch (type) {
    case ULD_TYPE_INTEGER: case ULD_TYPE_LONG: case ULD_TYPE_FLOAT:
        if (needs(4)) return corrupt_in("uld_Byte2Value");
        // A float is kept here as its bit pattern, not converted, and float_text takes the same
        // bits apart again.
        value->value.word = read<int32_t>(bytes);
        return 0;
    case ULD_TYPE_SHORT:
        if (needs(2)) return corrupt_in("uld_Byte2Value");
        value->value.word = read<int16_t>(bytes);
        return 0;
    case ULD_TYPE_BOOLEAN:
        if (needs(1)) return corrupt_in("uld_Byte2Value");
        value->value.word = bytes[0];
        return 0;
    case ULD_TYPE_DATE: case ULD_TYPE_REAL: case ULD_TYPE_DOUBLE: case ULD_TYPE_TIME: case ULD_TYPE_TIMESTAMP: {
        // 8 bytes for dates and doubles, 16 for a time and 24 for a time stamp. Extra stored bytes
        // are ignored and fewer are corrupt.
        const std::size_t size = static_cast<std::size_t>(uld_GetSlctrSize(type, 0, 0));
        if (needs(size)) return corrupt_in("uld_Byte2Value");
        return own_copy(value, bytes, size, 0, &value->value.pointer);
    }
    case ULD_TYPE_STRING: {
        // The text ends at the first zero or at the stored length, whichever comes first, so
        // padding is not copied and the read stays in bounds.
        const std::size_t text = length == 0 ? 0 : strnlen(reinterpret_cast<const char *>(bytes), length);
        return own_copy(value, bytes, text, 0, &value->value.pointer);
    }
    case ULD_TYPE_DECIMAL: {
        const std::size_t size = static_cast<uint8_t>(typeword >> 8);
        const int precision = static_cast<uint8_t>(typeword >> 16);
        // Packed decimals hold two digits a byte plus a sign half, hence precision / 2 + 1:
        // precision 5 needs 3 bytes and 6 needs 4. Byte 1 of the type word must agree with that.
        if (size == 0 || needs(size) || size != static_cast<std::size_t>(precision / 2 + 1))
            return corrupt_in("uld_Byte2Value");
        void *storage = nullptr;
        if (int32_t status = own_copy(value, bytes, size, sizeof(ULD_DECIMAL), &storage)) return status;
        auto *decimal = static_cast<ULD_DECIMAL *>(storage);
        std::memcpy(decimal->type, &typeword, 4);
        // Points just behind the header in the same block, so it must not be freed by itself and
        // becomes invalid with the value.
        decimal->packed = static_cast<const uint8_t *>(storage) + sizeof(ULD_DECIMAL);
        value->value.pointer = decimal;
        return 0;
    }
    case ULD_TYPE_BYTES: {
        void *storage = nullptr;
        if (int32_t status = own_copy(value, bytes, length, sizeof(ULD_BYTES), &storage)) return status;
        auto *sequence = static_cast<ULD_BYTES *>(storage);
        sequence->length = stored->length;
        // As with decimals, the bytes follow their header. The length is kept beside them because
        // the data may contain zeros.
        sequence->bytes = static_cast<const uint8_t *>(storage) + sizeof(ULD_BYTES);
        value->value.pointer = sequence;
        return 0;
    }
    default:
        if (needs(oid_bytes)) return corrupt_in("uld_Byte2Value");
        return decode_oid(bytes, value, flags, family, report);
    }
}

extern "C" int32_t uld_Byte2SetValue(const ULD_STORED *stored, uld_value *value, int32_t type, uint32_t flags,
                                     int32_t typeword, int32_t family, int32_t report)
{
    // Set before the nil and empty exits, so that those values still count as collections when
    // they are written or cleared.
    value->flags |= ULD_VAL_COLLECTION;
    value->type = type;
    if ((flags & ULD_SEL_NIL) != 0) {
        set_nil(value);
        return 0;
    }
    if ((flags & ULD_SEL_EMPTY) != 0) {
        value->flags |= ULD_VAL_EMPTY;
        return 0;
    }
    if ((flags & ULD_SEL_SYMBOLS) != 0) {
        value->flags |= ULD_VAL_SYMBOLS;
        return 0;
    }
    if (stored == nullptr || stored->length < 4 || stored->bytes == nullptr) return corrupt_in("uld_Byte2SetValue");
    const std::size_t length = static_cast<std::size_t>(stored->length);
    const uint8_t *bytes = stored->bytes;
    const uint32_t count = read<uint32_t>(bytes);
    // Elements of a primitive type (and 162 in the class manager) keep it;
    // others are identifiers, or tuples when their class is a tuple class.
    bool tuples = (flags & ULD_SEL_TUPLE) != 0;
    int32_t element_type = type;
    if (!tuples && !uld::primitive_type(type) && !(type == class_manager_type && uld::unloading_class_manager())) {
        const ODB_OID element_class{static_cast<uint16_t>(family), static_cast<uint16_t>(type), 0};
        const ODB_CLASS *cls = nullptr;
        // A class that cannot be read counts as no tuple class, and the elements are then decoded
        // as identifiers.
        tuples = odb_OmsOpGet(omt_getodbcb(), &element_class, &cls) == 0 && (cls->cl_flags & ODB_CL_TUPLE) != 0;
        if (!tuples) element_type = ULD_TYPE_OID;
    }
    // The element must not be taken for a collection again, nor inherit the state of the whole.
    // Bits such as the class reference stay, since decode_oid needs them.
    const uint32_t element_flags = flags & ~(ULD_SEL_COLLECTION | ULD_SEL_NIL | ULD_SEL_EMPTY | ULD_SEL_SYMBOLS);
    std::size_t at = 4;
    int32_t soft = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // at starts at 4, within the checked length, and grows by sizes that were checked to fit,
        // so this difference cannot wrap. A count too large for the data therefore fails here
        // instead of reading on.
        if (length - at < 4) return corrupt_in("uld_Byte2SetValue");
        const uint32_t size = read<uint32_t>(bytes + at);
        // The size includes its own four bytes, and at least one flag byte must follow them.
        if (size < 5 || size > length - at) return corrupt_in("uld_Byte2SetValue");
        const uint8_t *element = bytes + at;
        uld_value *item = nullptr;
        if (int32_t status = uld_GetUldValueArea(&item)) return status;
        // Linked in before it is decoded, so an early return leaves the item within reach of
        // uld_ClearUldValue.
        append(reinterpret_cast<uld_value **>(&value->value.pointer), item);
        int32_t status = 0;
        if (tuples) {
            // The element's size word has already served as the tuple's length; the 1 for in_set
            // says that no second length follows.
            const ULD_STORED data{static_cast<int32_t>(size - 4), element + 4};
            status = uld_Byte2TupleValue(&data, item, type, family, 1, report);
        } else if ((element[4] & 0x80) != 0) {
            set_nil(item);
            item->type = element_type;
        } else if ((flags & ULD_SEL_INLINE) != 0) {
            // Inline data starts right after the size and the flag byte: an element of size 9
            // carries 4 bytes of data.
            const ULD_STORED data{static_cast<int32_t>(size - 5), element + 5};
            status = uld_Byte2Value(&data, item, element_type, element_flags, typeword, family, report);
        } else {
            // Size, flag, offset and length take 4 + 1 + 4 + 4 bytes before any data.
            if (size < 13) return corrupt_in("uld_Byte2SetValue");
            const uint32_t offset = read<uint32_t>(element + 5);
            const uint32_t data_length = read<uint32_t>(element + 9);
            // Offsets count from just behind the size word. With size 17, offset 9 and length 4, 9
            // is within 13 and 4 fits the 4 bytes left, so the data starts at byte 13 of the
            // element.
            if (offset > size - 4 || data_length > size - 4 - offset) return corrupt_in("uld_Byte2SetValue");
            const ULD_STORED data{static_cast<int32_t>(data_length), element + offset + 4};
            status = uld_Byte2Value(&data, item, element_type, element_flags, typeword, family, report);
        }
        // The item is already nil in this case, so the rest of the collection can still be
        // decoded; the last such status is the one returned.
        if (status == unmappable || status == deleted) soft = status;
        else if (status != 0) return status;
        at += size;
    }
    return soft;
}

extern "C" int32_t uld_Byte2TupleValue(const ULD_STORED *stored, uld_value *value, int32_t type, int32_t family,
                                       int32_t in_set, int32_t report)
{
    ODB_CB *cb = omt_getodbcb();
    value->flags |= ULD_VAL_TUPLE;
    value->type = ULD_TYPE_TUPLE;
    if (stored == nullptr || stored->length < 0 || (stored->length > 0 && stored->bytes == nullptr))
        return corrupt_in("uld_Byte2TupleValue");
    const uint8_t *bytes = stored->bytes;
    std::size_t length = static_cast<std::size_t>(stored->length);
    if (in_set == 0) {
        // Outside a collection the tuple brings its own length in front. From here on length and
        // offsets refer to the tuple without that word.
        if (length < 4 || read<uint32_t>(bytes) > length - 4) return corrupt_in("uld_Byte2TupleValue");
        length = read<uint32_t>(bytes);
        bytes += 4;
    }
    if (length >= 5 && bytes[4] == tuple_nil) {
        set_nil(value);
        return 0;
    }
    const ODB_OID class_oid{static_cast<uint16_t>(family), static_cast<uint16_t>(type), 0};
    const ODB_CLASS *cls = nullptr;
    // Stored tuples do not describe themselves; without the class the attributes cannot be told
    // apart, so this failure ends the decoding.
    if (int32_t status = odb_OmsOpGet(cb, &class_oid, &cls)) return status;
    ODB_SELLIST attributes{};
    if (int32_t status = odb_OmsClInheritInsAll(cb, cls, &attributes)) return status;
    // Frees the attribute list on every later return, including those from corrupt data.
    struct Release {
        ODB_SELLIST *list;
        ~Release() { odb_OmsFreeSelList(list); }
    } release{&attributes};
    const std::size_t count = static_cast<std::size_t>(attributes.sl_count);
    // After four leading bytes comes one flag byte for each attribute, then the slots. The check
    // covers all flag bytes at once.
    if (length < 4 || count > length - 4) return corrupt_in("uld_Byte2TupleValue");
    const uint8_t *flag_bytes = bytes + 4;   // read in place: they lie within the checked bytes
    std::size_t at = 4 + count;
    int32_t soft = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ODB_SELECTOR &attribute = attributes.sl_items[i];
        const bool variable = (attribute.sl_flags & ULD_SEL_COLLECTION) != 0 || attribute.sl_valtype == ULD_TYPE_STRING ||
                              attribute.sl_valtype == ULD_TYPE_BYTES;
        // Strings, bytes and collections have a four-byte offset in their slot, other attributes
        // the data itself.
        const std::size_t slot = variable ? 4 : static_cast<std::size_t>(attribute.sl_size);
        if (slot > length - at) return corrupt_in("uld_Byte2TupleValue");
        uld_value *item = nullptr;
        if (int32_t status = uld_GetUldValueArea(&item)) return status;
        append(reinterpret_cast<uld_value **>(&value->value.pointer), item);
        // Set before the flag is looked at, so that nil and empty attributes keep their type too.
        item->type = attribute.sl_valtype;
        const uint8_t flag = flag_bytes[i];
        const uint32_t collection = attribute.sl_flags & ULD_SEL_COLLECTION;
        int32_t status = 0;
        if (flag == slot_nil) {
            set_nil(item);
            item->flags |= collection != 0 ? ULD_VAL_COLLECTION : 0;
        } else if (flag == slot_empty) {
            item->flags |= ULD_VAL_COLLECTION | ULD_VAL_EMPTY;
        } else if (flag >= slot_symbols) {
            item->flags |= ULD_VAL_COLLECTION | ULD_VAL_SYMBOLS;
        } else if (variable) {
            const uint32_t offset = read<uint32_t>(bytes + at);
            // Offsets count from the start of the tuple and lead to a length followed by the data.
            // In a tuple of 40 bytes an offset of 28 leaves room for at most 8 bytes of data after
            // the length.
            if (offset > length - 4 || read<uint32_t>(bytes + offset) > length - 4 - offset)
                return corrupt_in("uld_Byte2TupleValue");
            const ULD_STORED data{static_cast<int32_t>(read<uint32_t>(bytes + offset)), bytes + offset + 4};
            // sl_type goes in as the type word, from which a decimal takes its size and precision.
            status = uld_Byte2Value(&data, item, attribute.sl_valtype, static_cast<uint32_t>(attribute.sl_flags),
                                    attribute.sl_type, family, report);
        } else {
            const ULD_STORED data{static_cast<int32_t>(slot), bytes + at};
            status = uld_Byte2Value(&data, item, attribute.sl_valtype, static_cast<uint32_t>(attribute.sl_flags),
                                    attribute.sl_type, family, report);
        }
        if (status == unmappable || status == deleted) soft = status;
        else if (status != 0) return status;
        // Nil and empty attributes keep their slot, so the position advances by the same amount
        // whatever the flag was.
        at += slot;
    }
    return soft;
}

extern "C" void uld_ClearUldValue(uld_value *value, int32_t mode)
{
    if (value == nullptr) return;
    const bool list = (value->flags & (ULD_VAL_COLLECTION | ULD_VAL_TUPLE)) != 0;
    // With one of these flags set there is no list or block behind the pointer, so neither branch
    // below may touch it.
    const bool owns_nothing = (value->flags & (ULD_VAL_NIL | ULD_VAL_EMPTY | ULD_VAL_SYMBOLS | ULD_VAL_ZEROOID |
                                               ULD_VAL_VOIDOID)) != 0;
    if (list && !owns_nothing) {
        const bool borrowed = (value->flags & ULD_VAL_BORROWED) != 0;
        for (uld_value *item = static_cast<uld_value *>(value->value.pointer); item != nullptr;) {
            // Read first, since the item may be freed before the loop moves on.
            uld_value *next = item->next;
            uld_ClearUldValue(item, mode);
            // Items of a borrowed list are cleared but not freed; their memory belongs to someone
            // else.
            if (!borrowed) uld::free_memory(item);
            item = next;
        }
        value->value.pointer = nullptr;
    } else if (!owns_nothing && (value->flags & ULD_VAL_ALLOCATED) != 0 &&
               (mode == 1 || (value->flags & ULD_VAL_BORROWED) == 0)) {
        // Mode 1 frees a single value's storage even when it is marked as borrowed, while other
        // modes leave it alone. Nulling the pointer and dropping the flags makes a second clear
        // harmless.
        uld::free_memory(value->value.pointer);
        value->value.pointer = nullptr;
        value->flags &= ~(ULD_VAL_ALLOCATED | ULD_VAL_BORROWED);
    }
    // The state flags go, but type, collection and tuple flags remain, so a value reused for
    // another kind of data needs those reset by its user.
    value->flags &= ~(ULD_VAL_NIL | ULD_VAL_EMPTY | ULD_VAL_SYMBOLS | ULD_VAL_ZEROOID | ULD_VAL_VOIDOID);
}

extern "C" void uld_FreeTblCellValue(ULD_CELL *cells, int32_t count)
{
    // Mode 0 spares borrowed storage. The cells themselves stay allocated and can be filled again;
    // a count of 0 or less does nothing.
    for (int32_t i = 0; i < count; ++i) uld_ClearUldValue(&cells[i].value, 0);
}
