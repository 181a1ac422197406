/* Builders of the stand-in database for tests and the demo program. */
#include <odb/odbseed.h>

#include "database.h"

#include <cstring>

namespace {

// Fills the process-wide tables behind odb::database() and odb::settings() with families, classes,
// objects and metadata, and reads back the log. Order matters: a class needs its family, and an
// object, selector or link needs its class or owner. Adding a family also creates its ClassManager
// class, and adding a class stores an object in that manager, so the catalogue grows with the
// class table. Classes and links are written straight into the tables, while objects go through
// odb_OmsObNew.
constexpr int32_t class_manager_number = 1;
// Serves as buffer size, encoding length and slot length alike, so the three stay in step.
constexpr int32_t class_manager_text = 36;   // each of its two texts

// Callers test for null: odbseed_AddClass then skips the catalogue entry, while
// odbseed_AddClassManagerEntry refuses the call.
odb::ClassEntry *class_manager(const char *family)
{
    return odb::class_by_name(family, "ClassManager");
}

/* A new object of a class with copies of the slots. */
int32_t new_object(const ODB_OID &cls, const ODB_XDESLOT *slots, int32_t count, ODB_OID *oid)
{
    const ODB_CLASS *record = nullptr;
    ODB_CB *cb = omt_getodbcb();
    if (int32_t status = odb_OmsOpGet(cb, &cls, &record)) return status;
    // The new oid is made in a local, so the caller's *oid keeps its value when a call fails; a
    // null oid means the caller does not need it.
    ODB_OID made{};
    const int32_t status = odb_OmsObNew(cb, record, slots, count, &made);
    if (status == 0 && oid != nullptr) *oid = made;
    return status;
}

// Checks neither ranges nor duplicates; the callers must have done so. They use the returned
// pointer only to tell success from a refused name.
odb::ClassEntry *add_class_entry(const ODB_CFINFO &family, int32_t number, const char *name, int32_t flags,
                                 int32_t slots)
{
    odb::ClassEntry entry;
    entry.record.cl_oid = odb::class_oid(family.cf_number, number);
    // Copies the whole fixed-size field, so cf_name must be at least as large as cl_family.
    std::memcpy(entry.record.cl_family, family.cf_name, sizeof entry.record.cl_family);
    // The entry is still a local here, so a refused name leaves the class table as it was.
    if (!odb::copy_name(entry.record.cl_name, 33, name)) return nullptr;
    entry.record.cl_flags = flags;
    entry.record.cl_built = 1;
    entry.record.cl_realdef = 1;
    entry.record.cl_store = slots > 0 ? 1 : 0;
    entry.record.cl_slots = slots;
    odb::database().classes.push_back(entry);
    return &odb::database().classes.back();
}

}  // namespace

// Ends the life of what earlier calls handed out as pointers, such as class records and log
// entries; look them up again afterwards. Failures set for injection go too, so one test's
// failures do not reach the next.
extern "C" void odbseed_Reset(void)
{
    odb::database() = odb::Database{};
    odb::settings() = odb::Settings{};
    odb::clear_failures();
    odb::log_entries().clear();
    odb::term_error_count() = 0;
    odb::close_user_areas();
}

extern "C" int32_t odbseed_AddFamily(int32_t number, const char *name, int32_t kind, const char *obdir)
{
    // Numbers run from 0 to 0xFFFF, and neither the name nor the number may be in use.
    if (number < 0 || number > 0xFFFF || odb::family_by_name(name) != nullptr ||
        odb::family_by_number(number) != nullptr)
        return ODB_BAD_ARGUMENT;
    ODB_CFINFO family{};
    family.cf_number = number;
    // Family 7 gets the global number 1007, so the two numbers of a family differ and a mix-up
    // shows.
    family.cf_global = number + 1000;
    family.cf_mapped = 1;
    family.cf_kind = kind;
    if (!odb::copy_name(family.cf_name, 33, name) || !odb::copy_name(family.cf_infoname, 33, name) ||
        !odb::copy_name(family.cf_obdir, sizeof family.cf_obdir, obdir == nullptr ? "" : obdir))
        return ODB_BAD_ARGUMENT;
    odb::database().families.push_back(family);
    // Goes past odbseed_AddClass, so the manager gets no entry about itself. It takes class number
    // 1 of the family, and its 2 slots are the two texts that odbseed_AddClassManagerEntry stores.
    if (add_class_entry(odb::database().families.back(), class_manager_number, "ClassManager",
                        ODB_CL_DEFINED, 2) == nullptr)
        return ODB_BAD_ARGUMENT;
    return 0;
}

extern "C" int32_t odbseed_UnmapFamily(const char *name)
{
    ODB_CFINFO *family = odb::family_by_name(name);
    if (family == nullptr) return ODB_BAD_ARGUMENT;
    // The family stays in the table with its classes; the flag is what changes, and the number
    // conversions then answer ODB_CF_UNMAPPED.
    family->cf_mapped = 0;
    return 0;
}

extern "C" int32_t odbseed_AddClass(const char *family, int32_t number, const char *name, int32_t flags,
                                    int32_t slots)
{
    const ODB_CFINFO *owner = odb::family_by_name(family);
    // Unlike a family number, a class number may not be 0. The name has to be new within the
    // family and the number new for the family's number.
    if (owner == nullptr || number <= 0 || number > 0xFFFF || slots < 0 ||
        odb::class_by_name(family, name) != nullptr ||
        odb::class_by_oid(odb::class_oid(owner->cf_number, number)) != nullptr)
        return ODB_BAD_ARGUMENT;
    if (add_class_entry(*owner, number, name, flags, slots) == nullptr) return ODB_BAD_ARGUMENT;
    // A family whose manager was dropped still takes new classes, just without a catalogue entry.
    if (class_manager(family) == nullptr) return 0;
    // The first argument picks the manager to write to, the second is the family name stored as
    // text.
    return odbseed_AddClassManagerEntry(family, family, name, 0, 0);
}

extern "C" int32_t odbseed_SetClassComment(const ODB_OID *cls, const char *comment)
{
    odb::ClassEntry *entry = cls == nullptr ? nullptr : odb::class_by_oid(*cls);
    if (entry == nullptr || !odb::copy_name(entry->record.cl_comment, sizeof entry->record.cl_comment, comment))
        return ODB_BAD_ARGUMENT;
    return 0;
}

// The names are not looked up, so an entry may name a class or family that has no record.
extern "C" int32_t odbseed_AddClassManagerEntry(const char *family, const char *cfname, const char *clsname,
                                               int32_t flags, int32_t type)
{
    odb::ClassEntry *manager = class_manager(family);
    uint8_t texts[2][class_manager_text];
    if (manager == nullptr ||
        odbseed_EncodeFixedText(cfname, class_manager_text, texts[0], class_manager_text) < 0 ||
        odbseed_EncodeFixedText(clsname, class_manager_text, texts[1], class_manager_text) < 0)
        return ODB_BAD_ARGUMENT;
    // The slots point into the local texts; new_object copies them, so the buffers need not
    // outlive this call.
    const ODB_XDESLOT slots[2] = {{ODB_XDE_STORED, texts[0], class_manager_text},
                                  {ODB_XDE_STORED, texts[1], class_manager_text}};
    ODB_OID oid{};
    if (int32_t status = new_object(manager->record.cl_oid, slots, 2, &oid)) return status;
    // The object is created without flags and type, which is why they are set in a second step
    // through its oid.
    return odbseed_SetObjectRecord(&oid, flags, type);
}

extern "C" int32_t odbseed_DropClassManager(const char *family)
{
    auto &classes = odb::database().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (!it->dropped && std::strcmp(it->record.cl_family, family) == 0 && std::strcmp(it->record.cl_name, "ClassManager") == 0) {
            const uint32_t key = odb::class_key(it->record.cl_oid);
            // The manager's objects go with it: an object belongs to the class when the class key
            // of its own oid is the same.
            std::erase_if(odb::database().store.objects,
                          [&](const auto &object) { return odb::class_key(object.second.oid) == key; });
            // Marked rather than erased, so the record keeps its place in the table. The loop
            // skips marked entries, and a second drop of the same manager answers
            // ODB_BAD_ARGUMENT.
            it->dropped = true;
            return 0;
        }
    return ODB_BAD_ARGUMENT;
}

extern "C" int32_t odbseed_AddSelector(const ODB_OID *owner, int32_t list, const ODB_SELECTOR *selector)
{
    if (owner == nullptr || selector == nullptr || selector->sl_value.xs_length < 0) return ODB_BAD_ARGUMENT;
    // The owner may be a class, told by instance number 0, or an existing object.
    const bool is_class = owner->oid_inst == 0 && odb::class_by_oid(*owner) != nullptr;
    if (!is_class && odb::object_by_oid(*owner) == nullptr) return ODB_BAD_ARGUMENT;
    ODB_OID key = *owner;
    // The list is created at its first use, so the list number is not checked.
    auto &entries = odb::database().set_info[odb::key_of(key)][list];
    odb::SelectorEntry &entry = entries.emplace_back();
    entry.selector = *selector;
    if (selector->sl_value.xs_bytes != nullptr && selector->sl_value.xs_length > 0)
        entry.value.assign(selector->sl_value.xs_bytes, selector->sl_value.xs_bytes + selector->sl_value.xs_length);
    // The entry must point at its own copy of the bytes, since the caller's buffer may be gone
    // when the selector is read.
    entry.selector.sl_value.xs_bytes = entry.value.empty() ? nullptr : entry.value.data();
    // Taken from the copy, not from the caller: null bytes with a length of 5 are stored with
    // length 0.
    entry.selector.sl_value.xs_length = static_cast<int32_t>(entry.value.size());
    return 0;
}

namespace {

int32_t add_class_link(std::map<uint64_t, std::vector<ODB_OID>> &links, const ODB_OID *cls, const ODB_OID *other)
{
    if (cls == nullptr || other == nullptr || odb::class_by_oid(*cls) == nullptr) return ODB_BAD_ARGUMENT;
    // The key uses area and class number alone, so the instance part of cls plays no role in it.
    // The other oid is not looked up, and adding it twice keeps it twice, in the order of the
    // calls.
    links[odb::key_of(odb::class_oid(cls->oid_area, cls->oid_class))].push_back(*other);
    return 0;
}

}  // namespace

extern "C" int32_t odbseed_AddSuper(const ODB_OID *cls, const ODB_OID *super)
{
    return add_class_link(odb::database().supers, cls, super);
}

extern "C" int32_t odbseed_AddSubclass(const ODB_OID *cls, const ODB_OID *subclass)
{
    return add_class_link(odb::database().subclasses, cls, subclass);
}

extern "C" int32_t odbseed_AddTrigger(const ODB_OID *cls, const ODB_OID *trigger)
{
    return add_class_link(odb::database().triggers, cls, trigger);
}

extern "C" int32_t odbseed_AddOidvalinfo(const ODB_OID *cls, const ODB_OIDVALINFO *info)
{
    if (cls == nullptr || info == nullptr || odb::class_by_oid(*cls) == nullptr) return ODB_BAD_ARGUMENT;
    // Uses the same key as add_class_link, so readers find these records the way they find the
    // links.
    odb::database().oidvalinfo[odb::key_of(odb::class_oid(cls->oid_area, cls->oid_class))].push_back(*info);
    return 0;
}

extern "C" int32_t odbseed_NewObject(const ODB_OID *cls, const ODB_XDESLOT *slots, int32_t count, ODB_OID *oid)
{
    // Null slots are allowed with a count of 0, which makes an object without slots.
    if (cls == nullptr || count < 0 || (count > 0 && slots == nullptr)) return ODB_BAD_ARGUMENT;
    return new_object(*cls, slots, count, oid);
}

extern "C" int32_t odbseed_SetObjectRecord(const ODB_OID *oid, int32_t flags, int32_t type)
{
    odb::Object *object = oid == nullptr ? nullptr : odb::object_by_oid(*oid);
    if (object == nullptr) return ODB_BAD_ARGUMENT;
    // Changes the stored object in place; odb_OmsObRef reports the two values as ov_flags and
    // ov_type.
    object->flags = flags;
    object->type = type;
    return 0;
}

extern "C" void odbseed_SetServerApplication(int server)
{
    odb::settings().server_application = server;
}

extern "C" void odbseed_FailSessionAgent(int status)
{
    odb::settings().session_agent_failure = status;
}

extern "C" void odbseed_SetSecurityUser(const char *user)
{
    // Null means not known and makes odb_GetSecurityUser answer ODB_UTY_NOT_KNOWN, while an empty
    // text counts as a known user.
    odb::settings().security_user = user == nullptr ? std::nullopt : std::optional<std::string>(user);
}

extern "C" void odbseed_SetVaultorDir(const char *dir)
{
    odb::settings().vaultor_dir = dir == nullptr ? std::nullopt : std::optional<std::string>(dir);
}

extern "C" int32_t odbseed_LogCount(void)
{
    return static_cast<int32_t>(odb::log_entries().size());
}

extern "C" const ODB_LOGENTRY *odbseed_LogEntry(int32_t index)
{
    if (index < 0 || index >= odbseed_LogCount()) return nullptr;
    // Points into the log's vector, so it holds until the next entry is recorded or the log is
    // cleared.
    return &odb::log_entries()[static_cast<std::size_t>(index)];
}

extern "C" void odbseed_LogClear(void)
{
    odb::log_entries().clear();
}

extern "C" int32_t odbseed_TermErrorCount(void)
{
    return odb::term_error_count();
}
