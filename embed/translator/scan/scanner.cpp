// The scanner's line handling: reading source lines (with the listing
// copy), classifying each line start as host code, an embedded statement
// or a debug command (run from the installed command tables), copying host
// code through as host-line tokens, the end of an include file, and the
// loop of yylex that hands the rest to the token recognisers of
// lexemes.cpp.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/si.h>

#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "scan/include_files.h"
#include "scan/scan_parts.h"
#include "scan/scanner.h"

char sc_linebuf[SC_LINE_ROOM];
char *SC_PTR = sc_linebuf;
int32_t lex_is_newline = 0;
int32_t sc_hostvar = 0;
char *sc_saveptr = nullptr;
int32_t (*sc_linecont)(void) = nullptr;
std::span<const DBG_CMD> sc_dbgtab;
const DBG_CMD *sc_dbglang = nullptr;

// The grammar's terminal of each token class.
const int32_t sc_tokmap[SC_TOKMAP_ROWS] = {
    TK_NAME,     TK_SCONST,      TK_INTCONST, TK_FLOATCONST, TK_QUOTE,     TK_COMMENT,
    TK_HOSTLINE, TK_TERMINATOR,  TK_INCLUDE,  TK_NAME,       TK_INCLUDE_EOF, TK_HEXCONST,
    TK_OTHERCHAR, TK_DECCONST,   TK_DQSTRING, TK_OP_SLASH,
};

namespace {

constexpr std::array<const char *, 3> kModeNames = {"raw", "rare", "cooked"};
constexpr std::size_t kCommandNameLimit = 10;

// Line classes beyond the EXEC codes.
constexpr int32_t kHostCode = 6;
constexpr int32_t kDebugCommand = 7;
constexpr int32_t kTokenise = 9;

// The rest of the line is to be classified again once the grammar has
// ended the statement.
bool rescan_pending = false;

// The output that belonged to the listing when the listing was first
// seen: source lines are listed only while that output is written.
FILE *listing_seen = nullptr;
FILE *listing_output = nullptr;

void list_line()
{
    if ((eq->eq_flags & EQ_LIST) == 0 || eq->listfile == nullptr)
        return;
    if (eq->listfile != listing_seen) {
        listing_seen = eq->listfile;
        listing_output = eq->outfile;
    }
    if (eq->outfile == listing_output)
        std::fputs(sc_linebuf, eq->listfile);
}

bool blank_line()
{
    for (const char *c = sc_linebuf; *c != '\0'; ++c)
        if ((scan::attributes(*c) & CM_A_SPACE) == 0)
            return false;
    return true;
}

// Reads lines until one is not blank or the input ends. Between statements
// a blank line goes to the output at once; inside them it is skipped.
void read_lines()
{
    for (;;) {
        sc_readline();
        if (sc_linebuf[0] == '\0' || !blank_line())
            return;
        if (dml->dml_exec == DML_HOST)
            out_emit(sc_linebuf);
    }
}

// "exec", blanks and a prefix word at `text` (after blanks): the prefix's
// code, with `rest` just past it; 0 when the text does not start so.
int32_t exec_prefix(const char *text, const char *&rest)
{
    while (scan::is_blank(*text))
        ++text;
    if (!scan::starts_folded(text, "exec") || scan::is_alnum(text[4]))
        return 0;
    text += 4;
    while (scan::is_blank(*text))
        ++text;
    char word[4] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        if (text[i] == '\0')
            return 0;
        word[i] = text[i];
    }
    if (scan::is_alnum(text[3]))
        return 0;
    const KEY_WORD *row = sc_bsearch(exec_prefixes, EXEC_PREFIX_ROWS, word);
    if (row == nullptr)
        return 0;
    rest = text + 3;
    return row->key_tok;
}

// Writes a label that stands before EXEC, cut to its limit.
void write_label(std::string label)
{
    const std::size_t name_length = label.size() - 1;   // without the colon
    if (name_length > scan::kLabelMax) {
        label.erase(scan::kLabelMax, name_length - scan::kLabelMax);
        const std::string cut = label.substr(0, scan::kLabelMax);
        er_write(E_EQ0216_NAME_TOO_LONG, EQ_ERROR, 2, "64", cut.c_str());
    }
    label += '\n';
    out_emit(label.c_str());
}

// The class of the line (or rest of a line) at the scan pointer.
int32_t classify()
{
    char *text = SC_PTR;
    if (text[0] == '$' && text[1] == '_') {
        char *command = text + 2;
        sc_dbgcomment(&command);
        return kDebugCommand;
    }
    if ((dml->dml_exec & DML_STATEMENT) != 0)
        return kTokenise;
    if (scan::host_open())
        return kHostCode;
    const bool declare = (eq->eq_flags & EQ_SQLDECLARE) != 0;
    std::string label;
    const char *after = text;
    const bool labelled = !declare && scan::host_label(text, label, after);
    const char *rest = nullptr;
    const int32_t prefix = exec_prefix(after, rest);
    if (prefix == 0)
        return declare ? kTokenise : kHostCode;
    if (labelled)
        write_label(label);
    if ((eq->eq_flags & EQ_FIPSWARN) != 0 && prefix == SC_EXEC_FRS)
        er_write(E_EQ050B_EXEC_FRS, EQ_WARN, 0);
    if ((eq->eq_flags & EQ_FIPSWARN) != 0 && prefix == SC_EXEC_4GL)
        er_write(E_EQ051C_EXEC_4GL, EQ_WARN, 0);
    SC_PTR = const_cast<char *>(rest);
    return prefix;
}

// Host code at the scan pointer, up to the end of its statement on the
// line; the rest of the line is classified again.
int32_t host_line()
{
    char *start = SC_PTR;
    char *rest = scan::host_end(start);
    if (rest != nullptr) {
        yylval = scan::store(std::string_view(start, static_cast<std::size_t>(rest - start)));
        SC_PTR = rest;
        lex_is_newline = 1;
    } else {
        yylval = scan::store(start);
        SC_PTR = start + std::strlen(start);
        lex_need_input = 1;
    }
    dml->dml_exec = DML_HOST;
    return sc_tokmap[SC_HOSTLINE];
}

// After a statement that ended inside a line: blanks and comments are
// skipped; a remainder that is not empty or a "--" comment starts anew.
void rescan()
{
    rescan_pending = false;
    scan::skip_blanks_and_comments();
    if (sc_linebuf[0] == '\0')
        return;   // the input ended inside a comment
    const char *rest = SC_PTR;
    while ((scan::attributes(*rest) & CM_A_SPACE) != 0)
        ++rest;
    if (*rest == '\0' || (rest[0] == '-' && rest[1] == '-'))
        lex_need_input = 1;
    else
        lex_is_newline = 1;
}

// One token of a statement line, or false when the text gave none.
bool tokenise(int32_t mode, int32_t &token)
{
    if (rescan_pending && dml->dml_exec == DML_HOST) {
        rescan();
        return false;
    }
    while (scan::is_blank(*SC_PTR))
        ++SC_PTR;
    const char c = *SC_PTR;
    if (c == '\0') {
        lex_need_input = 1;
        return false;
    }
    if (scan::is_name_start(c))
        return scan::word(mode, token);
    if (scan::is_digit(c))
        return scan::number(token);
    if (scan::is_operator(c))
        return scan::operator_or_string(mode, token);
    ++SC_PTR;
    if (mode == SC_COOKED) {
        if (c == '\n')
            lex_need_input = 1;
        return false;
    }
    yylval = scan::store(std::string_view(&c, 1));
    token = sc_tokmap[SC_OTHERCHAR];
    return true;
}

int32_t delivered(int32_t mode, int32_t token)
{
    scan::first_statement_word = false;
    if (yydebug != 0)
        SIfprintf(stdout, "yylex(%s) = %d, yylval = '%s'\n", kModeNames[static_cast<std::size_t>(mode)],
                  static_cast<int>(token), yylval != nullptr ? yylval : "");
    return token;
}

// Prints a character of the scan dump in printable form, wrapping the line.
void dump_char(FILE *dump, char c, int32_t &column)
{
    char text[8];
    if ((scan::attributes(c) & CM_A_CONTROL) != 0)
        std::snprintf(text, sizeof text, "\\%03o", static_cast<unsigned char>(c));
    else
        std::snprintf(text, sizeof text, "%c", c);
    const auto width = static_cast<int32_t>(std::strlen(text));
    if (column + width > 77) {
        SIfprintf(dump, "\n    ");
        column = 4;
    }
    SIfprintf(dump, "%s", text);
    column += width;
}

bool same_name(const char *a, const std::string &b)
{
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return a[i] == '\0' && i == b.size();
}

const DBG_CMD *find_command(const std::string &name)
{
    for (const DBG_CMD &row : sc_dbgtab)
        if (same_name(row.dbg_name, name))
            return &row;
    if (sc_dbglang != nullptr)
        for (const DBG_CMD *row = sc_dbglang; row->dbg_name != nullptr; ++row)
            if (same_name(row->dbg_name, name))
                return row;
    return nullptr;
}

}  // namespace

namespace scan {

bool first_statement_word = false;

const char *store(std::string_view text)
{
    return str_add_text(nullptr, text.substr(0, text.find('\0')));
}

}  // namespace scan

void sc_readline()
{
    esq_check_interrupt();
    const bool prompting = (eq->eq_flags & EQ_STDIN) != 0 && eq->infile == stdin;
    if (prompting) {
        SIfprintf(stdout, "%d> ", static_cast<int>(eq->line + 1));
        SIflush(stdout);
    }
    // The line with its newline, as long as it is, in a buffer kept for
    // the run.
    static char *read = nullptr;
    static std::size_t read_size = 0;
    const ssize_t got = ::getline(&read, &read_size, eq->infile);
    std::string_view line(read != nullptr ? read : "", got > 0 ? static_cast<std::size_t>(got) : 0);
    const bool newline = line.ends_with('\n');
    if (newline)
        line.remove_suffix(1);
    // A NUL would hide the rest of the line from every later step; what
    // passes SC_LINE_MAX is dropped.
    std::size_t stored = 0;
    if (line.find('\0') == std::string_view::npos) {
        stored = std::min(line.size(), static_cast<std::size_t>(SC_LINE_MAX));
        std::memcpy(sc_linebuf, line.data(), stored);
    } else {
        for (const char c : line)
            if (c != '\0' && stored < SC_LINE_MAX)
                sc_linebuf[stored++] = c;
    }
    // An interrupt ends a read that was waiting for input.
    esq_check_interrupt();
    // The line counts from its first character, so its own reports carry
    // its number.
    if (stored > 0 || newline)
        ++eq->line;
    if (stored == SC_LINE_MAX)
        er_write(E_EQ0212_LINE_TOO_LONG, EQ_ERROR, 1, "255");
    if (!newline) {
        if (prompting)
            SIfprintf(stdout, "\n");
        if (stored > 0)
            er_write(E_EQ0205_NO_NEWLINE, EQ_ERROR, 0);
        stored = 0;
    } else {
        sc_linebuf[stored++] = '\n';
    }
    sc_linebuf[stored] = '\0';
    SC_PTR = sc_linebuf;
    if (stored > 0)
        list_line();
}

void sc_needline()
{
    lex_need_input = 1;
    rescan_pending = false;
    scan::host_reset();
}

void sc_rescan() { rescan_pending = true; }

void sc_push_back(char c)
{
    if (SC_PTR <= sc_linebuf) {
        er_write(E_EQ0003_INTERNAL, EQ_ERROR, 1, "sc_push_back");
        return;
    }
    *--SC_PTR = c;
}

void sc_popscptr()
{
    if (sc_saveptr == nullptr) {
        er_write(E_EQ0003_INTERNAL, EQ_ERROR, 1, "sc_popscptr");
        return;
    }
    SC_PTR = sc_saveptr;
    sc_saveptr = nullptr;
}

int32_t yylex(int32_t mode)
{
    if (mode < SC_RAW || mode > SC_COOKED)
        mode = SC_COOKED;
    if (inc_new_input()) {
        rescan_pending = false;
        scan::host_reset();
    }
    for (;;) {
        if (lex_need_input != 0) {
            read_lines();
            lex_need_input = 0;
            lex_is_newline = 1;
        }
        if (lex_is_newline != 0) {
            if (sc_linebuf[0] == '\0') {
                // The end of an include file: back in the parent, whose
                // output has been given its newline.
                if (mode == SC_COOKED && inc_active() != 0) {
                    const char *name = scan::store(eq->filename != nullptr ? eq->filename : "");
                    inc_pop_file();
                    yylval = name;
                    return delivered(mode, sc_tokmap[SC_INCLUDE_EOF]);
                }
                yylval = "<End-Of-File>";
                return delivered(mode, 0);
            }
            lex_is_newline = 0;
            const int32_t kind = mode == SC_COOKED ? classify() : kTokenise;
            scan::first_statement_word = kind == SC_EXEC_SQL || kind == SC_EXEC_FRS || kind == SC_EXEC_4GL;
            switch (kind) {
            case SC_EXEC_SQL:
                dml->dml_exec = DML_SQL;
                break;
            case SC_EXEC_FRS:
                dml->dml_exec = DML_FRS;
                break;
            case SC_EXEC_4GL:
                dml->dml_exec = DML_4GL;
                break;
            case kHostCode:
                return delivered(mode, host_line());
            case kDebugCommand:
                lex_need_input = 1;
                continue;
            default:
                break;
            }
        }
        int32_t token = 0;
        if (tokenise(mode, token))
            return delivered(mode, token);
    }
}

void sc_dump()
{
    FILE *dump = eq->dumpfile;
    static constexpr std::array<const char *, 4> kModes = {"HOST", "DECL", "EXEC", "DRAL"};
    static constexpr std::array<const char *, 8> kKinds = {
        "", " SQL", " FRS", " SQL FRS?", " 4GL", " SQL 4GL?", " FRS 4GL?", " SQL FRS 4GL?",
    };
    const int32_t mode = dml->dml_exec & ~DML_KINDS;
    const int32_t kind = (dml->dml_exec & DML_KINDS) >> 9;
    SIfprintf(dump, "SCAN_DUMP:\n");
    SIfprintf(dump, "%s%s: lex_need_input = %d, lex_is_newline = %d\n",
              mode >= 0 && mode < 4 ? kModes[static_cast<std::size_t>(mode)] : "HOST",
              kKinds[static_cast<std::size_t>(kind)], static_cast<int>(lex_need_input),
              static_cast<int>(lex_is_newline));
    SIfprintf(dump, "Current line: delimited by '<>', ");
    SIfprintf(dump, "character pointer preceded by '@'.\n   <");
    int32_t column = 4;
    const char *end = sc_linebuf + std::strlen(sc_linebuf);
    for (const char *c = sc_linebuf; c < end; ++c) {
        if (c == SC_PTR)
            SIfprintf(dump, "@");
        dump_char(dump, *c, column);
    }
    if (SC_PTR == end)
        SIfprintf(dump, "@");
    SIfprintf(dump, ">\n");
    SIflush(dump);
}

void sc_dbgcomment(char **scan)
{
    char *at = *scan;
    std::string name;
    while (name.size() < kCommandNameLimit && std::isalpha(static_cast<unsigned char>(*at)))
        name += *at++;
    if (const DBG_CMD *command = find_command(name); command != nullptr) {
        if (*at == '?') {
            SIfprintf(stdout, "    $_%s%s.\n", command->dbg_name, command->dbg_desc);
            ++at;
        } else {
            command->dbg_func(&at, command->dbg_arg);
        }
    }
    *scan = at;
    SIflush(stdout);
}
