// Identity: the login name of the process's effective user from the
// password database (getpwuid_r), which, unlike the terminal's login
// record, is there for daemons and jobs without a terminal too. The
// protocol client sends it as the user of an association request.
#include <cerrno>
#include <cstdio>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <portlayer/id.h>
#include <portlayer/st.h>

extern "C" void IDname(char *name, size_t room)
{
    if (name == nullptr || room == 0)
        return;
    const uid_t uid = ::geteuid();
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    passwd entry{};
    passwd *found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < 65536)
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        STlcopy(found->pw_name, name, room - 1);
        return;
    }
    std::snprintf(name, room, "%lu", static_cast<unsigned long>(uid));
}
