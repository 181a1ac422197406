/* The text statements of definition and administration (users, roles,
 * profiles, groups, grants and revokes, SET, tables, views, indexes,
 * rules, permits, schemas, database events) and the statements refused
 * but still written (HELP, PRINT): their starts with the standards flags,
 * their soft keywords, the clause flags of GRANT, SET and REGISTER, and
 * host values inside their text. The grammar's actions call these
 * routines. */
#ifndef EMBED_TRANSLATOR_TEXT_STATEMENTS_H
#define EMBED_TRANSLATOR_TEXT_STATEMENTS_H

#include <cstdint>

/* Starts a text statement named `first` (and `second`, null for none) and
 * raises E_EQ0504_NOT_OPEN with `open`, E_EQ0505_NOT_ENTRY with `entry`,
 * both naming `flag`, which names the statement in its soft-keyword errors.
 * Inside CREATE SCHEMA an element starts nothing: its words join the
 * schema's text. */
void txt_start(const char *first, const char *second, int32_t open, int32_t entry, const char *flag);

/* CREATE SCHEMA: the statement start, after which CREATE TABLE, CREATE
 * VIEW and GRANT are elements of the schema. */
void txt_schema_start(const char *first, const char *second);

/* A soft keyword of the current text statement: `word` must be
 * `expected`, else E_EQ0069_SOFT_KEYWORD; `expected` is written either
 * way. */
void txt_soft_word(const char *word, const char *expected);

/* HELP or PRINT: error E_EQ0076_NOT_SUPPORTED with `word`; the statement is
 * still started as a text statement. */
void txt_refused(const char *word);

/* The host variable in gr as a value of the text (ZRputdomio). An
 * integer, character or unresolved one is accepted, unless `character` is
 * set, when only character or unresolved ones are; another is
 * E_EQ0060_BAD_VARIABLE_TYPE, or `repeated_error` (E_EQ0064_NOT_TEXT in SET
 * options) when given. */
void txt_host_value(int32_t character, int32_t other_error);

/* GRANT ALL, with the word after it (null for none): PRIVILEGES is
 * required by entry SQL92 and checked by spelling. */
void grant_all(const char *word);

/* A privilege outside entry SQL92: E_EQ0506_CLAUSE_NOT_ENTRY with `clause`
 * and "GRANT", raised only inside GRANT (REVOKE shares the privileges). */
void grant_clause(const char *clause);

/* REVOKE: its start, which marks the shared privileges and grantees as
 * REVOKE's, and ALL with the word after it (null for none). */
void revoke_start(const char *word);
void revoke_all(const char *word);

/* The ON forms of GRANT: a list of `tables` names, ON DATABASE (its
 * keyword as written) and ON CURRENT with the word after it. */
void grant_on_tables(int32_t tables);
void grant_on_database(const char *keyword);
void grant_on_current(const char *word);

/* The grantee forms of GRANT: USER (as written), GROUP, and a list of
 * `names` names; REVOKE's grantees raise none of these flags. */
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

/* CREATE RULE's REFERENCING correlation: "new" as such, any other word
 * must be "old", which is written either way. */
void rule_old_new(const char *word);

/* REGISTER's column list with the ORed masks of its column definitions:
 * one E_EQ0504_NOT_OPEN under -wopen, chosen by the first bit that is
 * set. */
void register_columns_end(int32_t mask);

#endif
