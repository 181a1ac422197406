// Object ids: temporary ids count down from -49 in the process; permanent
// ids are handed out from a block reserved in the one-row table zr_id,
// which is moved on by the block size and read back in one short
// transaction (unless the caller has one open). A reservation that fails
// is tried again, at most five times in a row; then, as when zr_id does
// not give one row or its ids reach the temporary range, the process ends.
#include <cstdint>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "fe_catalog.h"
#include "fe_errors.h"

namespace {

using namespace fe::objects;

constexpr int kMostFailures = 5;
constexpr const char *kIdTable = "zr_id";

// The block of permanent ids: the next to hand out, the last one, and the
// size of the next reservation.
struct IdBlock {
    int32_t next = 0;
    int32_t last = -1;
    int32_t delta = 1;
};

IdBlock block;

// Ends the process (the exit handlers run first).
void fatal(int32_t message, const void *a1 = nullptr, const void *a2 = nullptr)
{
    const int32_t count = a1 == nullptr ? 0 : a2 == nullptr ? 1 : 2;
    ZRUGerr(message, UG_ERR_FATAL, count, a1, a2);
}

// One reservation of `delta` ids: zr_id moved on and read back. The error
// number (0: `value` holds the highest id reserved, `rows` the rows read).
int32_t reserve(int32_t delta, int32_t &value, int32_t &rows)
{
    const fe::catalog::CatalogWriteScope writing;
    run_sql({{"update zr_id set object_id=object_id +", integer_value(delta)}}, Ending::no_rows);
    if (const int32_t error = zrooInqResult("REPLACE", kIdTable); error != 0)
        return error;
    run_sql({{"select object_id from zr_id"}}, Ending::singleton);
    if (ZRnextget() != 0)
        get_integer(value);
    ZRsqFlush(nullptr, 0);
    if (const int32_t error = zrooInqResult("FETCH", kIdTable); error != 0)
        return error;
    rows = FEinqrows();
    return 0;
}

}  // namespace

void fe::objects::discard_id_block()
{
    block.next = 0;
    block.last = -1;
}

extern "C" {

int32_t ZROOtmpId(void) { return TempId--; }

int32_t OOisTempId(int32_t id) { return static_cast<uint32_t>(id) > static_cast<uint32_t>(TempId) ? 1 : 0; }

int32_t ZROOsetidDelta(int32_t size)
{
    const int32_t before = block.delta;
    block.delta = size;
    return before;
}

int32_t ZROOnewId(void)
{
    const bool in_transaction = ZRUIinXaction() != 0;
    for (int failures = 0; block.next > block.last;) {
        // A block holds at least one id.
        const int32_t delta = block.delta > 0 ? block.delta : 1;
        int32_t error = E_UI0043_NO_RUN_TIME;
        int32_t value = 0;
        int32_t rows = 0;
        if (fe::run_time_loaded()) {
            if (!in_transaction)
                ZRUIbeginXaction();
            error = reserve(delta, value, rows);
        }
        if (error == 0) {
            if (!in_transaction)
                ZRUIendXaction();
            if (rows != 1) {
                fatal(E_OO003E_ID_ROWS);
                return 0;
            }
            if (static_cast<uint32_t>(TempId) <= static_cast<uint32_t>(value)) {
                fatal(E_OO000F_IDS_EXHAUSTED, &value);
                return 0;
            }
            block.next = value - delta + 1;
            block.last = value;
            break;
        }
        if (!in_transaction && fe::run_time_loaded() && ZRUIdeadlock(error) == 0)
            ZRUIabortXaction();
        if (++failures == kMostFailures) {
            fatal(E_OO0055_NO_IDS, kIdTable, &error);
            return 0;
        }
    }
    return block.next++;
}

}  // extern "C"
