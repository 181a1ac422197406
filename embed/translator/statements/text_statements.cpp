// The text statements of definition and administration: their starts with
// the standards flags (inside CREATE SCHEMA an element only adds its
// words), their soft keywords, HELP and PRINT (refused and still written),
// the clause flags of GRANT, SET and REGISTER, and host values inside
// their text, which always go to the server as values, never spliced into
// the text.
#include "statements/text_statements.h"

#include <string>

#include "codegen/query_text.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "symbols/symbols.h"

namespace {

constexpr const char *kGrant = "GRANT";
constexpr const char *kGrantOn = "GRANT/CREATE SECURITY_ALARM";
constexpr const char *kAlarm = "CREATE/DROP SECURITY_ALARM";

// The current text statement's name in its soft-keyword errors.
const char *statement_title = "";

// Reads the mark that revoke_start leaves in gr_func, so the privilege and grantee routines shared
// with GRANT can stay silent inside REVOKE.
bool in_revoke() { return gr->gr_func == GR_FUNC_REVOKE; }

// ON CURRENT and its word, which must be "installation" (else
// E_EQ006A_WORD_EXPECTED with `statement`); flagged with `flagged` as the
// statement.
void on_current(const char *word, const char *statement, const char *flagged)
{
    // A wrong word is only reported: the text still receives "installation" and the clause is
    // still flagged.
    if (!same_word(word, "installation"))
        er_write(E_EQ006A_WORD_EXPECTED, EQ_ERROR, 2, word, statement);
    sql_word("installation");
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "ON CURRENT INSTALLATION", flagged);
}

}  // namespace

void txt_start(const char *first, const char *second, int32_t open, int32_t entry, const char *flag)
{
    // The return comes before statement_title is changed and before stmt_flags, so an element
    // raises no start flags of its own, and its soft-keyword errors keep naming the schema
    // statement.
    if ((esq->esq_flag & ESQ_F_SCHEMA) != 0) {
        sql_word(first);
        if (second != nullptr)
            sql_word(second);
        return;
    }
    // Only the pointer is kept, so `flag` has to outlive the statement; the calls in this file
    // pass literals.
    statement_title = flag;
    gr_statement_start(GR_K_TEXT, first, second);
    stmt_flags(open, entry, flag);
}

void txt_schema_start(const char *first, const char *second)
{
    txt_start(first, second, 1, 0, "CREATE SCHEMA");
    // The flag is set after txt_start. Set earlier, it would send txt_start down the element path,
    // and the schema itself would never be started as a statement.
    esq->esq_flag |= ESQ_F_SCHEMA;
}

void txt_soft_word(const char *word, const char *expected) { sql_soft_word(word, expected, statement_title); }

void txt_refused(const char *word)
{
    er_write(E_EQ0076_NOT_SUPPORTED, EQ_ERROR, 1, word);
    gr_statement_start(GR_K_TEXT, word, nullptr);
}

void txt_host_value(int32_t character, int32_t other_error)
{
    ref_single_value();
    const int32_t type = gr->gr_type;
    const bool text = type == T_CHAR || type == T_VARCHAR || type == T_UNDEF;
    // With `character` 0 a T_INT passes; with 1 it is refused. T_FLOAT is refused either way, and
    // T_UNDEF passes either way because it counts as text above.
    if (!text && (character != 0 || type != T_INT))
        er_write(other_error != 0 ? other_error : E_EQ0060_BAD_VARIABLE_TYPE, EQ_ERROR, 1, gr->gr_id);
    // This step does not depend on the type check: a refused variable is still handed over as a
    // value when GR_F_QUERY is set.
    if ((gr->gr_flag & GR_F_QUERY) != 0)
        db_var(DB_VAR_VALUE, gr->gr_id, gr->gr_sym, nullptr, nullptr, nullptr);
}

void grant_all(const char *word)
{
    // A missing word is only flagged; nothing is added to the text in its place. Both paths name
    // kGrant rather than statement_title, so the messages say GRANT even when the statement is an
    // element of CREATE SCHEMA.
    if (word == nullptr) {
        flag_warn(E_EQ0507_WORD_REQUIRED, "PRIVILEGES", kGrant);
        return;
    }
    sql_soft_word(word, "privileges", kGrant);
}

void grant_clause(const char *clause)
{
    if (!in_revoke())
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, clause, kGrant);
}

void revoke_start(const char *word)
{
    txt_start(word, nullptr, 1, 1, "REVOKE");
    // Has to be set before the privileges and grantees are handled, since in_revoke is asked as
    // each of them arrives.
    gr->gr_func = GR_FUNC_REVOKE;
}

void revoke_all(const char *word)
{
    // Unlike grant_all, a missing PRIVILEGES raises no flag here.
    if (word != nullptr)
        txt_soft_word(word, "privileges");
}

void grant_on_tables(int32_t tables)
{
    // One table passes without a flag; two or ten raise the same single flag.
    if (tables > 1)
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "ON <table_list>", kGrantOn);
}

void grant_on_database(const char *keyword)
{
    // The message needs the joined text: a keyword written "DATABASE" gives "ON DATABASE". The
    // string is a named local so that c_str() stays valid during the call.
    const std::string clause = std::string("ON ") + keyword;
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, clause.c_str(), kGrantOn);
}

void grant_on_current(const char *word) { on_current(word, kGrant, kGrantOn); }

void grant_to_user(const char *keyword)
{
    if (in_revoke())
        return;
    const std::string clause = std::string("TO ") + keyword;
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, clause.c_str(), kGrant);
}

void grant_to_group()
{
    if (!in_revoke())
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "TO GROUP", kGrant);
}

void grant_to_names(int32_t names)
{
    // A single grantee is left to the other grantee routines; from two names on, one flag covers
    // the whole list.
    if (names > 1 && !in_revoke())
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "TO <user_list>", kGrant);
}

void set_first_word(const char *word)
{
    // Written before the test, so "autocommit" reaches the text as well and only its flag is left
    // out.
    sql_word(word);
    if (same_word(word, "autocommit"))
        return;
    const std::string clause = std::string("SET ") + word;
    flag_warn(E_EQ0504_NOT_OPEN, clause.c_str());
}

void set_group() { flag_warn(E_EQ0504_NOT_OPEN, "SET [NO]GROUP"); }

void set_session() { flag_warn(E_EQ0504_NOT_OPEN, "SET SESSION"); }

void alarm_on_tables() { flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "ON <table_list>", kAlarm); }

void alarm_on_current(const char *word) { on_current(word, kAlarm, kAlarm); }

void alarm_result(const char *word)
{
    // "failure" is tested first because sql_soft_word accepts just one spelling: anything else is
    // measured against "success" and reported if it differs.
    if (same_word(word, "failure"))
        sql_word("failure");
    else
        sql_soft_word(word, "success", "CREATE SECURITY_ALARM");
}

void rule_old_new(const char *word)
{
    if (same_word(word, "new"))
        sql_word("new");
    else
        txt_soft_word(word, "old");
}

void register_columns_end(int32_t mask)
{
    // The tests run in order of precedence, so a mask holding both key bits names TABLE_KEY alone.
    // Other nonzero bits share the last message, and a mask of 0 raises nothing.
    if ((mask & CT_TABLE_KEY) != 0)
        flag_warn(E_EQ0504_NOT_OPEN, "REGISTER ... TABLE_KEY");
    else if ((mask & CT_OBJECT_KEY) != 0)
        flag_warn(E_EQ0504_NOT_OPEN, "REGISTER ... OBJECT_KEY");
    else if (mask != 0)
        flag_warn(E_EQ0504_NOT_OPEN, "REGISTER ... DEFAULT/SYSTEM_MAINTAINED");
}
