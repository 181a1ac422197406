/* The header that translated C++ programs include after "eqpname.h": the
 * same call declarations with C linkage, and, because C++ converts no
 * function-pointer type to another, forms of the handler-setting calls that
 * take a handler of any routine type and pass it on unchanged. */
#ifndef EQDEFCC_H
#define EQDEFCC_H

#include "eqdefc.h"

#ifdef __cplusplus
template <class Result, class... Parameters>
inline int ZRLQshSetHandler(int kind, Result (*routine)(Parameters...))
{
    return ZRLQshSetHandler(kind, reinterpret_cast<ZR_HANDLER_ROUTINE>(routine));
}

template <class Result, class... Parameters>
inline int ZRLQldh_LoDataHandler(int mode, short *indicator, Result (*handler)(Parameters...),
                                 void *user_data)
{
    return ZRLQldh_LoDataHandler(mode, indicator, reinterpret_cast<ZR_HANDLER_ROUTINE>(handler),
                                 user_data);
}
#endif

#endif
