// Query mode: the operator flags that turn the next field get or put from
// the value to the query operator, and the statement that reads a field's
// operator into an integer variable.
#include <cstdint>

#include "fe_forms.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

// Set by ZRgetoper(1) and ZRputoper(1); each applies to one get or put.
int32_t get_operator = 0;
int32_t put_operator = 0;

int32_t exchange(int32_t &flag, int32_t set)
{
    if (set == 1) {
        flag = 1;
        return 0;
    }
    const int32_t was = flag;
    flag = 0;
    return was;
}

}  // namespace

extern "C" {

int ZRgetoper(int flag) { return exchange(get_operator, flag); }

int ZRputoper(int flag) { return exchange(put_operator, flag); }

int ZRgtqryio(short *indicator, int by_address, int, int length, void *address, const char *field)
{
    if (RTchkfrs(ZRfrmio) == 0 || by_address == 0)
        return 0;
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(field, name)) {
        frs::report(E_FR_BAD_FIELD_NAME, ZRfrmio->rf_name);
        return 0;
    }
    int32_t oper = 0;
    if (ZRfrmio->rf_mode == RT_MODE_QUERY && FDqryop(ZRfrmio->rf_frame, name, &oper) == 0)
        oper = 0;
    DB_DATA_VALUE value{&oper, sizeof oper, DB_INT_TYPE, 0};
    ZR_HOST_VALUE host{};
    if (!frs::host_value(indicator, ZR_HT_INTEGER, length, address, host) ||
        !frs::value_into_host(value, host)) {
        frs::report(E_FR_OPERATOR_TOO_BIG, ZRfrmio->rf_name, name);
        return 0;
    }
    return 1;
}

int ZRgetqry(int by_address, int host_type, int length, void *address, const char *field)
{
    return ZRgtqryio(nullptr, by_address, host_type, length, address, field);
}

}  // extern "C"
