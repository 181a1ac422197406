// The utility-definition file: one file in the installation's files
// directory holds the argument definitions of every utility.
#include <portlayer/ut.h>

extern "C" int32_t UTdeffile(const char *, char *buffer, LOCATION *loc, CL_ERR_DESC *error)
{
    const int32_t status = NMloc(LO_FILES, LO_PATH_FILE, UT_DEFINITION_FILE, loc);
    if (error != nullptr)
        *error = CL_ERR_DESC{status, 0, {}};
    if (status == OK)
        LOcopy(loc, buffer, loc);
    return status;
}
