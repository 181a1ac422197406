// What the units of the object system share: the kernel's class ids, the
// typed views of records, the twelve-word calls of method routines and
// sends, level bits, collections as their element arrays, each class's
// field table, and the error reports. Private to libformsrt.
#ifndef FRONT_CATALOG_OBJECTS_OBJECTS_H
#define FRONT_CATALOG_OBJECTS_OBJECTS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "fe_objects.h"

// Defines a method routine with the one signature: the receiver `self`
// and the words a1 to a12, each of which the routine may leave unused.
#define OO_METHOD_ROUTINE(name)                                                                     \
    intptr_t name([[maybe_unused]] OO_OBJECT *self, [[maybe_unused]] intptr_t a1,                  \
                  [[maybe_unused]] intptr_t a2, [[maybe_unused]] intptr_t a3,                      \
                  [[maybe_unused]] intptr_t a4, [[maybe_unused]] intptr_t a5,                      \
                  [[maybe_unused]] intptr_t a6, [[maybe_unused]] intptr_t a7,                      \
                  [[maybe_unused]] intptr_t a8, [[maybe_unused]] intptr_t a9,                      \
                  [[maybe_unused]] intptr_t a10, [[maybe_unused]] intptr_t a11,                    \
                  [[maybe_unused]] intptr_t a12)

namespace fe::objects {

// ---- Records --------------------------------------------------------------

inline constexpr int32_t kLowestStaticId = -48;   // list records below it would be temporary ids

inline bool is_class(const OO_OBJECT *record) { return record != nullptr && record->class_id == OO_CLASS_CLASS; }

// The typed views of a record; null unless it is of that kind.
OO_CLASS *as_class(OO_OBJECT *record);
OO_METHOD *as_method(OO_OBJECT *record);
OO_REFERENCE *as_reference(OO_OBJECT *record);
OO_COLLECTION *as_collection(OO_OBJECT *record);
inline OO_OBJECT *object_of(OO_CLASS *cls) { return cls != nullptr ? &cls->header : nullptr; }

// The class record the record's messages go to: the record itself for a
// class object, else its class; null when it cannot be had.
OO_CLASS *receiver_class(OO_OBJECT *record);

// Makes the slot of `id` a forgotten one when it holds `record` (a record
// that has taken another id).
void release_slot(int32_t id, const OO_OBJECT *record);

// The method of `selector` from the class up (class messages see only
// class methods, then fall back to Object's instance methods); 0 for none.
int32_t find_method(int32_t class_id, const char *selector, bool class_message);

// The receiver's record with every level loaded ("fetchAll"); null when
// it cannot be had.
OO_OBJECT *fully_loaded(OO_OBJECT *self);

// The routine of a method: from the program's procedure table by the
// method's id, else from the system's routines by its procedure name;
// null when neither has it.
OO_PROC resolve_procedure(int32_t method_id, const OO_METHOD &method);
// The system's method routine of that name; null for none.
OO_PROC procedure_named(const char *name);

// Whether `class_id` is `ancestor` or one of its subclasses.
bool kind_of(int32_t class_id, int32_t ancestor);

// Super classes are followed at most this far: a chain longer than the
// levels a record can hold is a damaged catalog.
inline constexpr int kLongestChain = OO_MAX_LEVEL + 2;

// ---- Words ----------------------------------------------------------------

template <class T>
intptr_t word(T value)
{
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return reinterpret_cast<intptr_t>(value);
    else
        return static_cast<intptr_t>(value);
}

template <class T>
T *pointer(intptr_t value)
{
    return reinterpret_cast<T *>(value);
}

// The twelve words of a call from up to twelve values, the rest 0.
struct Words {
    intptr_t w[12] = {};
};
template <class... Values>
Words words(Values... values)
{
    static_assert(sizeof...(Values) <= 12);
    return Words{{word(values)...}};
}

inline intptr_t call(OO_PROC procedure, OO_OBJECT *self, const Words &a)
{
    return procedure(self, a.w[0], a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6], a.w[7], a.w[8],
                     a.w[9], a.w[10], a.w[11]);
}

template <class... Values>
intptr_t send(int32_t id, const char *selector, Values... values)
{
    const Words a = words(values...);
    return OOsnd(id, selector, a.w[0], a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6], a.w[7],
                 a.w[8], a.w[9], a.w[10], a.w[11]);
}

template <class... Values>
intptr_t send_self(OO_OBJECT *record, const char *selector, Values... values)
{
    const Words a = words(values...);
    return OOsndSelf(record, selector, a.w[0], a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6], a.w[7],
                     a.w[8], a.w[9], a.w[10], a.w[11]);
}

template <class... Values>
intptr_t send_super(OO_OBJECT *record, const char *selector, Values... values)
{
    const Words a = words(values...);
    return OOsndSuper(record, selector, a.w[0], a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6], a.w[7],
                      a.w[8], a.w[9], a.w[10], a.w[11]);
}

template <class... Values>
intptr_t send_at(OO_CLASS *cls, OO_OBJECT *record, const char *selector, Values... values)
{
    const Words a = words(values...);
    return OOsndAt(cls, record, selector, a.w[0], a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6],
                   a.w[7], a.w[8], a.w[9], a.w[10], a.w[11]);
}

// ---- Levels and flags ------------------------------------------------------

inline uint32_t level_bit(int32_t level) { return level >= 0 && level <= OO_MAX_LEVEL ? 1u << level : 0u; }
inline bool level_loaded(const OO_OBJECT &record, int32_t level) { return (record.flags & level_bit(level)) != 0; }
// Every level of a class of `level` marked loaded.
void set_levels(OO_OBJECT &record, int32_t level);
inline FE_TAG tag_of(const OO_OBJECT &record) { return static_cast<FE_TAG>(record.flags >> OO_TAG_SHIFT); }

// ---- Collections -------------------------------------------------------------

// The collection of `id`: null for 0, for -1 (not fetched) and for an id
// that is not a loadable collection.
OO_COLLECTION *collection(int32_t id);
// Its elements (none for a null collection).
std::span<intptr_t> elements(OO_COLLECTION *collection);
inline std::span<intptr_t> elements(int32_t id) { return elements(collection(id)); }
// The attribute entries of a class's own level, in list order.
std::vector<const OO_ATTRIBUTE *> attributes_of(const OO_CLASS &cls);

// ---- Field tables -------------------------------------------------------------

enum class FieldKind : uint8_t {
    integer,     // a 32-bit integer attribute
    real,        // an 8-byte float attribute
    string,      // a string pointer (dates, char, c, text, long remarks)
    routine,     // a routine address, never in a catalog
    reference,   // a master-reference field: a collection id
};

// One field of a record: its logical offset as catalogs and references
// give it, its real offset in the record, and the attribute it holds
// (null for a master-reference field).
struct Field {
    int32_t logical = 0;
    uint32_t offset = 0;
    FieldKind kind = FieldKind::integer;
    const OO_ATTRIBUTE *attribute = nullptr;
    int32_t level = 0;   // the level of the class whose field it is
};

// The fields of a class's instances, its super classes' first, and the
// real and logical sizes of an instance (the elements of a class with an
// array not counted).
struct FieldTable {
    std::vector<Field> fields;
    uint32_t size = 0;
    int32_t logical_size = 0;
};

// The class's table, built on first use (and again when its attribute or
// master-reference lists have changed); null for a class whose chain
// cannot be loaded.
const FieldTable *field_table(OO_CLASS *cls);
// The field at a logical offset; null when the table has none.
const Field *field_at(const FieldTable &table, int32_t logical);
// The real instance size of a class; 0 when its table cannot be built.
uint32_t real_size(OO_CLASS *cls);
// The datatype's kind; false for a datatype no field holds.
bool kind_of_datatype(int32_t datatype, FieldKind &kind);

template <class T>
T &field(OO_OBJECT *record, const Field &f)
{
    return *reinterpret_cast<T *>(reinterpret_cast<unsigned char *>(record) + f.offset);
}

// ---- Names from the catalogs --------------------------------------------------------

// A table, key or column name of a class record as statement text: a
// name as the builders take it (regular, or delimited in double quotes),
// or a keyword, such as the column "table", in double quotes. False after
// E_UI0041 for any other text; nothing may then be sent.
bool sql_name(const char *name, std::string &out);

// ---- Reports ---------------------------------------------------------------------

// Reports `message` (severity 0) with up to six argument pointers.
void err(int32_t message, const void *a1 = nullptr, const void *a2 = nullptr, const void *a3 = nullptr,
         const void *a4 = nullptr, const void *a5 = nullptr, const void *a6 = nullptr);
// The name of a record, for messages ("" for none).
const char *name_of(const OO_OBJECT *record);

// Forgets the rest of the block of permanent ids, whose reservation in
// zr_id a rollback undid; the next id reserves a new block.
void discard_id_block();

}  // namespace fe::objects

#endif
