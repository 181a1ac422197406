// Partner addresses for REQUEST and REGISTER: the direct forms and the node
// file lookup, giving a socket address on the loopback or a Unix socket.
#ifndef COMMSVC_ADDRESSES_H
#define COMMSVC_ADDRESSES_H

#include "library.h"

#include <sys/socket.h>

namespace commsvc {

struct Endpoint {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family() const { return address.ss_family; }
};

// A direct address: "127.x.y.z:port", "[::1]:port" or an absolute Unix-socket
// path. GC_BAD_ADDRESS for other forms, GC_NOT_LOOPBACK off the loopback.
Fault parse_direct(std::string_view text, Endpoint &endpoint);

// An address for REGISTER to listen at: the direct forms, with port 0 taken
// too (a free port).
Fault parse_listen(std::string_view text, Endpoint &endpoint);

// The address of a REQUEST's partner: the partner itself when `direct`, else
// the node file's address for the partner's node (GC_UNKNOWN_NODE when the
// file or the node is missing). `detail` names what was looked at.
Fault resolve_partner(std::string_view partner, bool direct, Endpoint &endpoint,
                      std::string &detail);

}  // namespace commsvc

#endif
