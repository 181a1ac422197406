// Locations and file streams: splitting, composing and rebuilding paths,
// the installation's files directory, the same-file test by device and
// inode and by canonical path, what a path names, unique files beside a
// target, appending and catenating files, the utility-definition file, and
// the search of a directory's files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>
#include <portlayer/ut.h>

namespace fs = std::filesystem;

namespace {

// Exercises locations from text to disk: paths are split, composed and extended as text, then used
// to open, rename, delete, describe and search real files. The fixture gives each test its own
// tree holding prog.sc, a link to it and an empty directory sub, and removes the tree afterwards.
// Text enters through the helper here and is read back with LOtos. Tests that change environment
// variables put the earlier value back themselves, since the process shares them. Streams opened
// through the SI routines are closed before the file is read back or renamed.
LOCATION at(const std::string &text)
{
    LOCATION loc{};
    EXPECT_EQ(LOfroms(LO_PATH_FILE, text.c_str(), &loc), OK) << text;
    return loc;
}

class Locations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the name, so each depends on TearDown having removed the previous tree.
        directory_ = fs::temp_directory_path() / ("lo-" + std::to_string(getpid()));
        fs::create_directories(directory_ / "sub");
        std::ofstream(directory_ / "prog.sc") << "x";
        fs::create_symlink(directory_ / "prog.sc", directory_ / "link.sc");
    }
    void TearDown() override { fs::remove_all(directory_); }
    std::string path(const std::string &name) const { return (directory_ / name).string(); }

    fs::path directory_;
};

TEST_F(Locations, DetailSplitsDirectoryNameAndExtension)
{
    struct Case {
        const char *text, *path, *prefix, *suffix;
    };
    // The last dot separates the suffix, so x.tar.gz gives x.tar and gz, but a leading dot belongs
    // to the name, so .hidden has no suffix. The directory part keeps its trailing slash. A final
    // dot, as in "f.", leaves an empty suffix and is not part of the prefix.
    for (const Case &c : {Case{"a/b/prog.sc", "a/b/", "prog", "sc"}, Case{"prog", "", "prog", ""},
                          Case{"x.tar.gz", "", "x.tar", "gz"}, Case{"dir.d/.hidden", "dir.d/", ".hidden", ""},
                          Case{"/abs/f.", "/abs/", "f", ""}}) {
        const LOCATION loc = at(c.text);
        char dir[LO_MAX_PATH], prefix[LO_NM_LEN], suffix[LO_NM_LEN];
        ASSERT_EQ(LOdetail(&loc, dir, prefix, suffix), OK);
        EXPECT_STREQ(dir, c.path) << c.text;
        EXPECT_STREQ(prefix, c.prefix) << c.text;
        EXPECT_STREQ(suffix, c.suffix) << c.text;
    }
    LOCATION loc{};
    EXPECT_EQ(LOfroms(LO_PATH_FILE, "", &loc), LO_BAD_TEXT);
    // LO_MAX_PATH characters leave no room for the terminating NUL in a buffer of LO_MAX_PATH
    // bytes, so this is the shortest text that is too long for one.
    EXPECT_EQ(LOfroms(LO_PATH_FILE, std::string(LO_MAX_PATH, 'a').c_str(), &loc), LO_TOO_LONG);
}

TEST_F(Locations, FileNameReplacedInTheSameDirectory)
{
    LOCATION loc = at("a/b/prog.sc");
    ASSERT_EQ(LOfstfile("prog.c", &loc), OK);
    EXPECT_STREQ(LOtos(&loc), "a/b/prog.c");
    LOCATION bare = at("prog.sc");
    ASSERT_EQ(LOfstfile("prog.lis", &bare), OK);
    EXPECT_STREQ(LOtos(&bare), "prog.lis");
}

TEST_F(Locations, FilesDirectoryOfTheInstallation)
{
    const char *saved = std::getenv("ZR_INSTALLATION");
    // The value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned. Afterwards saved is only compared with null, to tell an unset variable from
    // an empty one.
    const std::string keep = saved != nullptr ? saved : "";
    // The trailing slash is deliberate: the results below must hold a single slash before "files".
    setenv("ZR_INSTALLATION", "/opt/root/", 1);
    LOCATION loc{};
    ASSERT_EQ(NMloc(LO_FILES, LO_PATH_FILE, "eqdef.h", &loc), OK);
    EXPECT_STREQ(LOtos(&loc), "/opt/root/files/eqdef.h");
    ASSERT_EQ(NMloc(LO_FILES, LO_PATH, nullptr, &loc), OK);
    EXPECT_STREQ(LOtos(&loc), "/opt/root/files");
    if (saved != nullptr)
        setenv("ZR_INSTALLATION", keep.c_str(), 1);
    else
        unsetenv("ZR_INSTALLATION");
}

TEST_F(Locations, TemporaryDirectoryFromTheEnvironment)
{
    const char *saved = std::getenv("TMPDIR");
    const std::string keep = saved != nullptr ? saved : "";
    LOCATION loc{};
    // A null value stands for an unset variable. Both unset and empty fall back to /tmp.
    for (const auto &[value, expected] : {std::pair<const char *, const char *>{"/var/scratch", "/var/scratch"},
                                          {"", "/tmp"}, {nullptr, "/tmp"}}) {
        if (value != nullptr)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
        ASSERT_EQ(NMloc(LO_TEMP, LO_PATH, nullptr, &loc), OK);
        EXPECT_STREQ(LOtos(&loc), expected);
    }
    // No else branch is needed: the last case has already unset the variable, which is the right
    // end state when it was unset before.
    if (saved != nullptr)
        setenv("TMPDIR", keep.c_str(), 1);
}

TEST_F(Locations, SameFileByInodeOrCanonicalPath)
{
    const LOCATION file = at(path("prog.sc"));
    EXPECT_EQ(LOsame(&file, &file), 1);
    const LOCATION dotted = at(path("sub/../prog.sc"));
    EXPECT_EQ(LOsame(&file, &dotted), 1);
    const LOCATION link = at(path("link.sc"));
    EXPECT_EQ(LOsame(&file, &link), 1);
    const LOCATION other = at(path("prog.c"));   // not there yet
    EXPECT_EQ(LOsame(&file, &other), 0);
    // Neither path exists, so there is no inode to compare. They match only once "sub/.." is
    // resolved in the directory part, which does exist.
    const LOCATION other_dotted = at(path("sub/../prog.c"));
    EXPECT_EQ(LOsame(&other, &other_dotted), 1);
    // Here even the parent directory is missing, and an equal file name alone must not make the
    // paths the same.
    const LOCATION missing_dir = at(path("nodir/prog.sc"));
    EXPECT_EQ(LOsame(&file, &missing_dir), 0);
}

TEST_F(Locations, UniqueFileBesideATargetReplacesItWhenRenamed)
{
    std::ofstream(path("out.c")) << "old";
    const LOCATION target = at(path("out.c"));
    LOCATION unique{};
    FILE *stream = nullptr;
    ASSERT_EQ(SIopen_unique(&target, &unique, &stream), OK);
    // The rename further down replaces the target, and rename(2) cannot cross file systems, so the
    // new file has to be created in the target's own directory.
    EXPECT_EQ(fs::path(LOtos(&unique)).parent_path(), directory_);
    std::fputs("new", stream);
    EXPECT_EQ(SIclose(stream), OK);
    struct stat info;
    ASSERT_EQ(stat(LOtos(&unique), &info), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the expected mode is 0644, the mode of an ordinarily created file and not the 0600
    // that mkstemp gives.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    ASSERT_EQ(LOrename(&unique, &target), OK);
    std::ifstream in(path("out.c"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_EQ(LOexist(&unique), LO_NO_SUCH);

    const LOCATION nowhere = at(path("nodir/out.c"));
    EXPECT_EQ(SIopen_unique(&nowhere, &unique, &stream), SI_CANT_OPEN_FILE);
    // The variable still held the stream closed above, so this shows that a failed open stores
    // null.
    EXPECT_EQ(stream, nullptr);
}

TEST_F(Locations, OpenDeleteAndTerminal)
{
    const LOCATION file = at(path("prog.sc"));
    FILE *stream = nullptr;
    ASSERT_EQ(SIopen(&file, "r", &stream), OK);
    EXPECT_EQ(SIterminal(stream), 0);
    EXPECT_EQ(SIclose(stream), OK);
    EXPECT_EQ(LOdelete(&file), OK);
    EXPECT_EQ(LOexist(&file), LO_NO_SUCH);
    EXPECT_EQ(SIopen(&file, "r", &stream), SI_CANT_OPEN_FILE);
    // Deleting a missing file answers LO_CANT, whereas LOexist reports the same absence as
    // LO_NO_SUCH.
    EXPECT_EQ(LOdelete(&file), LO_CANT);
}

TEST_F(Locations, ComposedCopiedAndCurrent)
{
    struct Case {
        const char *path;
        const char *prefix;
        const char *suffix;
        const char *text;
    };
    // A slash is put between path and name only when the path lacks one, and a dot only before a
    // suffix that is not empty. A null part counts as an empty one, and a path alone is a valid
    // result, but the call after the loop shows that all parts empty is refused.
    const Case cases[] = {
        {"/a/b/", "name", "ext", "/a/b/name.ext"}, {"/a/b", "name", "", "/a/b/name"},
        {"/a/b/", nullptr, nullptr, "/a/b/"},     {"", "name", "ext", "name.ext"},
        {nullptr, "name", nullptr, "name"},
    };
    for (const Case &c : cases) {
        LOCATION loc{};
        EXPECT_EQ(LOcompose(c.path, c.prefix, c.suffix, &loc), OK) << c.text;
        EXPECT_STREQ(LOtos(&loc), c.text);
    }
    LOCATION loc{};
    EXPECT_EQ(LOcompose("", "", nullptr, &loc), LO_BAD_TEXT);
    EXPECT_EQ(LOcompose(std::string(LO_MAX_PATH, 'd').c_str(), "n", "", &loc), LO_TOO_LONG);

    const LOCATION source = at(path("prog.sc"));
    char buffer[LO_MAX_PATH];
    LOcopy(&source, buffer, &loc);
    EXPECT_STREQ(buffer, path("prog.sc").c_str());
    EXPECT_STREQ(LOtos(&loc), buffer);

    // The buffer still holds the path of prog.sc, so the comparison with the current directory
    // fails unless LOgt overwrites it.
    EXPECT_EQ(LOgt(buffer, &loc), OK);
    EXPECT_EQ(fs::path(buffer), fs::current_path());
    EXPECT_STREQ(LOtos(&loc), buffer);
}

TEST_F(Locations, ADirectoryIsSearchedForItsFilesInTheByteOrderOfTheirNames)
{
    // A directory whose name fits the "cre" filter, which must still be left out because only
    // files are listed.
    fs::create_directories(directory_ / "dict" / "sub.cre");
    // The names sit at the edges of the filter: notes.cre.txt has the suffix txt, .cre and cre
    // have none, and x.CRE differs only in case.
    for (const char *name : {"zz02min.cre", "Ab01min.cre", "ab01min.cre", "tamris2.cli", "notes.cre.txt", ".cre",
                             "x.CRE", "cre"})
        std::ofstream(directory_ / "dict" / name) << "x";
    fs::create_symlink(directory_ / "dict" / "ab01min.cre", directory_ / "dict" / "linked.cre");
    // A null prefix or suffix matches any, and so does an empty prefix, but an empty suffix
    // selects only names without one. Matching is by case, so "ab" finds ab01min.cre and not
    // Ab01min.cre. Upper case sorts first, as its bytes are lower.
    const struct {
        const char *prefix;
        const char *suffix;
        std::vector<std::string> names;
    } cases[] = {
        {nullptr, "cre", {"Ab01min.cre", "ab01min.cre", "linked.cre", "zz02min.cre"}},
        {"", "cli", {"tamris2.cli"}},
        {"ab", "cre", {"ab01min.cre"}},
        {nullptr, "", {".cre", "cre"}},
        {"zz", nullptr, {"zz02min.cre"}},
        {nullptr, "dat", {}},
    };
    for (const auto &c : cases) {
        LOCATION loc = at(path("dict"));
        LO_DIR_CONTEXT search{};
        std::vector<std::string> found;
        const int32_t started = LOwcard(&loc, c.prefix, c.suffix, "0", &search);
        if (started == OK) {
            // LOwcard has already placed the first match in loc, so the body runs before LOwnext
            // is asked for another.
            do {
                char directory[LO_MAX_PATH], name[LO_NM_LEN], suffix[LO_NM_LEN];
                ASSERT_EQ(LOdetail(&loc, directory, name, suffix), OK);
                EXPECT_EQ(std::string(directory), path("dict") + "/");
                found.push_back(std::string(name) + (suffix[0] != '\0' ? "." : "") + suffix);
            } while (LOwnext(&search, &loc) == OK);
            EXPECT_EQ(LOwnext(&search, &loc), LO_NO_SUCH) << "the end stays the end";
        } else {
            EXPECT_EQ(started, LO_NO_SUCH);
        }
        // The search is ended whether or not it found a match, and a second end must do no harm.
        EXPECT_EQ(LOwend(&search), OK);
        EXPECT_EQ(LOwend(&search), OK) << "ended twice";
        EXPECT_EQ(found, c.names) << (c.suffix != nullptr ? c.suffix : "(any)");
    }
    LOCATION missing = at(path("missing"));
    LO_DIR_CONTEXT search{};
    EXPECT_EQ(LOwcard(&missing, nullptr, "cre", "0", &search), LO_CANT);
    EXPECT_EQ(LOwend(&search), OK);
    LOCATION file = at(path("prog.sc"));
    EXPECT_EQ(LOwcard(&file, nullptr, "cre", "0", &search), LO_CANT) << "a file is no directory";
    EXPECT_EQ(LOwend(&search), OK);
}

TEST_F(Locations, APathGoesOneDirectoryDown)
{
    // The tail must be one plain name: empty, null, "." and "..", or anything with a slash is
    // refused. The result then stays the empty text it started with.
    const struct {
        const char *head;
        const char *tail;
        int32_t status;
        const char *text;
    } cases[] = {
        {"/root/files", "dictfiles", OK, "/root/files/dictfiles"},
        {"/root/files/", "dictfiles", OK, "/root/files/dictfiles"},
        {"/root", "", LO_BAD_TEXT, ""},
        {"/root", nullptr, LO_BAD_TEXT, ""},
        {"/root", "..", LO_BAD_TEXT, ""},
        {"/root", ".", LO_BAD_TEXT, ""},
        {"/root", "a/b", LO_BAD_TEXT, ""},
    };
    for (const auto &c : cases) {
        const LOCATION head = at(c.head);
        LOCATION result{};
        EXPECT_EQ(LOfaddpath(&head, c.tail, &result), c.status) << c.head;
        EXPECT_STREQ(LOtos(&result), c.text) << c.head;
    }
    LOCATION in_place = at("/root");
    // Head and result are the same object here, so the head's text must not be lost before the
    // joined path is built.
    EXPECT_EQ(LOfaddpath(&in_place, "files", &in_place), OK);
    EXPECT_STREQ(LOtos(&in_place), "/root/files");
    // The head fits by itself, but a slash and the five letters of "files" bring it to LO_MAX_PATH
    // + 3 characters.
    const LOCATION long_head = at(std::string(LO_MAX_PATH - 3, 'd'));
    LOCATION result{};
    EXPECT_EQ(LOfaddpath(&long_head, "files", &result), LO_TOO_LONG);
}

TEST_F(Locations, InformationOfWhatAPathNames)
{
    struct Case {
        std::string path;
        int32_t status;
        int32_t type;
    };
    const Case cases[] = {
        {path("sub"), OK, LO_IS_DIR},
        {path("prog.sc"), OK, LO_IS_FILE},
        {path("link.sc"), OK, LO_IS_FILE},
        {"/dev/null", OK, LO_IS_OTHER},
        {path("missing"), LO_NO_SUCH, 0},
    };
    for (const Case &c : cases) {
        LOCATION loc = at(c.path);
        // The flags go both ways: they say what is wanted, and on return what was filled in, which
        // is nothing when the name is missing.
        int32_t flags = LO_I_TYPE | LO_I_PERMS;
        LOINFORMATION info{};
        EXPECT_EQ(LOinfo(&loc, &flags, &info), c.status) << c.path;
        EXPECT_EQ(info.li_type, c.type) << c.path;
        EXPECT_EQ(flags, c.status == OK ? LO_I_TYPE | LO_I_PERMS : 0) << c.path;
        if (c.status == OK && c.path != "/dev/null") {
            EXPECT_EQ(info.li_perms & LO_P_WRITE, LO_P_WRITE) << c.path;
        }
    }
    // Only what was asked for is filled in.
    LOCATION loc = at(path("sub"));
    int32_t flags = LO_I_PERMS;
    // The -5 is a marker that must survive, since the type is not requested.
    LOINFORMATION info{-5, 0};
    EXPECT_EQ(LOinfo(&loc, &flags, &info), OK);
    EXPECT_EQ(info.li_type, -5);
}

TEST_F(Locations, FilesAreAppendedAndCatenated)
{
    const LOCATION target = at(path("log"));
    FILE *stream = nullptr;
    ASSERT_EQ(SIfopen(&target, "a", 0, 0, &stream), OK);
    std::fputs("head\n", stream);
    const LOCATION source = at(path("prog.sc"));
    // The source is written after "head" through the stream already open, which stays open for the
    // caller to close. The failed SIcat that follows must add nothing, as the final text shows.
    EXPECT_EQ(SIcat(&source, stream), OK);
    const LOCATION missing = at(path("missing"));
    EXPECT_EQ(SIcat(&missing, stream), SI_CANT_OPEN_FILE);
    EXPECT_EQ(SIclose(stream), OK);
    std::ifstream written(path("log"));
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "head\nx");
    // Appending creates a missing file, as it did for log, but not a missing directory.
    const LOCATION unreachable = at(path("missing/log"));
    EXPECT_EQ(SIfopen(&unreachable, "a", 0, 0, &stream), SI_CANT_OPEN_FILE);
}

TEST_F(Locations, UtilityDefinitionsAreInTheFilesDirectory)
{
    const char *saved = std::getenv("ZR_INSTALLATION");
    const std::string kept = saved != nullptr ? saved : "";
    setenv("ZR_INSTALLATION", directory_.c_str(), 1);
    LOCATION loc{};
    char buffer[LO_MAX_PATH] = "";
    CL_ERR_DESC error{};
    // The program name does not appear in the resulting path. The fixture never creates the files
    // directory, so the call must succeed without the file being there.
    EXPECT_EQ(UTdeffile("anything", buffer, &loc, &error), OK);
    EXPECT_EQ(std::string(buffer), path("files/utexe.def"));
    EXPECT_STREQ(LOtos(&loc), buffer);
    EXPECT_EQ(error.intern, OK);
    if (saved != nullptr)
        setenv("ZR_INSTALLATION", kept.c_str(), 1);
    else
        unsetenv("ZR_INSTALLATION");
}

}  // namespace
