// The object system's static records, which ZROOinit enters into the
// object table: the nil object; the kernel classes Object, Class,
// Reference, Method, Collection and Encoding with their method records
// (each carrying its routine of libformsrt), the references of Class, the
// collections of methods, references and attributes, and the attribute
// lists; and the classes of the front-end tools, which only give catalog
// objects of those classes a class record. ZRooObjects lists them in the
// order they are entered.
#include <cstddef>

#include "fe_objects.h"

namespace {

// Static texts sit in records whose string fields are writable pointers;
// nothing writes through them.
constexpr char *text(const char *s) { return const_cast<char *>(s); }

// Bit n stands for level n, so this equals LevelMask[1]. The helpers below put it into every
// record they build, while the nil object sets its own bits.
constexpr uint32_t kLevels01 = 0x3;   // levels 0 and 1 present

// ---- Methods ------------------------------------------------------------------

// A method record: defaultperm 1, keepstatus 0, no owner or remarks.
constexpr OO_METHOD method(int32_t id, const char *selector, int32_t mclass, const char *procname,
                           OO_PROC procedure, int32_t argcount, int32_t fetchlevel, int32_t classmeth)
{
    // The values go in by position, so a field added to OO_METHOD or its header shifts what
    // follows. The selector's shared address becomes the record's name, uncopied, which is what a
    // match by address relies on. Owner, remarks and dates stay null here, whereas reference,
    // collection and class records point them at a string, so a reader of method records must
    // allow for null.
    return OO_METHOD{{id, kLevels01, OO_METHOD_CLASS, text(selector), 0, nullptr, 0, nullptr, nullptr,
                      nullptr, nullptr},
                     mclass, text(procname), procedure, argcount, 1, 0, fetchlevel, classmeth};
}

// The methods of Object, in the order of its methods collection.
OO_METHOD object_methods[] = {
    method(117, _zrOOalloc, 1, "zrooAlloc", zrooAlloc, 1, 1, 1),
    method(30, _mlook, 1, "zrooClook", zrooClook, 1, 1, 1),
    method(22, zrOOnew, 1, "zrooCnew", zrooCnew, -1, 1, 1),
    method(101, _new0, 1, "zrooC0new", zrooC0new, 1, 1, 1),
    method(116, _newDb, 1, "zrooCDbnew", zrooCDbnew, -1, 1, 1),
    method(11, _perform, 1, "zrooCperform", zrooCperform, -1, 1, 1),
    method(154, _withName, 1, "zrooCwithName", zrooCwithName, 1, 1, 1),
    method(33, zrOOauthorized, 1, "zrobAuthorized", zrobAuthorized, 0, 0, 0),
    method(109, zrOOconfirmName, 1, "zrobCheckName", zrobCheckName, 0, 0, 0),
    method(69, _class, 1, "OBclass", OBclass, 0, 0, 0),
    method(16, _copy, 1, "OBcopy", OBcopy, 0, 0, 0),
    method(17, _copyId, 1, "OBcopyId", OBcopyId, 0, 0, 0),
    method(15, _destroy, 1, "OBdestroy", OBdestroy, 0, 0, 0),
    method(26, _edit, 1, "OBedit", OBedit, 0, 0, 0),
    method(192, _encode, 1, "OBencode", OBencode, 0, 0, 0),
    method(74, _zrOOinit, 1, "OBinit", OBinit, 8, 0, 0),
    method(114, _init0, 1, "OBinit", OBinit, 8, 0, 0),
    method(115, _initDb, 1, "OBinit", OBinit, 8, 0, 0),
    method(37, _isEmpty, 1, "OBisEmpty", OBisEmpty, 0, 0, 0),
    method(36, _isNil, 1, "OBisNil", OBisNil, 0, 0, 0),
    method(20, _markChange, 1, "OBmarkChange", OBmarkChange, 0, 0, 0),
    method(67, _name, 1, "OBname", OBname, 0, 0, 0),
    method(29, _noMethod, 1, "OBnoMethod", OBnoMethod, 1, 0, 0),
    method(156, _print, 1, "OBprint", OBprint, 0, 0, 0),
    method(24, zrOOrename, 1, "OBrename", OBrename, 1, 0, 0),
    method(21, _setPermit, 1, "OBsetPermit", OBsetPermit, 3, 0, 0),
    method(68, _setRefNull, 1, "OBsetRefNull", OBsetRefNull, 1, 0, 0),
    method(70, _subResp, 1, "OBsubResp", OBsubResp, 1, 0, 0),
    method(195, zrOOtime, 1, "OBtime", OBtime, -1, 0, 0),
    method(86, _fetch0, 1, "fetch0", fetch0, 0, 0, 0),
    method(76, _fetchAll, 1, "fetchAll", fetchAll, 0, 0, 0),
    method(27, _fetch, 1, "fetchAt", fetchAt, 0, 0, 0),
    method(100, _fetchDb, 1, "fetchDb", fetchDb, 0, 0, 0),
    method(84, zr_flush0, 1, "flush0", flush0, 0, 0, 0),
    method(85, zr_flushAll, 1, "ZRflushAll", ZRflushAll, 0, 0, 0),
    method(28, zr_flush, 1, "flushAt", flushAt, 0, 0, 0),
};

// Reference has its own routines for init and initDb under the same selector arrays that Object
// uses. A method added here must also have its id in reference_method_ids and its header in
// ZRooObjects, since neither list is derived from this array.
OO_METHOD reference_methods[] = {
    method(113, _zrOOinit, 3, "REinit", REinit, 7, 0, 0),
    method(119, _initDb, 3, "REinitDb", REinitDb, 7, 0, 0),
};

// The third argument must be the id of the owning class record, here 4 for O4. Ids are unique over
// all records, not just within a class, which is why these are 112 and 118 and not 1 and 2.
OO_METHOD method_methods[] = {
    method(112, _zrOOinit, 4, "Minit", Minit, 8, 0, 0),
    method(118, _initDb, 4, "MinitDb", MinitDb, 8, 0, 0),
};

// Collection's "alloc" is a class method of class Object's.
OO_METHOD collection_methods[] = {
    method(139, zrOOat, 5, "zroCOat", zroCOat, 0, 1, 0),
    method(38, _atEnd, 5, "zroCOxatEnd", zroCOxatEnd, 0, 1, 0),
    method(140, _atPut, 5, "zroCOpatPut", zroCOpatPut, 0, 1, 0),
    method(40, _currentName, 5, "zroCOcurrentName", zroCOcurrentName, 0, 1, 0),
    method(186, _do, 5, "zroCOdo", zroCOdo, -1, 1, 0),
    method(41, _first, 5, "zroCOfirst", zroCOfirst, 0, 1, 0),
    method(152, _zrOOinit, 5, "zroCOinit", zroCOinit, 1, 0, 0),
    method(42, _isEmpty, 5, "zroCOisEmpty", zroCOisEmpty, 0, 1, 0),
    method(43, zrOOnext, 5, "zroCOnext", zroCOnext, 0, 1, 0),
    method(187, _print, 5, "zroCOprint", zroCOprint, 0, 1, 0),
    method(111, _zrOOalloc, 1, "zroCOalloc", zroCOalloc, 1, 1, 1),
};

// Both init selectors share ENinit, unlike Reference and Method, which have a separate routine for
// initDb. The last argument makes readfile a class method (1) and writefile an instance method
// (0), though both take one argument and have fetch level 1.
OO_METHOD encoding_methods[] = {
    method(13, _zrOOinit, 12, "ENinit", ENinit, 2, 0, 0),
    method(14, _initDb, 12, "ENinit", ENinit, 2, 0, 0),
    method(18, _fetch, 12, "ENfetch", ENfetch, 1, 0, 0),
    method(19, zr_flushAll, 12, "ENflush", ENflush, 1, 0, 0),
    method(23, _decode, 12, "ENdecode", ENdecode, 0, 1, 0),
    method(32, _destroy, 12, "ENdestroy", ENdestroy, 0, 1, 0),
    method(34, zrOOreadfile, 12, "ENreadfile", ENreadfile, 1, 1, 1),
    method(35, zrOOwritefile, 12, "ENwritefile", ENwritefile, 1, 1, 0),
};

// ---- References of Class ----------------------------------------------------------

constexpr OO_REFERENCE reference(int32_t id, const char *name, int32_t mdelete, int32_t moffset,
                                 const char *connector, int32_t detail, int32_t doffset)
{
    // The master is fixed as Class, since this helper serves only the references of Class. The 0
    // between detail and doffset is ddelete, in the order that reference_attributes lists the
    // fields.
    return OO_REFERENCE{{id, kLevels01, OO_REFERENCE_CLASS, text(name), 0, text(_zrOOempty), 1,
                         text(_zrOOempty), text(_zrOOempty), text(_zrOOempty), text(_zrOOempty)},
                        OO_CLASS_CLASS, mdelete, moffset, text(connector), detail, 0, doffset};
}

// Offsets count four bytes for every field, pointers included, so they are not offsetof values
// where pointers are wider. The header's eleven fields take 44 bytes; super follows table and
// surrogate at 44 + 4 + 4 = 52, and detail follows four fields of Reference at 60. The master
// offsets 72 to 92 are the last six fields of a class record, in the order class_record fills
// them.
OO_REFERENCE class_references[] = {
    reference(6, "subClasses", -1, 72, "super", 2, 52),
    reference(7, "instances", -1, 76, "class", 1, 8),
    reference(8, "masterRefs", -1, 80, "master", 3, 44),
    reference(9, "detailRefs", -1, 84, "detail", 3, 60),
    reference(10, "methods", 1, 88, "mclass", 4, 44),
    reference(95, "attributes", 1, 92, _zrOOempty, 1, 0),
};

// ---- Attribute lists ------------------------------------------------------------------

OO_ATTRIBUTE object_attributes[] = {
    {2, text("class"), OO_DT_INTEGER, 2},       {3, text("name"), OO_DT_C, 32},
    {4, text("env"), OO_DT_INTEGER, 2},         {5, text("owner"), OO_DT_C, 24},
    {6, text("is_current"), OO_DT_INTEGER, 1},  {7, text("short_remark"), OO_DT_C, 60},
    {8, text("create_date"), OO_DT_DATE, 25},   {9, text("alter_date"), OO_DT_DATE, 25},
    {10, text("long_remark"), OO_DT_LONG_REMARK, 600},
};

// These seven entries cover the fields from table to memsize, offsets 44 to 68. The six reference
// fields after them have no entry here and are described by class_references instead.
OO_ATTRIBUTE class_attributes[] = {
    {2, text("table"), OO_DT_C, 24},          {3, text("surrogate"), OO_DT_C, 24},
    {4, text("super"), OO_DT_INTEGER, 2},     {5, text("level"), OO_DT_INTEGER, 1},
    {6, text("keepstatus"), OO_DT_INTEGER, 1}, {7, text("hasarray"), OO_DT_INTEGER, 1},
    {8, text("memsize"), OO_DT_INTEGER, 2},
};

// The entries follow the order in which reference() fills the fields after the header. As in the
// other lists, numbering starts at 2.
OO_ATTRIBUTE reference_attributes[] = {
    {2, text("master"), OO_DT_INTEGER, 2},   {3, text("mdelete"), OO_DT_INTEGER, 1},
    {4, text("moffset"), OO_DT_INTEGER, 2},  {5, text("connector"), OO_DT_TEXT, 14},
    {6, text("detail"), OO_DT_INTEGER, 2},   {7, text("ddelete"), OO_DT_INTEGER, 1},
    {8, text("doffset"), OO_DT_INTEGER, 2},
};

// The order is that of the values method() fills in after the header. The width of 8 for entrypt
// differs from the four bytes that the class's memsize counts for that field.
OO_ATTRIBUTE method_attributes[] = {
    {2, text("mclass"), OO_DT_INTEGER, 2},      {3, text("procname"), OO_DT_TEXT, 22},
    {4, text("entrypt"), OO_DT_ROUTINE, 8},     {5, text("argcount"), OO_DT_INTEGER, 1},
    {6, text("defaultperm"), OO_DT_INTEGER, 1}, {7, text("keepstatus"), OO_DT_INTEGER, 1},
    {8, text("fetchlevel"), OO_DT_INTEGER, 1},  {9, text("classmeth"), OO_DT_INTEGER, 1},
};

// The elements pointer, the fourth field of a collection record, has no entry here. Collection's
// hasarray of 1 is what marks it.
OO_ATTRIBUTE collection_attributes[] = {
    {2, text("size"), OO_DT_INTEGER, 2},
    {3, text("current"), OO_DT_INTEGER, 2},
    {4, text("atend"), OO_DT_INTEGER, 1},
};

OO_ATTRIBUTE encoding_attributes[] = {
    {2, text("encode_object"), OO_DT_INTEGER, 4},
    {3, text("encode_sequence"), OO_DT_INTEGER, 2},
    {4, text("encode_estring"), OO_DT_TEXT, 1992},
};

// ---- Collections ---------------------------------------------------------------------------

intptr_t object_method_ids[] = {117, 30, 22, 101, 116, 11, 154, 33, 109, 69, 16, 17,
                                15,  26, 192, 74, 114, 115, 37, 36, 20, 67, 29, 156,
                                24,  21, 68, 70, 195, 86, 76, 27, 100, 84, 85, 28};
// A detail list holds ids of references whose detail is the class in question. Reference 7,
// instances, has detail 1, which is Object.
intptr_t object_detail_ids[] = {7};
// The ids of all six class_references, because each has Class as its master. A reference added to
// that array must be added here too.
intptr_t class_master_ids[] = {6, 7, 8, 9, 10, 95};
intptr_t class_detail_ids[] = {6};
// Id 111, alloc, belongs in this list although its record has mclass 1. Rebuilding the list by
// picking records with mclass 5 would lose it.
intptr_t collection_method_ids[] = {139, 38, 140, 40, 186, 41, 152, 42, 43, 187, 111};
intptr_t reference_method_ids[] = {113, 119};
// Both masterRefs (8) and detailRefs (9) have detail 3, so Reference is the detail of two
// references, joined by the master and detail connectors respectively.
intptr_t reference_detail_ids[] = {8, 9};
intptr_t method_method_ids[] = {112, 118};
intptr_t method_detail_ids[] = {10};
intptr_t encoding_method_ids[] = {13, 14, 18, 19, 23, 32, 34, 35};

// An attribute list's elements: the entries' addresses.
template <std::size_t N>
struct AttributeList {
    // The slots are as wide as a pointer because collections hold two sorts of element: object ids
    // in the method and reference lists, addresses of OO_ATTRIBUTE entries here. Nothing in the
    // collection record says which, so a reader has to know from the field that led to it.
    intptr_t elements[N];
    explicit AttributeList(OO_ATTRIBUTE (&entries)[N])
    {
        // Turning an address into an integer is not allowed in a constant expression, so this runs
        // in a constructor and not at compile time. Until it has run the elements may read as
        // zero, which matters to any constructor in another file that would use an attribute list.
        for (std::size_t i = 0; i < N; ++i)
            elements[i] = reinterpret_cast<intptr_t>(&entries[i]);
    }
};

// The length is deduced from the array, here 9, so an entry added to object_attributes reaches the
// list and its collection's size without further change.
AttributeList object_attribute_list(object_attributes);
AttributeList class_attribute_list(class_attributes);
AttributeList reference_attribute_list(reference_attributes);
AttributeList method_attribute_list(method_attributes);
AttributeList collection_attribute_list(collection_attributes);
AttributeList encoding_attribute_list(encoding_attributes);

// A static collection over a separate list of elements.
template <std::size_t N>
constexpr OO_COLLECTION static_collection(int32_t id, intptr_t (&elements)[N])
{
    // The size is N, and current and atend start at 0. The elements stay in the static array that
    // the record points to, so they must not be freed or reallocated as heap memory. The name is
    // null, unlike that of a method or reference.
    return OO_COLLECTION{{id, kLevels01, OO_COLLECTION_CLASS, nullptr, 0, text(_zrOOempty), 1,
                          text(_zrOOempty), text(_zrOOempty), text(_zrOOempty), text(_zrOOempty)},
                         static_cast<int32_t>(N), 0, 0, elements};
}

// Collection ids are negative, which keeps them apart from classes, methods and references: -2 is
// this list, while 2 is the class Class. Class records name their collections by these ids, and
// each variable's number is its id without the sign.
OO_COLLECTION collection_2 = static_collection(-2, object_method_ids);
OO_COLLECTION collection_3 = static_collection(-3, object_detail_ids);
OO_COLLECTION collection_4 = static_collection(-4, object_attribute_list.elements);
OO_COLLECTION collection_5 = static_collection(-5, class_master_ids);
OO_COLLECTION collection_6 = static_collection(-6, class_detail_ids);
OO_COLLECTION collection_7 = static_collection(-7, class_attribute_list.elements);
OO_COLLECTION collection_8 = static_collection(-8, collection_method_ids);
OO_COLLECTION collection_9 = static_collection(-9, collection_attribute_list.elements);
OO_COLLECTION collection_10 = static_collection(-10, reference_method_ids);
OO_COLLECTION collection_11 = static_collection(-11, reference_detail_ids);
OO_COLLECTION collection_12 = static_collection(-12, reference_attribute_list.elements);
OO_COLLECTION collection_13 = static_collection(-13, method_method_ids);
OO_COLLECTION collection_14 = static_collection(-14, method_detail_ids);
OO_COLLECTION collection_15 = static_collection(-15, method_attribute_list.elements);
OO_COLLECTION collection_16 = static_collection(-16, encoding_method_ids);
OO_COLLECTION collection_17 = static_collection(-17, encoding_attribute_list.elements);

// ---- Classes ----------------------------------------------------------------------------------

struct ClassValues {
    int32_t id;
    const char *name;   // null: the text of message `env`
    int32_t env;
    const char *description;
    const char *table;
    const char *surrogate;
    // The id of the superclass. Object has 0, the id of the nil object, and level 0; the other
    // classes here have super 1 and level 1.
    int32_t super;
    int32_t level;
    int32_t keepstatus;
    // Set to 1 for Collection alone, the class whose record ends in a pointer to an element array.
    int32_t hasarray;
    // The record's size at four bytes a field, header included, in the same measure as the offsets
    // in class_references. It is not sizeof the native struct.
    int32_t memsize;
    // Ids of static collections, or 0 where the class has none of that kind.
    int32_t masterRefs, detailRefs, methods, attributes;
};

// A class record: subClasses and instances not fetched.
constexpr OO_CLASS class_record(const ClassValues &v)
{
    // The two -1 values are subClasses and instances. They mean something other than the 0 a class
    // gives for masterRefs and the like: -1 is still to be fetched, 0 is known to be none. A null
    // name is passed through unchanged, so whoever reads the name has to test it and turn to env.
    return OO_CLASS{{v.id, kLevels01, OO_CLASS_CLASS, text(v.name), v.env, text(_zrOOempty), 1,
                     text(v.description), text(_zrOOempty), text(_zrOOempty), text(_zrOOempty)},
                    text(v.table), text(v.surrogate), v.super, v.level, v.keepstatus, v.hasarray,
                    v.memsize, -1, -1, v.masterRefs, v.detailRefs, v.methods, v.attributes};
}

// A class of the tools: no table, no attributes of its own.
constexpr OO_CLASS tool_class(int32_t id, const char *name, int32_t env, const char *description)
{
    // Super 1 and level 1 place the class directly under Object, and memsize 44 is the bare
    // header. The four closing zeros mean no collections, so such a class names no methods of its
    // own.
    return class_record({id, name, env, description, _zrOOempty, _zrOOempty, 1, 1, 0, 0, 44, 0, 0, 0, 0});
}

}  // namespace

extern "C" {

// Id 0 makes a zero in a reference field, such as the super of O1, name this record. Self and
// _CurMeth also start out pointing here.
OO_OBJECT zrOOnil = {0,       OO_LEVEL_BITS | OO_ROW, OO_OBJECT_CLASS, text("nil"), 0, text(""), 1,
                     text("the undefined object"), nullptr, nullptr, nullptr};

// The last four values are masterRefs, detailRefs, methods and attributes: no master references,
// then collection_3, collection_2 and collection_4. The ids are not in ascending order, so check
// the position when changing one.
OO_CLASS O1 = class_record({1, "Object", 0, "ObjectClass", "zr_objects", "object_id", 0, 0, 0, 0, 44, 0, -3, -2, -4});
// Memsize is 44 for the header plus 13 fields of 4 bytes, 96 in all. A field added to OO_CLASS
// changes this number and, if placed before subClasses, the offsets in class_references. Methods
// is 0, as Class has no method list.
OO_CLASS O2 = class_record({2, "Class", 0, "ClassClass", "zrclass", "id", 1, 1, 1, 0, 96, -5, -6, 0, -7});
OO_CLASS O3 = class_record({3, "Reference", 0, "ReferenceClass", "zrreference", "id", 1, 1, 1, 0, 72, 0, -11, -10, -12});
// Eight fields after the header give 44 + 8 * 4 = 76; Reference above has seven and so 72.
OO_CLASS O4 = class_record({4, "Method", 0, "MethodClass", "zrmethod", "id", 1, 1, 1, 0, 76, 0, -14, -13, -15});
// Size, current, atend and the elements pointer give 44 + 4 * 4 = 60. The elements themselves are
// not counted.
OO_CLASS O5 = class_record({5, "Collection", 0, "CollectionClass", "zrcollection", "id", 1, 1, 0, 1, 60, 0, 0, -8, -9});
OO_CLASS O12 = class_record({12, "Encoding", 0, "EncodedObjectClass", "zr_encodings", "object_id", 1, 1, 0, 0, 56, 0, 0, -16, -17});
OO_CLASS O75 = tool_class(75, "UnknownRef", 0, "Special class for UNKNOWN Reference");
// With a null name, the number in env selects the message whose text serves as the name. Classes
// with a literal name, such as O75, have env 0.
OO_CLASS O1002 = tool_class(1002, nullptr, OO_JOINDEF_NAME, "JoinDef Class");
OO_CLASS O1501 = tool_class(1501, nullptr, OO_REPORT_NAME, "generic Report Class");
OO_CLASS O1502 = tool_class(1502, nullptr, OO_LISTWRIGHT_NAME, "Listwright Report Class");
OO_CLASS O1511 = tool_class(1511, nullptr, OO_TZL_NAME, "TZL Report Class");
OO_CLASS O1601 = tool_class(1601, nullptr, OO_FORM_NAME, "Form Class");
OO_CLASS O2190 = tool_class(2190, "UnProc", 0, "Undefined Procedure Class");
OO_CLASS O2201 = tool_class(2201, nullptr, OO_VZK_NAME, "VZK Name Class");
OO_CLASS O2250 = tool_class(2250, "UnFrame", 0, "Undefined Frame Class");
OO_CLASS O3001 = tool_class(3001, "AFORMREF", 0, "KZP Form Reference Class");

// The null at the end stops the walk, so new records go before it. Each class comes after its own
// methods, references and collections, and the method records come long before O4, the class they
// belong to; entering a record therefore cannot depend on its class being in the table already.
// The header is the first member, so its address is also that of the whole record.
OO_OBJECT *ZRooObjects[] = {
    &zrOOnil,
    &object_methods[0].header, &object_methods[1].header, &object_methods[2].header,
    &object_methods[3].header, &object_methods[4].header, &object_methods[5].header,
    &object_methods[6].header, &object_methods[7].header, &object_methods[8].header,
    &object_methods[9].header, &object_methods[10].header, &object_methods[11].header,
    &object_methods[12].header, &object_methods[13].header, &object_methods[14].header,
    &object_methods[15].header, &object_methods[16].header, &object_methods[17].header,
    &object_methods[18].header, &object_methods[19].header, &object_methods[20].header,
    &object_methods[21].header, &object_methods[22].header, &object_methods[23].header,
    &object_methods[24].header, &object_methods[25].header, &object_methods[26].header,
    &object_methods[27].header, &object_methods[28].header, &object_methods[29].header,
    &object_methods[30].header, &object_methods[31].header, &object_methods[32].header,
    &object_methods[33].header, &object_methods[34].header, &object_methods[35].header,
    &collection_2.header, &collection_3.header, &collection_4.header,
    &O1.header,
    &class_references[0].header, &class_references[1].header, &class_references[2].header,
    &class_references[3].header, &class_references[4].header, &class_references[5].header,
    &collection_5.header, &collection_6.header, &collection_7.header,
    &O2.header,
    &reference_methods[0].header, &reference_methods[1].header,
    &collection_10.header, &collection_11.header, &collection_12.header,
    &O3.header,
    &method_methods[0].header, &method_methods[1].header,
    &collection_13.header, &collection_14.header, &collection_15.header,
    &O4.header,
    &collection_methods[0].header, &collection_methods[1].header, &collection_methods[2].header,
    &collection_methods[3].header, &collection_methods[4].header, &collection_methods[5].header,
    &collection_methods[6].header, &collection_methods[7].header, &collection_methods[8].header,
    &collection_methods[9].header, &collection_methods[10].header,
    &collection_8.header, &collection_9.header,
    &O5.header,
    &encoding_methods[0].header, &encoding_methods[1].header, &encoding_methods[2].header,
    &encoding_methods[3].header, &encoding_methods[4].header, &encoding_methods[5].header,
    &encoding_methods[6].header, &encoding_methods[7].header,
    &collection_16.header, &collection_17.header,
    &O12.header,
    &O75.header, &O1002.header, &O1501.header, &O1502.header, &O1511.header, &O1601.header,
    &O2190.header, &O2201.header, &O2250.header, &O3001.header,
    nullptr,
};

}  // extern "C"
