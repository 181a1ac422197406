/* COPY TABLE: the statement that moves a table between the server and a
 * file or a routine of the program (the copy handler). Its text goes to
 * the server like any text statement; a copy to or from PROGRAM also sets
 * the handler that the run time calls for each row. The grammar's actions
 * and the statement end call these routines. */
#ifndef EMBED_TRANSLATOR_COPY_STATEMENTS_H
#define EMBED_TRANSLATOR_COPY_STATEMENTS_H

#include <cstdint>

/* The name after INTO or FROM: "program" (case-blind) makes a copy to or
 * from the program; any other name is error E_EQ006A_WORD_EXPECTED and is
 * written as a file name string. */
void copy_target(const char *word);

/* The name of a WITH option: in a copy to or from the program, the option
 * "copyhandler" (case-blind) marks its value as the copy handler. */
void copy_with_name(const char *name);

/* The value of a WITH option (an integer constant with `host_type` T_INT,
 * a name with T_NONE): recorded as the copy handler when its option is
 * marked. */
void copy_with_value(const char *text, int32_t host_type);

/* The end of a WITH option: the mark is cleared. */
void copy_with_end();

/* The statement end of a copy to or from the program, before its sync-up:
 * the pending text is sent and the recorded handler set; without one,
 * error E_EQ0091_NO_COPY_HANDLER and the handler is set to none. */
void copy_handler_end();

#endif
