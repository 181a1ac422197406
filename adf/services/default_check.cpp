// The default check: whether a column's default value fits the column. The
// default is converted into the column's descriptor; a float4 column must be
// able to hold its magnitude, and other implicitly coercible types must give
// the default back unchanged when converted back. Table creation and the
// front end's column definitions call it.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "services/dispatch.h"

namespace {

// Room for the longest string a default can be (4,096 characters), its
// count and its null byte.
constexpr int32_t kWorkSize = 4104;
constexpr double kFloat4Max = 3.40282347e38;
constexpr double kFloat4Min = 1.17549435e-38;

// Ignores arithmetic exceptions and truncates strings silently while it
// lives, and puts the session's modes back when it ends.
class QuietModes {
public:
    explicit QuietModes(ADF_CB &cb)
        : cb_(cb), math_(cb.adf_exmathopt), truncation_(cb.adf_strtrunc_opt)
    {
        cb.adf_exmathopt = ADX_IGN_MATHEX;
        cb.adf_strtrunc_opt = 1;
    }
    ~QuietModes()
    {
        cb_.adf_exmathopt = math_;
        cb_.adf_strtrunc_opt = truncation_;
    }
    QuietModes(const QuietModes &) = delete;
    QuietModes &operator=(const QuietModes &) = delete;

private:
    ADF_CB &cb_;
    int16_t math_;
    int16_t truncation_;
};

DB_STATUS does_not_fit(ADF_CB *cb) { return adu_error(cb, E_AD1090_BAD_DEFAULT, 0); }

// A float4 column holds zero and magnitudes from the smallest normal to the
// largest finite 4-byte float. A null default has no magnitude to check.
DB_STATUS check_float4(ADF_CB *cb, DB_DATA_VALUE *default_value)
{
    if (adf_is_null(default_value))
        return E_DB_OK;
    double value = 0;
    DB_DATA_VALUE wide{&value, sizeof value, DB_FLT_TYPE, 0};
    const DB_STATUS status = adc_cvinto(cb, default_value, &wide);
    if (DB_FAILURE_MACRO(status))
        return status;
    const double magnitude = std::fabs(value);
    if (magnitude > kFloat4Max || (magnitude > 0 && magnitude < kFloat4Min))
        return does_not_fit(cb);
    return E_DB_OK;
}

// The column's value converted back into the default's datatype must equal
// the default.
DB_STATUS check_round_trip(ADF_CB *cb, DB_DATA_VALUE *default_value, DB_DATA_VALUE *column)
{
    if (default_value->db_length < 0 || default_value->db_length > kWorkSize)
        return does_not_fit(cb);
    alignas(std::max_align_t) unsigned char area[kWorkSize];
    DB_DATA_VALUE back{area, default_value->db_length, default_value->db_datatype,
                       default_value->db_prec};
    DB_STATUS status = adc_cvinto(cb, column, &back);
    if (DB_FAILURE_MACRO(status))
        return status;
    int32_t order = 0;
    status = adc_compare(cb, default_value, &back, &order);
    if (DB_FAILURE_MACRO(status))
        return status;
    return order != 0 ? does_not_fit(cb) : E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS adc_defchk(ADF_CB *cb, DB_DATA_VALUE *default_value, DB_DATA_VALUE *column)
{
    const ADI_DT_ENTRY *d_entry = adf::find_datatype(default_value->db_datatype);
    const ADI_DT_ENTRY *c_entry = adf::find_datatype(column->db_datatype);
    if (d_entry == nullptr || c_entry == nullptr)
        return adf::unknown_datatype(cb);
    const bool d_implicit = (d_entry->adi_dtstat_bits & AD_IMPLICIT_COERCE) != 0;
    const bool c_implicit = (c_entry->adi_dtstat_bits & AD_IMPLICIT_COERCE) != 0;
    if (!d_implicit && c_implicit)
        return does_not_fit(cb);

    const QuietModes quiet(*cb);
    const DB_DT_ID d = adf_base_id(default_value->db_datatype);
    const DB_DT_ID c = adf_base_id(column->db_datatype);
    const int32_t ld = default_value->db_length - (default_value->db_datatype < 0 ? 1 : 0);
    const int32_t lc = column->db_length - (column->db_datatype < 0 ? 1 : 0);
    if (d == c && ld == lc && (c != DB_DEC_TYPE || default_value->db_prec == column->db_prec))
        return E_DB_OK;

    const DB_STATUS status = adc_cvinto(cb, default_value, column);
    if (DB_FAILURE_MACRO(status) || !c_implicit)
        return status;
    DB_STATUS checked = E_DB_OK;
    if (c == DB_FLT_TYPE) {
        if (lc == 4)
            checked = check_float4(cb, default_value);
    } else {
        checked = check_round_trip(cb, default_value, column);
    }
    return DB_FAILURE_MACRO(checked) ? checked : status;
}
