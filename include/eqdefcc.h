/* The header that translated C++ programs include after "eqpname.h": the
 * same call declarations with C linkage, and, because C++ converts no
 * function-pointer type to another, forms of the handler-setting calls that
 * take a handler of any routine type and pass it on unchanged. */
#ifndef EQDEFCC_H
#define EQDEFCC_H

#include "eqdefc.h"

#ifdef __cplusplus
/* A routine of any type as the run time's handler type. The cast goes
 * through void (*)(void), the type that stands for any routine, so that a
 * handler with parameters (a copy handler's length, buffer and count)
 * passes a compiler that warns of casts between routine types. */
template <class Result, class... Parameters>
inline ZR_HANDLER_ROUTINE ZRhandler_routine(Result (*routine)(Parameters...))
{
    return reinterpret_cast<ZR_HANDLER_ROUTINE>(reinterpret_cast<void (*)()>(routine));
}

template <class Result, class... Parameters>
inline int ZRLQshSetHandler(int kind, Result (*routine)(Parameters...))
{
    return ZRLQshSetHandler(kind, ZRhandler_routine(routine));
}

template <class Result, class... Parameters>
inline int ZRLQldh_LoDataHandler(int mode, short *indicator, Result (*handler)(Parameters...),
                                 void *user_data)
{
    return ZRLQldh_LoDataHandler(mode, indicator, ZRhandler_routine(handler), user_data);
}
#endif

#endif
