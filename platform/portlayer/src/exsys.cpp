// The texts of the system exceptions: the faults the layer itself signals
// (segment violation, arithmetic faults), as a tool's last-resort handler
// reports them.
#include <cstdio>
#include <cstring>

#include <portlayer/ex.h>

namespace {

struct SystemException {
    int32_t number;
    const char *text;
};

// EXsys_report puts the text between the number and a closing period, so an entry carries no
// period of its own. Numbers are matched from the top down.
constexpr SystemException kSystemExceptions[] = {
    {EXSEGVIO, "segment violation: the program used an address outside its memory"},
    {EXINTDIV, "integer divide by zero"},
    {EXINTOVF, "integer overflow"},
    {EXFLTDIV, "floating-point divide by zero"},
    {EXFLTOVF, "floating-point overflow"},
    {EXFLTUND, "floating-point underflow"},
    {EXDECDIV, "decimal divide by zero"},
    {EXDECOVF, "decimal overflow"},
    {EXMNYDIV, "money divide by zero"},
    {EXMNYOVF, "money overflow"},
    {EXHINTDIV, "integer divide by zero"},
    {EXHINTOVF, "integer overflow"},
    {EXHFLTDIV, "floating-point divide by zero"},
    {EXHFLTOVF, "floating-point overflow"},
    {EXHFLTUND, "floating-point underflow"},
};

}  // namespace

extern "C" int32_t EXsys_report(const EX_ARGS *args, char *buffer)
{
    // Emptied before the first test, so both returns of 0 leave an empty string rather than old
    // contents.
    buffer[0] = '\0';
    if (args == nullptr)
        return 0;
    for (const SystemException &known : kSystemExceptions)
        if (known.number == args->exarg_num) {
            // snprintf is told that EX_MAX_SYS_REP bytes are there, whatever the caller passed, so
            // the buffer must have that room; a longer report would be cut and still terminated.
            std::snprintf(buffer, EX_MAX_SYS_REP, "System exception 0x%X: %s.",
                          static_cast<unsigned>(known.number), known.text);
            return 1;
        }
    return 0;
}
