// Long values: a long varchar, long byte or long bit column of a row read
// into an ordinary host variable (cut to fit, the indicator telling the full
// length), GET DATA, PUT DATA and ENDDATA, the data handler that runs a
// program's routine around them, and the long form that ZRputdomio sends a
// long host value in. Values are read from row messages, or from copy data
// messages while a COPY with long objects runs (session flag ZR_SF_COPY);
// the segment position lives in the protocol connection.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "embed_errors.h"
#include "embed_host_values.h"
#include "embed_protocol.h"
#include "eqdefc.h"
#include "statements/host_values.h"
#include "rows/long_values.h"
#include "runtime_calls.h"
#include "wire_codec.h"

namespace {

namespace wire = embed::wire;

constexpr int32_t kMoreSegments = 1;      // segment indicators
constexpr int32_t kValueEnd = 0;
constexpr int32_t kHeaderWord = 3;        // the first word of a header written
constexpr int32_t kTruncationWarning = 1;
constexpr int32_t kCountWarning = 3;
// An indicator is a short, so a full length above 32767 cannot be told in it; ZRLQlvg_LoValueGet
// stores 0 for such a length.
constexpr int32_t kLargestIndicator = std::numeric_limits<int16_t>::max();
constexpr int32_t kModeRead = 1;          // ZRLQldh_LoDataHandler modes
constexpr int32_t kModeWrite = 2;
// Bounds both the stack buffer of ZRLQlrs_LoReadSegment and each read it makes when nothing is
// kept, so a long value can be skipped without memory of its own size.
constexpr int32_t kSkipChunk = 4096;
// The statements whose rows the session's result description holds (a
// retrieve loop, a singleton, EXECUTE SELECT, a COPY); other rows are the
// current cursor's.
constexpr int32_t kSessionRows = ZR_SF_LOOP | ZR_SF_SINGLETON | ZR_SF_EXEC_SELECT | ZR_SF_COPY;

ZR_LBQ_SESSION &session() { return *ZRlbqcb; }

bool failed(const ZR_LBQ_SESSION &block) { return (block.lq_qflags & ZR_QF_FAILED) != 0; }

// The data warning has to go when the failed flag is set: ZRerrtest returns 0 as long as the
// warning flag stands, so a program's error test would otherwise miss the failure.
void fail(ZR_LBQ_SESSION &block)
{
    block.lq_qflags = (block.lq_qflags | ZR_QF_FAILED) & ~ZR_QF_DATA_WARN;
}

// A report of the statement: the message with its generic number, and the
// statement fails.
void report(int32_t generic, int32_t message, int32_t count = 0, const char *argument = nullptr)
{
    ZRlocerr(generic, message, 0, count, argument);
    fail(session());
}

void report_number(int32_t generic, int32_t message, int32_t number)
{
    embed::IdText text(number);
    report(generic, message, 1, text.get());
}

// Host types whose first two bytes count the characters after them.
bool counted_host(int32_t host_type)
{
    // The sign is dropped first because a negative type marks the nullable form, which has the
    // same two count bytes in front.
    const int32_t base = std::abs(host_type);
    return base == ZR_HT_VARCHAR || base == ZR_HT_VARBYTE || base == ZR_HT_LONGTEXT;
}

// Copy data and row tuples are different messages to the reader. The value methods store this type
// in lq_lo_word1 before their first read, since read_exact takes it from there.
int32_t message_type(const ZR_LBQ_SESSION &block)
{
    return (block.lq_flags & ZR_SF_COPY) != 0 ? GCA_CDATA : GCA_TUPLES;
}

// Both flags are needed. ZR_SF_LONG_SEND is also set while a write handler runs, and only a read
// that got past the header of a value that is not NULL sets ZR_LO_COLUMN_VALID. GET DATA and
// ENDDATA are refused without the pair.
bool reading(const ZR_LBQ_SESSION &block)
{
    return (block.lq_flags & ZR_SF_LONG_SEND) != 0 && (block.lq_lo_flags & ZR_LO_COLUMN_VALID) != 0;
}

// Exactly `size` bytes of the value into `to`; a short read is a cut
// value (37000 with E_LQ0040) unless the reader failed already.
bool read_exact(ZR_LBQ_SESSION &block, void *to, int32_t size)
{
    if (size <= 0)
        return true;
    if (failed(block))
        return false;
    DB_DATA_VALUE value{to, size, 0, 0};
    // A return of -1 means the reader failed by itself, so the statement only gets its failed
    // flag; any other count below the size asked for is reported here as a cut value.
    const int32_t got = ZRcgc_get_value(block.lq_cgc, block.lq_lo_word1, 0, &value);
    if (got == size)
        return true;
    if (got != -1)
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT, 0, 0);
    fail(block);
    return false;
}

void put_raw(const void *bytes, int32_t length, int32_t whole)
{
    ZRcc3_put_bytes(session().lq_cgc, whole, length, bytes);
}

// Where a value read goes: the bytes after a count or a header, and how
// many of them fit (kNoLimit for a variable of unknown size).
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

// The defaults describe a target that takes nothing: no address and no room. A segment read with
// it returns at once with the end flag 0 if the value has bytes, and the caller then skips them
// through ENDDATA.
struct ReadTarget {
    char *data = nullptr;
    char *header = nullptr;   // the descriptor's own header place, or null
    int32_t maximum = 0;
};

ReadTarget read_target(int32_t host_type, int32_t length, void *address)
{
    ReadTarget target;
    if (address == nullptr)
        return target;
    if (host_type == ZR_HT_DBV) {
        auto *dbv = static_cast<DB_DATA_VALUE *>(address);
        char *data = static_cast<char *>(dbv->db_data);
        // A nullable descriptor keeps its last byte for the null bit, so that byte is never room
        // for data. A nullable long descriptor with db_length 33 has 32 bytes, of which 12 go to
        // the header and 20 are left for the value.
        int32_t room = std::max(dbv->db_length - (dbv->db_datatype < 0 ? 1 : 0), 0);
        if (data == nullptr)
            return target;
        if (embed::long_type(dbv->db_datatype) && room >= ZR_LO_HEADER_SIZE) {
            target.header = data;
            data += ZR_LO_HEADER_SIZE;
            room -= ZR_LO_HEADER_SIZE;
        } else if (counted_host(dbv->db_datatype) && room >= 2) {
            data += 2;
            room -= 2;
        }
        target.data = data;
        target.maximum = room;
        return target;
    }
    target.data = static_cast<char *>(address);
    // Without a length nothing cuts the value, so the variable must be large enough for all of it.
    // With a length, a counted type loses two bytes to its count: length 12 leaves 10 for data.
    target.maximum = length > 0 ? length : kNoLimit;
    if (counted_host(host_type)) {
        target.data += 2;
        if (length > 0)
            target.maximum = std::max(length - 2, 0);
    }
    return target;
}

// The header of a value read: its first two words cleared, the bytes
// delivered in the third.
void finish_header(char *header, int32_t count)
{
    if (header == nullptr)
        return;
    auto *bytes = reinterpret_cast<wire::Byte *>(header);
    wire::put_i4(bytes, 0);
    wire::put_i4(bytes + 4, 0);
    wire::put_i4(bytes + 8, count);
}

// A NULL read into the target: a nullable descriptor's null bit, else the
// indicator (-1); without either 40202 with E_LQ000E. False when it failed.
bool take_null(short *indicator, int32_t host_type, void *address, int32_t column_number)
{
    if (host_type == ZR_HT_DBV && address != nullptr) {
        auto *dbv = static_cast<DB_DATA_VALUE *>(address);
        // The null bit is in the last byte of the descriptor's data, at db_length - 1. When it is
        // used the indicator is not touched, so a caller that set it to 0 beforehand leaves it at
        // 0.
        if (dbv->db_datatype < 0 && dbv->db_data != nullptr && dbv->db_length > 0) {
            static_cast<unsigned char *>(dbv->db_data)[dbv->db_length - 1] |= ADF_NVL_BIT;
            return true;
        }
    }
    if (indicator == nullptr) {
        report_number(ZR_GE_NEED_INDICATOR, E_LQ000E_FETCH_NEED_INDICATOR, column_number);
        return false;
    }
    *indicator = -1;
    return true;
}

// The column a read handler works on advances past it.
void advance_column(ZR_LBQ_SESSION &block)
{
    // The column counter must move even though no ordinary column move took place: ZRnextget
    // compares rd_column with rd_count before the next row and fails the statement if a column was
    // left out.
    if ((block.lq_flags & kSessionRows) != 0) {
        ++block.lq_rdesc.rd_column;
        return;
    }
    int32_t *column = nullptr;
    if (ZRLQcrdCursorRowDesc(&column) != nullptr)
        ++*column;
}

void call_handler(ZR_HANDLER_ROUTINE handler, void *user_data)
{
    // The handler type takes no arguments, so a handler with user data is cast back to a function
    // taking one pointer. The program must therefore have declared its handler to match what it
    // passes: with a pointer parameter exactly when user_data is not null.
    if (user_data != nullptr)
        reinterpret_cast<int (*)(void *)>(reinterpret_cast<void (*)()>(handler))(user_data);
    else
        handler();
}

}  // namespace

extern "C" {

// Moves the segment position in the connection to the next piece. Both counters are reset before
// the length is read, so after a failure or at the end of the value there are no bytes left to
// take. The caller must have used up the current segment, or its remaining bytes would be read as
// an indicator.
int32_t ZRLQlmg_LoMoreGet(void)
{
    ZR_LBQ_SESSION &block = session();
    ZR_CGC_CONN *conn = block.lq_cgc;
    wire::Byte word[4];
    if (conn == nullptr || !read_exact(block, word, 4))
        return 1;
    conn->cg_lo_indicator = wire::get_i4(word);
    conn->cg_lo_length = 0;
    conn->cg_lo_consumed = 0;
    if (conn->cg_lo_indicator == kMoreSegments) {
        wire::Byte length[2];
        if (!read_exact(block, length, 2))
            return 1;
        conn->cg_lo_length = wire::get_i2(length);
        if (conn->cg_lo_length < 0) {
            conn->cg_lo_length = 0;
            report(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT);
            return 1;
        }
        return 0;
    }
    if (conn->cg_lo_indicator != kValueEnd) {
        report(ZR_GE_PROTOCOL, E_LQ0040_VALUE_SHORT);
        return 1;
    }
    // A negative column type means nullable, and only then does a null byte follow the end
    // indicator. lq_lo_word2 must hold the column type before any read, or this byte would stay in
    // the message and be taken for the start of the next column.
    if (block.lq_lo_word2 < 0) {
        unsigned char null_byte = 0;
        if (!read_exact(block, &null_byte, 1))
            return 1;
        block.lq_lo_byte = null_byte;
        if ((null_byte & ADF_NVL_BIT) != 0)
            block.lq_lo_flags |= ZR_LO_NULL;
    }
    return 0;
}

int32_t ZRLQlag_LoAdpGet(char *header)
{
    ZR_LBQ_SESSION &block = session();
    if (!read_exact(block, header, ZR_LO_HEADER_SIZE))
        return 1;
    return ZRLQlmg_LoMoreGet();
}

// Loops over the segments until the room is full or the value ends. With segments of 5 and 3 bytes
// and a maximum of 6, it takes 5, reads the next length, takes 1 and returns count 6 and end 0;
// the next call goes on at the second byte of the second segment.
int32_t ZRLQlrs_LoReadSegment(char *target, int32_t maximum, int32_t *count, int32_t *end)
{
    ZR_LBQ_SESSION &block = session();
    ZR_CGC_CONN *conn = block.lq_cgc;
    *count = 0;
    *end = 0;
    if (conn == nullptr)
        return 1;
    std::array<char, kSkipChunk> scratch;
    for (;;) {
        // This test comes before the test for room on purpose. A value of exactly 5 bytes read
        // with a maximum of 5 goes on to its end indicator here and returns end 1, instead of
        // needing another call that delivers nothing. A segment of length 0 is simply passed over.
        if (conn->cg_lo_consumed >= conn->cg_lo_length) {
            if (conn->cg_lo_indicator != kMoreSegments)
                break;
            // The next segment's length is read once this one is used up,
            // so that the end shows with the last bytes.
            if (ZRLQlmg_LoMoreGet() != 0)
                return 1;
            continue;
        }
        if (*count >= maximum)
            return 0;
        const int32_t take = std::min(conn->cg_lo_length - conn->cg_lo_consumed, maximum - *count);
        // Skipped bytes go through the scratch buffer in pieces of at most 4096, so a segment of
        // 10000 bytes takes three reads; kept bytes go straight to the target in one.
        const int32_t piece = target != nullptr ? take : std::min<int32_t>(take, kSkipChunk);
        if (!read_exact(block, target != nullptr ? target + *count : scratch.data(), piece))
            return 1;
        conn->cg_lo_consumed = static_cast<int16_t>(conn->cg_lo_consumed + piece);
        *count += piece;
    }
    *end = 1;
    block.lq_lo_flags |= ZR_LO_ENDED;
    return 0;
}

void ZRLQlws_LoWriteSegment(const char *value, int32_t length)
{
    // Each piece is preceded by its own indicator and two-byte length, which is why a piece may
    // not exceed what an i2 holds. A length of 0 writes nothing, and the end indicator is left to
    // the caller, so that a value can be sent over several calls.
    for (int32_t sent = 0; sent < length;) {
        const int32_t piece = std::min(length - sent, ZR_LONG_VALUE_SIZE);
        ZRLQlmp_LoMorePut(kMoreSegments);
        wire::Byte count[2];
        wire::put_i2(count, static_cast<int16_t>(piece));
        put_raw(count, 2, 1);
        put_raw(value + sent, piece, 0);
        sent += piece;
    }
}

void ZRLQlap_LoAdpPut(void)
{
    ZR_LBQ_SESSION &block = session();
    wire::Byte header[ZR_LO_HEADER_SIZE] = {};
    wire::put_i4(header, kHeaderWord);
    if ((block.lq_flags & ZR_SF_COPY) != 0) {
        put_raw(header, ZR_LO_HEADER_SIZE, 1);
        return;
    }
    // In a query the header carries the column type as its data type, so lq_lo_word2 must be
    // settled before this call. The segments that follow are raw bytes without a type.
    DB_DATA_VALUE value{header, ZR_LO_HEADER_SIZE, static_cast<DB_DT_ID>(block.lq_lo_word2), 0};
    ZRcgc_put_msg(block.lq_cgc, 1, ZR_PUT_VALUE, &value);
}

void ZRLQlmp_LoMorePut(int32_t indicator)
{
    ZR_LBQ_SESSION &block = session();
    wire::Byte word[4];
    wire::put_i4(word, indicator);
    put_raw(word, 4, 1);
    // The null byte is written only for a negative column type, matching what the reading side
    // expects. ZR_LO_NULL must be set before the end indicator is written, as it is looked at only
    // here.
    if (indicator == kValueEnd && block.lq_lo_word2 < 0) {
        const unsigned char null_byte = (block.lq_lo_flags & ZR_LO_NULL) != 0 ? 1 : 0;
        put_raw(&null_byte, 1, 1);
    }
}

int32_t ZRLQlcd_LoColDesc(int32_t *column_number, DB_DATA_VALUE **column_value)
{
    ZR_LBQ_SESSION &block = session();
    const ZR_LBQ_RDESC *rd = nullptr;
    int32_t index = 0;
    if ((block.lq_flags & kSessionRows) != 0) {
        rd = &block.lq_rdesc;
        index = rd->rd_column;
        // rd_column counts from 0 and is -1 before the first row, so both ends are checked. In a
        // row of 3 columns a fourth read has index 3 and is reported with the numbers 3 and 4.
        if (index < 0 || index >= rd->rd_count || rd->rd_tuple == nullptr) {
            embed::IdText count(rd->rd_count);
            embed::IdText number(index + 1);
            ZRlocerr(ZR_GE_COLUMN_COUNT, E_LQ003C_COLUMN_COUNT, 0, 2, count.get(), number.get());
            fail(block);
            if (embed::sql_mode(block))
                ZRsqWarn(kCountWarning);
            return 1;
        }
    } else {
        int32_t *next = nullptr;
        rd = ZRLQcrdCursorRowDesc(&next);
        if (rd == nullptr) {
            ZRlocerr(ZR_GE_CURSOR_STATE, E_LQ0058_CURSOR_NOT_OPEN, 0, 2, "", "fetch");
            fail(block);
            return 1;
        }
        index = *next;
        if (index < 0 || index >= rd->rd_count || rd->rd_tuple == nullptr) {
            ZRLQcpcCursorPastColumns();
            return 1;
        }
    }
    *column_number = index + 1;
    *column_value = &embed::tuple_columns(rd->rd_tuple)[index].tc_value;
    if ((rd->rd_flags & ZR_RD_NAMES) != 0 && rd->rd_names != nullptr) {
        const ZR_COLUMN_NAME &name = rd->rd_names[index];
        // The length is clamped before the copy, so a negative one gives an empty name and a long
        // one is cut to ZR_COLUMN_NAME_MAX.
        const int32_t length = std::clamp<int32_t>(name.cn_length, 0, ZR_COLUMN_NAME_MAX);
        std::memcpy(block.lq_lo_name, name.cn_name, static_cast<std::size_t>(length));
        block.lq_lo_name[length] = '\0';
        block.lq_lo_short = static_cast<int16_t>(length);
    }
    return 0;
}

// Clears what belongs to the value in the session block. The segment position in the connection is
// not touched; the next value's ZRLQlmg_LoMoreGet sets it anew.
void ZRLQlcc_LoCbClear(void)
{
    ZR_LBQ_SESSION &block = session();
    block.lq_lo_flags = 0;
    block.lq_lo_word1 = 0;
    block.lq_lo_word2 = 0;
    block.lq_lo_short = 0;
    block.lq_lo_byte = 0;
    block.lq_lo_name[0] = '\0';
}

// Reads one long column into an ordinary variable and returns 1 when it was moved, 0 when the
// statement failed. With by_address 0 the value is still read to its end, so that the next column
// starts at the right place in the message.
int32_t ZRLQlvg_LoValueGet(short *indicator, int32_t by_address, int32_t host_type, int32_t length,
                           void *address, DB_DATA_VALUE *column, int32_t column_number)
{
    ZR_LBQ_SESSION &block = session();
    if (indicator != nullptr)
        *indicator = 0;
    const bool into_nothing = by_address == 0;
    if (!into_nothing && address == nullptr) {
        report_number(ZR_GE_CONVERSION, E_LQ0011_FETCH_NULL_ADDRESS, column_number);
        return 0;
    }
    // Both words are set before the header is read: the type decides whether a null byte follows
    // the value, and the message type tells the reader where to read from.
    block.lq_lo_word2 = column->db_datatype;
    block.lq_lo_word1 = message_type(block);
    const ReadTarget target = into_nothing ? ReadTarget{} : read_target(host_type, length, address);
    char own_header[ZR_LO_HEADER_SIZE];
    char *header = target.header != nullptr ? target.header : own_header;
    bool moved = ZRLQlag_LoAdpGet(header) == 0;
    // A NULL has no segments, so its end indicator and null byte come directly after the header.
    // That is why it is already known here, before anything is written to the variable.
    if (moved && (block.lq_lo_flags & ZR_LO_NULL) != 0) {
        moved = into_nothing || take_null(indicator, host_type, address, column_number);
    } else if (moved) {
        // ENDDATA, called below for the rest of a cut value, refuses to work unless both of these
        // flags are set.
        block.lq_flags |= ZR_SF_LONG_SEND;
        block.lq_lo_flags |= ZR_LO_COLUMN_VALID;
        int32_t count = 0, end = 0;
        moved = ZRLQlrs_LoReadSegment(target.data, target.maximum, &count, &end) == 0;
        if (moved) {
            finish_header(header, count);
            // A variable of unknown size ends after the whole value.
            if (!into_nothing)
                adh_losegcvt(host_type, length > 0 ? length : count, address, count, 1);
            if (end == 0) {
                const int32_t skipped = ZRLQled_LoEndData();
                moved = !failed(block);
                if (moved && !into_nothing) {
                    // The indicator gets the full length, not the length delivered: 10 bytes kept
                    // and 90 skipped give 100. The sum is made in 64 bits so that it cannot
                    // overflow; 40000 does not fit the indicator and gives 0.
                    const int64_t full = int64_t{count} + skipped;
                    if (indicator != nullptr)
                        *indicator = static_cast<short>(full <= kLargestIndicator ? full : 0);
                    if (embed::sql_mode(block))
                        ZRsqWarn(kTruncationWarning);
                }
            }
        }
        block.lq_flags &= ~ZR_SF_LONG_SEND;
    }
    ZRLQlcc_LoCbClear();
    return moved && !failed(block) ? 1 : 0;
}

int ZRLQlgd_LoGetData(int flags, int host_type, int length, void *address, int max_length,
                      int *segment_length, int *data_end)
{
    ZR_LBQ_SESSION &block = session();
    int32_t count = 0;
    // The end flag starts at 1 so that each refusal or failure tells the program that the data has
    // ended, and a loop that runs until data_end stops.
    int32_t end = 1;
    const auto answer = [&] {
        if (segment_length != nullptr)
            *segment_length = count;
        if (data_end != nullptr)
            *data_end = end;
        return 0;
    };
    if (failed(block))
        return answer();
    if (!reading(block)) {
        report(ZR_GE_BAD_STATEMENT, E_LQ00E2_NOT_READING, 1, "GET DATA");
        return answer();
    }
    if ((flags & 1) != 0 && length <= 0 && (flags & 2) == 0) {
        report(ZR_GE_BAD_STATEMENT, E_LQ00E3_NO_LENGTH);
        return answer();
    }
    if ((block.lq_lo_flags & ZR_LO_ENDED) != 0)
        return answer();
    int32_t number = 0;
    DB_DATA_VALUE *column = nullptr;
    if (ZRLQlcd_LoColDesc(&number, &column) != 0)
        return answer();
    // From here the value is still open. A call without an address returns with length 0 and end 0
    // and leaves the segment position as it was.
    end = 0;
    if (address == nullptr)
        return answer();
    ReadTarget target = read_target(host_type, length, address);
    // The program's maximum can only lower the room, except that it also gives a limit to a
    // variable of unknown size. Room for 100 with a maximum of 40 reads 40; room for 20 stays 20.
    if ((flags & 2) != 0 && max_length > 0 && (target.maximum == kNoLimit || target.maximum > max_length))
        target.maximum = max_length;
    if (ZRLQlrs_LoReadSegment(target.data, target.maximum, &count, &end) != 0) {
        end = 1;
        return answer();
    }
    finish_header(target.header, count);
    adh_losegcvt(host_type, length, address, count, 0);
    return answer();
}

// Reads the rest of the value without keeping it and returns how many bytes were passed over.
// After the end was already reached it returns 0, since the segment position then shows no bytes
// and no further segment.
int ZRLQled_LoEndData(void)
{
    ZR_LBQ_SESSION &block = session();
    if (!reading(block)) {
        report(ZR_GE_BAD_STATEMENT, E_LQ00E2_NOT_READING, 1, "ENDDATA");
        return 0;
    }
    int32_t skipped = 0, end = 0;
    ZRLQlrs_LoReadSegment(nullptr, kNoLimit, &skipped, &end);
    block.lq_lo_flags |= ZR_LO_ENDED;
    return skipped;
}

int ZRLQlpd_LoPutData(int flags, int host_type, int length, const void *address, int segment_length,
                      int data_end)
{
    ZR_LBQ_SESSION &block = session();
    if ((block.lq_flags & ZR_SF_LONG_SEND) == 0 || (block.lq_lo_flags & ZR_LO_WRITING) == 0) {
        report(ZR_GE_BAD_STATEMENT, E_LQ00E5_NOT_IN_HANDLER, 1, "PUT DATA");
        return 0;
    }
    if (failed(block))
        return 0;
    const char *data = static_cast<const char *>(address);
    int32_t size = 0;
    int32_t source_type = host_type;
    if ((flags & 1) != 0 && address != nullptr) {
        if (host_type == ZR_HT_DBV) {
            const auto *dbv = static_cast<const DB_DATA_VALUE *>(address);
            source_type = std::abs(dbv->db_datatype);
            size = std::max(dbv->db_length - (dbv->db_datatype < 0 ? 1 : 0), 0);
            data = static_cast<const char *>(dbv->db_data);
            if (embed::long_type(source_type)) {
                // The header's second word is the length of the data after it.
                const int32_t held = size >= ZR_LO_HEADER_SIZE && data != nullptr
                                         ? wire::get_i4(reinterpret_cast<const wire::Byte *>(data) + 4)
                                         : -1;
                if (held < 0 || held > size - ZR_LO_HEADER_SIZE) {
                    report_number(ZR_GE_BAD_STATEMENT, E_LQ00E9_BAD_SEGMENT_LENGTH, held);
                    return 0;
                }
                data += ZR_LO_HEADER_SIZE;
                size = held;
            }
        } else if (counted_host(host_type)) {
            size = embed::get_count(data);
            // The variable's length includes the two count bytes, so a length of 12 allows a count
            // of at most 10.
            if (size < 0 || (length > 0 && size > length - 2)) {
                report_number(ZR_GE_BAD_STATEMENT, E_LQ00E9_BAD_SEGMENT_LENGTH, size);
                return 0;
            }
            data += 2;
        } else if ((flags & 2) != 0) {
            if (segment_length < 0 || (length > 0 && segment_length > length)) {
                report_number(ZR_GE_BAD_STATEMENT, E_LQ00E9_BAD_SEGMENT_LENGTH, segment_length);
                return 0;
            }
            size = segment_length;
        } else if (length <= 0) {
            report(ZR_GE_BAD_STATEMENT, E_LQ00E6_NO_SEGMENT_LENGTH);
            return 0;
        } else {
            size = length;
        }
    }
    // The header waits for the first PUT DATA because the value's type may only be known from the
    // variable passed there. The order is fixed: the comma, then the header, then the segments.
    if ((block.lq_lo_flags & ZR_LO_HEADER_PENDING) != 0) {
        if ((block.lq_qflags & ZR_QF_COMMA) != 0) {
            DB_DATA_VALUE comma{const_cast<char *>(","), 1, GCA_QTXT_TYPE, 0};
            ZRcgc_put_msg(block.lq_cgc, 0, ZR_PUT_TEXT, &comma);
        } else if ((block.lq_qflags & ZR_QF_USING) != 0) {
            // The first value after USING needs no comma, but it sets the flag so that the next
            // one is preceded by one.
            block.lq_qflags |= ZR_QF_COMMA;
        }
        // A type set beforehand is kept. Otherwise a long source keeps its own type, byte types
        // become long byte and the others long varchar. The result is positive, so no null byte
        // follows such a value.
        if (block.lq_lo_word2 == 0) {
            const int32_t base = std::abs(source_type);
            block.lq_lo_word2 = embed::long_type(base)                                   ? base
                                : base == ZR_HT_BYTE || base == ZR_HT_VARBYTE ? DB_LBYTE_TYPE
                                                                                      : DB_LVCH_TYPE;
        }
        ZRLQlap_LoAdpPut();
        block.lq_lo_flags &= ~ZR_LO_HEADER_PENDING;
    }
    if (data != nullptr && size > 0)
        ZRLQlws_LoWriteSegment(data, size);
    // The ended flag keeps the end indicator from being written twice when the program passes
    // data_end 1 again, and it is what the data handler checks after the routine returns.
    if (data_end == 1 && (block.lq_lo_flags & ZR_LO_ENDED) == 0) {
        ZRLQlmp_LoMorePut(kValueEnd);
        block.lq_lo_flags |= ZR_LO_ENDED;
    }
    return 0;
}

int ZRLQldh_LoDataHandler(int mode, short *indicator, ZR_HANDLER_ROUTINE handler, void *user_data)
{
    ZR_LBQ_SESSION &block = session();
    if (failed(block))
        return 0;
    if (handler == nullptr) {
        report(ZR_GE_BAD_STATEMENT, E_LQ00E0_NO_HANDLER);
        return 0;
    }
    // Each run starts a value of its own.
    block.lq_lo_flags = 0;
    block.lq_lo_word1 = message_type(block);
    bool run = true;
    if (mode == kModeRead) {
        int32_t number = 0;
        DB_DATA_VALUE *column = nullptr;
        run = ZRLQlcd_LoColDesc(&number, &column) == 0;
        if (run) {
            block.lq_lo_word2 = column->db_datatype;
            // The check is made before anything is read, because the bytes of an ordinary column
            // have no header or segments and would be misread as such.
            if (!embed::long_type(column->db_datatype)) {
                report(ZR_GE_BAD_STATEMENT, E_LQ00E1_NOT_LONG_COLUMN);
                run = false;
            }
        }
        char header[ZR_LO_HEADER_SIZE];
        run = run && ZRLQlag_LoAdpGet(header) == 0;
        if (run && (block.lq_lo_flags & ZR_LO_NULL) != 0) {
            run = false;
            // The program's routine is not run for a NULL. With no address given, the value can
            // only be told through the indicator, and a missing one fails the statement.
            take_null(indicator, ZR_HT_CHAR, nullptr, number);
        } else if (run) {
            if (indicator != nullptr)
                *indicator = 0;
            block.lq_lo_flags |= ZR_LO_COLUMN_VALID;
        }
    } else if (mode == kModeWrite) {
        if (indicator != nullptr && *indicator == -1) {
            run = false;
            // A COPY sends NULL as a value of its own form, a header and an end without segments,
            // whereas a query hands it to ZRputdomio like another NULL host value.
            if ((block.lq_flags & ZR_SF_COPY) != 0) {
                block.lq_lo_flags |= ZR_LO_NULL;
                ZRLQlap_LoAdpPut();
                ZRLQlmp_LoMorePut(kValueEnd);
            } else {
                ZRputdomio(indicator, 1, ZR_HT_NULL, 0, nullptr);
            }
        } else {
            block.lq_lo_flags |= ZR_LO_WRITING | ZR_LO_HEADER_PENDING;
        }
    } else {
        run = false;
    }
    if (run && !failed(block)) {
        // The flag is on only around the program's routine, so PUT DATA, GET DATA and ENDDATA
        // called outside it are refused.
        block.lq_flags |= ZR_SF_LONG_SEND;
        call_handler(handler, user_data);
        // A routine must read its value to the end or finish it with data_end 1. Otherwise the
        // rest of the message would not start at a column boundary, so the statement fails instead
        // of going on.
        if ((block.lq_lo_flags & ZR_LO_ENDED) == 0 && !failed(block)) {
            if (mode == kModeRead) {
                report(ZR_GE_BAD_STATEMENT, E_LQ00E4_READ_NOT_ENDED);
            } else {
                // The statement is interrupted with the error; its later
                // calls do nothing. A COPY, which has failed with it,
                // interrupts the server once, as it ends.
                report(ZR_GE_BAD_STATEMENT, E_LQ00E7_WRITE_NOT_ENDED);
                if ((block.lq_flags & ZR_SF_COPY) == 0)
                    ZRbreak();
                fail(block);
            }
        }
    }
    ZRLQlcc_LoCbClear();
    // The column is passed even when the value was NULL or the read failed, because the counter
    // moves once for each read handler, whatever its outcome.
    if (mode == kModeRead)
        advance_column(block);
    block.lq_flags &= ~ZR_SF_LONG_SEND;
    return 0;
}

}  // extern "C"
