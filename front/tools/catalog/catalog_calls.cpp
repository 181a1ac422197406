// The exported calls of catalog lists: each makes a catalog record for the
// call on the system's method table (maxrow inquired from the table
// field) and runs a slot; and the loading of the catalog form set.
#include <portlayer/er.h>

#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_tools.h"
#include "forms_control.h"
#include "tools/catalog/catalog_list.h"

using catlist::record_for;

extern "C" {

// The rows come from one of two loads: the dynamic one when `where` is given, else the plain one
// for the session user. Only the plain load has the table field's maxrow inquired; with `where`
// the record keeps maxrow 0.
void OBcatForm(OO_CLASS *cls, const char *form, const char *table, int32_t range, const char *pattern,
               const char *current, const char *where)
{
    OO_CATALOG cat{&ZRooCatClass, form, table, cls, 0, 0};
    int32_t row_number = 0;
    if (where != nullptr) {
        ZROOcfd_catFormDynamic(&cat, range, pattern, current, where, "zr_vzknames", &row_number);
    } else {
        cat.maxrow = catlist::display_rows(form, table);
        ZROOctObjLoad(&cat, range, pattern, catlist::user_name(), current, &row_number);
    }
    // A row_number still at its starting 0 means no position was reported for `current`, and the
    // list is not scrolled.
    if (row_number >= 1)
        FEtfscrl(form, table, "name", row_number);
}

void OBcatInit(OO_CLASS *cls, const char *form, const char *table, const char *mode)
{
    zrooInteractive();
    OO_CATALOG cat = record_for(cls, form, table, 1);
    cat.methods->tfld_init(&cat, mode);
    // A null mode leaves the list without rows, ready for a load. Any other mode, a read one
    // included, gets one row with a blank name.
    if (mode == nullptr || ZRtbact(form, table, 1) == 0)
        return;
    tools::put_cell_text("name", "");
    ZRTBceColEnd();
}

void OBinsertrow(OO_OBJECT *object, const char *form, const char *table, int32_t row_number)
{
    // The object must not be null: its class_id is read here, before the slot runs.
    OO_CATALOG cat = record_for(OOpclass(object->class_id), form, table, 1);
    cat.methods->insert_row(&cat, object, row_number);
}

void OOcatTableLoad(int32_t class_id, const char *form, const char *table, int32_t range, const char *pattern,
                    const char *current, const char *where)
{
    OO_CLASS *cls = OOpclass(class_id);
    // The null mode matters: a blank row added here would stand ahead of the loaded ones.
    OBcatInit(cls, form, table, nullptr);
    OBcatForm(cls, form, table, range, pattern, current, where);
}

void OOcatEmpty(int32_t class_id, const char *form, const char *table)
{
    OBcatInit(OOpclass(class_id), form, table, "UPDATE");
    catlist::update_form(form);
}

int32_t OOcatCheck(int32_t class_id, const char *form, const char *table, OO_CATROW *row)
{
    // The update flag follows the table field's mode. It counts when nothing matches a typed name:
    // the check then empties the list, and only a list being updated gets a blank row back.
    OO_CATALOG cat = record_for(OOpclass(class_id), form, table, catlist::read_mode(form, table) ? 0 : 1);
    return cat.methods->check(&cat, row);
}

int32_t OOcatinit(void)
{
    struct LOCATION *location = ZRUFlcfLocateForm();
    // Stops at the first form that cannot be had and returns 1; 0 means all three were found.
    for (const char *name : {_zrcatalog, _zrdetail, _zrsave})
        if (ZRUFgtfGetForm(location, name) != 0)
            return 1;
    return 0;
}

int32_t OOcatDestroy(int32_t class_id, const char *form, const char *table, OO_CATROW *row, int32_t update)
{
    // Here the caller gives `update`: nonzero empties the whole list after the destroy, 0 removes
    // just the current row.
    OO_CATALOG cat = record_for(OOpclass(class_id), form, table, update);
    return cat.methods->destroy(&cat, row);
}

int32_t OOcatRename(int32_t class_id, const char *form, const char *table, OO_CATROW *row, int32_t update)
{
    OO_CATALOG cat = record_for(OOpclass(class_id), form, table, update);
    // The old name is not handed back; a caller's row holds the new name and alter date after
    // success.
    return cat.methods->rename(&cat, row, nullptr);
}

int32_t OOcatRead(int32_t class_id, OO_CATROW *row, const char *form, const char *table, const char *selector,
                  intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7)
{
    OO_CATALOG cat = record_for(OOpclass(class_id), form, table, catlist::read_mode(form, table) ? 0 : 1);
    // Returns 1 without fetching when the check finds no single object.
    return cat.methods->fetch(&cat, selector, row, a1, a2, a3, a4, a5, a6, a7);
}

int32_t OOcatWrite(int32_t class_id, int32_t *id, const char *name, const char *form, const char *table,
                   intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7,
                   intptr_t a8, intptr_t a9)
{
    OO_CLASS *cls = OOpclass(class_id);
    OO_CATALOG cat = record_for(cls, form, table, 1);
    const char *kind = catlist::class_name(cat);
    const char *shown = name != nullptr ? name : "";
    ZRUGmsg(ERget(E_OO000B_WRITING), 0, 2, kind, shown);
    if (ZROOidWrite(class_id, id, a1, a2, a3, a4, a5, a6, a7, a8, a9) != 0) {
        ZRUGmsg(ERget(E_OO000C_NOT_WRITTEN), 1, 2, kind, shown);
        return 1;
    }
    // The list is touched only after the write has succeeded. The row number is looked up by name,
    // and *id is read after the write to find the object to show.
    const int32_t row_number = FEtbsins(form, table, shown, "name", 1);
    cat.methods->insert_row(&cat, OOp(*id), row_number);
    return 0;
}

}  // extern "C"
