/* The routines the grammar's query rules call: SELECT as a singleton or a
 * loop with ENDSELECT, INSERT, UPDATE and DELETE, the table expressions
 * they share, the host values and targets of their lists, and search
 * conditions and expressions. They write through the query-text writer,
 * the record list and the retrieve list. */
#ifndef EMBED_TRANSLATOR_QUERY_STATEMENTS_H
#define EMBED_TRANSLATOR_QUERY_STATEMENTS_H

#include <cstdint>

/* ---- SELECT (query_statements.cpp) ---- */

/* The SELECT keyword of a statement (`repeat_word` the word REPEATED, or
 * null): the statement starts, and a plain SELECT's generated code is
 * captured until its form is known. */
void qry_select_start(const char *repeat_word, const char *word);

/* A SELECT without INTO: E_EQ0070_WORD_MISSING; returns 1, and the rule
 * abandons the statement as after a syntax error. */
int32_t qry_no_into();

/* An INTO target, its members on the record list with their indicators,
 * goes to the retrieve list; a structure is flagged E_EQ050D_STRUCT_LIST. A
 * name written without ":" is E_EQ0129_NO_COLON. */
void qry_target();
void qry_bare_target(const char *name);

/* A DATAHANDLER(handler(argument)) target or value, put on the record
 * list as one entry. */
void qry_handler(const char *handler, const char *argument);

/* The end of a SELECT statement, or of EXECUTE IMMEDIATE's dynamic
 * SELECT: as a singleton (no BEGIN follows), or the start and end of its
 * loop (BEGIN ; ... END ;). The rows go to the retrieve list's targets or,
 * for a dynamic SELECT into a descriptor, to the descriptor. The prefix
 * check of BEGIN and END runs before their terminators. */
void qry_singleton();
void qry_loop_prefix(const char *word);
void qry_loop_begin();
void qry_loop_end();

/* ENDSELECT: leaves the innermost SELECT loop (else
 * E_EQ0058_NO_SELECT_LOOP). */
void qry_endselect(const char *word);

/* ---- Table expressions (query_statements.cpp) ---- */

/* The SELECT keyword of a subquery or a later UNION branch. */
void qry_inner_select(const char *word);

/* The clauses of a table expression: FROM or none (E_EQ0507_WORD_REQUIRED
 * under entry SQL92), JOIN (flagged), WHERE, GROUP BY and HAVING
 * (E_EQ0133_NO_FROM without FROM), and its end, which returns 1 when it had
 * GROUP BY or HAVING. */
void qry_from(const char *word);
void qry_no_from();
void qry_join(const char *word);
void qry_where(const char *word);
void qry_group(const char *group, const char *by);
void qry_having(const char *word);
int32_t qry_table_end();

/* UNION (later branches' result columns are compared with the first's)
 * and ORDER BY. */
void qry_union(const char *word);
void qry_order(const char *order, const char *by);

/* "*" as the select list, and an unaliased result column. `form` is what
 * its expression carries: the column's name, an empty text for a computed
 * expression, null for a constant. */
void qry_star();
void qry_result_column(const char *form, const char *name);

/* A name.* result column; a table reference's text; the correlation name
 * after the table of UPDATE. */
void qry_wild_column(const char *qualifier);
void qry_table(const char *table);
void qry_correlation(const char *name);

/* The start of a cursor declaration's SELECT (the grammar calls it before
 * cur_select_start). */
void qry_select_start_cursor();

/* The WHERE clause given by one host variable (in gr): its value is the
 * text of the condition; in a REPEATED query E_EQ0378_REPEAT_CONDITION and
 * "...SYNTAX ERROR" is written instead. */
void qry_host_condition();

/* ---- INSERT, UPDATE, DELETE (query_statements.cpp) ---- */

/* The start of INSERT, UPDATE or a searched DELETE as a text statement or,
 * with `repeat_word`, a repeated query (flagged E_EQ0505_NOT_ENTRY
 * `flag_name`). */
void qry_change_start(const char *repeat_word, const char *word, const char *flag_name);

/* UPDATE's FROM clause (flagged E_EQ0504_NOT_OPEN and
 * E_EQ0506_CLAUSE_NOT_ENTRY). */
void qry_update_from(const char *word);

/* UPDATE ... WHERE CURRENT OF name: refused in a repeated query
 * (E_EQ0423_REPEATED_POSITIONED) or with a FROM clause
 * (E_EQ0429_POSITIONED_FROM), else the text ends with ZRcsERplace
 * (ZRcsReplace would start a statement of the older query language in the
 * middle of this one); a correlation name is E_EQ0424_CORRELATION. */
void qry_update_current(const char *where, const char *current, const char *of, const char *name);

/* DELETE FROM table WHERE CURRENT OF name: ZRsqInit and ZRcsDelete
 * (REPEATED: E_EQ0423_REPEATED_POSITIONED). */
void qry_delete_current(const char *name);

/* DELETE: the keyword holds the statement start until the form is known;
 * FROM or its absence (E_EQ0070_WORD_MISSING, "from" written anyway); the
 * table; the searched form's start (at WHERE, a correlation name or the
 * end). */
void qry_delete_word(const char *repeat_word, const char *word);
void qry_delete_from(int32_t written);
void qry_delete_table(const char *table);
void qry_delete_searched();

/* `first`, `separator` and `second` joined, in the grammar's pool. */
const char *qry_joined(const char *first, const char *separator, const char *second);

/* Forgets a half-read statement (error recovery) and what a cursor
 * declaration leaves (after cur_declare_end). */
void qry_reset();

/* ---- Search conditions and expressions (search_conditions.cpp) ---- */

/* A VALUES list and the end of each of its values
 * (E_EQ0132_STRUCTURE_IN_EXPRESSION for a multi-member structure inside an
 * arithmetic expression). */
void qry_values_begin();
void qry_value_end();
void qry_values_end();

/* A column reference: inside a VALUES list E_EQ0129_NO_COLON, and 1 is
 * returned so that the rule abandons the statement. */
int32_t cond_column(const char *name);

/* The host value on the record list, with its indicator: its members go
 * as values (repeat parameters in a repeated query), never as text. */
void cond_host_value();

/* The end of a repeated query's text: its host values, recorded as they
 * came, are sent after its execution by id. cond_forget_values drops them
 * and closes an open VALUES list (a new statement, error recovery). */
void cond_repeat_values();
void cond_forget_values();

/* A binary or sign operator of an arithmetic expression. */
void cond_operator(const char *op);

/* A comparison operator: a not-equal operator spelled other than "<>" is
 * flagged E_EQ0508_NOT_EQUAL_ENTRY and E_EQ0513_NOT_EQUAL_OPEN. */
void cond_compare(const char *op);

/* A subquery's end with its grouping, and a comparison with the last
 * subquery: one with GROUP BY or HAVING is flagged
 * E_EQ0511_GROUPED_SUBQUERY and E_EQ0512_GROUPED_OPEN. */
void cond_subquery_end(int32_t grouped);
void cond_subquery_compared();

/* The ESCAPE or NOTRIM host variable in gr must be a character string
 * (E_EQ0067_NOT_CHARACTER). */
void cond_character_host();

/* A function call's name (E_EQ0509_FUNCTION_ENTRY, and
 * E_EQ0510_FUNCTION_OPEN unless it is dbmsinfo), the aggregate ANY, and
 * NOTRIM: flagged as functions. */
void cond_function(const char *name);
void cond_any_aggregate();
void cond_notrim(const char *word);

/* ---- Cursor statements (cursor_statements.cpp) ---- */

/* A cursor name: a name or string, or the host variable in gr (a C
 * string names the cursor at run time; another type, a varchar structure
 * too, is E_EQ0067_NOT_CHARACTER and its text is the name). The text is returned;
 * cur_name_isvar tells whether the last name read is a variable. */
const char *cur_name_constant(const char *text);
const char *cur_name_host();
int32_t cur_name_isvar();

/* DECLARE name CURSOR FOR: the declaration's start, a prepared statement
 * (its name, or null for the host variable just read, whose value names
 * it) after FOR, which becomes the cursor's query text, its SELECT's start, FOR UPDATE with its mode word
 * and OF columns (OF ALL: E_EQ0411_UPDATE_ALL), and the ends of the SELECT
 * and of the statement. cur_recover ends a declaration broken by a syntax
 * error. */
void cur_declare_start(const char *name);
void cur_declare_dynamic(const char *statement);
void cur_select_start(const char *repeat_word, const char *word);
void cur_for_update(const char *for_word, const char *mode, const char *update_word);
void cur_update_column(const char *table, const char *column);
void cur_update_all();
void cur_select_end();
void cur_declare_end();
void cur_recover();
int32_t cur_declaring();

/* What the shared SELECT rules tell the declaration being read: FROM,
 * WHERE (which ends the recording of tables), a WHERE of one host
 * variable, a table, a result column, clause flags, DISTINCT in a select
 * list or an EXISTS subquery, and aggregates. */
void cur_from();
void cur_where();
void cur_where_host();
void cur_table(const char *table);
void cur_column(const char *form, const char *name);
void cur_wild_column(const char *qualifier);
void cur_clause(uint32_t flags);
void cur_branch_distinct();
void cur_exists();
void cur_subquery_distinct();
void cur_subquery_end();
void cur_aggregate();

/* OPEN name [FOR READONLY] [USING values | USING DESCRIPTOR d]. */
void cur_open(const char *word, const char *name);
void cur_open_for(const char *word);
void cur_open_using();
void cur_open_value();
void cur_open_descriptor(const char *descriptor);
void cur_open_end();

/* FETCH name INTO targets | USING DESCRIPTOR d; without either
 * E_EQ0070_WORD_MISSING. */
void cur_fetch(const char *word, const char *name);
void cur_fetch_target();
void cur_fetch_descriptor(const char *descriptor);
void cur_fetch_without_targets();
void cur_fetch_end();

/* CLOSE name. */
void cur_close(const char *word, const char *name);

#endif
