// What the tests of editing in the system editor share: a form "ed" with a
// simple field "note" (c40), a long field "long" (c400 in lines of 40) and
// a table field "lines" of four rows with a column "text" (c20), shown in
// update mode; the test editor of the installation, told what to do
// through its settings; and a temporary directory of the test's own, where
// nothing may stay behind.
#ifndef FRONT_TOOLS_TESTS_EDITING_FIXTURE_H
#define FRONT_TOOLS_TESTS_EDITING_FIXTURE_H

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "embed_host_values.h"
#include "fe_tools.h"
#include "forms_tables.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime/tests/runtime_fixture.h"

namespace editing_test {

namespace fs = std::filesystem;

// The messages shown, each "wait: " or "no wait: " and its text.
inline std::vector<std::string> &messages()
{
    static std::vector<std::string> shown;
    return shown;
}

inline int32_t keep_message(const char *format, int32_t, int32_t wait, ...)
{
    va_list arguments;
    va_start(arguments, wait);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    messages().push_back(std::string(wait != 0 ? "wait: " : "no wait: ") + text);
    return 0;
}

inline const formstest::FieldSpec kNote{"note", DB_CHA_TYPE, 40, "c40", 40};
inline const formstest::FieldSpec kLong{"long", DB_CHA_TYPE, 400, "c400.40", 40};
inline const formstest::FieldSpec kText{"text", DB_CHA_TYPE, 20, "c20", 20};

class Editing : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        errors_shown.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        FRAME *frame = formstest::new_form("ed", 22, 60);
        formstest::add_field(frame, kNote, 10, 2, "Note");
        // Ten lines of forty characters.
        SIMPLEFLD *long_field = formstest::add_field(frame, kLong, 11, 2, "Long")->fld_var.flregfld;
        long_field->flhdr.flmaxy = 10;
        long_field->fltype.flwidth = 400;
        formstest::add_table(frame, "lines", 1, 2, 4, {kText});
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("ed", "update"), 1);
        ASSERT_EQ(ZRtbinit("ed", "lines", "update"), 1);
        ZRtfill();
        ASSERT_EQ(errors_shown, std::vector<std::string>{});
        temporary_ = scratch_.path() / "tmp";
        fs::create_directory(temporary_);
        ::setenv("TMPDIR", temporary_.c_str(), 1);
        ::setenv("EDITOR", (std::string(ZR_BUILD_ROOT) + "/bin/zredit").c_str(), 1);
        ::setenv("ZREDIT_SEEN", seen_file().c_str(), 1);
        ::unsetenv("VISUAL");
    }

    void TearDown() override
    {
        for (const char *name : {"TMPDIR", "EDITOR", "ZREDIT_SEEN", "ZREDIT_ACTION", "ZREDIT_LINES"})
            ::unsetenv(name);
        zrugfrs_setting(nullptr, nullptr);
        FormsRunning::TearDown();
    }

    // Messages are kept instead of shown: one that waits does not wait.
    static void messages_kept()
    {
        messages().clear();
        zrugfrs_setting(keep_message, record_error);
    }

    // The editor's change: "lines" (the file becomes `lines`), "append",
    // "delete", or "" (nothing changes).
    static void editor_does(const char *action, const std::string &lines = "")
    {
        ::setenv("ZREDIT_ACTION", action, 1);
        ::setenv("ZREDIT_LINES", lines.c_str(), 1);
    }

    // Makes a field of the form the current one.
    static void current(const char *name)
    {
        FRAME *frame = ZRstkfrm->rf_frame;
        for (int32_t i = 0; i < frame->frfldno; ++i) {
            FIELD *field = frame->frfld[i];
            const char *field_name = field->fltag == FD_TABLE ? field->fld_var.fltblfld->tfhdr.fldname
                                                              : field->fld_var.flregfld->flhdr.fldname;
            if (std::string(field_name) == name)
                frame->frcurfld = i;
        }
    }

    static void put(const char *field, const std::string &value)
    {
        ASSERT_EQ(ZRputfldio(field, nullptr, 1, ZR_HT_CSTRING, 0, value.c_str()), 1);
    }

    static std::string got(const char *field)
    {
        std::vector<char> value(1024);
        ZRgetfldio(nullptr, 1, ZR_HT_CSTRING, static_cast<int>(value.size()), value.data(), field);
        return value.data();
    }

    static void load(const std::string &text)
    {
        ASSERT_EQ(ZRtbact("ed", "lines", 1), 1);
        ZRtcoputio("text", nullptr, 1, ZR_HT_CSTRING, 0, text.c_str());
        ZRTBceColEnd();
    }

    // The column's text of each row that is not deleted, as "state:text".
    static std::vector<std::string> rows()
    {
        std::vector<std::string> texts;
        if (ZRtbact("ed", "lines", 0) == 0)
            return texts;
        while (ZRtunload() != 0) {
            char text[64] = "";
            int32_t state = 0;
            ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof text - 1, text, "text");
            ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &state, "_STATE");
            if (state != FE_ROW_DELETED)
                texts.push_back(text);
        }
        ZRtunend();
        return texts;
    }

    // What the editor was given, and what is left in the temporary directory.
    std::string seen() const { return fs::exists(seen_file()) ? key_test::contents(seen_file()) : "(not run)"; }
    std::vector<std::string> left_behind() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(temporary_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path seen_file() const { return scratch_.path() / "seen"; }

    key_test::ScratchDirectory scratch_;
    fs::path temporary_;
};

}  // namespace editing_test

#endif
