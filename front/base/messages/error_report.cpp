// Error reports of the front end: a message number becomes a text in the
// process's language, shown on a terminal stream in the error layout or
// handed to the forms system's error hook; a fatal report then runs the exit
// handlers and ends the process.
#include <algorithm>
#include <array>

#include <portlayer/pc.h>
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

// The end of a fatal report: an empty last message, the exit handlers, and
// the end of the process.
[[noreturn]] void end_fatally()
{
    FEexits("");
    PCexit(-1);
}

}  // namespace

void report_on_stream(FILE *stream, int32_t msgid, int32_t severity,
                      const MessageArguments &arguments)
{
    show_report(stream, msgid, arguments);
    if (severity == UG_ERR_FATAL)
        end_fatally();
}

void report_fatal(int32_t msgid, const MessageArguments &arguments)
{
    show_report(error_stream(), msgid, arguments);
    end_fatally();
}

}  // namespace fe

extern "C" void ZRUGerr(int32_t msgid, int32_t severity, int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);
    fe::report_on_stream(fe::error_stream(), msgid, severity, arguments);
}

extern "C" void ZRUGfer(FILE *stream, int32_t msgid, int32_t severity, int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);
    fe::report_on_stream(stream, msgid, severity, arguments);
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

extern "C" void ZRUGbmaBadMemoryAllocation(const char *routine)
{
    fe::MessageArguments arguments;
    arguments.count = 1;
    arguments.pointers[0] = const_cast<char *>(routine);
    fe::report_fatal(E_UG0009_NO_MEMORY, arguments);
}

extern "C" void zrugbma_BadMemoryAllocation(void) { ZRUGbmaBadMemoryAllocation("unknown"); }
