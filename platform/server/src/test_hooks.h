// The server's test hooks: statements beginning "zr_test" that tests of
// the client use to make the server do what no SQL statement makes it do.
// They exist only with --test-hooks.
#ifndef DBSERVER_TEST_HOOKS_H
#define DBSERVER_TEST_HOOKS_H

#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

// Whether the statement is a hook statement (its first word "zr_test").
bool is_test_hook(std::string_view text);

// "zr_test trace 'text' [, 'text' ...]": the texts (quotes doubled inside
// a literal), at most DBS_MAX_VALUES; false with the reason when the
// statement is not one.
bool parse_trace_hook(std::string_view text, std::vector<std::string> &texts, std::string &why);

}  // namespace dbserver

#endif
