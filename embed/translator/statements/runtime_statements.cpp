// The run-time statements that become calls of the embedded run time
// rather than query text: CALL of a subsystem, SET CONNECTION, the item
// statements SET_SQL, INQUIRE_SQL, GET DATA and PUT DATA (each item read
// here and handed to the item collector), ENDDATA, GET DBEVENT, COPY
// SQLERROR and the printf statement.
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
#include "pools.h"
#include "scan/scanner.h"
#include "statements/display_blocks.h"
#include "statements/items.h"

namespace {

// ZRutsys operations: the subsystem, one parameter, the call itself.
constexpr int32_t UTSYS_SUBSYSTEM = 0;
constexpr int32_t UTSYS_PARAMETER = 1;
constexpr int32_t UTSYS_RUN = 2;

// ZRLQesEvStat: the mode that takes the next event, and its waits.
constexpr int32_t kGetEvent = 0;
constexpr int32_t kEventNoWait = 0;
constexpr int32_t kEventWaitForever = -1;

// INQUIRE_SQL and GET DATA read character values, padded under -blank_pad.
bool pads_blanks(int32_t kind)
{
    return (kind == ITEM_INQUIRE_SQL || kind == ITEM_GET_DATA) && (eq->eq_flags & EQ_BLANK_PAD) != 0;
}

// The name the entry-level flagger gives an item statement.
const char *entry_name(int32_t kind)
{
    switch (kind) {
    case ITEM_SET_SQL:
        return "SET_TAMRIS";
    case ITEM_INQUIRE_SQL:
        return "INQUIRE_TAMRIS";
    case ITEM_GET_DATA:
        return "GET DATA";
    default:
        return "PUT DATA";
    }
}

// The item being read: its word and its value (a host variable with its
// indicator, or a constant's text with the constant's host type).
struct PENDING_ITEM {
    const char *word;
    const char *text;
    SYM *sym;
    const char *ind;
    SYM *ind_sym;
    int32_t host_type;
};
PENDING_ITEM pending{};

// The kind of the item statement being read, 0 outside one.
int32_t statement_kind = 0;

void take_host_variable()
{
    pending.text = gr->gr_id;
    pending.sym = gr->gr_sym;
    pending.host_type = gr->gr_type;
    pending.ind = gr->gr_nlsym != nullptr ? gr->gr_nlid : nullptr;
    pending.ind_sym = gr->gr_nlsym;
}

}  // namespace

// ---- CALL ----

void call_start(const char *word)
{
    gr_statement_start(GR_K_CALLS, word, nullptr);
    flag_warn(E_EQ0505_NOT_ENTRY, "CALL");
    db_sqlinit();
    arg_int_add(UTSYS_SUBSYSTEM);
}

void call_subsystem()
{
    arg_str_add(ARG_CHAR, nullptr);
    gen_call(ZRUTSYS);
}

void call_parameter(const char *name)
{
    arg_int_add(UTSYS_PARAMETER);
    arg_str_add(ARG_CHAR, db_convert(name));
}

void call_parameter_end() { gen_call(ZRUTSYS); }

void call_end()
{
    arg_int_add(UTSYS_RUN);
    arg_str_add(ARG_CHAR, nullptr);
    arg_str_add(ARG_CHAR, nullptr);
    gen_call(ZRUTSYS);
}

// ---- SET CONNECTION ----

void setconn_start(const char *word)
{
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    flag_warn(E_EQ0505_NOT_ENTRY, "SET CONNECTION");
    if ((eq->eq_flags & EQ_SQLSTATE) != 0)
        gen_sqlstate_init();
    statement_kind = ITEM_SET_SQL;
    item_start(ITEM_SET_SQL);
    itm_word("connection_name");
}

// ---- SET_SQL, INQUIRE_SQL, GET DATA, PUT DATA ----

void itm_start(int32_t kind, const char *word)
{
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    flag_warn(E_EQ0505_NOT_ENTRY, entry_name(kind));
    if (pads_blanks(kind))
        sqmods(SQ_BLANK_PAD_ON);
    if (kind == ITEM_PUT_DATA && (eq->eq_flags & EQ_CHECK_EOS) != 0)
        sqmods_switch(SQ_EOS_ON);
    statement_kind = kind;
    item_start(kind);
}

void itm_word(const char *word)
{
    pending.word = word;
    // The run time reads SQLSTATE when it switches sessions.
    if (statement_kind == ITEM_SET_SQL && same_word(word, "session") && (eq->eq_flags & EQ_SQLSTATE) != 0)
        gen_sqlstate_init();
}

void itm_constant(const char *text, int32_t host_type)
{
    pending.text = host_type == T_CHAR ? db_convert(text) : text;
    pending.sym = nullptr;
    pending.ind = nullptr;
    pending.ind_sym = nullptr;
    pending.host_type = host_type;
}

void itm_signed(const char *sign, const char *digits)
{
    itm_constant(gr_save((std::string(sign) + digits).c_str()), T_INT);
}

void itm_host()
{
    ref_single_value();
    take_host_variable();
}

void itm_target()
{
    if (gr->gr_type == T_STRUCT)
        flag_warn(E_EQ050D_STRUCT_LIST);
    take_host_variable();
}

void itm_add()
{
    item_add(pending.text, pending.sym, pending.ind, pending.ind_sym, pending.host_type, pending.word);
    pending = {};
}

void itm_maxlength_word(const char *word)
{
    if (!same_word(word, "maxlength"))
        er_write(E_EQ006A_WORD_EXPECTED, EQ_ERROR, 2, word, "GET DATA");
    pending.word = "maxlength";
}

void itm_maxlength_integer(const char *digits)
{
    itm_constant(digits, T_INT);
    itm_add();
}

void itm_maxlength_not_integer(const char *text)
{
    er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, text);
    pending = {};
}

void itm_maxlength_host()
{
    ref_single_value();
    if (!gr_unresolved() && gr->gr_type != T_INT) {
        itm_maxlength_not_integer(gr->gr_id);
        return;
    }
    ref_no_indicator();
    take_host_variable();
    itm_add();
}

void itm_end(int32_t kind)
{
    item_end(kind);
    if (pads_blanks(kind))
        sqmods(SQ_BLANK_PAD_OFF);
    statement_kind = 0;
}

// ---- ENDDATA ----

void lo_end_data(const char *word)
{
    // After EXEC FRS, ENDDATA leaves a FORMDATA loop.
    if ((dml->dml_exec & DML_KINDS) == (DML_FRS & DML_KINDS)) {
        dsp_enddata(word);
        return;
    }
    gr_statement_start(GR_K_RUNTIME, "sql", word);
    flag_warn(E_EQ0505_NOT_ENTRY, "ENDDATA");
    gen_call(ZRLQLED_LOENDDATA);
}

// ---- GET DBEVENT ----

void event_start(const char *word)
{
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    stmt_flags(1, 1, "GET DBEVENT");
    db_sqlinit();
    arg_int_add(kGetEvent);
}

void event_wait(const char *word)
{
    if (word != nullptr && same_word(word, "wait")) {
        arg_int_add(kEventWaitForever);
        return;
    }
    if (word != nullptr)
        sql_soft_word(word, "nowait", "GET DBEVENT");
    arg_int_add(kEventNoWait);
}

void event_wait_number(const char *word) { sql_soft_word(word, "wait", "GET DBEVENT"); }

void event_end()
{
    gen_call(ZRLQESEVSTAT);
    gr->gr_flag |= GR_F_EVENT_TESTS;
}

// ---- COPY SQLERROR ----

int32_t copy_error_start(const char *copy, const char *word)
{
    if (!same_word(word, "sqlerror")) {
        er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "TABLE", "COPY");
        return 0;
    }
    gr_statement_start(GR_K_RUNTIME, copy, word);
    stmt_flags(1, 1, "COPY SQLERROR");
    return 1;
}

void copy_error_no_into() { er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "INTO", "COPY SQLERROR"); }

void copy_error_target()
{
    if (!gr_unresolved() && !gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    arg_int_add(0);   // no indicator
    arg_var_add(gr->gr_sym, gr->gr_id);
    arg_str_add(ARG_CHAR, "errortext");
    gen_call(ZREQIQIO);
}

// ---- The printf statement ----

void printf_start(const char *word) { gr_statement_start(GR_K_RUNTIME, word, nullptr); }

void printf_host()
{
    ref_single_value();
    if (gr_unresolved())
        arg_str_add(ARG_RAW, gr->gr_id);
    else
        arg_var_add(gr->gr_sym, gr->gr_id);
}

void printf_end() { gen_call(QAPRINTF); }
