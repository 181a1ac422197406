// The records of a call's context, fetched from qlink before the call does
// anything else, so that a missing one answers its code without any call
// of the client library.
#include "bridge.h"

namespace sqlbridge {

int32_t fetch_records(void *context, std::initializer_list<int32_t> kinds, Records &records)
{
    if (!library_loaded())
        return library_missing(context);
    for (const int32_t kind : kinds) {
        void *record = getContext(context, kind);
        if (record == nullptr)
            return BRIDGE_NO_ENVIRONMENT + (kind - QL_KIND_ENVIRONMENT);
        switch (kind) {
        case QL_KIND_ENVIRONMENT:
            records.environment = record;
            break;
        case QL_KIND_CONNECTION:
            records.connection = static_cast<QL_CONNECTION *>(record);
            break;
        case QL_KIND_STATEMENT:
            records.statement = static_cast<QL_STATEMENT *>(record);
            break;
        default:
            records.row_buffer = static_cast<QL_ROW_BUFFER *>(record);
            break;
        }
    }
    return 0;
}

}  // namespace sqlbridge
