// Runs a call under an exception frame whose handler notes the arithmetic
// exception signalled and lets the signalling routine go on, as a session in
// a mode that ignores math exceptions would; or under one that settles it
// by the session's mode and unwinds.
#ifndef ADF_TESTS_SIGNAL_CAPTURE_H
#define ADF_TESTS_SIGNAL_CAPTURE_H

#include <cstdint>

#include "adf.h"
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

// Runs a call under an exception frame whose handler settles the exception
// through adx_handler by the session's math-exception mode and unwinds, as
// a caller in error mode does. Gives the exception number (0 when none);
// the session's error block holds what adx_handler reported.
inline thread_local ADF_CB *signal_settling_session = nullptr;

inline int32_t signal_settle_handler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    adx_handler(signal_settling_session, args);
    return EX_DECLARE;
}

template <class Call>
int32_t settle_signal(ADF_CB *cb, Call &&call)
{
    signal_settling_session = cb;
    return EXguard(signal_settle_handler, [&] { call(); });
}

#endif
