// Character sets loaded from the installation's description files over the
// character tables. A description is parsed whole into copies of the tables
// and copied in only when every line is sound, so a faulty file changes
// nothing. The front end's start-up is the caller.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include <portlayer/charset.h>
#include <portlayer/cm.h>

#include "installation.h"

namespace {

// Fills `error` (when not null) with the status, errno and detail.
int32_t fail(CL_ERR_DESC *error, int32_t status, int errnum, const std::string &detail)
{
    if (error != nullptr) {
        error->intern = status;
        error->errnum = errnum;
        std::snprintf(error->moreinfo, sizeof error->moreinfo, "%s", detail.c_str());
    }
    return status;
}

// A whole token as a number in C syntax within 0..limit, or nothing.
std::optional<unsigned long> number(const std::string &token, unsigned long limit)
{
    if (token.empty() || token[0] == '-' || token[0] == '+')
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const unsigned long value = std::strtoul(token.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0' || value > limit)
        return std::nullopt;
    return value;
}

struct Tables {
    std::array<uint16_t, 256> attributes;
    std::array<unsigned char, 256> other_case;
    std::array<bool, 256> listed{};
};

// Applies one description line to `tables`; the fault when it is not sound.
std::optional<std::string> apply_line(const std::string &line, Tables &tables)
{
    std::istringstream words(line);
    std::string byte_word, attribute_word, case_word, extra;
    words >> byte_word >> attribute_word >> case_word;
    if (case_word.empty())
        return "three numbers expected";
    if (words >> extra)
        return "more than three numbers";
    const auto byte = number(byte_word, 0xFF);
    const auto attributes = number(attribute_word, 0xFFFF);
    const auto other = number(case_word, 0xFF);
    if (!byte || !attributes || !other)
        return "a number is malformed or out of range";
    if (tables.listed[*byte])
        return "the byte is listed twice";
    tables.listed[*byte] = true;
    tables.attributes[*byte] = static_cast<uint16_t>(*attributes);
    tables.other_case[*byte] = static_cast<unsigned char>(*other);
    return std::nullopt;
}

int32_t load(const char *name, CL_ERR_DESC *error)
{
    if (error != nullptr)
        *error = CL_ERR_DESC{};
    const std::string_view given = name != nullptr ? name : "";
    if (!portlayer::plain_name(given, CM_MAX_CHARSET_NAME))
        return fail(error, CM_BAD_NAME, 0, std::string(given.substr(0, 100)));

    const std::string path = portlayer::installation_root() + "/" + CM_CHARSET_DIRECTORY + "/" +
                             std::string(given) + CM_CHARSET_SUFFIX;
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0)
        return fail(error, CM_NO_CHARSET, errno, path);
    if (!S_ISREG(facts.st_mode))
        return fail(error, CM_NO_CHARSET, EINVAL, path);
    if (facts.st_size > CM_MAX_CHARSET_FILE)
        return fail(error, CM_BAD_FILE, EFBIG, path);
    std::ifstream file(path);
    if (!file)
        return fail(error, CM_NO_CHARSET, errno != 0 ? errno : EACCES, path);

    Tables tables;
    std::copy(std::begin(CM_AttrTab), std::end(CM_AttrTab), tables.attributes.begin());
    std::copy(std::begin(CM_CaseTab), std::end(CM_CaseTab), tables.other_case.begin());
    std::string line;
    for (int line_number = 1; std::getline(file, line); ++line_number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (const auto fault = apply_line(line, tables))
            return fail(error, CM_BAD_FILE, 0,
                        *fault + " at line " + std::to_string(line_number) + " of " + path);
    }
    if (file.bad())
        return fail(error, CM_NO_CHARSET, EIO, path);

    std::copy(tables.attributes.begin(), tables.attributes.end(), CM_AttrTab);
    std::copy(tables.other_case.begin(), tables.other_case.end(), CM_CaseTab);
    return OK;
}

}  // namespace

extern "C" int32_t CMset_attr(const char *name, CL_ERR_DESC *error)
{
    try {
        return load(name, error);
    } catch (...) {
        return fail(error, CM_NO_CHARSET, ENOMEM, name != nullptr ? name : "");
    }
}
