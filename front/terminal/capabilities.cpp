// Capabilities of the termcap entry loaded: finding a field by its
// two-character name, reading it as a number, a flag or a string (decoding
// the string's escapes), and the capability index that terminal set-up
// builds so that its many lookups need not scan the entry each time. The
// index has 250 buckets chained by the sum of the name's two bytes; its
// first 250 nodes are its own, further ones come from a memory tag that it
// takes once and frees when it is switched off.
#include <array>
#include <cstdint>
#include <cstring>

#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_termcap.h"
#include "terminal/termcap_load.h"

namespace {

constexpr std::size_t kBuckets = 250;
constexpr std::size_t kOwnNodes = 250;

struct Node {
    char name[2];
    char *field;   // the field's first character, in the entry indexed
    Node *next;
};

struct Index {
    bool on = false;
    const char *entry = nullptr;   // the entry it was built over
    std::uint32_t load = 0;        // and the load that filled it
    std::array<Node *, kBuckets> buckets{};
    std::array<Node, kOwnNodes> own{};
    std::size_t own_used = 0;
    FE_TAG tag = 0;   // of the nodes beyond the own ones, obtained once
};

Index capability_index;

// A capability's name is two characters, neither of them the ':' that ends
// a field (so an empty field or one of one character has no name).
bool usable_name(const char *name)
{
    const auto name_character = [](char c) { return c != '\0' && c != ':'; };
    return name != nullptr && name_character(name[0]) && name_character(name[1]);
}

std::size_t bucket_of(char first, char second)
{
    return (static_cast<unsigned char>(first) + static_cast<unsigned char>(second)) % kBuckets;
}

Node *new_node()
{
    if (capability_index.own_used < kOwnNodes)
        return &capability_index.own[capability_index.own_used++];
    if (capability_index.tag == 0)
        capability_index.tag = FEgettag();
    void *block = capability_index.tag != 0
                      ? FEreqmem(capability_index.tag, sizeof(Node), 0, nullptr)
                      : nullptr;
    if (block == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRTDbc");
    return static_cast<Node *>(block);
}

void add_field(char *field)
{
    Node *&head = capability_index.buckets[bucket_of(field[0], field[1])];
    for (const Node *node = head; node != nullptr; node = node->next)
        if (node->name[0] == field[0] && node->name[1] == field[1])
            return;
    Node *node = new_node();
    node->name[0] = field[0];
    node->name[1] = field[1];
    node->field = field;
    node->next = head;
    head = node;
}

void clear_index()
{
    capability_index.on = false;
    capability_index.buckets.fill(nullptr);
    capability_index.own_used = 0;
    if (capability_index.tag != 0)
        FEfree(capability_index.tag);
}

bool index_covers(const char *position)
{
    return capability_index.on && position == ZRtbuf && capability_index.entry == ZRtbuf &&
           capability_index.load == termcap::loads;
}

// The number after '#': octal when it begins with 0, digits taken while
// they are decimal digits; -1 when it does not fit 32 bits.
int32_t number_at(const char *text)
{
    const int base = *text == '0' ? 8 : 10;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * base + (*text - '0');
        if (value > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(value);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The character a backslash and `c` stand for, other than an octal number.
char escaped(char c)
{
    switch (c) {
    case 'E': return 0x1B;
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case 'f': return '\f';
    case 's': return ' ';
    default: return c;   // \^, \\, \: and any other character stand for themselves
    }
}

// Decodes the string from `text` up to the ':' or the end that closes it
// into `out`, terminated; returns the position after the terminator.
char *decode(const char *text, char *out)
{
    const auto closes = [](char c) { return c == '\0' || c == ':'; };
    for (;;) {
        char c = *text++;
        if (closes(c))
            break;
        if (c == '^') {
            if (*text == '\0')
                break;
            c = static_cast<char>(*text++ & 0x1F);
        } else if (c == '\\') {
            if (*text == '\0')
                break;
            c = *text++;
            if (is_digit(c)) {
                int value = c - '0';
                if (!closes(*text)) {
                    value = value * 8 + (*text++ - '0');
                    if (is_digit(*text))
                        value = value * 8 + (*text++ - '0');
                }
                c = static_cast<char>(value & 0xFF);
            } else {
                c = escaped(c);
            }
        }
        *out++ = c;
    }
    *out++ = '\0';
    return out;
}

// The fields of `name` in the entry loaded, first to last, to `take`,
// which answers true when it has its answer.
template <class Take>
void each_field(const char *name, Take take)
{
    if (!usable_name(name) || ZRtbuf == nullptr)
        return;
    for (char *field = ZRTDtskip(ZRtbuf, name); *field != '\0'; field = TDtskip(field, name))
        if (take(field[2], field + 3))
            return;
}

}  // namespace

extern "C" char *TDtskip(char *position, const char *name)
{
    if (position == nullptr)
        return nullptr;
    char *at = position;
    for (;;) {
        while (*at != '\0' && *at != ':')
            ++at;
        if (*at == '\0')
            return at;
        ++at;
        if (usable_name(name) && at[0] == name[0] && at[1] == name[1])
            return at;
    }
}

extern "C" char *ZRTDtskip(char *position, const char *name)
{
    if (position == nullptr || !index_covers(position) || !usable_name(name))
        return TDtskip(position, name);
    for (const Node *node = capability_index.buckets[bucket_of(name[0], name[1])]; node != nullptr;
         node = node->next)
        if (node->name[0] == name[0] && node->name[1] == name[1])
            return node->field;
    return position + std::strlen(position);
}

extern "C" int32_t TDtgetnum(const char *name)
{
    int32_t number = -1;
    each_field(name, [&](char kind, const char *rest) {
        if (kind == '#')
            number = number_at(rest);
        return kind == '#' || kind == '@';
    });
    return number;
}

extern "C" int32_t TDtgetflag(const char *name)
{
    int32_t present = 0;
    each_field(name, [&](char kind, const char *) {
        present = kind == ':' || kind == '\0' ? 1 : 0;
        return present == 1 || kind == '@';
    });
    return present;
}

extern "C" char *TDtgetstr(const char *name, char **area)
{
    char *decoded = nullptr;
    each_field(name, [&](char kind, const char *rest) {
        if (kind == '=' && area != nullptr && *area != nullptr) {
            decoded = *area;
            *area = decode(rest, decoded);
        }
        return kind == '=' || kind == '@';
    });
    return decoded;
}

extern "C" void ZRTDbcBreakCapabilities(void)
{
    clear_index();
    char *entry = ZRtbuf;
    if (entry == nullptr)
        return;
    for (char *colon = std::strchr(entry, ':'); colon != nullptr;) {
        char *field = colon + 1;
        colon = std::strchr(field, ':');
        const std::size_t length = colon != nullptr ? static_cast<std::size_t>(colon - field)
                                                    : std::strlen(field);
        if (length >= 2)
            add_field(field);
    }
    capability_index.entry = entry;
    capability_index.load = termcap::loads;
    capability_index.on = true;
}

extern "C" void ZRTDbcEndCapabilities(void) { clear_index(); }
