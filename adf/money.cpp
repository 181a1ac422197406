// Money.
//
// A money value is an IEEE double (8 bytes, at any address) counting whole
// cents; valid values lie within plus or minus 99,999,999,999,999 cents. It
// is shown in units with the session's currency sign, placed before or after
// the number, and the session's precision.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dispatch.h"
#include "families.h"
#include <portlayer/cv.h>

namespace {

constexpr double kMaxMoney = 99999999999999.0;
constexpr int32_t kMaxSign = 4;   // characters of a currency sign

}  // namespace

namespace adf {

DB_STATUS check_money_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    const double value = load<double>(dv.db_data);
    return value >= -kMaxMoney && value <= kMaxMoney ? E_DB_OK
                                                     : adu_error(cb, E_AD1014_BAD_VALUE, 0);
}

DB_STATUS show_money(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length)
{
    if (dv.db_length != static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    const std::string_view sign(cb->adf_mfmt_sign, strnlen(cb->adf_mfmt_sign, kMaxSign));
    const auto sign_length = static_cast<int32_t>(sign.size());
    char number_text[kMoneyWidth + 1];
    int16_t length = 0;
    if (CVfa(load<double>(dv.db_data) / 100.0, kMoneyWidth - sign_length, cb->adf_mfmt_prec, 'f',
             decimal_char(*cb), number_text, &length) != 0)
        return internal_error(cb);
    std::string_view number(number_text, static_cast<std::size_t>(length));
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));

    char text[kMoneyWidth + kMaxSign];
    std::size_t n = 0;
    const bool leading = cb->adf_mfmt_locat == 0;
    const bool with_sign = number.size() + sign.size() <= static_cast<std::size_t>(kMoneyWidth);
    if (leading && with_sign) {
        std::memcpy(text, sign.data(), sign.size());
        n = sign.size();
    }
    std::memcpy(text + n, number.data(), number.size());
    n += number.size();
    if (!leading && with_sign) {
        std::memcpy(text + n, sign.data(), sign.size());
        n += sign.size();
    }
    return right_justified(cb, result, {text, n}, kMoneyWidth, out_length);
}

}  // namespace adf
