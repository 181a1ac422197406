// The whole chain from a program's side: qlinkq, run as the README shows,
// loads the driver, which loads the client API library, which reaches the
// stand-in server; the password goes to qlinkq on a pipe.
#include <gtest/gtest.h>

#include "child_process.h"

#include <server_fixture.h>

#include <string>

namespace {

using bridge_testing::ChildResult;
using bridge_testing::ChildRun;

// Runs the qlinkq program as a child process against the server of the base fixture, so a test
// judges it by exit status, standard output and standard error alone.
class QlinkqTest : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        // User and password must match the --user argument and the default password in qlinkq()
        // below. The blank inside the password shows that the line from the pipe is taken whole,
        // not cut at the first space.
        options.users_file = dbserver_testing::write_users_file(scratch(), {{"u", "pass word"}}).string();
        return options;
    }

    ChildResult qlinkq(const std::string &query, const std::string &password = "pass word")
    {
        ChildRun run;
        run.arguments = {QLINKQ_PROGRAM, "--db", "db", "--user", "u", "--password-stdin", query};
        // The newline ends the password line that --password-stdin reads; the password itself is
        // not among the arguments.
        run.input = password + "\n";
        return bridge_testing::run_child(run, scratch());
    }
};

TEST_F(QlinkqTest, PrintsTheDescriptorsAndRowsOfAQuery)
{
    // Each statement runs in a qlinkq process of its own, so the final query can find the rows
    // only if they outlast the connection that wrote them. They go in as 2, then 1, which leaves
    // the sorting to the order by.
    for (const char *statement : {"create table t (a integer not null, b varchar(20))",
                                  "insert into t values (2, null)", "insert into t values (1, 'one')"}) {
        const ChildResult result = qlinkq(statement);
        ASSERT_EQ(result.status, 0) << statement << ": " << result.errors;
        EXPECT_EQ(result.output, "");
    }
    const ChildResult result = qlinkq("select a, b from t order by a");
    EXPECT_EQ(result.status, 0) << result.errors;
    // A varchar is described two longer than declared, so varchar(20) gives 22. Tabs part the
    // columns, and a null prints as the word NULL.
    EXPECT_EQ(result.output,
              "column 1: a, integer (30), length 4, not null\n"
              "column 2: b, varchar (21), length 22, nullable\n"
              "1\tone\n"
              "2\tNULL\n");
    EXPECT_EQ(result.errors, "");
}

// Dates, money, decimals and c values come back as text, and a text comes
// back whole, however long; an empty one stays empty.
TEST_F(QlinkqTest, ValuesOfEveryTypeComeBackWholeAsText)
{
    for (const char *statement :
         {"create table w (d date, t date, m money, x decimal(10,2), c c(6), l varchar(60), e varchar(5))",
          "insert into w values ('28-dec-2026', '28-dec-2026 10:11:12', 1234.5, -12345678.9, 'c val', "
          "'a string that is longer than thirty-two characters, surely', '')"}) {
        const ChildResult result = qlinkq(statement);
        ASSERT_EQ(result.status, 0) << statement << ": " << result.errors;
    }
    const ChildResult result = qlinkq("select d, t, m, x, c, l, e from w");
    EXPECT_EQ(result.status, 0) << result.errors;
    // Values come back formatted by type: 1234.5 as money gives $1234.50, and -12345678.9 with two
    // decimals gives -12345678.90. The row ends in a tab and a newline because the last column is
    // an empty text, which must not print as NULL.
    EXPECT_EQ(result.output,
              "column 1: d, date (3), length 12, nullable\n"
              "column 2: t, date (3), length 12, nullable\n"
              "column 3: m, money (5), length 8, nullable\n"
              "column 4: x, decimal (10), length 6, nullable\n"
              "column 5: c, c (32), length 6, nullable\n"
              "column 6: l, varchar (21), length 62, nullable\n"
              "column 7: e, varchar (21), length 7, nullable\n"
              "28-dec-2026\t28-dec-2026 10:11:12\t$1234.50\t-12345678.90\tc val\t"
              "a string that is longer than thirty-two characters, surely\t\n");
    EXPECT_EQ(result.errors, "");
}

TEST_F(QlinkqTest, AWrongPasswordPrintsTheServersTextAndExits1)
{
    const ChildResult result = qlinkq("select 1", "wrong");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(result.errors.rfind("qlinkq: ", 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find("authentication failed"), std::string::npos) << result.errors;
}

}  // namespace
