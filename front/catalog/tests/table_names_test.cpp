// Table names split, checked, resolved and written back, on a session of
// the recording run time whose record has the product's case rules; and the
// repeat queries of the lookups, defined once per session.
#include <cstring>
#include <string>
#include <vector>

#include "catalog/tests/fake_session.h"
#include "fe_tables.h"

namespace {

// Names of the product's server: lower case, delimited names, and the
// levels given.
class TableNames : public FakeSession {
protected:
    void SetUp() override
    {
        FakeSession::SetUp();
        fake_embedrt::open_session();
        // The record has to be made before its fields are set below. If that fails, the assertion
        // ends the set-up and the test body doesn't run.
        ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
        UI_DBDATA &record = *ZRUIdbdata();
        record.ui_delimited_case = UI_LOWER_CASE;
        levels("00605", "00605");
        std::strcpy(record.ui_user, "fred");
        std::strcpy(record.ui_user_folded, "fred");
        std::strcpy(record.ui_dba, "dba");
        std::strcpy(record.ui_dba_folded, "dba");
    }

    // The common level and the catalog level are set separately, so a test can put the session
    // below the newer levels by calling this again after SetUp.
    static void levels(const char *common, const char *catalogs)
    {
        UI_DBDATA &record = *ZRUIdbdata();
        std::strcpy(record.ui_common_level, common);
        std::strcpy(record.ui_catalog_level, catalogs);
    }

    // What resolve_table answers: owner and table, each padded to 32.
    static Row answer(std::string owner, std::string table)
    {
        // resize fills with blanks up to FE_MAXNAME, so "fred" gets 28 of them, and it would cut a
        // longer name.
        owner.resize(FE_MAXNAME, ' ');
        table.resize(FE_MAXNAME, ' ');
        return {owner + table};
    }
};

TEST_F(TableNames, ATextSplitsIntoOwnerAndTable)
{
    const struct {
        const char *text;
        // When set, quotes don't protect a period: "my.table".x is split inside the quotes, into
        // "my and table".x. Without a period inside the quotes both forms give the same parts.
        int32_t catalog_form;
        const char *owner;
        const char *table;
        // This tells whether a separating period was seen, not whether an owner came out: "a."
        // gives table "a" and an empty owner, yet counts as given. A doubled quote doesn't end a
        // delimited owner, so the split comes at the period after the real closing quote.
        int32_t owner_given;
    } cases[] = {
        {"a.b", 0, "a", "b", 1},
        {"b", 0, "", "b", 0},
        {"a.", 0, "", "a", 1},
        {"\"my table\".x", 0, "\"my table\"", "x", 1},
        {"\"my table\".x", 1, "\"my table\"", "x", 1},
        {"\"my.table\".x", 0, "\"my.table\"", "x", 1},
        {"\"my.table\".x", 1, "\"my", "table\".x", 1},
        {"\"a.b\"", 0, "", "\"a.b\"", 0},
        {"o.\"t.u\"", 0, "o", "\"t.u\"", 1},
        {"\"a\"\".b\".c", 0, "\"a\"\".b\"", "c", 1},
        {"a.b.c", 0, "a", "b.c", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The structure takes a writable text, so the literal is copied first.
        char text[FE_WRITTEN_PART_SIZE];
        std::strcpy(text, c.text);
        char owner[FE_WRITTEN_PART_SIZE] = "x";
        char table[FE_WRITTEN_PART_SIZE] = "x";
        FE_RSLV_NAME name{text, owner, table, c.catalog_form, 7, 0, 0, 0};
        FE_decompose(&name);
        EXPECT_STREQ(owner, c.owner);
        EXPECT_STREQ(table, c.table);
        EXPECT_EQ(name.fr_owner_given, c.owner_given);
    }

    // A part longer than any name is kept long enough to be refused.
    const std::string long_text(100, 'a');
    char text[128];
    std::strcpy(text, long_text.c_str());
    char owner[FE_WRITTEN_PART_SIZE];
    char table[FE_WRITTEN_PART_SIZE];
    FE_RSLV_NAME name{text, owner, table, 0, 0, 0, 0, 0};
    FE_decompose(&name);
    // The 100 characters are cut to what the buffer holds. That is still longer than a name may
    // be, so the resolve below refuses it before sending a statement, where a cut to a valid
    // length could have reached some other table.
    EXPECT_EQ(std::strlen(table), static_cast<std::size_t>(FE_WRITTEN_PART_SIZE - 1));
    EXPECT_EQ(FE_fullresolve(&name), 0);
    EXPECT_TRUE(statements_sent().empty());
}

TEST_F(TableNames, OwnerAndTableAreWrittenBackAsTheServerTakesThem)
{
    const struct {
        const char *owner;
        const char *table;
        // The system owner is accepted in any case, but only as an owner: as a table name
        // "$tamris" is refused. A capital letter needs quotes on a lower-case server, and a quote
        // inside a name is doubled. A null or empty owner leaves the table standing alone.
        int32_t written;
        const char *text;
    } cases[] = {
        {"fred", "my table", 1, "fred.\"my table\""},
        {"$tamris", "t", 1, "$tamris.t"},
        {"$TAMRIS", "t", 1, "$TAMRIS.t"},
        {nullptr, "t", 1, "t"},
        {"", "T", 1, "\"T\""},
        {"my owner", "t\"q", 1, "\"my owner\".\"t\"\"q\""},
        {"fred", "$tamris", 0, ""},
        {"fred", "", 0, ""},
        {"a$b", "t", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // Each part can double all its 32 characters and gain two quotes, 66 in all; two parts
        // make 132, and the period and terminator bring it to 134. The "x" shows that a refused
        // name empties the buffer.
        char out[2 * (2 * FE_MAXNAME + 2) + 2] = "x";
        EXPECT_EQ(ZRUIxrt_tbl(c.owner, c.table, out), c.written);
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_EQ(ZRUIxrt_tbl("fred", "t", nullptr), 0);

    // One part: cut to 32 for the call and given back whole; an empty one
    // is a blank.
    char part[41];
    std::memset(part, 'p', 40);
    part[40] = '\0';
    char written[80];
    // The result points just past the text written, here 32 characters on.
    EXPECT_EQ(FE_ur_partial(part, written, 0), written + FE_MAXNAME);
    EXPECT_EQ(std::string(written), std::string(FE_MAXNAME, 'p'));
    // The caller's text has its full length again after the call, so a shortened copy isn't left
    // behind.
    EXPECT_EQ(std::strlen(part), 40u);
    // The inputs are arrays, not literals, because the call may change the text while it works.
    char padded[] = "ab  ";
    // Trailing blanks are dropped before the quotes go on. The comma makes the call run first and
    // then hands the buffer to the comparison.
    EXPECT_STREQ((FE_ur_partial(padded, written, 1), written), "\"ab\"");
    char empty[] = "";
    EXPECT_STREQ((FE_ur_partial(empty, written, 0), written), " ");
}

TEST_F(TableNames, TheSystemOwnerInAnyCaseIsTakenAndTheServerResolves)
{
    fake_embedrt::script().results.push_back({answer("$tamris", "t")});
    char text[] = "$TAMRIS.t";
    char owner[FE_NAME_SIZE], table[FE_NAME_SIZE];
    FE_RSLV_NAME name{text, owner, table, 0, 0, 0, 0, 0};
    EXPECT_EQ(FE_fullresolve(&name), 1);
    EXPECT_STREQ(owner, "$tamris");
    EXPECT_STREQ(table, "t");
    EXPECT_EQ(name.fr_owner_given, 1);
    // Only the case of the owner changed between the text and the answer, and that doesn't count
    // as a difference.
    EXPECT_EQ(name.fr_differs, 0);
    EXPECT_EQ(name.fr_owner_delimited, 0);
    // The owner is sent folded to lower case although the text had capitals.
    EXPECT_TRUE(was_called("ZRputdomio($tamris)"));
    EXPECT_EQ(statements_sent(), (Calls{"ZRwritio(select resolve_table()", "ZRwritio(, )", "ZRwritio())"}));

    // Through a synonym: another owner and table, written back as found.
    fake_embedrt::script().results.push_back({answer("o", "my t")});
    char synonym[] = "s";
    FE_RSLV_NAME reached{synonym, owner, table, 0, 0, 0, 0, 0};
    EXPECT_EQ(FE_fullresolve(&reached), 1);
    EXPECT_STREQ(owner, "o");
    EXPECT_STREQ(table, "my t");
    EXPECT_EQ(reached.fr_differs, 1);
    EXPECT_EQ(reached.fr_table_delimited, 1);
    char back[FE_WRITTEN_PART_SIZE * 2];
    // The name is pointed at a larger buffer because the written form goes there: "s" has room for
    // two bytes, while o."my t" needs nine with its terminator.
    reached.fr_name = back;
    FE_unresolve(&reached);
    EXPECT_STREQ(back, "o.\"my t\"");

    // Not found: flags and buffers empty.
    fake_embedrt::script().results.push_back({});
    // The last three fields start at 1, so the zero sum below shows that a failed resolve clears
    // them.
    FE_RSLV_NAME missing{synonym, owner, table, 0, 0, 1, 1, 1};
    EXPECT_EQ(FE_fullresolve(&missing), 0);
    EXPECT_STREQ(owner, "");
    EXPECT_STREQ(table, "");
    EXPECT_EQ(missing.fr_owner_given + missing.fr_owner_delimited + missing.fr_table_delimited + missing.fr_differs,
              0);

    // An owner that is no name reaches nothing, and nothing is sent.
    fake_embedrt::calls().clear();
    char bad[] = "my owner.t";
    FE_RSLV_NAME refused{bad, owner, table, 0, 0, 0, 0, 0};
    EXPECT_EQ(FE_fullresolve(&refused), 0);
    EXPECT_TRUE(statements_sent().empty());
}

TEST_F(TableNames, BelowTheNewLevelsALookupIsDefinedOnceAndRunByItsIds)
{
    levels("00600", "00602");
    const Row t_of_fred{"t", "fred", "2026_01_05 14:05:09 GMT", "2026_01_05 14:05:09 GMT", "T", "ZR6.0", "U", "D"};
    // The first lookup has to define the query, and the second shows that the definition is used
    // again.
    for (int round = 0; round < 2; ++round) {
        fake_embedrt::script().results.push_back({t_of_fred});
        FE_REL_INFO info{};
        EXPECT_EQ(FErel_ffetch("t", nullptr, &info), 0);
        EXPECT_STREQ(info.ri_owner, "fred");
        EXPECT_EQ(info.ri_type, FE_TABLE);
    }
    Calls repeat;
    for (const std::string &call : fake_embedrt::calls())
        if (call.rfind("ZRexDefine(1", 0) == 0 || call.rfind("ZRexExec", 0) == 0)
            repeat.push_back(call);
    // The first run finds no such query, so it is defined and run again: three calls. The second
    // lookup needs one run, which makes four in all.
    EXPECT_EQ(repeat, (Calls{"ZRexExec(ferel1, 28604, 31731)", "ZRexDefine(1, ferel1, 28604, 31731)",
                             "ZRexExec(ferel1, 28604, 31731)", "ZRexExec(ferel1, 28604, 31731)"}));
    EXPECT_TRUE(was_called("ZRwritio( $3=)"));
    EXPECT_TRUE(was_called("ZRputdomio($tamris)"));

    // A definition that fails finds nothing.
    fake_embedrt::drop_session();
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    fake_embedrt::script().failing["ZRexDefine(0, ferel1, 28604, 31731)"] = -33000;
    FE_REL_INFO info{};
    EXPECT_EQ(FErel_ffetch("t", nullptr, &info), -33000);
}

TEST_F(TableNames, BelowTheNewCommonLevelAUsersTableHidesAnotherOwnersOfTheName)
{
    levels("00600", "00602");
    const auto row = [](const char *name, const char *owner) {
        return Row{name, owner, "2026_01_05 14:05:09 GMT", "2026_01_05 14:05:09 GMT", "T", "ZR6.0", "U"};
    };
    // Rows are in name order, but the owners of one name come either way round: for "t" the dba's
    // row is first, for "v" fred's. The user's table must win in both, while "a", which fred
    // doesn't have, stays listed under its owner.
    fake_embedrt::script().results.push_back({row("a", "dba"), row("t", "dba"), row("t", "fred"), row("u", "fred"),
                                              row("v", "fred"), row("v", "dba")});
    FEREL_CURSOR cursor{};
    ASSERT_EQ(FErel_open(&cursor, "%", nullptr, 0, 0), 0);
    std::vector<std::string> listed;
    FE_REL_INFO info{};
    // The size limit ends the loop if fetching never reports the end.
    while (FErel_fetch(&cursor, &info) == 0 && listed.size() < 10)
        listed.push_back(std::string(info.ri_owner) + "." + info.ri_name);
    EXPECT_EQ(listed, (std::vector<std::string>{"dba.a", "fred.t", "fred.u", "fred.v"}));
    // Fetching again after the end gives the same end code and no row.
    EXPECT_EQ(FErel_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(FErel_close(&cursor), 0);
    EXPECT_FALSE(was_called("ZRbreak()")) << "the loop had ended";
    EXPECT_TRUE(was_called("ZRputdomio(% %)"));
}

}  // namespace
