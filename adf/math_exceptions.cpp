// Arithmetic exceptions. A caller's exception handler hands a caught
// exception to adx_handler, which by the session's math-exception mode
// ignores it, counts it as a warning or reports it as an error; adx_chkwarn
// later turns the counted warnings into reports, one a call.
#include <array>
#include <cstdint>

#include "adf.h"
#include "adf_errors.h"
#include <portlayer/ex.h>

namespace {

// What each arithmetic exception becomes: the counter it adds to in warn
// mode (null for exceptions that are always errors) and its error code.
struct MathException {
    int32_t number;
    int32_t ADF_WARN_COUNTERS::*counter;
    int32_t error;
};

constexpr auto kMathExceptions = std::to_array<MathException>({
    {EXINTDIV, &ADF_WARN_COUNTERS::ad_intdiv_cnt, E_AD1120_INTDIV_ERROR},
    {EXINTOVF, &ADF_WARN_COUNTERS::ad_intovf_cnt, E_AD1121_INTOVF_ERROR},
    {EXFLTDIV, &ADF_WARN_COUNTERS::ad_fltdiv_cnt, E_AD1122_FLTDIV_ERROR},
    {EXFLTOVF, &ADF_WARN_COUNTERS::ad_fltovf_cnt, E_AD1123_FLTOVF_ERROR},
    {EXFLTUND, &ADF_WARN_COUNTERS::ad_fltund_cnt, E_AD1124_FLTUND_ERROR},
    {EXMNYDIV, &ADF_WARN_COUNTERS::ad_mnydiv_cnt, E_AD1125_MNYDIV_ERROR},
    {EXDECDIV, &ADF_WARN_COUNTERS::ad_decdiv_cnt, E_AD1126_DECDIV_ERROR},
    {EXDECOVF, &ADF_WARN_COUNTERS::ad_decovf_cnt, E_AD1127_DECOVF_ERROR},
    {EXHINTDIV, nullptr, E_AD1120_INTDIV_ERROR},
    {EXHINTOVF, nullptr, E_AD1121_INTOVF_ERROR},
    {EXHFLTDIV, nullptr, E_AD1122_FLTDIV_ERROR},
    {EXHFLTOVF, nullptr, E_AD1123_FLTOVF_ERROR},
    {EXHFLTUND, nullptr, E_AD1124_FLTUND_ERROR},
});

// Reported as an error of its own; every other number outside the table is
// not an arithmetic exception and is answered with a warning the caller's
// handler passes on.
constexpr int32_t kBadException = 0x11301;

// The warnings adx_chkwarn reports, in the order it tests the counters, and
// whether the count is the warning's one parameter.
struct CountedWarning {
    int32_t ADF_WARN_COUNTERS::*counter;
    int32_t warning;
    bool count_is_parameter;
};

constexpr auto kCountedWarnings = std::to_array<CountedWarning>({
    {&ADF_WARN_COUNTERS::ad_intdiv_cnt, E_AD0120_INTDIV_WARN, true},
    {&ADF_WARN_COUNTERS::ad_intovf_cnt, E_AD0121_INTOVF_WARN, true},
    {&ADF_WARN_COUNTERS::ad_fltdiv_cnt, E_AD0122_FLTDIV_WARN, true},
    {&ADF_WARN_COUNTERS::ad_fltovf_cnt, E_AD0123_FLTOVF_WARN, true},
    {&ADF_WARN_COUNTERS::ad_fltund_cnt, E_AD0124_FLTUND_WARN, true},
    {&ADF_WARN_COUNTERS::ad_mnydiv_cnt, E_AD0125_MNYDIV_WARN, false},
    {&ADF_WARN_COUNTERS::ad_decdiv_cnt, E_AD0126_DECDIV_WARN, true},
    {&ADF_WARN_COUNTERS::ad_decovf_cnt, E_AD0127_DECOVF_WARN, true},
    {&ADF_WARN_COUNTERS::ad_noprint_cnt, E_AD0100_NOPRINT_CHAR, false},
    {&ADF_WARN_COUNTERS::ad_textnull_cnt, E_AD0102_TEXT_NUL, false},
    {&ADF_WARN_COUNTERS::ad_agabsdate_cnt, E_AD0500_ABSDATE_SKIPPED, true},
});

}  // namespace

extern "C" DB_STATUS adx_handler(ADF_CB *cb, EX_ARGS *ex)
{
    const int32_t number = ex != nullptr ? ex->exarg_num : 0;
    const MathException *found = nullptr;
    for (const MathException &entry : kMathExceptions)
        if (entry.number == number)
            found = &entry;

    if (found == nullptr)
        return adu_error(cb, number == kBadException ? E_AD6000_BAD_EXCEPTION
                                                     : E_AD0116_EX_UNKNOWN, 0);
    if (found->counter == nullptr || cb == nullptr)
        return adu_error(cb, found->error, 0);

    switch (cb->adf_exmathopt) {
    case ADX_IGN_MATHEX:
        cb->adf_errcb.ad_errcode = E_AD0001_EX_IGNORED;
        return E_DB_OK;
    case ADX_WRN_MATHEX:
        ++(cb->adf_warncb.*found->counter);
        return adu_error(cb, E_AD0115_EX_COUNTED, 0);
    case ADX_ERR_MATHEX:
        return adu_error(cb, found->error, 0);
    default:
        return adu_error(cb, E_AD6001_BAD_MATHEX_MODE, 0);
    }
}

extern "C" DB_STATUS adx_chkwarn(ADF_CB *cb)
{
    if (cb == nullptr)
        return E_DB_OK;
    for (const CountedWarning &entry : kCountedWarnings) {
        int32_t &counter = cb->adf_warncb.*entry.counter;
        if (counter == 0)
            continue;
        int32_t count = counter;
        counter = 0;
        return entry.count_is_parameter ? adu_error(cb, entry.warning, 2, 4, &count)
                                        : adu_error(cb, entry.warning, 0);
    }
    return E_DB_OK;
}
