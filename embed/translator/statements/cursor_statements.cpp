// The cursor statements: DECLARE CURSOR, whose SELECT is recorded in the
// cursor table and its generated code collected there for OPEN to replay,
// OPEN, FETCH and CLOSE, and the cursor names they take. The cursor table
// writes the run time's cursor calls and checks the cursor's use.
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "statements/cursor_table.h"
#include "statements/query_statements.h"
#include "statements/records.h"

namespace {

// The declaration being read: its tables are recorded until its first
// WHERE; the SELECT had a FROM clause, a FOR UPDATE OF list, or a WHERE
// clause that is one host variable.
struct Declaration {
    bool active = false;
    bool tables = false;
    bool from = false;
    bool of_list = false;
    bool for_update = false;
    bool host_where = false;
    bool exists_pending = false;
    std::string name;
};

Declaration declaration;

// The cursor name of the statement being read, and whether a host
// variable holds it.
std::string cursor_name;
int32_t cursor_isvar = 0;
bool fetch_descriptor = false;
// A FETCH has opened its block of targets, which its end closes.
bool fetch_open = false;

void blank_pad(int32_t mode)
{
    if ((eq->eq_flags & EQ_BLANK_PAD) != 0)
        sqmods(mode);
}

void eos_switch(int32_t mode)
{
    if ((eq->eq_flags & EQ_CHECK_EOS) != 0)
        sqmods_switch(mode);
}

// The start of OPEN, FETCH and CLOSE: a statement that writes its own
// calls, named by its keyword and the cursor.
void cursor_statement_start(const char *word, const char *name)
{
    cursor_name = name != nullptr ? name : "";
    fetch_open = false;
    gr_statement_start(GR_K_CALLS, word, cursor_name.c_str());
    db_sqlinit();
}

// USING on the OPEN of a cursor not declared for a prepared statement
// (an unknown cursor has been reported, and is not the current one).
void refuse_using()
{
    const char *current = ecs_name();
    if (current == nullptr || cursor_name.compare(0, EDB_NAME_MAX, current) != 0)
        return;
    const uint32_t flags = ecs_flags(cursor_name.c_str());
    if (flags != ECS_NOT_FOUND && (flags & (ECS_DYNAMIC | ECS_ERROR)) == 0)
        er_write(E_EQ0425_NOT_DYNAMIC, EQ_ERROR, 1, cursor_name.c_str());
}

}  // namespace

int32_t cur_declaring() { return declaration.active ? 1 : 0; }

int32_t cur_name_isvar() { return cursor_isvar; }

const char *cur_name_constant(const char *text)
{
    cursor_isvar = 0;
    return text;
}

// The cursor calls take the name as a C string, never a varchar structure.
const char *cur_name_host()
{
    cursor_isvar = 0;
    if (gr->gr_type == T_CHAR) {
        cursor_isvar = 1;
        return gr->gr_id;
    }
    if (gr->gr_type != T_UNDEF)
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    return gr->gr_id;
}

void cur_declare_start(const char *name)
{
    declaration = Declaration{};
    declaration.active = true;
    declaration.tables = true;
    declaration.name = name != nullptr ? name : "";
    ecs_declcsr(name, cursor_isvar != 0 ? gr->gr_sym : nullptr);
    ecs_query(nullptr, 0);
}

void cur_declare_dynamic(const char *statement)
{
    ecs_setflags(nullptr, ECS_DYNAMIC);
    // OPEN names the prepared statement to the server as its query text.
    gr->gr_flag |= GR_F_QUERY;
    if (statement != nullptr) {
        db_key(statement);
        return;
    }
    if (gr_unresolved())
        return;
    if (!gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    db_var(DB_VAR_TEXT, gr->gr_id, gr->gr_sym, nullptr, nullptr, nullptr);
}

void cur_select_start(const char *repeat_word, const char *word)
{
    cond_forget_values();
    if (repeat_word != nullptr) {
        flag_warn(E_EQ0505_NOT_ENTRY, "REPEATED SELECT");
        gr->gr_flag |= GR_F_REPEAT;
        rep_begin(ecs_curid());
        ecs_setflags(nullptr, ECS_REPEAT);
    }
    gr->gr_flag |= GR_F_QUERY;
    sql_word(word);
}

void cur_from() { declaration.from = true; }

void cur_where_host() { declaration.host_where = true; }

void cur_where()
{
    declaration.tables = false;
}

void cur_table(const char *table)
{
    if (declaration.active && declaration.tables)
        ecs_addtable(nullptr, table);
}

void cur_column(const char *form, const char *name)
{
    if (!declaration.active || !declaration.tables)
        return;
    const int32_t kind = form == nullptr ? ECS_C_CONSTANT : form[0] == '\0' ? ECS_C_EXPR : 0;
    const char *text = name != nullptr ? name : form != nullptr ? form : "";
    ecs_addcolumn(nullptr, text, ECS_C_ADD | kind);
}

void cur_wild_column(const char *qualifier)
{
    if (!declaration.active || !declaration.tables)
        return;
    if (qualifier == nullptr) {
        ecs_addcolumn(nullptr, "", ECS_C_ADD | ECS_C_ISWILD);
        return;
    }
    const std::string text = std::string(qualifier) + ".*";
    ecs_addcolumn(nullptr, text.c_str(), ECS_C_ADD | ECS_C_ISWILD);
}

void cur_clause(uint32_t flags)
{
    if (declaration.active)
        ecs_setflags(nullptr, flags);
}

void cur_branch_distinct()
{
    if (declaration.active && declaration.tables)
        ecs_setflags(nullptr, ECS_UNIQUE);
}

void cur_exists() { declaration.exists_pending = true; }

void cur_subquery_distinct()
{
    if (declaration.active && declaration.exists_pending)
        ecs_setflags(nullptr, ECS_UNIQUE);
}

void cur_subquery_end() { declaration.exists_pending = false; }

void cur_aggregate()
{
    if (declaration.active && declaration.tables)
        ecs_setflags(nullptr, ECS_FUNCTION);
}

void cur_for_update(const char *for_word, const char *mode, const char *update_word)
{
    declaration.for_update = true;
    sql_word(for_word);
    uint32_t flags = ECS_UPDATE;
    if (mode != nullptr) {
        const std::string word = mode;
        std::string lower;
        for (char c : word)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "deferred") {
            flags = ECS_DEFERRED;
            flag_warn(E_EQ0504_NOT_OPEN, "DECLARE CURSOR ... FOR DEFERRED UPDATE");
            sql_word("deferred");
        } else {
            if (lower != "direct")
                er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, mode, "UPDATE", "DIRECT");
            flags = ECS_DIRECT;
            flag_warn(E_EQ0504_NOT_OPEN, "DECLARE CURSOR ... FOR DIRECT UPDATE");
            sql_word("direct");
        }
    }
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "FOR UPDATE", "DECLARE CURSOR");
    sql_word(update_word);
    if (!declaration.from)
        er_write(E_EQ0133_NO_FROM, EQ_ERROR, 0);
    ecs_setflags(nullptr, flags);
}

void cur_update_column(const char *table, const char *column)
{
    declaration.of_list = true;
    if (table != nullptr)
        ecs_addtable(nullptr, table);
    if (ecs_addcolumn(nullptr, column, ECS_C_MARK | ECS_C_UPDATE) == 0)
        ecs_addcolumn(nullptr, column, ECS_C_ADD | ECS_C_UPDATE);
}

void cur_update_all()
{
    declaration.of_list = true;
    er_write(E_EQ0411_UPDATE_ALL, EQ_ERROR, 1, declaration.name.c_str());
}

void cur_select_end()
{
    if (declaration.host_where) {
        ecs_setflags(nullptr, ECS_WHERE | ECS_UPDATE);
        if (!declaration.for_update)
            ecs_setflags(nullptr, ECS_UPDVAR);
        ecs_declend(nullptr);
    } else if (declaration.of_list) {
        ecs_declend(nullptr);
    }
}

void cur_declare_end()
{
    db_close();
    eos_switch(SQ_EOS_OFF);
    ecs_query(nullptr, 1);
    if ((gr->gr_flag & GR_F_REPEAT) != 0) {
        // The host values follow the execution by id, in the collected
        // code at its level, before ZRcsQuery sends it.
        gen_indent(1);
        cond_repeat_values();
        gen_indent(-1);
        rep_close(ZRCSQUERY, ecs_curid(), 0);
    }
    ecs_query(nullptr, 2);
    gr->gr_flag &= ~(GR_F_REPEAT | GR_F_QUERY);
    esq->esq_flag |= ESQ_F_NO_CODE;
    declaration = Declaration{};
}

void cur_recover()
{
    // A broken FETCH closes its block of targets (without a count check).
    if (fetch_open) {
        fetch_open = false;
        ecs_fetchend(cursor_name.c_str(), 1);
    }
    if (!declaration.active)
        return;
    // The cursor is unusable, and the output must leave its collection.
    // Its half-built text and repeat frame end there too (an errored
    // cursor's code is never replayed), so neither reaches the next query.
    db_close();
    if ((gr->gr_flag & GR_F_REPEAT) != 0)
        rep_close(ZRCSQUERY, ecs_curid(), 0);
    ecs_setflags(nullptr, ECS_ERROR);
    ecs_query(nullptr, 1);
    ecs_query(nullptr, 2);
    cond_forget_values();
    gr->gr_flag &= ~(GR_F_REPEAT | GR_F_QUERY);
    declaration = Declaration{};
}

void cur_open(const char *word, const char *name)
{
    gr_statement_start(GR_K_CALLS, word, name);
    cursor_name = name != nullptr ? name : "";
    const uint32_t flags = ecs_flags(cursor_name.c_str());
    if (flags == ECS_NOT_FOUND || (flags & ECS_REPEAT) == 0)
        db_sqlinit();
}

void cur_open_for(const char *word)
{
    const char *forword = nullptr;
    if (word != nullptr) {
        sql_soft_word(word, "readonly", "OPEN");
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "FOR READONLY", "OPEN cursor");
        forword = " for readonly ";
    }
    ecs_open(cursor_name.c_str(), forword, cursor_isvar);
}

void cur_open_using()
{
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "USING", "OPEN cursor");
    refuse_using();
    arg_str_add(ARG_CHAR, nullptr);
    arg_int_add(1);
    gen_call(ZRSQEXSTMT);
}

void cur_open_value() { rec_emit(REC_QUERY, 0, nullptr); }

void cur_open_descriptor(const char *descriptor)
{
    refuse_using();
    arg_int_add(GEN_LANGUAGE_C);
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRSQDAIN);
}

void cur_open_end() { ecs_openend(cursor_name.c_str()); }

void cur_fetch(const char *word, const char *name)
{
    cursor_statement_start(word, name);
    fetch_descriptor = false;
    ecs_fetch(cursor_name.c_str(), cursor_isvar);
    fetch_open = true;
    blank_pad(SQ_BLANK_PAD_ON);
    eos_switch(SQ_EOS_ON);
}

void cur_fetch_target()
{
    if (rec_count() > 1)
        flag_warn(E_EQ050D_STRUCT_LIST);
    rec_emit(REC_FETCH, 0, nullptr);
}

void cur_fetch_descriptor(const char *descriptor)
{
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "USING DESCRIPTOR", "FETCH");
    fetch_descriptor = true;
    arg_int_add(GEN_LANGUAGE_C);
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRCSDAGET);
}

void cur_fetch_without_targets()
{
    er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "INTO", "SELECT/FETCH");
    // The fetch's block is open already: it is closed without a count check.
    fetch_descriptor = true;
}

void cur_fetch_end()
{
    blank_pad(SQ_BLANK_PAD_OFF);
    eos_switch(SQ_EOS_OFF);
    fetch_open = false;
    ecs_fetchend(cursor_name.c_str(), fetch_descriptor ? 1 : 0);
}

void cur_close(const char *word, const char *name)
{
    cursor_statement_start(word, name);
    ecs_close(cursor_name.c_str(), cursor_isvar);
}
