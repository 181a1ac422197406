/* The header that translated C programs include: the record names and the
 * declarations of every call the translator writes. */
#ifndef EQDEF_H
#define EQDEF_H

#include "eqpname.h"
#include "eqdefc.h"

#endif
