// The dictionary check against the stand-in server: what the catalogs
// settle alone, the statuses the dictionary files give (in a directory of
// each test's own that ZR_DICTFILES names), lines that do not fit, and the
// session openers' reaction: the messages of a refused session, the offer
// to a DBA at a terminal to run the installer upgradefe, and a further
// session refused.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/child_process.h"
#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_dictionary.h"
#include "fe_errors.h"
#include "pseudo_terminal.h"

namespace {

namespace fs = std::filesystem;

// What a check answered and what it showed on standard output.
struct Checked {
    // Stays -1 until check() stores the answer, so a result that was never filled in can be told
    // from an answer of 0.
    int32_t result = -1;
    std::string shown;
};

// A dictionary file: its name and its text.
struct DictionaryFile {
    // A plain file name, joined to the test's directory by use_files(). The ending decides how the
    // text is laid out: a "min.cre" file declares a module with name, version and tag and lists
    // related modules up to END, a "cin.cre" file has a free first line and then name, version and
    // Y or N, and a ".cli" file names a client and then the modules it needs.
    const char *name;
    std::string text;
};
using Files = std::vector<DictionaryFile>;

// A module's expected status after a check.
struct ModuleStatus {
    // Name and version together pick the module: one check may leave different statuses on two
    // versions of a name, as MOD 1 and MOD 2 show below.
    const char *name;
    int32_t version;
    int32_t status;
};

// Fixture of the dictionary tests. Each test starts with ZR_DICTFILES naming an empty directory
// under scratch(), fills in files and catalog rows, opens a session and then looks at results,
// messages or the installer's log. The environment variables belong to the whole process, so
// whatever a test sets there holds for the next one unless TearDown() removes it.
class DictionaryServer : public ToolSessionServer {
protected:
    // The base class is set up first, because use_files() asks scratch() for the place of its
    // directory.
    void SetUp() override
    {
        ToolSessionServer::SetUp();
        use_files("dictfiles", {});
    }

    void TearDown() override
    {
        // Removing a name that was not set does no harm, so the list covers the variables of the
        // whole fixture. A ZR_TEST_UPGRADEFE_EXIT left behind would change the outcome of a later
        // test that runs the installer.
        for (const char *name : {"ZR_DICTFILES", "ZR_TEST_UPGRADEFE_LOG", "ZR_TEST_UPGRADEFE_EXIT"})
            ::unsetenv(name);
        ToolSessionServer::TearDown();
    }

    // A fresh directory of dictionary files holding `files`, which
    // ZR_DICTFILES names from now on.
    void use_files(const std::string &directory, const Files &files)
    {
        // The member is changed along with the variable, so path_of() always refers to the
        // directory named last here. Files already in a directory of the same name are kept, which
        // is why the tests pass a new name for each set of files.
        files_ = scratch() / directory;
        fs::create_directories(files_);
        // The stream is a temporary that closes at the end of its statement, so the text is
        // written out before a check reads the file.
        for (const DictionaryFile &file : files)
            std::ofstream(files_ / file.name) << file.text;
        ::setenv("ZR_DICTFILES", files_.c_str(), 1);
    }

    // Full path as error messages show it, built from the directory of the latest use_files()
    // call.
    std::string path_of(const std::string &name) const { return (files_ / name).string(); }

    // Changes the database file directly, without a tool session. A failed assertion here returns
    // from seed() only: the test is marked as failed but carries on with the statement after the
    // call.
    void seed(const std::string &database, const std::string &sql)
    {
        // Case tables use "" for a database that stays as it was created, so empty SQL is skipped
        // and not handed to the server's file.
        if (!sql.empty()) {
            ASSERT_TRUE(dbserver_testing::run_sql(server().database_file(database), sql)) << sql;
        }
    }

    // A product database of DBA "dba" seeded with `sql`, and a directory
    // of dictionary files of the same name holding `files`.
    void fresh(const std::string &name, const std::string &sql, const Files &files = {})
    {
        // If the database cannot be made, the assertion leaves fresh() before the seed and the
        // files, and the calling test goes on with the previous directory.
        ASSERT_TRUE(dbserver_testing::create_database(server(), name, "product", "dba"));
        seed(name, sql);
        use_files(name, files);
    }

    // A tool session without a dictionary check of its own.
    static void open(const char *database, const char *user = "-ufred")
    {
        // The null client with version 0 leaves the check out, so that the test can call it
        // separately and look at its answer. The session has to be ended with FEtmz_exit() before
        // the next one is opened.
        ASSERT_EQ(FEntamris(nullptr, 0, database, user, nullptr), 0);
    }

    // Runs the check with standard output captured, so that a test can judge both the answer and
    // the messages, including that there were none.
    static Checked check(const char *client, int32_t version)
    {
        Checked checked;
        // Only one capture of standard output can be active at a time, so nothing between this
        // line and GetCapturedStdout() may return early, and callers must not already be
        // capturing.
        testing::internal::CaptureStdout();
        checked.result = ZRUICheckDictVer(client, version);
        checked.shown = testing::internal::GetCapturedStdout();
        return checked;
    }

    // The lines upgradefe logged.
    std::vector<std::string> installer_log() const
    {
        // A log that does not exist reads as no lines at all, so an empty result stands for an
        // installer that logged nothing.
        std::vector<std::string> lines;
        std::ifstream log(scratch() / "upgradefe.log");
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    // Names the same file that installer_log() reads. It has to be called before the session is
    // opened, because a child process gets the environment as it is when it starts.
    void log_the_installer() const { ::setenv("ZR_TEST_UPGRADEFE_LOG", (scratch() / "upgradefe.log").c_str(), 1); }

    // Directory last given to use_files(). Tests that set or remove ZR_DICTFILES themselves leave
    // this member as it is.
    fs::path files_;
};

// An empty part is found in every text, so a case that expects no message must compare with "" and
// not use this.
bool shows(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Whether the chain of the table's bucket holds an entry of the name.
bool in_bucket(const UG_HTAB *table, int32_t bucket, const char *name)
{
    // The comparison is exact in case, and the bucket number is used unchecked, so it has to be
    // below the table's ht_size.
    for (const UG_HENTRY *entry = table->ht_buckets[bucket]; entry != nullptr; entry = entry->he_next)
        if (std::strcmp(entry->he_key.he_string, name) == 0)
            return true;
    return false;
}

// The files of a client TOOL 1 that needs MOD 1, and of the module.
const DictionaryFile kModuleOne{"mod01min.cre", "MOD 1 first\nEND\n"};
// The first line gives the client and its version, and each line after it a module and the version
// needed. No END is written in these files.
const DictionaryFile kToolNeedsModuleOne{"tool1.cli", "TOOL 1\nMOD 1\n"};

// Puts each catalog state before both functions with no readable files. Where the catalogs settle
// the matter the check gives their answer; where they do not, it turns to the files, finds no
// directory and answers 1.
TEST_F(DictionaryServer, TheCatalogsAloneSettleTheCheckWhenTheyCan)
{
    // The rows rest on what a fresh product database holds: TAMRIS 2 is registered there and CORE
    // 1 is installed. So TOOL 3 needing CORE 1 gives 0, needing CORE 9 gives DICT_DESCENDANT, and
    // needing CORE 1 and MORE 1 gives DICT_DESCENDANT too, since one unmet module is enough. The
    // lower-case "tamris" is not found by ZRUIClientInstalled, yet the check accepts it.
    const struct {
        const char *seed;
        const char *client;
        int32_t version;
        int32_t installed;   // ZRUIClientInstalled
        int32_t checked;     // ZRUICheckDictVer
    } cases[] = {
        {"", "TAMRIS", 2, 0, 0},
        {"", "tamris", 2, DICT_NOT_REGISTERED, 0},
        {"", "TAMRIS", 3, DICT_NOT_REGISTERED, 1},
        {"insert into zr_client_dep_mod values ('TOOL', 3, 'CORE', 9)", "TOOL", 3, DICT_DESCENDANT, DICT_DESCENDANT},
        {"insert into zr_client_dep_mod values ('TOOL', 3, 'CORE', 1), ('TOOL', 3, 'MORE', 1)", "TOOL", 3,
         DICT_DESCENDANT, DICT_DESCENDANT},
        {"insert into zr_client_dep_mod values ('TOOL', 3, 'CORE', 1)", "TOOL", 3, 0, 0},
        {"drop table zr_dict_modules", "TAMRIS", 2, DICT_UPGRADABLE, DICT_UPGRADABLE},
        {"drop table zr_dict_modules; drop table zr_objects", "TAMRIS", 2, DICT_INSTALLED, 1},
    };
    int number = 0;
    for (const auto &c : cases) {
        // Each case has a database of its own, case1, case2 and so on, because some seeds drop
        // catalog tables that the following cases need.
        const std::string database = "case" + std::to_string(++number);
        // fresh() points ZR_DICTFILES at a directory that exists, so the variable may be
        // redirected only after this call.
        fresh(database, c.seed);
        // No file can be read: the answers come from the catalogs.
        ::setenv("ZR_DICTFILES", (scratch() / "missing").c_str(), 1);
        open(database.c_str());
        EXPECT_EQ(ZRUIClientInstalled(c.client, c.version), c.installed) << c.seed << " " << c.client;
        const Checked checked = check(c.client, c.version);
        EXPECT_EQ(checked.result, c.checked) << c.seed << " " << c.client << ": " << checked.shown;
        EXPECT_EQ(checked.shown, "") << "a directory that is none is not reported";
        FEtmz_exit();
    }

    // A null client is in place at once, and nothing is asked.
    open("db");
    // Counted after the session is open, so that the opening's own traffic does not enter the
    // comparison.
    const std::size_t before = sent().size();
    EXPECT_EQ(ZRUICheckDictVer(nullptr, 2), 0);
    EXPECT_EQ(ZRUIClientInstalled(nullptr, 2), 1);
    EXPECT_EQ(sent().size(), before);
    FEtmz_exit();
}

// With zr_client_dep_mod gone the count itself cannot be made, and that is an error with a
// message. A missing zr_dict_modules, in the test above, is instead an answer of its own,
// DICT_UPGRADABLE.
TEST_F(DictionaryServer, AFailingCountIsReportedAndFails)
{
    seed("db", "drop table zr_client_dep_mod");
    open("db");
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRUIClientInstalled("TAMRIS", 2), 1);
    // The capture is ended before the expectations, so that their own failure output is not
    // swallowed.
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shows(shown, "E_UI0030")) << shown;
    EXPECT_TRUE(shows(shown, "needed count")) << shown;
    FEtmz_exit();
}

// Follows one upgrade from the files to the tables in memory: the catalogs have CORE 1, TAMRIS 2
// needs CORE 2, and CORE 2 lists CORE 1 as related with the flag Y, which makes CORE 2 upgradable.
TEST_F(DictionaryServer, AModuleInstalledAtAnOlderVersionMayBeUpgradedToTheOneNeeded)
{
    use_files("core", {{"crm01min.cre", "CORE 1 core_v1\nEND\n"},
                       {"crm02min.cre", "CORE 2 core_v2\nCORE 1\nEND\n"},
                       {"crm02cin.cre", "The core module grows\nCORE 1 Y\n"},
                       {"tamris2.cli", "TAMRIS 2\nCORE 2\n"}});
    // Without its registration the client is not settled by the catalogs, and the check has to go
    // on to the files.
    seed("db", "delete from zr_client_dep_mod where client_name = 'TAMRIS'");
    open("db");
    Checked checked = check("TAMRIS", 2);
    EXPECT_EQ(checked.result, DICT_UPGRADABLE) << checked.shown;
    EXPECT_EQ(ZRUIfmsFindModuleStatus("CORE", 2), DICT_UPGRADABLE);
    EXPECT_EQ(ZRUIfmsFindModuleStatus("CORE", 1), DICT_INSTALLED);
    // Both tables are left in place by the check. The assertions stop the test here, because the
    // lines below read through the pointers.
    ASSERT_NE(moduletable, nullptr);
    ASSERT_NE(clienttable, nullptr);
    EXPECT_EQ(moduletable->ht_size, DICT_MODULE_BUCKETS);
    EXPECT_EQ(clienttable->ht_size, DICT_CLIENT_BUCKETS);
    // The fixed bucket numbers pin the hash of the names: a change to the hash or to a table's
    // size moves the entries, and these two lines then fail.
    EXPECT_TRUE(in_bucket(moduletable, 85, "CORE"));
    EXPECT_TRUE(in_bucket(clienttable, 71, "TAMRIS"));
    // The directory is kept with a slash at its end, which ZR_DICTFILES itself did not have.
    EXPECT_STREQ(DD_path, (files_.string() + "/").c_str());
    EXPECT_STREQ(DD_dev, "");
    const DICT_MODULE *core2 = ZRUIfmFindModule("CORE", 2);
    ASSERT_NE(core2, nullptr);
    EXPECT_STREQ(core2->dm_tag, "core_v2");
    // The stem is the file name without "min.cre". The companion file crm02cin.cre has the same
    // stem.
    EXPECT_STREQ(core2->dm_stem, "crm02");
    // Comes from the Y after CORE 1 in crm02cin.cre; the line in crm02min.cre has no flag.
    EXPECT_EQ(core2->dm_upgrade, 1);
    ASSERT_EQ(core2->dm_related_count, 1);
    // Compares pointers: the related entry must be the very record that a lookup finds, not a copy
    // whose status would go its own way.
    EXPECT_EQ(core2->dm_related[0], ZRUIfmFindModule("CORE", 1));
    const DICT_CLIENT *tamris = ZRUIfcFindClient("TAMRIS", 2);
    ASSERT_NE(tamris, nullptr);
    // Kept without the ".cli" ending.
    EXPECT_STREQ(tamris->dc_file, "tamris2");
    EXPECT_EQ(tamris->dc_requested, 1);
    // The client's own status is DICT_UNRELATED although the check as a whole answered
    // DICT_UPGRADABLE, so the two must not be mixed up.
    EXPECT_EQ(tamris->dc_status, DICT_UNRELATED);

    // A clear flag makes the module one that cannot be upgraded; the
    // client still may be.
    std::ofstream(files_ / "crm02cin.cre") << "The core module grows\nCORE 1 N\n";
    // The same session checks again after the file was overwritten. The changed status of CORE 2
    // shows that the files are read anew for each check and not kept from the first.
    checked = check("TAMRIS", 2);
    EXPECT_EQ(checked.result, DICT_UPGRADABLE) << checked.shown;
    EXPECT_EQ(ZRUIfmsFindModuleStatus("CORE", 2), DICT_NOT_UPGRADABLE);
    FEtmz_exit();

    // The tool session tells the DBA to upgrade, and another user to ask
    // the DBA.
    for (const auto &[user, message] : {std::pair{"-udba", "E_UI0029"}, std::pair{"-ufred", "E_UI002A"}}) {
        // The opener runs in a child whose exit status is the opener's result. The init-capture
        // gives the lambda a variable of its own, because some compilers refuse to capture a
        // structured binding by name.
        const ChildOutcome outcome = run_in_child([user = user] { std::_Exit(FEtamris("db", user, nullptr)); });
        EXPECT_EQ(outcome.exit_status, 1) << user;
        EXPECT_TRUE(shows(outcome.out, message)) << user << ": " << outcome.out;
    }
}

// Runs one check per set of files and compares its answer, its message and the statuses left on
// the modules. Most cases have TOOL 1 needing MOD 1 or MOD 2, with the installed version set by
// the seed.
TEST_F(DictionaryServer, TheFilesGiveEachModuleItsStatus)
{
    // The related line carries no flag here. The Y or N that decides comes from mod02cin.cre,
    // which each case adds in the form it needs.
    const DictionaryFile module_two_from_one_no{"mod02min.cre", "MOD 2 second\nMOD 1\nEND\n"};
    // Example of a walk that stops: TOOL 1 needs MOD 1 and OTH 1, and MOD 2 is installed. MOD 2
    // lists MOD 1 with N, so MOD 1 becomes DICT_DESCENDANT_NO_FLAG, the check answers
    // DICT_NOT_UPGRADABLE, and OTH 1 keeps status 0 because the walk never came to it.
    const struct {
        const char *what;
        // Where the two files of a module disagree, the cin file wins: "MOD 1 N" in mod02min.cre
        // and "MOD 1 Y" there make MOD 2 upgradable. The list in the min file ends at a line
        // starting with "end" in any case, so the MOD 8 and MOD 9 after it are not looked for,
        // though no file declares them.
        Files files;
        const char *seed;
        const char *client;
        int32_t version;
        int32_t result;
        // Not every failure speaks: a client line that names a module without a file shows
        // E_UI002F, while a related module without a file gives 1 and no message.
        const char *message;   // shown, or "" for nothing
        // Only the modules listed are compared. An empty list is used where the check fails or the
        // client is unknown.
        std::vector<ModuleStatus> statuses;
    } cases[] = {
        {"a negative installed version",
         {kModuleOne, kToolNeedsModuleOne},
         "insert into zr_dict_modules values ('MOD', -1)",
         "TOOL", 1, DICT_UPGRADABLE, "", {{"MOD", 1, DICT_WITHDRAWN}}},
        {"an installed descendant without Y stops the walk",
         {kModuleOne, module_two_from_one_no, {"mod02cin.cre", "from one\nMOD 1 N\n"},
          {"oth01min.cre", "OTH 1 other\nEND\n"}, {"tool1.cli", "TOOL 1\nMOD 1\nOTH 1\n"}},
         "insert into zr_dict_modules values ('MOD', 2)",
         "TOOL", 1, DICT_NOT_UPGRADABLE, "", {{"MOD", 1, DICT_DESCENDANT_NO_FLAG}, {"MOD", 2, DICT_INSTALLED},
                                              {"OTH", 1, 0}}},
        {"an installed descendant with Y",
         {kModuleOne, module_two_from_one_no, {"mod02cin.cre", "from one\nMOD 1 Y\n"}, kToolNeedsModuleOne},
         "insert into zr_dict_modules values ('MOD', 2)",
         "TOOL", 1, DICT_INSTALLED, "", {{"MOD", 1, DICT_DESCENDANT}}},
        {"nothing related installed",
         {kModuleOne, kToolNeedsModuleOne}, "", "TOOL", 1, DICT_INSTALLED, "", {{"MOD", 1, DICT_UNRELATED}}},
        {"a client no file declares", {kModuleOne, kToolNeedsModuleOne}, "", "TOOL", 9, DICT_UNKNOWN_CLIENT, "", {}},
        {"the highest version of a client asked for with version 0",
         {kModuleOne, kToolNeedsModuleOne}, "", "TOOL", 0, 1, "", {}},
        {"a module file reads its related modules from its cin file",
         {kModuleOne, {"mod02min.cre", "MOD 2 second\nMOD 1 N\nEND\n"}, {"mod02cin.cre", "free text\nMOD 1 Y\n"},
          {"tool1.cli", "TOOL 1\nMOD 2\n"}},
         "insert into zr_dict_modules values ('MOD', 1)",
         "TOOL", 1, DICT_UPGRADABLE, "", {{"MOD", 2, DICT_UPGRADABLE}}},
        {"lines after END are not counted",
         {kModuleOne, {"mod02min.cre", "MOD 2 second\nMOD 1\nend of the list\nMOD 8\nMOD 9\n"},
          {"mod02cin.cre", "x\nMOD 1 Y\n"}, {"tool1.cli", "TOOL 1\nMOD 2\n"}},
         "insert into zr_dict_modules values ('MOD', 1)",
         "TOOL", 1, DICT_UPGRADABLE, "", {{"MOD", 2, DICT_UPGRADABLE}}},
        {"two module files of one version",
         {kModuleOne, {"moe01min.cre", "MOD 1 again\nEND\n"}, kToolNeedsModuleOne}, "", "TOOL", 1, 1, "E_UI0039", {}},
        {"two client files of one version",
         {kModuleOne, kToolNeedsModuleOne, {"tool1b.cli", "TOOL 1\nMOD 1\n"}}, "", "TOOL", 1, 1, "E_UI0038", {}},
        {"a client line naming a module without a file",
         {kModuleOne, {"tool1.cli", "TOOL 1\nMOD 7\n"}}, "", "TOOL", 1, 1, "E_UI002F", {}},
        {"a related module without a file",
         {{"mod02min.cre", "MOD 2 second\nMOD 1\nEND\n"}, {"mod02cin.cre", "x\nMOD 1 Y\n"},
          {"tool1.cli", "TOOL 1\nMOD 2\n"}},
         "", "TOOL", 1, 1, "", {}},
        {"a module related to itself through another",
         {{"mod01min.cre", "MOD 1 first\nMOD 2\nEND\n"}, {"mod01cin.cre", "x\nMOD 2 Y\n"},
          {"mod02min.cre", "MOD 2 second\nMOD 1\nEND\n"}, {"mod02cin.cre", "x\nMOD 1 Y\n"}, kToolNeedsModuleOne},
         "", "TOOL", 1, 1, "E_UI0042", {}},
        {"a module that is its own descendant",
         {{"mod01min.cre", "MOD 1 first\nEND\n"}, {"mod02min.cre", "MOD 2 second\nMOD 2\nMOD 1\nEND\n"},
          {"mod02cin.cre", "x\nMOD 2 Y\nMOD 1 Y\n"}, kToolNeedsModuleOne},
         "", "TOOL", 1, 1, "E_UI0042", {}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Serves as the name of the database and of its directory of files, so no case sees the
        // rows or files of another.
        const std::string database = "status" + std::to_string(++number);
        fresh(database, c.seed, c.files);
        open(database.c_str());
        const Checked checked = check(c.client, c.version);
        EXPECT_EQ(checked.result, c.result) << checked.shown;
        // An expected "" has to be an exact comparison, since a search for an empty part would
        // succeed whatever was shown.
        if (c.message[0] == '\0')
            EXPECT_EQ(checked.shown, "");
        else
            EXPECT_TRUE(shows(checked.shown, c.message)) << checked.shown;
        // Read after the check and before the session ends, because the statuses come from the
        // tables that this check filled.
        for (const ModuleStatus &module : c.statuses)
            EXPECT_EQ(ZRUIfmsFindModuleStatus(module.name, module.version), module.status)
                << module.name << " " << module.version;
        FEtmz_exit();
    }
}

// Works the steps of the check by hand: version 0 asks for the highest version declared, here 3
// out of TOOL 1 and TOOL 3, and "tool" finds the upper-case name.
TEST_F(DictionaryServer, TheHighestVersionOfAClientIsTakenInAnyCase)
{
    use_files("versions", {kModuleOne, kToolNeedsModuleOne, {"tool3.cli", "TOOL 3\nMOD 1\n"},
                           {"other.cli", "OTHER 7\nMOD 1\n"}});
    open("db");
    // The modules are read before the clients, because the lines of a client file are tied to
    // module records that must exist by then.
    ASSERT_EQ(init_moduletable(nullptr), 0);
    ASSERT_EQ(init_clienttable(), 0);
    EXPECT_EQ(enter_client("tool", 0), 0);
    EXPECT_EQ(ZRUIfcFindClient("TOOL", 3)->dc_requested, 1);
    EXPECT_EQ(ZRUIfcFindClient("TOOL", 1)->dc_requested, 0);
    // OTHER was not asked for, but its module pointer is set all the same.
    EXPECT_EQ(ZRUIfcFindClient("OTHER", 7)->dc_modules[0], ZRUIfmFindModule("MOD", 1)) << "every client is read";
    // Starts at a value that is neither answer, so the 0 expected below must have been written by
    // the call.
    int32_t core = -1;
    EXPECT_EQ(init_moduletable(&core), 0);
    EXPECT_EQ(core, 0) << "no CORE among the files";
    FEtmz_exit();
}

// The path exists but cannot be read as a directory. The check answers a plain 1, and only
// init_moduletable() tells the cause apart.
TEST_F(DictionaryServer, ADirectoryThatIsAFileFailsTheCheckWithoutAMessage)
{
    std::ofstream(scratch() / "plain") << "x";
    ::setenv("ZR_DICTFILES", (scratch() / "plain").c_str(), 1);
    // Takes away the registration that would let the catalogs answer 0 before any file is looked
    // for.
    seed("db", "delete from zr_client_dep_mod");
    open("db");
    const Checked checked = check("TAMRIS", 2);
    EXPECT_EQ(checked.result, 1);
    EXPECT_EQ(checked.shown, "");
    EXPECT_EQ(init_moduletable(nullptr), DICT_NO_DIRECTORY);
    FEtmz_exit();
}

// Each case has one line that cannot be read, and the E_UI002D message must name the full path of
// the file and the number of that line. TOOL is not registered in the database, so the files are
// always consulted.
TEST_F(DictionaryServer, LinesThatDoNotFitAreErrorsOfTheirFileAndLine)
{
    // The lengths are chosen to be refused: 1000 characters for a line, 33 for a name and 64 for a
    // tag.
    const std::string long_line(1000, 'x');
    const std::string long_name(33, 'M');
    const std::string long_tag(64, 't');
    // Lists one related module, so its cin file must supply one line after the free first line.
    // The cases that spoil mod02cin.cre build on this.
    const DictionaryFile module_two{"mod02min.cre", "MOD 2 second\nMOD 1\nEND\n"};
    const DictionaryFile tool_two{"tool1.cli", "TOOL 1\nMOD 2\n"};
    const struct {
        const char *what;
        Files files;
        const char *file;
        int32_t line;
    } cases[] = {
        {"a module line of 1000 characters", {{"mod01min.cre", long_line + "\nEND\n"}, kToolNeedsModuleOne},
         "mod01min.cre", 1},
        {"a last module line of 1000 characters", {{"mod01min.cre", "MOD 1 a " + long_line}, kToolNeedsModuleOne},
         "mod01min.cre", 1},
        {"a version that is not a number", {{"mod01min.cre", "MOD 1x first\nEND\n"}, kToolNeedsModuleOne},
         "mod01min.cre", 1},
        {"a module name of 33 characters", {{"mod01min.cre", long_name + " 1 first\nEND\n"}, kToolNeedsModuleOne},
         "mod01min.cre", 1},
        {"a tag of 64 characters", {{"mod01min.cre", "MOD 1 " + long_tag + "\nEND\n"}, kToolNeedsModuleOne},
         "mod01min.cre", 1},
        {"too few words", {{"mod01min.cre", "MOD 1\nEND\n"}, kToolNeedsModuleOne}, "mod01min.cre", 1},
        {"a related line of 1000 characters",
         {kModuleOne, {"mod02min.cre", "MOD 2 second\n" + long_line + "\nEND\n"}, tool_two}, "mod02min.cre", 2},
        {"a related-module line of 1000 characters",
         {kModuleOne, module_two, {"mod02cin.cre", "x\n" + long_line + "\n"}, tool_two}, "mod02cin.cre", 2},
        {"a related-module line whose version is not a number",
         {kModuleOne, module_two, {"mod02cin.cre", "x\nMOD one Y\n"}, tool_two}, "mod02cin.cre", 2},
        {"a related-module file shorter than its module's list",
         {kModuleOne, {"mod02min.cre", "MOD 2 second\nMOD 1\nMOD 1\nEND\n"}, {"mod02cin.cre", "x\nMOD 1 Y\n"},
          tool_two},
         "mod02cin.cre", 3},
        {"a client name of 33 characters", {kModuleOne, {"tool1.cli", long_name + " 1\nMOD 1\n"}}, "tool1.cli", 1},
        {"a client line whose version is not a number", {kModuleOne, {"tool1.cli", "TOOL 1\nMOD x\n"}}, "tool1.cli",
         2},
        {"a client line of 1000 characters", {kModuleOne, {"tool1.cli", "TOOL 1\n" + long_line + "\n"}},
         "tool1.cli", 2},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the directory changes from case to case. The database can be shared because the
        // cases do not write to it.
        use_files("bad" + std::to_string(++number), c.files);
        open("db");
        const Checked checked = check("TOOL", 1);
        EXPECT_EQ(checked.result, 1);
        EXPECT_TRUE(shows(checked.shown, "E_UI002D")) << checked.shown;
        EXPECT_TRUE(shows(checked.shown, "Line " + std::to_string(c.line) + " of")) << checked.shown;
        EXPECT_TRUE(shows(checked.shown, path_of(c.file))) << checked.shown;
        FEtmz_exit();
    }
}

// With ZR_DICTFILES removed the installation's own files are read, and they must declare both
// TAMRIS 2 and PARVEL 2.
TEST_F(DictionaryServer, TheInstallationsFilesDeclareItsOwnClients)
{
    ::unsetenv("ZR_DICTFILES");
    // With no module installed and no client registered, the answer has to come from the files, as
    // DICT_INSTALLED.
    seed("db", "delete from zr_dict_modules; delete from zr_client_dep_mod");
    open("db");
    EXPECT_EQ(check("TAMRIS", 2).result, DICT_INSTALLED);
    EXPECT_EQ(check("PARVEL", 2).result, DICT_INSTALLED);
    // Becomes 1 because these files declare CORE; the hand-made set without it gave 0.
    int32_t core = 0;
    EXPECT_EQ(init_moduletable(&core), 0);
    EXPECT_EQ(core, 1);
    FEtmz_exit();
    // Off a terminal the DBA is told to upgrade; another user to ask the
    // DBA.
    for (const auto &[user, message] : {std::pair{"-udba", "E_UI0029"}, std::pair{"-ufred", "E_UI0028"}}) {
        // A "y" is supplied to the child, yet the DBA is only shown the message, since the
        // question is for a terminal. The other user sees E_UI0028 here, where a dictionary that
        // was DICT_UPGRADABLE gave E_UI002A.
        const ChildOutcome outcome =
            run_in_child([user = user] { std::_Exit(FEtamris("db", user, nullptr)); }, "y\n");
        EXPECT_EQ(outcome.exit_status, 1) << user;
        EXPECT_TRUE(shows(outcome.out, message)) << user << ": " << outcome.out;
    }
    EXPECT_TRUE(installer_log().empty());
}

// What a tool session opened on a pseudo-terminal showed, and its exit
// status (-1 when it did not exit).
struct TerminalOutcome {
    std::string shown;
    // The -1 also remains when the terminal could not be started, so a test that expects a status
    // fails in that case.
    int exit_status = -1;
};

// Runs body() on a pseudo-terminal, answering the upgrade question with
// `answer`.
TerminalOutcome answered_on_terminal(const std::function<void()> &body, const std::string &answer)
{
    // The body runs as a process of its own on the terminal; the test sees only what it shows and
    // how it ends.
    TerminalOutcome outcome;
    PseudoTerminal terminal(body);
    if (!terminal.started())
        return outcome;
    // Types only after the question has appeared. If it never does, nothing is typed, and the
    // session's end and output are still collected for the test to judge.
    if (terminal.waitFor("(y/n)"))
        terminal.type(answer);
    // The end is awaited before the text is taken, so that output written last is included.
    const PseudoTerminal::End end = terminal.wait();
    outcome.shown = terminal.shown();
    if (end.exited)
        outcome.exit_status = end.status;
    return outcome;
}

// Opens the tool session of user dba, answering the upgrade question with
// `answer`; its exit status is the opener's result.
TerminalOutcome open_as_dba_answering(const std::string &answer)
{
    return answered_on_terminal(
        [] {
            // Printed as well as returned, so a test can tell an opener that came back from a
            // process that ended inside it.
            const int32_t opened = FEtamris("db", "-udba", nullptr);
            std::printf("opened %d\n", static_cast<int>(opened));
            if (opened == 0)
                FEtmz_exit();
            // _Exit() does not flush the standard streams, and without this the "opened" line
            // could be lost.
            std::fflush(stdout);
            // Ends the process at once, so that it does not run on into the test program's own
            // code.
            std::_Exit(opened);
        },
        answer);
}

// Asks twice on one database. The refusal must leave everything as it was, so that the second
// session puts the same question and can then be accepted.
TEST_F(DictionaryServer, TheDbaAtATerminalMayRunTheInstaller)
{
    ::unsetenv("ZR_DICTFILES");
    seed("db", "delete from zr_dict_modules; delete from zr_client_dep_mod");
    // Set before both sessions, so that the empty log after "n" shows that the installer did not
    // run.
    log_the_installer();
    // The carriage return is what the Enter key sends on a terminal.
    const TerminalOutcome declined = open_as_dba_answering("n\r");
    EXPECT_EQ(declined.exit_status, 1) << declined.shown;
    EXPECT_TRUE(installer_log().empty());

    const TerminalOutcome accepted = open_as_dba_answering("y\r");
    // An exit status of 0 means that the opener went on after the installer and gave the session,
    // with no second start of the tool.
    EXPECT_EQ(accepted.exit_status, 0) << accepted.shown;
    EXPECT_TRUE(shows(accepted.shown, "As the database's administrator you can upgrade it now")) << accepted.shown;
    EXPECT_TRUE(shows(accepted.shown, "Upgrading the dictionary")) << accepted.shown;
    EXPECT_TRUE(shows(accepted.shown, "opened 0")) << accepted.shown;
    const std::vector<std::string> log = installer_log();
    // An assertion, because the lines below index the vector up to 4.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "database=db");
    EXPECT_EQ(log[1], "client=TAMRIS");
    EXPECT_EQ(log[2], "version=2");
    // A search from the back limited to position 0 finds the prefix only at the start of the line.
    EXPECT_EQ(log[3].rfind("edral=-X", 0), 0u) << log[3];
    EXPECT_GT(log[3].size(), std::strlen("edral=-X")) << "the flag names the saved association";
    EXPECT_EQ(log[4], "noupgrade=");
}

// Two failures with different ends: if upgradefe cannot be started, the opener returns 1 to its
// caller; if it runs and fails, the process ends inside the opener.
TEST_F(DictionaryServer, AnInstallerThatCannotStartRefusesAndOneThatFailsEndsTheProcess)
{
    ::unsetenv("ZR_DICTFILES");
    seed("db", "delete from zr_dict_modules; delete from zr_client_dep_mod");
    // An installation root whose bin directory has no upgradefe.
    const fs::path root = scratch() / "root";
    fs::create_directories(root);
    // The dictionary files stay reachable through the link, so the session still gets as far as
    // the question and only the installer is missing.
    fs::create_directory_symlink(fs::path(std::getenv("ZR_INSTALLATION")) / "files", root / "files");
    // Copied into a string, because the pointer from getenv() may no longer be valid once the
    // variable has been set again.
    const std::string real_root = std::getenv("ZR_INSTALLATION");
    ::setenv("ZR_INSTALLATION", root.c_str(), 1);
    const TerminalOutcome missing = open_as_dba_answering("y\r");
    ::setenv("ZR_INSTALLATION", real_root.c_str(), 1);
    EXPECT_EQ(missing.exit_status, 1) << missing.shown;
    EXPECT_TRUE(shows(missing.shown, "opened 1")) << missing.shown;

    ::setenv("ZR_TEST_UPGRADEFE_EXIT", "3", 1);
    // Has a body of its own instead of open_as_dba_answering(), since it must install an exit
    // handler and show that the opener does not return.
    const TerminalOutcome failed = answered_on_terminal(
        [] {
            FEset_exit([] {
                std::printf("exit handler ran\n");
                // Flushed here, so that the line is shown however the process ends after the
                // handler.
                std::fflush(stdout);
            });
            FEtamris("db", "-udba", nullptr);
            std::printf("returned\n");
        },
        "y\r");
    // The installer's 3 is not passed on. A process that exits with -1 is also seen as 255, since
    // only the low eight bits of a status are kept.
    EXPECT_EQ(failed.exit_status, 255) << failed.shown;
    EXPECT_TRUE(shows(failed.shown, "E_UI0017")) << failed.shown;
    EXPECT_TRUE(shows(failed.shown, "upgradefe")) << failed.shown;
    EXPECT_TRUE(shows(failed.shown, "exit handler ran")) << failed.shown;
    EXPECT_FALSE(shows(failed.shown, "returned")) << failed.shown;
}

// Covers the refusals that offer no upgrade. Each session is opened for version 1 of the client
// and must end with 1 and the message of its case.
TEST_F(DictionaryServer, EveryOtherAnswerRefusesTheSessionWithItsMessage)
{
    // With MOD 2 installed and its line for MOD 1 marked N, TOOL 1 cannot have the MOD 1 it needs.
    const Files descendant_forbids{kModuleOne,
                                   {"mod02min.cre", "MOD 2 second\nMOD 1\nEND\n"},
                                   {"mod02cin.cre", "x\nMOD 1 N\n"},
                                   kToolNeedsModuleOne};
    const struct {
        const char *what;
        Files files;
        const char *seed;
        const char *client;
        // The first two cases share E_UI002B although they are found differently: one by the
        // catalogs alone, without a single file, the other by the files.
        const char *message;
    } cases[] = {
        {"a registered client with a module missing", {}, "insert into zr_client_dep_mod values ('TOOL', 1, 'X', 1)",
         "TOOL", "E_UI002B"},
        {"an installed descendant that forbids the upgrade", descendant_forbids,
         "insert into zr_dict_modules values ('MOD', 2)", "TOOL", "E_UI002B"},
        {"a client no file declares", {kModuleOne, kToolNeedsModuleOne}, "", "NOSUCH", "E_UI0036"},
        {"a failed check", {kModuleOne, {"tool1.cli", "TOOL 1\nMOD 7\n"}}, "", "TOOL", "E_UI002C"},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string database = "answer" + std::to_string(++number);
        fresh(database, c.seed, c.files);
        // Capturing by reference is enough, as the loop's variables outlive the call that runs the
        // child.
        const ChildOutcome outcome = run_in_child([&] { std::_Exit(FEntamris(c.client, 1, database.c_str(), nullptr)); });
        EXPECT_EQ(outcome.exit_status, 1) << outcome.out;
        EXPECT_TRUE(shows(outcome.out, c.message)) << outcome.out;
    }
}

// Uses the connect call within an open session, where a refusal must undo only the new connection
// and be left as the error of the statement.
TEST_F(DictionaryServer, AFurtherSessionRefusedIsDisconnectedAndTheEarlierOneIsCurrentAgain)
{
    // TOOL 1 needs a module X that is not installed, so the catalogs refuse it without the files.
    seed("db", "insert into zr_client_dep_mod values ('TOOL', 1, 'X', 1)");
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRUISQLconnect("db", 1, "TOOL", 1, "-ufred", nullptr), 1);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shows(shown, "E_UI002B")) << shown;
    EXPECT_TRUE(shows(shown, "E_UI0040")) << shown;
    EXPECT_EQ(item(11), -2);
    // The refusal is the statement's error, as the run time's items give it
    // (no SQLCA takes part).
    EXPECT_EQ(item(2), 36200);
    EXPECT_EQ(item(0), E_UI0040_DICTIONARY_REFUSED);
    // Wholly zeroed at the start, and the call is told one byte less than its size, so the text is
    // terminated when it is searched.
    char text[256] = "";
    ZRLQisInqSqlio(nullptr, 1, 32, sizeof text - 1, text, 63);
    EXPECT_TRUE(shows(text, "E_UI0040")) << text;
    EXPECT_TRUE(shows(text, "'db'")) << text;
    // Its id is free again; an accepted one is checked no more.
    EXPECT_EQ(ZRUISQLconnect("db", 1, "TAMRIS", 2, "-ufred", nullptr), 0);
    FEtmz_exit();
}

}  // namespace
