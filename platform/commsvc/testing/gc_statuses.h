// Every status the communication library gives, for the tests that check
// each has its text (the library's message file and the run time's status
// texts).
#ifndef COMMSVC_TESTING_GC_STATUSES_H
#define COMMSVC_TESTING_GC_STATUSES_H

#include <commsvc/gca.h>

#include <array>
#include <cstdint>

namespace commsvc_testing {

inline constexpr std::array<int32_t, 22> gc_statuses = {
    GC_ASSOC_FAIL,     GC_TIME_OUT,     GC_PURGED,        GC_BAD_SERVICE,
    GC_BAD_BLOCK,      GC_NOT_SYNC,     GC_NOT_INITIATED, GC_BAD_ASSOC,
    GC_BAD_ADDRESS,    GC_NOT_LOOPBACK, GC_UNKNOWN_NODE,  GC_CONNECT_FAIL,
    GC_REFUSED,        GC_PROTOCOL,     GC_BUFFER_TOO_SMALL, GC_LISTEN_FAIL,
    GC_NOT_REGISTERED, GC_SAVE_FAIL,    GC_RESTORE_FAIL,  GC_SOCKET_FAIL,
    GC_NO_MEMORY,      GC_INTERNAL,
};

}  // namespace commsvc_testing

#endif
