// The definition, transaction and declaration statements of this part of
// the grammar: CREATE TABLE with its column flags, DROP, SAVEPOINT, the
// transaction statements (run-time calls) and their savepoint forms (text
// statements), PREPARE TO COMMIT, DECLARE TABLE and DECLARE STATEMENT
// (no code) and WHENEVER, whose settings the WHENEVER store keeps. The
// flags of the standards options are tables of their texts.
#include <array>
#include <cctype>
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/whenever.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/text_statements.h"

namespace {

// A flag text chosen by the first of its bits that a column list set.
struct FLAG_TEXT {
    int32_t bit;
    const char *text;
};

// The row order is a priority, since first_flag reports one text per table. A mask with both
// CT_NOT_DEFAULT and CT_OBJECT_KEY gives the NOT DEFAULT text here but OBJECT_KEY from
// kEntryColumnFlags.
constexpr std::array<FLAG_TEXT, 6> kOpenColumnFlags = {{
    {CT_TABLE_KEY, "CREATE TABLE ... TABLE_KEY"},
    {CT_WITH_DEFAULT, "CREATE TABLE ... WITH DEFAULT"},
    {CT_NOT_DEFAULT, "CREATE TABLE ... NOT DEFAULT"},
    {CT_OBJECT_KEY, "CREATE TABLE ... OBJECT_KEY"},
    {CT_WITH_SYSTEM, "CREATE TABLE ... WITH SYSTEM_MAINTAINED"},
    {CT_NOT_SYSTEM, "CREATE TABLE ... NOT SYSTEM_MAINTAINED"},
}};

// CT_WITH_NULL is in this table alone, so a column list whose one flag is WITH NULL draws the
// entry-level warning and no open one.
constexpr std::array<FLAG_TEXT, 7> kEntryColumnFlags = {{
    {CT_WITH_NULL, "WITH NULL"},
    {CT_OBJECT_KEY, "OBJECT_KEY"},
    {CT_TABLE_KEY, "TABLE_KEY"},
    {CT_NOT_DEFAULT, "NOT DEFAULT"},
    {CT_WITH_DEFAULT, "WITH DEFAULT"},
    {CT_WITH_SYSTEM, "WITH SYSTEM_MAINTAINED"},
    {CT_NOT_SYSTEM, "NOT SYSTEM_MAINTAINED"},
}};

// One-word column types whose column options are kept in the mask.
constexpr std::array<const char *, 3> kPlainTypes = {"smallint", "integer", "float"};

// The open flags of DROP with an object word and a WITH clause.
struct DROP_FLAG {
    const char *object;
    const char *text;
};

constexpr std::array<DROP_FLAG, 3> kDropWithFlags = {{
    {"table", "DROP TABLE table_name_list"},
    {"index", "DROP INDEX index_name_list"},
    {"view", "DROP VIEW view_name_list"},
}};

// Set by drop_start and read by drop_with later in the same statement. It keeps the caller's
// pointer, not a copy, so the word must stay valid until the WITH clause has been read.
const char *drop_object = nullptr;
// Carries the condition from wh_condition to wh_action, which are separate calls.
int32_t whenever_condition = ESQ_NO_CONDITION;

// Returns an empty string for null. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string capitals(const char *text)
{
    std::string result = text != nullptr ? text : "";
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Returns the text of the first row, in table order, whose bit is in the mask, or null when no row
// matches.
template <std::size_t N>
const char *first_flag(const std::array<FLAG_TEXT, N> &table, int32_t mask)
{
    for (const FLAG_TEXT &row : table)
        if ((mask & row.bit) != 0)
            return row.text;
    return nullptr;
}

}  // namespace

// ---- Transactions ----

void tx_statement(int32_t call)
{
    db_sqlinit();
    arg_int_add(call);
    gen_call(ZRXACT);
    gr->gr_flag |= GR_F_DONE;
}

// A missing WORK draws a flagger warning, while a different word in its place is an error. Both
// cases return normally, so the caller goes on with the statement.
void tx_work(const char *word, const char *statement)
{
    if (word == nullptr)
        flag_warn(E_EQ0507_WORD_REQUIRED, "WORK", statement);
    else if (!same_word(word, "work"))
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, statement, "WORK");
}

// The warning shows the word as it was written; the flag text uses its capitals, so "abort" is
// flagged as "ABORT".
void tx_warn_old(const char *word)
{
    er_write(E_EQ0135_OLD_TRANSACTION, EQ_WARN, 1, word);
    const std::string name = capitals(word);
    stmt_flags(1, 1, name.c_str());
}

// Begins a text statement with the given word and flags it by form. ABORT takes the
// old-transaction warning and its WORK is not looked at; the other forms get two flags each, which
// differ by whether WORK was given. All of them then continue the text with "to".
void tx_to_savepoint(const char *word, const char *work)
{
    gr_statement_start(GR_K_TEXT, word, nullptr);
    if (same_word(word, "abort")) {
        tx_warn_old(word);
    } else if (work == nullptr) {
        flag_warn(E_EQ0504_NOT_OPEN, "ROLLBACK TO SAVEPOINT");
        flag_warn(E_EQ0507_WORD_REQUIRED, "WORK", "ROLLBACK");
    } else {
        sql_soft_word(work, "work", "ROLLBACK");
        flag_warn(E_EQ0504_NOT_OPEN, "ROLLBACK WORK TO SAVEPOINT");
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "TO SAVEPOINT", "ROLLBACK");
    }
    sql_word("to");
}

// Opens a run-time call that is built over several actions: tx_tpc_integer or tx_tpc_host adds an
// argument, and tx_tpc_end writes the ZRSQTPC call once the arguments are in place.
void tx_tpc_start()
{
    gr_statement_start(GR_K_CALLS, "prepare to commit", nullptr);
    stmt_flags(1, 1, "PREPARE TO COMMIT");
    db_sqlinit();
}

void tx_tpc_word(const char *word, const char *expected)
{
    if (!same_word(word, expected)) {
        const std::string wanted = capitals(expected);
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "PREPARE TO COMMIT", wanted.c_str());
    }
}

// The digits are passed on as text without conversion, so this step sets no limit on the size of
// the number.
void tx_tpc_integer(const char *digits) { arg_str_add(ARG_INT, digits); }

void tx_tpc_host()
{
    ref_single_value();
    // A name without a symbol or with an undefined type is accepted like an integer; the error
    // below is for a variable whose known type is something else.
    if (gr->gr_sym == nullptr || gr->gr_type == T_UNDEF || gr->gr_type == T_INT) {
        arg_var_add(gr->gr_sym, gr->gr_id);
        return;
    }
    er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, gr->gr_id);
    // A zero takes the place of the refused variable, so the call keeps its number of arguments
    // after the error.
    arg_int_add(0);
}

void tx_tpc_end()
{
    gen_call(ZRSQTPC);
    gr->gr_flag |= GR_F_DONE;
}

// ---- CREATE TABLE ----

void ct_start() { gr->gr_func = 0; }

// Column lists of CREATE TABLE and DECLARE TABLE both come here, and gr_func selects the matching
// word check. The returned bit depends on `with` alone, even if the word was wrong.
int32_t ct_system_word(const char *word, int32_t with)
{
    if (gr->gr_func == GR_FUNC_DECLARE_TABLE)
        sql_soft_word(word, "system_maintained", "");
    else
        txt_soft_word(word, "system_maintained");
    return with != 0 ? CT_WITH_SYSTEM : CT_NOT_SYSTEM;
}

// Returns the flag bits of one column. For CREATE TABLE, a plain "integer" keeps its options,
// "table_key" gives just CT_TABLE_KEY, and a one-word type such as "date" gives just
// CT_OTHER_TYPE. For DECLARE TABLE the type is not examined.
int32_t ct_column(const char *type, int32_t words, int32_t length, int32_t options)
{
    if (gr->gr_func == GR_FUNC_DECLARE_TABLE) {
        constexpr int32_t kDefaultOrSystem = CT_WITH_DEFAULT | CT_NOT_DEFAULT | CT_WITH_SYSTEM | CT_NOT_SYSTEM |
                                             CT_DEFAULT_VALUE;
        if ((options & kDefaultOrSystem) != 0)
            flag_warn(E_EQ0504_NOT_OPEN, "DECLARE TABLE ... DEFAULT/SYSTEM_MAINTAINED");
        return options;
    }
    // A type of several words or with a length returns its options before the type name is
    // examined, so float with length 8 does not reach the table of plain types.
    if (words != 1 || length != 0)
        return options;
    if (same_word(type, "table_key"))
        return CT_TABLE_KEY;
    if (same_word(type, "object_key"))
        return CT_OBJECT_KEY;
    for (const char *plain : kPlainTypes)
        if (same_word(type, plain))
            return options;
    return CT_OTHER_TYPE;
}

void ct_columns_end(int32_t mask)
{
    // The open and entry checks are independent, so one mask can draw a warning from each.
    if (const char *text = first_flag(kOpenColumnFlags, mask); text != nullptr)
        flag_warn(E_EQ0504_NOT_OPEN, text);
    // The column type is reported only when no entry flag matched: CT_OTHER_TYPE together with
    // CT_WITH_NULL gives the WITH NULL warning alone.
    if (const char *text = first_flag(kEntryColumnFlags, mask); text != nullptr)
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, text, "CREATE TABLE");
    else if ((mask & CT_OTHER_TYPE) != 0)
        flag_warn(E_EQ050C_COLUMN_TYPE, "CREATE TABLE");
}

void ct_location()
{
    sql_op(":");
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "location", "CREATE TABLE");
}

void ct_with()
{
    sql_word("with");
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "WITH", "CREATE TABLE");
}

// ---- DROP ----

void drop_start(const char *object)
{
    gr_statement_start(GR_K_TEXT, "drop", object);
    drop_object = object;
    // A null object is the form that names no object kind. It draws the open flag in addition to
    // the entry flag that each DROP gets.
    if (object == nullptr)
        flag_warn(E_EQ0504_NOT_OPEN, "DROP name_list");
    flag_warn(E_EQ0505_NOT_ENTRY, "DROP");
}

void drop_with()
{
    sql_word("with");
    // An object word without a row in the table gets no open flag for its WITH clause.
    for (const DROP_FLAG &row : kDropWithFlags)
        if (same_word(drop_object, row.object))
            flag_warn(E_EQ0504_NOT_OPEN, row.text);
}

// ---- DECLARE TABLE, DECLARE STATEMENT ----

void decl_start(const char *word)
{
    esq->esq_flag |= ESQ_F_NO_CODE;
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    // Sends ct_system_word and ct_column down their DECLARE TABLE branches. DECLARE STATEMENT
    // starts here too, so both decl_table_end and decl_statement_word set the field back to 0.
    gr->gr_func = GR_FUNC_DECLARE_TABLE;
}

void decl_table_end()
{
    flag_warn(E_EQ0505_NOT_ENTRY, "DECLARE TABLE");
    gr->gr_func = 0;
}

void decl_statement_word(const char *word)
{
    sql_soft_word(word, "statement", "DECLARE");
    flag_warn(E_EQ0505_NOT_ENTRY, "DECLARE STATEMENT");
    gr->gr_func = 0;
}

// ---- WHENEVER ----

void wh_start()
{
    esq->esq_flag |= ESQ_F_NO_CODE;
    gr_statement_start(GR_K_RUNTIME, "whenever", nullptr);
}

void wh_condition(const char *not_word, const char *word) { whenever_condition = esqlca_condition(not_word, word); }

// Needs wh_condition to have run for the same statement; otherwise the condition left by the
// previous WHENEVER, or ESQ_NO_CONDITION at the start, would be used.
void wh_action(int32_t action, const char *name) { esqlca_action(whenever_condition, action, name); }
