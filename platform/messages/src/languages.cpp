/* The message languages: a fixed table of names and codes, and the two
 * lookups between them. A language is usable only when the installation has
 * its directory <root>/files/<name>. */
#include "message_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

struct Language {
    int32_t code;
    const char *name;
};

constexpr std::array<Language, 16> languages{{
    {1, "english"},   {2, "japanese"},   {3, "french"},   {4, "flemish"},
    {5, "german"},    {6, "italian"},    {7, "dutch"},    {8, "finnish"},
    {9, "danish"},    {10, "spanish"},   {11, "swedish"}, {12, "norwegian"},
    {13, "hebrew"},   {14, "korean"},    {15, "chinese"}, {16, "greek"},
}};

static_assert(std::all_of(languages.begin(), languages.end(), [](const Language &language) {
    return std::string_view(language.name).size() <= ER_MAX_LANGNAME;
}));

/* True when `path` names a directory. */
bool is_directory(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

namespace message_reader {

const char *language_name(int32_t code) {
    for (const Language &language : languages)
        if (language.code == code) return language.name;
    return nullptr;
}

}  // namespace message_reader

extern "C" int32_t ERlangcode(const char *language, int32_t *code) {
    return message_reader::without_exceptions([&]() -> int32_t {
        if (code == nullptr) return ER_BAD_PARAM;
        std::string_view name = "english";
        if (language != nullptr) {
            name = language;
        } else if (const char *value = std::getenv("ZR_LANGUAGE");
                   value != nullptr && *value != '\0') {
            name = value;
        }
        for (const Language &entry : languages) {
            if (name != entry.name) continue;
            if (!is_directory(portlayer::installation_root() + "/files/" + entry.name))
                return ER_BAD_LANGUAGE;
            *code = entry.code;
            return OK;
        }
        return ER_BAD_LANGUAGE;
    });
}

extern "C" int32_t ERlangstr(int32_t code, char *name) {
    if (name == nullptr) return ER_BAD_PARAM;
    const char *found = message_reader::language_name(code);
    if (found == nullptr) return ER_BAD_LANGUAGE;
    std::strcpy(name, found);   // every table name fits ER_MAX_LANGNAME (checked above)
    return OK;
}
