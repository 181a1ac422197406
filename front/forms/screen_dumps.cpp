// The form layer's side of test runs: messages and screen pictures written
// into the screen-dump file that the test tools open and into the test
// communication file of the forms statements' test set-up. Both hooks of
// the forms terminal layer (the dump message and the screen dump) land
// here.
#include <cstdarg>
#include <cstdio>

#include <portlayer/te.h>

#include "fe_forms.h"
#include "fe_formsterm.h"
#include "fe_screen.h"

namespace {

// The longest dump message, formatted.
constexpr int kMessageSize = 2004;

}  // namespace

extern "C" {

void FDdmpinit(FILE *file)
{
    if (file != nullptr)
        fddmpfile = file;
}

FILE *FDvfrbfdmp(FILE **file)
{
    *file = fddmpfile;
    return fddmpfile;
}

void FDdmpmsg(const char *format, ...)
{
    if (fddmpfile == nullptr && ZRFDcommfile == nullptr)
        return;
    char text[kMessageSize];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (fddmpfile != nullptr)
        std::fprintf(fddmpfile, "\n%%%% %s", text);
    if (ZRFDcommfile != nullptr) {
        for (const char *c = "\n%% "; *c != '\0'; ++c)
            TCputc(static_cast<unsigned char>(*c), ZRFDcommfile);
        for (const char *c = text; *c != '\0'; ++c)
            TCputc(static_cast<unsigned char>(*c), ZRFDcommfile);
    }
}

void FDdmpcur(void)
{
    if (fddmpfile != nullptr)
        FTdumpscr(nullptr, fddmpfile, 1, 0);
    if (ZRFDcommfile != nullptr)
        FTdumpscr(nullptr, ZRFDcommfile, 1, 0);
}

}  // extern "C"
