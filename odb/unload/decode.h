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

/* Value types the decoder reads as values of their own: short, integer,
 * float, boolean, long, double, date, time, time stamp, identifier, real,
 * decimal, string and byte sequence. */
bool primitive_type(int32_t type);

/* The class manager (class 1) and the version manager (class 33, which
 * also keeps the classes 513 to 768). */
constexpr uint16_t CLASS_MANAGER = 1;
constexpr uint16_t VERSION_MANAGER = 33;
bool in_version_manager(int32_t number);

/* A value class of the class manager's range: a class numbered up to 1024
 * that is neither a primitive type nor 162, nor kept by the version
 * manager. Such a class is loaded before values of it are decoded. */
bool in_class_manager_range(int32_t type);

/* Whether the class being unloaded is the class manager. */
bool unloading_class_manager();

/* The name of the family numbered `number`, or an empty text. */
std::string family_name(int32_t number);

}  // namespace uld

#endif
