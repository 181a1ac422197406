// Errors of the datatype layer: the class and status afe_error gives a
// front-end number, its texts with and without a message buffer, the
// facility's codes recorded as the facility records them, and afe_errtostr
// copying, cutting and formatting the last error's text.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "adf_errors.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"
#include "base/tests/fresh_process.h"

namespace {

using AfeErrors = FrontEndSession;

struct ClassCase {
    int32_t number;
    DB_STATUS status;
    int32_t error_class;
};

TEST_F(AfeErrors, NumbersGiveTheirClassAndStatus)
{
    // A copy of the session block, so that taking the message buffer away does not affect the
    // shared one. Without a buffer afe_error still has to give the status, code and class.
    ADF_CB bare = *cb;
    bare.adf_errcb.ad_errmsgp = nullptr;
    bare.adf_errcb.ad_ebuflen = 0;
    // The fourth hex digit from the right decides. In these rows 0 to 3 give class 1 and 4 to 7
    // class 2, each run going through OK, warning, error and severe: 0x206014 has a 6, so class 2
    // and E_DB_ERROR. 0xFFFF ends up severe in class 2.
    const ClassCase cases[] = {
        {0x200100, E_DB_OK, 1},    {0x201000, E_DB_WARN, 1},  {0x202001, E_DB_ERROR, 1},
        {0x203000, E_DB_SEVERE, 1}, {0x204000, E_DB_OK, 2},   {0x205000, E_DB_WARN, 2},
        {0x206014, E_DB_ERROR, 2}, {0x207000, E_DB_SEVERE, 2}, {0x20FFFF, E_DB_SEVERE, 2},
    };
    for (const ClassCase &c : cases) {
        SCOPED_TRACE(c.number);
        // A stale length, so that the 0 expected below must have been written by the call.
        bare.adf_errcb.ad_emsglen = 7;
        EXPECT_EQ(afe_error(&bare, c.number, 0), c.status);
        EXPECT_EQ(bare.adf_errcb.ad_errcode, c.number);
        EXPECT_EQ(bare.adf_errcb.ad_errclass, c.error_class);
        EXPECT_EQ(bare.adf_errcb.ad_emsglen, 0);
    }
}

TEST_F(AfeErrors, ABadWordCountRecordsItsOwnError)
{
    int32_t value = 5;
    // A parameter takes two words, its length and its address. 3 and 7 are odd, -2 is negative,
    // and 8 is more than the six words handed over here.
    for (int32_t count : {3, 7, 8, -2}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(afe_error(cb, E_AF2000_BAD_QUERY_LANGUAGE, count, 4, &value, 4, &value, 4, &value),
                  E_DB_ERROR);
        EXPECT_EQ(code(), E_AF6014_BAD_WORD_COUNT);
        EXPECT_EQ(message().rfind("E_AF6014 ", 0), 0u) << message();
    }
}

TEST_F(AfeErrors, TextsAreLookedUpWithTheirParameters)
{
    const char text[] = "sqlx";
    // One parameter, so two words; the 4 is the text's length without its terminator.
    EXPECT_EQ(afe_error(cb, E_AF2000_BAD_QUERY_LANGUAGE, 2, 4, text), E_DB_ERROR);
    EXPECT_EQ(code(), E_AF2000_BAD_QUERY_LANGUAGE);
    EXPECT_EQ(message(), "E_AF2000 'sqlx' is not a query language; the names are SQL and DRAL.");

    // A number without a text names it instead.
    EXPECT_EQ(afe_error(cb, 0x20FFFF, 0), E_DB_ERROR);
    // Without a buffer this same number was simply recorded as severe. With one, its text is
    // looked up, and the failed lookup becomes the error.
    EXPECT_EQ(code(), E_AD1020_ERLOOKUP_FAILED);
    EXPECT_EQ(cb->adf_errcb.ad_errclass, ADF_USER_ERROR);
    EXPECT_EQ(message().rfind("E_AD1020 ", 0), 0u) << message();
    EXPECT_NE(message().find("20ffff"), std::string::npos) << message();
}

TEST_F(AfeErrors, FacilityCodesAreRecordedAsTheFacilityRecordsThem)
{
    EXPECT_EQ(afe_error(cb, E_AD1123_FLTOVF_ERROR, 0), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1123_FLTOVF_ERROR);
    EXPECT_EQ(cb->adf_errcb.ad_errclass, ADF_USER_ERROR);
    // 4202 is 0x106A, the number that heads the message as E_US106A.
    EXPECT_EQ(cb->adf_errcb.ad_usererr, 4202);
    EXPECT_EQ(message().rfind("E_US106A", 0), 0u) << message();

    int32_t times = 3;
    EXPECT_EQ(afe_error(cb, E_AD0121_INTOVF_WARN, 2, 4, &times), E_DB_WARN);
    EXPECT_NE(message().find("occurred 3 time"), std::string::npos) << message();
}

TEST_F(AfeErrors, ErrorTextsAreCopiedOrCut)
{
    const char text[] = "sqlx";
    afe_error(cb, E_AF2000_BAD_QUERY_LANGUAGE, 2, 4, text);
    // Kept aside because a cut in afe_errtostr records an error of its own.
    const std::string whole = message();

    std::array<char, 200> buffer;
    buffer.fill('#');
    // On the way in the size is the buffer's capacity; on return it is the text's length without
    // the terminator.
    int32_t size = static_cast<int32_t>(buffer.size());
    EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_OK);
    EXPECT_EQ(std::string(buffer.data()), whole);
    EXPECT_EQ(size, static_cast<int32_t>(whole.size()));

    buffer.fill('#');
    // Ten bytes hold nine characters and the terminator, and the byte after them must stay '#'.
    size = 10;
    EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_ERROR);
    EXPECT_EQ(std::string(buffer.data()), whole.substr(0, 9));
    EXPECT_EQ(buffer[10], '#');
    EXPECT_EQ(size, 9);
    EXPECT_EQ(code(), E_AF6005_ERROR_TEXT_CUT);

    // A text exactly as long as the buffer leaves no room for its end.
    afe_error(cb, E_AF2000_BAD_QUERY_LANGUAGE, 2, 4, text);
    // The error was raised again above because the cut had replaced it. The terminator needs one
    // byte more than the text, so one character is lost.
    size = static_cast<int32_t>(whole.size());
    EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_ERROR);
    EXPECT_EQ(size, static_cast<int32_t>(whole.size()) - 1);
}

TEST_F(AfeErrors, ErrorsRecordedWithoutTextAreFormattedWhenAsked)
{
    struct Held {
        int32_t code;
        const char *start;
    };
    const Held cases[] = {
        {E_AD1012_NULL_TO_NONNULL, "E_AD1012 "},
        {E_AD2005_BAD_LENGTH, "E_AD2005 "},
        {E_AF600F_NO_CLOSING_PAREN, "E_AF600F "},
    };
    for (const Held &c : cases) {
        SCOPED_TRACE(c.code);
        // A code with a message length of 0 is how an error recorded without its text looks;
        // afe_errtostr must then format it.
        cb->adf_errcb.ad_errcode = c.code;
        cb->adf_errcb.ad_emsglen = 0;
        std::array<char, 300> buffer{};
        int32_t size = static_cast<int32_t>(buffer.size());
        EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_OK);
        EXPECT_EQ(std::string(buffer.data()).rfind(c.start, 0), 0u) << buffer.data();
        EXPECT_EQ(size, static_cast<int32_t>(std::string(buffer.data()).size()));
    }

    // A null integer into a non-nullable target records its code alone.
    Value null_value = i4(0).nullable(true);
    Value target = i4(0);
    EXPECT_EQ(afe_cvinto(cb, &null_value.dv, &target.dv), E_DB_ERROR);
    EXPECT_EQ(cb->adf_errcb.ad_emsglen, 0);
    std::array<char, 300> buffer{};
    int32_t size = static_cast<int32_t>(buffer.size());
    EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_OK);
    EXPECT_EQ(std::string(buffer.data()).rfind("E_AD1012 ", 0), 0u) << buffer.data();

    // No error: an empty text.
    cb->adf_errcb.ad_errcode = 0;
    cb->adf_errcb.ad_emsglen = 0;
    // The previous call left the text's length here, so the capacity is set again.
    size = static_cast<int32_t>(buffer.size());
    EXPECT_EQ(afe_errtostr(cb, buffer.data(), &size), E_DB_OK);
    EXPECT_EQ(size, 0);
    EXPECT_STREQ(buffer.data(), "");
}

TEST(AfeErrorTexts, TheSecondLanguageHasTheTexts)
{
    // The language is read into the session when FEadfcb first builds it, so the variable must be
    // set beforehand, in a process that has not built it yet.
    IN_FRESH_PROCESS([] {
        setenv("ZR_LANGUAGE", "french", 1);
        ADF_CB *cb = FEadfcb();
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(afe_error(cb, E_AF6013_BAD_TYPE_NUMBER, 0), E_DB_ERROR);
        // Built from the recorded length, so nothing here depends on a terminator.
        const std::string text(cb->adf_errcb.ad_errmsgp,
                               static_cast<std::size_t>(cb->adf_errcb.ad_emsglen));
        EXPECT_EQ(text.rfind("E_AF6013 Une longueur", 0), 0u) << text;
    });
}

}  // namespace
