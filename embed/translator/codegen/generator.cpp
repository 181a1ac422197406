// The writers of generated C: calls from the two call tables, if/while
// blocks, jumps and labels, comments, line directives, include lines,
// copied host tokens and quoted literals. All text passes through gen_text,
// which starts a new indented line before a piece that would pass column
// 78; literals are split at column 70 between escapes.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/st.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"

// Turns a call number and the pushed arguments into C text on the current output record. gen_call,
// gen_if, gen_loop and the like reach gen_func, which finds the row through call_row, writes the
// name, runs the row's emitter and frees the arguments; arguments must therefore be pushed
// beforehand. Nearly all text goes through gen_text, which decides on line breaks from the
// record's column, while directives and copied code go straight to out_emit. The indentation, the
// open-loop count and the word mark are shared by all writers and outlast a statement, so every
// opened block needs its matching close.
int32_t gen_sqlca_seen = 0;
// gen_hostvar reads this while the arguments are being written, so it must be set before the call
// is generated, not when the arguments are pushed.
int32_t gen_eos_check = 0;

namespace {

constexpr int32_t kLineLimit = 78;
constexpr int32_t kLiteralLimit = 70;
constexpr int32_t kMaxLevel = 19;
constexpr int32_t kMinLevel = 1;

// The indentation: a level counter and blanks ended at twice the clamped
// level. These live for the run, like the open-loop count and the word mark.
int32_t indent_level = 1;
// The deepest level, 19, puts the terminator at index 38, inside the 40 characters. Everything is
// filled with blanks so that moving the terminator is enough to change the indentation; it starts
// at index 2, two blanks.
std::array<char, 2 * kMaxLevel + 2> indent_text = [] {
    std::array<char, 2 * kMaxLevel + 2> text{};
    text.fill(' ');
    text[2 * kMinLevel] = '\0';
    return text;
}();
// Lets gen_loop ignore a close that has no open loop.
int32_t open_loops = 0;
// Tells gen_host whether the last host token was a word or literal, which may need a blank before
// the next token.
bool after_word = false;

// The label kind is the index, so the order matters to every caller that passes a kind: kind 1
// with number 3 gives ZRfdI3.
constexpr std::array<const char *, 15> kLabelPrefixes = {
    "ZRl_",     "ZRfdI",    "ZRfdB", "ZRfdF", "ZRfdE", "ZRmuI", nullptr, nullptr,
    "ZRrepBeg", "ZRrepEnd", "ZRrtB", "ZRrtF", "ZRrtE", "ZRtbB", "ZRtbE",
};

int32_t clamp_level(int32_t level)
{
    return level < kMinLevel ? kMinLevel : level > kMaxLevel ? kMaxLevel : level;
}

const char *operator_text(int32_t op)
{
    switch (op) {
    case C_EQ:
        return "==";
    case C_GTR:
        return ">";
    case C_LESS:
        return "<";
    case C_NOTEQ:
        return "!=";
    case C_LESSEQ:
        return "<=";
    case C_GTREQ:
        return ">=";
    default:
        return "==";
    }
}

// The row of call number n; a second-table number without a second table
// and a number naming no call are fatal.
const GEN_CALLDEF &call_row(int32_t n)
{
    const GEN_CALLDEF *row = nullptr;
    if ((n & GEN_SECOND_TABLE) != 0) {
        if (dml->dml_calls == nullptr)
            er_write(E_EQ0002_NO_SECOND_TABLE, EQ_FATAL, 1, &n);
        // Removing the flag leaves the row index: 0x8006 becomes 6.
        const int32_t index = n & ~GEN_SECOND_TABLE;
        if (index >= 0 && index < GEN_SQLCALL_ROWS)
            row = &dml->dml_calls[index];
    } else if (n >= 0 && n < GEN_CALL_ROWS) {
        row = &gen_calls[n];
    }
    // A table may have rows without a name, so an index within range is not enough.
    if (row == nullptr || row->g_name == nullptr) {
        char routine[] = "gen_func()";
        er_write(E_EQ0003_INTERNAL, EQ_FATAL, 1, routine);
    }
    return *row;
}

// "call op value", the test of an if or while.
void condition(int32_t n, int32_t op, int32_t value)
{
    // gen_func frees the arguments of the tested call, so none of them are left for the block that
    // follows.
    gen_func(n);
    gen_text(1, " ");
    gen_text(1, operator_text(op));
    gen_text(1, " ");
    gen_int(value);
}

// "} /* name */" and a newline, closing an if or while block of call n.
void close_block_of(int32_t n)
{
    // The level goes back before the brace is written, so the brace lines up with the line that
    // opened the block. The comment takes its name from n, so the close must pass the same call
    // number as the opening.
    gen_indent(-1);
    gen_text(1, "} ");
    gen_comment(1, call_row(n).g_name);
}

void write_label(int32_t kind, int32_t num)
{
    const char *prefix =
        kind >= 0 && kind < static_cast<int32_t>(kLabelPrefixes.size()) ? kLabelPrefixes[kind] : nullptr;
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%s%d", prefix != nullptr ? prefix : "", num);
    gen_text(1, text.data());
}

// The length of a backslash escape at `text` (a backslash and the next
// character, or a backslash and up to four digits).
std::size_t escape_length(const char *text)
{
    if (text[1] == '\0')
        return 1;
    // Digits after a backslash are kept together because a cut between them would change the
    // character: \101 has length 4 and \n has length 2.
    std::size_t length = 1;
    while (length < 5 && text[length] >= '0' && text[length] <= '9')
        ++length;
    return length > 1 ? length : 2;
}

// Where to cut `text` so that at most `room` characters go on this line
// without splitting an escape; at least one character or escape is taken.
std::size_t cut_point(const char *text, std::size_t room)
{
    std::size_t at = 0;
    while (text[at] != '\0') {
        const std::size_t step = text[at] == '\\' ? escape_length(text + at) : 1;
        // With a room of 4, the text ab\101c is cut after ab, since the escape would end at 6.
        // When not even the first item fits it is taken anyway, because a cut of 0 would leave the
        // loop in gen_sconst without progress.
        if (at + step > room)
            return at > 0 ? at : step;
        at += step;
    }
    return at;
}

}  // namespace

void gen_text(int32_t indent, const char *text)
{
    if (text == nullptr)
        return;
    const auto length = static_cast<int32_t>(std::strlen(text));
    // A piece is never split, only moved to a new line as a whole: at column 70 a piece of 8
    // characters stays and one of 9 moves. Callers must therefore pass pieces between which C
    // allows a line break.
    if (out_cur->o_col > 0 && length > kLineLimit - out_cur->o_col)
        out_emit("\n");
    // The indent argument is only a yes or no; the depth comes from gen_indent.
    if (out_cur->o_col == 0 && indent != 0)
        out_emit(indent_text.data());
    out_emit(text);
}

int32_t gen_indent(int32_t delta)
{
    indent_text[static_cast<std::size_t>(2 * clamp_level(indent_level))] = ' ';
    // The counter itself is not clamped, only the position of the terminator. Nesting to level 25
    // shows as 19, and the same number of steps back still returns to the right level.
    indent_level += delta;
    const int32_t level = clamp_level(indent_level);
    indent_text[static_cast<std::size_t>(2 * level)] = '\0';
    return level;
}

void gen_host(int32_t flags, const char *text)
{
    if ((flags & G_H_OUTDNT) != 0)
        gen_indent(-1);
    if (text == nullptr)
        text = "";
    // The low three bits are layout flags and the rest must be exactly one kind; two kinds
    // together match no case and write no text. Outdenting happens before the text and indenting
    // after it, so closing and opening braces both stand at the outer level.
    switch (flags & ~7) {
    case G_H_KEY:
        if (after_word && text[0] != ',')
            gen_text(1, " ");
        gen_text(1, text);
        after_word = true;
        break;
    case G_H_OP:
        // The "#" replaces the first blank of the indentation, so it stays in the first column
        // while the directive is still indented: at level 2, #define becomes "#   define".
        if (text[0] == '#' && out_cur->o_col == 0) {
            std::string directive = indent_text.data();
            directive[0] = '#';
            out_emit(directive.c_str());
            out_emit(text + 1);
        } else {
            // strchr also finds the terminator, so an empty text gets no blank either.
            if (after_word && std::strchr(",;[", text[0]) == nullptr)
                gen_text(1, " ");
            gen_text(1, text);
        }
        after_word = false;
        break;
    case G_H_SCONST:
        if (after_word)
            gen_text(1, " ");
        gen_sconst(text);
        after_word = true;
        break;
    case G_H_CODE:
        // Copied code goes out as it stands, since wrapping or indenting could change it.
        out_emit(text);
        break;
    default:
        break;
    }
    if ((flags & G_H_NEWLINE) != 0) {
        out_emit("\n");
        after_word = false;
    }
    if ((flags & G_H_INDENT) != 0)
        gen_indent(1);
}

int32_t gen_func(int32_t n)
{
    const GEN_CALLDEF &row = call_row(n);
    gen_text(1, row.g_name);
    gen_text(1, "(");
    // A row without an emitter gives an empty pair of parentheses. The arguments are freed only
    // after the emitter has read them, and that is also when missing ones are reported.
    const int32_t result = row.g_func != nullptr ? row.g_func(row.g_flags, row.g_numargs) : 0;
    gen_text(1, ")");
    arg_free();
    return result;
}

void gen_call(int32_t n)
{
    int32_t again = 0;
    do {
        again = gen_func(n);
        // A nonzero result from the emitter has the same call written again as another statement.
        gen_text(1, ";\n");
    } while (again != 0);
}

void gen_if(int32_t mode, int32_t n, int32_t op, int32_t value)
{
    // Mode 0 opens the block and any other mode closes it; on closing, n only names the call in
    // the comment, and op and value are not used.
    if (mode == 0) {
        gen_text(1, "if (");
        condition(n, op, value);
        gen_text(1, ") {\n");
        gen_indent(1);
    } else {
        close_block_of(n);
    }
}

void gen_else(int32_t mode, int32_t n, int32_t op, int32_t value)
{
    // Call number 0 opens a plain else block. Mode 2 ends in "} else " without a newline, so a
    // following gen_else with mode 0 continues that line with "{" or "if (". The other modes go to
    // gen_if, where a close needs an n whose row has a name.
    if (mode == 0 && n == 0) {
        gen_text(1, "{\n");
        gen_indent(1);
    } else if (mode == 2) {
        gen_indent(-1);
        gen_text(1, "} else ");
    } else {
        gen_if(mode, n, op, value);
    }
}

void gen_if_goto(int32_t n, int32_t op, int32_t value, int32_t kind, int32_t num)
{
    gen_text(1, "if (");
    condition(n, op, value);
    gen_text(1, ") ");
    // The 1 says that the test has already been written, so gen_goto adds none.
    gen_goto(1, kind, num);
}

void gen_loop(int32_t mode, int32_t n, int32_t op, int32_t value)
{
    if (mode == 0) {
        gen_text(1, "while (");
        condition(n, op, value);
        gen_text(1, ") {\n");
        gen_indent(1);
        ++open_loops;
    } else if (open_loops > 0) {
        close_block_of(n);
        --open_loops;
    }
}

void gen_goto(int32_t cond, int32_t kind, int32_t num)
{
    // With cond 0 the jump is written as "if (1) goto ZRfdI3;", and otherwise the caller has just
    // written its own test.
    if (cond == 0)
        gen_text(1, "if (1) ");
    gen_text(1, "goto ");
    write_label(kind, num);
    gen_text(1, ";\n");
}

void gen_label(int32_t kind, int32_t num)
{
    write_label(kind, num);
    // These three kinds get an empty statement, because a label directly before a closing brace is
    // not valid in older C.
    gen_text(1, kind == 1 || kind == 4 || kind == 12 ? ":;\n" : ":\n");
}

void gen_comment(int32_t newline, const char *text)
{
    // The text is written unchanged, so it must not contain the end mark of a C comment.
    gen_text(1, "/* ");
    gen_text(1, text);
    gen_text(1, " */");
    if (newline != 0)
        gen_text(1, "\n");
}

void gen_block(int32_t close, const char *comment)
{
    if (close == 0) {
        gen_line(comment);
        gen_text(1, "{\n");
        gen_indent(1);
        return;
    }
    gen_indent(-1);
    gen_text(1, "}");
    if (comment != nullptr) {
        gen_text(1, " ");
        gen_comment(0, comment);
    }
    gen_text(1, "\n");
}

void gen_line(const char *comment)
{
    // A line directive only counts at the start of a line, so an unfinished line is ended first.
    // It then goes through out_emit, since gen_text could indent or move it.
    if (out_cur->o_lastch != '\n' && out_cur->o_lastch != '\0')
        out_emit("\n");
    const bool directive = (eq->eq_flags & EQ_SETLINE) != 0;
    if (!directive)
        gen_text(1, "/* ");
    const bool stdin_mode = (eq->eq_flags & EQ_STDIN) != 0;
    std::string text = "# line " + std::to_string(eq->line > 0 ? eq->line : 1) + " \"";
    text += eq->filename != nullptr ? eq->filename : "";
    if (!stdin_mode && eq->ext != nullptr && eq->ext[0] != '\0') {
        text += '.';
        text += eq->ext;
    }
    text += directive ? "\"\t" : "\" */\t";
    out_emit(text.c_str());
    if (comment != nullptr)
        gen_comment(0, comment);
    out_emit("\n");
}

void gen_include(const char *name, const char *ext, const char *suffix)
{
    if (name == nullptr)
        return;
    const bool library = (eq->eq_flags & EQ_COMPATLIB) != 0;
    const char *dot = std::strrchr(name, '.');
    const bool sql_header = dot != nullptr && (ZRSTbcompare(dot + 1, 2, "sh", 2, 1) == 0 ||
                                               ZRSTbcompare(dot + 1, 2, "hs", 2, 1) == 0);
    std::string line;
    // In this form ext and suffix are not used, and a name without angle brackets is put in single
    // quotes: a.sh gives EXEC SQL INCLUDE 'a.sh';
    if (library && sql_header) {
        line = "EXEC SQL INCLUDE ";
        line += name[0] == '<' ? std::string(name) : "'" + std::string(name) + "'";
        line += ";\n";
    } else {
        // A library name in angle brackets stands as it is; any other is quoted.
        const bool angled = library && name[0] == '<';
        line = angled ? "# include " : "# include \"";
        line += name;
        if (ext != nullptr) {
            line += '.';
            line += ext;
        }
        if (suffix != nullptr)
            line += suffix;
        line += angled ? "\n" : "\"\n";
    }
    // The finished line bypasses gen_text, so a long name is neither wrapped nor indented.
    out_emit(line.c_str());
}

void gen_sconst(const char *text)
{
    if (text == nullptr)
        return;
    // The 2 stands for the quotes. A literal that does not fit before column 78 starts on a new
    // line first, and only then is it split if it is still too long.
    const auto whole = static_cast<int32_t>(std::strlen(text)) + 2;
    if (out_cur->o_col > 0 && whole > kLineLimit - out_cur->o_col)
        out_emit("\n");
    if (out_cur->o_col == 0)
        out_emit(indent_text.data());
    out_emit("\"");
    std::string piece;
    for (;;) {
        // A piece and its closing backslash (or quote) end by column 70.
        const int32_t room = kLiteralLimit - out_cur->o_col - 1;
        const std::size_t rest = std::strlen(text);
        if (static_cast<int32_t>(rest) <= room)
            break;
        // Near the end of a line the room can be negative and counts as 0; cut_point then still
        // takes one character or escape.
        const std::size_t cut = cut_point(text, room > 0 ? static_cast<std::size_t>(room) : 0);
        piece.assign(text, cut);
        out_emit(piece.c_str());
        // A backslash and newline join the lines inside the literal. The next piece starts at
        // column 0 without indentation, because blanks there would become part of the string.
        out_emit("\\\n");
        text += cut;
    }
    out_emit(text);
    out_emit("\"");
}

void gen_int(int32_t value)
{
    std::array<char, 16> text{};
    // to_chars adds no terminator. The array starts zeroed and its last element is withheld, so
    // the text always ends; the longest value, -2147483648, takes 11 characters.
    std::to_chars(text.data(), text.data() + text.size() - 1, value);
    gen_text(1, text.data());
}

void gen_float(double value)
{
    std::array<char, 64> text{};
    // The format gives six decimals, so 0.5 is written as 0.500000.
    std::snprintf(text.data(), text.size(), "%f", value);
    // The decimal point is always ".", whatever the locale says.
    for (char &c : text)
        if (c == ',')
            c = '.';
    gen_text(1, text.data());
}

void gen_sqlca_arg()
{
    // One argument is pushed either way, and the null text later becomes "(char *)0", so the
    // arguments after it keep their positions. This must run at the point where the call expects
    // the SQLCA.
    if (gen_sqlca_seen != 0)
        arg_str_add(ARG_RAW, "&sqlca");
    else
        arg_str_add(ARG_CHAR, nullptr);
}

void gen_sqlcode_arg()
{
    if ((eq->eq_flags & EQ_SQLCODE) != 0)
        arg_str_add(ARG_RAW, "&SQLCODE");
    else
        arg_str_add(ARG_CHAR, nullptr);
}

void gen_sqlstate_init()
{
    gen_text(1, "ZRsqGdInit(32,SQLSTATE)");
    gen_text(1, ";\n");
}
