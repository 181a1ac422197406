// Long-value transforms: adc_xform runs the transform routine of the long
// type a work area holds; adc_lvch_xform, the routine of both built-in long
// types, moves the segments of a long value from input buffers into output
// buffers of counted segments. It is resumable: it stops whenever it needs
// more input, a new output buffer, or has finished a segment, and keeps its
// place in the caller's work area. Long-value streaming calls it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "adf_routines.h"

namespace {

using adf::load;
using adf::store;

// The steps of the transform.
constexpr int32_t kStart = 0;
constexpr int32_t kHeader = 1;
constexpr int32_t kData = 2;
constexpr int32_t kSegmentEnd = 3;

constexpr int32_t kCountBytes = 2;   // a segment's length or count header
constexpr int32_t kMaxCount = 0xFFFF;

bool counted(int32_t flags) { return (flags & ADW_COUNTED) != 0; }

// A buffer position is usable when it lies within the buffer and the buffer
// has an address.
bool buffer_ok(int32_t position, int32_t length, const char *data)
{
    return position >= 0 && position <= length && (data != nullptr || length == 0);
}

class Transform {
public:
    Transform(ADF_CB *cb, ADU_LONG_WORK &work) : cb_(cb), w_(work) {}

    DB_STATUS run();

private:
    // Stops to be called again in the given transform state.
    DB_STATUS stop(int32_t state)
    {
        w_.adw_state = state;
        w_.adw_step = -w_.adw_step;
        cb_->adf_errcb.ad_errcode = E_AD0002_INCOMPLETE;
        return E_DB_INFO;
    }

    int32_t input_left() const { return w_.adw_in_len - w_.adw_in_pos; }

    // The position of the current output segment's count.
    int32_t segment_start() const { return w_.adw_remaining; }
    bool new_segment() const { return w_.adw_out_pos == segment_start(); }

    // Room in the output: up to its end and, with counted output, up to the
    // largest count.
    int32_t output_room() const
    {
        int32_t room = w_.adw_out_len - w_.adw_out_pos;
        if (counted(w_.adw_out_flags))
            room = std::min(room, kMaxCount - load<uint16_t>(w_.adw_out_data + segment_start()));
        return room;
    }

    // Counts bytes moved into the output segment and into the total.
    void moved(int32_t n)
    {
        if (counted(w_.adw_out_flags)) {
            char *count = w_.adw_out_data + segment_start();
            store<uint16_t>(count, static_cast<uint16_t>(load<uint16_t>(count) + n));
        }
        const uint64_t total =
            (uint64_t{w_.adw_acc_high} << 32 | w_.adw_acc_low) + static_cast<uint64_t>(n);
        w_.adw_acc_high = static_cast<uint32_t>(total >> 32);
        w_.adw_acc_low = static_cast<uint32_t>(total);
    }

    void begin_header()
    {
        w_.adw_step = kHeader;
        w_.adw_to_move = kCountBytes;
    }

    void begin_data(uint16_t length)
    {
        w_.adw_seglen = length;
        w_.adw_to_move = length;
        w_.adw_step = kData;
    }

    bool segment_start_ok() const
    {
        const int32_t start = segment_start();
        if (start < 0 || start > w_.adw_out_pos)
            return false;
        return !counted(w_.adw_out_flags) || start == w_.adw_out_pos ||
               start + kCountBytes <= w_.adw_out_pos;
    }

    DB_STATUS header();
    DB_STATUS data();
    DB_STATUS finish();

    ADF_CB *cb_;
    ADU_LONG_WORK &w_;
    bool completed_ = false;   // a segment was completed during this call
};

// Step 1: the segment's length, from its header or the whole input.
DB_STATUS Transform::header()
{
    if (!counted(w_.adw_in_flags)) {
        begin_data(static_cast<uint16_t>(std::min(input_left(), kMaxCount)));
        return E_DB_OK;
    }
    if (w_.adw_to_move < 1 || w_.adw_to_move > kCountBytes)
        return adf::internal_error(cb_);
    while (w_.adw_to_move > 0 && input_left() > 0) {
        w_.adw_count_area[kCountBytes - w_.adw_to_move] =
            static_cast<uint8_t>(w_.adw_in_data[w_.adw_in_pos++]);
        --w_.adw_to_move;
    }
    if (w_.adw_to_move > 0)
        return stop(ADW_NEED_INPUT);
    begin_data(load<uint16_t>(w_.adw_count_area));
    return E_DB_OK;
}

// Step 2: the segment's bytes, as far as input and output allow.
DB_STATUS Transform::data()
{
    if (!segment_start_ok() || w_.adw_to_move < 0)
        return adf::internal_error(cb_);
    if (counted(w_.adw_out_flags) && new_segment()) {
        if (w_.adw_out_len - w_.adw_out_pos < kCountBytes)
            return stop(ADW_OUTPUT_FULL);
        store<uint16_t>(w_.adw_out_data + w_.adw_out_pos, 0);
        w_.adw_out_pos += kCountBytes;
    }
    if (input_left() == 0)
        return stop(ADW_NEED_INPUT);
    if (w_.adw_has_pending) {
        // A held byte goes out together with the byte that follows it.
        if (output_room() < 2)
            return stop(ADW_OUTPUT_FULL);
        w_.adw_out_data[w_.adw_out_pos++] = static_cast<char>(w_.adw_pending);
        w_.adw_has_pending = 0;
        int32_t n = 1;
        if (w_.adw_to_move > 0) {
            w_.adw_out_data[w_.adw_out_pos++] = w_.adw_in_data[w_.adw_in_pos++];
            --w_.adw_to_move;
            ++n;
        }
        moved(n);
        if (input_left() == 0)
            return stop(ADW_NEED_INPUT);
    }
    const int32_t n = std::min({w_.adw_to_move, input_left(), output_room()});
    std::memcpy(w_.adw_out_data + w_.adw_out_pos, w_.adw_in_data + w_.adw_in_pos,
                static_cast<std::size_t>(n));
    w_.adw_in_pos += n;
    w_.adw_out_pos += n;
    w_.adw_to_move -= n;
    moved(n);
    if (output_room() == 0)
        return stop(ADW_OUTPUT_FULL);
    if (w_.adw_to_move == 0) {
        completed_ = true;
        w_.adw_step = kSegmentEnd;
    }
    return E_DB_OK;
}

// Step 4: hand over what the output still holds, then end.
DB_STATUS Transform::finish()
{
    if (w_.adw_has_pending)
        return adu_error(cb_, E_AD7004_BAD_LONG_STREAM, 0);
    if (!segment_start_ok())
        return adf::internal_error(cb_);
    if (w_.adw_out_pos > segment_start())
        return stop(ADW_OUTPUT_FULL);
    return E_DB_OK;
}

DB_STATUS Transform::run()
{
    if (w_.adw_state == ADW_FIRST)
        w_.adw_step = kStart;
    else if (w_.adw_step < 0)
        w_.adw_step = -w_.adw_step;
    if (w_.adw_state == ADW_OUTPUT_FULL)
        w_.adw_remaining = w_.adw_out_pos;
    w_.adw_state = ADW_SEGMENT_DONE;
    if (!buffer_ok(w_.adw_in_pos, w_.adw_in_len, w_.adw_in_data) ||
        !buffer_ok(w_.adw_out_pos, w_.adw_out_len, w_.adw_out_data))
        return adf::internal_error(cb_);

    for (;;) {
        DB_STATUS status = E_DB_OK;
        switch (w_.adw_step) {
        case kStart:
            w_.adw_to_move = 0;
            w_.adw_acc_low = 0;
            w_.adw_acc_high = 0;
            w_.adw_remaining = w_.adw_out_pos;
            w_.adw_has_pending = 0;
            begin_header();
            break;
        case kHeader:
            status = header();
            break;
        case kData:
            status = data();
            break;
        case kSegmentEnd:
            if (completed_)
                return stop(ADW_BETWEEN);
            begin_header();
            break;
        case ADW_STEP_FINISH:
            return finish();
        default:
            return adf::internal_error(cb_);
        }
        if (status != E_DB_OK)
            return status;
    }
}

}  // namespace

extern "C" DB_STATUS adc_xform(ADF_CB *cb, ADU_LONG_WORK *work)
{
    const DB_DT_ID id = work->adw_lotype;
    const ADI_DT_ENTRY *entry = adf::find_datatype(id);
    const auto routine = entry != nullptr ? adf::slot_routine<ADI_SLOT_XFORM>(*entry) : nullptr;
    if (routine == nullptr)
        return adf::unknown_datatype(cb);
    if (id > 0)
        return routine(cb, work);
    work->adw_lotype = static_cast<DB_DT_ID>(-work->adw_lotype);
    const DB_STATUS status = routine(cb, work);
    work->adw_lotype = static_cast<DB_DT_ID>(-work->adw_lotype);
    return status;
}

extern "C" DB_STATUS adc_lvch_xform(ADF_CB *cb, ADU_LONG_WORK *work)
{
    return Transform(cb, *work).run();
}
