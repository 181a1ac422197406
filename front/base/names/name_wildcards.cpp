// Wildcards of name patterns: the user's '*' and '?' made into SQL's '%' and
// '_', the test whether a pattern holds one, and escaping them so that a
// name is matched as it stands.
#include "fe_names.h"

extern "C" void ZRUGwildcard(char *text, int32_t *changed)
{
    int32_t replaced = 0;
    for (; text != nullptr && *text != '\0'; ++text) {
        if (*text == '*' || *text == '?') {
            *text = *text == '*' ? '%' : '_';
            replaced = 1;
        }
    }
    if (changed != nullptr)
        *changed = replaced;
}

extern "C" int32_t ZRUGscanwildcard(const char *text, char escape)
{
    for (; text != nullptr && *text != '\0'; ++text) {
        if (escape != '\0' && *text == escape) {
            if (text[1] == '\0')
                return 0;
            if (text[1] == '[')
                return 1;
            ++text;
        } else if (*text == '%' || *text == '_') {
            return 1;
        }
    }
    return 0;
}

extern "C" void ZRUGewc_EscapeWildcard(const char *text, char *out, char escape)
{
    if (out == nullptr)
        return;
    for (; text != nullptr && *text != '\0'; ++text) {
        if (escape != '\0' && (*text == '%' || *text == '_' || *text == escape))
            *out++ = escape;
        *out++ = *text;
    }
    *out = '\0';
}
