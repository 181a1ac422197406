// The message language, fixed once per process: each case runs in a fresh
// process (re-executed, so that nothing an earlier test looked up has fixed
// the language already) and checks what it shows on standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "fe_errors.h"

namespace {

// The codes expected from zruglcd_langcode. It gives 0 while no language has been fixed.
constexpr int32_t kEnglish = 1;
constexpr int32_t kFrench = 3;

// Runs `check` in a fresh process; it returns what went wrong, or nothing.
void in_fresh_process(const std::function<std::string()> &check)
{
    // The "threadsafe" style starts the test program anew for the check. The "fast" style would
    // only fork, and the child would inherit a language that this process may already have fixed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The outcome travels as the exit status: 0 when the check returned an empty string, 1
    // otherwise, with the failure text on standard error for the test's log. The empty pattern
    // accepts whatever is written there.
    EXPECT_EXIT(
        {
            const std::string failure = check();
            std::fprintf(stderr, "%s", failure.c_str());
            std::fflush(nullptr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

void set_language(const char *name)
{
    // Null removes the variable, which is a different case from setting it to an empty string. The
    // 1 replaces a value inherited from the environment.
    if (name != nullptr)
        setenv("ZR_LANGUAGE", name, 1);
    else
        unsetenv("ZR_LANGUAGE");
}

std::string text_of_no_memory()
{
    // Large enough for the longest text expected here, the one of about 140 characters about a
    // missing language directory, so no comparison suffers from a cut.
    char text[200];
    ZRUGber(text, sizeof text, E_UG0009_NO_MEMORY, 0, 1, "x");
    return text;
}

const std::string kEnglishText = "E_UG0009 Out of memory in routine 'x'.";
const std::string kFrenchText = "E_UG0009 Mémoire insuffisante dans la routine 'x'.";

// A check's failure text when `actual` is not `expected`.
std::string differs(const char *what, const std::string &actual, const std::string &expected)
{
    // Empty on a match, otherwise one line ending in a newline. Results can therefore be joined
    // with +, and the sum is empty exactly when every part matched.
    return actual == expected ? "" : std::string(what) + ": [" + actual + "] not [" + expected + "]\n";
}

// Turns both numbers into text and uses the overload above.
std::string differs(const char *what, int32_t actual, int32_t expected)
{
    return differs(what, std::to_string(actual), std::to_string(expected));
}

std::size_t count(const std::string &text, const std::string &part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(MessageLanguageDeathTest, UnsetIsEnglishAndASecondLanguageGivesItsTexts)
{
    // Each row gets a process of its own, because the first lookup settles the language for good.
    const struct {
        const char *language;   // null: ZR_LANGUAGE unset
        std::string text;
        int32_t code;
    } cases[] = {
        {nullptr, kEnglishText, kEnglish},
        {"french", kFrenchText, kFrench},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language != nullptr ? c.language : "unset");
        in_fresh_process([&c] {
            set_language(c.language);
            // Capturing begins before the first lookup, since that is when a complaint about the
            // language would be printed.
            testing::internal::CaptureStdout();
            // The operands of + may be evaluated in any order. The expectations hold whichever of
            // the three calls comes first and fixes the language.
            std::string failure = differs("text", text_of_no_memory(), c.text) +
                                  differs("code", zruglcd_langcode(), c.code) +
                                  differs("check", zruglcd_check(), 0);
            // Read in a later statement than the lookups, so the capture covers all of them. A
            // usable language must print nothing.
            return failure + differs("shown", testing::internal::GetCapturedStdout(), "");
        });
    }
}

TEST(MessageLanguageDeathTest, AnUnknownLanguageIsReportedOnceAndEnglishIsUsed)
{
    in_fresh_process([] {
        set_language("klingon");
        testing::internal::CaptureStdout();
        // Three calls need the language, and an unusable one must be reported by only one of them
        // while all three go on in English.
        std::string failure = differs("text", text_of_no_memory(), kEnglishText) +
                              differs("code", zruglcd_langcode(), kEnglish) +
                              differs("again", text_of_no_memory(), kEnglishText);
        // Kept in a variable because reading it ends the capture, and the text is searched twice.
        const std::string shown = testing::internal::GetCapturedStdout();
        // One E_UG0001 and one mention of 'klingon' among all three calls prove that the report is
        // not repeated.
        return failure + differs("reports", static_cast<int32_t>(count(shown, "E_UG0001")), 1) +
               differs("named", static_cast<int32_t>(count(shown, "'klingon'")), 1);
    });
}

TEST(MessageLanguageDeathTest, ChangingTheVariableAfterTheFirstLookupChangesNothing)
{
    in_fresh_process([] {
        set_language(nullptr);
        // This statement has to finish before the variable changes: its lookup is what fixes
        // English.
        std::string failure = differs("first", text_of_no_memory(), kEnglishText);
        set_language("french");
        return failure + differs("after", text_of_no_memory(), kEnglishText) +
               differs("code", zruglcd_langcode(), kEnglish);
    });
    // The same in the other direction, which needs another process because the language of the
    // first is settled. It shows that the variable is ignored later on, and not merely that
    // English wins.
    in_fresh_process([] {
        set_language("french");
        std::string failure = differs("first", text_of_no_memory(), kFrenchText);
        set_language("english");
        return failure + differs("after", text_of_no_memory(), kFrenchText);
    });
}

TEST(MessageLanguageDeathTest, CheckGivesOneForAnUnusableLanguageAndReportsIt)
{
    in_fresh_process([] {
        set_language("klingon");
        testing::internal::CaptureStdout();
        // No text has been looked up yet, so the report comes from the check itself.
        std::string failure = differs("first check", zruglcd_check(), 1);
        const std::string first = testing::internal::GetCapturedStdout();
        // A separate capture for each call lets the reports be counted per call. The check
        // complains every time, unlike the lookups, which report a bad language once.
        testing::internal::CaptureStdout();
        failure += differs("second check", zruglcd_check(), 1);
        const std::string second = testing::internal::GetCapturedStdout();
        // The check follows the variable's present value: with a usable name it answers 0, even
        // after two failures in the same process.
        set_language("english");
        failure += differs("usable", zruglcd_check(), 0);
        return failure + differs("first reports", static_cast<int32_t>(count(first, "'klingon'")), 1) +
               differs("second reports", static_cast<int32_t>(count(second, "'klingon'")), 1);
    });
}

TEST(MessageLanguageDeathTest, NothingIsFixedWhileNotEvenEnglishIsUsable)
{
    in_fresh_process([] {
        // The real installation is needed for the second half. Without the variable the test
        // reports that and stops, as there would be nothing to restore.
        const char *installation = std::getenv("ZR_INSTALLATION");
        if (installation == nullptr)
            return std::string("ZR_INSTALLATION is not set\n");
        // Copied before setenv, which may invalidate the string that getenv returned.
        const std::string root = installation;
        setenv("ZR_INSTALLATION", "/nonexistent-installation", 1);
        set_language(nullptr);
        // 0 says that no language could be used, not even the English fallback. Had this failure
        // been remembered, the next call would give 0 as well.
        std::string failure = differs("without english", zruglcd_langcode(), 0);
        // With the directory back, the next request tries again and fixes English.
        setenv("ZR_INSTALLATION", root.c_str(), 1);
        return failure + differs("with english", zruglcd_langcode(), kEnglish);
    });
}

// Without an installation there is no language to fix: a report still
// goes on, with a text that names the number and the directory looked for.
TEST(MessageLanguageDeathTest, WithoutAnyLanguageAReportNamesWhatWasLookedFor)
{
    in_fresh_process([] {
        // Both variables are set before anything is looked up, so the process has never had a
        // usable language.
        setenv("ZR_INSTALLATION", "/nonexistent-installation", 1);
        set_language(nullptr);
        testing::internal::CaptureStdout();
        // Reported as an error and not as fatal, so the call returns and the captured text can be
        // examined.
        ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "x");
        const std::string shown = testing::internal::GetCapturedStdout();
        const std::string expected =
            "message 0x890009 not found: no language directory "
            "/nonexistent-installation/files/english (ZR_INSTALLATION names the installation's "
            "directory)";
        // The direct lookup must match in full, while the printed report is only searched for the
        // directory, which leaves its layout open. The code is still 0 after both.
        return differs("text", text_of_no_memory(), expected) +
               differs("shown", shown.find("/nonexistent-installation/files/english") !=
                                        std::string::npos ? 1 : 0, 1) +
               differs("code", zruglcd_langcode(), 0);
    });
}

}  // namespace
