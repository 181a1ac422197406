/* What the decoder and the class sections share: the class being
 * unloaded, against which identifiers are named. */
#ifndef ODB_UNLOAD_DECODE_H
#define ODB_UNLOAD_DECODE_H

#include "sections.h"

#include <odb/odbcore.h>

#include <string>

namespace uld {

/* The class being unloaded, or null between classes. */
const ODB_CLASS *current_class();
void set_current_class(const ODB_CLASS *cls);

/* The stored value of an object slot or a selector's value: for a
 * collection, a string or a byte sequence its bytes begin with a 32-bit
 * length; for other types the slot holds the value's own bytes. 0 or
 * 0x121002 when the slot is shorter than it says. */
int32_t locate(const ODB_XDESLOT &slot, int32_t type, uint32_t flags, ULD_STORED *stored);

/* The name of the family numbered `number`, or an empty text. */
std::string family_name(int32_t number);

}  // namespace uld

#endif
