// The common clauses of SQL text statements: how keywords, punctuation,
// names, delimited names, string constants, soft keywords, sort
// directions, host conditions and user functions enter the query text.
// Text is written only while the statement has opened query text, so the
// clauses that DECLARE TABLE shares with CREATE TABLE write nothing there.
#include <cctype>
#include <string>

#include "codegen/query_text.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"

namespace {

bool query_open() { return (gr->gr_flag & GR_F_QUERY) != 0; }

std::string capitals(const char *text)
{
    std::string result = text;
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

void sql_word(const char *text)
{
    if (query_open())
        db_key(text);
}

void sql_op(const char *text)
{
    if (query_open())
        db_op(text);
}

void sql_comma() { sql_op(", "); }

void sql_name(const char *text)
{
    if (!query_open())
        return;
    ident_check(text);
    db_key(text);
}

void sql_dq_name(const char *text)
{
    if (!query_open())
        return;
    delim_check(text);
    db_dqconst(text);
}

void sql_string(const char *text)
{
    if (query_open())
        db_sconst(text);
}

void sql_soft_word(const char *word, const char *expected, const char *statement)
{
    if (!same_word(word, expected)) {
        const std::string wanted = capitals(expected);
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, statement, wanted.c_str());
    }
    sql_word(expected);
}

void sql_sort(const char *word)
{
    if (!same_word(word, "asc") && !same_word(word, "desc"))
        er_write(E_EQ0126_SORT_DIRECTION, EQ_ERROR, 1, word);
    sql_word(word);
}

void sql_host_condition()
{
    ref_single_value();
    if (!query_open())
        return;
    if (gr->gr_type == T_CHAR) {
        db_var(DB_VAR_TEXT, gr->gr_id, gr->gr_sym, nullptr, nullptr, nullptr);
        return;
    }
    if (gr->gr_type == T_VARCHAR) {
        db_var(DB_VAR_VARSTR, gr->gr_id, gr->gr_sym, nullptr, nullptr, nullptr);
        return;
    }
    if (gr->gr_type != T_UNDEF)
        er_write(E_EQ0064_NOT_TEXT, EQ_ERROR, 1, gr->gr_id);
    db_key(gr->gr_id);
}

void sql_user_function(const char *word)
{
    const std::string name = capitals(word);
    flag_warn(E_EQ050F_USER_FUNCTION, name.c_str());
    if (same_word(word, "initial_user"))
        flag_warn(E_EQ0510_FUNCTION_OPEN, name.c_str());
    sql_word(word);
}

void sql_dollar_name(const char *name)
{
    const std::string text = std::string("$") + name;
    if (!same_word(name, "dba") && !same_word(name, "tamris"))
        er_write(E_EQ0066_BAD_DOLLAR_NAME, EQ_ERROR, 1, text.c_str());
    flag_warn(E_EQ050F_USER_FUNCTION, text.c_str());
    flag_warn(E_EQ0510_FUNCTION_OPEN, text.c_str());
    if (query_open())
        db_key(text.c_str());
}
