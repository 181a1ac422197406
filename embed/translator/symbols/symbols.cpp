// The symbol table of host declarations: names interned in a pool and
// hashed by their byte sum into 64 buckets; lookups filtered by
// visibility, parent and use; declarations with their redeclaration check
// and member trees; the field-reference stack that resolves dotted
// references; type links without loops; entries from batches of 100 on a
// free list; the dumps of $_sym. With the trace bit of _db_debug the
// lookups print their steps on the dump stream.
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/me.h>
#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "symbols/symbols.h"

// Each bucket is a chain through st_hash with the newest entry first; sym_lookup relies on that
// order to find the latest declaration of a name.
SYM *syHashtab[SY_BUCKETS] = {};
STR_TABLE *syNamtab = nullptr;
// Free entries are chained through st_hash as well, so an entry can be in a bucket or on this
// list, not in both.
SYM *sy_qdfreelist = nullptr;
SYM_HINT symHint = {nullptr, 0, 0};
const char *sym_separator = ".";
// Nonzero makes sym_qual_name write the outermost parent first, zero the entry itself first.
int32_t sym_forward = 1;
// These four hooks are optional: the code tests each for null before calling it.
void (*sym_adjval)(SYM *entry, void *value) = nullptr;
void (*sym_delval)(void *value) = nullptr;
void (*sym_prtval)(void *value) = nullptr;
void (*sym_prbtyp)(int32_t btype) = nullptr;

namespace {

constexpr int32_t kNameBlock = 2048;
constexpr std::size_t kNameMax = kNameBlock - 2;   // a length byte and the NUL
constexpr int32_t kEntryBatch = 100;

// The stored "<anonym>" that all nameless entries share.
char *anonymous_name = nullptr;
bool fold_case = false;
// The bucket of the next nameless entry; it moves on by one each time, so these entries spread
// over the table.
int32_t anonymous_bucket = 0;
SYM *current_record = nullptr;   // the last top-level entry: members attach to it

std::array<SYM *, SY_FIELDS> fields{};
int32_t field_count = 0;
// Set once the full stack has been reported, so further pushes stay silent until one succeeds or
// the stack is cleared.
bool field_overflow = false;

// The block stack; the C front end only ever has its first entry.
struct BLOCK_MARK {
    char *bk_mark;   // the name pool's position when the block began
    int32_t bk_id;
};
BLOCK_MARK first_block{};

uintptr_t address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

bool tracing() { return (_db_debug & SY_DEBUG_TRACE) != 0; }

__attribute__((format(printf, 1, 2))) void trace(const char *format, ...)
{
    if (eq->dumpfile == nullptr)
        return;
    va_list list;
    va_start(list, format);
    std::vfprintf(eq->dumpfile, format, list);
    va_end(list);
    std::fflush(eq->dumpfile);
}

// The character becomes unsigned before it indexes the tables; a negative char would reach in
// front of them.
unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return fold_case && (CM_AttrTab[byte] & CM_A_UPPER) != 0 ? CM_CaseTab[byte] : byte;
}

// Folds as same_name does, so spellings that match share a bucket. The sum ignores order: "ab" and
// "ba" both give 195, and 195 % 64 is bucket 3.
uint16_t hash_of(const char *name)
{
    uint32_t sum = 0;
    for (; *name != '\0'; ++name)
        sum += folded(*name);
    return static_cast<uint16_t>(sum % SY_BUCKETS);
}

// Names match by the stored length byte and their characters; the length
// byte holds only the low byte of a long name, so the stored name must end
// where `name` does as well. A shorter stored name stops the comparison at
// its terminating NUL, which no character of `name` matches.
bool same_name(const char *stored, const char *name, std::size_t length)
{
    // A length of 300 is stored as 44, so a 44-character name passes this test too; the comparison
    // and the final NUL test tell them apart.
    if (static_cast<unsigned char>(stored[0]) != (length & 0xFF))
        return false;
    const char *chars = stored + 1;
    for (std::size_t i = 0; i < length; ++i)
        if (folded(chars[i]) != folded(name[i]))
            return false;
    return chars[length] == '\0';
}

// Stores the length byte, the characters and a NUL: "abc" takes 5 bytes, which str_reserve rounds
// to 6. The cut at kNameMax keeps the request within one block of 2048.
char *store_name(const char *name)
{
    const std::size_t length = std::strlen(name);
    const std::size_t kept = length < kNameMax ? length : kNameMax;
    char *stored = str_reserve(syNamtab, static_cast<int32_t>(kept + 2));
    stored[0] = static_cast<char>(length & 0xFF);
    std::memcpy(stored + 1, name, kept);
    stored[1 + kept] = '\0';
    return stored;
}

// A negative st_vis is seen from every closure. With closure 2, entries of visibility 2 and -1
// pass and one of 1 does not.
bool visible(const SYM *s, int32_t closure) { return s->st_vis < 0 || s->st_vis >= closure; }

// Ends because sym_type_euc refuses links that would close a loop. Returns the entry itself when
// it has no type, and null for null.
SYM *type_end(SYM *s)
{
    while (s != nullptr && s->st_type != nullptr)
        s = s->st_type;
    return s;
}

void put_in_bucket(SYM *s, uint16_t bucket)
{
    // Kept so that sym_delete can find the bucket without hashing the name again.
    s->st_hval = bucket;
    s->st_hash = syHashtab[bucket];
    syHashtab[bucket] = s;
    if (tracing())
        trace("new=0x%" PRIxPTR ", hash=0x%" PRIxPTR "\n", address(s), address(s->st_hash));
}

// Where a member of `level` goes in the current record's tree: its parent
// and the last sibling it follows (null: it becomes the first child).
struct Place {
    SYM *parent;
    SYM *after;
};

// Looks only at the last sibling on each level, so members must arrive in declaration order. After
// a record with `a` at level 1 and `b` at level 2 below it, a new level 1 follows `a` and a new
// level 2 follows `b`. A skipped level attaches to the deepest last member. Needs a current
// record.
Place member_place(int32_t level)
{
    SYM *at = current_record;
    for (;;) {
        while (at->st_sibling != nullptr)
            at = at->st_sibling;
        if (at->st_reclev >= level)
            return {at->st_parent, at};
        if (at->st_child == nullptr)
            return {at, nullptr};
        at = at->st_child;
    }
}

void link_member(SYM *s, const Place &place)
{
    s->st_parent = place.parent;
    if (place.after != nullptr)
        place.after->st_sibling = s;
    else
        place.parent->st_child = s;
}

// Takes the same place that link_member was given, with no other member linked in between.
void unlink_member(SYM *s, const Place &place)
{
    if (place.after != nullptr)
        place.after->st_sibling = s->st_sibling;
    else
        place.parent->st_child = s->st_sibling;
    s->st_parent = nullptr;
}

// A redeclaration is silent when the hint describes the older entry's type.
void report_redeclaration(const SYM *s, const SYM *older)
{
    if (symHint.sh_btyp != T_NOHINT && older->st_type == symHint.sh_type &&
        older->st_btype == symHint.sh_btyp && older->st_indir == symHint.sh_ndir)
        return;
    er_write(E_EQ0267_REDECLARED, EQ_ERROR, 1, sym_name(s));
}

struct TypeWord {
    int32_t btype;
    const char *word;
};

// A type without a row makes sym_type_word return null, and the dump then falls back to sym_prbtyp
// or the plain number.
constexpr std::array<TypeWord, 13> kTypeWords = {{
    {T_NONE, "NONE"},
    {T_STRUCT, "STRUCT"},
    {T_DATE, "DATE"},
    {T_PACKED, "PACKED"},
    {T_VARCHAR, "VARCHAR"},
    {T_VARBYTE, "VARBYTE"},
    {T_BYTE, "BYTE"},
    {T_INT, "INT"},
    {T_FLOAT, "FLOAT"},
    {T_CHAR, "CHAR"},
    {T_DBV, "DB_VALU"},
    {T_FORWARD, "FORWARD"},
    {T_UNDEF, "UNDEF"},
}};

// The dump's letters of the use flags, in the order it prints them.
struct FlagLetter {
    uint16_t bit;
    char letter;
};

constexpr std::array<FlagLetter, 8> kFlagLetters = {{
    {0x01, 'V'}, {0x02, 'T'}, {0x04, 'C'}, {0x10, 'B'}, {0x08, 'A'}, {0x20, 'S'}, {0x40, 'F'}, {0x80, 'O'},
}};

// Compares the wanted address with those of the entries in the table and never reads through it,
// so a number that is no entry simply gives null.
SYM *entry_at(uintptr_t wanted)
{
    for (SYM *bucket : syHashtab)
        for (SYM *s = bucket; s != nullptr; s = s->st_hash)
            if (address(s) == wanted)
                return s;
    return nullptr;
}

}  // namespace

// Can be called again to start afresh: the pool is reused from its start and the entries go back
// to the free list.
void sym_init(int32_t fold)
{
    if (syNamtab == nullptr)
        syNamtab = str_new(kNameBlock);
    else
        str_reset(syNamtab, nullptr);
    // The reset gave up the earlier copy, so the name has to be stored anew before any nameless
    // entry is made.
    anonymous_name = store_name("<anonym>");
    // Changing this alters hashes and matches, which is possible here because no entry stays in
    // the table.
    fold_case = fold != 0;
    first_block = {syNamtab->s_pos, 0};
    for (SYM *&bucket : syHashtab) {
        while (bucket != nullptr) {
            // Read before the release, which reuses st_hash for the free list.
            SYM *next = bucket->st_hash;
            sym_q_free(bucket);
            bucket = next;
        }
    }
    current_record = nullptr;
    field_count = 0;
    field_overflow = false;
}

// Matches by name alone; `use` and `block` do not filter but are stored in a new entry. With
// `declare` zero it only searches for a named entry; otherwise it makes a new one in front of the
// match, which becomes its st_prev. Following st_prev thus visits the declarations of one name
// from newest to oldest.
SYM *sym_lookup(const char *name, int32_t declare, int32_t use, int32_t block)
{
    // An empty name matches nothing and gets a new entry even when `declare` is zero; any value
    // but 1 also reports it.
    if (name == nullptr || name[0] == '\0') {
        if (declare != 1)
            er_write(E_EQ0256_EMPTY_NAME, EQ_ERROR, 0);
        const auto bucket = static_cast<uint16_t>(anonymous_bucket);
        anonymous_bucket = (anonymous_bucket + 1) % SY_BUCKETS;
        SYM *s = sym_q_new();
        s->st_name = anonymous_name;
        s->st_block = static_cast<int8_t>(block);
        put_in_bucket(s, bucket);
        return s;
    }
    if (tracing())
        trace("sym_lookup(%s, block=%d, use=%d, ", name, static_cast<int>(block), static_cast<int>(use));
    const std::size_t length = std::strlen(name);
    const uint16_t bucket = hash_of(name);
    SYM *found = nullptr;
    for (SYM *s = syHashtab[bucket]; s != nullptr; s = s->st_hash) {
        if (tracing())
            trace("s=0x%" PRIxPTR " : next=0x%" PRIxPTR " : name=%s, ", address(s), address(s->st_hash),
                  sym_name(s));
        if (same_name(s->st_name, name, length)) {
            found = s;
            break;
        }
    }
    if (tracing())
        trace(found != nullptr ? "match\n" : "no match\n");
    if (declare == 0)
        return found;
    SYM *s = sym_q_new();
    // Declarations of one name share the stored text, which lets sym_resolve_fields compare names
    // by pointer. Under case folding the first spelling is kept for all of them.
    s->st_name = found != nullptr ? found->st_name : store_name(name);
    s->st_prev = found;
    s->st_flags = static_cast<uint16_t>(use);
    s->st_block = static_cast<int8_t>(block);
    put_in_bucket(s, bucket);
    return s;
}

SYM *sym_find(const char *name)
{
    SYM *s = sym_lookup(name, 0, 0, 0);
    // Visibility 0 counts as not found; an entry fresh from sym_lookup has it until sym_declare
    // sets st_vis.
    SYM *result = s != nullptr && s->st_vis != 0 ? s : nullptr;
    if (tracing()) {
        trace("sym_find(%s)=0x%" PRIxPTR "\n", name != nullptr ? name : "", address(result));
        if (s != nullptr)
            trace("vislim=%d\n", static_cast<int>(s->st_vis));
    }
    return result;
}

// Returns the newest declaration that has the given parent and shares a use flag with `use`. For
// tags the parent does not matter.
SYM *sym_resolve(SYM *parent, const char *name, int32_t closure, int32_t use)
{
    if (tracing())
        trace("sym_resolve(%s)\n", name != nullptr ? name : "");
    SYM *p = sym_find(name);
    if (p == nullptr)
        return nullptr;
    const uint16_t mask = static_cast<uint16_t>(use) & SY_MATCH;
    if (tracing())
        trace("use = 0x%x parent was 0x%" PRIxPTR " ", static_cast<unsigned>(use), address(parent));
    // Members hang below the entry at the end of the type links, so that one is compared with
    // st_parent.
    parent = type_end(parent);
    if (tracing())
        trace("parent is 0x%" PRIxPTR "\n", address(parent));
    // The search ends at the first entry that is not visible; older ones behind it are not
    // considered.
    for (; p != nullptr && visible(p, closure); p = p->st_prev) {
        if (tracing())
            trace("p->st_parent=0x%" PRIxPTR ", syFuseOF(p)=0x%x, p=0x%" PRIxPTR "\n", address(p->st_parent),
                  static_cast<unsigned>(p->st_flags & SY_MATCH), address(p));
        if (((use & SY_TAG) != 0 || p->st_parent == parent) && (p->st_flags & mask) != 0)
            return p;
    }
    return nullptr;
}

// Returns the existing entry when a forward one is wanted or completed, otherwise a new one, or
// null when the new entry was refused and deleted.
SYM *sym_declare(const char *name, int32_t level, int32_t block, int32_t use, int32_t closure, int32_t space)
{
    const bool named = name != nullptr && name[0] != '\0';
    if (named) {
        // The parent is worked out as if the member were already linked, so the search covers the
        // record it is about to join.
        SYM *parent = level > 0 && current_record != nullptr ? member_place(level).parent : nullptr;
        if (SYM *found = sym_resolve(parent, name, closure, use); found != nullptr) {
            if ((use & SY_FORWARD) != 0)
                return found;
            // The full declaration completes the forward entry in place, so pointers to it stay
            // good and its members attach to it from now on.
            if (found->st_block == block && (found->st_flags & SY_FORWARD) != 0) {
                found->st_flags &= static_cast<uint16_t>(~SY_FORWARD);
                if (level == 0)
                    current_record = found;
                return found;
            }
        }
    }
    SYM *s = sym_lookup(named ? name : "", 1, use, block);
    // A negative value makes the entry visible to every closure: block 3 gives -3, which visible()
    // accepts at once.
    s->st_vis = static_cast<int8_t>((use & SY_NEGATE_VIS) != 0 ? -block : block);
    s->st_block = static_cast<int8_t>(block);
    s->st_reclev = static_cast<int8_t>(level);
    s->st_flags = static_cast<uint16_t>(use & 0xFF & ~SY_ENUM_MARK);
    s->st_space = static_cast<uint8_t>(space);
    // Neither a forward type nor an enumerator takes over as current record, so members that
    // follow still join the record before it.
    const bool forward_type = (use & (SY_FORWARD | SY_TYPE)) == (SY_FORWARD | SY_TYPE);
    const bool enumerator = (use & (SY_ENUM_MARK | SY_CONSTANT)) == (SY_ENUM_MARK | SY_CONSTANT);

    SYM *result = s;
    SYM *older = nullptr;
    if (level == 0) {
        // The new entry is already in the bucket with st_prev set, and the check works along that
        // chain.
        if (sym_is_redec(s, closure, &older) != 0) {
            report_redeclaration(s, older);
            sym_delete(s, nullptr);
            result = nullptr;
        } else if (!forward_type && !enumerator) {
            current_record = s;
        }
    } else if (level < 0) {
        // A negative level leaves no record open, so a member before the next top-level entry is
        // refused below.
        current_record = nullptr;
    } else if (current_record == nullptr) {
        er_write(E_EQ0251_NO_RECORD, EQ_ERROR, 2, &level, sym_name(s));
        sym_delete(s, nullptr);
        result = nullptr;
    } else {
        const Place place = member_place(level);
        // Linked before the check, because sym_is_redec compares parents and st_parent is set only
        // here.
        link_member(s, place);
        if (sym_is_redec(s, closure, &older) != 0) {
            report_redeclaration(s, older);
            // The tree must let go of the entry before it returns to the free list, where the next
            // sym_q_new would reuse it.
            unlink_member(s, place);
            sym_delete(s, nullptr);
            result = nullptr;
        }
    }
    // The hint is dropped once a new entry has been made, whether that entry was kept or refused.
    symHint.sh_btyp = T_NOHINT;
    return result;
}

// Redeclared means an older visible entry of the name with the same parent, block and space,
// neither being a forward one. `older` is written only when the result is 1 and may be null.
int32_t sym_is_redec(SYM *entry, int32_t closure, SYM **older)
{
    if (tracing()) {
        trace("sym_is_redec: s='%s' (0x%" PRIxPTR "), ", sym_name(entry), address(entry));
        trace("s->st_parent='%s' (0x%" PRIxPTR "), ",
              entry->st_parent != nullptr ? sym_name(entry->st_parent) : "", address(entry->st_parent));
        trace("syFuseOF(s)=%x\n", static_cast<unsigned>(entry->st_flags & SY_MATCH));
    }
    if ((entry->st_flags & SY_FORWARD) == 0) {
        for (SYM *p = entry->st_prev; p != nullptr && visible(p, closure); p = p->st_prev) {
            if (p->st_parent == entry->st_parent && p->st_block == entry->st_block &&
                p->st_space == entry->st_space && (p->st_flags & SY_FORWARD) == 0) {
                if (older != nullptr)
                    *older = p;
                if (tracing())
                    trace("return TRUE\n");
                return 1;
            }
        }
    }
    if (tracing())
        trace("return FALSE\n");
    return 0;
}

// Returns 0 with the entry found, 1 for an empty stack, 2 when a name has no match and 3 when a
// pushed entry is null. On 3, or on 2 after the first name, `result` holds the record reached so
// far; otherwise on failure it is null.
int32_t sym_resolve_fields(SYM **result, int32_t closure, int32_t use)
{
    *result = nullptr;
    if (field_count == 0)
        return 1;
    const uint16_t mask = static_cast<uint16_t>(use) & SY_MATCH;
    SYM *current = nullptr;
    for (SYM *p = fields[0]; p != nullptr && visible(p, closure); p = p->st_prev) {
        // The first name of a reference must be a top-level entry unless a tag is wanted.
        if (p->st_parent != nullptr && (use & SY_TAG) == 0)
            continue;
        if ((p->st_flags & mask) == 0)
            continue;
        current = p;
        break;
    }
    if (current == nullptr)
        return 2;
    for (int32_t i = 1; i < field_count; ++i) {
        current = type_end(current);
        // The pushed entry supplies only its name; it may be any declaration of it. For "a.b" the
        // `b` meant is the child of the type of `a`.
        const SYM *wanted = fields[static_cast<std::size_t>(i)];
        if (wanted == nullptr) {
            *result = current;
            return 3;
        }
        SYM *member = current->st_child;
        // Pointer comparison suffices because sym_lookup gives entries of one name the same stored
        // text. `use` is not applied to members.
        while (member != nullptr && !(visible(member, closure) && member->st_name == wanted->st_name))
            member = member->st_sibling;
        if (member == nullptr) {
            *result = current;
            return 2;
        }
        current = member;
    }
    *result = current;
    return 0;
}

void sym_fclear()
{
    field_count = 0;
    field_overflow = false;
}

void sym_fpush(SYM *entry)
{
    if (field_count < SY_FIELDS) {
        fields[static_cast<std::size_t>(field_count++)] = entry;
        field_overflow = false;
        return;
    }
    if (!field_overflow)
        er_write(E_EQ0255_FIELDS_FULL, EQ_ERROR, 0);
    field_overflow = true;
}

// Null can mean an empty stack or a pushed null; sym_fcount tells them apart.
SYM *sym_fpop() { return field_count > 0 ? fields[static_cast<std::size_t>(--field_count)] : nullptr; }

int32_t sym_fcount() { return field_count; }

SYM *sym_fitem(int32_t i)
{
    return i >= 0 && i < field_count ? fields[static_cast<std::size_t>(i)] : nullptr;
}

const char *sym_fname(int32_t i)
{
    const SYM *entry = sym_fitem(i);
    // A null entry within the stack gives the same text as an index outside it.
    return entry != nullptr ? sym_name(entry) : "<Field index out-of-bounds>";
}

// Applies to the next redeclaration check in sym_declare, which then clears it.
void sym_set_hint(SYM *type, int32_t btyp, int32_t ndir) { symHint = {type, btyp, ndir}; }

void sym_type_euc(SYM *entry, SYM *type)
{
    if (entry == nullptr || type == nullptr) {
        er_write(E_EQ0252_NO_TYPE_ENTRY, EQ_ERROR, 0);
        return;
    }
    // The first link stays; a later call with another type changes nothing and reports nothing.
    if (entry->st_type != nullptr)
        return;
    // Walks the type's own links before adding the new one. With a linked to b, linking b to a
    // visits a, then b, which is the entry, and is refused.
    for (const SYM *p = type; p != nullptr;) {
        if (p == entry) {
            er_write(E_EQ0265_TYPE_LOOP, EQ_ERROR, 2, sym_name(entry), sym_name(type));
            return;
        }
        p = p->st_type;
        // Ends the walk when the links lead back to where it began without passing the entry.
        if (p == type) {
            er_write(E_EQ0265_TYPE_LOOP, EQ_ERROR, 2, sym_name(entry), sym_name(type));
            return;
        }
    }
    entry->st_type = type;
    if (sym_adjval != nullptr && entry->st_btype == T_FORWARD)
        sym_adjval(entry, type->st_value);
    if (tracing()) {
        trace("sym_type_euc(%s --> %s", sym_name(entry), sym_name(type));
        for (const SYM *p = type->st_type; p != nullptr; p = p->st_type)
            trace(", %s", sym_name(p));
        trace(")\n");
    }
}

// Returns the address of the written NUL, not the start of the buffer, so more text can be
// appended there. Member m of record r gives "r.m"; a buffer of size 3 keeps "r.".
char *sym_qual_name(char *buffer, std::size_t size, const SYM *entry)
{
    if (buffer == nullptr || size == 0)
        return buffer;
    std::vector<const SYM *> chain;
    for (const SYM *p = entry; p != nullptr; p = p->st_parent)
        chain.push_back(p);
    std::string text;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i > 0)
            text += sym_separator;
        text += sym_name(sym_forward != 0 ? chain[chain.size() - 1 - i] : chain[i]);
    }
    // One byte of `size` belongs to the NUL, so a text as long as the buffer is already cut.
    const std::size_t kept = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
    return buffer + kept;
}

// Looks below the end of the type links, so a variable yields the members of its record type. Tags
// declared inside the record are skipped, as in sym_next_member.
SYM *sym_first_member(SYM *entry)
{
    SYM *record = type_end(entry);
    if (record == nullptr)
        return nullptr;
    SYM *member = record->st_child;
    while (member != nullptr && (member->st_flags & SY_TAG) != 0)
        member = member->st_sibling;
    return member;
}

SYM *sym_next_member(SYM *member)
{
    SYM *next = member != nullptr ? member->st_sibling : nullptr;
    while (next != nullptr && (next->st_flags & SY_TAG) != 0)
        next = next->st_sibling;
    return next;
}

SYM *sym_q_new()
{
    if (sy_qdfreelist == nullptr) {
        const std::size_t bytes = sizeof(SYM) * kEntryBatch;
        auto *batch = static_cast<SYM *>(ZRMEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr));
        if (batch == nullptr)
            er_no_memory(bytes, "sym_q_new()");
        // Filled from the back so that the entries are handed out in ascending order, batch[0]
        // first.
        for (int32_t i = kEntryBatch - 1; i >= 0; --i) {
            batch[i].st_hash = sy_qdfreelist;
            sy_qdfreelist = &batch[i];
        }
    }
    SYM *s = sy_qdfreelist;
    // The link has to be taken before the entry is cleared, as it lies in the entry's own st_hash.
    sy_qdfreelist = s->st_hash;
    *s = SYM{};
    return s;
}

// The entry must already be out of its bucket: overwriting st_hash would otherwise lead the
// bucket's chain into the free list. The other fields remain until sym_q_new clears them.
void sym_q_free(SYM *entry)
{
    entry->st_hash = sy_qdfreelist;
    sy_qdfreelist = entry;
    if (sym_delval != nullptr && entry->st_value != nullptr)
        sym_delval(entry->st_value);
}

// `link` is the entry before this one in its bucket, which saves the search; null or a wrong one
// falls back to walking the bucket. Parent, sibling and st_prev links are not mended, so the
// caller must see to them first.
void sym_delete(SYM *entry, SYM *link)
{
    if (link != nullptr) {
        if (link->st_hash == entry) {
            link->st_hash = entry->st_hash;
            sym_q_free(entry);
            return;
        }
        er_write(E_EQ0259_BAD_LINK, EQ_ERROR, 0);
    }
    // Walks the links and not the entries, so the head of the bucket is removed like any other. An
    // entry that is not found is not freed.
    for (SYM **at = &syHashtab[entry->st_hval % SY_BUCKETS]; *at != nullptr; at = &(*at)->st_hash) {
        if (*at == entry) {
            *at = entry->st_hash;
            sym_q_free(entry);
            return;
        }
    }
}

const char *sym_type_word(int32_t btype)
{
    for (const TypeWord &row : kTypeWords)
        if (row.btype == btype)
            return row.word;
    return nullptr;
}

void sym_dump_entry(const SYM *s)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "*name: %7s*\n", sym_name(s));
    SIfprintf(dump, "*addr: %7" PRIxPTR "*\n", address(s));
    SIfprintf(dump, "*hash: %7" PRIxPTR "*\n", address(s->st_hash));
    SIfprintf(dump, "*type: %7" PRIxPTR "*\n", address(s->st_type));
    SIfprintf(dump, "*prev: %7" PRIxPTR "*\n", address(s->st_prev));
    SIfprintf(dump, "*par:  %7" PRIxPTR "*\n", address(s->st_parent));
    SIfprintf(dump, "*chld: %7" PRIxPTR "*\n", address(s->st_child));
    SIfprintf(dump, "*sibl: %7" PRIxPTR "*\n", address(s->st_sibling));
    if (sym_prtval != nullptr) {
        SIfprintf(dump, "*valu:        *");
        // The hook gets only the value and does its own printing between the label and the line
        // end.
        sym_prtval(s->st_value);
        SIfprintf(dump, "\n");
    } else {
        SIfprintf(dump, "*valu: %7" PRIxPTR "*\n", address(s->st_value));
    }
    SIfprintf(dump, "*vis:  %7d*\n", static_cast<int>(s->st_vis));
    SIfprintf(dump, "*blok: %7d*\n", static_cast<int>(s->st_block));
    SIfprintf(dump, "*levl: %7d*\n", static_cast<int>(s->st_reclev));
    SIfprintf(dump, "*btyp: ");
    if (const char *word = sym_type_word(s->st_btype); word != nullptr)
        SIfprintf(dump, "%s", word);
    else if (sym_prbtyp != nullptr)
        sym_prbtyp(s->st_btype);
    else
        SIfprintf(dump, "%d", static_cast<int>(s->st_btype));
    SIfprintf(dump, "*\n");
    SIfprintf(dump, "*dims: %7d*\n", static_cast<int>(s->st_dims));
    SIfprintf(dump, "*spac: %7d*\n", static_cast<int>(s->st_space));
    SIfprintf(dump, "*hval: %7d*\n", static_cast<int>(s->st_hval));
    SIfprintf(dump, "*ndir: %7d*\n", static_cast<int>(s->st_indir));
    std::string letters;
    // A flag that is not set leaves a blank, so each letter keeps its column.
    for (const FlagLetter &row : kFlagLetters)
        letters += (s->st_flags & row.bit) != 0 ? row.letter : ' ';
    SIfprintf(dump, "*flag: %7s*\n", letters.c_str());
    SIfprintf(dump, "*dsiz: %7d*\n", static_cast<int>(s->st_dsize));
    SIflush(dump);
}

void sym_dump(int32_t all)
{
    FILE *dump = eq->dumpfile;
    for (int32_t bucket = 0; bucket < SY_BUCKETS; ++bucket) {
        int32_t index = 0;
        for (const SYM *s = syHashtab[bucket]; s != nullptr; s = s->st_hash, ++index) {
            // The index still advances for a skipped system entry, so the number printed is the
            // true place in the bucket.
            if ((s->st_flags & SY_SYSTEM) != 0 && all == 0)
                continue;
            SIfprintf(dump, "syHashtab[%03d,%03d]:\n", static_cast<int>(bucket), static_cast<int>(index));
            sym_dump_entry(s);
        }
    }
    SIfprintf(dump, "%d: (0x%" PRIxPTR ", %d)\n", 0, address(first_block.bk_mark),
              static_cast<int>(first_block.bk_id));
    if (syNamtab != nullptr)
        str_dump(syNamtab, "name table");
    SIflush(dump);
}

// Takes "+" to switch tracing on, "=hex" to set all debug bits, "=(hex)" to dump the entry at that
// address, and anything else as a full dump with the system entries. `scan` is left behind what
// was used, which is nothing for the full dump.
void sym_command(char **scan)
{
    char *at = *scan;
    if (*at == '+') {
        _db_debug |= SY_DEBUG_TRACE;
        ++at;
    } else if (*at == '=') {
        ++at;
        const bool entry = *at == '(';
        if (entry)
            ++at;
        char *end = at;
        // Without digits strtoull gives 0 and leaves `end` at the start, so a lone "=" clears the
        // debug bits and with them the trace.
        const unsigned long long value = std::strtoull(at, &end, 16);
        at = end;
        if (entry) {
            // The closing parenthesis may be absent; the entry is dumped all the same.
            if (*at == ')')
                ++at;
            if (const SYM *s = entry_at(static_cast<uintptr_t>(value)); s != nullptr)
                sym_dump_entry(s);
        } else {
            _db_debug = static_cast<int32_t>(value);
        }
    } else {
        sym_dump(1);
    }
    *scan = at;
}
