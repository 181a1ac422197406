// The last-resort exception handler of a forms program: on a fatal
// exception it puts the terminal back, says why the program ends, ends
// the database session and ends the process with a failing status.
#include <array>
#include <cstdio>

#include <portlayer/ex.h>
#include <portlayer/pc.h>

#include "base/run_time_calls.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_keys.h"

namespace {

struct FatalCode {
    int32_t exception;
    int32_t message;
};

constexpr std::array<FatalCode, 6> kFatalCodes{{
    {FD_EX_ACCESS_FAULT, E_FQ000F_ACCESS_FAULT},
    {FD_EX_BUS_FAULT, E_FQ0010_BUS_FAULT},
    {FD_EX_KILLED, E_FQ0011_KILLED},
    {FD_EX_END_OF_INPUT, E_FQ0012_END_OF_INPUT},
    {FD_EX_ARITHMETIC, E_FQ0013_ARITHMETIC},
    {FD_EX_ARITHMETIC_OTHER, E_FQ0013_ARITHMETIC},
}};

constexpr int32_t kFailureStatus = 1;
constexpr int32_t kTextSize = 1024;

void print_message(int32_t msgid)
{
    char text[kTextSize];
    ZRUGber(text, sizeof text, msgid, UG_ERR_ERROR, 0);
    std::printf("%s\n", text);
    std::fflush(stdout);
}

bool forms_active()
{
    return fe::run_time_loaded() && ZRLQgdata()->gd_forms_active != 0;
}

}  // namespace

extern "C" {

int32_t FDhandler(EX_ARGS *exception)
{
    const FatalCode *fatal = nullptr;
    for (const FatalCode &code : kFatalCodes)
        if (code.exception == exception->exarg_num)
            fatal = &code;
    if (fatal == nullptr)
        return EX_RESIGNAL;
    if (forms_active()) {
        char text[kTextSize];
        ZRUGber(text, sizeof text, E_FQ000E_FATAL_END, UG_ERR_ERROR, 0);
        FTclose(text);
    } else {
        print_message(E_FQ000E_FATAL_END);
    }
    print_message(fatal->message);
    if (fe::run_time_loaded()) {
        ZRresync();
        ZRexit();
    }
    PCexit(kFailureStatus);
}

}  // extern "C"
