// Dynamic SQL and database procedure calls. PREPARE and DESCRIBE write
// their one call; EXECUTE passes a prepared statement's name and its host
// values or descriptor and ends with the sync-up; EXECUTE IMMEDIATE sends a
// query string, and one with result rows is a dynamic SELECT that reads its
// rows with the SELECT's own singleton or loop code. EXECUTE PROCEDURE
// passes the parameters, loops on the procedure's status with the WHENEVER
// tests inside the loop, and reads the BYREF values back. The DIRECT
// statements are text statements.
#include "statements/dynamic_statements.h"

#include <deque>
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "codegen/whenever.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "scan/select_capture.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"

namespace {

constexpr int32_t kProcedureExecute = 2;

// The return value of a procedure, as the run time's inquiry item names it.
constexpr const char *kReturnItem = "zrret";

// The texts made for the statement being read; they live until the next
// statement starts.
std::deque<std::string> made_texts;

// The value of an SQL string constant as a C string's body: the constant
// keeps its doubled quotes, the value has single ones.
const char *string_value(const char *text)
{
    std::string &value = made_texts.emplace_back();
    for (const char *c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        value += *c;
        if (*c == '\'' && c[1] == '\'')
            ++c;
    }
    return db_convert(value.c_str());
}

// The start every statement here shares: its own calls, the entry flag
// and the statement-initialisation call.
void start(const char *word, const char *flag)
{
    made_texts.clear();
    gr_statement_start(GR_K_CALLS, word, nullptr);
    flag_warn(E_EQ0505_NOT_ENTRY, flag);
    db_sqlinit();
}

void push_descriptor(const char *descriptor)
{
    arg_int_add(GEN_LANGUAGE_C);
    arg_str_add(ARG_RAW, descriptor);
}

void push_indicator()
{
    if (gr->gr_nlsym != nullptr && gr->gr_nlid != nullptr)
        arg_var_add(gr->gr_nlsym, gr->gr_nlid);
    else
        arg_int_add(0);
}

// The procedure's INTO variable, written after the status loop.
struct ReturnTarget {
    SYM *sym = nullptr;
    std::string text;
};

ReturnTarget return_target;

}  // namespace

void dyn_name(const char *name) { arg_str_add(ARG_CHAR, db_convert(name)); }

void dyn_query_string(const char *text) { arg_str_add(ARG_CHAR, string_value(text)); }

int32_t dyn_using_names(const char *word)
{
    if (same_word(word, "adftypes"))
        return 2;
    if (!same_word(word, "names"))
        sql_soft_word(word, "names", "PREPARE/DESCRIBE");
    return 1;
}

void dyn_prepare_or_describe_start(const char *word, const char *flag)
{
    start(word, flag);
    gr->gr_flag |= GR_F_DONE;
    arg_int_add(GEN_LANGUAGE_C);
}

void dyn_descriptor(const char *descriptor, int32_t using_names)
{
    arg_str_add(ARG_RAW, descriptor);
    arg_int_add(using_names);
}

void dyn_prepare_end() { gen_call(ZRSQPREPARE); }

void dyn_describe_end() { gen_call(ZRSQDESCRIBE); }

void dyn_execute_start(const char *word) { start(word, "EXECUTE"); }

void dyn_execute_plain()
{
    arg_int_add(0);
    gen_call(ZRSQEXSTMT);
}

void dyn_execute_values()
{
    arg_int_add(1);
    gen_call(ZRSQEXSTMT);
}

void dyn_execute_descriptor(const char *descriptor)
{
    dyn_execute_plain();
    push_descriptor(descriptor);
    gen_call(ZRSQDAIN);
}

void dyn_immediate_start(const char *first, const char *second)
{
    const std::string name = std::string(first) + " " + second;
    start(gr_save(name.c_str()), "EXECUTE IMMEDIATE");
}

void dyn_immediate() { gen_call(ZRSQEXIMMED); }

void dyn_immediate_select()
{
    gr->gr_flag |= GR_F_DONE;
    sqmods(SQ_DYNAMIC_SELECT);
    esl_select(ESL_START);
    esq->esq_flag |= ESQ_F_CAPTURE;
    gen_call(ZRSQEXIMMED);
}

void dyn_immediate_descriptor(const char *descriptor)
{
    da_pending(descriptor);
    esq->esq_flag |= ESQ_F_DESCRIPTOR;
}

void exproc_start(const char *execute_word, const char *procedure_word, const char *name)
{
    const std::string statement = std::string(execute_word) + " " + procedure_word;
    start(gr_save(statement.c_str()), "EXECUTE PROCEDURE");
    gr->gr_flag |= GR_F_DONE | GR_F_NO_TESTS;
    return_target = ReturnTarget{};
    arg_int_add(kProcedureExecute);
    dyn_name(name);
    gen_call(ZRLQPRIPROCINIT);
}

void exproc_parameter(const char *name) { dyn_name(name); }

void exproc_host_value(int32_t byref)
{
    ref_single_value();
    arg_int_add(byref);
    push_indicator();
    arg_var_add(gr->gr_sym, gr->gr_id);
    gen_call(ZRLQPRVPROCVALIO);
    if (byref == 0)
        return;
    esq->esq_flag |= ESQ_F_BYREF;
    // A path that did not resolve has been reported by the reference.
    if (gr->gr_sym != nullptr)
        ret_add(gr->gr_sym, gr->gr_id, gr->gr_nlsym, gr->gr_nlid, nullptr, gr->gr_type);
}

void exproc_constant(int32_t type, const char *text)
{
    arg_int_add(0);
    arg_int_add(0);
    if (type == T_CHAR)
        arg_str_add(ARG_CHAR, string_value(text));
    else
        arg_str_add(type == T_INT ? ARG_INT : ARG_FLOAT, text);
    gen_call(ZRLQPRVPROCVALIO);
}

void exproc_null()
{
    arg_int_add(0);
    arg_int_add(0);
    arg_var_add(gr->gr_null, "0");
    gen_call(ZRLQPRVPROCVALIO);
}

void exproc_list_end()
{
    if ((esq->esq_flag & ESQ_F_BYREF) != 0)
        sqmods(SQ_SINGLETON);
}

void exproc_table(const char *table)
{
    arg_str_add(ARG_CHAR, db_convert(table));
    gen_call(ZRLQPRVPROCGTTPARM);
}

void exproc_descriptor(const char *descriptor)
{
    push_descriptor(descriptor);
    gen_call(ZRSQDAIN);
}

void exproc_into()
{
    ref_single_value();
    if (!gr_unresolved() && gr->gr_type != T_INT)
        er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, gr->gr_id);
    return_target = ReturnTarget{gr->gr_sym, gr->gr_id};
}

void exproc_end()
{
    gen_loop(0, ZRLQPRSPROCSTATUS, C_NOTEQ, 0);
    esq_sqlca(ESQ_TESTS_STATUS);
    gen_loop(1, ZRLQPRSPROCSTATUS, C_NOTEQ, 0);
    if ((esq->esq_flag & ESQ_F_BYREF) != 0) {
        gen_if(0, ZRNEXTGET, C_NOTEQ, 0);
        ret_emit();
        gen_if(1, ZRNEXTGET, C_NOTEQ, 0);
        gen_call(ZRSQFLUSH);
    }
    if (return_target.text.empty())
        return;
    arg_int_add(0);
    arg_var_add(return_target.sym, return_target.text.c_str());
    arg_str_add(ARG_CHAR, kReturnItem);
    gen_call(ZREQIQIO);
    return_target = ReturnTarget{};
}

void dyn_direct_host()
{
    ref_single_value();
    if (gr_unresolved()) {
        sql_string(gr->gr_id);
        return;
    }
    if (!gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    db_var(DB_VAR_VALUE, gr->gr_id, gr->gr_sym, nullptr, nullptr, nullptr);
}
