// The test classes' static records (see test_classes.h).
#include "test_classes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace test_classes {

namespace {

// The records' fields are plain char pointers, though these texts are literals. Nothing may write
// through such a field; a new text has to replace the pointer.
char *text(const char *s) { return const_cast<char *>(s); }

// The name may be null, as it is for the collections, and is then stored as null.
OO_OBJECT header(int32_t id, int32_t class_id, const char *name)
{
    return OO_OBJECT{id, 0x3, class_id, text(name), 0, text(""), 1, text(""), text(""), text(""), text("")};
}

// The record keeps the vector's data pointer and its present size. The vector must therefore be
// complete before this call, must not grow later and must outlive the record.
OO_COLLECTION collection(int32_t id, std::vector<intptr_t> &elements)
{
    OO_COLLECTION c{header(id, OO_COLLECTION_CLASS, nullptr), static_cast<int32_t>(elements.size()), 0, 0,
                    elements.data()};
    return c;
}

// The last four arguments are ids of collection records, with 0 where the class has none. The
// memsize is the logical size including the inherited levels, and has to be kept in step with the
// attributes by hand.
OO_CLASS klass(int32_t id, const char *name, const char *table, const char *key, int32_t super, int32_t level,
               int32_t memsize, int32_t master, int32_t detail, int32_t methods, int32_t attributes)
{
    return OO_CLASS{header(id, OO_CLASS_CLASS, name), text(table), text(key), super, level, 0, 0, memsize, -1, -1,
                    master, detail, methods, attributes};
}

// The record starts zeroed, so fields not set here are 0 or null. The class is fixed to Part, so a
// method of another class needs its mclass set separately.
OO_METHOD method(int32_t id, const char *selector, const char *procname, OO_PROC procedure)
{
    OO_METHOD m{};
    m.header = header(id, OO_METHOD_CLASS, selector);
    m.mclass = kPart;
    m.procname = text(procname);
    m.procedure = procedure;
    m.defaultperm = 1;
    return m;
}

intptr_t greet(OO_OBJECT *, OO_WORDS) { return kGreeting; }

// A method answers one word, so a text goes back as its address. The literal behind kOverride
// lasts for the whole run, which keeps that address valid.
intptr_t override_name(OO_OBJECT *, OO_WORDS) { return reinterpret_cast<intptr_t>(kOverride); }

// The search starts at the super class, so a Part that receives "up" passes over override_name,
// which a plain send of "name" would reach.
intptr_t up(OO_OBJECT *self, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
            intptr_t, intptr_t, intptr_t, intptr_t)
{
    return OOsndSuper(self, _name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The list holds the addresses of the array's own entries, so the array must have static storage.
// Taking it by reference lets the compiler supply its length.
template <std::size_t N>
std::vector<intptr_t> addresses(OO_ATTRIBUTE (&entries)[N])
{
    std::vector<intptr_t> list;
    for (OO_ATTRIBUTE &entry : entries)
        list.push_back(reinterpret_cast<intptr_t>(&entry));
    return list;
}

// ---- Part and Assembly --------------------------------------------------------

OO_ATTRIBUTE part_attributes[] = {
    {2, text("a"), OO_DT_INTEGER, 4},
    {3, text("s"), OO_DT_C, 20},
    {4, text("w"), OO_DT_FLOAT, 8},
};
// The first number is the column's place in the table, where the key is column 1. Only the class's
// own columns are listed; those inherited from Part belong to t9001.
OO_ATTRIBUTE assembly_attributes[] = {
    {2, text("owner_id"), OO_DT_INTEGER, 4},
    {3, text("b"), OO_DT_C, 10},
};

// The reference appears at both ends: here among Part's masters and below among Assembly's
// details. Definition order matters from here on, because collection() reads each vector while the
// statics are being initialised.
std::vector<intptr_t> part_masters = {kParts};
std::vector<intptr_t> part_methods = {kGreet, kPartName, kUp};
std::vector<intptr_t> part_attribute_list = addresses(part_attributes);
std::vector<intptr_t> assembly_details = {kParts};
std::vector<intptr_t> assembly_attribute_list = addresses(assembly_attributes);

// The ids passed here are the ones the class records name: -20, -21 and -22 for Part, -23 and -25
// for Assembly. Changing one means changing both places.
OO_COLLECTION part_master_refs = collection(-20, part_masters);
OO_COLLECTION part_method_list = collection(-21, part_methods);
OO_COLLECTION part_attribute_collection = collection(-22, part_attribute_list);
OO_COLLECTION assembly_detail_refs = collection(-23, assembly_details);
OO_COLLECTION assembly_attribute_collection = collection(-25, assembly_attribute_list);

// 64 is the header's 44, then 4 for a, 4 for the pointer s, 8 for w and 4 for the reference's
// field parts.
OO_CLASS part = klass(kPart, "Part", "t9001", "id", 1, 1, 64, -20, 0, -21, -22);
OO_CLASS assembly = klass(kAssembly, "Assembly", "t9002", "id", kPart, 2, 72, 0, -23, 0, -25);

// Both offsets are logical. In Part 60 is reached after 44 + 4 + 4 + 8, and in Assembly 64 is the
// first byte after Part's level.
OO_REFERENCE parts_reference{header(kParts, OO_REFERENCE_CLASS, "parts"), kPart, -1, kPartsOffset,
                             text("owner_id"), kAssembly, 0, kOwnerOffset};

OO_METHOD greet_method = method(kGreet, "greet", "greet", greet);
OO_METHOD name_method = method(kPartName, "name", "override_name", override_name);
OO_METHOD up_method = method(kUp, "up", "up", up);

OO_OBJECT *part_list[] = {&greet_method.header,
                          &name_method.header,
                          &up_method.header,
                          &part_master_refs.header,
                          &part_method_list.header,
                          &part_attribute_collection.header,
                          &part.header,
                          &parts_reference.header,
                          &assembly_detail_refs.header,
                          &assembly_attribute_collection.header,
                          &assembly.header,
                          nullptr};

// ---- The loader's limits ----------------------------------------------------------

std::vector<std::string> names(const char *prefix, int count)
{
    std::vector<std::string> list;
    // Counting starts at 1, so names("c", 20) gives c1 to c20, the columns of t9003.
    for (int i = 1; i <= count; ++i)
        list.push_back(prefix + std::to_string(i));
    return list;
}

// The attribute entries point at the characters of these strings. A short string may hold its
// characters inside itself, so these vectors must not be resized or moved element by element
// afterwards.
std::vector<std::string> wide_names = names("c", 20);
std::vector<std::string> too_wide_names = names("n", 301);

std::vector<OO_ATTRIBUTE> attribute_entries(std::vector<std::string> &column_names, int32_t datatype,
                                            int32_t length)
{
    std::vector<OO_ATTRIBUTE> entries;
    int32_t position = 2;
    // The loop must take a reference: the entry keeps name.data(), and a copy would be gone after
    // each turn.
    for (std::string &name : column_names)
        entries.push_back({position++, name.data(), datatype, length});
    return entries;
}

std::vector<OO_ATTRIBUTE> wide_attributes = attribute_entries(wide_names, OO_DT_C, 600);
std::vector<OO_ATTRIBUTE> too_wide_attributes = attribute_entries(too_wide_names, OO_DT_INTEGER, 4);
OO_ATTRIBUTE one_attribute[] = {{2, text("a"), OO_DT_INTEGER, 4}};

// The vector form of addresses(), with the same condition: the entries must stay where they are
// once their addresses are taken.
std::vector<intptr_t> address_list(std::vector<OO_ATTRIBUTE> &entries)
{
    std::vector<intptr_t> list;
    for (OO_ATTRIBUTE &entry : entries)
        list.push_back(reinterpret_cast<intptr_t>(&entry));
    return list;
}

std::vector<intptr_t> wide_list = address_list(wide_attributes);
std::vector<intptr_t> too_wide_list = address_list(too_wide_attributes);
std::vector<intptr_t> one_list = addresses(one_attribute);

OO_COLLECTION wide_collection = collection(-26, wide_list);
OO_COLLECTION too_wide_collection = collection(-27, too_wide_list);
OO_COLLECTION bad_table_collection = collection(-28, one_list);
OO_COLLECTION bad_key_collection = collection(-29, one_list);

// Each column counts as a four-byte pointer and not as its 600 characters, so the size is 44 + 80
// = 124.
OO_CLASS wide = klass(kWide, "Wide", "t9003", "id", 1, 1, 44 + 20 * 4, 0, 0, 0, -26);
OO_CLASS too_wide = klass(kTooWide, "TooWide", "t9004", "id", 1, 1, 44 + 301 * 4, 0, 0, 0, -27);
// Only the table is a bad name here, and only the key in the next record, so a refusal can be
// traced to one of the two.
OO_CLASS bad_table = klass(kBadTable, "BadTable", "t; drop table x", "id", 1, 1, 48, 0, 0, 0, -28);
OO_CLASS bad_key = klass(kBadKey, "BadKey", "t9006", "id; drop table x", 1, 1, 48, 0, 0, 0, -29);

OO_OBJECT *limit_list[] = {&wide_collection.header, &too_wide_collection.header, &bad_table_collection.header,
                           &bad_key_collection.header, &wide.header, &too_wide.header, &bad_table.header,
                           &bad_key.header, nullptr};

}  // namespace

// Hands out the static array itself, ended by a null entry; the caller does not own it.
OO_OBJECT **part_and_assembly() { return part_list; }

OO_OBJECT **limit_classes() { return limit_list; }

// Returns the record itself and not a copy, so a change made through the reference is seen
// wherever the record is used. An id without a case of its own gives the same record as kBadKey.
OO_CLASS &class_record(int32_t id)
{
    switch (id) {
    case kPart:
        return part;
    case kAssembly:
        return assembly;
    case kWide:
        return wide;
    case kTooWide:
        return too_wide;
    case kBadTable:
        return bad_table;
    default:
        return bad_key;
    }
}

// The column order must agree with the positions in the attribute entries: in t9001 id is 1, a 2,
// s 3 and w 4. Part's field parts has no column, and no table is made for TooWide, BadTable or
// BadKey.
const char *const kTablesSql =
    "create table t9001 (id integer not null, a integer, s char(20), w float);"
    "create table t9002 (id integer not null, owner_id integer, b char(10));"
    "create table t9003 (id integer not null, c1 char(600), c2 char(600), c3 char(600), c4 char(600), "
    "c5 char(600), c6 char(600), c7 char(600), c8 char(600), c9 char(600), c10 char(600), c11 char(600), "
    "c12 char(600), c13 char(600), c14 char(600), c15 char(600), c16 char(600), c17 char(600), "
    "c18 char(600), c19 char(600), c20 char(600));"
    "create table if not exists zr_longremarks (object_id integer not null, remark_sequence integer not null, "
    "long_remark varchar(600) not null, remark_language integer not null);"
    "create table if not exists zr_encodings (object_id integer not null, encode_object integer not null, "
    "encode_sequence integer not null, encode_estring varchar(1990) not null);";

}  // namespace test_classes
