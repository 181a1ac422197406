/* The actions of the forms statements' grammar (forms_statements.y): each
 * reads the parser's state, pushes the call arguments and writes the calls
 * of the forms run time through the code generator and the forms
 * vocabulary (forms_vocabulary.h). */
#ifndef EMBED_TRANSLATOR_FORMS_STATEMENTS_H
#define EMBED_TRANSLATOR_FORMS_STATEMENTS_H

#include <cstdint>

#include "codegen/arguments.h"
#include "codegen/call_numbers.h"
#include "statements/forms_vocabulary.h"

/* The host type of a decimal constant in a WITH clause. */
constexpr int32_t FRM_DECIMAL_CONSTANT = 53;

/* The start of a forms statement: its block and the EXEC FRS prefix
 * check (E_EQ0127_WRONG_PREFIX). */
void frm_start(const char *word);

/* Writes call `call` with the arguments pushed. */
void frm_call(int32_t call);

/* FORMS: ZRforms with the host-language code. */
void frm_forms();

/* ADDFORM: the compiled form's variable (integer or unresolved, else
 * E_EQ0061_NOT_INTEGER_VARIABLE), whose indirection is not checked. */
void frm_addform_start();
void frm_addform_host();
void frm_addform_string(const char *text);

/* GETFORM (`put` 0) and PUTFORM (1): the item call; no form name, which
 * needs a display block (else E_EQ0056_NO_DISPLAY); the ZRfsetio block;
 * each item; USING a descriptor; the end of the block. PUTOPER and GETOPER
 * in their items (E_EQ0052_OPER_OUTSIDE in the other's, E_EQ0053_OPER_TYPE
 * for a value that is no integer). */
void frm_io_start(int32_t put);
void frm_no_form();
void frm_fsetio();
void frm_target();
void frm_item_host();
void frm_item_constant(int32_t kind, const char *text);
void frm_item_null();
void frm_oper(int32_t put);
void frm_oper_outside(const char *word);
void frm_io_item();
void frm_io_using(const char *descriptor);
void frm_io_end();

/* "()" (E_EQ0054_EMPTY_LIST), IS for "=" (E_EQ0071_IS_FOR_EQUALS). */
void frm_empty_list();
void frm_is_for_equals();

/* GETOPER as a statement: E_EQ0076_NOT_SUPPORTED; a syntax error. */
void frm_getoper_statement();

/* A soft word of PRINTSCREEN or HELP_FRS: `word` must be `expected`, else
 * E_EQ0069_SOFT_KEYWORD. */
void frm_soft_word(const char *word, const char *expected, const char *statement);

/* A null pointer in the place of an absent value. */
void frm_no_value();

/* HELP_FRS: the first argument 0. */
void frm_help_frs();

/* MESSAGE and PROMPT: the statement id of the WITH clause; PROMPT's
 * NOECHO word (null when absent), its target (character or a whole
 * value, else E_EQ0067_NOT_CHARACTER) and its end with the -blank_pad
 * modes around ZRprmptio. */
void frm_with_statement(int32_t call);
void frm_noecho(const char *word);
void frm_prompt_target();
void frm_prompt_end();

/* A WITH clause: its start, its option and style, each sub-option's value
 * and the sub-option, and its end, which writes the clause's calls. */
void frm_with_open();
void frm_with_option(const char *option, const char *style);
void frm_with_value(int32_t type, const char *text);
void frm_with_host();
void frm_with_suboption(const char *word);
void frm_with_end();

/* DESCRIBE FORM and DESCRIBE TABLE (`second` the word TABLE): the
 * statement start, the null table of a form, the mode (null when absent)
 * and the end with the descriptor. */
void frm_describe(const char *first, const char *second);
void frm_describe_form();
void frm_describe_mode(const char *word);
void frm_describe_mode_host();
void frm_describe_end(const char *descriptor);

/* INQUIRE_FRS and SET_FRS: the start, a parent name held in a variable,
 * the object selection, the inquiry target, the item's argument (null when
 * none), the item, the set values, the end and the obsolete "-" list
 * (E_EQ0077_OBSOLETE_LIST). */
void frm_frs_start(int32_t mode);
void frm_frs_host_name();
void frm_frs_open();
void frm_frs_inqvar();
void frm_frs_argument(const char *text, int32_t type);
void frm_frs_argument_host();
void frm_frs_item(const char *word);
void frm_frs_set_constant(const char *text, int32_t type);
void frm_frs_set_not_integer(const char *text);
void frm_frs_set_name(const char *word);
void frm_frs_set_on();
void frm_frs_set_host();
void frm_frs_end();
void frm_frs_obsolete();

/* The recovery after a syntax error: closes the ZRfsetio block or the
 * INQUIRE_FRS and SET_FRS selection that the broken statement left open. */
void frm_recover();

#endif
