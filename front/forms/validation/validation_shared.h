// What the units of validation, query values and cursor placement share:
// the frame's derivation row, the query mode of a table field, the field
// whose messages are being prepared, and whether the cursor may enter a
// column. Private to libformsrt.
#ifndef FRONT_FORMS_VALIDATION_VALIDATION_SHARED_H
#define FRONT_FORMS_VALIDATION_VALIDATION_SHARED_H

#include <cstdint>

#include "fe_forms.h"

namespace fdv {

// Records the row a derivation or validation works on in the frame's
// run-time extension (nothing for a frame without one).
void set_derivation_row(FRAME *frame, int32_t row);

// A table field in query mode.
bool in_query_mode(const TABLEFLD *table);

// The title and name of the field, for the messages of its validation.
void note_field(const FLDHEAD *header);

// The message of a display text that does not convert into the datatype:
// not an integer, not a number, or not readable under the format.
int32_t refusal_of(int32_t datatype);

// The named column of a table field, or its current column for a null
// name; null when there is no such column.
TFCOLUMN *column_named(TABLEFLD *table, const char *name);

// A column the cursor may enter: not display-only, not invisible, and not
// query-only unless the table field is in query or fill mode.
bool column_enterable(const TABLEFLD *table, const TFCOLUMN *column);

}  // namespace fdv

#endif
