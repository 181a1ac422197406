// COPY TABLE: the statement's text with its column formats and its file
// (a string, a character host variable sent as a value, or PROGRAM), and a
// copy to or from the program, which sets the copy handler named in its
// WITH clause (or none, with an error) between the text and the sync-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::compact;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

const std::string kDeclarations =
    "EXEC SQL INCLUDE SQLCA;\n"
    "EXEC SQL BEGIN DECLARE SECTION;\nchar fname[40]; int n;\nEXEC SQL END DECLARE SECTION;\n";

// The whole statement block: the text, then `between` (the handler call),
// then the sync-up.
std::string copy_block(const std::string &text, const std::string &between = "")
{
    return "{ZRsqInit(&sqlca);ZRwritio(0,(short*)0,1,32,0,\"" + text + "\");" + between + "ZRsyncup((char*)0,0);}";
}

const std::string kNoHandler = "ZRLQshSetHandler(12,(int(*)())0);";
const std::string kHandlerH = "ZRLQshSetHandler(12,h);";

class ParserCopy : public ::testing::Test {
protected:
    void TearDown() override { esqltest::reset_state(); }
};

struct CopyRow {
    const char *label;
    std::string statement;
    std::string code;    // the statement block, compacted
    std::string codes;   // the messages
    uint32_t flags = 0;
};

void PrintTo(const CopyRow &row, std::ostream *os) { *os << row.label; }

const std::vector<CopyRow> &copy_rows()
{
    static const std::vector<CopyRow> rows = {
        {"program_without_handler", "COPY TABLE t () INTO PROGRAM", copy_block("copy table t()into program", kNoHandler),
         "E_EQ0091"},
        {"program_with_handler", "COPY TABLE t () INTO PROGRAM WITH copyhandler = h",
         copy_block("copy table t()into program with copyhandler=h", kHandlerH), ""},
        {"handler_words_any_case", "COPY TABLE t () FROM Program WITH CopyHandler = \"h\", rollback = disabled",
         copy_block("copy table t()from program with CopyHandler=\\\"h\\\", rollback=disabled", kHandlerH), ""},
        {"handler_after_other_options", "COPY TABLE t (a = c0tab) FROM PROGRAM WITH rollback = disabled, copyhandler = h",
         copy_block("copy table t(a=c0tab)from program with rollback=disabled, copyhandler=h", kHandlerH), ""},
        {"handler_zero", "COPY TABLE t () INTO PROGRAM WITH copyhandler = 0",
         copy_block("copy table t()into program with copyhandler=0", kNoHandler), ""},
        // The mark of the copyhandler option ends with the option: the next
        // option's value is not the handler.
        {"handler_option_without_value", "COPY TABLE t () INTO PROGRAM WITH copyhandler, log = h",
         copy_block("copy table t()into program with copyhandler, log=h", kNoHandler), "E_EQ0091"},
        {"file_copy_sets_no_handler", "COPY TABLE t () INTO 'x' WITH copyhandler = h",
         copy_block("copy table t()into 'x' with copyhandler=h"), ""},
        {"formats", "COPY TABLE o.t (a = c0tab, b = char(0)nl WITH NULL ('-'), c = varchar(10, 2)',', "
                    "d = 'd1', e = c0 WITH NULL, f = char(5)NULL) FROM 'in.dat' WITH on_error = continue",
         copy_block("copy table o.t(a=c0tab, b=char(0)nl with null('-'), c=varchar(10, 2)',', d='d1', e=c0 with null,"
                    " f=char(5)null)from 'in.dat' with on_error=continue"),
         ""},
        {"character_variable_file", "COPY TABLE t (a = c0nl) INTO :fname",
         copy_block("copy table t(a=c0nl)into ", "ZRputdomio((short*)0,1,32,0,fname);"), ""},
        {"integer_variable_file", "COPY TABLE t () INTO :n",
         copy_block("copy table t()into ", "ZRputdomio((short*)0,1,30,4,&n);"), "E_EQ0067"},
        {"other_word_is_a_file", "COPY TABLE t () INTO prog", copy_block("copy table t()into 'prog'"), "E_EQ006A"},
        {"entry_flag", "COPY TABLE t () INTO 'x'", copy_block("copy table t()into 'x'"), "E_EQ050A E_EQ0505",
         EQ_FIPSWARN},
        {"not_flagged_open", "COPY TABLE t () INTO 'x'", copy_block("copy table t()into 'x'"), "", EQ_COREWARN},
    };
    return rows;
}

class CopyRows : public ParserCopy, public ::testing::WithParamInterface<CopyRow> {};

// Each row: the statement block written and the messages, with the options.
TEST_P(CopyRows, WriteTheirBlock)
{
    const CopyRow &row = GetParam();
    esqltest::expect_code_within(kDeclarations, row.statement, row.code, row.codes, row.flags);
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyRows, ::testing::ValuesIn(copy_rows()),
                         esqltest::row_label<CopyRow>);

// A copy's handler and its program mark end with the statement, also when
// a syntax error breaks the statement off: the statements after it set no
// handler.
TEST_F(ParserCopy, CopyStateEndsWithTheStatement)
{
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL COPY TABLE t () INTO PROGRAM WITH copyhandler = h;\n"
                                                     "EXEC SQL COPY TABLE t () INTO PROGRAM;\n"
                                                     "EXEC SQL DROP TABLE a;\n"
                                                     "EXEC SQL COPY TABLE t () INTO PROGRAM WITH copyhandler = = h;\n"
                                                     "EXEC SQL DROP TABLE b;\n");
    const std::vector<std::string> blocks = {
        copy_block("copy table t()into program with copyhandler=h", kHandlerH),
        copy_block("copy table t()into program", kNoHandler),
        copy_block("drop table a"),
        copy_block("copy table t()into program with copyhandler=...SYNTAX ERROR"),
        copy_block("drop table b"),
    };
    const std::string code = compact(parsed.code);
    std::size_t at = 0;
    for (const std::string &block : blocks) {
        at = code.find(compact(block), at);
        ASSERT_NE(at, std::string::npos) << block << "\n" << parsed.code;
    }
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0091 E_EQ0244") << parsed.out;
}

}  // namespace
