// Apostrophes in SQL string literals: the front end builds statements whose
// string constants hold user text, and doubles each apostrophe so that the
// text stays one literal, and undoes it.
#include "fe_names.h"

extern "C" char *ZRUIea_escapos(const char *text, char *out)
{
    if (out == nullptr)
        return nullptr;
    if (text != nullptr) {
        for (; *text != '\0'; ++text) {
            if (*text == '\'')
                *out++ = '\'';
            *out++ = *text;
        }
    }
    *out = '\0';
    return out;
}

extern "C" char *ZRUIuea_unescapos(const char *text, char *out)
{
    if (out == nullptr)
        return nullptr;
    for (; text != nullptr && *text != '\0'; ++text) {
        *out++ = *text;
        if (text[0] == '\'' && text[1] == '\'')
            ++text;
    }
    *out = '\0';
    return out;
}
