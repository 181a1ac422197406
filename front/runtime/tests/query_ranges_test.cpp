// Qualifications of query-mode fields handed to a builder, and the
// query-by-forms entry points on forms and fields that are missing.
#include <string>

#include "fe_forms.h"
#include "qualification_builder.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// Checks how the text shown in a query-mode field becomes a qualification, and what the query
// entry points answer for unknown names. SetUp displays form "a" in query mode with a
// right-to-left city field added. A test writes display text straight into a field and then calls
// qualify(), which collects the pieces in a string.
class QueryRanges : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        errors_shown.clear();
        FRAME *frame = two_and_one("a");
        formstest::add_field(frame, {"city", DB_CHA_TYPE, 10, "cr10", 10}, 4, 2, "City");
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("a", "query"), 1);
        ASSERT_EQ(ZRfsetio("a"), 1);
    }

    static int qualify(const char *field, std::string &built)
    {
        // The builder appends, so the buffer must start as an empty string and have the full
        // QUALIFICATION_SIZE bytes it cuts at.
        char out[QUALIFICATION_SIZE] = "";
        const int status = ZRgetquery("a", field, nullptr, "c", field, 0, 2, nullptr, qualification_piece, out);
        built = out;
        return status;
    }
};

TEST_F(QueryRanges, TheBuilderGetsTheQualificationOfAField)
{
    int32_t display_only = 0;
    FIELD *age = FDfndfld(added("a")->rf_frame, "age", &display_only);
    formstest::show(&age->fld_var.flregfld->flval, ">30");
    std::string built;
    EXPECT_EQ(qualify("age", built), 0);
    EXPECT_EQ(built, "c.age > <30>");
    // A right-to-left field's text arrives in logical order, without the
    // blanks its display puts after it.
    FIELD *city = FDfndfld(added("a")->rf_frame, "city", &display_only);
    // Six blanks and four letters fill the ten columns. Read from the right they give "Oslo" and
    // then the blanks, and with no operator typed the result uses "=".
    formstest::show(&city->fld_var.flregfld->flval, "      olsO");
    EXPECT_EQ(qualify("city", built), 0);
    EXPECT_EQ(built, "c.city = <Oslo>");
    EXPECT_EQ(qualify("nothing", built), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2008"});
}

TEST_F(QueryRanges, MissingFormsAndFieldsFollowTheStatusConvention)
{
    FRAME *frame = nullptr;
    EXPECT_EQ(ZRinitsp("nowhere", 0, FD_DISPLAY_QUERY), 1);
    EXPECT_EQ(ZRvzkutil("nowhere", &frame), 1);
    // Form "a" is found under "A": case does not count in the name.
    EXPECT_EQ(ZRvzkutil("A", &frame), 0);
    EXPECT_EQ(frame, added("a")->rf_frame);
    for (int (*statement)(const char *) : {ZRrnginit, ZRrngend, ZRunrng, ZRrngon, ZRrnglast, ZRrgetinit})
        EXPECT_EQ(statement("nowhere"), 1);
    // Here 0 is the answer for a missing form, where the statements above give 1.
    EXPECT_EQ(ZRrvalid("nowhere", nullptr, nullptr, 2), 0);
    // The old text proves that the call itself empties the buffer.
    char buffer[8] = "full";
    ZRvzkgetraw("a", "nothing", sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ZRvzkclr(0), 0);
    EXPECT_EQ(ZRclrvzk, 0);
    // A call with 1 sets the flag, and a call with 0 returns it and clears it, so the second read
    // gives 0.
    EXPECT_EQ(ZRgetoper(1), 0);
    EXPECT_EQ(ZRgetoper(0), 1);
    EXPECT_EQ(ZRgetoper(0), 0);
}

}  // namespace
