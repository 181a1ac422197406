// The front end's message and error hooks: null until the forms system
// installs its message line and error box through zrugfrs_setting, read by
// every report of libformsrt.
#include "fe_errors.h"

extern "C" {

UG_MSG_FUNCTION ZRugmfa_msg_function = nullptr;
UG_ERR_FUNCTION ZRugefa_err_function = nullptr;

}
