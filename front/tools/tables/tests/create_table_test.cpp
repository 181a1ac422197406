// Creating a table on the fake terminal against the recording stand-in of
// the run time: the column list and key list that the rows give (key
// order, deleted rows, quoted defaults, common SQL, logical keys), the
// rows refused before anything is sent (names, datatypes, defaults that
// would change the statement, duplicates as the server sees them), and
// the frame's End: nothing sent when unchanged, CREATE then MODIFY on the
// product's server, DROP after a failing MODIFY.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "catalog/tests/support/session_for_test.h"
#include "eqdefc.h"
#include "fake_embedrt/fake_embedrt.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_tools.h"
#include "forms_control.h"

namespace {

// ESC O P is what a VT100 terminal sends for PF1. The tests put it before the name of a menu
// choice and a Return, as in kMenu + "End\r".
const std::string kMenu = "\033OP";

// A global, because the message function is a plain function pointer and cannot capture the
// fixture. Tests that loop over cases clear it themselves, or a code from an earlier case would
// satisfy a later one.
std::vector<std::string> reported;
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

// One row of "attributes": name, datatype, key, nullable, default, and the
// text of a value default ("" for none).
struct Column {
    const char *name;
    const char *datafmt;
    const char *key;
    const char *nullable;
    const char *defable;
    // The initialiser lets a row be written with five texts only. It has to be an empty string and
    // not null, since show() reads the first character to decide whether there is a default to
    // store.
    const char *value = "";
};

class CreateTable : public browser_test::Browsing {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the message function and the
        // default list are changed only while it is in place.
        Browsing::SetUp();
        reported.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        product(true);
        ZRTUcdlClearDefaultList();
    }

    void TearDown() override
    {
        ZRTUcdlClearDefaultList();
        // Takes record_error out again, so that messages after this test no longer land in the
        // vector.
        zrugfrs_setting(nullptr, nullptr);
        Browsing::TearDown();
    }

    // The product's own server, or a gateway of common SQL only that asks
    // for unique keys in WITH KEY.
    static void product(bool own)
    {
        ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", own ? UI_DML_SQL : UI_DML_COMMON_SQL);
        UI_DBDATA *record = ZRUIdbdata();
        std::strcpy(record->ui_catalog_level, "00605");
        std::strcpy(record->ui_user, "ann");
        record->ui_delimited_case = UI_MIXED_CASE;
        record->ui_unique_key_rule = 1;
        // The capability bit is cleared as well as set, because SetUp has already called
        // product(true) when a test asks for product(false).
        if (own)
            record->ui_capabilities |= UI_CAP_TAMRIS;
        else
            record->ui_capabilities &= ~static_cast<uint32_t>(UI_CAP_TAMRIS);
    }

    // The create frame shown with the rows loaded.
    static void show(const std::vector<Column> &columns)
    {
        // A fatal assertion here leaves show() only, not the test that called it, so the test goes
        // on and may add failures of its own after the first one.
        ASSERT_EQ(ZRUFgtfGetForm(ZRUFlcfLocateForm(), "tucreatefr"), 0);
        ASSERT_EQ(ZRdispfrm("tucreatefr", "f"), 1);
        ZRtbinit("tucreatefr", "attributes", "f");
        // The two hidden columns belong to the row but not to the screen. default_lkey carries the
        // handle of the row's text in the default list; the text itself never enters the table
        // field.
        ZRthidecol("keys_set", "i4");
        ZRthidecol("default_lkey", "integer");
        ZRtfill();
        for (const Column &c : columns) {
            // Handle 0 stands for a row without a value text. Handles start at 1, so the two
            // cannot be confused.
            int32_t handle = c.value[0] != '\0' ? ZRTUadAddDefault(const_cast<char *>(c.value)) : 0;
            // ZRtbact opens a row, the ZRtcoputio calls fill its cells and ZRTBceColEnd closes it,
            // so the cells have to be written between those two.
            ASSERT_EQ(ZRtbact("tucreatefr", "attributes", 1), 1);
            ZRtcoputio("name", nullptr, 1, 32, 0, c.name);
            ZRtcoputio("datafmt", nullptr, 1, 32, 0, c.datafmt);
            ZRtcoputio("key", nullptr, 1, 32, 0, c.key);
            ZRtcoputio("nullable", nullptr, 1, 32, 0, c.nullable);
            ZRtcoputio("defable", nullptr, 1, 32, 0, c.defable);
            ZRtcoputio("default_lkey", nullptr, 1, 30, sizeof handle, &handle);
            ZRTBceColEnd();
        }
    }

    // What parsecreate gives back. errrow is the number of the first refused row counted from 1,
    // and 0 when no row was refused.
    struct Result {
        int32_t status;
        std::string columns;
        std::string keys;
        int32_t errrow;
    };

    static Result parse()
    {
        // The outputs start with values no test expects, "x" and -1, so an output that parsecreate
        // leaves unwritten shows up as a failure instead of passing for an empty list or row 0.
        char columns[2048] = "x";
        char keys[512] = "x";
        int32_t errrow = -1;
        const int32_t status = parsecreate(columns, sizeof columns, keys, sizeof keys, &errrow);
        return {status, columns, keys, errrow};
    }

    static bool reported_code(const std::string &code)
    {
        // Looks for the code anywhere in each message, so the wording around it can change without
        // touching the tests.
        return std::any_of(reported.begin(), reported.end(),
                           [&](const std::string &text) { return text.find(code) != std::string::npos; });
    }

    static std::vector<std::string> sent()
    {
        std::vector<std::string> statements;
        // rfind with position 0 can match only at the start, which makes it a prefix test. Keeping
        // just prepared and immediate statements leaves the other recorded calls out of the
        // comparisons.
        for (const std::string &call : fake_embedrt::calls())
            if (call.rfind("ZRsqPrepare", 0) == 0 || call.rfind("ZRsqExImmed", 0) == 0)
                statements.push_back(call);
        return statements;
    }
};

TEST_F(CreateTable, TheRowsGiveTheColumnAndKeyLists)
{
    // b has key 2 and a has key 1, so the two lists must differ in order: columns follow the rows,
    // b then a, while keys follow the key numbers, "a,b".
    show({{"b", "integer", "2", "no", "no"},
          {"a", "Integer", "1", "no", "no"},
          {"item", "varchar(20)", "", "yes", "value", "O'Brien"},
          {"qty", "integer", "", "yes", "value", " -1.5e3 "},
          {"who", "varchar(32)", "", "no", "user"},
          {"\"a\"\"b\"", "char(4)", "", "yes", "null"},
          {"gone", "integer", "", "yes", "yes"}});
    // The last row marked deleted is not part of the statement.
    ASSERT_EQ(ZRtbsetio(4, "tucreatefr", "attributes", 7), 1);
    // Acts on the row that ZRtbsetio has just made current, row 7, so the two calls must stay
    // together.
    ZRtdelrow(0);
    const Result result = parse();
    EXPECT_EQ(result.status, 0) << (reported.empty() ? "" : reported[0]);
    // The datatype decides how a value default is written: the varchar text is quoted with its
    // inner quote doubled, while " -1.5e3 " loses its blanks and stays bare for the integer. USER
    // and NULL are keywords and are not quoted either.
    EXPECT_EQ(result.columns, "b integer NOT NULL NOT DEFAULT,a integer NOT NULL NOT DEFAULT,"
                              "item varchar(20) WITH NULL DEFAULT 'O''Brien',qty integer WITH NULL DEFAULT -1.5e3,"
                              "who varchar(32) NOT NULL DEFAULT USER,\"a\"\"b\" char(4) WITH NULL DEFAULT NULL");
    EXPECT_EQ(result.keys, "a,b");
    EXPECT_EQ(result.errrow, 0);
}

TEST_F(CreateTable, CommonSqlGetsABlankForNullableColumnsAndNoDefaults)
{
    product(false);
    // The value 5 is given but must not appear: with common SQL a nullable column ends in a single
    // blank, and a not-nullable one in NOT NULL with no default clause.
    show({{"a", "integer", "", "yes", "value", "5"}, {"b", "date", "1", "no", "no"}});
    const Result result = parse();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.columns, "a integer ,b date NOT NULL");
    EXPECT_EQ(result.keys, "b");
}

TEST_F(CreateTable, ASystemMaintainedKeyIsMadeNotNullWithDefault)
{
    // Row k asks for a nullable column with a null default, yet the system-maintained clause
    // overrides both. That is told as a message and not an error, so the status stays 0. Row o has
    // no such clause and keeps what it asked for.
    show({{"k", "Table_Key with System_Maintained", "", "yes", "null"}, {"o", "object_key", "", "no", "no"}});
    const Result result = parse();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.columns,
              "k table_key NOT NULL WITH DEFAULT with system_maintained,o object_key NOT NULL NOT DEFAULT");
    EXPECT_TRUE(reported_code("E_UT0059")) << (reported.empty() ? "" : reported[0]);
}

TEST_F(CreateTable, BadRowsAreReportedAndOnlyTheFirstSetsTheErrorRow)
{
    // Datatypes and numeric defaults go into the statement without quotes, so a text that could
    // close the parenthesis or begin another statement has to be refused here. "1e" fails as an
    // unfinished number, and the keys "0" and "a" fail because neither is a key position.
    const struct {
        Column column;
        const char *code;
    } cases[] = {
        {{"a b", "integer", "", "yes", "null"}, "E_UT0027"},
        {{"x", "integer), x int", "", "yes", "null"}, "E_UT0028"},
        {{"x", "integer                ) , x int", "", "yes", "null"}, "E_UT0028"},
        {{"x", "table_key with", "", "yes", "null"}, "E_UT0028"},
        {{"x", "integer", "", "yes", "value", "1); drop table t2"}, "E_UT000F"},
        {{"x", "money", "", "yes", "value", "1e"}, "E_UT000F"},
        {{"x", "integer", "", "no", "null"}, "E_UT001A"},
        {{"", "integer", "", "yes", "null"}, "E_UT0025"},
        {{"x", "integer", "0", "no", "no"}, "E_UT0029"},
        {{"x", "integer", "a", "no", "no"}, "E_UT0029"},
    };
    for (const auto &c : cases) {
        reported.clear();
        // The good first row shows two things: the bad one is counted as row 2, and the lists come
        // back empty although one column had already been accepted.
        show({{"ok", "integer", "1", "no", "no"}, c.column});
        const Result result = parse();
        EXPECT_EQ(result.status, 1) << c.column.name << " " << c.column.datafmt;
        EXPECT_EQ(result.columns, "");
        EXPECT_EQ(result.keys, "");
        EXPECT_EQ(result.errrow, 2) << c.column.datafmt;
        EXPECT_TRUE(reported_code(c.code)) << c.code << ": " << (reported.empty() ? "" : reported[0]);
        // Each case displays the frame anew, so it is ended here, and the default list is emptied
        // to drop the text that the case may have added.
        ZRendfrm();
        ZRTUcdlClearDefaultList();
    }
    // Two bad rows: both reported, the first one's record kept.
    reported.clear();
    show({{"a b", "integer", "", "yes", "null"}, {"y", "integr", "", "yes", "null"}});
    const Result result = parse();
    // Checking goes on after the first bad row, so the user sees both messages at once, but errrow
    // stays at 1 and is not overwritten by row 2.
    EXPECT_EQ(result.errrow, 1);
    EXPECT_TRUE(reported_code("E_UT0027"));
    EXPECT_TRUE(reported_code("E_UT0028"));
}

TEST_F(CreateTable, DuplicatesAreTheNamesTheServerSees)
{
    // Names are compared in the form the session's case rules give them. Regular names fold to
    // lower case, so abc and ABC meet; delimited names are mixed case here, so the same letters in
    // another case remain two columns.
    const struct {
        const char *first;
        const char *second;
        bool duplicate;
    } cases[] = {
        {"abc", "ABC", true},            // regular names fold alike
        {"abc", "\"abc\"", true},        // a quoted regular name is the same name
        {"\"abc\"", "\"ABC\"", false},   // delimited names keep their case
        {"ab", "ba", false},             // one chain, two names
        {"k1", "k1", true},
    };
    for (const auto &c : cases) {
        reported.clear();
        show({{c.first, "integer", "", "yes", "null"}, {c.second, "integer", "", "yes", "null"}});
        const Result result = parse();
        EXPECT_EQ(result.status, c.duplicate ? 1 : 0) << c.first << " " << c.second;
        // Compared with the flag rather than only expected to be true, so a duplicate reported for
        // two different names fails too.
        EXPECT_EQ(reported_code("E_UT0026"), c.duplicate) << c.first << " " << c.second;
        ZRendfrm();
    }
}

TEST_F(CreateTable, KeysAndTheLogicalKeyCheck)
{
    // Two columns claim key position 1, which leaves their order in the key undecided, so the rows
    // are refused.
    show({{"a", "integer", "1", "no", "no"}, {"b", "integer", "1", "no", "no"}});
    EXPECT_EQ(parse().status, 1);
    EXPECT_TRUE(reported_code("E_UT002A"));
    const struct {
        const char *text;
        int32_t result;
        const char *type;
        const char *clause;
    } cases[] = {
        {"table_key", TU_BARE_LOGKEY, "table_key", ""},
        {"  OBJECT_KEY not system_maintained", TU_NOT_SYSMAINT, "object_key", "not system_maintained"},
        {"table_key with system_maintained", TU_WITH_SYSMAINT, "table_key", "with system_maintained"},
        {"table_keys", TU_NOT_LOGICAL_KEY, "table_keys", ""},
        {"table_key with", TU_NOT_LOGICAL_KEY, "table_key with", ""},
        {"", TU_NOT_LOGICAL_KEY, "", ""},
    };
    // The check splits the text in place, so each case needs its own writable copy: "  OBJECT_KEY
    // not system_maintained" leaves "object_key" in datafmt and moves "not system_maintained" to
    // clause.
    for (const auto &c : cases) {
        char datafmt[64];
        // Filled beforehand so that the empty clause expected for "table_key" or "table_keys"
        // proves that the function wrote it.
        char clause[64] = "junk";
        std::strcpy(datafmt, c.text);
        EXPECT_EQ(ZRTUclkCheckLogKey(datafmt, clause), c.result) << c.text;
        if (c.result != TU_NOT_LOGICAL_KEY) {
            EXPECT_STREQ(datafmt, c.type);
        }
        EXPECT_STREQ(clause, c.clause);
    }
}

TEST_F(CreateTable, NamesInSqlAreWrittenOrRefused)
{
    // A kind of 0 is a regular name, 1 a delimited one and -1 a refusal. With bare set, the name
    // is taken literally and gets quotes where it needs them, a"b becoming "a""b"; without it the
    // user must have typed the quotes, so Order Items with bare 1 is written but a b with bare 0
    // is refused.
    const struct {
        const char *name;
        int32_t bare;
        int32_t kind;
        const char *written;
    } cases[] = {
        {"Orders", 0, 0, "orders"},
        {"\"Order Items\"", 0, 1, "\"Order Items\""},
        {"\"a\"\"b\"", 0, 1, "\"a\"\"b\""},
        {"Order Items", 1, 1, "\"Order Items\""},
        {"a\"b", 1, 1, "\"a\"\"b\""},
        {"t1", 1, 0, "t1"},
        {"x; drop table y", 0, -1, ""},
        {"a b", 0, -1, ""},
        {"", 0, -1, ""},
    };
    for (const auto &c : cases) {
        // A refused name must overwrite the buffer with an empty text, so that a caller cannot put
        // a leftover into a statement.
        char written[UG_WRITTEN_NAME_SIZE] = "junk";
        EXPECT_EQ(ZRTUsqnSqlName(c.name, c.bare, written, nullptr), c.kind) << c.name;
        EXPECT_STREQ(written, c.written) << c.name;
    }
}

// ---- The frame -------------------------------------------------------------

TEST_F(CreateTable, EndOnAnUnchangedFormSendsNothing)
{
    char result[80] = "junk";
    // Keys are typed ahead: they have to be queued before newtable runs, because the call returns
    // only when the frame has been left.
    type(kMenu + "End\r");
    newtable(result, const_cast<char *>("tables"));
    EXPECT_STREQ(result, "");
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(CreateTable, AKeyedTableIsCreatedPlainAndThenModified)
{
    // Per row the Returns step through name, datatype, key, nullable and default; the empty ones
    // accept what the cell holds. The second menu sequence answers the key structure list that the
    // first End brings up.
    char result[80] = "";
    // The key column becomes not nullable without a default when the key
    // is typed; End asks for the key structure, and the first row is
    // "unique".
    type("Orders\rid\rinteger\r1\r\r\ritem\rvarchar(20)\r" + kMenu + "End\r" + kMenu + "Select\r");
    newtable(result, const_cast<char *>("tables"));
    // The caller gets the name as it was typed, while the statements carry it folded to lower
    // case.
    EXPECT_STREQ(result, "Orders");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "ZRsqPrepare(tutc_s1, CREATE TABLE orders ( id integer NOT NULL NOT DEFAULT,"
                          "item varchar(20) WITH NULL DEFAULT NULL ))",
                          "ZRsqExImmed(MODIFY orders TO btree UNIQUE ON id)"}))
        << text();
}

TEST_F(CreateTable, AFailingModifyDropsTheTableAgain)
{
    // The entry is matched on the full text of the recorded call. It has no UNIQUE because the
    // nonunique row is chosen below; if the wording of MODIFY changes, this key must change with
    // it or the failure no longer happens.
    fake_embedrt::script().failing["ZRsqExImmed(MODIFY orders TO btree ON id)"] = -1;
    char result[80] = "";
    // The second row of the key structure is "nonunique".
    type("orders\rid\rinteger\r1\r" + kMenu + "End\r" + "\033OB" + kMenu + "Select\r" + kMenu + "Cancel\r");
    // ESC O B is cursor down. The closing Cancel is needed because the frame stays up after the
    // failure, with the rows still there to correct.
    newtable(result, const_cast<char *>("tables"));
    // CREATE went through, but the table was dropped again, so no name may be reported as created.
    EXPECT_STREQ(result, "");
    const std::vector<std::string> statements = sent();
    // Fatal, because the lines below index the vector.
    ASSERT_EQ(statements.size(), 3u) << text();
    EXPECT_EQ(statements[1], "ZRsqExImmed(MODIFY orders TO btree ON id)");
    EXPECT_EQ(statements[2], "ZRsqExImmed(DROP TABLE orders)");
    EXPECT_TRUE(reported_code("E_UT0011"));
}

TEST_F(CreateTable, ABadTableNameSendsNothingAndKeepsTheRows)
{
    char result[80] = "";
    // End refuses the name and stays in the frame, so Cancel is what ends the call. Without it the
    // frame would wait for more keys.
    type("x; drop table y\ra\rinteger\r" + kMenu + "End\r" + kMenu + "Cancel\r");
    newtable(result, const_cast<char *>("tables"));
    EXPECT_STREQ(result, "");
    EXPECT_EQ(sent(), std::vector<std::string>{});
    EXPECT_TRUE(reported_code("E_UT0037"));
}

TEST_F(CreateTable, OnAGatewayTheKeyGoesIntoWithKey)
{
    product(false);
    char result[80] = "";
    // No Select follows End here, unlike on the product's own server: the gateway has no key
    // structure to choose.
    type("orders\rid\rinteger\r1\r" + kMenu + "End\r");
    newtable(result, const_cast<char *>("tables"));
    EXPECT_STREQ(result, "orders");
    // One statement does it all. The key is named in WITH KEY, no MODIFY follows, and the column
    // has plain NOT NULL.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "ZRsqPrepare(tutc_s1, CREATE TABLE orders ( id integer NOT NULL ) WITH KEY = (id))"}))
        << text();
}

TEST_F(CreateTable, AValueDefaultIsTypedInThePopUp)
{
    char result[80] = "";
    // Leaving the default cell with "value" opens the pop-up, so the 0 is typed there and not in
    // the table field. OK returns to the form before End.
    type("orders\rqty\rinteger\r\r\rvalue\r0" + kMenu + "OK\r" + kMenu + "End\r");
    newtable(result, const_cast<char *>("tables"));
    EXPECT_STREQ(result, "orders");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "ZRsqPrepare(tutc_s1, CREATE TABLE orders ( qty integer WITH NULL DEFAULT 0 ))"}))
        << text();
}

TEST_F(CreateTable, ThePopUpMakesChangesOrDeletesADefaultValue)
{
    // Handle 0 says that the column has no text yet, so accepting "7" adds a node and passes its
    // handle back through the pointer. The return value is 1 when the pop-up is accepted and 0
    // when it is cancelled.
    int32_t handle = 0;
    type("7" + kMenu + "OK\r");
    EXPECT_EQ(ZRTUedEditDefault(&handle), 1);
    EXPECT_EQ(handle, 1);
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "7");
    type("9" + kMenu + "Cancel\r");
    EXPECT_EQ(ZRTUedEditDefault(&handle), 0);
    // The typed 9 is dropped by Cancel; the stored text is changed on OK only.
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "7");
    // Accepting an empty text deletes the value.
    handle = ZRTUadAddDefault(const_cast<char *>(""));
    // Node 1 still exists, so the new one is 2, which lets the end of the test show that only the
    // edited node is deleted.
    EXPECT_EQ(handle, 2);
    type(kMenu + "OK\r");
    EXPECT_EQ(ZRTUedEditDefault(&handle), 1);
    // The handle goes back to 0 along with the node, or the row would keep a number that finds no
    // text.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(ZRTUgcdGetColumnDefault(2), nullptr);
    EXPECT_STREQ(ZRTUgcdGetColumnDefault(1), "7");
}

TEST_F(CreateTable, MoveTakesARowToThePlaceChosen)
{
    char result[80] = "";
    // Four Returns leave the datatype, key, nullable and default cells, which puts the cursor on
    // the name of the next row.
    const std::string row_end = "\r\r\r\r";
    // Rows a, b and c; c goes to the first place.
    type("t\ra\rinteger" + row_end + "b\rinteger" + row_end + "c\rinteger" + row_end + "\033OA" + kMenu +
         "Move\r" + "\033OA\033OA" + kMenu + "Place\r" + kMenu + "End\r");
    // ESC O A is cursor up. After row c the cursor stands on an empty fourth row: one step up
    // reaches c for Move, two more reach a for Place, and c goes in ahead of it, giving c, a, b.
    newtable(result, const_cast<char *>("tables"));
    EXPECT_STREQ(result, "t");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "ZRsqPrepare(tutc_s1, CREATE TABLE t ( c integer WITH NULL DEFAULT NULL,"
                          "a integer WITH NULL DEFAULT NULL,b integer WITH NULL DEFAULT NULL ))"}))
        << text();
}

TEST_F(CreateTable, TheListsOfChoicesFillTheDatatypeAndTheDefault)
{
    // Use opens the list for the cell the cursor is in, first the datatype and later the default.
    // After the first Select, Tab leaves the datatype and two Returns pass the key and nullable
    // cells.
    char result[80] = "";
    // The datatype list's first row is integer (Tab leaves it as it is,
    // where Return would clear the rest of the cell); the defaults list's
    // third row is user.
    type("t\ra\r" + kMenu + "Use\r" + kMenu + "Select\r\t\r\r" + kMenu + "Use\r" + "\033OB\033OB" + kMenu +
         "Select\r" + kMenu + "End\r");
    newtable(result, const_cast<char *>("tables"));
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "ZRsqPrepare(tutc_s1, CREATE TABLE t ( a integer WITH NULL DEFAULT USER ))"}))
        << text();
}

}  // namespace
