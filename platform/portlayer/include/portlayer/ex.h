/* Exception frames. A guard pushes a frame with a handler and runs a body;
 * EXsignal offers an exception to the handlers, newest frame first. A handler
 * passes it on (EX_RESIGNAL), lets EXsignal return (EX_CONTINUES) or unwinds
 * to its own frame (EX_DECLARE), whose guard then returns the number. Frames
 * passed over by an unwind see EX_UNWIND first. An exception no handler takes
 * ends the process with status 1. The unwind is a C++ exception that only the
 * owning guard catches, so every frame between runs its destructors. */
#ifndef PORTLAYER_EX_H
#define PORTLAYER_EX_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handler answers, and the number a frame passed over by an unwind sees. */
#define EX_UNWIND     0x10AFC
#define EX_RESIGNAL   0x10AFD
#define EX_CONTINUES  0x10AFE
#define EX_DECLARE    0x10AFF

/* Arithmetic exceptions. */
#define EXMNYDIV      0x10a30  /* money divide by zero */
#define EXMNYOVF      0x10a31  /* money overflow */
#define EXDECDIV      0x10a40  /* decimal divide by zero */
#define EXDECOVF      0x10a41  /* decimal overflow */
#define EXFLTDIV      0x10a60  /* float divide by zero */
#define EXFLTOVF      0x10a61  /* float overflow */
#define EXFLTUND      0x10a62  /* float underflow */
#define EXINTDIV      0x10a63  /* integer divide by zero */
#define EXINTOVF      0x10a64  /* integer overflow */
#define EXHFLTDIV     0x10a72  /* the same faults, always errors */
#define EXHFLTOVF     0x10a73
#define EXHFLTUND     0x10a74
#define EXHINTDIV     0x10a75
#define EXHINTOVF     0x10a76
#define EXFEBUG       0x10A10  /* internal failure; one argument: a routine-name text */
#define EXSEGVIO      0x10A20  /* segment violation: an address outside the process's memory */

typedef struct EX_ARGS {
    int32_t   exarg_leading;   /* reserved, 0 */
    int32_t   exarg_num;       /* the exception number */
    int32_t   exarg_count;     /* number of arguments */
    intptr_t *exarg_array;     /* the pointer-sized arguments given to EXsignal */
} EX_ARGS;

typedef int32_t (*EX_HANDLER)(EX_ARGS *args);

/* Pushes a frame with `handler`, runs body(context), pops the frame on every
 * path. Returns 0, or the exception number when a handler of this frame
 * answered EX_DECLARE. */
int32_t EXguard(EX_HANDLER handler, void (*body)(void *context), void *context);

/* 1 when an exception raised now would be offered to a handler, else 0:
 * an exported routine called with no handler of its caller's in force
 * guards itself, so that an exception does not end the process. */
int32_t EXhandled(void);

/* Raises `number` with `count` pointer-sized arguments. Returns only when a
 * handler answers EX_CONTINUES; an answer other than the three passes the
 * exception on. While a handler runs, an exception it raises goes to the
 * frames older than the handler's own (and to frames it pushes itself). The
 * frames an unwind passes see EX_UNWIND with no arguments, except those
 * whose handler is running. */
void EXsignal(int32_t number, int32_t count, ...);

/* The report of a system exception (a segment violation, an arithmetic
 * fault) into `buffer` of at least EX_MAX_SYS_REP bytes: 1 when `args`
 * holds one, else 0 with an empty buffer. */
#define EX_MAX_SYS_REP 256
int32_t EXsys_report(const EX_ARGS *args, char *buffer);

/* Opens (1) and closes (0) a stretch of floating-point work. Stretches nest.
 * Nothing is detected here: computing routines test their results and signal. */
void EXmath(int32_t on);

/* Holding off the terminal's interrupts (the interrupt and quit
 * signals) while a piece of work must not be cut short, such as the
 * exchange that interrupts a statement at the server. An interrupt that
 * arrives meanwhile is kept and arrives once interrupts are let through
 * again. */
#define EX_OFF   0   /* hold interrupts off, one level more */
#define EX_ON    1   /* let interrupts through, however many levels hold them */
#define EX_RESET 2   /* undo one EX_OFF; the last restores the state before the first */

/* Holds off or lets through the interrupts as `mode` says; other modes do
 * nothing. Levels nest, so a routine that holds them off and resets them
 * leaves a caller's hold in place. */
void EXinterrupt(int32_t mode);

#ifdef __cplusplus
}

/* EXguard over any callable, for C++ callers. */
template <class Body>
int32_t EXguard(EX_HANDLER handler, Body &&body)
{
    return EXguard(
        handler,
        [](void *context) { (*static_cast<Body *>(context))(); },
        const_cast<void *>(static_cast<const void *>(&body)));
}
#endif

#endif
