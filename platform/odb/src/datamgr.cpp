/* Trace switches and the trace capture of the stand-in. */
#include <odb/datamgr.h>

#include <cstdarg>
#include <cstdio>
#include <string>

unsigned char Dtrc[ODB_TRACE_CLASSES];

namespace {

std::string &captured()
{
    static std::string text;
    return text;
}

}  // namespace

extern "C" void ntrace(int traceclass, const char *format, ...)
{
    // A class that is switched off returns before any formatting is done.
    if (traceclass < 0 || traceclass >= ODB_TRACE_CLASSES || Dtrc[traceclass] == 0 || format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // Measuring uses up a va_list, so it runs on a copy and `arguments` stays fresh for the real
    // formatting.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        // One byte more than the text for the zero that vsnprintf writes; pop_back then drops it,
        // so "abc" goes 4 bytes, then 3.
        std::string line(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(line.data(), line.size(), format, arguments);
        line.pop_back();
        captured() += line;
    }
    va_end(arguments);
}

extern "C" const char *odb_TraceCaptured(void)
{
    return captured().c_str();
}

extern "C" void odb_TraceClear(void)
{
    captured().clear();
}
