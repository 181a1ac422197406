// What the units of INQUIRE_FRS and SET_FRS share inside libformsrt: their
// message numbers, the conversion of the names they are given, the
// attribute's name for messages, and the object selection's internal
// routines.
#ifndef FRONT_RUNTIME_INQUIRE_SET_INQUIRE_SET_H
#define FRONT_RUNTIME_INQUIRE_SET_INQUIRE_SET_H

#include <cstdint>
#include <string>

#include "embed_host_values.h"
#include "forms_inquire.h"

#define E_FR_NOT_CONVERTED     0xB51FC6
#define E_FR_BAD_OBJECT_WORD   0xB51FD6   // the word
#define E_FR_TOO_FEW_NAMES     0xB51FD7   // the object's word
#define E_FR_NO_FORM           0xB51FD8   // the name
#define E_FR_NO_TABLE_FIELD          0xB51FD9   // the name
#define E_FR_NO_SUCH_FIELD     0xB51FDA   // the name
#define E_FR_NO_COLUMN         0xB51FDB   // the name
#define E_FR_BAD_ATTRIBUTE     0xB51FDC   // the attribute's name
#define E_FR_INTEGER_NOT_KEPT  0xB51FDD   // the attribute's name
#define E_FR_TEXT_NOT_KEPT     0xB51FDE   // the attribute's name
#define E_FR_ROW_OUTSIDE       0xB51FDF
#define E_FR_NO_ROW_COLUMN     0xB51FE0   // the name
#define E_FR_BAD_ATTR_VALUE    0xB51FE1
#define E_FR_BAD_COMMAND       0xB51FE2
#define E_FR_BAD_KEY           0xB51FE3
#define E_FR_TABLE_ATTRIBUTE   0xB51FE4
#define E_FR_BAD_COLOUR        0xB51FE5   // the value
#define E_FR_BAD_KEY_NAME      0xB51FE6   // the value
#define E_FR_TABLE_DISPLAYONLY 0xB51FE8
#define E_FR_OLD_FORM          0xB51FE9   // the attribute's word
#define E_FR_TABLE_FORMAT      0xB51FEC
#define E_FR_EXISTS_NO_FORM    0xB51FF1
#define E_FR_EXISTS_NO_FIELD   0xB51FF2
#define E_FR_EXISTS_NO_COLUMN  0xB51FF3
#define E_FR_BAD_SET_CODE      0xB51FF7   // the code
#define E_FR_BAD_OBJECT        0xB51FF8   // the code
#define E_FR_DERIVED_DISPLAYONLY 0xB52268 // the field's name
#define E_FR_NO_DATA_SET       0xB5226B   // the table name
#define E_FR_BAD_TABLE_MODE    0xB5226C   // the table name, the word

extern "C" {

// The object's upper-case word for messages ("FRS", "FORM", ...).
const char *ZRiqobjtype(int32_t object);
// The form of a selection: null after E_FR_TOO_FEW_NAMES when fewer than
// `needed` of the `count` names were given, or after E_FR_NO_FORM.
RUNFRM *ZRget_stkf(int32_t count, int32_t needed, const char *word, const char *const *names);
// The target, sub-target and handler code of one attribute of the
// selected object: 1, or 0 when the attribute does not apply to it or
// the object is missing (its message reported where it is one).
int32_t ZRsimobj(int32_t object, int32_t attribute, const char *name, int32_t row, int32_t *code,
                 void **target, void **subtarget);

}

namespace frs::inquire {

// A name as the statements compare it: trailing blanks trimmed and, with
// `lower`, lower-cased. Null gives the empty name. A name too long for
// any object stays whole, so that it finds nothing and shows as given.
std::string name(const char *given, bool lower = true);

// The text naming an attribute in messages.
const char *attribute_name(int32_t attribute);

// The one-word argument handed to the forms system's handlers.
int32_t argument_of(const void *target);

// A text into an inquire result, at most FSI_INQ_TEXT characters.
void put_text(void *value, const char *text);

// A program's value as the attribute calls receive it: by address, or
// (with the by-address flag 0 and not a string) the value itself in the
// value slot, of which this is the address.
void *value_address(int by_address, int host_type, const void *const &value);

// A host value into a string of at most `limit` characters (`out` has
// room for them and the terminator), trailing blanks trimmed; false when
// it does not convert or is longer.
bool host_into_text(const ZR_HOST_VALUE &host, int32_t limit, char *out);

// An inquired integer, or text of which at most `limit` characters are
// passed on, into a program variable; false when it does not convert.
bool integer_into_host(int32_t integer, ZR_HOST_VALUE &host);
bool text_into_host(const char *text, int32_t limit, ZR_HOST_VALUE &host);

void lower_case(char *text);

// The mode word of a table field's mode (TB_MODE_...), empty for none.
const char *table_mode_word(int32_t mode);

// Reports with one integer argument.
void report_integer(int32_t msgid, int32_t value);

// Whether a set value of the row-column or a display attribute is 0 or 1.
inline bool is_switch(int32_t value) { return value == 0 || value == 1; }

}  // namespace frs::inquire

#endif
