// Parsing of the hook statements.
#include "test_hooks.h"

#include <cctype>
#include <charconv>

#include <dbserver/dbserver.h>

namespace dbserver {

namespace {

// It must stay in lower case, because it is compared with what take_word returns.
constexpr std::string_view kPrefix = "zr_test";

}  // namespace

// The view serves as the reading position: the functions here shorten it from the front, and the
// characters it points to stay unchanged.
void skip_blanks(std::string_view &text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
}

// The next word, lower-cased.
std::string take_word(std::string_view &text)
{
    // When no word character follows the blanks, the result is empty and the view stops at that
    // character, ready for take_literal or a comma test.
    skip_blanks(text);
    std::string word;
    while (!text.empty() && (std::isalnum(static_cast<unsigned char>(text.front())) != 0 ||
                             text.front() == '_')) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
        text.remove_prefix(1);
    }
    return word;
}

// A quoted literal; false when there is none or it does not end.
bool take_literal(std::string_view &text, std::string &literal)
{
    skip_blanks(text);
    if (text.empty() || text.front() != '\'')
        return false;
    text.remove_prefix(1);
    literal.clear();
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c != '\'') {
            literal += c;
            continue;
        }
        // A quote ends the literal unless another follows at once; the pair stands for one quote,
        // so 'it''s' gives it's.
        if (text.empty() || text.front() != '\'')
            return true;
        literal += '\'';
        text.remove_prefix(1);
    }
    return false;
}

// The whole first word is compared, so "zr_tests" is no hook. The view is a copy, and the caller's
// text keeps its start for the parser that comes next.
bool is_test_hook(std::string_view text)
{
    return take_word(text) == kPrefix;
}

bool parse_trace_hook(std::string_view text, std::vector<std::string> &texts, std::string &why)
{
    texts.clear();
    // The first word is dropped unchecked; is_test_hook is what tests it.
    take_word(text);
    if (take_word(text) != "trace") {
        why = "unknown test hook";
        return false;
    }
    for (;;) {
        std::string literal;
        if (!take_literal(text, literal)) {
            why = "zr_test trace needs quoted texts";
            return false;
        }
        // Tested before the text is added, so exactly DBS_MAX_VALUES texts pass and one more is
        // refused.
        if (texts.size() == DBS_MAX_VALUES) {
            why = "zr_test trace takes at most " + std::to_string(DBS_MAX_VALUES) + " texts";
            return false;
        }
        texts.push_back(std::move(literal));
        skip_blanks(text);
        if (text.empty())
            return true;
        if (text.front() != ',') {
            why = "zr_test trace: a comma must separate the texts";
            return false;
        }
        // With the comma gone, the next round demands a literal, so a comma at the end is refused.
        text.remove_prefix(1);
    }
}

std::string hook_name(std::string_view text)
{
    take_word(text);
    return take_word(text);
}

namespace {

// A number of digits below 2^31.
bool take_number(std::string_view &text, int32_t &number)
{
    const std::string word = take_word(text);
    const char *end = word.data() + word.size();
    return !word.empty() && std::from_chars(word.data(), end, number).ptr == end && number >= 0;
}

// Takes the view by value, so asking does not move the caller's position; parse_prompt_hook relies
// on this to go on reading after a false answer.
bool at_end(std::string_view text)
{
    skip_blanks(text);
    return text.empty();
}

}  // namespace

bool parse_prompt_hook(std::string_view text, PromptHook &hook, std::string &why)
{
    // Drops "zr_test" and the hook's name, neither checked here; hook_name gives the name by which
    // to choose a parser.
    take_word(text);
    take_word(text);
    std::string answer;
    // The && chain fixes the reading order and stops at the first part that fails, so `hook` may
    // be partly filled when the result is false.
    const bool read = take_number(text, hook.flags) && take_number(text, hook.max_length) &&
                      take_literal(text, hook.text);
    bool ended = read && at_end(text);
    // The tail is tried only if something follows the text. "zr_test prompt 1 20 'Go?' expect
    // 'yes'" gives flags 1, max_length 20 and expected "yes"; without the tail, expected stays
    // unset, which differs from an empty answer.
    if (read && !ended && take_word(text) == "expect" && take_literal(text, answer) &&
        at_end(text)) {
        hook.expected = std::move(answer);
        ended = true;
    }
    if (!ended)
        why = "zr_test prompt takes FLAGS MAXLEN 'text' [expect 'answer']";
    return ended;
}

bool parse_message_hook(std::string_view text, MessageHook &hook, std::string &why)
{
    take_word(text);
    take_word(text);
    // at_end refuses anything but blanks after the literal.
    if (take_number(text, hook.number) && take_literal(text, hook.text) && at_end(text))
        return true;
    why = "zr_test message takes NUMBER 'text'";
    return false;
}

bool parse_writers_hook(std::string_view text, int32_t &count, std::string &why)
{
    take_word(text);
    take_word(text);
    if (take_number(text, count) && at_end(text))
        return true;
    why = "zr_test writers_waiting takes COUNT";
    return false;
}

}  // namespace dbserver
