// The traces against the stand-in server, each test in a fresh directory:
// printgca with a role password, printqry and printtrace files, the trace
// handlers, and the server's answers to bad hook statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../tests/captured_stdout.h"
#include "embed_connect.h"
#include "embed_host_values.h"
#include "embed_statements.h"
#include "server_program_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 12345;   // a user that owns nothing else here

// Filled by keep_line and emptied in SetUp. It is at file scope because the tests register
// keep_line with a null context pointer, so the handler has no other way to reach a test's data.
std::vector<std::string> lines_seen;

// Copies the line up to its first NUL and ignores the length argument, so the text handed in must
// be terminated.
void keep_line(void *, char *line, int32_t) { lines_seen.emplace_back(line); }

std::vector<std::string> pieces_seen;

// A nonzero end is the close of one trace statement and is kept as "<end>" without looking at
// text. Otherwise the piece is exactly db_length bytes, so it needs no terminator.
void keep_piece(int32_t end, DB_DATA_VALUE *text)
{
    pieces_seen.push_back(end != 0 ? std::string("<end>")
                                   : std::string(static_cast<char *>(text->db_data),
                                                 static_cast<std::size_t>(text->db_length)));
}

// Runs each test with a fresh temporary directory as its working directory, because the tests find
// the trace files by bare name. Tests set ZR_EMBED_SET in environment_ before they connect, then
// read the files back with read().
class Traces : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/traces_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        // Kept so that TearDown can leave the temporary directory again before it deletes it.
        saved_ = fs::current_path();
        fs::current_path(directory_);
        lines_seen.clear();
        pieces_seen.clear();
    }
    void TearDown() override
    {
        // Closes the trace files a test left open, such as when an assertion ended it early. The
        // global block is read here, so it must still exist at this point.
        ZR_LBQ_GLOBAL &global = *ZRglbcb;
        for (ZR_TRACE_RECORD *trace : {&global.lg_gca_trace, &global.lg_qry_trace,
                                       &global.lg_svr_trace})
            if (trace->tr_file != nullptr)
                std::fclose(trace->tr_file);
        ServerProgram::TearDown();
        // The working directory goes back first, so that the process isn't standing in the
        // directory that remove_all deletes.
        fs::current_path(saved_);
        fs::remove_all(directory_);
    }

    // Gives an empty string when the file doesn't exist. A check that some text is absent
    // therefore means something only beside a check that other text is present.
    static std::string read(const char *name)
    {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // CONNECT to `database` while the trace file `file` cannot be opened:
    // the refusal is reported with the file's name and the connect goes on.
    void connect_with_refused_file(const char *database, const char *file)
    {
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, database, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(sqlca_.sqlerrd[0], 0x970007);
        EXPECT_NE(message_text().find(file), std::string::npos) << message_text();
    }

    // Ends the current session alone. A test with two sessions has to switch to the other one and
    // call this again.
    void disconnect()
    {
        ZRsqInit(&sqlca_);
        ZRsqSessionDis();
    }

    fs::path directory_;
    fs::path saved_;
};

// The role password goes in with the connect, so the log is read after the disconnect to cover the
// whole exchange, from the first message to the last.
TEST_F(Traces, PrintgcaWritesEveryBufferAndNoSecret)
{
    environment_.set("ZR_EMBED_SET", "printgca");
    ZRsqInit(&sqlca_);
    ZRsqConnect(0, "gcadb", "-Rsecret", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    sql("select 1");
    disconnect();
    const std::string log = read("zrprtgca.log");
    // rfind with position 0 can match only at the very start, so a result of 0 means that the log
    // begins with this heading.
    EXPECT_EQ(log.rfind("---- printgca = on  session 1 (", 0), 0u) << log;
    EXPECT_NE(log.find(") ---\n\n"), std::string::npos);
    // User data keeps its entry in the log, but its value is replaced by the words "not traced".
    for (const char *part : {"GCA Service: GCA_SEND\n", " gca_message_type: GCA_QUERY\n",
                             " gca_end_of_data: TRUE\n",
                             "-------------- End of GCA Message ------------\n",
                             "   gca_p_index: GCA_APLID\n",
                             "   gca_p_value: GCA_USER_DATA not traced\n"})
        EXPECT_NE(log.find(part), std::string::npos) << part;
    // Searches the whole log, so the password may not turn up in any message, whichever one
    // carried it.
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// Writes seven bytes, the six letters and the NUL, without looking at the size it is given, so the
// prompt's buffer must hold at least that many.
int32_t answer_password(char *, int32_t, char *answer, int32_t)
{
    std::strcpy(answer, "hidden");
    return 0;
}

// The statement names the expected password itself, so "hidden" rightly stands once in the query
// text. What must not appear is a second copy, from the reply to the prompt.
TEST_F(Traces, APasswordReplyIsNeverTraced)
{
    environment_.set("ZR_EMBED_SET", "printgca;printqry");
    connect("replydb");
    // Needed just for the prompt statement, and taken away right after it so that no later prompt
    // is answered by this routine.
    ZRglbcb->lg_prompt_handler = answer_password;
    sql("zr_test prompt 5 20 'Password:' expect 'hidden'");
    ZRglbcb->lg_prompt_handler = nullptr;
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    disconnect();
    const std::string log = read("zrprtgca.log");
    EXPECT_NE(log.find("   NOECHO REPLY not traced.\n"), std::string::npos) << log;
    // First and last match at the same place means there is no second occurrence. The closing
    // quote in the search text ties the match to the literal in the statement.
    EXPECT_EQ(log.find("hidden'"), log.rfind("hidden'"));   // the query text only
    EXPECT_EQ(read("zrprtqry.log").find("hidden'"), read("zrprtqry.log").rfind("hidden'"));
}

// Two sessions share one set of trace files, and the writer belongs to whichever session is
// current. The second connect makes its session current, so going back to the first has to move
// the writer.
TEST_F(Traces, SwitchingSessionsMovesTheWriter)
{
    environment_.set("ZR_EMBED_SET", "printgca;printqry");
    connect("first");
    ZR_LBQ_SESSION *first = ZRlbqcb;
    connect("second");
    ZR_LBQ_SESSION *second = ZRlbqcb;
    ZRLQssSwitchSession(first);
    // Both sides are checked: the session switched to gains a writer and the one left behind loses
    // its own.
    EXPECT_NE(first->lq_cgc->cg_trace.ct_writer, nullptr);
    EXPECT_EQ(second->lq_cgc->cg_trace.ct_writer, nullptr);
    sql("select 1");
    const std::string log = read("zrprtgca.log");
    EXPECT_NE(log.find("---- printgca = switched session 1 ("), std::string::npos) << log;
    // The first session's opening heading is still at the start of the file, so the switch added
    // to the log and did not start it afresh.
    EXPECT_EQ(log.rfind("---- printgca = on  session 1 (", 0), 0u);
    const std::string queries = read("zrprtqry.log");
    EXPECT_NE(queries.find("\n------------ printqry = switched (session 1)----------\n"),
              std::string::npos)
        << queries;
    // This ends the first session, which is current since the switch. The second must be made
    // current before it can be ended.
    disconnect();
    ZRLQssSwitchSession(second);
    disconnect();
}

TEST_F(Traces, PrintqryAndPrinttraceWriteTheirFiles)
{
    environment_.set("ZR_EMBED_SET", "printqry;printtrace");
    connect("qrydb");
    sql("zr_test trace 'a', 'b'");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    // 8 characters of "select '", 1100 of x and the closing quote make 1109, which is past the
    // 1024 that the trace shows.
    const std::string long_statement = "select '" + std::string(1100, 'x') + "'";
    sql(long_statement.c_str());
    disconnect();
    const std::string queries = read("zrprtqry.log");
    EXPECT_EQ(queries.rfind("---------- printqry = start (session 1)---------\nQuery text:\n  ", 0),
              0u)
        << queries;
    for (const char *part : {"Query Send Time:       ", "Query Response Time:   ",
                             "Response CPU Time:     ", "Qry End CPU Time:      ",
                             "------------------------------------------------\n"})
        EXPECT_NE(queries.find(part), std::string::npos) << part;
    // The long text is cut at 1024 characters and broken after 79 on a line.
    const std::size_t start = queries.find("select '");
    // The position is used in the searches below, so the test stops here if the statement is
    // missing.
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = queries.find("\nQuery Send Time", start);
    // What remains is the traced statement alone, from its first character to just before the line
    // break that precedes the send time.
    std::string shown = queries.substr(start, end - start);
    EXPECT_EQ(shown.find("\n  "), 79u);
    std::string joined;
    // Takes the line breaks out again to count the statement's own characters. Each break is three
    // characters, a newline and two blanks, hence brk + 3. With 79 to a line, 1024 characters make
    // 12 full lines and a last one of 76.
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t brk = shown.find("\n  ", at);
        joined += shown.substr(at, brk == std::string::npos ? std::string::npos : brk - at);
        at = brk == std::string::npos ? shown.size() : brk + 3;
    }
    EXPECT_EQ(joined.size(), 1024u);
    // The whole file is compared: the two pieces run together as "ab" with the dashes straight
    // after them, and the disconnect adds the closing heading.
    EXPECT_EQ(read("zrprttrc.log"),
              "---------- printtrace = on ------ session 1 -----------------------\n"
              "ab-------------------------------------------------------------------\n"
              "---------- printtrace = off ----------------------------------------\n");
    struct stat facts {};
    ASSERT_EQ(::stat("zrprtqry.log", &facts), 0);
    // The mask drops the file type bits. What is left must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
}

TEST_F(Traces, AFileThatCannotBeOpenedIsReportedAndLeftAlone)
{
    // The link points to a name that doesn't exist. An open that followed it for writing would
    // create "elsewhere", which is how the test can tell.
    ASSERT_EQ(::symlink("elsewhere", "zrprttrc.log"), 0);
    environment_.set("ZR_EMBED_SET", "printtrace");
    connect_with_refused_file("linkdb", "zrprttrc.log");
    // The refusal also switches the option off for the run, while the connect itself goes through.
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_PRINTTRACE, 0);
    // is_symlink looks at the link and not at its target, so this shows that the link was not
    // replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink("zrprttrc.log"));
    EXPECT_FALSE(fs::exists("elsewhere"));
    disconnect();
}

// The other user's file is refused as a file that cannot be opened, and
// neither its text nor its owner changes.
TEST_F(Traces, AFileOfAnotherUserIsRefusedAndLeftAlone)
{
    // Root is also what makes the check meaningful: file permissions don't stop root from opening
    // the file, so the refusal has to come from looking at the owner.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the owner changes.
    std::ofstream("zrprtqry.log") << "keep\n";
    ASSERT_EQ(::chown("zrprtqry.log", kOtherUser, kOtherUser), 0);
    environment_.set("ZR_EMBED_SET", "printqry");
    connect_with_refused_file("otherdb", "zrprtqry.log");
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_PRINTQRY, 0);
    // The session works as usual without its trace, and the statement must leave no mark in the
    // refused file.
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    disconnect();
    EXPECT_EQ(read("zrprtqry.log"), "keep\n");
    struct stat facts {};
    ASSERT_EQ(::stat("zrprtqry.log", &facts), 0);
    EXPECT_EQ(facts.st_uid, kOtherUser);
}

// Host values are written into the text as literals: numbers as the value
// display shows them and a blank, a null as NULL, characters between the
// statement language's quotes. Shown, a control character is "." and a NUL
// "?".
TEST_F(Traces, PrintqryWritesHostValuesAsLiterals)
{
    environment_.set("ZR_EMBED_SET", "printqry");
    connect("valuedb");
    const int32_t answer = 42;
    // A negative indicator marks the value as null. The same variable is passed with it below, so
    // NULL in the trace can come only from the indicator.
    short null_indicator = -1;
    ZRsqInit(&sqlca_);
    // The statement is put together from pieces in call order, text by ZRwritio and values by
    // ZRputdomio, and ZRsyncup completes it.
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 4, &answer);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ", ");
    ZRputdomio(&null_indicator, 1, ZR_HT_INTEGER, 4, &answer);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ", ");
    // The length counts the bytes without the terminator: i, t, the quote, s and two control
    // characters make 6. The trace shows them as 'it's..' with the inner quote not doubled.
    ZRputdomio(nullptr, 1, ZR_HT_CHAR, 6, "it's\x01\x7f");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();

    // A statement without the SQL start is one of the other language, whose
    // quote is the double quote; the stand-in server refuses it.
    ZRLIBQgdata->gd_forms_active = 1;
    // Takes the refusal's message and drops it. Both fields are put back after the statement so
    // that later messages don't come here.
    ZRLIBQgdata->gd_message = [](char *) {};
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve (x = ");
    // Five bytes: a, a double quote, b, a tab and c. The trace shows "a"b.c", with the tab as a
    // dot.
    ZRputdomio(nullptr, 1, ZR_HT_CHAR, 5, "a\"b\tc");
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRsyncup(nullptr, 0);
    ZRLIBQgdata->gd_forms_active = 0;
    ZRLIBQgdata->gd_message = nullptr;

    // savequery's text shows a NUL as "?".
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    // The length of 3 carries the value past its embedded NUL, which would otherwise end it after
    // the first letter.
    ZRputdomio(nullptr, 1, ZR_HT_CHAR, 3, "a\0b");
    ZRsyncup(nullptr, 0);
    char *text = nullptr;
    int32_t length = 0;
    // Only printqry is set in this test, yet the text can be fetched, so savequery is not needed
    // for that.
    ASSERT_EQ(ZRdbg_getquery(&text, &length), 0);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), "select 'a?b' ");
    disconnect();

    const std::string queries = read("zrprtqry.log");
    for (const char *statement : {"Query text:\n  select 42 , NULL, 'it's..' \n",
                                  "Query text:\n  retrieve (x = \"a\"b.c\" )\n",
                                  "Query text:\n  select 'a?b' \n"})
        EXPECT_NE(queries.find(statement), std::string::npos) << statement << "\n" << queries;
}

// A child restored with the saved name appends to the trace files its
// parent wrote; the parent rewrote what was there before.
TEST_F(Traces, AChildRestoredWithTheSavedNameAppends)
{
    // Left over from an earlier run as far as the parent can tell. It must be gone afterwards,
    // while the parent's own lines must survive the child.
    std::ofstream("zrprtqry.log") << "from before\n";
    environment_.set("ZR_EMBED_SET", "printqry;printtrace");
    connect("handdb");
    sql("select 1");
    sql("zr_test trace 'parent'");
    char name[ZR_SAVED_NAME_SIZE] = {};
    // Saves the parent's association under a name that the child, a copy of this process, finds in
    // its own copy of the buffer.
    ASSERT_EQ(ZRx_flag("handdb", name), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on every path, so that it neither goes on into the remaining tests
    // nor flushes stream buffers it inherited from the parent.
    if (child == 0) {
        // The child starts as a program does, with the run time fresh and
        // the parent's association left alone.
        reset_run_time(Connections::detached);
        const std::string flag = std::string("-X") + name;
        ZRtmzopen(0, flag.c_str(), nullptr);
        // Exit status 1 says that the association was not restored, and 2 below that the last
        // statement failed, so the parent's check shows which step went wrong.
        if (ZRlbqcb->lq_cgc == nullptr)
            ::_exit(1);
        ZRSQLCA area = fresh_sqlca();
        run_sql(area, "select 2");
        run_sql(area, "zr_test trace 'child'");
        // _exit doesn't flush streams, so lines still held in the child's buffers would be lost
        // without this.
        for (FILE *file : {ZRglbcb->lg_qry_trace.tr_file, ZRglbcb->lg_svr_trace.tr_file})
            if (file != nullptr)
                std::fflush(file);
        ::_exit(area.sqlcode == 0 ? 0 : 2);
    }
    int status = 0;
    // The files are read only after the child has ended, since it is the child that writes their
    // last part.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string queries = read("zrprtqry.log");
    EXPECT_EQ(queries.find("from before"), std::string::npos);
    const std::size_t parent = queries.find("  select 1\n");
    // The search starts at the parent's statement, so a heading written before it doesn't count.
    // The child's statement is then looked for after this heading, which fixes the order.
    const std::size_t child_start = queries.find("---------- printqry = start (session 1)", parent);
    ASSERT_NE(parent, std::string::npos) << queries;
    ASSERT_NE(child_start, std::string::npos) << queries;
    EXPECT_NE(queries.find("  select 2\n", child_start), std::string::npos) << queries;
    const std::string traces = read("zrprttrc.log");
    const std::size_t parent_piece = traces.find("parent");
    ASSERT_NE(parent_piece, std::string::npos) << traces;
    EXPECT_NE(traces.find("child", parent_piece), std::string::npos) << traces;
}

// Takes server trace output through its destinations in turn: standard output when nothing is
// registered, then the piece handler, then a line handler. The protocol-trace handlers follow,
// with their limit and removal.
TEST_F(Traces, HandlersGetTheLines)
{
    connect("handlerdb");
    {
        CapturedStdout out;
        sql("zr_test trace 'a', 'b'");
        EXPECT_EQ(out.text(), "ab" + std::string(67, '-') + "\n");
    }
    {
        // The capture must be in place before the statement runs. That it stays empty shows that
        // the piece handler replaces the output and doesn't just copy it.
        CapturedStdout out;
        ZRtm_trace(keep_piece);
        sql("zr_test trace 'a', 'b'");
        EXPECT_EQ(out.text(), "");
    }
    EXPECT_EQ(pieces_seen, (std::vector<std::string>{"a", "b", "<end>"}));
    // A null routine takes the piece handler away, so the line handler below is tried by itself.
    ZRtm_trace(nullptr);

    EXPECT_EQ(ZRLQsthSvrTraceHdlr(keep_line, nullptr, 1, 1), 0);
    sql("zr_test trace 'c'");
    // The text comes without a line end and the closing dashes with one, as two separate calls.
    EXPECT_EQ(lines_seen, (std::vector<std::string>{
                              "c", "-------------------------------------------------------------------\n"}));
    EXPECT_EQ(ZRLQsthSvrTraceHdlr(keep_line, nullptr, 0, 0), 0);

    // Three protocol-trace handlers at most; a null one is refused.
    auto second = [](void *, char *, int32_t) {};
    // Lambdas without captures convert to the plain function pointer that the registration takes.
    auto third = [](void *, char *, int32_t) {};
    auto fourth = [](void *, char *, int32_t) {};
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(nullptr, nullptr, 1), 1);
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(keep_line, nullptr, 1), 0);
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(second, nullptr, 1), 0);
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(third, nullptr, 1), 0);
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(fourth, nullptr, 1), 1);
    // printgca is not set here, so the writer exists on account of the handlers alone.
    EXPECT_NE(ZRlbqcb->lq_cgc->cg_trace.ct_writer, nullptr);
    lines_seen.clear();
    sql("select 1");
    EXPECT_FALSE(lines_seen.empty());
    // Removing a routine that was never accepted also answers 0.
    EXPECT_EQ(ZRLQgthGcaTraceHdlr(fourth, nullptr, 0), 0);
    // Each lambda has a type of its own, so the casts give the list the single element type that
    // it needs.
    for (ZR_TRACE_LINE_HANDLER routine : {ZR_TRACE_LINE_HANDLER(keep_line),
                                          ZR_TRACE_LINE_HANDLER(second),
                                          ZR_TRACE_LINE_HANDLER(third)})
        EXPECT_EQ(ZRLQgthGcaTraceHdlr(routine, nullptr, 0), 0);
    // The writer goes away with the last handler, without waiting for the disconnect.
    EXPECT_EQ(ZRlbqcb->lq_cgc->cg_trace.ct_writer, nullptr);
    EXPECT_FALSE(fs::exists("zrprtgca.log"));
    disconnect();
}

// Query-trace handlers alone: the lines without their line ends, and no
// file.
TEST_F(Traces, QueryTraceHandlersGetTheLinesAndNoFileIsWritten)
{
    // Registered before there is a session, so the handler is in place for the first statement.
    ASSERT_EQ(ZRLQqthQryTraceHdlr(keep_line, nullptr, 1), 0);
    connect("qryhandlerdb");
    sql("select 1");
    ASSERT_GE(lines_seen.size(), 2u);
    EXPECT_EQ(lines_seen[0], "Query text:\n  select 1\n");
    EXPECT_EQ(lines_seen[1].rfind("Query Send Time:       ", 0), 0u);
    // The query text is the one kind of line that may end in a newline. The timing lines must come
    // without.
    for (const std::string &line : lines_seen)
        EXPECT_FALSE(line.ends_with("\n") && line.rfind("Query text:", 0) != 0) << line;
    EXPECT_EQ(ZRLQqthQryTraceHdlr(keep_line, nullptr, 0), 0);
    lines_seen.clear();
    // After the removal, a statement on the same session must bring no more lines.
    sql("select 2");
    EXPECT_TRUE(lines_seen.empty());
    disconnect();
    EXPECT_FALSE(fs::exists("zrprtqry.log"));
}

TEST_F(Traces, SavequeryKeepsTheLastText)
{
    environment_.set("ZR_EMBED_SET", "savequery");
    connect("savedb");
    char *text = nullptr;
    int32_t length = 0;
    sql("select 1");
    ASSERT_EQ(ZRdbg_getquery(&text, &length), 0);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), "select 1");
    disconnect();
    // The text does not outlive its session: after the disconnect the call answers 1.
    EXPECT_EQ(ZRdbg_getquery(&text, &length), 1);
}

TEST_F(Traces, BadHookStatementsAreRefusedAndTheSessionGoesOn)
{
    connect("hookdb");
    // Builds 10001 literals separated by commas, about 50,000 characters, in a lambda that is
    // called on the spot.
    const std::string many = "zr_test trace " + [] {
        std::string texts;
        for (int i = 0; i < 10001; ++i)
            texts += i == 0 ? "'t'" : ", 't'";
        return texts;
    }();
    // Three ways to be wrong: no text at all, a literal that is never closed, and too many texts.
    for (const std::string &statement :
         {std::string("zr_test trace"), std::string("zr_test trace 'open"), many}) {
        // Only the first 30 characters label a failure, which keeps the long statement out of the
        // test output.
        SCOPED_TRACE(statement.substr(0, 30));
        sql(statement.c_str());
        // The state is read as exactly five characters, so it needs no terminator. 42000 is the
        // standard class for syntax errors and access rule violations.
        EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "42000");
    }
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    disconnect();
}

// Filled by show_message and cleared by the test that uses it, since SetUp doesn't do so.
std::vector<std::string> shown_messages;

void show_message(char *text) { shown_messages.emplace_back(text); }

// A failing statement must bring up its own text together with the file and line given to
// ZRsyncup. The other tests pass a null file and 0 there.
TEST_F(Traces, ErrorqryShowsTheFailedStatementWithItsSourcePosition)
{
    environment_.set("ZR_EMBED_SET", "errorqry");
    connect("errordb");
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_message = show_message;
    shown_messages.clear();
    // The source position as "esql -d" passes it.
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into missing values (1)");
    ZRsyncup("prog.sc", 42);
    EXPECT_LT(sqlca_.sqlcode, 0);
    ZRLIBQgdata->gd_forms_active = 0;
    ZRLIBQgdata->gd_message = nullptr;
    // Other messages may be shown around this one, so it is looked up by its identifier and not by
    // its position.
    const auto heading = std::find_if(shown_messages.begin(), shown_messages.end(),
                                      [](const std::string &m) { return m.starts_with("E_LQ0200"); });
    ASSERT_NE(heading, shown_messages.end());
    EXPECT_EQ(*heading,
              "E_LQ0200 Query text of the statement at line 42 of prog.sc:\n"
              "  insert into missing values (1)\n");
    disconnect();
}

// The same fixture against a server whose test hooks are switched off. Every other option keeps
// its default.
class TracesWithoutHooks : public Traces {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.test_hooks = false;
        return options;
    }
};

TEST_F(TracesWithoutHooks, HookStatementsAreNotSupported)
{
    connect("nohookdb");
    sql("zr_test trace 'a'");
    // 0A000 is the standard state for an unsupported feature. It differs from the 42000 that a
    // malformed hook statement gets when hooks are on.
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "0A000");
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    disconnect();
}

}  // namespace
