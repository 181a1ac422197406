// Pattern matching on character values: DRAL patterns, whose codes
// DB_PAT_ANY .. DB_PAT_RBRAC stand inside either compared value, and the
// SQL LIKE predicate with "%", "_", an escape character and escaped
// bracket sets. Each matcher is written once over a stream of elements: the
// bytes of a text, or its collation weights when the session has a table
// (special elements are then recognised by weight / 16). LIKE checks the
// whole pattern first and then matches with one restart point per "%", so
// its time is bounded by pattern length x string length. Also the lexical
// comparison that the executor calls directly, which compares as a DRAL
// pattern when asked. Nothing allocates.
#include <cstdint>

#include "services/dispatch.h"
#include "types/strings/string_helpers.h"

using namespace adf::strings;

namespace {

// The bytes of a text.
class ByteStream {
public:
    static constexpr bool kOneConsumesFirst = false;

    ByteStream(const unsigned char *at, const unsigned char *end) : at_(at), end_(end) {}
    bool done() const { return at_ >= end_; }
    int32_t element() const { return *at_; }
    int32_t code() const { return *at_; }
    int32_t blank() const { return ' '; }
    void step() { ++at_; }

private:
    const unsigned char *at_;
    const unsigned char *end_;
};

// The collation weights of a text, the current one translated ahead.
class WeightStream {
public:
    static constexpr bool kOneConsumesFirst = true;

    WeightStream(const ADU_COLL_CURSOR &cursor, int32_t blank)
        : cursor_(cursor), blank_(blank), weight_(adultrans(&cursor_))
    {
    }
    bool done() const { return weight_ == ADU_COLL_NO_WEIGHT; }
    int32_t element() const { return weight_; }
    int32_t code() const { return weight_ / 16; }
    int32_t blank() const { return blank_; }
    void step()
    {
        advance(cursor_);
        weight_ = adultrans(&cursor_);
    }

private:
    ADU_COLL_CURSOR cursor_;
    int32_t blank_;
    int32_t weight_;
};

// A blank or a 0x00 that ignore blanks passes over.
template <class S>
bool passed_over(const S &s, bool ignore_blanks)
{
    return ignore_blanks && !s.done() && (s.code() == 0 || s.element() == s.blank());
}

template <class S>
void skip_blanks(S &s, bool ignore_blanks)
{
    while (passed_over(s, ignore_blanks))
        s.step();
}

template <class S>
bool is_code(const S &s)
{
    return !s.done() && s.code() >= DB_PAT_ANY && s.code() <= DB_PAT_LBRAC;
}

// ---- DRAL ----------------------------------------------------------------

template <class S>
int32_t dral(S a, S b, bool padding, bool ignore_blanks);

// Whether a pattern code follows the current element.
template <class S>
bool code_follows(S s)
{
    for (s.step(); !s.done(); s.step())
        if (is_code(s))
            return true;
    return false;
}

// The order of an ended side against the rest of `b`.
template <class S>
int32_t rest(S b, bool padding, bool ignore_blanks)
{
    bool trailing_blank = false;
    for (; !b.done(); b.step()) {
        const int32_t code = b.code();
        if (code == 0) {
            if (ignore_blanks)
                continue;
            return padding && !code_follows(b) ? 1 : -1;
        }
        if (code == DB_PAT_ANY) {
            if (trailing_blank)
                return -1;
            padding = false;
            continue;
        }
        if (code == DB_PAT_ONE)
            return -1;
        if (code == DB_PAT_LBRAC) {
            if (trailing_blank)
                return -1;
            S set = b;
            set.step();
            skip_blanks(set, ignore_blanks);
            if (set.done() || set.code() != DB_PAT_RBRAC)
                return -1;
            b = set;   // an empty set is passed over
            continue;
        }
        if (b.element() == b.blank()) {
            if (ignore_blanks)
                continue;
            if (!padding)
                return -1;
            trailing_blank = true;
            continue;
        }
        return padding && b.element() < b.blank() && !code_follows(b) ? 1 : -1;
    }
    return 0;
}

// "*": the rest of the pattern against each start of `s`.
template <class S>
int32_t any_sequence(S p, S s, bool ignore_blanks)
{
    skip_blanks(p, ignore_blanks);
    if (p.done())
        return 0;
    const bool wild = is_code(p);
    for (; !s.done(); s.step())
        if ((wild || s.element() == p.element() || is_code(s)) &&
            dral(p, s, false, ignore_blanks) == 0)
            return 0;
    return -1;
}

// "?": one element of `s`.
template <class S>
int32_t one_character(S p, S s, bool ignore_blanks)
{
    skip_blanks(s, ignore_blanks);
    if (s.done())
        return 1;
    s.step();
    return dral(p, s, false, ignore_blanks);
}

// "[" .. "]": one element of `s` that is a member or lies in a range. A
// malformed set does not match.
template <class S>
int32_t set_of(S p, S s, bool ignore_blanks)
{
    S first = p;
    skip_blanks(first, ignore_blanks);
    if (!first.done() && first.code() == DB_PAT_RBRAC) {
        first.step();
        return dral(first, s, false, ignore_blanks);
    }
    skip_blanks(s, ignore_blanks);
    if (s.done())
        return 1;
    const int32_t x = s.element();
    bool matched = false;
    bool blank_member = false;
    bool has_start = false;
    int32_t start = 0;
    for (;;) {
        if (p.done())
            return -1;
        if (p.code() == DB_PAT_RBRAC) {
            p.step();
            break;
        }
        if (p.code() == '-') {
            p.step();
            if (!has_start || p.done() || p.code() == DB_PAT_RBRAC)
                return -1;
            matched |= start <= x && x <= p.element();
            has_start = false;
        } else if (passed_over(p, ignore_blanks)) {
            blank_member = true;
            has_start = false;
        } else {
            matched |= p.element() == x;
            start = p.element();
            has_start = true;
        }
        p.step();
    }
    int32_t without = -1;
    if (blank_member && (without = dral(p, s, false, ignore_blanks)) == 0)
        return 0;
    if (!matched)
        return without;
    s.step();
    return dral(p, s, false, ignore_blanks);
}

template <class S>
int32_t pattern_step(int32_t code, const S &p, const S &s, bool ignore_blanks)
{
    if (code == DB_PAT_ANY)
        return any_sequence(p, s, ignore_blanks);
    if (code == DB_PAT_ONE)
        return one_character(p, s, ignore_blanks);
    return set_of(p, s, ignore_blanks);
}

// Symmetric: either side may hold codes; a step run with the sides
// exchanged is negated.
template <class S>
int32_t dral(S a, S b, bool padding, bool ignore_blanks)
{
    for (;;) {
        skip_blanks(a, ignore_blanks);
        if (a.done())
            return rest(b, padding, ignore_blanks);
        if (is_code(a)) {
            const int32_t code = a.code();
            a.step();
            return pattern_step(code, a, b, ignore_blanks);
        }
        skip_blanks(b, ignore_blanks);
        if (b.done())
            return -rest(a, padding, ignore_blanks);
        if (is_code(b)) {
            const int32_t code = b.code();
            b.step();
            return -pattern_step(code, b, a, ignore_blanks);
        }
        if (a.element() != b.element())
            return a.element() - b.element();
        a.step();
        b.step();
    }
}

// ---- LIKE ----------------------------------------------------------------

enum class Kind : uint8_t { End, Char, Any, One, SetOpen, SetClose };

struct Element {
    Kind kind;
    int32_t value;   // a Char's byte or weight
    bool dash;       // an unescaped "-"
};

struct Escape {
    bool given;
    int32_t value;   // its byte or weight
};

// Reads the next element of a pattern: 0x21017 for the escape at the end,
// 0x21018 for the escape before a byte that takes none.
template <class S>
DB_STATUS read_element(ADF_CB *cb, S &p, const Escape &escape, bool ignore_blanks, Element *out)
{
    skip_blanks(p, ignore_blanks);
    if (p.done()) {
        *out = {Kind::End, 0, false};
        return E_DB_OK;
    }
    const int32_t value = p.element();
    const int32_t code = p.code();
    p.step();
    if (!escape.given || value != escape.value) {
        *out = {code == '%' ? Kind::Any : code == '_' ? Kind::One : Kind::Char, value,
                code == '-'};
        return E_DB_OK;
    }
    if (p.done())
        return adu_error(cb, E_AD1017_ESCAPE_AT_END, 0);
    const int32_t next = p.element();
    const int32_t next_code = p.code();
    p.step();
    if (next_code == '[')
        *out = {Kind::SetOpen, 0, false};
    else if (next_code == ']')
        *out = {Kind::SetClose, 0, false};
    else if (next_code == '%' || next_code == '_' || next_code == '-' || next == escape.value)
        *out = {Kind::Char, next, false};
    else
        return adu_error(cb, E_AD1018_BAD_ESCAPE, 0);
    return E_DB_OK;
}

// Reads a set's members after its opening up to its close; with `x` given,
// tells whether x is a member or lies in a range. 0x21015 for a set left
// open, a range whose start is above its end, a "-" after a range, before
// the close or after another "-"; 0x21016 for "_", "%" or a set begin.
template <class S>
DB_STATUS read_set(ADF_CB *cb, S &p, const Escape &escape, bool ignore_blanks, const int32_t *x,
                   bool *matched)
{
    *matched = false;
    bool first = true;
    bool has_start = false;
    int32_t start = 0;
    Element e{};
    const auto member = [&](Element &m) -> DB_STATUS {
        if (const DB_STATUS status = read_element(cb, p, escape, ignore_blanks, &m);
            status != E_DB_OK)
            return status;
        if (m.kind == Kind::End)
            return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
        if (m.kind == Kind::Any || m.kind == Kind::One || m.kind == Kind::SetOpen)
            return adu_error(cb, E_AD1016_PATTERN_IN_SET, 0);
        return E_DB_OK;
    };
    for (;;) {
        if (const DB_STATUS status = member(e); status != E_DB_OK)
            return status;
        if (e.kind == Kind::SetClose)
            return E_DB_OK;
        if (e.dash && !first) {
            Element end{};
            if (const DB_STATUS status = member(end); status != E_DB_OK)
                return status;
            if (!has_start || end.kind == Kind::SetClose || end.dash || start > end.value)
                return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
            *matched |= x != nullptr && start <= *x && *x <= end.value;
            has_start = false;
        } else {
            *matched |= x != nullptr && e.value == *x;
            start = e.value;
            has_start = true;
        }
        first = false;
    }
}

// Reads the whole pattern once, so that a bad pattern fails whatever the
// string.
template <class S>
DB_STATUS check_pattern(ADF_CB *cb, S p, const Escape &escape, bool ignore_blanks)
{
    for (;;) {
        Element e{};
        if (const DB_STATUS status = read_element(cb, p, escape, ignore_blanks, &e);
            status != E_DB_OK)
            return status;
        if (e.kind == Kind::End)
            return E_DB_OK;
        if (e.kind == Kind::SetClose)
            return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
        bool matched = false;
        if (e.kind == Kind::SetOpen)
            if (const DB_STATUS status = read_set(cb, p, escape, ignore_blanks, nullptr, &matched);
                status != E_DB_OK)
                return status;
    }
}

// The outcome of one pattern element against the string: matched (and the
// string advanced), or the order it gives.
struct Step {
    bool matched;
    int32_t order;
};

template <class S>
Step match_element(ADF_CB *cb, const Element &e, S &p, S &s, const Escape &escape,
                   bool ignore_blanks)
{
    if (e.kind == Kind::End) {
        skip_blanks(s, ignore_blanks);
        return {s.done(), 1};
    }
    if (e.kind == Kind::Char) {
        skip_blanks(s, ignore_blanks);
        if (s.done())
            return {false, -1};
        const int32_t order = s.element() - e.value;
        if (order == 0)
            s.step();
        return {order == 0, order};
    }
    if (e.kind == Kind::One) {
        if (!S::kOneConsumesFirst)
            skip_blanks(s, ignore_blanks);
        if (s.done())
            return {false, -1};
        s.step();
        if (S::kOneConsumesFirst)
            skip_blanks(s, ignore_blanks);
        return {true, 0};
    }
    // A set (the pattern was checked, so nothing else is left).
    skip_blanks(s, ignore_blanks);
    S look = p;
    Element close{};
    read_element(cb, look, escape, ignore_blanks, &close);
    if (close.kind == Kind::SetClose) {
        p = look;
        return {true, 0};
    }
    if (s.done())
        return {false, -1};
    const int32_t x = s.element();
    bool in_set = false;
    read_set(cb, p, escape, ignore_blanks, &x, &in_set);
    if (in_set)
        s.step();
    return {in_set, -1};
}

// Before the first "%" a mismatch gives its order; after it the match is
// retried from the next start of the string, and no start left gives -1.
template <class S>
DB_STATUS like(ADF_CB *cb, S s, S p, const Escape &escape, bool ignore_blanks, int32_t *result)
{
    if (const DB_STATUS status = check_pattern(cb, p, escape, ignore_blanks); status != E_DB_OK)
        return status;
    bool restartable = false;
    S restart_p = p;
    S restart_s = s;
    for (;;) {
        Element e{};
        read_element(cb, p, escape, ignore_blanks, &e);
        if (e.kind == Kind::Any) {
            S look = p;
            Element next{};
            for (read_element(cb, look, escape, ignore_blanks, &next); next.kind == Kind::Any;
                 read_element(cb, look, escape, ignore_blanks, &next))
                p = look;
            if (next.kind == Kind::End) {
                *result = 0;
                return E_DB_OK;
            }
            restartable = true;
            restart_p = p;
            restart_s = s;
            continue;
        }
        const Step step = match_element(cb, e, p, s, escape, ignore_blanks);
        if (step.matched && e.kind == Kind::End) {
            *result = 0;
            return E_DB_OK;
        }
        if (step.matched)
            continue;
        if (!restartable) {
            *result = step.order;
            return E_DB_OK;
        }
        if (restart_s.done()) {
            *result = -1;
            return E_DB_OK;
        }
        restart_s.step();
        s = restart_s;
        p = restart_p;
    }
}

ByteStream bytes_of_text(const Text &t) { return ByteStream(t.data, t.data + t.count); }

// The rest of a text after the other ended, byte by byte: the sign of the
// longer side against the ended one.
int32_t rest_of_longer(const unsigned char *rest, const unsigned char *end, bool padding,
                       bool ignore_blanks)
{
    for (; rest < end; ++rest) {
        const unsigned char byte = *rest;
        if (byte == 0x00) {
            if (ignore_blanks)
                continue;
            return padding ? -1 : 1;
        }
        if (byte == ' ') {
            if (ignore_blanks || padding)
                continue;
            return 1;
        }
        return padding && byte < ' ' ? -1 : 1;
    }
    return 0;
}

// The flags two operands give: blank padding when either is char or
// varchar, blanks not significant when either is c.
struct Flags {
    bool padding;
    bool ignore_blanks;
};

Flags flags_of(DB_DT_ID a, DB_DT_ID b)
{
    const auto padded = [](DB_DT_ID t) { return t == DB_CHA_TYPE || t == DB_VCH_TYPE; };
    return {padded(a) || padded(b), a == DB_CHR_TYPE || b == DB_CHR_TYPE};
}

}  // namespace

namespace adf::strings {

int32_t dral_compare(const ADU_COLL_TABLE *table, const Text &a, const Text &b, bool padding,
                     bool ignore_blanks)
{
    if (table == nullptr)
        return dral(bytes_of_text(a), bytes_of_text(b), padding, ignore_blanks);
    ADU_COLL_CURSOR x = cursor_over(table, a.data, a.data + a.count);
    ADU_COLL_CURSOR y = cursor_over(table, b.data, b.data + b.count);
    return ad0_3clexc_pm(&x, a.data + a.count, &y, b.data + b.count, padding, ignore_blanks);
}

}  // namespace adf::strings

extern "C" {

DB_STATUS adu_lexcomp(ADF_CB *cb, int32_t pattern, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                      int32_t *result)
{
    const Flags flags = flags_of(a->db_datatype, b->db_datatype);
    return compare_texts(cb, a, b, result, [&](const Text &x, const Text &y) {
        const ADU_COLL_TABLE *table = table_of(cb);
        if (pattern != 0)
            return dral_compare(table, x, y, flags.padding, flags.ignore_blanks);
        if (table != nullptr)
            return by_weights(table, flags.ignore_blanks ? 2 : flags.padding ? 1 : 0, x, y);
        int32_t i = 0;
        int32_t j = 0;
        for (;;) {
            if (flags.ignore_blanks) {
                while (i < x.count && (x.data[i] == ' ' || x.data[i] == 0))
                    ++i;
                while (j < y.count && (y.data[j] == ' ' || y.data[j] == 0))
                    ++j;
            }
            if (i == x.count || j == y.count)
                break;
            if (x.data[i] != y.data[j])
                return static_cast<int32_t>(x.data[i]) - y.data[j];
            ++i;
            ++j;
        }
        if (i < x.count)
            return rest_of_longer(x.data + i, x.data + x.count, flags.padding,
                                  flags.ignore_blanks);
        return -rest_of_longer(y.data + j, y.data + y.count, flags.padding, flags.ignore_blanks);
    });
}

int32_t ad0_3clexc_pm(ADU_COLL_CURSOR *a, const unsigned char *end_a, ADU_COLL_CURSOR *b,
                      const unsigned char *end_b, int32_t blank_padding, int32_t ignore_blanks)
{
    a->cc_end = end_a;
    b->cc_end = end_b;
    const int32_t blank = blank_weight(a->cc_table);
    return dral(WeightStream(*a, blank), WeightStream(*b, blank), blank_padding != 0,
                ignore_blanks != 0);
}

DB_STATUS ad0_llike(ADF_CB *cb, ADU_COLL_CURSOR *string, const unsigned char *string_end,
                    ADU_COLL_CURSOR *pattern, const unsigned char *pattern_end,
                    ADU_COLL_CURSOR *escape, int32_t ignore_blanks, int32_t *result)
{
    string->cc_end = string_end;
    pattern->cc_end = pattern_end;
    const int32_t blank = blank_weight(string->cc_table);
    const Escape esc = escape != nullptr ? Escape{true, adultrans(escape)} : Escape{false, 0};
    return like(cb, WeightStream(*string, blank), WeightStream(*pattern, blank), esc,
                ignore_blanks != 0, result);
}

DB_STATUS adu_like(ADF_CB *cb, DB_DATA_VALUE *string, DB_DATA_VALUE *pattern, const char *escape,
                   int32_t *result)
{
    Text s{};
    Text p{};
    if (const DB_STATUS status = counted_texts(cb, string, pattern, &s, &p); status != E_DB_OK)
        return status;
    const bool ignore_blanks =
        string->db_datatype == DB_CHR_TYPE || pattern->db_datatype == DB_CHR_TYPE;
    const auto *table = static_cast<const ADU_COLL_TABLE *>(cb->adf_collation);
    if (table != nullptr) {
        ADU_COLL_CURSOR sc = cursor_over(table, s.data, s.data + s.count);
        ADU_COLL_CURSOR pc = cursor_over(table, p.data, p.data + p.count);
        const auto *e = reinterpret_cast<const unsigned char *>(escape);
        ADU_COLL_CURSOR ec = cursor_over(table, e, e != nullptr ? e + 1 : e);
        return ad0_llike(cb, &sc, sc.cc_end, &pc, pc.cc_end, escape != nullptr ? &ec : nullptr,
                         ignore_blanks, result);
    }
    const Escape esc = escape != nullptr
                           ? Escape{true, static_cast<unsigned char>(*escape)}
                           : Escape{false, 0};
    return like(cb, bytes_of_text(s), bytes_of_text(p), esc, ignore_blanks, result);
}

}  // extern "C"
