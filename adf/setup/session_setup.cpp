// Session set-up: adg_init validates a caller's session block against its
// server block and puts the defaults into the fields the caller left unset.
// The front end calls it once for its session block; the embedded run time's
// copies of that block are validated the same way.
#include <cstring>

#include "adf.h"
#include "adf_errors.h"
#include "adf_tables.h"
#include "setup/server_block.h"

namespace {

constexpr int32_t kMaxDateFormat = DB_MLT4_DFMT;
constexpr int32_t kMaxMoneyPrecision = 2;
constexpr int32_t kMaxWidth = 255;
constexpr int32_t kMaxStringLimit = 4096;

// An integer output setting: -1 takes the default; a width must be 1..255, a
// precision 0 up to its width less one.
struct IntegerSetting {
    int32_t ADF_CB::*field;
    int32_t ADF_OUTARG::*fallback;
    int32_t ADF_CB::*width;   // set for a precision
};
constexpr IntegerSetting kIntegerSettings[] = {
    {&ADF_CB::adf_c_width, &ADF_OUTARG::ad_c_width, nullptr},
    {&ADF_CB::adf_t_width, &ADF_OUTARG::ad_t_width, nullptr},
    {&ADF_CB::adf_i1_width, &ADF_OUTARG::ad_i1_width, nullptr},
    {&ADF_CB::adf_i2_width, &ADF_OUTARG::ad_i2_width, nullptr},
    {&ADF_CB::adf_i4_width, &ADF_OUTARG::ad_i4_width, nullptr},
    {&ADF_CB::adf_f4_width, &ADF_OUTARG::ad_f4_width, nullptr},
    {&ADF_CB::adf_f8_width, &ADF_OUTARG::ad_f8_width, nullptr},
    {&ADF_CB::adf_f4_prec, &ADF_OUTARG::ad_f4_prec, &ADF_CB::adf_f4_width},
    {&ADF_CB::adf_f8_prec, &ADF_OUTARG::ad_f8_prec, &ADF_CB::adf_f8_width},
};

// A float style: 0 takes the default, else one of e, f, g, n.
struct StyleSetting {
    char ADF_CB::*field;
    char ADF_OUTARG::*fallback;
};
constexpr StyleSetting kStyleSettings[] = {
    {&ADF_CB::adf_f4_style, &ADF_OUTARG::ad_f4_style},
    {&ADF_CB::adf_f8_style, &ADF_OUTARG::ad_f8_style},
};

// Defaults and checks the output settings in order; stops at the first bad
// one, so later settings keep what the caller gave.
bool output_settings_valid(ADF_CB &cb)
{
    for (const IntegerSetting &s : kIntegerSettings) {
        int32_t &value = cb.*s.field;
        if (value == -1) {
            value = Adf_outarg_default.*s.fallback;
            continue;
        }
        const int32_t low = s.width == nullptr ? 1 : 0;
        const int32_t high = s.width == nullptr ? kMaxWidth : cb.*s.width - 1;
        if (value < low || value > high)
            return false;
    }
    for (const StyleSetting &s : kStyleSettings) {
        char &style = cb.*s.field;
        if (style == 0)
            style = Adf_outarg_default.*s.fallback;
        else if (style != 'e' && style != 'f' && style != 'g' && style != 'n')
            return false;
    }
    return true;
}

}  // namespace

extern "C" DB_STATUS adg_init(ADF_CB *cb)
{
    if (cb == nullptr || !adf::server_block_ready(cb->adf_srv_cb))
        return adu_error(cb, E_AD1009_BAD_SRV_BLOCK, 0);
    Adf_globs = cb->adf_srv_cb;

    cb->adf_warncb = ADF_WARN_COUNTERS{};
    cb->adf_collation = nullptr;

    if (cb->adf_dfmt < 0 || cb->adf_dfmt > kMaxDateFormat)
        return adu_error(cb, E_AD1001_BAD_DATE_FORMAT, 2, 4, &cb->adf_dfmt);
    if (std::memchr(cb->adf_mfmt_sign, '\0', sizeof cb->adf_mfmt_sign) == nullptr)
        return adu_error(cb, E_AD1002_BAD_CURRENCY_SIGN, 2,
                         static_cast<int>(sizeof cb->adf_mfmt_sign), cb->adf_mfmt_sign);
    if (cb->adf_mfmt_locat != 0 && cb->adf_mfmt_locat != 1)
        return adu_error(cb, E_AD1003_BAD_SIGN_POSITION, 2, 4, &cb->adf_mfmt_locat);
    if (cb->adf_mfmt_prec < 0 || cb->adf_mfmt_prec > kMaxMoneyPrecision)
        return adu_error(cb, E_AD1004_BAD_MONEY_PREC, 2, 4, &cb->adf_mfmt_prec);
    if (cb->adf_decimal_given != 0) {
        const char decimal = static_cast<char>(cb->adf_decimal_char & 0xFF);
        if (decimal != '.' && decimal != ',')
            return adu_error(cb, E_AD1005_BAD_DECIMAL_CHAR, 2, 4, &cb->adf_decimal_char);
    } else {
        cb->adf_decimal_char = '.';
        cb->adf_decimal_given = 1;
    }
    if (!output_settings_valid(*cb))
        return adu_error(cb, E_AD1006_BAD_OUTPUT_ARG, 0);
    if (cb->adf_qlang != DB_DRAL && cb->adf_qlang != DB_SQL)
        return adu_error(cb, E_AD1007_BAD_QUERY_LANG, 2, 4, &cb->adf_qlang);
    if (cb->adf_exmathopt < ADX_IGN_MATHEX || cb->adf_exmathopt > ADX_ERR_MATHEX)
        return adu_error(cb, E_AD1008_BAD_MATH_MODE, 2, 2, &cb->adf_exmathopt);
    if (cb->adf_nullstr_len == -1)
        cb->adf_nullstr_len = 0;
    else if (cb->adf_nullstr_len < 0 || (cb->adf_nullstr_len > 0 && cb->adf_nullstr == nullptr))
        return adu_error(cb, E_AD100A_BAD_NULL_STRING, 0);

    cb->adf_slang = 1;
    if (cb->adf_maxstring < 1 || cb->adf_maxstring > kMaxStringLimit) {
        int32_t limit = kMaxStringLimit;
        return adu_error(cb, E_AD100B_BAD_MAX_STRING, 4, 4, &cb->adf_maxstring, 4, &limit);
    }
    return E_DB_OK;
}
