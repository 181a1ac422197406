// The methods of class Class over the class catalogs, in DRAL: a class
// object's Class level with its methods, master and detail references and
// attributes (Cfetch); the check of a new class's name (CnameOk), renaming
// (Crename), sub-classing with the kind-of rows (CsubClass) and destroying
// a class with its table (Cdestroy). The four catalog names come from the
// static class records and are kept for the process.
#include <cctype>
#include <cstring>
#include <string>

#include <portlayer/me.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "fe_catalog.h"
#include "fe_memory.h"
#include "fe_objects.h"
#include "fe_tables.h"

namespace {

using namespace fe::objects;

// Loads a class record in three like steps for each list: count the rows, make a collection of
// that size, then retrieve the rows and store them by index. The table and key names sit in one
// shared record, which Cfetch fills before its loaders build their statements and CnameOk fills in
// part. A retrieve that returns rows has to be ended, by a flush once the rows are read or by a
// break when the loop is left early. The methods that change a class do their checks first and
// touch the kind-of table last, so a refusal leaves that table as it was.
constexpr int32_t kMethodNameSize = 50;
// The sizes are text lengths without the ending null, so each buffer is declared one character
// larger. kMethodNameSize also bounds procedure names and the names of references.
constexpr int32_t kAttributeNameSize = 12;
constexpr int32_t kConnectorSize = 12;
constexpr const char *kAttributes = "attribute";
constexpr const char *kKindOf = "zrakindof";

// The catalog tables of Object, Class, Reference and Method, and their keys.
struct CatalogNames {
    std::string objects, classes, references, methods;
    std::string object_key, class_key, reference_key, method_key;
};
// Empty until a store function runs. countRefs and the two reference loaders read it without
// filling it, so store_names has to come first; loadAttributes uses none of it, which lets
// CsubClass call it directly.
CatalogNames names;

// Enough for CnameOk, which joins just these two tables; store_names adds the other two pairs for
// the loaders.
void store_object_and_class_names()
{
    names.objects = O1.table;
    names.object_key = O1.surrogate;
    names.classes = O2.table;
    names.class_key = O2.surrogate;
}

void store_names()
{
    store_object_and_class_names();
    names.references = O3.table;
    names.reference_key = O3.surrogate;
    names.methods = O4.table;
    names.method_key = O4.surrogate;
}

// Gives the range variable the table's own name, so the statements built afterwards can write
// table.column without a separate alias.
void range_of(const std::string &table)
{
    const std::string text = "range of " + table + "=" + table;
    run_dral({{text.c_str()}}, Ending::no_rows);
}

// The one integer of a one-row retrieve; 0 when none came.
int32_t retrieved_integer(Pieces pieces)
{
    // Each piece is text followed by an optional value, so a value goes in between two texts. The
    // loop reads to the end of the rows before the flush; if several came, the last one would be
    // returned.
    run_dral(pieces, Ending::rows);
    int32_t value = 0;
    while (ZRnextget() != 0)
        get_integer(value);
    ZRflush(nullptr, 0);
    return value;
}

// "retrieve(cnt=count(T.key where T.column=" id "))".
int32_t count_rows(const std::string &table, const std::string &key, const std::string &column, const int32_t &id)
{
    const std::string head = "retrieve(cnt=count(" + table + "." + key + " where " + table + "." + column + "=";
    return retrieved_integer({{head.c_str(), integer_value(id)}, {"))"}});
}

// A new collection of `count` elements; 0 for none.
int32_t new_collection(int32_t count)
{
    // A count of 0 makes no object, so a field holding 0 stands for an empty list and the callers
    // test for it.
    return count == 0 ? 0 : static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, count));
}

// The end of a loop that stored into `count` places: more rows than that
// interrupt it after tooMany, fewer fail after tooFew.
bool counted(int32_t rows, int32_t count, const char *kind, const char *class_name, bool interrupted)
{
    // The caller has already ended the retrieve with ZRbreak in this case, so the flush below is
    // for loops that read all their rows.
    if (interrupted) {
        tooMany(kind, class_name);
        return false;
    }
    ZRflush(nullptr, 0);
    // Rows that were skipped because a column could not be read are missing from the number too,
    // so they show up here as a shortfall.
    if (rows < count) {
        tooFew(kind, class_name);
        return false;
    }
    return true;
}

void *allocate(OO_OBJECT *self, std::size_t bytes, int32_t message)
{
    int32_t status = 0;
    // The memory is requested under the tag of the class record, so it belongs with that record
    // and is not released by the loaders, even when they fail later.
    void *memory = ZRMEreqmem(tag_of(*self), static_cast<uint32_t>(bytes), 1, &status);
    if (memory == nullptr)
        err(message, &status);
    return memory;
}

// Fills cls.methods with ids and builds one block of method records behind them. The block has to
// outlive this call, because OOhash is given addresses inside it.
bool load_methods(OO_CLASS &cls)
{
    OO_OBJECT *self = &cls.header;
    const int32_t &id = self->id;
    range_of(names.methods);
    // Counts in the method table alone, while the retrieve below joins the object table. A method
    // without an object row is therefore counted but not retrieved, and the load ends as too few.
    const int32_t count = count_rows(names.methods, names.method_key, "mclass", id);
    cls.methods = new_collection(count);
    if (count <= 0)
        return true;
    auto *records = static_cast<OO_METHOD *>(allocate(self, sizeof(OO_METHOD) * static_cast<std::size_t>(count),
                                                      E_OO0030_NO_METHOD_MEMORY));
    if (records == nullptr)
        return false;
    range_of(names.objects);
    const std::string &M = names.methods, &O = names.objects;
    const std::string head = "retrieve(ooid=" + M + "." + names.method_key + ", methname=" + O + ".object_name" +
                             ", procname=" + M + ".procname, argcount=" + M + ".argcount, defaultperm=" + M +
                             ".defaultperm, keepstatus=" + M + ".keepstatus, fetchlevel=" + M +
                             ".fetchlevel, classmeth=" + M + ".classmeth)where " + M + ".mclass=";
    const std::string tail = "and " + O + "." + names.object_key + "=" + M + "." + names.method_key;
    run_dral({{head.c_str(), integer_value(id)}, {tail.c_str()}}, Ending::rows);
    int32_t rows = 0;
    bool interrupted = false;
    while (ZRnextget() != 0) {
        OO_METHOD row{};
        char name[kMethodNameSize + 1], procname[kMethodNameSize + 1];
        // The reads follow the order of the target list exactly; a column added to one has to be
        // added at the same place in the other. A row with an unreadable column is skipped without
        // using up an index.
        if (!get_integer(row.header.id) || !get_text(name, kMethodNameSize) || !get_text(procname, kMethodNameSize) ||
            !get_integer(row.argcount) || !get_integer(row.defaultperm) || !get_integer(row.keepstatus) ||
            !get_integer(row.fetchlevel) || !get_integer(row.classmeth))
            continue;
        // Tested before the row is stored, which keeps the index inside both the block and the
        // collection. With a count of 3, indexes 0 to 2 are filled and a fourth row arrives with
        // rows at 3 and stops the loop.
        if (rows == count) {
            interrupted = true;
            ZRbreak();
            break;
        }
        OO_METHOD &method = records[rows];
        method = row;
        // Marks levels 0 and 1 as loaded, since this one retrieve brought both the object name and
        // the method's own columns.
        method.header.flags = level_bit(0) | level_bit(1);
        method.header.class_id = OO_METHOD_CLASS;
        method.mclass = id;
        method.procedure = nullptr;
        // The name was read into a local buffer that ends with this pass of the loop, so the
        // record needs a copy of its own.
        if ((method.header.name = zrooStrAlloc(self, name)) == nullptr) {
            err(E_OO0031_NO_METHOD_NAME);
            ZRbreak();
            return false;
        }
        if ((method.procname = zrooStrAlloc(self, procname)) == nullptr) {
            err(E_OO0032_NO_PROCEDURE_NAME);
            ZRbreak();
            return false;
        }
        // The collection holds just the id, so the record is hashed under that id for it to be
        // found again.
        OOhash(method.header.id, &method.header);
        send(cls.methods, _atPut, rows, method.header.id);
        ++rows;
    }
    // The order matters: counted flushes the retrieve before the result is asked for, and a wrong
    // number of rows fails without asking.
    return counted(rows, count, name_of(&O4.header), name_of(self), interrupted) &&
           zrooInqResult("RETRIEVE", M.c_str()) == 0;
}

}  // namespace

extern "C" {

// The column is "master" or "detail" and picks the side of the reference on which the class
// stands. The null result has three causes: no records wanted, no rows, or no memory; the callers
// tell them apart by the collection and by with_records.
OO_REFERENCE *countRefs(OO_OBJECT *self, const int32_t &class_id, const char *column, int32_t &collection,
                        bool with_records, int32_t &count)
{
    range_of(names.references);
    count = count_rows(names.references, names.reference_key, column, class_id);
    collection = new_collection(count);
    if (!with_records || count <= 0)
        return nullptr;
    return static_cast<OO_REFERENCE *>(
        allocate(self, sizeof(OO_REFERENCE) * static_cast<std::size_t>(count), E_OO0035_NO_REFERENCE_MEMORY));
}

// Returns 1 for success, including a class that is master of nothing, and 0 for failure. It builds
// full reference records, as load_methods does for methods.
int32_t loadMasterRefs(OO_OBJECT *self)
{
    OO_CLASS &cls = *as_class(self);
    int32_t count = 0;
    OO_REFERENCE *records = countRefs(self, self->id, "master", cls.masterRefs, true, count);
    // This test has to precede the one on records, which is null for an empty list as well and
    // would turn it into a failure.
    if (cls.masterRefs == 0)
        return 1;
    if (records == nullptr)
        return 0;
    range_of(names.objects);
    const std::string &R = names.references, &O = names.objects;
    const std::string head = "retrieve(ooid=" + R + "." + names.reference_key + ", name=" + O + ".object_name" +
                             ", master=" + R + ".master, mdelete=" + R + ".mdelete, moffset=" + R +
                             ".moffset, conn=" + R + ".connector, detail=" + R + ".detail, ddelete=" + R +
                             ".ddelete, doffset=" + R + ".doffset)where " + R + ".master=";
    const std::string tail = "and " + O + "." + names.object_key + "=" + R + "." + names.reference_key;
    run_dral({{head.c_str(), integer_value(self->id)}, {tail.c_str()}}, Ending::rows);
    int32_t rows = 0;
    bool interrupted = false;
    while (ZRnextget() != 0) {
        OO_REFERENCE row{};
        char name[kMethodNameSize + 1], connector[kConnectorSize + 1];
        // Same rule as for methods: the reads keep to the order of the target list, with the
        // connector between moffset and detail.
        if (!get_integer(row.header.id) || !get_text(name, kMethodNameSize) || !get_integer(row.master) ||
            !get_integer(row.mdelete) || !get_integer(row.moffset) || !get_text(connector, kConnectorSize) ||
            !get_integer(row.detail) || !get_integer(row.ddelete) || !get_integer(row.doffset))
            continue;
        if (rows == count) {
            interrupted = true;
            ZRbreak();
            break;
        }
        OO_REFERENCE &reference = records[rows];
        reference = row;
        reference.header.flags = level_bit(0) | level_bit(1);
        reference.header.class_id = OO_REFERENCE_CLASS;
        if ((reference.header.name = zrooStrAlloc(self, name)) == nullptr) {
            err(E_OO0036_NO_REFERENCE_NAME);
            ZRbreak();
            return 0;
        }
        if ((reference.connector = zrooStrAlloc(self, connector)) == nullptr) {
            err(E_OO0037_NO_CONNECTOR);
            ZRbreak();
            return 0;
        }
        OOhash(reference.header.id, &reference.header);
        send(cls.masterRefs, _atPut, rows, reference.header.id);
        ++rows;
    }
    return counted(rows, count, "masterRefs", name_of(self), interrupted) &&
                   zrooInqResult("RETRIEVE", R.c_str()) == 0
               ? 1
               : 0;
}

// Stores ids without building records. Code that walks the list, such as each_reference in the
// destroy rules, sends _fetchAll to each id before it uses the reference.
int32_t loadDetailRefs(OO_OBJECT *self)
{
    OO_CLASS &cls = *as_class(self);
    int32_t count = 0;
    countRefs(self, self->id, "detail", cls.detailRefs, false, count);
    if (cls.detailRefs == 0)
        return 1;
    range_of(names.objects);
    const std::string &R = names.references;
    const std::string head = "retrieve(ooid=" + R + "." + names.reference_key + ")where " + R + ".detail=";
    run_dral({{head.c_str(), integer_value(self->id)}}, Ending::rows);
    int32_t rows = 0;
    bool interrupted = false;
    while (ZRnextget() != 0) {
        int32_t id = 0;
        if (!get_integer(id))
            continue;
        if (rows == count) {
            interrupted = true;
            ZRbreak();
            break;
        }
        send(cls.detailRefs, _atPut, rows++, id);
    }
    return counted(rows, count, "detailRefs", name_of(self), interrupted) &&
                   zrooInqResult("RETRIEVE", R.c_str()) == 0
               ? 1
               : 0;
}

// Builds descriptors for the columns of the class's table, leaving out its key column. Destroying
// relies on this list: OBdestroy deletes rows at a level just when its attribute list is not
// empty.
int32_t loadAttributes(OO_OBJECT *self)
{
    OO_CLASS &cls = *as_class(self);
    const char *table = cls.table != nullptr ? cls.table : "";
    const char *key = cls.surrogate != nullptr ? cls.surrogate : "";
    range_of(kAttributes);
    const int32_t count = retrieved_integer({{"retrieve(cnt=count(attribute.attid where attribute.attrelid=",
                                              string_value(table)},
                                             {"and attribute.attname!=", string_value(key)},
                                             {"))"}});
    cls.attributes = new_collection(count);
    if (count <= 0)
        return 1;
    auto *descriptors = static_cast<OO_ATTRIBUTE *>(
        allocate(self, sizeof(OO_ATTRIBUTE) * static_cast<std::size_t>(count), E_OO0033_NO_ATTRIBUTE_MEMORY));
    if (descriptors == nullptr)
        return 0;
    // Sorting by attid puts the descriptors in column order. The owner condition is in this
    // retrieve and not in the count, so fewer rows than counted can come.
    run_dral({{"retrieve(attnum=attribute.attid, name=trim(attribute.attname), frmt=attribute.attfrmt, "
               "frml=attribute.attfrml)where attribute.attrelid=",
               string_value(table)},
              {"and attribute.attname!=", string_value(key)},
              {"and attribute.attowner=usercode sort by attnum"}},
             Ending::rows);
    int32_t rows = 0;
    bool interrupted = false;
    while (ZRnextget() != 0) {
        OO_ATTRIBUTE row{};
        char name[kAttributeNameSize + 1];
        if (!get_integer(row.position) || !get_text(name, kAttributeNameSize) || !get_integer(row.datatype) ||
            !get_integer(row.length))
            continue;
        if (rows == count) {
            interrupted = true;
            ZRbreak();
            break;
        }
        OO_ATTRIBUTE &descriptor = descriptors[rows];
        descriptor = row;
        if ((descriptor.name = zrooStrAlloc(self, name)) == nullptr) {
            err(E_OO0034_NO_ATTRIBUTE_NAME);
            ZRbreak();
            return 0;
        }
        // The elements are addresses of descriptors, unlike the ids in the other lists, so
        // messages cannot be sent to them through the collection's "do".
        send(cls.attributes, _atPut, rows++, &descriptor);
    }
    if (!interrupted)
        ZRflush(nullptr, 0);
    // Does not go through counted: the number of rows is not judged here, and the outcome of the
    // retrieve alone decides.
    return zrooInqResult("RETRIEVE", kAttributes) == 0 ? 1 : 0;
}

// Returns the id of the class, or 0 as soon as one step fails.
OO_METHOD_ROUTINE(Cfetch)
{
    if (!is_class(self) || !fe::run_time_loaded())
        return 0;
    store_names();
    const auto id = static_cast<int32_t>(call(fetchAt, self, words(OO_CLASS_CLASS)));
    OO_CLASS *cls = id != 0 ? as_class(OOp(id)) : nullptr;
    if (cls == nullptr)
        return 0;
    // Not loaded here. The value differs from 0, which would say that the class has no such
    // collection.
    cls->subClasses = -1;
    cls->instances = -1;
    if (!load_methods(*cls))
        return 0;
    OO_OBJECT *record = &cls->header;
    if (loadMasterRefs(record) == 0 || loadDetailRefs(record) == 0 || loadAttributes(record) == 0)
        return 0;
    // Set last, so a class whose lists were loaded in part is not marked as loaded at this level.
    record->flags |= level_bit(O2.level);
    return id;
}

// Answers 1 when a1 can name a new class. The first character has to be a letter; the others are
// not examined here.
OO_METHOD_ROUTINE(CnameOk)
{
    if (!fe::run_time_loaded())
        return 0;
    store_object_and_class_names();
    const char *name = pointer<const char>(a1);
    // The cast is needed because isalpha is undefined for negative values, which a plain char can
    // hold.
    if (name == nullptr || std::isalpha(static_cast<unsigned char>(name[0])) == 0) {
        err(E_OO0038_CLASS_NAME_LETTER);
        return 0;
    }
    const std::string &CLS = names.classes, &O = names.objects;
    range_of(CLS);
    range_of(O);
    // The join on the two keys limits the search to objects that are classes, so a method or
    // reference of the same name does not count.
    const std::string head = "retrieve(anyOther=any(" + CLS + "." + names.class_key + " where " + CLS + "." +
                             names.class_key + "=" + O + "." + names.object_key + " and " + O + ".object_name=";
    if (retrieved_integer({{head.c_str(), string_value(name)}, {"))"}}) != 0) {
        err(E_OO0039_CLASS_EXISTS, name);
        return 0;
    }
    return 1;
}

// The name check is sent as a message to the receiver, so a class with its own "nameOk" has it
// applied before the inherited rename runs.
OO_METHOD_ROUTINE(Crename)
{
    if (send_self(self, _nameOk, a1) == 0)
        return 0;
    return send_super(self, zrOOrename, a1);
}

// Takes the name in a1, the table in a3, its key in a4 and keepstatus in a5; a2 is handed on to
// _newDb. Returns the new id, or 0.
OO_METHOD_ROUTINE(CsubClass)
{
    OO_CLASS *parent = as_class(self);
    if (parent == nullptr || !fe::run_time_loaded() || send_self(self, _nameOk, a1) == 0)
        return 0;
    const auto new_id = static_cast<int32_t>(send(OO_CLASS_CLASS, _newDb, 0, a1, 0, "", 1, a2, 0, 0, 0));
    OO_CLASS *child = new_id != 0 ? as_class(OOp(new_id)) : nullptr;
    if (child == nullptr)
        return 0;
    const char *table = pointer<const char>(a3);
    child->super = parent->header.id;
    child->table = zrooStrAlloc(&child->header, table != nullptr ? table : "");
    child->surrogate = zrooStrAlloc(&child->header, pointer<const char>(a4));
    child->keepstatus = static_cast<int32_t>(a5);
    child->level = parent->level + 1;
    child->hasarray = parent->hasarray;
    // A new class has nothing in these lists yet, so 0 is its true state here, where Cfetch puts
    // -1 for the two it does not load.
    child->subClasses = child->instances = child->masterRefs = child->detailRefs = child->methods =
        child->attributes = 0;
    range_of(kAttributes);
    const char *named = child->table != nullptr ? child->table : "";
    // Four bytes for each column up to the highest attid, less one column, and four more for each
    // column whose attfrmt is 31, on top of the parent's size. With a highest attid of 5, two such
    // columns and a parent of 40 bytes: 4*(5-1+2)+40 = 64.
    child->memsize = retrieved_integer({{"retrieve(memsize=4*(max(attribute.attid where attribute.attrelid=",
                                         string_value(named)},
                                        {"and attribute.attowner=usercode)-1+count(attribute.attid where "
                                         "attribute.attrelid=",
                                         string_value(named)},
                                        {"and attribute.attowner=usercode and attribute.attfrmt=31)))"}}) +
                     parent->memsize;
    const fe::catalog::CatalogWriteScope writing;
    if (send_self(&child->header, zr_flushAll) == 0)
        return 0;
    // Its instances are laid out by the attributes of its table.
    child = as_class(OOp(new_id));
    // The pointer was looked up again by id after the flush, so it is tested again before use.
    if (child == nullptr || loadAttributes(&child->header) == 0)
        return 0;
    range_of(kKindOf);
    const int32_t &parent_id = parent->header.id;
    // Copies the parent's rows under the new id, and the second append adds the class itself. If
    // parent 12 has akindof 1 and 12, new class 40 gets 1, 12 and 40, so one lookup finds its
    // whole line of ancestors.
    run_dral({{"append to zrakindof(class=", integer_value(new_id)},
              {", akindof=zrakindof.akindof)where zrakindof.class=", integer_value(parent_id)}},
             Ending::no_rows);
    zrooInqResult("APPEND", kKindOf);
    run_dral({{"append to zrakindof(class=", integer_value(new_id)}, {", akindof=", integer_value(new_id)}, {")"}},
             Ending::no_rows);
    zrooInqResult("APPEND", kKindOf);
    return new_id;
}

// Works in the order refuse, delete the object's rows, remove the kind-of rows, destroy the table.
// Returns 1 when it got through, 0 when it was refused or the inherited destroy failed.
OO_METHOD_ROUTINE(Cdestroy)
{
    OO_CLASS *cls = as_class(self);
    if (cls == nullptr || !fe::run_time_loaded())
        return 0;
    // Only the class's own table is dropped: never a catalog, nor the
    // table of a class of the system.
    const char *table = cls->table != nullptr ? cls->table : "";
    std::string written;
    // Also refuses a class with no table, if checked_name does not accept the empty text. The form
    // left in written goes into the destroy statement, since a table name there is part of the
    // text and not a value.
    bool refused = !fe::catalog::checked_name(table, written);
    for (OO_OBJECT **record = ZRooObjects; !refused && *record != nullptr; ++record) {
        const OO_CLASS *known = as_class(*record);
        refused = known != nullptr && known->table != nullptr && std::strcmp(known->table, table) == 0;
    }
    if (!refused) {
        // Catches tables that no record in the list above names: one that is found and belongs to
        // the system owner is refused. A table that is not found is not refused on this ground.
        FE_REL_INFO info{};
        refused = FErel_ffetch(table, nullptr, &info) == 0 &&
                  std::strcmp(info.ri_owner, ZRUIdbdata()->ui_system_owner) == 0;
    }
    if (refused) {
        err(E_OO0057_CATALOG_TABLE, name_of(self), table);
        return 0;
    }
    // The reference rules are not applied: a class's attribute list holds
    // descriptors, not objects the rules could destroy.
    constexpr intptr_t kSkipRules = 1;
    // Comes before the table is destroyed, so when it fails the table and the kind-of rows are
    // still there.
    if (send_super(self, _destroy, kSkipRules) == 0)
        return 0;
    const fe::catalog::CatalogWriteScope writing;
    range_of(kKindOf);
    // The record can still be read at this point, because destroying an object deletes its rows
    // and leaves the record in memory.
    const int32_t &id = cls->header.id;
    run_dral({{"delete zrakindof where zrakindof.class=", integer_value(id)}}, Ending::no_rows);
    const std::string destroy = "destroy " + written;
    run_dral({{destroy.c_str()}}, Ending::no_rows);
    return 1;
}

}  // extern "C"
