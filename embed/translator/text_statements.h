/* The text statements of definition and administration (groups, grants,
 * SET, views, indexes, database events) and the statements refused but
 * still written (HELP, PRINT): their starts with the standards flags, the
 * clause flags of GRANT and SET, and host values inside their text. The
 * grammar's actions call these routines. */
#ifndef EMBED_TRANSLATOR_TEXT_STATEMENTS_H
#define EMBED_TRANSLATOR_TEXT_STATEMENTS_H

#include <cstdint>

/* Starts a text statement named `first` (and `second`, null for none) and
 * raises 0x8C0504 with `open`, 0x8C0505 with `entry`, both naming `flag`. */
void txt_start(const char *first, const char *second, int32_t open, int32_t entry, const char *flag);

/* HELP or PRINT: error 0x8C0076 with `word`; the statement is still
 * started as a text statement. */
void txt_refused(const char *word);

/* The host variable in gr as a value of the text (ZRputdomio). An
 * integer, character or unresolved one is accepted, unless `character` is
 * set, when only character or unresolved ones are; another is 0x8C0060,
 * or `repeated_error` (0x8C0064 in SET options) when given. */
void txt_host_value(int32_t character, int32_t other_error);

/* GRANT ALL, with the word after it (null for none): PRIVILEGES is
 * required by entry SQL92 and checked by spelling. */
void grant_all(const char *word);

/* A privilege outside entry SQL92: 0x8C0506 with `clause` and "GRANT",
 * raised only inside GRANT (REVOKE shares the privileges). */
void grant_clause(const char *clause);

/* The ON forms of GRANT: a list of `tables` names, ON DATABASE (its
 * keyword as written) and ON CURRENT with the word after it. */
void grant_on_tables(int32_t tables);
void grant_on_database(const char *keyword);
void grant_on_current(const char *word);

/* The grantee forms of GRANT: USER (as written), GROUP, and a list of
 * `names` names. */
void grant_to_user(const char *keyword);
void grant_to_group();
void grant_to_names(int32_t names);

/* CREATE SECURITY_ALARM: its ON forms (a table, or CURRENT with the word
 * after it), and an IF word: "failure" as such, any other word must be
 * "success", which is written either way. */
void alarm_on_tables();
void alarm_on_current(const char *word);
void alarm_result(const char *word);

/* SET's first word, written and flagged under -wopen unless it is
 * "autocommit"; SET GROUP and SET SESSION flag their own forms. */
void set_first_word(const char *word);
void set_group();
void set_session();

#endif
