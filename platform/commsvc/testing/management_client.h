// A small management client for tests: it opens a management association
// to a server's LISTEN (with a completion routine), sends one request frame
// and reads the answer, through the library's own services.
#ifndef COMMSVC_TESTING_MANAGEMENT_CLIENT_H
#define COMMSVC_TESTING_MANAGEMENT_CLIENT_H

#include <commsvc/gca.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace management_client {

struct Answer {
    int32_t transport = 0;   // 0, or the status of the service that failed (the client was dropped)
    int32_t status = 0;      // the answer's status
    std::string value;       // the value a get read
};

// The data of a request frame: operation, class id, instance, bytes.
std::string request_frame(uint32_t operation, std::string_view classid, std::string_view instance,
                          std::string_view value);

// Sends `frame` (nothing when absent: the client stalls) as one frame of
// `type` on a management association to `address`, then waits up to
// `timeout_ms` for the answer.
Answer send_request(const std::string &address, std::optional<std::string_view> frame,
                uint32_t type = GCA_MO_REQUEST_TYPE, int timeout_ms = 20000);

inline Answer get(const std::string &address, std::string_view classid,
                  std::string_view instance = "0")
{
    return send_request(address, request_frame(GCA_MO_GET, classid, instance, ""));
}

inline Answer set(const std::string &address, std::string_view classid, std::string_view value,
                  std::string_view instance = "0")
{
    return send_request(address, request_frame(GCA_MO_SET, classid, instance, value));
}

}  // namespace management_client

#endif
