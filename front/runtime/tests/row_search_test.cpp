// The find command on a table field: a typed text found in any case
// anywhere in a cell, "." for the next match with wrap-around, wildcards
// as a pattern, numbers compared as numbers, and what is reported when
// nothing can be searched or found.
#include <string>
#include <vector>

#include "embed_session.h"
#include "fe_catalog.h"
#include "forms_codes.h"
#include "forms_tables.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

class RowSearch : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        // Messages keep the forms message line; errors are recorded.
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        errors_shown.clear();
        FRAME *frame = formstest::new_form("t", 12, 40);
        formstest::add_table(frame, "tbl", 1, 2, 3, {runtime_test::kName, runtime_test::kAge});
        formstest::add_field(frame, runtime_test::kNote, 8, 2, "Note");
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("t", "update"), 1);
        table_ = ZRtfind(ZRstkfrm, "tbl");
    }

    void TearDown() override
    {
        zrugfrs_setting(nullptr, nullptr);
        FormsRunning::TearDown();
    }

    static void load(const std::vector<std::pair<const char *, int32_t>> &rows)
    {
        ASSERT_EQ(ZRtbinit("t", "tbl", "update"), 1);
        ZRtfill();
        for (auto [name, age] : rows) {
            ASSERT_EQ(ZRtbact("t", "tbl", 1), 1);
            ZRtcoputio("name", nullptr, 0, 32, 0, name);
            ZRtcoputio("age", nullptr, 1, 30, 4, &age);
            ZRTBceColEnd();
        }
    }

    // The find with a typed reply, in a column (null: the current one).
    static int32_t find(const std::string &reply, const char *column = nullptr)
    {
        type(reply + "\r");
        int32_t found = 0;
        EXPECT_FALSE(key_test::ends_input([&] { found = ZRfind_row("t", "tbl", column); })) << reply;
        return found;
    }

    int32_t current_record() const { return table_->tb_descriptor->tfcurrow; }

    TBSTRUCT *table_ = nullptr;
};

const std::vector<std::pair<const char *, int32_t>> kRows = {
    {"Widget", 100}, {"gadget", 50}, {"Wide", 100}, {"bolt", 7}, {"nut", 1000}, {"washer", 100}};

TEST_F(RowSearch, TypedTextIsFoundInAnyCaseAndTheNextSearchWraps)
{
    load(kRows);
    EXPECT_EQ(find("WID"), 3);   // the first match after the current row
    EXPECT_EQ(find("."), 1);     // wraps past the last row
    EXPECT_EQ(find("."), 3);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(RowSearch, WildcardsMatchAsAPatternAndNumbersAsNumbers)
{
    load(kRows);
    EXPECT_EQ(find("*dget"), 2);
    EXPECT_EQ(find("."), 1);
    EXPECT_EQ(find("100", "age"), 3);
    EXPECT_EQ(find("."), 6);
    EXPECT_EQ(find("."), 1);   // 1000 is not 100
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(RowSearch, PaddedTextsStayInsideTheSearchsBuffers)
{
    // With C strings blank-padded the reply, the inquired current column
    // and each cell fill the whole count they are read with.
    load(kRows);
    ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
    EXPECT_EQ(find("WID"), 3);
    EXPECT_EQ(find("."), 1);
    ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(RowSearch, ReturnOnlyLeavesTheWindowAndCursorAlone)
{
    load(kRows);
    const char *target[3] = {"t", "tbl", "name"};
    const int32_t before = table_->tb_descriptor->tfcurrow;
    type("bolt\r");
    int32_t found = 0;
    EXPECT_FALSE(key_test::ends_input([&] { found = ZRFRfind_row(target, nullptr, 1); }));
    EXPECT_EQ(found, 4);
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, before);
    EXPECT_EQ(table_->tb_rows_shown, 3);
    // Moved: row 4 comes into the window and the cursor goes to it.
    EXPECT_EQ(find("bolt"), 4);
    int32_t record = 0;
    ASSERT_EQ(ZRtbsetio(2, "t", "tbl", -2), 1);
    ZRtcogetio(nullptr, 1, 30, 4, &record, "_RECORD");
    EXPECT_EQ(record, 4);
}

TEST_F(RowSearch, ATableWithoutDefinedRowsHasNothingToSearch)
{
    // A fill table's one row is undefined until the user types into it.
    ASSERT_EQ(ZRtbinit("t", "tbl", "fill"), 1);
    EXPECT_EQ(ZRfind_row("t", "tbl", "name"), -1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_WP004E"});
}

TEST_F(RowSearch, WhatCannotBeSearchedOrFoundIsReported)
{
    load(kRows);
    type("zzz\r\r");   // the message waits for Return
    ZRUIfedata()->fd_test_mode = 1;   // keys typed ahead stay for the message
    int32_t found = 0;
    EXPECT_FALSE(key_test::ends_input([&] { found = ZRfind_row("t", "tbl", "name"); }));
    ZRUIfedata()->fd_test_mode = 0;
    EXPECT_EQ(found, -1);
    EXPECT_NE(text().find("No row holds 'zzz'"), std::string::npos) << text();
    const char *note[3] = {"t", "note", "name"};
    EXPECT_EQ(ZRFRfind_row(note, nullptr, 0), -1);
    const char *missing[3] = {"t", "tbl", "nosuch"};
    EXPECT_EQ(ZRFRfind_row(missing, nullptr, 0), -1);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_WP004D", "E_FD2041"}));
}

}  // namespace
