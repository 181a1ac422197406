// The two calls qlink offers its drivers: the records of a context by kind,
// and the recording of an error through the context's error hook.
#include <qlink/qlink.h>

extern "C" void *getContext(void *context, int32_t kind)
{
    const auto *records = static_cast<const QL_CONTEXT *>(context);
    if (records == nullptr)
        return nullptr;
    switch (kind) {
    case QL_KIND_ENVIRONMENT:
        return records->environment;
    case QL_KIND_CONNECTION:
        return records->connection;
    case QL_KIND_STATEMENT:
        return records->statement;
    case QL_KIND_ROW_BUFFER:
        return records->row_buffer;
    default:
        return nullptr;
    }
}

extern "C" int32_t setErrorInfo(void *context, int32_t, int32_t code, int32_t, const char *text)
{
    const auto *records = static_cast<const QL_CONTEXT *>(context);
    if (records != nullptr && records->error_hook != nullptr)
        records->error_hook(records->hook_argument, code, text != nullptr ? text : "");
    return code;
}
