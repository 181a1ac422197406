// How an error text is shown: on a terminal stream in the error layout (the
// message code in a 9-column field, the text folded at blanks into a first
// line of at most 65 characters and further lines of 4 blanks and at most
// 73 characters, and optionally the text that stood before the code), or
// handed to the forms system's error hook while it has one.
#include <algorithm>
#include <array>
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/si.h>
#include <portlayer/wayfarer.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

constexpr std::size_t kReportSize = 1000;     // a report's text
constexpr std::size_t kHookTextLimit = 1066;  // body, suffix and context for the error hook

// Set once the standard streams have been set up successfully.
bool standard_streams_ready = false;

bool is_standard_stream(FILE *stream) { return stream == stdout || stream == stderr; }

// The hook path: the body of the text, the code in parentheses after it
// and, with `flag`, the text before the code, go to the error hook; when it
// asks, the same text goes to the message hook as an error, its '%' doubled
// because that hook takes its text as a format.
void show_through_hooks(std::string_view text, bool flag)
{
    std::string context;   // "\n(text before the code)"
    std::string suffix;    // " (code)"
    std::string_view body = text;
    if (const std::size_t code = find_message_code(text, text.size());
        code == std::string_view::npos) {
        suffix = " ()";
        flag = false;
    } else {
        context = "\n(";
        context += text.substr(0, std::min(code, kContextLimit));
        while (!context.empty() && is_white(context.back()))
            context.pop_back();
        context += ')';
        std::size_t word_end = code;
        while (word_end < text.size() && !is_white(text[word_end]))
            ++word_end;
        suffix = " (";
        suffix += text.substr(code, std::min(word_end - code, kCodeLength));
        suffix += ')';
        body = text.substr(std::min(word_end + 1, text.size()));
    }
    const std::size_t room = kHookTextLimit - suffix.size() - (flag ? context.size() : 0);
    std::string area(body.substr(0, room));
    area += suffix;
    if (flag)
        area += context;

    if (ZRugefa_err_function(area.c_str(), area.c_str()) != 0 && ZRugmfa_msg_function != nullptr)
        ZRugmfa_msg_function(double_percents(area).c_str(), UG_KIND_ERROR, 0);
}

constexpr std::size_t kFirstLine = 65;      // 74 columns less the code field
constexpr std::size_t kLaterLine = 73;
constexpr std::string_view kIndent = "    ";

bool has(char c, uint16_t attributes)
{
    return (CM_AttrTab[static_cast<unsigned char>(c)] & attributes) != 0;
}

// "(text)\n" with the text's trailing white space removed.
std::string bracket_text(std::string_view text)
{
    std::string bracket = "(";
    bracket += text;
    while (bracket.size() > 1 && is_white(bracket.back()))
        bracket.pop_back();
    bracket += ")\n";
    return bracket;
}

// Folds `rest` into lines: the first holds at most kFirstLine characters,
// each later one the indent and at most kLaterLine. A line breaks at a
// newline, else at the blank that ends it or the last blank within it, else
// at the limit; the blank or newline at a break is dropped. White space
// after a newline that ends the first line is dropped too. Every line ends
// with a newline, and nothing follows the last one.
void fold(std::string &out, std::string_view rest)
{
    std::size_t limit = kFirstLine;
    for (bool first = true;; first = false) {
        std::size_t end;    // the line is rest[0, end)
        std::size_t next;   // the text goes on at rest[next]
        const std::size_t newline = rest.substr(0, limit + 1).find('\n');
        const std::size_t blank = rest.substr(0, limit).rfind(' ');
        if (newline != std::string_view::npos) {
            end = newline;
            next = newline + 1;
        } else if (rest.size() <= limit) {
            out += rest;
            out += '\n';
            return;
        } else if (rest[limit] == ' ') {
            end = limit;
            next = limit + 1;
        } else if (blank != std::string_view::npos && blank > 0) {
            end = blank;
            next = blank + 1;
        } else {
            end = limit;
            next = limit;
        }
        out += rest.substr(0, end);
        out += '\n';
        rest.remove_prefix(next);
        if (first && newline != std::string_view::npos)
            while (!rest.empty() && is_white(rest.front()))
                rest.remove_prefix(1);
        if (rest.empty())
            return;
        out += kIndent;
        limit = kLaterLine;
    }
}

}  // namespace

bool is_white(char c) { return has(c, CM_A_SPACE); }

std::size_t find_message_code(std::string_view text, std::size_t limit)
{
    const std::size_t end = std::min(text.size(), limit);
    for (std::size_t at = 0; at + 1 < end; ++at) {
        if (!has(text[at], CM_A_UPPER) || text[at + 1] != '_')
            continue;
        if (at == 0 || !(has(text[at - 1], CM_A_ALPHA | CM_A_DIGIT) || text[at - 1] == '_'))
            return at;
    }
    return std::string_view::npos;
}

std::string lay_out_error(std::string_view text, bool flag)
{
    std::string out;
    std::string bracket;   // the text before the code, empty when there is none
    std::string_view rest = text;
    if (const std::size_t code = find_message_code(text, kContextLimit);
        code != std::string_view::npos) {
        bracket = bracket_text(text.substr(0, code));
        rest.remove_prefix(code);
        // The code field: the code's own characters (at most 8, up to white
        // space), then further name characters and the white space after
        // them skipped, then a blank.
        std::size_t length = 0;
        while (length < kCodeLength && length < rest.size() && !is_white(rest[length]))
            ++length;
        out += rest.substr(0, length);
        rest.remove_prefix(length);
        while (!rest.empty() && has(rest.front(), CM_A_NMSTART | CM_A_NMCHAR))
            rest.remove_prefix(1);
        while (!rest.empty() && is_white(rest.front()))
            rest.remove_prefix(1);
        out += ' ';
    } else if (text.size() < kContextLimit) {
        // A short text without a code is context only.
        bracket = bracket_text(text);
        rest = {};
    }
    fold(out, rest);
    if (flag && !bracket.empty()) {
        out += kIndent;
        out += bracket;
    }
    return out;
}

// The stream of ZRUGerr: standard output, or the null stream in the GUI style.
FILE *error_stream() { return GetWayfarerStyle() != 0 ? SI_NULL_STREAM : stdout; }

// Looks the message up and shows it on `stream`.
void show_report(FILE *stream, int32_t msgid, const MessageArguments &arguments)
{
    std::array<char, kReportSize> text;
    std::array<char, 5> sqlstate;
    look_up_message(sqlstate.data(), text.data(), static_cast<int32_t>(text.size()), msgid,
                    arguments);
    ZRUGeppErrorPrettyPrint(stream, text.data(), 0);
}

}  // namespace fe

extern "C" char *ZRUGfemFormatErrorMessage(char *out, int32_t size, const char *text, int32_t flag)
{
    if (out == nullptr || size < 1)
        return out;
    const std::string laid_out = fe::lay_out_error(text != nullptr ? text : "", flag != 0);
    const std::size_t length = std::min(laid_out.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(out, laid_out.data(), length);
    out[length] = '\0';
    return out;
}

extern "C" void ZRUGeppErrorPrettyPrint(FILE *stream, const char *text, int32_t flag)
{
    if (ZRugefa_err_function != nullptr && fe::is_standard_stream(stream)) {
        fe::show_through_hooks(text != nullptr ? text : "", flag != 0);
        return;
    }
    ugstderr(stream, text, flag);
}

extern "C" void ugstderr(FILE *stream, const char *text, int32_t flag)
{
    if (!fe::standard_streams_ready && fe::is_standard_stream(stream))
        fe::standard_streams_ready = SIeqinit() == OK;
    const std::string laid_out = fe::lay_out_error(text != nullptr ? text : "", flag != 0);
    SIfprintf(stream, "%s\n", laid_out.c_str());
    SIflush(stream);
}

extern "C" void zrugfrs_setting(UG_MSG_FUNCTION message_hook, UG_ERR_FUNCTION error_hook)
{
    ZRugmfa_msg_function = message_hook;
    ZRugefa_err_function = error_hook;
}
