// COPY of tables with long columns: the rows walked column by column in
// table order, ordinary columns moved as the plain row routines move them
// and each long value streamed between the copy data messages and the file
// through a data handler run. In a binary file a long value is segments of
// a 2-byte length and its bytes, ended by a length of 0 (a nullable column
// adds 0, or 1 for NULL); in a formatted file each segment is its decimal
// length, a blank and its bytes, ended by "0 ".
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <portlayer/er.h>
#include <portlayer/sifile.h>

#include "copy_private.h"
#include "embed_errors.h"
#include "embed_host_values.h"
#include "embed_protocol.h"
#include "eqdefcc.h"
#include "rows/long_values.h"
#include "runtime_calls.h"

namespace {

using namespace embed::copy;

constexpr int32_t kFileSegment = 4096;          // the most of one segment written to a file
constexpr int32_t kFormattedLengthMax = 32767;  // a formatted segment length is below 32768
constexpr int32_t kFormattedDigits = 13;
constexpr int32_t kHandlerRead = 1;             // ZRLQldh_LoDataHandler modes
constexpr int32_t kHandlerWrite = 2;
constexpr int32_t kGetFlags = 3;                // GET DATA and PUT DATA: a target and a length
constexpr int32_t kPutFlags = 3;
constexpr int32_t kNothingPending = 32;
constexpr std::size_t kMessageTextMax = 80;

// A message's text cut to kMessageTextMax characters.
std::string cut_text(const char *text)
{
    std::string cut(text != nullptr ? text : "");
    if (cut.size() > kMessageTextMax)
        cut.resize(kMessageTextMax);
    return cut;
}

}  // namespace

// The record each data handler run of a copy gets: the copy, its file, the
// segment buffer (the tuple buffer, kFileSegment bytes and one more beside
// a tuple), the column and what became of the run.
struct ZR_CP_BLOB_CALL {
    ZR_CP_STRUCT *bc_copy;
    FILE *bc_file;
    char *bc_segment;
    const char *bc_name;
    int32_t bc_datatype;
    int32_t bc_column;       // the table column
    int32_t bc_failed;
    int32_t bc_input_ended;
    int32_t bc_first_length;   // COPY FROM binary: the first segment's length, read already
};

extern "C" {

// Reports `message` (generic 33000) with the row, the column name and a
// text cut to 80 characters.
void ZRCPwemWriteErrorMsg(int32_t message, int32_t row_count, const char *column_name, const char *text)
{
    char row[16];
    std::snprintf(row, sizeof row, "%d", row_count + 1);
    ZRlocerr(ZR_GE_STATE, message, 0, 3, row, column_name, cut_text(text).c_str());
}

}  // extern "C"

namespace {

ZR_CGC_CONN *connection() { return ZRlbqcb->lq_cgc; }

bool statement_failed() { return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0; }

const DB_DATA_VALUE &table_column(int32_t index)
{
    return embed::tuple_columns(ZRlbqcb->lq_rdesc.rd_tuple)[index].tc_value;
}

// Where table column `index` starts in a tuple: after the columns before it.
int32_t column_offset(int32_t index)
{
    int32_t offset = 0;
    for (int32_t i = 0; i < index; ++i)
        offset += table_column(i).db_length;
    return offset;
}

// A failure of a long value: `message` with the text of `text_message`,
// counted as a message of the copy.
void report_long(ZR_CP_STRUCT &cb, int32_t message, const char *column_name, int32_t text_message)
{
    ZRCPwemWriteErrorMsg(message, cb.cp_rowcount, column_name, ERget(text_message));
    ++cb.cp_warnings;
}

void report_segment(ZR_CP_STRUCT &cb, const char *column_name, int32_t text_message, int32_t segment)
{
    const RowText row(cb);
    char number[16];
    std::snprintf(number, sizeof number, "%d", segment);
    ZRlocerr(ZR_GE_STATE, E_CO0043_SEGMENT_READ, 0, 4, row.get(), column_name,
             cut_text(ERget(text_message)).c_str(), number);
    ++cb.cp_warnings;
}

// Bytes to the file; false after reporting 0xB80041 with `text_message`.
bool write_file(ZR_CP_BLOB_CALL &call, const void *bytes, int32_t length, int32_t text_message)
{
    if (length <= 0)
        return true;
    int32_t written = 0;
    if (SIwrite(length, static_cast<const char *>(bytes), &written, call.bc_file) == OK && written == length)
        return true;
    report_long(*call.bc_copy, E_CO0041_LONG_WRITE, call.bc_name, text_message);
    call.bc_failed = 1;
    return false;
}

bool write_text(ZR_CP_BLOB_CALL &call, const std::string &text, int32_t text_message)
{
    return write_file(call, text.data(), static_cast<int32_t>(text.size()), text_message);
}

// Bytes from the file: the count read (short at its end).
int32_t read_file(FILE *file, void *to, int32_t length)
{
    int32_t got = 0;
    if (length > 0)
        SIread(file, length, &got, static_cast<char *>(to));
    return got;
}

ZR_HANDLER_ROUTINE as_handler(int (*routine)(ZR_CP_BLOB_CALL *))
{
    return ZRhandler_routine(routine);
}

ZR_CP_BLOB_CALL blob_call(ZR_CP_STRUCT &cb, int32_t column, const char *name)
{
    ZR_CP_BLOB_CALL call{};
    call.bc_copy = &cb;
    call.bc_file = cb.cp_file;
    call.bc_segment = cb.cp_tupbuf;
    call.bc_name = name;
    call.bc_column = column;
    call.bc_datatype = table_column(column).db_datatype;
    return call;
}

// ---- The data handler routines -------------------------------------------

// Each segment GET DATA gives, as the routine `put` writes it.
template <class Put>
int read_segments(ZR_CP_BLOB_CALL &call, Put put)
{
    for (;;) {
        int length = 0;
        int end = 0;
        ZRLQlgd_LoGetData(kGetFlags, ZR_HT_CSTRING, kFileSegment, call.bc_segment, kFileSegment, &length,
                          &end);
        if (statement_failed()) {
            call.bc_failed = 1;
            return 0;
        }
        if (length > 0 && !put(length))
            return 0;
        if (end != 0)
            return 0;
    }
}

}  // namespace

extern "C" {

// Writes the long value read from the server to a binary file.
int ZRCPbbiBulkBlobInto(ZR_CP_BLOB_CALL *call)
{
    read_segments(*call, [call](int length) {
        const auto count = static_cast<int16_t>(length);
        return write_file(*call, &count, 2, E_CO0058_WRITE_LENGTH) &&
               write_file(*call, call->bc_segment, length, E_CO0059_WRITE_SEGMENT);
    });
    const int16_t end = 0;
    if (call->bc_failed == 0)
        write_file(*call, &end, 2, E_CO005A_WRITE_END);
    return 0;
}

// Writes the long value read from the server to a formatted file.
int ZRCPfbiFmtBlobInto(ZR_CP_BLOB_CALL *call)
{
    read_segments(*call, [call](int length) {
        return write_text(*call, std::to_string(length) + " ", E_CO0058_WRITE_LENGTH) &&
               write_file(*call, call->bc_segment, length, E_CO0059_WRITE_SEGMENT);
    });
    if (call->bc_failed == 0)
        write_text(*call, "0 ", E_CO005A_WRITE_END);
    return 0;
}

// Skips a long value of the row that the file does not take.
int ZRCPfbFlushBlob(ZR_CP_BLOB_CALL *)
{
    ZRLQled_LoEndData();
    return 0;
}

// Sends an empty long value.
int ZRCPsebSendEmptyBlob(ZR_CP_BLOB_CALL *)
{
    ZRLQlpd_LoPutData(0, 0, 0, nullptr, 0, 1);
    return 0;
}

}  // extern "C"

namespace {

// Sends a segment of `length` bytes of the file in pieces of the segment
// buffer (a file segment may be longer than it); before the last piece
// `next_ends` reads the next length and tells whether the value ends.
bool send_from_file(ZR_CP_BLOB_CALL &call, int32_t length, int32_t segment,
                    const std::function<bool(bool &)> &next_ends)
{
    for (int32_t left = length; left > 0;) {
        const int32_t piece = std::min(left, kFileSegment);
        if (read_file(call.bc_file, call.bc_segment, piece) != piece) {
            report_segment(*call.bc_copy, call.bc_name, E_CO0060_READ_SEGMENT, segment);
            call.bc_failed = 1;
            return false;
        }
        left -= piece;
        bool ends = false;
        if (left == 0 && !next_ends(ends))
            return false;
        ZRLQlpd_LoPutData(kPutFlags, ZR_HT_CSTRING, piece, call.bc_segment, piece, ends ? 1 : 0);
        if (statement_failed()) {
            call.bc_failed = 1;
            return false;
        }
    }
    return true;
}

// Sends the segments of a long value from the file, the first of `length`
// bytes, each next length from `read_length` (segment number, length), until
// a length of 0: false when a read failed.
template <class ReadLength>
bool send_segments(ZR_CP_BLOB_CALL &call, int32_t length, ReadLength read_length)
{
    for (int32_t segment = 1; length > 0; ++segment) {
        int32_t next = 0;
        const auto read_next = [&](bool &ends) {
            if (!read_length(segment, next)) {
                call.bc_failed = 1;
                return false;
            }
            ends = next == 0;
            return true;
        };
        if (!send_from_file(call, length, segment, read_next))
            return false;
        length = next;
    }
    return true;
}

}  // namespace

extern "C" {

// Sends a long value of a binary file: each segment, then the next length,
// until a length of 0; a nullable value with data is followed by its null
// byte, which must be 0.
int ZRCPbbfBulkBlobFrom(ZR_CP_BLOB_CALL *call)
{
    ZR_CP_STRUCT &cb = *call->bc_copy;
    const auto read_length = [&](int32_t segment, int32_t &next) {
        uint16_t length = 0;
        if (read_file(call->bc_file, &length, 2) != 2) {
            report_segment(cb, call->bc_name, E_CO0061_READ_NEXT_LENGTH, segment);
            return false;
        }
        next = length;
        return true;
    };
    if (!send_segments(*call, call->bc_first_length, read_length))
        return 0;
    if (call->bc_datatype < 0) {
        unsigned char null_byte = 0;
        if (read_file(call->bc_file, &null_byte, 1) != 1) {
            report_long(cb, E_CO0042_NULL_READ, call->bc_name, E_CO005E_READ_NULL_BYTE);
            call->bc_failed = 1;
        } else if (null_byte != 0) {
            const RowText row_number(cb);
            report(cb, ZR_GE_STATE, E_CO0046_NULL_AFTER_DATA, 2, row_number.get(), call->bc_name);
            call->bc_failed = 1;
        }
    }
    return 0;
}

// Reads one formatted segment length: the number of characters taken, or
// -1 (after reporting 0xB80047 with the text of 0xB8005F when
// `report_failure` is set: a look-ahead reads without it).
int32_t ZRCPfslFmtSegLen(FILE *file, int32_t row_count, const char *column_name, int32_t *length,
                         int32_t report_failure)
{
    char digits[kFormattedDigits + 1];
    int32_t count = 0;
    const auto bad = [&] {
        if (report_failure != 0)
            ZRCPwemWriteErrorMsg(E_CO0047_FORMATTED_LONG, row_count, column_name, ERget(E_CO005F_BAD_LENGTH));
        return -1;
    };
    for (;;) {
        const int c = SIgetc(file);
        if (c == ' ')
            break;
        if (c == EOF || std::isdigit(c) == 0 || count == kFormattedDigits)
            return bad();
        digits[count++] = static_cast<char>(c);
    }
    if (count == 0)
        return bad();
    digits[count] = '\0';
    const long long number = std::strtoll(digits, nullptr, 10);
    if (number > kFormattedLengthMax)
        return bad();
    *length = static_cast<int32_t>(number);
    return count + 1;
}

// Sends a long value of a formatted file: segments until a length of 0.
int ZRCPfbfFmtBlobFrom(ZR_CP_BLOB_CALL *call)
{
    ZR_CP_STRUCT &cb = *call->bc_copy;
    int32_t length = 0;
    if (ZRCPfslFmtSegLen(call->bc_file, cb.cp_rowcount, call->bc_name, &length, 1) < 0) {
        call->bc_failed = 1;
        return 0;
    }
    const auto read_length = [&](int32_t, int32_t &next) {
        return ZRCPfslFmtSegLen(call->bc_file, cb.cp_rowcount, call->bc_name, &next, 1) >= 0;
    };
    if (!send_segments(*call, length, read_length))
        return 0;
    if ((ZRlbqcb->lq_lo_flags & ZR_LO_ENDED) == 0)
        ZRLQlpd_LoPutData(0, 0, 0, nullptr, 0, 1);
    return 0;
}

}  // extern "C"

namespace {

// ---- Copy data and the protocol reader -------------------------------------
// A long value is read by the protocol reader from where the copy's data
// position stands, and the position goes on from where the value ended.

void give_position(ZR_CGC_CONN &conn, const ZR_CP_DATA &data)
{
    if (data.dp_buffer != nullptr)
        conn.cg_recv_consumed = static_cast<int32_t>(data.dp_buffer + data.dp_offset - conn.cg_recv_data);
}

void take_position(ZR_CGC_CONN &conn, ZR_CP_DATA &data)
{
    data.dp_buffer = conn.cg_recv_data;
    data.dp_size = conn.cg_recv_length;
    data.dp_offset = std::min(conn.cg_recv_consumed, conn.cg_recv_length);
    conn.cg_recv_consumed = conn.cg_recv_length;
}

// At the start of a row: 0 when copy data is at hand, ZR_CP_END_OF_INPUT at
// the server's response, 1 when the link was lost.
int32_t row_start(ZR_CP_DATA &data)
{
    if (data.dp_offset < data.dp_size || next_copy_message(data))
        return 0;
    return (ZRlbqcb->lq_flags & ZR_SF_LINK_LOST) != 0 ? 1 : ZR_CP_END_OF_INPUT;
}

// Runs the data handler in get mode on table column `column` with the
// copy data at `data`: false when the run failed. `null` tells whether
// the value was NULL.
bool run_get_handler(ZR_CP_BLOB_CALL &call, ZR_CP_DATA &data, int (*routine)(ZR_CP_BLOB_CALL *), bool &null)
{
    ZR_CGC_CONN &conn = *connection();
    ZRlbqcb->lq_rdesc.rd_column = call.bc_column;
    give_position(conn, data);
    short indicator = 0;
    ZRLQldh_LoDataHandler(kHandlerRead, &indicator, as_handler(routine), &call);
    take_position(conn, data);
    null = indicator == -1;
    return call.bc_failed == 0 && !statement_failed();
}

// The long value's NULL or its null byte, in a binary file.
bool write_bulk_null(ZR_CP_BLOB_CALL &call, bool null)
{
    const bool nullable = call.bc_datatype < 0;
    if (null && !nullable) {
        report_long(*call.bc_copy, E_CO0041_LONG_WRITE, call.bc_name, E_CO0053_NULL_NOT_NULLABLE);
        return false;
    }
    if (null) {
        const int16_t end = 0;
        const unsigned char one = 1;
        return write_file(call, &end, 2, E_CO005A_WRITE_END) && write_file(call, &one, 1, E_CO0054_WRITE_NULL_BYTE);
    }
    const unsigned char zero = 0;
    return !nullable || write_file(call, &zero, 1, E_CO0054_WRITE_NULL_BYTE);
}

}  // namespace

extern "C" {

// Moves the copy data position to table column `column` of the row,
// passing over the columns before it from `*stream_column` on (skipped long
// values through the data handler); an ordinary value is gathered whole
// into the tuple buffer at its offset and `*value` points at it. 0, 9900 at
// the server's response before a row, or 1 after reporting.
int32_t ZRCPbdrBlobDbRead(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **value, int32_t column,
                          int32_t *stream_column)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    for (; *stream_column <= column && *stream_column < description.rd_count; ++*stream_column) {
        const int32_t index = *stream_column;
        if (index == 0)
            if (const int32_t status = row_start(*data); status != 0)
                return status;
        const DB_DATA_VALUE &described = table_column(index);
        if (long_type(described.db_datatype)) {
            if (index == column)
                return 0;   // the caller streams it
            ZR_CP_BLOB_CALL call = blob_call(*cb, index, "");
            bool null = false;
            if (!run_get_handler(call, *data, ZRCPfbFlushBlob, null))
                return 1;
            continue;
        }
        char *at = cb->cp_tupbuf + column_offset(index);
        if (const int32_t status = take_table_column(*data, index, at); status != 0)
            return status == ZR_CP_END_OF_INPUT ? 1 : status;
        if (index == column)
            *value = at;
    }
    return 0;
}

}  // extern "C"

namespace {

// The NULL of a long column in a formatted file: its null text as one
// segment and "0 ".
bool write_formatted_null(ZR_CP_BLOB_CALL &call, const ZR_CP_MAP &column)
{
    ZR_CP_STRUCT &cb = *call.bc_copy;
    if (call.bc_datatype > 0) {
        report_long(cb, E_CO0041_LONG_WRITE, call.bc_name, E_CO0053_NULL_NOT_NULLABLE);
        return false;
    }
    if (column.cp_nullen <= 0) {
        report_long(cb, E_CO0041_LONG_WRITE, call.bc_name, E_CO0063_NO_NULL_TEXT);
        return false;
    }
    return write_text(call, std::to_string(column.cp_nullen) + " ", E_CO0058_WRITE_LENGTH) &&
           write_file(call, column.cp_nuldata, column.cp_nullen, E_CO0059_WRITE_SEGMENT) &&
           write_text(call, "0 ", E_CO005A_WRITE_END);
}

// The formatted row built so far goes to the file.
bool flush_row(ZR_CP_STRUCT &cb, char *row, char *&at)
{
    ZR_CP_BLOB_CALL call = blob_call(cb, 0, "");
    const bool written = write_file(call, row, static_cast<int32_t>(at - row), E_CO0056_WRITE_COLUMN);
    at = row;
    return written;
}

}  // namespace

namespace embed::copy {

int32_t ZRCPbbrBulkBlobRead(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    for (;;) {
        for (int32_t i = 0; i < description.rd_count; ++i) {
            const DB_DATA_VALUE &column = table_column(i);
            const char *name = cb.cp_copy_map[std::min(i, cb.cp_num_domains - 1)].cp_name;
            if (long_type(column.db_datatype)) {
                if (i == 0)
                    if (const int32_t status = row_start(data); status != 0)
                        return status;
                ZR_CP_BLOB_CALL call = blob_call(cb, i, name);
                bool null = false;
                if (!run_get_handler(call, data, ZRCPbbiBulkBlobInto, null) || !write_bulk_null(call, null))
                    return 1;
                continue;
            }
            if (const int32_t status = take_table_column(data, i, cb.cp_tupbuf); status != 0)
                return status;
            ZR_CP_BLOB_CALL call = blob_call(cb, i, name);
            if (!write_file(call, cb.cp_tupbuf, column.db_length, E_CO0056_WRITE_COLUMN))
                return 1;
        }
        ++cb.cp_rowcount;
    }
}

int32_t ZRCPfbrFmtBlobRead(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    if (cb.cp_rowbuf == nullptr) {
        cb.cp_rbuf_size = cb.cp_row_length + kFileSegment;
        cb.cp_rowbuf = static_cast<char *>(std::calloc(static_cast<std::size_t>(cb.cp_rbuf_size), 1));
        if (cb.cp_rowbuf == nullptr) {
            const RowText row_number(cb);
            report(cb, ZR_GE_NO_MEMORY, E_CO0038_NO_ROW_MEMORY, 1, row_number.get());
            return 1;
        }
    }
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    for (;;) {
        char *row = cb.cp_rowbuf;
        char *at = row;
        int32_t stream_column = 0;
        if (const int32_t status = row_start(data); status != 0)
            return status;
        cb.cp_status &= ~ZR_CPS_ARITH;
        for (int32_t j = 0; j < cb.cp_num_domains; ++j) {
            ZR_CP_MAP &column = cb.cp_copy_map[j];
            if (column.cp_rowtype != -1) {
                char *value = nullptr;
                if (ZRCPbdrBlobDbRead(&cb, &data, &value, column.cp_attrmap, &stream_column) != 0)
                    return 1;
                if (long_type(column.cp_tuptype)) {
                    if (stream_column != column.cp_attrmap) {
                        report_long(cb, E_CO0041_LONG_WRITE, column.cp_name, E_CO0056_WRITE_COLUMN);
                        return 1;
                    }
                    if (!flush_row(cb, row, at))
                        return 1;
                    ZR_CP_BLOB_CALL call = blob_call(cb, column.cp_attrmap, column.cp_name);
                    bool null = false;
                    if (!run_get_handler(call, data, ZRCPfbiFmtBlobInto, null) ||
                        (null && !write_formatted_null(call, column)))
                        return 1;
                    ++stream_column;
                    if (column.cp_isdelim != 0)
                        *at++ = column.cp_delim[0];
                    continue;
                }
            }
            if (format_column(cb, cb.cp_tupbuf, j, at) != 0)
                return 1;
        }
        // The row's remaining columns are passed over.
        char *rest = nullptr;
        if (ZRCPbdrBlobDbRead(&cb, &data, &rest, description.rd_count, &stream_column) != 0)
            return 1;
        if (!flush_row(cb, row, at))
            return 1;
        ++cb.cp_rowcount;
    }
}

}  // namespace embed::copy

extern "C" {

// Sends the bytes from `start` to `position` of the data message (the
// message ends with `end`) and restarts the data position at the message
// buffer: 0, or 1 when the send failed.
int32_t ZRCPbcfBulkColFlush(char *start, char *position, int32_t end, ZR_CGC_CONN *conn, ZR_CP_STRUCT *,
                            ZR_CP_DATA *data)
{
    DB_DATA_VALUE area{};
    const int32_t status = ZRcgcp3_write_data(conn, end, static_cast<int32_t>(position - start), &area);
    data->dp_buffer = static_cast<char *>(area.db_data);
    data->dp_size = area.db_length;
    data->dp_offset = 0;
    return status;
}

}  // extern "C"

namespace {

// Appends bytes of an ordinary column to the data message, sending each
// full buffer on.
bool append(ZR_CP_STRUCT &cb, ZR_CP_DATA &data, const char *bytes, int32_t length)
{
    while (length > 0) {
        if (data.dp_offset >= data.dp_size &&
            ZRCPbcfBulkColFlush(data.dp_buffer, data.dp_buffer + data.dp_offset, 0, connection(), &cb, &data) != 0)
            return false;
        const int32_t piece = std::min(length, data.dp_size - data.dp_offset);
        if (piece <= 0)
            return false;
        std::memcpy(data.dp_buffer + data.dp_offset, bytes, static_cast<std::size_t>(piece));
        data.dp_offset += piece;
        bytes += piece;
        length -= piece;
    }
    return true;
}

// Runs the data handler in put mode on table column `column`: the long
// value goes into the message after the bytes waiting in it, and the data
// position goes on after the value. False when the run failed.
bool run_put_handler(ZR_CP_BLOB_CALL &call, ZR_CP_DATA &data, int (*routine)(ZR_CP_BLOB_CALL *), bool null)
{
    ZR_CGC_CONN &conn = *connection();
    ZRlbqcb->lq_rdesc.rd_column = call.bc_column;
    ZRlbqcb->lq_lo_word2 = call.bc_datatype;
    conn.cg_send_used = data.dp_offset;
    short indicator = null ? -1 : 0;
    ZRLQldh_LoDataHandler(kHandlerWrite, &indicator, as_handler(routine), &call);
    data.dp_buffer = conn.cg_send_data;
    data.dp_size = conn.cg_send_size;
    data.dp_offset = conn.cg_send_used;
    return call.bc_failed == 0 && !statement_failed();
}

// The end of a row: the message sent with its end, then a look for an
// interrupt from the server. 0, or 1 when the copy must stop.
int32_t end_row(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    ZR_CGC_CONN *conn = connection();
    cb.cp_pending = 0;
    if (ZRCPbcfBulkColFlush(data.dp_buffer, data.dp_buffer + data.dp_offset, 1, conn, &cb, &data) != 0)
        return 1;
    if (ZRcgcp4_write_read_poll(conn, GCA_CDATA) != kNothingPending) {
        cb.cp_stopped = 1;
        return 1;
    }
    ++cb.cp_rowcount;
    return 0;
}

// The end of the input at the start of a row (a formatted file's sets the
// long-value end-of-data flag).
int32_t input_ended(ZR_CP_STRUCT &cb)
{
    cb.cp_pending = 0;
    if (cb.cp_convert != 0)
        ZRlbqcb->lq_lo_flags |= ZR_LO_ENDED;
    return ZR_CP_END_OF_INPUT;
}

}  // namespace

extern "C" {

// Sends the table columns the file does not supply, from `*next_column`
// up to the one of file column `column` (all the rest with `end_of_row`):
// ordinary ones as their empty value, long ones empty, or NULL when
// nullable. 0, or 1 when the copy failed.
int32_t ZRCPcfgCheckForGaps(ZR_CP_STRUCT *cb, int32_t column, ZR_CP_DATA *data, int32_t *next_column,
                            int32_t end_of_row)
{
    const int32_t until = end_of_row != 0 ? ZRlbqcb->lq_rdesc.rd_count : cb->cp_copy_map[column].cp_attrmap;
    int32_t offset = column_offset(*next_column);
    for (; *next_column < until; ++*next_column) {
        const DB_DATA_VALUE &gap = table_column(*next_column);
        if (long_type(gap.db_datatype)) {
            ZR_CP_BLOB_CALL call = blob_call(*cb, *next_column, "");
            if (!run_put_handler(call, *data, ZRCPsebSendEmptyBlob, gap.db_datatype < 0))
                return 1;
        } else if (!append(*cb, *data, cb->cp_zerotup + offset, gap.db_length)) {
            return 1;
        }
        offset += gap.db_length;
    }
    return 0;
}

}  // extern "C"

namespace embed::copy {

int32_t ZRCPbbwBulkBlobWrite(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    for (;;) {
        if (open_copy_message(cb, data) != 0)
            return 1;
        for (int32_t i = 0; i < description.rd_count; ++i) {
            const DB_DATA_VALUE &column = table_column(i);
            ZR_CP_MAP &map = cb.cp_copy_map[std::min(i, cb.cp_num_domains - 1)];
            if (!long_type(column.db_datatype)) {
                const int32_t status = ZRcpgetbytes(&cb, cb.cp_tupbuf, column.db_length, i, i == 0 ? 1 : 0);
                if (status == ZR_CP_END_OF_INPUT)
                    return input_ended(cb);
                if (status != 0)
                    return 1;
                DB_DATA_VALUE value{cb.cp_tupbuf, column.db_length, column.db_datatype, column.db_prec};
                if ((map.cp_valchk != 0 && ZRCPvcValCheck(&value, &map, &cb) != 0) ||
                    !append(cb, data, cb.cp_tupbuf, column.db_length))
                    return 1;
                continue;
            }
            uint16_t length = 0;
            const int32_t got = read_file(cb.cp_file, &length, 2);
            if (got == 0 && i == 0)
                return input_ended(cb);
            if (got != 2) {
                report_segment(cb, map.cp_name, E_CO005B_READ_LENGTH, 1);
                return 1;
            }
            bool null = false;
            if (length == 0 && column.db_datatype < 0) {
                unsigned char indicator = 0;
                if (read_file(cb.cp_file, &indicator, 1) != 1) {
                    report_long(cb, E_CO0042_NULL_READ, map.cp_name, E_CO005C_READ_NULL_INDICATOR);
                    return 1;
                }
                if (indicator > 1) {
                    const RowText row_number(cb);
                    report(cb, ZR_GE_STATE, E_CO0045_BAD_NULL_INDICATOR, 2, row_number.get(), map.cp_name);
                    return 1;
                }
                null = indicator == 1;
            }
            ZR_CP_BLOB_CALL call = blob_call(cb, i, map.cp_name);
            call.bc_first_length = length;
            if (!run_put_handler(call, data, length == 0 ? ZRCPsebSendEmptyBlob : ZRCPbbfBulkBlobFrom, null))
                return 1;
        }
        if (end_row(cb, data) != 0)
            return 1;
    }
}

}  // namespace embed::copy

namespace {

// A formatted long value that is the column's null text: its length, the
// text and "0 ". On any other value the file goes back to where it began.
// 1 the value is NULL, 0 it is not, -1 after reporting.
int32_t formatted_null(ZR_CP_STRUCT &cb, const ZR_CP_MAP &column)
{
    FILE *file = cb.cp_file;
    const long start = std::ftell(file);
    const auto back = [&](int32_t text) {
        if (start < 0 || std::fseek(file, start, SEEK_SET) != 0) {
            report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, text);
            return -1;
        }
        return 0;
    };
    int32_t length = 0;
    if (ZRCPfslFmtSegLen(file, cb.cp_rowcount, column.cp_name, &length, 0) < 0 || length != column.cp_nullen)
        return back(E_CO0067_SEEK_BACK_LENGTH);
    std::string text(static_cast<std::size_t>(length), '\0');
    if (read_file(file, text.data(), length) != length) {
        report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO0068_READ_NULL_TEXT);
        return -1;
    }
    if (std::memcmp(text.data(), column.cp_nuldata, static_cast<std::size_t>(length)) != 0)
        return back(E_CO0066_SEEK_BACK);
    char end[2];
    if (read_file(file, end, 2) != 2) {
        report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO0064_READ_END);
        return -1;
    }
    if (end[0] != '0' || end[1] != ' ') {
        report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO0065_NO_END_AFTER_NULL);
        return -1;
    }
    return 1;
}

// The delimiter after a delimited long value.
bool formatted_delimiter(ZR_CP_STRUCT &cb, const ZR_CP_MAP &column)
{
    const int c = SIgetc(cb.cp_file);
    if (c == EOF) {
        report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO0069_READ_DELIMITER);
        return false;
    }
    if (static_cast<char>(c) != column.cp_delim[0]) {
        report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO006A_BAD_DELIMITER);
        return false;
    }
    return true;
}

}  // namespace

namespace embed::copy {

int32_t ZRCPfbwFmtBlobWrite(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    for (;;) {
        if (open_copy_message(cb, data) != 0)
            return 1;
        int32_t next_table = 0;
        cb.cp_status &= ~ZR_CPS_ARITH;
        for (int32_t j = 0; j < cb.cp_num_domains; ++j) {
            ZR_CP_MAP &column = cb.cp_copy_map[j];
            const int c = SIgetc(cb.cp_file);
            if (c == EOF && j == 0)
                return input_ended(cb);
            if (c != EOF && SIungetc(c, cb.cp_file) == EOF) {
                report_long(cb, E_CO0047_FORMATTED_LONG, column.cp_name, E_CO0066_SEEK_BACK);
                return 1;
            }
            const bool dummy = column.cp_rowtype == -1;
            if (!dummy && column.cp_attrmap < next_table) {
                // A table column the row has sent already.
                ZRlocerr(ZR_GE_STATE, E_CO0044_LONG_ORDER, 0, 2, column.cp_name, column.cp_name);
                return 1;
            }
            if (!dummy && ZRCPcfgCheckForGaps(&cb, j, &data, &next_table, 0) != 0)
                return 1;
            if (!dummy && long_type(column.cp_tuptype)) {
                int32_t null = 0;
                if (column.cp_tuptype < 0 && column.cp_nullen > 0 && (null = formatted_null(cb, column)) < 0)
                    return 1;
                ZR_CP_BLOB_CALL call = blob_call(cb, column.cp_attrmap, column.cp_name);
                if (!run_put_handler(call, data, ZRCPfbfFmtBlobFrom, null == 1) ||
                    (column.cp_isdelim != 0 && !formatted_delimiter(cb, column)))
                    return 1;
                next_table = column.cp_attrmap + 1;
                continue;
            }
            char *row = cb.cp_rowbuf;
            char *at = row;
            char *end = cb.cp_rowbuf + cb.cp_rbuf_size;
            if (const int32_t status = ZRCPgcGetCol(&cb, &at, &end, j, &row); status != 0)
                return status == ZR_CP_END_OF_INPUT ? input_ended(cb) : 1;
            if (dummy)
                continue;
            // The column's default value first, then the field converted
            // over it.
            char *place = cb.cp_tupbuf + column.cp_attroffset;
            std::memcpy(place, cb.cp_zerotup + column.cp_attroffset, static_cast<std::size_t>(column.cp_tuplen));
            char *field = row;
            if (convert_column(cb, cb.cp_tupbuf, j, field) != 0 || !append(cb, data, place, column.cp_tuplen))
                return 1;
            next_table = column.cp_attrmap + 1;
        }
        if (ZRCPcfgCheckForGaps(&cb, 0, &data, &next_table, 1) != 0 || end_row(cb, data) != 0)
            return 1;
    }
}

}  // namespace embed::copy
