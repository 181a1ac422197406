// Loading objects from the catalogs, one class level at a time: the
// Object level from zr_objects when an id is first asked for (the repeat
// query "memory1"), each further level from its class's own table keyed by
// the class's surrogate column the first time a method needs it. A level
// is read into buffers sized from its attribute list and copied into the
// record only when exactly one row came, so a failed load leaves the
// record as it was. Also the master-reference fields and the detail
// collections they stand for.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/me.h>
#include <portlayer/st.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "embed_errors.h"
#include "fe_catalog.h"

namespace {

using namespace fe::objects;

// Brings a record into memory in stages and keeps track in its flags of which levels it already
// holds. fetch0 puts an Object-sized record in the object table, fills it through fetchAt and
// fetchAt0, learns its class from the row and has OOextend replace it with one of that class's
// size. Later checkAt climbs the super chain and calls the fetch method found for each level still
// wanted; fetchAt is such a routine and passes a level above Object to load_level. Reference
// fields start as not fetched, which OOcheckRef reports, and fetchRef builds the collection of
// detail ids. Because OOextend moves a record, code must go by id and not hold a pointer across a
// first load.
constexpr RepeatQuery kObjectRow{"memory1", 28401, 26163};
constexpr const char *kObjects = "zr_objects";

// The id as message arguments write it.
std::string id_text(int32_t id) { return std::to_string(id); }

// The columns of one level, read into one buffer: each field's value
// descriptor (nullable, so a NULL reads as a null string or 0) and where
// in the buffer its bytes lie.
struct LevelRead {
    // Points into the class's field table, so the table must not be rebuilt while a LevelRead is
    // in use. Entry i of fields, values and pointers is the same column.
    std::vector<const Field *> fields;
    std::vector<DB_DATA_VALUE> values;
    // Points at the elements of values, so it can be filled only once values has stopped growing.
    std::vector<DB_DATA_VALUE *> pointers;
    std::unique_ptr<unsigned char[]> buffer;
    std::string columns;
};

// The value descriptor of a field of `length` characters (strings), or
// of its number.
DB_DATA_VALUE descriptor(const Field &f, std::size_t &bytes)
{
    // The negative type code marks a nullable value, whose length counts one byte more for the
    // null indicator. The data address stays null until prepare_level has allocated the buffer.
    switch (f.kind) {
    case FieldKind::string: {
        // A length of 0 or less is read as 1. A length of 32 gives a descriptor length of 33 and
        // 34 bytes of buffer.
        const int32_t length = f.attribute->length > 0 ? f.attribute->length : 1;
        bytes = static_cast<std::size_t>(length) + 2;   // the null byte and the terminator of the trim
        return {nullptr, length + 1, static_cast<DB_DT_ID>(-DB_CHA_TYPE), 0};
    }
    case FieldKind::real:
        bytes = sizeof(double) + 1;
        return {nullptr, static_cast<int32_t>(sizeof(double)) + 1, static_cast<DB_DT_ID>(-DB_FLT_TYPE), 0};
    // In practice this is integers: prepare_level leaves out routines, and reference fields too,
    // as they have no attribute.
    default:
        bytes = sizeof(int32_t) + 1;
        return {nullptr, static_cast<int32_t>(sizeof(int32_t)) + 1, static_cast<DB_DT_ID>(-DB_INT_TYPE), 0};
    }
}

// The level's columns and buffers; false after E_OO0054 for a level too
// wide to read, or after E_UI0041 for a column that is no name.
bool prepare_level(const OO_CLASS &cls, const FieldTable &table, LevelRead &read)
{
    // An unknown datatype is reported but does not stop the load. The field table has no entry for
    // such an attribute, so the level is read without that column.
    for (const OO_ATTRIBUTE *attribute : attributes_of(cls)) {
        FieldKind kind{};
        if (!kind_of_datatype(attribute->datatype, kind))
            err(E_OO0014_FETCH_DATATYPE, &attribute->datatype);
    }
    // The table begins with the fields of the super classes, hence the test on level. The
    // attribute pointer is null for reference fields and must be tested before the datatype is
    // read through it.
    for (const Field &f : table.fields)
        if (f.level == cls.level && f.attribute != nullptr && f.kind != FieldKind::routine &&
            f.attribute->datatype != OO_DT_LONG_REMARK)
            read.fields.push_back(&f);
    if (read.fields.size() > OO_MAX_LEVEL_ATTRIBUTES) {
        const auto count = static_cast<int32_t>(read.fields.size());
        err(E_OO0054_TOO_MANY_ATTRIBUTES, name_of(&cls.header), &count);
        return false;
    }
    std::vector<std::size_t> starts;
    std::size_t total = 0;
    for (const Field *f : read.fields) {
        std::size_t bytes = 0;
        read.values.push_back(descriptor(*f, bytes));
        starts.push_back(total);
        // Rounds the field's space up so that the next one starts at a double's alignment. With an
        // alignment of 8, an integer's 5 bytes take 8, a float's 9 take 16 and a 32-character
        // string's 34 take 40.
        total += (bytes + alignof(double) - 1) / alignof(double) * alignof(double);
        std::string column;
        if (!sql_name(f->attribute->name, column))
            return false;
        if (!read.columns.empty())
            read.columns += ", ";
        read.columns += column;
    }
    read.buffer = std::make_unique<unsigned char[]>(total > 0 ? total : 1);
    // Addresses are taken in a second pass because the buffer's size is known only after the
    // first, and because values may move its elements while it grows.
    for (std::size_t i = 0; i < read.values.size(); ++i) {
        read.values[i].db_data = read.buffer.get() + starts[i];
        read.pointers.push_back(&read.values[i]);
    }
    return true;
}

// Copies the values read into the record's fields: false after E_OO0015.
bool store_level(OO_OBJECT *record, const LevelRead &read)
{
    // Expects the buffers to hold the level's single row. A NULL string becomes a null pointer and
    // a NULL number 0; strings are copied through zrooStrAlloc because the read buffer goes away
    // with the LevelRead.
    for (std::size_t i = 0; i < read.fields.size(); ++i) {
        const Field &f = *read.fields[i];
        const DB_DATA_VALUE &value = read.values[i];
        const bool null = adf_is_null(&value);
        switch (f.kind) {
        case FieldKind::string: {
            char *copy = null ? nullptr : zrooStrAlloc(record, static_cast<const char *>(value.db_data));
            if (!null && copy == nullptr) {
                err(E_OO0015_NO_STRING_MEMORY);
                return false;
            }
            field<char *>(record, f) = copy;
            break;
        }
        case FieldKind::real: {
            double number = 0;
            if (!null)
                std::memcpy(&number, value.db_data, sizeof number);
            field<double>(record, f) = number;
            break;
        }
        default: {
            int32_t number = 0;
            if (!null)
                std::memcpy(&number, value.db_data, sizeof number);
            field<int32_t>(record, f) = number;
            break;
        }
        }
    }
    return true;
}

// Marks the master-reference fields of the class's level that hold 0 as
// not fetched (-1).
void mark_references_unfetched(OO_OBJECT *record, OO_CLASS &cls, const FieldTable &table)
{
    // A reference's moffset is a logical offset, so the field table turns it into the real place.
    // A field holding 0 becomes -1, the value OOcheckRef reports as not fetched; one already
    // holding a collection's id, say 57, keeps it when the level is read again.
    for (const intptr_t element : elements(cls.masterRefs)) {
        const OO_REFERENCE *reference = as_reference(OOp(static_cast<int32_t>(element)));
        if (reference == nullptr)
            continue;
        if (const Field *f = field_at(table, reference->moffset); f != nullptr && f->kind == FieldKind::reference) {
            int32_t &held = field<int32_t>(record, *f);
            if (held == 0)
                held = -1;
        }
    }
}

// The level of `cls` for the record from the class's own table.
intptr_t load_level(OO_OBJECT *record, OO_CLASS &cls)
{
    // Returns the record's id when the level is stored and 0 on failure. The level's bit is set
    // last, so a failed load is tried again the next time checkAt needs the level.
    const FieldTable *table = field_table(&cls);
    if (table == nullptr)
        return 0;
    LevelRead read;
    if (!prepare_level(cls, *table, read))
        return 0;
    std::string table_name, key;
    // Both names go into statement text, so they must pass sql_name before the condition is put
    // together.
    if (!sql_name(cls.table, table_name) || !sql_name(cls.surrogate, key) || !fe::run_time_loaded())
        return 0;
    // With a surrogate column named id and record 1042 the condition reads "id = 1042".
    const std::string where = key + " = " + std::to_string(record->id);
    const int32_t opened = ZRUIrao_relOpen(table_name.c_str(), read.columns.c_str(), read.pointers.data(),
                                           where.c_str(), nullptr, static_cast<int32_t>(read.pointers.size()), 1);
    if (opened == E_UI0041_BAD_NAME)
        return 0;
    int32_t rows = 0;
    if (opened == 0) {
        // Asks for a second row on purpose, to learn whether the key is unique. The second row
        // ends the loop at once; a fetch error also ends it and is left for the zrooInqResult call
        // after the close.
        for (int32_t fetched; (fetched = ZRUIraf_relFetch()) != E_UI0002_NO_MORE_ROWS;) {
            if (fetched != 0)
                break;
            if (++rows == 2) {
                tooMany(name_of(&cls.header), id_text(record->id).c_str());
                break;
            }
        }
        ZRUIrac_relClose();
    }
    // The statement's result is tested before the row count, so that a failed retrieve, which may
    // also have given no row, is not reported as an object not found.
    if (zrooInqResult("Retrieve", table_name.c_str()) != 0 || rows >= 2)
        return 0;
    if (rows == 0) {
        err(E_OO0042_NOT_FOUND);
        return 0;
    }
    if (!store_level(record, read))
        return 0;
    // Reference fields are marked after the level is stored; they are not among the columns read,
    // so in a newly extended record they still hold 0.
    record->flags |= level_bit(cls.level);
    mark_references_unfetched(record, cls, *table);
    return record->id;
}

// The id of a reference's detail collection holder: the reference record
// and the detail class's table, key and connector as statement text.
struct DetailSource {
    // Stays null when the id is no reference. The connector is the column of the detail table that
    // holds the master's id.
    OO_REFERENCE *reference = nullptr;
    std::string table, key, connector;
};

bool detail_source(int32_t reference_id, DetailSource &source)
{
    // Fails when the reference or its detail class cannot be had, or when one of the three names
    // does not pass sql_name; the callers build statements from these strings as they stand.
    source.reference = as_reference(OOp(reference_id));
    if (source.reference == nullptr)
        return false;
    const OO_CLASS *detail = OOpclass(source.reference->detail);
    if (detail == nullptr)
        return false;
    return sql_name(detail->table, source.table) && sql_name(detail->surrogate, source.key) &&
           sql_name(source.reference->connector, source.connector);
}

// The details' ids through the catalog cursor: their count, or with a
// collection each stored in it (more rows than `count` give tooMany).
int32_t read_details_sql(const DetailSource &source, int32_t master_id, int32_t collection_id, int32_t count,
                         const std::string &master_text, int32_t &rows)
{
    // Runs in two modes: with collection 0 it only counts, otherwise it puts each id at position
    // rows, starting from 0. The cursor writes each row's key into the same detail_id, so it must
    // be used before the next fetch.
    int32_t detail_id = 0;
    void *buffers[] = {&detail_id};
    const std::string where = source.connector + " = " + std::to_string(master_id);
    rows = 0;
    int32_t error = ZRUIcao_catOpen(source.table.c_str(), source.key.c_str(), buffers, where.c_str(), nullptr);
    while (error == 0) {
        error = ZRUIcaf_catFetch();
        if (error != 0)
            break;
        if (collection_id != 0) {
            // A row beyond the counted ones is not stored but still raises rows. With a count of
            // 3, a fourth row leaves rows at 4, and fetchRef refuses the result because 4 is more
            // than 3.
            if (rows == count) {
                tooMany(name_of(&source.reference->header), master_text.c_str());
                ++rows;
                break;
            }
            send(collection_id, _atPut, rows, detail_id);
        }
        ++rows;
    }
    ZRUIcac_catClose();
    // Running out of rows is the normal end and gives 0. Stopping for too many rows gives 0 as
    // well, so the caller must also compare rows with its count.
    return error == E_UI0002_NO_MORE_ROWS ? 0 : error;
}

// The same in DRAL: the count, then the ids.
void read_details_dral(const DetailSource &source, const int32_t &master_id, int32_t collection_id, int32_t count,
                       const std::string &master_text, int32_t &rows)
{
    // Has no error result of its own: the caller learns of a failed statement from zrooInqResult.
    // The master's id goes as a value between the pieces of text, not as part of them.
    const std::string column = source.table + "." + source.key;
    const std::string connector = source.table + "." + source.connector;
    rows = 0;
    if (collection_id == 0) {
        // For a table t with key k and connector m, the text becomes "retrieve(cnt=count(t.k
        // where", the master's id, then "=t.m))".
        const std::string head = "retrieve(cnt=count(" + column + " where ";
        const std::string tail = "=" + connector + "))";
        run_dral({{head.c_str(), integer_value(master_id)}, {tail.c_str()}}, Ending::rows);
        int32_t counted = 0;
        if (ZRnextget() != 0 && get_integer(counted))
            rows = counted;
        ZRflush(nullptr, 0);
        return;
    }
    const std::string head = "retrieve(ooid=" + column + ")where " + connector + "=";
    run_dral({{head.c_str(), integer_value(master_id)}}, Ending::rows);
    int32_t detail_id = 0;
    while (ZRnextget() != 0) {
        // A row whose id cannot be read is neither stored nor counted, so fetchRef then finds
        // fewer rows than it expected.
        if (!get_integer(detail_id))
            continue;
        if (rows == count) {
            tooMany(name_of(&source.reference->header), master_text.c_str());
            ++rows;
            // Leaves the retrieve before its last row, so this path ends with ZRbreak where the
            // normal end uses ZRflush.
            ZRbreak();
            return;
        }
        send(collection_id, _atPut, rows++, detail_id);
    }
    ZRflush(nullptr, 0);
}

}  // namespace

extern "C" {

// Returns -1 on failure, 1 when a level was fetched and 0 when nothing was needed. It climbs from
// cls and stops before level 0, which fetch0 loads. A negative level fetches again even what is
// loaded; otherwise just the missing levels up to it are fetched. With level 2 asked for and level
// 1 already loaded, one fetch is made. The step limit ends a super chain that runs in a circle.
int32_t checkAt(OO_OBJECT *record, OO_CLASS *cls, int32_t level)
{
    if (record == nullptr)
        return -1;
    int32_t loaded = 0;
    for (int steps = 0; cls != nullptr && cls->level != 0 && steps < kLongestChain; ++steps) {
        if (level < 0 || (cls->level <= level && !level_loaded(*record, cls->level))) {
            // A class object answers for its own Class level.
            const bool class_level = cls->header.id == OO_CLASS_CLASS;
            // For the Class level the search for the fetch method starts at the class object
            // itself; for other levels it starts at the class whose level is missing, not at the
            // record's own class.
            const int32_t lookup_class = class_level ? record->id : cls->header.id;
            const int32_t method_id = find_method(lookup_class, _fetch, class_level);
            OO_METHOD *method = method_id != 0 ? as_method(OOp(method_id)) : nullptr;
            // The routine's address is looked up on first use and kept in the method record for
            // later calls.
            if (method != nullptr && method->procedure == nullptr)
                method->procedure = resolve_procedure(method_id, *method);
            if (method == nullptr || method->procedure == nullptr) {
                err(E_OO0012_NO_FETCH_METHOD, name_of(&cls->header));
                return -1;
            }
            if (call(method->procedure, record, words(cls->header.id)) == 0) {
                err(E_OO0013_LEVEL_NOT_FETCHED, name_of(&cls->header), &record->id, name_of(record));
                return -1;
            }
            // Needed besides the bit load_level sets: fetchAt returns success for a class without
            // attributes before it reaches load_level, and without this the level would count as
            // missing each time.
            record->flags |= level_bit(cls->level);
            loaded = 1;
        }
        if (cls->super == OO_NIL)
            break;
        cls = OOpclass(cls->super);
    }
    return loaded;
}

// An object already in the table has its Object level read again in place. Otherwise the record is
// allocated at Object's size, since its real class is known only from the row. The result is the
// object's id, or 0 on failure.
OO_METHOD_ROUTINE(fetch0)
{
    const int32_t id = self->id;
    if (const int32_t slot = OOhash(id, nullptr); slot != 0)
        return call(fetchAt, zrOOtable[slot], words(OO_OBJECT_CLASS));
    if (call(zrooAlloc, &O1.header, words(id)) == 0)
        return 0;
    // Looked up again by id because zrooAlloc's result is used here only as a sign of success.
    OO_OBJECT *record = zrOOtable[OOhash(id, nullptr)];
    if (call(fetchAt, record, words(OO_OBJECT_CLASS)) == 0)
        return 0;
    record->flags |= OO_ROW | OO_PERSISTENT;
    if (record->class_id == OO_OBJECT_CLASS)
        return id;
    OO_CLASS *cls = record->class_id == OO_CLASS_CLASS ? &O2 : OOpclass(record->class_id);
    const uint32_t size = real_size(cls);
    // A size of 0 means that no field table could be built, as when the class is unknown or its
    // super chain does not lead to Object.
    if (size == 0)
        return 0;
    // Only the Object part has been read, so only that much is carried over. The local record
    // pointer is out of date after this call.
    return OOextend(record, real_size(&O1), size);
}

OO_METHOD_ROUTINE(fetchAt)
{
    OO_CLASS *cls = OOpclass(static_cast<int32_t>(a1));
    if (cls == nullptr)
        return 0;
    // Without attributes there is nothing to select, so the level counts as fetched and the id is
    // returned.
    if (elements(cls->attributes).empty())
        return self->id;
    if (cls->header.id == OO_OBJECT_CLASS)
        return fetchAt0(self);
    return load_level(self, *cls);
}

OO_METHOD_ROUTINE(fetchAll)
{
    OO_CLASS *cls = OOpclass(self->class_id);
    // The level is checked against OO_MAX_LEVEL before it is used as an index into LevelMask. When
    // the mask's bits are all set the walk up the chain is skipped.
    if (cls != nullptr && cls->level != 0 && cls->level <= OO_MAX_LEVEL &&
        (self->flags & LevelMask[cls->level]) != LevelMask[cls->level])
        checkAt(self, cls, cls->level);
    // The id comes back whatever checkAt gave, so a caller that needs a field must test it, as
    // detailref does with the connector.
    return self->id;
}

OO_METHOD_ROUTINE(fetchDb)
{
    // The level of -1 makes checkAt read again the levels above Object, loaded or not; the Object
    // level itself is left as it is.
    checkAt(self, OOpclass(self->class_id), -1);
    return self->id;
}

// Returns the id read, or 0 on failure. The row goes into local buffers first, and the record's
// fields are set only after the statement's result has been checked and the strings copied.
int32_t fetchAt0(OO_OBJECT *record)
{
    if (record == nullptr || !fe::run_time_loaded())
        return 0;
    const int32_t id = record->id;
    int32_t row_id = 0, class_id = 0, env = 0, is_current = 0;
    char name[OO_NAME_SIZE + 1], owner[OO_NAME_SIZE + 1], remark[OO_SHORT_REMARK_SIZE + 1];
    char created[OO_DATE_SIZE + 1], altered[OO_DATE_SIZE + 1];
    run_repeat(kObjectRow,
               {{"select object_id, object_class, object_name, object_owner, object_env, is_current, "
                 "short_remark, create_date, alter_date from zr_objects where object_id=",
                 integer_value(id)}},
               Ending::singleton);
    const bool row = ZRnextget() != 0;
    if (row) {
        // The values are taken in the order of the select list, so the two must be changed
        // together.
        get_integer(row_id);
        get_integer(class_id);
        get_text(name, OO_NAME_SIZE);
        get_text(owner, OO_NAME_SIZE);
        get_integer(env);
        get_integer(is_current);
        get_text(remark, OO_SHORT_REMARK_SIZE);
        get_text(created, OO_DATE_SIZE);
        get_text(altered, OO_DATE_SIZE);
    }
    // The flush comes before the inquiry because an error such as a second row for the singleton
    // may show only when the rest of the result is read.
    ZRsqFlush(nullptr, 0);
    const int32_t error = FEinqerr();
    if (error == static_cast<int32_t>(E_LQ006A_SECOND_ROW) || error == ZR_GE_COLUMN_COUNT) {
        tooMany(kObjects, id_text(id).c_str());
        return 0;
    }
    if (error != 0)
        return 0;
    // Also keeps the text buffers from being used when no row has filled them.
    if (!row || FEinqrows() == 0) {
        err(E_OO0042_NOT_FOUND);
        return 0;
    }
    // The short remark is left out and so keeps its case.
    for (char *text : {name, owner, created, altered})
        CVlower(text);
    // All five copies are made before a field is assigned, so running out of memory leaves the old
    // strings in place. The order here, owner first and then name, must match the indexes used
    // below.
    char *copies[5] = {zrooStrAlloc(record, owner), zrooStrAlloc(record, name), zrooStrAlloc(record, remark),
                       zrooStrAlloc(record, created), zrooStrAlloc(record, altered)};
    for (char *copy : copies)
        if (copy == nullptr) {
            err(E_OO0015_NO_STRING_MEMORY);
            return 0;
        }
    record->id = row_id;
    record->class_id = class_id;
    record->env = env;
    record->is_current = is_current;
    record->owner = copies[0];
    record->name = copies[1];
    record->short_remark = copies[2];
    record->create_date = copies[3];
    record->alter_date = copies[4];
    record->flags |= OO_ROW | OO_PERSISTENT;
    return record->id;
}

// old_size must not be more than the old record really occupies, as that many bytes are read from
// it. Growing from 72 to 120 copies 72 bytes and pads the other 48 with 0, which
// mark_references_unfetched later relies on.
int32_t OOextend(OO_OBJECT *record, uint32_t old_size, uint32_t new_size)
{
    if (record == nullptr)
        return 0;
    int32_t status = 0;
    void *grown = ZRMEreqmem(0, new_size, 0, &status);
    if (grown == nullptr) {
        err(E_OO001A_NO_EXTEND_MEMORY, &status);
        return 0;
    }
    const uint32_t kept = old_size < new_size ? old_size : new_size;
    ZRMEmove(static_cast<int32_t>(kept), record, 0, static_cast<int32_t>(new_size), grown);
    auto *extended = static_cast<OO_OBJECT *>(grown);
    // Enters the new record under its id, so later lookups find it instead of the old one;
    // pointers to the old record must no longer be used.
    OOhash(extended->id, extended);
    return extended->id;
}

// Gives the collection id held in the reference field at a logical offset, loading the class's own
// level first if need be. A 0 means no such field, an empty one or one not fetched; the reference
// argument serves only the message.
int32_t OOcheckRef(OO_OBJECT *record, int32_t reference, int32_t offset)
{
    if (record == nullptr)
        return 0;
    OO_CLASS *cls = OOpclass(record->class_id);
    if (cls == nullptr)
        return 0;
    if (!level_loaded(*record, cls->level))
        send_self(record, _fetch, record->class_id);
    const FieldTable *table = field_table(cls);
    const Field *f = table != nullptr ? field_at(*table, offset) : nullptr;
    if (f == nullptr || f->kind != FieldKind::reference)
        return 0;
    const int32_t held = field<int32_t>(record, *f);
    if (held == -1) {
        err(E_OO0044_REFERENCE_NOT_FETCHED, &reference);
        return 0;
    }
    return held;
}

// Reads the details twice, first to size the collection and then to fill it. The collection's id
// is returned and not stored in the record, which is left to the caller.
int32_t fetchRef(OO_OBJECT *record, int32_t reference)
{
    DetailSource source;
    if (record == nullptr || !detail_source(reference, source) || !fe::run_time_loaded())
        return 0;
    const int32_t master_id = record->id;
    const std::string master_text = std::string(name_of(record)) + " (" + std::to_string(master_id) + ")";
    const bool dral = ZRUIdml() == UI_DML_DRAL;
    int32_t count = 0;
    if (dral)
        read_details_dral(source, master_id, 0, 0, master_text, count);
    else if (read_details_sql(source, master_id, 0, 0, master_text, count) != 0)
        count = -1;
    if (count < 0 || zrooInqResult("Retrieve", source.table.c_str()) != 0)
        return 0;
    const auto collection_id =
        static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, count));
    // No details still gives an empty collection with an id of its own, which tells this case from
    // the 0 of a failure.
    if (collection_id == 0 || count == 0)
        return collection_id;
    int32_t rows = 0;
    int32_t error = 0;
    if (dral)
        read_details_dral(source, master_id, collection_id, count, master_text, rows);
    else
        error = read_details_sql(source, master_id, collection_id, count, master_text, rows);
    if (error != 0 || rows > count || zrooInqResult("Retrieve", source.table.c_str()) != 0)
        return 0;
    // Fewer ids than counted, for instance when a detail was deleted between the two reads, would
    // leave places unfilled, so the collection is not handed out.
    if (rows < count) {
        err(E_OO0042_NOT_FOUND);
        return 0;
    }
    return collection_id;
}

// Finds the reference whose field lies at a logical offset, looking in the class first and then up
// its super classes; 0 when none matches. Inherited references are found because a class's offsets
// continue from its super class's memsize.
int32_t masterOff(int32_t class_id, int32_t offset)
{
    for (int steps = 0; class_id != OO_NIL && steps < kLongestChain; ++steps) {
        const OO_CLASS *cls = OOpclass(class_id);
        if (cls == nullptr)
            return 0;
        for (const intptr_t element : elements(cls->masterRefs)) {
            const OO_REFERENCE *reference = as_reference(OOp(static_cast<int32_t>(element)));
            if (reference != nullptr && reference->moffset == offset)
                return reference->header.id;
        }
        class_id = cls->super;
    }
    return 0;
}

// Finds the reference in a collection whose connector is the given attribute, by exact name; the
// first match wins and 0 means none.
int32_t detailref(int32_t collection_id, const OO_ATTRIBUTE *attribute)
{
    if (attribute == nullptr || attribute->name == nullptr)
        return 0;
    for (const intptr_t element : elements(collection_id)) {
        const auto id = static_cast<int32_t>(element);
        // The connector belongs to the Reference level, which may not be loaded yet. The record is
        // looked up after the send, since loading can give it a new address.
        send(id, _fetchAll);
        const OO_REFERENCE *reference = as_reference(OOp(id));
        if (reference != nullptr && reference->connector != nullptr &&
            reference->connector[0] == attribute->name[0] && std::strcmp(reference->connector, attribute->name) == 0)
            return id;
    }
    return 0;
}

}  // extern "C"
