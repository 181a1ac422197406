// Addresses of partners and listeners: the direct forms (an IPv4 or IPv6
// loopback address with a port, or a Unix-socket path) and the node file
// under the installation root that maps node names to them. Anything off the
// loopback is refused before a socket is made.
#include "addresses.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <portlayer/lo.h>

namespace commsvc {

namespace {

constexpr std::string_view blanks = " \t\r";

// Whether a port may be 0, which only a listener takes (a free port).
enum class Port { given, or_free };

// A port of 1 to 65535 in decimal digits, or 0 too for Port::or_free.
bool parse_port(std::string_view text, Port rule, uint16_t &port)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        (value == 0 && rule == Port::given) || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

Fault parse_unix(std::string_view path, Endpoint &endpoint)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path || path.find('\0') != std::string_view::npos)
        return {GC_BAD_ADDRESS, 0};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    std::memcpy(&endpoint.address, &address, sizeof address);
    endpoint.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return {};
}

Fault parse_ipv6(std::string_view text, Port rule, Endpoint &endpoint)
{
    const size_t close = text.find("]:");
    uint16_t port = 0;
    if (close == std::string_view::npos || close > INET6_ADDRSTRLEN ||
        !parse_port(text.substr(close + 2), rule, port))
        return {GC_BAD_ADDRESS, 0};
    const std::string host(text.substr(1, close - 1));
    sockaddr_in6 address{};
    if (::inet_pton(AF_INET6, host.c_str(), &address.sin6_addr) != 1)
        return {GC_BAD_ADDRESS, 0};
    if (!IN6_IS_ADDR_LOOPBACK(&address.sin6_addr))
        return {GC_NOT_LOOPBACK, 0};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    std::memcpy(&endpoint.address, &address, sizeof address);
    endpoint.length = sizeof address;
    return {};
}

Fault parse_ipv4(std::string_view text, Port rule, Endpoint &endpoint)
{
    const size_t colon = text.rfind(':');
    uint16_t port = 0;
    if (colon == std::string_view::npos || colon > INET_ADDRSTRLEN ||
        !parse_port(text.substr(colon + 1), rule, port))
        return {GC_BAD_ADDRESS, 0};
    const std::string host(text.substr(0, colon));
    sockaddr_in address{};
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        return {GC_BAD_ADDRESS, 0};
    if ((ntohl(address.sin_addr.s_addr) >> 24) != 127)
        return {GC_NOT_LOOPBACK, 0};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    std::memcpy(&endpoint.address, &address, sizeof address);
    endpoint.length = sizeof address;
    return {};
}

bool same_node(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The next blank-separated word of `line`, removed from it.
std::string_view take_word(std::string_view &line)
{
    const size_t start = std::min(line.find_first_not_of(blanks), line.size());
    line.remove_prefix(start);
    const size_t end = std::min(line.find_first_of(blanks), line.size());
    std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

Fault parse_address(std::string_view text, Port rule, Endpoint &endpoint)
{
    endpoint = Endpoint{};
    if (text.starts_with('/'))
        return parse_unix(text, endpoint);
    if (text.starts_with('['))
        return parse_ipv6(text, rule, endpoint);
    return parse_ipv4(text, rule, endpoint);
}

// The node file of the installation, which lies in its files directory:
// the installation comes from the portability layer, as every file of it.
std::string node_file_path()
{
    constexpr std::string_view files = "files/";
    static_assert(std::string_view(GCA_NODE_FILE).starts_with(files));
    LOCATION location{};
    NMloc(LO_FILES, LO_PATH_FILE, GCA_NODE_FILE + files.size(), &location);
    return LOtos(&location);
}

}  // namespace

Fault parse_direct(std::string_view text, Endpoint &endpoint)
{
    return parse_address(text, Port::given, endpoint);
}

Fault parse_listen(std::string_view text, Endpoint &endpoint)
{
    return parse_address(text, Port::or_free, endpoint);
}

Fault resolve_partner(std::string_view partner, bool direct, Endpoint &endpoint,
                      std::string &detail)
{
    detail = partner;
    if (direct)
        return parse_direct(partner, endpoint);

    const size_t separator = partner.find("::");
    std::string_view node = separator == std::string_view::npos ? std::string_view()
                                                                : partner.substr(0, separator);
    if (node.empty())
        node = GCA_LOCAL_NODE;

    const std::string path = node_file_path();
    std::ifstream file(path);
    if (!file) {
        detail = path;
        return {GC_UNKNOWN_NODE, errno};
    }
    for (std::string line; std::getline(file, line);) {
        std::string_view rest = line;
        const std::string_view name = take_word(rest);
        if (name.empty() || name.starts_with('#') || !same_node(name, node))
            continue;
        const std::string_view address = take_word(rest);
        if (address.empty() || !take_word(rest).empty())
            continue;   // not a "node address" line
        detail = address;
        return parse_direct(address, endpoint);
    }
    detail = node;
    return {GC_UNKNOWN_NODE, 0};
}

}  // namespace commsvc
