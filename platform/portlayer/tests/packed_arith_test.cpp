// Packed decimals converted and computed exactly: conversions from another
// precision and scale, from integers and doubles, and the four operations,
// against answers made with Python's decimal module (packed_cases.inc);
// truncation to integers, every sign nibble, malformed operands, the
// exceptions signalled and integer powers of floats.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/mh.h>

namespace {

struct PackedCase {
    const char *op;
    const char *a;
    int32_t pa, sa;
    const char *b;
    int32_t pb, sb;
    int32_t p, s;
    const char *expected;
};

struct IntegerCase {
    int32_t value;
    int32_t p, s;
    const char *expected;
};

struct DoubleCase {
    double value;
    int32_t p, s;
    const char *expected;
};

#include "packed_cases.inc"

constexpr unsigned char kStale = 0xEE;   // what a result holds before a routine writes it

struct Packed {
    unsigned char bytes[17];   // the largest packed decimal and one more
    Packed() { std::memset(bytes, kStale, sizeof bytes); }
};

Packed from_text(const char *text, int32_t p, int32_t s)
{
    Packed v;
    EXPECT_EQ(CVapk(text, '.', p, s, v.bytes), OK) << text;
    return v;
}

std::string text_of(const Packed &v, int32_t p, int32_t s)
{
    char text[64];
    int32_t length = 0;
    EXPECT_EQ(CVpka(v.bytes, p, s, '.', 40, s, 1, text, &length), OK);
    return text;
}

// The exceptions signalled while `body` runs; the handler lets each routine
// go on.
thread_local int32_t signalled = 0;

int32_t record(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    signalled = args->exarg_num;
    return EX_CONTINUES;
}

template <class Body>
int32_t signal_of(Body &&body)
{
    signalled = 0;
    EXPECT_EQ(EXguard(record, [&] { body(); }), 0);
    return signalled;
}

using Operation = int32_t (*)(const void *, int32_t, int32_t, const void *, int32_t, int32_t,
                              void *, int32_t, int32_t);

Operation operation(const std::string &op)
{
    if (op == "add")
        return MHpkadd;
    if (op == "sub")
        return MHpksub;
    if (op == "mul")
        return MHpkmul;
    return MHpkdiv;
}

TEST(PackedArithmetic, AgreesWithTheDecimalTable)
{
    for (const PackedCase &c : kPackedCases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.a << " " << c.b << " into (" << c.p
                                        << "," << c.s << ")");
        const Packed a = from_text(c.a, c.pa, c.sa);
        Packed result;
        int32_t status = -1;
        int32_t exception = 0;
        if (std::string(c.op) == "pkpk") {
            status = CVpkpk(a.bytes, c.pa, c.sa, c.p, c.s, result.bytes);
            EXPECT_EQ(status, c.expected != nullptr ? OK : CV_OVERFLOW);
        } else {
            const Packed b = from_text(c.b, c.pb, c.sb);
            exception = signal_of([&] {
                status = operation(c.op)(a.bytes, c.pa, c.sa, b.bytes, c.pb, c.sb, result.bytes, c.p, c.s);
            });
            EXPECT_EQ(status, OK);
            EXPECT_EQ(exception, c.expected != nullptr ? 0 : EXDECOVF);
        }
        const std::string zero = c.s > 0 ? "0." + std::string(static_cast<size_t>(c.s), '0') : "0";
        EXPECT_EQ(text_of(result, c.p, c.s), c.expected != nullptr ? c.expected : zero);
        EXPECT_EQ(result.bytes[c.p / 2 + 1], kStale) << "written beyond the result";
    }
}

// Digit nibbles (0-15 each, most significant first, `precision` of them) and
// a sign nibble as packed bytes; `padding` fills the spare half byte of an
// even precision.
Packed from_nibbles(const std::vector<uint8_t> &digits, uint8_t sign, uint8_t padding = 0)
{
    Packed v;
    const size_t precision = digits.size(), bytes = precision / 2 + 1;
    std::vector<uint8_t> nibbles(2 * bytes, padding);
    for (size_t i = 0; i < precision; ++i)
        nibbles[2 * bytes - 1 - precision + i] = digits[i];
    nibbles.back() = sign;
    for (size_t i = 0; i < bytes; ++i)
        v.bytes[i] = static_cast<unsigned char>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
    return v;
}

// Random packed digits in one of several patterns, with leading zeros of
// random length and now and then a nibble that is not a digit; random signs,
// the usual two most of the time.
struct RandomPacked {
    std::mt19937_64 engine;
    explicit RandomPacked(uint64_t seed) : engine(seed) {}

    int pick(int n) { return static_cast<int>(engine() % static_cast<uint64_t>(n)); }
    std::vector<uint8_t> digits(int32_t precision)
    {
        std::vector<uint8_t> d(static_cast<size_t>(precision), 0);
        const int pattern = pick(6);
        for (int32_t i = pick(precision + 1); i < precision; ++i) {
            switch (pattern) {
            case 0: d[static_cast<size_t>(i)] = 9; break;                    // all nines
            case 1: d[static_cast<size_t>(i)] = pick(2) != 0 ? 9 : 0; break; // nines and zeros
            case 2: d[static_cast<size_t>(i)] = i == precision - 1; break;   // one
            default: d[static_cast<size_t>(i)] = static_cast<uint8_t>(pick(10)); break;
            }
        }
        if (pick(40) == 0)
            d[static_cast<size_t>(pick(precision))] = static_cast<uint8_t>(10 + pick(6));   // not a digit
        return d;
    }
    uint8_t sign() { return static_cast<uint8_t>(pick(2) != 0 ? 0xC + pick(2) : 0xA + pick(6)); }
};

struct Shape {
    int32_t pa, sa, pb, sb, pr, sr;
};

// A random operand as it stands (with a random padding nibble when asked)
// and with a zero digit appended: precision and scale one more, the same
// exact value.
struct RandomOperand {
    Packed plain, wide;
};

RandomOperand random_operand(RandomPacked &random, int32_t precision, bool padding)
{
    std::vector<uint8_t> digits = random.digits(precision);
    const uint8_t sign = random.sign();
    RandomOperand operand;
    operand.plain = from_nibbles(digits, sign, padding ? static_cast<uint8_t>(random.pick(16)) : 0);
    digits.push_back(0);
    operand.wide = from_nibbles(digits, sign);
    return operand;
}

struct Outcome {
    Packed result;
    int32_t status = -1;
    int32_t signal = 0;
};

// `op` on the operands as they stand and on their wide forms, into the same
// result shape: status, exception and every result byte must agree. Returns
// the outcome of the operands as they stand.
Outcome expect_same_both_ways(Operation op, const Shape &s, const RandomOperand &a, const RandomOperand &b)
{
    Outcome plain, wide;
    plain.signal = signal_of([&] {
        plain.status = op(a.plain.bytes, s.pa, s.sa, b.plain.bytes, s.pb, s.sb, plain.result.bytes, s.pr, s.sr);
    });
    wide.signal = signal_of([&] {
        wide.status = op(a.wide.bytes, s.pa + 1, s.sa + 1, b.wide.bytes, s.pb + 1, s.sb + 1, wide.result.bytes,
                         s.pr, s.sr);
    });
    EXPECT_EQ(plain.status, wide.status);
    EXPECT_EQ(plain.signal, wide.signal);
    EXPECT_EQ(std::memcmp(plain.result.bytes, wide.result.bytes, sizeof plain.result.bytes), 0)
        << text_of(plain.result, s.pr, s.sr) << " against " << text_of(wide.result, s.pr, s.sr);
    return plain;
}

// Sums whose operands share the result's scale (or reach it by whole
// digits) go digit by digit on the packed nibbles; every other shape goes
// through binary magnitudes. Each sum here is done both ways: once as it
// stands, and once with a zero digit appended to each operand (precision
// and scale one more), which puts the operands' scale above the result's
// and so takes the binary path with the same exact value. Status, exception
// and every result byte must agree, and the comparison (in 64 bits when both
// values fit) must order the operands as their difference's sign does.
TEST(PackedArithmetic, DigitSumsAndComparisonsAgreeWithTheBinaryPath)
{
    const Shape shapes[] = {
        {15, 2, 15, 2, 16, 2}, {30, 4, 15, 2, 31, 4}, {15, 2, 30, 4, 31, 4}, {30, 0, 30, 0, 30, 0},
        {30, 30, 30, 30, 31, 30}, {1, 0, 1, 0, 1, 0}, {14, 3, 7, 0, 15, 3}, {30, 0, 2, 0, 30, 0},
        {5, 2, 30, 29, 31, 29}, {16, 1, 16, 1, 8, 1}, {29, 0, 29, 0, 31, 0}, {8, 8, 17, 0, 31, 8},
    };
    RandomPacked random(20261228);
    for (const Shape &shape : shapes) {
        for (int round = 0; round < 400; ++round) {
            const RandomOperand a = random_operand(random, shape.pa, true);
            const RandomOperand b = random_operand(random, shape.pb, true);
            for (const Operation op : {Operation{MHpkadd}, Operation{MHpksub}}) {
                SCOPED_TRACE(testing::Message() << "shape " << (&shape - shapes) << " round " << round
                                                << (op == MHpkadd ? " add" : " sub"));
                const Outcome digit = expect_same_both_ways(op, shape, a, b);
                // A difference that fits orders the operands as the comparison does.
                if (op == MHpksub && digit.status == OK && digit.signal == 0) {
                    const std::string difference = text_of(digit.result, shape.pr, shape.sr);
                    const int32_t order = difference[0] == '-' ? -1
                                          : difference.find_first_not_of("0.") == std::string::npos ? 0
                                                                                                     : 1;
                    EXPECT_EQ(MHpkcmp(a.plain.bytes, shape.pa, shape.sa, b.plain.bytes, shape.pb, shape.sb),
                              order)
                        << difference;
                }
            }
        }
    }
}

// Products at the scale of the operands' scales added go in 64 bits when
// both values are below 10^15; with a zero digit appended to each operand
// (precision and scale one more) the same exact product goes the full way
// and is rounded by two zero digits. Status, exception and every result byte
// must agree, over products of up to 16 digits and longer ones, results too
// small for them and malformed operands.
TEST(PackedArithmetic, ShortProductsAgreeWithTheFullPath)
{
    const Shape shapes[] = {
        {15, 2, 15, 2, 30, 4}, {15, 0, 15, 0, 31, 0}, {7, 0, 8, 3, 15, 3}, {15, 2, 15, 2, 16, 4},
        {30, 4, 15, 2, 31, 6}, {1, 0, 1, 0, 1, 0}, {14, 14, 15, 15, 31, 29}, {16, 1, 9, 0, 20, 1},
    };
    RandomPacked random(20261229);
    for (const Shape &shape : shapes) {
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(testing::Message() << "shape " << (&shape - shapes) << " round " << round);
            const RandomOperand a = random_operand(random, shape.pa, false);
            const RandomOperand b = random_operand(random, shape.pb, false);
            expect_same_both_ways(MHpkmul, shape, a, b);
        }
    }
}

// Values around eight and sixteen digits, where reading and writing change
// their steps, pass through a sum with zero unchanged.
TEST(PackedArithmetic, DigitCountBoundaries)
{
    const Packed zero = from_text("0", 1, 0);
    for (const char *text : {"9999999", "99999999", "100000000", "12345678", "123456789",
                             "-87654321", "9999999999999999", "10000000000000000",
                             "1234567890123456789"}) {
        SCOPED_TRACE(text);
        const Packed a = from_text(text, 20, 0);
        Packed result;
        EXPECT_EQ(MHpkadd(a.bytes, 20, 0, zero.bytes, 1, 0, result.bytes, 20, 0), OK);
        EXPECT_EQ(text_of(result, 20, 0), text);
    }
}

TEST(PackedConversions, IntegersAndDoublesAgreeWithTheDecimalTable)
{
    for (const IntegerCase &c : kIntegerCases) {
        SCOPED_TRACE(testing::Message() << c.value << " into (" << c.p << "," << c.s << ")");
        Packed result;
        EXPECT_EQ(CVlpk(c.value, c.p, c.s, result.bytes), c.expected != nullptr ? OK : CV_OVERFLOW);
        if (c.expected != nullptr) {
            EXPECT_EQ(text_of(result, c.p, c.s), c.expected);
        } else {
            EXPECT_EQ(text_of(result, c.p, c.s).find_first_not_of("0."), std::string::npos);
        }
    }
    for (const DoubleCase &c : kDoubleCases) {
        SCOPED_TRACE(testing::Message() << c.value << " into (" << c.p << "," << c.s << ")");
        Packed result;
        EXPECT_EQ(CVfpk(c.value, c.p, c.s, result.bytes), c.expected != nullptr ? OK : CV_OVERFLOW);
        EXPECT_EQ(text_of(result, c.p, c.s), c.expected != nullptr ? c.expected : "0");
    }
    Packed result;
    for (const double v : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e300}) {
        EXPECT_EQ(CVfpk(v, 5, 2, result.bytes), CV_OVERFLOW) << v;
        EXPECT_EQ(text_of(result, 5, 2), "0.00");
    }
}

TEST(PackedConversions, ToIntegerTruncatesTowardZero)
{
    const struct {
        const char *text;
        int32_t p, s;
        int32_t status, value;
    } cases[] = {
        {"12.99", 4, 2, OK, 12},
        {"-12.99", 4, 2, OK, -12},
        {"0.999", 3, 3, OK, 0},
        {"2147483647.9", 11, 1, OK, INT32_MAX},
        {"-2147483648.9", 11, 1, OK, INT32_MIN},
        {"2147483648", 10, 0, CV_OVERFLOW, 0},
        {"-2147483649", 10, 0, CV_OVERFLOW, 0},
        {"1234567890123456789012345678901", 31, 0, CV_OVERFLOW, 0},
    };
    for (const auto &c : cases) {
        int32_t value = 77;
        const Packed v = from_text(c.text, c.p, c.s);
        EXPECT_EQ(CVpkl(v.bytes, c.p, c.s, &value), c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(PackedArithmetic, EverySignNibbleAndMalformedOperands)
{
    const Packed one = from_text("1", 1, 0);
    for (const unsigned char sign : {0xA, 0xB, 0xC, 0xD, 0xE, 0xF}) {
        const bool negative = sign == 0xB || sign == 0xD;
        const unsigned char five[2] = {0x00, static_cast<unsigned char>(0x50 | sign)};   // 5, (2, 0)
        Packed result;
        EXPECT_EQ(CVpkpk(five, 2, 0, 3, 1, result.bytes), OK);
        EXPECT_EQ(text_of(result, 3, 1), negative ? "-5.0" : "5.0") << std::hex << int{sign};
        EXPECT_EQ(result.bytes[1], negative ? 0x0D : 0x0C) << "the sign written";
        EXPECT_EQ(signal_of([&] { MHpkadd(five, 2, 0, one.bytes, 1, 0, result.bytes, 2, 0); }), 0);
        EXPECT_EQ(text_of(result, 2, 0), negative ? "-4" : "6") << std::hex << int{sign};
        int32_t value = 0;
        EXPECT_EQ(CVpkl(five, 2, 0, &value), OK);
        EXPECT_EQ(value, negative ? -5 : 5);
    }
    const unsigned char bad_digit[2] = {0x0A, 0x5C};
    Packed result;
    int32_t value = 0;
    EXPECT_EQ(CVpkpk(bad_digit, 2, 0, 3, 0, result.bytes), CV_SYNTAX);
    EXPECT_EQ(CVpkl(bad_digit, 2, 0, &value), CV_SYNTAX);
    EXPECT_EQ(MHpkmul(bad_digit, 2, 0, one.bytes, 1, 0, result.bytes, 3, 0), CV_SYNTAX);
    EXPECT_EQ(text_of(result, 3, 0), "0");
    EXPECT_EQ(MHpkadd(one.bytes, 1, 0, one.bytes, 1, 0, result.bytes, 32, 0), CV_SYNTAX);
    EXPECT_EQ(CVpkpk(one.bytes, 1, 2, 3, 0, result.bytes), CV_SYNTAX);
    EXPECT_EQ(CVlpk(1, 3, 4, result.bytes), CV_SYNTAX);
    EXPECT_EQ(CVfpk(1.0, 0, 0, result.bytes), CV_SYNTAX);
}

TEST(PackedArithmetic, AbsNegationAndAZeroDivisor)
{
    const Packed minus = from_text("-12.50", 4, 2);
    Packed result;
    EXPECT_EQ(MHpkabs(minus.bytes, 4, 2, result.bytes), OK);
    EXPECT_EQ(text_of(result, 4, 2), "12.50");
    EXPECT_EQ(MHpkneg(minus.bytes, 4, 2, result.bytes), OK);
    EXPECT_EQ(text_of(result, 4, 2), "12.50");
    const Packed plus = result;
    EXPECT_EQ(MHpkneg(plus.bytes, 4, 2, result.bytes), OK);
    EXPECT_EQ(text_of(result, 4, 2), "-12.50");
    const Packed zero = from_text("0", 3, 2);
    EXPECT_EQ(MHpkneg(zero.bytes, 3, 2, result.bytes), OK);
    EXPECT_EQ(result.bytes[1] & 0x0F, 0x0C) << "zero keeps a positive sign";

    const Packed ten = from_text("10.00", 4, 2);
    EXPECT_EQ(signal_of([&] { MHpkdiv(ten.bytes, 4, 2, zero.bytes, 3, 2, result.bytes, 31, 27); }),
              EXDECDIV);
    EXPECT_EQ(text_of(result, 31, 27), "0." + std::string(27, '0'));
}

TEST(IntegerPower, GivesTheLibraryValueAndSignalsWhatIsNotFinite)
{
    const struct {
        double base;
        int32_t exponent;
        double value;
        int32_t exception;
    } cases[] = {
        {2.0, 10, 1024.0, 0},
        {2.0, -2, 0.25, 0},
        {-3.0, 3, -27.0, 0},
        {0.0, 0, 1.0, 0},
        {0.0, -1, HUGE_VAL, EXFLTDIV},
        {10.0, 400, HUGE_VAL, EXFLTOVF},
        {-10.0, 401, -HUGE_VAL, EXFLTOVF},
        {std::numeric_limits<double>::quiet_NaN(), 2, std::numeric_limits<double>::quiet_NaN(), EXFLTOVF},
    };
    for (const auto &c : cases) {
        double value = 0;
        EXPECT_EQ(signal_of([&] { value = MHipow(c.base, c.exponent); }), c.exception)
            << c.base << " ** " << c.exponent;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, c.value) << c.base << " ** " << c.exponent;
        }
    }
}

}  // namespace
