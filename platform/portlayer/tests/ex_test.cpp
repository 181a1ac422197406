// Exception frames: the order handlers are asked in, their three answers,
// what unwinding does to the frames it passes and to C++ objects, signals
// raised inside handlers, and the end of the process for an unhandled one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <portlayer/ex.h>

namespace {

constexpr int32_t kFirst = 0x10A10;
constexpr int32_t kSecond = 0x10A61;

// What the handlers saw, as "frame:number" entries in the order they ran.
std::vector<std::string> seen;

void note(const char *frame, const EX_ARGS *args)
{
    char number[16];
    std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(args->exarg_num));
    seen.push_back(std::string(frame) + ":" + number);
}

int32_t inner_passes(EX_ARGS *args) { note("inner", args); return EX_RESIGNAL; }
int32_t middle_passes(EX_ARGS *args) { note("middle", args); return EX_RESIGNAL; }
int32_t outer_declares(EX_ARGS *args) { note("outer", args); return EX_DECLARE; }
int32_t middle_declares(EX_ARGS *args) { note("middle", args); return EX_DECLARE; }
int32_t continues(EX_ARGS *args) { note("inner", args); return EX_CONTINUES; }
int32_t passes_silently(EX_ARGS *) { return EX_RESIGNAL; }

class ExceptionFrames : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
};

TEST_F(ExceptionFrames, NewestHandlerFirstAndPassedFramesSeeTheUnwind)
{
    bool after_signal = false;
    const int32_t caught = EXguard(outer_declares, [&] {
        EXguard(middle_passes, [&] {
            EXguard(inner_passes, [&] {
                EXsignal(kFirst, 0);
                after_signal = true;
            });
            after_signal = true;
        });
        after_signal = true;
    });
    EXPECT_EQ(caught, kFirst);
    EXPECT_FALSE(after_signal);
    const std::vector<std::string> expected = {"inner:10A10", "middle:10A10", "outer:10A10",
                                               "inner:10AFC", "middle:10AFC"};
    EXPECT_EQ(seen, expected);
}

TEST_F(ExceptionFrames, ContinueReturnsFromTheSignal)
{
    bool after_signal = false;
    const int32_t caught = EXguard(outer_declares, [&] {
        EXguard(continues, [&] {
            EXsignal(kFirst, 0);
            after_signal = true;
        });
    });
    EXPECT_EQ(caught, 0);
    EXPECT_TRUE(after_signal);
    EXPECT_EQ(seen, std::vector<std::string>{"inner:10A10"});
}

TEST_F(ExceptionFrames, UnwindStopsAtTheDeclaringFrameAndRunsDestructors)
{
    struct Witness {
        int &destroyed;
        ~Witness() { ++destroyed; }
    };
    int destroyed = 0;
    int32_t middle_result = -1;
    bool outer_continued = false;
    const int32_t outer_result = EXguard(outer_declares, [&] {
        middle_result = EXguard(middle_declares, [&] {
            Witness in_middle{destroyed};
            EXguard(inner_passes, [&] {
                Witness in_inner{destroyed};
                EXsignal(kSecond, 0);
            });
        });
        outer_continued = true;
    });
    EXPECT_EQ(middle_result, kSecond);
    EXPECT_EQ(outer_result, 0);
    EXPECT_TRUE(outer_continued);
    EXPECT_EQ(destroyed, 2);
    const std::vector<std::string> expected = {"inner:10A61", "middle:10A61", "inner:10AFC"};
    EXPECT_EQ(seen, expected);
}

std::vector<intptr_t> arguments_seen;

int32_t records_arguments(EX_ARGS *args)
{
    arguments_seen.assign(args->exarg_array, args->exarg_array + args->exarg_count);
    return EX_CONTINUES;
}

TEST_F(ExceptionFrames, HandlerGetsTheArguments)
{
    const char *name = "adu_routine";
    EXguard(records_arguments, [&] { EXsignal(kFirst, 3, name, intptr_t{-5}, intptr_t{7}); });
    const std::vector<intptr_t> expected = {reinterpret_cast<intptr_t>(name), -5, 7};
    EXPECT_EQ(arguments_seen, expected);

    EXguard(records_arguments, [&] { EXsignal(kFirst, 0); });
    EXPECT_TRUE(arguments_seen.empty());
}

// Raises a second exception from inside the handler of the first, and lets
// the first go on when the second returns.
int32_t signals_again(EX_ARGS *args)
{
    note("inner", args);
    if (args->exarg_num == kFirst)
        EXsignal(kSecond, 0);
    return EX_CONTINUES;
}

int32_t middle_continues(EX_ARGS *args) { note("middle", args); return EX_CONTINUES; }

TEST_F(ExceptionFrames, SignalInAHandlerGoesToOlderFrames)
{
    const int32_t caught = EXguard(middle_continues, [] {
        EXguard(signals_again, [] { EXsignal(kFirst, 0); });
    });
    EXPECT_EQ(caught, 0);
    const std::vector<std::string> expected = {"inner:10A10", "middle:10A61"};
    EXPECT_EQ(seen, expected);
}

TEST_F(ExceptionFrames, SignalInAHandlerCanUnwindPastIt)
{
    static bool handler_finished;
    handler_finished = false;
    constexpr EX_HANDLER raises = [](EX_ARGS *args) -> int32_t {
        note("inner", args);
        EXsignal(kSecond, 0);
        handler_finished = true;
        return EX_CONTINUES;
    };
    const int32_t caught = EXguard(outer_declares, [] {
        EXguard(raises, [] { EXsignal(kFirst, 0); });
    });
    EXPECT_EQ(caught, kSecond);
    EXPECT_FALSE(handler_finished);
    // The inner frame's handler is running when the unwind passes it, so it
    // is not asked again.
    const std::vector<std::string> expected = {"inner:10A10", "outer:10A61"};
    EXPECT_EQ(seen, expected);
}

// A handler is in force inside a frame that has one, and not inside the
// handler of the only frame, whose signals no frame would be offered.
TEST_F(ExceptionFrames, AHandlerIsInForceInsideAFrameWithOne)
{
    EXPECT_EQ(EXhandled(), 0);
    static int32_t in_handler;
    in_handler = -1;
    constexpr EX_HANDLER asks = [](EX_ARGS *) -> int32_t {
        in_handler = EXhandled();
        return EX_DECLARE;
    };
    EXguard(asks, [] {
        EXPECT_EQ(EXhandled(), 1);
        EXguard(nullptr, [] { EXPECT_EQ(EXhandled(), 1); });
        EXsignal(kFirst, 0);
    });
    EXPECT_EQ(in_handler, 0);
    EXguard(nullptr, [] { EXPECT_EQ(EXhandled(), 0); });
    EXPECT_EQ(EXhandled(), 0);
}

TEST_F(ExceptionFrames, FramesArePoppedOnEveryWayOut)
{
    EXguard(outer_declares, [] {
        EXPECT_EQ(EXguard(inner_passes, [] {}), 0);
        EXPECT_THROW(EXguard(inner_passes, [] { throw std::runtime_error("body failed"); }),
                     std::runtime_error);
        EXPECT_EQ(EXguard(middle_declares, [] { EXsignal(kFirst, 0); }), kFirst);
        seen.clear();
        EXsignal(kSecond, 0);
    });
    // Only the outer frame is left to see the last signal.
    EXPECT_EQ(seen, std::vector<std::string>{"outer:10A61"});

    // And with every frame gone, nothing is left over for a new one.
    seen.clear();
    EXPECT_EQ(EXguard(middle_declares, [] { EXsignal(kSecond, 0); }), kSecond);
    EXPECT_EQ(seen, std::vector<std::string>{"middle:10A61"});
}

TEST_F(ExceptionFrames, MathStretchesNestWithoutSignalling)
{
    const int32_t caught = EXguard(outer_declares, [] {
        EXmath(1);
        EXmath(1);
        EXmath(0);
        EXmath(0);
        EXmath(0);
    });
    EXPECT_EQ(caught, 0);
    EXPECT_TRUE(seen.empty());
}

using ExceptionFramesDeathTest = ExceptionFrames;

TEST_F(ExceptionFramesDeathTest, UnhandledExceptionEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EXsignal(kFirst, 0), ::testing::ExitedWithCode(1), "10A10");
    EXPECT_EXIT(EXguard(passes_silently, [] { EXsignal(kSecond, 0); }),
                ::testing::ExitedWithCode(1), "10A61");
}

}  // namespace
