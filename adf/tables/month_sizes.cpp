// The days of each month of a common year, January first; the date routines
// add the leap day themselves.
#include "adf_tables.h"

constexpr int32_t Adu_zr_dmsize[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
