// Registration of the management-object classes through which a management
// client reads the datatype, operation and function-instance tables. Start-up
// calls it once and ignores the status.
#ifndef ADF_MANAGEMENT_OBJECTS_H
#define ADF_MANAGEMENT_OBJECTS_H

#include "adf.h"

extern "C" {

// Registers the three groups of classes; returns the status of the last
// registration made.
DB_STATUS adg_mo_register(void);

}

#endif
