// The tool session's answers: the product server's by default, what the
// test setter sets otherwise; the printer of the last datatype error, on
// standard output.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/child_process.h"
#include "adf_errors.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_names.h"
#include "fe_session.h"

namespace {

TEST(SessionAnswers, DefaultsAndTheSetter)
{
    EXPECT_EQ(ZRUIcase(), 1000);
    EXPECT_EQ(ZRUIdlmcase(), 1000);
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00605");
    EXPECT_EQ(ZRUIdml(), 2);
    ZRUIsetSessionForTest(2000, 4000, "00600123", 3);
    EXPECT_EQ(ZRUIcase(), 2000);
    EXPECT_EQ(ZRUIdlmcase(), 4000);
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    EXPECT_EQ(ZRUIdml(), 3);
    ZRUIsetSessionForTest(1000, 1000, nullptr, 2);
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    ZRUIsetSessionForTest(1000, 1000, "00605", 2);
}

TEST(SessionAnswers, LastErrorIsPrintedOnStandardOutput)
{
    const ChildOutcome outcome = run_in_child([] {
        ADF_CB *cb = FEadfcb();
        afe_error(cb, E_AF600B_NEGATIVE_LENGTH, 0);
        FEafeerr(cb);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_NE(outcome.out.find("E_AF600B"), std::string::npos) << outcome.out;
}

TEST(SessionAnswers, FailedTrimIsPrinted)
{
    const ChildOutcome outcome = run_in_child([] {
        unsigned char bytes[4] = {'a', ' ', ' ', 0};
        DB_DATA_VALUE value{bytes, 4, static_cast<DB_DT_ID>(-99), 0};
        DB_DATA_VALUE result{};
        std::_Exit(ZRftrim(&value, &result) == 1 ? 7 : 0);
    });
    EXPECT_EQ(outcome.exit_status, 7);
    EXPECT_FALSE(outcome.out.empty());
}

}  // namespace
