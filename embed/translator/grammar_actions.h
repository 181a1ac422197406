/* The routines the grammar's actions call, by the family of statements
 * they serve: include statements, the C declarations of declare sections,
 * host-variable references, the common clauses of SQL text, the value
 * forms of the run-time statements, CONNECT and DISCONNECT, the other
 * run-time statements, and the definition, transaction and declaration
 * statements. Each works on the parser's state (grammar_state.h) and
 * writes through the query-text writer and the code generator. */
#ifndef EMBED_TRANSLATOR_GRAMMAR_ACTIONS_H
#define EMBED_TRANSLATOR_GRAMMAR_ACTIONS_H

#include <cstdint>

#include "sym.h"

/* The host-code lines between statements, copied to the output; the first
 * after a statement gets a "host code" line marker. */
void gr_host_code(const char *text);

/* The translator's trace switch (yydebug, set by -y and $_yy). */
int32_t gr_trace_switch();

/* The text inside "[" ... "]" (the "[" read), read from the scanner in raw
 * mode up to the matching "]". */
const char *gr_bracket_text();

/* ---- Include statements (include_statement.cpp) ---- */

/* INCLUDE checks its prefix: EXEC SQL or EXEC 4GL, else
 * E_EQ0127_WRONG_PREFIX. */
void inc_statement_start();

/* The include's file name: SQLCA and SQLDA (any case) write their
 * declarations, any other name is resolved and read in place. `angle` is 1
 * for a name written between angle brackets. */
void inc_statement(const char *name, int32_t angle);

/* The text between "<" and ">", read raw into an identifier buffer. */
const char *inc_angle_name();

/* A file name written as two names joined by ".". */
const char *inc_joined_name(const char *first, const char *second);

/* ---- Declare sections and C declarations (host_declarations.cpp) ---- */

/* The prefix check of a section statement: EXEC SQL, or with `with_4gl`
 * also EXEC 4GL; else E_EQ0127_WRONG_PREFIX with "SQL" and `name`. */
void dcl_prefix(const char *name, int32_t with_4gl);

/* After BEGIN DECLARE SECTION and END DECLARE SECTION. */
void dcl_section_begin();
void dcl_section_end();

/* A word or a punctuation token of a declaration, copied to the output;
 * dcl_code copies a text without spacing. */
void dcl_word(const char *text);
void dcl_punct(const char *text);
void dcl_code(const char *text);

/* A storage word (C_STORAGE_TYPEDEF, C_STORAGE_EXTERN, or C_STORAGE_NONE
 * for the words that are only copied). */
void dcl_storage(int32_t storage, const char *text);

/* VARCHAR or VARBYTE (T_VARCHAR or T_VARBYTE); not copied. */
void dcl_varying(int32_t kind);

/* A type written with type words, as the seeded type `name`; a positive
 * `size` replaces the seeded size (long long). */
void dcl_type(const char *name, int32_t size);

/* A typedef name as the type. */
void dcl_typedef_name(const char *name);

/* ENUM, STRUCT or UNION: copied; the next name is a tag. */
void dcl_tag_keyword(const char *text, int32_t is_enum);

/* The tag after the keyword: a new one (`known` 0) is declared in the tag
 * space, a known one resolved. An anonymous structure has none. */
void dcl_tag(const char *name, int32_t known);
void dcl_anonymous_structure();

/* An enumerator (a constant), and the end of an enum type. */
void dcl_enumerator(const char *name);
void dcl_enum_end();

/* The braces of a structure's member list. */
void dcl_structure_open();
void dcl_structure_close();

/* A bracket pair's text: copied with its brackets and kept as the text
 * of the last pair. */
void dcl_dimension(const char *text);

/* One declarator: its name, stars and bracket pairs. */
void dcl_declarator(const char *name, int32_t stars, int32_t dimensions);

/* The raw text after "=" or ":" of a declarator, up to the next "," or ";"
 * outside braces and parentheses. */
void dcl_initializer(const char *op);

/* A word after a declarator: ZERO_FILL, accepted only under -c. */
void dcl_after_word(const char *word);

/* The ";" of a declaration or member, with the number of its declarators. */
void dcl_end(int32_t declarators);

/* An erroneous declaration (member 0) or member (1), up to its ";". */
void dcl_error(int32_t member);

/* # define. The value's classes (in gr_mode while it is read). */
constexpr int32_t DCL_INTEGER = 0;
constexpr int32_t DCL_FLOAT = 1;
constexpr int32_t DCL_STRING = 2;
constexpr int32_t DCL_NAME = 3;
void dcl_define_without_hash(const char *word);
void dcl_define_name(const char *name);
void dcl_define_parameters();
const char *dcl_signed(const char *sign, const char *digits);
void dcl_define(const char *name, const char *value, int32_t kind, int32_t parameters);

/* BEGIN and END EXCLUDE SECTION, whose lines are host code, and the host
 * lines of a section, copied as they are. */
void dcl_exclude_begin();
void dcl_exclude_end();
void dcl_host_line(const char *text);

/* DECLARE TABLE inside a declare section, where "declare" is a name: the
 * word, and the statement's end. */
void dcl_declare_table_word();
void dcl_declare_table_end();

/* A name that begins an element of a declare section and is neither a type
 * nor "declare": after EXEC a statement that has no place there (a syntax
 * error at the word), else an unknown type word (E_EQ0268_UNKNOWN_TYPE). */
void dcl_not_a_declaration(const char *word);

/* ---- Host-variable references (host_references.cpp) ---- */

/* The ":" before a host variable: the scanner is told that a host name
 * follows, and the path starts empty. */
void ref_begin();

/* Parts of the path: a name, a piece of its text, a subscript's text. */
void ref_name(const char *name);
void ref_text(const char *text);
void ref_subscript(const char *text);

/* A host function and its raw argument text (the "(" read). */
const char *ref_arguments();
void ref_function(const char *name, const char *arguments);

/* The end of a reference that writes `written` levels of indirection (-1
 * for a host function): resolves it into gr_sym, gr_id and gr_type.
 * Returns 1 when the parser's lookahead, a word read as a host name, is
 * given back to the scanner and must be read again. */
int32_t ref_end(int32_t lookahead, int32_t written);

/* A reference used as a single value: a structure is error
 * E_EQ0057_STRUCTURE_VALUE. */
void ref_single_value();

/* A target of an INTO list written without its ":" (`colon` 0) is error
 * E_EQ0129_NO_COLON. */
void ref_target(int32_t colon);

/* The reference in gr as an entry of a target or value list: a structure
 * stands for its members, each "(structure).member" (a member that is a
 * structure is E_EQ0057_STRUCTURE_VALUE, one with indirection
 * E_EQ8D03_INDIRECTION), any other variable for itself; the record list
 * takes them as the variable being built. Returns the number of members. An
 * indicator read next (with ref_indicator_begin) gives each member its
 * indicator: an array one level deeper than written gives element k to
 * member k. */
int32_t ref_list_entry();

/* The indicator after a host variable: before its ":", after its
 * reference, or none. */
void ref_indicator_begin();
void ref_indicator_end();
void ref_no_indicator();

/* ---- Common clauses of SQL text (sql_clauses.cpp) ---- */

/* Keywords, punctuation, names, delimited names and string constants of
 * the query text; nothing while no query text is open. */
void sql_word(const char *text);
void sql_op(const char *text);
void sql_comma();
void sql_name(const char *text);
void sql_dq_name(const char *text);
void sql_string(const char *text);

/* A soft keyword: `word` must be `expected` (case-blind), else
 * E_EQ0069_SOFT_KEYWORD with the word, `statement` and `expected` in
 * capitals; `expected` is written either way. */
void sql_soft_word(const char *word, const char *expected, const char *statement);

/* A sort direction: asc or desc (case-blind), else E_EQ0126_SORT_DIRECTION;
 * written. */
void sql_sort(const char *word);

/* The host variable in gr standing for query text (a host condition). */
void sql_host_condition();

/* The user functions SYSTEM_USER, SESSION_USER, CURRENT_USER and
 * INITIAL_USER, and $name. */
void sql_user_function(const char *word);
void sql_dollar_name(const char *name);

/* ---- Value forms of the run-time statements (runtime_values.cpp) ---- */

/* A value, pushed as the next call argument: a name or string as a string
 * constant, a delimited name in its SQL quoting, or the host variable in
 * gr (a character one as itself, an unresolved one as its text, another
 * type E_EQ0067_NOT_CHARACTER and its text). */
void val_string(const char *text);
void val_dq_name(const char *text);
void val_host();

/* A number: an integer constant with its sign, a float or decimal constant
 * (E_EQ0059_NOT_INTEGER, 0 passed), or the host variable in gr (an integer
 * one as itself, another type E_EQ0061_NOT_INTEGER_VARIABLE and 0
 * passed). */
void val_integer(const char *sign, const char *digits);
void val_not_integer(const char *text);
void val_host_integer();

/* ---- CONNECT and DISCONNECT (connect_statements.cpp) ---- */

void conn_start(const char *word);
void conn_group();
void conn_as();
void conn_session();
void conn_user();
void conn_flag(const char *flag);
void conn_options_word(const char *word);
void conn_connect();
void conn_with();
void conn_parm_name(const char *name);
void conn_parm_string(const char *text);
void conn_parm_integer(const char *sign, const char *digits);
void conn_parm_host();
void conn_parm_lone_host();
void conn_with_end();

void disc_start(const char *word);
void disc_session(int32_t all);
void disc_name();
void disc_end();

/* ---- Run-time statements (runtime_statements.cpp) ---- */

/* CALL subsystem (param = value, ...): the start with the statement
 * initialisation; after the subsystem's value, ZRutsys(0, subsystem, 0);
 * each parameter's name, and after its value ZRutsys(1, name, value); at
 * the end ZRutsys(2, 0, 0). */
void call_start(const char *word);
void call_subsystem();
void call_parameter(const char *name);
void call_parameter_end();
void call_end();

/* SET CONNECTION: ZRsqGdInit when SQLSTATE is declared, then the SET_SQL
 * item connection_name, whose value is read with itm_constant or itm_host
 * and written with itm_add and itm_end(ITEM_SET_SQL). */
void setconn_start(const char *word);

/* The item statements (kinds of items.h): the start, with the blank-pad
 * mode of INQUIRE_SQL and GET DATA and the end-of-string mode of PUT DATA;
 * an item's word (a SET_SQL "session" item writes ZRsqGdInit when SQLSTATE
 * is declared); its value as a constant (host type T_INT, T_FLOAT, T_CHAR,
 * or T_NONE for a name taken as a C expression), a signed integer, a host
 * value or a target (a structure target is flagged E_EQ050D_STRUCT_LIST),
 * each with the indicator read last; itm_add stores the item read. GET
 * DATA's WITH MAXLENGTH: the word (else E_EQ006A_WORD_EXPECTED) and an
 * integer constant or variable (else E_EQ0061_NOT_INTEGER_VARIABLE, and the
 * length is dropped). The end writes the calls. */
void itm_start(int32_t kind, const char *word);
void itm_word(const char *word);
void itm_constant(const char *text, int32_t host_type);
void itm_signed(const char *sign, const char *digits);
void itm_host();
void itm_target();
void itm_add();
void itm_maxlength_word(const char *word);
void itm_maxlength_integer(const char *digits);
void itm_maxlength_not_integer(const char *text);
void itm_maxlength_host();
void itm_end(int32_t kind);

/* ENDDATA: ZRLQled_LoEndData. */
void lo_end_data(const char *word);

/* GET DBEVENT [WITH WAIT [= number] | WITH NOWAIT]: the start with the
 * statement initialisation; the lone WITH word (null without a clause):
 * "wait" waits (-1), else the word must be "nowait"
 * (E_EQ0069_SOFT_KEYWORD), 0; the word before "=" must be "wait", the
 * number follows; the end writes ZRLQesEvStat and asks for the event form
 * of the WHENEVER tests. */
void event_start(const char *word);
void event_wait(const char *word);
void event_wait_number(const char *word);
void event_end();

/* COPY SQLERROR [INTO] variable: the word after COPY must be "sqlerror"
 * (else E_EQ0070_WORD_MISSING and 0 is returned: the statement is a syntax
 * error); a missing INTO is E_EQ0070_WORD_MISSING; the target (character or
 * unresolved, else E_EQ0067_NOT_CHARACTER) receives the error text through
 * ZReqiqio. */
int32_t copy_error_start(const char *copy, const char *word);
void copy_error_no_into();
void copy_error_target();

/* The printf statement: its arguments are pushed by val_integer,
 * val_string and printf_host (an unresolved variable as its text); the end
 * writes QAprintf padded with null pointers. */
void printf_start(const char *word);
void printf_host();
void printf_end();

/* ---- Definition, transaction and declaration statements
 *      (definition_statements.cpp) ---- */

/* The transaction statements. */
void tx_statement(int32_t call);
void tx_work(const char *word, const char *statement);
void tx_warn_old(const char *word);
void tx_to_savepoint(const char *word, const char *work);
void tx_tpc_start();
void tx_tpc_word(const char *word, const char *expected);
void tx_tpc_integer(const char *digits);
void tx_tpc_host();
void tx_tpc_end();

/* CREATE TABLE: the column options' bits (CT_DEFAULT_VALUE is a DEFAULT
 * with a value, which only DECLARE TABLE's flag looks at). */
constexpr int32_t CT_WITH_DEFAULT = 0x01;
constexpr int32_t CT_NOT_DEFAULT = 0x02;
constexpr int32_t CT_WITH_SYSTEM = 0x04;
constexpr int32_t CT_NOT_SYSTEM = 0x08;
constexpr int32_t CT_WITH_NULL = 0x10;
constexpr int32_t CT_OBJECT_KEY = 0x20;
constexpr int32_t CT_TABLE_KEY = 0x40;
constexpr int32_t CT_OTHER_TYPE = 0x80;
constexpr int32_t CT_DEFAULT_VALUE = 0x100;
/* ct_start follows the statement start: the columns are not DECLARE TABLE's. */
void ct_start();
int32_t ct_system_word(const char *word, int32_t with);
int32_t ct_column(const char *type, int32_t words, int32_t length, int32_t options);
void ct_columns_end(int32_t mask);
void ct_location();
void ct_with();

/* DROP with its object word (null for none), and its WITH clause. */
void drop_start(const char *object);
void drop_with();

/* DECLARE TABLE and DECLARE STATEMENT: no code. GR_FUNC_DECLARE_TABLE in
 * gr_func marks the column definitions of DECLARE TABLE. */
constexpr int32_t GR_FUNC_DECLARE_TABLE = 1;
/* GR_FUNC_REVOKE marks REVOKE, which shares GRANT's privileges and
 * grantees but none of their clause flags. */
constexpr int32_t GR_FUNC_REVOKE = 2;
void decl_start(const char *word);
void decl_table_end();
void decl_statement_word(const char *word);

/* WHENEVER: the statement start, the condition and the action. */
void wh_start();
void wh_condition(const char *not_word, const char *word);
void wh_action(int32_t action, const char *name);

#endif
