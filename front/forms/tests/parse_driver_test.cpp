// The parse driver: every updatable field's and column's check or formula
// is parsed when a form is completed, the always-validate bit follows the
// checks that name other fields, and the first field that fails stops the
// parse unless a syntax-only parse passes over errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

class ParseDriver : public LanguageTest {
protected:
    // Five integers w, x, y, z and v, and a table field t of columns p and
    // q, all validated always to begin with.
    FRAME *form()
    {
        for (int32_t i = 0; i < 5; ++i) {
            const char name[2] = {"wxyzv"[i], '\0'};
            fields_[i] = simple_field({name, DB_INT_TYPE, 4, "i6", 6, 0, 0,
                                       static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE)},
                                      i);
        }
        t_ = table_field("t", 5, 2,
                         {{"p", DB_INT_TYPE, 4, "i4", 4, 0, 0, static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE)},
                          {"q", DB_INT_TYPE, 4, "i4", 4, 0, 0, static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE)}});
        return frame_of("driver", {fields_[0], fields_[1], fields_[2], fields_[3], fields_[4], t_});
    }

    static bool always(const FLDHEAD &header) { return (header.fldflags & FD_FLD_ALWAYS_VALIDATE) != 0; }

    FIELD *fields_[5] = {};
    FIELD *t_ = nullptr;
};

TEST_F(ParseDriver, AFormWithoutChecksParsesQuietlyAndClearsEveryAlwaysValidateBit)
{
    FRAME *frame = form();
    ASSERT_EQ(complete(frame), 1);
    EXPECT_EQ(FDparse(frame), 0);
    EXPECT_EQ(codes_shown(), Codes{});
    for (FIELD *entry : fields_)
        EXPECT_FALSE(always(simple(entry)->flhdr)) << FDGFName(entry);
    EXPECT_FALSE(always(column(t_, 0)->flhdr));
    EXPECT_FALSE(always(column(t_, 1)->flhdr));
    EXPECT_EQ(ZRFDggvGetGetlistVar(), nullptr);
}

TEST_F(ParseDriver, ACheckNamingAnotherFieldSetsTheAlwaysValidateBitAndOthersLeaveIt)
{
    FRAME *frame = form();
    for (FIELD *entry : fields_)
        simple(entry)->flhdr.fldflags = 0;
    check(fields_[1], "x > y");
    check(fields_[2], "y > 0");
    simple(fields_[3])->flhdr.fldflags = static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE);
    check(fields_[3], "z > 0");
    table(t_)->tfcurcol = 1;
    check(t_, "t.q > t.p");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    EXPECT_TRUE(always(simple(fields_[1])->flhdr));
    EXPECT_FALSE(always(simple(fields_[2])->flhdr));
    EXPECT_TRUE(always(simple(fields_[3])->flhdr));
    EXPECT_TRUE(always(column(t_, 1)->flhdr));
    // A table field's current column is put back to the first.
    EXPECT_EQ(table(t_)->tfcurcol, 0);
    EXPECT_EQ(FDparscol, 1);
}

TEST_F(ParseDriver, TheFirstFieldThatFailsIsReportedAndBecomesTheCurrentField)
{
    FRAME *frame = form();
    ASSERT_EQ(complete(frame), 1);
    check(fields_[0], "w > 0");
    check(fields_[2], "y > > 0");
    check(fields_[3], "z < 9");
    EXPECT_EQ(FDparse(frame), 1);
    const std::vector<std::string> texts = texts_shown();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("PARSER: form 'driver', field 'y': syntax error (at '>')"), std::string::npos)
        << texts[0];
    EXPECT_NE(texts[0].find("E_FD206C"), std::string::npos);
    EXPECT_NE(texts[1].find("E_FD1F49"), std::string::npos);
    EXPECT_NE(texts[1].find("'y'"), std::string::npos);
    EXPECT_EQ(frame->frcurfld, 2);
    EXPECT_NE(simple(fields_[0])->fltype.flvalchk, nullptr);
    EXPECT_EQ(simple(fields_[3])->fltype.flvalchk, nullptr);

    // A syntax-only parse that passes over errors parses every other field.
    FDsetparse(1);
    ZRFDieIgnoreErrs(1);
    frame->frcurfld = 0;
    EXPECT_EQ(FDparse(frame), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD206C"});
    EXPECT_EQ(frame->frcurfld, 0);
    EXPECT_NE(simple(fields_[3])->fltype.flvalchk, nullptr);
    EXPECT_EQ(vl_help, 1);
    // Passing over errors needs both switches.
    ZRFDieIgnoreErrs(0);
    EXPECT_EQ(FDparse(frame), 1);
    FDsetparse(0);
    ZRFDieIgnoreErrs(1);
    EXPECT_EQ(FDparse(frame), 1);
}

TEST_F(ParseDriver, AFailingFormulaIsReportedAsOneAndASkippedOneSkipsTheCycleCheck)
{
    FRAME *frame = form();
    ASSERT_EQ(complete(frame), 1);
    formula(fields_[0], "x + nosuch");
    EXPECT_EQ(FDparse(frame), 1);
    EXPECT_EQ(codes_shown(), (Codes{"E_FD209F", "E_FD1F4A"}));
    // Ignored in a syntax-only parse, with the cycle check skipped.
    formula(fields_[1], "y + 1");
    formula(fields_[2], "x + 1");
    FDsetparse(1);
    ZRFDieIgnoreErrs(1);
    EXPECT_EQ(FDparse(frame), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD209F"});
    formula(fields_[0], "v + 1");
    EXPECT_EQ(FDparse(frame), 1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD20D0"});
    EXPECT_EQ(frame->frcurfld, 1);
}

}  // namespace
