// The forms statements' alternate entry points: the one-call forwarders
// (ZRp) and the by-reference wrappers (ZRX), made from the list in
// forms_entry_points.h, and the few that take variable arguments.
#include "forms_entry_points.h"

#include <cstdarg>

#include "eqdefc.h"
#include "forms_control.h"
#include "forms_tables.h"

namespace {

constexpr int kInquireNames = 3;       // the names ZRinqset reads after its object word
constexpr int kIqsetFewest = 2;        // ZRXiqset: object and row
constexpr int kIqsetMost = 6;
constexpr int kInqsetMost = 5;

int clamp(int count, int fewest, int most) { return count < fewest ? fewest : count > most ? most : count; }

}  // namespace

// `parameters` and `arguments` are lists with their own parentheses, so they can stand directly
// after the function names.
#define ZR_DEFINE_P(statement, wrapper, parameters, arguments) \
    int ZRp##statement parameters { return ZR##statement arguments; }
// The result pointer comes first, so the statement's parameters have to be joined on through
// ZR_ENTRY_PARAMETERS. The result is both stored and returned.
#define ZR_DEFINE_X(statement, wrapper, parameters, arguments)               \
    int ZRX##wrapper(int32_t *result, ZR_ENTRY_PARAMETERS parameters)        \
    {                                                                        \
        *result = ZR##statement arguments;                                   \
        return *result;                                                      \
    }
#define ZR_DEFINE_PX(statement, wrapper, parameters, arguments) \
    ZR_DEFINE_P(statement, wrapper, parameters, arguments) ZR_DEFINE_X(statement, wrapper, parameters, arguments)
// `family` is P, X or PX and picks the macro by token pasting: PX becomes ZR_DEFINE_PX and makes
// both the forwarder and the wrapper.
#define ZR_DEFINE_ENTRY(family, statement, wrapper, parameters, arguments) \
    ZR_DEFINE_##family(statement, wrapper, parameters, arguments)
#define ZR_DEFINE_P0(statement, wrapper) \
    int ZRp##statement(void) { return ZR##statement(); }
// Statements without parameters need their own macros, since the general form would leave a comma
// after `result` with nothing following it.
#define ZR_DEFINE_X0(statement, wrapper) \
    int ZRX##wrapper(int32_t *result)    \
    {                                    \
        *result = ZR##statement();       \
        return *result;                  \
    }
#define ZR_DEFINE_PX0(statement, wrapper) ZR_DEFINE_P0(statement, wrapper) ZR_DEFINE_X0(statement, wrapper)
#define ZR_DEFINE_ENTRY0(family, statement, wrapper) ZR_DEFINE_##family##0(statement, wrapper)

extern "C" {

// Expanded inside extern "C" so that the generated functions have C linkage.
ZR_FORMS_ENTRY_POINTS(ZR_DEFINE_ENTRY, ZR_DEFINE_ENTRY0)

int ZRpinqset(const char *object, ...)
{
    const char *names[kInquireNames] = {};
    va_list list;
    va_start(list, object);
    // Stops at the caller's null, because reading variable arguments beyond the last one passed is
    // undefined. The names not reached stay null.
    for (const char *&name : names)
        if ((name = va_arg(list, const char *)) == nullptr)
            break;
    va_end(list);
    // The end marker is cast because a bare 0 in a variable argument list would be passed as an
    // int, not as a pointer.
    return ZRinqset(object, names[0], names[1], names[2], static_cast<const char *>(nullptr));
}

int ZRXiqset(int32_t *result, int count, ...)
{
    // `count` includes the object and row, so 4 means those two and two names. The caller has to
    // pass both even with a smaller count, as they are read regardless.
    count = clamp(count, kIqsetFewest, kIqsetMost);
    va_list list;
    va_start(list, count);
    const int object = va_arg(list, int);
    const int row = va_arg(list, int);
    const char *names[kIqsetMost - kIqsetFewest] = {};
    for (int at = 0; at < count - kIqsetFewest; ++at)
        names[at] = va_arg(list, const char *);
    va_end(list);
    *result = ZRiqset(object, row, names[0], names[1], names[2]);
    return *result;
}

int ZRXinqset(int32_t *result, int count, ...)
{
    // A count outside 0 to 5 is brought into that range before anything is read. With a count of 2
    // the first two slots are filled and the others stay null.
    count = clamp(count, 0, kInqsetMost);
    const char *arguments[kInqsetMost] = {};
    va_list list;
    va_start(list, count);
    for (int at = 0; at < count; ++at)
        arguments[at] = va_arg(list, const char *);
    va_end(list);
    *result = ZRinqset(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                       static_cast<const char *>(nullptr));
    return *result;
}

int ZRFRsaSetAttri(int attribute, const char *column, short *indicator, int by_address, int host_type,
                   int length, const void *address)
{
    // Passes its arguments on unchanged and in the same order.
    return ZRFRsaSetAttrio(attribute, column, indicator, by_address, host_type, length, address);
}

}  // extern "C"
