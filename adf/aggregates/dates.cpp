// sum and avg of date intervals, min and max of dates. The interval total
// keeps the ORed statuses, the empty-date flag and the months in integer
// accumulators 1 to 3 and the milliseconds in float accumulator 1.
#include <cmath>
#include <cstdint>

#include "aggregates/steps.h"
#include "types/date/date_value.h"

using namespace adf;
using namespace adf::aggregates;
using namespace adf::date;

namespace {

constexpr double kMonthMs = 2'629'746'000.0;   // an average month

int32_t &statuses(ADF_AG_WORK *work) { return work->adf_agirtn[0]; }
int32_t &empty_came(ADF_AG_WORK *work) { return work->adf_agirtn[1]; }
int32_t &months(ADF_AG_WORK *work) { return work->adf_agirtn[2]; }
double &milliseconds(ADF_AG_WORK *work) { return work->adf_agfrtn[0]; }

// The interval of the total's days, time and months, normalised; 0x2505a
// when its years lie outside the interval range.
DB_STATUS write_interval(ADF_CB *cb, DB_DATA_VALUE *result, double total_ms, int32_t month_total,
                         int32_t status)
{
    if (result->db_length < AD_DN_LENGTH)
        return adf::bad_length(cb);
    ADU_DATE_VALUE d{};
    const double days = std::trunc(total_ms / kDayMs);
    set_day_count(d, static_cast<int64_t>(days));
    d.dn_time = static_cast<int32_t>(std::trunc(total_ms - days * kDayMs));
    d.dn_month = static_cast<int16_t>(month_total);
    d.dn_year = 0;
    d.dn_status = static_cast<uint8_t>(status | (days > 0 ? AD_DN_DAYSPEC : 0));
    adu_2normldint(&d);
    if (d.dn_year < -kMaxIntervalYears || d.dn_year > kMaxIntervalYears) {
        int16_t years = d.dn_year;
        return adu_error(cb, E_AD505A_INTERVAL_YEARS, 2, 2, &years);
    }
    write_date(adf::bytes_of(*result), d);
    return E_DB_OK;
}

DB_STATUS take_date(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work, bool min)
{
    if (value->db_length < AD_DN_LENGTH || work->adf_agwork.db_length < AD_DN_LENGTH)
        return adf::bad_length(cb);
    const auto *incoming = static_cast<const unsigned char *>(value->db_data);
    auto *current = adf::bytes_of(work->adf_agwork);
    bool replace = work->adf_agcnt == 0 || current[0] == 0;
    if (!replace && incoming[0] != 0) {
        DB_DATA_VALUE held = work->adf_agwork;
        held.db_length = AD_DN_LENGTH;
        int32_t order = 0;
        const DB_STATUS st = adu_4date_cmp(cb, &held, value, &order);
        if (st != E_DB_OK)
            return st;
        replace = min ? order > 0 : order < 0;
    }
    if (replace)
        std::memcpy(current, incoming, AD_DN_LENGTH);
    ++work->adf_agcnt;
    return E_DB_OK;
}

}  // namespace

extern "C" {

// Absolute dates are skipped and counted for the warning that adx_chkwarn
// gives later.
DB_STATUS adu_N0d_tot_date(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    ADU_DATE_VALUE d{};
    DB_STATUS st = E_DB_OK;
    if (!read_operand(cb, *value, &d, &st))
        return st;
    if (absolute(d)) {
        ++cb->adf_warncb.ad_agabsdate_cnt;
        return E_DB_OK;
    }
    ++work->adf_agcnt;
    statuses(work) |= d.dn_status;
    if (d.dn_status == 0) {
        empty_came(work) = 1;
        return E_DB_OK;
    }
    if (d.dn_status & AD_DN_YEARSPEC)
        months(work) += d.dn_year * 12;
    if (d.dn_status & AD_DN_MONTHSPEC)
        months(work) += d.dn_month;
    if (d.dn_status & AD_DN_DAYSPEC)
        milliseconds(work) += static_cast<double>(day_count(d)) * kDayMs;
    if (d.dn_status & AD_DN_TIMESPEC)
        milliseconds(work) += d.dn_time;
    return E_DB_OK;
}

DB_STATUS adu_E4d_sum_date(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0 || empty_came(work))
        return adc_getempty(cb, result);
    return write_interval(cb, result, milliseconds(work), months(work), statuses(work));
}

// The remainder of the months goes into the days at an average month's
// length. Its years are checked as the sum's are.
DB_STATUS adu_E3d_avg_date(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    const int32_t n = work->adf_agcnt;
    if (n == 0 || empty_came(work))
        return adc_getempty(cb, result);
    int32_t status = statuses(work);
    const int32_t month_part = months(work) / n;
    if (month_part != 0)
        status |= AD_DN_MONTHSPEC;
    const double x = ((months(work) % n) * kMonthMs + milliseconds(work)) / n;
    const double days = std::trunc(x / kDayMs);
    if (days != 0)
        status |= AD_DN_DAYSPEC;
    if (std::trunc(x - days * kDayMs) != 0)
        status |= AD_DN_TIMESPEC;
    return write_interval(cb, result, x, month_part, status);
}

DB_STATUS adu_B0d_minmax_date(ADF_CB *cb, ADF_AG_WORK *work)
{
    return begin_with_area(cb, work, DB_DTE_TYPE);
}

DB_STATUS adu_N5d_min_date(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_date(cb, value, work, true);
}

DB_STATUS adu_N6d_max_date(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work)
{
    return take_date(cb, value, work, false);
}

DB_STATUS adu_E0d_minmax_date(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result)
{
    if (work->adf_agcnt == 0)
        return adc_getempty(cb, result);
    if (result->db_length < AD_DN_LENGTH)
        return adf::bad_length(cb);
    std::memcpy(result->db_data, work->adf_agwork.db_data, AD_DN_LENGTH);
    return E_DB_OK;
}

}  // extern "C"
