// The front end's conversions: nulls, the fast paths for numbers, strings
// and dates, the guarded and unguarded roads into the facility (with
// coercion routines replaced by ones that raise arithmetic exceptions), and
// the rewording of refused conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <portlayer/ex.h>

#include "adf_errors.h"
#include "adf_tables.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"

namespace {

using AfeConvert = FrontEndSession;

// One conversion and what it must leave behind. The check runs after refused conversions too, so a
// row can show that its target was left alone.
struct ConversionCase {
    const char *what;
    Value source;
    Value target;
    DB_STATUS status;
    int32_t code;                              // the error recorded, 0 when none
    std::function<void(const Value &)> check;  // the target afterwards
};

// Rows that expect a refusal start their i4 target at 7, so finding 7 again means nothing was
// written.
const auto unchanged_i4 = [](const Value &t) { EXPECT_EQ(t.as<int32_t>(), 7); };

TEST_F(AfeConvert, ValuesConvertByTheFastPaths)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The float infinity is held as a double; infinity converts exactly between the two, so
    // comparing it with a float target is exact.
    const double inf = std::numeric_limits<float>::infinity();
    // Counted strings spend two bytes of their length on the count: a text of length 5 holds 3
    // characters, so "abcdef" arrives as "abc". In the row with the count of 500, the buffer of 6
    // holds 4 characters, so "abcd" is read and then padded to 6 with blanks. Fixed targets are
    // filled with 'x' where the padding has to be seen.
    const std::vector<ConversionCase> cases = {
        {"null integer into nullable char", i4(0).nullable(true), fixed(20, "xxxxx").nullable(),
         E_DB_OK, 0, [](const Value &t) { EXPECT_EQ(t.null_byte(), 1); }},
        {"null integer into char", i4(0).nullable(true), fixed(20, "xxxxx"), E_DB_ERROR,
         E_AD1012_NULL_TO_NONNULL, [](const Value &t) { EXPECT_EQ(t.text(), "xxxxx"); }},
        {"char into a longer char", fixed(20, "ab"), Value(20, 5, 'x'), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.text(), "ab   "); }},
        {"char into varchar drops trailing blanks", fixed(20, "ab   "), varying(21, "", 14),
         E_DB_OK, 0, [](const Value &t) { EXPECT_EQ(t.counted_text(), "ab"); }},
        {"c into a shorter text keeps what fits", fixed(32, "abcdef"), varying(37, "", 5), E_DB_OK,
         0, [](const Value &t) { EXPECT_EQ(t.counted_text(), "abc"); }},
        {"char into longtext keeps inner blanks", fixed(20, "a b  "), varying(41, "", 10),
         E_DB_OK, 0, [](const Value &t) { EXPECT_EQ(t.counted_text(), "a b"); }},
        {"varchar into char pads with blanks", varying(21, "abc "), Value(20, 6, 'x'), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.text(), "abc   "); }},
        {"varchar keeps its trailing blanks into text", varying(21, "ab  "), varying(37, "", 10),
         E_DB_OK, 0, [](const Value &t) { EXPECT_EQ(t.counted_text(), "ab  "); }},
        {"a count beyond its buffer is read up to the buffer", varying(21, "abcd", 6, 500),
         Value(20, 6, 'x'), E_DB_OK, 0, [](const Value &t) { EXPECT_EQ(t.text(), "abcd  "); }},
        {"longtext into a shorter c", varying(41, "hello"), Value(32, 3), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.text(), "hel"); }},
        {"f8 3e9 into i4", f8(3e9), i4(7), E_DB_ERROR, E_AD0121_INTOVF_WARN, unchanged_i4},
        {"f8 NaN into i4", f8(nan), i4(7), E_DB_ERROR, E_AD0121_INTOVF_WARN, unchanged_i4},
        {"f8 -3e9 into i4", f8(-3e9), i4(7), E_DB_ERROR, E_AD0121_INTOVF_WARN, unchanged_i4},
        {"i4 300 into i1", i4(300), i1(7), E_DB_ERROR, E_AD0121_INTOVF_WARN,
         [](const Value &t) { EXPECT_EQ(t.as<int8_t>(), 7); }},
        {"i4 -40000 into i2", i4(-40000), i2(7), E_DB_ERROR, E_AD0121_INTOVF_WARN,
         [](const Value &t) { EXPECT_EQ(t.as<int16_t>(), 7); }},
        {"i2 -5 into i4", i2(-5), i4(7), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<int32_t>(), -5); }},
        {"an integer of length 3", Value(30, 3), i4(7), E_DB_ERROR, E_AD2005_BAD_LENGTH,
         unchanged_i4},
        {"f8 2.9 into i2 truncates", f8(2.9), i2(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<int16_t>(), 2); }},
        {"f8 of the lowest i4 into i4", f8(-2147483648.0), i4(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<int32_t>(), std::numeric_limits<int32_t>::min()); }},
        {"f8 beyond the float range into f4", f8(1e300), f4(0), E_DB_OK, 0,
         [inf](const Value &t) { EXPECT_EQ(t.as<float>(), inf); }},
        {"f8 below the float range into f4", f8(-1e300), f4(0), E_DB_OK, 0,
         [inf](const Value &t) { EXPECT_EQ(t.as<float>(), -inf); }},
        {"f4 into f8", f4(1.5f), f8(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<double>(), 1.5); }},
        {"i1 into f8", i1(-7), f8(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<double>(), -7.0); }},
        {"nullable i4 into i2", i4(12).nullable(), i2(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<int16_t>(), 12); }},
        {"a failed conversion keeps the target's null flag", f8(3e9), i4(7).nullable(true),
         E_DB_ERROR, E_AD0121_INTOVF_WARN, [](const Value &t) { EXPECT_EQ(t.null_byte(), 1); }},
        {"a conversion clears the target's null flag", i2(5), i4(0).nullable(true), E_DB_OK, 0,
         [](const Value &t) {
             EXPECT_EQ(t.as<int32_t>(), 5);
             // The target began as null, so 0 here shows that a successful conversion resets the
             // flag itself.
             EXPECT_EQ(t.null_byte(), 0);
         }},
        {"a date copies into a date", Value(3, 12, 0x5a), Value(3, 12).nullable(true), E_DB_OK, 0,
         [](const Value &t) {
             // Byte 11 is the last of the 12, so the copy has to reach the end of the date.
             EXPECT_EQ(t.bytes[11], 0x5a);
             EXPECT_EQ(t.null_byte(), 0);
         }},
        {"a decimal copies into the same decimal", Value(10, 3, 0x12, DB_PREC_WORD(5, 2)),
         Value(10, 3, 0, DB_PREC_WORD(5, 2)), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.bytes[2], 0x12); }},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const while the conversion takes modifiable values, so it works on copies.
        Value source = c.source;
        Value target = c.target;
        // An earlier row's error would otherwise still be recorded and could satisfy the code
        // comparison below.
        cb->adf_errcb.ad_errcode = 0;
        EXPECT_EQ(afe_cvinto(cb, &source.dv, &target.dv), c.status);
        if (c.code != 0) {
            EXPECT_EQ(code(), c.code);
        }
        c.check(target);
    }
}

// Dates reach the facility's date input and output.
TEST_F(AfeConvert, DatesConvertThroughTheFacility)
{
    // Reads a 16-bit field at a byte offset; memcpy makes the read independent of the buffer's
    // alignment.
    auto field = [](const Value &v, std::size_t at) {
        int16_t n = 0;
        std::memcpy(&n, v.bytes.data() + at, 2);
        return n;
    };
    Value text_in = fixed(20, "01-jan-2024");
    Value date(3, 12);
    // The converted date is the source of a later conversion, so the test stops here if this one
    // fails.
    ASSERT_EQ(afe_cvinto(cb, &text_in.dv, &date.dv), E_DB_OK);
    EXPECT_EQ(date.bytes[0], 0x1d);
    // The year is the 16-bit field at offset 2; the fields at offsets 4 and 6 are both 1 for the
    // first of January.
    EXPECT_EQ(field(date, 2), 2024);
    EXPECT_EQ(field(date, 4), 1);
    EXPECT_EQ(field(date, 6), 1);
    Value today_text = varying(21, "today");
    // Starts as null, so the flag checked below must have been cleared by the road through the
    // facility, as on the fast paths.
    Value today = Value(3, 12).nullable(true);
    ASSERT_EQ(afe_cvinto(cb, &today_text.dv, &today.dv), E_DB_OK);
    EXPECT_EQ(today.null_byte(), 0);
    EXPECT_EQ(today.bytes[0], 0x01);
    // A length of 27 leaves 25 characters after the two-byte count.
    Value text = varying(21, "", 27);
    ASSERT_EQ(afe_cvinto(cb, &date.dv, &text.dv), E_DB_OK);
    EXPECT_EQ(text.counted_text(), "01-jan-2024");
    // A date left as constructed comes out as blanks. The target is filled with 'x' so that a
    // position the conversion did not write would show.
    Value empty(3, 12), c(32, 25, 'x');
    ASSERT_EQ(afe_cvinto(cb, &empty.dv, &c.dv), E_DB_OK);
    EXPECT_EQ(c.text(), std::string(25, ' '));
    Value tomorrow = fixed(20, "tomorrow");
    // The fill of 0xEE shows that a text refused as a date leaves all 12 bytes of the target as
    // they were.
    Value nowhere(3, 12, 0xEE);
    EXPECT_EQ(afe_cvinto(cb, &tomorrow.dv, &nowhere.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25052);
    EXPECT_EQ(nowhere.bytes, std::vector<unsigned char>(12, 0xEE));
}

// Decimals reach the facility's numeric coercions, under the guard.
TEST_F(AfeConvert, DecimalPathsReachTheFacility)
{
    // Packed decimal: two digits to a byte, with the sign in the last half byte. 12 34 5C is the
    // digits 12345 with the plus sign C, which at precision 5 and scale 2 is 123.45.
    const Value decimal_123_45(10, {0x12, 0x34, 0x5C}, DB_PREC_WORD(5, 2));
    // The expected bytes follow from the target's scale. 5 at scale 0 is 00 00 5C; 2.5 at scale 1
    // is the digits 00025, so 00 02 5C. 123.45 taken to scale 1 gives 01 23 5C, which is 123.5:
    // the dropped digit 5 rounds the value up.
    const std::vector<ConversionCase> decimals = {
        {"i4 into decimal", i4(5), Value(10, 3, 0, DB_PREC_WORD(5, 0)), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.bytes, (std::vector<unsigned char>{0x00, 0x00, 0x5C})); }},
        {"f8 into decimal", f8(2.5), Value(10, 3, 0, DB_PREC_WORD(5, 1)), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.bytes, (std::vector<unsigned char>{0x00, 0x02, 0x5C})); }},
        {"decimal into i4", decimal_123_45, i4(0), E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.as<int32_t>(), 123); }},
        {"decimal into another decimal", decimal_123_45, Value(10, 3, 0, DB_PREC_WORD(5, 1)),
         E_DB_OK, 0,
         [](const Value &t) { EXPECT_EQ(t.bytes, (std::vector<unsigned char>{0x01, 0x23, 0x5C})); }},
    };
    for (const ConversionCase &c : decimals) {
        SCOPED_TRACE(c.what);
        Value source = c.source;
        Value target = c.target;
        EXPECT_EQ(afe_cvinto(cb, &source.dv, &target.dv), c.status);
        c.check(target);
    }
}

TEST_F(AfeConvert, RefusedConversionsNameBothTypes)
{
    // The fixture's message must name the source and target types as a user would write them, the
    // integer with its length: "i4".
    Value date(3, 12);
    Value target = i4(0);
    EXPECT_EQ(afe_cvinto(cb, &date.dv, &target.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF2001_CANNOT_CONVERT);
    EXPECT_NE(message().find("E_AF2001"), std::string::npos) << message();
    EXPECT_NE(message().find("type date "), std::string::npos) << message();
    EXPECT_NE(message().find("type i4."), std::string::npos) << message();

    // A null date into a nullable integer: the types do not coerce.
    Value null_date = Value(3, 12).nullable(true);
    // The flag starts at 0 and must still be 0 afterwards: the refusal comes before the null is
    // carried over. Compare the null integer into a nullable char, which succeeds because those
    // types do coerce.
    Value nullable_target = i4(0).nullable();
    EXPECT_EQ(afe_cvinto(cb, &null_date.dv, &nullable_target.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF2001_CANNOT_CONVERT);
    EXPECT_EQ(nullable_target.null_byte(), 0);

    // Types without a type text are named by plain texts.
    for (DB_DT_ID type : {45, 44}) {
        SCOPED_TRACE(type);
        Value odd(type, 4);
        // The length of 12 includes the two-byte count, hence "varchar(10)" in the message.
        Value into = varying(21, "", 12);
        EXPECT_EQ(afe_cvinto(cb, &odd.dv, &into.dv), E_DB_ERROR);
        EXPECT_EQ(code(), E_AF2001_CANNOT_CONVERT);
        // The two fallbacks differ: 45 is named by its number, while 44 gets a text without one.
        const std::string name = type == 45 ? "datatype 45" : "an unknown datatype";
        EXPECT_NE(message().find("type " + name + " cannot"), std::string::npos) << message();
        EXPECT_NE(message().find("varchar(10)"), std::string::npos) << message();
    }
}

// A lookup table in which one coercion's routine is replaced; the server
// block uses it while the object lives.
class ReplacedCoercion {
public:
    // Copies the whole table and changes the copy. adf_fil_size is in bytes, so it is divided by
    // the size of an entry to find the end. Objects of this class that overlap must be destroyed
    // in reverse order, since each puts back the table it found.
    ReplacedCoercion(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, decltype(ADI_ROUTINE::dv2) routine)
        : saved_(Adf_globs->adf_fil_table),
          lookup_(saved_, saved_ + Adf_globs->adf_fil_size / sizeof(ADI_FI_LKUP_ENTRY))
    {
        // A failed EXPECT does not stop the constructor. If no coercion is found, -1 becomes a
        // huge index and at() throws instead of an entry outside the table being changed.
        int16_t fiid = -1;
        EXPECT_EQ(adi_ficoerce(cb, from, into, &fiid), E_DB_OK);
        ADI_FI_LKUP_ENTRY &entry = lookup_.at(static_cast<std::size_t>(fiid));
        // The replacement has the signature of the dv2 member, so it can stand in only for a
        // coercion that is not flagged as needing a workspace.
        EXPECT_EQ(entry.adi_fi->adi_fiflags & ADI_F4_WORKSPACE, 0);
        entry.adi_func.dv2 = routine;
        // The server block now points into the vector's storage, so lookup_ must not grow or be
        // reassigned while the object lives.
        Adf_globs->adf_fil_table = lookup_.data();
    }
    // Restoring in the destructor also covers early returns, such as the one in the guard test's
    // lambda.
    ~ReplacedCoercion() { Adf_globs->adf_fil_table = saved_; }
    // A copy's destructor would put the old table back while the first object was still meant to
    // be in force.
    ReplacedCoercion(const ReplacedCoercion &) = delete;
    ReplacedCoercion &operator=(const ReplacedCoercion &) = delete;

private:
    // Must stay declared before lookup_: members are initialised in declaration order, and lookup_
    // is filled from saved_.
    const ADI_FI_LKUP_ENTRY *saved_;
    std::vector<ADI_FI_LKUP_ENTRY> lookup_;
};

// The table holds a plain function pointer, which can carry no data, so the exception number is a
// template argument and each number gets a function of its own.
template <int32_t Exception>
DB_STATUS raising(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *)
{
    EXsignal(Exception, 0);
    // Reached when EXsignal returns, as it does when the exception is ignored; the conversion then
    // ends as a success.
    return E_DB_OK;
}

using Routine = decltype(ADI_ROUTINE::dv2);

// The exceptions the test's own frame saw passed on.
std::vector<int32_t> passed_on;

// Records an exception that got past the code under test and takes it, so that it does not leave
// the surrounding EXguard.
int32_t catch_all(EX_ARGS *args)
{
    // EX_UNWIND is handed on unrecorded; the tests compare passed_on with a list of exactly one
    // exception.
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    passed_on.push_back(args->exarg_num);
    return EX_DECLARE;
}

// What a guard makes of an exception: the error recorded, as the facility
// records it, and its user error number; code 0: the exception is passed on.
struct Outcome {
    int32_t code;
    int32_t user_number;
};

// An exception raised inside a conversion, under the facility's guard of
// afe_cvinto (integer into decimal) and under ZRAFcwhConvertWithHandler
// (integer into money, which afe_cvinto does not guard).
struct GuardCase {
    Routine routine;
    int32_t exception;
    // Expected of afe_cvinto with a decimal target.
    Outcome guarded;
    // Expected of ZRAFcwhConvertWithHandler with a money target.
    Outcome handled;
};

TEST_F(AfeConvert, BothGuardsTurnTheirExceptionsIntoErrors)
{
    // The two guards differ only on EXDECOVF: the facility's guard records it, with the code
    // itself as the user number, while ZRAFcwhConvertWithHandler passes it on. Both pass on
    // integer division and EXFEBUG.
    const GuardCase cases[] = {
        {raising<EXDECOVF>, EXDECOVF, {E_AD1127_DECOVF_ERROR, E_AD1127_DECOVF_ERROR}, {0, 0}},
        {raising<EXFLTOVF>, EXFLTOVF, {E_AD1123_FLTOVF_ERROR, 4202}, {E_AD1123_FLTOVF_ERROR, 4202}},
        {raising<EXFLTUND>, EXFLTUND, {E_AD1124_FLTUND_ERROR, 4204}, {E_AD1124_FLTUND_ERROR, 4204}},
        {raising<EXINTOVF>, EXINTOVF, {E_AD1121_INTOVF_ERROR, 4200}, {E_AD1121_INTOVF_ERROR, 4200}},
        {raising<EXINTDIV>, EXINTDIV, {0, 0}, {0, 0}},
        {raising<EXFEBUG>, EXFEBUG, {0, 0}, {0, 0}},
    };
    // Runs one conversion with the routine replaced, inside a frame that catches whatever the
    // guard lets through. The target is taken by value, so a run cannot disturb another's.
    const auto expect = [this](const GuardCase &c, const Outcome &outcome, DB_DT_ID target_type,
                               Value target, DB_STATUS (*convert)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *)) {
        ReplacedCoercion replaced(cb, DB_INT_TYPE, target_type, c.routine);
        Value source = i4(5);
        // passed_on is shared by the whole file and would still hold the previous run's exception.
        passed_on.clear();
        DB_STATUS status = -1;
        EXguard(catch_all, [&] { status = convert(cb, &source.dv, &target.dv); });
        // Holds for both outcomes: the target started as null, and a conversion that did not
        // complete must not clear the flag.
        EXPECT_EQ(target.null_byte(), 1);
        // An exception that was passed on leaves no status or error of its own to check, so this
        // branch ends here.
        if (outcome.code == 0) {
            EXPECT_EQ(passed_on, std::vector<int32_t>{c.exception});
            return;
        }
        EXPECT_TRUE(passed_on.empty());
        EXPECT_EQ(status, E_DB_ERROR);
        EXPECT_EQ(code(), outcome.code);
        EXPECT_EQ(cb->adf_errcb.ad_errclass, ADF_USER_ERROR);
        EXPECT_EQ(cb->adf_errcb.ad_usererr, outcome.user_number);
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(c.exception);
        {
            SCOPED_TRACE("afe_cvinto");
            expect(c, c.guarded, DB_DEC_TYPE, Value(10, 3, 0, DB_PREC_WORD(5, 0)).nullable(true), afe_cvinto);
        }
        {
            SCOPED_TRACE("ZRAFcwhConvertWithHandler");
            expect(c, c.handled, DB_MNY_TYPE, Value(5, 8).nullable(true), ZRAFcwhConvertWithHandler);
        }
    }

    // In warning mode the facility counts the exception instead.
    ReplacedCoercion replaced(cb, DB_INT_TYPE, DB_DEC_TYPE, raising<EXFLTOVF>);
    cb->adf_exmathopt = ADX_WRN_MATHEX;
    // Counted from zero, so the 1 expected below belongs to this one call.
    cb->adf_warncb.ad_fltovf_cnt = 0;
    Value source = i4(5);
    Value target(10, 3, 0, DB_PREC_WORD(5, 0));
    EXPECT_EQ(afe_cvinto(cb, &source.dv, &target.dv), E_DB_WARN);
    EXPECT_EQ(code(), E_AD0115_EX_COUNTED);
    EXPECT_EQ(cb->adf_warncb.ad_fltovf_cnt, 1);
    cb->adf_warncb.ad_fltovf_cnt = 0;
}

// On the unguarded road an arithmetic exception goes to the caller's
// handler when one is in force; with none, afe_cvinto settles it itself by
// the math-exception mode instead of the process ending.
TEST_F(AfeConvert, WithoutACallersHandlerAnExceptionEndsTheCallWithTheError)
{
    ReplacedCoercion replaced(cb, DB_INT_TYPE, DB_MNY_TYPE, raising<EXINTOVF>);
    // The mode lives in the session block, so the test puts it back at the end.
    const int16_t mode = cb->adf_exmathopt;
    cb->adf_exmathopt = ADX_ERR_MATHEX;
    Value source = i4(5);
    Value target = Value(5, 8).nullable(true);
    passed_on.clear();
    // With a handler in force the exception must arrive there exactly once and unchanged.
    EXguard(catch_all, [&] { afe_cvinto(cb, &source.dv, &target.dv); });
    EXPECT_EQ(passed_on, std::vector<int32_t>{EXINTOVF});

    // The same call with no EXguard around it: now the exception comes back as a status and a
    // recorded error, and the target stays null.
    EXPECT_EQ(afe_cvinto(cb, &source.dv, &target.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1121_INTOVF_ERROR);
    EXPECT_EQ(target.null_byte(), 1);

    // In ignore mode EXsignal returns to the replaced routine, which then returns E_DB_OK; the
    // exception shows only in the recorded code.
    cb->adf_exmathopt = ADX_IGN_MATHEX;
    EXPECT_EQ(afe_cvinto(cb, &source.dv, &target.dv), E_DB_OK);   // the routine went on
    EXPECT_EQ(code(), E_AD0001_EX_IGNORED);
    cb->adf_exmathopt = mode;
}

TEST_F(AfeConvert, ConvertWithHandlerPassesResultsThrough)
{
    Value source = i2(-5);
    Value target = i4(0);
    EXPECT_EQ(ZRAFcwhConvertWithHandler(cb, &source.dv, &target.dv), E_DB_OK);
    EXPECT_EQ(target.as<int32_t>(), -5);

    // 3e9 is above the largest i4, 2147483647. This refusal is an ordinary error return, not an
    // exception, and must reach the caller unchanged.
    Value big = f8(3e9);
    EXPECT_EQ(ZRAFcwhConvertWithHandler(cb, &big.dv, &target.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD0121_INTOVF_WARN);
}

TEST(AfeHandlers, OtherExceptionsArePassedOn)
{
    for (int32_t number : {EXINTDIV, EXFLTDIV, EXFEBUG, EX_UNWIND}) {
        SCOPED_TRACE(number);
        // The handlers are called directly, without a session or a raised exception; the arguments
        // carry just the number.
        EX_ARGS args{0, number, 0, nullptr};
        EXPECT_EQ(ZRAFcehConversionErrorHandler(&args), EX_RESIGNAL);
        EXPECT_EQ(ZRAFadfxhdlr(&args), EX_RESIGNAL);
    }
}

struct NumberCase {
    const char *what;
    DB_DT_ID source_type;
    int32_t source_length;
    DB_DT_ID target_type;
    int32_t target_length;
    int32_t code;
};

TEST_F(AfeConvert, NumbersOfOtherLengthsAreRefused)
{
    // Integers of 1, 2 and 4 bytes and floats of 4 and 8 are converted elsewhere in these tests.
    // The 8-byte integer is the row to note: the length is good for a float but not for an
    // integer.
    const NumberCase cases[] = {
        {"source longer than 8", DB_FLT_TYPE, 16, DB_FLT_TYPE, 8, E_AD2005_BAD_LENGTH},
        {"target longer than 8", DB_INT_TYPE, 4, DB_INT_TYPE, 16, E_AD2005_BAD_LENGTH},
        {"integer of 8 bytes", DB_INT_TYPE, 8, DB_INT_TYPE, 4, E_AD2005_BAD_LENGTH},
        {"float of 2 bytes", DB_FLT_TYPE, 2, DB_FLT_TYPE, 8, E_AD2005_BAD_LENGTH},
        {"into an integer of 3", DB_INT_TYPE, 4, DB_INT_TYPE, 3, E_AD2005_BAD_LENGTH},
        {"into a float of 6", DB_INT_TYPE, 4, DB_FLT_TYPE, 6, E_AD2005_BAD_LENGTH},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The buffers are as long as the lengths claim, so even a conversion that wrongly went
        // ahead would stay within them.
        std::vector<unsigned char> source(static_cast<std::size_t>(c.source_length), 1);
        std::vector<unsigned char> target(static_cast<std::size_t>(c.target_length), 9);
        EXPECT_EQ(zrafCvtNum(cb, c.source_type, c.source_length, source.data(), c.target_type,
                             c.target_length, target.data()),
                  E_DB_ERROR);
        EXPECT_EQ(code(), c.code);
        // The refusal records its code alone; afe_errtostr can make the text later.
        EXPECT_EQ(cb->adf_errcb.ad_emsglen, 0);
        EXPECT_EQ(target, std::vector<unsigned char>(target.size(), 9));
    }
}

}  // namespace
