/* What the units of the reporting layer share: the argument pointers of one
 * report, the lookup and display steps behind the variadic entry points, the
 * rule that finds a message code, and the terminal layout. Private to
 * libformsrt; callers use "fe_errors.h". */
#ifndef FRONT_BASE_REPORTING_H
#define FRONT_BASE_REPORTING_H

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fe_errors.h"

namespace fe {

/* The message code is looked for this far into a text by the terminal
 * layout, and the hook path shows this much of the text before it. */
constexpr std::size_t kContextLimit = 50;

/* The characters of a message code that are shown ("E_UG0009"). */
constexpr std::size_t kCodeLength = 8;

/* White space, by the character set's classes. */
bool is_white(char c);

/* The arguments of one report: the count as the caller gave it and the
 * pointers it passed; pointers beyond the count are null. */
struct MessageArguments {
    int32_t count = 0;
    std::array<void *, UG_MAX_ARGUMENTS> pointers{};
};

/* Reads exactly `count` pointers from `list` when the count is 0..10, and
 * none otherwise. */
MessageArguments collect_arguments(int32_t count, va_list list);

/* ZRUGsber's work over collected arguments. */
int32_t look_up_message(char *sqlstate, char *buffer, int32_t size, int32_t msgid,
                        const MessageArguments &arguments);

/* ZRUGfer's work over collected arguments. */
void report_on_stream(FILE *stream, int32_t msgid, int32_t severity,
                      const MessageArguments &arguments);

/* A fatal report as ZRUGerr makes it: shown, then the exit handlers run and
 * the process ends with status -1 (exit_handlers.cpp). */
[[noreturn]] void report_fatal(int32_t msgid, const MessageArguments &arguments);

/* The end of a fatal report: an empty last message, the exit handlers, and
 * the end of the process with status -1. */
[[noreturn]] void end_fatally();

/* The stream of ZRUGerr: standard output, or the null stream in the GUI
 * style (error_layout.cpp). */
FILE *error_stream();

/* Looks the message up and shows it on `stream` (error_layout.cpp). */
void show_report(FILE *stream, int32_t msgid, const MessageArguments &arguments);


/* ZRUGfmt's work over collected arguments. */
char *expand_markers(char *buffer, int32_t size, const char *text,
                     const MessageArguments &arguments);

/* The position of the message code in `text`: an upper-case letter followed
 * by '_', at the start or after a character that is not a letter, digit or
 * '_', whose '_' lies within the first `limit` characters; npos when none. */
std::size_t find_message_code(std::string_view text, std::size_t limit);

/* The terminal layout of an error text, whole. */
std::string lay_out_error(std::string_view text, bool flag);

/* The text with every '%' doubled, for a hook that takes its text as a
 * printf format. */
std::string double_percents(std::string_view text);

}  // namespace fe

#endif
