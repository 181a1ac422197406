// The sample catalog tool in a real terminal (tmux, 80 x 24) against the
// stand-in server: the lists it shows for patterns, owners, classes and a
// tool's condition, the checks of the current row, and destroying and
// renaming objects, as the user sees them and as the catalogs then hold
// them. The user is fred; the DBA is dba.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server_fixture.h"
#include "tmux_session.h"

namespace {

using Names = std::vector<std::string>;

constexpr const char *kListMenu = "Destroy  Rename  Detail  Create  Save  End";

class CatalogTool : public dbserver_testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "dba"));
        // Class 2250 (UnFrame) and its hundred (2201: VZK Name); the ids
        // lie above the system's own.
        ASSERT_TRUE(object(20001, 2250, "rep1") && object(20002, 2250, "rep1", "dba") &&
                    object(20003, 2250, "report", "fred", "a report") && object(20004, 2250, "shared", "dba") &&
                    object(20005, 2201, "alpha") && object(20006, 2301, "outside") &&
                    object(20007, 2250, "gamma", "other"));
    }

    void TearDown() override
    {
        if (session_ != nullptr && !session_->ended().has_value())
            end();
        session_.reset();
        ServerTest::TearDown();
    }

    bool seed(const std::string &sql) { return dbserver_testing::run_sql(server().database_file("db"), sql); }

    // A zr_objects row.
    bool object(int32_t id, int32_t class_id, const std::string &name, const std::string &owner = "fred",
                const std::string &remark = "")
    {
        return seed("insert into zr_objects values (" + std::to_string(id) + ", " + std::to_string(class_id) +
                    ", '" + name + "', '" + owner + "', 0, 1, '" + remark +
                    "', 0, '2026_01_05 10:00:00 GMT', '2026_01_06 11:00:00 GMT', 0, '" + owner + "')");
    }

    // The objects of the catalog as name/owner, in order.
    Names stored()
    {
        Names all;
        for (const auto &row : dbserver_testing::database_rows(
                 server().database_file("db"), "select trim(object_name) || '/' || trim(object_owner) from "
                                               "zr_objects order by object_name, object_owner"))
            all.push_back(row.empty() || !row[0] ? "" : *row[0]);
        return all;
    }

    // Starts the tool as `user` with `arguments` before the database and
    // the class, and waits for its list.
    void run(const std::vector<std::string> &arguments, const std::string &user = "fred",
             const std::string &ready = kListMenu)
    {
        auto variable = [](const char *name) {
            const char *value = std::getenv(name);
            return std::string(name) + "=" + (value != nullptr ? value : "");
        };
        std::remove((scratch() / "results").c_str());
        std::vector<std::string> command{CATALOG_TOOL, "-u" + user, "-l" + (scratch() / "results").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("db");
        command.push_back("2250");
        session_.reset();
        // The user binds the frames' frs keys to the function keys of
        // the same numbers, help to PF2.
        const std::string keys = (scratch() / "keys.map").string();
        std::ofstream(keys) << "frskey1 = pf2\nfrskey3 = pf3\nfrskey4 = pf4\nfrskey6 = pf6\nfrskey8 = pf8\n"
                               "frskey9 = pf9\nfrskey10 = pf10\n";
        std::vector<std::string> environment{"ZR_INSTALLATION=" ZR_BUILD_ROOT, "TERM_TAMRIS=zr-tmux",
                                             "TAMRIS_KEYS=" + keys, variable("ZR_DBMS_SERVER"),
                                             variable("ZR_TIMEZONE_NAME")};
        environment.insert(environment.end(), extra_environment_.begin(), extra_environment_.end());
        session_ = std::make_unique<TmuxSession>(command, environment);
        ASSERT_TRUE(session_->started());
        ASSERT_TRUE(session_->waitFor(ready));
    }

    // Waits for a message that waits for Return (its start: the message
    // line cuts long ones), and answers it.
    void acknowledge(const std::string &message)
    {
        EXPECT_TRUE(session_->waitFor(message));
        session_->keys({"Enter"});
        EXPECT_TRUE(session_->waitFor(kListMenu));
    }

    // Answers the destroy question: yes, or no (the first choice).
    void answer(bool yes, const std::string &name)
    {
        ASSERT_TRUE(session_->waitFor("Destroy the UnFrame '" + name + "'?"));
        if (yes)
            session_->keys({"Down"});
        session_->keys({"Enter"});
        EXPECT_TRUE(session_->waitFor(kListMenu));
    }

    // Renames the current row's object, answering the prompt for a new
    // name; `refusal` is the start of the message expected instead.
    void rename_to(const std::string &name, const std::string &refusal = "")
    {
        choose("Rename");
        ASSERT_TRUE(session_->waitFor("New name:"));
        session_->text(name);
        session_->keys({"Enter"});
        if (!refusal.empty())
            acknowledge(refusal);
        EXPECT_TRUE(session_->waitFor(kListMenu));
    }

    // Chooses a menu item.
    void choose(const std::string &item)
    {
        session_->keys({"F1"});
        session_->text(item);
        session_->keys({"Enter"});
    }

    void end()
    {
        choose("End");
        const auto ended = session_->waitForEnd();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->status, 0);
    }

    // The rows the list shows as name/owner, those with a name.
    Names shown()
    {
        Names rows;
        std::istringstream screen(session_->screen());
        for (std::string line; std::getline(screen, line);) {
            // A row of the table field: "x" before each column and after the last.
            if (line.size() < 40 || line[0] != 'x' || line.find("Name") == 1)
                continue;
            const std::size_t second = line.find('x', 1);
            const std::size_t third = line.find('x', second + 1);
            auto trimmed = [](std::string text) {
                text.erase(text.find_last_not_of(' ') + 1);
                return text;
            };
            const std::string name = trimmed(line.substr(1, second - 1));
            if (!name.empty())
                rows.push_back(name + "/" + trimmed(line.substr(second + 1, third - second - 1)));
        }
        return rows;
    }

    // The results the tool wrote, one "operation result" a line.
    std::string results()
    {
        std::ifstream in(scratch() / "results");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<TmuxSession> session_;
    // More variables for the tool's environment.
    std::vector<std::string> extra_environment_;
};

TEST_F(CatalogTool, ListsTheClassesObjectsByPatternOwnerAndRange)
{
    const struct {
        std::vector<std::string> arguments;
        std::string user;
        Names rows;
    } cases[] = {
        // The user's rep1 hides the DBA's; the DBA's objects show the DBA text.
        {{}, "fred", {"alpha/fred", "rep1/fred", "report/fred", "shared/DBA"}},
        {{"-p"}, "fred", {"alpha/fred", "rep1/fred", "report/fred", "shared/DBA"}},
        // Without an owner pattern every owner's rows show.
        {{"-all"}, "fred", {"alpha/fred", "gamma/other", "rep1/DBA", "rep1/fred", "report/fred", "shared/DBA"}},
        // Class 2250 alone, not its hundred.
        {{"-exact"}, "fred", {"rep1/fred", "report/fred", "shared/DBA"}},
        {{"-pre*"}, "fred", {"rep1/fred", "report/fred"}},
        {{"-pr?p1"}, "fred", {"rep1/fred"}},
        // The DBA sees its own name.
        {{}, "dba", {"rep1/dba", "shared/dba"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user + " " + (c.arguments.empty() ? "" : c.arguments[0]));
        ASSERT_NO_FATAL_FAILURE(run(c.arguments, c.user));
        EXPECT_EQ(shown(), c.rows);
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

TEST_F(CatalogTool, ATypedNameIsLookedUpAndAnEmptyOrBlankRowNamesNothing)
{
    // A list in read mode without rows.
    ASSERT_NO_FATAL_FAILURE(run({"-read", "-pnothing*"}));
    choose("Destroy");
    acknowledge("There is no UnFrame in the list to choose.");
    EXPECT_EQ(results(), "destroy 1\n");
    ASSERT_NO_FATAL_FAILURE(end());

    // In update mode the empty list keeps one empty row to type a name into.
    ASSERT_NO_FATAL_FAILURE(run({"-pnothing*"}));
    choose("Destroy");
    acknowledge("Type the name of a UnFrame or choose one from");
    // A name in capitals is looked up in lower case; the one object found
    // is the row's.
    session_->text("REP1");
    choose("Destroy");
    ASSERT_NO_FATAL_FAILURE(answer(false, "rep1"));
    EXPECT_EQ(shown(), Names{"rep1/fred"});
    EXPECT_EQ(results(), "destroy 1\ndestroy 1\n");
    ASSERT_NO_FATAL_FAILURE(end());

    // A name that matches nothing empties the list and stays typed.
    ASSERT_NO_FATAL_FAILURE(run({"-pnothing*"}));
    session_->text("nosuch");
    choose("Rename");
    acknowledge("No UnFrame has the name typed.");
    EXPECT_EQ(shown(), Names{"nosuch/"});
    EXPECT_EQ(results(), "rename 1\n");
}

TEST_F(CatalogTool, DestroyAndRenameChangeTheCatalogAndTheList)
{
    ASSERT_TRUE(object(20008, 2250, "taken"));
    // Update mode: the destroyed object's list is emptied to one empty row.
    ASSERT_NO_FATAL_FAILURE(run({}));
    session_->keys({"Down"});
    choose("Destroy");
    ASSERT_NO_FATAL_FAILURE(answer(true, "rep1"));
    EXPECT_EQ(shown(), Names{});
    EXPECT_EQ(results(), "destroy 0\n");
    EXPECT_EQ(stored(), (Names{"alpha/fred", "gamma/other", "outside/fred", "rep1/dba", "report/fred", "shared/dba",
                               "taken/fred"}));
    ASSERT_NO_FATAL_FAILURE(end());

    // Read mode: only the row goes; the DBA's rep1 shows now.
    ASSERT_NO_FATAL_FAILURE(run({"-read"}));
    choose("Destroy");
    ASSERT_NO_FATAL_FAILURE(answer(true, "alpha"));
    EXPECT_EQ(shown(), (Names{"rep1/DBA", "report/fred", "shared/DBA", "taken/fred"}));
    // The same name in capitals renames nothing; a name another component
    // has is refused with the kind's text.
    session_->keys({"Down"});
    ASSERT_NO_FATAL_FAILURE(rename_to("REPORT"));
    ASSERT_NO_FATAL_FAILURE(rename_to("taken", "A Application Component named taken already"));
    // A new name: the row moves to its place in name order.
    ASSERT_NO_FATAL_FAILURE(rename_to("Zeta"));
    EXPECT_EQ(shown(), (Names{"rep1/DBA", "shared/DBA", "taken/fred", "zeta/fred"}));
    EXPECT_EQ(results(), "destroy 0\nrename 1\nrename 1\nrename 0\n");
    EXPECT_EQ(stored(), (Names{"gamma/other", "outside/fred", "rep1/dba", "shared/dba", "taken/fred", "zeta/fred"}));
}

TEST_F(CatalogTool, AToolsConditionIsStatementTextButNamesAreLiterals)
{
    ASSERT_TRUE(object(20010, 2250, "o''neil") && object(20011, 2250, "oneida") &&
                seed("insert into zr_vzknames values ('t', 'f', 0, 20010); insert into zr_vzknames values "
                     "('t', 'f', 0, 20011)"));
    ASSERT_NO_FATAL_FAILURE(
        run({"-wzr_vzknames.object_id = zr_objects.object_id", "-tzr_vzknames", "-po'neil*"}));
    EXPECT_EQ(shown(), Names{"o'neil/fred"});
    EXPECT_EQ(results(), "load 0\n");
    ASSERT_NO_FATAL_FAILURE(end());

    // Extra tables that are not names load nothing.
    ASSERT_NO_FATAL_FAILURE(run({"-w1 = 1", "-tzr_vzknames; drop table zr_objects"}, "fred", "Invalid name in a catalog statement"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(shown(), Names{});
    EXPECT_EQ(results(), "load " + std::to_string(0x220041) + "\n");
}

TEST_F(CatalogTool, WritingUnderANameTheListShowsReplacesItsRow)
{
    // A typed name: the new object takes the typed row.
    ASSERT_NO_FATAL_FAILURE(run({"-pnothing*"}));
    session_->text("fresh");
    choose("Write");
    ASSERT_TRUE(session_->waitFor("xfresh" + std::string(17, ' ') + "xfred          xwritten"));
    EXPECT_EQ(shown(), Names{"fresh/fred"});
    ASSERT_NO_FATAL_FAILURE(end());
    // A listed object's name: one row of that name, now the new object's.
    ASSERT_NO_FATAL_FAILURE(run({}));
    session_->keys({"Down", "Down", "Down"});
    choose("Write");
    ASSERT_TRUE(session_->waitFor("xreport                xfred          xwritten"));
    EXPECT_EQ(shown(), (Names{"alpha/fred", "fresh/fred", "rep1/fred", "report/fred", "shared/DBA"}));
    EXPECT_EQ(results(), "write 0\n");
    EXPECT_EQ(stored(), (Names{"alpha/fred", "fresh/fred", "gamma/other", "outside/fred", "rep1/dba", "rep1/fred",
                               "report/fred", "report/fred", "shared/dba"}));
}

TEST_F(CatalogTool, TheToolsFormsStartSetsItsSettingsAndATestsFilesBecomeAChildsFlags)
{
    const struct {
        bool kfe;
        std::string recording;
    } cases[] = {{false, "-Iin"}, {true, "-Iin -Zin"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recording);
        extra_environment_ = c.kfe ? std::vector<std::string>{"ZR_TT_KFE="} : std::vector<std::string>{};
        ASSERT_NO_FATAL_FAILURE(run({"-s"}));
        choose("Test");
        for (int test = 0; test < 2; ++test) {
            for (const auto &[prompt, file] : {std::pair{"Enter name of input file:", "in"},
                                                std::pair{"Enter name of output file:", "out"},
                                                std::pair{"Enter name of file for frames:", "fr"}}) {
                ASSERT_TRUE(session_->waitFor(prompt)) << session_->screen();
                session_->text(file);
                session_->keys({"Enter"});
            }
        }
        ASSERT_TRUE(session_->waitFor(kListMenu));
        ASSERT_NO_FATAL_FAILURE(end());
        // Validation on a menu was off, so the seven others were set.
        EXPECT_EQ(results(), "validate menu 0\nvalidate previousfield 1\nvalidate menuitem 1\nvalidate keys 1\n"
                             "activate previousfield 1\nactivate menuitem 1\nactivate keys 1\nshell 1\n"
                             "recording [" + c.recording + "]\nrunning [-Zin,out -Dfr]\n");
    }
}

}  // namespace

namespace {

// The frames of the list: the screen's lines, and the row of an object.
std::vector<std::string> lines_of(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CatalogFrames : public CatalogTool {
protected:
    // "name|create date|alter date" of the stored object of that name.
    std::string dates(const std::string &name)
    {
        const auto rows = dbserver_testing::database_rows(
            server().database_file("db"), "select trim(create_date) || '|' || trim(alter_date) from zr_objects "
                                          "where object_name = '" + name + "'");
        return rows.size() == 1 && !rows[0].empty() && rows[0][0] ? *rows[0][0] : "";
    }
    // The stored long remark of an object, "none" without a row.
    std::string long_remark(int32_t id)
    {
        const auto rows = dbserver_testing::database_rows(
            server().database_file("db"),
            "select '[' || long_remark || ']' from zr_longremarks where object_id = " + std::to_string(id));
        return rows.size() == 1 && !rows[0].empty() && rows[0][0] ? *rows[0][0] : "none";
    }
    // Waits for an error that waits for Return, and answers it.
    void error(const std::string &code)
    {
        EXPECT_TRUE(session_->waitFor("(" + code + ")")) << session_->screen();
        session_->keys({"Enter"});
    }
    std::vector<std::string> screen() { return lines_of(session_->screen()); }
};

TEST_F(CatalogFrames, TheCreateFrameOffersTheToolsItemsChecksTheNameAndStoresTheObject)
{
    ASSERT_NO_FATAL_FAILURE(run({}));
    choose("Create");
    ASSERT_TRUE(session_->waitFor("A new object"));
    // Three tool items and no more; the second one's key runs it (id -1).
    EXPECT_EQ(screen()[23], "  OK(PF4)  Cancel(PF9)  One  Two(PF6)  Three  Use(PF10)  >");
    session_->keys({"F6"});
    // A blank name saved and an illegal one left behind are refused.
    session_->keys({"F4"});
    error("E_OO002A");
    session_->text("1x");
    session_->keys({"Tab"});
    ASSERT_TRUE(session_->waitFor("'1x' is not a legal name"));
    session_->keys({"Enter"});
    EXPECT_TRUE(results().find("tool save") == std::string::npos) << results();
    // In capitals, with a short remark: stored lower-cased, listed in order.
    session_->keys({"C-x"});
    session_->text("NewRep");
    session_->keys({"Tab", "C-x"});
    session_->text("a new one");
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(shown(), (Names{"alpha/fred", "newrep/fred", "rep1/fred", "report/fred", "shared/DBA"}));
    const std::string results_text = results();
    EXPECT_EQ(results_text.rfind("item two -1\ntool save ", 0), 0u) << results_text;
    EXPECT_NE(results_text.find("create 0\n"), std::string::npos) << results_text;
    // Its first save gave it both dates.
    const std::string stamped = dates("newrep");
    ASSERT_EQ(stamped.size(), 47u) << stamped;
    EXPECT_EQ(stamped.substr(0, 23), stamped.substr(24));
}

TEST_F(CatalogFrames, ASaveTheServerRefusesKeepsTheFrameAndTheNextSaveReusesTheObject)
{
    ASSERT_TRUE(seed("create trigger no_blocked before insert on zr_objects when new.object_name = 'blocked' "
                     "begin select raise(abort, 'refused'); end"));
    ASSERT_NO_FATAL_FAILURE(run({}));
    choose("Create");
    ASSERT_TRUE(session_->waitFor("A new object"));
    session_->text("blocked");
    session_->keys({"F4"});
    // The server's error, then the object system's.
    ASSERT_TRUE(session_->waitFor("refused"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("Insert on zr_objects"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("OK(PF4)"));
    ASSERT_TRUE(seed("drop trigger no_blocked"));
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    // The tool's save ran twice for the one object made.
    std::istringstream lines(results());
    std::vector<std::string> saves;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("tool save ", 0) == 0)
            saves.push_back(line);
    ASSERT_EQ(saves.size(), 2u) << results();
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(stored(), (Names{"alpha/fred", "blocked/fred", "gamma/other", "outside/fred", "rep1/dba", "rep1/fred",
                               "report/fred", "shared/dba"}));
}

TEST_F(CatalogFrames, TheDetailFrameStepsRoundTheListAndOffersSaveOnlyForTheUsersObjects)
{
    ASSERT_TRUE(object(20009, 2250, "zulu"));
    ASSERT_NO_FATAL_FAILURE(run({}));
    session_->keys({"Down", "Down", "Down", "Down"});
    choose("Detail");
    ASSERT_TRUE(session_->waitFor("Name:          zulu"));
    EXPECT_EQ(screen()[23], "  Next  Previous  Save(PF8)  Help(PF2)  End(PF3)");
    choose("Next");
    ASSERT_TRUE(session_->waitFor("Name:          alpha"));
    choose("Previous");
    ASSERT_TRUE(session_->waitFor("Name:          zulu"));
    choose("Previous");
    ASSERT_TRUE(session_->waitFor("Name:          shared"));
    // The DBA's object: no save item, and its key does nothing.
    EXPECT_EQ(screen()[23], "  Next  Previous  Help(PF2)  End(PF3)");
    session_->keys({"F8"});
    // The help file of the frame, as none was given.
    session_->keys({"F2"});
    ASSERT_TRUE(session_->waitFor("This frame shows one object of the list"));
    session_->keys({"F3"});
    ASSERT_TRUE(session_->waitFor("Name:          shared"));
    session_->keys({"F3"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(results(), "detail 0\n");
}

TEST_F(CatalogFrames, SavingInTheDetailFrameRewritesTheRowOrAddsOneUnderANewName)
{
    ASSERT_TRUE(seed("insert into zr_longremarks values (20003, 0, 'kept remark', 0)"));
    ASSERT_NO_FATAL_FAILURE(run({}));
    session_->keys({"Down", "Down"});
    choose("Detail");
    ASSERT_TRUE(session_->waitFor("kept remark"));
    // The same name, a new short remark: the row is rewritten in place.
    session_->keys({"Tab", "C-x"});
    session_->text("changed");
    session_->keys({"F8"});
    ASSERT_TRUE(session_->waitFor("Save(PF8)"));
    // A new name: a copy is stored and listed in its place.
    session_->keys({"Tab", "Tab", "C-x"});
    session_->text("Report2");
    session_->keys({"F8"});
    ASSERT_TRUE(session_->waitFor("Save(PF8)"));
    session_->keys({"F3"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(shown(), (Names{"alpha/fred", "rep1/fred", "report/fred", "report2/fred", "shared/DBA"}));
    EXPECT_NE(session_->screen().find("xreport                xfred          xchanged"), std::string::npos)
        << session_->screen();
    EXPECT_EQ(stored(), (Names{"alpha/fred", "gamma/other", "outside/fred", "rep1/dba", "rep1/fred", "report/fred",
                               "report2/fred", "shared/dba"}));
    EXPECT_EQ(long_remark(20003), "[kept remark]");
    EXPECT_EQ(results(), "tool save 20003\ntool save 10001\ndetail 1\n");
}

TEST_F(CatalogFrames, TheSaveSequenceAsksForAStoredObjectAndTheSaveAsFrameKeepsOrClearsItsRemark)
{
    ASSERT_TRUE(seed("insert into zr_longremarks values (20003, 0, 'old remark', 0)"));
    ASSERT_NO_FATAL_FAILURE(run({}));
    session_->keys({"Down", "Down"});
    // A stored object: the menu asks how; Save As shows the save-as frame.
    choose("Save");
    ASSERT_TRUE(session_->waitFor("SaveAs  Save(PF8)  Cancel(PF9)  Help(PF2)"));
    choose("SaveAs");
    ASSERT_TRUE(session_->waitFor("old remark"));
    EXPECT_EQ(screen()[23].rfind("  Save(PF8)  Cancel(PF9)  Help(PF2)", 0), 0u) << screen()[23];
    // An illegal name is refused with the cursor back on the name.
    session_->keys({"C-x"});
    session_->text("1x");
    session_->keys({"F8"});
    error("E_OO002B");
    // The long remark untouched: the stored one stays.
    session_->keys({"C-x"});
    session_->text("report");
    session_->keys({"Tab", "C-x"});
    session_->text("new short");
    session_->keys({"F8"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(long_remark(20003), "[old remark]");
    EXPECT_NE(session_->screen().find("xreport                xfred          xnew short"), std::string::npos);

    // The long remark cleared: one blank is stored.
    choose("Save");
    ASSERT_TRUE(session_->waitFor("SaveAs  Save(PF8)"));
    choose("SaveAs");
    ASSERT_TRUE(session_->waitFor("old remark"));
    session_->keys({"Tab", "Tab", "C-x", "F8"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(long_remark(20003), "[ ]");
    EXPECT_EQ(results(), "tool save 20003\nsave 0\ntool save 20003\nsave 0\n");
}

TEST_F(CatalogFrames, AnObjectNotStoredGoesToTheSaveAsFrameAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(run({"-pnothing*"}));
    choose("Save");
    ASSERT_TRUE(session_->waitFor("Save(PF8)  Cancel(PF9)  Help(PF2)"));
    EXPECT_EQ(session_->screen().find("SaveAs"), std::string::npos);
    session_->text("Fresh");
    session_->keys({"F8"});
    ASSERT_TRUE(session_->waitFor(kListMenu));
    EXPECT_EQ(shown(), Names{"fresh/fred"});
    EXPECT_NE(results().find("save 0\n"), std::string::npos) << results();
    EXPECT_EQ(stored().size(), 8u);
}

TEST_F(CatalogFrames, SavingUnderTheNameOfTheUsersOtherObjectAsksWhetherToReplaceIt)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        ASSERT_NO_FATAL_FAILURE(run({}));
        session_->keys({"Down"});
        choose("Save");
        ASSERT_TRUE(session_->waitFor("SaveAs  Save(PF8)"));
        choose("SaveAs");
        ASSERT_TRUE(session_->waitFor("Name:          rep1"));
        session_->keys({"C-x"});
        session_->text("report");
        session_->keys({"F8"});
        ASSERT_TRUE(session_->waitFor("You already have a UnFrame named report."));
        session_->keys({"Enter"});
        ASSERT_TRUE(session_->waitFor("Replace it?"));
        session_->text(replace ? "y" : "n");
        session_->keys({"Enter"});
        if (replace) {
            ASSERT_TRUE(session_->waitFor(kListMenu));
            EXPECT_EQ(stored(), (Names{"alpha/fred", "gamma/other", "outside/fred", "rep1/dba", "rep1/fred",
                                       "report/fred", "shared/dba"}));
            EXPECT_TRUE(dbserver_testing::database_rows(server().database_file("db"),
                                                        "select 1 from zr_objects where object_id = 20003")
                            .empty());
        } else {
            ASSERT_TRUE(session_->waitFor("Save(PF8)  Cancel(PF9)"));
            // Leaving the changed form asks first.
            session_->keys({"F9"});
            ASSERT_TRUE(session_->waitFor("Leave it"));
            session_->text("y");
            session_->keys({"Enter"});
            ASSERT_TRUE(session_->waitFor(kListMenu));
            EXPECT_EQ(stored().size(), 7u);
        }
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

TEST_F(CatalogFrames, TheLongRemarkFrameKeepsAnEditAndShowsItWhenOpenedAgain)
{
    ASSERT_TRUE(seed("insert into zr_longremarks values (20003, 0, 'kept remark', 0)"));
    ASSERT_NO_FATAL_FAILURE(run({"-r"}));
    session_->keys({"Down", "Down"});
    choose("Detail");
    ASSERT_TRUE(session_->waitFor("kept remark"));
    choose("Remark");
    ASSERT_TRUE(session_->waitFor("OK(PF4)  Cancel(PF9)")) << session_->screen();
    EXPECT_NE(session_->screen().find("kept remark"), std::string::npos) << session_->screen();
    session_->keys({"C-x"});
    session_->text("edited remark");
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor("Save(PF8)"));
    choose("Remark");
    ASSERT_TRUE(session_->waitFor("OK(PF4)  Cancel(PF9)"));
    ASSERT_TRUE(session_->waitFor("edited remark")) << session_->screen();
    EXPECT_EQ(session_->screen().find("kept remark"), std::string::npos) << session_->screen();
    session_->keys({"F4"});
    ASSERT_TRUE(session_->waitFor("Save(PF8)"));
    EXPECT_EQ(results(), "remark 0\nremark 0\n");
    // Nothing was saved: the catalog keeps the stored remark.
    EXPECT_EQ(long_remark(20003), "[kept remark]");
    // The kept edit marked the detail frame changed.
    session_->keys({"F3"});
    ASSERT_TRUE(session_->waitFor("Leave it"));
    session_->text("y");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor(kListMenu)) << session_->screen();
}

}  // namespace
