// Server trace text without a file: to standard output, around the forms
// system's screen when it is active, or to handlers only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/captured_stdout.h"
#include "embed_statements.h"
#include "runtime_calls.h"
#include "tests/session_fixture.h"

namespace {

// Drives ZRLQstpSvrTracePrint directly with standard output captured and compares the exact text.
// forms_end plays the forms system: it logs each leave and return in events and measures the time
// between them in away. These variables outlive a test, so a test that uses them clears events
// first.
std::vector<std::string> events;
std::chrono::steady_clock::time_point left_at;
std::chrono::steady_clock::duration away{};

void forms_end(int32_t leaving)
{
    events.push_back(leaving != 0 ? "leave" : "back");
    if (leaving != 0)
        left_at = std::chrono::steady_clock::now();
    else
        away = std::chrono::steady_clock::now() - left_at;
}

void ignore_line(void *, char *, int32_t) {}

void piece(const char *text)
{
    DB_DATA_VALUE value{const_cast<char *>(text), static_cast<int32_t>(std::strlen(text)),
                        DB_CHA_TYPE, 0};
    ZRLQstpSvrTracePrint(0, &value);
}

// Must match the dashes of the line that closes a run.
const std::string dashes(67, '-');

TEST_F(Sessions, ServerTraceLeavesTheFormScreenOncePerRun)
{
    events.clear();
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_forms_end = forms_end;
    CapturedStdout out;
    piece("a");
    // The marker shows that the form was left before the first piece and not again for the second.
    events.push_back("piece");
    piece("b");
    ZRLQstpSvrTracePrint(1, nullptr);
    EXPECT_EQ(out.text(), "ab" + dashes + "\n");
    EXPECT_EQ(events, (std::vector<std::string>{"leave", "piece", "back"}));
    // The pause is 2000 ms; the bound leaves 100 ms for timer inaccuracy.
    EXPECT_GE(away, std::chrono::milliseconds(1900));
    ZRLIBQgdata->gd_forms_active = 0;
    ZRLIBQgdata->gd_forms_end = nullptr;
}

TEST_F(Sessions, ServerTraceForHandlersOnlyLeavesStandardOutputEmpty)
{
    ASSERT_EQ(ZRLQsthSvrTraceHdlr(ignore_line, nullptr, 1, 1), 0);
    {
        CapturedStdout out;
        piece("a");
        ZRLQstpSvrTracePrint(1, nullptr);
        EXPECT_EQ(out.text(), "");
    }
    // Removing the last handler also ends handlers-only, so the same calls now reach standard
    // output.
    ASSERT_EQ(ZRLQsthSvrTraceHdlr(ignore_line, nullptr, 0, 0), 0);
    CapturedStdout out;
    piece("a");
    ZRLQstpSvrTracePrint(1, nullptr);
    EXPECT_EQ(out.text(), "a" + dashes + "\n");
}

}  // namespace
