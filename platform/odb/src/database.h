/* The stand-in object database's in-memory state, shared by the library's
 * units: families, classes and their schema, objects with their stored
 * slots and elements, the session and transaction with the snapshot, the
 * settings tests make, and failure injection. */
#ifndef ODB_SRC_DATABASE_H
#define ODB_SRC_DATABASE_H

#include <odb/odbcore.h>
#include <odb/odbseed.h>
#include <odb/utillib.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace odb {

/* One stored slot, owning its bytes. */
struct Slot {
    uint8_t flag = ODB_XDE_STORED;
    std::vector<uint8_t> bytes;
};

struct Object {
    ODB_OID oid{};
    int32_t flags = 0;
    int32_t type = 0;
    std::vector<Slot> slots;
    std::vector<ODB_OID> elements;
    /* The slots as ODB_XDESLOTs pointing into `slots`; rebuilt on demand. */
    mutable std::vector<ODB_XDESLOT> view;
    const std::vector<ODB_XDESLOT> &slot_view() const;
};

struct SelectorEntry {
    ODB_SELECTOR selector{};
    std::vector<uint8_t> value;   // the bytes selector.sl_value points to
};

struct ClassEntry {
    ODB_CLASS record{};
    bool dropped = false;   // removed from the database; kept so that records stay put
};

/* The objects and instance counters, which a transaction's snapshot keeps. */
struct ObjectStore {
    std::map<uint64_t, Object> objects;
    std::map<uint32_t, uint32_t> next_instance;   // by class key
};

struct Database {
    std::deque<ODB_CFINFO> families;
    std::deque<ClassEntry> classes;
    std::map<uint64_t, std::map<int32_t, std::deque<SelectorEntry>>> set_info;
    std::map<uint64_t, std::vector<ODB_OID>> supers, subclasses, triggers;
    std::map<uint64_t, std::vector<ODB_OIDVALINFO>> oidvalinfo;
    ObjectStore store;

    bool session_active = false;
    std::optional<ObjectStore> snapshot;   // present while a transaction is active
    ODB_SESPARM last_parm{};
    std::map<std::string, int32_t> calls;   // uses of each routine, by name
};

Database &database();

uint64_t key_of(const ODB_OID &oid);
uint32_t class_key(const ODB_OID &oid);
ODB_OID class_oid(int32_t family, int32_t number);

ODB_CFINFO *family_by_name(const char *name);
ODB_CFINFO *family_by_number(int32_t number);
ClassEntry *class_by_oid(const ODB_OID &oid);
ClassEntry *class_by_name(const char *family, const char *name);
Object *object_by_oid(const ODB_OID &oid);

/* Copies `text` into a fixed field of `size` bytes; false when it does not
 * fit with its zero. */
bool copy_name(char *field, std::size_t size, const char *text);

/* Failure injection: the status the call `name` is to fail with now, or 0.
 * A raising failure unwinds to the recovery point instead, when one is
 * armed. */
int32_t injected(ODB_CB *cb, const char *name);
void clear_failures();

/* The unwind of a raised error: only odb_UtyRecover catches it. */
struct Raised {
    int32_t status;
};

/* Settings made by tests. */
struct Settings {
    int server_application = 0;
    int session_agent_failure = 0;
    std::optional<std::string> security_user;
    std::optional<std::string> vaultor_dir;
};
Settings &settings();

/* The utility library's records. */
std::vector<ODB_LOGENTRY> &log_entries();
int32_t &term_error_count();
void record(int32_t source, int32_t message, int32_t status, const char *routine,
            const std::vector<std::pair<int32_t, std::string>> &pairs);

/* Areas other than 0 and 1 closed, for a reset. */
void close_user_areas();

}  // namespace odb

#endif
