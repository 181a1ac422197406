// The dumps of first-engine CXs: the full and the brief texts against golden
// files, instruction names and value texts, and the road of each piece to
// the server's message-display routine or the trace output.
#include <portlayer/cv.h>
#include <portlayer/sl.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cx_fixture.h"
#include "golden_text.h"

namespace {

// These are globals because the display routine is installed as a plain function pointer and has
// no other way to reach the test.
std::vector<std::string> pieces;
// What take_piece answers: 0 means the piece was taken, while the 1 used below refuses it and
// sends it to the trace output as well.
int32_t display_answer = 0;

int32_t take_piece(char *line)
{
    pieces.emplace_back(line);
    return display_answer;
}

std::string joined(const std::vector<std::string> &parts)
{
    std::string text;
    for (const std::string &part : parts)
        text += part;
    return text;
}

class DumpTest : public CxTest {
protected:
    void SetUp() override
    {
        CxTest::SetUp();
        // The globals outlive a test, so each one starts by resetting them.
        pieces.clear();
        display_answer = 0;
    }

    void install_display()
    {
        // The routine's type differs from ADF_FEXI_FUNC, so the cast goes by way of void (*)(),
        // the usual step between unrelated function types. Once installed it stays for the later
        // dumps of the test.
        ASSERT_EQ(adg_add_fexi(cb(), 2, reinterpret_cast<ADF_FEXI_FUNC>(
                                            reinterpret_cast<void (*)()>(take_piece))),
                  E_DB_OK);
    }

    // What a dump gives the installed routine, with nothing on the trace
    // output.
    template <class Dump>
    std::string displayed(Dump dump)
    {
        install_display();
        testing::internal::CaptureStdout();
        dump();
        // Flushed so that text still in the C library's buffer counts as captured. The check then
        // proves that nothing went past the routine.
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // Pieces are not cleared here, so a test that dumps twice has to clear them in between, or
        // the second text begins with the first.
        return joined(pieces);
    }
    std::string brief(const char *title = nullptr)
    {
        return displayed([&] { ade_cxbrief_print(cb(), cx.data(), title); });
    }
    std::string full()
    {
        // The full text passes through masked_address before it is compared, while the brief text
        // is compared as it is.
        return masked_address(displayed([&] { ade_cx_print(cb(), cx.data()); }));
    }

    // A MAIN segment alone: a = b over two integers of the row.
    void main_only()
    {
        gen(6, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kRow, 0), opnd(4, DB_INT_TYPE, kRow, 4)});
        finish();
    }

    // Constants of every type the value texts know, a null one, and
    // instructions in every segment: a null-handling instruction, a label,
    // a key build of five operands.
    void everything()
    {
        constant(number(DB_BOO_TYPE, int32_t{1}));
        ADU_DATE_VALUE date{};
        date.dn_status = AD_DN_ABSOLUTE | 0x08;
        date.dn_highday = 0;
        date.dn_year = 2026;
        date.dn_month = 12;
        date.dn_lowday = 28;
        date.dn_time = 3600000;
        constant(number(DB_DTE_TYPE, date));
        constant(number(DB_MNY_TYPE, 12345.0));
        std::vector<unsigned char> packed(3);
        // Packed decimal holds two digits to the byte with the sign in the last half, so 5 digits
        // and a sign fill the 3 bytes.
        ASSERT_EQ(CVapk("123.45", '.', 5, 2, packed.data()), 0);
        constant(Value(DB_DEC_TYPE, packed, DB_PREC_WORD(5, 2)));
        constant(text_value(DB_CHA_TYPE, "hello"));
        constant(varying(DB_VCH_TYPE, "world"));
        const ADE_CX_OPERAND k42 = constant(number(DB_INT_TYPE, int32_t{42}));
        constant(number(DB_FLT_TYPE, 3.25));
        constant(varying(DB_TXT_TYPE, "abc"));
        constant(varying(DB_LTXT_TYPE, "long"));
        constant(number(DB_SECID_TYPE, std::array<int32_t, 2>{7, 9}));
        constant(number(DB_INT_TYPE, int32_t{0}).nullable(true));

        // The start in INIT and the end in FINIT name the same work area, so this one operand
        // serves both.
        const ADE_CX_OPERAND work = opnd(sizeof(ADF_AG_WORK), DB_INT_TYPE, 6, 0);
        gen(ADE_MECOPY, ADE_SVIRGIN, {opnd(4, DB_INT_TYPE, kRow, 100), opnd(4, DB_INT_TYPE, kRow, 104)});
        gen(ADE_AGBGN, ADE_SINIT, {work});
        // 15 digits and a sign pack into 8 bytes, and the null byte makes 9 for the nullable
        // operands below.
        const int16_t dec = DB_PREC_WORD(15, 2);
        gen(518, ADE_SMAIN, {opnd(9, -DB_DEC_TYPE, kResult, 0, dec), opnd(9, -DB_DEC_TYPE, kRow, 8, dec),
                             opnd(8, DB_DEC_TYPE, kRow, 20, dec)});
        ADE_CX_OPERAND label = opnd(0, DB_INT_TYPE, ADE_LABBASE, 0);
        gen(30, ADE_SMAIN, {opnd(4, DB_INT_TYPE, kRow, 0), k42});
        int32_t bad = -1;
        // Called directly, not through gen, because the offset written back into the label is
        // needed to resolve it.
        ASSERT_EQ(ade_instr_gen(cb(), cx.data(), ADE_ANDL, ADE_SMAIN, 1, &label, nullptr, &bad), E_DB_OK);
        gen(ADE_KEYBLD, ADE_SMAIN,
            {opnd(2, DB_INT_TYPE, kResult, 12), opnd(4, DB_INT_TYPE, kResult, 16),
             opnd(4, DB_INT_TYPE, kResult, 20), opnd(4, DB_INT_TYPE, kRow, 0),
             opnd(1, ADI_EQ_OP, 0, 0)});
        // Bound behind the key build, so the label leads to the ADE_NOT that comes next.
        ade_lab_resolve(cb(), cx.data(), &label);
        gen(ADE_NOT, ADE_SMAIN);
        gen(ADE_AGEND, ADE_SFINIT, {opnd(4, DB_INT_TYPE, kResult, 24), work});
        finish();
    }
};

TEST_F(DumpTest, FullDumpOfAMainSegmentAlone)
{
    main_only();
    expect_golden("full_main_only.txt", full());
}

TEST_F(DumpTest, FullDumpOfConstantsAndEverySegment)
{
    everything();
    expect_golden("full_everything.txt", full());
}

TEST_F(DumpTest, BriefDumpsWithAndWithoutTitle)
{
    everything();
    expect_golden("brief_everything.txt", brief("every kind"));
    // The second dump starts from no pieces, a zeroed buffer and a new header. Otherwise its text
    // would hold the first dump or remains of the larger block.
    pieces.clear();
    cx.assign(cx.size(), 0);
    ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
    main_only();
    expect_golden("brief_main_only.txt", brief());
}

TEST_F(DumpTest, VersionTextWhileCompilingAndAfter)
{
    auto version_line = [&] {
        pieces.clear();
        const std::string text = full();
        const std::size_t at = text.find("version = ");
        // Cuts from "version = " up to the next tab, which leaves out the parts of the line this
        // test is not about.
        return text.substr(at, text.find('\t', at) - at);
    };
    EXPECT_EQ(version_line(), "version = -1114.00");
    finish();
    EXPECT_EQ(version_line(), "version =    1.00");
}

TEST_F(DumpTest, NamesOfCodesWithoutAnOperator)
{
    TestTables tables(block.get());
    tables.instance(6).adi_fiopid = 999;
    // These serve as places to patch. Having no operands, they are 8 bytes each and lie at 64, 72
    // and so on, which the dump writes in hex as 40, 48, 50, 58, 60, 68 and 70.
    for (int i = 0; i < 7; ++i)
        gen(ADE_NOT, ADE_SMAIN);
    finish();
    const int16_t codes[7] = {-5,  static_cast<int16_t>(block->adf_hi_fi_id + 1), 213, 681, 6,
                              ADE_2CXI_SKIP, 50};
    for (int i = 0; i < 7; ++i) {
        const int16_t code = codes[i];
        // The code lies 4 bytes into the instruction, behind the link. It is overwritten after
        // finishing because the compiler would refuse codes such as -5.
        std::memcpy(cx.data() + ADE_HEADER_SIZE + ADE_INSTR_HEAD * i + 4, &code, 2);
    }
    const std::string text = brief();
    // The names follow the order of codes. Instance 6 shows as an unknown operator because its
    // table entry was given operator 999 above, while 50 still finds its "+".
    for (const std::string &name : std::vector<std::string>{"40: < unknown CX instr -5 >();\n",
                                   "48: < unknown fiid " + std::to_string(codes[1]) + " >();\n",
                                   std::string("50: < coercion >();\n"), std::string("58: < copy coercion >();\n"),
                                   std::string("60: < unknown operator 999>();\n"),
                                   std::string("68: ADE_2CXI_SKIP();\n"), std::string("70: +();\n")})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\nin\n" << text;
}

// The brief line of a CX holding one constant, dumped from a copy of the
// block that ends right behind the value, so that the sanitizers see any
// read past it.
class ValueTextTest : public DumpTest {
protected:
    // A count of 0 or more overwrites the 2-byte count at the front of a varying-length value, so
    // it can claim more than the value holds. -1 leaves the value alone.
    std::string constant_line(Value v, int32_t count = -1)
    {
        pieces.clear();
        cx.assign(cx.size(), 0);
        EXPECT_EQ(ade_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
        constant(v);
        finish();
        constexpr int32_t kValueAt = ADE_HEADER_SIZE + ADE_CONST_HEAD;
        if (count >= 0)
            std::memcpy(cx.data() + kValueAt, &count, 2);
        // The block pads a value to 4 bytes, so the copy is cut at the true length: a 5-byte
        // varchar ends at 80 + 5 = 85, not 88. The used size in the copy is lowered to match.
        const int32_t end = kValueAt + v.dv.db_length;
        std::vector<unsigned char> exact(cx.begin(), cx.begin() + end);
        std::memcpy(exact.data() + ADE_HDR_USED, &end, 4);
        install_display();
        ade_cxbrief_print(cb(), exact.data(), nullptr);
        const std::string text = joined(pieces);
        const std::size_t at = text.find("0[80]{");
        // If the line is missing, the whole text is returned, so the failed comparison shows what
        // was dumped.
        return at == std::string::npos ? text : text.substr(at, text.find('\n', at) + 1 - at);
    }
};

TEST_F(ValueTextTest, ValuesByType)
{
    // Fixed-length text is shown in exactly 24 places: 30 characters are cut to 24, and "ab" gets
    // 22 spaces in front. Varying text is cut at 24 too but not padded. The length in parentheses
    // is the stored one, so 40 characters and the 2-byte count make 42.
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    const struct {
        Value value;
        std::string line;
    } cases[] = {
        {text_value(DB_CHR_TYPE, thirty), "0[80]{DB_CHR_TYPE(30)} 'abcdefghijklmnopqrstuvwx'\n"},
        {text_value(DB_CHA_TYPE, thirty), "0[80]{DB_CHA_TYPE(30)} 'abcdefghijklmnopqrstuvwx'\n"},
        {text_value(DB_CHA_TYPE, "ab"), "0[80]{DB_CHA_TYPE(2)} '                      ab'\n"},
        {varying(DB_VCH_TYPE, std::string(40, 'v')),
         "0[80]{DB_VCH_TYPE(42)} '" + std::string(24, 'v') + "'\n"},
        {varying(DB_TXT_TYPE, "ok"), "0[80]{DB_TXT_TYPE(4)} 'ok'\n"},
        {number(DB_INT_TYPE, int16_t{-7}), "0[80]{DB_INT_TYPE(2)} -7\n"},
        {number(DB_INT_TYPE, int8_t{-8}), "0[80]{DB_INT_TYPE(1)} -8\n"},
        {number(DB_FLT_TYPE, 1.5f), "0[80]{DB_FLT_TYPE(4)}                           1.5000\n"},
        {number(DB_BOO_TYPE, int32_t{0}), "0[80]{DB_BOO_TYPE(4)} FALSE\n"},
        {number(DB_INT_TYPE, int32_t{5}).nullable(true),
         "0[80]{Nullable DB_INT_TYPE(5)} < NULL >\n"},
        {text_value(DB_BYTE_TYPE, "xy"),
         "0[80]{<dt 23 ln 2>< unknown type: don't know how to interpret data >\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(constant_line(c.value), c.line);
}

TEST_F(ValueTextTest, AVarcharCountBeyondTheValueShowsOnlyTheValue)
{
    // The value is 5 bytes, of which 2 are the count, so at most 3 characters can be shown
    // although the count says 300. A read that trusted the count would run off the end of the
    // exact copy.
    EXPECT_EQ(constant_line(varying(DB_VCH_TYPE, "abc"), 300), "0[80]{DB_VCH_TYPE(5)} 'abc'\n");
}

TEST_F(ValueTextTest, SecurityLabelThroughItsExternalForm)
{
    std::vector<unsigned char> label(SL_LABEL_SIZE, 0);
    char written[] = "L3:1,5";
    // The size leaves out the terminator, which makes 6 characters. The dump has to turn the
    // internal label back into this same text.
    const SL_TEXT internal{sizeof written - 1, sizeof written - 1, written};
    ASSERT_EQ(SLinternal(&internal, label.data(), nullptr), 0);
    EXPECT_EQ(constant_line(Value(DB_SEC_TYPE, label)), "0[80]{DB_SEC_TYPE(24)} SL:'L3:1,5'\n");
}

// The top label has no external form of its own.
TEST_F(ValueTextTest, SecurityLabelBytesItRefuses)
{
    const std::vector<unsigned char> label(SL_LABEL_SIZE, 0xFF);
    EXPECT_EQ(constant_line(Value(DB_SEC_TYPE, label)),
              "0[80]{DB_SEC_TYPE(24)} < Security Label with unknown/invalid format >\n");
}

TEST_F(ValueTextTest, AShortSecurityLabelIsRefused)
{
    constant(Value(DB_SEC_TYPE, std::vector<unsigned char>(SL_LABEL_SIZE, 0)));
    finish();
    const int32_t length = 10;
    // The length lies 4 bytes into the constant, behind its link. Only this field is changed, to
    // 10, and the value's bytes stay at the full label size.
    std::memcpy(cx.data() + ADE_HEADER_SIZE + 4, &length, 4);
    EXPECT_NE(brief().find("0[80]{DB_SEC_TYPE(10)} < Security Label with unknown/invalid format >\n"),
              std::string::npos);
}

TEST_F(DumpTest, PiecesGoToTheTraceOutputUnlessTheRoutineTakesThem)
{
    main_only();
    const std::string wrapper = "The ADF message display routine did not display this message.\n"
                                "The ADF message is :";
    // Without a routine.
    testing::internal::CaptureStdout();
    // This dump has to come first, because brief installs the routine and it stays installed from
    // then on.
    ade_cxbrief_print(cb(), cx.data(), nullptr);
    std::fflush(stdout);
    const std::string traced = testing::internal::GetCapturedStdout();
    // A routine that takes every piece.
    const std::string taken = brief();
    const std::vector<std::string> each = pieces;
    // Makes sure there is something to compare, since two empty texts would also match. The
    // expected trace is then built from the pieces the routine saw, each with the wrapper in front
    // and a newline behind.
    ASSERT_GT(each.size(), 5u);
    std::string wrapped;
    for (const std::string &piece : each)
        wrapped += wrapper + piece + "\n";
    EXPECT_EQ(traced, wrapped);
    // A routine that refuses them: it sees each, and the trace output too.
    pieces.clear();
    // From here the routine still records each piece but refuses it. The trace output must equal
    // that of the run without a routine, and the pieces must equal those of the run that took
    // them.
    display_answer = 1;
    testing::internal::CaptureStdout();
    ade_cxbrief_print(cb(), cx.data(), nullptr);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), wrapped);
    EXPECT_EQ(pieces, each);
}

TEST_F(DumpTest, APieceLongerThanTheBufferIsCut)
{
    main_only();
    const std::string title(800, 't');
    brief(title.c_str());
    // The title line is the second piece, so there must be two before it is read.
    ASSERT_GE(pieces.size(), 2u);
    // A piece keeps 499 characters. The two tabs and the heading take 17 of them, so 482 of the
    // 800 title characters remain.
    EXPECT_EQ(pieces[1], ("\t\tC X   D U M P: " + title).substr(0, 499));
}

}  // namespace
