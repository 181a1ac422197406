/* The workstation protocol (libformsrt): a graphical workstation program
 * that shows the forms, menus, messages and prompts in place of the
 * terminal, driven over a line protocol when the terminal description has
 * "qw". This build has no workstation program: workstation mode is always
 * off, and every routine here does nothing and succeeds. */
#ifndef FE_WORKSTATION_H
#define FE_WORKSTATION_H

#include <stdint.h>

#include "fe_forms.h"
#include "fe_keys.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* 1 while workstation mode is on; here always 0. */
int32_t ZRQWiqIsQws(void);

/* One user input from the workstation into *key: 0, or 1 when none came.
 * Here *key becomes an empty key stroke (code and character 0) and the
 * result is 0. */
int32_t ZRQWduiDoUsrInput(KEYSTROKE *key);

/* Ends the connection, the text flashed on the workstation first; the
 * result of the last send, here 0. */
int32_t ZRQWcClose(const char *text);

/* Starts the workstation protocol when the terminal has qw: 0 when there
 * is nothing to do, 1 when the hand-shake failed (here: always, for a
 * terminal with qw, since there is no workstation program; standard error
 * says why). Suspend and
 * resume around a program run from the forms. */
int32_t ZRQWiInit(int32_t qw);
int32_t ZRQWsqwSuspendQW(void);
/* Hands the workstation the key maps' tables and their sizes once they
 * are loaded: 0, or 1 when their copies cannot be kept. */
int32_t ZRQWkmiKeyMapInit(KEYMAPENT *keys, int32_t key_count, KEYMAPENT *frs_keys, int32_t frs_count,
                          int16_t *operations, int32_t operation_count, unsigned char *flags);
int32_t ZRQWrqwResumeQW(void);

/* Forms on the workstation: a form newly shown, the shown or hidden state
 * of its fields after a change, a field's or cell's display attributes, a
 * form taken off, the screen shown again, a table field shown or hidden.
 * 0, or 1 when the workstation failed. */
int32_t ZRQWbfBldForm(FRAME *form);
int32_t ZRQWshfShowHideFlds(FRAME *form);
int32_t ZRQWsaSetAttr(FRAME *form, int32_t fieldno, int32_t list, int32_t column, int32_t row,
                      int32_t attributes);
int32_t ZRQWdfDelForm(FRAME *form);
int32_t ZRQWrRefresh(void);
int32_t ZRQWtvTblVis(FRAME *form, int32_t fieldno, int32_t list, int32_t visible);

/* The key maps' tables on the workstation, by letter: FK_TABLE_KEYS
 * (keymap), FK_TABLE_FRSKEYS (frsoper), FK_TABLE_OPERATIONS (froperation
 * and fropflg). ZRQWsmeSetMapEntry sends an entry that changed (the
 * result of the send, 0 when nothing was sent); ZRQWrmeRstMapEntry
 * defers one, to be sent before the next; ZRQWcmtClearMapTbl clears the
 * frs-key table. Here nothing is sent and each gives 0. */
#define FK_TABLE_KEYS       'k'
#define FK_TABLE_FRSKEYS    's'
#define FK_TABLE_OPERATIONS 'o'
int32_t ZRQWsmeSetMapEntry(char letter, int32_t index);
int32_t ZRQWrmeRstMapEntry(char letter, int32_t index);
int32_t ZRQWcmtClearMapTbl(char letter);

/* Gives a key-map file name of the form "qws00..." the workstation's
 * terminal number in place of "00". Always 0; here the name stays. */
int32_t ZRQWkfnKeyFileName(char *name);

/* Flashes a text on the workstation; the function-key mode. Here 0. */
int32_t ZRQWfmFlashMsg(const char *text, int32_t flag);
int32_t ZRQWfkmFKMode(int32_t mode);

/* Editing in fields: the workstation's bell, a field shown from its start
 * after a failed check, a field's value shown again, the saved query
 * texts dropped. 0, or 1 when the workstation failed. */
int32_t ZRQWsbSoundBell(void);
int32_t ZRQWrfRstFld(FRAME *form);
int32_t ZRQWufUpdFld(FRAME *form, int32_t fieldno, int32_t list, int32_t column, int32_t row);
int32_t ZRQWfrvFreeRngVals(void);

/* Workstation mode on or off around local output; here nothing. */
int32_t ZRQWeqEnableQws(int32_t on);
/* The current cell's text into the cell's display buffer: 0, or nonzero
 * when the workstation failed. */
int32_t ZRQWgvGetVal(FRAME *form, TABLEFLD *table);
/* A batch of table-cell questions opened and closed (nesting counted). */
int32_t ZRQWbqtBegQueryTbl(void);
int32_t ZRQWeqtEndQueryTbl(void);
/* Applies the move the user made on the workstation to *current: the
 * row-leaving and validation routines decide whether it may be left. 0,
 * or 1 when the move was refused; here nothing moves. */
int32_t ZRQWdsmDoSkipMove(FRAME *form, int32_t *current, int32_t display_kind,
                          int32_t (*leave_row)(TABLEFLD *table, int32_t row, int32_t range_check),
                          int32_t (*validate)(FRAME *form, int32_t fieldno, int32_t table,
                                              int32_t column, int32_t row, int32_t *changed));

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
