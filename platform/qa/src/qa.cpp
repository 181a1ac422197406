// The outside routines of the ZRMESSAGE, ZRPROMPT and ZRPRINTF statements:
// QAprintf prints its format with the values that follow (%d, %s, %f and
// %%); QAmessage and QAprompt print their first argument and a newline.
// Each flushes standard output.
#include <cstdarg>
#include <cstdio>

#include "eqdefc.h"

namespace {

void print_first(const char *text)
{
    std::printf("%s\n", text != nullptr ? text : "");
    std::fflush(stdout);
}

}  // namespace

extern "C" int QAmessage(const char *text, ...)
{
    print_first(text);
    return 0;
}

extern "C" int QAprompt(const char *text, ...)
{
    print_first(text);
    return 0;
}

extern "C" int QAprintf(const char *format, ...)
{
    if (format == nullptr)
        return 0;
    va_list list;
    va_start(list, format);
    for (const char *c = format; *c != '\0'; ++c) {
        if (*c != '%' || c[1] == '\0') {
            std::putchar(*c);
            continue;
        }
        switch (*++c) {
        case 'd':
            std::printf("%d", va_arg(list, int));
            break;
        case 's': {
            const char *text = va_arg(list, const char *);
            std::printf("%s", text != nullptr ? text : "");
            break;
        }
        case 'f':
            std::printf("%f", va_arg(list, double));
            break;
        case '%':
            std::putchar('%');
            break;
        default:
            std::putchar('%');
            std::putchar(*c);
            break;
        }
    }
    va_end(list);
    std::fflush(stdout);
    return 0;
}
