// The printer of the last datatype error, on standard output.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/child_process.h"
#include "adf_errors.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_names.h"
#include "fe_session.h"

namespace {

// Runs code that prints datatype errors in child processes, whose standard output can be read
// afterwards. The first test sets an error in the front end's control block and has FEafeerr print
// it; the second makes ZRftrim fail on a value of type -99.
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
        // Status 7 stands for a result of exactly 1; any other result ends the child with 0 and
        // fails the test.
        std::_Exit(ZRftrim(&value, &result) == 1 ? 7 : 0);
    });
    EXPECT_EQ(outcome.exit_status, 7);
    EXPECT_FALSE(outcome.out.empty());
}

}  // namespace
