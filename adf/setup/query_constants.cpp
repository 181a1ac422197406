// Query constants: a server function's value, computed once per query-
// constants block while its bit is held.
#include <cstring>

#include "services/dispatch.h"
#include "value_access.h"

namespace {

// Answers a query constant from a slot of the block at cb->adf_constants, or computes it through
// the pair's request and stores it there. adf_bit selects the slot and, in adk_held, tells whether
// it is filled. Integers are held widened to 4 bytes, so later calls may ask for another integer
// length.
constexpr int32_t kSlotBytes = 4;

// The slot of a constant's bit, or -1.
int slot_of(int32_t bit)
{
    // Only a single bit within range matches: 1 gives slot 0, while 0 or 3 gives -1, which the
    // caller turns into an internal error.
    for (int slot = 0; slot < ADF_NUM_QUERY_CONSTANTS; ++slot) {
        if (bit == 1 << slot)
            return slot;
    }
    return -1;
}

bool integer_result(const DB_DATA_VALUE &result) { return result.db_datatype == DB_INT_TYPE; }

}  // namespace

extern "C" DB_STATUS adu_dbconst(ADF_CB *cb, ADF_SERVER_FUNC *pair, DB_DATA_VALUE *result)
{
    const int slot = slot_of(pair->adf_bit);
    if (slot < 0)
        return adf::internal_error(cb);
    auto *block = static_cast<ADF_QUERY_CONSTANTS *>(cb->adf_constants);
    const bool integer = integer_result(*result);
    // Checked first because the switch below treats any length other than 1 or 2 as 4.
    if (integer && result->db_length != 1 && result->db_length != 2 && result->db_length != 4)
        return adf::internal_error(cb);
    // A value longer than a slot is computed each time and never held.
    const bool cacheable = block != nullptr && result->db_length <= kSlotBytes;
    if (cacheable && (block->adk_held & pair->adf_bit)) {
        unsigned char *slot_bytes = block->adk_slot[slot];
        if (integer) {
            int32_t value = 0;
            std::memcpy(&value, slot_bytes, kSlotBytes);
            switch (result->db_length) {
            case 1: adf::store<int8_t>(result->db_data, static_cast<int8_t>(value)); break;
            case 2: adf::store<int16_t>(result->db_data, static_cast<int16_t>(value)); break;
            default: adf::store<int32_t>(result->db_data, value); break;
            }
        } else {
            std::memcpy(result->db_data, slot_bytes, static_cast<size_t>(result->db_length));
        }
        return E_DB_OK;
    }
    ADF_DBMSINFO *request = pair->adf_request;
    DB_STATUS status;
    // Without a function the constant is the type's empty value, held like a computed one.
    if (request == nullptr || request->dbi_func == nullptr) {
        status = adc_getempty(cb, result);
    } else {
        int32_t error = 0;
        status = request->dbi_func(request, nullptr, result, &error);
    }
    // A failed call leaves the bit clear, so the next call computes again.
    if (status != E_DB_OK || !cacheable)
        return status;
    unsigned char *slot_bytes = block->adk_slot[slot];
    if (integer) {
        int32_t value = 0;
        adf::read_int(result->db_data, result->db_length, &value);
        std::memcpy(slot_bytes, &value, kSlotBytes);
    } else {
        std::memcpy(slot_bytes, result->db_data, static_cast<size_t>(result->db_length));
    }
    // Set only after the slot is filled, because a set bit makes later calls read it.
    block->adk_held |= pair->adf_bit;
    return E_DB_OK;
}
