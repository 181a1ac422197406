// Parameter lists of the getform and putform statements: items walked
// into the field statements, operator items, the errors that stop a walk,
// skipped items, and a transform's buffer.
#include <cstring>
#include <string>

#include "embed_host_values.h"
#include "fe_forms.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// Drives the walk of a format string beside an array of pointers: each item takes its entries from
// the array in order, and the results are read back from the form and from the recorded error
// codes. SetUp turns the forms system on, sends errors to a recorder and adds form "a" without
// displaying it. A test calls show() first, because the mode decides which items make sense, and
// then runs the put or get walks on the current form.
class ParameterLists : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        errors_shown.clear();
        ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    }

    // A failed ASSERT here leaves this helper but not the test that called it.
    void show(const char *mode)
    {
        ASSERT_EQ(ZRdispfrm("a", mode), 1);
        ASSERT_EQ(ZRfsetio("a"), 1);
    }
};

TEST_F(ParameterLists, PutAndGetFormatsMoveEveryItem)
{
    show("update");
    int32_t age = 42;
    char name[11] = "Ann";
    void *put[] = {name, &age};
    EXPECT_EQ(ZRsf_param("Name = %c, age=%i4", put), 1);
    int32_t got_age = 0;
    char got_name[11] = "";
    void *get[] = {&got_age, got_name};
    // A get item names the variable's type first and the field second, the reverse of a put. The
    // closing parenthesis after the last item does not fail the walk, and %c11 leaves room for ten
    // characters and the NUL.
    EXPECT_EQ(ZRrf_param("%i4 = age, %c11 = name)", get), 1);
    EXPECT_EQ(got_age, 42);
    EXPECT_STREQ(got_name, "Ann");

    // A skipped item takes its entries; a format longer than any fixed
    // copy works.
    short indicator = 0;
    // "%d:%i2" uses up &age and &indicator, which leaves &got_age for "%i4 = age".
    void *skipping[] = {&age, &indicator, &got_age};
    std::string longer = "%d:%i2 = note," + std::string(4000, ' ') + "%i4 = age";
    got_age = 0;
    EXPECT_EQ(ZRrf_param(longer.c_str(), skipping), 1);
    EXPECT_EQ(got_age, 42);
    EXPECT_EQ(ZRrf_param(nullptr, get), 1);
    // The form has no field "a", yet a null array gives 1 and records no error.
    EXPECT_EQ(ZRsf_param("a = %i4", nullptr), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(ParameterLists, OperatorItemsInQueryMode)
{
    show("query");
    int32_t value = 30;
    int32_t oper = FD_OP_GT;
    void *put[] = {&value, &oper};
    EXPECT_EQ(ZRsf_param("age = %i4, putoper(name) = %i4", put), 1);
    int32_t got_oper = 0, got_value = 0;
    void *get[] = {&got_oper, &got_value};
    EXPECT_EQ(ZRrf_param("%i4 = getoper(name), %i4 = age", get), 1);
    EXPECT_EQ(got_oper, FD_OP_GT);
    EXPECT_EQ(got_value, 30);
}

TEST_F(ParameterLists, TheFirstFailingGetEndsTheWalk)
{
    show("update");
    // With the third argument 0 an integer travels in the pointer itself, not behind it.
    ASSERT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, reinterpret_cast<const void *>(42)), 1);
    // The sevens show that a variable was left alone, which a zero could not.
    int32_t first = 0, second = 7, third = 7;
    void *get[] = {&first, &second, &third};
    // The name field holds no integer.
    EXPECT_EQ(ZRrf_param("%i4 = age, %i4 = name, %i4 = age", get), 0);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(third, 7);
    // Drops the codes of the failed get so that each case below sees its own code alone.
    error_codes_shown();

    const struct {
        const char *format;
        const char *code;
    } cases[] = {{"age %i4", "E_FD1FAB"}, {"age = i4", "E_FD1FAC"}, {"age = %q", "E_FD1FAF"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZRsf_param(c.format, get), 0) << c.format;
        EXPECT_EQ(error_codes_shown(), std::vector<std::string>{c.code}) << c.format;
    }
    void *nulls[] = {nullptr, nullptr};
    EXPECT_EQ(ZRsf_param("age = %i4", nulls), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FB0"});
    // The value has its entry but the indicator's is null: the put gives 0 and records no code.
    void *no_indicator[] = {&first, nullptr};
    EXPECT_EQ(ZRsf_param("age = %i4:%i2", no_indicator), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

// A transform that moves a value read into its buffer into the variable.
std::string transformed;
// The text may fill the buffer without a NUL, so the search for its end stops at length. The copy
// moves all length bytes, so the variable must be at least that long.
void keep(int, int length, void *buffer, void *variable)
{
    transformed.assign(static_cast<const char *>(buffer), strnlen(static_cast<const char *>(buffer), static_cast<size_t>(length)));
    std::memcpy(variable, buffer, static_cast<size_t>(length));
}

TEST_F(ParameterLists, ATransformGetsABufferAsLongAsTheItem)
{
    show("update");
    ASSERT_EQ(ZRputfldio("name", nullptr, 0, ZR_HT_CSTRING, 0, "Ann"), 1);
    std::string variable(3000, 'x');
    void *get[] = {variable.data()};
    EXPECT_EQ(ZRretparam(ZRgetfldio, "%c3000 = name", get, keep), 1);
    EXPECT_EQ(transformed, "Ann");
}

}  // namespace
