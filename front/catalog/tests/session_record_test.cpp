// The session record: the shared fallback record without a session, a
// record made on first use from the catalogs and kept in the session's
// data slot, one with placeholder facts, and the accessors that read it.
#include <cstring>

#include "catalog/tests/fake_session.h"

namespace {

using SessionRecord = FakeSession;

// Runs the functions that make, keep and read the session's record against a scripted run time.
// fake_embedrt answers the catalog queries from queued results and lists the calls made, so a test
// can tell facts fetched from the catalogs from facts already held. The record lives as long as
// its session; without a session one shared record takes its place.
TEST_F(SessionRecord, WithoutASessionTheSharedZeroRecordIsGivenAndKeepsWhatIsWrittenThere)
{
    UI_DBDATA *record = ZRUIdbdata();
    ASSERT_NE(record, nullptr);
    const UI_DBDATA zero{};
    EXPECT_EQ(std::memcmp(record, &zero, sizeof zero), 0);
    EXPECT_EQ(ZRUIcddCheckDBdata(), nullptr);
    record->ui_name_case = UI_UPPER_CASE;
    EXPECT_EQ(ZRUIdbdata(), record);
    EXPECT_EQ(ZRUIcase(), UI_UPPER_CASE);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    // The shared record outlives this test, so the field goes back to zero for any later test that
    // expects it blank.
    record->ui_name_case = 0;
}

TEST_F(SessionRecord, ARecordMadeOnFirstUseReadsTheCatalogsAndGoesWithTheSession)
{
    fake_embedrt::open_session();
    // The blanks after "Fred" must be gone from the record, while the case is kept; the folded
    // copies stand beside the names as read.
    script_catalogs(product_capabilities(), {"Fred   ", "DBA"});
    UI_DBDATA *record = ZRUIdbdata();
    ASSERT_EQ(ZRUIcddCheckDBdata(), record);
    EXPECT_EQ(statements_sent(),
              (Calls{"ZRwritio(select cap_value, cap_capability from zrdbcapabilities)",
                     "ZRwritio(select user_name, dba_name from zrdbconstants)"}));
    EXPECT_EQ(record->ui_valid, 1);
    EXPECT_STREQ(record->ui_user, "Fred");
    EXPECT_STREQ(record->ui_user_folded, "fred");
    EXPECT_STREQ(record->ui_dba, "DBA");
    EXPECT_STREQ(record->ui_dba_folded, "dba");
    EXPECT_STREQ(record->ui_system_owner, "$tamris");
    EXPECT_EQ(record->ui_is_dba, 0);
    EXPECT_STREQ(record->ui_database, "");
    // A record made on first use says so in its session string.
    EXPECT_EQ(fake_embedrt::script().saved_state,
              "DBA Fred $tamris 1 0 nnnnnynyy2021000 4 00605 00605 00605 00000 1000 0");
    // Emptied so that the check below covers the second ZRUIdbdata call alone.
    fake_embedrt::calls().clear();
    EXPECT_EQ(ZRUIdbdata(), record);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    fake_embedrt::drop_session();
    EXPECT_EQ(ZRUIcddCheckDBdata(), nullptr);
}

TEST_F(SessionRecord, AStoredRecordKeepsItsDatabaseCutAt256Characters)
{
    fake_embedrt::open_session();
    script_catalogs(product_capabilities());
    // Starts at 7 so that the 0 found afterwards must have been written by the call.
    int32_t fallback = 7;
    const std::string database = std::string(300, 'd');
    // 300 letters and three blanks go in, and the first 256 letters stay. The short name further
    // down loses its two blanks and becomes "db".
    ASSERT_EQ(ZRUIssdStoreSessionData((database + "   ").c_str(), 0, 0, &fallback), 0);
    EXPECT_EQ(fallback, 0);
    EXPECT_EQ(std::string(ZRUIdbdata()->ui_database), std::string(256, 'd'));
    // Storing again in the same session replaces the record, so the catalog answers are queued a
    // second time.
    script_catalogs(product_capabilities());
    ASSERT_EQ(ZRUIssdStoreSessionData("db  ", 0, 0, &fallback), 0);
    EXPECT_STREQ(ZRUIdbdata()->ui_database, "db");
    fake_embedrt::drop_session();
    EXPECT_EQ(ZRUIssdStoreSessionData("db", 0, 0, &fallback), 1);
}

TEST_F(SessionRecord, APartialRecordHoldsPlaceholdersAndAsksNothing)
{
    // Refused with 1, because no session is open yet to hold the record.
    EXPECT_EQ(ZRUIpsdPartialSessionData("db"), 1);
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    const UI_DBDATA &record = *ZRUIdbdata();
    for (const char *name : {record.ui_user, record.ui_user_folded, record.ui_dba, record.ui_dba_folded})
        EXPECT_STREQ(name, "dummy");
    EXPECT_STREQ(record.ui_system_owner, "$tamris");
    EXPECT_STREQ(ZRUIisl_TamrisSQLLevel(), "00600");
    EXPECT_STREQ(ZRUIcsl_CommonSQLLevel(), "00600");
    EXPECT_STREQ(ZRUIscl_StdCatLevel(), "00602");
    EXPECT_STREQ(ZRUIiql_TamrisDralLevel(), "00600");
    EXPECT_EQ(ZRUIdcs_sqlLevel(), UI_DML_SQL);
    EXPECT_EQ(ZRUIdcq_dralLevel(), 1);
    EXPECT_EQ(ZRUIdlmcase(), UI_NO_DELIMITED);
    EXPECT_EQ(ZRUIdck_req(), 2);
    EXPECT_EQ(ZRUIdcn_tamris(), 1);
    EXPECT_EQ(record.ui_is_dba, 1);
    EXPECT_EQ(ZRUIdml(), UI_DML_SQL);
    // Reading the placeholders through the accessors must not set off a catalog read either.
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

TEST_F(SessionRecord, EachAccessorReadsItsCapabilityBit)
{
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    const struct {
        uint32_t bit;
        int32_t (*accessor)(void);
    } cases[] = {
        {UI_CAP_DISTRIBUTED, ZRUIdcd_dist}, {UI_CAP_TAMRIS, ZRUIdcn_tamris},
        {UI_CAP_PHYSICAL, ZRUIdct_use_zrtables}, {UI_CAP_RULES, ZRUIdcu_rules},
        {UI_CAP_LOGKEYS, ZRUIdcl_logkeys}, {UI_CAP_UDT, ZRUIdcy_udt},
        {UI_CAP_GROUPS, ZRUIdcg_group}, {UI_CAP_ROLES, ZRUIdco_role},
        {UI_CAP_ESCAPE, ZRUIdce_escape},
    };
    UI_DBDATA &record = *ZRUIdbdata();
    for (const auto &c : cases) {
        // UI_CAP_KNOWN stays set in each round, as it marks the capabilities as already filled in.
        record.ui_capabilities = UI_CAP_KNOWN | c.bit;
        // Nine accessors are asked in each of nine rounds and one of them must give 1, so an
        // accessor that reads its neighbour's bit fails in both rounds.
        for (const auto &other : cases)
            EXPECT_EQ(other.accessor(), other.bit == c.bit ? 1 : 0) << std::hex << c.bit << " " << other.bit;
    }
}

}  // namespace
