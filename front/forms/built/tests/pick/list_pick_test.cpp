// The list pick against the scripted forms statements: how the choices
// become a loaded pop-up, which menu each kind of pick offers, how Return,
// the scroll activations, the call-back and the positions work, and what
// a text without rows or a shortage of memory gives.
#include <gtest/gtest.h>

#include <portlayer/er.h>
#include <portlayer/me.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fe_built_forms.h"
#include "fe_memory.h"
#include "recorded_errors.h"
#include "scripted_statements.h"

namespace {

using scripted::Pass;
using scripted::Script;

class ListPick : public ::testing::Test {
protected:
    // The first pick of the process takes what is made once (the first
    // memory tag, the message files).
    static void SetUpTestSuite()
    {
        scripted::start({});
        ZRFDlpListPick("h", "a", 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }

    // Taken after the suite's first pick, so memory that is made once and kept does not count as
    // left over.
    void SetUp() override { live_before_ = MEliveTagCountForTest(); }

    void TearDown() override
    {
        // The pick's tag and its form are gone.
        EXPECT_EQ(MEliveTagCountForTest(), live_before_);
    }

    // The opening bracket is part of the match, so a routine whose name merely begins with the
    // same letters is not counted.
    static std::vector<std::string> calls_of(const std::string &routine)
    {
        std::vector<std::string> found;
        for (const std::string &call : scripted::calls())
            if (call.rfind(routine + "(", 0) == 0)
                found.push_back(call);
        return found;
    }

    // Passes a help title and file, so picks made this way offer Help; tests that need a menu
    // without it call the routines directly.
    static int32_t pick(const char *choices, Script script, int32_t max_rows = 0,
                        LP_CALLBACK callback = nullptr, void *data = nullptr)
    {
        scripted::start(script);
        return ZRFDlpListPick("Choose", choices, max_rows, 0, 0, "Choices", "choices.hlp", callback, data);
    }

    // The labels of the menu items declared.
    static std::vector<std::string> labels()
    {
        std::vector<std::string> found;
        // A declaration starting with null has no label and is an activation other than a menu
        // item. For the rest, "ZRnmuact(" is 9 characters long and the label runs from there to
        // the first comma.
        for (const std::string &call : calls_of("ZRnmuact"))
            if (call.rfind("ZRnmuact(null", 0) != 0)
                found.push_back(call.substr(9, call.find(',') - 9));
        return found;
    }

    static Pass key(char character) { return {0, 1, character, 0}; }

    RecordedErrors recorded_;
    int32_t live_before_ = 0;
};

TEST_F(ListPick, ChoicesBecomeALoadedTableFieldWithEveryRow)
{
    // Semicolons part the columns and newlines the rows. The closing newline adds no third row,
    // and the short row "c" gets an empty second column. The empty script chooses nothing, hence
    // -1.
    EXPECT_EQ(pick("a;b\nc\n", {}), -1);
    EXPECT_EQ(calls_of("ZRtbact").size(), 2u);
    EXPECT_EQ(calls_of("ZRtcoputio"), (std::vector<std::string>{
                                          "ZRtcoputio(c0, 32, 0, a)", "ZRtcoputio(c1, 32, 0, b)",
                                          "ZRtcoputio(c0, 32, 0, c)", "ZRtcoputio(c1, 32, 0, )"}));

    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "row " + std::to_string(i) + "\n";
    // Started by hand because this pick passes no heading, title or help, which pick() would fill
    // in.
    scripted::start({});
    FRAME *shown = nullptr;
    EXPECT_EQ(ZRFDlpListPick(nullptr, ten.c_str(), 3, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    shown = scripted::added_frame();
    EXPECT_EQ(shown, nullptr);   // removed again
    // The limit of 3 bounds the rows shown, not those loaded: all 10 go into the table.
    EXPECT_EQ(calls_of("ZRtbact").size(), 10u);
    const std::vector<std::string> added = calls_of("ZRaddform");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(ListPick, ThePopupShowsAsManyRowsAsAskedAndIsAListForm)
{
    // The stand-in keeps the frame while the display runs: look at it from
    // the call-back.
    struct Seen {
        int32_t rows = 0;
        int32_t columns = 0;
        int32_t flags = 0;
    } seen;
    // Without captures the lambda converts to a plain function pointer, so its results travel
    // through the data pointer. It returns the proposed choice unchanged.
    auto look = [](void *data, int32_t proposed, int32_t *, int32_t) {
        auto *s = static_cast<Seen *>(data);
        const TABLEFLD *table = scripted::added_frame()->frfld[0]->fld_var.fltblfld;
        s->rows = table->tfrows;
        s->columns = table->tfcols;
        s->flags = scripted::added_frame()->frmflags;
        return proposed;
    };
    Script script;
    script.passes = {{4}};
    script.records = {7};
    script.data_rows = 10;
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "row;" + std::to_string(i) + "\n";
    // Records count from 1 and choices from 0, so selecting on record 7 gives 6.
    EXPECT_EQ(pick(ten.c_str(), script, 3, look, &seen), 6);
    EXPECT_EQ(seen.rows, 3);
    EXPECT_EQ(seen.columns, 2);
    EXPECT_NE(seen.flags & FD_FRM_BUILT, 0);
}

TEST_F(ListPick, ReturnOnARowChoosesIt)
{
    Script script;
    script.passes = {key('\r')};
    script.records = {4};
    script.data_rows = 6;
    // The cursor is on record 4, the row "d", so Return gives 3.
    EXPECT_EQ(pick("a\nb\nc\nd\ne\nf", script), 3);
    // A letter typed on the menu line is counted, and Return there goes to
    // the menu rather than choosing.
    script.passes = {{99, 0, '\0', -40}, {99, 2, 'x', 0}, key('\r')};
    EXPECT_EQ(pick("a\nb", script), -1);
}

TEST_F(ListPick, EachKindOfPickOffersItsOwnMenu)
{
    // The labels come from the message texts, so they are looked up the same way rather than
    // written out here.
    const std::string select = ERget(LP_TEXT_SELECT), cancel = ERget(LP_TEXT_CANCEL),
                      help = ERget(LP_TEXT_HELP), end = ERget(LP_TEXT_END);
    pick("a", {});
    EXPECT_EQ(labels(), (std::vector<std::string>{select, cancel, help}));
    scripted::start({});
    // No help file is given, so the Help item is left out.
    ZRFDlpListPick("h", "a", 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{select, cancel}));
    scripted::start({});
    // This variant offers End where the plain pick has Cancel.
    ZRFDlpeListPickEnd("h", "a", 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{select, end}));
    scripted::start({});
    LPHELP with_help{LP_TEXT_HELP, const_cast<char *>("forced.hlp")};
    // A forced pick has neither Cancel nor End; Help appears only when an LPHELP is passed.
    ZRFDfpForcedPick("h", "a", 0, 0, 0, &with_help, nullptr, nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{select, help}));
    scripted::start({});
    ZRFDfpForcedPick("h", "a", 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{select}));
}

TEST_F(ListPick, ScrollingPastEitherEndRingsTheBellAndStays)
{
    struct Case {
        int32_t code;
        int32_t record;
        bool stays;
        const char *mode;
    };
    // Code 1 moves towards the first row and code 2 towards the last. On record 1 or on record 5
    // of 5 there is nowhere to go, so the pick stays; from record 3 it scrolls once, with the mode
    // set to down or up.
    const Case cases[] = {
        {1, 1, true, ""},
        {1, 3, false, "ZRtbsmode(down)"},
        {2, 5, true, ""},
        {2, 3, false, "ZRtbsmode(up)"},
    };
    for (const Case &c : cases) {
        Script script;
        script.passes = {{c.code}};
        script.records = {c.record};
        script.data_rows = 5;
        // The script ends without a selection, so each case returns -1 whether or not it scrolled.
        EXPECT_EQ(pick("a\nb\nc\nd\ne", script), -1);
        SCOPED_TRACE(c.code * 10 + c.record);
        // Staying put shows as one ZRresfld and no ZRtscroll; a real scroll shows the reverse.
        EXPECT_EQ(calls_of("ZRresfld").size(), c.stays ? 1u : 0u);
        EXPECT_EQ(calls_of("ZRtscroll").size(), c.stays ? 0u : 1u);
        if (!c.stays) {
            EXPECT_EQ(calls_of("ZRtbsmode"), std::vector<std::string>{c.mode});
        }
    }
}

TEST_F(ListPick, ACallBackCanKeepThePopupRunning)
{
    struct Log {
        std::vector<int32_t> proposed;
    } log;
    auto keep_first = [](void *data, int32_t proposed, int32_t *keep, int32_t item) {
        auto *l = static_cast<Log *>(data);
        l->proposed.push_back(proposed);
        *keep = l->proposed.size() == 1 ? 1 : 0;
        // The first call, for item 0, gives 100, but the pop-up is kept and that result dropped.
        // The second call, for item 1, gives the 101 that the pick returns.
        return 100 + item;
    };
    Script script;
    // Select (item 0) twice; the first is kept running. Cancel is item 1.
    script.passes = {{4}, {5}};
    script.records = {2};
    EXPECT_EQ(pick("a\nb", script, 0, keep_first, &log), 101);
    // The call-back is offered the row's choice, 2 - 1 = 1, for Select and -1 for Cancel.
    EXPECT_EQ(log.proposed, (std::vector<int32_t>{1, -1}));
    // Without a call-back the cancel item gives -1 and the first-row item scrolls.
    script.passes = {{7}, {5}};
    EXPECT_EQ(pick("a\nb", script), -1);
    EXPECT_EQ(calls_of("ZRtscroll"), std::vector<std::string>{"ZRtscroll(0, 1)"});
}

TEST_F(ListPick, PositionsAreTakenFromTheFreeSpace)
{
    struct Case {
        int32_t row, column;
        int32_t start_row, start_column;
    };
    const Case cases[] = {
        {0, 0, 1, 1},
        {-4, -4, 8, 26},
        {-3, -3, 14, 51},
        {5, -1, 5, -1},
    };
    for (const Case &c : cases) {
        Script script;
        script.form_lines = 10;
        script.form_columns = 30;
        scripted::start(script);
        ZRFDlpListPick("h", "a", 0, c.row, c.column, nullptr, nullptr, nullptr, nullptr);
        const std::vector<std::string> options = calls_of("ZRFRgpsetio");
        ASSERT_EQ(options.size(), 4u);
        EXPECT_EQ(options[0], "ZRFRgpsetio(6, 30, 301)");
        EXPECT_EQ(options[1], "ZRFRgpsetio(5, 30, 0)");
        EXPECT_EQ(options[2], "ZRFRgpsetio(1, 30, " + std::to_string(c.start_row) + ")");
        EXPECT_EQ(options[3], "ZRFRgpsetio(2, 30, " + std::to_string(c.start_column) + ")");
        // Only positions below -1 have to be worked out from the sizes, which costs two more
        // ZRiqset calls.
        EXPECT_EQ(calls_of("ZRiqset").size(), c.row < -1 || c.column < -1 ? 3u : 1u);
    }
}

TEST_F(ListPick, TheStatementsOfOnePickAreThoseOfAnApplication)
{
    Script script;
    script.passes = {key('\r')};
    script.records = {2};
    script.data_rows = 2;
    scripted::start(script);
    EXPECT_EQ(ZRFDlpListPick("Fruit", "apple;red\npear;green", 0, -4, -4, nullptr, nullptr, nullptr, nullptr), 1);
    // The path is supplied by the build. The file holds one call per line, in order, so a changed,
    // added or moved statement in the pick needs a matching change there.
    std::ifstream file(LIST_PICK_GOLDEN);
    ASSERT_TRUE(file.is_open()) << LIST_PICK_GOLDEN;
    std::vector<std::string> golden;
    for (std::string line; std::getline(file, line);)
        golden.push_back(line);
    const std::vector<std::string> calls = scripted::calls();
    // The form's name counts the picks of the process.
    std::vector<std::string> named;
    // Taken by value because the name in it is rewritten. The number after "zrlp" depends on how
    // many picks ran before, so name and digits together become FORM.
    for (std::string call : calls) {
        // Ends because the replacement does not contain "zrlp" itself, so each round leaves one
        // fewer to find.
        for (std::size_t at; (at = call.find("zrlp")) != std::string::npos;) {
            std::size_t end = at + 4;
            while (end < call.size() && std::isdigit(static_cast<unsigned char>(call[end])))
                ++end;
            call.replace(at, end - at, "FORM");
        }
        named.push_back(call);
    }
    EXPECT_EQ(named, golden);
}

TEST_F(ListPick, ATextWithoutRowsOrMemoryGivesNothing)
{
    scripted::start({});
    EXPECT_EQ(ZRFDlpListPick("h", "", 0, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ZRFDlpListPick("h", nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    // The empty text and the null pointer are each reported once.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FE0028", "E_FE0028"}));
    // Both are turned away before any forms statement is issued, so no half-made form needs
    // removing.
    EXPECT_EQ(scripted::calls(), std::vector<std::string>{});

    // The copy of a long text needs a request of its own.
    const std::string choices(4000, 'x');
    // Makes the next memory request fail, which is the one for the copy of the choices.
    MEfailRequestForTest(1);
    EXPECT_EQ(ZRFDlpListPick("h", choices.c_str(), 0, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    // Switched off straight after the pick, so that requests made by the checks below do not fail
    // as well.
    MEfailRequestForTest(0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FE0027"});
    EXPECT_EQ(scripted::calls(), std::vector<std::string>{});
}

}  // namespace
