// Taking and giving back association slots and handshakes, under one lock.
#include "slots.h"

#include <dbserver/dbserver.h>

namespace dbserver {

bool Slots::take(std::string &why)
{
    std::lock_guard lock(mutex_);
    // The stop is looked at before the count, so a stopping server gives that reason even when
    // every slot is taken.
    if (stopping_) {
        why = "the server is stopping";
        return false;
    }
    if (taken_ >= DBS_MAX_ASSOCIATIONS) {
        why = "too many sessions: " + std::to_string(taken_) + " are open";
        return false;
    }
    ++taken_;
    return true;
}

// Owed once for each take() that returned true: the count drops unchecked, so an extra call would
// let one session too many in.
void Slots::give_back()
{
    std::lock_guard lock(mutex_);
    --taken_;
}

bool Slots::begin_handshake(std::string &why)
{
    std::lock_guard lock(mutex_);
    if (handshakes_ >= DBS_MAX_HANDSHAKES) {
        why = std::to_string(handshakes_) + " handshakes are in progress";
        return false;
    }
    ++handshakes_;
    return true;
}

void Slots::end_handshake()
{
    std::lock_guard lock(mutex_);
    --handshakes_;
}

}  // namespace dbserver
