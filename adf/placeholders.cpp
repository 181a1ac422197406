// Link placeholders: every routine that the built-in tables name and that is
// not built yet. Each reports the facility's internal error 0x29999 through the
// session block, so that any instance or slot can be called and fails cleanly.
// Each group is replaced by the work named in its comment.
#include "adf_errors.h"
#include "adf_routines.h"

namespace {

DB_STATUS not_built(ADF_CB *cb) { return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0); }

}  // namespace

extern "C" {

// Aggregate steps of security labels.
// Replaced by the security-label work.
DB_STATUS adu_B0o_minmax_sec(ADF_CB *cb, struct ADF_AG_WORK *) { return not_built(cb); }
DB_STATUS adu_N6o_max_sec(ADF_CB *cb, DB_DATA_VALUE *,
                          struct ADF_AG_WORK *) { return not_built(cb); }
DB_STATUS adu_E0o_minmax_sec(ADF_CB *cb, struct ADF_AG_WORK *,
                             DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_N5o_min_sec(ADF_CB *cb, DB_DATA_VALUE *,
                          struct ADF_AG_WORK *) { return not_built(cb); }

// Security labels and short security labels.
// Replaced by the security-label routines.
DB_STATUS adu_1seclbl_cmp(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *,
                          int32_t *) { return not_built(cb); }
DB_STATUS adu_1secid_cmp(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *,
                         int32_t *) { return not_built(cb); }
DB_STATUS adu_2seclbltoseclbl(ADF_CB *cb, DB_DATA_VALUE *,
                              DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_2secidtosecid(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_3seclbltostr(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_3secidtostr(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_4strtoseclbl(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_4strtosecid(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_5seclbl_exp(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_5secid_exp(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_6seclbl_hex(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_6secid_hex(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_7seclbl_extlen(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_7secid_extlen(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_8seclbl_lub(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *,
                          DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_9seclbl_sess(ADF_CB *cb, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_11secidtolbl(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_12seclbltoid(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_11seclbl_byte(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_14secid_byte(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_12byte_seclbl(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_15byte_secid(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_13secid_mac(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *,
                          DB_DATA_VALUE *) { return not_built(cb); }
DB_STATUS adu_13seclbl_disjoint(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *,
                                DB_DATA_VALUE *) { return not_built(cb); }

// The executor's direct calls into later work.
// Replaced by security labels, short security labels and security-object requests.
DB_STATUS adu_10seclbl_rawcmp(ADF_CB *cb, int16_t, DB_DATA_VALUE *, DB_DATA_VALUE *,
                              int32_t *) { return not_built(cb); }
DB_STATUS adu_10secid_rawcmp(ADF_CB *cb, int16_t, DB_DATA_VALUE *, DB_DATA_VALUE *,
                             int32_t *) { return not_built(cb); }

}  // extern "C"
