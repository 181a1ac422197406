// Runs a call under an exception frame whose handler notes the arithmetic
// exception signalled and lets the signalling routine go on, as a session in
// a mode that ignores math exceptions would.
#ifndef ADF_TESTS_SIGNAL_CAPTURE_H
#define ADF_TESTS_SIGNAL_CAPTURE_H

#include <cstdint>

#include <portlayer/ex.h>

struct Signalled {
    int32_t exception = 0;   // the last exception signalled, 0 when none
    DB_STATUS status = 0;    // what the call returned
};

inline thread_local int32_t signal_capture_last = 0;

inline int32_t signal_capture_handler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    signal_capture_last = args->exarg_num;
    return EX_CONTINUES;
}

template <class Call>
Signalled capture_signal(Call &&call)
{
    Signalled outcome;
    signal_capture_last = 0;
    EXguard(signal_capture_handler, [&] { outcome.status = call(); });
    outcome.exception = signal_capture_last;
    return outcome;
}

#endif
