// Management objects: an in-process registry of classes, each an attribute
// of the objects that an index routine finds by instance text. Components
// register their classes at start-up; a management client reads attribute
// values as text through MOget and MOgetnext, and writes them through MOset
// as far as the class's permission word lets the writer's group.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <portlayer/mo.h>

namespace {

// What a read or a write needs of a class's definition.
struct ClassEntry {
    int32_t size;
    int32_t perms;
    int32_t offset;
    MO_GET_METHOD get;
    MO_SET_METHOD set;
    void *cdata;
    MO_INDEX_METHOD idx;
};

struct Registry {
    std::mutex lock;
    std::map<std::string, ClassEntry, std::less<>> classes;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool is_terminator(const MO_CLASS_DEF &def) { return def.classid == nullptr; }

bool same_text(const char *a, const char *b)
{
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

bool same_definition(const MO_CLASS_DEF &a, const MO_CLASS_DEF &b)
{
    return a.flags == b.flags && same_text(a.classid, b.classid) && a.size == b.size &&
           a.perms == b.perms && same_text(a.index, b.index) && a.offset == b.offset &&
           a.get == b.get && a.set == b.set && a.cdata == b.cdata && a.idx == b.idx;
}

// Whether the permission word lets a writer of group `writer_class` write.
bool may_write(int32_t perms, int32_t writer_class)
{
    if (writer_class < 0 || writer_class >= MO_PERM_GROUPS)
        return false;
    return (perms & (MO_PERM_WRITE << (3 * writer_class))) != 0;
}

// Writes `text` and a NUL into the buffer, cut to its room; `error` when cut.
int32_t put_text(int32_t error, std::string_view text, int32_t buffer_length, char *buffer)
{
    if (buffer == nullptr || buffer_length <= 0)
        return error;
    const size_t room = static_cast<size_t>(buffer_length) - 1;
    const size_t size = std::min(text.size(), room);
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
    return size < text.size() ? error : 0;
}

// Finds a class, copying what a read needs out of the registry so that the
// caller's routines run without the lock held.
bool find_class(const char *classid, ClassEntry &entry)
{
    if (classid == nullptr)
        return false;
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    const auto found = r.classes.find(std::string_view(classid));
    if (found == r.classes.end())
        return false;
    entry = found->second;
    return true;
}

// Asks the class's index routine for the object of an instance.
int32_t find_object(const ClassEntry &entry, int32_t message, int32_t instance_length,
                    char *instance, void *&object)
{
    if (entry.idx == nullptr)
        return MO_NO_INSTANCE;
    object = nullptr;
    return entry.idx(message, entry.cdata, instance_length, instance, &object);
}

// Asks the class's index routine for an object, then the class's get routine
// for the attribute's text.
int32_t read_attribute(const ClassEntry &entry, int32_t message, int32_t instance_length,
                       char *instance, int32_t buffer_length, char *buffer)
{
    if (entry.get == nullptr)
        return MO_NO_CLASS;
    void *object = nullptr;
    if (const int32_t status = find_object(entry, message, instance_length, instance, object))
        return status;
    return entry.get(entry.offset, entry.size, object, buffer_length, buffer);
}

}  // namespace

extern "C" {

int32_t MOclassdef(int32_t count, MO_CLASS_DEF *table)
{
    if (table == nullptr)
        return 0;
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    // Check the whole table first, so that a failing table defines nothing.
    int32_t defined = 0;
    for (; defined < count && !is_terminator(table[defined]); ++defined) {
        const std::string_view id(table[defined].classid);
        if (r.classes.find(id) != r.classes.end())
            return MO_CLASS_EXISTS;
        for (int32_t earlier = 0; earlier < defined; ++earlier)
            if (id == table[earlier].classid && !same_definition(table[defined], table[earlier]))
                return MO_CLASS_EXISTS;
    }
    for (int32_t i = 0; i < defined; ++i) {
        const MO_CLASS_DEF &def = table[i];
        r.classes.emplace(def.classid, ClassEntry{def.size, def.perms, def.offset, def.get,
                                                  def.set, def.cdata, def.idx});
    }
    return 0;
}

int32_t MOpvget(int32_t, int32_t, void *object, int32_t buffer_length, char *buffer)
{
    return MOlongout(MO_VALUE_TRUNC, static_cast<int64_t>(reinterpret_cast<intptr_t>(object)),
                     buffer_length, buffer);
}

int32_t MOstrget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer)
{
    if (object == nullptr)
        return MO_NO_INSTANCE;
    const char *text = static_cast<const char *>(object) + offset;
    const size_t length = strnlen(text, static_cast<size_t>(std::max(size, 0)));
    return put_text(MO_VALUE_TRUNC, std::string_view(text, length),
                    buffer_length, buffer);
}

int32_t MOintget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer)
{
    if (object == nullptr)
        return MO_NO_INSTANCE;
    const auto *bytes = static_cast<const unsigned char *>(object) + offset;
    int64_t value = 0;
    switch (size) {
    case 1: value = static_cast<signed char>(*bytes); break;
    case 2: { int16_t v; std::memcpy(&v, bytes, sizeof v); value = v; break; }
    case 4: { int32_t v; std::memcpy(&v, bytes, sizeof v); value = v; break; }
    case 8: { int64_t v; std::memcpy(&v, bytes, sizeof v); value = v; break; }
    default: return MO_BAD_MSG;
    }
    return MOlongout(MO_VALUE_TRUNC, value, buffer_length, buffer);
}

int32_t MOzeroget(int32_t, int32_t, void *, int32_t buffer_length, char *buffer)
{
    return MOlongout(MO_VALUE_TRUNC, 0, buffer_length, buffer);
}

int32_t MOnoset(int32_t, int32_t, void *, int32_t, char *) { return MO_NO_WRITE; }

int32_t MOcdata_index(int32_t message, void *class_data, int32_t instance_length, char *instance,
                      void **object)
{
    if (instance == nullptr || instance_length <= 0 || object == nullptr)
        return MO_NO_INSTANCE;
    const std::string_view given(instance, strnlen(instance, static_cast<size_t>(instance_length)));
    switch (message) {
    case MO_GET:
        if (given != "0")
            return MO_NO_INSTANCE;
        *object = class_data;
        return 0;
    case MO_GETNEXT:
        if (!given.empty())
            return MO_NO_INSTANCE;
        *object = class_data;
        return MOstrout(MO_VALUE_TRUNC, "0", instance_length, instance);
    default:
        return MO_BAD_MSG;
    }
}

int32_t MOlongout(int32_t error, int64_t value, int32_t buffer_length, char *buffer)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return put_text(error, std::string_view(digits, static_cast<size_t>(end - digits)),
                    buffer_length, buffer);
}

int32_t MOstrout(int32_t error, const char *text, int32_t buffer_length, char *buffer)
{
    return put_text(error, text != nullptr ? std::string_view(text) : std::string_view(),
                    buffer_length, buffer);
}

int32_t MOget(const char *classid, const char *instance, int32_t buffer_length, char *buffer)
{
    ClassEntry entry;
    if (!find_class(classid, entry))
        return MO_NO_CLASS;
    // The index routine takes a writable instance buffer; give it a copy.
    std::string copy = instance != nullptr ? instance : "";
    return read_attribute(entry, MO_GET, static_cast<int32_t>(copy.size() + 1), copy.data(),
                          buffer_length, buffer);
}

int32_t MOgetnext(const char *classid, int32_t instance_length, char *instance,
                  int32_t buffer_length, char *buffer)
{
    ClassEntry entry;
    if (!find_class(classid, entry))
        return MO_NO_CLASS;
    if (instance == nullptr || instance_length <= 0)
        return MO_NO_INSTANCE;
    return read_attribute(entry, MO_GETNEXT, instance_length, instance, buffer_length, buffer);
}

int32_t MOset(int32_t writer_class, const char *classid, const char *instance, int32_t length,
              const char *bytes)
{
    ClassEntry entry;
    if (!find_class(classid, entry))
        return MO_NO_CLASS;
    if (!may_write(entry.perms, writer_class))
        return MO_NO_PERMISSION;
    if (entry.set == nullptr)
        return MO_NO_WRITE;
    if (length < 0 || (length > 0 && bytes == nullptr))
        return MO_BAD_MSG;
    std::string copy = instance != nullptr ? instance : "";
    void *object = nullptr;
    if (const int32_t status = find_object(entry, MO_GET, static_cast<int32_t>(copy.size() + 1),
                                           copy.data(), object))
        return status;
    // The set routine gets its own copy of the bytes, NUL-ended; it is
    // wiped afterwards, as written values may be secrets.
    std::string written(bytes != nullptr ? bytes : "", static_cast<size_t>(length));
    const int32_t status = entry.set(entry.offset, entry.size, object, length, written.data());
    explicit_bzero(written.data(), written.size());
    return status;
}

}
