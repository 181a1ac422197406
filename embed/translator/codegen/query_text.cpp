// The query-text writer. Words, operators and constants of an SQL
// statement collect in a buffer of 255 characters, a blank between two
// words; the buffer goes out as one ZRwritio call when it is full, when a
// host value must be sent, or when the statement ends. The texts are C
// literal bodies: a piece never ends inside a backslash escape.
#include <deque>
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/st.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_state.h"

namespace {

constexpr std::size_t kQuoteLimit = 300;
constexpr std::size_t kGenNameMax = 32;

// The quoting modes of string constants.
enum class Quoting { Sql, Plain, Delimited };

// The pending query text and the mark that its last piece was a word.
std::string pending;
bool after_word = false;

// Converted texts too long for a block of the local string table; they
// are kept for the run.
std::deque<std::string> long_texts;

char generated_name[kGenNameMax + 1];

// The longest prefix of `text` of at most `room` characters that does not
// end inside a backslash escape.
std::size_t piece_length(std::string_view text, std::size_t room)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t step = text[at] == eq->quote_esc && at + 1 < text.size() ? 2 : 1;
        if (at + step > room)
            break;
        at += step;
    }
    return at;
}

// Appends text to the pending query: flushed first when it does not fit;
// a text longer than a piece goes out in pieces of its own.
void db_append(std::string_view text)
{
    const auto room = static_cast<std::size_t>(DB_PIECE_MAX);
    if (text.size() <= room) {
        if (pending.size() + text.size() > room)
            db_flush();
        pending.append(text);
        return;
    }
    db_flush();
    while (!text.empty()) {
        const std::size_t length = piece_length(text, room);
        pending.assign(text.substr(0, length));
        db_flush();
        text.remove_prefix(length);
    }
}

// The text as a C literal body in the given quoting; `changed` tells
// whether anything was added. Longer than 300 characters is an error, and
// the text is kept whole.
std::string quoted(const char *text, Quoting mode, bool &changed)
{
    std::string result;
    changed = mode != Quoting::Plain;
    if (mode == Quoting::Sql)
        result += eq->sql_quote;
    else if (mode == Quoting::Delimited)
        (result += eq->quote_esc) += eq->host_quote;
    for (const char *c = text; *c != '\0'; ++c) {
        if (mode == Quoting::Sql && *c == eq->sql_quote) {
            result += *c;
        } else if (*c == eq->host_quote || *c == eq->quote_esc) {
            result += eq->quote_esc;
            changed = true;
        }
        result += *c;
    }
    if (mode == Quoting::Sql)
        result += eq->sql_quote;
    else if (mode == Quoting::Delimited)
        (result += eq->quote_esc) += eq->host_quote;
    if (result.size() > kQuoteLimit)
        er_write(E_EQ0215_STRING_TOO_LONG, EQ_ERROR, 2, "300", text);
    return result;
}

void write_constant(const char *text, Quoting mode)
{
    if (text == nullptr)
        return;
    bool changed = false;
    db_key(quoted(text, mode, changed).c_str());
}

void push_indicator(const char *indname, SYM *indsym)
{
    if (indname != nullptr)
        arg_var_add(indsym, indname);
    else
        arg_int_add(0);
}

bool is_letter(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_ALPHA) != 0; }
bool is_digit(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_DIGIT) != 0; }

}  // namespace

void db_sqlinit()
{
    if ((eq->eq_flags & EQ_SQLSTATE) != 0)
        gen_sqlstate_init();
    arg_sub_start();
    gen_sqlca_arg();
    if ((eq->eq_flags & EQ_SQLCODE) == 0) {
        gen_call(ZRSQINIT);
        return;
    }
    if ((esq->esq_inc & ESQ_INC_SQLCA) != 0) {
        gen_sqlcode_arg();
        gen_call(ZRSQLCDINIT);
        return;
    }
    er_write(E_EQ050E_SQLCODE_NO_SQLCA, EQ_WARN, 0);
    eq->eq_flags &= ~EQ_SQLCODE;
    gen_call(ZRSQINIT);
}

void db_sqlflush(int32_t mods)
{
    db_sqlinit();
    if (mods != 0)
        sqmods(mods);
}

void db_flush()
{
    if (pending.empty())
        return;
    arg_sub_start();
    arg_int_add(0);
    arg_int_add(0);
    arg_str_add(ARG_CHAR, pending.c_str());
    gen_call(ZRWRITIO);
    pending.clear();
}

void db_key(const char *text)
{
    if (text == nullptr)
        return;
    if (after_word)
        db_append(" ");
    db_append(text);
    after_word = true;
}

void db_op(const char *text)
{
    if (text != nullptr)
        db_append(text);
    after_word = false;
}

void db_var(int32_t kind, const char *name, SYM *sym, const char *indname, SYM *indsym,
            const char *handler)
{
    if (after_word)
        db_append(" ");
    db_flush();
    after_word = false;
    if (kind != DB_VAR_HANDLER && (eq->eq_flags & EQ_CHECK_EOS) != 0 && sym != nullptr &&
        sym->st_btype == T_CHAR)
        sqmods_switch(SQ_EOS_ON);
    arg_sub_start();
    switch (kind) {
    case DB_VAR_TEXT:
        arg_int_add(1);
        arg_int_add(0);
        arg_var_add(sym, name);
        gen_call(ZRWRITIO);
        after_word = true;
        break;
    case DB_VAR_VALUE:
        push_indicator(indname, indsym);
        arg_var_add(sym, name);
        gen_call(ZRPUTDOMIO);
        break;
    case DB_VAR_VARSTR:
        arg_int_add(0);
        arg_var_add(sym, name);
        gen_call(ZRVARSTRIO);
        break;
    case DB_VAR_HANDLER:
        arg_int_add(2);
        push_indicator(indname, indsym);
        arg_str_add(ARG_RAW, handler);
        arg_str_add(ARG_RAW, name);
        gen_call(ZRLQLDH_LODATAHANDLER);
        break;
    default:
        push_indicator(indname, indsym);
        arg_var_add(sym, name);
        gen_call(ZRPUTDOMIO_SECOND);
        break;
    }
}

void db_call(int32_t n)
{
    db_flush();
    gen_call(n);
}

void db_close()
{
    db_flush();
    after_word = false;
}

void db_ctrl()
{
    while (!pending.empty() && pending.back() == ' ')
        pending.pop_back();
    if (pending.empty())
        return;
    db_flush();
    arg_sub_start();
    arg_int_add(0);
    gen_call(ZRPUTCTRL);
}

void db_sconst(const char *text) { write_constant(text, Quoting::Sql); }
void db_dqconst(const char *text) { write_constant(text, Quoting::Delimited); }
void db_rawconst(const char *text) { write_constant(text, Quoting::Plain); }

const char *db_convert(const char *text)
{
    if (text == nullptr)
        return nullptr;
    bool changed = false;
    std::string converted = quoted(text, Quoting::Plain, changed);
    if (!changed)
        return text;
    if (converted.size() < str_local()->s_size)
        return str_add(nullptr, converted.c_str());
    return long_texts.emplace_back(std::move(converted)).c_str();
}

const char *db_genname(const char *text, int32_t num)
{
    const std::string digits = num > 0 ? std::to_string(num) : "";
    std::string name = "ZR";
    if (text != nullptr && text[0] != '\0') {
        while (*text != '\0' && !is_letter(*text) && !is_digit(*text))
            ++text;
        if (is_letter(*text))
            name.clear();
        for (; *text != '\0'; ++text) {
            if (!is_letter(*text) && !is_digit(*text))
                continue;
            if (name.size() + 1 + digits.size() > kGenNameMax)
                break;
            name += *text;
        }
    }
    name += digits;
    STlcopy(name.c_str(), generated_name, kGenNameMax);
    return generated_name;
}

void db_keyname(const char *text, int32_t num) { db_key(db_genname(text, num)); }
