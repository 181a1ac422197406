// Item statements through the code generator: the word tables against the
// shared item-code header, the calls SET_SQL, INQUIRE_SQL, GET DATA and
// PUT DATA write for their items, the refusals (unknown word, unsuited
// type, limit, wrong kind) and the 4GL attribute codes.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <embed_items.h>

#include "codegen/codegen.h"
#include "esq_state.h"
#include "generator_support.h"
#include "statements/items.h"
#include "test_support.h"

namespace {

using esqltest::CapturedCode;
using esqltest::stdout_of;
using esqltest::variable;

using Codes = std::vector<std::string>;

// The messages that `out` holds, by code word, in order.
Codes codes(const std::string &out)
{
    // Resuming one character past each hit keeps repeated codes, so a code reported twice is
    // listed twice. The 8 characters taken are "E_EQ" and its four digits.
    Codes found;
    for (std::size_t at = out.find("E_EQ"); at != std::string::npos; at = out.find("E_EQ", at + 1))
        found.push_back(out.substr(at, 8));
    return found;
}

// Generated text without the statement block's indentation.
std::string unindented(const std::string &text)
{
    // Spaces are skipped only while line_start holds, that is from a newline up to the first other
    // character. Blanks within a line stay: "  a b\n  c" becomes "a b\nc".
    std::string plain;
    bool line_start = true;
    for (char c : text) {
        if (line_start && c == ' ')
            continue;
        line_start = c == '\n';
        plain += c;
    }
    return plain;
}

// One row of the shared header. The word is a std::string so that EXPECT_EQ against the table's C
// string compares the text and not two pointers.
struct HeaderRow {
    std::string word;
    int32_t code;
    int32_t type;
};

// The header passes each of its rows to the macro it is given. The trailing comma in the expansion
// turns those rows into one initializer list, in the header's order.
#define HEADER_ROW(word, code, type) {word, code, type},
const std::vector<HeaderRow> kHeaderSet = {ZR_SET_ITEMS(HEADER_ROW)};
const std::vector<HeaderRow> kHeaderInquire = {ZR_INQUIRE_ITEMS(HEADER_ROW)};
#undef HEADER_ROW

// Compares row by row, so a reordered table fails as well as a changed one. The ASSERTs on the
// sizes come first because the loop indexes both lists up to `size`; they leave only this helper,
// and the calling test goes on.
void expect_same_table(int32_t kind, const std::vector<HeaderRow> &header, std::size_t size)
{
    const auto table = item_table(kind);
    ASSERT_EQ(table.size(), size);
    ASSERT_EQ(header.size(), size);
    for (std::size_t i = 0; i < size; ++i) {
        SCOPED_TRACE(header[i].word);
        EXPECT_EQ(table[i].iw_word, header[i].word);
        EXPECT_EQ(table[i].iw_code, header[i].code);
        EXPECT_EQ(table[i].iw_type, header[i].type);
    }
}

TEST(ItemTables, SetAndInquireTablesMatchTheSharedHeader)
{
    // The count is a third, independent figure. A word added to both the header and the table
    // still fails here until the number is raised.
    expect_same_table(ITEM_SET_SQL, kHeaderSet, 27);
    expect_same_table(ITEM_INQUIRE_SQL, kHeaderInquire, 32);
    // The run time's SET order keeps printtrace ahead of programquit.
    const auto set = item_table(ITEM_SET_SQL);
    EXPECT_STREQ(set[15].iw_word, "printtrace");
    EXPECT_STREQ(set[16].iw_word, "programquit");
    // The handler items are exactly the handler kinds of ZRLQshSetHandler.
    std::vector<int32_t> handlers;
    // The codes are gathered in table order, so the expected list fixes the order of the handler
    // rows and not just which codes occur.
    for (const ITEM_WORD &row : set)
        if (row.iw_type == ZR_ITEM_HANDLER)
            handlers.push_back(row.iw_code);
    EXPECT_EQ(handlers, (std::vector<int32_t>{12, 4, 14, 1, 5}));
    // Spot checks of codes the run time acts on by number.
    EXPECT_EQ(ZR_ITEM_ROWCOUNT, 8);
    EXPECT_EQ(ZR_ITEM_ERRORTEXT, 63);
    EXPECT_EQ(ZR_ITEM_SESSION, 11);
    EXPECT_EQ(ZR_ITEM_CONNECTION_TARGET, 81);
    // 4GL attributes have no row table. Their words are looked up by attr4gl_code, which the last
    // test of this file covers.
    EXPECT_TRUE(item_table(ITEM_INQUIRE_4GL).empty());
}

TEST(ItemTables, LargeObjectTablesGiveTheArgumentOrder)
{
    // The position of a row is the position of its argument in the written call, while iw_code is
    // a number of its own: maxlength stands second but has code 3. The order therefore can't be
    // derived by sorting on the code.
    const auto get = item_table(ITEM_GET_DATA);
    ASSERT_EQ(get.size(), 4u);
    const char *get_words[] = {"segment", "maxlength", "segmentlength", "dataend"};
    const int32_t get_codes[] = {0, 3, 1, 2};
    for (std::size_t i = 0; i < get.size(); ++i) {
        EXPECT_STREQ(get[i].iw_word, get_words[i]);
        EXPECT_EQ(get[i].iw_code, get_codes[i]);
    }
    const auto put = item_table(ITEM_PUT_DATA);
    ASSERT_EQ(put.size(), 3u);
    EXPECT_STREQ(put[1].iw_word, "segmentlength");
}

// One item as the grammar hands it over: a host variable (with its symbol)
// or a constant (no symbol), an optional indicator, the host type, the word.
struct Item {
    // The host type tells a bare name from a value: 0 is used for a function name such as myfunc,
    // 30 for integers and 32 for character data. Constants come as their source text, so an
    // integer 1 is "1".
    const char *text;
    SYM *sym;
    const char *ind;
    int32_t host_type;
    const char *word;
};

class ItemStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        // The fixture owns this stream. TearDown points eq->infile back at stdin before closing
        // it, so the shared state doesn't keep a closed file.
        input_ = std::tmpfile();
        eq->infile = input_;
    }
    void TearDown() override
    {
        eq->infile = stdin;
        std::fclose(input_);
    }

    // Runs one statement; returns the code written, `messages` the codes
    // reported.
    static std::string statement(int32_t kind, const std::vector<Item> &items, Codes &messages,
                                 int32_t end_kind = -1)
    {
        // `code` is declared outside the lambda because the captured text must be copied out
        // before CapturedCode is destroyed. Two captures are nested: the inner one takes the
        // generated code, the outer one the messages printed on standard output.
        std::string code;
        const std::string out = stdout_of([&] {
            CapturedCode captured;
            item_start(kind);
            for (const Item &item : items) {
                // An indicator gets its symbol here, as an integer of 2 bytes, which fits the
                // short pointer the generated calls take. Items without one pass null for both the
                // name and the symbol.
                SYM *ind_sym = item.ind != nullptr ? variable(item.ind, 30, 2) : nullptr;
                item_add(item.text, item.sym, item.ind, ind_sym, item.host_type, item.word);
            }
            // The default of -1 ends the statement under the kind it began with. Passing another
            // kind is how a mismatched end is provoked.
            item_end(end_kind < 0 ? kind : end_kind);
            code = unindented(captured.text());
        });
        messages = codes(out);
        return code;
    }

    std::FILE *input_ = nullptr;
};

TEST_F(ItemStatements, EachStatementWritesItsCalls)
{
    // The symbols outlive all the cases and are shared by them. The character arrays also carry
    // their dimension as text, "64" or "100", and the calls pass them by name, while the integers
    // are passed with &.
    SYM *s = variable("s", 30, 4);
    SYM *n = variable("n", 30, 4);
    SYM *t = variable("t", 32, 64, "64");
    SYM *seg = variable("seg", 32, 100, "100");
    SYM *end = variable("end", 30, 4);
    SYM *len = variable("len", 30, 4);
    struct Case {
        const char *name;
        // `kind` selects the word table and the form of the call. The code is compared whole, so
        // an extra or missing call fails, not only a wrong argument.
        int32_t kind;
        std::vector<Item> items;
        std::string code;
        Codes messages;
    };
    // Words match in any letter case, as CopyHandler and PRINTQRY show. A refused item is dropped
    // alone: with errortext refused, errorno still writes its call with code 2. In the errortext
    // call the two 63s differ in meaning: the first is the array's 64 less one, the last is the
    // item code. For GET DATA and PUT DATA the first argument adds 1 for a segment and 2 for
    // maxlength or segmentlength respectively, so segment with maxlength gives 3. Their arguments
    // keep table order however the statement orders its items.
    const std::vector<Case> cases = {
        {"handler by name", ITEM_SET_SQL, {{"myfunc", nullptr, nullptr, 0, "errorhandler"}},
         "ZRLQshSetHandler(1,myfunc);\n", {}},
        {"handler removed", ITEM_SET_SQL, {{"0", nullptr, nullptr, 30, "CopyHandler"}},
         "ZRLQshSetHandler(12,(int (*)())0);\n", {}},
        {"session variable", ITEM_SET_SQL, {{"s", s, nullptr, 30, "session"}},
         "ZRLQssSetSqlio(11,(short *)0,1,30,4,&s);\n", {}},
        {"constants and an indicator", ITEM_SET_SQL,
         {{"1", nullptr, nullptr, 30, "PRINTQRY"},
          {"dbmserror", nullptr, nullptr, 32, "errortype"},
          {"s", s, "si", 30, "rowcount"}},
         "ZRLQssSetSqlio(47,(short *)0,1,30,4,(char *)ZRLQint(1));\n"
         "ZRLQssSetSqlio(3,(short *)0,1,32,0,\"dbmserror\");\n"
         "ZRLQssSetSqlio(8,&si,1,30,4,&s);\n",
         {}},
        {"inquire in statement order", ITEM_INQUIRE_SQL,
         {{"n", n, nullptr, 30, "ROWCOUNT"}, {"t", t, nullptr, 32, "errortext"}},
         "ZRLQisInqSqlio((short *)0,1,30,4,&n,8);\n"
         "ZRLQisInqSqlio((short *)0,1,32,63,t,63);\n",
         {}},
        {"integer for errortext", ITEM_INQUIRE_SQL,
         {{"n", n, nullptr, 30, "errortext"}, {"n", n, nullptr, 30, "errorno"}},
         "ZRLQisInqSqlio((short *)0,1,30,4,&n,2);\n", {"E_EQ0083"}},
        {"unknown word", ITEM_INQUIRE_SQL, {{"n", n, nullptr, 30, "rowcounts"}}, "", {"E_EQ0081"}},
        {"handler word given a string", ITEM_SET_SQL, {{"t", t, nullptr, 32, "errorhandler"}}, "",
         {"E_EQ0083"}},
        {"name for an integer item", ITEM_SET_SQL, {{"myfunc", nullptr, nullptr, 0, "rowcount"}}, "",
         {"E_EQ0083"}},
        {"get data segment and end", ITEM_GET_DATA,
         {{"seg", seg, nullptr, 32, "segment"}, {"end", end, nullptr, 30, "dataend"}},
         "ZRLQlgd_LoGetData(1,32,100,seg,0,(int *)0,&end);\n", {}},
        {"get data maxlength", ITEM_GET_DATA,
         {{"len", len, nullptr, 30, "segmentlength"}, {"100", nullptr, nullptr, 30, "maxlength"},
          {"seg", seg, nullptr, 32, "segment"}},
         "ZRLQlgd_LoGetData(3,32,100,seg,100,&len,(int *)0);\n", {}},
        {"put data length", ITEM_PUT_DATA,
         {{"seg", seg, nullptr, 32, "segment"}, {"len", len, nullptr, 30, "segmentlength"},
          {"end", end, nullptr, 30, "dataend"}},
         "ZRLQlpd_LoPutData(3,32,100,seg,len,end);\n", {}},
        {"put data has no maxlength", ITEM_PUT_DATA,
         {{"100", nullptr, nullptr, 30, "maxlength"}, {"end", end, nullptr, 30, "dataend"}},
         "ZRLQlpd_LoPutData(0,0,0,(char *)0,0,end);\n", {"E_EQ0081"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Codes messages;
        // This call fills `messages`, so it has to come before the comparison of the codes below.
        EXPECT_EQ(statement(c.kind, c.items, messages), c.code);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(ItemStatements, LimitDropsTheItemsBeyondIt)
{
    SYM *s = variable("s", 30, 4);
    // For INQUIRE_SQL, GET DATA and PUT DATA the limit equals the number of rows in the word
    // table: 32, 4 and 3. SET_SQL has 27 words but a limit of 26, so the limit can't be taken from
    // the table size.
    const struct {
        int32_t kind;
        const char *word;
        int32_t limit;
        const char *call;
    } cases[] = {
        {ITEM_SET_SQL, "rowcount", 26, "ZRLQssSetSqlio("},
        {ITEM_INQUIRE_SQL, "rowcount", 32, "ZRLQisInqSqlio("},
        {ITEM_GET_DATA, "dataend", 4, "ZRLQlgd_LoGetData("},
        {ITEM_PUT_DATA, "dataend", 3, "ZRLQlpd_LoPutData("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        // Two items too many, all with the same word: repeating a word is no error, and the limit
        // counts items, not different words. For PUT DATA this makes 5 items, of which 3 are kept
        // and 2 reported.
        std::vector<Item> items(static_cast<std::size_t>(c.limit + 2), Item{"s", s, nullptr, 30, c.word});
        Codes messages;
        const std::string code = statement(c.kind, items, messages);
        // max_attribs still holds the limit of the statement just ended, so each case also checks
        // that starting a new kind replaces the former value.
        EXPECT_EQ(max_attribs, c.limit);
        EXPECT_EQ(messages, (Codes{"E_EQ0316", "E_EQ0316"}));
        // SET_SQL and INQUIRE_SQL write one call per kept item. The large-object statements gather
        // all their items into a single call.
        const int calls = c.kind == ITEM_SET_SQL || c.kind == ITEM_INQUIRE_SQL ? c.limit : 1;
        EXPECT_EQ(esqltest::count_of(code, c.call), calls);
    }
}

TEST_F(ItemStatements, EndUnderAnotherKindWritesNothing)
{
    SYM *n = variable("n", 30, 4);
    Codes messages;
    // The item itself is valid, so the one message comes from the end: INQUIRE_SQL was started but
    // SET_SQL is ended.
    EXPECT_EQ(statement(ITEM_INQUIRE_SQL, {{"n", n, nullptr, 30, "rowcount"}}, messages, ITEM_SET_SQL), "");
    EXPECT_EQ(messages, Codes{"E_EQ0080"});
    // A kind without items ignores them and cannot be ended as an item statement.
    EXPECT_EQ(statement(99, {{"n", n, nullptr, 30, "nosuchword"}}, messages), "");
    EXPECT_EQ(messages, Codes{"E_EQ0080"});
    // An end without a new start does not write the last statement again.
    const std::string out = stdout_of([&] {
        // The functions are called directly here because statement() starts an item list each
        // time, and the second end must come without a start.
        CapturedCode code;
        item_start(ITEM_INQUIRE_SQL);
        item_add("n", n, nullptr, nullptr, 30, "rowcount");
        item_end(ITEM_INQUIRE_SQL);
        item_end(ITEM_INQUIRE_SQL);
        EXPECT_EQ(esqltest::count_of(code.text(), "ZRLQisInqSqlio"), 1);
    });
    // Exactly one message is expected, from the second end; the first one succeeded and wrote the
    // single call counted above.
    EXPECT_EQ(codes(out), Codes{"E_EQ0080"});
}

TEST_F(ItemStatements, AttributeCodes)
{
    // Words belong to a kind: "messages" is unknown to INQUIRE_4GL but valid for kind 184, and
    // "allrows" the other way round. A known word must also suit has_object: lastrow without an
    // object gives E_EQ0153, errorno with one gives E_EQ0154. Two words may share a code, as
    // ClassName and recordtypename do with 6.
    const struct {
        int32_t kind;
        const char *word;
        int32_t has_object;
        int32_t code;
        Codes messages;
    } cases[] = {
        {ITEM_INQUIRE_4GL, "allrows", 1, 2, {}},
        {ITEM_INQUIRE_4GL, "ClassName", 1, 6, {}},
        {ITEM_INQUIRE_4GL, "recordtypename", 1, 6, {}},
        {ITEM_INQUIRE_4GL, "ERRORTEXT", 0, 0, {}},
        {ITEM_INQUIRE_4GL, "errorno", 0, 1, {}},
        {ITEM_INQUIRE_4GL, "lastrow", 0, -1, {"E_EQ0153"}},
        {ITEM_INQUIRE_4GL, "errorno", 1, -1, {"E_EQ0154"}},
        {ITEM_INQUIRE_4GL, "messages", 0, -1, {"E_EQ0081"}},
        {184, "messages", 0, 0, {}},
        {184, "messages", 1, -1, {"E_EQ0154"}},
        {184, "allrows", 1, -1, {"E_EQ0081"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // Zero is a valid code, that of errortext, so a refusal is recognized by -1 and not by a
        // zero result.
        int32_t code = 0;
        const std::string out = stdout_of([&] { code = attr4gl_code(c.kind, c.word, c.has_object); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(codes(out), c.messages);
    }
}

}  // namespace
