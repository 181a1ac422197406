// What the field statements, the parameter lists and the prompts share:
// the host-value record of a call, conversions between it and a form's
// values through the embedded run time, the error function put in place
// for the length of a statement, and their message numbers.
#ifndef FRONT_RUNTIME_FIELD_VALUES_H
#define FRONT_RUNTIME_FIELD_VALUES_H

#include <cstdint>

#include "adf.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "base/run_time_calls.h"

#define E_FR_BAD_FIELD_NAME    0xB51FAA   // form name
#define E_FR_NO_EQUALS         0xB51FAB   // form name: a parameter item lacks "="
#define E_FR_NO_PERCENT        0xB51FAC   // form name: a parameter item lacks "%"
#define E_FR_BAD_TYPE          0xB51FAF   // form name: a parameter item's type does not parse
#define E_FR_NULL_VARIABLE     0xB51FB0   // form name, item name
#define E_FR_NO_FIELD_TO_CLEAR 0xB51FB1   // form name, field name
#define E_FR_GET_FAILED        0xB51FC2   // form name, field name
#define E_FR_OPERATOR_TOO_BIG  0xB51FC4   // form name, field name
#define E_FR_PUT_FAILED        0xB51FC3   // form name, field name
#define E_FR_NO_FIELD          0xB52012   // field name
#define E_FR_NO_QUALIFIED_FIELD 0xB52008  // field name
#define E_FR_GET_NULL      0xB5201E   // form name, field name
#define E_FR_PUT_NULL      0xB5201F   // form name, field name
#define E_FR_PUT_DERIVED       0xB52267   // field name
#define E_FR_REPLY_TOO_BIG     0xB51FC5   // a prompt's reply does not fit the variable
#define E_FR_POPUP_SIZE        0xB52260   // object word, least rows, least columns
#define E_FR_POPUP_PLACE       0xB52261   // object word

namespace frs {

// Installs an error function of the embedded run time while it lives
// (when `install` is set and the run time is loaded), and puts the one
// before back at its end.
class ErrorFunctionScope {
public:
    ErrorFunctionScope(ZR_ERROR_FUNCTION function, bool install);
    ~ErrorFunctionScope();
    ErrorFunctionScope(const ErrorFunctionScope &) = delete;
    ErrorFunctionScope &operator=(const ErrorFunctionScope &) = delete;

private:
    ZR_ERROR_FUNCTION saved_ = nullptr;
    bool installed_ = false;
};

// The host-value record of a call's arguments; false for a length that
// the record cannot hold.
bool host_value(short *indicator, int32_t type, int32_t length, void *address, ZR_HOST_VALUE &host);

// A value (trailing blanks of a string trimmed) into a program variable,
// and a program value into a form's value; false when the conversion
// fails (or the run time is not loaded), the target left as it was.
bool value_into_host(const DB_DATA_VALUE &source, ZR_HOST_VALUE &host);
bool host_into_value(const ZR_HOST_VALUE &host, DB_DATA_VALUE &target);

// Whether the last failed conversion was of a null into a variable
// without an indicator or a value that cannot be null.
bool null_refused();

// Whether the program turned the messages of field input off.
bool messages_off();

// The one forms error number (low 16 bits) ZRFRceCatchError keeps quiet.
void set_catch_word(int32_t number);

}  // namespace frs

#endif
