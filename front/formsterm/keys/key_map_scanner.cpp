// The line scanners of the key-map reader: a line is read in records of
// at most FK_LINE_SIZE bytes, and its tokens are taken from a cursor into
// it. Blanks and comments in C's brackets may stand between tokens;
// a number follows its word directly. Classes of characters come from the
// portability layer's table, so a loaded character set counts.
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/si.h>

#include "formsterm/keys/key_map.h"

namespace {

bool has(char c, uint16_t attribute) { return (CM_AttrTab[static_cast<unsigned char>(c)] & attribute) != 0; }

}  // namespace

char *FKgetline(char *buffer, int32_t size, FILE *file)
{
    if (buffer == nullptr || size < 2 || SIgetrec(buffer, size, file) != 0)
        return nullptr;
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return buffer;
}

int32_t FKfindbeg(const char **cursor)
{
    const char *at = *cursor;
    for (;;) {
        while (*at != '\0' && has(*at, CM_A_SPACE))
            ++at;
        if (at[0] != '/' || at[1] != '*')
            break;
        const char *end = std::strstr(at + 2, "*/");
        at = end != nullptr ? end + 2 : at + std::strlen(at);
    }
    *cursor = at;
    return *at == '\0' ? 2 : 0;
}

int32_t FKgetword(const char **cursor, std::string &word)
{
    word.clear();
    FKfindbeg(cursor);
    const char *at = *cursor;
    while (*at != '\0' && has(*at, CM_A_NMSTART))
        word += *at++;
    *cursor = at;
    return word.empty() ? 1 : 0;
}

int32_t FKgetnum(const char **cursor, int32_t *number)
{
    const char *at = *cursor;
    std::string digits;
    while (*at != '\0' && has(*at, CM_A_DIGIT))
        digits += *at++;
    if (digits.empty())
        return 1;
    *cursor = at;
    if (CVan(digits.c_str(), number) != 0) {
        ft::report_on_line(ft::message_text(E_FT0020_BAD_NUMBER, digits));
        return 1;
    }
    return 0;
}

int32_t FKgetequal(const char **cursor)
{
    FKfindbeg(cursor);
    if (**cursor != '=')
        return 1;
    ++*cursor;
    return 0;
}

int32_t FKgetlabel(const char **cursor, std::string &label)
{
    label.clear();
    if (FKfindbeg(cursor) == 2)
        return 8;
    const char *at = *cursor;
    if (*at != '(')
        return 9;
    const char *end = std::strchr(at + 1, ')');
    if (end == nullptr)
        return 9;
    label.assign(at + 1, end);
    *cursor = end + 1;
    return 7;
}

int32_t FKgetany(const char **cursor)
{
    const char *at = *cursor;
    return FKfindbeg(&at) == 2 ? 0 : 1;
}
