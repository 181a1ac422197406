// The front end's table and column queries as they reach a server, over a
// scripted peer: each catalog query's definition byte for byte with its
// values, the existence test in DRAL whose missing-table error is not
// shown, and column rows the stand-in server never gives (a decimal, a type
// known only by name, a type the datatype facility does not know).
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "fe_catalog.h"
#include "fe_tables.h"
#include "peer_session_fixture.h"

#include <cmnutil/sqlstate.h>

namespace {

using peer_session::Column;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// Plays the server's side of a session from a script and checks what the front end's table and
// column queries send and how they read the answers. Each test first queues its replies through
// start(), then makes its calls in the same order as the replies, since each reply is meant for
// one particular request. Afterwards the received messages are parsed and compared with the
// expected texts and values. The server levels and capabilities in the shared session record
// choose which query is sent, so the tests change that record between calls.
constexpr int32_t kChar = DB_CHA_TYPE;
constexpr int32_t kInteger = DB_INT_TYPE;

// Adds to the peer session the scripts of a repeat query and of a name lookup, and helpers that
// write padded row values and read back the values of a message. Tests must call start() before
// they touch the record that ZRUIdbdata() returns.
class TablesPeer : public peer_session::PeerSession {
protected:
    // Opens the session over the peer and makes its record as a tool's
    // first use of it would, asking the server nothing.
    void start(testpeer::Script script)
    {
        // The session has to be open before its record is made. The partial record sends nothing,
        // so a script begins with the first query of the test itself.
        open(std::move(script));
        ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    }

    static void levels(const char *common, const char *catalogs)
    {
        // Writes straight into the session's record, so the new levels hold for every later call
        // until they are set again.
        UI_DBDATA &record = *ZRUIdbdata();
        std::strcpy(record.ui_common_level, common);
        std::strcpy(record.ui_catalog_level, catalogs);
    }

    // The server's side of a repeat query the session has not defined: the
    // definition taken under the server's id `number`, then the execution
    // answered with the rows of `columns`.
    static testpeer::Script defined_and_run(int32_t number, const std::string &name,
                                            const std::vector<Column> &columns, const Bytes &rows = {},
                                            int32_t count = 0)
    {
        // The order is that of the exchange: the definition arrives and is answered with the
        // server's id and a response, and only then does the run arrive and get its row
        // description. A query run again later needs just the second half, as the script named
        // "again" shows.
        testpeer::Script script{
            Step::expect(GCA_DEFINE),
            Step::send(GCA_QC_ID, peer_session::query_id(number, 0, name)),
            Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1)),
            Step::expect(GCA_INVOKE),
            framed(GCA_TDESCR, peer_session::descriptor(columns)),
        };
        // With no rows the message is left out altogether, rather than sent empty.
        if (!rows.empty())
            script.push_back(framed(GCA_TUPLES, rows));
        // A count of 0 is sent with the end-of-query flag; with rows, the flags are 0 and the
        // count tells how many there were.
        script.push_back(Step::send(GCA_RESPONSE, golden::response(count == 0 ? GCA_RS_END_QUERY : 0, count)));
        return script;
    }

    // A singleton SELECT of one char(64) text answered with `text`.
    static testpeer::Script resolved(const std::string &owner, const std::string &table)
    {
        std::string text = owner;
        // Owner and table share one fixed-width text: the owner is filled with blanks to
        // FE_MAXNAME, so that the table always starts at the same offset, and the whole is filled
        // to FE_RESOLVED_SIZE. For "o" and "t" that is "o", blanks, "t", blanks.
        text.resize(FE_MAXNAME, ' ');
        text += table;
        text.resize(FE_RESOLVED_SIZE, ' ');
        return selected({{FE_RESOLVED_SIZE, kChar, "col1"}}, Golden().text(text).bytes(), 1);
    }

    // A char(n) value of a row.
    static Golden &chars(Golden &g, const std::string &text, std::size_t width)
    {
        std::string padded = text;
        // Fills with blanks up to the width, and would also cut a longer text down to it, so the
        // row keeps its layout either way.
        padded.resize(width, ' ');
        return g.text(padded);
    }

    // The texts of the values of a message.
    static std::vector<std::string> value_texts(const message_bodies::Message &message)
    {
        std::vector<std::string> texts;
        for (const message_bodies::Value &value : message.values) {
            std::string text = value.text();
            // A varchar begins with a two-byte count, low byte first, which is taken off here: the
            // bytes 3, 0, 'a', 'b', 'c' give "abc". A negative type is the nullable form of the
            // same type and is read alike.
            if (value.type == DB_VCH_TYPE || value.type == -DB_VCH_TYPE)
                text = text.substr(2, static_cast<std::size_t>(static_cast<uint8_t>(text[0]) | text[1] << 8));
            // Zero bytes at the end are dropped but blanks are kept, so a value of one blank stays
            // visible as " " in the expected lists.
            while (!text.empty() && text.back() == '\0')
                text.pop_back();
            texts.push_back(text);
        }
        return texts;
    }
};

// Enough for queries that are answered without rows: no value is ever read through it, so it need
// not match their real select lists.
const std::vector<Column> kNameColumn{{32, kChar, "table_name"}};

TEST_F(TablesPeer, EachCatalogQueryIsDefinedWithItsTextAndValues)
{
    // The replies stand in the order of the calls below: twelve queries, each defined and run, and
    // two name lookups. Adding, removing or moving a call means changing this list, the server's
    // ids in it and the expected table together.
    start(joined({
        defined_and_run(1, "ferelacc1", kNameColumn),
        defined_and_run(2, "ferelacc2", kNameColumn),
        defined_and_run(3, "ferelacc3", kNameColumn),
        defined_and_run(4, "ferelacc4", kNameColumn),
        defined_and_run(5, "ferelacc5", kNameColumn),
        defined_and_run(6, "ferel1", kNameColumn),
        resolved("o", "t"),
        defined_and_run(7, "ferel2", kNameColumn),
        defined_and_run(8, "ferelexi1", kNameColumn),
        resolved("o", "t"),
        defined_and_run(9, "fenumatt1", {{4, kInteger, "col1"}}),
        defined_and_run(10, "feattacc1", kNameColumn),
        defined_and_run(11, "feattacc2", kNameColumn),
        defined_and_run(12, "feattacc3", kNameColumn),
    }));
    // The same cursor is opened again and again without a close in between, and no open is
    // expected to fail for it.
    FEREL_CURSOR cursor{};
    FE_REL_INFO info{};
    FEATT_CURSOR columns{};
    UI_DBDATA &record = *ZRUIdbdata();
    // Without an owner, the fourth argument picks between the first two queries: 1 gives
    // ferelacc1, and 0 gives ferelacc2, which leaves out names like "zr%" and tables whose
    // system_use is 'S'.
    EXPECT_EQ(FErel_open(&cursor, "abc", nullptr, 1, 0), 0);
    EXPECT_EQ(FErel_open(&cursor, "abc", nullptr, 0, 0), 0);
    // The lower common level leads to the queries that join tables, access rights and synonyms in
    // a union.
    levels("00600", "00605");
    // A given owner selects ferelacc3, which takes that owner's tables and the ones it may access.
    // Without an owner, "%" gives ferelacc4, which has no name pattern at all, and "abc" gives
    // ferelacc5, which has.
    EXPECT_EQ(FErel_open(&cursor, "abc", "own", 1, 0), 0);
    EXPECT_EQ(FErel_open(&cursor, "%", nullptr, 0, 0), 0);
    EXPECT_EQ(FErel_open(&cursor, "abc", nullptr, 0, 0), 0);
    // At these levels a table without an owner is sought directly with ferel1, under several
    // possible owners at once.
    levels("00600", "00602");
    EXPECT_EQ(FErel_ffetch("t", nullptr, &info), E_UI0002_NO_MORE_ROWS);
    // Here a lookup of the name comes first, and the owner and table it returns become the two
    // values of ferel2.
    levels("00605", "00605");
    EXPECT_EQ(FErel_ffetch("t", "o", &info), E_UI0002_NO_MORE_ROWS);
    levels("00600", "00602");
    // Without DRAL the existence test has to go through the catalogs. The name "T" is sent as "t",
    // and 1 means that no such table was found.
    record.ui_dral_available = 0;
    EXPECT_EQ(FErelexists("T", nullptr), 1);
    levels("00605", "00605");
    // Another lookup comes first here, which uses up the second resolved reply; then the columns
    // are counted. With no count row sent back, the result is 0.
    EXPECT_EQ(FEnumatts("t", "o"), 0);
    levels("00605", "00602");
    // FE_OPEN already reports that there are no rows. A null column name is sent as one blank, and
    // the condition "$2 = ' '" then holds for all rows, so every column of the table is asked for.
    EXPECT_EQ(zruiAttrInfo(&columns, FE_OPEN, "t", "o", nullptr), E_UI0002_NO_MORE_ROWS);
    // This capability adds the internal type columns to the select list, giving feattacc2. A named
    // column is sent twice, once for the test against a blank and once for the comparison with
    // column_name.
    record.ui_capabilities |= UI_CAP_LOGKEYS;
    EXPECT_EQ(zruiAttrInfo(&columns, FE_OPEN, "t", "o", "c"), E_UI0002_NO_MORE_ROWS);
    // The higher catalog level leads to feattacc3, which also reads the default's value. The
    // capability bit is still set, so the level takes precedence over it. An empty column name is
    // sent as a blank, like the null one.
    levels("00605", "00605");
    EXPECT_EQ(zruiAttrInfo(&columns, FE_OPEN, "t", "o", ""), E_UI0002_NO_MORE_ROWS);

    // Each definition: its name, its text with the name of each value
    // before its marker, and the values.
    const struct {
        // Name patterns come in pairs: "abc" matches the bare name, and "abc %" matches the name
        // followed by a blank and whatever comes after, as in a blank-padded column.
        const char *name;
        const char *text;
        std::vector<std::string> values;
    } expected[] = {
        {"ferelacc1",
         "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use from "
         "zrtables where(table_name like $0= ~V escape '\\' or table_name like $1= ~V escape '\\')and(table_owner= "
         "$2= ~V or table_owner= $3= ~V or table_owner= $4= ~V )order by table_name",
         {"abc", "abc %", "dummy", "dummy", "$tamris"}},
        {"ferelacc2",
         "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use from "
         "zrtables where(table_name like $0= ~V escape '\\' or table_name like $1= ~V escape '\\')and table_name "
         "not like $2= ~V and system_use<>'S' and(table_owner= $3= ~V or table_owner= $4= ~V or table_owner= $5= ~V "
         ")order by table_name",
         {"abc", "abc %", "zr%", "dummy", "dummy", "$tamris"}},
        {"ferelacc3",
         "select table_name, table_owner, table_type, system_use from zrtables where(table_owner= $0= ~V or "
         "table_owner= $1= ~V )and(table_name like $2= ~V escape '\\' or table_name like $3= ~V escape '\\')union "
         "select table_name, table_owner, table_type, system_use from zraccess where(table_name like $4= ~V escape "
         "'\\' or table_name like $5= ~V escape '\\')and(permit_user= $6= ~V or permit_user=' ' or "
         "permit_user='PUBLIC')union select isyn.synonym_name as table_name, isyn.synonym_owner as table_owner, 'S' "
         "as table_type, itbl.system_use from zrsynonyms isyn, zrtables itbl where isyn.table_name=itbl.table_name "
         "and isyn.table_owner=itbl.table_owner and isyn.synonym_owner= $7= ~V and(isyn.synonym_name like $8= ~V "
         "escape '\\' or isyn.synonym_name like $9= ~V escape '\\')order by table_name, table_owner",
         {"own", "$tamris", "abc", "abc %", "abc", "abc %", "own", "own", "abc", "abc %"}},
        {"ferelacc4",
         "select table_name, table_owner, table_type, system_use from zrtables where table_owner= $0= ~V and "
         "system_use<>'S' and system_use<>'G' and table_name not like $1= ~V union select table_name, table_owner, "
         "table_type, system_use from zraccess where(permit_user= $2= ~V or permit_user=' ' or permit_user='PUBLIC' "
         "or permit_user=dbmsinfo('group'))and system_use<>'S' and table_name not like $3= ~V union select "
         "isyn.synonym_name as table_name, isyn.synonym_owner as table_owner, 'S' as table_type, itbl.system_use from "
         "zrsynonyms isyn, zrtables itbl where isyn.table_name=itbl.table_name and isyn.table_owner=itbl.table_owner "
         "and synonym_owner= $4= ~V order by table_name, table_owner",
         {"dummy", "zr%", "dummy", "zr%", "dummy"}},
        {"ferelacc5",
         "select table_name, table_owner, table_type, system_use from zrtables where table_owner= $0= ~V and "
         "system_use<>'S' and(table_name like $1= ~V escape '\\' or table_name like $2= ~V escape '\\')and "
         "table_name not like $3= ~V union select table_name, table_owner, table_type, system_use from zraccess "
         "where(table_name like $4= ~V escape '\\' or table_name like $5= ~V escape '\\')and(permit_user= $6= ~V "
         "or permit_user=' ' or permit_user='PUBLIC')union select isyn.synonym_name as table_name, "
         "isyn.synonym_owner as table_owner, 'S' as table_type, system_use from zrsynonyms isyn, zrtables itbl where "
         "isyn.table_name=itbl.table_name and isyn.table_owner=itbl.table_owner and synonym_owner= $7= ~V and"
         "(isyn.synonym_name like $8= ~V escape '\\' or isyn.synonym_name like $9= ~V escape '\\')order by "
         "table_name, table_owner",
         {"dummy", "abc", "abc %", "zr%", "abc", "abc %", "dummy", "dummy", "abc", "abc %"}},
        {"ferel1",
         "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use, "
         "unique_rule from zrtables where table_name= $0= ~V and(table_owner= $1= ~V or table_owner= $2= ~V or "
         "table_owner= $3= ~V )",
         {"t", "dummy", "dummy", "$tamris"}},
        {"ferel2",
         "select table_name, table_owner, create_date, alter_date, table_type, table_version, system_use, "
         "unique_rule from zrtables where table_name= $0= ~V and table_owner= $1= ~V ",
         {"t", "o"}},
        {"ferelexi1",
         "select table_name from zrtables where table_name= $0= ~V and(table_owner= $1= ~V or table_owner= $2= ~V "
         "or table_owner= $3= ~V )",
         {"t", "dummy", "dummy", "$tamris"}},
        {"fenumatt1", "select count(*)from zrcolumns where table_name= $0= ~V and table_owner= $1= ~V ", {"t", "o"}},
        {"feattacc1",
         "select column_name, column_datatype, column_length, column_scale, column_nulls, column_defaults, "
         "column_sequence, key_sequence, sort_direction, column_tmzdatatype from zrcolumns where table_name= $0= ~V "
         "and table_owner= $1= ~V and( $2= ~V =' ' or column_name= $3= ~V )order by column_sequence",
         {"t", "o", " ", " "}},
        {"feattacc2",
         "select column_name, column_datatype, column_length, column_scale, column_nulls, column_defaults, "
         "column_sequence, key_sequence, sort_direction, column_tmzdatatype, column_internal_datatype, "
         "column_internal_length, column_internal_tmztype, column_system_maintained from zrcolumns where "
         "table_name= $0= ~V and table_owner= $1= ~V and( $2= ~V =' ' or column_name= $3= ~V )order by "
         "column_sequence",
         {"t", "o", "c", "c"}},
        {"feattacc3",
         "select column_name, column_datatype, column_length, column_scale, column_nulls, column_defaults, "
         "column_sequence, key_sequence, sort_direction, column_tmzdatatype, column_internal_datatype, "
         "column_internal_length, column_internal_tmztype, column_system_maintained, column_has_default, "
         "column_default_val from zrcolumns where table_name= $0= ~V and table_owner= $1= ~V and( $2= ~V =' ' or "
         "column_name= $3= ~V )order by column_sequence",
         {"t", "o", " ", " "}},
    };
    // The messages are sorted into definitions and runs. The two name lookups are neither, so they
    // drop out here, and the i-th definition and the i-th run belong to the same query.
    std::vector<testpeer::Message> definitions, runs;
    for (const testpeer::Message &m : messages()) {
        if (m.type == GCA_DEFINE)
            definitions.push_back(m);
        else if (m.type == GCA_INVOKE)
            runs.push_back(m);
    }
    // Both counts have to be right before the loop, which uses one index for all three lists.
    ASSERT_EQ(definitions.size(), std::size(expected));
    ASSERT_EQ(runs.size(), std::size(expected));
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const message_bodies::Message definition = message_bodies::parse(definitions[i].data);
        EXPECT_EQ(definition.text, std::string("define query  ~Q  is ") + expected[i].text);
        std::vector<std::string> values = value_texts(definition);
        // The first three values identify the query: two numbers and then its name. The values of
        // the query itself start at index 3.
        ASSERT_GE(values.size(), 3u);
        std::string name = values[2];
        // The name arrives filled with blanks, which value_texts keeps, so they are taken off
        // before the comparison.
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_EQ(name, expected[i].name);
        EXPECT_EQ(std::vector<std::string>(values.begin() + 3, values.end()), expected[i].values);
        // The run is compared whole, without skipping three values, because its identifier is not
        // among the values parsed from it.
        EXPECT_EQ(value_texts(message_bodies::parse(runs[i].data, false)), expected[i].values)
            << "the run sends the same values";
    }
}

TEST_F(TablesPeer, TheDralTestOfATableHidesItsMissingTableError)
{
    // Three exchanges, for the tables t, u and v: error 2117, success, and error 2500. The name
    // refused in between has no reply here, because it must not reach the peer.
    start({Step::expect(GCA_QUERY),
           Step::send(GCA_ERROR, golden::errors({{ss_encode("42500"), 0, 2117, {"no table t"}}})),
           Step::send(GCA_RESPONSE, golden::response(GCA_RS_FAILED | GCA_RS_NO_TRANSACTION, -1)),
           Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1)),
           Step::expect(GCA_QUERY),
           Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 2500, {"something else"}}})),
           Step::send(GCA_RESPONSE, golden::response(GCA_RS_FAILED | GCA_RS_NO_TRANSACTION, -1))});
    // These two are what the test rests on: the session's own language is SQL, yet DRAL is there
    // to be used, so the queries below go out in DRAL all the same.
    ASSERT_EQ(ZRUIdml(), UI_DML_SQL);
    ASSERT_EQ(ZRUIdcq_dralLevel(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(FErelexists("t", nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the missing table is not shown";
    // This text is not a name, so the answer is 1, not found, without asking the server. The count
    // of three queries below confirms that nothing was sent for it.
    EXPECT_EQ(FErelexists("t x;drop", nullptr), 1);
    // 0 means that the table exists: the range statement was accepted.
    EXPECT_EQ(FErelexists("u", nullptr), 0);
    // The capture starts anew, since reading the earlier one ended it. An error other than the
    // missing table also gives 1 but is printed, so hiding must depend on the error's number.
    testing::internal::CaptureStdout();
    EXPECT_EQ(FErelexists("v", nullptr), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("something else"), std::string::npos)
        << "another error is shown";
    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    ASSERT_EQ(queries.size(), 3u);
    const struct {
        const char *text;
    } sent[] = {{"range of zrjunk=t"}, {"range of zrjunk=u"}, {"range of zrjunk=v"}};
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const message_bodies::Message query = message_bodies::parse(queries[i].data);
        // The language is marked in each message by itself, so a single query can be in DRAL
        // within an SQL session.
        EXPECT_EQ(query.language, 1) << "DRAL";
        EXPECT_EQ(query.text, sent[i].text);
    }
}

// The columns of a table described by the oldest catalogs.
const std::vector<Column> kColumnColumns{
    {32, kChar, "column_name"},  {32, kChar, "column_datatype"}, {4, kInteger, "column_length"},
    {4, kInteger, "column_scale"}, {1, kChar, "column_nulls"},   {1, kChar, "column_defaults"},
    {4, kInteger, "column_sequence"}, {4, kInteger, "key_sequence"}, {1, kChar, "sort_direction"},
    {3, -kInteger, "column_tmzdatatype"},
};

// One row as the catalogs would return it. When numeric_type_given is false the numeric type is
// sent as null, and the type has to be worked out from its name, length and scale.
struct ColumnRow {
    const char *name;
    const char *datatype;
    int32_t length;
    int32_t scale;
    const char *nulls;
    int32_t sequence;
    bool numeric_type_given;
    int32_t numeric_type;
};

TEST_F(TablesPeer, ColumnsTurnIntoValueDescriptors)
{
    // Order, types and widths must agree with the values written just below, since the row is a
    // plain run of bytes cut up by this description.
    const std::vector<Column> table_columns{
        {32, kChar, "table_name"}, {32, kChar, "table_owner"}, {25, kChar, "create_date"},
        {25, kChar, "alter_date"}, {8, kChar, "table_type"},   {8, kChar, "table_version"},
        {1, kChar, "system_use"},  {1, kChar, "unique_rule"},
    };
    Golden table;
    for (const auto &[text, width] : std::initializer_list<std::pair<const char *, std::size_t>>{
             {"t", 32}, {"dummy", 32}, {"2026_01_05 14:05:09 GMT", 25}, {"2026_01_05 14:05:09 GMT", 25},
             {"T", 8}, {"ZR6.0", 8}, {"U", 1}, {"D", 1}})
        chars(table, text, width);
    // Each row is a case of its own: a decimal with a scale, a nullable type named in capitals, a
    // type known by its number with an empty name, a name the datatype facility does not know, and
    // a two-byte integer.
    const ColumnRow rows[] = {
        {"d", "decimal", 10, 2, "N", 1, false, 0},
        {"n", "INTEGER", 4, 0, "Y", 2, false, 0},
        {"k", "", 4, 0, "N", 3, true, -DB_INT_TYPE},
        {"b", "blob", 0, 0, "N", 4, false, 0},
        {"s", "smallint", 2, 0, "N", 5, false, 0},
    };
    Golden columns;
    // Writes the values in the order of kColumnColumns; a change to one needs the same change to
    // the other.
    for (const ColumnRow &row : rows) {
        chars(columns, row.name, 32);
        chars(columns, row.datatype, 32);
        columns.i4(row.length).i4(row.scale);
        chars(columns, row.nulls, 1);
        chars(columns, "N", 1);
        columns.i4(row.sequence).i4(0);
        chars(columns, "A", 1);
        // The last column is a nullable two-byte integer of three bytes: the number, then a null
        // byte that is 00 when the number counts and 01 when it is null.
        columns.i2(row.numeric_type).hex(row.numeric_type_given ? "00" : "01");
    }
    // Both queries are defined by the time this is used, so the peer expects just a run and
    // answers it without rows. It is queued twice, for the missing table and for the missing
    // column at the end.
    const testpeer::Script again{Step::expect(GCA_INVOKE), framed(GCA_TDESCR, peer_session::descriptor(kNameColumn)),
                                 Step::send(GCA_RESPONSE, golden::response(GCA_RS_END_QUERY, 0))};
    start(joined({defined_and_run(1, "ferel1", table_columns, table.bytes(), 1),
                  defined_and_run(2, "feattacc1", kColumnColumns, columns.bytes(), 5), again, again}));

    FEATT_CURSOR cursor{};
    ASSERT_EQ(FEatt_open(&cursor, "t", nullptr), 0);
    FE_ATT_INFO info{};
    // For "d", 10 / 2 + 1 gives length 6 and 10 * 256 + 2 gives precision 2562. For "n", the null
    // byte makes 4 into 5 and the type turns negative. "k" comes out the same although its
    // column_nulls is "N", because the sign of the given number decides.
    const struct {
        int32_t status;
        const char *name;
        DB_DT_ID datatype;
        int32_t length;
        int16_t prec;
        int32_t nullable;
    } fetched[] = {
        {0, "d", DB_DEC_TYPE, 6, 2562, 0},
        {0, "n", -DB_INT_TYPE, 5, 0, 1},
        {0, "k", -DB_INT_TYPE, 5, 0, 1},
        {1, "b", 0, 0, 0, 0},
        {0, "s", DB_INT_TYPE, 2, 0, 0},
    };
    for (const auto &f : fetched) {
        SCOPED_TRACE(f.name);
        // Each fetch is captured on its own, so a message can be tied to the row that caused it
        // and the good rows can be shown to print nothing.
        testing::internal::CaptureStdout();
        EXPECT_EQ(FEatt_fetch(&cursor, &info), f.status);
        const std::string shown = testing::internal::GetCapturedStdout();
        if (f.status != 0) {
            // The unknown type is reported and gives status 1, but the cursor goes on: the next
            // fetch must deliver "s". The fields of the failed row are not looked at.
            EXPECT_NE(shown.find("E_AD"), std::string::npos) << shown;
            continue;
        }
        EXPECT_EQ(shown, "");
        EXPECT_STREQ(info.ai_column, f.name);
        EXPECT_EQ(info.ai_datatype, f.datatype);
        EXPECT_EQ(info.ai_db_length, f.length);
        EXPECT_EQ(info.ai_prec, f.prec);
        EXPECT_EQ(info.ai_nullable, f.nullable);
        // The query for these catalogs reads no default value, and the kind is expected to be
        // empty.
        EXPECT_STREQ(info.ai_default_kind, "");
    }
    // Reaching the end does not close the cursor: a repeated fetch reports the end again, and the
    // not-open code comes only after FEatt_close.
    EXPECT_EQ(FEatt_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(FEatt_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    EXPECT_EQ(FEatt_close(&cursor), 0);
    EXPECT_EQ(FEatt_fetch(&cursor, &info), E_UI0001_CURSOR_NOT_OPEN);

    // A table that is not there has no columns; a column that is not there
    // is not found.
    ASSERT_EQ(FEatt_open(&cursor, "missing", nullptr), 0);
    EXPECT_EQ(FEatt_fetch(&cursor, &info), E_UI0002_NO_MORE_ROWS);
    // Filled in by hand with the name and owner alone, which is enough to look for one column
    // without first reading the table's own row.
    FE_REL_INFO found{};
    std::strcpy(found.ri_name, "t");
    std::strcpy(found.ri_owner, "dummy");
    EXPECT_EQ(FEatt_ffetch(&found, "nosuch", &info), E_UI0002_NO_MORE_ROWS);
    messages();
}

}  // namespace
