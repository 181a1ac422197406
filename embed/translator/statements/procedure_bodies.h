/* Database procedures in the query text: CREATE PROCEDURE copies its body
 * raw into the text up to the END that closes its first BEGIN; CREATE and
 * DROP PROCEDURE tell the run time the procedure's name first. */
#ifndef EMBED_TRANSLATOR_PROCEDURE_BODIES_H
#define EMBED_TRANSLATOR_PROCEDURE_BODIES_H

/* After CREATE PROCEDURE's name: ZRLQpriProcInit(0, name), the name in the
 * text, then the body copied raw. Runs with no lookahead held. */
void proc_create(const char *name);

/* After DROP PROCEDURE's first name: ZRLQpriProcInit(1, name). */
void proc_drop(const char *name);

/* Copies raw tokens into the query text until the close word that ends
 * the first open word's nesting (case-blind): strings keep their quotes,
 * a tab becomes blanks up to the next multiple of eight columns, a line
 * break is sent as a line break and a form feed as two. The input ending
 * first is error E_EQ0231_PROCEDURE_EOF with the line. */
void raw_copy(const char *open_word, const char *close_word);

#endif
