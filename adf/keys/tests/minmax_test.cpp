// Minimum and maximum values: their lengths and bytes per datatype, that
// they bound every ordinary value, and that adc_isminmax knows them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "value_bytes.h"

namespace {

// The filler differs from 0x00, 0xFF and the blank that fill the string bounds, so a byte that
// adc_minmaxdv leaves alone stays recognisable.
constexpr unsigned char kUntouched = 0xAB;

// prec holds a DB_PREC_WORD for decimals. For the bit types it is the number of bits used in the
// last byte, 0 meaning a full byte: two data bytes with prec 3 hold 8 + 3 = 11 bits.
struct Descriptor {
    DB_DT_ID id;
    int32_t length;
    int16_t prec = 0;
};

Value untouched(const Descriptor &d) { return Value(d.id, d.length, kUntouched, d.prec); }

// Lays out a 12-byte date: status, a zero byte, 16-bit year, month and day, and a 32-bit time,
// where 86399999 is the last millisecond of a day. bytes_of copies memory, so the fields are in
// the machine's own byte order.
Bytes date_bytes(uint8_t status, int16_t year, int16_t month, uint16_t day, int32_t time)
{
    return Bytes{status, 0} + bytes_of(year) + bytes_of(month) + bytes_of(day) + bytes_of(time);
}

// Fixture for the two calls under test. A test fills its values first, bounds() has adc_minmaxdv
// overwrite them, and isminmax() asks adc_isminmax whether a value is such a bound. The outcome is
// split between the returned status and code().
class MinMax : public StartedFacility {
protected:
    // The minimum and maximum of a descriptor, written over untouched bytes.
    void bounds(const Descriptor &d, Value &min, Value &max)
    {
        ASSERT_EQ(adc_minmaxdv(cb(), &min.dv, &max.dv), E_DB_OK)
            << d.id << " " << d.length << " " << std::hex << code();
    }

    DB_STATUS isminmax(Value &v) { return adc_isminmax(cb(), &v.dv); }
};

// A db_length of -1 turns the call into a question: it replaces the length with the smallest or
// largest one for the datatype and writes no data.
TEST_F(MinMax, LengthQueriesGiveEachDatatypesLengthsAndWriteNothing)
{
    struct Case {
        DB_DT_ID id;
        int32_t min_length, max_length;
    };
    // Counted types include their count: a varchar runs from 2 bytes, the bare count, to 2 + 4096
    // = 4098, and bit varying starts at its 4-byte count. A decimal ends at 16 bytes, since 31
    // digits and a sign nibble take 31 / 2 + 1.
    const Case cases[] = {
        {DB_DTE_TYPE, 12, 12},  {DB_MNY_TYPE, 8, 8},      {DB_DEC_TYPE, 1, 16},
        {DB_LOGKEY_TYPE, 16, 16}, {DB_TABKEY_TYPE, 8, 8}, {DB_BIT_TYPE, 1, 2008},
        {DB_CHA_TYPE, 1, 4096}, {DB_BYTE_TYPE, 1, 4096},  {DB_CHR_TYPE, 1, 4096},
        {DB_VBIT_TYPE, 4, 2008}, {DB_VCH_TYPE, 2, 4098},  {DB_VBYTE_TYPE, 2, 4098},
        {DB_TXT_TYPE, 2, 4098}, {DB_INT_TYPE, 1, 4},      {DB_FLT_TYPE, 4, 8},
        {DB_SEC_TYPE, 24, 24},  {DB_SECID_TYPE, 8, 8},
    };
    for (const Case &c : cases) {
        unsigned char area[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        DB_DATA_VALUE min{area, -1, c.id, 0};
        DB_DATA_VALUE max{area, -1, c.id, 0};
        ASSERT_EQ(adc_minmaxdv(cb(), &min, &max), E_DB_OK) << c.id;
        EXPECT_EQ(min.db_length, c.min_length) << c.id;
        EXPECT_EQ(max.db_length, c.max_length) << c.id;
        EXPECT_EQ(Bytes(area, area + 4), run(4, kUntouched)) << c.id;
    }
    // A table_key maximum alone; a nullable length counts its null byte.
    DB_DATA_VALUE key{nullptr, -1, DB_TABKEY_TYPE, 0};
    ASSERT_EQ(adc_minmaxdv(cb(), nullptr, &key), E_DB_OK);
    EXPECT_EQ(key.db_length, 8);
    // A negative type id marks a nullable type, so the largest varchar becomes 4098 + 1 = 4099
    // bytes.
    DB_DATA_VALUE varchar{nullptr, -1, -DB_VCH_TYPE, 0};
    ASSERT_EQ(adc_minmaxdv(cb(), nullptr, &varchar), E_DB_OK);
    EXPECT_EQ(varchar.db_length, 4099);
}

TEST_F(MinMax, WritesEachDatatypesSmallestAndLargestValue)
{
    struct Case {
        Descriptor d;
        Bytes min, max;
    };
    const Bytes untouched_count = run(2, kUntouched);
    // Packed decimals hold two digits a byte and end in a sign nibble, D for negative and C for
    // positive: precision 5 fills 3 bytes as 99 99 9D, while precision 4 leaves the first nibble
    // 0. A varchar minimum is a full count of zero bytes, but the byte varying and text minimums
    // are a count of 0 with the data left alone. For bit varying of 6 bytes and prec 4 the count
    // is 8 + 4 = 12, yet both data bytes become 0xFF, unused bits included.
    const Case cases[] = {
        {{DB_DTE_TYPE, 12}, run(12, 0), date_bytes(0x3D, 2382, 12, 31, 86399999)},
        {{DB_MNY_TYPE, 8}, bytes_of(-99999999999999.0), bytes_of(99999999999999.0)},
        {{DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2)}, {0x99, 0x99, 0x9D}, {0x99, 0x99, 0x9C}},
        {{DB_DEC_TYPE, 3, DB_PREC_WORD(4, 0)}, {0x09, 0x99, 0x9D}, {0x09, 0x99, 0x9C}},
        {{DB_DEC_TYPE, 1, DB_PREC_WORD(1, 0)}, {0x9D}, {0x9C}},
        {{DB_LOGKEY_TYPE, 16}, run(16, 0), run(16, 0xFF)},
        {{DB_TABKEY_TYPE, 8}, run(8, 0), run(8, 0xFF)},
        {{DB_SEC_TYPE, 24}, run(24, 0), run(24, 0xFF)},
        {{DB_SECID_TYPE, 8}, run(8, 0), run(8, 0xFF)},
        {{DB_BIT_TYPE, 2, 3}, run(2, 0), run(2, 0xFF)},
        {{DB_CHA_TYPE, 3}, run(3, 0), run(3, 0xFF)},
        {{DB_BYTE_TYPE, 3}, run(3, 0), run(3, 0xFF)},
        {{DB_CHR_TYPE, 3}, run(3, ' '), run(3, 0xFF)},
        // Bit varying: the empty string, and every declared bit set.
        {{DB_VBIT_TYPE, 6, 4}, bytes_of<int32_t>(0) + run(2, kUntouched),
         bytes_of<int32_t>(12) + run(2, 0xFF)},
        {{DB_VBIT_TYPE, 6, 0}, bytes_of<int32_t>(0) + run(2, kUntouched),
         bytes_of<int32_t>(16) + run(2, 0xFF)},
        {{DB_VCH_TYPE, 12}, bytes_of<uint16_t>(10) + run(10, 0),
         bytes_of<uint16_t>(10) + run(10, 0xFF)},
        {{DB_VBYTE_TYPE, 5}, bytes_of<uint16_t>(0) + run(3, kUntouched),
         bytes_of<uint16_t>(3) + run(3, 0xFF)},
        {{DB_TXT_TYPE, 5}, bytes_of<uint16_t>(0) + run(3, kUntouched),
         bytes_of<uint16_t>(3) + run(3, 0xFF)},
        {{DB_INT_TYPE, 1}, bytes_of<int8_t>(-128), bytes_of<int8_t>(127)},
        {{DB_INT_TYPE, 2}, bytes_of<int16_t>(-32768), bytes_of<int16_t>(32767)},
        {{DB_INT_TYPE, 4}, bytes_of<int32_t>(INT32_MIN), bytes_of<int32_t>(INT32_MAX)},
        {{DB_FLT_TYPE, 4}, bytes_of(static_cast<float>(-1e37)), bytes_of(static_cast<float>(1e37))},
        {{DB_FLT_TYPE, 8}, bytes_of(-1e37), bytes_of(1e37)},
    };
    for (const Case &c : cases) {
        // The whole buffers are compared, so they start out as filler for each case and show which
        // part of a bound stays unwritten.
        Value min = untouched(c.d), max = untouched(c.d);
        bounds(c.d, min, max);
        EXPECT_EQ(min.bytes, c.min) << c.d.id << " " << c.d.length;
        EXPECT_EQ(max.bytes, c.max) << c.d.id << " " << c.d.length;
    }
}

TEST_F(MinMax, NullableDescriptorsGetTheirNullByteCleared)
{
    // Starts as a null of 2 + 10 + 1 bytes. Writing the maximum has to clear the trailing null
    // byte, otherwise the value would still read as null.
    Value max = Value(DB_VCH_TYPE, 12, kUntouched).nullable(true);
    ASSERT_EQ(adc_minmaxdv(cb(), nullptr, &max.dv), E_DB_OK);
    EXPECT_EQ(max.bytes, bytes_of<uint16_t>(10) + run(10, 0xFF) + Bytes{0});
    EXPECT_EQ(max.dv.db_length, 13);
}

TEST_F(MinMax, RefusesMismatchedUnknownAndImpossibleDescriptors)
{
    EXPECT_EQ(adc_minmaxdv(cb(), nullptr, nullptr), E_DB_OK);
    Value i = integer(0), f = number(DB_FLT_TYPE, 0.0);
    EXPECT_EQ(adc_minmaxdv(cb(), &i.dv, &f.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD3001_DTS_NOT_SAME);
    // Integers are 1, 2 or 4 bytes long; a length of 3 is refused and the buffer keeps its filler.
    Value odd(DB_INT_TYPE, 3, kUntouched);
    EXPECT_EQ(adc_minmaxdv(cb(), &odd.dv, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2005_BAD_LENGTH);
    EXPECT_EQ(odd.bytes, run(3, kUntouched));
    // Boolean is a known type without a minimum and maximum, so its code differs from that of id
    // 200 below, which is not a datatype at all.
    Value boolean(DB_BOO_TYPE, 1);
    EXPECT_EQ(adc_minmaxdv(cb(), &boolean.dv, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2050_NO_ROUTINE);
    Value unknown(200, 4);
    EXPECT_EQ(adc_minmaxdv(cb(), &unknown.dv, nullptr), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

// Every ordinary value of a descriptor lies between the minimum and the
// maximum that adc_minmaxdv writes for it.
TEST_F(MinMax, BoundEveryOrdinaryValue)
{
    struct Case {
        Descriptor d;
        std::vector<Bytes> values;
    };
    // Builds a counted string: a 2-byte count of the text alone, the text, then zeros up to the
    // full length. For "ab" and length 5 that is a count of 2, the two letters and one zero.
    auto counted = [](std::string_view text, std::size_t length) {
        Bytes b = bytes_of(static_cast<uint16_t>(text.size())) + Bytes(text.begin(), text.end());
        b.resize(length, 0);
        return b;
    };
    auto fixed = [](std::string_view text, std::size_t length, unsigned char pad) {
        Bytes b(text.begin(), text.end());
        b.resize(length, pad);
        return b;
    };
    auto bits = [](int32_t count, Bytes data) { return bytes_of(count) + data; };
    // Many values sit one step inside a bound, such as 32766 below 32767 or 86399998 on the last
    // date, where a bound set too tight would show. Some equal a bound, such as the zero date and
    // the 32 set bits in an 8-byte bit varying.
    std::vector<Case> cases = {
        {{DB_INT_TYPE, 2}, {bytes_of<int16_t>(0), bytes_of<int16_t>(-32767), bytes_of<int16_t>(32766)}},
        {{DB_INT_TYPE, 4}, {bytes_of<int32_t>(0), bytes_of<int32_t>(-7), bytes_of<int32_t>(INT32_MAX - 1)}},
        {{DB_FLT_TYPE, 4}, {bytes_of(0.0f), bytes_of(-9.9e36f), bytes_of(9.9e36f), bytes_of(1.5f)}},
        {{DB_FLT_TYPE, 8}, {bytes_of(0.0), bytes_of(-9.99e36), bytes_of(9.99e36), bytes_of(-2.5)}},
        {{DB_MNY_TYPE, 8}, {bytes_of(0.0), bytes_of(-99999999999998.0), bytes_of(1250.0)}},
        {{DB_DTE_TYPE, 12},
         {run(12, 0), date_bytes(0x1D, 2001, 2, 3, 0), date_bytes(0x3D, 2382, 12, 31, 86399998),
          date_bytes(0x3D, 1582, 1, 1, 0), date_bytes(0x12, 0, 0, 30, 0)}},
        {{DB_DEC_TYPE, 3, DB_PREC_WORD(5, 2)},
         {packed("0", 5, 2).bytes, packed("-999.98", 5, 2).bytes, packed("999.98", 5, 2).bytes,
          packed("-0.01", 5, 2).bytes}},
        {{DB_DEC_TYPE, 4, DB_PREC_WORD(6, 0)},
         {packed("0", 6, 0).bytes, packed("-999998", 6, 0).bytes, packed("999998", 6, 0).bytes}},
        {{DB_LOGKEY_TYPE, 16}, {run(16, 0x7F), fixed("abc", 16, 0)}},
        {{DB_TABKEY_TYPE, 8}, {run(8, 1), run(8, 0xFE)}},
        {{DB_BIT_TYPE, 2, 3}, {Bytes{0x80, 0x00}, Bytes{0xFF, 0xE0}, Bytes{0x12, 0x40}}},
        {{DB_BIT_TYPE, 3, 0}, {Bytes{0, 0, 1}, Bytes{0xFF, 0xFF, 0xFE}}},
        {{DB_VBIT_TYPE, 6, 4}, {bits(0, {0, 0}), bits(3, {0xE0, 0}), bits(12, {0xFF, 0xF0}), bits(1, {0, 0})}},
        {{DB_VBIT_TYPE, 8, 0}, {bits(0, {0, 0, 0, 0}), bits(32, run(4, 0xFF)), bits(5, {0x08, 0, 0, 0})}},
    };
    for (const int32_t length : {3, 10}) {
        const auto n = static_cast<std::size_t>(length);
        cases.push_back({{DB_CHA_TYPE, length}, {fixed("", n, ' '), fixed("abc", n, ' '),
                                                 fixed("\x01", n, ' '), fixed("\xFF\xFE", n, ' ')}});
        cases.push_back({{DB_CHR_TYPE, length}, {fixed("", n, ' '), fixed("a b", n, ' '),
                                                 fixed("~~~", n, ' ')}});
        // For length 10, padding with 0xFF leaves the third byte as the only one below the
        // maximum.
        cases.push_back({{DB_BYTE_TYPE, length}, {fixed("", n, 0), fixed("\x01\xFF", n, 0),
                                                  fixed("\xFF\xFF\xFE", n, 0xFF)}});
        cases.push_back({{DB_VCH_TYPE, length + 2}, {counted("", n + 2), counted("ab", n + 2),
                                                     counted(std::string_view("\0", 1), n + 2),
                                                     counted("\xFF\xFF", n + 2)}});
        cases.push_back({{DB_VBYTE_TYPE, length + 2}, {counted("", n + 2),
                                                       counted(std::string_view("\0", 1), n + 2),
                                                       counted("\xFF\xFF", n + 2)}});
        cases.push_back({{DB_TXT_TYPE, length + 2}, {counted("", n + 2), counted("a", n + 2),
                                                     counted("\xFF\xFE", n + 2)}});
    }
    for (const Case &c : cases) {
        Value min = untouched(c.d), max = untouched(c.d);
        bounds(c.d, min, max);
        for (const Bytes &bytes : c.values) {
            // Guards the table itself: the descriptor passed to adc_compare has to match the bytes
            // behind it.
            ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.d.length));
            Value v(c.d.id, bytes, c.d.prec);
            int32_t below = 0, above = 0;
            ASSERT_EQ(adc_compare(cb(), &min.dv, &v.dv, &below), E_DB_OK) << c.d.id;
            ASSERT_EQ(adc_compare(cb(), &v.dv, &max.dv, &above), E_DB_OK) << c.d.id;
            // adc_compare gives a result at or below 0 when its first argument does not sort after
            // the second. Equality is allowed because a value may be the bound itself.
            EXPECT_LE(below, 0) << "type " << c.d.id << " length " << c.d.length;
            EXPECT_LE(above, 0) << "type " << c.d.id << " length " << c.d.length;
        }
    }
}

TEST_F(MinMax, IsMinMaxFindsTheFloatBoundsAndNothingElse)
{
    // A double makes an 8-byte float here, and 1e37 is exactly the value written as its maximum.
    Value big = number(DB_FLT_TYPE, 1e37);
    EXPECT_EQ(isminmax(big), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM);
    EXPECT_EQ(s.err().ad_emsglen, 0);

    // 1e37 rounded to 4 bytes is a slightly different number from the 8-byte 1e37, so the
    // single-precision maximum is taken from adc_minmaxdv and has to be recognised at its own
    // width.
    Value single(DB_FLT_TYPE, 4), ignored(DB_FLT_TYPE, 4);
    ASSERT_EQ(adc_minmaxdv(cb(), &ignored.dv, &single.dv), E_DB_OK);
    EXPECT_EQ(isminmax(single), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM);

    Value ordinary = number(DB_FLT_TYPE, 2.5);
    EXPECT_EQ(isminmax(ordinary), E_DB_OK);
    EXPECT_EQ(code(), 0);

    // A null is neither bound and has a code of its own, and asking must not alter the value.
    Value null = integer(5).nullable(true);
    const Bytes before = null.bytes;
    EXPECT_EQ(isminmax(null), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0119_IS_NULL);
    EXPECT_EQ(null.bytes, before);

    EXPECT_EQ(adc_isminmax(cb(), nullptr), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9000_BAD_REQUEST);
    EXPECT_EQ(s.err().ad_emsglen, 0);
}

TEST_F(MinMax, IsMinMaxRecognisesEveryMinimumAndMaximumWritten)
{
    const Descriptor descriptors[] = {
        {DB_DTE_TYPE, 12}, {DB_MNY_TYPE, 8},       {DB_LOGKEY_TYPE, 16}, {DB_TABKEY_TYPE, 8},
        {DB_BIT_TYPE, 2, 3}, {DB_BIT_TYPE, 2008},  {DB_VBIT_TYPE, 6, 4}, {DB_VBIT_TYPE, 8},
        {DB_CHA_TYPE, 3},  {DB_BYTE_TYPE, 3},      {DB_CHR_TYPE, 3},     {DB_VCH_TYPE, 12},
        {DB_VBYTE_TYPE, 5}, {DB_TXT_TYPE, 5},      {DB_INT_TYPE, 1},     {DB_INT_TYPE, 2},
        {DB_INT_TYPE, 4},  {DB_FLT_TYPE, 4},       {DB_FLT_TYPE, 8},
    };
    for (const Descriptor &d : descriptors) {
        Value min = untouched(d), max = untouched(d);
        bounds(d, min, max);
        EXPECT_EQ(isminmax(min), E_DB_WARN) << d.id;
        EXPECT_EQ(code(), E_AD0117_IS_MINIMUM) << d.id << " " << d.length;
        EXPECT_EQ(isminmax(max), E_DB_WARN) << d.id;
        EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM) << d.id << " " << d.length;
        // A null byte that is not set must not hide the maximum in front of it.
        Value nullable_max = max.nullable();
        EXPECT_EQ(isminmax(nullable_max), E_DB_WARN) << d.id;
        EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM) << d.id;
    }
    // adc_minmaxdv writes bounds for these types, but adc_isminmax has no routine for them and
    // answers with an error, so plain filler is enough as input.
    for (const Descriptor &d : {Descriptor{DB_DEC_TYPE, 3, DB_PREC_WORD(5, 0)},
                                Descriptor{DB_SEC_TYPE, 24}, Descriptor{DB_SECID_TYPE, 8}}) {
        Value v = untouched(d);
        EXPECT_EQ(isminmax(v), E_DB_ERROR) << d.id;
        EXPECT_EQ(code(), E_AD2050_NO_ROUTINE) << d.id;
    }
}

TEST_F(MinMax, IsMinMaxChecksWholeValuesAndCounts)
{
    // Longer than the reference buffers: checked over every byte.
    Value long_max(DB_CHA_TYPE, 3000, 0xFF);
    EXPECT_EQ(isminmax(long_max), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM);
    // One lower last byte out of 3000 makes the value ordinary, which shows that the check runs to
    // the end.
    long_max.last() = 0xFE;
    EXPECT_EQ(isminmax(long_max), E_DB_OK);

    // A varchar (or a text, for its maximum) shorter than its buffer is
    // neither bound.
    for (const DB_DT_ID type : {DB_VCH_TYPE, DB_TXT_TYPE}) {
        for (const unsigned char fill : {0x00, 0xFF}) {
            Value short_count(type, bytes_of<uint16_t>(3) + run(10, fill));
            EXPECT_EQ(isminmax(short_count), E_DB_OK) << type << " " << int{fill};
            EXPECT_EQ(code(), 0);
        }
    }
    // A date maximum may carry more status bits.
    Value date(DB_DTE_TYPE, date_bytes(0x3D | 0x40, 2382, 12, 31, 86399999));
    EXPECT_EQ(isminmax(date), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0118_IS_MAXIMUM);
    Value odd(DB_INT_TYPE, 3);
    EXPECT_EQ(isminmax(odd), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2005_BAD_LENGTH);
}

}  // namespace
