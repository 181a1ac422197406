// The front end's datatype session: each case starts the facility in a
// fresh process, with the environment settings it names, and looks at the
// block, the reports and the exceptions it gives; the application's
// decimal character and the "_bintim" routine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <portlayer/ex.h>
#include <portlayer/me.h>
#include <portlayer/tm.h>

#include "adf_errors.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "base/tests/fresh_process.h"
#include "base/tests/internal_failures.h"

namespace {

// Builds the ADF_CB block through FEadfcb under chosen settings, forced memory failures and
// misbehaving hooks, and checks what comes out. The first FEadfcb call of a process builds the
// block and later ones hand it back, so the settings and the hook must be in place before it, and
// most cases run in a process of their own. Reports reach the hook given to zrugfrs_setting,
// normally record_error, which collects them here for codes_shown; exceptions are noted in raised
// by the handlers passed to EXguard. The last two tests call their routines directly in the test's
// own process and undo what they set.
std::vector<std::string> errors_shown;

int32_t record_error(const char *, const char *text)
{
    // The text is copied, so the list does not depend on the caller's buffer after the hook
    // returns.
    errors_shown.emplace_back(text);
    return 0;
}

// Joins the codes of all reports with blanks, taking the eight characters after the last "(" that
// opens a code, as in E_UG0020. A text without a code is kept whole so that it shows up in a
// failed comparison, and no reports give "", which matches the cases that expect none.
std::string codes_shown()
{
    std::string codes;
    for (const std::string &text : errors_shown) {
        const std::size_t open = text.rfind("(E_");
        codes += (codes.empty() ? "" : " ") + (open == std::string::npos ? text : text.substr(open + 1, 8));
    }
    return codes;
}

const char *const kSettingNames[] = {"ZR_DATE_FORMAT", "ZR_MONEY_FORMAT", "ZR_MONEY_PREC",
                                     "ZR_DECIMAL",     "ZR_NULL_STRING",  "ZR_APP_DECIMAL"};

// Removes whatever the environment of the test run holds, so that a case sees only the settings it
// makes itself.
void clear_settings()
{
    for (const char *name : kSettingNames)
        unsetenv(name);
}

// One environment setting with the report it should cause and a check of the resulting block. The
// check runs in the child process, where the block was built.
struct SettingCase {
    const char *name;
    const char *value;
    const char *report;                          // the code reported, "" for none
    std::function<void(const ADF_CB &)> check;
};

TEST(DatatypeSession, EnvironmentSettingsAreAppliedOrReported)
{
    const SettingCase cases[] = {
        {"ZR_DATE_FORMAT", "ISO", "", [](const ADF_CB &cb) {
             // Names are matched without regard to case, but not loosely: "mdy " with its trailing
             // blank is reported and leaves format 0.
             EXPECT_EQ(cb.adf_dfmt, DB_ISO_DFMT);
             EXPECT_STREQ(std::getenv("ZR_DATE_FORMAT"), "ISO");   // folded in a copy
         }},
        {"ZR_DATE_FORMAT", "multinational4", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 8); }},
        {"ZR_DATE_FORMAT", "Sweden", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 2); }},
        {"ZR_DATE_FORMAT", "dmy", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 7); }},
        {"ZR_DATE_FORMAT", "mdy ", "E_UG0020", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 0); }},
        {"ZR_DATE_FORMAT", "multinational44", "E_UG0020", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 0); }},
        {"ZR_DATE_FORMAT", "", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_dfmt, 0); }},
        {"ZR_MONEY_FORMAT", "T:abc", "", [](const ADF_CB &cb) {
             // The letter before the colon, in either case, picks the location, t giving 1 and l
             // giving 0, and the rest is the sign. The sign may be empty, as in "l:".
             EXPECT_STREQ(cb.adf_mfmt_sign, "abc");
             EXPECT_EQ(cb.adf_mfmt_locat, 1);
         }},
        {"ZR_MONEY_FORMAT", "l:EUR", "", [](const ADF_CB &cb) {
             EXPECT_STREQ(cb.adf_mfmt_sign, "EUR");
             EXPECT_EQ(cb.adf_mfmt_locat, 0);
         }},
        {"ZR_MONEY_FORMAT", "l:", "", [](const ADF_CB &cb) { EXPECT_STREQ(cb.adf_mfmt_sign, ""); }},
        {"ZR_MONEY_FORMAT", "t:abcd", "", [](const ADF_CB &cb) { EXPECT_STREQ(cb.adf_mfmt_sign, "abcd"); }},
        {"ZR_MONEY_FORMAT", "l:$$$$$", "E_UG0021", [](const ADF_CB &cb) {
             // Four characters are accepted as a sign and these five are not; a refused setting
             // leaves the default sign and location.
             EXPECT_STREQ(cb.adf_mfmt_sign, "$");
             EXPECT_EQ(cb.adf_mfmt_locat, 0);
         }},
        {"ZR_MONEY_FORMAT", "x:abc", "E_UG0021", [](const ADF_CB &cb) { EXPECT_STREQ(cb.adf_mfmt_sign, "$"); }},
        {"ZR_MONEY_FORMAT", "t", "E_UG0021", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_locat, 0); }},
        {"ZR_MONEY_PREC", "0", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 0); }},
        {"ZR_MONEY_PREC", "1", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 1); }},
        {"ZR_MONEY_PREC", "2", "", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 2); }},
        {"ZR_MONEY_PREC", "2x", "E_UG0022", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 2); }},
        {"ZR_MONEY_PREC", "3", "E_UG0022", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 2); }},
        {"ZR_MONEY_PREC", "10", "E_UG0022", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_mfmt_prec, 2); }},
        {"ZR_DECIMAL", ",", "", [](const ADF_CB &cb) {
             EXPECT_EQ(cb.adf_decimal_char, ',');
             // A separate flag records that the character was set explicitly, which the character
             // alone could not tell when it equals the default.
             EXPECT_NE(cb.adf_decimal_given, 0);
         }},
        {"ZR_DECIMAL", ",,", "E_UG0023", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_decimal_char, '.'); }},
        {"ZR_DECIMAL", ";", "E_UG0023", [](const ADF_CB &cb) { EXPECT_EQ(cb.adf_decimal_char, '.'); }},
        {"ZR_NULL_STRING", "n/a", "", [](const ADF_CB &cb) {
             EXPECT_EQ(cb.adf_nullstr_len, 3);
             EXPECT_STREQ(cb.adf_nullstr, "n/a");
             // The block holds its own copy, not a pointer into the environment, so a later change
             // of the variable cannot alter it.
             EXPECT_NE(cb.adf_nullstr, std::getenv("ZR_NULL_STRING"));
         }},
    };
    for (const SettingCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=\"" << c.value << '"');
        IN_FRESH_PROCESS([&c] {
            clear_settings();
            setenv(c.name, c.value, 1);
            // Must come before FEadfcb, because bad settings are reported while the block is being
            // built.
            zrugfrs_setting(nullptr, record_error);
            const ADF_CB *cb = FEadfcb();
            ASSERT_NE(cb, nullptr);
            EXPECT_EQ(codes_shown(), c.report);
            if (*c.report != '\0') {
                // The report quotes the refused value exactly as given, for instance 'mdy ' with
                // its blank.
                EXPECT_NE(errors_shown[0].find(std::string("'") + c.value + "'"), std::string::npos)
                    << errors_shown[0];
            }
            c.check(*cb);
        });
    }
}

TEST(DatatypeSession, TheBlockIsStartedAndFilledForTheFrontEnd)
{
    IN_FRESH_PROCESS([] {
        clear_settings();
        ADF_CB *cb = FEadfcb();
        ASSERT_NE(cb, nullptr);
        ASSERT_NE(cb->adf_srv_cb, nullptr);
        // The global pointer and the block must refer to the same server block.
        EXPECT_EQ(Adf_globs, cb->adf_srv_cb);
        EXPECT_EQ(cb->adf_srv_cb->adf_started, 1);
        EXPECT_EQ(cb->adf_qlang, DB_DRAL);
        EXPECT_EQ(cb->adf_slang, zruglcd_langcode());
        EXPECT_EQ(cb->adf_errcb.ad_ebuflen, FE_MESSAGE_BUFFER_SIZE);
        EXPECT_NE(cb->adf_errcb.ad_errmsgp, nullptr);
        EXPECT_STREQ(cb->adf_mfmt_sign, "$");
        EXPECT_EQ(cb->adf_mfmt_prec, 2);
        EXPECT_EQ(cb->adf_exmathopt, ADX_ERR_MATHEX);
        EXPECT_EQ(cb->adf_maxstring, 4096);
        EXPECT_EQ(cb->adf_strtrunc_opt, 1);
        EXPECT_EQ(cb->adf_decimal_char, '.');
        EXPECT_EQ(cb->adf_i4_width, 13);   // output settings from the facility's defaults
        EXPECT_EQ(cb->adf_f8_style, 'n');
        EXPECT_EQ(cb->adf_nullstr_len, 0);
        ASSERT_NE(cb->adf_nullstr, nullptr);
        EXPECT_STREQ(cb->adf_nullstr, "");
        EXPECT_NE(cb->adf_tzcb, nullptr);
        EXPECT_EQ(cb->adf_year_cutoff, TM_NO_CUTOFF);

        // The one request: "_bintim", lower-cased by the start-up.
        const ADF_GLOBS &server = *cb->adf_srv_cb;
        // An assertion rather than an expectation, since the lines below read the first entry of
        // the list.
        ASSERT_EQ(server.adf_nreqs, 1);
        ASSERT_NE(server.adf_srv_funcs[0].adf_request, nullptr);
        EXPECT_STREQ(server.adf_srv_funcs[0].adf_request->dbi_reqname, "_bintim");
        EXPECT_EQ(server.adf_srv_funcs[0].adf_request->dbi_func, ZRUGnfNowFunc);
        EXPECT_EQ(server.adf_srv_funcs[0].adf_bit, 1);

        // A second call reads nothing again.
        setenv("ZR_DATE_FORMAT", "nonsense", 1);
        // The hook is in place by now, so reading "nonsense" would leave a report; the same
        // pointer and an empty list show that the block was not built again.
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(FEadfcb(), cb);
        EXPECT_TRUE(errors_shown.empty());
    });
}

TEST(DatatypeSession, ANoServerBlockFailureRaisesAgainOnEveryCall)
{
    IN_FRESH_PROCESS([] {
        clear_settings();
        raised.clear();
        // A non-null start value, so that the null checked below must have come from FEadfcb
        // itself.
        ADF_CB *first = reinterpret_cast<ADF_CB *>(1);
        ADF_CB *second = reinterpret_cast<ADF_CB *>(1);
        // The handler continues after each exception, so both calls return and EXguard gives 0.
        EXPECT_EQ(EXguard(note_and_continue, [&] {
                      MEfailRequestForTest(1);   // the server block
                      first = FEadfcb();
                      second = FEadfcb();
                  }),
                  0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        // One entry for each call: the failure is raised anew the second time rather than answered
        // with a silent null.
        EXPECT_EQ(raised, (std::vector<std::string>{"FEadfcb(alloc)", "FEadfcb(alloc)"}));
    });
}

TEST(DatatypeSessionDeathTest, NoMemoryForTheRequestListIsFatal)
{
    // This style runs the test binary anew for the child, so the child does not inherit a block
    // already built in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zrugfrs_setting(nullptr, [](const char *, const char *text) -> int32_t {
                // The death test matches its pattern against standard error, so the hook has to
                // print the report there.
                std::fprintf(stderr, "%s\n", text);
                return 0;
            });
            MEfailRequestForTest(2);   // the server block comes first
            FEadfcb();
        },
        testing::ExitedWithCode(255), "'FEadfcb'.*E_UG0009");
}

TEST(DatatypeSession, ANoNullStringCopyRaisesButTheBlockStaysBuilt)
{
    IN_FRESH_PROCESS([] {
        clear_settings();
        setenv("ZR_NULL_STRING", "n/a", 1);
        raised.clear();
        ADF_CB *cb = nullptr;
        EXPECT_EQ(EXguard(note_and_continue, [&] {
                      // The failure is aimed at the third request, so the block and its request
                      // list already exist when the copy of "n/a" fails.
                      MEfailRequestForTest(3);   // server block, request list, then the copy
                      cb = FEadfcb();
                  }),
                  0);
        MEfailRequestForTest(0);
        EXPECT_EQ(raised, std::vector<std::string>{"FEadfcb(alloc2)"});
        ASSERT_NE(cb, nullptr);
        // The copy failed, so the null string counts as empty although the setting asked for
        // "n/a".
        EXPECT_EQ(cb->adf_nullstr_len, 0);
        // The half-failed start still counts as done: the next call returns the same block.
        EXPECT_EQ(FEadfcb(), cb);
    });
}

TEST(DatatypeSession, AHookReachedWhileBuildingGetsTheBlock)
{
    IN_FRESH_PROCESS([] {
        clear_settings();
        // No such date format exists, so building the block is sure to call the hook.
        setenv("ZR_DATE_FORMAT", "never", 1);
        setenv("ZR_DECIMAL", ",", 1);
        // The hook must be a plain function pointer, so its lambda cannot capture; a static
        // variable can be reached without capturing.
        static ADF_CB *seen = nullptr;
        zrugfrs_setting(nullptr, [](const char *, const char *) -> int32_t {
            // Calls FEadfcb while the outer call is still building. It must get the block in
            // progress; starting over would report the same setting again and recurse without end.
            seen = FEadfcb();
            return 0;
        });
        ADF_CB *cb = FEadfcb();
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(seen, cb);
        EXPECT_EQ(cb->adf_decimal_char, ',');   // the settings after the report still apply
    });
}

TEST(DatatypeSession, AReportThatRaisesLeavesTheBlockBuilt)
{
    IN_FRESH_PROCESS([] {
        clear_settings();
        setenv("ZR_DATE_FORMAT", "never", 1);
        setenv("ZR_DECIMAL", ",", 1);
        zrugfrs_setting(nullptr, [](const char *, const char *) -> int32_t {
            // Leaves the hook by an exception in the middle of the build; the argument is the name
            // that the handler notes in raised.
            EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>("hook"));
            return 0;
        });
        raised.clear();
        ADF_CB *cb = nullptr;
        // The handler unwinds past FEadfcb, so the assignment to cb never happens.
        EXPECT_EQ(EXguard(note_and_unwind, [&] { cb = FEadfcb(); }), EXFEBUG);
        EXPECT_EQ(cb, nullptr);   // the call never came back
        EXPECT_EQ(raised, std::vector<std::string>{"hook"});
        zrugfrs_setting(nullptr, record_error);
        cb = FEadfcb();
        ASSERT_NE(cb, nullptr);
        // ZR_DATE_FORMAT still holds the bad value, so the lack of a report shows that the second
        // call took the block as it was.
        EXPECT_TRUE(errors_shown.empty());
        EXPECT_EQ(cb->adf_decimal_char, '.');   // the settings after the report were not reached
    });
}

TEST(DatatypeSession, TheTimeRoutineWritesTheClockSeconds)
{
    // The 999 milliseconds must be dropped, not rounded up into the next second.
    const SYSTIME fixed{987654321, 999};
    TMsetClockForTest(&fixed);
    int32_t seconds = 0;
    DB_DATA_VALUE result{&seconds, 4, DB_INT_TYPE, 0};
    int32_t error = -1;
    EXPECT_EQ(ZRUGnfNowFunc(nullptr, nullptr, &result, &error), E_DB_OK);
    EXPECT_EQ(seconds, 987654321);

    int16_t small = 0;
    DB_DATA_VALUE too_small{&small, 2, DB_INT_TYPE, 0};
    // A two-byte integer cannot hold the seconds, so the routine refuses it, gives the code
    // through its last argument and leaves the target untouched.
    EXPECT_EQ(ZRUGnfNowFunc(nullptr, nullptr, &too_small, &error), E_DB_ERROR);
    EXPECT_EQ(error, E_AD9999_INTERNAL_ERROR);
    EXPECT_EQ(small, 0);
    // This test shares its process with others, so the fixed clock must not outlive it.
    TMsetClockForTest(nullptr);
}

TEST(DatatypeSession, TheApplicationsDecimalCharacter)
{
    // Unset and empty both keep the block's character with status 0. More than one character is
    // refused even when the first would do: ",." gives 5, keeps '.' and hands back ',' as the bad
    // character.
    const struct {
        const char *value;   // null: unset
        int32_t status;
        int32_t decimal;
        char bad;
    } cases[] = {
        {nullptr, 0, '.', '?'}, {"", 0, '.', '?'},  {",", 0, ',', '?'},
        {".", 0, '.', '?'},     {";", 5, '.', ';'}, {",.", 5, '.', ','},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        if (c.value != nullptr)
            setenv("ZR_APP_DECIMAL", c.value, 1);
        else
            unsetenv("ZR_APP_DECIMAL");
        ADF_CB cb{};
        cb.adf_decimal_char = '.';
        // The '?' must survive every accepted case, since the character is written only on a
        // refusal.
        char bad = '?';
        EXPECT_EQ(ZRUGlocal_decimal(&cb, &bad), c.status);
        EXPECT_EQ(cb.adf_decimal_char, c.decimal);
        EXPECT_EQ(bad, c.bad);
    }
    // The variable was set in the test's own process, so it is removed for the tests that follow.
    unsetenv("ZR_APP_DECIMAL");
}

}  // namespace
