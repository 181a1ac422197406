// Aggregates through adf_agbegin, adf_agnext and adf_agend, the step
// routines of each family behind them, and the refusals of the calls.
#include <cmath>
#include <cstring>
#include <limits>

#include "adf_routines.h"
#include "signal_capture.h"
#include "started_facility.h"

namespace {

class Aggregates : public StartedFacility {
protected:
    // Begins the aggregate with a work area of the given size.
    DB_STATUS begin(int16_t id, int32_t area = 4098)
    {
        work = ADF_AG_WORK{};
        space.assign(static_cast<std::size_t>(area), 0);
        work.adf_agfi = id;
        work.adf_agwork.db_data = space.data();
        work.adf_agwork.db_length = area;
        return adf_agbegin(cb(), &work);
    }

    // Begins, takes every value and ends into the result; the first failing
    // status.
    DB_STATUS run(int16_t id, std::vector<Value> values, Value &result, int32_t area = 4098)
    {
        DB_STATUS st = begin(id, area);
        for (Value &v : values)
            if (st == E_DB_OK)
                st = adf_agnext(cb(), &v.dv, &work);
        return st == E_DB_OK ? adf_agend(cb(), &work, &result.dv) : st;
    }

    ADF_AG_WORK work{};
    std::vector<unsigned char> space;
};

Value money(double cents) { return number(DB_MNY_TYPE, cents); }
Value flt(double v) { return number(DB_FLT_TYPE, v); }
Value flt4(float v) { return number(DB_FLT_TYPE, v); }

Value date(uint8_t status, int16_t year, int16_t month, uint16_t days, int32_t ms)
{
    std::vector<unsigned char> b(12, 0);
    b[0] = status;
    std::memcpy(&b[2], &year, 2);
    std::memcpy(&b[4], &month, 2);
    std::memcpy(&b[6], &days, 2);
    std::memcpy(&b[8], &ms, 4);
    return Value(DB_DTE_TYPE, std::move(b));
}
Value interval_days(uint16_t days) { return date(0x12, 0, 0, days, 0); }
Value interval_ms(int32_t ms) { return date(0x22, 0, 0, 0, ms); }
Value day_1998(uint16_t day) { return date(0x01, 1998, 1, day, 0); }
Value empty_date() { return date(0, 0, 0, 0, 0); }

// Packed decimal of precision p, scale s from an integer of its digits.
Value decimal(int64_t digits, int p, int s)
{
    std::vector<unsigned char> b(static_cast<std::size_t>((p + 2) / 2), 0);
    const bool negative = digits < 0;
    uint64_t v = negative ? static_cast<uint64_t>(-digits) : static_cast<uint64_t>(digits);
    b.back() = static_cast<unsigned char>(((v % 10) << 4) | (negative ? 0xD : 0xC));
    v /= 10;
    for (int i = static_cast<int>(b.size()) - 2; i >= 0; --i) {
        b[static_cast<std::size_t>(i)] = static_cast<unsigned char>((v % 10) | ((v / 10 % 10) << 4));
        v /= 100;
    }
    return Value(DB_DEC_TYPE, std::move(b), static_cast<int16_t>(p * 256 + s));
}

TEST_F(Aggregates, CountAnyAndCountStar)
{
    Value r = integer(0);
    ASSERT_EQ(run(93, {integer(1), integer(2), integer(3)}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 3);
    ASSERT_EQ(run(84, {}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 0);
    ASSERT_EQ(run(84, {integer(7)}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 1);

    Value two = integer(0, 2);
    ASSERT_EQ(begin(396), E_DB_OK);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(adf_agnext(cb(), nullptr, &work), E_DB_OK);
    ASSERT_EQ(adf_agend(cb(), &work, &two.dv), E_DB_OK);
    EXPECT_EQ(two.as<int16_t>(), 5);

    Value three(DB_INT_TYPE, 3);
    EXPECT_NE(run(93, {integer(1)}, three), E_DB_OK);
    EXPECT_EQ(code(), 0x29999);
}

TEST_F(Aggregates, AveragesKeepARunningMean)
{
    Value r = flt(-1);
    ASSERT_EQ(run(88, {integer(1), integer(2), integer(4)}, r), E_DB_OK);
    EXPECT_EQ(r.as<double>(), 2.3333333333333335);
    ASSERT_EQ(run(88, {}, r), E_DB_OK);   // DRAL: the end step's 0.0
    EXPECT_EQ(r.as<double>(), 0.0);

    Value m = money(0);
    ASSERT_EQ(run(89, {money(1000), money(1000), money(1001)}, m), E_DB_OK);
    EXPECT_EQ(m.as<double>(), 1000.0);
}

TEST_F(Aggregates, MinAndMaxTakeTheFirstValue)
{
    struct Case {
        int16_t id;
        std::vector<Value> in;
        double want;
    };
    Case cases[] = {
        {105, {integer(5), integer(7)}, 5}, {99, {integer(5), integer(7)}, 7},
        {105, {integer(-5), integer(-7)}, -7}, {99, {integer(-5), integer(-7)}, -5},
        {104, {flt(4), flt(8)}, 4}, {98, {flt(-4), flt(-8)}, -4},
        {104, {flt4(-4), flt4(-8)}, -8}, {98, {flt4(4), flt4(8)}, 8},
        {106, {money(-5), money(-7)}, -7}, {100, {money(5), money(7)}, 7},
    };
    for (Case &c : cases) {
        Value r = c.id == 105 || c.id == 99 ? integer(0) : c.id == 106 || c.id == 100 ? money(0) : flt(0);
        ASSERT_EQ(run(c.id, c.in, r), E_DB_OK) << c.id;
        const double got = r.dv.db_datatype == DB_INT_TYPE ? r.as<int32_t>() : r.as<double>();
        EXPECT_EQ(got, c.want) << c.id;
    }
}

TEST_F(Aggregates, SumsAndTheirOverflow)
{
    Value m = money(0);
    EXPECT_EQ(run(110, {money(6e13), money(6e13)}, m), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25031);
    EXPECT_EQ(work.adf_agcnt, 2);

    Value r = integer(0);
    const Signalled s = capture_signal([&] {
        return run(109, {integer(std::numeric_limits<int32_t>::max()), integer(1)}, r);
    });
    EXPECT_EQ(s.exception, 0x10a64);
}

TEST_F(Aggregates, DateIntervalSumAndAverage)
{
    Value r = empty_date();
    ASSERT_EQ(run(465, {interval_days(1), interval_ms(36 * 3600000)}, r), E_DB_OK);
    ADU_DATE_VALUE d;
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 2);
    EXPECT_EQ(d.dn_time, 12 * 3600000);

    ASSERT_EQ(run(464, {interval_days(1), interval_days(2)}, r), E_DB_OK);
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 1);
    EXPECT_EQ(d.dn_time, 12 * 3600000);

    ASSERT_EQ(run(465, {interval_days(1), empty_date()}, r), E_DB_OK);
    EXPECT_EQ(r.bytes[0], 0);

    // Absolute dates are skipped and counted for the warning.
    cb()->adf_warncb.ad_agabsdate_cnt = 0;
    ASSERT_EQ(run(465, {day_1998(1), interval_days(3), day_1998(2)}, r), E_DB_OK);
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 3);
    EXPECT_EQ(cb()->adf_warncb.ad_agabsdate_cnt, 2);
    adx_chkwarn(cb());
    EXPECT_EQ(code(), 0x20500);

    // The average checks its years as the sum does.
    ASSERT_EQ(run(464, {date(0x06, 700, 0, 0, 0), date(0x06, 700, 0, 0, 0)}, r), E_DB_OK);
    EXPECT_EQ(run(465, {date(0x06, 700, 0, 0, 0), date(0x06, 700, 0, 0, 0)}, r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505a);
}

TEST_F(Aggregates, DateMinAndMax)
{
    Value r = empty_date();
    ASSERT_EQ(run(97, {day_1998(1), empty_date(), day_1998(5)}, r, 12), E_DB_OK);
    EXPECT_EQ(std::memcmp(r.bytes.data(), day_1998(5).bytes.data(), 12), 0);
    ASSERT_EQ(run(103, {empty_date(), day_1998(5), day_1998(2)}, r, 12), E_DB_OK);
    EXPECT_EQ(std::memcmp(r.bytes.data(), day_1998(2).bytes.data(), 12), 0);
    ASSERT_EQ(run(103, {empty_date(), empty_date()}, r, 12), E_DB_OK);
    EXPECT_EQ(r.bytes[0], 0);
    EXPECT_EQ(run(103, {}, r, 11), E_DB_ERROR);
    EXPECT_EQ(code(), 0x24003);
}

TEST_F(Aggregates, Decimals)
{
    Value r = decimal(0, 5, 2);
    ASSERT_EQ(run(536, {decimal(150, 5, 2), decimal(-225, 5, 2)}, r, 16), E_DB_OK);
    EXPECT_EQ(r.bytes, decimal(-225, 5, 2).bytes);
    ASSERT_EQ(run(535, {decimal(150, 5, 2), decimal(-225, 5, 2)}, r, 16), E_DB_OK);
    EXPECT_EQ(r.bytes, decimal(150, 5, 2).bytes);
    EXPECT_EQ(work.adf_agwork.db_length, 16);

    Value sum = decimal(0, 31, 2);
    ASSERT_EQ(run(537, {decimal(99999, 5, 2), decimal(1, 5, 2)}, sum, 16), E_DB_OK);
    EXPECT_EQ(sum.bytes, decimal(100000, 31, 2).bytes);

    Value avg = decimal(0, 31, 3);
    ASSERT_EQ(run(533, {decimal(100, 5, 2), decimal(101, 5, 2)}, avg, 16), E_DB_OK);
    EXPECT_EQ(avg.bytes, decimal(1005, 31, 3).bytes);
}

TEST_F(Aggregates, CallRefusals)
{
    Value r = integer(0);
    EXPECT_EQ(begin(50), E_DB_ERROR);   // integer +
    EXPECT_EQ(code(), 0x24002);
    EXPECT_EQ(begin(971), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22010);

    ASSERT_EQ(begin(93), E_DB_OK);
    Value f = flt(1);
    EXPECT_EQ(adf_agnext(cb(), &f.dv, &work), E_DB_ERROR);
    EXPECT_EQ(code(), 0x24004);
    // A null under count leaves the count.
    Value n = integer(4).nullable(true);
    ASSERT_EQ(adf_agnext(cb(), &n.dv, &work), E_DB_OK);
    EXPECT_EQ(work.adf_agcnt, 0);
    ASSERT_EQ(adf_agend(cb(), &work, &r.dv), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 0);
}

TEST_F(Aggregates, EmptyGroupsUnderSql)
{
    cb()->adf_qlang = DB_SQL;
    Value r = integer(9).nullable();
    ASSERT_EQ(run(109, {}, r), E_DB_OK);
    EXPECT_EQ(r.last(), 1);
    Value plain = integer(9);
    EXPECT_EQ(run(109, {}, plain), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21012);
    Value c = integer(9).nullable(true);
    ASSERT_EQ(run(93, {}, c), E_DB_OK);
    EXPECT_EQ(c.last(), 0);
    EXPECT_EQ(c.as<int32_t>(), 0);
}

}  // namespace
