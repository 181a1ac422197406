// The forms statements that are not blocks: each statement's calls and
// messages, the INQUIRE_FRS and SET_FRS vocabulary (objects, constants,
// arguments, key codes, special values, the obsolete form), the WITH
// clauses of MESSAGE and PROMPT, and the placeholders that keep a wrong
// statement's calls in shape.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parser_support.h"

namespace {

using namespace esqltest;

// The size in a call depends on direction: ans[20] is 32,19 when it receives a value, which leaves
// room for the terminating null, and 32,0 when it is sent. frm and sqlda are pointers, and frm is
// also used without a colon as a plain form name. No sqlca is declared, since forms statements
// write no tests.
const std::string kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\n"
    "int x; int len; short ind; char ans[20]; float f; int *frm; struct sqlda_ *sqlda;\n"
    "EXEC SQL END DECLARE SECTION;\n";

class ParserForms : public ParserFixture {};

// The selection of the frs object and its end.
std::string frs_block(const std::string &items)
{
    // The first closing brace ends the if on ZRiqset and the last one ends the statement's block,
    // so a row built with this must not add a brace of its own.
    return "if(ZRiqset(0,0,(char*)0,(char*)0,(char*)0)!=0){" + items + "}/*ZRiqset*/}";
}

std::string field_block(const std::string &items)
{
    // Differs from frs_block in the object number, 2, and in naming the form, so a statement used
    // with it has to say FIELD frm.
    return "if(ZRiqset(2,0,\"frm\",(char*)0,(char*)0)!=0){" + items + "}/*ZRiqset*/}";
}

// The WITH calls form a bracket of their own that is finished before the MESSAGE or PROMPT call is
// written; the options stand between this and kWithClose.
const std::string kWithOpen = "ZRFRgpcontrol(1,0);";
const std::string kWithClose = "ZRFRgpcontrol(2,0);";
// STYLE = POPUP becomes item 6 with the value 301. MENULINE uses the same item with 302, as the
// message_menuline row shows.
const std::string kPopup = "ZRFRgpsetio(6,(short*)0,1,30,4,(char*)ZRLQint(301));";

// Each row holds a test name, the statement without EXEC FRS, the calls expected after the block's
// opening brace and up to its closing one, the message codes, and optionally the parser flags. The
// table is a static local, built at the first call and kept until the program ends, so the
// reference returned stays valid for the generator that reads it.
const std::vector<BlockRow> &forms_rows()
{
    // Numbered keys count from a base: frskey1 is 4000, so frskey3 is 4002; pf5 is 6004, menu7 is
    // 3006, and controlZ, the 26th letter, is 5025. The rows also mark the limits: frskey41, pf41,
    // menu0 and menu26 are each refused with E_EQ0157. The special values are written as integers,
    // off as 0, ON as 1 and bell as 2.
    static const std::vector<BlockRow> rows = {
        // Single calls.
        {"forms", "FORMS", "ZRforms(0);}", ""},
        {"endforms", "ENDFORMS", "ZRendforms();}", ""},
        {"addform", "ADDFORM :frm", "ZRaddform(frm);}", ""},
        {"addform_string", "ADDFORM 'emp'", "ZRaddform(\"emp\");}", "E_EQ0061"},
        {"forminit", "FORMINIT emp, :ans", "ZRforminit(\"emp\");ZRforminit(ans);}", ""},
        {"clear_screen", "CLEAR SCREEN", "ZRclrscr();}", ""},
        {"clear_all", "CLEAR FIELD ALL", "ZRclrflds();}", ""},
        {"clear_fields", "CLEAR FIELD a, b", "ZRfldclear(\"a\");ZRfldclear(\"b\");}", ""},
        {"sleep", "SLEEP 3", "ZRsleep(3);}", ""},
        {"sleep_float", "SLEEP :f", "ZRsleep(0);}", "E_EQ0061"},
        {"printscreen", "PRINTSCREEN", "ZRprnscr((char*)0);}", ""},
        {"printscreen_file", "PRINTSCREEN (file = 'out')", "ZRprnscr(\"out\");}", ""},
        {"printscreen_word", "PRINTSCREEN (name = 'out')", "ZRprnscr(\"out\");}", "E_EQ0069"},
        {"help_frs", "HELP_FRS (subject = 'a', file = 'b.hlp')", "ZRfrshelp(0,\"a\",\"b.hlp\");}", ""},
        {"help_frs_order", "HELP_FRS (file = 'a', subject = 'b')", "ZRfrshelp(0,\"a\",\"b\");}",
         "E_EQ0069 E_EQ0069"},
        {"helpfile", "HELPFILE 'a' 'b.hlp'", "ZRhelpfile(\"a\",\"b.hlp\");}", ""},
        {"describe_form", "DESCRIBE FORM frm 'query' INTO sqlda",
         "ZRFRsqDescribe(0,1,\"frm\",(char*)0,\"q\",sqlda);}", ""},
        {"describe_form_default", "DESCRIBE FORM frm INTO sqlda",
         "ZRFRsqDescribe(0,1,\"frm\",(char*)0,\"a\",sqlda);}", ""},
        {"describe_form_word", "DESCRIBE FORM frm change INTO sqlda",
         "ZRFRsqDescribe(0,1,\"frm\",(char*)0,\"a\",sqlda);}", "E_EQ0069"},
        {"describe_table", "DESCRIBE TABLE frm tbl UPDATE INTO sqlda",
         "ZRFRsqDescribe(0,0,\"frm\",\"tbl\",\"u\",sqlda);}", ""},
        {"zrmessage", "ZRMESSAGE ('hello', 3, :ans)",
         esqltest::padded_call("QAmessage", "\"hello\",3,ans", 13) + "}", ""},
        {"zrprompt", "ZRPROMPT ('name', :ans)", esqltest::padded_call("QAprompt", "\"name\",ans", 13) + "}", ""},

        // GETFORM and PUTFORM.
        {"getform_blank_pad", "GETFORM frm (:x = f)",
         "if(ZRfsetio(\"frm\")!=0){ZRsqMods(5);ZRgetfldio((short*)0,1,30,4,&x,\"f\");ZRsqMods(6);}/*ZRfsetio*/}", "",
         EQ_BLANK_PAD},
        {"getform_indicator", "GETFORM frm (:ans:ind = f, :x = g)",
         "if(ZRfsetio(\"frm\")!=0){ZRgetfldio(&ind,1,32,19,ans,\"f\");ZRgetfldio((short*)0,1,30,4,&x,\"g\");}"
         "/*ZRfsetio*/}",
         ""},
        {"putform_no_display", "PUTFORM (f = :x)",
         "if(ZRfsetio((char*)0)!=0){ZRputfldio(\"f\",(short*)0,1,30,4,&x);}/*ZRfsetio*/}", "E_EQ0056"},
        {"putform_constants", "PUTFORM frm (f = 5, g = 'a', h = NULL)",
         "if(ZRfsetio(\"frm\")!=0){ZRputfldio(\"f\",(short*)0,1,30,4,(char*)ZRLQint(5));"
         "ZRputfldio(\"g\",(short*)0,1,32,0,\"a\");ZRputfldio(\"h\",(short*)0,0,-50,1,0);}/*ZRfsetio*/}",
         ""},
        {"putform_is", "PUTFORM frm (f IS :x)",
         "if(ZRfsetio(\"frm\")!=0){ZRputfldio(\"f\",(short*)0,1,30,4,&x);}/*ZRfsetio*/}", "E_EQ0071"},
        {"putform_using", "PUTFORM frm USING DESCRIPTOR sqlda",
         "if(ZRfsetio(\"frm\")!=0){ZRFRsqExecute(0,1,1,sqlda);}/*ZRfsetio*/}", ""},
        {"getform_using", "GETFORM frm USING sqlda", "if(ZRfsetio(\"frm\")!=0){ZRFRsqExecute(0,1,0,sqlda);}/*ZRfsetio*/}",
         ""},
        {"putform_empty", "PUTFORM frm ()", "if(ZRfsetio(\"frm\")!=0){}/*ZRfsetio*/}", "E_EQ0054"},
        {"putoper", "PUTFORM frm (PUTOPER(f) = :x)",
         "if(ZRfsetio(\"frm\")!=0){ZRputoper(1);ZRputfldio(\"f\",(short*)0,1,30,4,&x);}/*ZRfsetio*/}", ""},
        {"putoper_character", "PUTFORM frm (PUTOPER(f) = :ans)",
         "if(ZRfsetio(\"frm\")!=0){ZRputoper(1);ZRputfldio(\"f\",(short*)0,1,32,0,ans);}/*ZRfsetio*/}", "E_EQ0053"},
        {"getoper", "GETFORM frm (:x = GETOPER(f))",
         "if(ZRfsetio(\"frm\")!=0){ZRgetoper(1);ZRgetfldio((short*)0,1,30,4,&x,\"f\");}/*ZRfsetio*/}", ""},
        {"getoper_in_putform", "PUTFORM frm (GETOPER(f) = :x)",
         "if(ZRfsetio(\"frm\")!=0){ZRputfldio(\"f\",(short*)0,1,30,4,&x);}/*ZRfsetio*/}", "E_EQ0052"},
        {"putform_check_eos", "PUTFORM frm (f = :ans)",
         "if(ZRfsetio(\"frm\")!=0){ZRsqMods(7);ZRputfldio(\"f\",(short*)0,1,32,-20,ans);ZRsqMods(8);}/*ZRfsetio*/}", "",
         EQ_CHECK_EOS},

        // MESSAGE and PROMPT with their WITH clauses.
        {"message", "MESSAGE 'x'", "ZRmessage(\"x\");}", ""},
        {"message_popup", "MESSAGE 'x' WITH STYLE = POPUP (STARTROW = 5)",
         kWithOpen + kPopup + "ZRFRgpsetio(1,(short*)0,1,30,4,(char*)ZRLQint(5));" + kWithClose +
             "ZRmessage(\"x\");}",
         ""},
        {"message_variable", "MESSAGE :ans WITH STYLE = POPUP (STARTROW = :x, COLUMNS = 0)",
         kWithOpen + kPopup + "ZRFRgpsetio(1,(short*)0,1,30,4,&x);" + kWithClose + "ZRmessage(ans);}", ""},
        {"message_fullscreen", "MESSAGE 'x' WITH STYLE = FULLSCREEN", "ZRmessage(\"x\");}", "E_EQ0452"},
        {"message_border", "MESSAGE 'x' WITH STYLE = POPUP (BORDER = SINGLE)", "ZRmessage(\"x\");}", "E_EQ0452"},
        {"message_twice", "MESSAGE 'x' WITH STYLE = POPUP (STARTROW = 5, STARTROW = 7)",
         kWithOpen + kPopup + "ZRFRgpsetio(1,(short*)0,1,30,4,(char*)ZRLQint(7));" + kWithClose +
             "ZRmessage(\"x\");}",
         "E_EQ0454"},
        {"message_floating", "MESSAGE 'x' WITH STYLE = POPUP (STARTROW = FLOATING, ROWS = NARROW)",
         "ZRmessage(\"x\");}", "E_EQ0456"},
        {"message_menuline", "MESSAGE 'x' WITH STYLE = MENULINE",
         kWithOpen + "ZRFRgpsetio(6,(short*)0,1,30,4,(char*)ZRLQint(302));" + kWithClose + "ZRmessage(\"x\");}", ""},
        {"message_unknown_word", "MESSAGE 'x' WITH SHAPE = POPUP", "ZRmessage(\"x\");}", "E_EQ0451"},
        {"prompt_popup", "PROMPT ('Name', :ans) WITH STYLE = POPUP",
         kWithOpen + kPopup + kWithClose + "ZRprmptio(0,\"Name\",(short*)0,1,32,19,ans);}", ""},
        {"prompt_noecho", "PROMPT NOECHO ('Pass', :ans:ind)", "ZRprmptio(1,\"Pass\",&ind,1,32,19,ans);}", ""},
        {"prompt_word", "PROMPT quiet ('Pass', :ans)", "ZRprmptio(1,\"Pass\",(short*)0,1,32,19,ans);}", "E_EQ0069"},
        {"prompt_integer", "PROMPT ('n', :x)", "ZRprmptio(0,\"n\",(short*)0,1,30,4,&x);}", "E_EQ0067"},
        {"prompt_rows_float", "PROMPT ('Name', :ans) WITH STYLE = POPUP (ROWS = 2.5)",
         "ZRprmptio(0,\"Name\",(short*)0,1,32,19,ans);}", "E_EQ0453"},
        {"prompt_blank_pad", "PROMPT ('Name', :ans)", "ZRsqMods(5);ZRprmptio(0,\"Name\",(short*)0,1,32,19,ans);ZRsqMods(6);}",
         "", EQ_BLANK_PAD},

        // INQUIRE_FRS and SET_FRS.
        {"inquire_errorno", "INQUIRE_FRS FRS (:x = errorno)", frs_block("ZRiqfsio((short*)0,1,30,4,&x,1,(char*)0,0);"),
         ""},
        {"inquire_length", "INQUIRE_FRS FIELD frm (:len = length(f))",
         field_block("ZRiqfsio((short*)0,1,30,4,&len,24,\"f\",0);"), ""},
        {"inquire_blank_pad", "INQUIRE_FRS FRS (:ans = terminal)",
         frs_block("ZRsqMods(5);ZRiqfsio((short*)0,1,32,19,ans,0,(char*)0,0);ZRsqMods(6);"), "", EQ_BLANK_PAD},
        {"inquire_wrong_type", "INQUIRE_FRS FRS (:ans = errorno)",
         frs_block("ZRiqfsio((short*)0,1,32,19,ans,-1,(char*)0,0);"), "E_EQ0061"},
        {"inquire_form_rowno", "INQUIRE_FRS FORM (:x = rowno)",
         "if(ZRiqset(1,0,(char*)0,(char*)0,(char*)0)!=0){ZRiqfsio((short*)0,1,30,4,&x,-1,(char*)0,0);}/*ZRiqset*/}",
         "E_EQ0159"},
        {"inquire_row", "INQUIRE_FRS ROW frm tbl 3 (:x = change(col))",
         "if(ZRiqset(5,3,\"frm\",\"tbl\",(char*)0)!=0){ZRiqfsio((short*)0,1,30,4,&x,20,\"col\",0);}/*ZRiqset*/}", ""},
        {"inquire_unknown_object", "INQUIRE_FRS THING (:x = name)", "}", "E_EQ0151"},
        {"inquire_name_count", "INQUIRE_FRS COLUMN frm (:x = name)", "}", "E_EQ0158"},
        {"inquire_obsolete", "INQUIRE_FRS FIELD frm fld (:x = name)",
         "if(ZRinqset(\"field\",\"frm\",\"fld\",(char*)0)!=0){}/*ZRinqset*/}", "E_EQ0077"},
        {"set_map", "SET_FRS FRS (map(frskey3) = pf5)",
         frs_block("ZRstfsio(8,(char*)0,4002,(short*)0,1,30,4,(char*)ZRLQint(6004));"), ""},
        {"set_map_control", "SET_FRS FRS (map(menu) = controlZ, map(nextfield) = uparrow)",
         frs_block("ZRstfsio(8,(char*)0,2016,(short*)0,1,30,4,(char*)ZRLQint(5025));"
                   "ZRstfsio(8,(char*)0,2000,(short*)0,1,30,4,(char*)ZRLQint(7000));"),
         ""},
        {"set_map_bad_keys", "SET_FRS FRS (map(frskey41) = pf5, map(frskey1) = pf41, map(frskey2) = hyperkey)",
         frs_block("ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"pf5\");"
                   "ZRstfsio(8,(char*)0,4000,(short*)0,1,30,4,(char*)ZRLQint(0));"
                   "ZRstfsio(8,(char*)0,4001,(short*)0,1,30,4,(char*)ZRLQint(0));"),
         "E_EQ0157 E_EQ0157 E_EQ0160"},
        {"set_label", "SET_FRS FRS (label(menu7) = 'Go')", frs_block("ZRstfsio(9,(char*)0,3006,(short*)0,1,32,0,\"Go\");"),
         ""},
        {"set_label_bad_menus", "SET_FRS FRS (label(menu0) = 'a', label(menu26) = 'b', label(menuX) = 'c')",
         frs_block("ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"a\");ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"b\");"
                   "ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"c\");"),
         "E_EQ0157 E_EQ0157 E_EQ0157"},
        {"set_validate", "SET_FRS FRS (validate(frskey2) = 1, validate(menuitem) = 0)",
         frs_block("ZRstfsio(13,(char*)0,4001,(short*)0,1,30,4,(char*)ZRLQint(1));"
                   "ZRstfsio(6,\"menuitem\",0,(short*)0,1,30,4,(char*)ZRLQint(0));"),
         ""},
        {"set_special_values", "SET_FRS FRS (timeout = off, activate(keys) = ON, menumap = bell)",
         frs_block("ZRstfsio(50,(char*)0,0,(short*)0,1,30,4,(char*)ZRLQint(0));"
                   "ZRstfsio(41,\"keys\",0,(short*)0,1,30,4,(char*)ZRLQint(1));"
                   "ZRstfsio(7,(char*)0,0,(short*)0,1,30,4,(char*)ZRLQint(2));"),
         ""},
        {"set_float", "SET_FRS FRS (timeout = 2.5)", frs_block("ZRstfsio(50,(char*)0,0,(short*)0,1,30,4,(char*)ZRLQint(0));"),
         "E_EQ0059"},
        {"set_not_settable", "SET_FRS FIELD frm (name = 'a')",
         field_block("ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"a\");"), "E_EQ0156"},
        {"set_mode", "SET_FRS FIELD frm (mode(f) = 'edit', mode(g) = UPDATE)",
         field_block("ZRstfsio(21,\"f\",0,(short*)0,1,32,0,\"f\");ZRstfsio(21,\"g\",0,(short*)0,1,32,0,\"u\");"),
         "E_EQ0069"},
        {"set_variable", "SET_FRS FIELD frm (reverse(f) = :x:ind)", field_block("ZRstfsio(15,\"f\",0,&ind,1,30,4,&x);"),
         ""},
        {"set_check_eos", "SET_FRS FRS (timeout = 5)",
         "ZRsqMods(7);" + frs_block("ZRstfsio(50,(char*)0,0,(short*)0,1,30,4,(char*)ZRLQint(5));ZRsqMods(8);"), "",
         EQ_CHECK_EOS},
        {"set_argument_missing", "SET_FRS FRS (label = 'a', timeout(x) = 1)",
         frs_block("ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"a\");ZRstfsio(-1,(char*)0,0,(short*)0,1,32,0,\"1\");"),
         "E_EQ0153 E_EQ0154"},
    };
    // The refused rows follow a few patterns. A frs constant that cannot be used is written as -1,
    // with the value or target still passed. A value of the wrong kind becomes 0, as for timeout =
    // 2.5. An unknown object, or too few names, leaves an empty block. A refused WITH clause is
    // dropped whole and the message or prompt is written without it, whereas an option given twice
    // is reported and the later value counts, so STARTROW = 5, STARTROW = 7 writes 7.
    return rows;
}

// Joins the fixture of the other forms tests with the parameter interface, so that TEST_P gets the
// same set-up and tear-down as the TEST_F cases and reads its row through GetParam().
class FormsStatementRows : public ParserForms, public ::testing::WithParamInterface<BlockRow> {};

// One test runs per row, so a failure names the row and does not hide the others.
TEST_P(FormsStatementRows, WriteTheirCalls)
{
    const BlockRow &row = GetParam();
    // The declarations come first, so the statement under test is the last one in the source and
    // last_block() returns its calls. The flags apply to the whole parse, declarations included.
    const Parsed parsed = parse_text(kDeclarations + "EXEC FRS " + row.statement + ";\n", row.flags);
    // The whole block is compared, not searched, so an extra call or a missing brace fails the
    // row.
    EXPECT_EQ(last_block(parsed), row.calls) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
    // This holds for the rows with message codes too: a refused word, type or count is reported,
    // but the parse itself must still end with 0.
    EXPECT_EQ(parsed.result == 0, true);
}

// Without this line the rows would not run at all. The last argument supplies the name of each
// test, and GoogleTest needs those names to be distinct and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FormsStatementRows, ::testing::ValuesIn(forms_rows()), esqltest::row_label<BlockRow>);

// A forms statement needs EXEC FRS; with EXEC SQL it is reported and still
// written.
TEST_F(ParserForms, AFormsStatementAfterExecSqlIsReported)
{
    // CLEAR SCREEN suits this test because it writes one call without arguments, the same call as
    // in the clear_screen row after EXEC FRS.
    const Parsed parsed = parse_text(kDeclarations + "EXEC SQL CLEAR SCREEN;\n");
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0127");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "FRS")) << parsed.out;
    EXPECT_EQ(last_block(parsed), "ZRclrscr();}");
}

// GETOPER as a statement, SET_FRS's obsolete list and a keyword in an
// item are syntax errors that the recovery ends at the terminator, closing
// the blocks the statements opened; the next statement translates, and
// forms statements end without WHENEVER tests.
TEST_F(ParserForms, BrokenStatementsRecoverAndFormsStatementsHaveNoTests)
{
    // WHENEVER SQLERROR STOP is set so that a test, if one were written, would show up as
    // ZRsqStop. Four broken statements follow, each failing at a different point, and the MESSAGE
    // at the end shows whether the parser has found its way back.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLERROR STOP;\n" + kDeclarations +
                                     "EXEC FRS GETOPER (f);\n"
                                     "EXEC FRS SET_FRS FIELD frm fld (:x = name);\n"
                                     "EXEC FRS GETFORM frm (:x = select);\n"
                                     "EXEC FRS INQUIRE_FRS FRS (:x = errorno, select);\n"
                                     "EXEC FRS MESSAGE 'done';\n");
    // Four broken statements give four codes, so none of them sets off a trail of further errors,
    // and MESSAGE adds nothing.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0076 E_EQ0244 E_EQ0244 E_EQ0244");
    // The block of MESSAGE holds its own call alone: no item or brace from the statements before
    // it has slipped in.
    EXPECT_EQ(last_block(parsed), "ZRmessage(\"done\");}");
    const std::string code = compact(parsed.code);
    // The search covers the whole output, so it speaks for the broken statements as well as for
    // MESSAGE.
    EXPECT_EQ(code.find("ZRsqStop"), std::string::npos) << parsed.code;
    // The object with both its names had already opened the if when the list failed, so the
    // recovery has two braces to write: one for the if and one for the block. The item itself is
    // absent.
    EXPECT_NE(code.find("if(ZRinqset(\"field\",\"frm\",\"fld\",(char*)0)!=0){}/*ZRinqset*/}"), std::string::npos)
        << parsed.code;
    // The same for GETFORM: the item broke at the keyword select before its call was written,
    // which leaves an empty if that is properly closed.
    EXPECT_NE(code.find("if(ZRfsetio(\"frm\")!=0){}/*ZRfsetio*/}"), std::string::npos) << parsed.code;
    // Here the first item, errorno, was complete before the second one failed. Its call has been
    // written and stays, and the two closing braces follow it directly.
    EXPECT_NE(code.find("ZRiqfsio((short*)0,1,30,4,&x,1,(char*)0,0);}/*ZRiqset*/}"), std::string::npos)
        << parsed.code;
}

// ADDFORM's variable is not checked for indirection; the next statement's
// are, even after an ADDFORM broken off before its variable.
TEST_F(ParserForms, OnlyTheAddformVariableEscapesTheIndirectionCheck)
{
    // The second ADDFORM fails at the constant 5, before it gets to a variable. If the exemption
    // it had set up were still in force afterwards, SLEEP :frm would pass without a message,
    // although frm is a pointer.
    const Parsed parsed = parse_text(kDeclarations + "EXEC FRS ADDFORM :frm;\n"
                                                     "EXEC FRS ADDFORM 5;\n"
                                                     "EXEC FRS SLEEP :frm;\n");
    // The first ADDFORM reports nothing, the broken one gives E_EQ0244, and SLEEP gives E_EC0003
    // for the pointer.
    EXPECT_EQ(message_codes(parsed.out), "E_EQ0244 E_EC0003");
}

}  // namespace
