// Query-mode wildcards: the rewriting into LIKE form and into pattern form
// under each wildcard style, each style in a fresh process since it is read
// once per process; long texts and results that do not fit; the marking of
// pattern characters and the test for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adf_errors.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"
#include "base/tests/fresh_process.h"

namespace {

// Drives ZRAFcvWildCard, ZRAFpmEncode and ZRAFfpcFindPatternChars over small values and checks the
// text, the result number and the status each leaves. The rewriting happens in place, so run_cases
// works on a copy of each table entry and compares it through text_of. Language 2 gives LIKE form,
// with result 0 for no wildcard, 1 for wildcards alone and 2 for wildcards beside escaped
// characters; result 3 marks pattern form. The style is settled once per process, so each style
// test sets ZR_PATTERN_MATCH in a fresh process before its first call that needs the style.
struct WildcardCase {
    const char *what;
    Value value;
    int32_t language;
    int32_t mode;
    const char *rewritten;   // the value's text afterwards
    int32_t result;
    DB_STATUS status;
};

std::string text_of(const Value &v)
{
    // The two fixed types carry no count and are compared over their whole length, trailing blanks
    // included; other types are read only as far as their count.
    return v.dv.db_datatype == DB_CHA_TYPE || v.dv.db_datatype == DB_CHR_TYPE ? v.text()
                                                                              : v.counted_text();
}

void run_cases(const std::vector<WildcardCase> &cases)
{
    for (const WildcardCase &c : cases) {
        SCOPED_TRACE(c.what);
        Value value = c.value;
        // No case expects -1, so a call that fails to write its result is noticed.
        int32_t result = -1;
        EXPECT_EQ(ZRAFcvWildCard(&value.dv, c.language, c.mode, &result), c.status);
        EXPECT_EQ(text_of(value), c.rewritten);
        EXPECT_EQ(result, c.result);
    }
}

TEST(AfeWildcards, DralStyleWhenTheSettingIsUnset)
{
    IN_FRESH_PROCESS([] {
        unsetenv("ZR_PATTERN_MATCH");
        // A literal '%' must be told from one made out of '*': "a%b*" becomes a\%b% with result 2.
        // Without a wildcard the escapes are dropped again, so "a%b" comes back unchanged with
        // result 0. The third argument of varying gives room to grow, as the four characters of
        // "a%b*" become five.
        run_cases({
            {"a star", varying(21, "a*b"), 2, 1, "a%b", 1, E_DB_OK},
            {"a percent stays", varying(21, "a%b"), 2, 1, "a%b", 0, E_DB_OK},
            {"a percent and a star", varying(21, "a%b*", 8), 2, 1, "a\\%b%", 2, E_DB_OK},
            {"a question mark", varying(37, "a?c"), 2, 1, "a_c", 1, E_DB_OK},
            {"an escaped star is literal", varying(21, "a\\*b"), 2, 1, "a*b", 0, E_DB_OK},
            {"an escaped backslash without '%' or '_'", varying(21, "a\\\\b*"), 2, 1, "a\\b%", 1,
             E_DB_OK},
            {"an escaped backslash and a percent", varying(21, "a\\\\b%*", 10), 2, 1,
             "a\\\\b\\%%", 2, E_DB_OK},
            {"brackets are escaped", varying(21, "[ab]*", 10), 2, 1, "\\[ab\\]%", 2, E_DB_OK},
            {"mode 2 leaves brackets", varying(21, "[ab]*"), 2, 2, "[ab]%", 1, E_DB_OK},
            {"no wildcards", varying(21, "abc"), 2, 1, "abc", 0, E_DB_OK},
            {"a padded char", fixed(20, "a*b     "), 2, 1, "a%b     ", 1, E_DB_OK},
            {"a c value", fixed(32, "x?"), 2, 1, "x_", 1, E_DB_OK},
            {"mode 0 does nothing", varying(21, "a*b"), 2, 0, "a*b", 0, E_DB_OK},
            {"pattern form is not asked for", varying(21, "a%b"), 1, 1, "a%b", 3, E_DB_OK},
            {"mode 3 asks for pattern form", varying(21, "a%b_*", 10), 1, 3, "a*b?\\*", 3,
             E_DB_OK},
        });

        // A value that is not a string is accepted and left alone, with result 0 rather than an
        // error.
        Value integer = i4(42);
        int32_t result = -1;
        EXPECT_EQ(ZRAFcvWildCard(&integer.dv, 2, 1, &result), E_DB_OK);
        EXPECT_EQ(integer.as<int32_t>(), 42);
        EXPECT_EQ(result, 0);

        // A rewritten text that does not fit: the value stays as it was.
        ADF_CB *cb = FEadfcb();
        // Cleared so that the code checked below can only come from the two calls that do not fit.
        cb->adf_errcb.ad_errcode = 0;
        run_cases({{"does not fit a char", fixed(20, "a%b*"), 2, 1, "a%b*", 0, E_DB_ERROR},
                   {"does not fit a varchar", varying(21, "a%b*"), 2, 1, "a%b*", 0, E_DB_ERROR}});
        EXPECT_EQ(cb->adf_errcb.ad_errcode, E_AF600E_TEXT_TOO_LONG);

        // Long texts: each '%' escaped on the way, the escapes taken out again.
        const std::string percents(3000, '%');
        // Fully escaped, the text would take 6000 characters; success shows that only the final
        // 3000 have to fit.
        Value value = varying(21, percents);
        EXPECT_EQ(ZRAFcvWildCard(&value.dv, 2, 1, &result), E_DB_OK);
        EXPECT_EQ(value.counted_text(), percents);
        EXPECT_EQ(result, 0);
    });
}

TEST(AfeWildcards, SqlStyleFromTheSetting)
{
    IN_FRESH_PROCESS([] {
        setenv("ZR_PATTERN_MATCH", "SQL", 1);
        // In this style '%' and '_' are the wildcards and '*' is plain text. Pattern form
        // therefore turns "a*%" into a\**, the literal star escaped and the '%' made a star, which
        // needs four characters instead of three. In LIKE form an escape is kept only when a
        // wildcard is present: a\%b loses it, a\%b_ keeps it.
        run_cases({
            {"into pattern form", varying(21, "a%b_"), 1, 1, "a*b?", 3, E_DB_OK},
            {"stars are literal in pattern form", varying(21, "a*%", 6), 1, 1, "a\\**", 3, E_DB_OK},
            {"an escaped percent is literal", varying(21, "a\\%b"), 1, 1, "a%b", 3, E_DB_OK},
            {"a percent is a pattern", varying(21, "a%b"), 2, 1, "a%b", 1, E_DB_OK},
            {"a star is not", varying(21, "a*b"), 2, 1, "a*b", 0, E_DB_OK},
            {"an escaped percent alone", varying(21, "a\\%b"), 2, 1, "a%b", 0, E_DB_OK},
            {"an escaped percent and a pattern", varying(21, "a\\%b_"), 2, 1, "a\\%b_", 2, E_DB_OK},
            {"brackets are copied", varying(21, "[a]%"), 2, 1, "[a]%", 1, E_DB_OK},
        });

        const std::string percents(3000, '%');
        Value value = varying(21, percents);
        int32_t result = -1;
        // Each '%' becomes one '*', so the text fills the value exactly without outgrowing it.
        EXPECT_EQ(ZRAFcvWildCard(&value.dv, 1, 1, &result), E_DB_OK);
        EXPECT_EQ(value.counted_text(), std::string(3000, '*'));
        EXPECT_EQ(result, 3);

        // Every '*' escaped: twice as long as the value can hold.
        Value stars = varying(21, std::string(3000, '*'));
        // Here 3000 stars would need 6000 characters, and the failing call must leave the text
        // whole and set the result to 0.
        EXPECT_EQ(ZRAFcvWildCard(&stars.dv, 1, 1, &result), E_DB_ERROR);
        EXPECT_EQ(stars.counted_text(), std::string(3000, '*'));
        EXPECT_EQ(result, 0);
    });
}

TEST(AfeWildcards, TheStyleIsReadOnce)
{
    IN_FRESH_PROCESS([] {
        // Pattern form on request does not need the style, so does not settle it.
        setenv("ZR_PATTERN_MATCH", "SQL", 1);
        Value first = varying(21, "a%");
        int32_t result = -1;
        // Mode 3 produces pattern form under either style, so this call can succeed before any
        // style has been chosen.
        EXPECT_EQ(ZRAFcvWildCard(&first.dv, 1, 3, &result), E_DB_OK);
        EXPECT_EQ(first.counted_text(), "a*");

        setenv("ZR_PATTERN_MATCH", "dral", 1);
        Value second = varying(21, "a*");
        // The first call that needs the style: "dral" is in force now and stays so for the rest of
        // the process.
        EXPECT_EQ(ZRAFcvWildCard(&second.dv, 2, 1, &result), E_DB_OK);
        EXPECT_EQ(second.counted_text(), "a%");

        setenv("ZR_PATTERN_MATCH", "SQL", 1);
        Value third = varying(21, "a*");
        // Under a freshly read "SQL" the star would be literal and stay "a*"; getting "a%" proves
        // that the changed setting is ignored.
        EXPECT_EQ(ZRAFcvWildCard(&third.dv, 2, 1, &result), E_DB_OK);
        EXPECT_EQ(third.counted_text(), "a%");
    });
}

TEST(AfeWildcards, AnUnknownSettingIsReportedAndGivesDralStyle)
{
    IN_FRESH_PROCESS([] {
        setenv("ZR_PATTERN_MATCH", "regex", 1);
        Value value = varying(21, "a*");
        int32_t result = -1;
        // The bad setting does not fail the conversion: the status is still E_DB_OK, and only the
        // error block tells of it.
        EXPECT_EQ(ZRAFcvWildCard(&value.dv, 2, 1, &result), E_DB_OK);
        EXPECT_EQ(value.counted_text(), "a%");
        EXPECT_EQ(FEadfcb()->adf_errcb.ad_errcode, E_AF2000_BAD_QUERY_LANGUAGE);
    });
}

TEST(AfePatternCharacters, MarkedByTheFacilityAndFound)
{
    Value value = varying(21, "a*b\\*c");
    int32_t found = 0;
    // With 1 as the second argument the bare '*' becomes the code \001, while the escaped one
    // loses its backslash and stays an ordinary star.
    EXPECT_EQ(ZRAFpmEncode(&value.dv, 1, &found), E_DB_OK);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(value.counted_text(), std::string("a\001b*c"));
    EXPECT_EQ(ZRAFfpcFindPatternChars(&value.dv), 1);

    Value escapes_only = varying(21, "a*b\\*c");
    // With 0 only the escapes are resolved. The bare '*' stays a plain character, so nothing is
    // found, and the search afterwards agrees.
    EXPECT_EQ(ZRAFpmEncode(&escapes_only.dv, 0, &found), E_DB_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(escapes_only.counted_text(), "a*b*c");
    EXPECT_EQ(ZRAFfpcFindPatternChars(&escapes_only.dv), 0);

    struct FindCase {
        const char *what;
        Value value;
        int32_t found;
    };
    // The search looks for the codes themselves, not for '*' or '?'. It must stop at the count, so
    // \003 as the third byte behind a count of 2 is not seen, and it must not look into a null
    // value even though its bytes hold a code.
    const std::vector<FindCase> cases = {
        {"a char holding a code", fixed(20, std::string("ab\002")), 1},
        {"a c holding a code", fixed(32, std::string("\004")), 1},
        {"a code behind the count", varying(37, std::string("ab\003"), -1, 2), 0},
        {"a longtext holding a code", varying(41, std::string("\003x")), 1},
        {"a null value", fixed(20, std::string("\001")).nullable(true), 0},
        {"a nullable value holding a code", fixed(20, std::string("\001")).nullable(), 1},
        {"not a string", i4(1), 0},
        {"no code", fixed(20, "abc"), 0},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The search only reads, so the const table entries can be passed without a copy.
        EXPECT_EQ(ZRAFfpcFindPatternChars(&c.value.dv), c.found);
    }
}

}  // namespace
