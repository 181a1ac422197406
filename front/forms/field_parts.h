// What the units of the form layer share: the cells of a table field by row
// and column, the parts and the flag word of the field or cell that a
// field-level callback names, the traversal frame kept for the length of a
// call, the datatype session, and the fatal ends of a table field that no
// frame holds. Private to libformsrt.
#ifndef FRONT_FORMS_FIELD_PARTS_H
#define FRONT_FORMS_FIELD_PARTS_H

#include <cstdint>

#include "adf.h"
#include "fe_forms.h"

namespace fd {

// The column at `column`, or null outside the table.
TFCOLUMN *column_at(const TABLEFLD *table, int32_t column);

// The element of a cell in the value and flag arrays, or -1 when the row
// or column lies outside the table.
int32_t cell_index(const TABLEFLD *table, int32_t row, int32_t column);

// The value part and the flag word of a cell; null outside the table or
// before its arrays exist.
FLDVALUE *cell_value(const TABLEFLD *table, int32_t row, int32_t column);
int32_t *cell_flags(const TABLEFLD *table, int32_t row, int32_t column);

// The character count of a value part's display text (0 when it has none
// yet), and setting it.
int32_t display_count(const FLDVALUE *value);
void set_display_count(FLDVALUE *value, int32_t count);

// The characters the display text can hold (0 when it has none yet).
int32_t display_capacity(const FLDVALUE *value);

// The header, type part, value part and flag word of a field or cell; all
// null when there is no such field or cell.
struct Parts {
    FLDHEAD *header = nullptr;
    FLDTYPEINFO *type = nullptr;
    FLDVALUE *value = nullptr;
    int32_t *flags = nullptr;   // the header's fldflags, or the cell's flag word
};

// The parts of an entry (a table field: the cell at row and column).
Parts parts_of(FIELD *entry, int32_t table, int32_t column, int32_t row);

// The parts a field-level callback names: field `index` of the list of
// `mode`, and for a table field (table 1) the cell at row and column.
Parts parts_of(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
               int32_t row);

// The index of an entry in the frame's updatable fields (mode 1) or
// display-only fields (mode 0); false when it is in neither.
bool position_of(const FRAME *frame, const FIELD *entry, int32_t *index, int32_t *mode);

// Copies a name into a stored name, cut to FD_NAME_MAX characters (a null
// name gives an empty one).
void copy_name(char *stored, const char *name);

// Parses a format text (a copy of it: the text stays as it is) into a
// zeroed area under `tag` (0: the current tag); null when the text does not
// parse, its error then in the session's error block. Running out of
// memory is fatal, naming `routine`.
FMT *parsed_format(const char *text, FE_TAG tag, const char *routine);

// The name of a frame ("" for none).
const char *frame_name(const FRAME *frame);

// The process's datatype session, kept after its first use.
ADF_CB *session();

// Makes a frame the traversal frame with a list mode, and puts the previous
// ones back at the end of its scope.
class TraversalFrame {
public:
    TraversalFrame(FRAME *frame, int32_t mode);
    ~TraversalFrame();
    TraversalFrame(const TraversalFrame &) = delete;
    TraversalFrame &operator=(const TraversalFrame &) = delete;
    FRAME *previous() const { return previous_frame_; }

private:
    FRAME *previous_frame_;
    int32_t previous_mode_;
};

// Installs the error function that hides the form layer's messages while
// dependents are re-derived in a batch, and puts the previous one back at
// the end of its scope; nothing is installed in a program without the
// embedded run time.
class HiddenErrors {
public:
    HiddenErrors();
    ~HiddenErrors();
    HiddenErrors(const HiddenErrors &) = delete;
    HiddenErrors &operator=(const HiddenErrors &) = delete;

private:
    int32_t (*previous_)(int32_t *) = nullptr;
};

// The frame and index that hold a table field; a table field that no frame
// holds ends the process after E_FD1FB8.
void frame_of_table(TABLEFLD *table, FRAME **frame, int32_t *index);

// A system error: the text of message `msgid` (with the table field's
// name) ends the process.
[[noreturn]] void system_error(int32_t msgid, TABLEFLD *table);

}  // namespace fd

#endif
