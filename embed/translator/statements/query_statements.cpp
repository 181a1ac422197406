// The query and data-change statements: SELECT as a singleton or as a loop
// over a BEGIN ... END block with ENDSELECT (whose row code also reads the
// rows of EXECUTE IMMEDIATE's dynamic SELECT), the table expressions of
// SELECTs and subqueries, INSERT, UPDATE and DELETE in their searched
// forms, and the host condition. Host values reach the server as values;
// only the host condition's value becomes query text.
#include <string>
#include <vector>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "scan/scanner.h"
#include "scan/select_capture.h"
#include "statements/cursor_table.h"
#include "statements/query_statements.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"

namespace {

// The label kinds of a SELECT loop: its start and its end.
constexpr int32_t LABEL_LOOP_START = 10;
constexpr int32_t LABEL_LOOP_END = 12;

// The ESQ_STATE bit under which later UNION branches compare their result
// columns with the first branch's.
constexpr uint32_t ESQ_F_UNION_COMPARE = 0x200;

// One table expression being read: the statement's own, a subquery's or
// a UNION branch's.
struct TableExpression {
    bool from = false;       // it has a FROM clause
    bool reported = false;   // its missing FROM has been reported
    bool joined = false;     // its JOIN has been flagged
    bool grouped = false;    // it has GROUP BY or HAVING
};

std::vector<TableExpression> expressions;

// The SELECT loops open around the current statement.
int32_t open_loops = 0;

// DELETE waits for its form before it starts.
struct PendingDelete {
    const char *repeat_word = nullptr;
    const char *word = nullptr;
    std::string table;
    bool waiting = false;
};

PendingDelete pending_delete;

// What a positioned UPDATE checks: a FROM clause, a correlation name.
bool update_from_seen = false;
std::string correlation;

bool flagging_entry() { return (eq->eq_flags & EQ_FIPSWARN) != 0; }

bool repeated() { return (gr->gr_flag & GR_F_REPEAT) != 0; }

void switch_eos_off()
{
    if ((eq->eq_flags & EQ_CHECK_EOS) != 0)
        sqmods_switch(SQ_EOS_OFF);
}

void blank_pad(int32_t mode)
{
    if ((eq->eq_flags & EQ_BLANK_PAD) != 0)
        sqmods(mode);
}

// A clause that needs the FROM clause of its table expression.
void needs_from()
{
    if (expressions.empty())
        return;
    TableExpression &current = expressions.back();
    if (current.from || current.reported || flagging_entry())
        return;
    current.reported = true;
    er_write(E_EQ0133_NO_FROM, EQ_ERROR, 0);
}

// Ends a SELECT's query text with ZRretinit (a repeated one through its
// repeat-query end with `mods`) and hands the INTO targets on.
void close_select_text(int32_t mods)
{
    if (repeated()) {
        cond_repeat_values();
        rep_close(ZRRETINIT, nullptr, mods);
    } else {
        db_close();
        gen_call(ZRRETINIT);
    }
    rec_emit(REC_RETRIEVE, 0, nullptr);
}

// Ends the capture of a plain SELECT's code, writing it out.
void end_capture(int32_t op)
{
    if ((esq->esq_flag & ESQ_F_CAPTURE) != 0)
        esl_select(op);
    esq->esq_flag &= ~ESQ_F_CAPTURE;
}

// Moves a row into the INTO targets, or into the descriptor of a dynamic
// SELECT.
void row_moves()
{
    blank_pad(SQ_BLANK_PAD_ON);
    if ((esq->esq_flag & ESQ_F_DESCRIPTOR) != 0)
        da_pending(nullptr);
    else
        ret_emit();
    blank_pad(SQ_BLANK_PAD_OFF);
}

// The statement end of a SELECT: its query is complete.
void end_select()
{
    gr->gr_flag &= ~(GR_F_QUERY | GR_F_DONE);
    expressions.clear();
    gr_end_select();
}

}  // namespace

void qry_select_start(const char *repeat_word, const char *word)
{
    cond_forget_values();
    expressions.assign(1, TableExpression{});
    rec_reset(1);
    if (repeat_word != nullptr) {
        flag_warn(E_EQ0505_NOT_ENTRY, "REPEATED SELECT");
        gr_statement_start(GR_K_REPEATED, repeat_word, word);
        return;
    }
    gr_statement_start(GR_K_TEXT, word, nullptr);
    esl_select(ESL_START);
    esq->esq_flag |= ESQ_F_CAPTURE;
}

int32_t qry_no_into()
{
    er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "INTO", "SELECT/FETCH");
    return 1;
}

void qry_target()
{
    if (rec_count() > 1)
        flag_warn(E_EQ050D_STRUCT_LIST);
    rec_emit(REC_RETRIEVE, 0, nullptr);
}

void qry_bare_target(const char *name)
{
    gr->gr_id = name;
    ref_target(0);
}

void qry_handler(const char *handler, const char *argument)
{
    rec_reset(0);
    rec_add(handler, nullptr, T_DATAHANDLER);
    rec_dims(argument);
}

void qry_singleton()
{
    close_select_text(SQ_SINGLETON);
    end_capture(ESL_SINGLETON);
    switch_eos_off();
    gen_if(0, ZRNEXTGET, C_NOTEQ, 0);
    row_moves();
    gen_if(1, ZRNEXTGET, C_NOTEQ, 0);
    gen_call(ZRSQFLUSH);
    end_select();
}

void qry_loop_prefix(const char *word) { gr_prefix_check(DML_SQL & DML_KINDS, "SQL", word); }

void qry_loop_begin()
{
    switch_eos_off();
    close_select_text(0);
    end_capture(ESL_LOOP);
    const int32_t label = lbl_next(LBL_RET);
    lbl_enter_block();
    lbl_set_mode(LBLmRETLOOP);
    // The statement's block now belongs to the loop, which closes it.
    gr->gr_flag &= ~(GR_F_QUERY | GR_F_BLOCK | GR_F_REPEAT);
    gen_if_goto(ZRERRTEST, C_NOTEQ, 0, LABEL_LOOP_END, label);
    gen_label(LABEL_LOOP_START, label);
    gen_loop(0, ZRNEXTGET, C_NOTEQ, 0);
    row_moves();
    // A row whose values could not be moved skips the user's statements.
    gen_if_goto(ZRERRTEST, C_NOTEQ, 0, LABEL_LOOP_START, label);
    ++open_loops;
    gr->gr_flag |= GR_F_SELECT_LOOP;
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "BEGIN", "SELECT");
    expressions.clear();
}

void qry_loop_end()
{
    const int32_t level = lbl_find(LBLmRETLOOP, 0);
    const int32_t label = level >= 0 ? lbl_value(LBLmRETLOOP, level) : lbl_current(LBL_RET);
    gen_loop(1, ZRNEXTGET, C_NOTEQ, 0);
    gen_call(ZRFLUSH);
    gen_label(LABEL_LOOP_END, label);
    if (level >= 0)
        lbl_exit_block();
    if (open_loops > 0)
        --open_loops;
    if (open_loops == 0)
        gr->gr_flag &= ~GR_F_SELECT_LOOP;
    end_select();
}

void qry_endselect(const char *word)
{
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    flag_warn(E_EQ0505_NOT_ENTRY, "ENDSELECT");
    const int32_t level = lbl_find(LBLmRETLOOP, 1);
    if (level < 0) {
        er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, word, "SELECT");
        return;
    }
    gen_call(ZRBREAK);
    gen_goto(1, LABEL_LOOP_END, lbl_value(LBLmRETLOOP, level));
}

void qry_inner_select(const char *word)
{
    sql_word(word);
    expressions.emplace_back();
}

void qry_select_start_cursor()
{
    expressions.assign(1, TableExpression{});
    rec_reset(1);
}

void qry_from(const char *word)
{
    sql_word(word);
    cur_from();
    if (!expressions.empty())
        expressions.back().from = true;
}

void qry_no_from()
{
    if (flagging_entry())
        flag_warn(E_EQ0507_WORD_REQUIRED, "FROM", "SELECT");
}

void qry_join(const char *word)
{
    sql_word(word);
    if (expressions.empty() || expressions.back().joined)
        return;
    expressions.back().joined = true;
    flag_warn(E_EQ0504_NOT_OPEN, "FROM ... JOIN");
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "JOIN", "FROM");
}

void qry_where(const char *word)
{
    needs_from();
    sql_word(word);
    cur_where();
}

void qry_group(const char *group, const char *by)
{
    needs_from();
    sql_word(group);
    sql_word(by);
    cur_clause(ECS_GROUP_BY);
    if (!expressions.empty())
        expressions.back().grouped = true;
}

void qry_having(const char *word)
{
    needs_from();
    sql_word(word);
    cur_clause(ECS_HAVING);
    if (!expressions.empty())
        expressions.back().grouped = true;
}

int32_t qry_table_end()
{
    if (expressions.empty())
        return 0;
    const bool grouped = expressions.back().grouped;
    // The statement's own table expression stays for its later clauses.
    if (expressions.size() > 1)
        expressions.pop_back();
    return grouped ? 1 : 0;
}

void qry_union(const char *word)
{
    sql_word(word);
    cur_clause(ECS_UNION);
    if (typeseq(TS_REWIND, 0) == 0)
        esq->esq_flag |= ESQ_F_UNION_COMPARE;
}

void qry_order(const char *order, const char *by)
{
    sql_word(order);
    sql_word(by);
    cur_clause(ECS_SORT);
}

void qry_star()
{
    sql_word("*");
    cur_wild_column(nullptr);
}

void qry_result_column(const char *form, const char *name)
{
    cur_column(form, name);
    if (!flagging_entry() || name != nullptr)
        return;
    const int32_t code = form == nullptr ? TS_CONSTANT : form[0] == '\0' ? TS_COMPUTED : TS_COLUMN;
    typeseq((esq->esq_flag & ESQ_F_UNION_COMPARE) != 0 ? TS_COMPARE : TS_RECORD, code);
}

void qry_wild_column(const char *qualifier)
{
    cur_wild_column(qualifier);
    if (flagging_entry())
        typeseq((esq->esq_flag & ESQ_F_UNION_COMPARE) != 0 ? TS_COMPARE : TS_RECORD, TS_COMPUTED);
}

void qry_table(const char *table) { cur_table(table); }

void qry_correlation(const char *name)
{
    if (correlation.empty() && name != nullptr)
        correlation = name;
}

void qry_host_condition()
{
    if (cur_declaring() != 0)
        cur_where_host();
    if (repeated()) {
        er_write(E_EQ0378_REPEAT_CONDITION, EQ_ERROR, 0);
        sql_word("...SYNTAX ERROR");
        return;
    }
    sql_host_condition();
}

void qry_change_start(const char *repeat_word, const char *word, const char *flag_name)
{
    cond_forget_values();
    expressions.assign(1, TableExpression{});
    expressions.back().from = true;
    rec_reset(1);
    update_from_seen = false;
    correlation.clear();
    if (repeat_word != nullptr) {
        flag_warn(E_EQ0505_NOT_ENTRY, flag_name);
        gr_statement_start(GR_K_REPEATED, repeat_word, word);
        return;
    }
    gr_statement_start(GR_K_TEXT, word, nullptr);
}

void qry_update_from(const char *word)
{
    flag_warn(E_EQ0504_NOT_OPEN, "UPDATE ... FROM");
    flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "FROM", "UPDATE");
    sql_word(word);
    update_from_seen = true;
}

void qry_update_current(const char *where, const char *current, const char *of, const char *name)
{
    const int32_t isvar = cur_name_isvar();
    const bool refused = repeated() || update_from_seen;
    if (repeated())
        er_write(E_EQ0423_REPEATED_POSITIONED, EQ_ERROR, 1, "UPDATE");
    if (update_from_seen)
        er_write(E_EQ0429_POSITIONED_FROM, EQ_ERROR, 1, "UPDATE");
    if (refused) {
        // The statement stays a text statement, complete as written.
        sql_word(where);
        sql_word(current);
        sql_word(of);
        sql_word(name);
        return;
    }
    // The cursor table checks the cursor, flushes the text and ends it.
    ecs_replace(1, name, isvar);
    ecs_replace(0, name, isvar);
    gr->gr_flag |= GR_F_DONE;
    if (!correlation.empty())
        er_write(E_EQ0424_CORRELATION, EQ_ERROR, 2, correlation.c_str(), "UPDATE");
}

void qry_delete_word(const char *repeat_word, const char *word)
{
    pending_delete = PendingDelete{repeat_word, gr_save(word), std::string(), true};
}

void qry_delete_from(int32_t written)
{
    if (written == 0)
        er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "FROM", "DELETE");
}

void qry_delete_table(const char *table) { pending_delete.table = table != nullptr ? table : ""; }

void qry_delete_current(const char *name)
{
    const int32_t isvar = cur_name_isvar();
    pending_delete.waiting = false;
    if (pending_delete.repeat_word != nullptr)
        er_write(E_EQ0423_REPEATED_POSITIONED, EQ_ERROR, 1, "DELETE");
    gr_statement_start(GR_K_CALLS, pending_delete.word, pending_delete.table.c_str());
    db_sqlinit();
    ecs_delete(name, pending_delete.table.c_str(), isvar);
    gr->gr_flag |= GR_F_DONE;
}

void qry_delete_searched()
{
    if (!pending_delete.waiting)
        return;
    pending_delete.waiting = false;
    qry_change_start(pending_delete.repeat_word, pending_delete.word, "REPEATED DELETE");
    sql_word("from");
    sql_word(pending_delete.table.c_str());
}

const char *qry_joined(const char *first, const char *separator, const char *second)
{
    const std::string text = std::string(first != nullptr ? first : "") + separator + (second != nullptr ? second : "");
    return gr_save(text.c_str());
}

void qry_reset()
{
    cur_recover();
    cond_forget_values();
    expressions.clear();
    pending_delete = PendingDelete{};
}
