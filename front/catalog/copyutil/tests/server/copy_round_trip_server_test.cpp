// The copy program on two databases of the stand-in server: the objects of
// database a written to a file, the file read into database b, whose
// catalogs then hold the same rows once ids are named by the (class, name)
// they stand for, and b's objects written again give the same file.
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/tests/server/tool_session_fixture.h"

namespace {

// The tables of the graph objects' classes.
const char *const kGraphTables = "create table t123 (id integer not null, caption char(600), "
                                 "t1 char(600), t2 char(600), t3 char(600), t4 char(600), t5 char(600), "
                                 "t6 char(600), t7 char(600), t8 char(600), t9 char(600), t10 char(600), "
                                 "t11 char(600), t12 char(600), t13 char(600), t14 char(600), t15 char(600), "
                                 "t16 char(600), scale float);"
                                 "create table t124 (id integer not null, graph_id integer, x float)";

// These rows set database b apart from database c. With them the menu frame mu1 keeps class 2260
// and its argument rows are copied; in c, which lacks them, it arrives as class 2210.
const char *const kParvel = "insert into zr_dict_modules values ('PARVL', 1);"
                            "insert into zr_client_dep_mod values ('PARVEL', 2, 'CORE', 1);"
                            "insert into zr_client_dep_mod values ('PARVEL', 2, 'PARVL', 1)";

// Ends in a semicolon so that calls can be joined with further inserts into one script. The name
// and remark go between single quotes as they are, so a quote inside them would have to be doubled
// by the caller.
std::string object_row(int id, int class_id, const std::string &name, const std::string &remark = "")
{
    return "insert into zr_objects values (" + std::to_string(id) + ", " + std::to_string(class_id) + ", '" + name +
           "', 'fred', 0, 1, '" + remark + "', 0, '2026_01_05 10:00:00 GMT', '2026_01_06 11:00:00 GMT', 0, 'fred');";
}

// The last two values are the application's id and the component's own id. The application's own
// row gives the same number for both, as app1 does with 20010 and 20010.
std::string component_row(int application, int id, const std::string &source)
{
    return "insert into zr_kzpobjects values ('" + source + "', 'sym', 30, 'integer', 4, 0, 1, 'a1', '', '', '', "
           "'', '', 256, " + std::to_string(application) + ", " + std::to_string(id) + ");";
}

// Database a's objects, all of fred's.
std::string objects_of_a()
{
    // The ids are fixed numbers that tie the detail rows to their object row, so a changed id must
    // be changed in both places. Altering the set of objects also changes the counts 16 and 8 that
    // the tests expect.
    std::string sql;
    sql += object_row(20001, 1501, "rep1", "Sales summary") +
           "insert into zr_reports values ('f', 3, 1, 1, 0, 20001);"
           "insert into zr_rcommands values ('ac', 1, 'detail', 'name', 'print', 'Total', 20001);"
           "insert into zr_rcommands values ('ac', 2, 'detail', 'amount', 'print', '', 20001);";
    // The second field has a default, a template, a message and a check while the first leaves
    // most of those empty, so filled and empty strings both make the trip. The remark of 600
    // letters tests a long value in one line.
    sql += object_row(20002, 1601, "f1", "the orders form") +
           "insert into zr_forms values (80, 24, 0, 0, 2, 0, 1, 5, 0, 80, 24, 0, 0, 0, 0, 2, 20002);"
           "insert into zr_fields values (0, 'name', 21, 20, 0, 20, 1, 26, 2, 1, 20, 2, 7, 'Name:', 1, 2, "
           "0, 0, 0, 0, 0, '', 'c20', '', '', 0, 0, 20002);"
           "insert into zr_fields values (1, 'amount', 30, 4, 0, 10, 1, 18, 3, 1, 10, 3, 9, 'Amount:', 1, "
           "3, 0, 64, 0, 0, 0, '0', '-i10', 'too big', 'amount < 1000', 0, 1, 20002);"
           "insert into zr_trim values (1, 0, 'Orders', 0, 0, 0, 0, 20002);"
           "insert into zr_longremarks values (20002, 0, '" + std::string(600, 'r') + "', 0);";
    sql += object_row(20003, 1002, "j1") + "insert into zr_joindefs values (1, 'orders', 'o', 'custno', 'y', 20003);"
                                           "insert into zr_longremarks values (20003, 0, 'joins orders', 0);";
    sql += object_row(20004, 2201, "q1") + "insert into zr_vzknames values ('orders', 'f1', 0, 20004);";
    // Has class 1502 but keeps its row in zr_reports beside rep1 of class 1501. The first test
    // looks for its OC_LWREP line to see that the two kinds stay apart in the file.
    sql += object_row(20005, 1502, "lw1", "a listing") + "insert into zr_reports values ('l', 0, 0, 0, 0, 20005);";
    // A graph of this kind has no row in zr_objects and no id: its rows are tied together by name
    // and owner. It still counts as one of the copied objects.
    sql += "insert into graphs values ('g1', 'fred', 20261228, 3, 12, 2, 6, 1, 8, 1, 2, 0);"
           "insert into gcommands values ('g1', 'fred', 1, 0, 'axis', 'title', 0, 1.5, 'Sales');"
           "insert into gcommands values ('g1', 'fred', 2, 0, 'axis', 'scale', 4, 0.25, '');"
           "insert into gcommands values ('g1', 'fred', 3, 1, 'plot', 'bars', 2, 0, 'q');";
    // A graph object whose text is longer than two lines of the file.
    sql += object_row(20123, 123, "chart1", "a chart") +
           "insert into t123 values (20123, 'it''s a \\ back' || char(9) || 'slash' || char(10) || 'line'";
    // Sixteen values of 600 letters make 9600 characters, more than twice the wrap length of 4796.
    // A different letter in each column makes swapped or shifted columns show in the comparison.
    for (char letter = 'a'; letter < 'a' + 16; ++letter)
        sql += ", '" + std::string(600, letter) + "'";
    sql += ", 2.5);";
    // An application and its components.
    sql += object_row(20010, 2001, "app1", "the application") + component_row(20010, 20010, "app1.src") +
           "insert into zr_kzpdependencies values ('f1', 'fred', 1601, 3503, '', 0, 20010, 20010);";
    // The encoded text holds a tab, a newline and a backslash, the characters that would upset a
    // file of tab-separated lines unless they are escaped on the way out and restored on the way
    // in.
    sql += object_row(20011, 2210, "fr1", "a frame") + component_row(20010, 20011, "fr1.kwl") +
           "insert into zr_kzpdependencies values ('f1', 'fred', 1601, 3506, 'link', 1, 20011, 20010);"
           "insert into zr_encodings values (0, 'a' || char(9) || 'b' || char(10) || 'c\\d', 20011, 20011);";
    sql += object_row(20012, 2021, "pr1") + component_row(20010, 20012, "pr1.c");
    sql += object_row(20013, 2130, "rec1") + component_row(20010, 20013, "");
    // The two members have no component row of their own. They hang on rec1 through zr_kzpclasses,
    // whose first three values are the application, the record and the member.
    sql += object_row(20014, 2133, "m1", "first") + object_row(20015, 2133, "m2", "second") +
           "insert into zr_kzpclasses values (20010, 20013, 20014, 1, 30, 'integer', 4, 0);"
           "insert into zr_kzpclasses values (20010, 20013, 20015, 2, 21, 'varchar(20)', 22, 0);"
           "insert into zr_longremarks values (20014, 0, 'first member', 0);"
           "insert into zr_longremarks values (20015, 0, 'second member', 0);";
    sql += object_row(20016, 2110, "gl1") + component_row(20010, 20016, "");
    sql += object_row(20017, 2120, "co1") + component_row(20010, 20017, "42");
    // The two argument rows depend on the class of mu1: they reach b, where it stays a menu frame,
    // and are skipped in c.
    sql += object_row(20018, 2260, "mu1", "the menu") + component_row(20010, 20018, "mu1.kwl") +
           "insert into zr_menuargs values ('Orders', 'choice', 'col', 'orders', 1, 20018);"
           "insert into zr_menuargs values ('Quit', 'choice', 'col', 'quit', 2, 20018);";
    return sql;
}

// The columns that hold object ids, named in the comparison by the class
// and name of the object.
const std::set<std::string> kIdColumns = {"object_id", "applid", "kzpdef_applid", "encode_object",
                                          "appl_id",   "class_id", "catt_id", "id"};

// The catalog tables of the copied objects, with the rows left out.
const struct {
    const char *table;
    // Text for a where clause, or null to compare the whole table. Class 2010 objects and
    // dependencies of type 3502 are left out because loading into b compiles components and so
    // adds rows that a does not have; the test counts those dependencies separately.
    const char *condition;
} kTables[] = {
    {"zr_objects", "object_class<>2010"},
    {"zr_longremarks", "object_id in (select object_id from zr_objects where object_class<>2010)"},
    {"zr_forms", nullptr},
    {"zr_fields", nullptr},
    {"zr_trim", nullptr},
    {"zr_reports", nullptr},
    {"zr_rcommands", nullptr},
    {"zr_joindefs", nullptr},
    {"zr_vzknames", nullptr},
    {"graphs", nullptr},
    {"gcommands", nullptr},
    {"zr_kzpobjects", nullptr},
    {"zr_kzpdependencies", "kzpdef_deptype<>3502"},
    {"zr_kzpclasses", nullptr},
    {"zr_menuargs", nullptr},
    {"zr_encodings", nullptr},
    {"t123", nullptr},
};

// A file's text with the header's date cut, and inside its encoded texts
// the dates set aside and the object ids numbered in order of first
// appearance.
std::string comparable(const std::string &file)
{
    // Used on both files before they are compared. Lines outside the encoded texts, the first line
    // apart, pass through unchanged, so a difference there still fails the test.
    std::istringstream in(file);
    std::string out, line;
    std::getline(in, line);
    // The date is the last tab-separated value of the first line, so cutting at the last tab keeps
    // everything before it.
    out += line.substr(0, line.rfind('\t')) + "\n";
    while (std::getline(in, line)) {
        out += line + "\n";
        if (line.rfind("CUE_GRAPH:", 0) != 0)
            continue;
        // The text lines, unwrapped: a newline after more than 4796
        // characters since the last wrap is a wrap.
        std::string text;
        // Counts characters since the last wrap, newlines included. After "V60" the newline is
        // character 4 and is kept; 4792 more characters bring the count to 4796, so the next
        // newline is character 4797 and is dropped as a wrap, and counting starts again.
        std::size_t counted = 0;
        // The leading tab marks a line of the encoded text and is not part of it. The first line
        // without one ends the loop and is still held in the variable, to be written after the
        // text.
        while (std::getline(in, line) && !line.empty() && line[0] == '\t') {
            for (char c : line.substr(1) + "\n") {
                ++counted;
                if (c == '\n' && counted > 4796) {
                    counted = 0;
                    continue;
                }
                text += c;
            }
        }
        // A decoded object is written with the dates of its copy.
        text = std::regex_replace(text, std::regex("'[0-9]{4}_[0-9]{2}_[0-9]{2} [0-9:]{8} gmt'"), "'date'");
        std::map<std::string, int> numbers;
        // Matches a number after a star or a capital O. For "*20123{O123" the result is "*#0{O#1",
        // and a later 20123 becomes #0 again, so two texts agree when their ids follow the same
        // pattern, whatever the numbers are.
        const std::regex id("([*O])(-?[0-9]+)");
        std::string renumbered;
        // Marks the end of what has been copied. The stretch before each match is appended
        // unchanged, and the tail after the last match is added once the loop is done.
        auto at = text.cbegin();
        for (std::sregex_iterator match(text.begin(), text.end(), id), end; match != end; ++match) {
            renumbered.append(at, (*match)[0].first);
            // The map's size is taken before the insertion, so the first id gets 0. For an id seen
            // before, nothing is inserted and its earlier number is returned.
            const auto [entry, added] = numbers.try_emplace((*match)[2].str(), static_cast<int>(numbers.size()));
            renumbered += (*match)[1].str() + "#" + std::to_string(entry->second);
            at = (*match)[0].second;
        }
        renumbered.append(at, text.cend());
        out += renumbered + line + "\n";
    }
    return out;
}

// Each test gets three new databases: a is the source, b a destination with the module rows, and c
// a destination without them. The helpers work on a database by name, either through its file or
// by running the copy program.
class CopyRoundTrip : public ToolSessionServer {
protected:
    void SetUp() override
    {
        // The base class must be set up first, because the loop below needs its server. A fatal
        // failure here keeps the test body from running.
        ToolSessionServer::SetUp();
        for (const char *name : {"a", "b", "c"}) {
            ASSERT_TRUE(dbserver_testing::create_database(server(), name, "product", "dba"));
            ASSERT_TRUE(sql(name, kGraphTables));
        }
    }

    bool sql(const char *database, const std::string &text)
    {
        return dbserver_testing::run_sql(server().database_file(database), text);
    }

    // What the copy program printed.
    std::string copy(const std::string &arguments)
    {
        // Input comes from the null device, so a question meets end of file at once instead of
        // waiting for a person. Messages are looked for in standard output, the one stream the
        // pipe carries.
        const std::string command = std::string(COPY_DRIVER) + " " + arguments + " -ufred </dev/null";
        std::string output;
        // If the pipe cannot be opened the result is empty, which fails the callers, since they
        // look for a "written" or "result" line.
        if (FILE *pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                output.append(buffer, n);
            // The status is zero when the command ended normally with exit code 0. Another status
            // fails the test, with the output shown, but the output is still returned for the
            // later checks.
            EXPECT_EQ(pclose(pipe), 0) << output;
        }
        return output;
    }

    std::string path(const char *name) const { return (scratch() / name).string(); }

    // Opened in binary mode so that the bytes are compared as they were written. A file that
    // cannot be opened reads as empty text.
    static std::string read(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A table's rows, ids named by class and name, sorted.
    std::multiset<std::string> rows(const char *database, const char *table, const char *condition)
    {
        const auto file = server().database_file(database);
        std::string select;
        for (const auto &column : dbserver_testing::database_rows(file, std::string("pragma table_info(") + table + ")")) {
            const std::string name = column.at(1).value_or("");
            // These change when an object is copied, so they would differ between databases whose
            // contents are otherwise the same.
            if (name == "create_date" || name == "alter_date" || name == "alter_count")
                continue;
            select += select.empty() ? "select " : ", ";
            if (kIdColumns.count(name) != 0)
                select += "(select object_class || ':' || object_name from zr_objects o where o.object_id=t." + name +
                          ")";
            else
                select += "t." + name;
        }
        select += std::string(" from ") + table + " t";
        if (condition != nullptr)
            select += std::string(" where ") + condition;
        // A multiset ignores the order in which rows come back but still counts duplicates, so a
        // row loaded twice is noticed.
        std::multiset<std::string> all;
        for (const auto &row : dbserver_testing::database_rows(file, select)) {
            std::string text;
            // The bar closes each value, so that "ab" and "c" do not read the same as "a" and
            // "bc". A null is spelled out to differ from an empty string.
            for (const auto &value : row)
                text += value.value_or("NULL") + "|";
            all.insert(text);
        }
        return all;
    }

    // Gives the first value of the first row as a number. No row, or a null there, throws and
    // fails the test.
    int count(const char *database, const std::string &query)
    {
        return std::stoi(dbserver_testing::database_rows(server().database_file(database), query).at(0).at(0).value());
    }
};

// The search resumes one character after each hit, so overlapping hits would be counted too.
int occurrences(const std::string &text, const std::string &word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(CopyRoundTrip, ObjectsCopiedToAnotherDatabaseHoldTheSameRowsAndWriteTheSameFile)
{
    ASSERT_TRUE(sql("a", objects_of_a()));
    ASSERT_TRUE(sql("b", kParvel));
    // The comparison covers the complete output, so one extra message from the program would fail
    // it.
    EXPECT_EQ(copy("out a " + path("a.copy")), "written 0\n");
    const std::string written = read(path("a.copy"));
    // Makes sure the two special cases are in the file at all: a graph object with its name, class
    // and wrap length, and the listing under its own record name. Without them the later
    // comparisons would prove less.
    ASSERT_NE(written.find("CUE_GRAPH:\tchart1\t123\t4796\n"), std::string::npos) << written;
    ASSERT_NE(written.find("OC_LWREP:\t0\tlw1\t"), std::string::npos);

    const std::string loaded = copy("in b " + path("a.copy"));
    EXPECT_NE(loaded.find("result 0\n"), std::string::npos) << loaded;
    // One message for each object copied, none for a failure.
    EXPECT_EQ(occurrences(loaded, "copied."), 16) << loaded;
    // Checked apart from the count above, because a message ending in "not copied." would also
    // contain "copied." and pass for a success.
    EXPECT_EQ(occurrences(loaded, "not copied"), 0) << loaded;
    // Besides them only the compiled forms' progress message.
    std::istringstream lines(loaded);
    for (std::string line; std::getline(lines, line);) {
        // Lines that do not start with a message number are let through. Of the numbered ones, two
        // kinds are accepted.
        if (line.rfind("E_", 0) == 0) {
            EXPECT_TRUE(line.rfind("E_CU0006 ", 0) == 0 || line.rfind("E_CF001E ", 0) == 0) << line;
        }
    }
    for (const auto &t : kTables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(rows("b", t.table, t.condition), rows("a", t.table, t.condition));
    }
    // The components the builder compiles have their intermediate code.
    EXPECT_EQ(count("b", "select count(*) from zr_kzpdependencies where kzpdef_deptype=3502"), 2);

    EXPECT_EQ(copy("out b " + path("b.copy")), "written 0\n");
    const std::string again = read(path("b.copy"));
    // The raw files have to differ, which shows that comparable has something to set aside and
    // that the next check is not comparing two identical files.
    EXPECT_NE(again, written);
    EXPECT_EQ(comparable(again), comparable(written));

    // Read once more, asked about each top-level object that exists; the
    // answers (0, as none are given) leave every object as it is.
    const std::string asked = copy("in b " + path("a.copy") + " 1");
    EXPECT_NE(asked.find("result 0\n"), std::string::npos) << asked;
    // One question for each of rep1, f1, j1, q1, lw1, g1, chart1 and app1. The application's
    // components and record members are not asked about separately.
    EXPECT_EQ(occurrences(asked, "replace "), 8) << asked;
    EXPECT_EQ(occurrences(asked, "copied."), 0) << asked;
    for (const auto &t : kTables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(rows("b", t.table, t.condition), rows("a", t.table, t.condition));
    }
    // Still two, so the declined load neither removed the compiled code nor added a second set.
    EXPECT_EQ(count("b", "select count(*) from zr_kzpdependencies where kzpdef_deptype=3502"), 2);
}

// Database c gets no module rows before loading. The menu frame is turned into class 2210 instead
// of being refused, so the count of copied objects stays at 16 while its two argument rows are
// dropped.
TEST_F(CopyRoundTrip, WithoutTheVisualGeneratorTheMenuFrameIsAFrameAndItsRowsAreSkippedOnce)
{
    ASSERT_TRUE(sql("a", objects_of_a()));
    ASSERT_EQ(copy("out a " + path("a.copy")), "written 0\n");
    const std::string loaded = copy("in c " + path("a.copy"));
    EXPECT_NE(loaded.find("result 0\n"), std::string::npos) << loaded;
    // Two rows are skipped but one message is shown for them.
    EXPECT_EQ(occurrences(loaded, "E_CU0014"), 1) << loaded;
    // The helper returns the first number of whatever query it is given; here that is the class
    // stored for the object, not a count.
    EXPECT_EQ(count("c", "select object_class from zr_objects where object_name='mu1'"), 2210);
    EXPECT_EQ(count("c", "select count(*) from zr_menuargs"), 0);
    EXPECT_EQ(occurrences(loaded, "copied."), 16) << loaded;
}

}  // namespace
