// Files the front-end tools share: the path of a help file, the files
// location of the session language, appending one file to another, long
// copies and the decimal conversions of 32-bit integers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cv.h>
#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_start.h"

namespace {

constexpr int32_t kCopyPiece = 65535;   // bytes of one piece of a long copy

// The value of an environment variable, or an empty text when it is unset.
std::string_view setting(const char *variable)
{
    char *value = nullptr;
    NMgtAt(variable, &value);
    return value != nullptr ? value : "";
}

// <root>/files/<session language>.
int32_t language_files(LOCATION &location)
{
    int32_t code = 0;
    int32_t status = ERlangcode(nullptr, &code);
    char language[ER_MAX_LANGNAME + 1] = "";
    if (status == OK)
        status = ERlangstr(code, language);
    if (status == OK)
        status = NMloc(LO_FILES, LO_PATH, language, &location);
    return status;
}

// A help name must name a file in the help directory itself.
bool is_plain_file_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

int32_t report(int32_t status)
{
    ZRUGerr(status, UG_ERR_ERROR, 0);
    return status;
}

}  // namespace

extern "C" int32_t ZRUGhlpname(const char *name, char *path)
{
    path[0] = '\0';
    const std::string_view file = name != nullptr ? name : "";
    if (!is_plain_file_name(file))
        return report(LO_BAD_TEXT);
    std::string directory(setting("ZR_HELPDIR"));
    if (directory.empty()) {
        LOCATION location;
        if (const int32_t status = language_files(location); status != OK)
            return report(status);
        directory = LOtos(&location);
    }
    if (directory.back() != '/')
        directory += '/';
    const std::string full = directory + std::string(file);
    if (full.size() >= UG_HELP_PATH_SIZE)
        return report(LO_TOO_LONG);
    std::memcpy(path, full.c_str(), full.size() + 1);
    return OK;
}

extern "C" int32_t ZRUGbfl_buildFilesLoc(const char *variable, LOCATION *location, char *buffer)
{
    const std::string value(setting(variable));
    const int32_t status =
        value.empty() ? language_files(*location) : LOfroms(LO_PATH, value.c_str(), location);
    if (status == OK)
        LOcopy(location, buffer, location);
    return status;
}

extern "C" int32_t ZRUGafAppendFile(const LOCATION *target, const LOCATION *source,
                                    const char *heading)
{
    int32_t flags = LO_I_TYPE;
    LOINFORMATION facts{};
    if (LOinfo(source, &flags, &facts) != OK)
        return OK;
    FILE *stream = nullptr;
    int32_t status = SIfopen(target, "a", 0, 0, &stream);
    if (status != OK)
        return status;
    if (heading != nullptr && *heading != '\0' && std::fputs(heading, stream) == EOF)
        status = SI_CANT_WRITE;
    if (status == OK)
        status = SIcat(source, stream);
    const int32_t closed = SIclose(stream);
    return status != OK ? status : closed;
}

extern "C" void ZRUGclCopyLong(const void *source, int32_t length, void *destination)
{
    const auto *from = static_cast<const unsigned char *>(source);
    auto *to = static_cast<unsigned char *>(destination);
    while (length > 0) {
        const int32_t piece = std::min(length, kCopyPiece);
        std::memmove(to, from, static_cast<std::size_t>(piece));
        from += piece;
        to += piece;
        length -= piece;
    }
}

extern "C" int32_t ZRUGatoi(const char *text, int32_t *value) { return CVal(text, value); }

extern "C" void ZRUGitoa(int32_t value, char *buffer) { CVla(value, buffer); }
