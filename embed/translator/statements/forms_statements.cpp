// The forms statements that are not blocks, as calls of the forms run
// time: starting and ending the forms system, adding and initialising
// forms, moving values between variables and fields (GETFORM, PUTFORM),
// clearing, messages and prompts with their WITH clauses, help, printing
// the screen, describing a form into a descriptor, the QA message and
// prompt calls, and the grammar's side of INQUIRE_FRS and SET_FRS, whose
// words the forms vocabulary checks.
#include <cctype>
#include <string>

#include <forms_codes.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/forms_statements.h"

namespace {

// The keyword of the statement being read, for its messages.
const char *statement_word = "";

// GETFORM or PUTFORM: whether it puts values, the host type of its last
// target or value, and whether the item's field is a PUTOPER.
struct IO_STATE {
    int32_t put;
    int32_t value_type;
    bool putoper;
    bool block_open;   // the ZRfsetio block is written and not yet closed
};
IO_STATE io{};

// An INQUIRE_FRS or SET_FRS item's argument, or a WITH sub-option's
// value: its text, host type and variable.
struct PENDING_VALUE {
    const char *text;
    int32_t type;
    SYM *sym;
};
PENDING_VALUE pending{};

bool blank_pad() { return (eq->eq_flags & EQ_BLANK_PAD) != 0; }
bool check_eos() { return (eq->eq_flags & EQ_CHECK_EOS) != 0; }

// The indicator of the host reference just read: its variable, or a null
// indicator.
void push_indicator()
{
    if (gr->gr_nlsym != nullptr)
        arg_var_add(gr->gr_nlsym, gr->gr_nlid);
    else
        arg_int_add(0);
}

// The host variable just read, or its text when it did not resolve.
void push_variable()
{
    if (gr->gr_sym != nullptr)
        arg_var_add(gr->gr_sym, gr->gr_id);
    else
        arg_str_add(ARG_RAW, gr->gr_id);
}

// Whether the host reference just read may take an integer: an integer
// variable, a whole value or an unresolved name.
bool integer_like(int32_t type) { return type == T_INT || type == T_DBV || type == T_UNDEF; }

// A parent name or item argument held in a variable: an integer or
// character variable as itself, anything else as its text (a variable of
// another type after E_EQ0067_NOT_CHARACTER).
PENDING_VALUE name_variable()
{
    ref_single_value();
    if (gr_unresolved())
        return {gr->gr_id, T_CHAR, nullptr};
    if (gr->gr_type == T_INT || gr->gr_type == T_CHAR || gr->gr_type == T_DBV)
        return {gr->gr_id, gr->gr_type == T_DBV ? T_CHAR : gr->gr_type, gr->gr_sym};
    if (gr->gr_type == T_VARCHAR)
        return {gr->gr_id, T_CHAR, gr->gr_sym};
    er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    return {gr->gr_id, T_CHAR, nullptr};
}

// A special value of SET_FRS as the text of its integer.
const char *special_value(int32_t value) { return gr_save(std::to_string(value).c_str()); }

const char *describe_letter(const char *word)
{
    if (word == nullptr || word[0] == '\0' || same_word(word, "all"))
        return FRS_MODE_ALL;
    if (same_word(word, "update"))
        return FRS_MODE_UPDATE;
    if (same_word(word, "query"))
        return FRS_MODE_QUERY;
    er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "FRS DESCRIBE", "ALL");
    return FRS_MODE_ALL;
}

}  // namespace

void frm_start(const char *word)
{
    statement_word = gr_save(word);
    gr_statement_start(GR_K_FORMS, word, nullptr);
}

void frm_call(int32_t call) { gen_call(call); }

void frm_forms()
{
    arg_int_add(GEN_LANGUAGE_C);
    gen_call(ZRFORMS);
}

// ---- ADDFORM ----

void frm_addform_start() { gr->gr_flag |= GR_F_ANY_INDIRECTION; }

void frm_addform_host()
{
    gr->gr_flag &= ~GR_F_ANY_INDIRECTION;
    ref_single_value();
    if (!gr_unresolved() && gr->gr_type != T_INT)
        er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, gr->gr_id);
    push_variable();
    gen_call(ZRADDFORM);
}

void frm_addform_string(const char *text)
{
    gr->gr_flag &= ~GR_F_ANY_INDIRECTION;
    er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, text);
    arg_str_add(ARG_CHAR, db_convert(text));
    gen_call(ZRADDFORM);
}

// ---- GETFORM and PUTFORM ----

void frm_io_start(int32_t put)
{
    io = IO_STATE{put, T_NONE, false, false};
    gr->gr_func = put != 0 ? ZRPUTFLDIO : ZRGETFLDIO;
}

void frm_no_form()
{
    arg_str_add(ARG_CHAR, nullptr);
    if (lbl_find(LBLmDISPLAY, 0) < 0)
        er_write(E_EQ0056_NO_DISPLAY, EQ_ERROR, 1, statement_word);
}

void frm_fsetio()
{
    gen_if(0, ZRFSETIO, C_NOTEQ, 0);
    io.block_open = true;
    if (io.put == 0 && blank_pad())
        sqmods(SQ_BLANK_PAD_ON);
    if (io.put != 0 && check_eos())
        sqmods_switch(SQ_EOS_ON);
}

void frm_target()
{
    ref_single_value();
    io.value_type = gr->gr_type;
    push_indicator();
    push_variable();
}

void frm_item_host()
{
    ref_single_value();
    io.value_type = gr->gr_type;
    push_indicator();
    push_variable();
}

void frm_item_constant(int32_t kind, const char *text)
{
    io.value_type = kind == ARG_INT ? T_INT : kind == ARG_FLOAT ? T_FLOAT : T_CHAR;
    arg_int_add(0);
    arg_str_add(kind, kind == ARG_CHAR ? db_convert(text) : text);
}

void frm_item_null()
{
    io.value_type = T_NUL;
    arg_int_add(0);
    arg_var_add(gr->gr_null, "0");
}

void frm_oper(int32_t put)
{
    if (put == 0 && !integer_like(io.value_type))
        er_write(E_EQ0053_OPER_TYPE, EQ_ERROR, 1, "GETOPER");
    io.putoper = put != 0;
    arg_sub_start();
    arg_int_add(1);
    gen_call(put != 0 ? ZRPUTOPER : ZRGETOPER);
}

void frm_oper_outside(const char *word) { er_write(E_EQ0052_OPER_OUTSIDE, EQ_ERROR, 1, word); }

void frm_io_item()
{
    if (io.putoper && !integer_like(io.value_type))
        er_write(E_EQ0053_OPER_TYPE, EQ_ERROR, 1, "PUTOPER");
    io.putoper = false;
    gen_call(gr->gr_func);
}

void frm_io_using(const char *descriptor)
{
    arg_int_add(GEN_LANGUAGE_C);
    arg_int_add(1);
    arg_int_add(io.put);
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRFRSQEXECUTE);
}

void frm_io_end()
{
    if (io.put == 0 && blank_pad())
        sqmods(SQ_BLANK_PAD_OFF);
    if (io.put != 0 && check_eos())
        sqmods_switch(SQ_EOS_OFF);
    io.block_open = false;
    gen_if(1, ZRFSETIO, 0, 0);
}

void frm_empty_list() { er_write(E_EQ0054_EMPTY_LIST, EQ_ERROR, 1, statement_word); }

void frm_is_for_equals() { er_write(E_EQ0071_IS_FOR_EQUALS, EQ_ERROR, 1, statement_word); }

void frm_getoper_statement() { er_write(E_EQ0076_NOT_SUPPORTED, EQ_ERROR, 1, "GETOPER"); }

void frm_soft_word(const char *word, const char *expected, const char *statement)
{
    if (!same_word(word, expected)) {
        std::string upper = expected;
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, statement, upper.c_str());
    }
}

void frm_no_value() { arg_str_add(ARG_CHAR, nullptr); }

void frm_help_frs() { arg_int_add(0); }

// ---- MESSAGE and PROMPT ----

void frm_with_statement(int32_t call) { gr->gr_func = call; }

void frm_noecho(const char *word)
{
    if (word == nullptr) {
        arg_int_add(0);
        return;
    }
    if (!same_word(word, "noecho"))
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "PROMPT", "NOECHO");
    arg_int_add(1);
}

void frm_prompt_target()
{
    ref_single_value();
    if (!gr_unresolved() && !gr_character() && gr->gr_type != T_DBV)
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    push_indicator();
    push_variable();
}

void frm_prompt_end()
{
    if (blank_pad())
        sqmods(SQ_BLANK_PAD_ON);
    gen_call(ZRPRMPTIO);
    if (blank_pad())
        sqmods(SQ_BLANK_PAD_OFF);
}

// ---- WITH clauses ----

void frm_with_open() { EQFWopen(gr->gr_func); }

void frm_with_option(const char *option, const char *style) { EQFWwcoption(option, style); }

void frm_with_value(int32_t type, const char *text) { pending = {text, type, nullptr}; }

void frm_with_host()
{
    ref_single_value();
    pending = {gr->gr_id, gr->gr_type, gr_unresolved() ? nullptr : gr->gr_sym};
}

void frm_with_suboption(const char *word)
{
    EQFWsuboption(word, pending.type, pending.text, pending.sym);
    pending = {};
}

void frm_with_end() { with_gen(); }

// ---- DESCRIBE FORM and DESCRIBE TABLE ----

void frm_describe(const char *first, const char *second)
{
    statement_word = gr_save(first);
    gr_statement_start(GR_K_FORMS, first, second);
    arg_int_add(GEN_LANGUAGE_C);
    arg_int_add(second == nullptr ? 1 : 0);
}

void frm_describe_form() { arg_str_add(ARG_CHAR, nullptr); }

void frm_describe_mode(const char *word) { arg_str_add(ARG_CHAR, describe_letter(word)); }

void frm_describe_mode_host()
{
    ref_single_value();
    if (gr_unresolved()) {
        arg_str_add(ARG_RAW, gr->gr_id);
        return;
    }
    if (!gr_character()) {
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
        arg_str_add(ARG_RAW, gr->gr_id);
        return;
    }
    arg_var_add(gr->gr_sym, gr->gr_id);
}

void frm_describe_end(const char *descriptor)
{
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRFRSQDESCRIBE);
}

// ---- INQUIRE_FRS and SET_FRS ----

void frm_frs_start(int32_t mode)
{
    frs_inqset(mode);
    if (mode == FRS_SET && check_eos())
        sqmods_switch(SQ_EOS_ON);
}

void frm_frs_host_name()
{
    const PENDING_VALUE name = name_variable();
    frs_parentname(name.text, name.type, name.sym);
}

void frm_frs_open()
{
    frs_open();
    if (frs.err == 0 && frs.old == 0 && frs.mode == FRS_INQUIRE && blank_pad())
        sqmods(SQ_BLANK_PAD_ON);
}

void frm_frs_inqvar()
{
    ref_single_value();
    const char *indicator = gr->gr_nlsym != nullptr ? gr->gr_nlid : nullptr;
    frs_inqvar(gr->gr_id, gr->gr_type, gr->gr_sym, indicator, gr->gr_nlsym);
}

void frm_frs_argument(const char *text, int32_t type)
{
    pending = {type == T_CHAR && text != nullptr ? db_convert(text) : text, type, nullptr};
}

void frm_frs_argument_host() { pending = name_variable(); }

void frm_frs_item(const char *word)
{
    frs_item(word, pending.text, pending.type, pending.sym);
    pending = {};
}

void frm_frs_set_constant(const char *text, int32_t type)
{
    frs_setvalue(type == T_CHAR ? db_convert(text) : text, type, nullptr, nullptr, nullptr);
}

void frm_frs_set_not_integer(const char *text)
{
    er_write(E_EQ0059_NOT_INTEGER, EQ_ERROR, 1, text);
    frs_setvalue("0", T_INT, nullptr, nullptr, nullptr);
}

void frm_frs_set_name(const char *word)
{
    if (same_word(word, "off"))
        frs_setvalue(special_value(FRS_VALUE_OFF), T_INT, nullptr, nullptr, nullptr);
    else if (same_word(word, "bell"))
        frs_setvalue(special_value(FRS_VALUE_BELL), T_INT, nullptr, nullptr, nullptr);
    else
        frs_setvalue(word, T_CHAR, nullptr, nullptr, nullptr);
}

void frm_frs_set_on() { frs_setvalue(special_value(FRS_VALUE_ON), T_INT, nullptr, nullptr, nullptr); }

void frm_frs_set_host()
{
    ref_single_value();
    SYM *indicator = gr->gr_nlsym;
    const char *indicator_text = indicator != nullptr ? gr->gr_nlid : nullptr;
    if (gr_unresolved()) {
        frs_setvalue(gr->gr_id, T_UNDEF, nullptr, nullptr, nullptr);
        return;
    }
    if (gr->gr_type == T_INT || gr_character() || gr->gr_type == T_DBV) {
        frs_setvalue(gr->gr_id, gr_character() ? T_CHAR : gr->gr_type, gr->gr_sym, indicator_text, indicator);
        return;
    }
    er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    frs_setvalue(gr->gr_id, T_CHAR, nullptr, nullptr, nullptr);
}

void frm_frs_end()
{
    if (frs.err == 0) {
        if (frs.mode == FRS_SET && check_eos())
            sqmods_switch(SQ_EOS_OFF);
        if (frs.mode == FRS_INQUIRE && blank_pad())
            sqmods(SQ_BLANK_PAD_OFF);
    }
    frs_close();
}

void frm_frs_obsolete()
{
    er_write(E_EQ0077_OBSOLETE_LIST, EQ_ERROR, 1, "INQUIRE_FRS");
}

void frm_recover()
{
    frs_close();
    if (io.block_open) {
        io.block_open = false;
        gen_if(1, ZRFSETIO, 0, 0);
    }
}
