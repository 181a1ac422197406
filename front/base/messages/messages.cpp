// Plain messages of the front end: a positional text (ZRUGmsg) or a printf
// format (FEmsg), shown through the forms system's message hook or on a
// standard stream, optionally followed by the Return prompt and a wait for
// the user.
#include <array>
#include <string>
#include <vector>

#include <portlayer/er.h>
#include <portlayer/si.h>
#include <portlayer/te.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

constexpr std::size_t kPositionalSize = 256;   // ZRUGmsg's expansion buffer
constexpr std::size_t kPromptedLimit = 256;    // room a text with the prompt may take

// `text`, a blank and the Return prompt.
std::string with_prompt(std::string_view text)
{
    std::string joined(text);
    joined += ' ';
    joined += ERget(UG_RETURN_PROMPT);
    return joined;
}

// Reads keys until Return, a line feed or the end of input.
void wait_for_return_key()
{
    for (;;) {
        const int32_t key = TEget(0);
        if (key == TE_END_OF_INPUT || key == '\r' || key == '\n')
            return;
    }
}

// Reads characters of standard input until a newline or its end.
void wait_for_newline()
{
    for (;;) {
        const int c = std::getchar();
        if (c == EOF || c == '\n')
            return;
    }
}

}  // namespace

std::string double_percents(std::string_view text)
{
    std::string doubled;
    doubled.reserve(text.size());
    for (char c : text) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    return doubled;
}

}  // namespace fe

extern "C" void ZRUGmsg(const char *text, int32_t wait, int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);

    std::string source = text != nullptr ? text : "";
    if (wait != 0) {
        // The joined text and its terminator must fit the expansion buffer.
        std::string joined = fe::with_prompt(source);
        if (joined.size() + 1 <= fe::kPromptedLimit)
            source = std::move(joined);
    }
    std::array<char, fe::kPositionalSize> expanded;
    fe::expand_markers(expanded.data(), static_cast<int32_t>(expanded.size()), source.c_str(),
                       arguments);

    if (ZRugmfa_msg_function != nullptr) {
        ZRugmfa_msg_function(fe::double_percents(expanded.data()).c_str(), UG_KIND_MESSAGE, wait);
        return;
    }
    SIfprintf(stdout, "%s", expanded.data());
    if (wait == 0) {
        SIfprintf(stdout, "\n");
        SIflush(stdout);
        return;
    }
    SIflush(stdout);
    fe::wait_for_return_key();
}

extern "C" void FEmsg(const char *format, int32_t wait, ...)
{
    std::string text;
    if (format != nullptr) {
        va_list list;
        va_start(list, wait);
        va_list again;
        va_copy(again, list);
        const int length = std::vsnprintf(nullptr, 0, format, list);
        if (length > 0) {
            std::vector<char> formatted(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(formatted.data(), formatted.size(), format, again);
            text.assign(formatted.data(), static_cast<std::size_t>(length));
        }
        va_end(again);
        va_end(list);
    }
    if (wait != 0) {
        // The joined text and its terminator must stay below the limit.
        std::string joined = fe::with_prompt(text);
        if (joined.size() + 1 < fe::kPromptedLimit)
            text = std::move(joined);
    }

    if (ZRugmfa_msg_function != nullptr) {
        ZRugmfa_msg_function(fe::double_percents(text).c_str(), UG_KIND_MESSAGE, wait);
        return;
    }
    SIfprintf(stderr, "%s", text.c_str());
    if (wait == 0) {
        SIfprintf(stderr, "\n");
        SIflush(stderr);
        return;
    }
    SIflush(stderr);
    fe::wait_for_newline();
}
