// The run time's last-resort fatal exit, for conditions that leave it no
// way to go on: the forms system leaves the terminal, the message goes to
// standard output once, every session is ended and the process ends.
#include <cstdarg>
#include <cstdio>

#include <portlayer/pc.h>

#include "embed_host_values.h"
#include "runtime_calls.h"

extern "C" void syserr(const char *format, ...)
{
    // A second system error while the first one ends the sessions only ends
    // the process.
    static bool reported = false;
    ZR_LBQ_GDATA *gdata = ZRLIBQgdata;
    // The flag goes first, so that a system error inside the hook does not
    // call it again.
    if (gdata->gd_forms_active != 0 && gdata->gd_forms_end != nullptr) {
        gdata->gd_forms_active = 0;
        gdata->gd_forms_end(1);
    }
    if (!reported) {
        reported = true;
        std::fputs("\nSYSTEM ERROR: ", stdout);
        if (format != nullptr) {
            va_list arguments;
            va_start(arguments, format);
            std::vprintf(format, arguments);
            va_end(arguments);
        }
        std::fputs("\n\n", stdout);
        std::fflush(stdout);
        ZRabort();
    }
    PCexit(-1);
}
