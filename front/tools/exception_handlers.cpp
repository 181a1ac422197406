// The front-end tools' exception handlers: the last-resort report of the
// first exception that reaches a tool, which then ends the process, and the
// handler that brings an expression error back to where it was declared.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include <portlayer/ex.h>
#include <portlayer/pc.h>

#include "fe_errors.h"
#include "fe_tools.h"

namespace {

// What the report says of each exception it knows, and whether it names
// the routine an argument gives.
struct KnownException {
    int32_t number;
    int32_t text;
    int32_t argument_text;   // 0: none
    bool trailer;
};

constexpr std::array<KnownException, 6> kKnownExceptions{{
    {FE_EX_INTERRUPTED, E_UG0032_INTERRUPTED, 0, false},
    {FE_EX_BUS_ERROR, E_UG0033_BUS_ERROR, 0, false},
    {FE_EX_KILLED, E_UG0034_KILLED, 0, false},
    {FE_EX_END_OF_INPUT, E_UG0035_END_OF_INPUT, 0, false},
    {FE_EX_FORMS_BUG, E_UG0036_FORMS_BUG, E_UG003B_FORMS_BUG_ROUTINE, true},
    {EXFEBUG, E_UG0037_TOOLS_BUG, E_UG003C_TOOLS_BUG_ROUTINE, true},
}};

constexpr int32_t kReportSize = 1024;

int exceptions_seen = 0;   // never reset: one report per process

std::string message_text(int32_t msgid, int32_t nargs = 0, const void *first = nullptr,
                         const void *second = nullptr)
{
    char text[kReportSize];
    ZRUGber(text, sizeof text, msgid, UG_ERR_ERROR, nargs, first, second);
    return text;
}

// The exit status that names an exception: its low byte, or 1 when that
// is 0, so that an exception never ends the process as a success.
int32_t exit_status(int32_t number)
{
    const int32_t status = number & 0xFF;
    return status != 0 ? status : 1;
}

}  // namespace

extern "C" int32_t FEhandler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    if (exceptions_seen++ > 0)
        return EX_RESIGNAL;
    FEexits(message_text(E_UG0030_PROGRAM_ENDS).c_str());

    std::string report = message_text(E_UG0031_STOPPED);
    bool ends = true;
    bool trailer = true;
    const KnownException *known = nullptr;
    for (const KnownException &candidate : kKnownExceptions)
        if (candidate.number == args->exarg_num)
            known = &candidate;
    if (known != nullptr) {
        report += " " + message_text(known->text);
        if (known->argument_text != 0 && args->exarg_count == 1) {
            const int32_t width = 10;
            const char *routine = reinterpret_cast<const char *>(args->exarg_array[0]);
            report += " " + message_text(known->argument_text, 2, &width, routine);
        }
        trailer = known->trailer;
    } else {
        char system[EX_MAX_SYS_REP];
        if (EXsys_report(args, system) != 0) {
            report = system;
            ends = false;
        } else {
            report = message_text(E_UG0038_UNKNOWN, 1, &args->exarg_num);
        }
    }
    if (trailer)
        report += " " + message_text(E_UG003F_PLEASE_REPORT);
    std::printf("%s\n", report.c_str());
    std::fflush(stdout);
    if (ends)
        PCexit(exit_status(args->exarg_num));
    return EX_RESIGNAL;
}

extern "C" int32_t FEjmp_handler(EX_ARGS *args)
{
    return args->exarg_num == FE_EX_EXPRESSION_ERROR ? EX_DECLARE : EX_RESIGNAL;
}
