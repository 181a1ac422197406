// Aggregates through adf_agbegin, adf_agnext and adf_agend, the step
// routines of each family behind them, and the refusals of the calls.
#include <cmath>
#include <cstring>
#include <limits>

#include "aggregate_fixture.h"
#include "signal_capture.h"

namespace {

TEST_F(Aggregates, CountAnyAndCountStar)
{
    Value r = integer(0);
    ASSERT_EQ(run(93, {integer(1), integer(2), integer(3)}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 3);
    // 84 tells whether there was any value: 0 for an empty group, 1 once a value has come.
    ASSERT_EQ(run(84, {}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 0);
    ASSERT_EQ(run(84, {integer(7)}, r), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 1);

    Value two = integer(0, 2);
    // The steps are called one by one here because run() passes a value each time, while 396 takes
    // none and gets a null pointer.
    ASSERT_EQ(begin(396), E_DB_OK);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(adf_agnext(cb(), nullptr, &work), E_DB_OK);
    ASSERT_EQ(adf_agend(cb(), &work, &two.dv), E_DB_OK);
    EXPECT_EQ(two.as<int16_t>(), 5);

    // Three bytes is not an integer width that the result can be stored in, so the run fails
    // although the count itself is fine.
    Value three(DB_INT_TYPE, 3);
    EXPECT_NE(run(93, {integer(1)}, three), E_DB_OK);
    EXPECT_EQ(code(), 0x29999);
}

TEST_F(Aggregates, AveragesKeepARunningMean)
{
    // Starts at -1 so that the 0.0 of the empty group below cannot be mistaken for an untouched
    // result; by then it holds the earlier mean.
    Value r = flt(-1);
    ASSERT_EQ(run(88, {integer(1), integer(2), integer(4)}, r), E_DB_OK);
    // The mean moves 1, 1.5, then 1.5 + 2.5 / 3, and the result must match to the last bit.
    EXPECT_EQ(r.as<double>(), 2.3333333333333335);
    ASSERT_EQ(run(88, {}, r), E_DB_OK);   // DRAL: the end step's 0.0
    EXPECT_EQ(r.as<double>(), 0.0);

    Value m = money(0);
    // 3001 / 3 is 1000.33, and a money result holds whole cents, so 1000 is stored.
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
    // The signs are chosen to expose a state that starts at zero: min of 5 and 7 would then give
    // 0, and so would max of -5 and -7. Either value may be the winner, so replacing the first one
    // is covered too.
    Case cases[] = {
        {105, {integer(5), integer(7)}, 5}, {99, {integer(5), integer(7)}, 7},
        {105, {integer(-5), integer(-7)}, -7}, {99, {integer(-5), integer(-7)}, -5},
        {104, {flt(4), flt(8)}, 4}, {98, {flt(-4), flt(-8)}, -4},
        {104, {flt4(-4), flt4(-8)}, -8}, {98, {flt4(4), flt4(8)}, 8},
        {106, {money(-5), money(-7)}, -7}, {100, {money(5), money(7)}, 7},
    };
    for (Case &c : cases) {
        // The result has to be of the family the instance returns: integer for 105 and 99, money
        // for 106 and 100, float for the rest.
        Value r = c.id == 105 || c.id == 99 ? integer(0) : c.id == 106 || c.id == 100 ? money(0) : flt(0);
        ASSERT_EQ(run(c.id, c.in, r), E_DB_OK) << c.id;
        const double got = r.dv.db_datatype == DB_INT_TYPE ? r.as<int32_t>() : r.as<double>();
        EXPECT_EQ(got, c.want) << c.id;
    }
}

TEST_F(Aggregates, SumsAndTheirOverflow)
{
    Value m = money(0);
    // One value of 6e13 cents is accepted, but the total of 1.2e14 is beyond the money range.
    EXPECT_EQ(run(110, {money(6e13), money(6e13)}, m), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25031);
    // Both values are counted although the sum was refused.
    EXPECT_EQ(work.adf_agcnt, 2);

    Value r = integer(0);
    // Without a mode set, an integer sum that passes the largest 4-byte value shows up as a raised
    // exception, so the run needs the capture around it.
    const Signalled s = capture_signal([&] {
        return run(109, {integer(std::numeric_limits<int32_t>::max()), integer(1)}, r);
    });
    EXPECT_EQ(s.exception, 0x10a64);
}

TEST_F(Aggregates, DateIntervalSumAndAverage)
{
    Value r = empty_date();
    // Time beyond a whole day is carried into the days: 1 day + 36 hours gives 2 days and 12
    // hours.
    ASSERT_EQ(run(465, {interval_days(1), interval_ms(36 * 3600000)}, r), E_DB_OK);
    ADU_DATE_VALUE d;
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 2);
    EXPECT_EQ(d.dn_time, 12 * 3600000);

    // 3 days over 2 values is 1.5 days, and the half day comes back as 12 hours in the time field.
    ASSERT_EQ(run(464, {interval_days(1), interval_days(2)}, r), E_DB_OK);
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 1);
    EXPECT_EQ(d.dn_time, 12 * 3600000);

    // One empty date makes the whole sum empty, which shows as a status byte of 0.
    ASSERT_EQ(run(465, {interval_days(1), empty_date()}, r), E_DB_OK);
    EXPECT_EQ(r.bytes[0], 0);

    // Absolute dates are skipped and counted for the warning.
    cb()->adf_warncb.ad_agabsdate_cnt = 0;
    // Only the interval of 3 days is summed; the two absolute dates go to the warning count.
    ASSERT_EQ(run(465, {day_1998(1), interval_days(3), day_1998(2)}, r), E_DB_OK);
    std::memcpy(&d, r.bytes.data(), 12);
    EXPECT_EQ(d.dn_lowday, 3);
    EXPECT_EQ(cb()->adf_warncb.ad_agabsdate_cnt, 2);
    // The count stays silent until this call turns it into a warning code.
    adx_chkwarn(cb());
    EXPECT_EQ(code(), 0x20500);

    // The average checks its years as the sum does.
    ASSERT_EQ(run(464, {date(0x06, 700, 0, 0, 0), date(0x06, 700, 0, 0, 0)}, r), E_DB_OK);
    // The same two values that average to 700 years add up to 1400, which the sum refuses.
    EXPECT_EQ(run(465, {date(0x06, 700, 0, 0, 0), date(0x06, 700, 0, 0, 0)}, r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505a);
}

TEST_F(Aggregates, DateMinAndMax)
{
    Value r = empty_date();
    // An empty date between two real ones neither wins nor resets the maximum. The area of 12
    // bytes holds exactly one date.
    ASSERT_EQ(run(97, {day_1998(1), empty_date(), day_1998(5)}, r, 12), E_DB_OK);
    EXPECT_EQ(std::memcmp(r.bytes.data(), day_1998(5).bytes.data(), 12), 0);
    // The empty date comes first here, yet it does not stand as the lowest: the first real date
    // replaces it.
    ASSERT_EQ(run(103, {empty_date(), day_1998(5), day_1998(2)}, r, 12), E_DB_OK);
    EXPECT_EQ(std::memcmp(r.bytes.data(), day_1998(2).bytes.data(), 12), 0);
    // With nothing but empty dates the result is the empty date.
    ASSERT_EQ(run(103, {empty_date(), empty_date()}, r, 12), E_DB_OK);
    EXPECT_EQ(r.bytes[0], 0);
    // One byte less than a date needs is refused at the begin step, before there is any value.
    EXPECT_EQ(run(103, {}, r, 11), E_DB_ERROR);
    EXPECT_EQ(code(), 0x24003);
}

TEST_F(Aggregates, Decimals)
{
    Value r = decimal("0.00", 5, 2);
    ASSERT_EQ(run(536, {decimal("1.50", 5, 2), decimal("-2.25", 5, 2)}, r, 16), E_DB_OK);
    // Compared byte by byte, so the sign half byte has to match as well.
    EXPECT_EQ(r.bytes, decimal("-2.25", 5, 2).bytes);
    ASSERT_EQ(run(535, {decimal("1.50", 5, 2), decimal("-2.25", 5, 2)}, r, 16), E_DB_OK);
    EXPECT_EQ(r.bytes, decimal("1.50", 5, 2).bytes);
    // The values take 3 bytes each, but the recorded length of the work area stays at 16.
    EXPECT_EQ(work.adf_agwork.db_length, 16);

    Value sum = decimal("0.00", 31, 2);
    // 999.99 + 0.01 needs six digits, more than the arguments' precision of 5, so the result is
    // given 31.
    ASSERT_EQ(run(537, {decimal("999.99", 5, 2), decimal("0.01", 5, 2)}, sum, 16), E_DB_OK);
    EXPECT_EQ(sum.bytes, decimal("1000.00", 31, 2).bytes);

    Value avg = decimal("0.000", 31, 3);
    // 2.01 / 2 = 1.005 needs one more decimal than the arguments have, hence the result scale of
    // 3.
    ASSERT_EQ(run(533, {decimal("1.00", 5, 2), decimal("1.01", 5, 2)}, avg, 16), E_DB_OK);
    EXPECT_EQ(avg.bytes, decimal("1.005", 31, 3).bytes);
}

TEST_F(Aggregates, CallRefusals)
{
    Value r = integer(0);
    // An id that exists but is no aggregate and an id without an instance, 971 below, are told
    // apart by their codes.
    EXPECT_EQ(begin(50), E_DB_ERROR);   // integer +
    EXPECT_EQ(code(), 0x24002);
    EXPECT_EQ(begin(971), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22010);

    ASSERT_EQ(begin(93), E_DB_OK);
    // A float under the count of integers is refused by its type, and the block remains usable for
    // the calls that follow.
    Value f = flt(1);
    EXPECT_EQ(adf_agnext(cb(), &f.dv, &work), E_DB_ERROR);
    EXPECT_EQ(code(), 0x24004);
    // A null under count leaves the count.
    Value n = integer(4).nullable(true);
    ASSERT_EQ(adf_agnext(cb(), &n.dv, &work), E_DB_OK);
    EXPECT_EQ(work.adf_agcnt, 0);
    // Neither the refused float nor the skipped null has raised the count, so the group ends as an
    // empty one.
    ASSERT_EQ(adf_agend(cb(), &work, &r.dv), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 0);
}

TEST_F(Aggregates, EmptyGroupsUnderSql)
{
    cb()->adf_qlang = DB_SQL;
    // A sum of no values is null under SQL, so the result needs a null byte, the last one, to say
    // so.
    Value r = integer(9).nullable();
    ASSERT_EQ(run(109, {}, r), E_DB_OK);
    EXPECT_EQ(r.last(), 1);
    // A result without a null byte cannot take that null, and the end step reports an error
    // instead.
    Value plain = integer(9);
    EXPECT_EQ(run(109, {}, plain), E_DB_ERROR);
    EXPECT_EQ(code(), 0x21012);
    // Counting no values gives 0, not null. The result starts out as null to show that the end
    // step clears the flag.
    Value c = integer(9).nullable(true);
    ASSERT_EQ(run(93, {}, c), E_DB_OK);
    EXPECT_EQ(c.last(), 0);
    EXPECT_EQ(c.as<int32_t>(), 0);
}

// Mode 3 makes the overflow of an integer sum an error; a count at the
// largest count signals it and keeps the count.
TEST_F(Aggregates, IntegerOverflowInErrorMode)
{
    cb()->adf_exmathopt = ADX_ERR_MATHEX;
    ASSERT_EQ(begin(109), E_DB_OK);
    Value big = integer(std::numeric_limits<int32_t>::max()), one = integer(1);
    // Reaching the largest integer exactly is still allowed; only the further 1 overflows.
    ASSERT_EQ(adf_agnext(cb(), &big.dv, &work), E_DB_OK);
    EXPECT_EQ(settle_signal(cb(), [&] { adf_agnext(cb(), &one.dv, &work); }), EXINTOVF);
    EXPECT_EQ(code(), 0x21121);

    ASSERT_EQ(begin(93), E_DB_OK);
    // The count is set directly, which stands in for more than two billion calls.
    work.adf_agcnt = std::numeric_limits<int32_t>::max();
    const Signalled s = capture_signal([&] { return adf_agnext(cb(), &one.dv, &work); });
    EXPECT_EQ(s.exception, EXINTOVF);
    // The step itself still succeeds; the overflow is reported by the exception alone.
    EXPECT_EQ(s.status, E_DB_OK);
    EXPECT_EQ(work.adf_agcnt, std::numeric_limits<int32_t>::max());
}

// A 4-byte float sum tests the single-precision range at the end only.
TEST_F(Aggregates, FloatSumIntoFourBytes)
{
    Value r4 = flt4(0);
    // 3e38 fits a single-precision float, but the total of 6e38 is above its largest value of
    // about 3.4e38.
    Signalled s = capture_signal([&] { return run(108, {flt4(3e38f), flt4(3e38f)}, r4); });
    EXPECT_EQ(s.exception, EXFLTOVF);
    // The sum passes through 6e38 on the way and comes back to 3e38, which shows that it is kept
    // in double precision until the end step narrows it.
    s = capture_signal([&] { return run(108, {flt4(3e38f), flt4(3e38f), flt4(-3e38f)}, r4); });
    EXPECT_EQ(s.exception, 0);
    EXPECT_EQ(r4.as<float>(), 3e38f);
    Value r8 = flt(0);
    // The same values into an 8-byte result need no narrowing, so nothing is signalled.
    s = capture_signal([&] { return run(108, {flt4(3e38f), flt4(3e38f)}, r8); });
    EXPECT_EQ(s.exception, 0);
    EXPECT_EQ(r8.as<double>(), 2.0 * static_cast<double>(3e38f));
}

// min and max of strings by the string order, of keys by their bytes; the
// end step pads a longer c or char result with blanks, any other with
// zeros, and an empty group gives the empty value.
TEST_F(Aggregates, StringAndKeyMinAndMax)
{
    // The winner of max comes first, that of min in the middle, so a step that just keeps the last
    // value fails.
    const auto chars = [](DB_DT_ID type) {
        return std::vector<Value>{text_value(type, "pear "), text_value(type, "apple"),
                                  text_value(type, "fig  ")};
    };
    // The length of 8 covers a two-byte count and up to six bytes of text.
    const auto texts = [](DB_DT_ID type) {
        return std::vector<Value>{varying(type, "pear", 8), varying(type, "apple", 8),
                                  varying(type, "fig", 8)};
    };
    // Keys differ in their first byte alone, and that byte decides the order.
    const auto key = [](DB_DT_ID type, int32_t length, unsigned char first) {
        std::vector<unsigned char> b(static_cast<std::size_t>(length), 0x11);
        b[0] = first;
        return Value(type, std::move(b));
    };
    const auto keys = [&](DB_DT_ID type, int32_t length) {
        return std::vector<Value>{key(type, length, 5), key(type, length, 9), key(type, length, 1)};
    };
    // The expected bytes of a fixed-length result: the text, then the fill byte up to the length.
    const auto padded = [](std::string_view text, int32_t length, unsigned char fill) {
        std::vector<unsigned char> b(text.begin(), text.end());
        b.resize(static_cast<std::size_t>(length), fill);
        return b;
    };
    // The expected bytes of a varying result: the count goes into the low byte in front, and
    // whatever follows the text is zero.
    const auto counted = [](std::string_view text, int32_t length) {
        std::vector<unsigned char> b(static_cast<std::size_t>(length), 0);
        b[0] = static_cast<unsigned char>(text.size());
        std::memcpy(b.data() + 2, text.data(), text.size());
        return b;
    };
    std::vector<unsigned char> key_max(8, 0x11), key_min(8, 0x11);
    key_max[0] = 9;
    key_min[0] = 1;
    // An 8-byte key in a 10-byte result ends in two zero bytes.
    std::vector<unsigned char> key_max_padded = key_max;
    key_max_padded.resize(10, 0);
    std::vector<unsigned char> object_key_min(16, 0x11);
    object_key_min[0] = 1;
    const DB_DT_ID C = DB_CHR_TYPE, CHA = DB_CHA_TYPE, TXT = DB_TXT_TYPE, VCH = DB_VCH_TYPE,
                   OKY = DB_LOGKEY_TYPE, TKY = DB_TABKEY_TYPE;
    // A result_length larger than the values' own length is what brings the padding into play. The
    // row without values checks the empty group.
    const struct {
        int16_t id;
        DB_DT_ID type;
        std::vector<Value> values;
        int32_t result_length;
        std::vector<unsigned char> want;
    } cases[] = {
        {96, C, chars(C), 5, padded("pear", 5, ' ')},
        {102, C, chars(C), 7, padded("apple", 7, ' ')},
        {262, CHA, chars(CHA), 8, padded("pear", 8, ' ')},
        {264, CHA, chars(CHA), 5, padded("apple", 5, ' ')},
        {101, TXT, texts(TXT), 8, counted("pear", 8)},
        {107, TXT, texts(TXT), 8, counted("apple", 8)},
        {263, VCH, texts(VCH), 10, counted("pear", 10)},
        {265, VCH, texts(VCH), 8, counted("apple", 8)},
        {264, CHA, {}, 4, padded("", 4, ' ')},
        {500, TKY, keys(TKY, 8), 8, key_max},
        {501, TKY, keys(TKY, 8), 8, key_min},
        {500, TKY, keys(TKY, 8), 10, key_max_padded},
        {482, OKY, keys(OKY, 16), 16, object_key_min},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "instance " << c.id << " into " << c.result_length);
        // Filled with 0x5A, so a byte that the end step fails to write shows up in the comparison.
        Value r(c.type, c.result_length, 0x5A);
        ASSERT_EQ(run(c.id, c.values, r), E_DB_OK) << std::hex << code();
        EXPECT_EQ(r.bytes, c.want);
    }

    // A longer value that replaces a shorter one is kept whole.
    Value longer(DB_VCH_TYPE, 8, 0x5A);
    // The first value takes 3 bytes and the second 6, so the length kept in the state has to grow
    // along with the value.
    ASSERT_EQ(run(263, {varying(DB_VCH_TYPE, "a", 3), varying(DB_VCH_TYPE, "zzzz", 6)}, longer),
              E_DB_OK);
    EXPECT_EQ(longer.bytes, counted("zzzz", 8));
    Value wider(DB_CHR_TYPE, 4, 0x5A);
    ASSERT_EQ(run(96, {text_value(C, "ab"), text_value(C, "zzz")}, wider), E_DB_OK);
    EXPECT_EQ(wider.bytes, padded("zzz", 4, ' '));

    // A later key of another length is refused, not read past its end.
    Value r = key(TKY, 8, 0);
    // The first key sets the length at 8 bytes, and the 4-byte one after it does not match.
    EXPECT_EQ(run(500, {key(TKY, 8, 1), key(TKY, 4, 2)}, r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22005);
}

// Each begin step that needs a work area refuses one shorter than the
// instance's size, and a missing one.
TEST_F(Aggregates, WorkAreaShorterThanTheInstanceNeeds)
{
    // The smallest area each family accepts: 12 bytes for dates, 16 for keys and decimals, 4098
    // for strings.
    const struct {
        int16_t id;
        int32_t size;
    } families[] = {{97, 12}, {103, 12}, {481, 16}, {501, 16}, {533, 16}, {537, 16},
                    {535, 16}, {96, 4098}, {263, 4098}, {107, 4098}};
    for (const auto &f : families) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(begin(f.id, f.size - 1), E_DB_ERROR);
        EXPECT_EQ(code(), 0x24003);
        ASSERT_EQ(begin(f.id, f.size), E_DB_OK);
        work.adf_agwork.db_data = nullptr;
        // Called directly, because the fixture's begin() would put the data pointer back. The
        // length is still sufficient, so the missing pointer alone causes the refusal.
        EXPECT_EQ(adf_agbegin(cb(), &work), E_DB_ERROR);
        EXPECT_EQ(code(), 0x24003);
    }
}

// A nullable value under an aggregate whose null class is not the skipping
// one is an internal error, and no step runs.
TEST_F(Aggregates, NullableValueUnderAnotherNullClass)
{
    TestTables tables(block.get());
    // Replaces the null class of the integer count, which otherwise skips nulls.
    tables.instance(93).adi_npre_instr = ADE_1CXI_SET_SKIP;
    ASSERT_EQ(begin(93), E_DB_OK);
    // The value is 4 and not null: being of a nullable type is enough for the refusal.
    Value v = integer(4).nullable();
    EXPECT_EQ(adf_agnext(cb(), &v.dv, &work), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
    EXPECT_EQ(work.adf_agcnt, 0);
}

}  // namespace
