// The browse view on the fake terminal: vertical scrolling with few and
// many records and the overlap flag, downline asking for one more record,
// more output pushing the top out of the buffer, horizontal scrolling of
// short records, the status line, locator picks, and the browse loop's bottom on output
// that is not complete.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "fe_keys.h"
#include "fe_formsterm.h"
#include "formstest.h"
#include "tools/browser/browser.h"

namespace {

using browser_test::Browsing;
using browser_test::line_text;

constexpr const char *kMenuKey = "\033OP";   // PF1
constexpr int32_t kControlT = 0x14 - 1;       // its entry of the key map

std::vector<std::string> traced;
std::vector<std::string> dumped;

void record_trace(const char *format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    traced.emplace_back(text);
}

void record_dump(const char *format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    dumped.emplace_back(text);
}

// The more-output routine of the tests: `batch` lines a call until `last`.
struct Producer {
    int32_t next = 1;
    int32_t last = 0;
    int32_t batch = 1;
    int32_t length = 10;
    std::vector<int32_t> asked;   // the rows each call of ZRUFmro_MoreOutput wanted
};

int32_t produce(BCB *bcb, char *, int32_t, void *argument, int32_t *count)
{
    auto *producer = static_cast<Producer *>(argument);
    int32_t added = 0;
    for (; added < producer->batch && producer->next <= producer->last; ++added)
        ZRUFadd_AddRec(bcb, line_text(producer->next++, producer->length).c_str(), 1);
    if (producer->next > producer->last)
        bcb->output_complete = 1;
    *count = added > 0 ? added : -1;
    return added > 0 ? 0 : -1;
}

int32_t counted_more(BCB *bcb, int32_t rows, void *argument)
{
    static_cast<Producer *>(argument)->asked.push_back(rows);
    return ZRUFmro_MoreOutput(bcb, rows, argument);
}

class BrowseView : public Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        traced.clear();
        dumped.clear();
        zruftfdDiagFunc = record_trace;
        saved_key_ = keymap[kControlT];
    }

    void TearDown() override
    {
        keymap[kControlT] = saved_key_;
        zruftfdDiagFunc = nullptr;
        Browsing::TearDown();
    }

    // A block of `count` lines, complete unless a producer feeds it.
    BCB *filled(int32_t count, int32_t length = 10, Producer *producer = nullptr)
    {
        BCB *bcb = block();
        for (int32_t n = 1; n <= count; ++n)
            ZRUFadd_AddRec(bcb, line_text(n, length).c_str(), 1);
        bcb->top = bcb->oldest;
        bcb->top_number = bcb->oldest_number;
        MTdmpmsgfunc = record_dump;
        if (producer != nullptr) {
            producer->next = count + 1;
            bcb->output_complete = 0;
            bcb->more_output = produce;
            MTfsmorefunc = counted_more;
        }
        return bcb;
    }

    // Runs the view on `keys` then the menu key: the code it returned.
    int32_t view(BCB *bcb, const std::string &keys, void *argument = nullptr, int32_t overlap = 0,
                 int32_t line = 0)
    {
        type(keys + kMenuKey);
        int32_t column = line != 0 ? 1 : 0;
        return MTview(bcb, nullptr, argument, overlap, &column, &line);
    }

    KEYMAPENT saved_key_{};
};

TEST_F(BrowseView, VerticalScrollingKeepsThePageWithinTheRecords)
{
    struct Case {
        int32_t records;
        const char *keys;
        int32_t overlap;
        int32_t top;
    } cases[] = {
        {5, "\002", 0, 1},                // fewer than a page: back does nothing
        {5, "\006", 0, 1},                // and forward neither
        {25, "\006\006", 0, 6},           // forward stops with the last record on the last line
        {100, "\006", 0, 21},             // scrollup: the full height of 20 lines
        {100, "\006", 1, 20},             // with overlap: one line less
        {100, "\006\006\002", 0, 21},     // and back
        {100, "\t\t", 0, 39},             // nextfield: the height less one
        {100, "\t\t\020", 0, 20},         // previousfield
    };
    for (const Case &c : cases) {
        BCB *bcb = filled(c.records);
        EXPECT_EQ(view(bcb, c.keys, nullptr, c.overlap), MT_MENU_KEY);
        EXPECT_EQ(bcb->top_number, c.top) << c.records << " " << c.keys << " " << c.overlap;
        EXPECT_EQ(std::string(bcb->top + fe::browser::kHeader), line_text(c.top, 10));
    }
}

TEST_F(BrowseView, DownlineOnTheLastLineScrollsOneRecordAndAsksForOneMore)
{
    Producer producer;
    producer.last = 100;
    BCB *bcb = filled(20, 10, &producer);
    // The cursor on the window's last line (screen line 22, 1-based).
    EXPECT_EQ(view(bcb, "\n", &producer, 0, dispscr->begin_row + dispscr->lines), MT_MENU_KEY);
    EXPECT_EQ(producer.asked, std::vector<int32_t>{1});
    EXPECT_EQ(bcb->newest_number, 21);
    EXPECT_EQ(bcb->top_number, 2);
    // Downline elsewhere only moves the cursor.
    producer.asked.clear();
    EXPECT_EQ(view(bcb, "\n", &producer, 0, dispscr->begin_row + 1), MT_MENU_KEY);
    EXPECT_TRUE(producer.asked.empty());
    EXPECT_EQ(bcb->top_number, 2);
}

TEST_F(BrowseView, MoreOutputPushingTheTopOutRestartsFromTheOldestRecord)
{
    Producer producer;
    producer.last = 5000;
    producer.batch = 700;
    producer.length = 100;
    BCB *bcb = filled(585, 100, &producer);
    ZRUFbot_Bottom(bcb);
    ASSERT_EQ(bcb->top_number, 585 - 18);
    EXPECT_EQ(view(bcb, "\006", &producer), MT_MENU_KEY);
    bool reported = false;
    for (std::size_t i = 0; i + 1 < traced.size(); ++i)
        reported = reported || (traced[i] == "FSview: *Error* Browse buffer too small; " &&
                                traced[i + 1] == "old current record no longer in memory\n");
    EXPECT_TRUE(reported);
    EXPECT_GE(bcb->top_number, bcb->oldest_number);
    EXPECT_EQ(std::string(bcb->top + fe::browser::kHeader), line_text(bcb->top_number, 100));
}

TEST_F(BrowseView, SidewaysOnShortRecordsChangesNothingButIsDumped)
{
    BCB *bcb = filled(30);
    EXPECT_EQ(view(bcb, "\007\017"), MT_MENU_KEY);
    EXPECT_EQ(bcb->first_column, 1);
    EXPECT_EQ(dumped, (std::vector<std::string>{"BROWSE SCROLL COMMAND -43\n", "BROWSE SCROLL COMMAND -44\n"}));
    // Long records scroll: scrollleft from column 0 moves on by the width
    // less 2, scrollright back.
    bcb = filled(30, 200);
    EXPECT_EQ(view(bcb, "\007"), MT_MENU_KEY);
    EXPECT_EQ(bcb->first_column, 79);
    EXPECT_EQ(view(bcb, "\017"), MT_MENU_KEY);
    EXPECT_EQ(bcb->first_column, 1);
}

TEST_F(BrowseView, TheStatusLineTellsWhereTheViewIs)
{
    BCB *bcb = filled(30);
    view(bcb, "");
    std::vector<std::string> rows;
    const std::string screen = text();
    for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
        rows.push_back(screen.substr(start, end - start));
    ASSERT_GE(rows.size(), 23u);
    EXPECT_NE(rows[0].find("Output"), std::string::npos);
    EXPECT_EQ(rows[1].rfind("Top of output", 0), 0u) << rows[1];
    // The right part ends one column before the right edge.
    EXPECT_EQ(rows[1].size(), 79u);
    EXPECT_EQ(rows[1].substr(79 - 12), "Line 1 of 30") << rows[1];
    EXPECT_EQ(rows[2].rfind(line_text(1, 10), 0), 0u);
    EXPECT_EQ(rows[22], std::string(80, '='));
    // Spilled output counts in the total.
    bcb = filled(10000, 55);
    view(bcb, "");
    const std::string again = text();
    EXPECT_NE(again.find("Oldest output in memory"), std::string::npos) << again;
    EXPECT_NE(again.find("Line 9038 of 10000\n"), std::string::npos) << again;
}

TEST_F(BrowseView, ALocatorPickSelectsOnTheMenuLineMovesInTheWindowAndIsElseIgnored)
{
    BCB *bcb = filled(30);
    view(bcb, "");
    MENUITEM items[3]{};
    items[0].mu_text = const_cast<char *>("Print");
    items[0].mu_value = MT_PRINT;
    items[1].mu_text = const_cast<char *>("Save");
    items[1].mu_value = MT_SAVE;
    for (MENUITEM &item : items)
        item.mu_start = item.mu_end = -1;
    MENUHDR menu{};
    menu.mu_items = items;
    menu.mu_count = menu.mu_active = 2;
    menu.mu_flags = FT_MENU_RELAYOUT;
    menu.mu_left_mark = menu.mu_right_mark = menu.mu_colon = -1;
    FTputmenu(&menu);
    const std::string screen = text();
    const int32_t save_column = static_cast<int32_t>(screen.substr(screen.rfind("\n", screen.size() - 2) + 1).find("Save"));
    struct Case {
        int32_t row, column, event;
    } cases[] = {
        {23, save_column, FRS_EV_MENU_ITEM},
        {dispscr->begin_row + 3, 10, FRS_EV_FIELD_PICK},
        {1, 10, 0},                          // the status line
        {22, 3, 0},                          // the border
    };
    for (const Case &c : cases) {
        KEYSTROKE key{};
        key.code = TD_REPORT_LOCATOR;
        key.first_word = c.row;
        key.second_word = c.column;
        FRS_EVCB event{};
        ZRMTfldFrmLocDecode(&key, &event);
        EXPECT_EQ(event.event, c.event) << c.row << "," << c.column;
        if (event.event == FRS_EV_MENU_ITEM) {
            EXPECT_EQ(items[event.item].mu_value, MT_SAVE);
        } else if (event.event == FRS_EV_FIELD_PICK) {
            ZRMTcgCursorGoto(&event);
            EXPECT_EQ(dispscr->cursor_row, 3);
            EXPECT_EQ(dispscr->cursor_column, 10);
        }
    }
    FTputmenu(nullptr);
}

TEST_F(BrowseView, BottomOnIncompleteOutputFetchesAllOfItOrEndsTheLoop)
{
    keymap[kControlT].code = FK_CODE_FRSKEY(6);
    struct Case {
        int32_t last;        // lines the producer makes
        int32_t result;
    } cases[] = {{500, 1}, {0, 0}};
    for (const Case &c : cases) {
        Producer producer;
        producer.last = c.last;
        producer.batch = 50;
        BCB *bcb = filled(10, 10, &producer);
        type(std::string("\024") + kMenuKey + "End\r");
        EXPECT_EQ(ZRUFdsp_Display(bcb, &producer, "browser.hlp", "Output", 0, "Print", "Save", 0), c.result);
        if (c.result == 1) {
            EXPECT_EQ(bcb->newest_number, 500);
            EXPECT_EQ(bcb->top_number, 500 - 18);
            EXPECT_EQ(bcb->output_complete, 1);
        }
    }
}

}  // namespace
