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
constexpr std::size_t kErrorTextMax = 20;   // ZRParProc's error text, its NUL aside
constexpr int32_t kConvertBuffer = 4096;   // the least a value read for a routine passes through

// Parser flags.
constexpr int kValueList = 1;

// One parsed item: host type, length, indicator suffix, characters used.
struct Item {
    int32_t type = 0;
    int32_t length = 0;
    bool indicator = false;
    int32_t used = 0;
};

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
