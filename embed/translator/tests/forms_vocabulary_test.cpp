// The forms vocabulary: the translator's word tables against the codes it
// shares with the forms run time, the key words, the activate queue's
// levels and registration calls, and the WITH clause collector's dump.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <forms_codes.h>
#include <gtest/gtest.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "parser_support.h"
#include "statements/forms_vocabulary.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

using esqltest::compact;
using esqltest::message_codes;

// The activate queue lives outside the fixture and keeps its open levels between tests, so the
// cleanup has to close them as well as reset the translator state.
class FormsVocabulary : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
    void TearDown() override
    {
        // Levels a test left open go back, so the next test starts empty.
        esqltest::CapturedCode discard;
        // Runs to the nesting limit because a test may leave that many levels open, as the
        // eleventh-level test does. The label number 0 is of no interest, since the generated code
        // is discarded.
        for (int32_t i = 0; i < ACT_LEVELS; ++i)
            act_close(0);
        esqltest::reset_state();
    }
};

// An expected pairing of a word with a number. The table checks use it for rows, and the key word
// test uses it for key numbers and mapped codes.
struct Code {
    const char *word;
    int32_t code;
};

// Compares one word table with its expected rows by position, so a reordered table fails even when
// its contents are the same. The tables name their number column differently (code or value), so
// the caller passes value_of, which turns a row index into a word and number pair.
void expect_codes(const char *table, const std::vector<Code> &expected, int32_t rows, auto value_of)
{
    // Guards the indexing below: with unequal sizes the loop would read past the expected rows.
    // The assertion leaves this helper but not the calling test, so the remaining tables are still
    // compared.
    ASSERT_EQ(static_cast<int32_t>(expected.size()), rows) << table;
    for (int32_t i = 0; i < rows; ++i) {
        const auto [word, code] = value_of(i);
        EXPECT_STREQ(word, expected[static_cast<std::size_t>(i)].word) << table << " row " << i;
        EXPECT_EQ(code, expected[static_cast<std::size_t>(i)].code) << table << " " << word;
    }
}

TEST_F(FormsVocabulary, TheTablesAgreeWithTheSharedCodesRowByRow)
{
    // "form" and "frame" are two words for one code. Such synonyms need a row of their own here,
    // because rows and not distinct codes are counted.
    expect_codes("frs_objects",
                 {{"field", FRS_OBJ_FIELD}, {"form", FRS_OBJ_FORM}, {"frame", FRS_OBJ_FORM}, {"table", FRS_OBJ_TABLE},
                  {"column", FRS_OBJ_COLUMN}, {"frs", FRS_OBJ_FRS}, {"row", FRS_OBJ_ROW},
                  {"row_column", FRS_OBJ_ROW_COLUMN}, {"menu", FRS_OBJ_MENU}},
                 FRS_OBJECT_ROWS, [](int32_t i) { return std::pair(frs_objects[i].word, frs_objects[i].code); });
    // As with the objects, a second spelling takes its own row: "color" and "colour" carry the
    // same code. A new constant has to be entered at the same position in this list as in the
    // table.
    expect_codes(
        "frs_constants",
        {{"terminal", FRS_ATTR_TERMINAL}, {"errorno", FRS_ATTR_ERRORNO}, {"errortext", FRS_ATTR_ERRORTEXT},
         {"validate", FRS_CODE_VALIDATE}, {"activate", FRS_CODE_ACTIVATE}, {"menumap", FRS_ATTR_MENUMAP},
         {"mapfile", FRS_ATTR_MAPFILE}, {"pcstyle", FRS_ATTR_PCSTYLE}, {"statusline", FRS_ATTR_STATUSLINE},
         {"map", FRS_ATTR_MAP}, {"label", FRS_ATTR_LABEL}, {"command", FRS_ATTR_COMMAND},
         {"timeout", FRS_ATTR_TIMEOUT}, {"normal", FRS_ATTR_NORMAL}, {"reverse", FRS_ATTR_REVERSE},
         {"blink", FRS_ATTR_BLINK}, {"underline", FRS_ATTR_UNDERLINE}, {"intensity", FRS_ATTR_INTENSITY},
         {"color", FRS_ATTR_COLOR}, {"colour", FRS_ATTR_COLOR}, {"change", FRS_ATTR_CHANGE},
         {"mode", FRS_ATTR_MODE}, {"name", FRS_ATTR_NAME}, {"field", FRS_ATTR_FIELD}, {"number", FRS_ATTR_NUMBER},
         {"length", FRS_ATTR_LENGTH}, {"type", FRS_ATTR_TYPE}, {"datatype", FRS_ATTR_DATATYPE},
         {"format", FRS_ATTR_FORMAT}, {"valid", FRS_ATTR_VALID}, {"table", FRS_ATTR_TABLE},
         {"rowno", FRS_ATTR_ROWNO}, {"maxrow", FRS_ATTR_MAXROW}, {"lastrow", FRS_ATTR_LASTROW},
         {"datarows", FRS_ATTR_DATAROWS}, {"maxcol", FRS_ATTR_MAXCOL}, {"column", FRS_ATTR_COLUMN},
         {"startrow", FRS_ATTR_STARTROW}, {"startcolumn", FRS_ATTR_STARTCOLUMN}, {"rows", FRS_ATTR_ROWS},
         {"columns", FRS_ATTR_COLUMNS}, {"cursorrow", FRS_ATTR_CURSORROW}, {"cursorcolumn", FRS_ATTR_CURSORCOLUMN},
         {"displayonly", FRS_ATTR_DISPLAYONLY}, {"invisible", FRS_ATTR_INVISIBLE}, {"shell", FRS_ATTR_SHELL},
         {"last_frskey", FRS_ATTR_LAST_FRSKEY}, {"editor", FRS_ATTR_EDITOR}, {"derived", FRS_ATTR_DERIVED},
         {"derivation_string", FRS_ATTR_DERIVATION_STRING}, {"getmessages", FRS_ATTR_GETMESSAGES},
         {"rename", FRS_ATTR_RENAME}, {"active", FRS_ATTR_ACTIVE}, {"exists", FRS_ATTR_EXISTS},
         {"outofdatamessage", FRS_ATTR_OUTOFDATAMESSAGE}, {"decimal_precision", FRS_ATTR_DECIMAL_PRECISION},
         {"decimal_scale", FRS_ATTR_DECIMAL_SCALE}, {"decimal_format", FRS_ATTR_DECIMAL_FORMAT},
         {"inputmasking", FRS_ATTR_INPUTMASKING}},
        FRS_CONSTANT_ROWS, [](int32_t i) { return std::pair(frs_constants[i].word, frs_constants[i].code); });
    // The key function words with the codes of the forms system's key
    // functions, as numbers: a wrong constant behind a word shows here.
    expect_codes("frs_keynames",
                 {{"nextfield", 2000},    {"previousfield", 2001}, {"nextword", 2002},   {"previousword", 2003},
                  {"mode", 2004},         {"redraw", 2005},        {"deletechar", 2006}, {"rubout", 2007},
                  {"editor", 2008},       {"leftchar", 2009},      {"rightchar", 2010},  {"downline", 2011},
                  {"upline", 2012},       {"newrow", 2013},        {"clear", 2014},      {"clearrest", 2015},
                  {"menu", 2016},         {"scrollup", 2017},      {"scrolldown", 2018}, {"scrollleft", 2019},
                  {"scrollright", 2020},  {"duplicate", 2021},     {"printscreen", 2022}, {"nextitem", 2029},
                  {"shell", 2028}},
                 FRS_KEYNAME_ROWS, [](int32_t i) { return std::pair(frs_keynames[i].word, frs_keynames[i].value); });
    // Several words here, such as "nextfield" and "menu", also occur in the activate and key name
    // tables, where they stand for other constants. The word alone does not settle the code; the
    // table it is looked up in does.
    expect_codes("frs_validate",
                 {{"nextfield", FRS_ATTR_VALIDATE_NEXTFIELD}, {"previousfield", FRS_ATTR_VALIDATE_PREVIOUSFIELD},
                  {"menu", FRS_ATTR_VALIDATE_MENU}, {"keys", FRS_ATTR_VALIDATE_KEYS},
                  {"menuitem", FRS_ATTR_VALIDATE_MENUITEM}},
                 FRS_VALIDATE_ROWS, [](int32_t i) { return std::pair(frs_validate[i].word, frs_validate[i].value); });
    expect_codes("frs_activate",
                 {{"nextfield", FRS_ATTR_ACTIVATE_NEXTFIELD}, {"previousfield", FRS_ATTR_ACTIVATE_PREVIOUSFIELD},
                  {"menu", FRS_ATTR_ACTIVATE_MENU}, {"menuitem", FRS_ATTR_ACTIVATE_MENUITEM},
                  {"keys", FRS_ATTR_ACTIVATE_KEYS}, {"before", FRS_ATTR_ACTIVATE_BEFORE}},
                 FRS_ACTIVATE_ROWS, [](int32_t i) { return std::pair(frs_activate[i].word, frs_activate[i].value); });
    expect_codes("frs_arrowkeys",
                 {{"uparrow", FRS_KEY_UPARROW}, {"downarrow", FRS_KEY_DOWNARROW},
                  {"rightarrow", FRS_KEY_RIGHTARROW}, {"leftarrow", FRS_KEY_LEFTARROW}},
                 FRS_ARROWKEY_ROWS, [](int32_t i) { return std::pair(frs_arrowkeys[i].word, frs_arrowkeys[i].value); });
    // One table serves both sides of a WITH clause: parameter names such as "startrow" and values
    // such as "popup" or "floating". "menuline" is a second word for the full screen style, and
    // "default" has the plain number 0.
    expect_codes("with_words",
                 {{"style", FRS_WITH_STYLE}, {"popup", FRS_STYLE_POPUP}, {"fullscreen", FRS_STYLE_FULLSCREEN},
                  {"menuline", FRS_STYLE_FULLSCREEN}, {"startrow", FRS_WITH_STARTROW},
                  {"startcolumn", FRS_WITH_STARTCOLUMN}, {"rows", FRS_WITH_ROWS}, {"columns", FRS_WITH_COLUMNS},
                  {"border", FRS_WITH_BORDER}, {"screenwidth", FRS_WITH_SCREENWIDTH}, {"none", FRS_BORDER_NONE},
                  {"single", FRS_BORDER_SINGLE}, {"floating", FRS_POSITION_FLOATING},
                  {"narrow", FRS_SCREENWIDTH_NARROW}, {"wide", FRS_SCREENWIDTH_WIDE},
                  {"current", FRS_SCREENWIDTH_CURRENT}, {"default", 0}},
                 WITH_WORD_ROWS, [](int32_t i) { return std::pair(with_words[i].word, with_words[i].value); });

    // The parameter table: pair, parameter id and default per row.
    const std::vector<std::vector<int32_t>> pairs = {
        {FRS_STYLE_POPUP, FRS_WITH_STYLE, FRS_STYLE_POPUP},
        {FRS_STYLE_POPUP, FRS_WITH_STARTROW, 0},
        {FRS_STYLE_POPUP, FRS_WITH_STARTCOLUMN, 0},
        {FRS_STYLE_POPUP, FRS_WITH_ROWS, 0},
        {FRS_STYLE_POPUP, FRS_WITH_COLUMNS, 0},
        {FRS_STYLE_POPUP, FRS_WITH_BORDER, FRS_BORDER_DEFAULT},
        {FRS_STYLE_FULLSCREEN, FRS_WITH_STYLE, FRS_STYLE_FULLSCREEN},
        {FRS_STYLE_FULLSCREEN, FRS_WITH_SCREENWIDTH, 0},
        {FRS_STYLE_DEFAULT, FRS_WITH_STYLE, FRS_STYLE_DEFAULT},
    };
    // Ends the test on a size mismatch, before the loop could index past the expected rows.
    ASSERT_EQ(static_cast<int32_t>(pairs.size()), WITH_PAIR_ROWS);
    for (int32_t i = 0; i < WITH_PAIR_ROWS; ++i) {
        const WITH_PAIR &row = with_pairs[i];
        // The row is compared as one vector, so a failure prints its three numbers together. The
        // extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int32_t>{row.wcid, row.pid, row.default_value}), pairs[static_cast<std::size_t>(i)])
            << "with_pairs row " << i;
    }
    // Gives the pair each style row leads to; the full screen pair appears twice because two rows
    // share it. The loop runs to WITH_STYLE_ROWS, so this list must grow together with the table.
    const std::vector<int32_t> styles = {FRS_STYLE_POPUP, FRS_STYLE_FULLSCREEN, FRS_STYLE_FULLSCREEN,
                                         FRS_STYLE_DEFAULT};
    for (int32_t i = 0; i < WITH_STYLE_ROWS; ++i)
        EXPECT_EQ(with_styles[i].pair, styles[static_cast<std::size_t>(i)]) << "with_styles row " << i;
}

TEST_F(FormsVocabulary, TheSharedHeaderCompilesAloneAsCAndCxx)
{
    // Works in a directory of its own, since the sources, the object file and the compiler's log
    // are written there. Both compilers use the same object and log names, one after the other.
    const fs::path directory = esqltest::fresh_directory();
    const std::string include = std::string("# include \"") + ZR_INCLUDE_DIR + "/forms_codes.h\"\n";
    const std::vector<std::pair<std::string, std::string>> forms = {{C_COMPILER, "a.c"}, {CXX_COMPILER, "b.cc"}};
    for (const auto &[compiler, name] : forms) {
        // The header is the sole include, so a type or macro it borrowed from elsewhere would stop
        // the compile. Using one of its constants in main checks that the name is a usable integer
        // expression in both languages.
        esqltest::write_file(directory / name, include + "int main(void) { return FRS_KEY_FRSKEY_BASE - 3999; }\n");
        // With -Werror a mere warning gives a nonzero status, and -c stops before linking, so the
        // program is not run. The compiler's messages go to the log, which the check below prints
        // on failure.
        const std::string command = compiler + " -Wall -Wextra -Werror -c -o " + (directory / "x.o").string() + " " +
                                    (directory / name).string() + " 2> " + (directory / "log").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << name << "\n" << esqltest::read_file(directory / "log");
    }
    fs::remove_all(directory);
}

TEST_F(FormsVocabulary, KeyWordsGiveTheirNumbersAndCodes)
{
    // Three kinds of result: the key number for 1 to 40 in either case, -1 for a word that begins
    // with "frskey" but has no valid number, and 0 for a word that is no frs key at all. Callers
    // can thus tell a bad key from some other word.
    const std::vector<Code> keys = {{"frskey1", 1},  {"FRSKEY40", 40}, {"frskey0", -1}, {"frskey41", -1},
                                    {"frskeyx", -1}, {"frskey", -1},   {"menu", 0},     {"pf3", 0}};
    for (const auto &[word, number] : keys)
        EXPECT_EQ(frsck_key(word), number) << word;

    // The codes are a base plus an offset. Control letters count from 5000, so "z" is 5000+25 =
    // 5025, with Esc and Del following at 5026 and 5027. Function keys start at 6000 for pf1, so
    // pf40 is 6000+39 = 6039. The arrows start at 7000.
    const std::vector<Code> values = {{"controlA", 5000},  {"CONTROLz", 5025}, {"controlEsc", 5026},
                                      {"controldel", 5027}, {"pf1", 6000},      {"PF40", 6039},
                                      {"uparrow", 7000},    {"leftarrow", 7003}};
    // The lookups run while standard output is captured, so a message reported next to a correct
    // code would still be noticed by the check that follows.
    const std::string out = esqltest::stdout_of([&values] {
        for (const auto &[word, code] : values)
            EXPECT_EQ(frsck_valmap(word), code) << word;
    });
    EXPECT_EQ(message_codes(out), "");
    // A pf number outside 1 to 40 has a message of its own, E_EQ0157. A control word with more
    // than one letter and an unknown name share E_EQ0160.
    const std::vector<std::pair<const char *, const char *>> refused = {
        {"pf0", "E_EQ0157"}, {"pf41", "E_EQ0157"}, {"controlab", "E_EQ0160"}, {"sidearrow", "E_EQ0160"}};
    for (const auto &[word, message] : refused) {
        // Starts at a value the refusal does not return, so the 0 checked below must have come
        // from the call.
        int32_t code = -1;
        const std::string report = esqltest::stdout_of([&code, word] { code = frsck_valmap(word); });
        EXPECT_EQ(code, 0) << word;
        EXPECT_EQ(message_codes(report), message) << word;
    }
}

// Two nested levels: the inner one registers its elements in queue order
// with the block's label, menu items between ZRinitmu and ZRendmu, and
// gives its strings back; the outer one keeps its own.
TEST_F(FormsVocabulary, NestedLevelsRegisterTheirActivations)
{
    act_open();
    // The second argument is the number of the activation block, shown as intrp in the dump, and
    // the third is a value whose use depends on the type: for an frs key it is the key number.
    act_add(ACT_MENUITEM, 1, 0, act_name("outer"));
    act_open();
    act_add(ACT_FIELD, 2, 1, act_name("f"));
    // Options are given before the element they belong to. These two follow the field but end up
    // on the menu item "inner", as the dump shows, and the frs key added after it is back to an
    // empty explanation and the value 2.
    act_option(1, "explanation", "Go on", T_CHAR, nullptr);
    act_option(1, "validate", "1", T_INT, nullptr);
    act_add(ACT_MENUITEM, 3, 0, act_name("inner"));
    act_add(ACT_FRSKEY, 4, 3, nullptr);
    act_add(ACT_SCROLL, 5, 1, act_name("tbl"));
    act_add(ACT_TIMEOUT, 6, 0, nullptr);
    act_add(ACT_DBEVENT, 7, 0, nullptr);

    // Addresses differ from run to run, so they are replaced by 0x# before the text is compared.
    const std::string dump = esqltest::without_addresses(esqltest::stdout_of([] { act_dump(); }));
    EXPECT_NE(dump.find("ACT_DUMP: Act Queue[ 0]\n act[ 1]: act= 0x#, var= 0x#, type= MU, name= 'outer',\n"
                        "          val= 0, intrp= 1, aa_expl= '', aa_evar= 0x#, aa_val= 2, aa_vvar= 0x#\n"
                        "ACT_DUMP: Act Queue[ 1]\n act[ 1]: act= 0x#, var= 0x#, type= FLD, name= 'f',\n"
                        "          val= 1, intrp= 2\n"
                        " act[ 2]: act= 0x#, var= 0x#, type= MU, name= 'inner',\n"
                        "          val= 0, intrp= 3, aa_expl= 'Go on', aa_evar= 0x#, aa_val= 1, aa_vvar= 0x#\n"
                        " act[ 3]: act= 0x#, var= 0x#, type= FRSK, name= '',\n"
                        "          val= 3, intrp= 4, aa_expl= '', aa_evar= 0x#, aa_val= 2, aa_vvar= 0x#\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Act Strings"), std::string::npos) << dump;

    // Capturing starts just before the close, because the registration calls are written then and
    // not while the elements are added.
    esqltest::CapturedCode code;
    const std::string out = esqltest::stdout_of([] { act_close(7); });
    EXPECT_EQ(message_codes(out), "");
    // The argument of act_close becomes the label number, ZRfdE7, that a failing call jumps to.
    // The block number is the last argument where an element has one: the field gives ("f",1,2),
    // the menu item ends in 3 and the frs key in 4. ZRinitmu comes right before the first menu
    // item and ZRendmu after the last element, so later non-menu calls also stand between them.
    // compact drops blanks inside strings too, hence "Goon".
    EXPECT_EQ(compact(code.text()), "if(ZRFRafActFld(\"f\",1,2)==0)gotoZRfdE7;"
                                    "if(ZRinitmu()==0)gotoZRfdE7;"
                                    "if(ZRnmuact(\"inner\",\"Goon\",1,2,3)==0)gotoZRfdE7;"
                                    "if(ZRnfrskact(3,(char*)0,2,2,4)==0)gotoZRfdE7;"
                                    "if(ZRactscrl(\"tbl\",1,5)==0)gotoZRfdE7;"
                                    "if(ZRFRtoact(0,6)==0)gotoZRfdE7;"
                                    "if(ZRFRaeAlerterEvent(7)==0)gotoZRfdE7;"
                                    "if(ZRendmu()==0)gotoZRfdE7;");

    // The pool's position is back at the inner level's mark, after the
    // outer level's name; the outer level is intact.
    const std::string after = esqltest::stdout_of([] { act_dump(); });
    EXPECT_NE(after.find("s_buf[ 0] = outer$@"), std::string::npos) << after;
    EXPECT_EQ(after.find("Act Queue[ 1]"), std::string::npos) << after;
    code.clear();
    // Closing the outer level writes its one menu item alone, with a null explanation and both
    // option values at 2, so nothing from the inner level has leaked into it.
    act_close(3);
    EXPECT_EQ(compact(code.text()), "if(ZRinitmu()==0)gotoZRfdE3;if(ZRnmuact(\"outer\",(char*)0,2,2,1)==0)gotoZRfdE3;"
                                    "if(ZRendmu()==0)gotoZRfdE3;");
}

// The refusals of the queue: a column activation without its column, a
// second time-out, a level of database events only, a missing name, an
// unknown type, bad options and an frs key out of range (0 only with -c).
TEST_F(FormsVocabulary, TheQueueRefusesWhatItCannotRegister)
{
    esqltest::CapturedCode code;
    std::string out = esqltest::stdout_of([] {
        act_open();
        // Names the table but no column, which a column activation needs as well.
        act_add(ACT_COLUMN, 1, 0, act_name("tbl"));
        act_add(ACT_FIELD, 2, 0, nullptr);
        act_add(12, 3, 0, nullptr);
        act_option(1, "validate", "2", T_INT, nullptr);
        act_option(1, "explanation", "3", T_INT, nullptr);
        act_option(1, "color", "3", T_INT, nullptr);
        act_frskeyvar("frskey", "k", T_INT, nullptr);
        act_close(1);
    });
    EXPECT_EQ(message_codes(out), "E_EQ0304 E_EQ0301 E_EQ0306 E_EQ0066 E_EQ0306 E_EQ0306 E_EQ0302");
    // Neither the field without a name nor the unknown type 12 leaves a call behind. The column
    // activation does, with "ZRcol" in the place of the missing column name, so the generated code
    // keeps its form after the error.
    EXPECT_EQ(compact(code.text()), "if(ZRTBcaClmAct(\"tbl\",\"ZRcol\",0,1)==0)gotoZRfdE1;");

    code.clear();
    out = esqltest::stdout_of([] {
        act_open();
        act_add(ACT_DBEVENT, 1, 0, nullptr);
        act_add(ACT_TIMEOUT, 2, 0, nullptr);
        act_add(ACT_TIMEOUT, 3, 0, nullptr);
        // Key number 0 lies outside 1 to 40. It is reported, and the call is still written with
        // key 1 in its place, as the check of the code below shows.
        act_add(ACT_FRSKEY, 4, 0, nullptr);
        act_close(2);
        act_open();
        act_add(ACT_DBEVENT, 1, 0, nullptr);
        act_close(3);
    });
    EXPECT_EQ(message_codes(out), "E_EQ015A E_EQ0308 E_EQ0311");
    EXPECT_NE(compact(code.text()).find("if(ZRnfrskact(1,(char*)0,2,2,4)==0)gotoZRfdE2;"), std::string::npos)
        << code.text();

    // The same key 0 is now accepted: no message, and ZRnfrskact receives 0 unchanged. This level
    // has an frs key but no menu item, so there is no ZRinitmu and ZRendmu pair around the call.
    eq->eq_flags |= EQ_COMPATLIB;
    code.clear();
    out = esqltest::stdout_of([] {
        act_open();
        act_add(ACT_FRSKEY, 1, 0, nullptr);
        act_close(4);
    });
    EXPECT_EQ(message_codes(out), "");
    EXPECT_EQ(compact(code.text()), "ZRFRInternal(0);if(ZRnfrskact(0,(char*)0,2,2,1)==0)gotoZRfdE4;");
}

// Ten levels nest; the eleventh is fatal.
TEST_F(FormsVocabulary, AnEleventhLevelIsFatal)
{
    esqltest::CapturedStdout out;
    for (int32_t i = 0; i < ACT_LEVELS; ++i)
        act_open();
    // guarded turns the fatal error's exception into its code, so the test goes on. The ten levels
    // opened before it remain open for TearDown to close.
    EXPECT_EQ(esqltest::guarded([] { act_open(); }), EQ_EX_FATAL);
    // The text spells out 10, so a change of ACT_LEVELS shows up here unless the message follows
    // it.
    EXPECT_NE(out.text().find("E_EQ0303 Display blocks are nested too deeply: the limit is 10 levels."),
              std::string::npos)
        << out.text();
}

// The WITH clause collector's dump after a clause.
TEST_F(FormsVocabulary, TheWithDumpShowsTheClause)
{
    // Parses a whole statement to fill the collector. The dump is taken afterwards, so it relies
    // on the clause's entries still being there once the statement has ended.
    esqltest::parse_text("EXEC FRS MESSAGE 'x' WITH STYLE = POPUP (STARTROW = 5, COLUMNS = 40);\n");
    const std::string dump = esqltest::stdout_of([] { with_dump(); });
    const std::string line(70, '-');
    // The entries follow the order of the clause, and just the parameters it names are listed.
    // STYLE = POPUP sets the current pair to 301, which then appears as WCID in all three rows.
    // STARTROW = 5 becomes value 5 under parameter 1 and COLUMNS = 40 becomes value 40 under
    // parameter 4, both with default 0. VARINFO is NULL because the values are literals and not
    // host variables.
    EXPECT_EQ(dump, "\n" + line + "\n\nEQFWGIinfo: Global Information Structure Dump\n\n" + line +
                        "\ngi_stmtid:\tStatement id\t\t58\ngi_curwcid:\tCurrent Pair Id\t\t301\n"
                        "gi_rtopenflag:\tRun-Time Open Flag\t0\ngi_err:\t\tWith Clause Error Exists?\tFALSE\n\n" +
                        line +
                        "\n\nOPTION VALUE TABLE CONTAINS:\n"
                        "Entry#   PVAL  VARINFO  WCID   PID=STRING      TYPE    DEFAULT\n" +
                        line +
                        "\n[1]:\t 301\tNULL\t301\t6=style\t\t30\t301\n"
                        "[2]:\t 5\tNULL\t301\t1=startrow\t\t30\t0\n"
                        "[3]:\t 40\tNULL\t301\t4=columns\t\t30\t0\n\n" +
                        line + "\n\n");
}

}  // namespace
