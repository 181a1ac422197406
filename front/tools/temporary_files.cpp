// Temporary names and temporary binary files of the front-end tools. A name
// made by FEtempname is only a name; FEt_open_bin makes the file itself,
// new, private to the user and never through a link.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/lo.h>
#include <portlayer/pc.h>
#include <portlayer/sifile.h>

#include "fe_tools.h"

namespace {

// The open flags an fopen mode asks for, on a file that is created here;
// -1 for a mode fopen would refuse.
int access_of(const char *mode)
{
    if (mode == nullptr || mode[0] == '\0' || std::strchr("rwa", mode[0]) == nullptr)
        return -1;
    for (const char *c = mode + 1; *c != '\0'; ++c)
        if (*c != '+' && *c != 'b')
            return -1;
    if (std::strchr(mode, '+') != nullptr)
        return O_RDWR;
    return mode[0] == 'r' ? O_RDONLY : O_WRONLY;
}

int counter = 0;   // of FEtempname, modulo 1000

}  // namespace

extern "C" int32_t FEt_open_bin(const char *mode, const char *prefix, const char *suffix,
                                LOCATION *location, FILE **stream)
{
    *stream = nullptr;
    const int access = access_of(mode);
    if (access < 0)
        return SI_CANT_OPEN_FILE;
    LOCATION directory{};
    int32_t status = NMloc(LO_TEMP, LO_PATH, nullptr, &directory);
    if (status != OK)
        return status;
    // A name LOuniq found free may be taken before the file is made:
    // then another is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *location = directory;
        status = LOuniq(prefix, suffix, location);
        if (status != OK)
            return status;
        const int descriptor = ::open(location->lo_string,
                                      access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return SI_CANT_OPEN_FILE;
        }
        *stream = ::fdopen(descriptor, mode);
        if (*stream == nullptr) {
            ::close(descriptor);
            ::unlink(location->lo_string);
            return SI_CANT_OPEN_FILE;
        }
        return OK;
    }
    return SI_CANT_OPEN_FILE;
}

extern "C" char *FEtempname(char *buffer, const char *suffix)
{
    char unique[PC_UNIQUE_SIZE];
    PCunique(unique);
    const int number = counter;
    counter = (counter + 1) % 1000;
    std::snprintf(buffer, FE_TEMPNAME_SIZE, "zr%0*d%.*s%.*s", 3, number, 8, unique, 3,
                  suffix != nullptr ? suffix : "");
    return buffer;
}
