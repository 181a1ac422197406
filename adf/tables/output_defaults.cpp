// The default output settings that session set-up puts into a session block
// whose caller asks for them (an integer field of -1, a style of 0).
#include "adf_tables.h"

constexpr ADF_OUTARG Adf_outarg_default = {
    .ad_c_width = 6,
    .ad_t_width = 6,
    .ad_i1_width = 6,
    .ad_i2_width = 6,
    .ad_i4_width = 13,
    .ad_f4_width = 11,
    .ad_f8_width = 11,
    .ad_f4_prec = 3,
    .ad_f8_prec = 3,
    .ad_unused = {-1, -1},
    .ad_f4_style = 'n',
    .ad_f8_style = 'n',
};
