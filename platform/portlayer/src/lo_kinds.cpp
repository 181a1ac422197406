// What a location names: a full path, an existing directory. The
// translator's include search needs both to tell where a name leads.
#include <sys/stat.h>

#include <portlayer/lo.h>

extern "C" int32_t LOisfull(const LOCATION *loc)
{
    return loc != nullptr && loc->lo_string[0] == '/' ? 1 : 0;
}

extern "C" int32_t LOisdir(const LOCATION *loc)
{
    struct stat info;
    return loc != nullptr && stat(loc->lo_string, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}
