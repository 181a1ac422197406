// Long varchar and long byte values: the coupon that stands for a value in a
// row, the requests to the long-value service a server installs in callback
// slot 1, the work area and segment filter of the long functions, the moves
// between short and long strings, the long varchar comparison, and the two
// resumable conversions between a coupon and the stream form that travels
// over the protocol (adu_redeem, adu_couponify). A value is never held whole:
// it moves one segment at a time through the work area's two buffers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/dispatch.h"
#include "adf_routines.h"
#include "portlayer/tr.h"

namespace {

using adf::internal_error;

// Three little-endian 32-bit words at offsets 0, 4 and 8. A coupon and a stream begin with the
// same layout, so write_head serves both.
constexpr int32_t kHeadBytes = 12;       // tag, length high, length low
constexpr int32_t kIndicatorBytes = 4;
constexpr int32_t kCountBytes = 2;       // a segment's count
// The limit applies only to values longer than this: a value of exactly 100 bytes is streamed
// whole and without the limit flag.
constexpr int32_t kTraceLimit = 100;     // bytes streamed under trace point 11
// 12 + 4 = 16 bytes for a value without data; a nullable type adds its null byte, making 17. The
// redeem also asks for this much room before it writes a head.
constexpr int32_t kEmptyStream = kHeadBytes + kIndicatorBytes;
// Room the redeem wants before it opens a segment: indicator, count, a byte.
constexpr int32_t kSegmentOpening = kIndicatorBytes + kCountBytes + 1;

// Stream phases of the work area.
constexpr int32_t kPhaseHead = 1;
// Phase 0 has no constant: it marks a finished stream, and both adu_redeem and adu_couponify
// refuse to continue a work area in that phase.
constexpr int32_t kPhaseSegments = 2;
constexpr int32_t kPhaseFinish = 3;

// Built from single bytes, so the address needs no alignment and the host's byte order does not
// matter: the bytes 01 02 00 00 give 1 + 2 * 256 = 513.
uint32_t get_le32(const void *at)
{
    const auto *b = static_cast<const unsigned char *>(at);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// The counterpart of get_le32, lowest byte first: 100 is stored as 64 00 00 00 in hexadecimal. The
// target may be unaligned.
void put_le32(void *at, uint32_t v)
{
    auto *b = static_cast<unsigned char *>(at);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The coupon of a long value (its base bytes) read field by field.
ADP_COUPON read_coupon(const void *data)
{
    // Reads 32 bytes: tag at 0, high length at 4, low length at 8 and five words from 12 to 31.
    // The length is not checked at this point, so callers test holds_coupon first.
    const auto *b = static_cast<const unsigned char *>(data);
    ADP_COUPON c{};
    c.cpn_tag = get_le32(b);
    c.cpn_length_high = get_le32(b + 4);
    c.cpn_length_low = get_le32(b + 8);
    for (int i = 0; i < 5; ++i)
        c.cpn_words[i] = get_le32(b + 12 + 4 * i);
    return c;
}

// Writes the first 12 bytes only. The five words of a coupon behind them stay as they were.
void write_head(void *data, uint32_t tag, uint32_t high, uint32_t low)
{
    auto *b = static_cast<unsigned char *>(data);
    put_le32(b, tag);
    put_le32(b + 4, high);
    put_le32(b + 8, low);
}

// An unknown type id gives false, so callers treat it like a short type and need no separate test.
bool is_peripheral(DB_DT_ID id)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    return entry != nullptr && (entry->adi_dtstat_bits & AD_PERIPHERAL) != 0;
}

// The long type must be known and have an underlying type.
bool has_underlying(DB_DT_ID id)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    return entry != nullptr && (entry->adi_dtstat_bits & AD_PERIPHERAL) != 0 &&
           entry->adi_dtunder != DB_NODT;
}

// The installed long-value service, or null.
ADP_PERIPH_FUNC service()
{
    // Looked up again for each use rather than kept, so a missing table or an empty slot shows up
    // as null at the call that needs it.
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_fexi == nullptr)
        return nullptr;
    const ADF_FEXI_FUNC f = globs->adf_fexi->adf_fexi[1].adf_func;
    // Slot 1 holds the service under the callbacks' generic type.
    return f == nullptr ? nullptr
                        : reinterpret_cast<ADP_PERIPH_FUNC>(reinterpret_cast<void (*)()>(f));
}

// The request stores the addresses of the coupon, segment and underlying value, not copies, so
// these must outlive it. It starts with the begin flag set, which call() clears after the first
// operation. Callers pass mode 0 for the ordinary gets and mode 1 for puts and for the
// comparison's gets.
void init_request(ADU_PERIPH_REQUEST &r, DB_DATA_VALUE *coupon, DB_DATA_VALUE *segment,
                  DB_DATA_VALUE *under, int32_t mode)
{
    r = ADU_PERIPH_REQUEST{};
    r.pop_length = static_cast<int32_t>(sizeof r);
    r.pop_type = ADP_POP_TYPE;
    std::memcpy(&r.pop_ascii_id, "#POP", sizeof r.pop_ascii_id);
    r.pop_continuation = ADP_C_BEGIN_MASK;
    r.pop_mode = mode;
    r.pop_coupon = coupon;
    r.pop_segment = segment;
    r.pop_underdv = under;
}

// One call of the service. A failure copies the service's code into the
// error block and returns the service's status; *end (gets) tells that the
// segment delivered was the last one.
DB_STATUS call(ADF_CB *cb, int32_t operation, ADU_PERIPH_REQUEST &r, bool *end = nullptr)
{
    const ADP_PERIPH_FUNC svc = service();
    if (svc == nullptr)
        return internal_error(cb);
    // Cleared before each call, because the tests below read it together with the status and a
    // code left from the previous operation would be taken for a new one.
    r.pop_error = 0;
    const DB_STATUS status = svc(operation, &r);
    // Only the first operation of a sequence may carry the begin flag, so it is dropped after the
    // call whatever the outcome.
    r.pop_continuation &= ~ADP_C_BEGIN_MASK;
    // The end of the value is not a failure, and the segment delivered with it still counts. It is
    // accepted only when the caller passed `end` and the lowest bit of the status is clear;
    // otherwise the code is reported like an error.
    if (end != nullptr && (status & 1) == 0 && r.pop_error == E_AD7001_ADP_NONEXT) {
        *end = true;
        return E_DB_OK;
    }
    // Both answers must be good. An error code that comes with an OK status is still a failure and
    // is returned as E_DB_ERROR below.
    if (status == E_DB_OK && r.pop_error == 0)
        return E_DB_OK;
    cb->adf_errcb.ad_errcode = r.pop_error;
    return status == E_DB_OK ? E_DB_ERROR : status;
}

// E_DB_INFO with this code is a request to be called again, not a failure: the redeem wants an
// emptied result buffer, the couponify the next piece of input.
DB_STATUS incomplete(ADF_CB *cb)
{
    cb->adf_errcb.ad_errcode = E_AD0002_INCOMPLETE;
    return E_DB_INFO;
}

// The count of a segment (a counted value of the underlying type), checked
// against the segment's room.
bool segment_count(const DB_DATA_VALUE &seg, int32_t *count)
{
    // The length is tested before the count is loaded, since a value shorter than two bytes has no
    // count to read.
    if (seg.db_length < kCountBytes)
        return false;
    *count = adf::load<uint16_t>(seg.db_data);
    // With a db_length of 10 a count of 8 passes and 9 is refused, so callers may copy `count`
    // bytes without running past the segment.
    return *count <= seg.db_length - kCountBytes;
}

// Neither the room nor the range is checked: the value must have two bytes and the count must lie
// in 0 to 65535, or the cast cuts it.
void set_count(DB_DATA_VALUE &seg, int32_t count)
{
    adf::store<uint16_t>(seg.db_data, static_cast<uint16_t>(count));
}

unsigned char *bytes_of(const DB_DATA_VALUE &dv) { return static_cast<unsigned char *>(dv.db_data); }

// A work area value: the fixed fields at the start, suitably aligned.
ADU_LONG_WORK *work_of(const DB_DATA_VALUE &work)
{
    // The length must exceed the fixed fields, not just equal them, because the segment buffers
    // lie behind them. Alignment matters because the structure is used in place.
    if (work.db_data == nullptr || work.db_length <= static_cast<int32_t>(sizeof(ADU_LONG_WORK)) ||
        reinterpret_cast<uintptr_t>(work.db_data) % alignof(ADU_LONG_WORK) != 0)
        return nullptr;
    return static_cast<ADU_LONG_WORK *>(work.db_data);
}

// Prepares the work area for long values of the type: the underlying type
// from the service, the get request, and the two halves of the space behind
// the fixed fields as segment buffers. A failure to learn the underlying type
// reports under_failure when it is nonzero.
DB_STATUS setup(ADF_CB *cb, DB_DT_ID type, const DB_DATA_VALUE &area, int32_t under_failure)
{
    // This pointer aims into the caller's area and no copy is made: what setup stores here is what
    // later calls for the same value find again.
    ADU_LONG_WORK *w = work_of(area);
    if (w == nullptr)
        return internal_error(cb);
    *w = ADU_LONG_WORK{};
    w->adw_lotype = type;
    // A nullable type has a negative id. The 0 or 1 is used both as a flag and as the number of
    // extra bytes in stream lengths.
    w->adw_nullbyte = type < 0 ? 1 : 0;
    if (const DB_STATUS st = adi_per_under(cb, type, &w->adw_under); st != E_DB_OK)
        return under_failure != 0 ? adu_error(cb, under_failure, 0) : st;
    // With 2001 bytes behind the fixed fields each half gets 1000 and the last byte stays unused.
    const int32_t half = (area.db_length - static_cast<int32_t>(sizeof *w)) / 2;
    // The underlying length includes the two-byte count, so it must leave at least one byte for
    // data, and a full segment must fit into one half.
    if (w->adw_under.db_length <= kCountBytes || w->adw_under.db_length > half)
        return internal_error(cb);
    char *buffers = static_cast<char *>(area.db_data) + sizeof *w;
    // Takes over type, length and precision of the underlying value; only the data address is then
    // pointed at the buffer.
    w->adw_seg_in = w->adw_under;
    w->adw_seg_in.db_data = buffers;
    w->adw_seg_out = w->adw_under;
    w->adw_seg_out.db_data = buffers + half;
    // The request now holds addresses inside the work area itself, so the area must stay at the
    // same place between the calls of one stream. The coupon is filled in later by whoever uses
    // the request.
    init_request(w->adw_request, nullptr, &w->adw_seg_in, &w->adw_under, 0);
    w->adw_state = ADW_FIRST;
    return E_DB_OK;
}

// The high word counts units of 2^32: high 1 and low 5 mean 4294967301 bytes.
uint64_t length_of(const ADP_COUPON &c) { return uint64_t{c.cpn_length_high} << 32 | c.cpn_length_low; }

// Looks at the two length words only, not at the null byte, and needs a value that has passed
// holds_coupon.
bool empty(const DB_DATA_VALUE &dv)
{
    const ADP_COUPON c = read_coupon(dv.db_data);
    return c.cpn_length_high == 0 && c.cpn_length_low == 0;
}

// The base bytes of a long value must hold a coupon.
bool holds_coupon(const DB_DATA_VALUE &dv)
{
    // In a nullable value the last byte is the null byte and does not count towards the coupon.
    return dv.db_data != nullptr && dv.db_length - (dv.db_datatype < 0 ? 1 : 0) >= ADP_COUPON_SIZE;
}

// Changes the two length words and leaves the tag and the five words behind them alone, so it can
// be used after the service has worked on the coupon.
void set_length(DB_DATA_VALUE &dv, uint32_t high, uint32_t low)
{
    auto *b = bytes_of(dv);
    put_le32(b + 4, high);
    put_le32(b + 8, low);
}

// The segment routines of the long functions.
DB_STATUS copy_segment(ADF_CB *, DB_DATA_VALUE *in, DB_DATA_VALUE *out, ADU_LONG_WORK *w)
{
    int32_t count = 0;
    // Checked against the output as well as the input, since the copy below moves the count and
    // the data in one piece.
    if (!segment_count(*in, &count) || count > out->db_length - kCountBytes)
        return E_DB_ERROR;
    std::memcpy(out->db_data, in->db_data, static_cast<std::size_t>(count + kCountBytes));
    w->adw_state = ADW_SEGMENT_DONE;
    return E_DB_OK;
}

// Runs the ordinary string routine on the segment as a counted value. The state tells
// adu_lo_filter that a segment is ready to be put.
DB_STATUS upper_segment(ADF_CB *cb, DB_DATA_VALUE *in, DB_DATA_VALUE *out, ADU_LONG_WORK *w)
{
    w->adw_state = ADW_SEGMENT_DONE;
    return adu_15strupper(cb, in, out);
}

DB_STATUS lower_segment(ADF_CB *cb, DB_DATA_VALUE *in, DB_DATA_VALUE *out, ADU_LONG_WORK *w)
{
    w->adw_state = ADW_SEGMENT_DONE;
    return adu_9strlower(cb, in, out);
}

// adw_remaining holds the bytes still wanted. For left 5 over segments of 4 and 4, the first
// leaves 1 and is copied whole; the second starts with 1, drops to -3 and is cut to 1 byte. A
// segment that meets the count exactly is also the last, so no needless segment is fetched.
DB_STATUS left_segment(ADF_CB *cb, DB_DATA_VALUE *in, DB_DATA_VALUE *out, ADU_LONG_WORK *w)
{
    int32_t count = 0;
    if (!segment_count(*in, &count))
        return internal_error(cb);
    const int32_t left = w->adw_remaining;
    w->adw_remaining -= count;
    if (w->adw_remaining > 0)
        return copy_segment(cb, in, out, w);
    // The value before the subtraction says how much of this segment to keep. A negative count
    // from the caller becomes 0 and gives an empty last segment.
    int32_t keep = std::max(left, 0);
    DB_DATA_VALUE n{&keep, 4, DB_INT_TYPE, 0};
    // Ends the filter loop even though the source may have more segments; cut_function then closes
    // the unfinished gets.
    w->adw_state = ADW_LAST_DONE;
    return adu_6strleft(cb, in, &n, out);
}

// adw_remaining holds the bytes still to skip. The last 3 of 10 bytes in segments of 4, 4 and 2
// means skipping 7: the first segment is dropped (3 left), the second is shifted by 3 and gives 1
// byte, the third is copied and gives 2.
DB_STATUS right_segment(ADF_CB *cb, DB_DATA_VALUE *in, DB_DATA_VALUE *out, ADU_LONG_WORK *w)
{
    int32_t count = 0;
    if (!segment_count(*in, &count))
        return internal_error(cb);
    if (w->adw_remaining >= count && count > 0) {
        w->adw_remaining -= count;
        // Tells the filter that this segment produced nothing, so it puts nothing and fetches the
        // next one.
        w->adw_state = ADW_NEED_INPUT;
        return E_DB_OK;
    }
    if (w->adw_remaining == 0)
        return copy_segment(cb, in, out, w);
    // A negative shift drops bytes at the front. Setting the remainder to 0 afterwards makes later
    // segments take the plain copy above.
    int32_t shift = -w->adw_remaining;
    w->adw_remaining = 0;
    DB_DATA_VALUE n{&shift, 4, DB_INT_TYPE, 0};
    w->adw_state = ADW_SEGMENT_DONE;
    return adu_11strshift(cb, in, &n, out);
}

// Checks the arguments of a long function and sets its work area up. An
// empty source is copied into the result unchanged and *done set.
DB_STATUS start_function(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *work,
                         DB_DATA_VALUE *result, ADU_LONG_WORK **w)
{
    // The type ids are compared with their sign, so a nullable source needs a nullable result. An
    // empty source is not dealt with at this point: callers test for it after this returns.
    if (service() == nullptr || !holds_coupon(*src) || !holds_coupon(*result) ||
        src->db_datatype != result->db_datatype)
        return internal_error(cb);
    if (const DB_STATUS st = adu_0lo_setup_workspace(cb, src, work); st != E_DB_OK)
        return st;
    *w = work_of(*work);
    return E_DB_OK;
}

// Copies the coupon's bytes without calling the service. The null byte of a nullable result lies
// outside them and is not touched.
void copy_coupon(const DB_DATA_VALUE &from, DB_DATA_VALUE &to)
{
    std::memcpy(to.db_data, from.db_data, ADP_COUPON_SIZE);
}

// uppercase and lowercase: the source's length words.
DB_STATUS case_function(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *work, DB_DATA_VALUE *result,
                        ADU_SEGMENT_FUNC routine)
{
    ADU_LONG_WORK *w = nullptr;
    if (const DB_STATUS st = start_function(cb, src, work, result, &w); st != E_DB_OK)
        return st;
    // Tested before the filter runs, so an empty value costs no service call.
    if (empty(*src)) {
        copy_coupon(*src, *result);
        return E_DB_OK;
    }
    const DB_STATUS st =
        adu_lo_filter(cb, src, result, routine, w, ADP_C_BEGIN_MASK | ADP_C_END_MASK, nullptr);
    if (st == E_DB_OK) {
        // adu_lo_filter writes only the tag of the result, so the length is set afterwards. Taking
        // it from the source relies on case conversion keeping the number of bytes.
        const ADP_COUPON c = read_coupon(src->db_data);
        set_length(*result, c.cpn_length_high, c.cpn_length_low);
    }
    return st;
}

// left and right: the count, then the filter; the result takes the bytes put.
DB_STATUS cut_function(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *count, DB_DATA_VALUE *work,
                       DB_DATA_VALUE *result, bool from_left)
{
    ADU_LONG_WORK *w = nullptr;
    if (const DB_STATUS st = start_function(cb, src, work, result, &w); st != E_DB_OK)
        return st;
    int32_t n = 0;
    // Read even for an empty source, so a count that cannot be read fails in both cases.
    if (count->db_data == nullptr || !adf::read_int(count->db_data, count->db_length, &n))
        return internal_error(cb);
    if (empty(*src)) {
        copy_coupon(*src, *result);
        return E_DB_OK;
    }
    const uint64_t length = length_of(read_coupon(src->db_data));
    if (from_left) {
        w->adw_remaining = n;
    } else {
        // For 10 bytes, right 3 skips 7, and right 20 gives -10, which is raised to 0 and keeps
        // the whole value. A negative count is taken as 0 and skips everything.
        const int64_t skip = static_cast<int64_t>(length) - std::max(n, 0);
        w->adw_remaining = static_cast<int32_t>(std::clamp<int64_t>(skip, 0, INT32_MAX));
    }
    // The get request is kept in this function, not inside the filter, because a close must use
    // the same request as the gets it ends.
    ADU_PERIPH_REQUEST get = w->adw_request;
    DB_STATUS st = adu_lo_filter(cb, src, result, from_left ? left_segment : right_segment, w,
                                 ADP_C_BEGIN_MASK | ADP_C_END_MASK, &get);
    // left can stop before the source's end, which leaves the gets open. When the service has
    // already reported the end no close is due, and right reads to the end by itself.
    if (st == E_DB_OK && from_left && !w->adw_end)
        st = call(cb, ADP_CLOSE, get);
    // Counted by the filter from the segments actually put, so a value shorter than the requested
    // count gets its true length.
    if (st == E_DB_OK)
        set_length(*result, w->adw_acc_high, w->adw_acc_low);
    return st;
}

// Appends the counted text of a segment to a counted value, as far as it holds.
void append(DB_DATA_VALUE &to, const DB_DATA_VALUE &seg, int32_t count)
{
    // The target's count must already be valid, which is why long_to_short sets it to 0 first.
    const int32_t have = adf::load<uint16_t>(to.db_data);
    // A varchar of length 12 that holds 6 bytes has room for 4, so of 5 new bytes 4 are copied and
    // the last is dropped without an error.
    const int32_t n = std::min(count, to.db_length - kCountBytes - have);
    if (n > 0)
        std::memcpy(bytes_of(to) + kCountBytes + have, bytes_of(seg) + kCountBytes,
                    static_cast<std::size_t>(n));
    set_count(to, have + std::max(n, 0));
}

bool varying_short(DB_DT_ID id)
{
    return id == DB_VCH_TYPE || id == DB_VBYTE_TYPE || id == DB_TXT_TYPE || id == DB_LTXT_TYPE;
}

bool fixed_short(DB_DT_ID id) { return id == DB_CHA_TYPE || id == DB_CHR_TYPE || id == DB_BYTE_TYPE; }

// Short into long: the text as the underlying varying type, then put in
// segments of at most the segment length minus the count.
DB_STATUS short_to_long(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *coupon)
{
    DB_DATA_VALUE under{};
    if (const DB_STATUS st = adi_per_under(cb, coupon->db_datatype, &under); st != E_DB_OK)
        return st;
    // At least one data byte per segment is needed, or the put loop below would make no progress.
    if (under.db_length <= kCountBytes || !holds_coupon(*coupon))
        return internal_error(cb);
    std::vector<unsigned char> converted;
    DB_DATA_VALUE text = *src;
    // A source that already has the underlying type is read in place; another type is first
    // converted into a temporary with two more bytes for the count.
    if (src->db_datatype != under.db_datatype) {
        converted.assign(static_cast<std::size_t>(src->db_length) + kCountBytes, 0);
        text = {converted.data(), static_cast<int32_t>(converted.size()), under.db_datatype, 0};
        if (const DB_STATUS st = adu_1strtostr(cb, src, &text); st != E_DB_OK)
            return st;
    }
    int32_t total = 0;
    if (!segment_count(text, &total))
        return internal_error(cb);
    // The whole length is known before the first put. It comes from a 16-bit count, so the high
    // word is 0.
    write_head(coupon->db_data, ADP_P_COUPON, 0, static_cast<uint32_t>(total));
    std::vector<unsigned char> buffer(static_cast<std::size_t>(under.db_length));
    DB_DATA_VALUE seg = under;
    seg.db_data = buffer.data();
    ADU_PERIPH_REQUEST put{};
    init_request(put, coupon, &seg, &under, 1);
    // With an underlying length of 2000 a segment takes 1998 bytes, so 4000 bytes go out as 1998,
    // 1998 and 4.
    const int32_t most = under.db_length - kCountBytes;
    int32_t at = 0;
    // The test stands at the end so that an empty text still makes one put: an empty segment that
    // carries the begin and the end flag together.
    do {
        const int32_t n = std::min(most, total - at);
        set_count(seg, n);
        std::memcpy(buffer.data() + kCountBytes, bytes_of(text) + kCountBytes + at,
                    static_cast<std::size_t>(n));
        at += n;
        // Set before the call, because the last segment itself has to carry the end flag.
        if (at == total)
            put.pop_continuation |= ADP_C_END_MASK;
        if (const DB_STATUS st = call(cb, ADP_PUT, put); st != E_DB_OK)
            return st;
    } while (at < total);
    return E_DB_OK;
}

// Long into short: segments gathered into the varying target, or into a work
// value for a fixed one that is then moved into the target.
DB_STATUS long_to_short(ADF_CB *cb, DB_DATA_VALUE *coupon, DB_DATA_VALUE *dst)
{
    const bool varying = varying_short(dst->db_datatype);
    if (!varying && !fixed_short(dst->db_datatype))
        return internal_error(cb);
    DB_DATA_VALUE under{};
    if (const DB_STATUS st = adi_per_under(cb, coupon->db_datatype, &under); st != E_DB_OK)
        return st;
    if (under.db_length <= kCountBytes || dst->db_data == nullptr || dst->db_length < 0)
        return internal_error(cb);
    std::vector<unsigned char> gathered;
    DB_DATA_VALUE into = *dst;
    if (!varying) {
        // Two bytes more than the target, so the gathered text can be as long as the fixed target
        // itself.
        gathered.assign(static_cast<std::size_t>(dst->db_length) + kCountBytes, 0);
        into = {gathered.data(), static_cast<int32_t>(gathered.size()),
                static_cast<DB_DT_ID>(dst->db_datatype == DB_BYTE_TYPE ? DB_VBYTE_TYPE : DB_VCH_TYPE),
                0};
    }
    if (into.db_length < kCountBytes)
        return adf::bad_length(cb);
    // append reads the count to find its place, so it must start at 0 and not at what the target
    // held before.
    set_count(into, 0);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(under.db_length));
    DB_DATA_VALUE seg = under;
    seg.db_data = buffer.data();
    ADU_PERIPH_REQUEST get{};
    init_request(get, coupon, &seg, &under, 0);
    // Reads on to the end of the value even when the target is full. The surplus is dropped by
    // append, and the get sequence ends by itself without a close.
    for (bool end = false; !end;) {
        // Offers the full buffer again for each get, whatever length the last one left in the
        // segment.
        seg.db_length = under.db_length;
        if (const DB_STATUS st = call(cb, ADP_GET, get, &end); st != E_DB_OK)
            return st;
        int32_t count = 0;
        if (!segment_count(seg, &count))
            return internal_error(cb);
        append(into, seg, count);
    }
    // A varying target has been filled in place; a fixed one still needs the move from the
    // gathered text.
    return varying ? E_DB_OK : adu_1strtostr(cb, &into, dst);
}

// Reads a long value byte by byte, one segment at a time (the gets of the
// comparison, mode 1).
class Cursor {
public:
    DB_STATUS open(ADF_CB *cb, DB_DATA_VALUE *coupon)
    {
        if (const DB_STATUS st = adi_per_under(cb, coupon->db_datatype, &under_); st != E_DB_OK)
            return st;
        if (under_.db_length <= kCountBytes)
            return internal_error(cb);
        buffer_.assign(static_cast<std::size_t>(under_.db_length), 0);
        seg_ = under_;
        seg_.db_data = buffer_.data();
        // The request points at this object's own members, so an opened cursor must not be copied
        // or moved.
        init_request(get_, coupon, &seg_, &under_, 1);
        return E_DB_OK;
    }

    // Fetches a segment when the current one is used up; *has: a byte is there.
    DB_STATUS ready(ADF_CB *cb, bool *has)
    {
        // A loop and not a single test, because a segment may arrive empty while the value goes
        // on. The last segment sets end_ and brings its bytes in the same call, so they are still
        // handed out.
        while (at_ == count_ && !end_) {
            seg_.db_length = under_.db_length;
            if (const DB_STATUS st = call(cb, ADP_GET, get_, &end_); st != E_DB_OK)
                return st;
            if (!segment_count(seg_, &count_))
                return internal_error(cb);
            at_ = 0;
        }
        *has = at_ < count_;
        return E_DB_OK;
    }

    // Valid only after ready() has reported a byte; it does no check of its own.
    unsigned char take() { return buffer_[static_cast<std::size_t>(kCountBytes + at_++)]; }

    // Ends a get sequence that has not reached its end.
    DB_STATUS close(ADF_CB *cb) { return end_ ? E_DB_OK : call(cb, ADP_CLOSE, get_); }

private:
    DB_DATA_VALUE under_{};
    DB_DATA_VALUE seg_{};
    std::vector<unsigned char> buffer_;
    ADU_PERIPH_REQUEST get_{};
    // Equal counters with end_ false make the first ready() fetch a segment.
    int32_t count_ = 0;
    int32_t at_ = 0;
    bool end_ = false;
};

// Writes one of the dump's texts into the varchar result, as far as it holds.
DB_STATUS dump_text(DB_DATA_VALUE *result, const char *text, int32_t length)
{
    // A negative length counts as 0, and a text that is too long is cut. The two bytes of the
    // count must exist, which adu_cpn_dump checks before it writes anything.
    const int32_t n = std::clamp(length, 0, std::max(result->db_length - kCountBytes, 0));
    std::memcpy(bytes_of(*result) + kCountBytes, text, static_cast<std::size_t>(n));
    set_count(*result, n);
    return E_DB_OK;
}

// The bytes a work area has moved, and the length its stream declares.
uint64_t accumulated(const ADU_LONG_WORK &w) { return uint64_t{w.adw_acc_high} << 32 | w.adw_acc_low; }
uint64_t declared_length(const ADU_LONG_WORK &w)
{
    return uint64_t{w.adw_length_high} << 32 | w.adw_length_low;
}

// Redeeming: the coupon's value into the stream form, as much per call as the
// result buffer holds. The work area keeps the place between calls.
class Redeem {
public:
    Redeem(ADF_CB *cb, ADU_LONG_WORK &w, DB_DATA_VALUE &result)
        : cb_(cb), w_(w), result_(result)
    {
    }

    // Segments until the value is complete or the output is full.
    DB_STATUS segments();
    // The end indicator and the null byte.
    DB_STATUS finish();

private:
    int32_t room() const { return w_.adw_out_len - w_.adw_out_pos; }
    uint64_t produced() const { return accumulated(w_); }
    uint64_t declared() const { return declared_length(w_); }
    DB_STATUS fetch();
    DB_STATUS full()
    {
        // The length tells the caller how many bytes of the buffer to send on before calling
        // again.
        result_.db_length = w_.adw_out_pos;
        return incomplete(cb_);
    }

    ADF_CB *cb_;
    ADU_LONG_WORK &w_;
    DB_DATA_VALUE &result_;
};

// The next segment from the service, cut to what the stream still declares.
DB_STATUS Redeem::fetch()
{
    bool end = false;
    // Restores the full room, since the previous segment may have left a smaller length behind.
    w_.adw_seg_in.db_length = w_.adw_under.db_length;
    if (const DB_STATUS st = call(cb_, ADP_GET, w_.adw_request, &end); st != E_DB_OK)
        return st;
    w_.adw_end = end ? 1 : 0;
    int32_t count = 0;
    if (!segment_count(w_.adw_seg_in, &count))
        return internal_error(cb_);
    if (w_.adw_trace_limited != 0) {
        // With 100 bytes declared and 64 produced, a segment of 60 is cut to 36. Without the limit
        // nothing is cut, and surplus bytes are caught in segments().
        const uint64_t left = declared() - std::min(declared(), produced());
        count = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), left));
        // The transform takes the length from the count in the buffer, so the cut has to be
        // written back there.
        set_count(w_.adw_seg_in, count);
    }
    w_.adw_in_data = static_cast<char *>(w_.adw_seg_in.db_data);
    // The input is declared as counted, so its length includes the two bytes of the count.
    w_.adw_in_len = count + kCountBytes;
    w_.adw_in_pos = 0;
    return E_DB_OK;
}

// Alternates between fetching a segment and running the transform. Several service segments can
// flow into one output segment: a new one is opened only at the start and after the output was
// full.
DB_STATUS Redeem::segments()
{
    while (produced() < declared()) {
        if (w_.adw_state == ADW_FIRST || w_.adw_state == ADW_OUTPUT_FULL) {
            // Opening a segment takes 4 + 2 + 1 = 7 bytes, so no indicator is left without data. A
            // first buffer of 16 bytes goes back with the 12-byte head alone; a buffer that is
            // still empty and yet too small can never make progress and fails.
            if (room() < kSegmentOpening)
                return w_.adw_out_pos == 0 ? internal_error(cb_) : full();
            // Indicator 1 announces a segment, 0 the end of the value. It must precede the
            // transform, which places the segment's count at the current output position.
            put_le32(w_.adw_out_data + w_.adw_out_pos, 1);
            w_.adw_out_pos += kIndicatorBytes;
        }
        // After a full output the transform runs first even with the input used up: it opens the
        // new output segment and asks for input, and the next pass fetches.
        if (w_.adw_in_pos >= w_.adw_in_len && w_.adw_state != ADW_OUTPUT_FULL) {
            // The service has delivered its last segment, yet fewer bytes came than the head
            // already promised.
            if (w_.adw_end != 0)
                return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
            if (const DB_STATUS st = fetch(); st != E_DB_OK)
                return st;
        }
        const DB_STATUS st = adc_xform(cb_, &w_);
        // The transform's ordinary stops return E_DB_INFO and must pass; the reason for the stop
        // is read from adw_state below.
        if (DB_FAILURE_MACRO(st))
            return adu_error(cb_, E_AD7003_ADP_BAD_XFORM, 0);
        if (produced() > declared())
            return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
        // If the last byte also fills the buffer the loop simply ends, and finish() decides
        // whether its own bytes still fit.
        if (w_.adw_state == ADW_OUTPUT_FULL && produced() < declared())
            return full();
    }
    w_.adw_phase = kPhaseFinish;
    return E_DB_OK;
}

DB_STATUS Redeem::finish()
{
    // Checked again because a later call can enter directly in the finish phase, without passing
    // through segments().
    if (produced() != declared())
        return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
    // The end indicator and the null byte go out together, 4 or 5 bytes. If they do not fit, the
    // phase stays as it is and the next call comes straight back to this step with a new buffer.
    if (room() < kIndicatorBytes + w_.adw_nullbyte)
        return full();
    // The declared length can be reached before the service reports its end, for example when the
    // trace limit cuts the value; the open gets are then closed.
    if (w_.adw_end == 0) {
        if (const DB_STATUS st = call(cb_, ADP_CLOSE, w_.adw_request); st != E_DB_OK)
            return st;
        w_.adw_end = 1;
    }
    put_le32(w_.adw_out_data + w_.adw_out_pos, 0);
    w_.adw_out_pos += kIndicatorBytes;
    if (w_.adw_nullbyte != 0)
        w_.adw_out_data[w_.adw_out_pos] = 0;
    result_.db_length = w_.adw_out_pos + w_.adw_nullbyte;
    // Marks the stream as finished, so a further continuation with this work area is refused.
    w_.adw_phase = 0;
    return E_DB_OK;
}

// A result buffer refused once as too short for the head.
constexpr int32_t kShortResultSeen = -1;

// Couponifying: the stream form, one input piece per call, into a coupon
// whose value the service builds from the puts.
class Couponify {
public:
    Couponify(ADF_CB *cb, ADU_LONG_WORK &w, DB_DATA_VALUE &coupon)
        : cb_(cb), w_(w), coupon_(coupon)
    {
    }

    DB_STATUS head();
    DB_STATUS segments();
    DB_STATUS finish();

private:
    int32_t input_left() const { return w_.adw_in_len - w_.adw_in_pos; }
    uint64_t moved() const { return accumulated(w_); }
    uint64_t declared() const { return declared_length(w_); }
    // Takes up to `want` bytes of the head from the input; false while more
    // are needed. The head's collected length lives in adw_out_pos.
    bool collect(int32_t want);
    DB_STATUS put(bool last);
    DB_STATUS end_of_value();
    // Does nothing for a type that is not nullable, where the last byte belongs to the value
    // itself.
    void set_null(bool null)
    {
        if (w_.adw_nullbyte != 0)
            bytes_of(coupon_)[coupon_.db_length - 1] = null ? ADF_NVL_BIT : 0;
    }

    ADF_CB *cb_;
    ADU_LONG_WORK &w_;
    DB_DATA_VALUE &coupon_;
};

bool Couponify::collect(int32_t want)
{
    // `want` is the total wanted, not an addition. With pieces of 5 and 20 bytes, collect(12)
    // takes 5, then 7. The result can be negative when a later call asks for 12 again although 14
    // are already there; nothing is copied then.
    const int32_t n = std::min(want - w_.adw_out_pos, input_left());
    if (n > 0) {
        std::memcpy(w_.adw_head + w_.adw_out_pos, w_.adw_in_data + w_.adw_in_pos,
                    static_cast<std::size_t>(n));
        w_.adw_out_pos += n;
        w_.adw_in_pos += n;
    }
    return w_.adw_out_pos >= want;
}

DB_STATUS Couponify::head()
{
    // The head may be spread over several calls. Bytes already collected stay in adw_head, and
    // each call decodes them again from the start.
    if (!collect(kHeadBytes))
        return incomplete(cb_);
    const uint32_t tag = get_le32(w_.adw_head);
    const uint32_t high = get_le32(w_.adw_head + 4);
    const uint32_t low = get_le32(w_.adw_head + 8);
    if (high == 0 && low == 0 && tag != 3) {
        // The null or the empty value: the end indicator and the null byte.
        if (!collect(kEmptyStream + w_.adw_nullbyte))
            return incomplete(cb_);
        // Even a value without data ends with the indicator 0; something else at this place means
        // the stream is damaged.
        if (get_le32(w_.adw_head + kHeadBytes) != 0)
            return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
        write_head(coupon_.db_data, ADP_P_COUPON, 0, 0);
        set_null(w_.adw_nullbyte != 0 && w_.adw_head[kEmptyStream] != 0);
        // The value is complete, so bytes behind its null byte cannot belong to it.
        if (input_left() > 0)
            return adu_error(cb_, E_AD7011_STREAM_TOO_LONG, 0);
        w_.adw_phase = 0;
        return E_DB_OK;
    }
    // Tags 0 and 2 must declare a length that fits the low word. With tag 3 the head's length is
    // not used, so its high word is not checked.
    if ((tag != 0 && tag != 2 && tag != 3) || (high != 0 && tag != 3))
        return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
    w_.adw_in_tag = static_cast<int32_t>(tag);
    // For tag 3 the coupon starts with length 0, and end_of_value fills in the bytes counted.
    w_.adw_length_high = tag == 3 ? 0 : high;
    w_.adw_length_low = tag == 3 ? 0 : low;
    write_head(coupon_.db_data, ADP_P_COUPON, w_.adw_length_high, w_.adw_length_low);
    // Replaces the get request made by setup with a put request. It keeps the address of this
    // coupon descriptor over later calls, so the same descriptor must be passed until the value is
    // finished.
    init_request(w_.adw_request, &coupon_, &w_.adw_seg_out, &w_.adw_under, 1);
    // Tag 0 is plain data without counts. The output is counted in either case, as the puts need
    // counted segments.
    w_.adw_in_flags = tag == 0 ? 0 : ADW_COUNTED;
    w_.adw_out_flags = ADW_COUNTED;
    w_.adw_out_data = static_cast<char *>(w_.adw_seg_out.db_data);
    w_.adw_out_len = w_.adw_under.db_length;
    // Until now this field held the number of head bytes collected; from here on it is the
    // position in the segment buffer.
    w_.adw_out_pos = 0;
    w_.adw_state = ADW_FIRST;
    w_.adw_indicator_left = tag == 0 ? 0 : kIndicatorBytes;
    w_.adw_phase = kPhaseSegments;
    return E_DB_OK;
}

// Sends the segment buffer and makes it ready for the next segment. It is called when the buffer
// is full and once more at the end of the value.
DB_STATUS Couponify::put(bool last)
{
    w_.adw_seg_out.db_length = w_.adw_under.db_length;
    // When the previous put emptied the buffer and the value then ended, the old count is still in
    // place. It is set to 0 so that the closing put does not send that segment again.
    if (w_.adw_out_pos == 0)
        set_count(w_.adw_seg_out, 0);
    if (last)
        w_.adw_request.pop_continuation |= ADP_C_END_MASK;
    const DB_STATUS st = call(cb_, ADP_PUT, w_.adw_request);
    // Clears the flags after the call, so that just the first put begins the value and just the
    // last one ends it.
    w_.adw_request.pop_continuation = 0;
    w_.adw_out_pos = 0;
    return st;
}

DB_STATUS Couponify::end_of_value()
{
    // The true length is known only now, because a stream with tag 3 does not declare it in
    // advance.
    if (w_.adw_in_tag == 3) {
        set_length(coupon_, w_.adw_acc_high, w_.adw_acc_low);
    } else {
        if (w_.adw_acc_low != w_.adw_length_low)
            return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
        if (w_.adw_acc_high != w_.adw_length_high)
            return adu_error(cb_, E_AD700F_LENGTH_MISMATCH, 0);
    }
    // A value that turned out to have no bytes makes no put: the coupon with length 0 stands for
    // it.
    if (moved() > 0)
        if (const DB_STATUS st = put(true); st != E_DB_OK)
            return st;
    w_.adw_phase = kPhaseFinish;
    return E_DB_OK;
}

// Runs until the value ends or the input piece is used up. Input segments do not map to puts one
// to one: short ones are gathered in the buffer, and long ones are spread over several puts.
DB_STATUS Couponify::segments()
{
    for (;;) {
        // Plain data has no indicators, so the declared length alone marks its end.
        if (w_.adw_in_tag == 0 && moved() == declared())
            return end_of_value();
        if (w_.adw_indicator_left > 0) {
            // The four indicator bytes may be split between input pieces, so their number still
            // missing is kept in the work area. They reuse the start of adw_head, whose contents
            // have been decoded by now.
            while (w_.adw_indicator_left > 0 && input_left() > 0) {
                // The old value gives the place: 4 missing means byte 0, 1 missing means byte 3.
                const int32_t at = kIndicatorBytes - w_.adw_indicator_left--;
                w_.adw_head[at] = w_.adw_in_data[w_.adw_in_pos++];
            }
            if (w_.adw_indicator_left > 0)
                return incomplete(cb_);
            const uint32_t indicator = get_le32(w_.adw_head);
            if (indicator == 0)
                return end_of_value();
            if (indicator != 1)
                return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
        }
        if (input_left() == 0)
            return incomplete(cb_);
        // Untagged data is fed only as far as the declared length reaches.
        const int32_t piece_end = w_.adw_in_len;
        if (w_.adw_in_tag == 0) {
            // With 10 bytes declared, 6 moved and 9 in the piece, the transform is shown 4 bytes.
            // The other 5 are not data, and a null byte among them is left for finish().
            const uint64_t left = declared() - moved();
            if (static_cast<uint64_t>(input_left()) > left)
                w_.adw_in_len = w_.adw_in_pos + static_cast<int32_t>(left);
        }
        const DB_STATUS st = adc_xform(cb_, &w_);
        // Put back before the status is looked at, so that input_left() counts the rest of the
        // piece again.
        w_.adw_in_len = piece_end;
        if (DB_FAILURE_MACRO(st))
            return st;
        // Tag 3 declares no length to compare with. For tag 2 this catches segments that add up to
        // more than the head promised.
        if (w_.adw_in_tag != 3 && moved() > declared())
            return adu_error(cb_, E_AD7011_STREAM_TOO_LONG, 0);
        switch (w_.adw_state) {
        case ADW_OUTPUT_FULL:
            // The state stays at output full after the put, which makes the transform begin its
            // next count at position 0, where put() has set the output.
            if (const DB_STATUS pst = put(false); pst != E_DB_OK)
                return pst;
            break;
        case ADW_BETWEEN:
            if (w_.adw_in_tag != 0)
                w_.adw_indicator_left = kIndicatorBytes;
            break;
        case ADW_NEED_INPUT:
            // The end can be reached just as the input runs out; asking for more plain data would
            // then wait for bytes that never come.
            if (w_.adw_in_tag == 0 && moved() == declared())
                return end_of_value();
            return incomplete(cb_);
        default:
            return internal_error(cb_);
        }
    }
}

DB_STATUS Couponify::finish()
{
    if (w_.adw_nullbyte != 0) {
        // The null byte may come in a piece of its own. The phase stays at finish, so the next
        // call resumes here.
        if (input_left() == 0)
            return incomplete(cb_);
        set_null(w_.adw_in_data[w_.adw_in_pos++] != 0);
    }
    // The null byte was the last one of the stream, so further bytes are an error and the phase is
    // not cleared.
    if (input_left() > 0)
        return adu_error(cb_, E_AD7011_STREAM_TOO_LONG, 0);
    w_.adw_phase = 0;
    return E_DB_OK;
}

}  // namespace

extern "C" {

DB_STATUS adu_0lo_setup_workspace(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *work)
{
    if (service() == nullptr)
        return internal_error(cb);
    // Passing 0 keeps the status and code of the failed type lookup, where the stream conversions
    // report a code of their own.
    return setup(cb, dv->db_datatype, *work, 0);
}

DB_STATUS adu_lo_filter(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *result,
                        ADU_SEGMENT_FUNC routine, ADU_LONG_WORK *w, int32_t flags,
                        ADU_PERIPH_REQUEST *request)
{
    if (!is_peripheral(result->db_datatype) || result->db_datatype != source->db_datatype ||
        !holds_coupon(*result) || !holds_coupon(*source))
        return internal_error(cb);
    // A caller that may have to close the gets passes its own request; otherwise a copy is used
    // and the one in the work area stays unchanged.
    ADU_PERIPH_REQUEST own_get = w->adw_request;
    ADU_PERIPH_REQUEST &get = request != nullptr ? *request : own_get;
    get.pop_coupon = source;
    get.pop_segment = &w->adw_seg_in;
    get.pop_continuation = ADP_C_BEGIN_MASK;
    ADU_PERIPH_REQUEST put = w->adw_request;
    put.pop_coupon = result;
    put.pop_segment = &w->adw_seg_out;
    // Without the begin flag the first put continues a value begun by an earlier run, which is how
    // the concatenation joins two sources.
    put.pop_continuation = flags & ADP_C_BEGIN_MASK;
    put.pop_mode = 1;
    // Writes only the tag. The length is unknown until the filter has finished, so the callers set
    // it afterwards.
    put_le32(result->db_data, ADP_P_COUPON);
    // A continued value keeps its total, so after the second run of a concatenation it covers both
    // sources.
    if ((flags & ADP_C_BEGIN_MASK) != 0) {
        w->adw_acc_high = 0;
        w->adw_acc_low = 0;
    }
    w->adw_state = ADW_FIRST;
    w->adw_end = 0;
    for (;;) {
        // With output full the routine still has data from the present input segment, and a get
        // would overwrite it.
        if (w->adw_state != ADW_OUTPUT_FULL) {
            bool end = false;
            w->adw_seg_in.db_length = w->adw_under.db_length;
            if (const DB_STATUS st = call(cb, ADP_GET, get, &end); st != E_DB_OK)
                return st;
            w->adw_end = end ? 1 : 0;
        }
        w->adw_seg_out.db_length = w->adw_under.db_length;
        if (const DB_STATUS st = routine(cb, &w->adw_seg_in, &w->adw_seg_out, w); st != E_DB_OK)
            return st;
        const int32_t state = w->adw_state;
        // The routine can end the value early, as left does. Otherwise it ends with the last input
        // segment, unless the routine still has output to deliver from it.
        const bool done = state == ADW_LAST_DONE || state == ADW_FINISHED ||
                          (w->adw_end != 0 && state != ADW_OUTPUT_FULL);
        // A routine that only asks for more input has produced no segment, so nothing is put for
        // it.
        if (state == ADW_SEGMENT_DONE || state == ADW_OUTPUT_FULL || state == ADW_LAST_DONE) {
            int32_t count = 0;
            if (!segment_count(w->adw_seg_out, &count))
                return internal_error(cb);
            // The end flag is held back when the caller will add another source to the same value.
            if (done && (flags & ADP_C_END_MASK) != 0)
                put.pop_continuation |= ADP_C_END_MASK;
            if (const DB_STATUS st = call(cb, ADP_PUT, put); st != E_DB_OK)
                return st;
            // Added only after the put has succeeded, from the count read before the call.
            const uint64_t total = accumulated(*w) + static_cast<uint64_t>(count);
            w->adw_acc_high = static_cast<uint32_t>(total >> 32);
            w->adw_acc_low = static_cast<uint32_t>(total);
        } else if (done && (flags & ADP_C_END_MASK) != 0) {
            // The value ends without a segment of its own: close it empty.
            set_count(w->adw_seg_out, 0);
            // Reached, for example, when right is asked for 0 bytes: the source's segments are
            // skipped and only this put creates the value.
            put.pop_continuation |= ADP_C_END_MASK;
            if (const DB_STATUS st = call(cb, ADP_PUT, put); st != E_DB_OK)
                return st;
        }
        if (done)
            return E_DB_OK;
    }
}

DB_STATUS adu_3lvch_upper(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *work,
                          DB_DATA_VALUE *result)
{
    return case_function(cb, src, work, result, upper_segment);
}

DB_STATUS adu_5lvch_lower(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *work,
                          DB_DATA_VALUE *result)
{
    return case_function(cb, src, work, result, lower_segment);
}

DB_STATUS adu_7lvch_left(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *count,
                         DB_DATA_VALUE *work, DB_DATA_VALUE *result)
{
    return cut_function(cb, src, count, work, result, true);
}

DB_STATUS adu_9lvch_right(ADF_CB *cb, DB_DATA_VALUE *src, DB_DATA_VALUE *count,
                          DB_DATA_VALUE *work, DB_DATA_VALUE *result)
{
    return cut_function(cb, src, count, work, result, false);
}

DB_STATUS adu_11lvch_concat(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                            DB_DATA_VALUE *work, DB_DATA_VALUE *result)
{
    // start_function checks the first value against the result, so the second needs its own test.
    // Comparing it with the first ties the three types together.
    if (!holds_coupon(*second) || second->db_datatype != first->db_datatype)
        return internal_error(cb);
    ADU_LONG_WORK *w = nullptr;
    if (const DB_STATUS st = start_function(cb, first, work, result, &w); st != E_DB_OK)
        return st;
    if (empty(*first) || empty(*second)) {
        // If both are empty the second coupon is copied, which is empty too.
        copy_coupon(empty(*first) ? *second : *first, *result);
        return E_DB_OK;
    }
    // The two runs form one sequence of puts: the first carries only the begin flag, the second
    // only the end flag. For sources of 3 and 4 bytes the total set below is 7.
    DB_STATUS st = adu_lo_filter(cb, first, result, copy_segment, w, ADP_C_BEGIN_MASK, nullptr);
    if (st == E_DB_OK)
        st = adu_lo_filter(cb, second, result, copy_segment, w, ADP_C_END_MASK, nullptr);
    if (st == E_DB_OK)
        set_length(*result, w->adw_acc_high, w->adw_acc_low);
    return st;
}

DB_STATUS adu_lo_delete(ADF_CB *cb, DB_DATA_VALUE *dv)
{
    if (service() == nullptr || !holds_coupon(*dv))
        return internal_error(cb);
    ADU_PERIPH_REQUEST r{};
    // A delete names the value by its coupon alone, so no segment or underlying type is passed.
    init_request(r, dv, nullptr, nullptr, 0);
    return call(cb, ADP_DELETE, r);
}

DB_STATUS adu_free_objects(int32_t first, int32_t second)
{
    const ADP_PERIPH_FUNC svc = service();
    if (svc == nullptr)
        return E_DB_ERROR;
    ADU_PERIPH_REQUEST r{};
    init_request(r, nullptr, nullptr, nullptr, 0);
    r.pop_free_first = first;
    r.pop_free_second = second;
    // There is no control block to take an error code, so the service is called directly and its
    // status returned as it is.
    return svc(ADP_FREE, &r);
}

DB_STATUS adu_lvch_move(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (service() == nullptr)
        return internal_error(cb);
    const bool long_in = is_peripheral(dv->db_datatype);
    const bool long_out = is_peripheral(result->db_datatype);
    if (long_in && long_out) {
        if (!holds_coupon(*dv) || !holds_coupon(*result))
            return internal_error(cb);
        const ADP_COUPON c = read_coupon(dv->db_data);
        // The result's head is written before the copy, since the service is handed the result as
        // the coupon to work on.
        write_head(result->db_data, ADP_P_COUPON, c.cpn_length_high, c.cpn_length_low);
        ADU_PERIPH_REQUEST r{};
        // For a copy the segment field carries the source value, not a buffer.
        init_request(r, result, dv, nullptr, 0);
        return call(cb, ADP_COPY, r);
    }
    if (long_out)
        return short_to_long(cb, dv, result);
    // A source too short for a coupon falls through to the error below, as does a move between two
    // short values.
    if (long_in && holds_coupon(*dv))
        return long_to_short(cb, dv, result);
    return internal_error(cb);
}

DB_STATUS adu_lvarcharcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    if (!is_peripheral(a->db_datatype) || !is_peripheral(b->db_datatype) || service() == nullptr ||
        !holds_coupon(*a) || !holds_coupon(*b))
        return internal_error(cb);
    Cursor x, y;
    if (const DB_STATUS st = x.open(cb, a); st != E_DB_OK)
        return st;
    if (const DB_STATUS st = y.open(cb, b); st != E_DB_OK)
        return st;
    int32_t outcome = 0;
    for (;;) {
        bool has_x = false, has_y = false;
        if (const DB_STATUS st = x.ready(cb, &has_x); st != E_DB_OK)
            return st;
        // Each side fetches by itself, so the two values may be cut into segments of different
        // sizes.
        if (const DB_STATUS st = y.ready(cb, &has_y); st != E_DB_OK)
            return st;
        if (!has_x && !has_y)
            break;
        // A value that has ended reads as blanks, as blank padding does.
        const unsigned char cx = has_x ? x.take() : ' ';
        // "ab" therefore equals "ab" followed by blanks, and a value followed by a tab sorts
        // before the value alone, because 9 is less than 32. Bytes compare unsigned.
        const unsigned char cy = has_y ? y.take() : ' ';
        if (cx != cy) {
            outcome = cx < cy ? -1 : 1;
            break;
        }
    }
    DB_STATUS st = x.close(cb);
    // Both cursors are closed even if the first close fails, and the first failure is the one
    // returned.
    if (const DB_STATUS sy = y.close(cb); st == E_DB_OK)
        st = sy;
    // The result is written only when the reads and both closes went well.
    if (st == E_DB_OK)
        *result = outcome;
    return st;
}

DB_STATUS adu_cpn_dump(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result->db_data == nullptr || result->db_length < kCountBytes)
        return adf::bad_length(cb);
    auto say = [result](const char *text) {
        return dump_text(result, text, static_cast<int32_t>(std::strlen(text)));
    };
    if (!is_peripheral(dv->db_datatype))
        return say("<Not a peripheral>");
    if (!holds_coupon(*dv))
        return say("<Too short to be a coupon>");
    // Unsuitable input is described in the result text and returned with an OK status; only a
    // result without room for the count is an error.
    if (result->db_length < 100)
        return say("<Result too short>");
    const ADP_COUPON c = read_coupon(dv->db_data);
    char text[128];
    // The last arguments describe five items of four bytes, starting behind the 12 bytes of tag
    // and length.
    const int32_t n = TRformat(text, sizeof text, "Tag: %d., Length: %8x%8x, Cpn: <%#.#{%8x %}>",
                               static_cast<int>(c.cpn_tag), c.cpn_length_high, c.cpn_length_low,
                               5, 4, bytes_of(*dv) + 12);
    return dump_text(result, text, n);
}

DB_STATUS adu_redeem(ADF_CB *cb, DB_DATA_VALUE *result, DB_DATA_VALUE *coupon,
                     DB_DATA_VALUE *work, int32_t continuation)
{
    if (coupon->db_datatype != result->db_datatype)
        return internal_error(cb);
    if (!has_underlying(coupon->db_datatype))
        return adf::unknown_datatype(cb);
    ADU_LONG_WORK *w = work_of(*work);
    if (w == nullptr || result->db_data == nullptr || result->db_length < 0 ||
        !holds_coupon(*coupon))
        return internal_error(cb);
    // A first call does not read the phase, as the work area may still hold anything at that time.
    const bool head_pending = continuation == 0 || w->adw_phase == kPhaseHead;
    if (head_pending) {
        // Must be read before setup() clears the work area.
        const bool refused_before = continuation != 0 && w->adw_indicator_left == kShortResultSeen;
        if (const DB_STATUS st = setup(cb, coupon->db_datatype, *work, E_AD7000_ADP_BAD_INFO);
            st != E_DB_OK)
            return st;
        w->adw_phase = kPhaseHead;
        w->adw_request.pop_coupon = coupon;
        w->adw_out_tag = ADP_P_DATA;
        // The first refusal returns no bytes and asks for a larger buffer. A second one in a row
        // is an error, so the caller cannot go round for ever with a buffer below 16 or 17 bytes.
        if (result->db_length < kEmptyStream + w->adw_nullbyte) {
            if (refused_before)
                return internal_error(cb);
            w->adw_indicator_left = kShortResultSeen;
            result->db_length = 0;
            return incomplete(cb);
        }
        const bool null = adf_is_null(coupon) != 0;
        const ADP_COUPON c = read_coupon(coupon->db_data);
        // A null value is announced with length 0, whatever its coupon holds, and is told from an
        // empty one by the null byte.
        w->adw_length_high = null ? 0 : c.cpn_length_high;
        w->adw_length_low = null ? 0 : c.cpn_length_low;
        if (adf::trace_flag(ADF_011_SHORT_STREAM) && length_of(c) > kTraceLimit) {
            w->adw_trace_limited = 1;
            w->adw_trace_limit = kTraceLimit;
            w->adw_length_high = 0;
            w->adw_length_low = kTraceLimit;
        }
        write_head(result->db_data, ADP_P_DATA, w->adw_length_high, w->adw_length_low);
        // A value without data is finished within the first call: head, end indicator and, if
        // nullable, the null byte, and no get is made.
        if (w->adw_length_high == 0 && w->adw_length_low == 0) {
            put_le32(bytes_of(*result) + kHeadBytes, 0);
            if (w->adw_nullbyte != 0)
                bytes_of(*result)[kEmptyStream] = null ? ADF_NVL_BIT : 0;
            result->db_length = kEmptyStream + w->adw_nullbyte;
            w->adw_phase = 0;
            return E_DB_OK;
        }
        w->adw_phase = kPhaseSegments;
        w->adw_in_flags = ADW_COUNTED;
        w->adw_out_flags = ADW_COUNTED;
        // The first segment follows the head in the same buffer; later buffers start at 0.
        w->adw_out_pos = kHeadBytes;
    } else if (w->adw_phase == kPhaseSegments || w->adw_phase == kPhaseFinish) {
        if (w->adw_phase == kPhaseSegments && service() == nullptr)
            return internal_error(cb);
        w->adw_out_pos = 0;
        // The stored address is renewed on each continuation, so the caller may pass a different
        // coupon descriptor from call to call.
        w->adw_request.pop_coupon = coupon;
    } else {
        return internal_error(cb);
    }
    w->adw_out_data = static_cast<char *>(result->db_data);
    w->adw_out_len = result->db_length;
    Redeem redeem(cb, *w, *result);
    if (w->adw_phase == kPhaseSegments)
        if (const DB_STATUS st = redeem.segments(); st != E_DB_OK)
            return st;
    // Reached in the same call when the last segment left enough room, so a short value needs no
    // second call.
    return redeem.finish();
}

DB_STATUS adu_couponify(ADF_CB *cb, int32_t continuation, DB_DATA_VALUE *input,
                        DB_DATA_VALUE *work, DB_DATA_VALUE *coupon)
{
    if (input->db_datatype != coupon->db_datatype)
        return internal_error(cb);
    if (!has_underlying(coupon->db_datatype))
        return adf::unknown_datatype(cb);
    ADU_LONG_WORK *w = work_of(*work);
    // An empty piece may have a null address; it leads to another request for input.
    if (w == nullptr || !holds_coupon(*coupon) || input->db_length < 0 ||
        (input->db_data == nullptr && input->db_length > 0))
        return internal_error(cb);
    if (continuation == 0) {
        if (const DB_STATUS st = setup(cb, coupon->db_datatype, *work, E_AD7000_ADP_BAD_INFO);
            st != E_DB_OK)
            return st;
        w->adw_phase = kPhaseHead;
        // The head collector counts in this field, so it has to start at 0.
        w->adw_out_pos = 0;
    } else if (w->adw_phase < kPhaseHead || w->adw_phase > kPhaseFinish) {
        return internal_error(cb);
    }
    w->adw_in_data = static_cast<char *>(input->db_data);
    w->adw_in_len = input->db_length;
    // Each piece starts at 0, because more input is requested only after the previous piece has
    // been used up.
    w->adw_in_pos = 0;
    Couponify c(cb, *w, *coupon);
    // Phase 0 after the head means a null or empty value that is already complete. Going on to
    // finish() would ask for a null byte that has been read.
    if (w->adw_phase == kPhaseHead)
        if (const DB_STATUS st = c.head(); st != E_DB_OK || w->adw_phase == 0)
            return st;
    // The phase is tested again rather than chained with else, so one piece that holds the whole
    // stream passes through head, segments and finish in a single call.
    if (w->adw_phase == kPhaseSegments)
        if (const DB_STATUS st = c.segments(); st != E_DB_OK)
            return st;
    return c.finish();
}

}  // extern "C"
