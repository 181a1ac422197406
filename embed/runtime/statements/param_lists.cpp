// PARAM lists of DRAL statements: a format of "%" items, one per host
// variable of an address array. A target list names each item as a
// result column RET_VARn and keeps the variables as the session's targets,
// which ZRtupget fills row by row; a value list sends each variable as a
// host value. A program's conversion routine, when given, turns each
// address into the value sent, or moves each value read into its variable.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/me.h>

#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kMaxTargets = 300;
constexpr std::size_t kErrorTextMax = 20;
constexpr std::size_t kMaxLengthDigits = 20;
constexpr int32_t kConvertBuffer = 4096;   // the least a value read for a routine passes through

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

bool statement_failed() { return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0; }

void fail(int32_t generic, int32_t message, const char *argument = nullptr)
{
    ZRlocerr(generic, message, 0, argument != nullptr ? 1 : 0, argument);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
}

void add_text(std::string_view text)
{
    if (!text.empty())
        ZRwritio(0, nullptr, 1, ZR_HT_CHAR, static_cast<int>(text.size()), text.data());
}

// Walks a format: the text between items goes to the statement, each item
// is parsed (parser flags `flags`) and handed to `take` with the next
// addresses; the rest of the format ends the list. False when an item was
// bad or `take` refused (the statement failed).
template <class Take>
bool walk(const char *format, void **addresses, int flags, Take take)
{
    std::string_view text = format != nullptr ? format : "";
    std::size_t next_address = 0;
    const auto address = [&]() -> void * {
        return addresses != nullptr ? addresses[next_address++] : nullptr;
    };
    for (;;) {
        const std::size_t percent = text.find('%');
        if (percent == std::string_view::npos)
            break;
        if (percent + 1 < text.size() && text[percent + 1] == '%') {
            add_text(text.substr(0, percent + 1));
            text.remove_prefix(percent + 2);
            continue;
        }
        add_text(text.substr(0, percent));
        text.remove_prefix(percent + 1);
        std::array<char, kErrorTextMax + 1> error{};
        Item item;
        int indicator_suffix = 0;
        const int used = ZRParProc(text.data(), &item.type, &item.length,
                                   &indicator_suffix, error.data(), flags);
        item.indicator = indicator_suffix != 0;
        if (!take.before())
            return false;
        if (used < 0) {
            fail(ZR_GE_BAD_STATEMENT, E_LQ001F_BAD_PARAM_ITEM, error.data());
            return false;
        }
        void *variable = address();
        void *indicator = item.indicator ? address() : nullptr;
        if (!take.item(item, variable, indicator))
            return false;
        text.remove_prefix(static_cast<std::size_t>(used));
    }
    const std::string rest(text);
    ZRwritedb(rest.c_str());
    ZRlbqcb->lq_qflags |= ZR_QF_PARAM;
    return !statement_failed();
}

// Keeps the targets of a list in the session's result description.
bool keep_targets(const std::vector<ZR_PARAM_TARGET> &targets, ZR_PARAM_CONVERT convert)
{
    ZR_LBQ_RDESC &rd = ZRlbqcb->lq_rdesc;
    const auto count = static_cast<int32_t>(targets.size());
    if (count > rd.rd_target_capacity) {
        auto *grown = static_cast<ZR_PARAM_TARGET *>(
            ZRMEreqmem(0, static_cast<uint32_t>(sizeof(ZR_PARAM_TARGET) * targets.size()), 0, nullptr));
        if (grown == nullptr) {
            fail(ZR_GE_NO_MEMORY, E_LQ0021_NO_TARGET_MEMORY);
            return false;
        }
        if (rd.rd_targets != nullptr)
            MEfree(rd.rd_targets);
        rd.rd_targets = grown;
        rd.rd_target_capacity = count;
    }
    std::copy(targets.begin(), targets.end(), rd.rd_targets);
    rd.rd_target_count = count;
    rd.rd_convert = convert;
    return true;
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

int32_t ZRparret_convert(const char *format, void **addresses, ZR_PARAM_CONVERT convert)
{
    if (statement_failed())
        return 0;
    ZRlbqcb->lq_rdesc.rd_target_count = 0;
    std::vector<ZR_PARAM_TARGET> targets;
    struct Targets {
        std::vector<ZR_PARAM_TARGET> &list;
        bool before()
        {
            const auto number = static_cast<int32_t>(list.size()) + 1;
            if (number > kMaxTargets) {
                embed::IdText most(kMaxTargets);
                fail(ZR_GE_COLUMN_COUNT, E_LQ0020_TOO_MANY_TARGETS, most.get());
                return false;
            }
            std::array<char, 24> name{};
            std::snprintf(name.data(), name.size(), "RET_VAR%d", number);
            add_text(name.data());
            return true;
        }
        bool item(const Item &item, void *variable, void *indicator)
        {
            list.push_back({static_cast<int16_t>(item.type), static_cast<int16_t>(item.length),
                            variable, indicator});
            return true;
        }
    };
    if (!walk(format, addresses, 0, Targets{targets}))
        return 0;
    return keep_targets(targets, convert) ? 1 : 0;
}

int32_t ZRparset_convert(const char *format, void **addresses, ZR_PARAM_CONVERT convert)
{
    if (statement_failed())
        return 0;
    struct Values {
        ZR_PARAM_CONVERT convert;
        bool before() { return true; }
        bool item(const Item &item, void *variable, void *indicator)
        {
            if (convert != nullptr) {
                variable = convert(item.type, item.length, variable, nullptr);
                if (indicator != nullptr)
                    indicator = convert(ZR_HT_INTEGER, sizeof(short), indicator, nullptr);
            }
            ZRputdomio(static_cast<short *>(indicator), 1, item.type, std::max(item.length, 0),
                       variable);
            return !statement_failed();
        }
    };
    return walk(format, addresses, kValueList, Values{convert}) ? 1 : 0;
}

int ZRparret(const char *format, void *addresses)
{
    return ZRparret_convert(format, static_cast<void **>(addresses), nullptr);
}

int ZRparset(const char *format, void *addresses)
{
    return ZRparset_convert(format, static_cast<void **>(addresses), nullptr);
}

int ZRtupget(void)
{
    if (ZRnextget() == 0)
        return 0;
    const ZR_LBQ_RDESC &rd = ZRlbqcb->lq_rdesc;
    for (int32_t i = 0; i < rd.rd_target_count; ++i) {
        const ZR_PARAM_TARGET &target = rd.rd_targets[i];
        auto *indicator = static_cast<short *>(target.pt_indicator);
        if (rd.rd_convert == nullptr) {
            if (ZRgetdomio(indicator, 1, target.pt_type, target.pt_length, target.pt_address) == 0)
                return 0;
            continue;
        }
        // The value passes through a buffer that holds the whole column
        // (and a C string's NUL) or the whole target.
        int32_t column_length = 0;
        if (rd.rd_tuple != nullptr && rd.rd_column >= 0 && rd.rd_column < rd.rd_count)
            column_length = embed::tuple_columns(rd.rd_tuple)[rd.rd_column].tc_value.db_length;
        std::vector<char> value(static_cast<std::size_t>(
            std::max({kConvertBuffer, column_length + 1, target.pt_length + 1})));
        short read_indicator = 0;
        if (ZRgetdomio(indicator != nullptr ? &read_indicator : nullptr, 1, target.pt_type,
                       target.pt_length, value.data()) == 0)
            return 0;
        if (indicator != nullptr)
            rd.rd_convert(ZR_HT_INTEGER, sizeof(short), &read_indicator, indicator);
        if (indicator == nullptr || read_indicator != -1)
            rd.rd_convert(target.pt_type, target.pt_length, value.data(), target.pt_address);
    }
    return 1;
}

}  // extern "C"
