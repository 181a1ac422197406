// Dynamic-library locations: a directory and a library name made into the
// path of the shared object.
#include <portlayer/dl.h>

#include <cstring>
#include <string>

extern "C" int32_t ZRDLconstructloc(const char *directory, const char *name, LOCATION *location)
{
    if (directory == nullptr || name == nullptr || location == nullptr || directory[0] == '\0' || name[0] == '\0')
        return LO_BAD_TEXT;
    std::string path(directory);
    if (path.back() != '/') path += '/';
    path += name;
    path += ".so";
    if (path.size() >= sizeof location->lo_string) return LO_TOO_LONG;
    std::memcpy(location->lo_string, path.c_str(), path.size() + 1);
    return 0;
}
