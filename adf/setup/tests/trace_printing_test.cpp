// Descriptors, values, datatype names and instruction codes printed for
// traces: the texts of each routine, pieces cut to their area, and values
// that are data only.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_tables.h"
#include "adf_trace.h"
#include "tests/security_object_service.h"
#include "tests/started_facility.h"
#include <portlayer/sl.h>

namespace {

// Checks the exact text that the trace routines produce for descriptors, values, type names and
// instruction codes. Output reaches the tests by three routes: print_text appends to the shared
// strings here, print_arg formats into a string passed through its argument, and the routines that
// write to the trace output are read from captured stdout. The fixture's helpers wrap one route
// each, so a test only builds a value and compares text. The shared state is cleared by two()
// alone; a test that calls adu_2prvalue directly must clear it first.
std::string printed;
// The length of each piece in call order, so a test can tell one long piece from several short
// ones.
std::vector<size_t> pieces;

void print_text(const char *text)
{
    printed += text;
    pieces.push_back(std::strlen(text));
}

// Stands in for a caller's printf-like routine. The arguments are formatted here, and arg must
// point to the std::string that collects the result.
void print_arg(void *arg, const char *format, ...)
{
    char area[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(area, sizeof area, format, args);
    va_end(args);
    *static_cast<std::string *>(arg) += area;
}

class TracePrinting : public StartedFacility {
protected:
    // Runs the routine that delivers finished pieces. It works on a copy of the descriptor because
    // the routine takes a non-const pointer, and it clears the shared state so that the result
    // holds this call's output only.
    std::string two(const Value &v)
    {
        printed.clear();
        pieces.clear();
        DB_DATA_VALUE dv = v.dv;
        adu_2prvalue(print_text, &dv);
        return printed;
    }
    std::string arg(const Value &v)
    {
        std::string out;
        DB_DATA_VALUE dv = v.dv;
        adu_prvalarg(print_arg, &out, &dv);
        return out;
    }
    // Takes the value by copy so that the routine can be given a non-const descriptor without
    // touching the caller's.
    std::string traced(void (*routine)(DB_DATA_VALUE *), Value v)
    {
        testing::internal::CaptureStdout();
        routine(&v.dv);
        return testing::internal::GetCapturedStdout();
    }
    std::string instr(int16_t code)
    {
        testing::internal::CaptureStdout();
        adu_prinstr(&code);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(TracePrinting, DescriptorsWithTheirValues)
{
    // A nullable type has a negative id and one byte more than its data: 4 bytes of integer plus 1
    // give length 5.
    EXPECT_EQ(traced(adu_prdv, integer(7).nullable()),
              "type: -30 (Nullable DB_INT_TYPE);    prec: [0,0]   length: 5\nvalue: 7\n");
    // The value is 7 bytes long but its count is 2, so only 'ab' prints.
    EXPECT_EQ(traced(adu_prdv, varying(DB_VCH_TYPE, "ab", 7)),
              "type: 21 (DB_VCH_TYPE);    prec: [0,0]   length: 7\nvarchar count: 2\n'ab'\n");
    EXPECT_EQ(traced(adu_prdv, integer(7).nullable(true)),
              "type: -30 (Nullable DB_INT_TYPE);    prec: [0,0]   length: 5\nvalue: < NULL >\n");
    // Packed decimal holds a digit in each half byte and the sign in the last: 1, 2, 5 and C for
    // plus, which scale 1 turns into 12.5.
    Value dec(DB_DEC_TYPE, {0x12, 0x5C}, DB_PREC_WORD(3, 1));
    EXPECT_EQ(traced(adu_prdv, dec),
              "type: 10 (DB_DEC_TYPE);    prec: [3,1]   length: 2\nvalue: 12.5\n");
    testing::internal::CaptureStdout();
    adu_prdv(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "< Pointer to DB_DATA_VALUE is NULL >\n");
}

TEST_F(TracePrinting, TypeNames)
{
    // Ids without a name print by number: 200 lies above the named range, while 2 is inside it but
    // has no entry. Ids 11 and 54 share the name checked for 54.
    EXPECT_EQ(traced(adu_prtype, Value(200, 1)), "<dt 200>");
    EXPECT_EQ(traced(adu_prtype, Value(-37, 1)), "Nullable DB_TXT_TYPE");
    EXPECT_EQ(traced(adu_prtype, Value(54, 1)), "DB_LOGKEY_TYPE");
    EXPECT_EQ(traced(adu_prtype, Value(2, 1)), "<dt 2>");
}

TEST_F(TracePrinting, InstructionCodes)
{
    // Negative codes are searched in the instruction table; the others are function instances and
    // print their operation's name, or the number if no instance is found.
    EXPECT_EQ(instr(-1017), "< unknown CX instr -1017 >");
    EXPECT_EQ(instr(-1001), "ADE_AND");
    EXPECT_EQ(instr(-2004), "ADE_4CXI_CMP_SET_SKIP");
    EXPECT_EQ(instr(50), "+");
    EXPECT_EQ(instr(433), "< unknown fiid 433 >");
    EXPECT_EQ(instr(32000), "< unknown fiid 32000 >");
}

TEST_F(TracePrinting, InstructionCodesOfAUserBandByTheirLookupPosition)
{
    // A block whose first user band holds instance 8192, an instance of "+",
    // right behind the built-in instances.
    ADF_GLOBS *started = Adf_globs;
    // Only this copy is changed; the lookup table it points to is replaced below by a copy as
    // well, so the started facility keeps its own.
    ADF_GLOBS block = *started;
    const int32_t builtin = block.adf_hi_builtin_fi_id;
    // Copies positions 0 to builtin, so the entry pushed next lands at builtin + 1, the position
    // that adf_band2_base names for instance 8192.
    std::vector<ADI_FI_LKUP_ENTRY> lookup(block.adf_fil_table, block.adf_fil_table + builtin + 1);
    lookup.push_back(block.adf_fil_table[50]);
    block.adf_fil_table = lookup.data();
    block.adf_fil_size = static_cast<int32_t>(lookup.size() * sizeof(ADI_FI_LKUP_ENTRY));
    block.adf_band2_base = builtin + 1;
    // Makes 8192 the highest instance, so 8193 must be reported as unknown.
    block.adf_hi_fi_id = 8192;
    Adf_globs = &block;
    const std::string user = instr(8192);
    const std::string past_the_band = instr(8193);
    // The global goes back before block and lookup leave scope; otherwise later tests would follow
    // a dangling pointer.
    Adf_globs = started;
    EXPECT_EQ(user, "+");
    EXPECT_EQ(past_the_band, "< unknown fiid 8193 >");
}

TEST_F(TracePrinting, ValuesOfEachKind)
{
    // Built with one byte and then shortened to length 0, which tests an empty string rather than
    // a missing data pointer.
    Value empty(DB_CHA_TYPE, 1);
    empty.dv.db_length = 0;
    EXPECT_EQ(arg(empty), "<empty string>");
    EXPECT_EQ(two(empty), "''");
    EXPECT_EQ(arg(varying(DB_TXT_TYPE, "")), "<empty string>");
    EXPECT_EQ(two(Value(DB_BOO_TYPE, {0, 0, 1, 0})), "TRUE");
    EXPECT_EQ(two(Value(DB_BOO_TYPE, {0, 0, 0, 0})), "FALSE");
    // Low byte first, 0xD0 0x07 is 0x07D0, the year 2000; month 1 and day 15 follow, and the last
    // four bytes are the time.
    Value date(DB_DTE_TYPE, {0x1D, 0, 0xD0, 0x07, 1, 0, 15, 0, 0, 0, 0, 0});
    EXPECT_EQ(two(date), "dn_status = 1d\tdn_highday = 0\tdn_time = 0\n"
                         "dn_year = 2000\tdn_month = 1\tdn_lowday = 15");
    // Money is stored in hundredths, so 1234.0 prints as 12.34. Number texts are 32 wide: 27
    // blanks and 5 characters here, 26 and 6 for 2.5000.
    EXPECT_EQ(two(number(DB_MNY_TYPE, 1234.0)), std::string(27, ' ') + "12.34");
    EXPECT_EQ(two(number(DB_FLT_TYPE, 2.5f)), std::string(26, ' ') + "2.5000");
    // The digits are 0, 1, 2 and the sign half byte D means minus; the leading zero is dropped.
    EXPECT_EQ(two(Value(DB_DEC_TYPE, {0x01, 0x2D}, DB_PREC_WORD(3, 0))), "-12");
    // The four words print from last to first and in hexadecimal, so 0xAB in the last word comes
    // out first.
    Value key(DB_LOGKEY_TYPE, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xAB, 0, 0, 0});
    EXPECT_EQ(two(key), "olk_db_id = ab\tolk_rel_id = 3\nolk_high_id = 2\tolk_low_id = 1\n");
    EXPECT_EQ(two(Value(DB_TABKEY_TYPE, {1, 0, 0, 0, 2, 0, 0, 0})),
              "tlk_high_id = 2\ttlk_low_id = 1\n");
    EXPECT_EQ(two(integer(-3, 2)), "-3");
    EXPECT_EQ(two(Value(DB_QTXT_TYPE, 3)), "< unknown type: don't know how to interpret data >");
    EXPECT_EQ(two(integer(1).nullable(true)), "< NULL >\n");
    DB_DATA_VALUE no_data{nullptr, 4, DB_INT_TYPE, 0};
    printed.clear();
    adu_2prvalue(print_text, &no_data);
    EXPECT_EQ(printed, "< pointer to data is NULL >\n");
    printed.clear();
    adu_2prvalue(print_text, nullptr);
    EXPECT_EQ(printed, "< Pointer to DB_DATA_VALUE is NULL >");
}

TEST_F(TracePrinting, SecurityLabelsPrintTheirExternalText)
{
    const Label bytes = make_label(3, {1, 5});
    Value label(DB_SEC_TYPE, {bytes.begin(), bytes.end()});
    EXPECT_EQ(two(label), "SL:'L3:1,5'");
    EXPECT_EQ(arg(label), "L3:1,5");
    EXPECT_EQ(traced(adu_prvalue, label), "SL:'L3:1,5'");
    // The top and bottom labels have no external text.
    EXPECT_EQ(two(Value(DB_SEC_TYPE, SL_LABEL_SIZE, 0xFF)),
              "< Security Label with unknown/invalid format >");
    EXPECT_EQ(two(Value(DB_SEC_TYPE, SL_LABEL_SIZE, 0x00)),
              "< Security Label with unknown/invalid format >");
}

TEST_F(TracePrinting, ShortLabelsReadOnlyTheirOwnBytes)
{
    // The ids, then the label text of the 8 bytes followed by zeros.
    const std::string out = two(Value(DB_SECID_TYPE, {1, 0, 0, 0, 2, 0, 0, 0}));
    // Only the start of the output is compared, since the label text that follows is not what this
    // test fixes.
    EXPECT_EQ(out.rfind("sid_high_id = 2\tsid_low_id = 1\n", 0), 0u) << out;
}

TEST_F(TracePrinting, PercentInAValueIsData)
{
    // Were these bytes ever used as a format, %s would fetch an argument that was not passed and
    // %n would write through one.
    Value v = text_value(DB_CHA_TYPE, "%s%n");
    EXPECT_EQ(two(v), "'%s%n'");
    EXPECT_EQ(arg(v), "'%s%n'");
    EXPECT_EQ(traced(adu_prvalue, v), "'%s%n'");
}

TEST_F(TracePrinting, LongPiecesAreCutToTheArea)
{
    const std::string text(4000, 'x');
    // The full piece would be 4002 characters with its quotes. A 2048-byte area keeps 2047 of
    // them: the opening quote and 2046 letters, with the closing quote cut off.
    const std::string out = two(varying(DB_VCH_TYPE, text));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(out, "'" + std::string(2046, 'x'));
    // The counted bytes never go past the buffer.
    EXPECT_EQ(two(Value(DB_VCH_TYPE, {200, 0, 'a', 'b'})), "'ab'");
}

TEST_F(TracePrinting, LongValuesShowTheirReference)
{
    // A 32-byte long value: the tag at offset 0, two length words at 4 and 8, and 20 bytes of data
    // from offset 12.
    std::vector<unsigned char> data(32, 0);
    const int32_t tag = ADP_P_DATA, length = 100;
    std::memcpy(data.data(), &tag, 4);
    std::memcpy(data.data() + 8, &length, 4);
    std::memcpy(data.data() + 12, "abcdefghijklmnopqrst", 20);
    // The stored length claims 100 bytes but only 20 follow the head, so 20 are announced and
    // printed.
    EXPECT_EQ(two(Value(DB_LVCH_TYPE, data)),
              "ADP_P_DATA/length = (0., 100.):  (first 20. of value) 'abcdefghijklmnopqrst'");
    const int32_t coupon = ADP_P_COUPON;
    // The same buffer becomes a coupon whose five words start at offset 12; the first is set to 5
    // and the last, at 28, to 9.
    std::memcpy(data.data(), &coupon, 4);
    std::memset(data.data() + 12, 0, 20);
    data[12] = 5;
    data[28] = 9;
    EXPECT_EQ(two(Value(DB_LBYTE_TYPE, data)),
              "ADP_P_COUPON/length = (0., 100.):  (5.,0.,0.,0.,9.)");
}

}  // namespace
