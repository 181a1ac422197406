// Reading copy files against the stand-in server: header checks and bad
// input, one unit of work per object, and the conflict answers.
#include <cstdio>
#include <fstream>
#include <string>

#include "catalog/copyutil/tests/scratch_file.h"
#include "catalog/objects/tests/server/object_server_fixture.h"
#include "fe_copyutil.h"

namespace {

// The tests write copy text to a file, load it with cu_rdobj and then count rows in the database
// to see which objects were kept, replaced or rolled back. Golden files supply whole objects
// without a header, so a header line is put in front of them. Conflicts go to the answer routine,
// which hands out queued answers and notes the names it was asked about. Both lists are global and
// outlive a test, so a test sets the answers before a load and clears the questions before it
// counts them.
std::string golden(const char *name)
{
    std::ifstream file(std::string(COPY_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The word must equal the one load passes to cu_rdobj, and format 6 with level 5 passes the header
// check.
const std::string kHeader = "COPYAPP\t6\t5\t2026_12_28 10:00:00 GMT\n";

// The answers the question routine gives, in turn; the questions asked.
std::vector<int32_t> answers;
std::vector<std::string> asked;
// An empty queue gives 0, which keeps the existing object, so a question too many shows in the
// size of asked and not as a replacement.
int32_t answer(int32_t, char *name)
{
    asked.emplace_back(name);
    if (answers.empty())
        return 0;
    const int32_t next = answers.front();
    answers.erase(answers.begin());
    return next;
}

class CopyIn : public ObjectServer {
protected:
    // The name is the same for each call, so a new text overwrites the last one. The temporary
    // stream closes at the end of its statement, which puts the text on disk before cu_rdobj opens
    // the file.
    std::string write(const std::string &text)
    {
        const std::string path = (scratch() / "in.copy").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The default state has no question routine; tests that expect a conflict pass a state of
    // their own with answer in it. The path and the word are writable locals because cu_rdobj
    // takes plain char pointers.
    int32_t load(const std::string &text, CU_CONFLICT *state = nullptr)
    {
        std::string path = write(text);
        CU_CONFLICT none{1, nullptr, 0, 0};
        char word[] = "COPYAPP";
        return cu_rdobj(path.data(), word, state != nullptr ? state : &none, nullptr);
    }

    // Reads the first value of the result as a number, so it also fetches single ids. A query that
    // finds no row makes at(0) throw, which fails the test.
    int count(const std::string &query) { return std::stoi(column("db", query).at(0)); }
    int forms(const char *name)
    {
        return count(std::string("select count(*) from zr_objects where object_class=1601 and object_name='") + name +
                     "'");
    }
};

TEST_F(CopyIn, HeadersAndUnreadableFilesAreRefusedWithTheirMessages)
{
    open();
    // The results are those of the header check, but an empty file gives 1 without a message. A
    // file that cannot be opened returns its message number instead of a small code.
    const struct {
        std::string text;
        int32_t result;
        const char *message;
    } cases[] = {
        {"", 1, nullptr},
        {"OTHER\t6\t5\tdate\n", 1, "E_CU0013"},
        {"COPYAPP\t5\t5\tdate\n", 3, "E_CU0015"},
        {"COPYAPP\t6\t6\tdate\n", 4, "E_CU000A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        errors_shown.clear();
        EXPECT_EQ(load(c.text), c.result);
        if (c.message != nullptr)
            EXPECT_TRUE(shown(c.message));
        else
            EXPECT_TRUE(errors_shown.empty());
    }
    CU_CONFLICT none{1, nullptr, 0, 0};
    char missing[] = "/nonexistent/in.copy";
    char word[] = "COPYAPP";
    EXPECT_EQ(cu_rdobj(missing, word, &none, nullptr), E_CU0002_CANNOT_OPEN);
    EXPECT_TRUE(shown("E_CU0002"));
    EXPECT_EQ(count("select count(*) from zr_objects"), 0);
}

TEST_F(CopyIn, AFormIsLoadedWithItsRowsAndBadObjectsAfterItLeaveItWhole)
{
    open();
    const std::string form = golden("form.copy");
    EXPECT_EQ(load(kHeader + form), 0);
    EXPECT_EQ(forms("f1"), 1);
    EXPECT_EQ(count("select count(*) from zr_fields"), 2);
    EXPECT_EQ(count("select count(*) from zr_trim"), 1);
    // An unknown record type skips its lines; nesting two levels deeper
    // ends the load.
    errors_shown.clear();
    // OC_HLPROC claims level 2 directly after an application at level 0, with no object at level 1
    // between them. The load ends there, but a1 was already complete and stays.
    EXPECT_EQ(load(kHeader + "NOSUCH:\t0\tx\t\t\n\t1\t2\n" + "OC_APPL:\t0\ta1\t\t\n" + "OC_HLPROC:\t2\tp1\t\t\n"),
              E_CU0008_NESTED_TOO_DEEP);
    EXPECT_TRUE(shown("E_CU0001"));
    EXPECT_TRUE(shown("E_CU0008"));
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='p1'"), 0);
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='a1'"), 1);
    EXPECT_EQ(count("select count(*) from zr_fields"), 2);
    // A second load in the same process works.
    EXPECT_EQ(load(kHeader + "OC_JOINDEF:\t0\tj1\t\t\n"), 0);
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='j1'"), 1);
}

TEST_F(CopyIn, ConflictAnswersKeepReplaceOrStop)
{
    open();
    const std::string file = kHeader + golden("form.copy");
    ASSERT_EQ(load(file), 0);
    const int first = count("select object_id from zr_objects where object_name='f1'");
    CU_CONFLICT state{CU_ASK_WHEN_REACHED, answer, 0, 0};

    answers = {0};
    asked.clear();
    EXPECT_EQ(load(file, &state), 0);
    EXPECT_EQ(asked.size(), 1u);
    // Answer 0 keeps the object: the same id shows that it was not deleted and written anew.
    EXPECT_EQ(count("select object_id from zr_objects where object_name='f1'"), first);
    EXPECT_EQ(count("select count(*) from zr_fields"), 2);

    answers = {CU_ANSWER_REPLACE};
    EXPECT_EQ(load(file, &state), 0);
    const int second = count("select object_id from zr_objects where object_name='f1'");
    EXPECT_NE(second, first);
    EXPECT_EQ(forms("f1"), 1);
    EXPECT_EQ(count("select count(*) from zr_fields"), 2);
    // A replaced object gets a new id, so rows left under the old one would belong to nothing; the
    // detail rows must go with it.
    EXPECT_EQ(count("select count(*) from zr_fields where object_id=" + std::to_string(first)), 0);

    answers = {CU_ANSWER_STOP};
    EXPECT_EQ(load(file, &state), 4);
    EXPECT_EQ(count("select object_id from zr_objects where object_name='f1'"), second);
    // The frame is gone and the file closed: a load goes on working.
    EXPECT_EQ(load(kHeader + "OC_JOINDEF:\t0\tj1\t\t\n"), 0);
}

TEST_F(CopyIn, AFormWhoseRowIsRefusedLeavesNothingAndTheOthersWhole)
{
    ASSERT_TRUE(seed("CREATE TRIGGER refuse BEFORE INSERT ON zr_fields WHEN new.fldname = 'bad' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    open();
    std::string form = golden("form.copy");
    // Makes a variant of the golden form. The lengths 4 and 6 cover the name with the tabs on both
    // sides, and the first match is replaced, so one of the two fields gets the new name.
    auto named = [&form](const std::string &name, const std::string &field) {
        std::string text = form;
        text.replace(text.find("\tf1\t"), 4, "\t" + name + "\t");
        text.replace(text.find("\tname\t"), 6, "\t" + field + "\t");
        return text;
    };
    // A refused object does not fail the load: the result is 0 and the reader goes on with fc. Two
    // whole forms remain, with two fields, one trim row and one form row each, hence 4, 2 and 2.
    EXPECT_EQ(load(kHeader + named("fa", "name") + named("fb", "bad") + named("fc", "name")), 0);
    EXPECT_EQ(forms("fa"), 1);
    EXPECT_EQ(forms("fb"), 0);
    EXPECT_EQ(forms("fc"), 1);
    EXPECT_EQ(count("select count(*) from zr_fields"), 4);
    EXPECT_EQ(count("select count(*) from zr_trim"), 2);
    EXPECT_EQ(count("select count(*) from zr_forms"), 2);
}

TEST_F(CopyIn, AComponentWhoseIntermediateCodeIsRefusedIsRolledBack)
{
    ASSERT_TRUE(seed("CREATE TRIGGER refuse BEFORE INSERT ON zr_objects WHEN new.object_class = 2010 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    open();
    errors_shown.clear();
    EXPECT_EQ(load(kHeader + "OC_APPL:\t0\ta\t\t\n" + "OC_KWLFRAME:\t1\tf\t\t\n" +
                   "CUC_AODEPEND:\n\tdep\tfred\t1601\t3\t\t0\n"),
              0);
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='a'"), 1);
    // The trigger refuses the class 2010 row, not the frame's own, yet the frame and its
    // dependency row go too: they share one unit of work. The application before it had its own
    // and stays.
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='f'"), 0);
    EXPECT_EQ(count("select count(*) from zr_kzpdependencies"), 0);
}

TEST_F(CopyIn, ThePreScanAsksAboutEachExistingObjectOnceAndTheLastAnswerDecides)
{
    open();
    std::string two = golden("form.copy") + golden("form.copy");
    // rfind finds the name in the second copy, so the file holds f1 and f2.
    two.replace(two.rfind("\tf1\t"), 4, "\tf2\t");
    ASSERT_EQ(load(kHeader + two), 0);
    auto ids = [this] { return column("db", "select object_id from zr_objects where object_class=1601 order by 1"); };
    const auto before = ids();
    // Asked before the load, both objects bring a question and the last answer holds for both:
    // replace then 0 keeps them, 0 then replace replaces them. Asked when reached, the
    // CU_ANSWER_ALWAYS bit settles the second object without a question; without the replace bit
    // it means keep.
    const struct {
        int32_t mode;
        std::vector<int32_t> answers;
        std::size_t questions;
        bool replaced;
    } cases[] = {
        {CU_ASK_BEFORE_LOAD, {CU_ANSWER_REPLACE, 0}, 2, false},
        {CU_ASK_BEFORE_LOAD, {0, CU_ANSWER_REPLACE}, 2, true},
        {CU_ASK_WHEN_REACHED, {CU_ANSWER_REPLACE | CU_ANSWER_ALWAYS}, 1, true},
        {CU_ASK_WHEN_REACHED, {CU_ANSWER_ALWAYS}, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questions);
        const auto was = ids();
        answers = c.answers;
        asked.clear();
        CU_CONFLICT state{c.mode, answer, 0, 0};
        EXPECT_EQ(load(kHeader + two, &state), 0);
        EXPECT_EQ(asked.size(), c.questions);
        EXPECT_EQ(ids().size(), 2u);
        // The ids are compared as one sorted list, which differs as soon as one object was
        // replaced.
        EXPECT_EQ(ids() != was, c.replaced);
        EXPECT_EQ(count("select count(*) from zr_fields"), 4);
    }
    EXPECT_NE(ids(), before);
}

TEST_F(CopyIn, AStopAnswerRollsTheObjectBackAndLeavesNothingOpen)
{
    open();
    const std::string file = kHeader + golden("joindef.copy") + golden("form.copy");
    ASSERT_EQ(load(kHeader + golden("form.copy")), 0);
    const int fields = count("select count(*) from zr_fields");
    answers = {CU_ANSWER_STOP};
    asked.clear();
    CU_CONFLICT state{CU_ASK_WHEN_REACHED, answer, 0, 0};
    // The join definition comes first and is new, so it is stored before the form raises the
    // question. Stopping returns 4 and undoes the form's unit of work, not the one before it.
    EXPECT_EQ(load(file, &state), 4);
    EXPECT_EQ(count("select count(*) from zr_objects where object_class=1002"), 1);
    EXPECT_EQ(forms("f1"), 1);
    EXPECT_EQ(count("select count(*) from zr_fields"), fields);
    // Both must be back at zero, or the next load would start with catalog writing still allowed
    // or inside an open transaction.
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    EXPECT_EQ(FEinMST(), 0);
    // In the pre-scan too.
    answers = {CU_ANSWER_STOP};
    state = {CU_ASK_BEFORE_LOAD, answer, 0, 0};
    EXPECT_EQ(load(file, &state), 4);
    EXPECT_EQ(count("select count(*) from zr_objects where object_class=1002"), 1);
}

TEST_F(CopyIn, BadEncodedObjectsAndMissingGraphTablesAreReportedAndTheObjectsBeforeKept)
{
    ASSERT_TRUE(seed("DROP TABLE gcommands"));
    open();
    // The first text is not closed by END, the second is closed but holds no encoding, and the
    // third needs the dropped gcommands table. The load still returns 0 in these cases.
    const struct {
        std::string lines;
        const char *message;
    } cases[] = {
        {"CUE_GRAPH:\tg1\t123\t4796\n\tsome text\nNOT END\n", "E_CU0012"},
        {"CUE_GRAPH:\tg1\t123\t4796\n\tno encoding at all\nEND\n", "E_CU0010"},
        {"CUO_MZW:\tgr1\tfred\n\tgr1\tfred\t1\n", "E_CU0003"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        errors_shown.clear();
        EXPECT_EQ(load(kHeader + "OC_JOINDEF:\t0\tj1\t\t\n" + c.lines), 0);
        EXPECT_TRUE(shown(c.message));
        EXPECT_EQ(count("select count(*) from zr_objects where object_name='j1'"), 1);
        EXPECT_EQ(count("select count(*) from zr_objects where object_name='g1'"), 0);
        // The next case loads j1 again and expects to count exactly one.
        ASSERT_TRUE(seed("DELETE FROM zr_objects"));
    }
}

TEST_F(CopyIn, AnEncodedObjectIsWrittenUnderANewIdOrRolledBackWhenARowIsRefused)
{
    open();
    const std::string part = "CUE_GRAPH:\tp1\t9001\t4796\n\tV60\n\t*20500{O9001'p1'I0''I1''\"\"\";I7'x'F2.5N;}\nEND\n";
    errors_shown.clear();
    EXPECT_EQ(load(kHeader + part), 0);
    EXPECT_TRUE(errors_shown.empty());
    const int id = count("select object_id from zr_objects where object_name='p1' and object_class=9001");
    // The id in the text, 20500, belongs to the database the object came from. The object gets a
    // new one here, and its row in t9001 must be stored under that same id.
    EXPECT_NE(id, 20500);
    EXPECT_EQ(count("select a from t9001 where id=" + std::to_string(id)), 7);
    EXPECT_EQ(count("select count(*) from zr_objects where object_owner='fred' and object_name='p1'"), 1);

    ASSERT_TRUE(seed("DELETE FROM zr_objects; DELETE FROM t9001;"
                     "CREATE TRIGGER refuse BEFORE INSERT ON zr_objects WHEN new.object_class = 9001 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(load(kHeader + "OC_JOINDEF:\t0\tj1\t\t\n" + part), 0);
    EXPECT_TRUE(shown("E_CU0011"));
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='j1'"), 1);
    EXPECT_EQ(count("select count(*) from zr_objects where object_name='p1'"), 0);
    // Its own level was written before the refusal and is rolled back.
    EXPECT_EQ(count("select count(*) from t9001"), 0);
}

TEST_F(CopyIn, WithoutTheVisualGeneratorAMenuFrameLoadsAsAFrameAndItsMenuRowsAreSkipped)
{
    open();
    errors_shown.clear();
    EXPECT_EQ(load(kHeader + "OC_APPL:\t0\ta1\t\t\n" + "OC_MUFRAME:\t1\tm1\t\t\n" + "CUC_MENUARG:\n" +
                   "\tx\t1\n\ty\t2\n"),
              0);
    EXPECT_EQ(count("select object_class from zr_objects where object_name='m1'"), 2210);
    // Both detail lines are read past without being stored, and the message comes once for the
    // section, not once for each line.
    EXPECT_EQ(count("select count(*) from zr_menuargs"), 0);
    EXPECT_EQ(std::count_if(errors_shown.begin(), errors_shown.end(),
                            [](const std::string &text) { return text.find("E_CU0014") != std::string::npos; }),
              1);
}

TEST_F(CopyIn, DetailRowsTakeTheIdsOfTheObjectsTheyNestIn)
{
    open();
    const std::string depend = "CUC_AODEPEND:\n\tdep\tfred\t1601\t3\t\t0\n";
    std::string frame_g = "OC_KWLFRAME:\t1\tg\t\t\n" + depend;
    // The last "dep" is the name in the detail line, as the record type is in capitals. The other
    // name tells the rows of the two frames apart.
    frame_g.replace(frame_g.rfind("dep"), 3, "deq");
    EXPECT_EQ(load(kHeader + "OC_APPL:\t0\ta\t\t\n" + "OC_KWLFRAME:\t1\tf\t\t\n" + depend + frame_g +
                   golden("form.copy")),
              0);
    auto id = [this](const char *name) {
        return count(std::string("select object_id from zr_objects where object_name='") + name + "'");
    };
    auto depends = [this](const char *name) {
        const std::string where = std::string(" from zr_kzpdependencies where kzpdef_name='") + name + "'";
        return std::vector<int>{count("select object_id" + where), count("select kzpdef_applid" + where)};
    };
    // Both frames are at level 1, so g must take the place of f on the id stack while the
    // application stays below it. Otherwise deq would carry the id of f.
    EXPECT_EQ(depends("dep"), (std::vector<int>{id("f"), id("a")}));
    EXPECT_EQ(depends("deq"), (std::vector<int>{id("g"), id("a")}));
    // The form is back at level 0, so its rows take its own id and not that of the application or
    // a frame.
    EXPECT_EQ(count("select object_id from zr_forms"), id("f1"));
}

TEST_F(CopyIn, FiveThousandReportsLoadWithoutFillingTheObjectTable)
{
    open();
    std::string file = kHeader;
    for (int n = 0; n < 5000; ++n)
        file += "OC_REPORT:\t0\tr" + std::to_string(n) + "\t\t\n";
    EXPECT_EQ(load(file), 0);
    EXPECT_FALSE(shown("E_OO000E"));
    EXPECT_EQ(count("select count(*) from zr_objects where object_class=1501"), 5000);
}

TEST_F(CopyIn, ObjectsWrittenReadBackAndWrittenAgainGiveTheSameLines)
{
    ASSERT_TRUE(seed_object(20001, 1501, "rep1", "fred", "Sales summary"));
    ASSERT_TRUE(seed("insert into zr_reports values ('f', 3, 1, 1, 0, 20001);"
                     "insert into zr_rcommands values ('ac', 1, 'detail', 'name', 'print', 'Total', 20001);"
                     "insert into zr_rcommands values ('ac', 2, 'detail', 'amount', 'print', '', 20001)"));
    ASSERT_TRUE(seed_object(20003, 1002, "j1"));
    ASSERT_TRUE(seed("insert into zr_joindefs values (1, 'orders', 'o', 'custno', 'y', 20003);"
                     "insert into zr_longremarks values (20003, 0, 'joins orders to customers', 0)"));
    ASSERT_TRUE(seed_object(20004, 2201, "q1"));
    ASSERT_TRUE(seed("insert into zr_vzknames values ('orders', 'f1', 0, 20004)"));
    ASSERT_TRUE(seed("insert into graphs values ('g1', 'fred', 20261228, 3, 12, 2, 6, 1, 8, 1, 2, 0);"
                     "insert into gcommands values ('g1', 'fred', 1, 0, 'axis', 'title', 0, 1.5, 'Sales');"
                     "insert into gcommands values ('g1', 'fred', 2, 0, 'axis', 'scale', 4, 0.25, '')"));
    open();
    ASSERT_EQ(load(kHeader + golden("form.copy")), 0);
    // The writers put out records without a header, which is why one is added before loading. The
    // graph is asked for as G1 although its rows are seeded as g1.
    auto write_all = [] {
        Scratch scratch;
        const struct {
            CU_WRITER writer;
            const char *name;
        } objects[] = {{ZRCUcroCopyReportOut, "rep1"},  {ZRCUcfoCopyFormOut, "f1"}, {ZRCUcjoCopyJoindefOut, "j1"},
                       {ZRCUcvoCopyVzknameOut, "q1"}, {ZRCUcmoCopyMzwgraphOut, "G1"}};
        for (const auto &object : objects) {
            std::string name = object.name;
            EXPECT_EQ(object.writer(name.data(), nullptr, 0, scratch.file()), 0);
        }
        return scratch.text();
    };
    const std::string first = write_all();
    const auto ids_before = column("db", "select object_id from zr_objects order by object_name");
    // One answer with the always bit serves all the objects in the file, so a single question is
    // expected.
    answers = {CU_ANSWER_REPLACE | CU_ANSWER_ALWAYS};
    asked.clear();
    CU_CONFLICT state{CU_ASK_WHEN_REACHED, answer, 0, 0};
    errors_shown.clear();
    EXPECT_EQ(load(kHeader + first, &state), 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(shown("E_CU0007"));
    // Ordering by name lines up the same objects before and after. Changed ids show that objects
    // were written anew, so the equal text below is not just the untouched rows read twice.
    EXPECT_NE(column("db", "select object_id from zr_objects order by object_name"), ids_before);
    EXPECT_EQ(write_all(), first);
    // Two rows, not four: replacing the graph removed its old commands first.
    EXPECT_EQ(count("select count(*) from gcommands"), 2);
}

}  // namespace
