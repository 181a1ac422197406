/* Shared pieces of the security catalog library: the catalog's class and
 * attribute names, reading and writing catalog instances through the
 * object database's core, collections, the current user and the test
 * seams' state. Everything here runs on the calling thread's control
 * block. */
#ifndef ODB_SECURITY_SECURITY_H
#define ODB_SECURITY_SECURITY_H

#include <odb_security.h>

#include <odb/objmgr.h>
#include <odb/odbcore.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sc {

inline constexpr const char *security_family = "securityCF";
inline constexpr const char *system_family = "systemCF";
inline constexpr const char *set_class = "Set";   // the set objects that hold collections

inline constexpr ODB_OID null_oid{0, ODB_NULL_OID_CLASS, 0};

ODB_CB *cb();
bool is_null(const ODB_OID &oid);
/* Equal by area, class and instance. */
bool same(const ODB_OID &a, const ODB_OID &b);
ODB_OID with_area(ODB_OID oid, uint16_t area);

/* Records an internal error of `routine` at `line` and returns status
 * (SC_INTERNAL when status is 0). */
int32_t internal(int32_t status, const char *routine, int line);

/* A stored value: its flag and bytes (text with its zero, 4-byte integer,
 * 1-byte boolean, 8-byte identifier). */
struct Value {
    uint8_t flag = ODB_XDE_NIL;
    std::vector<uint8_t> bytes;
};
Value text_value(const std::string &text);
Value integer_value(int32_t value);
Value boolean_value(bool value);
Value reference_value(const ODB_OID &oid);   // the null identifier stays a reference
Value nil_value();

/* The catalog class of that name in "securityCF". */
int32_t catalog_class(const char *name, const ODB_CLASS **cls);
/* The name of the class of an instance ("" when unknown). */
std::string class_name_of(const ODB_OID &oid);

/* Reads one attribute of an instance. The optional is empty when the value
 * is NIL or not set. A missing instance or attribute is a status. */
int32_t get_text(const ODB_OID &oid, const char *attribute, std::optional<std::string> &out);
int32_t get_integer(const ODB_OID &oid, const char *attribute, std::optional<int32_t> &out);
int32_t get_boolean(const ODB_OID &oid, const char *attribute, std::optional<bool> &out);
int32_t get_reference(const ODB_OID &oid, const char *attribute, std::optional<ODB_OID> &out);
/* Whether the instance's class has the attribute. */
bool has_attribute(const ODB_OID &oid, const char *attribute);
/* Replaces one attribute of an instance. */
int32_t set_value(const ODB_OID &oid, const char *attribute, const Value &value);

/* A new instance of a catalog class with the given attributes; every other
 * attribute NIL, each collection an empty set, the own number set. */
int32_t create(const char *cls, const std::vector<std::pair<const char *, Value>> &values, ODB_OID *oid);
/* Deletes an instance with the set objects of its collections. */
int32_t destroy(const ODB_OID &oid);

/* Collections. Adding a member that is there, and removing one that is
 * not, are accepted. */
int32_t members(const ODB_OID &oid, const char *attribute, std::vector<ODB_OID> &out);
int32_t add_member(const ODB_OID &oid, const char *attribute, const ODB_OID &element);
int32_t remove_member(const ODB_OID &oid, const char *attribute, const ODB_OID &element);
int32_t clear_collection(const ODB_OID &oid, const char *attribute);

/* Every instance of a catalog class; visit returns false to stop. */
int32_t scan(const char *cls, const std::function<bool(const ODB_OID &)> &visit);
/* The first instance of a class whose `name` is name: 0 with the
 * identifier, 1 when there is none (oid the null identifier), or a status. */
int32_t find_named(const char *cls, const char *name, ODB_OID *oid);

/* An operation of a name and type: 0 with the identifier, 1 when none. */
int32_t find_operation(const char *name, int32_t type, ODB_OID *oid);

/* The resources of a class's super classes in its area, each once,
 * nearest first. */
int32_t super_resources(const ODB_OID &cls, std::vector<ODB_OID> &out);

/* A cleared block of area 0 under a label; SC_NO_MEMORY on failure. */
int32_t allocate(std::size_t bytes, const char *label, void **p);

/* Copies a text into area memory for the caller. */
int32_t copy_out(const std::string &text, char **out);

/* The current user and the DBA answer; the test seams' state. */
struct Seams {
    ODB_OID user = null_oid;
    int32_t dba = 0;
    void (*sleep)(uint32_t milliseconds) = nullptr;   // null: PCsleep
    unsigned long cost = 0;                            // 0: libcrypt's default
    WZ_LOGINCHECK login = nullptr;
    WZ_SSFCHECK ssf = nullptr;
};
Seams &seams();

/* The operation names of a characteristic (one or two). */
std::vector<std::string> characteristic_ops(const char *name, int32_t type, int32_t *status);

/* ELF hash (bytes as signed characters) and the class-table bucket. */
uint32_t hash_operation(const char *name);
int32_t hash_class(int32_t key1, int32_t key2);

}  // namespace sc

#endif
