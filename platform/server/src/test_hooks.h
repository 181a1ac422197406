// The server's test hooks: statements beginning "zr_test" that tests of
// the client use to make the server do what no SQL statement makes it do.
// They exist only with --test-hooks.
#ifndef DBSERVER_TEST_HOOKS_H
#define DBSERVER_TEST_HOOKS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// The words of statements the server reads itself: blanks passed over;
// the next word of letters, digits and underscores, lower-cased (empty
// when none); a quoted literal (quotes doubled inside), false when there
// is none or it does not end.
void skip_blanks(std::string_view &text);
std::string take_word(std::string_view &text);
bool take_literal(std::string_view &text, std::string &literal);

// Whether the statement is a hook statement (its first word "zr_test").
bool is_test_hook(std::string_view text);

// "zr_test trace 'text' [, 'text' ...]": the texts (quotes doubled inside
// a literal), at most DBS_MAX_VALUES; false with the reason when the
// statement is not one.
bool parse_trace_hook(std::string_view text, std::vector<std::string> &texts, std::string &why);

// The hook's name: the word after "zr_test".
std::string hook_name(std::string_view text);

// "zr_test prompt FLAGS MAXLEN 'text' [expect 'answer']".
struct PromptHook {
    int32_t flags = 0;
    int32_t max_length = 0;
    std::string text;
    std::optional<std::string> expected;
};
bool parse_prompt_hook(std::string_view text, PromptHook &hook, std::string &why);

// "zr_test message NUMBER 'text'".
struct MessageHook {
    int32_t number = 0;
    std::string text;
};
bool parse_message_hook(std::string_view text, MessageHook &hook, std::string &why);

// "zr_test writers_waiting COUNT".
bool parse_writers_hook(std::string_view text, int32_t &count, std::string &why);

}  // namespace dbserver

#endif
