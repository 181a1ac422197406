// The outside routines of the ZRMESSAGE, ZRPROMPT and ZRPRINTF statements:
// QAprintf prints its format with the values that follow (%d, %s, %f and
// %%); translated programs pass the format and twelve values, so a
// conversion past the twelfth is printed as it stands. QAmessage and QAprompt print their first argument and a newline.
// Each flushes standard output.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "eqdefc.h"

namespace {

// The values a translated ZRPRINTF passes after its format.
constexpr int max_values = 12;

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
    int taken = 0;
    for (const char *c = format; *c != '\0'; ++c) {
        if (*c != '%' || c[1] == '\0') {
            std::putchar(*c);
            continue;
        }
        const char conversion = *++c;
        if (conversion == '%') {
            std::putchar('%');
            continue;
        }
        if (taken == max_values || std::strchr("dsf", conversion) == nullptr) {
            std::putchar('%');
            std::putchar(conversion);
            continue;
        }
        ++taken;
        if (conversion == 'd') {
            std::printf("%d", va_arg(list, int));
        } else if (conversion == 's') {
            const char *text = va_arg(list, const char *);
            std::printf("%s", text != nullptr ? text : "");
        } else {
            std::printf("%f", va_arg(list, double));
        }
    }
    va_end(list);
    std::fflush(stdout);
    return 0;
}
