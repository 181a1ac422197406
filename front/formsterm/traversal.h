// What traversal, the table-field row moves, the query rows and the
// display loops share: the fields of a form by number, the rules of which
// columns and fields the cursor may enter and the redraw of a table
// field's area. Private to libformsrt.
#ifndef FRONT_FORMSTERM_TRAVERSAL_H
#define FRONT_FORMSTERM_TRAVERSAL_H

#include "fe_formsterm.h"

namespace formsterm {

// The updatable field `fieldno` of the form, null when there is none;
// its table field, null for a simple field.
FIELD *entry_of(FRAME *form, int32_t fieldno);
TABLEFLD *table_of(FRAME *form, int32_t fieldno);

// A column that takes the cursor: not display-only (by its layout or at
// run time), not invisible, not query-only unless the table field is in
// query or fill mode.
bool enterable_column(const TABLEFLD *table, int32_t column);

// A simple field that takes the cursor in display mode `mode`.
bool enterable_field(const FLDHEAD *header, int32_t mode);

// The first enterable column, else the first visible one, else 0.
int32_t first_enterable_column(const TABLEFLD *table);

// Redraws the table field's area of the form window once, the terminal's
// cursor left where the output ended.
void redraw_table_area(TABLEFLD *table);

}  // namespace formsterm

#endif
