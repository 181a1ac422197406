// The host name from the system (gethostname), for the client
// identification that the embedded run time sends with a connect and for
// the object database's login check.
#include <array>
#include <climits>
#include <cstring>

#include <unistd.h>

#include <portlayer/gc.h>
#include <portlayer/st.h>

extern "C" void GChostname(char *name, int32_t size)
{
    if (name == nullptr || size < 1)
        return;
    // HOST_NAME_MAX leaves out the NUL; a name that fills the buffer may
    // come back unterminated.
    std::array<char, HOST_NAME_MAX + 2> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0)
        host[0] = '\0';
    host.back() = '\0';
    STlcopy(host.data(), name, static_cast<size_t>(size) - 1);
}
