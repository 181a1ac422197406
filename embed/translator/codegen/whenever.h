/* WHENEVER and the SQL communications area: the five current WHENEVER
 * settings, which follow the source text, the condition tests written at
 * the end of every database statement, and the code of INCLUDE SQLCA and
 * INCLUDE SQLDA. */
#ifndef EMBED_TRANSLATOR_WHENEVER_H
#define EMBED_TRANSLATOR_WHENEVER_H

#include <cstdint>

/* Conditions; ESQ_NO_CONDITION is an unrecognised one, ESQ_RESET_ALL the
 * per-file reset of esqlca_set. */
constexpr int32_t ESQ_NOT_FOUND = 0;
constexpr int32_t ESQ_SQLERROR = 1;
constexpr int32_t ESQ_SQLWARNING = 2;
constexpr int32_t ESQ_SQLMESSAGE = 3;
constexpr int32_t ESQ_DBEVENT = 4;
constexpr int32_t ESQ_NO_CONDITION = 5;
constexpr int32_t ESQ_RESET_ALL = 6;
constexpr int32_t ESQ_CONDITIONS = 5;

/* Actions. */
constexpr int32_t ESQ_CONTINUE = 0;
constexpr int32_t ESQ_STOP = 1;
constexpr int32_t ESQ_GOTO = 2;
constexpr int32_t ESQ_CALL = 3;

/* The kinds of esq_sqlca. */
constexpr int32_t ESQ_INCLUDE_SQLCA = 1;
constexpr int32_t ESQ_TESTS = 4;          /* after a complete statement */
constexpr int32_t ESQ_TESTS_STATUS = 16;  /* in EXECUTE PROCEDURE's status loop: no NOT FOUND */
constexpr int32_t ESQ_TESTS_EVENT = 32;   /* after GET DBEVENT: no DBEVENT */
constexpr int32_t ESQ_INCLUDE_SQLDA = 8;

/* One setting: the action and the label or routine name (owned; null
 * when never given). */
struct ESQLCA_ENTRY {
    int32_t action;
    char *name;
};

extern ESQLCA_ENTRY esqlca_store[ESQ_CONDITIONS];

/* Stores the action and a copy of `name` (null stores null) for a
 * condition 0 to 4; ESQ_RESET_ALL sets every action to CONTINUE and keeps
 * the names; any other condition does nothing. */
void esqlca_set(int32_t condition, int32_t action = ESQ_CONTINUE, const char *name = nullptr);

/* The condition of a WHENEVER: `word` alone ("sqlerror", "sqlwarning",
 * "sqlmessage", "dbevent", case-blind), or `not_word` and `word` for NOT
 * FOUND. Anything else is error E_EQ0130_BAD_CONDITION and
 * ESQ_NO_CONDITION. Under -wsql=entry_sql92 SQLWARNING, SQLMESSAGE and
 * DBEVENT are flagged. */
int32_t esqlca_condition(const char *not_word, const char *word);

/* Stores a WHENEVER's action for `condition`: STOP for NOT FOUND is error
 * E_EQ0131_NOT_FOUND_STOP and stores CONTINUE; CALL and STOP are flagged
 * under -wsql=entry_sql92. An action other than CONTINUE in a file whose
 * include word lacks the SQLCA is error E_EQ0128_NO_SQLCA, once per file
 * (the include word's SQLCA bit is set then). */
void esqlca_action(int32_t condition, int32_t action, const char *name);

/* Writes the SQLCA code of `kind`: the INCLUDE SQLCA or INCLUDE SQLDA
 * lines, or the condition tests (written only once the run has included
 * the SQLCA); any other kind writes nothing. */
void esq_sqlca(int32_t kind);

/* The $_sqlca dump on the dump stream; returns 0. */
int32_t esqlca_dump();

#endif
