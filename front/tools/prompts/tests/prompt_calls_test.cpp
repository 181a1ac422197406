// The prompts and the datatype picker against the scripted forms
// statements: how a question is laid out and where it is asked, the kept
// screen size, the confirmation list, the box prompt's form, menu and
// checks, the check before leaving a changed form, the adding of compiled
// forms, and the datatypes offered, their length and precision pop-ups
// and the text written into the target.
#include <gtest/gtest.h>

#include <portlayer/er.h>
#include <portlayer/me.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_prompts.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "recorded_errors.h"
#include "scripted_statements.h"

namespace {

// The answers the prompt statement and the field gets give, in order,
// and what they were asked.
std::deque<std::string> answers;
// Questions in the order they were put, a repeat counted again, so the size also tells how often a
// prompt was tried.
std::vector<std::string> asked;
std::vector<int32_t> asked_no_echo;
std::deque<std::string> field_values;
// Each entry is "field=value", and the list goes on growing across scripted::start until a test or
// SetUp clears it.
std::vector<std::string> put_values;

}  // namespace

// The statements the prompts use beyond the scripted ones.
extern "C" {

// Takes the next queued answer, or an empty one when the queue has run out. A required question is
// repeated until its answer is not blank, so a test of one must queue such an answer last or the
// prompt loops on.
int ZRprmptio(int no_echo, const char *prompt, short *, int, int, int length, void *address)
{
    asked.emplace_back(prompt != nullptr ? prompt : "");
    asked_no_echo.push_back(no_echo);
    std::string answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The length here does not count the terminator: the prompt passes 200 with a buffer of 201,
    // so a full answer and its zero byte just fit.
    answer.resize(std::min<std::size_t>(answer.size(), static_cast<std::size_t>(length)));
    std::memcpy(address, answer.c_str(), answer.size() + 1);
    return 1;
}

// Stands in for reading a field of the shown form: each read takes one queued value, so a test
// queues one for every time the box prompt fetches its answer.
int ZRgetfldio(short *, int, int, int length, void *address, const char *)
{
    std::string value;
    if (!field_values.empty()) {
        value = field_values.front();
        field_values.pop_front();
    }
    // Unlike in the prompt statement above, this length includes the terminator, so one character
    // less is kept.
    value.resize(std::min<std::size_t>(value.size(), static_cast<std::size_t>(length - 1)));
    std::memcpy(address, value.c_str(), value.size() + 1);
    return 1;
}

// The host type is ignored and the address read as a C string, so only character values can be put
// through this function.
int ZRputfldio(const char *field, short *, int, int, int, const void *address)
{
    put_values.push_back(std::string(field) + "=" + static_cast<const char *>(address));
    return 1;
}

}  // extern "C"

namespace {

using scripted::Pass;
using scripted::Script;

// Picks the recorded calls of one routine, in call order. The opening parenthesis is part of the
// match, so a routine whose name merely begins with the same letters is left out.
std::vector<std::string> calls_of(const std::string &routine)
{
    std::vector<std::string> found;
    for (const std::string &call : scripted::calls())
        if (call.rfind(routine + "(", 0) == 0)
            found.push_back(call);
    return found;
}

// Gives each test an empty script and empty queues, and fails it when the number of live memory
// tags has changed by its end. The screen size kept inside the prompts is not reset between tests.
class Prompts : public ::testing::Test {
protected:
    // The first list pick of the process takes what is made once (the
    // first memory tag, the message files).
    static void SetUpTestSuite()
    {
        scripted::start({});
        // This has to happen before any SetUp counts the tags; otherwise the first test to use a
        // list would seem to leave one behind.
        ZRFDlpListPick("h", "a", 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }

    void SetUp() override
    {
        scripted::start({});
        answers.clear();
        asked.clear();
        asked_no_echo.clear();
        field_values.clear();
        put_values.clear();
        // Counted after the reset, so that only what the test itself does can alter the number.
        live_before_ = MEliveTagCountForTest();
    }
    void TearDown() override { EXPECT_EQ(MEliveTagCountForTest(), live_before_); }

    RecordedErrors recorded_;
    int32_t live_before_ = 0;
};

// Needs to be the first test of the process to ask a question, because the screen size is inquired
// at the first question and the first case expects to see those two inquiries.
TEST_F(Prompts, AQuestionIsLaidOutFromItsTextOnTheKeptScreenSize)
{
    // The columns are the width of the text plus 4, and the rows and columns where the pop-up
    // starts centre that box on the screen.
    struct Case {
        std::string text;
        int32_t noecho;
        int32_t length;
        // The with-clause: 0 columns when asked on the prompt line.
        int32_t columns, start_row, start_column;
    };
    const std::string two_lines = "First line\nthe second, longer line\n";
    // The numbers fit a screen of 80 by 24. For 400 characters the width starts at 80 / 3 = 26;
    // 400 / 26 = 15 is over half the rows, so it grows to 52, the height is 400 / 52 + 1 = 8, and
    // the box of 56 starts at row (24 - 8) / 2 = 8 and column (80 - 56) / 2 = 12. A long answer
    // widens the box after the height is set, so the third case stays 4 high.
    const Case cases[] = {
        {std::string(100, 'q'), 0, 20, 30, 10, 25},    // 26 wide, 4 high
        {std::string(400, 'q'), 0, 20, 56, 8, 12},     // 52 wide, 8 high
        {std::string(100, 'q'), 0, 200, 80, 10, 0},    // 76 wide for a long answer
        {"Name:", 0, 5, 0, 0, 0},                      // one line: the prompt line
        {"Name:", 1, 5, 30, 11, 25},                   // not echoed: a pop-up
        {two_lines, 0, 5, 28, 10, 26},                 // 24 wide, 3 high
        {"First line\nlast", 0, 5, 15, 11, 32},        // 11 wide, 2 high
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        scripted::start({});
        answers = {"x"};
        asked_no_echo.clear();
        // The longest answer asked for below is 200, and the prompt writes a terminator after it.
        char answer[201];
        ZRUFprompt(c.text.c_str(), 1, c.noecho, answer, c.length, 0);
        // Stays empty for a question on the prompt line, which sets no options at all; for a
        // pop-up the order is style, columns, start row, start column.
        std::vector<std::string> expected;
        if (c.columns != 0)
            expected = {"ZRFRgpsetio(6, 30, 301)", "ZRFRgpsetio(4, 30, " + std::to_string(c.columns) + ")",
                        "ZRFRgpsetio(1, 30, " + std::to_string(c.start_row) + ")",
                        "ZRFRgpsetio(2, 30, " + std::to_string(c.start_column) + ")"};
        EXPECT_EQ(calls_of("ZRFRgpsetio"), expected);
        ASSERT_EQ(asked_no_echo.size(), 1u);
        EXPECT_EQ(asked_no_echo[0], c.noecho);
        // The screen size is inquired once and kept.
        EXPECT_EQ(calls_of("ZRiqfsio").size(), first ? 2u : 0u);
        first = false;
    }
}

TEST_F(Prompts, AskTakesAnEmptyAnswerUnlessOneIsRequired)
{
    char answer[201];
    // Trailing white space is cut before the answer is judged, so the two blanks count as empty:
    // two refusals, then "kept" on the third try.
    answers = {"", "  ", "kept  "};
    ZRUFask("Table name of %0c:", 1, answer, 1, "orders");
    EXPECT_STREQ(answer, "kept");
    EXPECT_EQ(asked, (std::vector<std::string>(3, "Table name of orders:")));
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_UG0008", "E_UG0008"}));
    // When no answer is required there is a single try, and its empty answer is taken without an
    // error.
    answers = {""};
    asked.clear();
    ZRUFask("Table name:", 0, answer, 0);
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(error_codes_shown().empty());
}

// The result names the choice and not the row: 1 for yes and 2 for no, whichever is listed first.
// Cancelling gives 3 when ending but 2, the same as no, when deleting.
TEST_F(Prompts, ConfirmationsListTheirTwoChoicesInTheKindsOrder)
{
    const std::string yes = "Yes", no = "No";
    const std::string end = ERget(0x10A1001E);
    struct Case {
        int32_t kind;
        Pass pass;           // how the list ends
        int32_t record;      // the row chosen (1-based)
        std::string first;   // the first line's cells
        int32_t result;
    };
    // The pass codes by which the confirmation list is left: 4 takes the current row, 5 gives the
    // list up.
    const Pass select{4}, cancel{5};
    const Case cases[] = {
        {UF_CONFIRM_END, select, 1, yes + "|" + end + " without saving the changes", 1},
        {UF_CONFIRM_END, select, 2, yes + "|" + end + " without saving the changes", 2},
        {UF_CONFIRM_END, cancel, 1, yes + "|" + end + " without saving the changes", 3},
        {UF_CONFIRM_DELETE, select, 1, no + "|Keep the report and go back", 2},
        {UF_CONFIRM_DELETE, select, 2, no + "|Keep the report and go back", 1},
        {UF_CONFIRM_DELETE, cancel, 1, no + "|Keep the report and go back", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.record * 10 + c.pass.code);
        Script script;
        script.passes = {c.pass};
        script.records = {c.record};
        scripted::start(script);
        EXPECT_EQ(ZRUFccConfirmChoice(c.kind, "sales", "report", nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, 0),
                  c.result);
        const std::vector<std::string> cells = calls_of("ZRtcoputio");
        // Two lines of two cells each, the word and its explanation; the assertion guards the
        // indexing below.
        ASSERT_EQ(cells.size(), 4u);
        // Cuts the last argument out of a recorded call: it skips the two characters of the last
        // ", " and drops the closing parenthesis. A cell text containing ", " itself would lose
        // its front part.
        auto cell = [](const std::string &call) { return call.substr(call.rfind(", ") + 2, call.size() - call.rfind(", ") - 3); };
        EXPECT_EQ(cell(cells[0]) + "|" + cell(cells[1]), c.first);
        // The kind's help file gives the list its help item.
        std::size_t items = 0;
        // Activations recorded with null as their first argument are not counted as items.
        for (const std::string &call : calls_of("ZRnmuact"))
            items += call.rfind("ZRnmuact(null", 0) != 0 ? 1 : 0;
        EXPECT_EQ(items, 3u);
    }
    scripted::start({});
    // A kind that is not known reports an error and gives the cancel result without showing a
    // form.
    EXPECT_EQ(ZRUFccConfirmChoice(7, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 3);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FE002F"}));
    EXPECT_TRUE(calls_of("ZRdispfrm").empty());
}

TEST_F(Prompts, ACallersConfirmationUsesItsOwnTextsAndOrder)
{
    Script script;
    script.passes = {{4}};
    script.records = {1};
    scripted::start(script);
    EXPECT_EQ(ZRUFccConfirmChoice(UF_CONFIRM_CALLER, "x", "file", "Files", "files.hlp", "Replace the %0c?",
                                  "%0c IT NOW", "keep it", "Replace", 1),
              1);
    const std::vector<std::string> cells = calls_of("ZRtcoputio");
    ASSERT_EQ(cells.size(), 4u);
    // The second cell of each line holds the explanation, recased for display: "%0c IT NOW" with
    // "Replace" put in becomes "Replace it now", and "keep it" becomes "Keep it".
    EXPECT_NE(cells[1].find("Replace it now"), std::string::npos) << cells[1];
    EXPECT_NE(cells[3].find("Keep it"), std::string::npos) << cells[3];
}

// What a check routine sees of the box prompt's form while it shows, and
// how many answers it refuses before it accepts one.
struct Seen {
    int32_t trims = 0, width = 0, length = 0, columns = 0;
    bool field_scrolls = false, form_scrolls = false;
    std::vector<std::string> answers;
};
Seen seen;
// Set this before each run: it is counted down on every check and goes below zero once an answer
// has been accepted.
int32_t refusals = 0;

int32_t accept_any(char *, int32_t) { return 1; }

// Runs as the record's check routine, which is the moment the box's form exists and can be looked
// at. If the form does not have exactly one field, the measurements stay zero and the test's
// expectations fail.
int32_t look_and_check(char *answer, int32_t)
{
    const FRAME *frame = scripted::added_frame();
    if (frame != nullptr && frame->frfldno == 1) {
        const SIMPLEFLD *field = frame->frfld[0]->fld_var.flregfld;
        seen.trims = frame->frtrimno;
        seen.width = field->fltype.fldataln;
        seen.length = field->fltype.fllength;
        seen.columns = frame->frmaxx;
        seen.field_scrolls = (field->flhdr.fld2flags & FD_FLD2_SCROLLING) != 0;
        seen.form_scrolls = (frame->frmflags & FD_FRM_SCROLLING_ON) != 0;
    }
    seen.answers.emplace_back(answer);
    // With refusals at 1 the first call gives 0 and the second gives 1; later calls keep
    // accepting.
    return refusals-- > 0 ? 0 : 1;
}

TEST_F(Prompts, ABoxPromptIsAFormOfItsLinesAndAnAnswerField)
{
    struct Case {
        int32_t limit;
        int32_t width;
        bool scrolls;
    };
    // The answer may be 20 long. A limit of 12 shows a field 12 wide that scrolls; a limit of 0,
    // or one beyond the length such as 30, shows all 20 without scrolling.
    const Case cases[] = {{12, 12, true}, {0, 20, false}, {30, 20, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        char answer[21] = "";
        UF_BOX_PROMPT record{"Name of the copy\nof the report:", "Name", 5, 3, answer, 20, c.limit, "draft",
                             nullptr, nullptr, nullptr, look_and_check};
        Script script;
        script.passes = {{0, 1, '\r', 0}};
        scripted::start(script);
        field_values = {"final"};
        put_values.clear();
        seen = {};
        refusals = 0;
        EXPECT_EQ(ZRUFbpBoxPrompt(&record), 1);
        EXPECT_STREQ(answer, "final");
        // One trim for each line of the question, which is split at its newline.
        EXPECT_EQ(seen.trims, 2);
        EXPECT_EQ(seen.width, c.width);
        EXPECT_EQ(seen.length, 20 + 2);   // the text and its count
        // The longest line, "Name of the copy", has 16 characters, so the form must be wider than
        // that.
        EXPECT_GE(seen.columns, 17);
        EXPECT_EQ(seen.field_scrolls, c.scrolls);
        EXPECT_EQ(seen.form_scrolls, c.scrolls);
        const std::vector<std::string> shown = calls_of("ZRdispfrm");
        ASSERT_EQ(shown.size(), 1u);
        // The form's name is read from the call, "ZRdispfrm(" being 10 characters long, because
        // only its beginning is fixed; the same name must be the one deleted at the end.
        const std::string name = shown[0].substr(10, shown[0].find(',') - 10);
        EXPECT_EQ(name.rfind("zrpr", 0), 0u) << name;
        EXPECT_EQ(shown[0], "ZRdispfrm(" + name + ", f)");
        // Only the style and the place are set, row 3 and column 5 from the record; unlike the
        // free-text prompt, no width is given.
        EXPECT_EQ(calls_of("ZRFRgpsetio"), (std::vector<std::string>{"ZRFRgpsetio(6, 30, 301)",
                                                                      "ZRFRgpsetio(1, 30, 3)",
                                                                      "ZRFRgpsetio(2, 30, 5)"}));
        EXPECT_EQ(put_values, (std::vector<std::string>{"promptarea=draft"}));
        EXPECT_EQ(calls_of("ZRdelfrm"), (std::vector<std::string>{"ZRdelfrm(" + name + ")"}));
    }
}

TEST_F(Prompts, ABoxPromptsMenuAndChecksDecideTheResult)
{
    char answer[21] = "";
    // Takes the record by value, so a run cannot alter the caller's copy, though all copies write
    // to the same answer buffer. The field values and refusals are not reset here and must be set
    // before a run that needs them.
    auto run = [&](UF_BOX_PROMPT record, std::deque<Pass> passes) {
        Script script;
        script.passes = std::move(passes);
        scripted::start(script);
        seen = {};
        return ZRUFbpBoxPrompt(&record);
    };
    const std::string accept = ERget(0x10A10066), cancel = ERget(0x10A10025), help = ERget(0x10A1002B),
                      second = ERget(0x10A10068);
    // Gives the menu labels in the order they were added: "ZRnmuact(" is 9 characters, and the
    // label ends at the first comma. The pass codes below follow this order: 2 is cancel, 3 is
    // help, 4 is the second accept item.
    auto labels = [] {
        std::vector<std::string> found;
        for (const std::string &call : calls_of("ZRnmuact"))
            found.push_back(call.substr(9, call.find(',') - 9));
        return found;
    };
    UF_BOX_PROMPT plain{"Name:", "", 1, 1, answer, 20, 0, nullptr, nullptr, nullptr, nullptr, look_and_check};
    // A refused answer keeps the box open with it as typed; the next Return
    // takes the one then typed.
    field_values = {"bad", "good"};
    refusals = 1;
    EXPECT_EQ(run(plain, {{0, 1, '\r', 0}, {0, 1, '\r', 0}}), 1);
    EXPECT_EQ(seen.answers, (std::vector<std::string>{"bad", "good"}));
    EXPECT_STREQ(answer, "good");
    EXPECT_TRUE(put_values.empty() || put_values.size() == 1u);
    EXPECT_EQ(labels(), (std::vector<std::string>{accept, cancel}));
    // Return typed on the menu line does not accept; cancel gives 0.
    EXPECT_EQ(run(plain, {{99, 0, '\0', -40}, {99, 1, '\r', 0}, {2}}), 0);
    // Cancelling ends the box without running the check routine.
    EXPECT_TRUE(seen.answers.empty());
    // Help and the second accept item when the record has them.
    UF_BOX_PROMPT full = plain;
    full.help_subject = "Copies";
    full.help_file = "copies.hlp";
    full.second_accept = accept_any;
    // With no ordinary check left, the answer can only be judged by the second item's own routine.
    full.check = nullptr;
    field_values = {"other"};
    EXPECT_EQ(run(full, {{3}, {4}}), 1);
    EXPECT_EQ(labels(), (std::vector<std::string>{accept, cancel, help, second}));
    EXPECT_EQ(calls_of("FEhelp"), (std::vector<std::string>{"FEhelp(copies.hlp, Copies)"}));
    EXPECT_STREQ(answer, "other");
    // The hook is off while help and checks run, and the previous one is back at the end.
    const std::vector<std::string> hooks = calls_of("ZRFRkeystroke");
    ASSERT_FALSE(hooks.empty());
    EXPECT_EQ(hooks.back(), "ZRFRkeystroke(null)");
}

TEST_F(Prompts, LeavingAChangedFormIsAsked)
{
    struct Case {
        // An unchanged form may be left at once, giving 1 with no question; a changed one gives 1
        // or 0 by the answer.
        int32_t changed;
        const char *typed;
        int32_t result;
        std::size_t questions;
    } cases[] = {{0, "", 1, 0}, {1, "yes", 1, 1}, {1, "no", 0, 1}};
    for (const Case &c : cases) {
        Script script;
        script.form_changed = c.changed;
        scripted::start(script);
        asked.clear();
        answers = {c.typed};
        EXPECT_EQ(ZRUFcheckEnd(), c.result) << c.changed << c.typed;
        ASSERT_EQ(asked.size(), c.questions);
        if (c.questions != 0) {
            // The message is asked without arguments, so its text reaches the prompt unaltered.
            EXPECT_EQ(asked[0], ERget(E_FE0008_LEAVE_CHANGED));
        }
    }
}

TEST_F(Prompts, AddingFormsStopsAtTheFirstThatCannotBeAdded)
{
    // The list of names ends at a null pointer, and an empty list counts as success, which is 0.
    const char *none[] = {nullptr};
    EXPECT_EQ(ZRUFaddForms(none), 0);
    const char *names[] = {"nosuchform", "another", nullptr};
    EXPECT_EQ(ZRUFaddForms(names), 1);
    const std::vector<std::string> codes = error_codes_shown();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), "E_FE0051");
    // Other errors may come before it, but this one must appear once: two would mean that the
    // second name was tried as well.
    int32_t missing = 0;
    for (const std::string &code : codes)
        missing += code == "E_FE0051" ? 1 : 0;
    EXPECT_EQ(missing, 1);
}

// Lists the type names put into the list's "type" column, in loading order. The cut counts on the
// whole prefix "ZRtcoputio(type, 32, 0, " and on one closing parenthesis.
std::vector<std::string> types_loaded()
{
    std::vector<std::string> names;
    for (const std::string &call : calls_of("ZRtcoputio"))
        if (call.rfind("ZRtcoputio(type, ", 0) == 0)
            names.push_back(call.substr(std::string("ZRtcoputio(type, 32, 0, ").size(),
                                        call.size() - std::string("ZRtcoputio(type, 32, 0, ").size() - 1));
    return names;
}

TEST_F(Prompts, TheDatatypeListOffersTheTypesAsked)
{
    UF_TYPE_TARGET target{"f", "kind", nullptr};
    EXPECT_EQ(ZRUFhlpType(nullptr, 0, 1, &target), 1);
    // No types asked for means all ten are offered. The vectors are compared in order, so a change
    // in the loading order fails as well.
    EXPECT_EQ(types_loaded(), (std::vector<std::string>{"char", "date", "decimal", "integer", "float", "money",
                                                        "none", "security_label", "smallint", "varchar"}));
    // The hidden columns carry what the choice needs later: the type's code, and whether its
    // length must be asked for.
    EXPECT_EQ(calls_of("ZRthidecol"),
              (std::vector<std::string>{"ZRthidecol(dt_type, i2)", "ZRthidecol(len_req, i1)"}));
    EXPECT_EQ(calls_of("ZRtbinit"), (std::vector<std::string>{"ZRtbinit(types, types, r)"}));
    scripted::start({});
    const int16_t integers[] = {30};
    ZRUFhlpType(integers, 1, 1, &target);
    // One code can stand for several names: 30 offers both integer and smallint.
    EXPECT_EQ(types_loaded(), (std::vector<std::string>{"integer", "smallint"}));
    // Nothing chosen: nothing written.
    EXPECT_TRUE(put_values.empty());
    EXPECT_TRUE(calls_of("ZRstfsio").empty());
}

TEST_F(Prompts, ACancelledLengthKeepsTheListUpAndTheTargetAsItWas)
{
    UF_TYPE_TARGET target{"f", "t", "c"};
    Script script;
    // Select char; cancel its length pop-up; cancel the list.
    script.passes = {{4}, {4}, {5}};
    script.cells = {{"type", {"char    "}}, {"dt_type", {"20"}}, {"len_req", {"1"}}};
    scripted::start(script);
    const int16_t text[] = {20};
    EXPECT_EQ(ZRUFhlpType(text, 1, 1, &target), 1);
    // The list is displayed once, although the length pop-up opens and is cancelled over it; the
    // call still returns 1.
    EXPECT_EQ(calls_of("ZRdispfrm"), (std::vector<std::string>{"ZRdispfrm(types, r)", "ZRdispfrm(length, f)"}));
    // The pop-up's form goes first, then the form of the list beneath it.
    EXPECT_EQ(calls_of("ZRdelfrm"), (std::vector<std::string>{"ZRdelfrm(length)", "ZRdelfrm(types)"}));
    // The list uses this statement on its own table field too, so only calls naming the target's
    // form are ruled out.
    for (const std::string &call : calls_of("ZRtbsetio"))
        EXPECT_EQ(call.find("ZRtbsetio(3, f"), std::string::npos) << call;
    EXPECT_TRUE(calls_of("ZRstfsio").empty());
}

TEST_F(Prompts, PrecisionAndScaleAreCheckedAndTheTypeTextWritten)
{
    UF_TYPE_TARGET target{"f", "t", "c"};
    Script script;
    // Select decimal, then in its pop-up leave a column five times and accept.
    script.passes = {{4}, {2}, {2}, {2}, {2}, {2}, {2}, {3}};
    // The entries of the two columns and of the current column line up by pass in the pop-up. The
    // sixth pass reads an empty precision; the seventh, the accept, has no column to leave and
    // reads 10 and 2.
    script.cells = {{"type", {"decimal"}}, {"dt_type", {"10"}}, {"len_req", {"1"}},
                    {"prec", {"32", "31", "31", "10", "10", "", "10"}},
                    {"scale", {"", "", "31", "0", "11", "", "2"}}};
    script.current_columns = {"prec", "prec", "scale", "scale", "scale", "prec"};
    scripted::start(script);
    const int16_t decimal[] = {10};
    EXPECT_EQ(ZRUFhlpType(decimal, 1, 1, &target), 1);
    // 32 refused; 31 taken; scale 31 of 31 and 0 taken; 11 of 10 refused;
    // an empty precision refused.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FE005B", "E_FE005C", "E_FE005B"}));
    // The cursor moves on only after a value that was taken: precision 31, scale 31 and scale 0.
    // The three refused values do not move it.
    EXPECT_EQ(calls_of("ZRresnext").size(), 3u);
    // Writing the target comes after the rows of the list have been loaded, so it is the last cell
    // put.
    EXPECT_EQ(calls_of("ZRtcoputio").back(), "ZRtcoputio(c, 32, 0, decimal(10,2))");
    // First the column is marked changed, then its form.
    EXPECT_EQ(calls_of("ZRstfsio"), (std::vector<std::string>{"ZRstfsio(5, 20, c, 0, 1)", "ZRstfsio(1, 20, f, 0, 1)"}));
    // Into a simple field.
    script.cells = {{"type", {"integer"}}, {"dt_type", {"30"}}, {"len_req", {"0"}}};
    // The single pass is enough because a length flag of 0 opens no pop-up; the current columns
    // left over from the first part are therefore not reached.
    script.passes = {{4}};
    scripted::start(script);
    put_values.clear();
    // An empty column name counts as none, just like a null one, so the text goes into the field,
    // and the field is marked changed instead of a column.
    UF_TYPE_TARGET field{"f", "kind", ""};
    ZRUFhlpType(nullptr, 0, 1, &field);
    EXPECT_EQ(put_values, (std::vector<std::string>{"kind=integer"}));
    EXPECT_EQ(calls_of("ZRstfsio"), (std::vector<std::string>{"ZRstfsio(2, 20, kind, 0, 1)", "ZRstfsio(1, 20, f, 0, 1)"}));
}

}  // namespace
