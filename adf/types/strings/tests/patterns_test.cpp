// LIKE and DRAL pattern matching, by bytes and by identity weights. Derived
// tables: the LIKE cases marked "sqlite" are SQLite's answers with PRAGMA
// case_sensitive_like=ON; the set cases are Python re's answers for the same
// sets written as [..]; the DRAL cases are SQLite GLOB's answers, which
// Python's fnmatch.fnmatchcase agrees with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adf_routines.h"
#include "tests/collation_files.h"
#include "short_texts.h"
#include "tests/started_facility.h"

namespace {

using namespace std::string_view_literals;

// Reduces a result to its direction, -1, 0 or 1, so a table row need not know its size: for v = -7
// the first test gives 0 and the second 1, hence -1.
int sign(int32_t v) { return (v > 0) - (v < 0); }

Value str(DB_DT_ID type, std::string_view text)
{
    // The two counted types are built by a different helper from the fixed ones, so a table row
    // can name any of the four types and still give plain text.
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE ? varying(type, text)
                                                      : text_value(type, text);
}

constexpr int32_t kMatch = 0;
// Lies outside the -1 to 1 that sign can give, so it cannot be mistaken for a direction. It is
// also the largest value check_like does not take for an error code.
constexpr int32_t kNoMatch = 2;   // any nonzero result

struct LikeCase {
    DB_DT_ID type;          // of both the string and the pattern
    std::string_view s;
    std::string_view p;
    bool escape;            // '\' as the escape character
    // One field carries three kinds of answer, told apart by value: up to 1 a sign, exactly 2 any
    // mismatch, above 2 the error code the call must leave.
    int32_t expected;       // a sign, kNoMatch, or an error code
    bool weights_differ;    // the collating "_" passes over blanks after its character
};

constexpr DB_DT_ID C = DB_CHR_TYPE;
constexpr DB_DT_ID CHA = DB_CHA_TYPE;
constexpr DB_DT_ID VCH = DB_VCH_TYPE;
constexpr DB_DT_ID TXT = DB_TXT_TYPE;

// A doubled backslash is one character of the pattern, so "a\\%b" is the four characters a, \, %
// and b. Rows whose error lies beyond the point of mismatch, such as "x" against "a\\q", hold the
// matcher to reporting the bad pattern instead of a plain mismatch.
const LikeCase kLike[] = {
    {TXT, "abc", "a%", false, 0, false},
    {TXT, "abc", "a_c", false, 0, false},
    {TXT, "abc", "ab", false, 1, false},
    {TXT, "ab", "abc", false, -1, false},
    {TXT, "a%b", "a\\%b", true, 0, false},
    {TXT, "ab", "ab\\", true, E_AD1017_ESCAPE_AT_END, false},
    {TXT, "ab", "\\x", true, E_AD1018_BAD_ESCAPE, false},
    {TXT, "x", "a\\q", true, E_AD1018_BAD_ESCAPE, false},   // checked before matching
    {TXT, "bx", "\\[a-c\\]x", true, 0, false},
    {TXT, "b", "\\[c-a\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "b", "\\[a_\\]", true, E_AD1016_PATTERN_IN_SET, false},
    {TXT, "b", "\\[a%\\]", true, E_AD1016_PATTERN_IN_SET, false},
    {TXT, "b", "\\[a\\[\\]", true, E_AD1016_PATTERN_IN_SET, false},
    {TXT, "b", "\\[ab", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "b", "a\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "b", "\\[a-b-c\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "b", "\\[a-\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "b", "\\[a--c\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "zz", "z%\\[c-a\\]", true, E_AD1015_BAD_PATTERN_RANGE, false},
    {TXT, "ab", "a\\[\\]b", true, 0, false},                  // an empty set
    {CHA, "abc  ", "abc", false, 1, false},
    {CHA, "abc  ", "abc%", false, 0, false},
    {C, "a b c", "abc", false, 0, false},
    {C, "abc", "a b c", false, 0, false},
    {C, "a b", "a_", false, 0, true},    // "_" then the rest: the blank goes first by bytes
    // sqlite
    {TXT, "abc", "%c", false, 0, false},
    {TXT, "abc", "%b%", false, 0, false},
    {TXT, "abc", "%d%", false, kNoMatch, false},
    {TXT, "", "%", false, 0, false},
    {TXT, "", "", false, 0, false},
    {TXT, "a", "", false, kNoMatch, false},
    {TXT, "", "_", false, kNoMatch, false},
    {TXT, "aXbXc", "a%b%c", false, 0, false},
    {TXT, "abab", "%ab", false, 0, false},
    {TXT, "aab", "a%ab", false, 0, false},
    {TXT, "ba", "%a%a", false, kNoMatch, false},
    {TXT, "mississippi", "%iss%ipp%", false, 0, false},
    {TXT, "mississippi", "m%s_s%p_i", false, 0, false},
    {TXT, "ABC", "abc", false, kNoMatch, false},
    {TXT, "axb", "a\\%b", true, kNoMatch, false},
    {TXT, "a_b", "a\\_b", true, 0, false},
    {TXT, "axb", "a\\_b", true, kNoMatch, false},
    {TXT, "a\\b", "a\\\\b", true, 0, false},
    {TXT, "100%", "%\\%", true, 0, false},
    {TXT, "1000", "%\\%", true, kNoMatch, false},
    {VCH, "a-b", "a-b", false, 0, false},
    {VCH, "a-b", "a\\-b", true, 0, false},
    {VCH, "xyz", "x%y%z%", false, 0, false},
    {VCH, "xy", "x%y%z", false, kNoMatch, false},
    {VCH, "  ab", "%ab", false, 0, false},
    {VCH, "ab ", "ab", false, kNoMatch, false},
    {VCH, "ab ", "ab%", false, 0, false},
    // re
    {TXT, "dx", "\\[a-c\\]x", true, kNoMatch, false},
    {TXT, "-x", "\\[-a\\]x", true, 0, false},
    {TXT, "ax", "\\[-a\\]x", true, 0, false},
    {TXT, "bx", "\\[-a\\]x", true, kNoMatch, false},
    {TXT, "cx", "\\[ac\\]x", true, 0, false},
    {TXT, "bx", "\\[ac\\]x", true, kNoMatch, false},
    {TXT, "x", "\\[a-c\\]x", true, kNoMatch, false},
    {TXT, "b", "\\[a-cx-z\\]", true, 0, false},
    {TXT, "y", "\\[a-cx-z\\]", true, 0, false},
    {TXT, "m", "\\[a-cx-z\\]", true, kNoMatch, false},
};

// Pattern codes for "*", "?", "[" and "]".
std::string encoded(std::string_view pattern)
{
    std::string out(pattern);
    // Taking each character by reference rewrites the copy in place. One code replaces one
    // character, so the length stays the same and "ab[]" still counts four.
    for (char &c : out)
        c = c == '*' ? DB_PAT_ANY : c == '?' ? DB_PAT_ONE : c == '[' ? DB_PAT_LBRAC
            : c == ']' ? DB_PAT_RBRAC : c;
    return out;
}

// Each side has its own type, because some rows set a fixed-length value against a counted one.
// The string side is encoded too, so the four characters stand for codes there as well.
struct DralCase {
    DB_DT_ID s_type;
    std::string_view s;
    DB_DT_ID p_type;
    std::string_view p;   // "*", "?", "[", "]" stand for the codes
    bool matches;
};

// Codes may meet codes: in "a*" against "?b" the "?" takes the 'a' and the "*" takes the 'b', so
// the two match.
const DralCase kDral[] = {
    {TXT, "abxyz", TXT, "ab*", true},
    {TXT, "abc", TXT, "a?c", true},
    {TXT, "ac", TXT, "a?c", false},
    {TXT, "ace", TXT, "a[b-d]e", true},
    {TXT, "abe", TXT, "a[bd", false},          // never closed
    {TXT, "a", TXT, "a[b", false},
    {CHA, "ab   ", TXT, "ab", true},
    {TXT, "ab", TXT, "a*", true},              // codes on both sides
    {TXT, "a*", TXT, "?b", true},
    {C, "a b c", TXT, "a*c", true},
    {TXT, "ab", TXT, "ab[]", true},            // an empty set
    // GLOB and fnmatch
    {TXT, "abc", TXT, "a*", true},
    {TXT, "abc", TXT, "*c", true},
    {TXT, "abc", TXT, "a[b-d]c", true},
    {TXT, "aec", TXT, "a[b-d]c", false},
    {TXT, "ab", TXT, "ab*", true},
    {TXT, "a", TXT, "ab*", false},
    {TXT, "abc", TXT, "*b*", true},
    {TXT, "abc", TXT, "a*b*c*", true},
    {TXT, "abc", TXT, "??", false},
    {TXT, "abc", TXT, "???", true},
    {TXT, "b", TXT, "[abc]", true},
    {TXT, "d", TXT, "[abc]", false},
    {TXT, "xaay", TXT, "x*a*y", true},
    {TXT, "xy", TXT, "x*a*y", false},
    {TXT, "abcd", TXT, "a*d", true},
    {TXT, "abdc", TXT, "a*d", false},
    {TXT, "m", TXT, "[a-fm]", true},
};

// The runners work under whatever collation the control block holds when they are called, which
// lets the same tables serve both the byte and the weight tests.
class Patterns : public StartedFacility {
protected:
    // The flag only leaves out rows whose answer differs under weights. It installs no table, so
    // the caller must set adf_collation first.
    void check_like(bool by_weights)
    {
        for (const LikeCase &c : kLike) {
            SCOPED_TRACE(testing::Message() << '\'' << c.s << "' LIKE '" << c.p << "'");
            if (by_weights && c.weights_differ)
                continue;
            Value s = str(c.type, c.s);
            Value p = str(c.type, c.p);
            // Starts at a nonzero value so that a call which never writes its result cannot pass
            // for a match.
            int32_t result = 99;
            // Cleared for each row, since an error code left by an earlier row could otherwise be
            // taken for this one's.
            cb()->adf_errcb.ad_errcode = 0;
            const DB_STATUS status = adu_like(cb(), &s.dv, &p.dv, c.escape ? "\\" : nullptr,
                                              &result);
            // An error row is judged by status and code alone; its result is not looked at.
            if (c.expected > 2) {
                EXPECT_NE(status, E_DB_OK);
                EXPECT_EQ(code(), c.expected);
                continue;
            }
            // A failed assertion leaves only this helper, not the test that called it, so a later
            // check_dral still runs.
            ASSERT_EQ(status, E_DB_OK) << std::hex << code();
            // Must be tested before the sign comparison, because sign never gives 2.
            if (c.expected == kNoMatch)
                EXPECT_NE(result, 0);
            else
                EXPECT_EQ(sign(result), c.expected);
        }
    }

    void check_dral()
    {
        for (const DralCase &c : kDral) {
            SCOPED_TRACE(testing::Message() << '\'' << c.s << "' against '" << c.p << "'");
            Value s = str(c.s_type, encoded(c.s));
            Value p = str(c.p_type, encoded(c.p));
            int32_t result = 99;
            ASSERT_EQ(adu_lexcomp(cb(), 1, &s.dv, &p.dv, &result), E_DB_OK);
            EXPECT_EQ(result == 0, c.matches);
            // The same pair with its sides exchanged: whether two texts match must not depend on
            // which of them holds the codes. Only zero against nonzero is compared, as the table
            // records no direction.
            ASSERT_EQ(adu_lexcomp(cb(), 1, &p.dv, &s.dv, &result), E_DB_OK);
            EXPECT_EQ(result == 0, c.matches) << "exchanged";
        }
    }

    // A fixture member, so each test gets its own and it outlives the tables loaded in the test
    // body.
    CollationRoot root;
};

TEST_F(Patterns, LikeByBytes) { check_like(false); }

TEST_F(Patterns, DralByBytes) { check_dral(); }

TEST_F(Patterns, IdentityWeightsMatchAlike)
{
    const LoadedTable loaded = root.write_and_load("identity", CollationFile::identity());
    // Without this check a null table would select comparison by bytes, and the test would pass
    // without trying any weights.
    ASSERT_NE(loaded.table, nullptr);
    cb()->adf_collation = loaded.table;
    check_like(true);
    check_dral();
}

TEST_F(Patterns, CollatingUnderscorePassesOverBlanksAfterItsCharacter)
{
    // Loaded at the start but installed only after the first call, so the same two values are
    // matched by bytes and then by weights.
    const LoadedTable loaded = root.write_and_load("identity", CollationFile::identity());
    ASSERT_NE(loaded.table, nullptr);
    Value s = text_value(C, "a b");
    Value p = text_value(C, "a_");
    int32_t result = 99;
    ASSERT_EQ(adu_like(cb(), &s.dv, &p.dv, nullptr, &result), E_DB_OK);
    EXPECT_EQ(result, 0);   // by bytes "_" takes the 'b'
    cb()->adf_collation = loaded.table;
    ASSERT_EQ(adu_like(cb(), &s.dv, &p.dv, nullptr, &result), E_DB_OK);
    EXPECT_NE(result, 0);   // by weights "_" takes the blank and 'b' is left over
}

TEST_F(Patterns, ManyPercentSignsDoNotBacktrackExponentially)
{
    // No 'b' occurs in the string, so every placement of the percent signs fails. A matcher that
    // retried all of them would not finish in reasonable time; no time limit is asserted, so that
    // would show as a test that hangs.
    Value s = varying(VCH, std::string(4000, 'a'));
    Value p = varying(VCH, "%a%a%a%a%a%a%a%a%a%b");
    int32_t result = 99;
    ASSERT_EQ(adu_like(cb(), &s.dv, &p.dv, nullptr, &result), E_DB_OK);
    EXPECT_EQ(result, -1);
}

TEST_F(Patterns, CountAboveTheSessionMaximumFails)
{
    // With the limit at 4, the string's count of 6 is over it while the pattern's count of 2 is
    // within it, so the string is what makes the call fail.
    cb()->adf_maxstring = 4;
    Value s = varying(VCH, "abcdef");
    Value p = varying(VCH, "a%");
    int32_t result = 99;
    EXPECT_NE(adu_like(cb(), &s.dv, &p.dv, nullptr, &result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
}

// The recursive meaning of "%", "_" and ordinary characters, tried at every
// start: what the restarting matcher must agree with.
bool reference_like(std::string_view s, std::string_view p)
{
    // Ends the recursion, and also guards the reads of p[0] below.
    if (p.empty())
        return s.empty();
    if (p[0] == '%') {
        // The bound is inclusive so that "%" can take the whole string. For "ab" against "%b", i =
        // 0 leaves "ab" against "b", which fails, and i = 1 leaves "b" against "b", which matches.
        for (std::size_t i = 0; i <= s.size(); ++i)
            if (reference_like(s.substr(i), p.substr(1)))
                return true;
        return false;
    }
    // The emptiness test comes first because s[0] may not be read from an empty view. No escape is
    // handled, so this agrees only with calls that pass a null escape.
    return !s.empty() && (p[0] == '_' || p[0] == s[0]) &&
           reference_like(s.substr(1), p.substr(1));
}

TEST_F(Patterns, RestartingMatcherAgreesWithTheRecursiveMeaning)
{
    const LoadedTable loaded = root.write_and_load("identity", CollationFile::identity());
    ASSERT_NE(loaded.table, nullptr);
    // The texts are kept short because the reference tries every split at each "%" and its cost
    // grows quickly with length.
    const std::vector<std::string> strings = all_texts("ab", 4);
    const std::vector<std::string> patterns = all_texts("ab%_", 4);
    // Both casts are needed to give the braced list a single element type. The null entry runs
    // every pair by bytes, the second by weights.
    for (void *table : {static_cast<void *>(nullptr), static_cast<void *>(loaded.table)}) {
        cb()->adf_collation = table;
        for (const std::string &p : patterns) {
            Value pattern = varying(TXT, p);
            for (const std::string &text : strings) {
                Value string = varying(TXT, text);
                int32_t result = 99;
                ASSERT_EQ(adu_like(cb(), &string.dv, &pattern.dv, nullptr, &result), E_DB_OK);
                // An assertion, so the first disagreement ends the test instead of flooding the
                // output with one failure for each pair.
                ASSERT_EQ(result == 0, reference_like(text, p))
                    << "'" << text << "' LIKE '" << p << "'" << (table ? " by weights" : "");
            }
        }
    }
}

}  // namespace
