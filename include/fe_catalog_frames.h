/* The catalog frames of the front-end tools (libformsrt; the item table in
 * libformsrtdata): the create frame that names and stores a new object, the
 * save-as frame and the save sequence that store a changed one, the detail
 * frame that shows the objects of a catalog list one by one, and the
 * long-remark frame. Every frame stores through one save transaction
 * (ZROOsave) and offers up to ten menu items of the calling tool through
 * the shared table lmenup.
 *
 * A tool passes a data word and routines of its own (OO_FRAME_PROC); each
 * is called with the object's id and the data word. Errors are reported with ZRUGerr at
 * severity 0 and the frame goes on unless its contract says otherwise. */
#ifndef FE_CATALOG_FRAMES_H
#define FE_CATALOG_FRAMES_H

#include <stdint.h>

#include "fe_objects.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define E_OO0024_NO_CATALOG_OBJECT 0x870024  /* the row could not be made an object */
#define E_OO0028_NO_OBJECT_RECORD  0x870028  /* object id; no record to save */
#define E_OO002A_NAME_BLANK        0x87002A  /* a name must be given */
#define E_OO002B_NAME_ILLEGAL      0x87002B  /* the name is not a legal name */
#define E_OO003F_SAVE_FAILED       0x87003F  /* the object could not be saved */
#define E_FE000E_BAD_NAME          0x89000E  /* name; not a legal name */
#define OO_LONG_REMARK_SUBJECT     0x870050  /* the subject of the long-remark help */

/* The menu texts of the frames (plain texts of facility 0xa1). */
#define OO_MENU_END       0x10A1001E
#define OO_MENU_CANCEL    0x10A10025
#define OO_MENU_HELP      0x10A1002B
#define OO_MENU_NEXT      0x10A1003B
#define OO_MENU_PREVIOUS  0x10A1003F
#define OO_MENU_SAVE      0x10A1004E
#define OO_MENU_SAVE_AS   0x10A1005F
#define OO_MENU_OK        0x10A10066
#define OO_MENU_LISTCHOICES 0x10A10068
#define OO_MENU_HELP_TEXT 0x10A10100
#define OO_MENU_END_TEXT  0x10A10102
#define OO_MENU_CANCEL_TEXT 0x10A10109
#define OO_MENU_LISTCHOICES_TEXT 0x10A10116

#define OO_MENU_ITEMS 10   /* entries of lmenup */

/* An item procedure: the object's id, the data word and, in the create
 * frame, the address of the frame's result, which it may set (null in
 * the other frames); nonzero ends the frame. */
typedef int32_t (*OO_ITEM_PROC)(int32_t id, void *data, int32_t *result);

/* One menu item of a tool; a null text ends a tool's list. A key above 0
 * is a function key that also chooses the item. */
typedef struct OO_MENUITEM {
    const char  *text;
    int32_t      key;
    OO_ITEM_PROC procedure;
} OO_MENUITEM;

/* The items of the frame that started last (libformsrtdata); a frame
 * takes an item's procedure from here when the item is chosen. */
extern OO_MENUITEM lmenup[OO_MENU_ITEMS];

/* Copies text and procedure of the tool's items (at most ten, up to the
 * first null text) into `menu`; the texts of the other entries become
 * empty, their procedures stay. A null list empties every text. */
void zrooMenuItem(const OO_MENUITEM *list, OO_MENUITEM *menu);
/* Declares, for every item of the tool's list whose key is above 0, that
 * function key (internal, validate 2, activate 2) with activation code
 * base + position + 1. */
void zrooMenuFrsKey(const OO_MENUITEM *list, int32_t base);

/* Cuts trailing blanks off the name and lower-cases it in place: 0 for a
 * usable name; 1 after E_OO002A (nothing left) or E_OO002B (refused by
 * FEchkname). */
int32_t zrooCheckName(char *name);
/* Sets *date to the current catalog time, a copy under the record's tag,
 * when `always` is set or the date is null or empty. */
void zrooStampDate(OO_OBJECT *record, int32_t always, char **date);
/* Stores the object of *id in the catalogs in one front-end transaction
 * with the catalog-write privilege on: dates stamped, then the tool's save
 * routine (when given), then "ZRflushAll". 0 when stored; the save
 * routine's nonzero answer, or 1, after rolling back. */
int32_t ZROOsave(int32_t *id, void *data, OO_FRAME_PROC save);
/* The pre-save routine (when given), whose nonzero answer is the result;
 * else ZROOsave. */
int32_t zrooSaveExisting(int32_t *id, void *data, OO_FRAME_PROC save, OO_FRAME_PROC presave);
/* Does nothing: 0. */
int32_t ZROOdummy(void);

/* The create frame on `form`: the user names a new object of the class
 * and gives its remarks; saving makes it ("newDb"), confirms its name,
 * stores it and puts it into the catalog record's table field. 0 when an
 * object was created and stored (its id in *id); else 1, or the result an
 * item procedure left. init (nonzero: end before the first pass), check
 * (nonzero: do not save), save (passed to ZROOsave). */
int32_t ZROOcreateFrame(int32_t *id, int32_t class_id, OO_CATALOG *cat, const char *form,
                        const char *title, void *data, OO_FRAME_PROC init, OO_FRAME_PROC save,
                        OO_FRAME_PROC check, OO_MENUITEM *items, const char *helpfile);

/* The save-as frame on `form` for the object of *id under the name given:
 * 0 when it was stored (the id it was stored under in *id) and put into
 * the table field `cattable` of `catform`; 1 when left without saving
 * (E_OO0028 when the id has no record); or the pre-save routine's
 * nonzero answer. */
int32_t ZROOsvFrame(int32_t *id, const char *name, const char *catform, const char *cattable,
                    const char *form, const char *title, void *data, OO_FRAME_PROC init,
                    OO_FRAME_PROC save, OO_MENUITEM *items, OO_FRAME_PROC presave,
                    const char *helpfile);

/* Saving a changed object: the save-as frame for one not stored yet;
 * with `noask` zrooSaveExisting; otherwise a menu of save as, save,
 * cancel and help. The result of the path taken, 1 for cancel. */
int32_t OOsaveSequence(int32_t *id, const char *name, const char *catform, const char *cattable,
                       const char *form, const char *title, void *data, OO_FRAME_PROC init,
                       OO_FRAME_PROC save, OO_MENUITEM *items, OO_FRAME_PROC presave,
                       const char *helpfile, int32_t noask);

/* The detail frame of the catalog's current row on `form` (slot 7 of the
 * catalog method table): next and previous step through the list, save
 * stores a changed name and remarks when the user may change the object
 * and a save routine is given. The row is read into `row` (null: a local
 * one). 1 when a save stored an object during the frame, else 0. The two
 * routine words after `leave` are not used. */
int32_t ZROOctMoreInfo(OO_CATALOG *cat, OO_CATROW *row, const char *form, const char *title,
                       void *data, OO_FRAME_PROC init, OO_FRAME_PROC leave, void *unused1,
                       void *unused2, OO_FRAME_PROC save, OO_MENUITEM *items,
                       const char *helpfile);
/* The detail frame over the table field `cattable` of `catform` listing
 * the class: ZROOctMoreInfo's result. */
int32_t OOdetail(int32_t class_id, const char *catform, const char *cattable, OO_CATROW *row,
                 const char *form, const char *title, void *data, OO_FRAME_PROC init,
                 OO_FRAME_PROC leave, void *unused1, void *unused2,
                 OO_FRAME_PROC save, OO_MENUITEM *items, const char *helpfile);

/* The long-remark frame "zrlongremarks" for the object: editable when
 * `allow_update` is set and the user may change the object, else shown
 * read-only. Keeping a changed text marks the caller's form changed. */
void ZROOedLongRemark(OO_OBJECT *record, int32_t allow_update);
/* Takes the text of "zrlongremarks" back into the object last shown there
 * when it has a remark that differs: 1 (the remark replaced, flag 0x8000
 * set), else 0. */
int32_t ZROOckLongRemark(OO_OBJECT *record);
/* Puts the text into field "long_remark" of the form (a null text clears
 * the field of the current form). */
void OOput_long_remark(const char *form, const char *text);
/* Reads field "long_remark" of the form into `buffer`
 * (OO_LONG_REMARK_SIZE + 1 bytes). */
void OOget_long_remark(const char *form, char *buffer);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
