// The copy utility against the stand-in server: objects found by class and
// name and written with their rows (compared with files written by hand),
// detail lines inserted as catalog rows, objects and applications deleted
// for replacement; and the catalog id routines of the object system.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <tuple>
#include <sstream>
#include <string>

#include <portlayer/si.h>

#include "catalog/objects/tests/server/object_server_fixture.h"
#include "catalog/copyutil/tests/scratch_file.h"
#include "fe_copyutil.h"

namespace {

// Reads the expected file byte for byte, tabs and line ends included. A missing file gives an
// empty string, which then fails against the text the writer produced.
std::string golden(const char *name)
{
    std::ifstream file(std::string(COPY_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

constexpr int32_t kGraphClass = 123;

// Class 123, the graph objects, for the test: twenty c(600) attributes,
// the table and attribute list of the loader's class Wide.
OO_CLASS graph_class = {
    {kGraphClass, 0x3, OO_CLASS_CLASS, const_cast<char *>("Graph"), 0, const_cast<char *>(""), 1,
     const_cast<char *>(""), const_cast<char *>(""), const_cast<char *>(""), const_cast<char *>("")},
    const_cast<char *>("t9003"), const_cast<char *>("id"), 1, 1, 0, 0, 44 + 20 * 4, -1, -1, 0, 0, 0, -26};
// The list holds the header of each class and ends with a null pointer. It is handed to the object
// system when a test opens its session.
OO_OBJECT *graph_list[] = {&graph_class.header, nullptr};

// Tests put rows into the catalogs with the seed helpers, open the session with open_copy and then
// call the routines directly, in the same process. Messages collect in errors_shown and statements
// in sent, so both can be checked along with the rows.
class CopyServer : public ObjectServer {
protected:
    // The session is opened before the classes are registered. Without the second step class 123
    // would not be added for the tests that write or delete a graph object.
    void open_copy()
    {
        open();
        ZROOinit(graph_list);
    }

    // The chain stops at the first failure and returns false, so callers wrap it in an assertion.
    // The detail rows refer to 20001, the id under which the object itself is stored.
    bool seed_report()
    {
        return seed_object(20001, 1501, "rep1", "fred", "Sales summary") &&
               seed("insert into zr_reports values ('f', 3, 1, 1, 0, 20001);"
                    "insert into zr_rcommands values ('ac', 1, 'detail', 'name', 'print', 'Total', 20001);"
                    "insert into zr_rcommands values ('ac', 2, 'detail', 'amount', 'print', '', 20001)");
    }

    // Returns the first value of the result as a number; an empty result throws and fails the
    // test.
    int count(const std::string &query) { return std::stoi(column("db", query).at(0)); }
};

TEST_F(CopyServer, EachWriterWritesItsObjectAndRowsAsTheFilesWrittenByHand)
{
    ASSERT_TRUE(seed_report());
    ASSERT_TRUE(seed_object(20002, 1601, "f1", "fred", "the orders form"));
    // The first field leaves its default, message and check empty and the second fills them, so
    // the file has to show both kinds of value in their right places.
    ASSERT_TRUE(seed("insert into zr_forms values (80, 24, 0, 0, 2, 0, 1, 5, 0, 80, 24, 0, 0, 0, 0, 2, 20002);"
                     "insert into zr_fields values (0, 'name', 21, 20, 0, 20, 1, 26, 2, 1, 20, 2, 7, 'Name:', 1, 2, "
                     "0, 0, 0, 0, 0, '', 'c20', '', '', 0, 0, 20002);"
                     "insert into zr_fields values (1, 'amount', 30, 4, 0, 10, 1, 18, 3, 1, 10, 3, 9, 'Amount:', 1, "
                     "3, 0, 64, 0, 0, 0, '0', '-i10', 'too big', 'amount < 1000', 0, 0, 20002);"
                     "insert into zr_trim values (1, 0, 'Orders', 0, 0, 0, 0, 20002)"));
    ASSERT_TRUE(seed_object(20003, 1002, "j1"));
    ASSERT_TRUE(seed("insert into zr_joindefs values (1, 'orders', 'o', 'custno', 'y', 20003);"
                     "insert into zr_longremarks values (20003, 0, 'joins orders to customers', 0)"));
    ASSERT_TRUE(seed_object(20004, 2201, "q1"));
    ASSERT_TRUE(seed("insert into zr_vzknames values ('orders', 'f1', 0, 20004)"));
    // The graph has no object id; its rows are linked by name and owner. Its name is stored as g1,
    // while the table of cases below asks for G1, so the writer has to find it in spite of the
    // capital letter.
    ASSERT_TRUE(seed("insert into graphs values ('g1', 'fred', 20261228, 3, 12, 2, 6, 1, 8, 1, 2, 0);"
                     "insert into gcommands values ('g1', 'fred', 1, 0, 'axis', 'title', 0, 1.5, 'Sales');"
                     "insert into gcommands values ('g1', 'fred', 2, 0, 'axis', 'scale', 4, 0.25, '')"));
    open_copy();
    // The five writers share one signature, so a single loop can run them. A new case needs its
    // seeded rows above and an expected file.
    const struct {
        CU_WRITER writer;
        const char *name;
        const char *file;
    } cases[] = {
        {ZRCUcroCopyReportOut, "rep1", "report.copy"}, {ZRCUcfoCopyFormOut, "f1", "form.copy"},
        {ZRCUcjoCopyJoindefOut, "j1", "joindef.copy"}, {ZRCUcvoCopyVzknameOut, "q1", "vzkname.copy"},
        {ZRCUcmoCopyMzwgraphOut, "G1", "mzwgraph.copy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // A new scratch file for each case keeps one writer's output from running into the next
        // comparison.
        Scratch scratch;
        // The writers take a pointer to changeable characters, so each gets a copy of the name
        // rather than the literal.
        std::string name = c.name;
        EXPECT_EQ(c.writer(name.data(), nullptr, 0, scratch.file()), 0);
        EXPECT_EQ(scratch.text(), golden(c.file));
    }
    // Checked once after the loop, so a message from one of the five writers fails the test even
    // when its file is right.
    EXPECT_TRUE(errors_shown.empty());
}

TEST_F(CopyServer, RecordTypeMembersWithALongRemarkAreWrittenAtLevelTwo)
{
    ASSERT_TRUE(seed_object(20011, 2133, "m1", "fred", "first"));
    ASSERT_TRUE(seed_object(20012, 2133, "m2", "fred", "second"));
    ASSERT_TRUE(seed_object(20013, 2133, "m3", "fred", "no long remark"));
    // The rows go in with member 2 before member 1, so the order of insertion differs from the
    // member numbers and the expected file can tell the two apart. The third member has no long
    // remark, which covers the case without that row.
    ASSERT_TRUE(seed("insert into zr_kzpclasses values (30000, 20010, 20012, 2, 21, 'varchar(20)', 22, 0);"
                     "insert into zr_kzpclasses values (30000, 20010, 20011, 1, 30, 'integer', 4, 0);"
                     "insert into zr_kzpclasses values (30000, 20010, 20013, 3, 30, 'smallint', 2, 0);"
                     "insert into zr_longremarks values (20011, 0, 'first member', 0);"
                     "insert into zr_longremarks values (20012, 0, 'second member', 0)"));
    open_copy();
    Scratch scratch;
    // Given just the id of the record type. No object is seeded under 20010, so the member rows
    // and the members' own objects are enough for this routine.
    EXPECT_EQ(ZRCUclwCLassWrite(20010, scratch.file()), 0);
    EXPECT_EQ(scratch.text(), golden("members.copy"));
}

TEST_F(CopyServer, AGraphObjectIsWrittenAsItsEncodedTextInWrappedLines)
{
    ASSERT_TRUE(seed_object(20123, kGraphClass, "g2", "fred", "a graph"));
    // Twenty values of 600 letters, each column with its own letter. Quoted, they take 20 times
    // 602 or 12040 characters, enough to need two wraps.
    std::string values;
    for (char letter = 'a'; letter < 'a' + 20; ++letter)
        values += std::string(", '") + std::string(600, letter) + "'";
    ASSERT_TRUE(seed("insert into t9003 values (20123" + values + ")"));
    open_copy();
    Scratch scratch;
    char name[] = "g2";
    ASSERT_EQ(ZRCUccoCopyChartixOut(name, nullptr, 0, scratch.file()), 0);
    // The object's encoded text: its Object level, then the twenty values
    // of its own; wrapped after 4796 characters, the newline after V60
    // counted.
    std::string encoded = "V60\n*20123{O123'g2'I0'fred'I1'a graph''2026_01_05 10:00:00 gmt'"
                          "'2026_01_06 11:00:00 gmt'\";";
    for (char letter = 'a'; letter < 'a' + 20; ++letter)
        encoded += "'" + std::string(600, letter) + "'";
    encoded += ";}";
    // The text has to reach past the second wrap at 2 times 4796, or the last substr below would
    // have nothing to show.
    ASSERT_GT(encoded.size(), 9592u);
    // The first piece is 4792 characters long because "V60" and its newline have already used 4 of
    // the 4796. The second runs from 4796 to 9592 and the rest follows. Each piece starts with a
    // tab that is not counted.
    EXPECT_EQ(scratch.text(), "CUE_GRAPH:\tg2\t123\t4796\n\tV60\n\t" + encoded.substr(4, 4792) + "\n\t" +
                                  encoded.substr(4796, 4796) + "\n\t" + encoded.substr(9592) + "\nEND\n");
    char missing[] = "nothing";
    Scratch none;
    // The third argument decides what a missing object means: with 1 the call succeeds without a
    // message, with 0 it returns the error and shows it. Nothing is written in either case.
    EXPECT_EQ(ZRCUccoCopyChartixOut(missing, nullptr, 1, none.file()), 0);
    EXPECT_EQ(ZRCUccoCopyChartixOut(missing, nullptr, 0, none.file()), static_cast<int32_t>(E_CU0009_NO_GRAPH));
    EXPECT_TRUE(shown("E_CU0009"));
    EXPECT_EQ(none.text(), "");
}

TEST_F(CopyServer, TheUsersObjectIsFoundBeforeTheDbasAndReportsAndApplicationsByTheirRanges)
{
    // Two forms share a name under different owners, one belongs to the dba alone and one to a
    // third user. The application also belongs to that third user, to show that the owner matters
    // for forms but not for applications.
    ASSERT_TRUE(seed_object(20021, 1601, "dup", "fred", "mine"));
    ASSERT_TRUE(seed_object(20022, 1601, "dup", "dba", "the dba one"));
    ASSERT_TRUE(seed_object(20023, 1601, "dbaonly", "dba", "only the dba one"));
    ASSERT_TRUE(seed_object(20024, 1601, "elsewhere", "sam", "another user one"));
    ASSERT_TRUE(seed_object(20025, 2001, "app1", "sam", "an application"));
    ASSERT_TRUE(seed_object(20026, 1502, "lw1", "fred"));
    ASSERT_TRUE(seed_object(20027, 1511, "tz1", "fred"));
    open_copy();
    // Reports are asked for as class 1501 although the rows are stored as 1502 and 1511. The
    // expected line starts with the record name of the stored class, so the search has to report
    // what it found and not what was asked.
    const struct {
        int32_t class_id;
        const char *name;
        int32_t result;
        int32_t id;
        const char *line;
    } cases[] = {
        {1601, "dup", 0, 20021, "OC_FORM:\t0\tdup\tmine\t\n"},
        {1601, "dbaonly", 0, 20023, "OC_FORM:\t0\tdbaonly\tonly the dba one\t\n"},
        {1601, "elsewhere", 1, 0, ""},
        {2001, "app1", 0, 20025, "OC_APPL:\t0\tapp1\tan application\t\n"},
        {1501, "lw1", 0, 20026, "OC_LWREP:\t0\tlw1\t\t\n"},
        {1501, "tz1", 0, 20027, "OC_TZLREP:\t0\ttz1\t\t\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        // Starts at zero because the case that is not found expects zero afterwards.
        int32_t id = 0;
        // The second argument is the level and comes out as the number after the record name. A
        // name that is not found returns 1 and leaves the file empty.
        EXPECT_EQ(cu_writeobj(c.class_id, 0, c.name, scratch.file(), &id), c.result);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(scratch.text(), c.line);
    }
    Scratch quiet;
    char missing[] = "missing";
    EXPECT_EQ(ZRCUcfoCopyFormOut(missing, nullptr, 1, quiet.file()), 0);
    EXPECT_EQ(ZRCUcfoCopyFormOut(missing, nullptr, 0, quiet.file()), 1);
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(CopyServer, AnObjectWithATabOrNewlineInACharacterValueIsNotWritten)
{
    ASSERT_TRUE(seed_report());
    // Tabs separate values and newlines end lines in the copy file, so a raw one inside a value
    // would be read back as extra values or lines. This bad row comes after two good ones, so the
    // writer has to hold back the whole report.
    ASSERT_TRUE(seed("insert into zr_rcommands values ('ac', 3, 'detail', 'x', 'print', 'a' || char(9) || 'b', 20001)"));
    ASSERT_TRUE(seed_object(20005, 1002, "j2", "fred", "a remark"));
    ASSERT_TRUE(seed("insert into zr_longremarks values (20005, 0, 'two' || char(10) || 'lines', 0)"));
    open_copy();
    char report[] = "rep1", joindef[] = "j2";
    for (auto [writer, name, column] :
         {std::tuple<CU_WRITER, char *, const char *>{ZRCUcroCopyReportOut, report, "rcotext"},
          {ZRCUcjoCopyJoindefOut, joindef, "long_remark"}}) {
        SCOPED_TRACE(name);
        // Messages of the previous case are dropped so that the count of one below applies to this
        // writer alone.
        errors_shown.clear();
        Scratch scratch;
        // The third argument is 1, which silences a missing object, yet this failure is still
        // returned and shown. The message has to name the column that holds the character.
        EXPECT_EQ(writer(name, nullptr, 1, scratch.file()), static_cast<int32_t>(E_CU0018_UNWRITABLE_VALUE));
        EXPECT_EQ(scratch.text(), "");
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_NE(errors_shown[0].find(column), std::string::npos);
    }
}

TEST_F(CopyServer, DetailLinesBecomeRowsOfTheirTablesWithTheCatalogWriteAsItWas)
{
    open_copy();
    // An insert leaves the catalog write as it found it, off or on.
    int32_t ids0[CU_IDSTACK_SIZE] = {0, 20060, 0, 0, 0};
    char trim[] = "\t1\t2\tTitle\n";
    // The first insert runs with the catalog write on, the later ones with it off. Together they
    // show that the routine restores the earlier state and does not simply switch the write off at
    // the end.
    zruicw1_CatWriteOn();
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(CU_TRIM), trim, ids0), 0);
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 1);
    zruicw0_CatWriteOff();
    // Remembers the value as it stands after switching off and compares with that later, instead
    // of assuming a number for the off state.
    const int32_t write_before = ZRUIdbdata()->ui_catalog_write;
    // Two ids are on the stack. The report and form rows end up with 20050, while the encoding row
    // gets 20051 in both of its id columns.
    int32_t ids[CU_IDSTACK_SIZE] = {1, 20050, 20051, 0, 0};
    const std::size_t before = sent().size();
    // The leading tab is part of the line's form, and the lines are arrays because the routine
    // takes changeable text.
    char report[] = "\tf\t3\t1\t1\t0\n";
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(1501), report, ids), 0);
    // Two values for a table of 17 columns. The insert still names the full set, as the count of
    // question marks below shows, and the missing numbers are stored as 0.
    char form[] = "\t80\t24\n";
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(1601), form, ids), 0);
    // Stops after the sequence number, so the rest of the row shows the defaults for each type: 0
    // for an integer, 0.0 for a float and an empty string for text.
    char command[] = "\tg1\tfred\t1\n";
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(CU_GCOMMANDS), command, ids), 0);
    // In the line the newline and the tab are written as a backslash and a letter. The stored text
    // must hold the real characters, as the last check shows.
    char escape[] = "\t0\tV60\\n*5{\\t}\n";
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(-780), escape, ids), 0);
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, write_before);
    const Sent statements = sent_since(before);
    // Other statements may be sent around the insert, so it is searched for by its text and not by
    // position.
    const auto prepared = std::find_if(statements.begin(), statements.end(), [](const std::string &s) {
        return s.find("INSERT INTO zr_reports") != std::string::npos;
    });
    ASSERT_NE(prepared, statements.end());
    EXPECT_NE(prepared->find("prepare insert_stmt from INSERT INTO zr_reports(reptype,repacount,repscount,"
                             "repqcount,repbcount,object_id) VALUES (?,?,?,?,?,?)"),
              std::string::npos)
        << *prepared;
    const auto form_insert = std::find_if(statements.begin(), statements.end(), [](const std::string &s) {
        return s.find("INSERT INTO zr_forms(frmaxcol,") != std::string::npos;
    });
    ASSERT_NE(form_insert, statements.end());
    EXPECT_EQ(std::count(form_insert->begin(), form_insert->end(), '?'), 17);
    // The pieces are joined without separators: type f, then 3, 1, 1 and 0, then the id from the
    // stack.
    EXPECT_EQ(column("db", "select reptype || repacount || repscount || repqcount || repbcount || '/' || object_id "
                           "from zr_reports"),
              std::vector<std::string>{"f3110/20050"});
    EXPECT_EQ(column("db", "select frmaxcol || ',' || frmaxlin || ',' || frtotflds || ',' || object_id from zr_forms"),
              std::vector<std::string>{"80,24,0,20050"});
    EXPECT_EQ(column("db", "select gseqno || ',' || gcontinue || ',' || gmodule || ',' || gflt || ',' || gstr || '.' "
                           "from gcommands"),
              std::vector<std::string>{"1,0,,0.0,."});
    EXPECT_EQ(column("db", "select encode_estring || '/' || encode_object || '/' || object_id from zr_encodings"),
              std::vector<std::string>{"V60\n*5{\t}/20051/20051"});
}

TEST_F(CopyServer, ALineThatDoesNotFitInsertsNothing)
{
    open_copy();
    int32_t ids[CU_IDSTACK_SIZE] = {0, 20050, 0, 0, 0};
    // The type is two letters long where the valid report line has one. The line is refused as a
    // whole: the following value is not stored and no shortened type is inserted.
    std::string long_type = "\tff\t1\n";
    EXPECT_EQ(ZRCUidlInsertDetailLine(cu_recfor(1501), long_type.data(), ids),
              static_cast<int32_t>(E_CU0017_LINE_REFUSED));
    EXPECT_EQ(count("select count(*) from zr_reports"), 0);
    EXPECT_TRUE(shown("E_CU0017"));
}

TEST_F(CopyServer, DeletingAnObjectRemovesItsRowsAndThoseItsDescriptorClears)
{
    ASSERT_TRUE(seed_report());
    // The long remark is kept in a table of its own, and it has to go with the object just like
    // the report rows do.
    ASSERT_TRUE(seed("insert into zr_longremarks values (20001, 0, 'kept', 0)"));
    ASSERT_TRUE(seed_object(20123, kGraphClass, "g2"));
    // The first two rows belong to object 20123 by their third value and carry 20200 as their
    // last. The third row belongs to another object and must survive, which shows that the delete
    // is limited to the id it was given.
    ASSERT_TRUE(seed("insert into zr_encodings values (0, 'V60', 20123, 20200);"
                     "insert into zr_encodings values (1, 'more', 20123, 20200);"
                     "insert into zr_encodings values (0, 'other', 20999, 20201)"));
    open_copy();
    EXPECT_EQ(ZRCUdoDeleteObject(1501, 20001), 0);
    EXPECT_EQ(count("select count(*) from zr_objects where object_id = 20001"), 0);
    EXPECT_EQ(count("select count(*) from zr_longremarks where object_id = 20001"), 0);
    EXPECT_EQ(count("select count(*) from zr_reports"), 0);
    EXPECT_EQ(count("select count(*) from zr_rcommands"), 0);
    EXPECT_EQ(ZRCUdoDeleteObject(kGraphClass, 20123), 0);
    EXPECT_EQ(column("db", "select encode_estring from zr_encodings"), std::vector<std::string>{"other"});
    // Class 4242 is not among those used here, and the object was deleted above; the call answers
    // 1.
    EXPECT_EQ(ZRCUdoDeleteObject(4242, 20001), 1);
}

// An application 30000 with a component 30001 whose dependency row names
// its intermediate-code object "icode1" (30002).
const char *const kApplicationRows =
    "insert into zr_kzpobjects values ('', 'frame1', 0, '', 0, 0, 1, '', '', '', '', '', '', 0, 30000, 30001);"
    "insert into zr_kzpdependencies values ('icode1', 'fred', 2010, 0, '', 0, 30001, 30000);"
    "insert into zr_longremarks values (30001, 0, 'the component', 0);"
    "insert into zr_longremarks values (30002, 0, 'its code', 0);"
    "insert into zr_encodings values (0, 'code', 30002, 30002);";

TEST_F(CopyServer, DeletingAnApplicationRemovesItsComponentsAndStopsAtTheFirstError)
{
    ASSERT_TRUE(seed_object(30001, 2210, "frame1"));
    ASSERT_TRUE(seed_object(30002, 2010, "icode1"));
    ASSERT_TRUE(seed(kApplicationRows));
    open_copy();
    // Given the application's id alone, the call has to reach the component through zr_kzpobjects
    // and the intermediate code through the dependency row, which refers to it by name, owner and
    // class and not by id.
    EXPECT_EQ(ZRCUdaDeleteAppl(30000), 0);
    // Every row in these tables was seeded for this application, so they must be empty afterwards.
    // The table's name is printed if one is not.
    for (const char *table : {"zr_kzpobjects", "zr_kzpdependencies", "zr_longremarks", "zr_encodings", "zr_objects"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;
    // A refused second statement leaves the later ones unsent.
    ASSERT_TRUE(seed_object(30001, 2210, "frame1"));
    ASSERT_TRUE(seed_object(30002, 2010, "icode1"));
    ASSERT_TRUE(seed(kApplicationRows));
    // The trigger makes deletes from zr_longremarks fail. It is created after the first deletion
    // and the second seeding, so the first half of the test runs without it.
    ASSERT_TRUE(seed("create trigger no_remarks before delete on zr_longremarks begin "
                     "select raise(abort, 'remarks stay'); end"));
    EXPECT_NE(ZRCUdaDeleteAppl(30000), 0);
    // Shows the order of the statements: the encodings are already gone, the remarks fail, and the
    // objects and component rows are not reached. What was deleted before the failure stays
    // deleted.
    EXPECT_EQ(count("select count(*) from zr_encodings"), 0);
    EXPECT_EQ(count("select count(*) from zr_objects"), 2);
    EXPECT_EQ(count("select count(*) from zr_kzpobjects"), 1);
}

// ---- The catalog id routines ----------------------------------------------------------------

using CatalogIds = CopyServer;

TEST_F(CatalogIds, CheckFindsByNameAndAPositiveIdWithAnOwnerAsksTheAuthorizationProbe)
{
    ASSERT_TRUE(seed_object(20002, 1601, "f1"));
    open_copy();
    int32_t class_id = 1601, id = 0;
    char name[] = "f1", fred[] = "fred", sam[] = "sam", missing[] = "nothing";
    // With the id at 0 the object is looked up by class and name and its id is filled in. The
    // calls that follow pass that id back, so they take the path for a known id.
    EXPECT_EQ(ZROOidCheck(&class_id, &id, name, nullptr), 0);
    EXPECT_EQ(id, 20002);
    EXPECT_EQ(class_id, 1601);
    EXPECT_EQ(ZROOidCheck(&class_id, &id, name, nullptr), 0);
    EXPECT_EQ(ZROOidCheck(&class_id, &id, name, fred), 0);
    // The same known object is accepted without an owner and for fred but refused for sam, so a
    // positive id alone does not settle the answer when an owner is given.
    EXPECT_EQ(ZROOidCheck(&class_id, &id, name, sam), 1);
    int32_t none = 0;
    EXPECT_EQ(ZROOidCheck(&class_id, &none, missing, nullptr), 1);
    // A name that is not found gives 1 here as in the check, but destroying it also shows a
    // message that contains the name.
    EXPECT_EQ(ZROOidDestroy(&class_id, &none, missing, nullptr), 1);
    EXPECT_TRUE(shown("E_OO0026"));
    EXPECT_TRUE(shown("nothing"));
    int32_t fetched = 0;
    // The failed fetch comes first, with the id still 0, and the same variable is then filled by
    // the successful one.
    EXPECT_EQ(ZROOidFetch(&class_id, &fetched, missing, _name, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ZROOidFetch(&class_id, &fetched, name, _name, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(fetched, 20002);
}

TEST_F(CatalogIds, ARenameToATakenNameNamesTheKindOrTheClass)
{
    // The first pair has two different classes, 2250 and 2280, and the rename is still refused, so
    // these component classes share one set of names. The reports clash within their own class,
    // and the message then names that class.
    ASSERT_TRUE(seed_object(20250, 2250, "fr1"));
    ASSERT_TRUE(seed_object(20280, 2280, "fr2"));
    ASSERT_TRUE(seed_object(20001, 1501, "rep1"));
    ASSERT_TRUE(seed_object(20006, 1501, "rep2"));
    open_copy();
    const struct {
        int32_t class_id;
        const char *name;
        const char *taken;
        const char *kind;
    } cases[] = {{2250, "fr1", "fr2", "Application Component"}, {1501, "rep1", "rep2", "Report"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors_shown.clear();
        int32_t class_id = c.class_id, id = 0;
        std::string name = c.name, taken = c.taken;
        // The id is 0, so the object is found by its present name first. The refusal returns 1 and
        // shows one message with the kind and the taken name.
        EXPECT_EQ(ZROOidRename(&class_id, &id, name.data(), nullptr, taken.data()), 1);
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_NE(errors_shown[0].find("E_OO0027"), std::string::npos);
        EXPECT_NE(errors_shown[0].find(c.kind), std::string::npos) << errors_shown[0];
        EXPECT_NE(errors_shown[0].find(c.taken), std::string::npos);
    }
    // A refused rename must leave the stored name as it was.
    EXPECT_EQ(column("db", "select object_name from zr_objects where object_id = 20250"),
              std::vector<std::string>{"fr1"});
}

TEST_F(CatalogIds, ObjectsAreMadeForNewAndKnownIdsAndRenamedAndDestroyedByName)
{
    ASSERT_TRUE(seed_object(20002, 1601, "f1"));
    ASSERT_TRUE(seed_object(20007, 1601, "f7"));
    open_copy();
    // The routine takes its values as integers wide enough for a pointer, so strings are passed
    // through this cast.
    const auto text = [](const char *t) { return reinterpret_cast<intptr_t>(t); };
    // An id of 0 asks for a new one, which comes out above 10000. The next case gives 20900, which
    // is not loaded yet, and the object is made under exactly that id.
    int32_t fresh = 0;
    EXPECT_EQ(ZROOidObject(1601, &fresh, text("made"), 0, text("fred"), 1, text("new"), 0, 0, 0, 0, 0), 0);
    EXPECT_GT(fresh, 10000);
    EXPECT_STREQ(OOp(fresh)->name, "made");
    int32_t unloaded = 20900;
    EXPECT_EQ(ZROOidObject(1601, &unloaded, text("known"), 0, text("fred"), 1, text(""), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(unloaded, 20900);
    EXPECT_STREQ(OOp(20900)->name, "known");
    // The id is loaded by now, so the same call changes the object that is there: its name becomes
    // "again" and the id stays.
    EXPECT_EQ(ZROOidObject(1601, &unloaded, text("again"), 0, text("fred"), 1, text(""), 0, 0, 0, 0, 0), 0);
    EXPECT_STREQ(OOp(20900)->name, "again");

    int32_t class_id = 1601, id = 0;
    char f1[] = "f1", free_name[] = "f2", f7[] = "f7";
    EXPECT_EQ(ZROOidRename(&class_id, &id, f1, nullptr, free_name), 0);
    EXPECT_EQ(column("db", "select object_name from zr_objects where object_id = 20002"),
              std::vector<std::string>{"f2"});
    int32_t doomed = 0;
    // Called with an id of 0, so the object is found by name; the id is handed back and the
    // catalog row is gone.
    EXPECT_EQ(ZROOidDestroy(&class_id, &doomed, f7, nullptr), 0);
    EXPECT_EQ(doomed, 20007);
    EXPECT_EQ(count("select count(*) from zr_objects where object_id = 20007"), 0);
}

TEST_F(CatalogIds, WriteInsertsANewObjectAndRowsBecomeObjectsAndBack)
{
    open_copy();
    char now[OO_DATE_SIZE + 1] = "2026_01_05 10:00:00 GMT";
    // The array has room for the date and its closing zero. The same text serves as both of the
    // dates passed to the write.
    int32_t id = -1;
    EXPECT_EQ(ZROOidWrite(1601, &id, reinterpret_cast<intptr_t>("w1"), 0, reinterpret_cast<intptr_t>("fred"), 1,
                          reinterpret_cast<intptr_t>("written"), reinterpret_cast<intptr_t>(now),
                          reinterpret_cast<intptr_t>(now), 0, 0),
              0);
    EXPECT_GT(id, 10000);
    EXPECT_EQ(column("db", "select object_name || '/' || short_remark from zr_objects where object_id = " +
                               std::to_string(id)),
              std::vector<std::string>{"w1/written"});

    OO_CATROW row{};
    // As in the write above, -1 marks an object that has no id yet. The owner is left empty and is
    // expected to come back as fred.
    row.id = -1;
    std::strcpy(row.name, "c1");
    row.is_current = 1;
    std::strcpy(row.short_remark, "from a row");
    std::strcpy(row.long_remark, "its long remark");
    EXPECT_EQ(OOcatObject(1601, &row), 0);
    EXPECT_GT(row.id, 10000);
    OO_OBJECT *record = OOp(row.id);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->flags & OO_PERSISTENT, 0u);
    EXPECT_EQ(record->flags & OO_ROW, 0u);
    EXPECT_STREQ(record->owner, "fred");
    EXPECT_STREQ(record->long_remark, "its long remark");
    // Making an object from a row works in memory alone: it has an id and counts as persistent,
    // but nothing has been inserted into the catalog.
    EXPECT_EQ(count("select count(*) from zr_objects where object_id = " + std::to_string(row.id)), 0);

    // Both strings are longer than the row's fields, so the copy back has to cut them. The object
    // merely points at them, so they must stay alive until OOcatRecord has run.
    const std::string long_name(40, 'n'), long_remark(700, 'r');
    record->name = const_cast<char *>(long_name.c_str());
    record->long_remark = const_cast<char *>(long_remark.c_str());
    OO_CATROW back{};
    // Set beforehand to show that the routine leaves this field alone; a fixed zero would not
    // reveal an overwrite with zero.
    back.alter_count = 7;
    EXPECT_EQ(OOcatRecord(row.id, &back), 0);
    EXPECT_EQ(back.id, row.id);
    EXPECT_EQ(back.class_id, 1601);
    // Comparing as strings also checks that the cut value is closed with a zero right after the
    // last character that fits.
    EXPECT_EQ(std::string(back.name), std::string(OO_NAME_SIZE, 'n'));
    EXPECT_EQ(std::string(back.long_remark), std::string(OO_LONG_REMARK_SIZE, 'r'));
    EXPECT_STREQ(back.short_remark, "from a row");
    EXPECT_EQ(back.alter_count, 7);
    // An id with no loaded object returns 1.
    EXPECT_EQ(OOcatRecord(77777, &back), 1);
}

}  // namespace
