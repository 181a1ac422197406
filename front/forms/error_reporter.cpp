// The one reporter of the forms system's numbered errors. It keeps the last
// error's number (low 16 bits) and its text laid out for the terminal, so
// that the application can inquire them; offers the number to the
// application's error function through the embedded run time (an answer
// of 0 keeps the error off the screen); and otherwise prints it, after
// redisplaying a form that waits for it.
#include <cstdarg>
#include <cstdio>

#include "base/run_time_calls.h"
#include "embed_statements.h"
#include "fe_errors.h"
#include "fe_forms.h"

namespace {

constexpr int32_t kFormattedSize = 1000;

int32_t last_number = 0;
char last_text[FD_ERROR_TEXT_SIZE] = "";

}  // namespace

extern "C" {

void ZRFDerror(int32_t msgid, int32_t nargs, ...)
{
    void *arguments[UG_MAX_ARGUMENTS] = {};
    if (nargs >= 0 && nargs <= UG_MAX_ARGUMENTS) {
        va_list list;
        va_start(list, nargs);
        for (int32_t i = 0; i < nargs; ++i)
            arguments[i] = va_arg(list, void *);
        va_end(list);
    }
    last_number = msgid & 0xFFFF;
    char formatted[kFormattedSize];
    ZRUGber(formatted, sizeof formatted, msgid, UG_ERR_ERROR, nargs, arguments[0], arguments[1],
            arguments[2], arguments[3], arguments[4], arguments[5], arguments[6], arguments[7],
            arguments[8], arguments[9]);
    ZRUGfemFormatErrorMessage(last_text, sizeof last_text, formatted, 0);
    if (ZRLQfrserror != nullptr && ZRLQfrserror(last_number) == 0)
        return;
    if (frcurfrm != nullptr && (frcurfrm->frmflags & FD_FRM_REDISPLAY) != 0) {
        frcurfrm->frmflags &= ~FD_FRM_REDISPLAY;
        FDredisp(frcurfrm);
    }
    ZRUGeppErrorPrettyPrint(stdout, formatted, 0);
}

void ZRFDsterr(int32_t number)
{
    last_number = number & 0xFFFF;
    if (last_number == 0)
        last_text[0] = '\0';
}

int32_t ZRFDgterr(void) { return last_number; }

char *ZRFDgetGetErrorText(void) { return last_text; }

}  // extern "C"
