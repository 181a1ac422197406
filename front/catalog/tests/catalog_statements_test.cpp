// The catalog statement builders and cursors against the recording
// stand-in of the run time: the texts they prepare, the names they take
// and refuse (refused ones send nothing), UPDATE's kept descriptor area,
// the cursors' states before they open, and the outcome queries.
#include "base/tests/fresh_process.h"
#include "catalog/tests/fake_session.h"
#include "catalog/tests/support/session_for_test.h"
#include "eqsqlda.h"

namespace {

class CatalogStatements : public FakeSession {
protected:
    void SetUp() override
    {
        FakeSession::SetUp();
        fake_embedrt::open_session();
        ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
        ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_SQL);
        fake_embedrt::calls().clear();
    }

    // The tests check the addresses and the number of these values, not their contents, so zeroed
    // ones will do. The largest accepted count used here is 25.
    DB_DATA_VALUE values_[30] = {};
};

TEST_F(CatalogStatements, InsertPreparesItsTextAndExecutesWithTheValues)
{
    // Names are rebuilt rather than copied: blanks and tabs around them go, and the list is joined
    // again with ", ", so "a,b ,\tc" becomes "a, b, c". Delimited names are lowered too, because
    // the fixture sets lower case for them, and a doubled quote inside one stays doubled.
    const struct {
        const char *table;
        const char *columns;
        int32_t count;
        const char *prepared;
    } cases[] = {
        {"t", "a, b", 2, "INSERT INTO t (a, b) VALUES (?, ?)"},
        {"t", "a", 1, "INSERT INTO t (a) VALUES (?)"},
        {" own.t ", "a,b ,\tc", 3, "INSERT INTO own.t (a, b, c) VALUES (?, ?, ?)"},
        {"\"My Table\"", "\"Col\", x", 2, "INSERT INTO \"my table\" (\"col\", x) VALUES (?, ?)"},
        {"t", "t.a, \"a\"\"b\"", 2, "INSERT INTO t (t.a, \"a\"\"b\") VALUES (?, ?)"},
    };
    for (const auto &c : cases) {
        fake_embedrt::calls().clear();
        EXPECT_EQ(ZRUIinsert(c.table, c.columns, values_, c.count), 0) << c.table;
        // The whole sequence is compared, order included. Preparing and executing each start with
        // their own ZRsqInit and end by reading item 2, the item FEinqerr reports as the error, so
        // a failed prepare can be noticed before the execute.
        EXPECT_EQ(fake_embedrt::calls(),
                  (Calls{"ZRsqInit(null)", std::string("ZRsqPrepare(uiup_s1, ") + c.prepared + ")",
                         "ZRLQisInqSqlio(item 2, type 30, length 4)", "ZRsqInit(null)", "ZRsqExStmt(uiup_s1, 0)",
                         "ZRsqDaIn(" + std::to_string(c.count) + " of " + std::to_string(c.count) + ")",
                         "ZRsyncup(null, 0)", "ZRLQisInqSqlio(item 2, type 30, length 4)"}));
        const auto &area = fake_embedrt::last_input_area();
        ASSERT_EQ(area.entries.size(), static_cast<std::size_t>(c.count));
        // Each entry points at the caller's own DB_DATA_VALUE and not at a copy, so the values
        // must stay in place until the statement has run. There is no separate null indicator.
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(area.entries[i].sqltype, 44);
            EXPECT_EQ(area.entries[i].sqllen, static_cast<short>(sizeof(DB_DATA_VALUE)));
            EXPECT_EQ(area.entries[i].sqldata, reinterpret_cast<char *>(&values_[i]));
            EXPECT_EQ(area.entries[i].sqlind, nullptr);
        }
    }
}

TEST_F(CatalogStatements, TextsThatAreNotNamesAreRefusedAndNothingIsSent)
{
    // One qualifier is allowed, so "own.t" passes in the INSERT test while "a.b.c" fails here. A
    // reserved word, an unclosed quote, a trailing comma and a null pointer all end in the same
    // error code.
    const struct {
        const char *table;
        const char *columns;
    } cases[] = {
        {"t; drop table x", "a"},  {"t", "a, (select 1)"}, {"t", ""},        {"", "a"},
        {nullptr, "a"},            {"t", nullptr},         {"t", "a,"},      {"t", "a b"},
        {"a.b.c", "a"},            {"t", "select"},        {"t", "\"open"},  {"t--", "a"},
        {"t", "a, b)"},            {"t where 1=1", "a"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZRUIinsert(c.table, c.columns, values_, 1), E_UI0041_BAD_NAME);
        DB_DATA_VALUE *targets[] = {&values_[0]};
        EXPECT_EQ(ZRUIrao_relOpen(c.table, c.columns, targets, "", "", 1, 0), E_UI0041_BAD_NAME);
        void *buffers[] = {nullptr};
        EXPECT_EQ(ZRUIcao_catOpen(c.table, c.columns, buffers, nullptr, nullptr), E_UI0041_BAD_NAME);
        // The record is not emptied between cases, so one call sent by an earlier case would fail
        // the later ones as well. The message replaces a null table name, which cannot be streamed
        // as text.
        EXPECT_TRUE(fake_embedrt::calls().empty()) << (c.table != nullptr ? c.table : "null");
    }
    for (const char *table : {"t; drop table x", "", "a.b.c"}) {
        EXPECT_EQ(ZRUIupdate(table, "a = ?", values_, nullptr, 1), E_UI0041_BAD_NAME) << table;
        EXPECT_TRUE(fake_embedrt::calls().empty()) << table;
    }
    // Each assignment has to be a plain column name, "=" and a "?" marker, separated by commas. A
    // literal value is refused, and so is a qualified column, although INSERT takes "t.a" in its
    // column list.
    for (const char *assignments : {"a = 1", "a = ?; drop table x", "a", "a = ? b = ?", "a.b = ?", ""}) {
        EXPECT_EQ(ZRUIupdate("t", assignments, values_, nullptr, 1), E_UI0041_BAD_NAME) << assignments;
        EXPECT_TRUE(fake_embedrt::calls().empty()) << assignments;
    }
    // The names are good here, so the count alone is refused, with a code of its own: zero values
    // and one more than the maximum both give 31000.
    EXPECT_EQ(ZRUIinsert("t", "a", values_, 0), 31000);
    EXPECT_EQ(ZRUIinsert("t", "a", values_, UI_MAX_CATALOG_VALUES + 1), 31000);
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

TEST_F(CatalogStatements, DelimitedNamesNeedAServerThatHasThem)
{
    // The table name is one the INSERT test accepts. The second argument, the case of delimited
    // names, is what differs from the fixture's setting.
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_NO_DELIMITED, "00605", UI_DML_SQL);
    EXPECT_EQ(ZRUIinsert("\"My Table\"", "a", values_, 1), E_UI0041_BAD_NAME);
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

// The area is kept for the process; the test starts without one.
TEST_F(CatalogStatements, UpdateKeepsItsDescriptorAreaUntilACallNeedsMore)
{
    IN_FRESH_PROCESS([this] {
        // Builds numbered assignments without blanks around "=": assignments(2) gives "c0=?,
        // c1=?". The prepared text shows them respaced as "c0 = ?, c1 = ?".
        const auto assignments = [](int count) {
            std::string text;
            for (int i = 0; i < count; ++i)
                text += (i > 0 ? ", c" : "c") + std::to_string(i) + "=?";
            return text;
        };
        ASSERT_EQ(ZRUIupdate("t", assignments(10).c_str(), values_, "id = 1", 10), 0);
        EXPECT_TRUE(was_called("ZRsqPrepare(uiup_s1, UPDATE t SET c0 = ?, c1 = ?, c2 = ?, c3 = ?, c4 = ?, c5 = ?, "
                               "c6 = ?, c7 = ?, c8 = ?, c9 = ? WHERE id = 1)"));
        const fake_embedrt::InputArea first = fake_embedrt::last_input_area();
        // Ten values get an area with room for 20 (sqln), of which 10 are in use (sqld).
        EXPECT_EQ(first.sqln, 20);
        EXPECT_EQ(first.sqld, 10);
        ASSERT_EQ(ZRUIupdate("t", assignments(25).c_str(), values_, nullptr, 25), 0);
        const fake_embedrt::InputArea grown = fake_embedrt::last_input_area();
        // 25 values do not fit in 20 entries, so another area is made, this time with exactly 25.
        EXPECT_NE(grown.address, first.address);
        EXPECT_EQ(grown.sqln, 25);
        EXPECT_EQ(grown.sqld, 25);
        // Five values fit in the 25 entries, so the area stays and just sqld drops to 5. An empty
        // condition leaves out WHERE, as the null one does.
        ASSERT_EQ(ZRUIupdate("t", assignments(5).c_str(), values_, "", 5), 0);
        EXPECT_EQ(fake_embedrt::last_input_area().address, grown.address);
        EXPECT_EQ(fake_embedrt::last_input_area().sqld, 5);
        EXPECT_TRUE(was_called("ZRsqPrepare(uiup_s1, UPDATE t SET c0 = ?, c1 = ?, c2 = ?, c3 = ?, c4 = ?)"));
    });
}

TEST_F(CatalogStatements, AFailedPrepareIsNotExecuted)
{
    // The key is the recorded call itself, so it must match the prepared text character for
    // character or the prepare would succeed. The scripted code comes back to the caller
    // unchanged.
    fake_embedrt::script().failing["ZRsqPrepare(uiup_s1, INSERT INTO t (a) VALUES (?))"] = 2753;
    EXPECT_EQ(ZRUIinsert("t", "a", values_, 1), 2753);
    EXPECT_FALSE(was_called("ZRsqExStmt(uiup_s1, 0)"));
}

TEST_F(CatalogStatements, TheRelationCursorSendsItsSelectAsARetrieveLoop)
{
    DB_DATA_VALUE *targets[] = {&values_[0], &values_[1]};
    // Before an open, fetching reports a closed cursor and closing does nothing; neither reaches
    // the run time.
    EXPECT_EQ(ZRUIraf_relFetch(), E_UI0001_CURSOR_NOT_OPEN);
    ZRUIrac_relClose();
    EXPECT_TRUE(fake_embedrt::calls().empty());
    ASSERT_EQ(ZRUIrao_relOpen("zr_objects", "object_id, object_name", targets, "object_class = 1601", "", 2, 1), 0);
    EXPECT_EQ(statements_sent(),
              (Calls{"ZRwritio(SELECT object_id, object_name FROM zr_objects WHERE object_class = 1601)"}));
    // No rows are scripted, so the first fetch already finds the end. The cursor still counts as
    // open then; after the close the same call gives the not-open code.
    EXPECT_EQ(ZRUIraf_relFetch(), E_UI0002_NO_MORE_ROWS);
    ZRUIrac_relClose();
    EXPECT_TRUE(was_called("ZRflush"));
    EXPECT_EQ(ZRUIraf_relFetch(), E_UI0001_CURSOR_NOT_OPEN);
    fake_embedrt::calls().clear();
    // A null condition drops WHERE and a given order adds ORDER BY. The count of 1 matches the
    // single column, although the array holds two targets.
    ASSERT_EQ(ZRUIrao_relOpen("t", "a", targets, nullptr, "a desc", 1, 0), 0);
    EXPECT_EQ(statements_sent(), (Calls{"ZRwritio(SELECT a FROM t ORDER BY a desc)"}));
    ZRUIrac_relClose();
}

TEST_F(CatalogStatements, TheCatalogCursorPreparesDescribesAndOpensThePreparedStatement)
{
    EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0001_CURSOR_NOT_OPEN);
    EXPECT_EQ(ZRUIcac_catClose(), 0);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    void *buffers[] = {nullptr};
    ASSERT_EQ(ZRUIcao_catOpen("zr_objects", "object_name", buffers, "", nullptr), 0);
    // Three rounds, each begun by ZRsqInit and ended by reading item 2: prepare, describe, open.
    // The open sends the name of the prepared statement, uica_s1, in place of a select text.
    EXPECT_EQ(fake_embedrt::calls(),
              (Calls{"ZRsqInit(null)", "ZRsqPrepare(uica_s1, SELECT object_name FROM zr_objects)",
                     "ZRLQisInqSqlio(item 2, type 30, length 4)", "ZRsqInit(null)", "ZRsqDescribe(uica_s1)",
                     "ZRLQisInqSqlio(item 2, type 30, length 4)", "ZRsqInit(null)", "ZRcsOpen(c1, 28720, 5627)",
                     "ZRwritio(uica_s1)", "ZRcsQuery(c1, 28720, 5627)", "ZRLQisInqSqlio(item 2, type 30, length 4)"}));
    fake_embedrt::calls().clear();
    // With item 61 at 1 a fetch reports the end of the rows. It goes back to 0 so that the fetches
    // below are judged by their scripted error codes.
    fake_embedrt::script().items[61] = 1;
    EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0002_NO_MORE_ROWS);
    fake_embedrt::script().items[61] = 0;
    // Both codes are turned into the not-open error, while another code such as 4400 is passed on
    // as it is. That 4400 arrives at all shows that the earlier two did not close the cursor on
    // this side.
    for (const int lost : {0x970058, 30120}) {
        fake_embedrt::script().failing["ZRcsRetrieve(c1)"] = lost;
        EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0001_CURSOR_NOT_OPEN);
    }
    fake_embedrt::script().failing["ZRcsRetrieve(c1)"] = 4400;
    EXPECT_EQ(ZRUIcaf_catFetch(), 4400);
    // Opening again closes the open cursor first.
    fake_embedrt::calls().clear();
    ASSERT_EQ(ZRUIcao_catOpen("zr_objects", "object_name", buffers, "", nullptr), 0);
    EXPECT_TRUE(was_called("ZRcsClose(c1)"));
    EXPECT_EQ(ZRUIcac_catClose(), 0);
    EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0001_CURSOR_NOT_OPEN);
}

TEST_F(CatalogStatements, OutcomesComeFromTheRunTimesItems)
{
    fake_embedrt::script().items[2] = 4500;
    fake_embedrt::script().items[8] = 3;
    EXPECT_EQ(FEinqerr(), 4500);
    EXPECT_EQ(FEinqrows(), 3);
    // The second result starts at 9 so that the 0 expected below proves it was written. The call
    // itself returns 0 even though it reports error 4500.
    int32_t error = 0, second = 9;
    EXPECT_EQ(FEchkerr(&error, &second), 0);
    EXPECT_EQ(error, 4500);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(FEinqferr(), 0) << "there is no forms system to ask";
}

}  // namespace
