// Security-object requests: the questions about short security labels that
// only the server can answer, asked of the security-object service in
// server-callback slot 5. Each request builds a "#SOP" block and one or two
// security objects on its own stack, calls the service once and reads the
// answer back; nothing outlives the call. Without a service (the client's
// case) every request fails with 0x21066 before it looks at its arguments.
#include <cstdint>
#include <cstring>

#include "adf_errors.h"
#include "adf_security.h"
#include "services/dispatch.h"
#include <portlayer/compat.h>
#include <portlayer/sl.h>

namespace {

// The installed service, or null.
ADF_SOP_SERVICE service()
{
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_fexi == nullptr)
        return nullptr;
    // The slot holds the service under the callbacks' generic type.
    return reinterpret_cast<ADF_SOP_SERVICE>(
        reinterpret_cast<void (*)()>(globs->adf_fexi->adf_fexi[ADF_SOP_SLOT].adf_func));
}

DB_STATUS no_service(ADF_CB *cb)
{
    adu_error(cb, E_AD1066_NO_SOP_SERVICE, 0);
    return E_DB_ERROR;
}

DB_STATUS bad_argument(ADF_CB *cb) { return adu_error(cb, E_AD9004_SECLABEL_INTERNAL, 0); }

// The bytes a value of its type carries into or out of an object.
int32_t object_length(const DB_DATA_VALUE &dv)
{
    return dv.db_datatype == DB_SEC_TYPE ? ADF_SECLABEL_LENGTH : ADF_SECID_LENGTH;
}

// A descriptor a request may read or write: present, with data, and with
// its type's length.
bool usable(const DB_DATA_VALUE *dv)
{
    return dv != nullptr && dv->db_data != nullptr && dv->db_length == object_length(*dv);
}

// An object from a value: a label by its label, anything else by its id. A
// find while labels are not in force sends the id as zeros.
ADF_SEC_OBJECT object_of(const DB_DATA_VALUE &dv, bool find)
{
    ADF_SEC_OBJECT object{};
    if (dv.db_datatype == DB_SEC_TYPE) {
        object.so_kind = ADF_SOP_BY_LABEL;
        std::memcpy(object.so_label, dv.db_data, ADF_SECLABEL_LENGTH);
    } else {
        object.so_kind = ADF_SOP_BY_ID;
        if (!(find && SLhaslabels() != 0))
            std::memcpy(object.so_id, dv.db_data, ADF_SECID_LENGTH);
    }
    return object;
}

// Calls the service with a block pointing at the objects.
DB_STATUS ask(ADF_SOP_SERVICE routine, int32_t request, ADF_SEC_OBJECT *first,
              ADF_SEC_OBJECT *second, int32_t *outcome)
{
    ADF_SOP_REQUEST block{};
    block.sop_length = static_cast<int32_t>(sizeof block);
    block.sop_type = ADF_SOP_BLOCK_TYPE;
    std::memcpy(block.sop_tag, "#SOP", sizeof block.sop_tag);
    block.sop_first = first;
    block.sop_second = second;
    block.sop_find = request == ADF_SOP_FIND ? 1 : 0;
    const DB_STATUS status = routine(request, &block);
    if (outcome != nullptr)
        *outcome = block.sop_outcome;
    return status;
}

// A failed request names the product in its one parameter.
DB_STATUS service_failed(ADF_CB *cb, int32_t code)
{
    return adu_error(cb, code, 2, 4, const_cast<char *>(SystemProductName));
}

// The raw compare and collate requests: two objects, an outcome in 1..last
// mapped through `results` (indexed by outcome - 1).
DB_STATUS compare_request(ADF_CB *cb, int32_t request, int32_t failure, const int32_t *results,
                          int32_t last, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          int32_t *result)
{
    const ADF_SOP_SERVICE routine = service();
    if (routine == nullptr)
        return no_service(cb);
    if (!usable(first) || !usable(second) || result == nullptr)
        return bad_argument(cb);
    ADF_SEC_OBJECT a = object_of(*first, false);
    ADF_SEC_OBJECT b = object_of(*second, false);
    int32_t outcome = 0;
    if (ask(routine, request, &a, &b, &outcome) != 0)
        return service_failed(cb, failure);
    if (outcome < 1 || outcome > last)
        return adu_error(cb, failure, 0);
    *result = results[outcome - 1];
    return E_DB_OK;
}

}  // namespace

extern "C" {

int32_t adu_sop_present(ADF_CB * /*cb*/) { return service() != nullptr ? 1 : 0; }

DB_STATUS adu_1sop_find(ADF_CB *cb, DB_DATA_VALUE *input, DB_DATA_VALUE *output)
{
    const ADF_SOP_SERVICE routine = service();
    if (routine == nullptr)
        return no_service(cb);
    if (!usable(input) || !usable(output))
        return bad_argument(cb);
    ADF_SEC_OBJECT object = object_of(*input, true);
    if (ask(routine, ADF_SOP_FIND, &object, nullptr, nullptr) != 0)
        return service_failed(cb, E_AD1067_SOP_FIND);
    if (output->db_datatype == DB_SEC_TYPE)
        std::memcpy(output->db_data, object.so_label, ADF_SECLABEL_LENGTH);
    else
        std::memcpy(output->db_data, object.so_id, ADF_SECID_LENGTH);
    return E_DB_OK;
}

DB_STATUS adu_3sop_rawcmp(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          int32_t *result)
{
    static constexpr int32_t kResults[] = {1, 0, -1, -2};
    return compare_request(cb, ADF_SOP_RAWCMP, E_AD1068_SOP_RAWCMP, kResults, ADF_SOP_INCOMPARABLE,
                           first, second, result);
}

DB_STATUS adu_4sop_collate(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                           int32_t *result)
{
    static constexpr int32_t kResults[] = {1, 0, -1};
    return compare_request(cb, ADF_SOP_COLLATE, E_AD1069_SOP_COLLATE, kResults, ADF_SOP_BEFORE,
                           first, second, result);
}

DB_STATUS adu_5sop_mac_read(ADF_CB *cb, DB_DATA_VALUE *value)
{
    const ADF_SOP_SERVICE routine = service();
    if (routine == nullptr)
        return no_service(cb);
    if (!usable(value))
        return bad_argument(cb);
    ADF_SEC_OBJECT object = object_of(*value, false);
    const DB_STATUS status = ask(routine, ADF_SOP_MAC_READ, &object, nullptr, nullptr);
    if (status == ADF_SOP_REFUSED)
        return ADF_SOP_REFUSED;
    if (status != 0)
        return adu_error(cb, E_AD1073_SOP_MAC_READ, 0);
    return E_DB_OK;
}

}  // extern "C"
