// How datatypes describe themselves to the communication protocol: each
// datatype's type templates (adc_tpls), the object description of a composite
// type as the atomic elements its values are made of (adc_decompose), and the
// template table of all datatypes (adc_gca_decompose). Descriptions and the
// template table are protocol data: written byte by byte, little-endian, at
// their fixed offsets, into blocks from the caller's allocator.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

#include "services/dispatch.h"
#include "adf_routines.h"

// Each public call finds a datatype's run-time entry and passes control to the routine in that
// entry's slot, so the template and decompose routines that handle the built-in types are reached
// the same way as any other datatype's. Templates are copied from a constant table, either into
// the caller's array or, for the table of all datatypes, one datatype after another into a single
// block that was sized by an earlier counting pass. An object description is first assembled on
// the stack, which settles its size, and then allocated and written out. The run-time entries come
// from the shared Adf_globs, which has to be set up before templates can be found by index.
static_assert(sizeof(ADC_TYPE_TEMPLATE) == ADC_TPLS_SIZE &&
              offsetof(ADC_TYPE_TEMPLATE, tpl_prec) == 2 &&
              offsetof(ADC_TYPE_TEMPLATE, tpl_length) == 4);
// The template table is filled through ADC_TYPE_TEMPLATE pointers, so a change of padding or field
// order would change the protocol data; these checks stop the build instead.
static_assert(sizeof(ADC_TYPE_DESC) == 8 && offsetof(ADC_TYPE_DESC, desc_length) == 4);

namespace {

// ---- Templates ----------------------------------------------------------

struct Template {
    DB_DT_ID type;
    int16_t prec;
    int32_t length;
};

// The templates of one built-in datatype.
struct TypeTemplates {
    DB_DT_ID type;
    int32_t count;
    Template templates[3];
};

// A negative type is the nullable form, and where a length is given it counts the null byte: money
// is 8 bytes, or 9 when nullable. Integers and floats are offered only as nullable, so the lengths
// 2, 3 and 5 stand for integers of 1, 2 and 4 bytes. A row holds at most three templates, and its
// count must match the number filled in, because both the table size and the copy loop rely on it.
constexpr TypeTemplates kTemplates[] = {
    {DB_BOO_TYPE, 1, {{-1, 0, 5}}},
    {DB_DTE_TYPE, 2, {{3, 0, 12}, {-3, 0, 13}}},
    {DB_MNY_TYPE, 2, {{5, 0, 8}, {-5, 0, 9}}},
    {DB_DEC_TYPE, 2, {{10, 0, 0}, {-10, 0, 0}}},
    {DB_LOGKEY_TYPE, 2, {{11, 0, 16}, {-11, 0, 17}}},
    {DB_TABKEY_TYPE, 2, {{12, 0, 8}, {-12, 0, 9}}},
    {DB_BIT_TYPE, 2, {{14, 0, 0}, {-14, 0, 0}}},
    {DB_VBIT_TYPE, 2, {{15, 0, 0}, {-15, 0, 0}}},
    {DB_CHA_TYPE, 1, {{-20, 0, 0}}},
    {DB_VCH_TYPE, 2, {{21, 0, 0}, {-21, 0, 0}}},
    {DB_LVCH_TYPE, 2, {{22, 0, 0}, {-22, 0, 0}}},
    {DB_BYTE_TYPE, 2, {{23, 0, 0}, {-23, 0, 0}}},
    {DB_VBYTE_TYPE, 2, {{24, 0, 0}, {-24, 0, 0}}},
    {DB_LBYTE_TYPE, 2, {{25, 0, 0}, {-25, 0, 0}}},
    {DB_INT_TYPE, 3, {{-30, 0, 2}, {-30, 0, 3}, {-30, 0, 5}}},
    {DB_FLT_TYPE, 2, {{-31, 0, 5}, {-31, 0, 9}}},
    {DB_CHR_TYPE, 2, {{32, 0, 0}, {-32, 0, 0}}},
    {DB_TXT_TYPE, 2, {{37, 0, 0}, {-37, 0, 0}}},
    {DB_LTXT_TYPE, 2, {{41, 0, 0}, {-41, 0, 0}}},
    {DB_SEC_TYPE, 2, {{60, 0, 24}, {-60, 0, 25}}},
    {DB_SECID_TYPE, 2, {{61, 0, 8}, {-61, 0, 9}}},
};

const TypeTemplates *templates_of(DB_DT_ID type)
{
    for (const TypeTemplates &t : kTemplates)
        if (t.type == type)
            return &t;
    return nullptr;
}

// The run-time entry of a table index, or null.
const ADI_DT_ENTRY *entry_at(int32_t index)
{
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_dt_ptrs == nullptr || index < 1 || index > ADI_MAX_DTINDEX)
        return nullptr;
    return globs->adf_dt_ptrs[index];
}

// The number of templates a datatype gives: what the built-in routine holds
// for it when that is its routine, else its protocol element count.
int32_t template_count(const ADI_DT_ENTRY &entry)
{
    if (adf::slot_routine<ADI_SLOT_TPLS>(entry) == adc_1tpls_qmx) {
        const TypeTemplates *t = templates_of(entry.adi_dtid);
        return t == nullptr ? 0 : t->count;
    }
    return entry.adi_dt_nelems;
}

// ---- Object descriptions -----------------------------------------------

struct Element {
    int32_t type;
    int32_t length;
    int32_t repeat;
};

constexpr Element kNullByte{ADC_ELEM_UNSIGNED, 1, 0};
// The longest description is a nullable object_key with 16 key bytes and a null byte, 17 elements
// in all. Raise this limit before describing anything longer, since add drops the excess without
// an error.
constexpr int32_t kMaxElements = 18;

// A description being assembled before anything is allocated.
struct Description {
    const char *name = nullptr;
    int32_t flags = ADC_DESC_ATOMIC;
    int32_t count = 0;
    Element elements[kMaxElements];
    // Spare elements enlarge the block but are not in the count written to it: a nullable
    // object_key records 17 elements in a block with room for 18.
    int32_t spare = 0;   // elements allocated beyond those written

    void add(const Element &e, int32_t times = 1)
    {
        for (int32_t i = 0; i < times && count < kMaxElements; ++i)
            elements[count++] = e;
    }
    void add(std::initializer_list<Element> list)
    {
        for (const Element &e : list)
            add(e);
    }
    int32_t size() const { return ADC_DESC_ELEMENTS + ADC_DESC_ELEMENT * (count + spare); }
};

// The sign matters here: boolean, char, integer and float are atomic only when not nullable, since
// their nullable forms are a value plus a null byte. The two security types are atomic in both
// forms.
bool atomic(DB_DT_ID type)
{
    switch (type) {
    case DB_BOO_TYPE: case DB_CHA_TYPE: case DB_INT_TYPE: case DB_FLT_TYPE:
    case DB_SEC_TYPE: case DB_SECID_TYPE: case -DB_SEC_TYPE: case -DB_SECID_TYPE:
        return true;
    default:
        return false;
    }
}

// Builds the description of a type; false when the type or its length has
// none.
bool describe(DB_DT_ID type, int32_t length, Description &d)
{
    const bool nullable = type < 0;
    switch (type) {
    case DB_DTE_TYPE: case -DB_DTE_TYPE:
        d.name = nullable ? "nullable date" : "date";
        // Counting the third element twice, as its repeat says, the parts add up to 1 + 1 + 4 + 2
        // + 4 = 12 bytes, the length in the date template; the null byte added below makes the 13
        // of the nullable one.
        d.add({{ADC_ELEM_UNSIGNED, 1, 0}, {DB_INT_TYPE, 1, 0}, {DB_INT_TYPE, 2, 2},
               {ADC_ELEM_UNSIGNED, 2, 0}, {DB_INT_TYPE, 4, 0}});
        break;
    case DB_MNY_TYPE: case -DB_MNY_TYPE:
        d.name = nullable ? "nullable money" : "money";
        d.add({DB_FLT_TYPE, 8, 0});
        break;
    case DB_DEC_TYPE: case -DB_DEC_TYPE:
        d.name = nullable ? "nullable decimal" : "decimal";
        d.add({ADC_ELEM_UNSIGNED, 1, -2});
        return true;   // the digits carry their null byte
    case DB_LOGKEY_TYPE: case -DB_LOGKEY_TYPE:
        d.name = nullable ? "nullable object_key" : "object_key";
        d.add({DB_INT_TYPE, 1, 0}, 16);
        // This affects only the allocated size, so a reader that goes by the element count does
        // not see the extra element.
        d.spare = 1;
        break;
    case DB_TABKEY_TYPE: case -DB_TABKEY_TYPE:
        d.name = nullable ? "nullable table_key" : "table_key";
        d.add({DB_INT_TYPE, 1, 0}, 8);
        d.spare = 1;
        break;
    case DB_VCH_TYPE: case -DB_VCH_TYPE:
    case DB_TXT_TYPE: case -DB_TXT_TYPE:
    case DB_LTXT_TYPE: case -DB_LTXT_TYPE: {
        const DB_DT_ID base = static_cast<DB_DT_ID>(adf_base_id(type));
        const char *plain = base == DB_VCH_TYPE ? "varchar" : base == DB_TXT_TYPE ? "text" : "longtext";
        const char *with_null = base == DB_VCH_TYPE   ? "nullable varchar"
                                : base == DB_TXT_TYPE ? "nullable text"
                                                      : "nullable longtext";
        d.name = nullable ? with_null : plain;
        d.flags = ADC_DESC_STRING;
        d.add({{ADC_ELEM_UNSIGNED, 2, 1}, {DB_CHA_TYPE, 0, -2}, {ADC_ELEM_VARY_END, 0, 0}});
        break;
    }
    case DB_CHR_TYPE:
        d.name = "c";
        d.flags = ADC_DESC_STRING;
        d.add({DB_CHA_TYPE, 0, -2});
        return true;
    case -DB_CHA_TYPE: case -DB_CHR_TYPE:
        d.name = type == -DB_CHA_TYPE ? "nullable char" : "nullable c";
        d.flags = ADC_DESC_STRING;
        d.add({DB_CHA_TYPE, 0, -3});
        break;
    case -DB_INT_TYPE: {
        // The descriptor's length includes the null byte: a length of 5 gives n = 4, "nullable
        // i4", and the elements become a 4-byte integer followed by one unsigned byte. Any other
        // width has no description.
        const int32_t n = length - 1;
        if (n != 1 && n != 2 && n != 4)
            return false;
        d.name = n == 1 ? "nullable i1" : n == 2 ? "nullable i2" : "nullable i4";
        d.add({DB_INT_TYPE, n, 0});
        break;
    }
    case -DB_FLT_TYPE: {
        const int32_t n = length - 1;
        if (n != 4 && n != 8)
            return false;
        d.name = n == 4 ? "nullable f4" : "nullable f8";
        d.add({DB_FLT_TYPE, n, 0});
        break;
    }
    case -DB_BOO_TYPE:
        d.name = "nullable boolean";
        d.add({DB_BOO_TYPE, 0, 0});
        break;
    default:
        return false;
    }
    // The null byte has to be the last element because it follows the value's own bytes.
    if (nullable)
        d.add(kNullByte);
    return true;
}

// Going through an unsigned value keeps the shifts well defined for negative repeats and makes the
// bytes independent of the host's order: -2 is written as FE FF FF FF.
void put32(unsigned char *at, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(unsigned char *at, int32_t value)
{
    const auto v = static_cast<uint16_t>(value);
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}

// The block must hold at least d.size() bytes, spare elements included.
void write_description(const Description &d, unsigned char *block)
{
    // Clearing comes first because it zeroes the spare elements and leaves a terminator after the
    // name, which strncpy would not add to a name that fills its limit.
    std::memset(block, 0, static_cast<size_t>(d.size()));
    std::strncpy(reinterpret_cast<char *>(block) + ADC_DESC_NAME, d.name, ADI_MAXNAME - 1);
    put32(block + ADC_DESC_FLAGS, d.flags);
    put32(block + ADC_DESC_COUNT, d.count);
    for (int32_t i = 0; i < d.count; ++i) {
        unsigned char *at = block + ADC_DESC_ELEMENTS + ADC_DESC_ELEMENT * i;
        put32(at, d.elements[i].type);
        put32(at + 4, d.elements[i].length);
        put32(at + 8, 0);
        put32(at + 12, d.elements[i].repeat);
    }
}

// Calls the caller's allocator; 0x22042 with its status when it fails.
DB_STATUS allocate(ADF_CB *cb, ADC_ALLOCATOR allocator, int32_t size, void **block)
{
    int32_t status = 0;
    *block = allocator(0, size, 1, &status);
    // A null block counts as a failure even when the allocator reports success; the error then
    // carries E_DB_ERROR, so that the reported status is never zero.
    if (status != 0 || *block == nullptr) {
        if (status == 0)
            status = E_DB_ERROR;
        return adu_error(cb, E_AD2042_NO_MEMORY, 2, static_cast<int>(sizeof status), &status);
    }
    return E_DB_OK;
}

DB_STATUS template_table(ADF_CB *cb, ADC_ALLOCATOR allocator, void **table)
{
    // Count first, and refuse a datatype without a template routine, before
    // anything is allocated.
    int32_t total = 0;
    for (int32_t index = 1; index <= ADI_MAX_DTINDEX; ++index) {
        const ADI_DT_ENTRY *entry = entry_at(index);
        if (entry == nullptr || template_count(*entry) <= 0)
            continue;
        // This test comes after the count: a datatype without a routine is refused only if its
        // element count says it has templates, and is otherwise passed over.
        if (adf::slot_routine<ADI_SLOT_TPLS>(*entry) == nullptr)
            return adf::no_routine(cb, adf::Slot<ADI_SLOT_TPLS>::service,
                                   static_cast<DB_DT_ID>(index));
        total += template_count(*entry);
    }
    // The count is stored in two bytes, so a larger total could not be represented in the table's
    // header.
    if (total > INT16_MAX)
        return adf::internal_error(cb);
    void *block = nullptr;
    if (const DB_STATUS status =
            allocate(cb, allocator, ADC_TPLS_FIRST + ADC_TPLS_SIZE * total, &block);
        status != E_DB_OK)
        return status;
    auto *bytes = static_cast<unsigned char *>(block);
    put16(bytes + ADC_TPLS_COUNT, total);
    *table = block;
    // The table is handed to the caller before it is filled, so when a routine fails below the
    // caller still holds the block; its contents are then incomplete and the returned status must
    // be checked.
    auto *next = reinterpret_cast<ADC_TYPE_TEMPLATE *>(bytes + ADC_TPLS_FIRST);
    for (int32_t index = 1; index <= ADI_MAX_DTINDEX; ++index) {
        const ADI_DT_ENTRY *entry = entry_at(index);
        if (entry == nullptr)
            continue;
        const int32_t count = template_count(*entry);
        if (count <= 0)
            continue;
        // The routine gets exactly the room that was counted for it. It may change capacity, so a
        // copy is passed and compared afterwards; a different number would leave a gap or misplace
        // the templates that follow.
        int32_t capacity = count;
        const DB_STATUS status = adf::slot_routine<ADI_SLOT_TPLS>(*entry)(
            cb, static_cast<DB_DT_ID>(index), next, &capacity);
        if (status != E_DB_OK)
            return status;
        if (capacity != count)
            return adu_error(cb, E_AD2040_TPLS_COUNT, 2, static_cast<int>(sizeof index), &index);
        next += count;
    }
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS adc_tpls(ADF_CB *cb, DB_DT_ID datatype, ADC_TYPE_TEMPLATE *out,
                              int32_t *capacity)
{
    // Negative, nullable datatypes are refused, since the list for the positive type already
    // includes its nullable templates.
    const ADI_DT_ENTRY *entry = datatype > 0 ? adf::find_datatype(datatype) : nullptr;
    if (entry == nullptr)
        return adu_error(cb, E_AD200D_BAD_TPLS_DTID, 0);
    const auto routine = adf::slot_routine<ADI_SLOT_TPLS>(*entry);
    if (routine == nullptr)
        return adf::no_routine(cb, adf::Slot<ADI_SLOT_TPLS>::service, datatype);
    // Template routines take the table index, not the datatype id, so the id is translated here;
    // template_table already loops over indexes and passes them directly.
    return routine(cb, static_cast<DB_DT_ID>(adf::dt_index(datatype)), out, capacity);
}

extern "C" DB_STATUS adc_1tpls_qmx(ADF_CB *cb, DB_DT_ID index, ADC_TYPE_TEMPLATE *out,
                                   int32_t *capacity)
{
    const ADI_DT_ENTRY *entry = entry_at(index);
    if (entry == nullptr)
        return adu_error(cb, E_AD200D_BAD_TPLS_DTID, 0);
    const TypeTemplates *t = templates_of(entry->adi_dtid);
    if (t == nullptr)
        return adf::internal_error(cb);
    // The room is checked before anything is written, so a refused call leaves the array
    // untouched. The capacity is only read, which is why template_table finds it equal to its
    // count.
    if (*capacity < t->count)
        return adu_error(cb, E_AD2041_TPLS_ROOM, 0);
    for (int32_t i = 0; i < t->count; ++i)
        out[i] = {t->templates[i].type, t->templates[i].prec, t->templates[i].length};
    return E_DB_OK;
}

extern "C" DB_STATUS adc_decompose(ADF_CB *cb, ADC_TYPE_DESC *type, ADC_ALLOCATOR allocator,
                                   void **description)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(type->desc_type);
    if (entry == nullptr)
        return adf::unknown_datatype(cb);
    const auto routine = adf::slot_routine<ADI_SLOT_DECOMPOSE>(*entry);
    if (routine == nullptr)
        return adf::no_routine(cb, adf::Slot<ADI_SLOT_DECOMPOSE>::service, type->desc_type);
    // The descriptor is passed on with its sign and length intact, because the built-in routine
    // tells nullable types and integer widths apart by them.
    return routine(cb, type, allocator, description);
}

extern "C" DB_STATUS adc_1decompose_qmx(ADF_CB *cb, ADC_TYPE_DESC *type, ADC_ALLOCATOR allocator,
                                        void **description)
{
    // Atomic types are turned away before describe is called, so that they get their own error
    // rather than the internal error for a type without a description.
    if (atomic(type->desc_type))
        return adu_error(cb, E_AD2043_ATOMIC_TYPE, 0);
    Description d;
    if (!describe(type->desc_type, type->desc_length, d)) {
        // A failed describe has two causes: the datatype is not known at all, or it is known but
        // this routine has no description for it or for its length.
        if (adf::find_datatype(type->desc_type) == nullptr)
            return adf::unknown_datatype(cb);
        return adf::internal_error(cb);
    }
    void *block = nullptr;
    // The block goes into a local first, so the caller's pointer is set only once the description
    // is completely written.
    if (const DB_STATUS status = allocate(cb, allocator, d.size(), &block); status != E_DB_OK)
        return status;
    write_description(d, static_cast<unsigned char *>(block));
    *description = block;
    return E_DB_OK;
}

extern "C" DB_STATUS adc_gca_decompose(ADF_CB *cb, ADC_TYPE_DESC *type, int32_t flags,
                                       ADC_ALLOCATOR allocator, void **description, void **table)
{
    // The flag selects one output: with it, type and description are not used and only the table
    // is produced; without it, table is left alone.
    if ((flags & ADC_GCA_TEMPLATES) != 0)
        return template_table(cb, allocator, table);
    return adc_decompose(cb, type, allocator, description);
}
