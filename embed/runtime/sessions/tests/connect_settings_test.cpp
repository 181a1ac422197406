// What a connect takes from its arguments and the environment before it
// reaches the server: ZR_EMBED_SET as read and as applied to the first and a
// later session, the connect flags (datatype settings, kept and refused
// flags, user and password pairs), the datatype session block of each block
// with the date format by name, and the standard streams.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <portlayer/si.h>

#include "sessions/connect_arguments.h"
#include "embed_connect.h"
#include "fe_session.h"
#include "tests/session_fixture.h"

namespace {

using embed::connect::Arguments;
using embed::connect::kMaxStrings;

// Frees what the settings and their traces own before the blocks are
// cleared, so that each test starts unread and leaves nothing behind.
void free_settings()
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    // The list holds the addresses of the name fields, not the names, so the loop can clear the
    // fields themselves.
    for (char **name : {&global.lg_embed_gcafile, &global.lg_embed_qryfile,
                        &global.lg_embed_tracefile, &global.lg_gca_trace.tr_file_name,
                        &global.lg_qry_trace.tr_file_name, &global.lg_svr_trace.tr_file_name}) {
        // With the null check here and the clearing below, a second call finds nothing to free.
        // SetUp, read and TearDown can therefore each call this without regard to the others.
        if (*name != nullptr)
            MEfree(*name);
        *name = nullptr;
    }
}

// Fixture for settings that live in the process environment and the global block. It saves
// ZR_EMBED_SET before a test and restores it after, so neither the user's own value nor an earlier
// test changes a result.
class ConnectSettings : public Sessions {
protected:
    void SetUp() override
    {
        free_settings();
        Sessions::SetUp();
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned. An unset variable and an empty one both save as "", and had_ tells them apart.
        saved_ = getenv("ZR_EMBED_SET") != nullptr ? std::string(getenv("ZR_EMBED_SET")) : "";
        had_ = getenv("ZR_EMBED_SET") != nullptr;
    }
    void TearDown() override
    {
        if (had_)
            setenv("ZR_EMBED_SET", saved_.c_str(), 1);
        else
            unsetenv("ZR_EMBED_SET");
        // The names go while the global block still points to them; the base class's TearDown
        // comes last.
        free_settings();
        Sessions::TearDown();
    }

    // Reads the given value as a new process would; null stands for an unset variable. Clearing
    // lg_embed_read is what makes the read happen, since a second read in the same process changes
    // nothing.
    static void read(const char *value)
    {
        free_settings();
        ZRglbcb->lg_embed_read = 0;
        ZRglbcb->lg_embed_bits = 0;
        ZRglbcb->lg_embed_prefetch = 0;
        if (value != nullptr)
            setenv("ZR_EMBED_SET", value, 1);
        else
            unsetenv("ZR_EMBED_SET");
        ZRLQreReadEmbed();
    }

    // Turns a null name into "(none)", so an unset file name can be compared and printed without
    // building a string from null.
    static std::string text_of(const char *name) { return name != nullptr ? name : "(none)"; }

private:
    std::string saved_;
    bool had_ = false;
};

TEST_F(ConnectSettings, EmbeddedSettingsAreKeywordsMatchedOnTheirFirstCharacters)
{
    // Here printqry takes offsets 251 to 258 and is still recognized.
    const std::string cut_off = std::string(250, 'x') + ";printqry";   // 259 characters
    // Here printqry takes offsets 256 to 263 and is not found, so the expected bits are 0.
    const std::string past_end = std::string(255, 'x') + ";printqry";  // printqry is cut
    const struct {
        const char *value;
        // The whole bit set is compared, so a keyword matched by mistake fails the case too.
        // "printqryxx" counts as printqry, while "print" and "dbeventdisp" are too short to count.
        int32_t bits;
        // A prefetchrows without a usable number still sets its bit and leaves 0 here. An argument
        // may follow "=" as well as a blank, and a number too large for 32 bits becomes INT32_MAX
        // instead of wrapping.
        int32_t prefetch;
        // A file keyword with no name, such as the last qryfile in the gcafile case, sets its bit
        // but leaves the name null, so the bit alone does not promise a name.
        const char *qryfile;
        const char *gcafile;
        const char *tracefile;
    } cases[] = {
        {"printqry ; prefetchrows 50; qryfile q.log", ZR_ES_PRINTQRY | ZR_ES_PREFETCHROWS | ZR_ES_QRYFILE,
         50, "q.log", "(none)", "(none)"},
        {"printqryxx", ZR_ES_PRINTQRY, 0, "(none)", "(none)", "(none)"},
        {"print", 0, 0, "(none)", "(none)", "(none)"},
        {"  PrintGCA;SQLPRINT ;  errorqry", ZR_ES_PRINTGCA | ZR_ES_SQLPRINT | ZR_ES_ERRORQRY, 0,
         "(none)", "(none)", "(none)"},
        {"dbmserr;dbeventdisp;dbmser", ZR_ES_DBMSERROR, 0, "(none)", "(none)", "(none)"},
        {"dbeventdisplay;printcsr;programquit;notimezone;savequery;printtrace",
         ZR_ES_EVENTDISPLAY | ZR_ES_PRINTCSR | ZR_ES_PROGRAMQUIT | ZR_ES_NOTIMEZONE |
             ZR_ES_SAVEQUERY | ZR_ES_PRINTTRACE,
         0, "(none)", "(none)", "(none)"},
        {"prefetchrows", ZR_ES_PREFETCHROWS, 0, "(none)", "(none)", "(none)"},
        {"prefetchrows x;12", ZR_ES_PREFETCHROWS, 0, "(none)", "(none)", "(none)"},
        {"prefetchrows=7 rows", ZR_ES_PREFETCHROWS, 7, "(none)", "(none)", "(none)"},
        {"prefetchrows 123456789012345678901234", ZR_ES_PREFETCHROWS, INT32_MAX, "(none)", "(none)",
         "(none)"},
        {"gcafile   g.log trailing; tracefile t.log;qryfile",
         ZR_ES_GCAFILE | ZR_ES_TRACEFILE | ZR_ES_QRYFILE, 0, "(none)", "g.log", "t.log"},
        {"unknown words; are skipped ;printqry", ZR_ES_PRINTQRY, 0, "(none)", "(none)", "(none)"},
        {cut_off.c_str(), ZR_ES_PRINTQRY, 0, "(none)", "(none)", "(none)"},
        {past_end.c_str(), 0, 0, "(none)", "(none)", "(none)"},
        {"", 0, 0, "(none)", "(none)", "(none)"},
        {nullptr, 0, 0, "(none)", "(none)", "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        read(c.value);
        // An unset or empty variable also counts as read.
        EXPECT_EQ(ZRglbcb->lg_embed_read, 1);
        EXPECT_EQ(ZRglbcb->lg_embed_bits, c.bits);
        EXPECT_EQ(ZRglbcb->lg_embed_prefetch, c.prefetch);
        EXPECT_EQ(text_of(ZRglbcb->lg_embed_qryfile), c.qryfile);
        EXPECT_EQ(text_of(ZRglbcb->lg_embed_gcafile), c.gcafile);
        EXPECT_EQ(text_of(ZRglbcb->lg_embed_tracefile), c.tracefile);
    }
}

// A change of the variable after the first read has no effect: printcsr stays and programquit is
// not added.
TEST_F(ConnectSettings, EmbeddedSettingsAreReadOncePerProcess)
{
    read("printcsr");
    setenv("ZR_EMBED_SET", "programquit", 1);
    // Called directly, because the read helper would clear the mark that this test relies on.
    ZRLQreReadEmbed();
    EXPECT_EQ(ZRglbcb->lg_embed_bits, ZR_ES_PRINTCSR);
}

TEST_F(ConnectSettings, AFileNameArgumentStartsAfterBlanksAndEndsAtASeparator)
{
    const struct {
        const char *from;
        // The room includes the terminating null: with room for 4, "abcdef" becomes "abc".
        int32_t room;
        const char *name;
        // How far the caller must advance. It counts leading blanks but not the separator: "
        // q.log;next" gives 2 + 5 = 7. A name that is cut still counts in full, 6 for "abcdef", so
        // its tail is not read as the next keyword.
        int32_t taken;
    } cases[] = {
        {"  q.log;next", 64, "q.log", 7},
        {"q.log rest", 64, "q.log", 5},
        {"\tq", 64, "q", 2},
        {"  ;", 64, "", 2},
        {"", 64, "", 0},
        {"abcdef", 4, "abc", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        std::array<char, 64> name{};
        // The filler makes a missing terminator visible; a zeroed buffer would hide it.
        name.fill('#');
        EXPECT_EQ(ZRLQesaEmbSetArg(c.from, name.data(), c.room), c.taken);
        EXPECT_STREQ(name.data(), c.name);
    }
}

// Settings go to two places: trace and program options to the global block, prefetch, error mode
// and event display to the session block. Only the second kind must be applied anew for each
// session.
TEST_F(ConnectSettings, TheFirstSessionTakesTheTracesLaterSessionsTheRest)
{
    read("printqry ; prefetchrows 50; qryfile q.log; sqlprint; dbmserror; dbeventdisplay;"
         "printgca; savequery; printcsr; programquit; printtrace");
    ZR_LBQ_SESSION *first = make(1);
    use(first);
    ZRLQpeProcEmbed();
    // sqlprint, dbmserror, dbeventdisplay and prefetchrows are missing here because they show up
    // in the session block, checked below.
    const int32_t everything = ZR_OPT_PRINTQRY | ZR_OPT_PRINTGCA | ZR_OPT_SAVEQUERY |
                               ZR_OPT_PRINTCSR | ZR_OPT_PROGRAMQUIT | ZR_OPT_PRINTTRACE;
    // The current-session bit does not come from the settings, so it is masked out.
    EXPECT_EQ(ZRglbcb->lg_options & ~ZR_OPT_CURRENT, everything);
    EXPECT_EQ(first->lq_prefetch_rows, 50);
    EXPECT_EQ(first->lq_error.err_mode, ZR_EM_SQLPRINT | ZR_EM_DBMSERROR);
    EXPECT_EQ(first->lq_event_flags, 0x2);
    EXPECT_EQ(text_of(ZRglbcb->lg_qry_trace.tr_file_name), "q.log");

    // A second session: the traces are not set again, the rest is.
    ZRglbcb->lg_options = 0;
    ZR_LBQ_SESSION *second = make(2);
    use(second);
    second->lq_error.err_mode = ZR_EM_DBMSERROR_SET;   // SET dbmserror chose already
    ZRLQpeProcEmbed();
    // The options were zeroed before this call, so the missing printqry, printgca and savequery
    // bits show that a later session does not set them again.
    EXPECT_EQ(ZRglbcb->lg_options & ~ZR_OPT_CURRENT,
              ZR_OPT_PRINTCSR | ZR_OPT_PROGRAMQUIT | ZR_OPT_PRINTTRACE);
    EXPECT_EQ(second->lq_prefetch_rows, 50);
    // Only the sqlprint bit is added. The session's earlier choice about dbmserror wins over the
    // environment.
    EXPECT_EQ(second->lq_error.err_mode, ZR_EM_DBMSERROR_SET | ZR_EM_SQLPRINT);
}

// Three rounds: errorqry alone on the first session takes effect, printqry beside it wins, and a
// second session does not get it at all.
TEST_F(ConnectSettings, ErrorqryIsForTheFirstSessionWithoutPrintqry)
{
    read("errorqry");
    use(make(1));
    ZRLQpeProcEmbed();
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_ERRORQRY, ZR_OPT_ERRORQRY);

    // Session 1 is still the current one, so this round differs from the one before only in the
    // settings.
    read("errorqry;printqry");
    ZRglbcb->lg_options = 0;
    ZRLQpeProcEmbed();
    EXPECT_EQ(ZRglbcb->lg_options & (ZR_OPT_ERRORQRY | ZR_OPT_PRINTQRY), ZR_OPT_PRINTQRY);

    read("errorqry");
    ZRglbcb->lg_options = 0;
    use(make(2));
    ZRLQpeProcEmbed();
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_ERRORQRY, 0);
}

// ---- Connect flags ---------------------------------------------------------

// Parses up to 16 strings (null-padded) into `out` with two datatype blocks.
struct Parsed {
    // The constructor parses at once and copies the flags that go on into strings, so tests can
    // compare them as a list. Strings beyond kMaxStrings are left out.
    explicit Parsed(std::vector<const char *> given)
    {
        const char *strings[kMaxStrings] = {};
        for (std::size_t i = 0; i < given.size() && i < kMaxStrings; ++i)
            strings[i] = given[i];
        arguments.parse(strings, &session, &fallback);
        for (int32_t i = 0; i < arguments.count(); ++i)
            passed.emplace_back(arguments.flags()[i]);
    }
    Arguments arguments;
    // Both blocks start zeroed, so any difference between them after a parse comes from the parse.
    ADF_CB session{};
    ADF_CB fallback{};
    std::vector<std::string> passed;
};

// A well-formed datatype flag is used up here and written to both blocks; a malformed one goes on
// unchanged in the list of passed flags.
TEST_F(ConnectSettings, DatatypeFlagsSetBothBlocksAndMalformedOnesGoOn)
{
    using Field = int32_t ADF_CB::*;
    const struct {
        const char *flag;
        Field field;       // null: nothing is set
        // For -i and -f the first digit is the size of the type and the rest is the width: "-i16"
        // means size 1, width 6, and "-i411" means size 4, width 11. So "-i2" lacks a width and
        // "-i35" names no known size.
        int32_t value;
    } cases[] = {
        {"-c20", &ADF_CB::adf_c_width, 20},
        {"-t7", &ADF_CB::adf_t_width, 7},
        {"-i16", &ADF_CB::adf_i1_width, 6},
        {"-i28", &ADF_CB::adf_i2_width, 8},
        {"-i411", &ADF_CB::adf_i4_width, 11},
        {"-f8g12.4", &ADF_CB::adf_f8_width, 12},
        {"-f4E10", &ADF_CB::adf_f4_width, 10},
        {"-cx", nullptr, 0},
        {"-c", nullptr, 0},
        {"-c1234567890", nullptr, 0},
        {"-i35", nullptr, 0},
        {"-i2", nullptr, 0},
        {"-f8x12", nullptr, 0},
        {"-f3g12", nullptr, 0},
        {"-f8g", nullptr, 0},
        {"-f8g12.", nullptr, 0},
        {"-f8g12.x", nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        Parsed parsed({"db", c.flag});
        if (c.field == nullptr) {
            EXPECT_EQ(parsed.passed, (std::vector<std::string>{"db", c.flag}));
            // Equal blocks show that a malformed flag did not reach just one of them.
            EXPECT_EQ(std::memcmp(&parsed.session, &parsed.fallback, sizeof(ADF_CB)), 0);
            continue;
        }
        EXPECT_EQ(parsed.passed, (std::vector<std::string>{"db"}));
        EXPECT_EQ(parsed.session.*c.field, c.value);
        EXPECT_EQ(parsed.fallback.*c.field, c.value);
    }

    // Both float sizes in one parse, to check style and precision too: the style letter is stored
    // in lower case, and a missing precision becomes 0.
    Parsed g({"db", "-f8g12.4", "-f4E10"});
    for (const ADF_CB *cb : {&g.session, &g.fallback}) {
        EXPECT_EQ(cb->adf_f8_style, 'g');
        EXPECT_EQ(cb->adf_f8_prec, 4);
        EXPECT_EQ(cb->adf_f4_style, 'e');
        EXPECT_EQ(cb->adf_f4_prec, 0);
    }
}

TEST_F(ConnectSettings, FlagsTheRunTimeKeepsOrRefusesDoNotGoOn)
{
    use(make(1));
    // Trailing blanks are cut and leading ones stay, as the first string shows. "-$", "-L" and the
    // empty string are used up, but "-l" goes on, so case matters.
    Parsed parsed({"  node::db  ", "-$", "-L", "-Xsaved", "+U", " blank first", "second", "-u ann",
                   "-l", "", "-numeric_overflow=warn"});
    EXPECT_EQ(parsed.passed, (std::vector<std::string>{"  node::db", "-Xsaved", "+U", " blank first",
                                                       "second", "-u ann", "-l",
                                                       "-numeric_overflow=warn"}));
    EXPECT_STREQ(parsed.arguments.database(), "second");   // the last one wins
    EXPECT_TRUE(parsed.arguments.no_exit());
    EXPECT_TRUE(parsed.arguments.inherited());
    EXPECT_FALSE(parsed.arguments.refused());
    EXPECT_EQ(error_numbers().first, 0);

    Parsed e({"db", "-E", "-Q", "-e"});
    EXPECT_EQ(e.passed, (std::vector<std::string>{"db"}));
    EXPECT_TRUE(e.arguments.no_exit());
    EXPECT_TRUE(e.arguments.e_flag());
    EXPECT_FALSE(e.arguments.refused());
    // A bad flag is reported although refused() stays false; the error and the refusal are
    // separate results.
    EXPECT_NE(error_numbers().first, 0);
    // The number may be in either half of the pair, so both are checked.
    EXPECT_TRUE(error_numbers().first == E_LQ0005_BAD_FLAG ||
                error_numbers().second == E_LQ0005_BAD_FLAG);
}

// A user name and its password are handed over only when both are present and not empty. Either
// way their flags are used up and do not go on.
TEST_F(ConnectSettings, UserAndPasswordPairsGoToTheRequestOnlyWhole)
{
    Parsed both({"db", "-local_system_user", "ann", "-local_system_password", "secret",
                 "-remote_system_user", "bob", "-remote_system_password", "x"});
    EXPECT_STREQ(both.arguments.local_user(), "ann");
    EXPECT_STREQ(both.arguments.local_password(), "secret");
    EXPECT_STREQ(both.arguments.remote_user(), "bob");
    EXPECT_STREQ(both.arguments.remote_password(), "x");
    EXPECT_EQ(both.passed, (std::vector<std::string>{"db"}));
    EXPECT_STREQ(both.arguments.database(), "db");

    // An empty password is the value of its flag: the pair is left out and
    // the string after it keeps its own meaning.
    Parsed empty({"db", "-remote_system_user", "bob", "-remote_system_password", "",
                  "-dbms_password", "pw"});
    EXPECT_EQ(empty.arguments.remote_user(), nullptr);
    EXPECT_EQ(empty.arguments.remote_password(), nullptr);
    // The value of -dbms_password goes on as a single -P flag.
    EXPECT_EQ(empty.passed, (std::vector<std::string>{"db", "-Ppw"}));
    // Had the empty password been skipped, "-dbms_password" would have been taken as the password
    // and "pw" as the database name.
    EXPECT_STREQ(empty.arguments.database(), "db");

    // A local user and a remote password are two halves of different pairs, and they must not be
    // joined into one.
    Parsed half({"db", "-local_system_user", "ann", "-remote_system_password", "x",
                 "-dbms_password", "pw"});
    EXPECT_EQ(half.arguments.local_user(), nullptr);
    EXPECT_EQ(half.arguments.local_password(), nullptr);
    EXPECT_EQ(half.arguments.remote_user(), nullptr);
    EXPECT_EQ(half.arguments.remote_password(), nullptr);
    EXPECT_EQ(half.passed, (std::vector<std::string>{"db", "-Ppw"}));

    // A flag at the very end has no value to take; it is dropped and no password is set.
    Parsed last({"db", "-local_system_password"});
    EXPECT_EQ(last.arguments.local_password(), nullptr);
    EXPECT_EQ(last.passed, (std::vector<std::string>{"db"}));
}

TEST_F(ConnectSettings, APasswordThatDoesNotFitItsSlotIsRefusedNeverCut)
{
    use(make(1));
    const std::string fits(127, 'p');
    const std::string too_long(128, 'p');
    // Given as a ready -P flag, the password is measured with its prefix: 2 + 126 = 128 characters
    // are refused, though 126 characters alone are shorter than the 127 accepted after
    // -dbms_password.
    const std::string flag_too_long = "-P" + std::string(126, 'p');
    const struct {
        // These are borrowed pointers, so the strings built above must outlive the table.
        std::vector<const char *> strings;
        // Length refuses passwords only: in the last case an overlong user name does not refuse
        // the connect.
        bool refused;
    } cases[] = {
        {{"db", "-dbms_password", fits.c_str()}, false},
        {{"db", "-dbms_password", too_long.c_str()}, true},
        {{"db", "-local_system_user", "u", "-local_system_password", too_long.c_str()}, true},
        {{"db", "-remote_system_user", "u", "-remote_system_password", too_long.c_str()}, true},
        {{"db", flag_too_long.c_str()}, true},
        {{"db", "-local_system_user", too_long.c_str(), "-local_system_password", "p"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.strings[1]);
        // All cases share one session, so both numbers are cleared to keep an earlier error from
        // passing for this one.
        ZRlbqcb->lq_error.err_number = 0;
        ZRlbqcb->lq_error.err_other = 0;
        Parsed parsed(c.strings);
        EXPECT_EQ(parsed.arguments.refused(), c.refused);
        if (!c.refused) {
            EXPECT_EQ(error_numbers().first, 0);
            continue;
        }
        EXPECT_TRUE(error_numbers().first == E_LQ0005_BAD_FLAG ||
                    error_numbers().second == E_LQ0005_BAD_FLAG);
        const std::string text =
            ZRlbqcb->lq_error.err_text != nullptr ? ZRlbqcb->lq_error.err_text : "";
        // The message must not reveal the password. A run of five p's is enough to find even a
        // shortened piece of it.
        EXPECT_EQ(text.find("ppppp"), std::string::npos) << text;
        for (const std::string &passed : parsed.passed)
            EXPECT_EQ(passed.find("ppppp"), std::string::npos);
    }
    // The longest accepted password arrives whole, all 127 characters after the -P.
    Parsed fitting({"db", "-dbms_password", fits.c_str()});
    EXPECT_EQ(fitting.passed, (std::vector<std::string>{"db", "-P" + fits}));
}

// ---- Datatype session blocks -------------------------------------------------

TEST_F(ConnectSettings, TheDefaultBlockHoldsTheFrontEndsBlockASessionItsOwnCopy)
{
    // No session has been made yet, so this call fills the default block, which the session's copy
    // below is compared with.
    ASSERT_EQ(ZRLQasAdfcbSetup(), 0);
    ASSERT_NE(ZRsvlbqcb->lq_adf, nullptr);
    EXPECT_EQ(ZRsvlbqcb->lq_adf, FEadfcb());

    ZR_LBQ_SESSION *block = make(1);
    use(block);
    ASSERT_EQ(ZRLQasAdfcbSetup(), 0);
    ASSERT_NE(block->lq_adf, nullptr);
    EXPECT_NE(block->lq_adf, ZRsvlbqcb->lq_adf);
    EXPECT_EQ(std::memcmp(block->lq_adf, ZRsvlbqcb->lq_adf, sizeof(ADF_CB)), 0);
    ADF_CB *kept = block->lq_adf;
    // A repeated call must keep the block, or settings already made for the session would be lost.
    EXPECT_EQ(ZRLQasAdfcbSetup(), 0);
    EXPECT_EQ(block->lq_adf, kept);

    // No memory for a session's copy: 36100 with the session id.
    ZR_LBQ_SESSION *second = make(2);
    use(second);
    MEfailRequestForTest(1);
    EXPECT_EQ(ZRLQasAdfcbSetup(), 1);
    // The forced failure is switched off before the checks, so later requests are not affected by
    // it.
    MEfailRequestForTest(0);
    // After a failure the pointer stays null, so no session is left with a half-made block.
    EXPECT_EQ(second->lq_adf, nullptr);
    EXPECT_TRUE(error_numbers().first == E_LQ00E8_NO_DATATYPE_MEMORY ||
                error_numbers().second == E_LQ00E8_NO_DATATYPE_MEMORY);
}

TEST_F(ConnectSettings, TheDateFormatIsSetByNameOnTheCurrentAndTheDefaultBlock)
{
    ASSERT_EQ(ZRLQasAdfcbSetup(), 0);
    ZR_LBQ_SESSION *block = make(1);
    use(block);
    ASSERT_EQ(ZRLQasAdfcbSetup(), 0);
    // The default block is the front end's own one and may outlive this test, so its format is
    // saved here and put back at the end.
    const int32_t original = ZRsvlbqcb->lq_adf->adf_dfmt;
    // The order matters, because the blocks keep their format between cases. An unknown name
    // returns 5 and changes nothing, so "ymd" and "" still expect the format that "multinational4"
    // set.
    const struct {
        const char *name;
        int32_t result;
        int32_t format;
    } cases[] = {
        {"us", 0, DB_US_DFMT},          {"Multinational", 0, DB_MLTI_DFMT},
        {"FINLAND", 0, DB_FIN_DFMT},    {"sweden", 0, DB_FIN_DFMT},
        {"iso", 0, DB_ISO_DFMT},        {"German", 0, DB_GERM_DFMT},
        {"multinational4", 0, DB_MLT4_DFMT}, {"ymd", 5, DB_MLT4_DFMT},
        {"", 5, DB_MLT4_DFMT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The function writes into its argument, so it gets a copy and not the string literal.
        std::string name = c.name;
        EXPECT_EQ(ZRLQdfSetDateFormat(name.data()), c.result);
        EXPECT_EQ(block->lq_adf->adf_dfmt, c.format);
        EXPECT_EQ(ZRsvlbqcb->lq_adf->adf_dfmt, c.format);
    }
    std::string upper = "ISO";
    ZRLQdfSetDateFormat(upper.data());
    EXPECT_EQ(upper, "iso");   // lowered in place
    // A null name returns 0, unlike an empty one, and leaves the format as it was.
    EXPECT_EQ(ZRLQdfSetDateFormat(nullptr), 0);
    EXPECT_EQ(block->lq_adf->adf_dfmt, DB_ISO_DFMT);
    ZRsvlbqcb->lq_adf->adf_dfmt = original;
}

// ---- Standard streams -------------------------------------------------------------

// Standard output closed and no descriptor left to open in its place.
[[noreturn]] void open_streams_without_descriptors()
{
    ::close(STDOUT_FILENO);
    // A limit of 1 allows only descriptor 0 for new files. While standard input holds it, nothing
    // can be opened in place of standard output, yet standard error, already open, can still carry
    // the message.
    rlimit one{};
    one.rlim_cur = one.rlim_max = 1;
    ::setrlimit(RLIMIT_NOFILE, &one);
    ZRmain();
    // Reached only if ZRmain returns; exit code 0 then fails the test, which expects 255.
    std::_Exit(0);
}

TEST(StandardStreams, AClosedStandardOutputIsOpenedBeforeTheRunTimeWritesToIt)
{
    // In this style the child process runs the test program afresh instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so closing standard output there leaves the test
    // program's own output alone. The exit code carries the result back.
    EXPECT_EXIT(
        {
            ::close(STDOUT_FILENO);
            ZRmain();
            std::_Exit(SIisopen(stdout) == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(StandardStreams, WithoutADescriptorForThemTheProgramEndsSayingWhy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own checks need descriptors at the exit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both must hold: exit code 255, and a message on standard error with the error's name
    // followed by ZRmain.
    EXPECT_EXIT(open_streams_without_descriptors(), testing::ExitedWithCode(255),
                "E_LQ0211.*ZRmain");
}

}  // namespace
