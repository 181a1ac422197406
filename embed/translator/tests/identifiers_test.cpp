// The stores that statement rules fill and empty: the two identifier
// buffers with their limit, the retrieve list and its row-moving calls,
// the structure members the record list hands on to them, the SELECT text
// capture, and the raw text capture from the scanner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/whenever.h"
#include "esq_state.h"
#include "generator_support.h"
#include "scan/raw_capture.h"
#include "scan/select_capture.h"
#include "scan_support.h"
#include "statements/debug_commands.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"
#include "symbols/identifier_buffers.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::CapturedStdout;
using esqltest::stdout_of;
using esqltest::count_of;
using esqltest::mentions;
using esqltest::variable;
using esqltest::without_addresses;

// Tests in this file call the stores directly: add calls fill a store, a later get, emit or close
// call takes the contents out, and the test compares the result. Generated C is read through
// CapturedCode, messages and dumps through stdout_of. The stores are reached without a handle, so
// their contents are shared by the whole program, and each fixture starts from reset_state. Where
// leftovers could still write code, they are flushed into a capture that is thrown away.
class Identifiers : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        id_free();
    }
};

TEST_F(Identifiers, ANameTakenFromOneBufferSurvivesTheNext)
{
    // Texts are joined in the order added and a null adds nothing, so the four calls give
    // "file.h".
    id_add("file");
    id_add(".");
    id_add(nullptr);
    id_add("h");
    const char *first = id_getname();
    // The pointer in first was taken before this call and must still read "file.h" after another
    // name has been collected. The test promises that for one id_free and one new name, no more.
    id_free();
    id_add("other");
    const char *second = id_getname();
    EXPECT_STREQ(first, "file.h");
    EXPECT_STREQ(second, "other");
    id_free();
    // An emptied buffer gives an empty string, not a null pointer.
    EXPECT_STREQ(id_getname(), "");
}

TEST_F(Identifiers, PastTheLimitOneErrorAndNothingMore)
{
    const std::string out = stdout_of([] {
        id_add(std::string(200, 'a').c_str());
        // 200 + 100 passes the limit of 255, so this text is refused whole rather than cut to the
        // 55 characters left. The "c" after it would fit at 201, but a buffer in error takes
        // nothing more and gives no second message.
        id_add(std::string(100, 'b').c_str());
        id_add("c");
    });
    EXPECT_EQ(std::string(id_getname()), std::string(200, 'a'));
    EXPECT_EQ(count_of(out, "E_EQ0217"), 1) << out;
    EXPECT_TRUE(mentions(out, "255")) << out;
}

TEST_F(Identifiers, ATooLongFirstTextIsCutTo255)
{
    // Unlike a later text, a first text that is too long is kept in part: 255 of its 300
    // characters.
    const std::string out = stdout_of([] { id_add(std::string(300, 'n').c_str()); });
    EXPECT_EQ(std::string(id_getname()), std::string(255, 'n'));
    EXPECT_EQ(count_of(out, "E_EQ0217"), 1) << out;
    id_free();
    id_add("fresh");   // the new buffer has no error
    EXPECT_STREQ(id_getname(), "fresh");
}

TEST_F(Identifiers, TheDumpMarksTheCurrentBuffer)
{
    id_add("one");
    id_free();
    id_add("two");
    const std::string text = stdout_of([] { id_dump(nullptr); });
    EXPECT_EQ(text.rfind("ID_DUMP: Edral_id\n", 0), 0u) << text;
    // Which index is current depends on how often the buffers were switched before this test, so
    // either is accepted, provided the star stands at the buffer holding "two".
    const bool current_is_0 = text.find(" eqid[*0], id_len: 3, id_err: 0,\n id_buf:  \"two\"\n") != std::string::npos;
    const bool current_is_1 = text.find(" eqid[*1], id_len: 3, id_err: 0,\n id_buf:  \"two\"\n") != std::string::npos;
    EXPECT_TRUE(current_is_0 || current_is_1) << text;
    // The dump lists both buffers, the current one and the one before it.
    EXPECT_EQ(count_of(text, "eqid["), 2);
}

class RetrieveList : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // Emptying the list and closing the query can write code. The capture takes it, so
        // leftovers of an earlier test reach neither standard output nor the next expectation.
        CapturedCode discard;
        ret_emit();
        db_close();
    }
    // Some tests leave targets behind, such as the dump test, which adds two and does not emit
    // them. They are dropped here the same way as in SetUp.
    void TearDown() override
    {
        CapturedCode discard;
        ret_emit();
        db_close();
    }
    // Member initializers run when the fixture is constructed, before SetUp, so these symbols have
    // to stay usable across reset_state.
    SYM *a = variable("a", T_INT, 4);
    SYM *b = variable("b", T_CHAR, 0, "21");
    SYM *bi = variable("bi", T_INT, 2);
};

TEST_F(RetrieveList, TargetsAreFetchedInOrderAndTheListEmpties)
{
    ret_add(a, "a", nullptr, nullptr, nullptr, T_INT);
    ret_add(b, "b", bi, "bi", nullptr, T_CHAR);
    CapturedCode code;
    ret_emit();
    // The integer goes by address with its size of 4. The character array goes by its bare name
    // with 20, one less than its dimension of 21. A target without an indicator passes a null
    // short pointer in its place.
    EXPECT_EQ(code.text(), "  ZRgetdomio((short *)0,1,30,4,&a);\n  ZRgetdomio(&bi,1,32,20,b);\n");
    code.clear();
    // The first emit emptied the list, so a second one must not fetch the same targets again.
    ret_emit();
    EXPECT_EQ(code.text(), "");
}

TEST_F(RetrieveList, ATargetWithoutASymbolIsAnErrorAndAWordInTheQuery)
{
    CapturedCode code;
    const std::string out = stdout_of([] {
        ret_add(nullptr, "x", nullptr, nullptr, nullptr, T_INT);
        // Closing the query inside the capture writes out the word that ret_add left in it, so
        // that the code can be checked below.
        db_close();
    });
    EXPECT_TRUE(mentions(out, "E_EQ0386")) << out;
    EXPECT_TRUE(mentions(out, "'x'")) << out;
    EXPECT_NE(code.text().find("\"ZRretv\""), std::string::npos) << code.text();
    code.clear();
    // The faulty target went into the query text and not into the list, so there is nothing to
    // fetch.
    ret_emit();
    EXPECT_EQ(code.text(), "");
}

TEST_F(RetrieveList, AHandlerTargetGoesBetweenTheBlankPadSwitches)
{
    const struct {
        uint32_t flags;
        const char *expected;
    } cases[] = {
        {0, "  ZRLQldh_LoDataHandler(1,(short *)0,get_it,&arg);\n"},
        {EQ_BLANK_PAD, "  ZRsqMods(6);\n  ZRLQldh_LoDataHandler(1,&bi,get_it,&arg);\n  ZRsqMods(5);\n"},
    };
    for (const auto &c : cases) {
        eq->eq_flags = c.flags;
        // The indicator is tied to the flag so that two rows cover both differences: no indicator
        // and no switches, then &bi between ZRsqMods(6) and ZRsqMods(5). A handler has no symbol,
        // which is no error for this type.
        const bool indicator = c.flags != 0;
        ret_add(nullptr, "get_it", indicator ? bi : nullptr, indicator ? "bi" : nullptr, "&arg", T_DATAHANDLER);
        CapturedCode code;
        ret_emit();
        EXPECT_EQ(code.text(), c.expected);
    }
}

TEST_F(RetrieveList, TheDumpListsEveryTarget)
{
    ret_add(a, "a", nullptr, nullptr, nullptr, T_INT);
    ret_add(b, "b", bi, "bi", nullptr, T_CHAR);
    EXPECT_EQ(without_addresses(stdout_of([] { ret_dump(nullptr); })),
              "RET_DUMP: Retrieve_list\n"
              " ret[  0]: addr=0x#, name=a, varptr=0x#, ind=$, indptr=0x# type = 30\n"
              " ret[  1]: addr=0x#, name=b, varptr=0x#, ind=bi, indptr=0x# type = 32\n");
}

TEST_F(RetrieveList, AStructureIntoListBecomesOneTargetPerMember)
{
    rec_reset(1);
    rec_add("(s).a", a, T_INT);
    rec_add("(s).b", b, T_CHAR);
    // The pattern is filled with the member's position counted from 0, so the two members get
    // &ind[0] and &ind[1].
    rec_ind(0, "ind", "[%d]", bi);
    rec_emit(REC_RETRIEVE, 0, nullptr);
    CapturedCode code;
    ret_emit();
    EXPECT_EQ(code.text(), "  ZRgetdomio(&ind[0],1,30,4,&(s).a);\n  ZRgetdomio(&ind[1],1,32,20,(s).b);\n");
    // Handing the members on empties the record list; otherwise the next structure would start
    // with these two.
    EXPECT_EQ(rec_count(), 0);
}

TEST_F(RetrieveList, AStructureValueListBecomesOneValuePerMember)
{
    // The same list is written once in a plain query and once in a repeated one. Each has its own
    // pair of calls: rep_begin goes with rep_close, and a query without rep_begin ends with
    // db_close.
    for (const int32_t repeat : {0, 1}) {
        rec_reset(1);
        rec_add("(s).a", a, T_INT);
        rec_add("(s).b", b, T_CHAR);
        rec_add("h", nullptr, T_DATAHANDLER);
        // The argument belongs to the member added last, the handler h; the code expected for a
        // and b does not show it.
        rec_dims("&arg");
        CapturedCode code;
        if (repeat != 0)
            rep_begin(nullptr);
        db_key("values");
        db_op("(");
        rec_emit(REC_QUERY, repeat, ", ");
        db_op(")");
        if (repeat != 0)
            rep_close(11, nullptr, 0);
        else
            db_close();
        const std::string text = code.text();
        EXPECT_NE(text.find("ZRputdomio((short *)0,1,30,4,&(s).a);\n"), std::string::npos) << text;
        // As a value the character member is sent with length 0, where a fetch passes 20. The
        // handler call below likewise starts with 2 instead of the 1 used for retrieving.
        EXPECT_NE(text.find("ZRputdomio((short *)0,1,32,0,(s).b);\n"), std::string::npos) << text;
        EXPECT_NE(text.find("ZRLQldh_LoDataHandler(2,(short *)0,h,&arg);\n"), std::string::npos) << text;
        // Three members need two separators, with none before the first or after the last.
        EXPECT_EQ(count_of(text, "\", \")"), 2) << text;
        if (repeat != 0) {
            EXPECT_NE(text.find("\" $1=\""), std::string::npos) << text;
        }
    }
}

class SelectCapture : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
    // The code of a SELECT written while capturing, then ended by `op`.
    static std::string captured(int32_t op)
    {
        CapturedCode code;
        gen_text(1, "before;\n");
        EXPECT_EQ(esl_select(ESL_START), 1);
        arg_int_add(3);
        gen_call(ZRXACT);
        gen_text(1, "retrieve;\n");
        // The call and the second text are held back during the capture; what was written before
        // it started is already out.
        EXPECT_EQ(code.text(), "  before;\n");
        // ESL_START cannot end a capture, so as an argument of this helper it stands for
        // esl_abandon. The comma expression supplies the 1 that the comparison expects.
        EXPECT_EQ(op == ESL_START ? (esl_abandon(), 1) : esl_select(op), 1);
        return code.text();
    }
};

TEST_F(SelectCapture, ASingletonGetsItsModeInFrontOfTheSameCode)
{
    const std::string body = "  ZRxact(3);\n  retrieve;\n";
    // The mode line has to precede code that was generated before the kind of SELECT was known,
    // which is why that code is held until the end.
    EXPECT_EQ(captured(ESL_SINGLETON), "  before;\n  ZRsqMods(1);\n" + body);
    EXPECT_EQ(captured(ESL_LOOP), "  before;\n" + body);
    EXPECT_EQ(captured(ESL_START), "  before;\n" + body);   // abandoned by recovery
}

TEST_F(SelectCapture, EndingWithoutACaptureWritesNothing)
{
    CapturedCode code;
    // Even the singleton ending writes no ZRsqMods(1) when no capture was started, and it still
    // returns 1.
    EXPECT_EQ(esl_select(ESL_SINGLETON), 1);
    esl_abandon();
    EXPECT_EQ(code.text(), "");
}

TEST_F(SelectCapture, CapturedLinesWrapWhereTheyWouldHave)
{
    CapturedCode code;
    // The line already stands at column 70 when the capture starts. Ten more characters would make
    // 80, so the held text must begin on a new line, just as it would without a capture.
    out_emit(std::string(70, 'x').c_str());
    esl_select(ESL_START);
    gen_text(1, "0123456789");   // would pass column 78
    esl_select(ESL_LOOP);
    EXPECT_EQ(code.text(), std::string(70, 'x') + "\n  0123456789");
    // Two blanks of indent plus ten characters: the column must be right after the release, or
    // later output would wrap in the wrong place.
    EXPECT_EQ(code.record().o_col, 12);
}

class RawCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        pieces.clear();
    }
    // The callback is a plain function pointer without a context argument, so the pieces are kept
    // in a static member. It outlives each test and has to be cleared in SetUp and before each
    // table row.
    static void keep(const char *text) { pieces.emplace_back(text); }
    static std::string whole()
    {
        std::string text;
        for (const std::string &piece : pieces)
            text += piece;
        return text;
    }
    static inline std::vector<std::string> pieces;
};

TEST_F(RawCapture, TheTextRunsToTheStopCharacter)
{
    // Without RAW_NO_STOP the stop character and the blank before it stay in the text; with it
    // both go. RAW_NEST counts pairs: in "&arg, f(x))" the first ")" closes f and the second
    // stops. RAW_OPEN_FIRST puts the opening character in front of the text. RAW_PUSH_BACK gives
    // the stop back to the scanner. In "n>=1" the capture stops inside what could be one operator,
    // leaving "=".
    const struct {
        const char *source;
        int32_t flags;
        const char *stops;
        char open;
        char close;
        const char *text;
        const char *next;   // the token the scanner gives afterwards
    } cases[] = {
        {"file.h> ;\n", RAW_NO_STOP, ">", 0, 0, "file.h", ";"},
        {"  file.h >;\n", RAW_NO_STOP, ">", 0, 0, "file.h", ";"},
        {"file.h >;\n", 0, ">", 0, 0, "file.h >", ";"},
        {"&arg, f(x)) ;\n", RAW_NEST | RAW_NO_STOP, ")", '(', ')', "&arg, f(x)", ";"},
        {"a(b(c)) d) ;\n", RAW_NEST | RAW_OPEN_FIRST, ")", '(', ')', "(a(b(c)) d)", ";"},
        {"x] ;\n", RAW_NO_STOP | RAW_PUSH_BACK, "]", 0, 0, "x", "]"},
        {"N + 1];\n", RAW_NO_STOP, "]", 0, 0, "N + 1", ";"},
        {"sizeof x, y;\n", RAW_NO_STOP | RAW_PUSH_BACK, ",;", 0, 0, "sizeof x", ","},
        {"(unsigned int) 5\t;\n", RAW_NO_STOP | RAW_PUSH_BACK, ";", 0, 0, "(unsigned int) 5", ";"},
        {"n>=1;\n", RAW_NO_STOP, ">", 0, 0, "n", "="},
    };
    for (const auto &c : cases) {
        pieces.clear();
        esqltest::Source source(c.source);
        int32_t stop = 0;
        const std::string out = stdout_of([&] {
            stop = raw_capture(keep, c.flags, c.stops, c.open, c.close);
            // Reading one token straight after the capture shows where the scanner goes on.
            yylex(SC_RAW);
        });
        EXPECT_NE(stop, 0) << c.source;
        EXPECT_EQ(whole(), c.text) << c.source;
        EXPECT_STREQ(static_cast<const char *>(yylval), c.next) << c.source;
        EXPECT_EQ(out, "") << c.source;
    }
}

TEST_F(RawCapture, IntoTheIdentifierBuffer)
{
    // This fixture's SetUp does not empty the identifier buffer, and raw_capture would add to
    // whatever is in it.
    id_free();
    esqltest::Source source("sys/types.h>;\n");
    raw_capture(id_add, RAW_NO_STOP, ">", 0, 0);
    EXPECT_STREQ(id_getname(), "sys/types.h");
}

TEST_F(RawCapture, ALongTextReachesTheCallbackInPieces)
{
    std::string source;
    std::string expected;
    // A line is 10 times 11 characters plus a newline, 111 in all, so twelve make 1332 and cannot
    // fit in one piece of at most 767. Each line has its own letter, so a lost or swapped piece
    // shows in the comparison.
    for (int line = 0; line < 12; ++line) {
        std::string text;
        for (int word = 0; word < 10; ++word)
            text += std::string(10, static_cast<char>('a' + line)) + ".";
        source += text + "\n";
        expected += text + "\n";
    }
    source += ")\n";
    esqltest::Source input(source);
    raw_capture(keep, RAW_NO_STOP, ")", 0, 0);
    EXPECT_GE(pieces.size(), 2u);
    for (const std::string &piece : pieces)
        EXPECT_LE(piece.size(), 767u);
    EXPECT_EQ(whole(), expected);
}

TEST_F(RawCapture, TheEndOfInputBeforeTheStopIsAnError)
{
    esqltest::Source source("unended text\nover two lines\n");
    // Starts at -1 so that the 0 expected below, the sign of a missing stop, must come from the
    // call.
    int32_t stop = -1;
    const std::string out = stdout_of([&] { stop = raw_capture(keep, RAW_NO_STOP, ">", 0, 0); });
    EXPECT_EQ(stop, 0);
    EXPECT_TRUE(mentions(out, "E_EQ0218")) << out;
    EXPECT_TRUE(mentions(out, "unended text")) << out;
    // The text read up to the end of input still reaches the callback in full, in spite of the
    // error.
    EXPECT_EQ(whole(), "unended text\nover two lines\n");
}

// The debug commands of these stores print the same dumps.
TEST(DebugCommands, EachCommandPrintsItsDump)
{
    esqltest::reset_state();
    const struct {
        const char *command;
        void (*dump)();
    } cases[] = {
        {"id", [] { id_dump(nullptr); }},
        {"ret", [] { ret_dump(nullptr); }},
        {"rep", [] { rep_dump(nullptr); }},
        {"sqlca", [] { esqlca_dump(); }},
    };
    for (const auto &c : cases) {
        const std::string direct = stdout_of(c.dump);
        const std::string by_command = stdout_of([&] {
            // The command is copied into a string because the function takes the address of a
            // pointer to writable characters, which a literal does not offer.
            std::string text = c.command;
            char *scan = text.data();
            sc_dbgcomment(&scan);
        });
        // Without this, a dump and a command that both print nothing would pass as equal.
        EXPECT_FALSE(direct.empty()) << c.command;
        EXPECT_EQ(by_command, direct) << c.command;
    }
}

}  // namespace
