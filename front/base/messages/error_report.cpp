// Error reports of the front end: a message number becomes a text in the
// process's language, shown on a terminal stream in the error layout or
// handed to the forms system's error hook (error_layout.cpp); a fatal report
// then runs the exit handlers and ends the process (exit_handlers.cpp).
#include <cstdarg>
#include <cstdio>

#include "base/messages/reporting.h"

namespace fe {

void report_on_stream(FILE *stream, int32_t msgid, int32_t severity,
                      const MessageArguments &arguments)
{
    show_report(stream, msgid, arguments);
    if (severity == UG_ERR_FATAL)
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

extern "C" void ZRUGbmaBadMemoryAllocation(const char *routine)
{
    fe::MessageArguments arguments;
    arguments.count = 1;
    arguments.pointers[0] = const_cast<char *>(routine);
    fe::report_fatal(E_UG0009_NO_MEMORY, arguments);
}

extern "C" void zrugbma_BadMemoryAllocation(void) { ZRUGbmaBadMemoryAllocation("unknown"); }
