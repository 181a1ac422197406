// The tool session against the recording stand-in of the run time: what
// opening sends and in what order, the WITH clause, a failed connect, the
// hand-over flags and the parent's session string, the autocommit
// question, the reopen with share options, further sessions and the
// hand-over flag for a child.
#include <cstdlib>

#include "base/tests/fresh_process.h"
#include "catalog/tests/fake_session.h"
#include "fe_errors.h"

namespace {

using ToolSession = FakeSession;

// The calls that open, close and change the session, and the statements.
Calls session_calls()
{
    // Calls stay in the order they were made. Kinds not named below are dropped, so a comparison
    // of the whole list can't notice them until they are added here.
    Calls kept;
    for (const std::string &call : fake_embedrt::calls())
        for (const char *kind : {"ZRLQsidSessID(", "ZRsqConnect(", "ZRsqDisconnect", "ZRLQssSetSqlio(item 7",
                                 "ZRLQssSetSqlio(item 11", "ZRxact(", "ZRwritio(", "ZRsqParms(", "ZRsqMods(2)",
                                 "ZRsqUser("})
            if (call.rfind(kind, 0) == 0) {
                kept.push_back(call);
                // Leaves the loop over kinds only, so a call is kept once at most.
                break;
            }
    return kept;
}

// These texts are compared whole with the recorded calls, so the case of the letters counts: the
// switch is sent with "on" here and with "OFF" when it is turned back.
constexpr const char *kCapabilityQuery = "ZRwritio(select cap_value, cap_capability from zrdbcapabilities)";
constexpr const char *kConstantsQuery = "ZRwritio(select user_name, dba_name from zrdbconstants)";
constexpr const char *kAutocommitQuery = "ZRwritio(select dbmsinfo('AUTOCOMMIT_STATE'))";
constexpr const char *kAutocommitOn = "ZRwritio(set AUTOCOMMIT on)";

TEST_F(ToolSession, OpeningReadsTheCatalogsCommitsAndSwitchesAutocommitOn)
{
    // The answers must be queued before opening, in the order the opening asks: first the
    // catalogs, then the dictionary check.
    script_catalogs(product_capabilities());
    script_dictionary_in_place();
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    // The position of ZRxact(3) matters: the catalog reads are ended before autocommit is switched
    // on, and the dictionary check comes after both.
    EXPECT_EQ(session_calls(),
              joined({"ZRLQsidSessID(-2)", "ZRsqConnect(db, -ufred)", "ZRLQssSetSqlio(item 7, 1)", kCapabilityQuery,
                      kConstantsQuery, "ZRxact(3)", kAutocommitOn},
                     dictionary_check_sent()));
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_STREQ(record.ui_database, "db");
    EXPECT_STREQ(record.ui_user, "fred");
    EXPECT_EQ(record.ui_handed_over, 0);
    EXPECT_EQ(record.ui_connect_autocommit, 0);
    EXPECT_EQ(record.ui_in_transaction, 0);
    EXPECT_EQ(ZRUIdml(), UI_DML_SQL);

    // Clearing the record leaves just the calls of the closing below.
    fake_embedrt::calls().clear();
    FEtmz_exit();
    EXPECT_EQ(session_calls(), (Calls{"ZRLQssSetSqlio(item 11, -2)", "ZRLQsidSessID(-2)", "ZRsqDisconnect"}));
    EXPECT_FALSE(fake_embedrt::session_current());
}

// The clause is kept for the process; the test starts with none set.
TEST_F(ToolSession, TheWithClauseDefersTheConnectToItsOptions)
{
    IN_FRESH_PROCESS([] {
        // The setter gives back the clause it replaces, so null shows that none was set. The same
        // rule returns the French clause further down.
        EXPECT_EQ(ZRUIswc_SetWithClause("nlanguage = 'french'"), nullptr);
        script_catalogs(product_capabilities());
        ASSERT_EQ(FEntamris(nullptr, 0, "db", nullptr), 0);
        const Calls calls = session_calls();
        // Without five calls the iterators below would run past the end, so this has to stop the
        // test and not merely report.
        ASSERT_GE(calls.size(), 5u);
        // The options follow the connect they belong to: ZRsqMods(2) announces them, each is sent
        // as a pair, and the pair of nulls ends them. Later calls aren't compared.
        EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5),
                  (Calls{"ZRLQsidSessID(-2)", "ZRsqMods(2)", "ZRsqConnect(db)",
                         "ZRsqParms(0, nlanguage = 'french', null)", "ZRsqParms(2, null, null)"}));
        FEtmz_exit();
        EXPECT_STREQ(ZRUIswc_SetWithClause(""), "nlanguage = 'french'");
        fake_embedrt::calls().clear();
        script_catalogs(product_capabilities());
        script_dictionary_in_place();
        ASSERT_EQ(FEtamris("db", nullptr), 0);
        EXPECT_FALSE(was_called("ZRsqMods(2)")) << "an empty clause is none";
        FEtmz_exit();
    });
}

TEST_F(ToolSession, AFailedConnectSetsProgramquitAndRegistersNoExitHandler)
{
    // The failure is keyed by the call as recorded, arguments included, so a connect with flags
    // would not meet it.
    fake_embedrt::script().failing["ZRsqConnect(db)"] = 38100;
    EXPECT_EQ(FEtamris("db", nullptr), 38100);
    EXPECT_EQ(session_calls(), (Calls{"ZRLQsidSessID(-2)", "ZRsqConnect(db)", "ZRLQssSetSqlio(item 7, 1)"}));
    fake_embedrt::calls().clear();
    // An exit handler would run here and leave calls in the cleared record.
    FEexits(nullptr);
    EXPECT_TRUE(fake_embedrt::calls().empty()) << "no clean-up ran";
}

TEST_F(ToolSession, AFlagBeginningMinusCapitalXHandsTheSessionOver)
{
    const struct {
        // Flags are read up to the first null, so the "-Xlater" behind one in the third case must
        // have no effect. Capital and order count too: "-x" and "X-" hand nothing over.
        const char *flags[5];
        bool handed_over;
    } cases[] = {
        {{"-Xsaved", nullptr}, true},
        {{"-a", "-X", nullptr}, true},
        {{"-a", "-b", "-c", nullptr, "-Xlater"}, false},
        {{"-xsaved", nullptr}, false},
        {{"X-", nullptr}, false},
    };
    for (const auto &c : cases) {
        // The cases share one fixture, so calls and answers left by the previous case have to go.
        fake_embedrt::reset();
        // No parent string: the catalogs are read, then autocommit asked.
        script_catalogs(product_capabilities());
        // Only a hand-over asks for the autocommit state. Queued in the other cases, this row
        // would go to the dictionary check instead.
        if (c.handed_over)
            fake_embedrt::script().results.push_back({{"1"}});
        script_dictionary_in_place();
        const char *const *f = c.flags;
        // All five entries are passed each time; those a case leaves out are null and end the
        // list.
        ASSERT_EQ(FEtamris("db", f[0], f[1], f[2], f[3], f[4], nullptr), 0);
        EXPECT_EQ(ZRUIdbdata()->ui_handed_over, c.handed_over ? 1 : 0) << f[0];
        EXPECT_EQ(was_called(kAutocommitQuery), c.handed_over) << f[0];
        EXPECT_EQ(was_called(kCapabilityQuery), true) << f[0];
        EXPECT_EQ(ZRUIdbdata()->ui_connect_autocommit, c.handed_over ? 1 : 0) << f[0];
        // Autocommit is switched on unless it was on already at a hand-over.
        EXPECT_EQ(was_called(kAutocommitOn), !c.handed_over) << f[0];
        FEtmz_exit();
    }
}

TEST_F(ToolSession, AtMostTwelveFlagsAreRead)
{
    script_catalogs(product_capabilities());
    script_dictionary_in_place();
    // The list has thirteen flags and no closing null, so reading has to stop by count. Had the
    // thirteenth been read, it would have marked the session as handed over.
    ASSERT_EQ(FEtamris("db", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10", "-11", "-12", "-Xlate"), 0);
    EXPECT_TRUE(was_called("ZRsqConnect(db, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12)"));
    EXPECT_EQ(ZRUIdbdata()->ui_handed_over, 0);
    FEtmz_exit();
}

TEST_F(ToolSession, AChildTakesTheParentsFactsAndGivesAutocommitBackAtClose)
{
    // The first three values are the names, the fourth is 0 and the fifth, 1, is the autocommit
    // state. With these facts at hand the child reads no catalog, so only the dictionary check has
    // answers queued.
    fake_embedrt::script().saved_state = "dba fred $tamris 0 1 yynyyynyy2121000 4 00605 00605 00902 00902 1000 0";
    script_dictionary_in_place();
    ASSERT_EQ(FEtamris("db", "-Xsaved", nullptr), 0);
    EXPECT_EQ(session_calls(), joined({"ZRLQsidSessID(-2)", "ZRsqConnect(db, -Xsaved)", "ZRLQssSetSqlio(item 7, 1)",
                                       "ZRxact(3)"},
                                      dictionary_check_sent()));
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_STREQ(record.ui_user, "fred");
    EXPECT_STREQ(record.ui_tamris_level, "00902");
    EXPECT_EQ(record.ui_handed_over, 1);
    EXPECT_EQ(record.ui_connect_autocommit, 1);
    fake_embedrt::calls().clear();
    FEtmz_exit();
    // The parent had autocommit on, so it is set on again before the disconnect.
    EXPECT_EQ(session_calls(), (Calls{"ZRLQssSetSqlio(item 11, -2)", kAutocommitOn, "ZRLQsidSessID(-2)",
                                      "ZRsqDisconnect"}));
}

TEST_F(ToolSession, AParentRecordMadeOnUseMakesTheChildAskForAutocommit)
{
    // The fourth value is 1 here, and the child then asks the server and doesn't rely on the
    // fifth.
    fake_embedrt::script().saved_state = "dba fred $tamris 1 0 yynyyynyy2121000 4 00605 00605 00902 00902 1000 0";
    fake_embedrt::script().results.push_back({{"0"}});
    script_dictionary_in_place();
    ASSERT_EQ(FEtamris("db", "-Xsaved", nullptr), 0);
    // The answer 0 means autocommit was off, so the tool switches it on for its own work and off
    // again at close.
    EXPECT_EQ(statements_sent(), joined({kAutocommitQuery, kAutocommitOn}, dictionary_check_sent()));
    EXPECT_EQ(ZRUIdbdata()->ui_connect_autocommit, 0);
    fake_embedrt::calls().clear();
    FEtmz_exit();
    EXPECT_TRUE(was_called("ZRwritio(set AUTOCOMMIT OFF)")) << "the session goes back as it came";
}

// The option stays set for the process, so it is set in one of its own.
TEST_F(ToolSession, CheckingAutocommitFirstAsksBeforeTheCatalogsAndCarriesTheAnswer)
{
    IN_FRESH_PROCESS([] {
        ZRUIck1stAutoCom();
        // Queued ahead of the catalogs because the question is now sent first.
        fake_embedrt::script().results.push_back({{"1"}});
        script_catalogs(product_capabilities());
        script_dictionary_in_place();
        ASSERT_EQ(FEtamris("db", nullptr), 0);
        // Autocommit is switched on although the answer was already 1: without a hand-over that
        // doesn't spare the statement.
        EXPECT_EQ(statements_sent(),
                  joined({kAutocommitQuery, kCapabilityQuery, kConstantsQuery, kAutocommitOn},
                         dictionary_check_sent()));
        EXPECT_EQ(ZRUIdbdata()->ui_autocommit, 1);
        // The first 25 characters reach through the names, the two digits and four letters. The
        // second digit carries the answer 1 to a child.
        EXPECT_EQ(fake_embedrt::script().saved_state.substr(0, 25), "dba fred $tamris 0 1 nnnn");
        FEtmz_exit();
    });
}

TEST_F(ToolSession, ReopeningDisconnectsThenConnectsWithShareOptions)
{
    script_catalogs(product_capabilities());
    script_dictionary_in_place();
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    fake_embedrt::calls().clear();
    EXPECT_EQ(ZRUIxc1_xConnOn(), 0);
    // The user no longer travels as a "-u" flag but through ZRsqUser, sent before the connect. The
    // share and mode pairs follow it and are ended by nulls.
    EXPECT_EQ(session_calls(),
              (Calls{"ZRsqDisconnect", "ZRsqUser(fred)", "ZRsqMods(2)", "ZRsqConnect(db)",
                     "ZRsqParms(0, share, readers)", "ZRsqParms(1, mode, updating)", "ZRsqParms(2, null, null)"}));

    // The reopened session's record is made on first use; it knows the
    // user but not the database, which stays.
    script_catalogs(product_capabilities());
    fake_embedrt::calls().clear();
    fake_embedrt::script().failing["ZRsqConnect(db)"] = 38100;
    // A failed reopen gives 1 and leaves no session, which is why the next one below starts
    // without a disconnect.
    EXPECT_EQ(ZRUIxc0_xConnOff(), 1);
    EXPECT_TRUE(was_called("ZRsqParms(0, share, all users)"));
    fake_embedrt::calls().clear();
    fake_embedrt::drop_session();
    EXPECT_EQ(ZRUIxc1_xConnOn(), 0);
    EXPECT_EQ(session_calls()[0], "ZRsqUser(fred)") << "no disconnect after a failed reopen, the same user";
    EXPECT_TRUE(was_called("ZRsqConnect(db)"));
    FEtmz_exit();
}

// What has been checked is kept for the process: the test starts with
// nothing checked.
TEST_F(ToolSession, AFurtherSessionIsCheckedOncePerDatabaseClientAndVersion)
{
    IN_FRESH_PROCESS([] {
        fake_embedrt::script().results.push_back({{"0"}});
        script_catalogs(product_capabilities());
        script_dictionary_in_place();
        fake_embedrt::script().items[11] = 5;
        ASSERT_EQ(ZRUISQLconnect("db", 3, "TAMRIS", 2, "-ufred", nullptr), 0);
        // The check makes the session's record from the catalogs first.
        EXPECT_EQ(session_calls(), joined(joined({"ZRLQsidSessID(3)", "ZRsqConnect(db, -ufred)", kAutocommitQuery,
                                                  "ZRxact(3)", kAutocommitOn, kCapabilityQuery, kConstantsQuery},
                                                 dictionary_check_sent()),
                                          {"ZRwritio(set AUTOCOMMIT OFF)"}));
        fake_embedrt::calls().clear();
        // Database, client and version are the same as before, so nothing is asked and no answers
        // are queued; the new session number doesn't matter.
        ASSERT_EQ(ZRUISQLconnect("db", 4, "TAMRIS", 2, nullptr), 0);
        EXPECT_EQ(session_calls(), (Calls{"ZRLQsidSessID(4)", "ZRsqConnect(db)"}));
        fake_embedrt::calls().clear();
        fake_embedrt::script().results.push_back({{"1"}});
        script_catalogs(product_capabilities());
        script_dictionary_in_place();
        ASSERT_EQ(ZRUISQLconnect("db", 5, "TAMRIS", 3, nullptr), 0);
        // Autocommit was already on this time, so it is neither switched on before the check nor
        // off after it.
        EXPECT_EQ(statements_sent(),
                  joined({kAutocommitQuery, kCapabilityQuery, kConstantsQuery}, dictionary_check_sent()))
            << "another version is checked";
    });
}

TEST_F(ToolSession, DictionaryOkSkipsTheCheckOnlyWhenNotEmpty)
{
    IN_FRESH_PROCESS([] {
        for (const char *setting : {"", "1"}) {
            fake_embedrt::reset();
            setenv("ZR_DICTIONARY_OK", setting, 1);
            fake_embedrt::script().results.push_back({{"1"}});
            script_catalogs(product_capabilities());
            script_dictionary_in_place();
            // The setting also serves as the database name. The two passes thus use different
            // databases, and the second can't skip its check merely because the first was done.
            ASSERT_EQ(ZRUISQLconnect(setting, 3, "TAMRIS", 2, nullptr), 0);
            // The autocommit question opens the check, so its absence shows that the check was
            // skipped.
            EXPECT_EQ(was_called(kAutocommitQuery), setting[0] == '\0') << '"' << setting << '"';
        }
        unsetenv("ZR_DICTIONARY_OK");
    });
}

TEST_F(ToolSession, AFailedFurtherConnectGivesItsError)
{
    fake_embedrt::script().failing["ZRsqConnect(db)"] = 38100;
    EXPECT_EQ(ZRUISQLconnect("db", 3, nullptr, 0, nullptr), 38100);
    // Nothing follows the failed connect: no autocommit question and no dictionary check.
    EXPECT_EQ(session_calls(), (Calls{"ZRLQsidSessID(3)", "ZRsqConnect(db)"}));
}

TEST_F(ToolSession, TheHandOverFlagNamesTheSavedAssociation)
{
    // Before a session is opened there is nothing to hand over, and the flag is an empty text, not
    // null.
    EXPECT_STREQ(ZRxflag(), "");
    script_catalogs(product_capabilities());
    script_dictionary_in_place();
    ASSERT_EQ(FEtamris("db", nullptr), 0);
    // The flag begins with "-X", so a tool started with it takes the hand-over path of FEtamris.
    EXPECT_STREQ(ZRxflag(), "-Xsaved1");
    EXPECT_TRUE(was_called("ZRx_flag(db)"));
    FEtmz_exit();
}

}  // namespace
