// Host-value conversion: how host variables are described and converted to
// be sent (in place or in the work buffer, trimmed, nullable, as varchar),
// how database values come back into host variables (cut, padded,
// terminated, with their indicators), the host type of a database value,
// the end of character variables, and the fatal exit in a process of its
// own.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adf_errors.h"
#include "child_process.h"
#include "embed_host_values.h"
#include "fe_session.h"
#include "runtime_calls.h"
#include "tests/session_fixture.h"

namespace {

// Passes host variables and database values through the adh_ conversion calls and compares the
// resulting types, lengths, bytes and error codes. Sending takes two steps, one that describes the
// value and one that converts it, which the fixture joins and backs with a work buffer; fetching
// is a single call that fills a host variable and its indicator. The outcome also depends on the
// protocol level in the fixture's control block and on flags in the current session block, so
// tests change these around the calls concerned. Most tests walk a table of cases, and the last
// one uses child processes because the call it examines ends the process.
std::string bytes(const void *data, int32_t length)
{
    return length > 0 ? std::string(static_cast<const char *>(data), static_cast<std::size_t>(length))
                      : std::string();
}

// Keeps its own copy of the front end's control block, so a test can lower the protocol level or
// leave an error code without touching the shared block.
class HostValues : public Sessions {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the control block is then fetched and checked for null
        // before it is copied.
        Sessions::SetUp();
        ADF_CB *front = FEadfcb();
        ASSERT_NE(front, nullptr);
        cb_ = *front;
        // Starts with both decimals and long values allowed; tests of the narrower cases take
        // these bits away.
        cb_.adf_proto_level = AD_DECIMAL_PROTO | ZR_LONG_PROTO;
    }

    // Describes and converts a host value as a statement sends it; the
    // status of whichever step failed, with its code.
    DB_STATUS send(const ZR_HOST_VALUE &host, DB_DATA_VALUE &result, int32_t keep_char = 0)
    {
        // Cleared so that nothing from an earlier send can pass for this one's description.
        result = DB_DATA_VALUE{};
        // Here the length is the capacity of the buffer, not the size of a value.
        const DB_DATA_VALUE work{work_.data(), static_cast<int32_t>(work_.size()), 0, 0};
        const DB_STATUS status = adh_evtodb(&cb_, &host, &result, &work, keep_char);
        if (status != E_DB_OK)
            return status;
        // Reached only after a successful description, since the conversion needs the type, length
        // and address that step put into the result.
        return adh_evcvtdb(&cb_, &host, &result);
    }

    // Compares with the start of the buffer, so a value placed further in would not count.
    bool in_work(const DB_DATA_VALUE &value) const { return value.db_data == work_.data(); }
    int32_t code() const { return cb_.adf_errcb.ad_errcode; }

    ADF_CB cb_{};
    // Must hold the largest value the tests send through it: 3,000 characters as a varchar, 3,002
    // bytes with the count.
    std::array<char, 4104> work_{};
};

// ---- Sending ----------------------------------------------------------------

TEST_F(HostValues, HostValuesAreDescribedAsTheValuesThatGo)
{
    // Ten bytes, of which seven are blanks: the char case expects length 3 and the data still in
    // this array.
    char chars[] = "abc       ";
    char cstring[] = "abcdef";
    char empty[] = "";
    // The count comes first, low byte first: 3, then the text, so 2 + 3 = 5 bytes go.
    char varchar[] = "\x03\x00xyz";
    int16_t small = -3;
    int32_t word = 7;
    double real = 2.5;
    // Packed digits 12345 with the sign in the last half byte. Five digits and a sign make six
    // half bytes, hence the 3 bytes expected, although the host length carries a precision and
    // scale instead of a byte count.
    std::array<unsigned char, 3> packed{0x12, 0x34, 0x5c};
    std::array<char, 12> date{};
    struct Case {
        const char *name;
        ZR_HOST_VALUE host;
        int32_t keep_char;
        DB_DT_ID type;
        int32_t length;
        // True when the result must point at the host variable itself. The empty C string is the
        // exception: it goes as a varchar with a zero count, unless keep_char leaves it a char of
        // length 0.
        bool in_place;
        std::string sent;   // the bytes of the value that go
    } cases[] = {
        {"char without its trailing blanks", {20, 10, chars, nullptr}, 0, 20, 3, true, "abc"},
        {"C string", {32, 0, cstring, nullptr}, 0, 20, 6, true, "abcdef"},
        {"C string of a given length", {32, 3, cstring, nullptr}, 0, 20, 3, true, "abc"},
        {"C string ending within its length", {32, 10, cstring, nullptr}, 0, 20, 6, true,
         "abcdef"},
        {"empty C string", {32, 0, empty, nullptr}, 0, 21, 2, false, std::string(2, '\0')},
        {"empty C string kept char", {32, 0, empty, nullptr}, 1, 20, 0, true, ""},
        {"varchar", {21, 0, varchar, nullptr}, 0, 21, 5, true, std::string("\x03\x00xyz", 5)},
        {"2-byte integer", {30, 2, &small, nullptr}, 0, 30, 2, true, bytes(&small, 2)},
        {"4-byte integer", {30, 4, &word, nullptr}, 0, 30, 4, true, bytes(&word, 4)},
        {"8-byte float", {31, 8, &real, nullptr}, 0, 31, 8, true, bytes(&real, 8)},
        {"decimal", {10, DB_PREC_WORD(5, 2), packed.data(), nullptr}, 0, 10, 3, true,
         bytes(packed.data(), 3)},
        {"date", {3, 12, date.data(), nullptr}, 0, 3, 12, true, std::string(12, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DB_DATA_VALUE result{};
        ASSERT_EQ(send(c.host, result, c.keep_char), E_DB_OK) << std::hex << code();
        EXPECT_EQ(result.db_datatype, c.type);
        EXPECT_EQ(result.db_length, c.length);
        EXPECT_EQ(result.db_data == c.host.hv_data, c.in_place);
        // Compares by length and not as C strings, because counts and binary numbers contain zero
        // bytes.
        EXPECT_EQ(bytes(result.db_data, result.db_length), c.sent);
    }
}

// A nullable value has a negative type and one more byte at its end, 0 for a value and 1 for NULL.
// The host variable has no room for that byte, so even a value that is not null is built in the
// work buffer.
TEST_F(HostValues, AnIndicatorMakesTheValueNullableInTheWorkBuffer)
{
    char chars[] = "abcd";
    int32_t word = 9;
    int16_t not_null = 0, null = -1;
    const struct Case {
        const char *name;
        ZR_HOST_VALUE host;
        DB_DT_ID type;
        // Includes the null byte: a 4-byte integer gives 5. A NULL char shrinks to one character
        // and that byte, 2 in all, while a NULL integer keeps its full 5. The null constant takes
        // 2 count bytes and the null byte, 3.
        int32_t length;
        std::string sent;
    } cases[] = {
        {"char", {20, 4, chars, &not_null}, -20, 5, std::string("abcd\0", 5)},
        {"integer", {30, 4, &word, &not_null}, -30, 5, bytes(&word, 4) + '\0'},
        {"null char", {20, 4, chars, &null}, -20, 2, std::string(1, '\0') + '\x01'},
        {"null integer", {30, 4, &word, &null}, -30, 5, std::string(4, '\0') + '\x01'},
        {"the null constant", {-50, 0, nullptr, nullptr}, -41, 3, std::string("\0\0\x01", 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected bytes of a NULL include the zeros before its null byte, so text left by the
        // previous case must not remain there.
        work_.fill('\0');
        DB_DATA_VALUE result{};
        ASSERT_EQ(send(c.host, result), E_DB_OK) << std::hex << code();
        EXPECT_EQ(result.db_datatype, c.type);
        EXPECT_EQ(result.db_length, c.length);
        EXPECT_TRUE(in_work(result));
        EXPECT_EQ(bytes(result.db_data, result.db_length), c.sent);
    }
}

TEST_F(HostValues, ACLongGoesAsAFourByteIntegerWhenItFits)
{
    // -70000 needs more than 16 bits but fits in 32; 2 to the power 40 does not fit. The shift is
    // done on a 64-bit one because an int could not hold the result.
    int64_t fits = -70000, too_big = int64_t{1} << 40;
    DB_DATA_VALUE result{};
    ASSERT_EQ(send({30, 8, &fits, nullptr}, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, 30);
    EXPECT_EQ(result.db_length, 4);
    int32_t sent = 0;
    // Copied out instead of read through a cast pointer, as the data is a plain byte address with
    // no promise of alignment.
    std::memcpy(&sent, result.db_data, 4);
    EXPECT_EQ(sent, -70000);

    EXPECT_NE(send({30, 8, &too_big, nullptr}, result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1013_HOST_OVERFLOW);
}

// The same 3,000 characters are described under two protocol levels. With long values allowed they
// stay a char of 3,000 bytes; without, they become a varchar of 3,002.
TEST_F(HostValues, LongStringsStayCharOnlyWhenLongValuesMayBeSent)
{
    const std::string long_text(3000, 'q');
    // The cast only satisfies the non-const data pointer of the host value. Length 0 means the
    // string is measured to its NUL.
    const ZR_HOST_VALUE host{32, 0, const_cast<char *>(long_text.c_str()), nullptr};
    const DB_DATA_VALUE work{work_.data(), static_cast<int32_t>(work_.size()), 0, 0};
    DB_DATA_VALUE result{};
    ASSERT_EQ(adh_evtodb(&cb_, &host, &result, &work, 0), E_DB_OK);
    EXPECT_EQ(result.db_datatype, 20);
    EXPECT_EQ(result.db_length, 3000);

    // Drops the long-value bit and keeps decimals, so the change of type below comes from that bit
    // alone.
    cb_.adf_proto_level = AD_DECIMAL_PROTO;
    ASSERT_EQ(send(host, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, 21);
    EXPECT_EQ(result.db_length, 3002);
    // 3,000 is 0x0BB8, stored low byte first as b8 0b, and the text follows directly.
    EXPECT_EQ(bytes(result.db_data, 6), std::string("\xb8\x0bqqqq", 6));
}

// A decimal point in the text chooses decimal and its absence chooses float, provided the protocol
// level allows decimals. The choice also decides which error a malformed text gives.
TEST_F(HostValues, NumberTextsGoAsDecimalOrFloat)
{
    char decimal[] = " 12.50 ", whole[] = "42", bad_decimal[] = "1.2.3", bad_float[] = "4x";
    DB_DATA_VALUE result{};
    ASSERT_EQ(send({53, 0, decimal, nullptr}, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, 10);
    // '12.50' has four digits, two of them after the point, and the blanks around it do not count.
    // Four digits and a sign are five half bytes, so a leading zero fills the third byte: 01 25
    // 0c.
    EXPECT_EQ(result.db_prec, DB_PREC_WORD(4, 2));
    EXPECT_EQ(bytes(result.db_data, result.db_length), "\x01\x25\x0c");

    ASSERT_EQ(send({53, 0, whole, nullptr}, result), E_DB_OK);
    double number = 0;
    std::memcpy(&number, result.db_data, sizeof number);
    EXPECT_EQ(result.db_datatype, 31);
    EXPECT_EQ(number, 42.0);

    // Without decimals on the server a decimal text goes as a float.
    cb_.adf_proto_level = 0;
    ASSERT_EQ(send({53, 0, decimal, nullptr}, result), E_DB_OK);
    std::memcpy(&number, result.db_data, sizeof number);
    EXPECT_EQ(result.db_datatype, 31);
    EXPECT_EQ(number, 12.5);
    // Decimals must be allowed again before '1.2.3' is sent, as its expected error is that of the
    // decimal conversion.
    cb_.adf_proto_level = AD_DECIMAL_PROTO;

    EXPECT_NE(send({53, 0, bad_decimal, nullptr}, result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1080_BAD_DECIMAL_TEXT);
    EXPECT_NE(send({53, 0, bad_float, nullptr}, result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1081_BAD_FLOAT_TEXT);
}

TEST_F(HostValues, AWholeDescriptorGoesAsItIsAndAVarcharByItsUsedPart)
{
    // Ten characters and a null byte. Unlike a plain char host variable, a descriptor keeps its
    // trailing blanks, so all 11 bytes go in place.
    std::array<char, 11> chars{'a', 'b', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    DB_DATA_VALUE nullable_char{chars.data(), 11, -20, 0};
    DB_DATA_VALUE result{};
    ASSERT_EQ(send({44, 0, &nullable_char, nullptr}, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, -20);
    EXPECT_EQ(result.db_length, 11);
    EXPECT_EQ(result.db_data, chars.data());

    // Of the 20 bytes, 2 hold the count and 1 the null byte, leaving 17 for text. With a count of
    // 3, the part that goes is 2 + 3 + 1 = 6 bytes.
    std::array<char, 20> varchar{3, 0, 'x', 'y', 'z'};
    DB_DATA_VALUE nullable_varchar{varchar.data(), 20, -21, 0};
    ASSERT_EQ(send({44, 0, &nullable_varchar, nullptr}, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, -21);
    EXPECT_EQ(result.db_length, 6);
    EXPECT_EQ(bytes(result.db_data, 6), std::string("\x03\x00xyz\x00", 6));

    // An indicator of -1 makes a NULL of the descriptor's type.
    int16_t null = -1;
    // Not nullable itself, so the NULL gets the negated type and one byte more: 3 + 1 = 4.
    DB_DATA_VALUE plain_char{chars.data(), 3, 20, 0};
    ASSERT_EQ(send({44, 0, &plain_char, &null}, result), E_DB_OK);
    EXPECT_EQ(result.db_datatype, -20);
    EXPECT_EQ(result.db_length, 4);
    EXPECT_TRUE(in_work(result));
    EXPECT_EQ(bytes(result.db_data, 4), std::string("\0\0\0\x01", 4));
    // The caller's characters must survive, since the NULL is built in the work buffer.
    EXPECT_EQ(chars[0], 'a');

    // A count of 30 exceeds the 17 characters that fit, and trusting it would read past the array.
    varchar[0] = 30;   // more than the buffer holds
    EXPECT_NE(send({44, 0, &nullable_varchar, nullptr}, result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1011_BAD_HOST_LENGTH);
}

TEST_F(HostValues, HostValuesThatCannotGoAreRefusedWithTheirCodes)
{
    int32_t word = 1;
    char varchar[] = "\xff\xff";
    // Four characters and no NUL. The length of -4 in its case asks for a terminator within those
    // four bytes.
    char unterminated[] = {'a', 'b', 'c', 'd'};
    char text[] = "abc";
    int16_t null = -1;
    const struct Case {
        const char *name;
        ZR_HOST_VALUE host;
        int32_t code;
    } cases[] = {
        {"a 3-byte integer", {30, 3, &word, nullptr}, E_AD1011_BAD_HOST_LENGTH},
        {"a 3-byte float", {31, 3, &word, nullptr}, E_AD1011_BAD_HOST_LENGTH},
        {"a varchar count with its top bit", {21, 0, varchar, nullptr}, E_AD1011_BAD_HOST_LENGTH},
        {"an unknown host type", {99, 4, &word, nullptr}, E_AD1010_BAD_HOST_TYPE},
        {"an unterminated C string", {32, -4, unterminated, nullptr}, E_AD9999_INTERNAL_ERROR},
        {"a null into a target that is not nullable", {32, 0, text, &null}, E_AD1012_NULL_TO_NONNULL},
    };
    // Turns on the termination check that the unterminated case needs in order to be refused.
    ZRlbqcb->lq_flags |= ZR_SF_NUL_TERM;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DB_DATA_VALUE result{};
        // This case skips the description step, which would choose a nullable type for the null
        // indicator. Converting straight into a plain char target is what provokes the error.
        if (c.code == E_AD1012_NULL_TO_NONNULL) {
            char room[8];
            DB_DATA_VALUE target{room, 8, 20, 0};
            EXPECT_NE(adh_evcvtdb(&cb_, &c.host, &target), E_DB_OK);
        } else {
            EXPECT_NE(send(c.host, result), E_DB_OK);
        }
        EXPECT_EQ(code(), c.code);
    }
    // A C string measured to its NUL needs no termination check.
    ZRlbqcb->lq_flags &= ~ZR_SF_NUL_TERM;
    DB_DATA_VALUE result{};
    // With the check off, the same length of -4 is accepted and the string is measured: 'abc'
    // gives 3.
    EXPECT_EQ(send({32, -4, text, nullptr}, result), E_DB_OK);
    EXPECT_EQ(result.db_length, 3);
}

TEST_F(HostValues, TextConvertsIntoALabelAndAMissingCoercionKeepsItsError)
{
    // Money converts: '12.50' is 1,250 cents.
    char text[] = "12.50";
    const ZR_HOST_VALUE amount{32, 0, text, nullptr};
    double cents = 0;
    DB_DATA_VALUE money{&cents, 8, DB_MNY_TYPE, 0};
    ASSERT_EQ(adh_evcvtdb(&cb_, &amount, &money), E_DB_OK);
    EXPECT_EQ(cents, 1250.0);
    // A label's text converts into the label: level 3, compartments 1 and 5.
    char label_text[] = "L3:1,5";
    const ZR_HOST_VALUE label_host{32, 0, label_text, nullptr};
    // Byte 0 holds the level and the compartment bits start at byte 16, so compartments 1 and 5
    // set 2 + 32 = 34 there.
    std::array<unsigned char, 24> label{};
    DB_DATA_VALUE into_label{label.data(), 24, DB_SEC_TYPE, 0};
    ASSERT_EQ(adh_evcvtdb(&cb_, &label_host, &into_label), E_DB_OK);
    std::array<unsigned char, 24> expected{};
    expected[0] = 3;
    expected[16] = (1 << 1) | (1 << 5);
    EXPECT_EQ(label, expected);
    // Text that is no label is refused by the label conversion.
    EXPECT_NE(adh_evcvtdb(&cb_, &amount, &into_label), E_DB_OK);
    EXPECT_EQ(code(), E_AD1061_SL_INTERNAL);
    // A conversion the facility has no coercion for keeps its own error.
    int32_t word = 1;
    const ZR_HOST_VALUE number{30, 4, &word, nullptr};
    EXPECT_NE(adh_evcvtdb(&cb_, &number, &into_label), E_DB_OK);
    // Pins down only which codes it must not be: neither the general internal error nor the label
    // error may replace the one already reported.
    EXPECT_NE(code(), E_AD9999_INTERNAL_ERROR);
    EXPECT_NE(code(), E_AD1061_SL_INTERNAL);
}

// ---- Fetching ---------------------------------------------------------------

TEST_F(HostValues, StringsComeBackCutPaddedAndTerminated)
{
    char six[] = "abcdef";
    char three[] = "abc";
    // The stored count is 6, so the last 4 of these 12 bytes are not part of the value.
    std::array<char, 12> varying{6, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
    const struct Case {
        const char *name;
        DB_DATA_VALUE value;
        int16_t host_type;
        // For a C string this leaves out the terminator, so length 4 may write 5 bytes. For a
        // varchar it includes the count, so length 6 has room for 4 characters.
        int16_t host_length;
        bool blank_pad;
        std::string received;   // the host variable's bytes
        // When text is cut, the indicator receives the full length, 6 here; when it fits, it
        // receives 0.
        int16_t indicator;
        int32_t code;
    } cases[] = {
        {"into a shorter char", {six, 6, 20, 0}, 20, 4, false, "abcd", 6, E_AD0101_TRUNCATED},
        {"into a shorter C string", {six, 6, 20, 0}, 32, 4, false, std::string("abcd\0", 5), 6,
         E_AD0101_TRUNCATED},
        {"into a longer char", {three, 3, 20, 0}, 20, 6, false, "abc   ", 0, 0},
        {"into a longer C string", {three, 3, 20, 0}, 32, 6, false, std::string("abc\0", 4), 0,
         0},
        {"into a blank-padded C string", {three, 3, 20, 0}, 32, 6, true,
         std::string("abc   \0", 7), 0, 0},
        {"into a C string without a length", {three, 3, 20, 0}, 32, 0, false,
         std::string("abc\0", 4), 0, 0},
        {"varchar into varchar", {varying.data(), 12, 21, 0}, 21, 6, false,
         std::string("\x04\x00" "abcd", 6), 6, E_AD0101_TRUNCATED},
        {"varchar into char", {varying.data(), 12, 21, 0}, 20, 8, false, "abcdef  ", 0, 0},
        {"into a byte", {three, 3, 23, 0}, 23, 5, false, std::string("abc\0\0", 5), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 16> room;
        // The filler shows how far the conversion wrote: the byte after the expected ones must
        // still be '#'.
        room.fill('#');
        // A value no case expects, so an indicator left unwritten is noticed.
        int16_t indicator = 99;
        ZR_HOST_VALUE host{c.host_type, c.host_length, room.data(), &indicator};
        if (c.blank_pad)
            ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
        EXPECT_EQ(adh_dbcvtev(&cb_, &c.value, &host), E_DB_OK);
        // Cleared at once, because the flag lives in the session block and would change how later
        // cases are padded.
        ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
        EXPECT_EQ(std::string(room.data(), c.received.size()), c.received);
        EXPECT_EQ(room[c.received.size()], '#');
        EXPECT_EQ(indicator, c.indicator);
        // A cut value still returns E_DB_OK and is reported through this code alone. Cases that
        // fit expect 0 after ones that were cut, so the code must not carry over between calls.
        EXPECT_EQ(code(), c.code);
    }
}

TEST_F(HostValues, ANullComesBackOnlyThroughAnIndicator)
{
    // The last byte marks the NULL. The four before it are deliberately not zero, so copying them
    // would change the variable from 1234.
    std::array<char, 5> null_int{1, 2, 3, 4, 1};
    const DB_DATA_VALUE value{null_int.data(), 5, -30, 0};
    int32_t variable = 1234;
    ZR_HOST_VALUE host{30, 4, &variable, nullptr};
    EXPECT_NE(adh_dbcvtev(&cb_, &value, &host), E_DB_OK);
    EXPECT_EQ(code(), E_AD1012_NULL_TO_NONNULL);

    // The same call now succeeds: the indicator becomes -1 and the variable keeps its old
    // contents.
    int16_t indicator = 0;
    host.hv_indicator = &indicator;
    EXPECT_EQ(adh_dbcvtev(&cb_, &value, &host), E_DB_OK);
    EXPECT_EQ(indicator, -1);
    EXPECT_EQ(variable, 1234);
}

TEST_F(HostValues, NumbersComeBackIntoTheirHostLengths)
{
    int32_t minus_seven = -7, big = 100000;
    int64_t wide = 0;
    // A 4-byte -7 must be widened with its sign, so all eight bytes of the target matter.
    ZR_HOST_VALUE host{30, 8, &wide, nullptr};
    const DB_DATA_VALUE seven{&minus_seven, 4, 30, 0};
    ASSERT_EQ(adh_dbcvtev(&cb_, &seven, &host), E_DB_OK);
    EXPECT_EQ(wide, -7);

    // 100,000 is beyond the 32,767 a 2-byte integer holds. It is refused, not cut as text would
    // be, while the 8-byte float below takes it exactly.
    int16_t narrow = 0;
    const DB_DATA_VALUE too_big{&big, 4, 30, 0};
    host = {30, 2, &narrow, nullptr};
    EXPECT_NE(adh_dbcvtev(&cb_, &too_big, &host), E_DB_OK);
    EXPECT_EQ(code(), E_AD1013_HOST_OVERFLOW);

    double real = 0;
    host = {31, 8, &real, nullptr};
    ASSERT_EQ(adh_dbcvtev(&cb_, &too_big, &host), E_DB_OK);
    EXPECT_EQ(real, 100000.0);
}

TEST_F(HostValues, AVariableWithoutAPlaceForTheValueReceivesNothing)
{
    int32_t seven = 7;
    const DB_DATA_VALUE value{&seven, 4, DB_INT_TYPE, 0};
    // Matches the type and length of the value, while the next descriptor needs a conversion; the
    // missing data pointer must be noticed on either way.
    DB_DATA_VALUE same{nullptr, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE other{nullptr, 8, DB_FLT_TYPE, 0};
    char one_byte[1] = {'#'};
    const ZR_HOST_VALUE cases[] = {
        {ZR_HT_INTEGER, 4, nullptr, nullptr},
        {ZR_HT_DBV, 0, &same, nullptr},
        {ZR_HT_DBV, 0, &other, nullptr},
        {ZR_HT_VARCHAR, 1, one_byte, nullptr},   // no room for its count
    };
    for (const ZR_HOST_VALUE &c : cases) {
        SCOPED_TRACE(c.hv_type);
        // The call takes a host value it may modify, so it is given a copy of the constant case.
        ZR_HOST_VALUE host = c;
        EXPECT_NE(adh_dbcvtev(&cb_, &value, &host), E_DB_OK);
        EXPECT_EQ(code(), E_AD1011_BAD_HOST_LENGTH);
    }
    // The one-byte varchar was refused before anything was written to it, even part of its 2-byte
    // count.
    EXPECT_EQ(one_byte[0], '#');
}

TEST_F(HostValues, APointerComesBackWhole)
{
    int target = 0;
    void *pointer = &target;
    void *received = nullptr;
    // The data address is that of the pointer variable, so the value is the pointer's own bytes
    // and not what it points to.
    const DB_DATA_VALUE value{&pointer, sizeof pointer, ZR_POINTER_TYPE, 0};
    ZR_HOST_VALUE host{ZR_HT_POINTER, sizeof received, &received, nullptr};
    ASSERT_EQ(adh_dbcvtev(&cb_, &value, &host), E_DB_OK);
    EXPECT_EQ(received, pointer);

    // Nothing converts into a pointer.
    int32_t word = 1;
    const ZR_HOST_VALUE number{30, 4, &word, nullptr};
    std::array<char, sizeof(void *)> room{};
    DB_DATA_VALUE into{room.data(), sizeof(void *), ZR_POINTER_TYPE, 0};
    EXPECT_NE(adh_evcvtdb(&cb_, &number, &into), E_DB_OK);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

TEST_F(HostValues, EachDatatypeHasTheHostTypeThatSuitsIt)
{
    const struct Case {
        // What a length loses on the way is the overhead of the type: a nullable varchar of 13 has
        // 2 count bytes and 1 null byte, leaving 10 characters, and a nullable integer of 5 leaves
        // 4.
        DB_DT_ID type;
        int32_t length;
        int16_t host_type;
        int16_t host_length;
    } cases[] = {
        {3, 12, 32, 25},  {5, 8, 31, 8},    {10, 5, 31, 8},   {20, 10, 32, 10}, {-20, 11, 32, 10},
        {21, 12, 32, 10}, {-21, 13, 32, 10}, {37, 7, 32, 5},  {24, 6, 32, 4},   {23, 4, 23, 4},
        {30, 2, 30, 2},   {-30, 5, 30, 4},  {31, 4, 31, 4},   {32, 9, 32, 9},
        {ZR_POINTER_TYPE, sizeof(void *), ZR_HT_POINTER, sizeof(void *)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // No data is supplied: the host type is chosen from the type and length alone.
        const DB_DATA_VALUE value{nullptr, c.length, c.type, 0};
        ZR_HOST_VALUE host{};
        ASSERT_EQ(adh_dbtoev(&cb_, &value, &host), E_DB_OK);
        EXPECT_EQ(host.hv_type, c.host_type);
        EXPECT_EQ(host.hv_length, c.host_length);
    }
    // A type with no host counterpart must be refused, not given a default.
    const DB_DATA_VALUE key{nullptr, 16, DB_LOGKEY_TYPE, 0};
    ZR_HOST_VALUE host{};
    EXPECT_NE(adh_dbtoev(&cb_, &key, &host), E_DB_OK);
    EXPECT_EQ(code(), E_AD2004_BAD_DTID);
}

// ---- Ends of character variables ------------------------------------------------

TEST_F(HostValues, CharacterVariablesEndByTheirType)
{
    const struct Case {
        int32_t type;
        bool blank_pad;
        std::string result;   // 6 bytes of room after "ab", then the byte after
        // For a C string without padding this is where the terminator stands, 2; with padding it
        // is 6, and the NUL goes into the byte at that position.
        std::size_t end;      // the position returned
    } cases[] = {
        {23, false, std::string("ab\0\0\0\0#", 7), 6},
        {20, false, "ab    #", 6},
        {32, false, std::string("ab\0###", 4), 2},
        {32, true, std::string("ab    \0", 7), 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        std::array<char, 8> room;
        room.fill('#');
        room[0] = 'a';
        room[1] = 'b';
        if (c.blank_pad)
            ZRlbqcb->lq_flags |= ZR_SF_BLANK_PAD;
        // The arguments after the type are the start, the end of the text so far and the end of
        // the room. A padded C string puts its terminator at that last position, so the variable
        // must have one byte beyond it.
        char *end = adh_charend(c.type, room.data(), room.data() + 2, room.data() + 6);
        ZRlbqcb->lq_flags &= ~ZR_SF_BLANK_PAD;
        EXPECT_EQ(std::string(room.data(), c.result.size()), c.result);
        EXPECT_EQ(static_cast<std::size_t>(end - room.data()), c.end);
    }
}

TEST_F(HostValues, ANegativeLengthAsksForTheTerminatorWithinIt)
{
    const char text[] = {'a', 'b', '\0', 'c'};
    // The result is 0 when the terminator is found and 1 when it is missing. Among three bytes the
    // NUL is the third; among two there is none. A length of zero or more asks for no check, so 2
    // gives 0 although those bytes have no NUL.
    EXPECT_EQ(adh_chkeos(text, -3), 0);
    EXPECT_EQ(adh_chkeos(text, -2), 1);
    EXPECT_EQ(adh_chkeos(text, 2), 0);
    EXPECT_EQ(adh_chkeos(text, 0), 0);
}

TEST_F(HostValues, ALongValueSegmentIsFinishedForItsVariable)
{
    // A varchar gets its count; a char its blanks, a C string its
    // terminator once the whole value is in.
    std::array<char, 10> room{};
    room.fill('#');
    adh_losegcvt(21, 10, room.data(), 4, 0);
    EXPECT_EQ(std::string(room.data(), 2), std::string("\x04\x00", 2));
    room.fill('x');
    // Two of six bytes are used, so four blanks follow and the seventh byte stays as it was. The
    // last argument, 0, says more is to come, and the blanks are written even so.
    adh_losegcvt(20, 6, room.data(), 2, 0);
    EXPECT_EQ(std::string(room.data(), 7), "xx    x");
    room.fill('x');
    adh_losegcvt(32, 4, room.data(), 4, 0);
    EXPECT_EQ(room[4], 'x');
    // With the last argument 1 the NUL lands at index 4, one past the length, so the variable
    // needs 5 bytes.
    adh_losegcvt(32, 4, room.data(), 4, 1);
    EXPECT_EQ(room[4], '\0');

    // Five characters and a null byte that starts as 1. Finishing the segment must blank the
    // unused three and clear that byte, or the text would still read as NULL.
    std::array<char, 6> nullable{'a', 'b', '#', '#', '#', 1};
    DB_DATA_VALUE value{nullable.data(), 6, -20, 0};
    adh_losegcvt(44, 0, &value, 2, 1);
    EXPECT_EQ(std::string(nullable.data(), 6), std::string("ab   \0", 6));
}

// ---- The fatal exit ----------------------------------------------------------------

int hook_calls = 0;

TEST_F(HostValues, ASystemErrorIsPrintedOnceAndEndsTheProcess)
{
    const ChildOutcome plain = run_in_child([] { syserr("no room for %d rows", 12); });
    EXPECT_EQ(plain.exit_status, 255);
    EXPECT_EQ(plain.out, "\nSYSTEM ERROR: no room for 12 rows\n\n");

    // The forms system leaves the terminal first, once, even when it meets
    // a system error of its own on the way.
    const ChildOutcome forms = run_in_child([] {
        ZRLIBQgdata->gd_forms_active = 1;
        // The hook raises a system error itself, which re-enters syserr while the outer call is
        // still waiting for it. The forms must already count as ended by then, or the hook would
        // run again and print a second bracket.
        ZRLIBQgdata->gd_forms_end = [](int32_t leaving) {
            std::printf("[forms %d %d]", leaving, ++hook_calls);
            syserr("inner");
        };
        syserr("outer");
    });
    EXPECT_EQ(forms.exit_status, 255);
    // One bracket with a count of 1, and 'inner' alone: the inner call ended the process before
    // 'outer' could be printed.
    EXPECT_EQ(forms.out, "[forms 1 1]\nSYSTEM ERROR: inner\n\n");
}

}  // namespace
