// Encoded-object text, written and read. An object becomes an entry
// "*id{values}" after a "V60" header line: the values of its class levels
// from a starting level down to its own class, each level's values ended
// by ";", the levels above the starting one marked by one "/" each.
// Values are 'text' (with \ before ' and \), a double quote for a null
// string, I and O numbers (an O is an object id), N and U for the ids 0
// and -1, F floats, and [ ] lists of ids for master-reference fields.
// The reader fills records through their classes' field tables, so a
// value lands only in a field of its own kind, and it checks the limits
// of strings, lists and relocated ids; anything else fails the decode
// with E_OO0056. Temporary ids (and, when asked, ids above 10000) are
// replaced by new temporary ids through one relocation map per decode.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/st.h>

#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// ---- Writing --------------------------------------------------------------------

// A float as "%.6f" gives it, trailing zeros cut, and the point when
// nothing follows it.
std::string float_text(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0')
            out.pop_back();
        if (!out.empty() && out.back() == '.')
            out.pop_back();
    }
    return out;
}

void write_string(const char *text)
{
    if (text == nullptr) {
        P("\"");
        return;
    }
    std::string escaped;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '\'' || *c == '\\')
            escaped += '\\';
        escaped += *c;
    }
    P("'%s'", escaped.c_str());
}

void write_id(int32_t id)
{
    if (id == OO_NEW_TEMPORARY)
        P("U");
    else if (id == OO_NIL)
        P("N");
    else
        P("O%d", id);
}

// A master-reference field: U when not fetched, the list of its
// collection, or N without one.
void write_master_field(OO_OBJECT *record, const OO_CLASS &cls, const Field &f)
{
    const int32_t held = field<int32_t>(record, f);
    if (held == OO_NEW_TEMPORARY) {
        P("U");
        return;
    }
    const int32_t collection_id = OOcheckRef(record, masterOff(cls.header.id, f.logical), f.logical);
    if (collection_id == OO_NIL) {
        P("N");
        return;
    }
    P("[");
    for (const intptr_t element : elements(collection_id))
        write_id(static_cast<int32_t>(element));
    P("]");
}

// ---- Reading --------------------------------------------------------------------

// The characters that end a number.
bool ends_number(char c) { return c == '\0' || std::strchr("OIF'\"[]{}V*/;NU", c) != nullptr; }

enum class ValueKind { marker, id, string, real, list };

// One value read: a "/" or ";" marker, an integer or id (N and U
// included; `nil` for N), a string (null or text), a float, or a list's
// collection id.
struct Value {
    ValueKind kind = ValueKind::marker;
    int32_t integer = 0;
    bool nil = false;
    bool null_string = false;
    std::string text;
    double real = 0;
};

// The relocation map of the running decode.
struct Relocations {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    bool full = false;   // an id was refused
};
Relocations relocations;

void report(const char *what) { err(E_OO0056_BAD_ENCODED_TEXT, what); }

class Reader {
public:
    Reader(const char *text, bool relocate) : at_(text), relocate_(relocate) {}

    const char *&position() { return at_; }

    // Reads one value; false after E_OO0056.
    bool value(Value &v)
    {
        v = Value{};
        while (*at_ == ' ')
            ++at_;
        const char c = *at_;
        switch (c) {
        case '\'':
            ++at_;
            return quoted(v);
        case '"':
            ++at_;
            v.kind = ValueKind::string;
            v.null_string = true;
            return true;
        case 'N':
        case 'U':
            ++at_;
            v.kind = ValueKind::id;
            v.integer = c == 'N' ? OO_NIL : OO_NEW_TEMPORARY;
            v.nil = c == 'N';
            return true;
        case '/':
        case ';':
            ++at_;
            return true;
        case '[':
            ++at_;
            return list(v);
        case '\0':
            report("the text ends inside an object");
            return false;
        default:
            break;
        }
        const char *start = at_ + 1;
        const char *end = start;
        while (!ends_number(*end))
            ++end;
        at_ = end;
        return number(c, start, end, v);
    }

    // A number of `kind` from `start` up to `end`.
    bool number(char kind, const char *start, const char *end, Value &v)
    {
        const std::string digits(start, end);
        if (kind == 'F') {
            v.kind = ValueKind::real;
            if (CVaf(digits.c_str(), '.', &v.real) != 0) {
                report("a float that is no number");
                return false;
            }
            return true;
        }
        v.kind = ValueKind::id;
        int32_t n = 0;
        if (CVan(digits.c_str(), &n) != 0) {
            if (kind == 'V')
                return true;   // the header's number is not checked
            report("an integer that is no number");
            return false;
        }
        if (kind == 'O' && (n < OO_NEW_TEMPORARY || (relocate_ && n > OO_RELOCATE_ABOVE))) {
            n = relocId(n);
            if (relocations.full)
                return false;
        }
        v.integer = n;
        return true;
    }

private:
    bool quoted(Value &v)
    {
        v.kind = ValueKind::string;
        for (;;) {
            char c = *at_;
            if (c == '\0') {
                report("a string without its closing quote");
                return false;
            }
            ++at_;
            if (c == '\'')
                return true;
            if (c == '\\') {
                c = *at_;
                if (c == '\0') {
                    report("a string without its closing quote");
                    return false;
                }
                ++at_;
            }
            if (v.text.size() + 1 >= OO_ENCODED_STRING_LIMIT) {
                report("a string of 19900 characters or more");
                return false;
            }
            v.text += c;
        }
    }

    bool list(Value &v)
    {
        std::vector<int32_t> ids;
        for (;;) {
            while (*at_ == ' ')
                ++at_;
            if (*at_ == ']') {
                ++at_;
                break;
            }
            Value element;
            if (!value(element))
                return false;
            if (element.kind != ValueKind::id) {
                report("a list element that is no object id");
                return false;
            }
            if (ids.size() == OO_ENCODED_LIST_LIMIT) {
                report("a list of more than 1000 elements");
                return false;
            }
            ids.push_back(element.integer);
        }
        v.kind = ValueKind::list;
        if (ids.empty())
            return true;
        const auto count = static_cast<int32_t>(ids.size());
        const auto id = static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, count));
        if (id == 0) {
            report("a list whose collection cannot be made");
            return false;
        }
        for (int32_t i = count - 1; i >= 0; --i)
            send(id, _atPut, i, ids[static_cast<std::size_t>(i)]);
        v.integer = id;
        return true;
    }

    const char *at_;
    bool relocate_;
};

// Stores a value in a field of its kind; false after E_OO0056.
bool store(OO_OBJECT *record, const Field &f, const Value &v)
{
    switch (f.kind) {
    case FieldKind::string:
        if (v.kind != ValueKind::string)
            break;
        field<char *>(record, f) = v.null_string ? nullptr : zrooStrAlloc(record, v.text.c_str());
        if (!v.null_string && field<char *>(record, f) == nullptr) {
            err(E_OO0015_NO_STRING_MEMORY);
            return false;
        }
        return true;
    case FieldKind::routine:
        if (v.kind != ValueKind::id || !v.nil)
            break;
        field<OO_PROC>(record, f) = nullptr;
        return true;
    case FieldKind::real:
        if (v.kind != ValueKind::real)
            break;
        field<double>(record, f) = v.real;
        return true;
    case FieldKind::integer:
    case FieldKind::reference:
        if (v.kind != ValueKind::id && v.kind != ValueKind::list)
            break;
        field<int32_t>(record, f) = v.integer;
        return true;
    }
    report("a value that does not fit its field");
    return false;
}

// The index of the first field after the Object level.
std::size_t after_object_level(const FieldTable &table)
{
    std::size_t i = 0;
    while (i < table.fields.size() && table.fields[i].level == 0)
        ++i;
    return i;
}

// Reads one entry; its record's id, or 0 after a report.
int32_t read_entry(Reader &reader, OO_ENCODING &encoding, bool relocate, bool first)
{
    const char *&at = reader.position();
    if (*at != '*') {
        report("an object entry that does not begin with '*'");
        return 0;
    }
    const char *open = std::strchr(++at, '{');
    if (open == nullptr) {
        report("an object entry without '{'");
        return 0;
    }
    int32_t id = 0;
    if (CVan(std::string(at, open).c_str(), &id) != 0) {
        report("an object id that is no number");
        return 0;
    }
    at = open + 1;
    OO_OBJECT *record = nullptr;
    OO_CLASS *cls = nullptr;
    const FieldTable *table = nullptr;
    std::size_t next = 0;
    if (first && id >= 0 && !relocate) {
        // The nil object is shared and never filled.
        record = id != OO_NIL ? OOp(id) : nullptr;
        cls = record != nullptr ? OOpclass(record->class_id) : nullptr;
        table = field_table(cls);
        if (table == nullptr) {
            report("an entry for an object that cannot be found");
            return 0;
        }
        next = after_object_level(*table);
    } else {
        if (id < OO_NEW_TEMPORARY || (relocate && id > OO_RELOCATE_ABOVE)) {
            id = relocId(id);
            if (relocations.full)
                return 0;
        }
        Value class_value;
        if (!reader.value(class_value))
            return 0;
        cls = class_value.kind == ValueKind::id ? OOpclass(class_value.integer) : nullptr;
        table = field_table(cls);
        if (table == nullptr) {
            report("an entry whose class cannot be found");
            return 0;
        }
        const auto made = static_cast<int32_t>(send(cls->header.id, _zrOOalloc, id));
        record = made != 0 ? OOp(made) : nullptr;
        if (record == nullptr)
            return 0;
        next = 1;   // after the class field
    }
    if (first)
        encoding.encode_object = record->id;
    set_levels(*record, cls->level);
    constexpr uint32_t kCopied = OO_ROW | OO_PERSISTENT;
    record->flags = (record->flags & ~kCopied) | (encoding.header.flags & kCopied);
    for (;;) {
        while (*at == ' ')
            ++at;
        if (*at == '}') {
            ++at;
            while (*at != '\0' && (CM_AttrTab[static_cast<unsigned char>(*at)] & CM_A_SPACE) != 0)
                ++at;
            return record->id;
        }
        Value v;
        if (!reader.value(v))
            return 0;
        if (v.kind == ValueKind::marker)
            continue;
        if (next >= table->fields.size()) {
            report("more values than the class has fields");
            return 0;
        }
        if (!store(record, table->fields[next++], v))
            return 0;
    }
}

// Copies a value into a caller's field as zrooValueDecode gives it.
int32_t fill(const Value &v, void *field)
{
    switch (v.kind) {
    case ValueKind::marker:
        return 0;
    case ValueKind::string: {
        char *copy = v.null_string ? nullptr : ZRSTalloc(v.text.c_str());
        std::memcpy(field, &copy, sizeof copy);
        return static_cast<int32_t>(sizeof copy);
    }
    case ValueKind::real: {
        // Aligned up to 4 bytes, as the record's logical layout has it.
        const auto address = reinterpret_cast<uintptr_t>(field);
        const auto skip = static_cast<int32_t>((4 - address % 4) % 4);
        std::memcpy(static_cast<char *>(field) + skip, &v.real, sizeof v.real);
        return skip + static_cast<int32_t>(sizeof v.real);
    }
    case ValueKind::id:
    case ValueKind::list:
        break;
    }
    std::memcpy(field, &v.integer, sizeof v.integer);
    return static_cast<int32_t>(sizeof v.integer);
}

}  // namespace

extern "C" {

// "encode": a1 the starting level, a2 not 0 to write the header first.
OO_METHOD_ROUTINE(OBencode)
{
    OO_OBJECT *record = fully_loaded(self);
    if (record == nullptr)
        return 0;
    const int32_t id = record->id;
    if (a2 != 0)
        P("V60\n");
    P("*%d{", id);
    OBencAtts(record, record->class_id, static_cast<int32_t>(a1));
    P("}");
    return id;
}

int32_t OBencAtts(OO_OBJECT *record, int32_t class_id, int32_t level)
{
    OO_CLASS *cls = OOpclass(class_id);
    const FieldTable *table = field_table(cls);
    if (record == nullptr || table == nullptr)
        return 0;
    if (cls->super != OO_NIL && cls->level > level) {
        OBencAtts(record, cls->super, level);
    } else {
        for (int32_t i = 0; i < cls->level; ++i)
            P("/");
    }
    if (elements(cls->attributes).empty())
        return table->logical_size;
    for (const OO_ATTRIBUTE *attribute : attributes_of(*cls)) {
        FieldKind kind{};
        if (!kind_of_datatype(attribute->datatype, kind))
            err(E_OO0023_ENCODE_DATATYPE, &attribute->datatype);
    }
    const bool details = !elements(cls->detailRefs).empty();
    for (const Field &f : table->fields) {
        if (f.level != cls->level)
            continue;
        switch (f.kind) {
        case FieldKind::string:
            write_string(field<char *>(record, f));
            break;
        case FieldKind::routine:
            P("N");
            break;
        case FieldKind::real:
            P("F%s", float_text(field<double>(record, f)).c_str());
            break;
        case FieldKind::integer:
            if (details && detailref(cls->detailRefs, f.attribute) != 0)
                write_id(field<int32_t>(record, f));
            else
                P("I%d", field<int32_t>(record, f));
            break;
        case FieldKind::reference:
            write_master_field(record, *cls, f);
            break;
        }
    }
    P(";");
    return table->logical_size;
}

// "decode": a1 not 0 to relocate ids above 10000 as well.
OO_METHOD_ROUTINE(ENdecode)
{
    auto *encoding = reinterpret_cast<OO_ENCODING *>(self);
    if (self == nullptr || !kind_of(self->class_id, OO_ENCODING_CLASS) || encoding->encode_estring == nullptr)
        return 0;
    const char *text = encoding->encode_estring;
    relocInit();
    if (text[0] != 'V') {
        err(E_OO0051_NOT_ENCODED_TEXT);
        return 0;
    }
    const bool relocate = a1 != 0;
    Reader reader(text, relocate);
    Value header;
    if (!reader.value(header))
        return 0;
    while (*reader.position() != '\0' &&
           (CM_AttrTab[static_cast<unsigned char>(*reader.position())] & CM_A_SPACE) != 0)
        ++reader.position();
    int32_t first = 0;
    while (*reader.position() != '\0') {
        const int32_t id = read_entry(reader, *encoding, relocate, first == 0);
        if (id == 0)
            return 0;
        if (first == 0)
            first = id;
    }
    return first;
}

int32_t zrooValueDecode(const char **position, void *field, int32_t relocate)
{
    if (position == nullptr || *position == nullptr || field == nullptr)
        return -1;
    Reader reader(*position, relocate != 0);
    Value v;
    const bool read = reader.value(v);
    *position = reader.position();
    return read ? fill(v, field) : -1;
}

int32_t zrooNumDecode(int32_t kind, const char *start, const char *end, int32_t relocate, void *field)
{
    if (start == nullptr || end == nullptr || end < start || field == nullptr)
        return -1;
    Reader reader(start, relocate != 0);
    Value v;
    if (!reader.number(static_cast<char>(kind), start, end, v))
        return -1;
    return fill(v, field);
}

void relocInit(void)
{
    relocations.pairs.clear();
    relocations.full = false;
}

int32_t relocId(int32_t old)
{
    if (old == OO_NIL || old == OO_NEW_TEMPORARY)
        return old;
    for (const auto &[from, to] : relocations.pairs)
        if (from == old)
            return to;
    if (relocations.pairs.size() == OO_RELOCATION_LIMIT) {
        report("more than 200 relocated object ids");
        relocations.full = true;
        return 0;
    }
    const int32_t id = ZROOtmpId();
    relocations.pairs.emplace_back(old, id);
    return id;
}

}  // extern "C"
