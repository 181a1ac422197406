// The scanner's token recognisers: words and keywords (two-word keywords
// included), numbers, hexadecimal strings, operators, quoted strings and
// comments. Each starts at the scan pointer and moves it past what it read;
// token texts are copies in the local string table, or the tables' own
// words for keywords in cooked mode.
#include <array>
#include <cstdio>
#include <string>

#include <portlayer/cv.h>
#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "scan/scan_parts.h"
#include "scan/scanner.h"
#include "symbols/symbols.h"

namespace {

// The operators by their first character: the one of that character alone,
// and whether one of two characters begins with it.
struct Operators {
    std::array<const KEY_WORD *, 256> single{};
    std::array<bool, 256> pair_start{};
};

const Operators &operators_by_character()
{
    static const Operators operators = [] {
        Operators made;
        for (int c = 1; c < 256; ++c) {
            const char single[2] = {static_cast<char>(c), '\0'};
            made.single[static_cast<std::size_t>(c)] = sc_bsearch(kw_ops, KW_OPS_ROWS, single);
        }
        for (const KEY_WORD &row : kw_ops)
            if (row.key_term[0] != '\0' && row.key_term[1] != '\0')
                made.pair_start[static_cast<unsigned char>(row.key_term[0])] = true;
        return made;
    }();
    return operators;
}

constexpr std::size_t kDigitsMax = 100;
constexpr std::size_t kDecimalDigitsMax = 31;
constexpr std::size_t kStringMax = 255;

// Name characters at the scan pointer, at most kWordMax of them kept;
// true when the word was longer.
bool collect_name(std::string &text)
{
    bool too_long = false;
    text.clear();
    while (scan::is_name_char(*SC_PTR)) {
        if (text.size() < scan::kWordMax)
            text += *SC_PTR;
        else
            too_long = true;
        ++SC_PTR;
    }
    return too_long;
}

// Reads the next line to continue a string; false at the end of input.
bool continue_line()
{
    sc_readline();
    return sc_linebuf[0] != '\0';
}

// Whether the host language lets a string go on past the end of its line.
bool string_goes_on()
{
    return dml->dml_string_continue != nullptr && dml->dml_string_continue() != 0;
}

void skip_to_end_of_line()
{
    while (*SC_PTR != '\0')
        ++SC_PTR;
}

// After an error in a string: the rest up to its quote or the end of the line.
void skip_to(char quote)
{
    while (*SC_PTR != '\0' && *SC_PTR != '\n' && *SC_PTR != quote)
        ++SC_PTR;
    if (*SC_PTR == quote)
        ++SC_PTR;
}

// A "/*" comment at the scan pointer, over as many lines as it runs; a
// "$_" inside runs a debug command. At the end of the input the scanner is
// left at the empty line that ends it.
void block_comment()
{
    SC_PTR += 2;
    for (;;) {
        const char c = *SC_PTR;
        if (c == '\0') {
            if (!continue_line()) {
                er_write(E_EQ0204_COMMENT_AT_END, EQ_ERROR, 0);
                lex_need_input = 0;
                lex_is_newline = 1;
                return;
            }
            continue;
        }
        if (c == '*' && SC_PTR[1] == '/') {
            SC_PTR += 2;
            return;
        }
        if (c == '$' && SC_PTR[1] == '_') {
            char *command = SC_PTR + 2;
            sc_dbgcomment(&command);
            SC_PTR = command;
            continue;
        }
        ++SC_PTR;
    }
}

// Whether a two-word keyword begins with the letter, folded as words are.
bool may_begin_two_words(char c)
{
    static const std::array<bool, 256> first = [] {
        std::array<bool, 256> found{};
        for (const KW_FIRST &row : kw_double_first)
            found[static_cast<unsigned char>(row.kw_word[0])] = true;
        return found;
    }();
    if ((scan::attributes(c) & CM_A_UPPER) != 0)
        c = static_cast<char>(CM_CaseTab[static_cast<unsigned char>(c)]);
    return first[static_cast<unsigned char>(c)];
}

const KW_FIRST *first_word(const std::string &text)
{
    if (text.empty() || !may_begin_two_words(text[0]))
        return nullptr;
    int32_t low = 0;
    int32_t high = KW_FIRST_ROWS - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t order = sc_wordcmp(text.c_str(), kw_double_first[middle].kw_word);
        if (order == 0)
            return &kw_double_first[middle];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

const KW_SECOND *second_word(const KW_FIRST &first, const std::string &text)
{
    int32_t low = first.kw_first;
    int32_t high = first.kw_last;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t order = sc_wordcmp(text.c_str(), kw_double[middle].kw_word);
        if (order == 0)
            return &kw_double[middle];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

// The two-word keyword that `text` starts, its second word read on the
// same line; the scan pointer moves past it only when one is found.
bool two_words(int32_t mode, const std::string &text, int32_t &token)
{
    const KW_FIRST *first = first_word(text);
    if (first == nullptr)
        return false;
    char *after_first = SC_PTR;
    while (scan::is_blank(*SC_PTR))
        ++SC_PTR;
    std::string second;
    const KW_SECOND *row = nullptr;
    if (scan::is_name_start(*SC_PTR) && !collect_name(second))
        row = second_word(*first, second);
    if (row == nullptr) {
        SC_PTR = after_first;
        return false;
    }
    token = row->kw_tok;
    yylval = mode == SC_COOKED ? row->kw_full : scan::store(text + " " + second);
    return true;
}

const KEY_WORD *keyword(const std::string &text)
{
    if (dml->dml_lang == DML_ESQL && (eq->eq_flags & EQ_SQLDECLARE) != 0)
        return sc_bsearch(kw_c, KW_C_ROWS, text.c_str());
    if ((dml->dml_exec & DML_KINDS) == (DML_4GL & DML_KINDS))
        if (const KEY_WORD *row = sc_bsearch(kw_4gl, KW_4GL_ROWS, text.c_str()); row != nullptr)
            return row;
    if (const KEY_WORD *row = sc_bsearch(kw_sql, KW_SQL_ROWS, text.c_str()); row != nullptr)
        return row;
    // A 4GL statement word opening a statement of another prefix is still
    // that statement, so that the wrong prefix is what gets reported.
    if (scan::first_statement_word)
        return sc_bsearch(kw_4gl, KW_4GL_ROWS, text.c_str());
    return nullptr;
}

// X'...': hexadecimal digits up to the closing quote.
bool hex_string(int32_t &token)
{
    const char quote = eq->sql_quote;
    std::string text{SC_PTR[0], quote};
    SC_PTR += 2;
    std::size_t digits = 0;
    bool failed = false;
    for (;;) {
        const char c = *SC_PTR;
        if (c == quote) {
            ++SC_PTR;
            break;
        }
        if (c == '\\' && SC_PTR[1] == '\n') {
            if (continue_line())
                continue;
            er_write(E_EQ0206_STRING_AT_END, EQ_ERROR, 0);
            failed = true;
            break;
        }
        if (c == '\n' || c == '\0') {
            if (string_goes_on() && continue_line())
                continue;
            er_write(E_EQ0219_STRING_NOT_CLOSED, EQ_ERROR, 0);
            failed = true;
            break;
        }
        if (!scan::is_hex(c)) {
            const std::string character(1, c);
            er_write(E_EQ0227_NOT_HEX, EQ_ERROR, 1, character.c_str());
            skip_to(quote);
            failed = true;
            break;
        }
        if (digits == kStringMax) {
            er_write(E_EQ0213_HEX_TOO_LONG, EQ_ERROR, 1, "255");
            skip_to(quote);
            failed = true;
            break;
        }
        text += c;
        ++digits;
        ++SC_PTR;
    }
    if (!failed && digits % 2 != 0)
        er_write(E_EQ0228_ODD_HEX, EQ_ERROR, 0);
    text += quote;
    token = sc_tokmap[SC_HEXCONST];
    yylval = scan::store(text);
    return true;
}

// A quoted string. SQL rules (statements outside a declaration section,
// cooked and rare): a doubled quote stands for the quote, backslashes are
// kept. Host rules (raw mode and declaration sections): the string ends at
// the first unescaped quote, an escape keeps its backslash.
bool quoted_string(int32_t mode, char quote, int32_t &token)
{
    const bool declare = (eq->eq_flags & EQ_SQLDECLARE) != 0;
    const bool sql_rules = dml->dml_lang == DML_ESQL && mode != SC_RAW && !declare;
    std::string text;
    bool cut = false;
    const auto add = [&](char c) {
        if (text.size() < kStringMax + (mode == SC_RAW ? 1 : 0))
            text += c;
        else
            cut = true;
    };
    if (mode == SC_RAW)
        text += quote;
    ++SC_PTR;
    bool closed = false;
    for (;;) {
        const char c = *SC_PTR;
        if (c == quote) {
            if (sql_rules && SC_PTR[1] == quote) {
                add(quote);
                SC_PTR += 2;
                continue;
            }
            ++SC_PTR;
            closed = true;
            break;
        }
        if (c == '\\' && SC_PTR[1] == '\n') {
            if (continue_line())
                continue;
            er_write(E_EQ0206_STRING_AT_END, EQ_ERROR, 0);
            break;
        }
        if (c == '\n' || c == '\0') {
            if (string_goes_on() && continue_line())
                continue;
            er_write(E_EQ0219_STRING_NOT_CLOSED, EQ_ERROR, 0);
            break;
        }
        if (c == '\\' && !sql_rules && SC_PTR[1] != '\0') {
            add(c);
            add(SC_PTR[1]);
            SC_PTR += 2;
            continue;
        }
        add(c);
        ++SC_PTR;
    }
    if (cut)
        er_write(E_EQ0215_STRING_TOO_LONG, EQ_ERROR, 2, "255", text.c_str());
    if (mode == SC_RAW && closed)
        text += quote;
    if (quote == '"' && mode != SC_RAW)
        token = sc_tokmap[declare && (dml->dml_exec & DML_STATEMENT) == 0 ? SC_SCONST : SC_DQSTRING];
    else
        token = sc_tokmap[SC_SCONST];
    yylval = scan::store(text);
    return true;
}

}  // namespace

namespace scan {

bool word(int32_t mode, int32_t &token)
{
    char *start = SC_PTR;
    if (dml->dml_lang == DML_ESQL && (start[0] == 'x' || start[0] == 'X') && start[1] == eq->sql_quote)
        return hex_string(token);
    if (sc_hostvar != 0)
        sc_saveptr = start;
    std::string text;
    const bool too_long = collect_name(text);
    const auto done = [&] {
        if (yydebug != 0)
            SIfprintf(stdout, "wbuf is %s, HV=%d, SC_PTR=%d\n", text.c_str(), static_cast<int>(sc_hostvar),
                      static_cast<int>(SC_PTR - sc_linebuf));
        return true;
    };
    if (too_long) {
        er_write(E_EQ0216_NAME_TOO_LONG, EQ_ERROR, 2, "64", text.c_str());
        token = sc_tokmap[SC_NAME];
        yylval = store(text);
        return done();
    }
    if (sc_hostvar == 0) {
        if (two_words(mode, text, token))
            return done();
        if (const KEY_WORD *row = keyword(text); row != nullptr) {
            token = row->key_tok;
            yylval = mode == SC_COOKED ? row->key_term : store(text);
            return done();
        }
    }
    token = sc_tokmap[SC_NAME];
    yylval = store(text);
    if (mode == SC_COOKED)
        sc_classify_name(yylval.s, &token);
    return done();
}

bool number(int32_t &token)
{
    std::string text;
    std::size_t digits = 0;
    std::size_t mantissa = 0;
    std::size_t fraction = 0;
    bool too_many = false;
    const auto take_digits = [&](std::size_t &count) {
        while (is_digit(*SC_PTR)) {
            if (digits < kDigitsMax)
                text += *SC_PTR;
            else
                too_many = true;
            ++digits;
            ++count;
            ++SC_PTR;
        }
    };
    take_digits(mantissa);
    const bool has_fraction = *SC_PTR == '.';
    if (has_fraction) {
        text += '.';
        ++SC_PTR;
        take_digits(fraction);
        mantissa += fraction;
    }
    const char e = *SC_PTR;
    const char after = SC_PTR[1];
    const bool has_exponent = (e == 'e' || e == 'E') &&
                              (is_digit(after) || ((after == '+' || after == '-') && is_digit(SC_PTR[2])));
    if (has_exponent) {
        text += e;
        ++SC_PTR;
        if (!is_digit(*SC_PTR))
            text += *SC_PTR++;
        std::size_t exponent = 0;
        take_digits(exponent);
    }
    if (too_many) {
        er_write(E_EQ0214_NUMBER_TOO_LONG, EQ_ERROR, 2, "100", text.c_str());
        token = sc_tokmap[SC_INTCONST];
        yylval = "0";
        return true;
    }
    int32_t value = 0;
    if (!has_fraction && !has_exponent && CVal(text.c_str(), &value) == OK) {
        token = sc_tokmap[SC_INTCONST];
    } else if (!has_exponent && mantissa <= kDecimalDigitsMax) {
        token = sc_tokmap[SC_DECCONST];
        std::array<unsigned char, kDecimalDigitsMax / 2 + 1> packed{};
        const auto precision = static_cast<int32_t>(mantissa > 0 ? mantissa : 1);
        if (CVapk(text.c_str(), '.', precision, static_cast<int32_t>(fraction), packed.data()) != OK)
            er_write(E_EQ0220_BAD_NUMBER, EQ_ERROR, 1, text.c_str());
    } else {
        token = sc_tokmap[SC_FLOATCONST];
        double converted = 0;
        if (CVaf(text.c_str(), '.', &converted) != OK)
            er_write(E_EQ0220_BAD_NUMBER, EQ_ERROR, 1, text.c_str());
    }
    yylval = store(text);
    return true;
}

bool operator_or_string(int32_t mode, int32_t &token)
{
    if (sc_linecont != nullptr)
        sc_linecont();
    const char c = SC_PTR[0];
    const char next = SC_PTR[1];
    if (mode != SC_RAW && c == '.' && is_digit(next))
        return number(token);
    if (c == '/' && next == '/' && eq->lang == EQ_CPLUSPLUS) {
        skip_to_end_of_line();
        return false;
    }
    const char pair[3] = {c, next, '\0'};
    const char single[2] = {c, '\0'};
    std::size_t length = 2;
    const Operators &operators = operators_by_character();
    const auto at = static_cast<unsigned char>(c);
    const KEY_WORD *row =
        next != '\0' && operators.pair_start[at] ? sc_bsearch(kw_ops, KW_OPS_ROWS, pair) : nullptr;
    if (row == nullptr) {
        row = operators.single[at];
        length = 1;
    }
    if (row == nullptr) {
        ++SC_PTR;
        if (mode == SC_COOKED) {
            er_write(E_EQ0221_BAD_OPERATOR, EQ_ERROR, 1, single);
            return false;
        }
        token = sc_tokmap[SC_NAME];
        yylval = store(single);
        return true;
    }
    if (row->key_tok == TK_QUOTE)
        return quoted_string(mode, c, token);
    if (row->key_tok == TK_COMMENT) {
        if (c == '-')
            skip_to_end_of_line();
        else
            block_comment();
        return false;
    }
    token = row->key_tok;
    yylval = row->key_term;
    SC_PTR += length;
    return true;
}

void skip_blanks_and_comments()
{
    for (;;) {
        while (is_blank(*SC_PTR))
            ++SC_PTR;
        if (SC_PTR[0] == '/' && SC_PTR[1] == '*') {
            block_comment();
            if (sc_linebuf[0] == '\0')
                return;
            continue;
        }
        if (SC_PTR[0] == '/' && SC_PTR[1] == '/' && eq->lang == EQ_CPLUSPLUS)
            skip_to_end_of_line();
        return;
    }
}

}  // namespace scan

void sc_classify_name(const char *name, int32_t *token)
{
    switch (gr->C_dec) {
    case C_DEC_EXPRESSION: {
        const SYM *s = sym_resolve(nullptr, name, 0, SY_VARIABLE | SY_CONSTANT);
        const auto *value = s != nullptr ? static_cast<const C_VALUE *>(s->st_value) : nullptr;
        if (value != nullptr && value->cv_flags == 1)
            *token = TK_FUNCTION_NAME;
        break;
    }
    case C_DEC_SPECIFIERS:
        if (sym_resolve(nullptr, name, 0, SY_TYPE) != nullptr)
            *token = TK_TYPEDEF_NAME;
        break;
    case C_DEC_TAG:
        if (const SYM *s = sym_resolve(nullptr, name, 0, SY_TAG); s != nullptr)
            *token = s->st_btype == T_INT ? TK_ENUM_TAG : TK_STRUCT_TAG;
        gr->C_dec = C_DEC_SPECIFIERS;
        break;
    default:
        break;
    }
}
