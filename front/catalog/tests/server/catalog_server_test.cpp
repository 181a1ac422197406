// Front-end transactions, savepoints, the catalog-write privilege and the
// catalog cursors and builders against the stand-in server: what reaches
// the server (its log) and what stays in the database file.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dbserver/dbserver.h>

#include "base/tests/child_process.h"
#include "catalog/tests/server/tool_session_fixture.h"

namespace {

class CatalogServer : public ToolSessionServer {
protected:
    void open(const char *database)
    {
        ASSERT_EQ(FEtamris(database, "-ufred", nullptr), 0);
        ASSERT_EQ(run("create table t (a integer not null)"), 0);
    }

    // The value points at the parameter itself, so it is valid only until this function returns.
    static int32_t insert(int32_t a)
    {
        DB_DATA_VALUE value{&a, 4, DB_INT_TYPE, 0};
        return ZRUIinsert("t", "a", &value, 1);
    }

    std::vector<std::string> rows_of_t(const char *database)
    {
        return column(database, "select a from t order by a");
    }
};

// The values of a row of zr_objects: object id and class, then its name.
struct ObjectRow {
    int32_t id;
    int32_t object_class;
    char name[33];
    // Bound four times in insert(): for object_env, is_current, object_language and alter_count.
    int32_t zero = 0;
    // insert() binds this with a fixed length of 4, so a longer owner would be cut unless that
    // length changes too.
    char owner[33] = "fred";
    char blank[2] = " ";
    // The text is 23 characters long, the length insert() gives for both dates.
    char date[26] = "2026_01_05 14:05:09 GMT";

    ObjectRow(int32_t object_id, int32_t klass, const char *object_name) : id(object_id), object_class(klass)
    {
        // The copy has no bound: object_name may have at most 32 characters plus its terminator.
        std::strcpy(name, object_name);
    }

    int32_t insert()
    {
        // The entries point into this object and pair with the column list below by position, so a
        // column added there needs its value at the same place here and a higher count. A
        // temporary such as ObjectRow(1, 1601, "alpha") lives to the end of the full expression,
        // long enough for the call.
        DB_DATA_VALUE values[] = {
            {&id, 4, DB_INT_TYPE, 0},
            {&object_class, 4, DB_INT_TYPE, 0},
            {name, static_cast<int32_t>(std::strlen(name)), DB_CHA_TYPE, 0},
            {owner, 4, DB_CHA_TYPE, 0},
            {&zero, 4, DB_INT_TYPE, 0},
            {&zero, 4, DB_INT_TYPE, 0},
            {blank, 1, DB_CHA_TYPE, 0},
            {&zero, 4, DB_INT_TYPE, 0},
            {date, 23, DB_CHA_TYPE, 0},
            {date, 23, DB_CHA_TYPE, 0},
            {&zero, 4, DB_INT_TYPE, 0},
            {owner, 4, DB_CHA_TYPE, 0},
        };
        return ZRUIinsert("zr_objects",
                          "object_id, object_class, object_name, object_owner, object_env, is_current, "
                          "short_remark, object_language, create_date, alter_date, alter_count, last_altered_by",
                          values, 12);
    }
};

TEST_F(CatalogServer, OnlyTheOutermostLabelledTransactionCommits)
{
    open("db");
    int32_t outer = 0, inner = 0;
    ASSERT_EQ(ZRUIlxbLabelXactBegin(&outer), 0);
    ASSERT_EQ(ZRUIlxbLabelXactBegin(&inner), 0);
    EXPECT_EQ(outer, 1002);
    EXPECT_EQ(inner, 1003);
    ASSERT_EQ(insert(1), 0);
    // Counted after the insert, so that only the messages of the two ends are compared.
    const std::size_t before = sent().size();
    EXPECT_EQ(ZRUIlxeLabelXactEnd(inner), 0);
    EXPECT_EQ(sent().size(), before) << "the inner end sends nothing";
    // The transaction is still open after the inner end; the commit waits for the outer label.
    EXPECT_EQ(FEinMST(), 1);
    EXPECT_EQ(ZRUIlxeLabelXactEnd(outer), 0);
    EXPECT_EQ(sent_since(before), (Sent{"GCA_COMMIT", "set AUTOCOMMIT on"}));
    EXPECT_EQ(rows_of_t("db"), (std::vector<std::string>{"1"}));
    FEtmz_exit();
}

TEST_F(CatalogServer, AnAbortInsideRollsBackAtOnceAndTheOuterEndAgain)
{
    open("db");
    int32_t label = 0;
    ASSERT_EQ(ZRUIlxbLabelXactBegin(&label), 0);
    ASSERT_EQ(insert(1), 0);
    EXPECT_EQ(ZRUIabortXaction(), 0);
    ASSERT_EQ(insert(2), 0);
    // Taken after the abort and the second insert, so the rollback found below belongs to the
    // outer end alone.
    const std::size_t before = sent().size();
    EXPECT_EQ(ZRUIlxeLabelXactEnd(label), 0);
    EXPECT_EQ(sent_since(before), (Sent{"GCA_ROLLBACK", "set AUTOCOMMIT on"}));
    // Row 1 went with the abort and row 2 with the outer end, because an abort inside a labelled
    // transaction dooms what follows it as well.
    EXPECT_TRUE(rows_of_t("db").empty());
    FEtmz_exit();
}

TEST_F(CatalogServer, ARollbackToASavepointUndoesTheRowsSinceIt)
{
    open("db");
    ASSERT_EQ(ZRUIbeginXaction(), 0);
    ASSERT_EQ(insert(1), 0);
    char first[UI_SAVEPOINT_NAME_SIZE], second[UI_SAVEPOINT_NAME_SIZE];
    const std::size_t before = sent().size();
    // The savepoint's name is written into the caller's buffer, which must be kept for a later
    // FEabortsp.
    EXPECT_EQ(FEestabsp(first), 0);
    ASSERT_EQ(insert(2), 0);
    EXPECT_EQ(FEestabsp(second), 0);
    ASSERT_EQ(insert(3), 0);
    // Goes back past the second savepoint: rows 2 and 3 are undone, and row 1, inserted before the
    // first, stays.
    FEabortsp(first, 0);
    Sent savepoints;
    // The inserts are logged too, so only the statements executed immediately are kept for the
    // comparison.
    for (const std::string &statement : sent_since(before))
        if (statement.rfind("execute immediate ", 0) == 0)
            savepoints.push_back(statement);
    EXPECT_EQ(savepoints, (Sent{"execute immediate SAVEPOINT ZR_0", "execute immediate SAVEPOINT ZR_1",
                                "execute immediate ROLLBACK WORK TO ZR_0"}));
    EXPECT_EQ(FEinqerr(), 0);
    // Shows that the transaction goes on after the partial rollback: row 4 is committed together
    // with row 1.
    ASSERT_EQ(insert(4), 0);
    EXPECT_EQ(ZRUIendXaction(), 0);
    EXPECT_EQ(rows_of_t("db"), (std::vector<std::string>{"1", "4"}));
    FEtmz_exit();
}

TEST_F(CatalogServer, AGatewayGetsNoSavepoint)
{
    open("gw");
    ASSERT_EQ(ZRUIbeginXaction(), 0);
    const std::size_t before = sent().size();
    char name[UI_SAVEPOINT_NAME_SIZE] = "";
    EXPECT_EQ(FEestabsp(name), 0);
    FEabortsp(name, 0);
    EXPECT_EQ(sent().size(), before);
    // The transaction begun above is still open and is ended before the session closes.
    EXPECT_EQ(ZRUIabortXaction(), 0);
    FEtmz_exit();
}

TEST_F(CatalogServer, ARefusedSavepointBeginsATransactionAndShowsNothing)
{
    // The child's standard output is captured whole, so a message shown there for the refusal
    // would break the exact comparison below.
    const ChildOutcome outcome = run_in_child([] {
        if (FEtamris("db", "-ufred", nullptr) != 0)
            std::_Exit(3);
        std::fflush(stdout);
        char name[UI_SAVEPOINT_NAME_SIZE];
        // No transaction was begun before this call. The result 1 tells the caller that one was
        // begun here, and the name is filled in all the same.
        const int32_t began = ZRUIesp_estabSP(name, 0);
        std::printf("began %d, in transaction %d, %s\n", static_cast<int>(began), static_cast<int>(ZRUIinXaction()),
                    name);
        FEtmz_exit();
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, "began 1, in transaction 1, ZR_0\n");
}

TEST_F(CatalogServer, TheCatalogWritePrivilegeOpensTheObjectCatalog)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    zruicw1_CatWriteOn();
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 1);
    EXPECT_EQ(ObjectRow(1, 1601, "alpha").insert(), 0);
    zruicw0_CatWriteOff();
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    // The same kind of insert as before, now refused because the privilege is off; item(0) holds
    // the server's error for it.
    EXPECT_NE(ObjectRow(2, 1601, "beta").insert(), 0);
    EXPECT_EQ(item(0), DBS_ERR_CATALOG_WRITE);
    EXPECT_EQ(column("db", "select object_name from zr_objects"), (std::vector<std::string>{"alpha"}));
    FEtmz_exit();
}

TEST_F(CatalogServer, AGatewayHasNoCatalogWritePrivilegeToSwitch)
{
    ASSERT_EQ(FEtamris("gw", "-ufred", nullptr), 0);
    const std::size_t before = sent().size();
    zruicw1_CatWriteOn();
    zruicw0_CatWriteOff();
    EXPECT_EQ(sent().size(), before);
    // The write succeeds after the privilege calls have sent nothing, so on a gateway it does not
    // depend on them.
    EXPECT_EQ(ObjectRow(1, 1601, "alpha").insert(), 0);
    FEtmz_exit();
}

TEST_F(CatalogServer, TheRelationCursorFetchesTrimmedNamesIntoBuffersOfTheirLengthAndOne)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    zruicw1_CatWriteOn();
    // Inserted out of id order and with one row of another class, so the fetched list proves both
    // the ordering and the condition.
    ASSERT_EQ(ObjectRow(2, 1601, "beta").insert(), 0);
    ASSERT_EQ(ObjectRow(1, 1601, "alpha").insert(), 0);
    ASSERT_EQ(ObjectRow(3, 7, "other").insert(), 0);
    zruicw0_CatWriteOff();

    int32_t id = 0;
    const auto name = std::make_unique<char[]>(33);
    DB_DATA_VALUE id_value{&id, 4, DB_INT_TYPE, 0};
    // The length given is 32 while the buffer has 33 bytes: the fetched name is read as a C string
    // and needs room for its terminator.
    DB_DATA_VALUE name_value{name.get(), 32, DB_CHA_TYPE, 0};
    DB_DATA_VALUE *values[] = {&id_value, &name_value};
    const std::size_t before = sent().size();
    ASSERT_EQ(ZRUIrao_relOpen("zr_objects", "object_id, object_name", values, "object_class = 1601", "object_id", 2, 1),
              0);
    EXPECT_EQ(sent_since(before),
              (Sent{"SELECT object_id, object_name FROM zr_objects WHERE object_class = 1601 ORDER BY object_id"}));
    std::vector<std::string> fetched;
    // Each fetch overwrites id and name, so the row is copied into a string before the next one.
    while (ZRUIraf_relFetch() == 0)
        fetched.push_back(std::to_string(id) + " [" + name.get() + "]");
    EXPECT_EQ(fetched, (std::vector<std::string>{"1 [alpha]", "2 [beta]"}));
    EXPECT_EQ(ZRUIraf_relFetch(), E_UI0002_NO_MORE_ROWS);
    ZRUIrac_relClose();
    // After the close the result differs from that of an exhausted cursor, so a caller can tell
    // the two states apart.
    EXPECT_EQ(ZRUIraf_relFetch(), E_UI0001_CURSOR_NOT_OPEN);
    EXPECT_EQ(run("select 1"), 0) << "the loop is closed";
    FEtmz_exit();
}

TEST_F(CatalogServer, TheCatalogCursorTrimsNotNullableTextsAndTakesNumbers)
{
    open("db");
    ASSERT_EQ(run("create table kinds (c char(6) not null, n char(6), v varchar(8) not null, "
                  "d date not null, f float, i integer)"),
              0);
    ASSERT_EQ(run("insert into kinds values ('ab', 'cd', 'ef  ', '12-jan-2025', 2.5, 42)"), 0);
    // The text buffers are one byte larger than their columns, 7 for char(6) and 9 for varchar(8),
    // to hold the terminator.
    char c[7], n[7], v[9], d[26];
    double f = 0;
    int32_t i = 0;
    // These are bare pointers in the order of the column list, with no type or length, so each
    // must match the type and width of its column.
    void *buffers[] = {c, n, v, d, &f, &i};
    ASSERT_EQ(ZRUIcao_catOpen("kinds", "c, n, v, d, f, i", buffers, "i = 42", nullptr), 0);
    // Another statement may run while the cursor is open.
    EXPECT_EQ(run("select 1"), 0);
    ASSERT_EQ(ZRUIcaf_catFetch(), 0);
    EXPECT_STREQ(c, "ab");
    EXPECT_STREQ(n, "cd    ") << "a nullable text keeps its blanks";
    EXPECT_STREQ(v, "ef");
    // The prefix here and the length on the next line together require exactly the date, with no
    // blanks or time after it.
    EXPECT_EQ(std::string(d).rfind("12-jan-2025", 0), 0u) << d;
    EXPECT_EQ(std::strlen(d), std::strlen("12-jan-2025"));
    EXPECT_EQ(f, 2.5);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(ZRUIcac_catClose(), 0);
    EXPECT_EQ(ZRUIcaf_catFetch(), E_UI0001_CURSOR_NOT_OPEN);

    ASSERT_EQ(run("create table bytes (b byte(4))"), 0);
    char b[5];
    void *byte_buffer[] = {b};
    const std::size_t before = sent().size();
    // The column type is known only once the statement has been described, so the refusal of a
    // byte column comes after two messages.
    EXPECT_EQ(ZRUIcao_catOpen("bytes", "b", byte_buffer, "", ""), 1);
    EXPECT_EQ(sent_since(before).size(), 2u) << "prepared and described, not opened";
    FEtmz_exit();
}

TEST_F(CatalogServer, TheBuildersPrepareTheirTextsAndBadNamesReachNothing)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    ASSERT_EQ(run("create table t (a integer, b varchar(10))"), 0);
    int32_t a = 5;
    char b[] = "five";
    DB_DATA_VALUE values[] = {{&a, 4, DB_INT_TYPE, 0}, {b, 4, DB_CHA_TYPE, 0}};
    std::size_t before = sent().size();
    ASSERT_EQ(ZRUIinsert("t", "a, b", values, 2), 0);
    // The statement carries one marker per value; the values themselves are not part of the
    // prepared text.
    EXPECT_EQ(sent_since(before)[0], "prepare uiup_s1 from INSERT INTO t (a, b) VALUES (?, ?)");
    EXPECT_EQ(ZRUIupdate("t", "b = ?", &values[1], "a = 5", 1), 0);
    // Both columns are joined into one text, so a single comparison checks the whole row.
    EXPECT_EQ(column("db", "select a || ' ' || b from t"), (std::vector<std::string>{"5 five"}));

    before = sent().size();
    // Table names and column lists go into the statement text as they are given, so they are
    // checked before anything is sent. The cursor's open below follows the same rule.
    EXPECT_EQ(ZRUIinsert("t; drop table x", "a", values, 1), E_UI0041_BAD_NAME);
    EXPECT_EQ(ZRUIinsert("t", "a, (select 1)", values, 1), E_UI0041_BAD_NAME);
    DB_DATA_VALUE *targets[] = {&values[0]};
    EXPECT_EQ(ZRUIrao_relOpen("t; drop table x", "a", targets, "", "", 1, 0), E_UI0041_BAD_NAME);
    EXPECT_EQ(sent().size(), before) << "nothing reached the server";
    FEtmz_exit();
}

}  // namespace
