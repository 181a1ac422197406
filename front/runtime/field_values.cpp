// Host values of the field statements, the parameter lists and the
// prompts: the record of a call's arguments and the conversions between it
// and a form's values through the embedded run time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fe_names.h"
#include "fe_session.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

// The datatype facility's code of a null where none can go.
constexpr int32_t kNullRefused = 0x21012;

}  // namespace

namespace frs {

ErrorFunctionScope::ErrorFunctionScope(ZR_ERROR_FUNCTION function, bool install)
{
    if (install && fe::run_time_loaded()) {
        saved_ = ZRseterr(function);
        installed_ = true;
    }
}

ErrorFunctionScope::~ErrorFunctionScope()
{
    if (installed_)
        ZRseterr(saved_);
}

bool host_value(short *indicator, int32_t type, int32_t length, void *address, ZR_HOST_VALUE &host)
{
    if (length < INT16_MIN || length > INT16_MAX)
        return false;
    host.hv_type = static_cast<int16_t>(type);
    host.hv_length = static_cast<int16_t>(length);
    host.hv_data = address;
    host.hv_indicator = indicator;
    return true;
}

bool value_into_host(const DB_DATA_VALUE &source, ZR_HOST_VALUE &host)
{
    if (!fe::run_time_loaded())
        return false;
    DB_DATA_VALUE value = source;
    DB_DATA_VALUE trimmed = value;
    if (ZRftrim(&value, &trimmed) == 0)
        value = trimmed;
    return adh_dbcvtev(FEadfcb(), &value, &host) == E_DB_OK;
}

bool host_into_value(const ZR_HOST_VALUE &host, DB_DATA_VALUE &target)
{
    if (!fe::run_time_loaded() || target.db_length <= 0)
        return false;
    // Converted into a copy first, so that a failure leaves the target as
    // it was.
    std::vector<char> copy(static_cast<std::size_t>(target.db_length));
    std::memcpy(copy.data(), target.db_data, copy.size());
    DB_DATA_VALUE scratch = target;
    scratch.db_data = copy.data();
    if (adh_evcvtdb(FEadfcb(), &host, &scratch) != E_DB_OK)
        return false;
    std::memcpy(target.db_data, copy.data(), copy.size());
    return true;
}

bool null_refused() { return FEadfcb()->adf_errcb.ad_errcode == kNullRefused; }

bool messages_off()
{
    const FRS_GLCB *options = global_options();
    return options != nullptr && (options->options & FRS_GL_NO_MESSAGES) != 0;
}

}  // namespace frs
