// promptdemo in a real terminal (tmux), tried as a new user would: a box
// prompt that refuses an empty name and takes a typed one; the datatype
// picker writing "decimal(10,2)" into the current row of a table field;
// and the object picker over the zr_objects rows of the stand-in server:
// ten names in ten rows, eleven with the last reached by scrolling, a name
// of both the user and the administrator listed once, cancel giving an
// empty answer, a class without objects reported, and its catalog query
// defined once for all the picks of a session.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <server_fixture.h>

#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t count_of(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// promptdemo with `arguments` in `directory`, its log there, with the
// frs keys on function keys as a user binds them.
std::unique_ptr<TmuxSession> start_demo(const fs::path &directory, const std::vector<std::string> &arguments)
{
    std::ofstream(directory / "keys.map") << "frskey1 = pf2\nfrskey3 = pf3\nfrskey4 = pf4\nfrskey9 = pf9\n";
    std::vector<std::string> command{"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "demo", directory.string(),
                                     PROMPTDEMO_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment{"ZR_INSTALLATION=" ZR_BUILD_ROOT,
                                         "TAMRIS_KEYS=" + (directory / "keys.map").string()};
    for (const char *name : {"ZR_DBMS_SERVER", "ZR_TIMEZONE_NAME"})
        if (const char *value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return std::make_unique<TmuxSession>(command, environment);
}

class PromptDemo : public ::testing::Test {
protected:
    PromptDemo()
    {
        char pattern[] = "/tmp/zrpromptdemo.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            ADD_FAILURE() << "no scratch directory";
        directory_ = pattern;
    }
    ~PromptDemo() override
    {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    fs::path directory_;
};

TEST_F(PromptDemo, ABoxPromptRefusesAnEmptyNameAndTakesATypedOne)
{
    auto session = start_demo(directory_, {"box", "log"});
    ASSERT_TRUE(session->started());
    ASSERT_TRUE(session->waitFor("Name of the new report:"));
    std::vector<std::string> screen = lines_of(session->screen());
    EXPECT_EQ(screen[6], "         xAt most 20 characters.    x") << session->screen();
    EXPECT_EQ(screen[23], "  OK  Cancel(PF9)");

    session->keys({"Enter"});
    ASSERT_TRUE(session->waitFor("A report needs a name."));
    session->keys({"Enter"});
    ASSERT_TRUE(session->waitFor("OK  Cancel"));
    EXPECT_NE(session->screen().find("Name of the new report:"), std::string::npos);
    EXPECT_EQ(contents(directory_ / "log"), "");

    session->text("Sales");
    session->keys({"Enter"});
    const auto end = session->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(contents(directory_ / "log"), "box=1 answer=[Sales]\n");
}

TEST_F(PromptDemo, TheDatatypePickerWritesADecimalIntoTheCurrentRow)
{
    auto session = start_demo(directory_, {"type", "log"});
    ASSERT_TRUE(session->started());
    ASSERT_TRUE(session->waitFor("Type  End"));
    session->keys({"Down", "F1"});
    session->text("Type");
    session->keys({"Enter"});
    ASSERT_TRUE(session->waitFor("exact number with a precision and a scale"));
    session->keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(session->waitFor("Precision"));
    EXPECT_NE(session->screen().find("Scale"), std::string::npos);
    session->text("10");
    session->keys({"Tab"});
    session->text("2");
    session->keys({"F4"});
    ASSERT_TRUE(session->waitFor("decimal(10,2)"));
    const std::vector<std::string> screen = lines_of(session->screen());
    EXPECT_EQ(screen[4].substr(0, 36), " xid          x                    x") << session->screen();
    EXPECT_EQ(screen[5].substr(0, 36), " xamount      xdecimal(10,2)       x");
    EXPECT_EQ(contents(directory_ / "log"), "type=1 amount=[decimal(10,2)]\n");
    session->keys({"F1"});
    session->text("End");
    session->keys({"Enter"});
    const auto end = session->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
}

class ObjectPicker : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.log_file = (scratch() / "server.log").string();
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "dba"));
        // Class 1001: nine names of the user, one of the user and of the
        // administrator both, one of someone else. Class 1002: eleven
        // names of the administrator. Class 1003: none.
        std::string rows;
        int id = 1;
        auto add = [&](int object_class, const std::string &name, const std::string &owner) {
            rows += "insert into zr_objects values (" + std::to_string(id++) + ", " + std::to_string(object_class) +
                    ", '" + name + "', '" + owner + "', 0, 1, '', 0, '2026_01_05 14:05:09 GMT', "
                    "'2026_01_05 14:05:09 GMT', 0, '" + owner + "');\n";
        };
        for (int i = 1; i <= 9; ++i)
            add(1001, "r0" + std::to_string(i), "fred");
        add(1001, "shared", "dba");
        add(1001, "shared", "fred");
        add(1001, "others", "mary");
        for (int i = 1; i <= 11; ++i)
            add(1002, (i < 10 ? "s0" : "s") + std::to_string(i), "dba");
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"), rows));
    }
};

TEST_F(ObjectPicker, ListsEachNameOnceScrollsToTheEleventhAndDefinesItsQueryOnce)
{
    auto session = start_demo(scratch(), {"objects", "log", "db", "1001", "1002", "1001", "1003"});
    ASSERT_TRUE(session->started());

    // Ten names in ten rows; the name of both owners once, the other
    // user's not at all.
    ASSERT_TRUE(session->waitFor("shared"));
    std::string screen = session->screen();
    for (int i = 1; i <= 9; ++i)
        EXPECT_NE(screen.find("r0" + std::to_string(i)), std::string::npos) << screen;
    EXPECT_EQ(count_of(screen, "shared"), 1u) << screen;
    EXPECT_EQ(screen.find("others"), std::string::npos);
    EXPECT_NE(screen.find("Reports"), std::string::npos);
    session->keys({"Down", "Down", "Enter"});

    // Eleven names: ten rows, the eleventh scrolled to.
    ASSERT_TRUE(session->waitFor("s10"));
    screen = session->screen();
    EXPECT_NE(screen.find("s01"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("s11"), std::string::npos) << screen;
    for (int i = 0; i < 10; ++i)
        session->keys({"Down"});
    ASSERT_TRUE(session->waitFor("s11"));
    session->keys({"Enter"});

    // Cancel gives an empty answer.
    ASSERT_TRUE(session->waitFor("shared"));
    session->keys({"F9"});

    // A class without objects.
    ASSERT_TRUE(session->waitFor("There are no reports to choose from."));
    session->keys({"Enter"});
    const auto end = session->waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(contents(scratch() / "log"), "pick=[r03]\npick=[s11]\npick=[]\npick=none\n");
    const std::string served = contents(scratch() / "server.log");
    // The list's query is defined with the first pick and run by each.
    EXPECT_EQ(count_of(served, "< GCA_DEFINE"), 1u) << served;
    EXPECT_EQ(count_of(served, "< GCA_INVOKE id=(1,0,\"listobj1\")"), 4u) << served;
}

}  // namespace
