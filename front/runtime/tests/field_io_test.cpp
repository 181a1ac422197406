// Field input and output on the fake terminal: values between program
// variables and simple fields through host values, nulls, the operator
// flags, derived fields kept current, conversion failures that change
// neither side, the messages-off filter, and clearing and validating.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "embed_host_values.h"
#include "fe_forms.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

const formstest::FieldSpec kScore{"score", -DB_INT_TYPE, 5, "-i4", 4};
const formstest::FieldSpec kTwice{"twice", DB_INT_TYPE, 4, "i6", 6};
const formstest::FieldSpec kTen{"ten", DB_INT_TYPE, 4, "i6", 6};

const void *direct(intptr_t value) { return reinterpret_cast<const void *>(value); }

class FieldIo : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        recorded_.emplace();
        FRAME *frame = two_and_one("a");
        frame->frfld[1]->fld_var.flregfld->fltype.flvalstr = FEsalloc("age < 1000");
        formstest::add_field(frame, kScore, 4, 2, "Score");
        FIELD *twice = formstest::add_field(frame, kTwice, 5, 2, "Twice");
        twice->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DERIVED;
        twice->fld_var.flregfld->fltype.flvalstr = FEsalloc("age * 2");
        FIELD *ten = formstest::add_field(frame, kTen, 6, 2, "Ten");
        ten->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DERIVED;
        ten->fld_var.flregfld->fltype.flvalstr = FEsalloc("2 * 5");
        ASSERT_EQ(ZRaddform(frame), 1);
    }

    void TearDown() override
    {
        recorded_.reset();
        FormsRunning::TearDown();
    }

    void show(const char *mode)
    {
        ASSERT_EQ(ZRdispfrm("a", mode), 1);
        ASSERT_EQ(ZRfsetio("a"), 1);
        error_codes_shown();
    }

    // The display text of a simple field, blanks around it removed.
    static std::string shown(const char *name)
    {
        int32_t display_only = 0;
        FIELD *entry = FDfndfld(added("a")->rf_frame, name, &display_only);
        uint16_t count = 0;
        const DB_DATA_VALUE *display = entry->fld_var.flregfld->flval.fldisp;
        std::memcpy(&count, display->db_data, sizeof count);
        const std::string text(static_cast<const char *>(display->db_data) + 2, count);
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    }

    static int get_int(const char *field, int32_t &value, short *indicator = nullptr)
    {
        return ZRgetfldio(indicator, 1, ZR_HT_INTEGER, 4, &value, field);
    }

private:
    std::optional<RecordedErrors> recorded_;
};

// A form below the top changes mode without being shown again: its derived
// fields are erased for a query, and a constant formula derived again after.
TEST_F(FieldIo, AFormBelowTheTopIntoAndOutOfQueryModeErasesAndDerivesAgain)
{
    show("update");
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(21)), 1);
    EXPECT_EQ(shown("twice"), "42");
    EXPECT_EQ(shown("ten"), "10");
    ASSERT_EQ(ZRaddform(two_and_one("b")), 1);
    ASSERT_EQ(ZRdispfrm("b", "update"), 1);
    RUNFRM *below = added("a");
    ASSERT_EQ(RTsetmode(0, below, "query"), 1);
    EXPECT_EQ(shown("twice"), "");
    EXPECT_EQ(shown("ten"), "");
    ASSERT_EQ(RTsetmode(0, below, "update"), 1);
    EXPECT_EQ(shown("ten"), "10");
    EXPECT_EQ(ZRendfrm(), 1);
}

TEST_F(FieldIo, PutAndGetMoveValuesThroughHostValues)
{
    show("update");
    // A string arrives by address even with the by-reference flag 0; an
    // integer with the flag 0 is the argument itself.
    EXPECT_EQ(ZRputfldio("Name ", nullptr, 0, ZR_HT_CSTRING, 0, "Ann"), 1);
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(42)), 1);
    EXPECT_EQ(shown("name"), "Ann");
    EXPECT_EQ(shown("age"), "42");
    // A field that feeds a derived field shows the derived value at once.
    EXPECT_EQ(shown("twice"), "84");

    char name[11] = "";
    int32_t age = 0;
    EXPECT_EQ(ZRgetfldio(nullptr, 1, ZR_HT_CSTRING, sizeof name, name, "name"), 1);
    EXPECT_EQ(get_int("AGE", age), 1);
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(age, 42);

    // A null goes into a nullable field and comes back as indicator -1.
    short indicator = -1;
    EXPECT_EQ(ZRputfldio("score", &indicator, 1, ZR_HT_INTEGER, 4, &age), 1);
    indicator = 0;
    int32_t score = 7;
    EXPECT_EQ(get_int("score", score, &indicator), 1);
    EXPECT_EQ(indicator, -1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(FieldIo, FailedStatementsReportAndChangeNothing)
{
    show("update");
    ASSERT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(42)), 1);
    const struct {
        const char *what;
        int (*statement)();
        const char *code;
    } cases[] = {
        {"unknown field", [] { return ZRputfldio("nothing", nullptr, 0, ZR_HT_INTEGER, 4, direct(1)); }, "E_FD2012"},
        {"derived field", [] { return ZRputfldio("twice", nullptr, 0, ZR_HT_INTEGER, 4, direct(1)); }, "E_FD2267"},
        {"name too long", [] { return ZRputfldio(std::string(40, 'x').c_str(), nullptr, 0, ZR_HT_INTEGER, 4, direct(1)); }, "E_FD1FAA"},
        {"text into a number", [] { return ZRputfldio("age", nullptr, 0, ZR_HT_CSTRING, 0, "abc"); }, "E_FD1FC3"},
        {"null into a non-nullable field", [] {
             static short null = -1;
             return ZRputfldio("age", &null, 0, ZR_HT_INTEGER, 4, direct(5));
         }, "E_FD201F"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.statement(), 0) << c.what;
        EXPECT_EQ(error_codes_shown(), std::vector<std::string>{c.code}) << c.what;
        EXPECT_EQ(shown("age"), "42") << c.what;
    }

    int32_t age = 5;
    EXPECT_EQ(ZRgetfldio(nullptr, 1, ZR_HT_INTEGER, 4, &age, "name"), 0);   // empty text is no integer
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FC2"});
    short null = -1;
    ASSERT_EQ(ZRputfldio("score", &null, 1, ZR_HT_INTEGER, 4, &age), 1);
    EXPECT_EQ(get_int("score", age), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD201E"});
    EXPECT_EQ(age, 5);

    // A value its check refuses is not handed out.
    ASSERT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(5000)), 1);
    error_codes_shown();
    EXPECT_EQ(get_int("age", age), 0);
    EXPECT_EQ(age, 5);
}

TEST_F(FieldIo, AnOperatorFlagAppliesToOneGetOrPut)
{
    show("update");
    ASSERT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(42)), 1);
    int32_t value = 9;
    // Outside QUERY mode the operator is 0, and a put of one does nothing.
    EXPECT_EQ(ZRgetoper(1), 0);
    EXPECT_EQ(get_int("age", value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(get_int("age", value), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ZRputoper(1), 0);
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(FD_OP_GT)), 0);
    EXPECT_EQ(ZRputoper(0), 0);
    value = 9;
    EXPECT_EQ(ZRgtqryio(nullptr, 1, ZR_HT_INTEGER, 4, &value, "age"), 1);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(ZRendfrm(), 1);

    show("query");
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(30)), 1);
    EXPECT_EQ(ZRgetoper(1), 0);
    EXPECT_EQ(get_int("age", value), 1);
    EXPECT_EQ(value, FD_OP_EQ);
    EXPECT_EQ(get_int("age", value), 1);
    EXPECT_EQ(value, 30);
    ASSERT_EQ(ZRputoper(1), 0);
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(FD_OP_GT)), 1);
    EXPECT_EQ(shown("age").front(), '>');
    EXPECT_EQ(ZRgtqryio(nullptr, 1, ZR_HT_INTEGER, 4, &value, "age"), 1);
    EXPECT_EQ(value, FD_OP_GT);
}

TEST_F(FieldIo, WithMessagesOffTheFilteredNumbersAreSilent)
{
    show("update");
    ZRfrscb->global_options->options |= FRS_GL_NO_MESSAGES;
    int32_t age = 5;
    EXPECT_EQ(get_int("name", age), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
    // A number outside the filter is still reported.
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_CSTRING, 0, "abc"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FC3"});
    // The filter is in force only during the statement.
    const std::vector<std::string> calls = fake_embedrt::calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ZRseterr(routine)"), 2);
    EXPECT_EQ(calls.back(), "ZRseterr(null)");
    int32_t number = 8130;
    EXPECT_EQ(ZRFRgmoGetmsgsOff(&number), 0);
    number = 8131;
    EXPECT_EQ(ZRFRgmoGetmsgsOff(&number), 8131);
}

TEST_F(FieldIo, TheFormForFieldIoMustBeAddedAndShown)
{
    int32_t age = 0;
    EXPECT_EQ(ZRfsetio(nullptr), 0);
    ASSERT_FALSE(errors_shown.empty());
    EXPECT_NE(errors_shown.back().find("'NULL'"), std::string::npos) << errors_shown.back();
    // Adding a form selects it; without a selection nothing moves.
    ZRfrmio = nullptr;
    EXPECT_EQ(get_int("age", age), 0);
    EXPECT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(1)), 0);
    EXPECT_EQ(ZRfsetio("nowhere"), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FA7", "E_FD1FA6", "E_FD1FA6", "E_FD1FA7"}));
}

TEST_F(FieldIo, ClearAndValidateAddressTheTopForm)
{
    show("update");
    ASSERT_EQ(ZRputfldio("name", nullptr, 0, ZR_HT_CSTRING, 0, "Ann"), 1);
    ASSERT_EQ(ZRputfldio("age", nullptr, 0, ZR_HT_INTEGER, 4, direct(5000)), 1);
    error_codes_shown();
    EXPECT_EQ(ZRvalfld("age"), 0);
    EXPECT_EQ(ZRvalfld("name"), 1);
    EXPECT_EQ(ZRfldclear("name"), 1);
    EXPECT_EQ(shown("name"), "");
    EXPECT_EQ(ZRfldclear("nothing"), 0);
    EXPECT_EQ(ZRclrflds(), 1);
    EXPECT_EQ(shown("age"), "");
    error_codes_shown();
    EXPECT_EQ(ZRfldclear("nothing"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FB1"});
}

}  // namespace
