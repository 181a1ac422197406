// Starting and ending the forms system: the control blocks and their
// settings, the hooks, the registration with the embedded run time, and
// the statements that refuse to work while the forms system is off.
#include <cstdlib>
#include <cstring>

#include "forms_tables.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::error_number;
using runtime_test::FormsRunning;
using terminal_test::ScopedVariable;

// These tests turn the forms system on with ZRforms and off with ZRendforms, and look at what each
// leaves behind in the control block ZRfrscb, the hook table and the data shared with the embedded
// run time. Environment settings have to be in place before the start that reads them. With the
// system off, statements still have to answer, by a return value, an error number or plain text on
// standard output, which the tests capture.
TEST_F(FormsRunning, StartingTwiceBuildsTheBlocksOnceAndRegistersWithTheRunTime)
{
    ASSERT_EQ(ZRforms(3), 1);
    // The address is kept to tell the blocks apart: a second start must leave the same block, and
    // a start after an end must give another.
    FRS_CB *control = ZRfrscb;
    ASSERT_EQ(ZRforms(3), 1);
    EXPECT_EQ(ZRfrscb, control);
    // Three of the eleven switches are on by default, at places 0, 5 and 10.
    const std::vector<int32_t> switches(control->activation_options->av_switch,
                                        control->activation_options->av_switch + FRS_AV_COUNT);
    EXPECT_EQ(switches, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // The terminal layer adds its key-find switch when it starts.
    EXPECT_EQ(control->global_options->options & ~FRS_GL_KEY_FIND, FRS_GL_EDITOR);
    // The form layer calls back through this table, so each slot has to hold exactly the function
    // expected at its index.
    EXPECT_EQ(fdutprocs[14], reinterpret_cast<FT_PROC>(ZRTBldrLastDsRow));
    EXPECT_EQ(fdutprocs[15], reinterpret_cast<FT_PROC>(ZRTBdsrDSRecords));
    EXPECT_EQ(fdutprocs[3], reinterpret_cast<FT_PROC>(ZRFDerror));
    // The reference is used again after the end, to see the registration withdrawn.
    ZR_LBQ_GDATA &shared = fake_embedrt::shared();
    EXPECT_EQ(shared.gd_forms_active, 1);
    EXPECT_EQ(shared.gd_message, ZRerrdisp);
    EXPECT_EQ(shared.gd_forms_end, ZR_fend);
    EXPECT_NE(fake_embedrt::handler(14), nullptr);
    EXPECT_EQ(ZRFR_maxpid, 8);

    // Ending writes a newline to standard output. The capture checks it and keeps it out of the
    // test's own output.
    testing::internal::CaptureStdout();
    ZRendforms();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
    EXPECT_EQ(shared.gd_forms_active, 0);
    EXPECT_EQ(fake_embedrt::handler(14), nullptr);
    testing::internal::CaptureStdout();
    // The refusal must also hold after an end, not only before the first start.
    EXPECT_EQ(ZRdispfrm("cust", "fill"), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_NOT_STARTED));

    ASSERT_EQ(ZRforms(3), 1);
    EXPECT_NE(ZRfrscb, control);
    EXPECT_EQ(shared.gd_forms_active, 1);
}

TEST_F(FormsRunning, ActivationAndArrowKeySettingsAreReadAtStart)
{
    // The activation value has to be exactly "60"; a trailing blank is enough to have it ignored.
    // The arrow-key setting is ignored in lower case with a second word after it.
    const struct {
        const char *activate;
        const char *forms_set;
        bool all_on;
        bool arrows;
    } cases[] = {
        {nullptr, nullptr, false, false},
        {"60", nullptr, true, false},
        {"60 ", nullptr, false, false},
        {nullptr, "EXIT_FIELD_WITH_ARROW_KEYS", false, true},
        {nullptr, "exit_field_with_arrow_keys other", false, false},
    };
    for (const auto &c : cases) {
        // Both variables live until the end of the pass, so they cover the start and the end of
        // the forms system.
        ScopedVariable activate("ZR_FRS_ACTIVATE", c.activate);
        ScopedVariable forms_set("ZR_FORMS_SET", c.forms_set);
        ASSERT_EQ(ZRforms(3), 1);
        const int32_t *switches = ZRfrscb->activation_options->av_switch;
        int32_t on = 0;
        // The sum counts the switches that are on: 11 when all are, otherwise the 3 defaults.
        for (int32_t word = 0; word < FRS_AV_COUNT; ++word)
            on += switches[word];
        EXPECT_EQ(on, c.all_on ? 11 : 3) << (c.activate ? c.activate : "unset");
        EXPECT_EQ(ZRfrscb->global_options->options & ~FRS_GL_KEY_FIND, c.arrows ? (FRS_GL_EDITOR | FRS_GL_ARROWS_LEAVE) : FRS_GL_EDITOR)
            << (c.forms_set ? c.forms_set : "unset");
        testing::internal::CaptureStdout();
        // Without this end the next ZRforms would keep the existing blocks and not read the new
        // settings.
        ZRendforms();
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(FormsRunning, AnUnknownTerminalStopsTheStart)
{
    // Both variables name an unknown terminal, so neither can supply a usable one.
    ScopedVariable terminal("TERM_TAMRIS", "no-such-terminal");
    ScopedVariable plain("TERM", "no-such-terminal");
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRforms(3), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_NO_TERMINAL));
    // A failed start must not leave the run time believing that forms are active.
    EXPECT_EQ(fake_embedrt::shared().gd_forms_active, 0);
}

TEST_F(FormsRunning, StatementsRefuseWhileTheFormsSystemIsOff)
{
    // The capture has to begin before the table, because the statements run while its initializer
    // is evaluated.
    testing::internal::CaptureStdout();
    const struct {
        const char *what;
        int result;
    } refused[] = {
        {"ZRaddform", ZRaddform(formstest::new_form("cust", 5, 20))},
        {"ZRforminit", ZRforminit("cust")},
        {"ZRdispfrm", ZRdispfrm("cust", "fill")},
    };
    for (const auto &r : refused)
        EXPECT_EQ(r.result, 0) << r.what;
    // The error number is cleared so that the one checked next can only come from ZRendfrm.
    ZRsetferr(0);
    EXPECT_EQ(ZRendfrm(), 0);
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_NOT_STARTED));
    LOCATION somewhere{};
    // This call answers 1 when it refuses, where the statements above answer 0.
    EXPECT_EQ(ZRUFgtfGetForm(&somewhere, "cust"), 1);
    testing::internal::GetCapturedStdout();
    // One code for each refusal: three from the table, then ZRendfrm and ZRUFgtfGetForm.
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>(5, "E_FD1FA5"));

    // The calls from here on do not count as errors while forms are off. Together they write only
    // 24 newlines and the message text, and the error number stays 0.
    ZRsetferr(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRpopfrm("cust"), 0);
    EXPECT_EQ(ZRFRitIsTimeout(), 0);
    ZRclrscr();
    char text[] = "a forms error";
    ZRerrdisp(text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(24, '\n') + "a forms error");
    EXPECT_EQ(ZRFRerr(), 0);
}

TEST(FormsStartDeath, AFailedStartOfTheUtilitiesEndsTheProcess)
{
    // The utilities start once per process: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the changed setting does not reach the other
    // tests. ZRforms has to exit with code 1 itself, since returning from it would fail the test.
    // ZR_INSTALLATION must be set, because its value completes the variable's name.
    EXPECT_EXIT(
        {
            // The installation's character-set setting names a set that
            // does not exist.
            const std::string setting = std::string("ZR_CHARSET") + std::getenv("ZR_INSTALLATION");
            setenv(setting.c_str(), "no-such-set", 1);
            ZRforms(3);
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
