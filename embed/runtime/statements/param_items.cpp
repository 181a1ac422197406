// The items of PARAM formats: what follows a "%" names a host type and
// length ("i4", "f8", "c20", "v", "p(10,2)", "t", "a", in the forms system
// "d"), optionally followed by an indicator suffix ":%i2". The run time's
// PARAM lists and the forms system's parameter lists parse through it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

#include "embed_host_values.h"
#include "embed_statements.h"

namespace {

constexpr std::size_t kErrorTextMax = 20;
constexpr std::size_t kMaxLengthDigits = 20;

constexpr int32_t kFormsValue = 43;        // the host type of d: a forms value

// Parser flags.
constexpr int kValueList = 1;
constexpr int kForms = 2;

// One parsed item: host type, length, indicator suffix, characters used.
struct Item {
    int32_t type = 0;
    int32_t length = 0;
    bool indicator = false;
    int32_t used = 0;
};

// The error text of a bad item: "%" and at most `count` characters of it,
// cut to kErrorTextMax characters in all.
void error_text(char *out, std::string_view item, std::size_t count, int flags)
{
    if (out == nullptr || (flags & kForms) != 0)
        return;
    std::string_view shown = item.substr(0, std::min(count, item.size()));
    shown = shown.substr(0, kErrorTextMax - 1);
    out[0] = '%';
    std::memcpy(out + 1, shown.data(), shown.size());
    out[1 + shown.size()] = '\0';
}

int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool starts_with_word(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

// The length after c or v: its digits (none: 0), within a 32-bit length
// once `extra` is added. False for too many digits or too large a value.
bool length_digits(std::string_view text, int32_t extra, Item &item)
{
    std::size_t count = 0;
    while (count < text.size() && digit(text[count]))
        ++count;
    item.used += static_cast<int32_t>(count);
    if (count == 0) {
        item.length = 0;
        return true;
    }
    if (count >= kMaxLengthDigits)
        return false;
    uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value + static_cast<uint64_t>(extra) > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return false;
    item.length = static_cast<int32_t>(value) + extra;
    return true;
}

// p(m,n) with one or two digits each: the characters used, or 0.
int32_t decimal_item(std::string_view text, int32_t &length)
{
    std::size_t at = 1;
    const auto number = [&](int32_t &value) {
        const std::size_t start = at;
        value = 0;
        while (at < text.size() && digit(text[at]) && at - start < 2)
            value = value * 10 + (text[at++] - '0');
        return at > start;
    };
    int32_t precision = 0, scale = 0;
    if (at >= text.size() || text[at++] != '(' || !number(precision) || at >= text.size() ||
        text[at++] != ',' || !number(scale) || at >= text.size() || text[at++] != ')')
        return 0;
    length = precision * 256 + scale;
    return static_cast<int32_t>(at);
}

// Parses the code of an item: false with the error text written.
bool parse_code(std::string_view text, int flags, Item &item, char *error)
{
    if (text.empty()) {
        error_text(error, text, 3, flags);
        return false;
    }
    item.used = 1;
    const std::string_view rest = text.substr(1);
    switch (lower(text[0])) {
    case 'a':
        item.type = ZR_HT_DBV;
        item.length = static_cast<int32_t>(sizeof(DB_DATA_VALUE));
        return true;
    case 'c':
    case 'v': {
        const bool varying = lower(text[0]) == 'v';
        item.type = varying ? ZR_HT_VARCHAR : ZR_HT_CSTRING;
        if (length_digits(rest, varying ? 2 : 0, item))
            return true;
        error_text(error, text, static_cast<std::size_t>(item.used), flags);
        return false;
    }
    case 'd':
        if ((flags & kForms) == 0) {
            error_text(error, text, 1, flags);
            return false;
        }
        item.type = kFormsValue;
        item.length = 0;
        return true;
    case 'f':
    case 'i': {
        const bool real = lower(text[0]) == 'f';
        const char size = rest.empty() ? '\0' : rest[0];
        const bool good = real ? (size == '4' || size == '8') : (size == '1' || size == '2' || size == '4');
        if (!good) {
            error_text(error, text, 2, flags);
            return false;
        }
        item.type = real ? ZR_HT_FLOAT : ZR_HT_INTEGER;
        item.length = size - '0';
        item.used = 2;
        return true;
    }
    case 'n':
        if ((flags & kForms) == 0 && starts_with_word(text, "notrim")) {
            item.type = ZR_HT_CSTRING;
            item.length = (flags & kValueList) != 0 ? -1 : 0;
            item.used = 6;
            return true;
        }
        if (starts_with_word(text, "nat")) {
            item.type = ZR_HT_INTEGER;
            item.length = 4;
            item.used = 3;
            return true;
        }
        error_text(error, text, 6, flags);
        return false;
    case 'p':
        item.type = ZR_HT_DECIMAL;
        item.used = decimal_item(text, item.length);
        if (item.used > 0)
            return true;
        error_text(error, text, 5, flags);
        return false;
    case 't':
        item.type = ZR_HT_DATE;
        item.length = 0;
        return true;
    default:
        error_text(error, text, 3, flags);
        return false;
    }
}

// The indicator suffix ":%i2" after the code, when a colon follows.
bool parse_indicator(std::string_view text, int flags, Item &item, char *error)
{
    const std::string_view rest = text.substr(static_cast<std::size_t>(item.used));
    if (rest.empty() || rest[0] != ':')
        return true;
    if (rest.size() >= 4 && rest[1] == '%' && lower(rest[2]) == 'i' && rest[3] == '2') {
        item.indicator = true;
        item.used += 4;
        return true;
    }
    if (error != nullptr && (flags & kForms) == 0) {
        const std::string_view shown = rest.substr(0, 4);
        std::memcpy(error, shown.data(), shown.size());
        error[shown.size()] = '\0';
    }
    return false;
}

}  // namespace

extern "C" {

int ZRParProc(const char *item, int *host_type, int *length, int *has_indicator, char *error_text,
              int flags)
{
    const std::string_view text = item != nullptr ? item : "";
    Item parsed;
    if (!parse_code(text, flags, parsed, error_text) ||
        !parse_indicator(text, flags, parsed, error_text))
        return -1;
    *host_type = parsed.type;
    *length = parsed.length;
    *has_indicator = parsed.indicator ? 1 : 0;
    return parsed.used;
}

}  // extern "C"
