// The alternate entry points on the real statements: a wrapper stores the
// result its statement gives, a forwarder moves what its statement moves.
#include "forms_entry_points.h"
#include "portlayer/te.h"
#include "recorded_errors.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

class AlternateEntries : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    }
};

TEST_F(AlternateEntries, TheRunformWrapperStoresWhetherTheDisplayGoesOn)
{
    ZRfrscb->event->timeout = 5;
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    int32_t stored = -1;
    type_event(TE_TIMEOUT);
    EXPECT_FALSE(key_test::ends_input([&] { EXPECT_EQ(ZRXrunform(&stored), 1); }));
    EXPECT_EQ(stored, 1);
    type("\x1bOP");   // the menu key ends a display without a menu
    EXPECT_FALSE(key_test::ends_input([&] { EXPECT_EQ(ZRXrunform(&stored), 0); }));
    EXPECT_EQ(stored, 0);
}

TEST_F(AlternateEntries, TheParameterListForwarderMovesWhatTheStatementMoves)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ASSERT_EQ(ZRfsetio("a"), 1);
    int32_t age = 42;
    char name[11] = "Ann";
    void *put[] = {name, &age};
    EXPECT_EQ(ZRpsf_param("name = %c, age = %i4", put), 1);
    int32_t got_age = 0;
    char got_name[11] = "";
    void *get[] = {&got_age, got_name};
    EXPECT_EQ(ZRprf_param("%i4 = age, %c11 = name", get), 1);
    EXPECT_EQ(got_age, 42);
    EXPECT_STREQ(got_name, "Ann");
}

}  // namespace
