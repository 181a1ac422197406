// Security labels: the label model of sl.h. A label's bytes are decoded into a
// level and a 128-bit compartment set (two 64-bit halves) before any order,
// dominance, bound or text is worked out; bytes that decode to nothing valid
// are refused with SL_BAD_LABEL.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <portlayer/sl.h>

namespace {

constexpr int kLevelMin = 1;
constexpr int kLevelMax = 254;
constexpr int kSetOffset = 1;       // the compartment set follows the level byte
constexpr int kSetBytes = 16;
constexpr int kTailOffset = kSetOffset + kSetBytes;

// Relaxed order is enough for these three: each is a value on its own, and no other data is
// published through it.
std::atomic<int32_t> has_labels_answer{0};
std::atomic<int32_t> call_count{0};
std::atomic<int32_t> forced_compare_status{0};

// A decoded label. Compartment c is bit c of low for c below 64, otherwise bit c - 64 of high, so
// compartment 64 is bit 0 of high. Callers keep c within 0 to 127, since a larger shift would be
// undefined.
struct Label {
    int level;
    uint64_t high;  // compartments 64 to 127
    uint64_t low;   // compartments 0 to 63

    bool has(int compartment) const
    {
        return compartment < 64 ? (low >> compartment & 1) != 0
                                : (high >> (compartment - 64) & 1) != 0;
    }
    void add(int compartment)
    {
        if (compartment < 64)
            low |= uint64_t{1} << compartment;
        else
            high |= uint64_t{1} << (compartment - 64);
    }
    // Subset test: a bit set in other but not here survives the mask and makes the answer false.
    // Equal sets contain each other, and the empty set is contained in every set.
    bool contains(const Label &other) const
    {
        return (other.high & ~high) == 0 && (other.low & ~low) == 0;
    }
    bool lowest() const { return level == kLevelMin && high == 0 && low == 0; }
};

void count_call() { call_count.fetch_add(1, std::memory_order_relaxed); }

uint64_t read_big_endian(const unsigned char *bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Fills from the last byte back, the cast keeping the low eight bits each time: 0x0102 puts 02 in
// bytes[7] and 01 in bytes[6]. It must mirror read_big_endian, or encoded labels would decode to
// other compartments.
void write_big_endian(uint64_t value, unsigned char *bytes)
{
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(value);
        value >>= 8;
    }
}

// The label the bytes hold, or nothing when they hold none.
std::optional<Label> decode(const void *label)
{
    if (label == nullptr)
        return std::nullopt;
    const auto *bytes = static_cast<const unsigned char *>(label);
    if (bytes[0] < kLevelMin || bytes[0] > kLevelMax)
        return std::nullopt;
    // Bytes after the set must be zero, so two valid labels are equal exactly when their bytes
    // are.
    for (int i = kTailOffset; i < SL_LABEL_SIZE; ++i)
        if (bytes[i] != 0)
            return std::nullopt;
    return Label{bytes[0], read_big_endian(bytes + kSetOffset), read_big_endian(bytes + kSetOffset + 8)};
}

// Builds the label in a local array that starts as zeros, which gives the zero tail decode insists
// on. The level must already be within range, as it is not checked here.
void encode(const Label &label, void *out)
{
    unsigned char bytes[SL_LABEL_SIZE] = {};
    bytes[0] = static_cast<unsigned char>(label.level);
    write_big_endian(label.high, bytes + kSetOffset);
    write_big_endian(label.low, bytes + kSetOffset + 8);
    std::memcpy(out, bytes, SL_LABEL_SIZE);
}

// The start of SLcollate and SLcompare: counts the call and decodes both
// labels. 0, or the status to answer instead: a forced one, or SL_BAD_LABEL.
int32_t compared_pair(const void *first, const void *second, Label *a, Label *b)
{
    count_call();
    // A forced status wins before the labels are looked at, so it is answered even for labels that
    // would not decode. The outputs are set only when the result is 0.
    if (const int32_t forced = forced_compare_status.load(std::memory_order_relaxed); forced != 0)
        return forced;
    const std::optional<Label> da = decode(first), db = decode(second);
    if (!da || !db)
        return SL_BAD_LABEL;
    *a = *da;
    *b = *db;
    return 0;
}

// Compartments come out in ascending order whatever order they were given in, with ':' before the
// first and ',' before the rest: level 5 with compartments 3 and 64 gives "L5:3,64". An empty set
// gives just "L5".
std::string external_text(const Label &label)
{
    std::string text = "L" + std::to_string(label.level);
    char separator = ':';
    for (int c = 0; c < SL_COMPARTMENTS; ++c) {
        if (!label.has(c))
            continue;
        text += separator;
        text += std::to_string(c);
        separator = ',';
    }
    return text;
}

// Reads a decimal number of at most three digits from the front of `text`,
// or nothing when there is none or it is longer.
std::optional<int> take_number(std::string_view &text)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // The limit of three digits keeps the value at 999 or less, so the sum below cannot overflow;
    // callers check the real range. Leading zeros count as digits: "007" is 7, but "0007" is
    // refused. On refusal the text is not advanced.
    if (digits == 0 || digits > 3)
        return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < digits; ++i)
        value = value * 10 + (text[i] - '0');
    text.remove_prefix(digits);
    return value;
}

// Reads the form external_text writes, but more loosely: order and repeats do not matter, so
// "L5:64,3,3" gives the same label as "L5:3,64". A separator must be followed by a number, so
// "L5:" and "L5:3," are refused.
std::optional<Label> parse(std::string_view text)
{
    if (text.empty() || text.front() != 'L')
        return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int> level = take_number(text);
    if (!level || *level < kLevelMin || *level > kLevelMax)
        return std::nullopt;
    Label label{*level, 0, 0};
    if (text.empty())
        return label;
    if (text.front() != ':')
        return std::nullopt;
    do {
        text.remove_prefix(1);  // the ':' or ','
        const std::optional<int> compartment = take_number(text);
        if (!compartment || *compartment >= SL_COMPARTMENTS)
            return std::nullopt;
        label.add(*compartment);
    } while (!text.empty() && text.front() == ',');
    // Whatever stopped the loop other than a comma is left over here, so "L5:3 " with a trailing
    // blank is refused.
    if (!text.empty())
        return std::nullopt;
    return label;
}

}  // namespace

extern "C" {

int32_t SLhaslabels(void) { return has_labels_answer.load(std::memory_order_relaxed); }

void SLsetHasLabelsForTest(int32_t value) { has_labels_answer.store(value, std::memory_order_relaxed); }

void SLforceCompareStatusForTest(int32_t status)
{
    forced_compare_status.store(status, std::memory_order_relaxed);
}

int32_t SLcallCountForTest(void) { return call_count.load(std::memory_order_relaxed); }

// The cleared label has level byte 0, below kLevelMin, so decode refuses it: it is not the lowest
// label, which has level 1.
int32_t SLempty(void *label)
{
    if (label != nullptr)
        std::memset(label, 0, SL_LABEL_SIZE);
    return 0;
}

int32_t SLisvalid(const void *label)
{
    count_call();
    const std::optional<Label> decoded = decode(label);
    if (!decoded)
        return SL_BAD_LABEL;
    return decoded->lowest() ? SL_LOWEST : 0;
}

// A total order for sorting, not dominance: the level decides, then the set as a 128-bit number.
// "L5:64" comes after "L5:0,1" because its high half is larger, though neither set contains the
// other.
int32_t SLcollate(const void *first, const void *second)
{
    Label a{}, b{};
    if (const int32_t status = compared_pair(first, second, &a, &b); status != 0)
        return status;
    if (a.level != b.level)
        return a.level > b.level ? SL_AFTER : SL_BEFORE;
    if (a.high != b.high)
        return a.high > b.high ? SL_AFTER : SL_BEFORE;
    if (a.low != b.low)
        return a.low > b.low ? SL_AFTER : SL_BEFORE;
    return SL_EQUAL;
}

int32_t SLcompare(const void *first, const void *second)
{
    Label a{}, b{};
    if (const int32_t status = compared_pair(first, second, &a, &b); status != 0)
        return status;
    // Dominance needs both a level at least as high and a set that contains the other's. "L5:3"
    // against "L4:3,64" has the higher level but lacks 64, and the other has the lower level, so
    // the pair is disjoint.
    const bool a_over_b = a.level >= b.level && a.contains(b);
    const bool b_over_a = b.level >= a.level && b.contains(a);
    if (a_over_b && b_over_a)
        return SL_EQUAL;
    if (a_over_b)
        return SL_DOMINATES;
    if (b_over_a)
        return SL_DOMINATED;
    return SL_DISJOINT;
}

int32_t SLexternal(const void *label, SL_TEXT *text, void * /*work*/)
{
    count_call();
    const std::optional<Label> decoded = decode(label);
    if (!decoded || text == nullptr || text->sl_room < 0 || (text->sl_text == nullptr && text->sl_room > 0))
        return SL_BAD_LABEL;
    const std::string full = external_text(*decoded);
    // With room for 4, "L5:3,64" is cut to "L5:3" and answered with SL_TRUNCATED. The cut text can
    // itself parse as a different label, so callers must heed the status. No terminating null is
    // written; sl_length alone marks the end.
    const bool fits = full.size() <= static_cast<size_t>(text->sl_room);
    const size_t written = fits ? full.size() : static_cast<size_t>(text->sl_room);
    if (written > 0)
        std::memcpy(text->sl_text, full.data(), written);
    text->sl_length = static_cast<int32_t>(written);
    return fits ? 0 : SL_TRUNCATED;
}

int32_t SLinternal(const SL_TEXT *text, void *label, void * /*work*/)
{
    count_call();
    if (text == nullptr || label == nullptr || text->sl_length < 0 ||
        (text->sl_text == nullptr && text->sl_length > 0))
        return SL_BAD_LABEL;
    const std::optional<Label> parsed =
        parse(std::string_view(text->sl_text == nullptr ? "" : text->sl_text, static_cast<size_t>(text->sl_length)));
    if (!parsed)
        return SL_BAD_LABEL;
    encode(*parsed, label);
    return 0;
}

// Builds the same text as SLexternal, so the length is exactly the room that call needs to avoid
// truncation.
int32_t SLextlen(const void *label, int32_t *length)
{
    count_call();
    const std::optional<Label> decoded = decode(label);
    if (!decoded || length == nullptr)
        return SL_BAD_LABEL;
    *length = static_cast<int32_t>(external_text(*decoded).size());
    return 0;
}

int32_t SLlub(const void *first, const void *second, void *result)
{
    count_call();
    const std::optional<Label> a = decode(first), b = decode(second);
    if (!a || !b || result == nullptr)
        return SL_BAD_LABEL;
    // The higher level with the union of the sets is the least label that dominates both: "L5:3"
    // and "L4:64" give "L5:3,64". Both inputs are decoded copies by now, so result may be the same
    // storage as either of them.
    encode(Label{a->level > b->level ? a->level : b->level, a->high | b->high, a->low | b->low}, result);
    return 0;
}

}
