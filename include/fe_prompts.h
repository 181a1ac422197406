/* The small questions the front-end tools ask the user (libformsrt). */
#ifndef FE_PROMPTS_H
#define FE_PROMPTS_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Messages of the prompts (facility 0x88), severity 0; the arguments
 * follow each number. */
#define E_FE0008_LEAVE_CHANGED    0x880008   /* (none): leave the changed form? */
#define E_FE0029_DESTROY_QUESTION 0x880029   /* object word, quoted name */
#define E_FE002A_DESTROY_YES      0x88002A   /* verb */
#define E_FE002B_DESTROY_NO       0x88002B   /* verb */
#define E_FE002C_END_QUESTION     0x88002C   /* object word, quoted name */
#define E_FE002D_END_YES          0x88002D   /* verb */
#define E_FE002E_END_NO           0x88002E   /* verb */
#define E_FE002F_UNKNOWN_KIND     0x88002F   /* kind: no such confirmation */
#define E_FE0030_PROMPT_NO_MEMORY 0x880030   /* (none): the box prompt's form */
#define E_FE0031_PROMPT_BUILDER   0x880031   /* builder: it failed on the box prompt's form */
#define E_FE0037_DELETE_QUESTION  0x880037   /* object word, quoted name */
#define E_FE0038_DELETE_YES       0x880038   /* verb */
#define E_FE0039_DELETE_NO        0x880039   /* verb */
#define E_FE003A_REMOVE_QUESTION  0x88003A   /* object word, quoted name */
#define E_FE003B_REMOVE_YES       0x88003B   /* verb */
#define E_FE003C_REMOVE_NO        0x88003C   /* verb */

/* Asks a question (`text` formatted with its `count` arguments, at most
 * ten pointers): on the prompt line when it fits one line and is echoed,
 * else in a pop-up laid out from the text. An empty answer is asked again
 * (E_UG0008 shown) until `tries` counts down to 0 on it: 1 accepts one, 0
 * insists. At most `length` characters of the answer, trailing white
 * space cut, go into `answer` (length + 1 bytes), always terminated. */
void ZRUFprompt(const char *text, int32_t tries, int32_t noecho, char *answer, int32_t length, int32_t count, ...);

/* Asks a yes/no question (through the workstation when one is active): `text` formatted with its `count` arguments
 * (pointers, as messages take them). Not 0 for yes, 0 for no. */
int32_t ZRUFver(const char *text, int32_t count, ...);

/* ZRUFprompt with an answer of up to 200 characters (`answer` holds 201
 * bytes): `required` insists on one, else an empty answer is taken. */
void ZRUFask(const char *text, int32_t required, char *answer, int32_t count, ...);

/* Kinds of ZRUFccConfirmChoice. */
#define UF_CONFIRM_DELETE  1
#define UF_CONFIRM_END     2
#define UF_CONFIRM_QUIT    3
#define UF_CONFIRM_DESTROY 4
#define UF_CONFIRM_REMOVE  5
#define UF_CONFIRM_CALLER  99   /* the question, choice texts, verb and order are the caller's */

/* Offers a confirmation as a list of two choices, each a word and an
 * explanation made with the verb: 1 for yes, 2 for no, 3 when the kind is
 * unknown (E_FE002F shown) or, with yes first, nothing was chosen (no
 * first: nothing chosen is no). For a kind of the table the object name
 * (when not empty) is shown quoted, the verb is the kind's own word or the
 * object word, and the help file is the caller's or the kind's; kind 99
 * takes question, yestext, notext (message texts with one marker for the
 * verb), verb and yesfirst from the caller. */
int32_t ZRUFccConfirmChoice(int32_t kind, const char *objectname, const char *objectword, const char *title,
                            const char *helpfile, const char *question, const char *yestext,
                            const char *notext, const char *verb, int32_t yesfirst);

/* An answer check of a box prompt: the answer and its length; not 0
 * accepts it. */
typedef int32_t (*UF_ANSWER_CHECK)(char *answer, int32_t length);

/* What a box prompt asks, in the caller's hands. */
typedef struct UF_BOX_PROMPT {
    const char     *prompt;        /* lines separated by newline characters */
    const char     *title;         /* of the answer field */
    int32_t         column;        /* where the pop-up starts */
    int32_t         row;
    char           *answer;        /* length + 1 bytes */
    int32_t         length;
    int32_t         width_limit;   /* 0 or less: none; else the answer scrolls in this width */
    const char     *initial;       /* null: empty */
    const char     *help_subject;  /* null: no help item */
    const char     *help_file;
    UF_ANSWER_CHECK second_accept; /* null: no second accept item */
    UF_ANSWER_CHECK check;         /* null: every answer is taken */
} UF_BOX_PROMPT;

/* Runs a box prompt: a pop-up form of its own with the prompt's lines and
 * the answer field; Return or the accept item take the answer when the
 * check accepts it. 1 when an answer was taken into the record's buffer,
 * 0 when cancelled or when the form could not be built (E_FE0030,
 * E_FE0031 shown). */
int32_t ZRUFbpBoxPrompt(UF_BOX_PROMPT *record);

/* Whether the current form may be left: 1 when it is unchanged or the
 * user says yes to leaving it, 0 otherwise. */
int32_t ZRUFcheckEnd(void);

/* Adds the compiled forms of a null-terminated list of names from the
 * form index file: 0, or 1 when the file cannot be opened or a form
 * cannot be added (E_FE0051 shown for it; the forms after it are not
 * added). */
int32_t ZRUFaddForms(const char *const *names);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
