// The tools' routines on a table field kept sorted: where a value belongs
// (at the top, after the last row, between rows, replacing an equal row),
// a record scrolled into view with the cursor on it, and the find command.
// A form "t" with table field "tbl" of three display rows and the column
// name (c10), holding b, d, f, h and j.
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "embed_host_values.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_tools.h"
#include "forms/tests/form_builder.h"
#include "forms_tables.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime/tests/runtime_fixture.h"

namespace {

class SortedRows : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        errors_shown.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        FRAME *frame = formstest::new_form("t", 12, 40);
        formstest::add_table(frame, "tbl", 1, 2, 3, {runtime_test::kName});
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("t", "update"), 1);
        ASSERT_EQ(ZRtbinit("t", "tbl", "update"), 1);
        ZRtfill();
        for (const char *name : {"b", "d", "f", "h", "j"}) {
            ASSERT_EQ(ZRtbact("t", "tbl", 1), 1);
            ZRtcoputio("name", nullptr, 1, ZR_HT_CSTRING, 0, name);
            ZRTBceColEnd();
        }
        table_ = ZRtfind(ZRstkfrm, "tbl");
        ASSERT_NE(table_, nullptr);
    }

    void TearDown() override
    {
        zrugfrs_setting(nullptr, nullptr);
        // The field updates keep the form's window: the next test's form
        // may come at the same address.
        ZRFTrfuoResetFldUpdOpt(ZRFTwffWindowForForm(ZRstkfrm->rf_frame, 0));
        FormsRunning::TearDown();
    }

    // The record and name shown on a display row (from 1), as "2:d".
    static std::string shown_on(int32_t row)
    {
        int32_t record = 0;
        char name[11] = "";
        if (ZRtbsetio(2, "t", "tbl", row) == 0)
            return "none";
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &record, "_RECORD");
        ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof name, name, "name");
        return std::to_string(record) + ":" + name;
    }

    TBSTRUCT *table_ = nullptr;
};

TEST_F(SortedRows, TheInsertionPointIsTheDisplayRowOfTheRowBeforeTheValue)
{
    const struct {
        const char *value;
        const char *there;    // what the row returned shows ("": 0, the top)
    } cases[] = {
        {"a", ""},       // before every row: at the top
        {"e", "2:d"},    // between d and f
        {"d", "1:b"},    // equal rows go after the row before
        {"z", "5:j"},    // after every row: the last live record
    };
    for (const auto &c : cases) {
        const int32_t row = FEtbsins("t", "tbl", c.value, "name", 0);
        if (c.there[0] == '\0') {
            EXPECT_EQ(row, 0) << c.value;
            EXPECT_EQ(shown_on(1), "1:b") << c.value;
        } else {
            ASSERT_GT(row, 0) << c.value;
            EXPECT_EQ(shown_on(row), c.there) << c.value;
        }
    }
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(SortedRows, ReplacingDeletesTheEqualRowFirst)
{
    const int32_t row = FEtbsins("t", "tbl", "f", "name", 1);
    ASSERT_GT(row, 0);
    EXPECT_EQ(shown_on(row), "2:d");
    EXPECT_EQ(table_->tb_dataset->ds_count, 4);
    std::vector<std::string> names;
    ASSERT_EQ(ZRtbact("t", "tbl", 0), 1);
    while (ZRtunload() != 0) {
        char name[11] = "";
        int32_t state = 0;
        ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof name, name, "name");
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &state, "_STATE");
        if (state != FE_ROW_DELETED)
            names.push_back(name);
    }
    ZRtunend();
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "h", "j"}));
}

TEST_F(SortedRows, AScrolledRecordShowsWithRowsBelowItAndHasTheCursor)
{
    EXPECT_EQ(FEtfscrl("t", "tbl", "name", 2), 0);
    // Three rows shown: record 2 on the first, two of the window below it.
    EXPECT_EQ(shown_on(1), "2:d");
    EXPECT_EQ(shown_on(3), "4:h");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 0);
    // Near the end the last record bounds the scroll.
    EXPECT_EQ(FEtfscrl("t", "tbl", "name", 5), 0);
    EXPECT_EQ(shown_on(3), "5:j");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 2);
    EXPECT_EQ(FEtfscrl("t", "tbl", "name", 0), 0);
}

TEST_F(SortedRows, FindMovesTheCursorToAMatchOrReportsNone)
{
    ZRstkfrm->rf_frame->frcurfld = 0;
    type("h\r");
    int32_t found = -1;
    EXPECT_FALSE(key_test::ends_input([&] { found = FEtabfnd("t", "tbl"); })) << text();
    EXPECT_EQ(found, 0);
    EXPECT_EQ(shown_on(table_->tb_descriptor->tfcurrow + 1), "4:h");

    // The message that nothing was found is kept instead of waiting.
    editing_test::messages().clear();
    zrugfrs_setting(editing_test::keep_message, record_error);
    type("nothing\r");
    EXPECT_FALSE(key_test::ends_input([&] { found = FEtabfnd("t", "tbl"); })) << text();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(editing_test::messages(), std::vector<std::string>{"wait: No row holds 'nothing'. Press Return to continue."});
}

}  // namespace
