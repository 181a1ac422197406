/* Frames that catch the internal-failure exception (EXFEBUG) and note the
 * name of the routine that raised it: one lets that routine go on, the
 * other unwinds to its own frame. */
#ifndef FRONT_BASE_TESTS_INTERNAL_FAILURES_H
#define FRONT_BASE_TESTS_INTERNAL_FAILURES_H

#include <cstdint>
#include <string>
#include <vector>

#include <portlayer/ex.h>

/* The routines' names, in the order they raised. */
inline std::vector<std::string> raised;

inline int32_t note_and_continue(EX_ARGS *args)
{
    if (args->exarg_num != EXFEBUG || args->exarg_count != 1)
        return EX_RESIGNAL;
    raised.emplace_back(reinterpret_cast<const char *>(args->exarg_array[0]));
    return EX_CONTINUES;
}

inline int32_t note_and_unwind(EX_ARGS *args)
{
    return note_and_continue(args) == EX_CONTINUES ? EX_DECLARE : EX_RESIGNAL;
}

#endif
