/* Dynamic SQL, database procedure calls and the direct-connection
 * statements: PREPARE, DESCRIBE, EXECUTE in its forms, EXECUTE IMMEDIATE
 * with or without result rows, EXECUTE PROCEDURE with its status loop, and
 * DIRECT CONNECT, DIRECT DISCONNECT and DIRECT EXECUTE IMMEDIATE. The
 * grammar's actions call these routines; they write the run-time calls
 * that pass statement names, query strings, descriptors and host values. */
#ifndef EMBED_TRANSLATOR_DYNAMIC_STATEMENTS_H
#define EMBED_TRANSLATOR_DYNAMIC_STATEMENTS_H

#include <cstdint>

/* ---- Names, queries and descriptors ---- */

/* A statement name or query, pushed as the next call argument: a name as
 * a string constant or a string constant as the text it stands for (a
 * host variable is pushed by val_host). */
void dyn_name(const char *name);
void dyn_query_string(const char *text);

/* The USING NAMES word after a descriptor: 1 for "names", 2 for
 * "adftypes", any other word E_EQ0069_SOFT_KEYWORD and 1. */
int32_t dyn_using_names(const char *word);

/* ---- PREPARE and DESCRIBE ---- */

/* The statement's start (its own calls, ZRsqInit, the language code);
 * `flag` is its name under the entry-SQL92 flagger. */
void dyn_prepare_or_describe_start(const char *word, const char *flag);

/* The descriptor of PREPARE's INTO clause (null for none) with its USING
 * NAMES code. */
void dyn_descriptor(const char *descriptor, int32_t using_names);

/* The last call: ZRsqPrepare or ZRsqDescribe. */
void dyn_prepare_end();
void dyn_describe_end();

/* ---- EXECUTE ---- */

/* EXECUTE name: the start; then ZRsqExStmt with no values, with values
 * (the host values follow), or with a descriptor (ZRsqDaIn). The statement
 * ends through the EXECUTE end. */
void dyn_execute_start(const char *word);
void dyn_execute_plain();
void dyn_execute_values();
void dyn_execute_descriptor(const char *descriptor);

/* EXECUTE IMMEDIATE: the start, then ZRsqExImmed alone, or, for a query
 * with result rows, ZRsqMods(3) and the captured ZRsqExImmed of a dynamic
 * SELECT whose rows go to INTO targets or to `descriptor`. The rows are
 * read by the SELECT's singleton or loop code. */
void dyn_immediate_start(const char *first, const char *second);
void dyn_immediate();
void dyn_immediate_select();
void dyn_immediate_descriptor(const char *descriptor);

/* ---- EXECUTE PROCEDURE ---- */

/* The start with ZRLQpriProcInit(2, name); no sync-up and no WHENEVER
 * tests at the statement end, they run inside the status loop. */
void exproc_start(const char *execute_word, const char *procedure_word, const char *name);

/* A parameter's name, pushed first; its value: the host variable in gr
 * with its indicator (`byref` 1 for BYREF, which also reads the variable
 * back after the call), a constant of host type `type` (T_INT, T_FLOAT or
 * T_CHAR) written as `text`, or NULL. */
void exproc_parameter(const char *name);
void exproc_host_value(int32_t byref);
void exproc_constant(int32_t type, const char *text);
void exproc_null();

/* The end of a parenthesised list: ZRsqMods(1) when it had BYREF. */
void exproc_list_end();

/* ( name = SESSION.table ): the global temporary table by name. */
void exproc_table(const char *table);

/* USING [DESCRIPTOR] descriptor: ZRsqDaIn. */
void exproc_descriptor(const char *descriptor);

/* INTO :variable, the procedure's return value (an integer, else
 * E_EQ0061_NOT_INTEGER_VARIABLE, passed all the same). */
void exproc_into();

/* The status loop with its WHENEVER tests, the BYREF values read back,
 * the return value. */
void exproc_end();

/* ---- DIRECT statements ---- */

/* The text of DIRECT EXECUTE IMMEDIATE given by the host variable in gr:
 * a character one as a value, an unresolved name as a string, another
 * type E_EQ0067_NOT_CHARACTER and a value. */
void dyn_direct_host();

#endif
