// Writing objects back to the catalogs, one class level at a time: each
// level's attributes go to its class's table through the statement
// builders, by UPDATE when the object's row exists and by INSERT
// otherwise; the Object level goes to zr_objects by the repeat queries
// "memory2" and "memory3", its long remark to zr_longremarks ("memory6").
// A temporary object takes a permanent id before its first statement.
// Each write holds the catalog-write privilege for its statements only.
// Also the DRAL status rows of methods whose calls are logged.
#include <cstring>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "fe_catalog.h"

namespace {

using namespace fe::objects;

constexpr RepeatQuery kUpdateObject{"memory2", 28402, 15322};
constexpr RepeatQuery kInsertObject{"memory3", 28403, 1049};
constexpr RepeatQuery kInsertRemark{"memory6", 28406, 31662};
// Serves only to name the table in error reports; the statements spell it out themselves.
constexpr const char *kObjects = "zr_objects";
constexpr const char *kDateNow = "now";

// The record's text field cut to `limit` characters: the record keeps a
// cut copy, so that what it holds is what is stored.
void cut_field(OO_OBJECT *record, char *&text, std::size_t limit)
{
    // The text is a reference to the record's own field, so the assignment below redirects the
    // record. A null text, or one of exactly `limit` characters, is left alone.
    if (text == nullptr || std::strlen(text) <= limit)
        return;
    const std::string kept(text, limit);
    // When no copy can be had, the field keeps its longer text and the caller is not told.
    if (char *copy = zrooStrAlloc(record, kept.c_str()))
        text = copy;
}

// A permanent id for a record that has a temporary one; false when none
// can be had or entered.
bool make_permanent(OO_OBJECT *record)
{
    // OO_NEW_TEMPORARY is tested by itself, beside the range that OOisTempId covers.
    if (record->id != OO_NEW_TEMPORARY && OOisTempId(record->id) == 0)
        return true;
    const int32_t id = ZROOnewId();
    // The new id is entered before the old slot is given up, so a failure here leaves the record
    // reachable under its old id.
    if (id == 0 || OOhash(id, record) == 0)
        return false;
    // The slot has to be released while record->id still holds the old number.
    release_slot(record->id, record);
    record->id = id;
    return true;
}

// The values of one level's statement.
struct LevelWrite {
    // With a row the text reads "a = ?, s = ?, w = ?, id = ?" for Part, without one "a, s, w, id".
    // The values stand in the same order, the key last.
    std::string columns;
    // The entries point into the record instead of holding copies, so the record must stay alive
    // and unchanged until the statement has run.
    std::vector<DB_DATA_VALUE> values;
    // Stays null when the level has no long remark; otherwise it is the field to be written to its
    // own table after the row.
    const Field *long_remark = nullptr;
};

// Collects the level's columns and values: false after E_OO0016,
// E_OO0054, or E_UI0041 for a column that is no name.
bool prepare_write(OO_OBJECT *record, const OO_CLASS &cls, const FieldTable &table, bool row, LevelWrite &write)
{
    // An unknown datatype is reported here, but does not by itself make the function return false.
    for (const OO_ATTRIBUTE *attribute : attributes_of(cls)) {
        FieldKind kind{};
        if (!kind_of_datatype(attribute->datatype, kind))
            err(E_OO0017_WRITE_DATATYPE, &attribute->datatype);
    }
    static const char empty[] = "";
    // The table also describes inherited fields, which belong to other classes' tables and are
    // left out. Fields without an attribute have no column to go to.
    for (const Field &f : table.fields) {
        if (f.level != cls.level || f.attribute == nullptr || f.kind == FieldKind::routine)
            continue;
        // The long remark goes to a different table, so it gets no column here. One record can
        // store only one, hence the refusal of a second.
        if (f.attribute->datatype == OO_DT_LONG_REMARK) {
            if (write.long_remark != nullptr) {
                err(E_OO0016_TWO_LONG_REMARKS, name_of(&cls.header));
                return false;
            }
            write.long_remark = &f;
            continue;
        }
        // A name becomes part of the statement's text, whereas data travels through the value
        // list, so each column name has to pass sql_name first.
        std::string column;
        if (!sql_name(f.attribute->name, column))
            return false;
        write.columns += column;
        // Every column ends in a separator, which is right because the key is appended after the
        // loop.
        write.columns += row ? " = ?, " : ", ";
        switch (f.kind) {
        case FieldKind::string: {
            char *text = field<char *>(record, f);
            // A null string is stored as an empty one of length 0; the record's field itself stays
            // null.
            char *data = text != nullptr ? text : const_cast<char *>(empty);
            write.values.push_back({data, static_cast<int32_t>(std::strlen(data)), DB_CHA_TYPE, 0});
            break;
        }
        case FieldKind::real:
            write.values.push_back({&field<double>(record, f), sizeof(double), DB_FLT_TYPE, 0});
            break;
        default:
            write.values.push_back({&field<int32_t>(record, f), sizeof(int32_t), DB_INT_TYPE, 0});
            break;
        }
    }
    // The 1 is for the key, which is added further down: a class of 301 columns needs 302 values.
    // The count in the message leaves the key out.
    if (write.values.size() + 1 > UI_MAX_CATALOG_VALUES) {
        const auto count = static_cast<int32_t>(write.values.size());
        err(E_OO0054_TOO_MANY_ATTRIBUTES, name_of(&cls.header), &count);
        return false;
    }
    std::string key;
    if (!sql_name(cls.surrogate, key))
        return false;
    write.columns += key;
    if (row)
        write.columns += " = ?";
    write.values.push_back({&record->id, sizeof(int32_t), DB_INT_TYPE, 0});
    return true;
}

// The outcome of a builder's statement: 0, or its error (a refused name
// was reported by the builder; any other is reported here).
int32_t built(int32_t result, const char *operation, const char *table)
{
    // A refused name is returned at once, because it has already been reported and a second report
    // would follow otherwise.
    if (result == E_UI0041_BAD_NAME)
        return result;
    if (const int32_t error = zrooInqResult(operation, table); error != 0)
        return error;
    // The inquiry found no error, yet the builder gave one, so it is reported here under the
    // builder's own number.
    if (result != 0) {
        int32_t number = result;
        err(E_OO0018_STATEMENT_FAILED, operation, table, &number);
    }
    return result;
}

// Writes the level of `cls`; the id, or 0.
intptr_t write_level(OO_OBJECT *record, OO_CLASS &cls)
{
    const FieldTable *table = field_table(&cls);
    if (table == nullptr)
        return 0;
    // The flag alone chooses between the two statements; unlike flushAt0, this function does not
    // turn to an insert when an update fails.
    const bool row = (record->flags & OO_ROW) != 0;
    LevelWrite write;
    if (!prepare_write(record, cls, *table, row, write))
        return 0;
    std::string table_name, key;
    if (!sql_name(cls.table, table_name) || !sql_name(cls.surrogate, key))
        return 0;
    // Taken after prepare_write, so it includes the key.
    const auto count = static_cast<int32_t>(write.values.size());
    int32_t result = 0;
    if (row) {
        // The key is also among the values set, where it only receives its own number again; this
        // clause is what picks the row.
        const std::string where = key + " = " + std::to_string(record->id);
        result = built(ZRUIupdate(table_name.c_str(), write.columns.c_str(), write.values.data(), where.c_str(), count),
                       "Update", table_name.c_str());
    } else {
        // The replacement makes the remark non-null, so a new object gets a remark row below. An
        // update with a null remark leaves the stored one as it is.
        if (write.long_remark != nullptr && field<char *>(record, *write.long_remark) == nullptr)
            field<char *>(record, *write.long_remark) = zrUGempty;
        result = built(ZRUIinsert(table_name.c_str(), write.columns.c_str(), write.values.data(), count), "Insert",
                       table_name.c_str());
    }
    if (result != 0)
        return 0;
    // Set before the remark is written: if that fails the result is 0, but the record still knows
    // that its row exists.
    record->flags |= OO_ROW;
    if (write.long_remark != nullptr) {
        char *&remark = field<char *>(record, *write.long_remark);
        if (remark != nullptr) {
            cut_field(record, remark, OO_LONG_REMARK_SIZE);
            return OOwr_seqText(record->id, remark, _zr_longremarks, _long_remark);
        }
    }
    return record->id;
}

}  // namespace

extern "C" {

// "flush": a1 the class whose level is written.
OO_METHOD_ROUTINE(flushAt)
{
    OO_CLASS *cls = OOpclass(static_cast<int32_t>(a1));
    if (cls == nullptr)
        return 0;
    // Nothing to write counts as success, so the id is returned; 0 is kept for failure.
    if ((self->flags & OO_PERSISTENT) == 0 || elements(cls->attributes).empty())
        return self->id;
    if (!make_permanent(self))
        return 0;
    if (!fe::run_time_loaded())
        return 0;
    // The privilege is held until the function returns and so covers either branch below.
    const fe::catalog::CatalogWriteScope writing;
    // Object's level has fixed statements and a fallback of its own, so it does not go through the
    // general builder.
    if (cls->header.id == OO_OBJECT_CLASS)
        return flushAt0(self);
    return write_level(self, *cls);
}

// Calls the routine directly, without a method lookup, and writes Object's level alone.
OO_METHOD_ROUTINE(flush0) { return call(flushAt, self, words(OO_OBJECT_CLASS)); }

OO_METHOD_ROUTINE(ZRflushAll)
{
    if (self == nullptr)
        return 0;
    if ((self->flags & OO_PERSISTENT) == 0)
        return self->id;
    // Every level has to make the same choice between update and insert. The first level written
    // sets OO_ROW, and without this saved copy the next level of a new object would try to update
    // a row it does not have.
    const uint32_t row = self->flags & OO_ROW;
    OO_CLASS *cls = OOpclass(self->class_id);
    // The walk goes from the object's own class up through its super classes, for an Assembly
    // 9002, 9001 and 1. The bound ends it even if the classes form a ring.
    for (int steps = 0; cls != nullptr && steps < kLongestChain; ++steps) {
        if (level_loaded(*self, cls->level)) {
            // Sent as a message, so a class may supply its own way of writing. The class id tells
            // the receiver which level is meant.
            const intptr_t written = send_self(self, zr_flush, cls->header.id);
            self->flags = (self->flags & ~OO_ROW) | row;
            // Levels already written stay written; the walk stops and the row flag is back at its
            // earlier value.
            if (written == 0)
                return 0;
        }
        if (cls->super == OO_NIL)
            break;
        cls = OOpclass(cls->super);
    }
    // Only now has the walk ended without a failed level, so the flag may stay set.
    self->flags |= OO_ROW;
    return self->id;
}

int32_t flushAt0(OO_OBJECT *record)
{
    if (record == nullptr || !fe::run_time_loaded())
        return 0;
    const fe::catalog::CatalogWriteScope writing;
    cut_field(record, record->short_remark, OO_SHORT_REMARK_SIZE);
    const char *user = ZRUIdbdata()->ui_user_folded;
    // Stays false when there is no row, when the update fails and when it touches nothing; each of
    // these leads to the insert.
    bool written = false;
    if ((record->flags & OO_ROW) != 0) {
        run_repeat(kUpdateObject,
                   {{"update zr_objects set object_name=", string_value(record->name)},
                    {", object_class=", integer_value(record->class_id)},
                    {", short_remark=", string_value(record->short_remark)},
                    {", alter_date=", string_value(record->alter_date)},
                    {", last_altered_by=", string_value(user)},
                    {", alter_count=alter_count +1 where object_id=", integer_value(record->id)}},
                   Ending::no_rows);
        // The row count is asked for only after the update is known to have succeeded.
        written = zrooInqResult("Update", kObjects) == 0 && FEinqrows() != 0;
    }
    if (!written) {
        // Each piece is text followed by its value, and the last one only closes the list. A new
        // row starts with alter_count 0, which the update raises by one each time.
        run_repeat(kInsertObject,
                   {{"insert into zr_objects(object_id, object_class, object_name, object_env, object_owner, "
                     "is_current, short_remark, object_language, create_date, alter_date, alter_count, "
                     "last_altered_by)values(",
                     integer_value(record->id)},
                    {", ", integer_value(record->class_id)},
                    {", ", string_value(record->name)},
                    {", ", integer_value(record->env)},
                    {", ", string_value(record->owner)},
                    {", ", integer_value(record->is_current)},
                    {", ", string_value(record->short_remark)},
                    {", 0, ", string_value(record->create_date)},
                    {", ", string_value(record->alter_date)},
                    {", 0, ", string_value(user)},
                    {")"}},
                   Ending::no_rows);
        if (zrooInqResult("Insert", kObjects) != 0)
            return 0;
    }
    record->flags |= OO_ROW;
    // A null remark leaves whatever is stored for this object untouched.
    if (record->long_remark != nullptr) {
        cut_field(record, record->long_remark, OO_LONG_REMARK_SIZE);
        return OOwr_seqText(record->id, record->long_remark, _zr_longremarks, _long_remark);
    }
    return record->id;
}

int32_t OOwr_seqText(int32_t id, const char *text, const char *table, const char *column)
{
    (void)column;   // the remark's column is long_remark
    // Remarks are tied to their object by id alone, so a row under a temporary number would lose
    // its object once the permanent id is given.
    if (OOisTempId(id) != 0) {
        err(E_OO001D_TEMPORARY_REMARK, &id);
        return 0;
    }
    if (text == nullptr)
        return id;
    if (!fe::run_time_loaded())
        return 0;
    // The name given by the caller is used in error reports only; both statements go to
    // zr_longremarks.
    const char *named = table != nullptr ? table : _zr_longremarks;
    // strnlen stops at the limit, so a longer text is cut without being read to its end, and the
    // caller's string is not changed.
    const std::string kept(text, strnlen(text, OO_LONG_REMARK_SIZE));
    const fe::catalog::CatalogWriteScope writing;
    // Replacing is done by deleting all the object's remark rows and inserting one with sequence
    // 0. If the delete fails nothing is inserted.
    run_sql({{"delete from zr_longremarks where object_id=", integer_value(id)}}, Ending::no_rows);
    if (zrooInqResult("Delete", named) != 0)
        return 0;
    run_repeat(kInsertRemark,
               {{"insert into zr_longremarks(object_id, remark_sequence, long_remark, remark_language)values(",
                 integer_value(id)},
                {", 0, ", string_value(kept.c_str())},
                {", 0)"}},
               Ending::no_rows);
    return zrooInqResult("Append", named) != 0 ? 0 : id;
}

// The result runs the other way from the writers above: 0 means no error, or that nothing was done
// for want of a record, a method or the run time, and any other value is the error of the replace.
int32_t putstatus(OO_OBJECT *record, OO_METHOD *method)
{
    if (record == nullptr || method == nullptr || !fe::run_time_loaded())
        return 0;
    const fe::catalog::CatalogWriteScope writing;
    // The current row has to be copied to the history first, because the replace below overwrites
    // it.
    run_dral({{"append _zrhiststat(_zrcurstat.all)where _zrcurstat.id=", integer_value(record->id)}},
             Ending::no_rows);
    // Asked for its report only; the replace runs whatever the outcome.
    zrooInqResult("Append", "zrhiststat");
    // The user stored is the record's owner and the remark is the method's name. The revision is
    // raised in the statement itself, from the value in the row.
    run_dral({{"replace _zrcurstat(user=", string_value(record->owner)},
              {", method=", integer_value(method->header.id)},
              {", date=date(", string_value(kDateNow)},
              {"), revision=_zrcurstat.revision+1, remarks=", string_value(method->header.name)},
              {")where _zrcurstat.id=", integer_value(record->id)}},
             Ending::no_rows);
    return zrooInqResult("Replace", "zrcurstat");
}

}  // extern "C"
