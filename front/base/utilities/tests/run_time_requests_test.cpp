// What the front end asks of the embedded run time, through the recording
// stand-in: the different-architecture item, and the read-lock statements
// with the table names they accept and refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/fake_embedrt/fake_embedrt.h"
#include "catalog/tests/support/session_for_test.h"
#include "fe_catalog.h"
#include "fe_start.h"
#include "fe_utilities.h"

namespace {

using Calls = std::vector<std::string>;

// The recorded calls and the session outlive a single test, so the recorder is reset on both sides
// of each one. TearDown also sets an SQL session again, because the last test switches to common
// SQL and leaves it so.
class RunTimeRequests : public testing::Test {
protected:
    void SetUp() override { fake_embedrt::reset(); }
    void TearDown() override
    {
        ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_SQL);
        fake_embedrt::reset();
    }
};

TEST_F(RunTimeRequests, DifferentArchitectureIsItemSixty)
{
    for (int different : {0, 1}) {
        // Without this reset the second pass would still hold the first pass's call and the
        // one-element comparison would fail.
        fake_embedrt::reset();
        fake_embedrt::set_answers(different, 0);
        EXPECT_EQ(ZRUGdaDiffArch(), different);
        EXPECT_EQ(fake_embedrt::calls(), Calls{"ZRLQisInqSqlio(item 60, type 30, length 4)"});
    }
}

TEST_F(RunTimeRequests, ReadLocksAreOneImmediateStatement)
{
    // The second answer, 7, is what both read-lock functions must hand back to their caller.
    fake_embedrt::set_answers(0, 7);
    EXPECT_EQ(zruicr1_CatReadOn("t"), 7);
    EXPECT_EQ(fake_embedrt::calls(),
              (Calls{"ZRsqInit(null)", "ZRsqExImmed(set lockmode on t where readlock = nolock)",
                     "ZRsyncup(null, 0)"}));
    // Only the list of calls is emptied; the answer 7 set above is still expected below. Index 1
    // is then the statement, between ZRsqInit and ZRsyncup.
    fake_embedrt::calls().clear();
    EXPECT_EQ(zruicr0_CatReadOff("own.tab"), 7);
    EXPECT_EQ(fake_embedrt::calls().at(1),
              "ZRsqExImmed(set lockmode on own.tab where readlock = shared)");
    fake_embedrt::calls().clear();
    EXPECT_EQ(zruicr1_CatReadOn("\"my tab\""), 7);
    EXPECT_EQ(fake_embedrt::calls().at(1),
              "ZRsqExImmed(set lockmode on \"my tab\" where readlock = nolock)");
}

TEST_F(RunTimeRequests, NothingIsSentForOtherNamesOrACommonSqlServer)
{
    // The name becomes part of the statement's text, so "own.tab" passes but three parts, an
    // unclosed quote, a trailing blank or a leading digit give -1.
    for (const char *table : {"t where 1=1; drop table x", "", "a.b.c", "\"open", "t ", "1t"}) {
        EXPECT_EQ(zruicr1_CatReadOn(table), -1) << table;
        EXPECT_EQ(zruicr0_CatReadOff(table), -1) << table;
    }
    EXPECT_EQ(zruicr1_CatReadOn(nullptr), -1);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, nullptr, UI_DML_COMMON_SQL);
    // Under common SQL even a valid name sends nothing, and the result is 3 instead of the -1 of a
    // refused name.
    EXPECT_EQ(zruicr1_CatReadOn("t"), 3);
    EXPECT_EQ(zruicr0_CatReadOff("t"), 3);
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

}  // namespace
