// The terminal layout of error texts: where the message code is found, the
// code field, folding into lines of 65 and then 4 + 73 characters, the
// context shown with the flag, the caller's size, and ugstderr showing a text
// of any length whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fe_errors.h"

namespace {

// Lays `text` out in a buffer with ample room, so that the caller's size never cuts the result.
// The '#' fill leaves no zero byte behind, so the returned string ends where the formatter put its
// own terminator.
std::string layout(const std::string &text, int32_t flag)
{
    std::vector<char> out(8 * text.size() + 256, '#');
    ZRUGfemFormatErrorMessage(out.data(), static_cast<int32_t>(out.size()), text.c_str(), flag);
    return out.data();
}

// Splits at each newline and leaves the newlines out. Text after the last newline is reported as a
// failure and not returned; an empty layout passes that check and gives no lines, so callers test
// for that before they use `lines[0]`.
std::vector<std::string> lines_of(const std::string &laid_out)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = laid_out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(laid_out.substr(start, end - start));
    EXPECT_EQ(start, laid_out.size()) << "the layout does not end with a newline";
    return lines;
}

// A sentence of short words, exactly `length` characters long.
std::string sentence(std::size_t length)
{
    static const char *const words[] = {"the", "file", "is", "locked", "by", "another",
                                        "session", "of", "this", "user", "now"};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        if (!text.empty())
            text += ' ';
        text += words[i % std::size(words)];
    }
    text.resize(length);
    // Cutting to length can leave a blank at the end, which the layout might drop; for length 4,
    // "the file" is cut to "the " and becomes "thex". The words are otherwise parted by single
    // blanks, so folded lines can be joined back exactly. `length` must be at least 1, as back()
    // needs a character.
    if (text.back() == ' ')
        text.back() = 'x';
    return text;
}

struct LayoutCase {
    const char *what;
    std::string text;
    int32_t flag;
    std::string expected;
};

TEST(ErrorLayout, FindsTheCodeAndShowsTheContext)
{
    // With the blank after it, a lead of 47 puts 'E' at index 48 and '_' at index 49, the last of
    // the first 50 characters. A lead of 48 moves '_' to index 50, where it no longer counts as a
    // code.
    const std::string lead47(47, 'a');
    const std::string lead48(48, 'a');
    // Without a code, a short text appears only as context, below an empty first line, while a
    // long one is shown whole whatever the flag. A code at the very start still gives "()" with
    // the flag, and a code with nothing after it keeps its blank.
    const LayoutCase cases[] = {
        {"short text without a code, flag", "hello", 1, "\n    (hello)\n"},
        {"short text without a code", "hello", 0, "\n"},
        {"'_' inside a word is no code", "Table my_tab not found", 1,
         "\n    (Table my_tab not found)\n"},
        {"long text without a code", "Cannot open table my_orders_2024 for reading: the file is locked",
         0, "Cannot open table my_orders_2024 for reading: the file is locked\n"},
        {"long text without a code, flag", "Cannot open table my_orders_2024 for reading: the file is locked",
         1, "Cannot open table my_orders_2024 for reading: the file is locked\n"},
        {"code at the start", "E_XX0001 Short text.", 0, "E_XX0001 Short text.\n"},
        {"code at the start, flag", "E_XX0001 Short text.", 1, "E_XX0001 Short text.\n    ()\n"},
        {"context before the code", "ctx:  E_XX0001 Short text.", 1,
         "E_XX0001 Short text.\n    (ctx:)\n"},
        {"context not shown without the flag", "ctx:  E_XX0001 Short text.", 0,
         "E_XX0001 Short text.\n"},
        {"informational code", "I_AD0001 Ignored.", 0, "I_AD0001 Ignored.\n"},
        {"warning code", "W_AD0100 Blanked.", 0, "W_AD0100 Blanked.\n"},
        {"longer code name skipped", "E_US1036_LONGNAME   rest", 0, "E_US1036 rest\n"},
        {"code shorter than 8", "E_AD12 short code", 0, "E_AD12 short code\n"},
        {"code at the end of the text", "E_X", 0, "E_X \n"},
        {"code within the first 50", lead47 + " E_XX0001 body", 1,
         "E_XX0001 body\n    (" + lead47 + ")\n"},
        {"code beyond the first 50", lead48 + " E_XX0001 body", 1, lead48 + " E_XX0001 body\n"},
        {"newline after the first line", "E_XX0001 First line.\n   Second line.", 0,
         "E_XX0001 First line.\n    Second line.\n"},
        {"newline at the end", "E_XX0001 Only line.\n", 0, "E_XX0001 Only line.\n"},
        {"newlines further on", "E_XX0001 one\ntwo\nthree", 0, "E_XX0001 one\n    two\n    three\n"},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout(c.text, c.flag), c.expected);
    }
}

TEST(ErrorLayout, FoldsSentencesAtBlanksWithinTheLineLimits)
{
    // Trying every length moves the end of the text through all positions around the folds,
    // including texts that just fill a line or pass it by one character.
    for (std::size_t length = 50; length <= 400; ++length) {
        SCOPED_TRACE(length);
        const std::string text = sentence(length);
        const std::vector<std::string> lines = lines_of(layout("E_XX0001 " + text, 0));
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines[0].rfind("E_XX0001 ", 0), 0u);
        // The 9 is the code field: eight characters of code and a blank. The 65 counts the body
        // alone.
        EXPECT_LE(lines[0].size(), 9u + 65u);
        std::string joined = lines[0].substr(9);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].rfind("    ", 0), 0u) << lines[i];
            EXPECT_LE(lines[i].size(), 4u + 73u) << lines[i];
            // A fold replaces one blank, so putting one back for each line must restore the
            // sentence; a lost or doubled character shows up in the comparison below.
            joined += ' ' + lines[i].substr(4);
        }
        EXPECT_EQ(joined, text);
        // No line could have taken the next word as well.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string next = lines[i + 1].substr(4);
            const std::size_t room = i == 0 ? 65 : 73;
            const std::size_t used = lines[i].size() - (i == 0 ? 9 : 4);
            // For example, the first line ends after 63 characters with "file"; the next word "is"
            // would need 63 + 1 + 2 = 66, more than 65.
            EXPECT_GT(used + 1 + next.substr(0, next.find(' ')).size(), room) << lines[i];
        }
    }
}

TEST(ErrorLayout, BreaksAWordWithoutBlanksAtTheLimits)
{
    const std::string word(200, 'w');
    // 65 + 73 leaves 62 of the 200 characters for the third line.
    EXPECT_EQ(layout("E_XX0001 " + word, 0), "E_XX0001 " + std::string(65, 'w') + "\n    " +
                                                 std::string(73, 'w') + "\n    " +
                                                 std::string(62, 'w') + "\n");
    // The range includes exact fits such as 65 and 138 (65 + 73), after which no empty
    // continuation line may follow.
    for (std::size_t length = 1; length <= 300; ++length) {
        SCOPED_TRACE(length);
        const std::vector<std::string> lines =
            lines_of(layout("E_XX0001 " + std::string(length, 'w'), 0));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].size(), 9 + std::min<std::size_t>(length, 65));
        std::string joined = lines[0].substr(9);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].rfind("    ", 0), 0u);
            if (i + 1 < lines.size())
                EXPECT_EQ(lines[i].size(), 4u + 73u);
            else
                EXPECT_TRUE(lines[i].size() > 4 && lines[i].size() <= 4 + 73) << lines[i];
            // Joined without a blank, unlike the sentences above, because a break inside a word
            // replaces no character.
            joined += lines[i].substr(4);
        }
        EXPECT_EQ(joined, std::string(length, 'w'));
    }
}

TEST(ErrorLayout, NeverWritesPastTheCallersSize)
{
    const std::string text = "ctx: E_XX0001 " + sentence(300);
    const std::string whole = layout(text, 1);
    // Size 1 has room for the terminator alone, `whole.size()` loses just the final newline, and
    // one more byte holds everything.
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{10}, whole.size(),
                                   whole.size() + 1}) {
        SCOPED_TRACE(size);
        // Exactly `size` bytes on the heap, so a write past them is caught.
        std::unique_ptr<char[]> out(new char[size]);
        EXPECT_EQ(ZRUGfemFormatErrorMessage(out.get(), static_cast<int32_t>(size), text.c_str(), 1),
                  out.get());
        EXPECT_EQ(std::string(out.get()), whole.substr(0, size - 1));
    }
    // A size of zero or less must leave even the first byte alone, so there is no terminator
    // either.
    char untouched = '#';
    ZRUGfemFormatErrorMessage(&untouched, 0, text.c_str(), 1);
    ZRUGfemFormatErrorMessage(&untouched, -5, text.c_str(), 1);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(ZRUGfemFormatErrorMessage(nullptr, 100, text.c_str(), 1), nullptr);
}

TEST(ErrorLayout, UgstderrShowsATextOfAnyLengthWhole)
{
    const std::string text = "E_XX0001 " + sentence(5000);
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    ugstderr(file.get(), text.c_str(), 0);
    // Reading after writing on the same stream needs a reposition in between, which also flushes
    // what was written.
    std::rewind(file.get());
    std::string shown;
    char chunk[4096];
    for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
        shown.append(chunk, count);
    // ugstderr adds one newline after the layout.
    EXPECT_EQ(shown, layout(text, 0) + "\n");
    // The comparison alone would also pass if both sides were cut short in the same way.
    EXPECT_GT(shown.size(), 5000u);

    // Nothing can be read back here; the call only has to return.
    ugstderr(nullptr, text.c_str(), 0);   // the null stream takes it and discards it
}

}  // namespace
