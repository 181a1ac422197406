// The long-varchar transform: segments of a long value with length headers,
// fed in pieces of any size into output buffers of counted segments, stop
// for input, for a new output buffer and between segments, and come out
// whole; the finish and the refusals of a broken work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/started_facility.h"

namespace {

// Three segments, each behind its 2-byte length.
const std::string kStream = std::string("\x03\x00", 2) + "abc" + std::string("\x02\x00", 2) + "de" +
                            std::string("\x05\x00", 2) + "fghij";
const std::string kData = "abcdefghij";

struct Outcome {
    std::vector<int32_t> states;   // the transform state of every stop
    std::string data;              // the output segments' bytes, joined
    bool finished = false;
};

class LongTransform : public StartedFacility {
protected:
    // Runs a transform of `stream` through input pieces of `piece` bytes
    // into output buffers of `room` bytes, as the long-value streaming
    // does: more input at state 2, a new output buffer at state 3, and the
    // finish once the input is used up. Each piece and buffer is its own
    // allocation of exactly its size.
    Outcome transform(const std::string &stream, std::size_t piece, int32_t room)
    {
        Outcome run;
        ADU_LONG_WORK w{};
        w.adw_lotype = DB_LVCH_TYPE;
        w.adw_in_flags = ADW_COUNTED;
        w.adw_out_flags = ADW_COUNTED;
        w.adw_state = ADW_FIRST;
        std::size_t next = 0;
        auto give_input = [&] {
            const std::size_t n = std::min(piece, stream.size() - next);
            input.assign(stream.begin() + static_cast<std::ptrdiff_t>(next),
                         stream.begin() + static_cast<std::ptrdiff_t>(next + n));
            next += n;
            w.adw_in_data = input.data();
            w.adw_in_len = static_cast<int32_t>(n);
            w.adw_in_pos = 0;
        };
        auto give_output = [&] {
            output.assign(static_cast<std::size_t>(room), '#');
            w.adw_out_data = output.data();
            w.adw_out_len = room;
            w.adw_out_pos = 0;
        };
        give_input();
        give_output();
        for (int calls = 0; calls < 10000; ++calls) {
            const DB_STATUS status = adc_xform(cb(), &w);
            if (status == E_DB_OK) {
                run.finished = true;
                EXPECT_EQ(w.adw_state, 0);
                break;
            }
            EXPECT_EQ(status, E_DB_INFO);
            EXPECT_EQ(code(), 0x20002);
            EXPECT_LT(w.adw_step, 0);
            if (status != E_DB_INFO)
                break;
            run.states.push_back(w.adw_state);
            if (w.adw_state == ADW_NEED_INPUT) {
                if (next < stream.size())
                    give_input();
                else
                    w.adw_step = ADW_STEP_FINISH;
            } else if (w.adw_state == ADW_OUTPUT_FULL) {
                uint16_t count = 0;
                std::memcpy(&count, output.data(), 2);
                EXPECT_EQ(count + 2, w.adw_out_pos);
                run.data.append(output.data() + 2, count);
                give_output();
            }
        }
        EXPECT_EQ(w.adw_acc_low, kData.size());
        return run;
    }

    std::vector<char> input;
    std::vector<char> output;
};

TEST_F(LongTransform, StopsForInputOutputAndBetweenSegments)
{
    const Outcome run = transform(kStream, 1, 3);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.data, kData);
    // Header bytes of "abc", then one byte per output buffer; "abc" ends
    // with its buffer full, so the segment end shows once the next header
    // starts to arrive.
    const std::vector<int32_t> expected = {
        2, 2, 3,     // 03 00, a
        2, 3,        // b
        2, 3,        // c
        2, 5,        // the next header's first byte: "abc" is done
        2, 2, 3,     // 02 00, d
        2, 3,        // e
        2, 5,        // 05 00 begins: "de" is done
        2, 2, 3,     // f
        2, 3, 2, 3, 2, 3, 2, 3,   // g h i j
        2, 3,        // no more input: the finish hands over the last buffer
    };
    EXPECT_EQ(run.states, expected);
}

TEST_F(LongTransform, ReassemblesTheValueForEveryPieceAndBufferSize)
{
    for (std::size_t piece = 1; piece <= kStream.size(); ++piece) {
        for (int32_t room = 3; room <= 14; ++room) {
            SCOPED_TRACE(::testing::Message() << "pieces of " << piece << ", buffers of " << room);
            const Outcome run = transform(kStream, piece, room);
            EXPECT_TRUE(run.finished);
            EXPECT_EQ(run.data, kData);
        }
    }
}

TEST_F(LongTransform, SendsAHeldByteOnlyWithRoomForTheByteAfterIt)
{
    std::vector<char> in = {2, 0};
    std::vector<char> out(3, '#');
    ADU_LONG_WORK w{};
    w.adw_lotype = DB_LVCH_TYPE;
    w.adw_in_flags = ADW_COUNTED;
    w.adw_out_flags = ADW_COUNTED;
    w.adw_state = ADW_FIRST;
    w.adw_in_data = in.data();
    w.adw_in_len = 2;
    w.adw_out_data = out.data();
    w.adw_out_len = 3;
    ASSERT_EQ(adc_xform(cb(), &w), E_DB_INFO);
    ASSERT_EQ(w.adw_state, ADW_NEED_INPUT);

    // The caller holds a byte back; one byte of room cannot take it and the
    // byte after it.
    w.adw_has_pending = 1;
    w.adw_pending = 'P';
    in = {'x', 'y'};
    w.adw_in_data = in.data();
    w.adw_in_len = 2;
    w.adw_in_pos = 0;
    ASSERT_EQ(adc_xform(cb(), &w), E_DB_INFO);
    EXPECT_EQ(w.adw_state, ADW_OUTPUT_FULL);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("\0\0#", 3));
    EXPECT_EQ(w.adw_has_pending, 1);

    std::vector<char> second(4, '#');
    w.adw_out_data = second.data();
    w.adw_out_len = 4;
    w.adw_out_pos = 0;
    ASSERT_EQ(adc_xform(cb(), &w), E_DB_INFO);
    EXPECT_EQ(w.adw_state, ADW_OUTPUT_FULL);
    EXPECT_EQ(std::string(second.begin(), second.end()), std::string("\x02\0Px", 4));
    EXPECT_EQ(w.adw_has_pending, 0);

    std::vector<char> third(4, '#');
    w.adw_out_data = third.data();
    w.adw_out_len = 4;
    w.adw_out_pos = 0;
    ASSERT_EQ(adc_xform(cb(), &w), E_DB_INFO);
    EXPECT_EQ(w.adw_state, ADW_BETWEEN);
    EXPECT_EQ(std::string(third.begin(), third.end()), std::string("\x01\0y#", 4));
    EXPECT_EQ(w.adw_acc_low, 3u);
}

TEST_F(LongTransform, RefusesAPendingByteAtTheFinishAndAnUnknownStep)
{
    ADU_LONG_WORK w{};
    w.adw_lotype = DB_LBYTE_TYPE;
    w.adw_step = ADW_STEP_FINISH;
    w.adw_has_pending = 1;
    EXPECT_EQ(adc_xform(cb(), &w), E_DB_ERROR);
    EXPECT_EQ(code(), 0x27004);

    w.adw_has_pending = 0;
    w.adw_step = 7;
    EXPECT_EQ(adc_xform(cb(), &w), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
}

TEST_F(LongTransform, RefusesPositionsOutsideItsBuffers)
{
    char buffer[4] = {};
    ADU_LONG_WORK w{};
    w.adw_lotype = DB_LVCH_TYPE;
    w.adw_state = ADW_FIRST;
    w.adw_in_data = buffer;
    w.adw_in_len = 4;
    w.adw_in_pos = 5;
    EXPECT_EQ(adc_xform(cb(), &w), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);

    w.adw_in_pos = 0;
    w.adw_out_data = nullptr;
    w.adw_out_len = 4;
    EXPECT_EQ(adc_xform(cb(), &w), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
}

}  // namespace
