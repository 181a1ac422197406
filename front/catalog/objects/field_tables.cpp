// Field tables: where each attribute and master-reference field of a
// class's instances lies. Catalogs, references and copy files give a
// field's logical offset (4 bytes a word, 8 a float, a class's fields
// starting at its super class's logical memsize); records use natural C
// types, so each class maps logical offsets to real ones. The kernel's
// classes, and the application catalog manager's, take their real offsets
// from their C records; any other class
// lays its fields out after its super class's part in list order, each at
// its natural alignment. A table is built on a class's first use and
// again when its lists or its super class's table have changed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <span>

#include "catalog/objects/objects.h"
#include "fe_appcatalog.h"

namespace {

using namespace fe::objects;

// The real offsets of a kernel class's attributes and master-reference
// fields, in list order, and the size of its C record.
struct KernelLayout {
    int32_t class_id;
    std::span<const uint32_t> attributes;
    std::span<const uint32_t> references;
    uint32_t size;
    int32_t logical_size;   // with the words that are no attribute (a collection's array)
};

constexpr std::array<uint32_t, 9> kObjectFields = {
    offsetof(OO_OBJECT, class_id),     offsetof(OO_OBJECT, name),        offsetof(OO_OBJECT, env),
    offsetof(OO_OBJECT, owner),        offsetof(OO_OBJECT, is_current),  offsetof(OO_OBJECT, short_remark),
    offsetof(OO_OBJECT, create_date),  offsetof(OO_OBJECT, alter_date),  offsetof(OO_OBJECT, long_remark),
};
constexpr std::array<uint32_t, 7> kClassFields = {
    offsetof(OO_CLASS, table),      offsetof(OO_CLASS, surrogate), offsetof(OO_CLASS, super),
    offsetof(OO_CLASS, level),      offsetof(OO_CLASS, keepstatus), offsetof(OO_CLASS, hasarray),
    offsetof(OO_CLASS, memsize),
};
constexpr std::array<uint32_t, 6> kClassReferences = {
    offsetof(OO_CLASS, subClasses), offsetof(OO_CLASS, instances), offsetof(OO_CLASS, masterRefs),
    offsetof(OO_CLASS, detailRefs), offsetof(OO_CLASS, methods),   offsetof(OO_CLASS, attributes),
};
constexpr std::array<uint32_t, 7> kReferenceFields = {
    offsetof(OO_REFERENCE, master),    offsetof(OO_REFERENCE, mdelete), offsetof(OO_REFERENCE, moffset),
    offsetof(OO_REFERENCE, connector), offsetof(OO_REFERENCE, detail),  offsetof(OO_REFERENCE, ddelete),
    offsetof(OO_REFERENCE, doffset),
};
constexpr std::array<uint32_t, 8> kMethodFields = {
    offsetof(OO_METHOD, mclass),     offsetof(OO_METHOD, procname),    offsetof(OO_METHOD, procedure),
    offsetof(OO_METHOD, argcount),   offsetof(OO_METHOD, defaultperm), offsetof(OO_METHOD, keepstatus),
    offsetof(OO_METHOD, fetchlevel), offsetof(OO_METHOD, classmeth),
};
constexpr std::array<uint32_t, 3> kCollectionFields = {
    offsetof(OO_COLLECTION, size), offsetof(OO_COLLECTION, current), offsetof(OO_COLLECTION, atend),
};
constexpr std::array<uint32_t, 3> kEncodingFields = {
    offsetof(OO_ENCODING, encode_object), offsetof(OO_ENCODING, encode_sequence),
    offsetof(OO_ENCODING, encode_estring),
};

constexpr std::array<KernelLayout, 24> kKernel = {{
    {OO_OBJECT_CLASS, kObjectFields, {}, sizeof(OO_OBJECT), 44},
    {OO_CLASS_CLASS, kClassFields, kClassReferences, sizeof(OO_CLASS), 96},
    {OO_REFERENCE_CLASS, kReferenceFields, {}, sizeof(OO_REFERENCE), 72},
    {OO_METHOD_CLASS, kMethodFields, {}, sizeof(OO_METHOD), 76},
    {OO_COLLECTION_CLASS, kCollectionFields, {}, sizeof(OO_COLLECTION), 60},
    {OO_ENCODING_CLASS, kEncodingFields, {}, sizeof(OO_ENCODING), 56},
    // The application catalog manager's components: the zr_objects part
    // and what the manager keeps beside it.
    {AM_APPL_CLASS, {}, {}, sizeof(AM_APPLICATION), 116},
    {AM_PROC3GL, {}, {}, sizeof(AM_COMPONENT), 104},
    {AM_PROC4GL, {}, {}, sizeof(AM_COMPONENT), 100},
    {AM_PROCDB, {}, {}, sizeof(AM_COMPONENT), 88},
    {AM_FRAME4GL, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_OLDFRAME, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_REPORT_FRAME, {}, {}, sizeof(AM_COMPONENT), 96},
    {AM_VZK_FRAME, {}, {}, sizeof(AM_COMPONENT), 92},
    {AM_GRAPH_FRAME, {}, {}, sizeof(AM_COMPONENT), 88},
    {AM_MZW_FRAME, {}, {}, sizeof(AM_COMPONENT), 88},
    {AM_MENU_FRAME, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_APPEND_FRAME, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_UPDATE_FRAME, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_BROWSE_FRAME, {}, {}, sizeof(AM_COMPONENT), 112},
    {AM_GLOBAL, {}, {}, sizeof(AM_COMPONENT), 88},
    {AM_CONSTANT, {}, {}, sizeof(AM_COMPONENT), 164},
    {AM_RECORD, {}, {}, sizeof(AM_RECORD_TYPE), 80},
    {AM_MEMBER_CLASS, {}, {}, sizeof(AM_MEMBER), 100},
}};

// The largest alignment of a field.
constexpr uint32_t kRecordAlignment = alignof(void *);

struct FieldSpec {
    uint32_t bytes;
    uint32_t alignment;
    int32_t logical;   // logical bytes
};

constexpr FieldSpec spec_of(FieldKind kind)
{
    switch (kind) {
    case FieldKind::real:
        return {sizeof(double), alignof(double), 8};
    case FieldKind::string:
        return {sizeof(char *), alignof(char *), 4};
    case FieldKind::routine:
        return {sizeof(OO_PROC), alignof(OO_PROC), 4};
    case FieldKind::integer:
    case FieldKind::reference:
        break;
    }
    return {sizeof(int32_t), alignof(int32_t), 4};
}

constexpr uint32_t aligned(uint32_t offset, uint32_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

// What a table was built from; a change of any means it is built again.
struct Source {
    int32_t super = 0;
    int32_t memsize = 0;
    int32_t attributes = 0;
    int32_t master_refs = 0;
    std::size_t attribute_count = 0;
    std::size_t reference_count = 0;
    const FieldTable *super_table = nullptr;
    uint64_t super_generation = 0;
};

struct Entry {
    FieldTable table;
    Source source;
    uint64_t generation = 0;
};

std::map<int32_t, Entry> &tables()
{
    static std::map<int32_t, Entry> built;
    return built;
}

const KernelLayout *kernel_layout(int32_t class_id, std::size_t attribute_count, std::size_t reference_count)
{
    for (const KernelLayout &layout : kKernel)
        if (layout.class_id == class_id)
            return layout.attributes.size() == attribute_count && layout.references.size() == reference_count
                       ? &layout
                       : nullptr;
    return nullptr;
}

// The known fields' kinds of a class's own attribute list.
std::vector<std::pair<const OO_ATTRIBUTE *, FieldKind>> known_attributes(const OO_CLASS &cls)
{
    std::vector<std::pair<const OO_ATTRIBUTE *, FieldKind>> known;
    for (const OO_ATTRIBUTE *attribute : attributes_of(cls)) {
        FieldKind kind{};
        if (kind_of_datatype(attribute->datatype, kind))
            known.emplace_back(attribute, kind);
    }
    return known;
}

void build(OO_CLASS &cls, const FieldTable *super_table, Entry &entry)
{
    const auto attributes = known_attributes(cls);
    const std::span<intptr_t> references = elements(cls.masterRefs);
    const KernelLayout *kernel = kernel_layout(cls.header.id, attributes.size(), references.size());
    FieldTable table;
    int32_t logical = 8;
    uint32_t real = offsetof(OO_OBJECT, class_id);
    if (super_table != nullptr) {
        table.fields = super_table->fields;
        real = super_table->size;
        if (const OO_CLASS *super = OOpclass(cls.super))
            logical = super->memsize;
    }
    const auto add = [&](FieldKind kind, const OO_ATTRIBUTE *attribute, const uint32_t *kernel_offset) {
        const FieldSpec spec = spec_of(kind);
        const uint32_t offset = kernel_offset != nullptr ? *kernel_offset : aligned(real, spec.alignment);
        table.fields.push_back({logical, offset, kind, attribute, cls.level});
        logical += spec.logical;
        real = std::max(real, offset + spec.bytes);
    };
    for (std::size_t i = 0; i < attributes.size(); ++i)
        add(attributes[i].second, attributes[i].first, kernel != nullptr ? &kernel->attributes[i] : nullptr);
    for (std::size_t i = 0; i < references.size(); ++i)
        add(FieldKind::reference, nullptr, kernel != nullptr ? &kernel->references[i] : nullptr);
    table.size = kernel != nullptr ? kernel->size : aligned(real, kRecordAlignment);
    table.logical_size = kernel != nullptr ? kernel->logical_size : logical;
    entry.table = std::move(table);
    entry.source = {cls.super,
                    cls.memsize,
                    cls.attributes,
                    cls.masterRefs,
                    elements(cls.attributes).size(),
                    references.size(),
                    super_table,
                    0};
    ++entry.generation;
}

}  // namespace

namespace fe::objects {

bool kind_of_datatype(int32_t datatype, FieldKind &kind)
{
    switch (datatype) {
    case OO_DT_DATE:
    case OO_DT_CHAR:
    case OO_DT_C:
    case OO_DT_TEXT:
    case OO_DT_LONG_REMARK:
        kind = FieldKind::string;
        return true;
    case OO_DT_INTEGER:
        kind = FieldKind::integer;
        return true;
    case OO_DT_FLOAT:
        kind = FieldKind::real;
        return true;
    case OO_DT_ROUTINE:
        kind = FieldKind::routine;
        return true;
    default:
        return false;
    }
}

const FieldTable *field_table(OO_CLASS *cls)
{
    if (cls == nullptr)
        return nullptr;
    const FieldTable *super_table = nullptr;
    uint64_t super_generation = 0;
    if (cls->super == OO_NIL && cls->header.id != OO_OBJECT_CLASS)
        return nullptr;   // only Object begins a chain
    if (cls->super != OO_NIL) {
        OO_CLASS *super = OOpclass(cls->super);
        if (super == nullptr || super == cls || super->level >= cls->level)
            return nullptr;   // a chain that does not lead up to Object
        super_table = field_table(super);
        if (super_table == nullptr)
            return nullptr;
        super_generation = tables().at(super->header.id).generation;
    }
    Entry &entry = tables()[cls->header.id];
    const Source &was = entry.source;
    const bool current = entry.generation != 0 && was.super == cls->super && was.memsize == cls->memsize &&
                         was.attributes == cls->attributes && was.master_refs == cls->masterRefs &&
                         was.attribute_count == elements(cls->attributes).size() &&
                         was.reference_count == elements(cls->masterRefs).size() &&
                         was.super_table == super_table && was.super_generation == super_generation;
    if (!current) {
        build(*cls, super_table, entry);
        entry.source.super_generation = super_generation;
    }
    return &entry.table;
}

const Field *field_at(const FieldTable &table, int32_t logical)
{
    for (const Field &f : table.fields)
        if (f.logical == logical)
            return &f;
    return nullptr;
}

uint32_t real_size(OO_CLASS *cls)
{
    const FieldTable *table = field_table(cls);
    return table != nullptr ? table->size : 0;
}

}  // namespace fe::objects
