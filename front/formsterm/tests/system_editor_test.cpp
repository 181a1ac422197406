// The editor command as a person using it sees it: the field's text goes
// to the editor (here a script that records what it was given and writes
// the new text), the field shows what came back, errors show for what does
// not fit or fails, and nothing is left in the temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/tests/recorded_errors.h"
#include "fe_datatypes.h"
#include "fe_fieldedit.h"
#include "forms_fixture.h"
#include "screen_fixture.h"

namespace {

using formstest::add_field;
using formstest::FieldSpec;

enum Field { plain, note, scrolling, lower, mirror, field_count };

// Keeps an environment variable's setting and puts it back.
class Setting {
public:
    explicit Setting(const char *name) : name_(name)
    {
        const char *value = std::getenv(name);
        had_ = value != nullptr;
        value_ = had_ ? value : "";
    }
    Setting(const Setting &) = delete;
    Setting &operator=(const Setting &) = delete;
    ~Setting()
    {
        if (had_)
            ::setenv(name_, value_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char *name_;
    bool had_ = false;
    std::string value_;
};

std::string contents(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SystemEditor : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        form_ = formstest::new_form("edit", 12, 60);
        add_field(form_, {"plain", DB_CHA_TYPE, 20, "c20", 20}, 0, 2);
        FIELD *lines = add_field(form_, {"note", DB_CHA_TYPE, 30, "c30.10", 30}, 2, 2);
        lines->fld_var.flregfld->fltype.fldataln = 10;
        lines->fld_var.flregfld->flhdr.flmaxx = 10;
        lines->fld_var.flregfld->flhdr.flmaxy = 3;
        FIELD *scroll = add_field(form_, {"scrolling", DB_CHA_TYPE, 40, "c10", 10}, 6, 2);
        scroll->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_SCROLLING;
        FIELD *small = add_field(form_, {"lower", DB_CHA_TYPE, 10, "c10", 10}, 7, 2);
        small->fld_var.flregfld->flhdr.fldflags |= FD_FLD_LOWER_CASE;
        FIELD *mirrored = add_field(form_, {"mirror", DB_CHA_TYPE, 10, "c10", 10}, 8, 2);
        mirrored->fld_var.flregfld->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
        ASSERT_TRUE(formstest::complete(form_));
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);

        scratch_ = std::filesystem::temp_directory_path() /
                   ("system_editor_" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(temporary());
        // The editor: records its arguments, the file's mode and text, then
        // writes the text of $EDIT_AFTER into the file and exits with
        // $EDIT_EXIT.
        script_ = scratch_ / "edit";
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$EDIT_RECORD\"\n"
                                  "for f in \"$@\"; do :; done\n"
                                  "stat -c %a \"$f\" >> \"$EDIT_RECORD\"\n"
                                  "cat \"$f\" > \"$EDIT_BEFORE\"\n"
                                  "cat \"$EDIT_AFTER\" > \"$f\"\n"
                                  "exit ${EDIT_EXIT:-0}\n";
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
        ::unsetenv("VISUAL");
        ::setenv("EDITOR", script_.c_str(), 1);
        ::setenv("TMPDIR", temporary().c_str(), 1);
        ::setenv("EDIT_RECORD", (scratch_ / "record").c_str(), 1);
        ::setenv("EDIT_BEFORE", (scratch_ / "before").c_str(), 1);
        ::setenv("EDIT_AFTER", (scratch_ / "after").c_str(), 1);
        ::unsetenv("EDIT_EXIT");
    }

    void TearDown() override
    {
        if ((form_->frmflags & FD_FRM_RANGES) != 0)
            FTrngend(form_);
        rgfptr = nullptr;
        std::filesystem::remove_all(scratch_);
        FormsShown::TearDown();
    }

    std::filesystem::path temporary() const { return scratch_ / "tmp"; }

    TDWINDOW *window_of(int32_t field)
    {
        int32_t fieldno = field;
        TDWINDOW *window = FTgetwin(form_, &fieldno);
        EXPECT_NE(window, nullptr);
        FTfldno = form_->frcurfld = fieldno;
        return window;
    }

    // Runs the editor command on the field, the editor writing `after`;
    // the errors shown.
    std::vector<std::string> edit(int32_t field, const std::string &after, TDWINDOW *window = nullptr)
    {
        std::ofstream(scratch_ / "after") << after;
        if (window == nullptr)
            window = window_of(field);
        const RecordedErrors recorded;
        FTvi(form_, field, window);
        EXPECT_TRUE(std::filesystem::is_empty(temporary())) << "a file is left in the temporary directory";
        return error_codes_shown();
    }

    std::string picture(int32_t field)
    {
        std::string rows;
        for (const std::string &row : screen_test::rows_of(window_of(field)))
            rows += (rows.empty() ? "" : "|") + row;
        return rows;
    }

    std::string record() const { return contents(scratch_ / "record"); }
    std::string before() const { return contents(scratch_ / "before"); }

    FRAME *form_ = nullptr;
    std::filesystem::path scratch_;
    std::filesystem::path script_;

private:
    Setting editor_{"EDITOR"}, visual_{"VISUAL"}, temporary_{"TMPDIR"};
};

TEST_F(SystemEditor, TheFieldShowsWhatTheEditorWroteAndNothingIsLeft)
{
    struct Case {
        const char *name;
        int32_t field;
        const char *shown;    // typed into the window first
        std::string after;    // what the editor writes
        const char *before;   // what the editor was given
        const char *picture;
        std::vector<std::string> errors;
    };
    const std::string wide(600, 'x');
    const Case cases[] = {
        {"one line", plain, "hello", "edited text\n", "hello\n", "edited text         ", {}},
        {"lines fill window lines", note, "", "one\ntwo\nthree\n", "\n\n\n", "one       |two       |three     ", {}},
        {"a long line goes on and the next follows it", note, "", "abcdefghijklm\nxyz\n", "\n\n\n",
         "abcdefghij|klmxyz    |          ", {}},
        {"more lines than the window", note, "", "one\ntwo\nthree\nfour\n", "\n\n\n",
         "one       |two       |three     ", {"E_FT001C"}},
        {"text longer than the window", note, "", "a\nb\n0123456789abcdefghij\n", "\n\n\n",
         "a         |b         |0123456789", {"E_FT001D"}},
        {"lower case, tabs and blanks", lower, "", "AB\tC  \n", "\n", "ab c      ", {}},
        {"right to left in reading order", mirror, "", "xyz\n", "\n", "       zyx", {}},
        {"a line of 600 is cut to 511", plain, "", wide + "\n", "\n", "xxxxxxxxxxxxxxxxxxxx",
         {"E_FT001D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDWINDOW *window = window_of(c.field);
        TDerschars(window);
        if (c.field == mirror)
            TDmove(window, 0, window->columns - 1);
        else
            TDmove(window, 0, 0);
        TDaddstr(window, const_cast<char *>(c.shown));
        EXPECT_EQ(edit(c.field, c.after), c.errors);
        EXPECT_EQ(window->cursor_row, 0);
        EXPECT_EQ(window->cursor_column, c.field == mirror ? window->columns - 1 : 0);
        EXPECT_EQ(before(), c.before);
        EXPECT_EQ(picture(c.field), c.picture);
    }
    // The file is the editor's only argument, private while it runs.
    const std::string recorded = record();
    const std::size_t newline = recorded.find('\n');
    const std::string file = recorded.substr(0, newline);
    EXPECT_EQ(file.rfind(temporary().string() + "/frs", 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - 4), ".edt");
    EXPECT_EQ(recorded.substr(newline + 1), "600\n");
}

// A scroll buffer gets the lines one blank apart, and in query ranges what
// goes past the window becomes the range's tail.
TEST_F(SystemEditor, ScrollBuffersAndQueryRangesTakeWhatGoesPastTheWindow)
{
    EXPECT_EQ(edit(scrolling, "ab\ncd\n\nef\n"), std::vector<std::string>{});
    SCROLLFLD *scroll = ZRFTgssGetScrollStruct(form_->frfld[scrolling]);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(std::string(scroll->left, scroll->right + 1), "ab cd ef" + std::string(32, ' '));
    EXPECT_EQ(picture(scrolling), "ab cd ef  ");

    ASSERT_EQ(FTrnginit(form_), 0);
    RNGFLD *range = FTgetrg(form_, note);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(edit(note, "one\ntwo\nthree\nfour\nfive\n"), std::vector<std::string>{});
    EXPECT_EQ(picture(note), "one       |two       |three     ");
    std::string tail(range->tail_cursor, range->tail_end + 1);
    EXPECT_EQ(tail, "four      five");
    // Edited again, the tail goes to the editor in pieces of the window's
    // width after the window's lines.
    EXPECT_EQ(edit(note, "x\n"), std::vector<std::string>{});
    EXPECT_EQ(before(), "one\ntwo\nthree\nfour\nfive\n");
    EXPECT_EQ(range->tail_cursor, nullptr);

    // A line of 600 fills the window and the tail with its first 511.
    EXPECT_EQ(edit(note, std::string(600, 'q') + "\n"), std::vector<std::string>{"E_FT001D"});
    TDwin_str(window_of(note), range->window_text, 0);
    std::string whole(static_cast<std::size_t>(FTrnglen(range)), '\0');
    EXPECT_EQ(std::string(FTrngcat(range, whole.data())), std::string(511, 'q'));
}

// Failures: the field stays as it was and the file is gone all the same.
TEST_F(SystemEditor, FailuresLeaveTheFieldAsItWas)
{
    TDWINDOW *window = window_of(plain);
    TDmove(window, 0, 0);
    TDaddstr(window, const_cast<char *>("kept"));
    const std::string kept = picture(plain);

    ::setenv("EDIT_EXIT", "1", 1);
    EXPECT_EQ(edit(plain, "changed\n"), std::vector<std::string>{"E_FT001A"});
    EXPECT_EQ(picture(plain), kept);
    ::unsetenv("EDIT_EXIT");

    ::setenv("EDITOR", (scratch_ / "missing").c_str(), 1);
    EXPECT_EQ(edit(plain, "changed\n"), std::vector<std::string>{"E_FT001A"});
    EXPECT_EQ(picture(plain), kept);

    // No shell splits the setting: "a;b" reaches the editor as it stands.
    ::setenv("EDITOR", (script_.string() + " a;b").c_str(), 1);
    EXPECT_EQ(edit(plain, "x\n"), std::vector<std::string>{});
    EXPECT_EQ(record().substr(0, 4), "a;b\n");

    ::setenv("TMPDIR", (scratch_ / "none").c_str(), 1);
    EXPECT_EQ(edit(plain, "changed\n"), std::vector<std::string>{"E_FT0018"});
    EXPECT_EQ(picture(plain), "x                   ");
    ::setenv("TMPDIR", temporary().c_str(), 1);

    TDWINDOW *wide = TDnewwin(1, 600, 0, 0);
    ASSERT_NE(wide, nullptr);
    errors_shown.clear();
    zrugfrs_setting(nullptr, record_error);
    FTvi(form_, plain, wide);
    zrugfrs_setting(nullptr, nullptr);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_FT0017"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("500"), std::string::npos);
    TDdelwin(wide);
}

}  // namespace
