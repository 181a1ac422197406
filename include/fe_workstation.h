/* The workstation protocol (libformsrt): when the terminal description has
 * "qw", a graphical workstation program shows the forms, menus, messages
 * and prompts in place of the terminal, driven over the terminal line.
 *
 * On the line each message travels in a frame:
 *   STX (0x02), payload, sequence letter, checksum, SOH (0x01), CR (0x0D)
 * The payload is one message (an outgoing batch: several, joined by 0x02);
 * a message is a 4-character identifier (a letter and three digits, "X101")
 * and its fields, "%d", "%x" or text, ";" between groups and "," inside
 * one. The sequence letter runs A to Z and round again, separately for
 * each direction; "?" in its place resynchronises both to A. The checksum
 * character is the 8-bit sum of the payload and the letter, shifted right
 * by 2, plus 0x20.
 *
 * Without a workstation (no "qw", or before the hand-shake) every routine
 * of the connection and of the forms does nothing and succeeds.
 * Results: 0 for success and 1 for failure unless a routine says
 * otherwise. */
#ifndef FE_WORKSTATION_H
#define FE_WORKSTATION_H

#include <stdint.h>
#include <stdio.h>

#include "fe_forms.h"
#include "fe_keys.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct FRS_EVCB;    /* "forms_control.h" */
struct MENUHDR;

/* ---- Frames and messages ---- */

#define QW_STX             0x02
#define QW_SOH             0x01
#define QW_CR              0x0D
#define QW_RESYNC_LETTER   '?'
#define QW_MOST_PAYLOAD    250    /* bytes of an outgoing payload */
#define QW_MOST_FRAME_IN   252    /* bytes between STX and SOH of an incoming frame */
#define QW_LONG_CHUNK      246    /* bytes of a long message in each X051 frame */
#define QW_MSG_SIZE        4096   /* a message is at most QW_MSG_SIZE - 1 bytes */
#define QW_ID_SIZE         4

/* ZRQWpxcPutXCmd's flags. */
#define QW_SEND_NOW        0x1    /* send now, with everything queued */
#define QW_SEND_RESYNC     0x2    /* the frame goes with "?" */

/* A received message: its text (identifier included, no frame bytes), its
 * length and the read position of the field readers. */
typedef struct QWMSG {
    int32_t position;
    int32_t length;
    char text[QW_MSG_SIZE];
} QWMSG;

/* Queues or sends one message, the identifier followed by the fields
 * (null: none): 0, or 1 when the message is QW_MSG_SIZE bytes or more
 * (nothing is sent). Without QW_SEND_NOW a small message waits in the
 * batch; a batch goes out when it would have fewer than 10 bytes free, when
 * the next message does not fit, or with a message sent now. */
int32_t ZRQWpxcPutXCmd(const char *identifier, const char *fields, int32_t flags);

/* Sends one message at once, never in a batch (a waiting batch goes
 * first): 0, or 1 as above. */
int32_t ZRQWpcPutCmd(const char *identifier, const char *fields);

/* Sends the batch waiting, then reads the next message from the line,
 * long messages (X350 with X351 pieces) put together: the message, positioned after its identifier,
 * with its letter and number in *letter and *number; null (letter -1) when
 * the line ends or fails or a frame is refused, which the error logs tell.
 * The record is the reader's own and valid until the next read. */
QWMSG *ZRQWgeGetEvent(int32_t *letter, int32_t *number);

/* Reads messages until one with this identifier arrives; any other is
 * noted in the message log and dropped. Null as above. */
QWMSG *ZRQWgseGetSpecificEvent(int32_t letter, int32_t number);

/* The identifier of a message: its letter and number, 0; 1 when the
 * message does not start with a letter and three digits. */
int32_t ZRQWmgiMsgGetId(QWMSG *message, int32_t *letter, int32_t *number);

/* The field at the read position up to the separator (0: to the end), the
 * read position moved past it. ZRQWmgdMsgGetDec converts a decimal
 * field; ZRQWmgsMsgGetStr copies a text field into text (size bytes, NUL
 * ended). 1 when the separator is missing, the field does not convert or
 * does not fit, or the message is used up (a text to the end may be
 * empty). */
int32_t ZRQWmgdMsgGetDec(QWMSG *message, int32_t *number, char separator);
int32_t ZRQWmgsMsgGetStr(QWMSG *message, char *text, int32_t size, char separator);

/* ---- The logs ----
 * The error log (QW_ERR_FILE, appended to) and the message log
 * (QW_LOG_FILE, rewritten), private files, open while the connection is.
 * A record is written when the log's mask has its kind. */
#define QW_ERR_GENERAL      0x1    /* "GErr: %s" */
#define QW_ERR_SYSTEM       0x2    /* "SErr: %s" */
#define QW_ERR_ALIAS        0x4    /* "AlEr: Alias error in %s" */
#define QW_ERR_LOG_FILE     0x8    /* "LogF: Can't open log %s" */
#define QW_ERR_SYNTAX       0x10   /* "OSyn: %s" */
#define QW_ERR_BAD_CALL     0x20   /* "BMCl: %s" */
#define QW_ERR_IDENTIFIER   0x40   /* "MsgI: Bad message identifier in %s" */
#define QW_LOG_GENERAL      0x1        /* "GLog: %s" */
#define QW_LOG_UNEXPECTED   0x2        /* "EMsg: Unexpected message in %s" */
#define QW_LOG_DROPPED      0x4        /* "DMsg: %s" */
#define QW_LOG_READ         0x100000   /* "READ:" and each byte in hexadecimal */
#define QW_LOG_RECEIVED     0x200000   /* "RCVD: %s", every payload received */
#define QW_LOG_SENT         0x400000   /* "SENT: %s", every payload sent, letter and checksum */
#define QW_ERR_MASK_START   0x7B
#define QW_LOG_MASK_START   0x60003B

/* Opens the log that the environment variable names, with an fopen mode
 * ("a" or "w"), as a private file: 0 with *stream null when the variable
 * is unset or empty; 1 when it cannot be opened, with a record of `kind`
 * (nonzero) naming the file. */
int32_t ZRQWofOpenFile(const char *variable, const char *mode, FILE **stream, int32_t kind);

/* An error record, to the error log and to the message log (each by its
 * own mask); a message-log record. Each is flushed. */
void ZRQWpelPrintErrLog(int32_t kind, const char *text);
void ZRQWplPrintLog(int32_t kind, const char *text);

/* ---- The connection ---- */

/* 1 while workstation mode is on (after the hand-shake, not suspended). */
extern int32_t ZRQWqws;
int32_t ZRQWiqIsQws(void);

/* Starts the connection when `qw` (the terminal's capability) is set and
 * workstation mode is not forbidden: the logs, the line in workstation
 * mode (TErestore(3)), the hand-shake and the version check. 0 when there
 * is nothing to do or workstation mode is on; 1 when the hand-shake
 * failed (the terminal is back in forms modes, the logs closed). */
int32_t ZRQWiInit(int32_t qw);

/* Ends the connection, the text flashed first: the result of sending X011
 * (0 without a connection). */
int32_t ZRQWcClose(const char *text);

/* Forbids workstation mode before the start: 1 when the hand-shake was
 * done already, else 0. */
int32_t ZRQWoqwOverrideQW(void);

/* Around a program run from the forms: the workstation told, the line back
 * in normal modes and workstation mode off; and back on. 1 on failure
 * (resuming: also when workstation mode is on). */
int32_t ZRQWsqwSuspendQW(void);
int32_t ZRQWrqwResumeQW(void);

/* Switches workstation mode on or off after a hand-shake, unless the
 * connection is suspended. Returns 0. */
int32_t ZRQWeqEnableQws(int32_t on);

/* In workstation mode a key-map file name starting "qws00" (case-blind)
 * gets the workstation's terminal number in place of "00". Always 0. */
int32_t ZRQWkfnKeyFileName(char *name);

/* ---- Key maps on the workstation ----
 * Its tables, by letter: FK_TABLE_KEYS (keymap), FK_TABLE_FRSKEYS
 * (frsoper), FK_TABLE_OPERATIONS (froperation and fropflg). */
#define FK_TABLE_KEYS       'k'
#define FK_TABLE_FRSKEYS    's'
#define FK_TABLE_OPERATIONS 'o'

/* Sends the three tables (every bound entry) and keeps a copy of what was
 * sent: 1 when the copies cannot be made. */
int32_t ZRQWkmiKeyMapInit(KEYMAPENT *keys, int32_t key_count, KEYMAPENT *frs_keys,
                          int32_t frs_count, int16_t *operations, int32_t operation_count,
                          unsigned char *operation_flags);

/* Sends one entry when it differs from what was sent (a deferred entry
 * goes first): the result of the send, 0 when nothing was sent. */
int32_t ZRQWsmeSetMapEntry(char letter, int32_t index);

/* Defers one entry, to be sent before the next (one at a time). */
int32_t ZRQWrmeRstMapEntry(char letter, int32_t index);

/* Clears the workstation's frs-key table: 1 for another letter. */
int32_t ZRQWcmtClearMapTbl(char letter);

/* ---- Menus, messages and prompts ---- */

/* The label of a menu item's key by the item's value (null: none), and
 * the default labels by position. */
typedef char *(*QW_MENU_LABEL)(int32_t value);
int32_t ZRQWmiMenuInit(QW_MENU_LABEL label, char **default_labels);

/* Sends the menu line (null: no menu): 0 without a workstation, else 1
 * (the workstation shows the menu, or the send failed). */
int32_t ZRQWpmPutMenu(struct MENUHDR *menu);
int32_t ZRQWcmmCreateMacMenus(void);

/* A message shown, flashed, or shown with its help text; each only when it
 * holds a non-blank character. */
int32_t ZRQWdmDisplayMsg(const char *text, int32_t flag, struct FRS_EVCB *event);
int32_t ZRQWfmFlashMsg(const char *text, int32_t flag);
int32_t ZRQWmwhMsgWithHelp(const char *short_text, const char *long_text, struct FRS_EVCB *event);

/* A prompt (echoed or not), its answer into `answer` (size bytes); 1 when
 * the send or the reply failed or the answer does not fit. A yes/no
 * question: 1 for yes, else 0 (also on failure and without a workstation). */
int32_t ZRQWguiGetUsrInp(const char *prompt, int32_t echo, struct FRS_EVCB *event, char *answer,
                         int32_t size);
int32_t ZRQWguvGetUsrVer(const char *question);

int32_t ZRQWsbSoundBell(void);
int32_t ZRQWfiFlushInput(void);
int32_t ZRQWfkmFKMode(int32_t mode);

/* The display kind, the loop kind (QW_LOOP_...) and three switches of the
 * loop about to read keys. */
#define QW_LOOP_MENU     0
#define QW_LOOP_FIELDS   2
#define QW_LOOP_READONLY 4
int32_t ZRQWscmSetCurMode(int32_t display, int32_t loop, int32_t a, int32_t b, int32_t c);

/* ---- The event loop ---- */

/* Reads messages until the user's input arrives (X451), answering the
 * workstation's questions meanwhile: 0 with its key code, flags, text
 * (size bytes) and x, y, z in key's three words; 1 on failure. */
int32_t ZRQWdrDoRun(int32_t *code, int32_t *flags, char *text, int32_t size, KEYSTROKE *key);

/* One user input as a key stroke: 0, or 1 on failure. A field picked
 * (code QW_PICK_FIELD: the field's number, its row and column in the
 * first, second and third word), a menu item (QW_PICK_MENU: its index in
 * the first word) or a trim item (QW_PICK_TRIM: its number), another
 * negative code with the workstation's three numbers, a character (code
 * 0), a function key (its code), or nothing (code and character 0).
 * Without a workstation the key stroke is empty and the result 0. */
#define QW_PICK_FIELD  (-1)
#define QW_PICK_MENU   (-2)
#define QW_PICK_TRIM   (-4)
int32_t ZRQWduiDoUsrInput(KEYSTROKE *key);

/* Tells the workstation whether to process the last key, when it asked or
 * when forced; *done is 1 when nothing had to be sent. */
int32_t ZRQWdlkDoLastKey(int32_t force, int32_t *done);

/* A field text the workstation reported (when `changed`), into the current
 * field; and a field's flag word marked changed after such a report. */
int32_t ZRQWpvPutVal(int32_t changed, const char *text);
int32_t ZRQWfcFldChanged(int32_t *flags);

/* ---- Forms on the workstation ----
 * `kind` is 1 for an updatable field, else display-only; columns and rows
 * are the system's (from 0). */
int32_t ZRQWbfBldForm(FRAME *form);
int32_t ZRQWdfDelForm(FRAME *form);
int32_t ZRQWrRefresh(void);
int32_t ZRQWshfShowHideFlds(FRAME *form);
int32_t ZRQWtvTblVis(FRAME *form, int32_t index, int32_t kind, int32_t visible);
int32_t ZRQWcfCloseForms(void);

/* A field's (column and row -1) or cell's new text; display attributes
 * (a simple field: column and row 0); the current field. */
int32_t ZRQWufUpdFld(FRAME *form, int32_t index, int32_t kind, int32_t column, int32_t row);
int32_t ZRQWsaSetAttr(FRAME *form, int32_t index, int32_t kind, int32_t column, int32_t row,
                      int32_t attributes);
int32_t ZRQWscfSetCurFld(FRAME *form, int32_t index);

/* A field reset after a failed check: nothing is sent. */
int32_t ZRQWrfRstFld(FRAME *form, int32_t index, TABLEFLD *table);
int32_t ZRQWprfPRstFld(int32_t slot, int32_t item, int32_t column, int32_t row);
void ZRQWuaUnusedArg(int32_t slot, int32_t item, int32_t column, int32_t row);

/* Texts read back: a field's or the current cell's query text (trailing
 * blanks dropped) into buffer (size bytes); the current cell's text into
 * its display buffer. */
int32_t ZRQWgrvGetRngVal(FRAME *form, int32_t index, TABLEFLD *table, char *buffer, int32_t size);
int32_t ZRQWgvGetVal(FRAME *form, TABLEFLD *table);

/* A sweep over a table field's cells (nesting counted; the end gives 1
 * without a beginning). */
int32_t ZRQWbqtBegQueryTbl(void);
int32_t ZRQWeqtEndQueryTbl(void);

/* The workstation's copy of query texts: saved, restored, freed; a table
 * field's query rows copied up or down by n. */
int32_t ZRQWsrvSaveRngVals(FRAME *form);
int32_t ZRQWrrvRestoreRngVals(FRAME *form);
int32_t ZRQWfrvFreeRngVals(FRAME *form);
int32_t ZRQWrucRngUpCp(FRAME *form, int32_t index, int32_t n);
int32_t ZRQWrdcRngDnCp(FRAME *form, int32_t index, int32_t n);

/* A move the user made on the workstation: how many fields (or rows, or
 * columns) from `current`; then the move made here, 1 when refused. The
 * leave-row routine (table, its current row, the range check 1) refuses
 * with 0; the validation routine is the one it validates cells with. */
typedef int32_t (*QW_LEAVE_ROW)(TABLEFLD *table, int32_t row, int32_t check);
typedef int32_t (*QW_VALIDATE)(FRAME *form, int32_t fieldno, int32_t table, int32_t column,
                               int32_t row, int32_t *changed);
int32_t ZRQWgscGetSkipCnt(FRAME *form, int32_t current, int32_t *count);
int32_t ZRQWdsmDoSkipMove(FRAME *form, int32_t *current, int32_t display, QW_LEAVE_ROW leave_row,
                          QW_VALIDATE validate);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
