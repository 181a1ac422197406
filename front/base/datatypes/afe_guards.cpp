// Arithmetic exceptions around the front end's conversions: the facility's
// conversions inside afe_cvinto run under ZRAFadfxhdlr, which lets the
// facility's adx_handler settle the exception by the session's math mode,
// and ZRAFcwhConvertWithHandler (with afe_cvinto) runs a whole afe_cvinto
// under ZRAFcehConversionErrorHandler, which turns overflows and underflows
// into errors. Either way the guarded call returns the handler's status
// instead of the process ending. An exported entry that converts or
// computes values and finds no handler of its caller's in force runs in a
// frame of its own.
#include <portlayer/ex.h>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

// The session block of the guarded call a handler works for, and the
// status a handler leaves for that call.
ADF_CB *guarded_session = nullptr;
DB_STATUS handler_status = E_DB_OK;

// Makes a session block the handlers' one for the life of a guarded call;
// the one of an enclosing guarded call comes back after it.
class GuardedSession {
public:
    explicit GuardedSession(ADF_CB *cb) : previous_(guarded_session) { guarded_session = cb; }
    ~GuardedSession() { guarded_session = previous_; }
    GuardedSession(const GuardedSession &) = delete;
    GuardedSession &operator=(const GuardedSession &) = delete;

private:
    ADF_CB *previous_;
};

// Runs `call` under `handler`; its status, or the handler's when the
// handler unwound to this frame.
template <class Call>
DB_STATUS run_guarded(ADF_CB *cb, EX_HANDLER handler, Call call)
{
    GuardedSession session(cb);
    DB_STATUS status = E_DB_OK;
    if (EXguard(handler, [&] { status = call(); }) != 0)
        status = handler_status;
    return status;
}

// The errors ZRAFcehConversionErrorHandler records.
struct ConversionError {
    int32_t exception;
    int32_t error;
};
constexpr ConversionError kConversionErrors[] = {
    {EXFLTOVF, E_AD1123_FLTOVF_ERROR},
    {EXFLTUND, E_AD1124_FLTUND_ERROR},
    {EXINTOVF, E_AD1121_INTOVF_ERROR},
};

// The exceptions ZRAFadfxhdlr hands to the facility.
constexpr int32_t kFacilityExceptions[] = {EXDECOVF, EXFLTOVF, EXFLTUND, EXINTOVF};

// The arithmetic exceptions an entry's own frame hands to the facility.
constexpr int32_t kArithmeticExceptions[] = {EXMNYDIV,  EXDECDIV,  EXDECOVF,  EXFLTDIV,  EXFLTOVF,
                                             EXFLTUND,  EXINTDIV,  EXINTOVF,  EXHFLTDIV, EXHFLTOVF,
                                             EXHFLTUND, EXHINTDIV, EXHINTOVF};

// The handler of an entry's own frame: the facility settles an arithmetic
// exception; one it ignores or counts lets the work go on, an error ends
// it. Other exceptions pass on.
int32_t entry_handler(EX_ARGS *args)
{
    for (int32_t exception : kArithmeticExceptions)
        if (args != nullptr && args->exarg_num == exception) {
            const DB_STATUS status = adx_handler(guarded_session, args);
            if (!DB_FAILURE_MACRO(status))
                return EX_CONTINUES;
            handler_status = status;
            return EX_DECLARE;
        }
    return EX_RESIGNAL;
}

}  // namespace

namespace afe {

DB_STATUS guarded_conversion(ADF_CB *cb, int32_t (*handler)(EX_ARGS *), Conversion convert,
                             DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    return run_guarded(cb, handler, [&] { return convert(cb, from, into); });
}

DB_STATUS guarded_cvinto(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into)
{
    return guarded_conversion(cb, ZRAFadfxhdlr, adc_cvinto, from, into);
}

DB_STATUS entry_guarded(ADF_CB *cb, DB_STATUS (*call)(void *context), void *context)
{
    if (EXhandled() != 0)
        return call(context);
    return run_guarded(cb, entry_handler, [&] { return call(context); });
}

}  // namespace afe

extern "C" int32_t ZRAFcehConversionErrorHandler(EX_ARGS *args)
{
    for (const ConversionError &entry : kConversionErrors)
        if (args != nullptr && args->exarg_num == entry.exception) {
            handler_status = afe_error(guarded_session, entry.error, 0);
            return EX_DECLARE;
        }
    return EX_RESIGNAL;
}

extern "C" int32_t ZRAFadfxhdlr(EX_ARGS *args)
{
    for (int32_t exception : kFacilityExceptions)
        if (args != nullptr && args->exarg_num == exception) {
            handler_status = adx_handler(guarded_session, args);
            return EX_DECLARE;
        }
    handler_status = E_DB_OK;
    return EX_RESIGNAL;
}
