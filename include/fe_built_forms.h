/* Forms that no catalog holds (libformsrt): the builder that composes a
 * FRAME in memory from trim, fields, table fields and columns; fields and
 * columns fitted to a value whose datatype is known only at run time;
 * default record and list forms for a list of named values; and the list
 * pick, a pop-up list of choices given as text.
 *
 * While a frame is open its form's tag is the current memory tag, so
 * everything the caller allocates lands in it too; close the frame before
 * leaving the caller's own scope of tags. A closed frame carries
 * FD_FRM_BUILT and its tag in frtag2: freeing that tag frees the form. */
#ifndef FE_BUILT_FORMS_H
#define FE_BUILT_FORMS_H

#include <stdint.h>

#include "adf.h"
#include "fe_forms.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Messages of the builders (facility 0x88), severity 0; the arguments
 * follow each number. */
#define E_FE0027_PICK_NO_MEMORY   0x880027   /* (none) */
#define E_FE0028_PICK_NO_CHOICES  0x880028   /* rows, columns */
#define E_FE0032_FIELD_NO_ROOM    0x880032   /* field */
#define E_FE0033_VALUE_TOO_WIDE   0x880033   /* field, datatype */
#define E_FE0034_NO_FOLDED_FORMAT 0x880034   /* field */
#define E_FE0035_NO_DEFAULT_FORMAT 0x880035  /* field */
#define E_FE0036_DATATYPE_TEST    0x880036   /* field */

/* ------------------------------------------------------------------ */
/* The builder. Every Add takes the open frame first; a null result or */
/* a nonzero code means that memory ran out. Positions are 0-based     */
/* screen lines and columns, relative to the frame for fields and trim */
/* and to the table field for columns.                                  */

/* Opens a frame: a fresh memory tag becomes current and holds it. Null
 * when no tag is left. */
FRAME *ZRFDofOpenFrame(const char *name);

/* Closes the frame: its fields and trim become its arrays in the order of
 * addition, its size covers every item, the form's tag is popped and kept
 * in frtag2. 1, or 0 when memory ran out (the tag is popped and kept all
 * the same, so that the caller can free it). */
int32_t ZRFDcfCloseFrame(FRAME *frame);

/* A text (null or empty: one blank) at line and column. */
TRIM *ZRFDattAddTextTrim(FRAME *frame, int32_t line, int32_t column, int32_t flags,
                         const char *text);
/* A box from (top, left) to (bottom, right), corners included. */
TRIM *ZRFDabtAddBoxTrim(FRAME *frame, int32_t top, int32_t left, int32_t bottom, int32_t right,
                        int32_t flags);
/* A trim item made elsewhere, shifted by the offsets: 0, or 1 when memory
 * ran out or a box's text does not hold "lines:columns". */
int32_t ZRFDaetAddExistTrim(FRAME *frame, TRIM *trim, int32_t column_offset, int32_t line_offset);

/* A character field of `length` characters shown in data_width columns
 * over `lines` lines (scrolling on one line when narrower than its
 * length), and an integer field. */
SIMPLEFLD *ZRFDacfAddCharFld(FRAME *frame, const char *name, int32_t title_line,
                             int32_t title_column, const char *title, int32_t data_line,
                             int32_t data_column, int32_t data_width, int32_t lines,
                             int32_t length, int32_t flags);
SIMPLEFLD *ZRFDaifAddIntFld(FRAME *frame, const char *name, int32_t title_line,
                            int32_t title_column, const char *title, int32_t data_line,
                            int32_t data_column, int32_t data_width, int32_t flags);

/* A table field of `rows` display rows; its columns follow. */
TABLEFLD *ZRFDatfAddTblFld(FRAME *frame, const char *name, int32_t line, int32_t column,
                           int32_t rows, int32_t title_row, int32_t row_separators);
TFCOLUMN *ZRFDaccAddCharCol(FRAME *frame, TABLEFLD *table, const char *name, const char *title,
                            int32_t data_width, int32_t lines, int32_t length, int32_t flags);
TFCOLUMN *ZRFDaicAddIntCol(FRAME *frame, TABLEFLD *table, const char *name, const char *title,
                           int32_t data_width, int32_t flags);

/* A simple field, a table field or a column made elsewhere (fields
 * shifted by the offsets): 0, or 1 when memory ran out. */
int32_t ZRFDaefAddExistFld(FRAME *frame, FIELD *entry, int32_t column_offset, int32_t line_offset);
int32_t ZRFDaexAddExistTf(FRAME *frame, FIELD *entry, int32_t column_offset, int32_t line_offset);
int32_t ZRFDaecAddExistCol(FRAME *frame, TABLEFLD *table, TFCOLUMN *column);

/* ------------------------------------------------------------------ */
/* Fields and columns fitted to a value.                               */

/* What ZRFDmcMakeColumn works out for a column and ZRFDgcGenColumn
 * builds it from. */
typedef struct FD_COLUMN_DESC {
    char   *title;
    char   *format;
    char   *name;        /* lower case */
    int32_t width;
    int32_t reserved;
    int32_t flags;       /* added to the column's fldflags */
    int32_t flags2;      /* added to its fld2flags: FD_FLD2_SCROLLING when it scrolls */
} FD_COLUMN_DESC;

/* A simple field for `value` with its title at title_column of `line` and
 * its data at data_column, within max_width columns: on its line, on the
 * next from continuation_column, folded (text) or, past a positive
 * scroll_limit, scrolling. 0 with *entry set; -1 when it does not fit
 * (E_FE0032, E_FE0033 reported); -2 when no format can be made; 1 when
 * memory ran out. */
int32_t ZRFDffFormatField(const char *name, int32_t sequence, int32_t line, int32_t data_column,
                          int32_t title_column, const char *title, int32_t max_width,
                          int32_t flags, DB_DATA_VALUE *value, int32_t continuation_column,
                          int32_t scroll_limit, FIELD **entry);

/* The format and width of a column for `value` into *desc (titles, format
 * and name copied only with `fill`), the width also into *width when
 * given. 0, or -2 when no format can be made. */
int32_t ZRFDmcMakeColumn(const char *name, const char *title, DB_DATA_VALUE *value, int32_t fill,
                         int32_t scroll_limit, FD_COLUMN_DESC *desc, int32_t *width);

/* The column `desc` describes: 0 with *column set, 1 when memory ran out. */
int32_t ZRFDgcGenColumn(FD_COLUMN_DESC *desc, int32_t sequence, DB_DATA_VALUE *value,
                        TFCOLUMN **column);

/* ZRFDmcMakeColumn and ZRFDgcGenColumn in one: 0, -2 or 1 as they give. */
int32_t ZRFDfcFormatColumn(const char *name, int32_t sequence, const char *title,
                           DB_DATA_VALUE *value, int32_t scroll_limit, TFCOLUMN **column);

/* A column name made a title in place ("order_date" -> "Order Date");
 * returns the text. */
char *ZRFDftFormatTitle(char *text);

/* ------------------------------------------------------------------ */
/* Default forms.                                                      */

/* One named value of a default form; scroll_limit 0: no limit. */
typedef struct FR_ATTR_DESC {
    char          *name;
    char          *title;
    DB_DATA_VALUE *value;
    int32_t        scroll_limit;
} FR_ATTR_DESC;

/* A record form (rows 0: one labelled field per value) or a list form
 * (rows above 0: one table field named like the form, a column per value)
 * under an optional heading of lines; a pop-up when it fits the terminal.
 * 0 with *frame set; nonzero after the failing builder reported, with
 * *frame set to the closed, incomplete frame (null when none could be
 * opened). Either way the form's tag, in frtag2, is the caller's to free. */
int32_t ZRFRmdfMakeDefaultForm(const char *heading, const char *name, int32_t with_titles,
                               int32_t count, FR_ATTR_DESC *attributes, int32_t rows,
                               FRAME **frame);

/* ------------------------------------------------------------------ */
/* The list pick. Choices are text: one row a line, cells separated by  */
/* ';'. The pop-up runs its display loop through the forms run-time     */
/* statements, as an application's would.                               */

/* Actions of a menu item. */
#define LP_ACT_SELECT      0
#define LP_ACT_CANCEL      1
#define LP_ACT_HELP        2
#define LP_ACT_FIRST_ROW   3
#define LP_ACT_LAST_ROW    4
#define LP_ACT_FIND        5
#define LP_ACT_SELECT_ITEM 6   /* select, and the item Return and the locator choose */

#define LP_MENU_MAX 15         /* items of a menu that are used */
#define LP_OPT_BORDER 0x2      /* the pop-up gets a border */

/* The texts of the menu items (ERget). */
#define LP_TEXT_SELECT        0x10A10061
#define LP_TEXT_CANCEL        0x10A10025
#define LP_TEXT_HELP          0x10A1002B
#define LP_TEXT_END           0x10A1001E
#define LP_TEXT_HELP_EXPL     0x10A10101
#define LP_TEXT_END_EXPL      0x10A10102
#define LP_TEXT_FIND_EXPL     0x10A10104
#define LP_TEXT_FIRST_EXPL    0x10A10105
#define LP_TEXT_LAST_EXPL     0x10A10106
#define LP_TEXT_SELECT_EXPL   0x10A10108
#define LP_TEXT_CANCEL_EXPL   0x10A10109

/* One menu item: label and explanation message numbers (label 0: reached
 * by its function key only), an LP_ACT_ action and a function key (0 or
 * less: none). */
typedef struct LPMENUITEM {
    int32_t label;
    int32_t explanation;
    int32_t action;
    int32_t key;
} LPMENUITEM;

/* Called on select with the chosen row (0-based) and on cancel with -1,
 * with the index of the item; setting *keep_running keeps the pop-up open.
 * Its answer becomes the result. */
typedef int32_t (*LP_CALLBACK)(void *data, int32_t proposed, int32_t *keep_running, int32_t item);

/* The help of a forced pick: the title's message number and the file. */
typedef struct LPHELP {
    int32_t title;
    char   *file;
} LPHELP;

/* A list pick on a table field of an added form. Positions: 0 means 1,
 * -4 centres, -3 puts the form at the far edge, anything else is used as
 * it is. */
typedef struct LPCALL {
    char        *form;
    char        *table;
    int32_t      row_position;
    int32_t      column_position;
    int32_t      initial_row;     /* 0: none */
    char        *help_title;
    char        *help_file;
    int32_t      item_count;      /* at most LP_MENU_MAX are used */
    LPMENUITEM  *items;
    LP_CALLBACK  callback;        /* or null */
    void        *callback_data;
    int32_t      options;         /* LP_OPT_ bits */
} LPCALL;

/* A pop-up of the choices, at most max_rows shown at a time (0: all); the
 * chosen row (0-based) or -1 (nothing chosen, E_FE0028 for a text without
 * rows, E_FE0027 when memory ran out). Without a help file there is no
 * help item. ZRFDlpeListPickEnd ends with an End item instead of Cancel;
 * ZRFDfpForcedPick has no way out but a choice. */
int32_t ZRFDlpListPick(const char *heading, const char *choices, int32_t max_rows,
                       int32_t row_position, int32_t column_position, const char *help_title,
                       const char *help_file, LP_CALLBACK callback, void *data);
int32_t ZRFDlpeListPickEnd(const char *heading, const char *choices, int32_t max_rows,
                           int32_t row_position, int32_t column_position, const char *help_title,
                           const char *help_file, LP_CALLBACK callback, void *data);
int32_t ZRFDfpForcedPick(const char *heading, const char *choices, int32_t max_rows,
                         int32_t row_position, int32_t column_position, LPHELP *help,
                         LP_CALLBACK callback, void *data);

/* The list-pick and forced-pick menus on a table field of an added form. */
int32_t ZRFRrlpRunListPick(const char *form, const char *table, int32_t row_position,
                           int32_t column_position, const char *help_title, const char *help_file,
                           LP_CALLBACK callback, void *data);
int32_t ZRFRrfpRunForcedPick(const char *form, const char *table, int32_t row_position,
                             int32_t column_position, LPHELP *help, LP_CALLBACK callback,
                             void *data);

/* The display loop of a list pick: the chosen row or -1, the index of the
 * item that ended it into *item when given (-1 when none did). */
int32_t ZRFRclpCallListPick(LPCALL *call, int32_t *item);

/* ------------------------------------------------------------------ */
/* The older frame layout and the printable encoding of binary data.   */

/* `bytes` bytes decoded from the printable text (four characters a
 * group, three bytes a group); every '~' of the text becomes '\' in
 * place. Decoding stops at the text's end. The number of bytes written. */
int32_t CFdecode(char *text, char *out, int32_t bytes);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
