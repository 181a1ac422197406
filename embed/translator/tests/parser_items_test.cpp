// The item statements SET_SQL, INQUIRE_SQL, GET DATA and PUT DATA through
// the grammar: each item's word, value or target and indicator reaching
// the item calls, the one large-object call with its arguments in table
// order and the flag word first, SQLSTATE before a session switch, the
// blank-pad and end-of-string modes around the calls, the refused items,
// and the standards flags.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parser_support.h"

namespace {

using namespace esqltest;

// t[64] receives text as 32,63 and is sent as 32,0, while the large-object calls take seg with its
// full size, 32,100. myfunc is declared outside the section because a handler is given by its
// plain name and not as a host variable. rec and f are there to be refused.
const std::string kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int s; int n; short si; char t[64]; char seg[100]; int dend; int len; float f;\n"
    "struct { int a; } rec;\n"
    "EXEC SQL END DECLARE SECTION;\n"
    "int myfunc();\n";

class ParserItems : public ParserFixture {};

// SET_SQL with 27 items, one more than a statement takes.
std::string too_many_settings()
{
    std::string items;
    // The values run from 0 to 26 and are all different, so the output shows which items were kept
    // and in what order.
    for (int i = 0; i < 27; ++i)
        items += std::string(i > 0 ? ",\n" : "") + "printqry = " + std::to_string(i);
    return "SET_SQL (" + items + ")";
}

// The calls of the first 26 of those items.
std::string the_settings_taken()
{
    std::string calls;
    // Stops at 25: the item printqry = 26 is the one left out, and the set_limit row expects a
    // single E_EQ0316 for it.
    for (int i = 0; i < 26; ++i)
        calls += "ZRLQssSetSqlio(47,(short*)0,1,30,4,(char*)ZRLQint(" + std::to_string(i) + "));";
    return calls;
}

// The columns are the test name, the statement without EXEC SQL, the calls up to the closing
// brace, the message codes and optional flags. The set_limit row takes its text from the two
// functions above, which have to agree on the limit.
const std::vector<BlockRow> &item_rows()
{
    // The flag word of the data calls is a sum: a segment counts 1, and a usable maxlength, or a
    // segmentlength for PUT DATA, adds 2. So a segment with maxlength = 50 gives 3, and dataend
    // alone gives 0. Arguments that were not named are filled with 0 or a null pointer, which
    // keeps the argument count the same.
    static const std::vector<BlockRow> rows = {
        {"set_handler", "SET_SQL (errorhandler = myfunc)", "ZRLQshSetHandler(1,myfunc);}", ""},
        {"set_handler_removed", "SET_SQL (dbeventhandler = 0)", "ZRLQshSetHandler(4,(int(*)())0);}", ""},
        {"set_session", "SET_SQL (session = :s)", "ZRLQssSetSqlio(11,(short*)0,1,30,4,&s);}", ""},
        {"set_session_keyword_case", "SET_TAMRIS (SESSION = 2)",
         "ZRLQssSetSqlio(11,(short*)0,1,30,4,(char*)ZRLQint(2));}", ""},
        {"set_values",
         "SET_SQL (printqry = -1, errortype = 'dbmserror', rowcount = :n:si, prefetchrows = +3, "
         "messagehandler = myfunc, tracefile = :t)",
         "ZRLQssSetSqlio(47,(short*)0,1,30,4,(char*)ZRLQint(-1));"
         "ZRLQssSetSqlio(3,(short*)0,1,32,0,\"dbmserror\");ZRLQssSetSqlio(8,&si,1,30,4,&n);"
         "ZRLQssSetSqlio(6,(short*)0,1,30,4,(char*)ZRLQint(3));ZRLQshSetHandler(5,myfunc);"
         "ZRLQssSetSqlio(49,(short*)0,1,32,0,t);}",
         ""},
        {"set_quoted_string", "SET_SQL (qryfile = 'a\"b')", "ZRLQssSetSqlio(48,(short*)0,1,32,0,\"a\\\"b\");}", ""},
        {"set_unknown_word", "SET_SQL (errorhandlr = myfunc, printqry = 1)",
         "ZRLQssSetSqlio(47,(short*)0,1,30,4,(char*)ZRLQint(1));}", "E_EQ0081"},
        {"set_name_for_integer", "SET_SQL (rowcount = myfunc)", "}", "E_EQ0083"},
        {"set_limit", too_many_settings(), the_settings_taken() + "}", "E_EQ0316"},
        {"set_entry", "SET_SQL (printqry = 1)", "ZRLQssSetSqlio(47,(short*)0,1,30,4,(char*)ZRLQint(1));}",
         "E_EQ0505", EQ_FIPSWARN},
        {"inquire_in_order", "INQUIRE_SQL (:n = ROWCOUNT, :t = errortext)",
         "ZRLQisInqSqlio((short*)0,1,30,4,&n,8);ZRLQisInqSqlio((short*)0,1,32,63,t,63);}", ""},
        {"inquire_indicator", "INQUIRE_TAMRIS (:t:si = messagetext, :s indicator :si = session)",
         "ZRLQisInqSqlio(&si,1,32,63,t,69);ZRLQisInqSqlio(&si,1,30,4,&s,11);}", ""},
        {"inquire_integer_for_text", "INQUIRE_SQL (:n = errortext)", "}", "E_EQ0083"},
        {"inquire_unknown_word", "INQUIRE_SQL (:n = rowcounts)", "}", "E_EQ0081"},
        {"inquire_bad_indicator", "INQUIRE_SQL (:n:f = rowcount)", "ZRLQisInqSqlio(&f,1,30,4,&n,8);}", "E_EQ0073"},
        {"inquire_blank_pad", "INQUIRE_SQL (:t = errortext)",
         "ZRsqMods(5);ZRLQisInqSqlio((short*)0,1,32,63,t,63);ZRsqMods(6);}", "", EQ_BLANK_PAD},
        {"inquire_structure_entry", "INQUIRE_SQL (:rec = rowcount)", "}", "E_EQ0505 E_EQ050D E_EQ0083", EQ_FIPSWARN},
        {"get_data", "GET DATA (:seg = segment, :dend = dataend)",
         "ZRLQlgd_LoGetData(1,32,100,seg,0,(int*)0,&dend);}", ""},
        {"get_data_table_order", "GET DATA (:dend = dataend, :len = segmentlength, :seg = segment) WITH MaxLength = 50",
         "ZRLQlgd_LoGetData(3,32,100,seg,50,&len,&dend);}", ""},
        {"get_data_length_variable", "GET DATA (:seg = segment) WITH maxlength = :n",
         "ZRLQlgd_LoGetData(3,32,100,seg,n,(int*)0,(int*)0);}", ""},
        {"get_data_wrong_with_word", "GET DATA (:seg = segment) WITH maxlen = 50",
         "ZRLQlgd_LoGetData(3,32,100,seg,50,(int*)0,(int*)0);}", "E_EQ006A"},
        {"get_data_float_length", "GET DATA (:seg = segment) WITH maxlength = :f",
         "ZRLQlgd_LoGetData(1,32,100,seg,0,(int*)0,(int*)0);}", "E_EQ0061"},
        {"get_data_float_constant", "GET DATA (:seg = segment) WITH maxlength = 1.5",
         "ZRLQlgd_LoGetData(1,32,100,seg,0,(int*)0,(int*)0);}", "E_EQ0061"},
        {"get_data_blank_pad", "GET DATA (:seg = segment)",
         "ZRsqMods(5);ZRLQlgd_LoGetData(1,32,100,seg,0,(int*)0,(int*)0);ZRsqMods(6);}", "", EQ_BLANK_PAD},
        {"get_data_entry", "GET DATA (:dend = dataend)", "ZRLQlgd_LoGetData(0,0,0,(char*)0,0,(int*)0,&dend);}",
         "E_EQ0505", EQ_FIPSWARN},
        {"put_data", "PUT DATA (segment = :seg, segmentlength = :len, dataend = 1)",
         "ZRLQlpd_LoPutData(3,32,100,seg,len,1);}", ""},
        {"put_data_string", "PUT DATA (dataend = :dend, segment = 'abc')", "ZRLQlpd_LoPutData(1,32,3,\"abc\",0,dend);}",
         ""},
        {"put_data_no_maxlength", "PUT DATA (maxlength = 5, dataend = 1)", "ZRLQlpd_LoPutData(0,0,0,(char*)0,0,1);}",
         "E_EQ0081"},
        {"put_data_check_eos", "PUT DATA (segment = :seg)",
         "ZRsqMods(7);ZRLQlpd_LoPutData(1,32,100,seg,0,0);ZRsqMods(8);}", "", EQ_CHECK_EOS},
        {"set_connection", "SET CONNECTION 'c1'", "ZRLQssSetSqlio(13,(short*)0,1,32,0,\"c1\");}", ""},
        {"set_connection_variable", "SET CONNECTION :t", "ZRLQssSetSqlio(13,(short*)0,1,32,0,t);}", ""},
        {"set_connection_integer", "SET CONNECTION :n", "}", "E_EQ0083"},
        {"set_connection_entry", "SET CONNECTION 'c1'", "ZRLQssSetSqlio(13,(short*)0,1,32,0,\"c1\");}", "E_EQ0505",
         EQ_FIPSWARN},
    };
    // A refused item is left out altogether, so a statement whose one item is refused leaves just
    // the closing brace. Milder faults are reported and still written: a float indicator, or the
    // misspelt WITH word maxlen. A float maxlength is dropped, which takes the flag word back from
    // 3 to 1.
    return rows;
}

class ItemStatementRows : public ParserItems, public ::testing::WithParamInterface<BlockRow> {};

// The declarations go in front of each row's statement, so the rows can use the variables without
// declaring them.
TEST_P(ItemStatementRows, WriteTheirItemCalls) { esqltest::expect_block_row(kDeclarations, GetParam()); }

// Creates one test per row; row_label supplies the names, which must differ from each other.
INSTANTIATE_TEST_SUITE_P(Rows, ItemStatementRows, ::testing::ValuesIn(item_rows()), esqltest::row_label<BlockRow>);

// With SQLSTATE declared, a session switch and SET CONNECTION hand it to
// the run time first; other settings do not.
TEST_F(ParserItems, SessionSwitchesInitialiseSqlstate)
{
    // The SQLSTATE variable alone triggers the extra call. Three statements are compared: a
    // setting without a session, a list with the session in second place, and SET CONNECTION.
    const Parsed parsed = parse_text("EXEC SQL BEGIN DECLARE SECTION;\nchar SQLSTATE[6]; int s;\n"
                                     "EXEC SQL END DECLARE SECTION;\n"
                                     "EXEC SQL SET_SQL (printqry = 1);\n"
                                     "EXEC SQL SET_SQL (printqry = 1, session = :s);\n"
                                     "EXEC SQL SET CONNECTION 'c1';\n");
    const std::string code = compact(parsed.code);
    // The item call directly after the brace shows that nothing was put in front of it.
    EXPECT_NE(code.find("/*set_sql*/{ZRLQssSetSqlio(47,"), std::string::npos) << parsed.code;
    // The session comes second in the list, yet ZRsqGdInit stands ahead of the printqry call as
    // well. The whole list must therefore be known before the first call is written.
    EXPECT_NE(code.find("/*set_sql*/{ZRsqGdInit(32,SQLSTATE);ZRLQssSetSqlio(47,(short*)0,1,30,4,(char*)ZRLQint(1));"
                        "ZRLQssSetSqlio(11,(short*)0,1,30,4,&s);}"),
              std::string::npos)
        << parsed.code;
    EXPECT_NE(code.find("/*setconnection*/{ZRsqGdInit(32,SQLSTATE);ZRLQssSetSqlio(13,"), std::string::npos)
        << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "");
}

// GET DATA and PUT DATA end with the WHENEVER tests; the other item
// statements do not.
TEST_F(ParserItems, OnlyTheDataStatementsEndWithTheTests)
{
    // SQLCA is included and the condition set before the five statements, so each of them could
    // have had a test; STOP makes those tests easy to count.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\n" + kDeclarations +
                                     "EXEC SQL WHENEVER SQLERROR STOP;\n"
                                     "EXEC SQL GET DATA (:seg = segment);\n"
                                     "EXEC SQL PUT DATA (segment = :seg);\n"
                                     "EXEC SQL SET_SQL (printqry = 1);\n"
                                     "EXEC SQL INQUIRE_SQL (:n = rowcount);\n"
                                     "EXEC SQL SET CONNECTION 'c1';\n");
    const std::string code = compact(parsed.code);
    // Two of the five statements have the test. The next two checks tie them to GET DATA and PUT
    // DATA, where the test follows the call inside the same block.
    EXPECT_EQ(esqltest::count_of(code, "ZRsqStop(&sqlca);"), 2) << parsed.code;
    EXPECT_NE(code.find("(int*)0,(int*)0);if(sqlca.sqlcode<0)ZRsqStop(&sqlca);}"), std::string::npos) << parsed.code;
    EXPECT_NE(code.find("ZRLQlpd_LoPutData(1,32,100,seg,0,0);if(sqlca.sqlcode<0)ZRsqStop(&sqlca);}"),
              std::string::npos)
        << parsed.code;
}

// A syntax error inside the list leaves no items behind for the next
// statement.
TEST_F(ParserItems, ABrokenStatementLeavesNoItems)
{
    // The first item is valid and the second fails at the doubled equals sign, so there is one
    // collected item that could leak into the next statement.
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL SET_SQL (printqry = 1, rowcount = = 2);\n"
                                                     "EXEC SQL INQUIRE_SQL (:n = rowcount);\n");
    // Even the valid printqry = 1 is not written, because the calls wait until the list has been
    // read to its end.
    EXPECT_EQ(esqltest::count_of(parsed.code, "ZRLQssSetSqlio"), 0) << parsed.code;
    // The comparison is exact, so a leftover setting in the INQUIRE_SQL block would fail it.
    EXPECT_EQ(last_block(parsed), "ZRLQisInqSqlio((short*)0,1,30,4,&n,8);}") << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244");
}

}  // namespace
