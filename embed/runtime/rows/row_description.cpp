// Reading a row description (GCA_TDESCR) into a result description: the
// four header words, then per column its data-value descriptor and its name,
// kept in the description's tuple descriptor and name array, which are
// reused while they are big enough. Retrieve loops read their rows through
// it; every item that arrives short or unusable fails the statement.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <portlayer/me.h>

#include "embed_protocol.h"
#include "runtime_calls.h"
#include "whole_values.h"
#include "wire_codec.h"

namespace {

namespace wire = embed::wire;

constexpr int32_t kMaxColumns = 1200;
constexpr int32_t kNamesFollow = 0x1;          // result modifier: a name after each column

static_assert(sizeof(ZR_TUPLE_HEADER) % alignof(ZR_TUPLE_COLUMN) == 0,
              "the column entries follow the header aligned");

// A report of the row description: its message outside a retrieve loop
// and inside one.
struct Report {
    int32_t outside;
    int32_t inside;
};

constexpr Report kNoResult{E_LQ00B3_NO_RESULT, E_LQ008A_NO_RESULT_IN_LOOP};
constexpr Report kTooMany{E_LQ00B8_TOO_MANY_COLUMNS, E_LQ0092_TOO_MANY_COLUMNS_IN_LOOP};
constexpr Report kNoMemory{E_LQ00B9_NO_DESCRIPTION_MEMORY, E_LQ008D_NO_DESCRIPTION_MEMORY_IN_LOOP};
constexpr Report kRowSizeShort{E_LQ00B4_ROW_SIZE_SHORT, E_LQ008B_ROW_SIZE_SHORT_IN_LOOP};
constexpr Report kFlagsShort{E_LQ00B5_FLAGS_SHORT, E_LQ0091_FLAGS_SHORT_IN_LOOP};
constexpr Report kIdShort{E_LQ00B6_ID_SHORT, E_LQ0093_ID_SHORT_IN_LOOP};
constexpr Report kCountShort{E_LQ00B7_COUNT_SHORT, E_LQ008C_COUNT_SHORT_IN_LOOP};
constexpr Report kColumnShort{E_LQ00AD_COLUMN_SHORT, E_LQ008E_COLUMN_SHORT_IN_LOOP};
constexpr Report kNameLengthShort{E_LQ00AE_NAME_LENGTH_SHORT, E_LQ008F_NAME_LENGTH_SHORT_IN_LOOP};
constexpr Report kNameShort{E_LQ00AF_NAME_SHORT, E_LQ0090_NAME_SHORT_IN_LOOP};

// Reports `report` with at most one argument and fails the statement: 1.
int32_t fail(int32_t generic, const Report &report, const char *argument = nullptr)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const int32_t message = (block.lq_flags & ZR_SF_LOOP) != 0 ? report.inside : report.outside;
    if (argument != nullptr)
        ZRlocerr(generic, message, 0, 1, argument);
    else
        ZRlocerr(generic, message, 0, 0);
    block.lq_qflags |= ZR_QF_FAILED;
    return 1;
}

// How a read of the description's bytes ended.
enum class Read { whole, short_read, errors };

// Reads `size` bytes of the message into `to` through the reader: the
// bytes are not all in the buffer received.
[[gnu::noinline]] Read read_across(int32_t type, void *to, int32_t size)
{
    DB_DATA_VALUE value{to, size, 0, 0};
    const int32_t got = ZRcgc_get_value(ZRlbqcb->lq_cgc, type, 0, &value);
    if (got == size)
        return Read::whole;
    return got < 0 ? Read::errors : Read::short_read;
}

// Reads `size` bytes of the message into `to`; inline, so that the usual
// case, the bytes whole in the buffer, is a copy of a known size.
inline Read read_bytes(int32_t type, void *to, int32_t size)
{
    if (const char *whole = embed::take_whole_value(*ZRlbqcb->lq_cgc, type, size)) {
        std::memcpy(to, whole, static_cast<std::size_t>(size));
        return Read::whole;
    }
    return read_across(type, to, size);
}

// Reads one 4-byte word, straight out of the buffer when it is there whole.
inline Read read_word(int32_t type, int32_t &word)
{
    constexpr int32_t size = 4;
    if (const char *whole = embed::take_whole_value(*ZRlbqcb->lq_cgc, type, size)) {
        word = wire::get_i4(reinterpret_cast<const wire::Byte *>(whole));
        return Read::whole;
    }
    std::array<wire::Byte, size> bytes{};
    const Read read = read_across(type, bytes.data(), size);
    if (read == Read::whole)
        word = wire::get_i4(bytes.data());
    return read;
}

// A short read fails the statement with 37000 and its report; after errors
// the reader raised, the statement fails without a report of its own.
int32_t fail_short(Read read, const Report &report, const char *argument = nullptr)
{
    if (read == Read::errors) {
        ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
        return 1;
    }
    return fail(ZR_GE_PROTOCOL, report, argument);
}

bool long_type(int32_t datatype)
{
    const int32_t base = std::abs(datatype);
    return base == DB_LVCH_TYPE || base == DB_LBYTE_TYPE || base == DB_LBIT_TYPE;
}

// Whether a column of `datatype` can have `length` bytes (a nullable
// column's null byte included): a varying type needs its 2-byte count, a
// fixed type at least one byte and, for numbers and dates, a size the type
// takes. Other types, the long ones among them, keep their own rules. The
// null byte is taken off in 64 bits, so that no length the server sends
// wraps into a possible one.
bool possible_length(int32_t datatype, int32_t length)
{
    const int64_t data = datatype < 0 ? int64_t{length} - 1 : length;
    switch (std::abs(datatype)) {
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        return data >= 2;
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
    case DB_BYTE_TYPE:
        return data >= 1;
    case DB_INT_TYPE:
        return data == 1 || data == 2 || data == 4 || data == 8;
    case DB_FLT_TYPE:
        return data == 4 || data == 8;
    case DB_MNY_TYPE:
        return data == 8;
    case DB_DTE_TYPE:
        return data == 12;
    case DB_DEC_TYPE:
        return data >= 1 && data <= 16;
    default:
        return length >= 0;
    }
}

// Makes room for a `head` and `columns` entries of `entry` bytes in an
// allocation that holds `capacity` entries, kept while it is big enough:
// false when no memory is left (the allocation is then gone).
template <class T>
bool room_for(T *&area, int32_t &capacity, int32_t columns, std::size_t entry,
              std::size_t head = 0)
{
    if (area != nullptr && capacity >= columns)
        return true;
    if (area != nullptr)
        MEfree(area);
    capacity = 0;
    const std::size_t size = head + entry * static_cast<std::size_t>(columns);
    area = static_cast<T *>(ZRMEreqmem(0, static_cast<uint32_t>(size), 0, nullptr));
    if (area == nullptr)
        return false;
    capacity = columns;
    return true;
}

// Reads a column's name of `length` bytes: its first ZR_COLUMN_NAME_MAX
// characters into `name` (when names are kept), the rest skipped.
Read read_name(int32_t type, int32_t length, ZR_COLUMN_NAME *name)
{
    std::array<char, 64> skipped;   // what is read of a name not kept
    const int32_t kept = std::min(length, ZR_COLUMN_NAME_MAX);
    if (name != nullptr) {
        name->cn_length = static_cast<int16_t>(kept);
        if (kept > 0) {
            if (const Read read = read_bytes(type, name->cn_name, kept); read != Read::whole)
                return read;
        }
    } else if (kept > 0) {
        if (const Read read = read_bytes(type, skipped.data(), kept); read != Read::whole)
            return read;
    }
    for (int32_t left = length - kept; left > 0;) {
        const int32_t take = std::min(left, static_cast<int32_t>(skipped.size()));
        if (const Read read = read_bytes(type, skipped.data(), take); read != Read::whole)
            return read;
        left -= take;
    }
    return Read::whole;
}

}  // namespace

extern "C" int32_t ZRrdDescribe(int32_t type, ZR_LBQ_RDESC *description)
{
    if (description == nullptr)
        return fail(ZR_GE_STATE, kNoResult);
    ZR_LBQ_RDESC &rd = *description;
    rd.rd_flags = ZR_RD_UNFILLED;
    rd.rd_count = 0;

    ZR_TUPLE_HEADER head{};
    int32_t modifier = 0;
    if (const Read read = read_word(type, head.td_row_size); read != Read::whole)
        return fail_short(read, kRowSizeShort);
    if (const Read read = read_word(type, modifier); read != Read::whole)
        return fail_short(read, kFlagsShort);
    if ((modifier & kNamesFollow) != 0)
        rd.rd_flags |= ZR_RD_NAMES;
    rd.rd_flags |= modifier & (ZR_RD_MODIFIER | ZR_RD_COMPRESSED);
    if (const Read read = read_word(type, head.td_id); read != Read::whole)
        return fail_short(read, kIdShort);
    if (const Read read = read_word(type, head.td_count); read != Read::whole)
        return fail_short(read, kCountShort);

    const int32_t count = head.td_count;
    if (count == 0) {
        rd.rd_flags = 0;
        return 0;
    }
    if (count < 0 || count > kMaxColumns) {
        embed::IdText text(count);
        return fail(ZR_GE_COLUMN_COUNT, kTooMany, text.get());
    }
    const bool names = (rd.rd_flags & ZR_RD_NAMES) != 0;
    if (!room_for(rd.rd_tuple, rd.rd_capacity, count, sizeof(ZR_TUPLE_COLUMN),
                  sizeof(ZR_TUPLE_HEADER)) ||
        (names && !room_for(rd.rd_names, rd.rd_name_capacity, count, sizeof(ZR_COLUMN_NAME))))
        return fail(ZR_GE_NO_MEMORY, kNoMemory);

    *rd.rd_tuple = head;
    ZR_TUPLE_COLUMN *columns = embed::tuple_columns(rd.rd_tuple);
    for (int32_t i = 0; i < count; ++i) {
        // The column's number, formatted only for a report.
        const auto number = [i] { return embed::IdText(i + 1); };
        std::array<wire::Byte, GCA_COLUMN_DESC_SIZE> bytes{};
        wire::ColumnDesc desc;
        const Read read = read_bytes(type, bytes.data(), static_cast<int32_t>(bytes.size()));
        if (read != Read::whole)
            return fail_short(read, kColumnShort, number().get());
        wire::Reader reader(bytes);
        // A length no value of the column's type has describes nothing that can be read.
        if (!reader.get(desc) || !possible_length(desc.datatype, desc.length))
            return fail(ZR_GE_PROTOCOL, kColumnShort, number().get());
        columns[i] = ZR_TUPLE_COLUMN{{nullptr, desc.length, desc.datatype, desc.prec}, 0};
        if (long_type(desc.datatype))
            rd.rd_flags |= ZR_RD_LONG;

        int32_t name_length = 0;
        if (const Read length = read_word(type, name_length); length != Read::whole)
            return fail_short(length, kNameLengthShort, number().get());
        if (name_length < 0)
            return fail(ZR_GE_PROTOCOL, kNameLengthShort, number().get());
        if (const Read name = read_name(type, name_length, names ? &rd.rd_names[i] : nullptr);
            name != Read::whole)
            return fail_short(name, kNameShort, number().get());
    }
    rd.rd_flags &= ~ZR_RD_UNFILLED;
    rd.rd_count = count;
    return 0;
}
