// The WITH clause of DISPLAY, MESSAGE and PROMPT: its words are checked
// against the style vocabulary and the statement, turned into parameter
// ids and values, collected in EQFWGIinfo and written as a bracket of
// ZRFRgpcontrol and ZRFRgpsetio calls before the statement's own call.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <forms_codes.h>
#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "statements/forms_vocabulary.h"

namespace {

// Statement masks.
constexpr int32_t kDisplay = 0x1;
constexpr int32_t kMessage = 0x2;
constexpr int32_t kPrompt = 0x4;
// The bits combine to 0x7, so a table row marked kAll matches whichever of the three statements is
// open.
constexpr int32_t kAll = kDisplay | kMessage | kPrompt;

// Word ids.
constexpr int32_t W_STYLE = 1;
// These ids repeat the id column of with_words, and with_styles and with_pairs refer to words by
// them. An id that changes has to change in all three tables.
constexpr int32_t W_STARTROW = 5;
constexpr int32_t W_STARTCOLUMN = 6;
constexpr int32_t W_ROWS = 7;
constexpr int32_t W_COLUMNS = 8;
constexpr int32_t W_BORDER = 9;
constexpr int32_t W_SCREENWIDTH = 14;

// Sub-option class bits.
constexpr int32_t kStartrow = 0x1;
// Single bits let one sub-value serve several sub-options: "floating" carries kStartrow |
// kStartcolumn, which is 0x3.
constexpr int32_t kStartcolumn = 0x2;
constexpr int32_t kRows = 0x4;
constexpr int32_t kColumns = 0x8;
constexpr int32_t kBorder = 0x10;
constexpr int32_t kScreenwidth = 0x20;

// The room for value texts made from numbers.
constexpr std::size_t kNumberRoom = 60;

// The collected values point into this buffer, so its contents must stay untouched until with_gen
// has written them. EQFWopen starts it over for the next clause.
std::array<char, kNumberRoom> number_texts{};
std::size_t numbers_used = 0;

int32_t with_stmtmask(int32_t stmtid)
{
    switch (stmtid) {
    case WITH_DISPLAY:
        return kDisplay;
    case WITH_MESSAGE:
        return kMessage;
    case WITH_PROMPT:
        return kPrompt;
    default:
        // An empty mask matches no table row, so an unknown statement id ends in the
        // E_EQ0450_WITH_NONE error of EQFWopen.
        return 0;
    }
}

int32_t with_idmask(int32_t word)
{
    switch (word) {
    case W_STARTROW:
        return kStartrow;
    case W_STARTCOLUMN:
        return kStartcolumn;
    case W_ROWS:
        return kRows;
    case W_COLUMNS:
        return kColumns;
    case W_BORDER:
        return kBorder;
    case W_SCREENWIDTH:
        return kScreenwidth;
    default:
        return 0;
    }
}

// `kind` is tested as a bit, so a word is found only in the role the caller asks for: "popup" is
// known as a style but not as a sub-option. The result is null when nothing matches.
const WITH_WORD *find_word(const char *word, int32_t kind)
{
    for (const WITH_WORD &row : with_words)
        if ((row.kind & kind) != 0 && same_word(word, row.word))
            return &row;
    return nullptr;
}

const WITH_WORD *word_of_id(int32_t id)
{
    for (const WITH_WORD &row : with_words)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Finds the row for a word under one style, limited to the open statement. Under popup, W_BORDER
// is found for DISPLAY but gives null for MESSAGE, whose bit 0x2 is not in that row.
const WITH_PAIR *find_pair(int32_t wcid, int32_t word)
{
    const int32_t mask = with_stmtmask(EQFWGIinfo.gi_stmtid);
    for (const WITH_PAIR &row : with_pairs)
        if (row.wcid == wcid && row.word == word && (row.statements & mask) != 0)
            return &row;
    return nullptr;
}

void refuse(int32_t message, const char *first, const char *second)
{
    er_write(message, EQ_ERROR, 2, first, second != nullptr ? second : "");
    // The mark stays until the next EQFWopen and makes with_gen write nothing, so one refused word
    // drops the whole clause from the output.
    EQFWGIinfo.gi_err = 1;
}

// A number as text in the collector's buffer; "$$$" when it is full.
const char *number_text(int32_t n)
{
    const std::string text = std::to_string(n);
    // The terminating NUL needs room too: "12" takes 3 of the 60 bytes, so twenty such texts fill
    // the buffer exactly and the next one is an error.
    if (numbers_used + text.size() + 1 > number_texts.size()) {
        er_write(E_EQ0455_WITH_FULL, EQ_ERROR, 0);
        EQFWGIinfo.gi_err = 1;
        // A non-null text lets the caller carry on and record it; gi_err is already set, so
        // with_gen never writes it.
        return "$$$";
    }
    char *start = number_texts.data() + numbers_used;
    std::memcpy(start, text.c_str(), text.size() + 1);
    numbers_used += text.size() + 1;
    return start;
}

void record(const char *word, const char *value, SYM *sym, const WITH_PAIR *pair)
{
    // All entries are searched for the same row before a free one is taken, so a repeated option
    // replaces its earlier value instead of using a second entry. Rows are compared by address,
    // which works because every `pair` points into with_pairs. A repeat is only a warning: the
    // later value wins and the clause is still written.
    for (WITH_VALUE &entry : EQFWGIinfo.gi_values) {
        if (entry.pair == pair) {
            er_write(E_EQ0454_WITH_TWICE, EQ_WARN, 1, word);
            entry = {value, sym, pair};
            return;
        }
    }
    for (WITH_VALUE &entry : EQFWGIinfo.gi_values) {
        if (entry.pair == nullptr) {
            entry = {value, sym, pair};
            return;
        }
    }
    er_write(E_EQ0455_WITH_FULL, EQ_ERROR, 0);
    EQFWGIinfo.gi_err = 1;
}

}  // namespace

// "fullscreen" and "menuline" have the same value but separate ids, which lets with_styles allow
// each for different statements. The last column is nonzero only for sub-values and names the
// sub-options that accept them. "default" is listed as a style only; as a sub-option's value it is
// handled in EQFWsuboption before this table is searched.
const WITH_WORD with_words[WITH_WORD_ROWS] = {
    {"style", W_STYLE, FRS_WITH_STYLE, WITH_K_OPTION, 0},
    {"popup", 2, FRS_STYLE_POPUP, WITH_K_STYLE, 0},
    {"fullscreen", 3, FRS_STYLE_FULLSCREEN, WITH_K_STYLE, 0},
    {"menuline", 4, FRS_STYLE_FULLSCREEN, WITH_K_STYLE, 0},
    {"startrow", W_STARTROW, FRS_WITH_STARTROW, WITH_K_SUBOPTION, 0},
    {"startcolumn", W_STARTCOLUMN, FRS_WITH_STARTCOLUMN, WITH_K_SUBOPTION, 0},
    {"rows", W_ROWS, FRS_WITH_ROWS, WITH_K_SUBOPTION, 0},
    {"columns", W_COLUMNS, FRS_WITH_COLUMNS, WITH_K_SUBOPTION, 0},
    {"border", W_BORDER, FRS_WITH_BORDER, WITH_K_SUBOPTION, 0},
    {"screenwidth", W_SCREENWIDTH, FRS_WITH_SCREENWIDTH, WITH_K_SUBOPTION, 0},
    {"none", 10, FRS_BORDER_NONE, WITH_K_SUBVALUE, kBorder},
    {"single", 13, FRS_BORDER_SINGLE, WITH_K_SUBVALUE, kBorder},
    {"floating", 11, FRS_POSITION_FLOATING, WITH_K_SUBVALUE, kStartrow | kStartcolumn},
    {"narrow", 15, FRS_SCREENWIDTH_NARROW, WITH_K_SUBVALUE, kScreenwidth},
    {"wide", 16, FRS_SCREENWIDTH_WIDE, WITH_K_SUBVALUE, kScreenwidth},
    {"current", 17, FRS_SCREENWIDTH_CURRENT, WITH_K_SUBVALUE, kScreenwidth},
    {"default", 12, 0, WITH_K_STYLE, 0},
};

// Maps a style word to the pair id that selects its rows in with_pairs. The full-screen style is
// spelled "fullscreen" for DISPLAY and "menuline" for MESSAGE and PROMPT; the other spelling is
// refused for the statement.
const WITH_STYLE with_styles[WITH_STYLE_ROWS] = {
    {W_STYLE, 2, FRS_STYLE_POPUP, kAll},
    {W_STYLE, 3, FRS_STYLE_FULLSCREEN, kDisplay},
    {W_STYLE, 4, FRS_STYLE_FULLSCREEN, kMessage | kPrompt},
    {W_STYLE, 12, FRS_STYLE_DEFAULT, kAll},
};

// Each row ties a style and a word to the parameter id to set, the statements that allow it, the
// type its value must have and its default. The W_STYLE rows carry the style's own code as the
// default, because EQFWwcoption records that default as the value.
const WITH_PAIR with_pairs[WITH_PAIR_ROWS] = {
    {FRS_STYLE_POPUP, W_STYLE, FRS_WITH_STYLE, 0, kAll, T_INT, FRS_STYLE_POPUP},
    {FRS_STYLE_POPUP, W_STARTROW, FRS_WITH_STARTROW, 0, kAll, T_INT, 0},
    {FRS_STYLE_POPUP, W_STARTCOLUMN, FRS_WITH_STARTCOLUMN, 0, kAll, T_INT, 0},
    {FRS_STYLE_POPUP, W_ROWS, FRS_WITH_ROWS, 0, kMessage | kPrompt, T_INT, 0},
    {FRS_STYLE_POPUP, W_COLUMNS, FRS_WITH_COLUMNS, 0, kMessage | kPrompt, T_INT, 0},
    {FRS_STYLE_POPUP, W_BORDER, FRS_WITH_BORDER, 0, kDisplay, T_INT, FRS_BORDER_DEFAULT},
    {FRS_STYLE_FULLSCREEN, W_STYLE, FRS_WITH_STYLE, 0, kAll, T_INT, FRS_STYLE_FULLSCREEN},
    {FRS_STYLE_FULLSCREEN, W_SCREENWIDTH, FRS_WITH_SCREENWIDTH, 0, kDisplay, T_INT, 0},
    {FRS_STYLE_DEFAULT, W_STYLE, FRS_WITH_STYLE, 0, kAll, T_INT, FRS_STYLE_DEFAULT},
};

EQFWGI_INFO EQFWGIinfo{};

EQFWGI_INFO *EQFWopen(int32_t stmtid)
{
    // Clearing the collector also drops the values and the error mark of the previous clause, and
    // resetting numbers_used lets its number texts be overwritten. The previous clause must
    // therefore have been written by with_gen before this call.
    EQFWGIinfo = EQFWGI_INFO{};
    EQFWGIinfo.gi_stmtid = stmtid;
    numbers_used = 0;
    const int32_t mask = with_stmtmask(stmtid);
    bool any = false;
    for (const WITH_PAIR &row : with_pairs)
        any = any || (row.statements & mask) != 0;
    if (!any) {
        er_write(E_EQ0450_WITH_NONE, EQ_ERROR, 0);
        EQFWGIinfo.gi_err = 1;
    }
    return &EQFWGIinfo;
}

void EQFWwcoption(const char *option, const char *value)
{
    const WITH_WORD *name = find_word(option, WITH_K_OPTION);
    const WITH_WORD *style = find_word(value, WITH_K_STYLE);
    // Both words must be known before the statement is considered, so an unknown word and a known
    // word in the wrong statement give different errors.
    if (name == nullptr || style == nullptr) {
        refuse(E_EQ0451_WITH_WORD, option, value);
        return;
    }
    const int32_t mask = with_stmtmask(EQFWGIinfo.gi_stmtid);
    const WITH_STYLE *pair = nullptr;
    for (const WITH_STYLE &row : with_styles)
        if (row.option == name->id && row.value == style->id && (row.statements & mask) != 0)
            pair = &row;
    if (pair == nullptr) {
        refuse(E_EQ0452_WITH_STATEMENT, option, value);
        return;
    }
    // EQFWsuboption looks its words up under this id, so the style has to be handled before its
    // sub-options.
    EQFWGIinfo.gi_curwcid = pair->pair;
    const WITH_PAIR *row = find_pair(pair->pair, name->id);
    if (row == nullptr) {
        refuse(E_EQ0452_WITH_STATEMENT, option, value);
        return;
    }
    // For "style = popup" the row's default is FRS_STYLE_POPUP, so the recorded text is that code
    // as a number and not the word the user wrote.
    record(option, number_text(row->default_value), nullptr, row);
}

void EQFWsuboption(const char *suboption, int32_t type, const char *value, SYM *sym)
{
    const WITH_WORD *name = find_word(suboption, WITH_K_SUBOPTION);
    if (name == nullptr) {
        refuse(E_EQ0451_WITH_WORD, suboption, value);
        return;
    }
    // The current style decides what is allowed: "screenwidth" has a row under the full-screen
    // style but none under popup, so there it is refused as wrong for the statement.
    const WITH_PAIR *row = find_pair(EQFWGIinfo.gi_curwcid, name->id);
    if (row == nullptr) {
        refuse(E_EQ0452_WITH_STATEMENT, suboption, value);
        return;
    }
    const char *text = value;
    if (sym == nullptr) {
        // "default" and a literal 0 both mean the row's default. For "startrow" that is 0, which
        // with_gen then leaves out; for "border" it is FRS_BORDER_DEFAULT. `value` must not be
        // null when there is no host variable, as it is compared here.
        if (same_word(value, "default") || std::strcmp(value, "0") == 0) {
            type = T_INT;
            text = number_text(row->default_value);
        } else if (type == T_CHAR) {
            if (const WITH_WORD *word = find_word(value, WITH_K_SUBVALUE); word != nullptr) {
                // "startrow = floating" passes because 0x3 & 0x1 is 0x1; "border = floating" is
                // refused because 0x3 & 0x10 is 0.
                if ((word->klass & with_idmask(name->id)) == 0) {
                    refuse(E_EQ0456_WITH_VALUE, value, suboption);
                    return;
                }
                type = T_INT;
                text = number_text(word->value);
            }
        }
    }
    // Checked after the vocabulary words have become numbers. A word not found there is still
    // T_CHAR and fails here, since the rows are all T_INT; a host variable is judged by the type
    // passed in.
    if (row->type != type) {
        refuse(E_EQ0453_WITH_TYPE, value, suboption);
        return;
    }
    record(suboption, text, sym, row);
}

EQFWGI_INFO *EQFWgiget() { return &EQFWGIinfo; }

void with_gen()
{
    // An error suppresses the opening and closing calls too, so a half-checked clause never leaves
    // an open bracket in the output.
    if (EQFWGIinfo.gi_err != 0)
        return;
    arg_sub_start();
    arg_int_add(FRS_WITH_OPEN);
    arg_int_add(0);
    gen_call(ZRFRGPCONTROL);
    for (const WITH_VALUE &entry : EQFWGIinfo.gi_values) {
        if (entry.pair == nullptr)
            continue;
        // A literal 0 needs no call, whereas a host variable is always passed on because its value
        // is known only at run time.
        if (entry.varinfo == nullptr && std::strcmp(entry.pval, "0") == 0)
            continue;
        arg_sub_start();
        arg_int_add(entry.pair->pid);
        arg_int_add(0);
        if (entry.varinfo != nullptr)
            arg_var_add(entry.varinfo, entry.pval);
        else if (entry.pair->type == T_FLOAT)
            arg_str_add(ARG_FLOAT, entry.pval);
        else if (entry.pair->type == T_CHAR)
            arg_str_add(ARG_CHAR, entry.pval);
        else
            arg_str_add(ARG_INT, entry.pval);
        gen_call(ZRFRGPSETIO);
    }
    // The closing call follows even when every value was skipped, so each opening call has its
    // match.
    arg_sub_start();
    arg_int_add(FRS_WITH_CLOSE);
    arg_int_add(0);
    gen_call(ZRFRGPCONTROL);
}

void with_dump()
{
    FILE *dump = eq->dumpfile;
    const std::string line(70, '-');
    SIfprintf(dump, "\n%s\n", line.c_str());
    SIfprintf(dump, "\nEQFWGIinfo: Global Information Structure Dump\n");
    SIfprintf(dump, "\n%s\n", line.c_str());
    SIfprintf(dump, "gi_stmtid:\tStatement id\t\t%d\n", static_cast<int>(EQFWGIinfo.gi_stmtid));
    SIfprintf(dump, "gi_curwcid:\tCurrent Pair Id\t\t%d\n", static_cast<int>(EQFWGIinfo.gi_curwcid));
    SIfprintf(dump, "gi_rtopenflag:\tRun-Time Open Flag\t%d\n", static_cast<int>(EQFWGIinfo.gi_rtopenflag));
    SIfprintf(dump, "gi_err:\t\tWith Clause Error Exists?\t%s\n", EQFWGIinfo.gi_err != 0 ? "TRUE" : "FALSE");
    SIfprintf(dump, "\n%s\n", line.c_str());
    SIfprintf(dump, "\nOPTION VALUE TABLE CONTAINS:\n");
    SIfprintf(dump, "Entry#   PVAL  VARINFO  WCID   PID=STRING      TYPE    DEFAULT");
    SIfprintf(dump, "\n%s\n", line.c_str());
    // Counts only the entries in use, so the printed numbers start at 1.
    int32_t number = 0;
    for (const WITH_VALUE &entry : EQFWGIinfo.gi_values) {
        if (entry.pair == nullptr)
            continue;
        const WITH_WORD *word = word_of_id(entry.pair->word);
        SIfprintf(dump, "[%d]:\t %s\t%s\t%d\t%d=%s\t\t%d\t%d\n", static_cast<int>(++number), entry.pval,
                  entry.varinfo != nullptr ? sym_name(entry.varinfo) : "NULL", static_cast<int>(entry.pair->wcid),
                  static_cast<int>(entry.pair->pid), word != nullptr ? word->word : "",
                  static_cast<int>(entry.pair->type), static_cast<int>(entry.pair->default_value));
    }
    SIfprintf(dump, "\n%s\n", line.c_str());
    SIfprintf(dump, "\n");
    SIflush(dump);
}
