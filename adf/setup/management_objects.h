// The management-object classes through which a management client reads the
// datatype, operation and function-instance tables, one table row per
// object instance, and their registration, which start-up calls once and
// whose status it ignores.
#ifndef ADF_MANAGEMENT_OBJECTS_H
#define ADF_MANAGEMENT_OBJECTS_H

#include <array>
#include <span>

#include "adf.h"
#include <portlayer/mo.h>

extern "C" {

// Registers the three groups of classes, each only when the one before
// succeeded; returns the status of the last registration made.
DB_STATUS adg_mo_register(void);

}

namespace adf {

// The class tables of the datatype, operation and instance groups, in that
// order, each without its terminating record of zeros.
std::array<std::span<const MO_CLASS_DEF>, 3> mo_class_tables();

}  // namespace adf

#endif
