/* Include files: an INCLUDE statement's file name is resolved (environment
 * variables, default extension, the including file's directory or the -h
 * directories), the file is read in place of the current input with the
 * parent's state saved on a stack, and its translation goes to an output
 * of its own, written once per run, that the parent's output includes. */
#ifndef EMBED_TRANSLATOR_INCLUDE_FILES_H
#define EMBED_TRANSLATOR_INCLUDE_FILES_H

#include <cstdint>
#include <cstdio>

#include <portlayer/lo.h>

/* Request flags. */
constexpr uint32_t INC_NOWRITE = 0x2;  /* nothing is written for the include */
constexpr uint32_t INC_ANGLE = 0x4;    /* the output is named in angle brackets (-c) */
constexpr uint32_t INC_REMOTE = 0x8;   /* the output lies in the include file's directory */

/* The include file asked for; one record, reused. The names live in the
 * include name table. */
struct INC_REQUEST {
    char *f_pathfile;     /* the path of the file to read */
    char *f_file;         /* its file name without extension */
    char *f_more;         /* text after the include line's name; empty for ESQL */
    char *f_outname;      /* the path of its translated output */
    char *f_username;     /* the angle-bracket output name under -c */
    char *f_remotename;   /* the output's path in the include file's directory */
    char *f_ext;          /* its extension */
    uint32_t f_flags;
};

/* One entry of the include stack, newest first: the parent's state and
 * the include's output while it is written. */
struct INC_FILE {
    int32_t inc_line;          /* the parent's line */
    uint32_t inc_flags;        /* the include's request flags */
    FILE *inc_infile;          /* the parent's input */
    FILE *inc_outfile;         /* the parent's output */
    char *inc_pathfile;        /* f_pathfile of the include */
    const char *inc_filename;  /* the parent's filename and ext */
    const char *inc_ext;
    char *inc_more;
    const char *inc_outname;   /* the parent's outname */
    INC_FILE *inc_next;
    char *inc_names;           /* where the include's names start in the name table */
    LOCATION inc_target;       /* the include's output, and the new file that */
    LOCATION inc_temporary;    /* replaces it once the include is read */
};

/* A new line must be read before the next token: set when the include
 * stack changes the input, and by the scanner at the end of a line. */
extern int32_t lex_need_input;

/* Whether the include stack changed the input (a push or a pop) since the
 * last question: the scanner then starts on the new input afresh. */
bool inc_new_input();

/* Called, when set, with (1, 0) after a push that writes output and with
 * (0, the do-not-write flag) before a pop; nothing sets it. */
extern void (*inc_pass2)(int32_t start, int32_t nowrite);

/* Resolves an include request (`angle`: the name was written between
 * angle brackets): 1 when the file can be pushed, 3 when not (reported). */
int32_t inc_include(const char *name, int32_t angle);

/* Opens the requested file and makes it the current input; an error is
 * reported and the request dropped when it cannot be. */
void inc_push_file();

/* Closes the current include file, completing its output, and restores
 * its parent, whose output gets a newline (then, under -#, a line
 * directive for its next line). */
void inc_pop_file();

/* The same for the exception handler: its output is removed, and
 * inc_pass2 is not called. */
void inc_pop_quiet();

/* Pops every include file still open. */
void inc_pop_all();

/* 0 when no include file is open, 1 when one is. */
int32_t inc_active();

/* Adds a -h directory (at most 7). */
void inc_add_inc_dir(const char *directory);

/* Records the main input, whose directory (when it names one) is the base
 * of relative include names; null: none. */
void inc_basedir(const LOCATION *input);

/* The $_inc dump. */
void inc_dump();

#endif
