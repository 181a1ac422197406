// The host-code hooks of C and C++: where a host statement ends on a line
// (the first ";", "{", ")" or ":" outside host strings and comments), the
// comment and string states that carry over from line to line, and the C
// label that may stand before EXEC. The scanner splits a line there only
// to find statements that follow host code, so its pieces always join up
// to the line as written.
#include <cstring>

#include "esq_state.h"
#include "scan/scan_parts.h"
#include "scan/scanner.h"

namespace {

bool in_comment = false;
bool in_string = false;

bool cplusplus() { return eq->lang == EQ_CPLUSPLUS; }

// A double quote that does not open a string: escaped, or the character
// constant '"'.
bool quote_in_character(const char *p)
{
    if (p == sc_linebuf)
        return false;
    return p[-1] == '\\' || (p[-1] == '\'' && p[1] == '\'');
}

// The first statement end from `p` on, outside strings and comments, or
// null at the end of the line; the states follow the text read. Runs of
// characters that change nothing are skipped a search at a time.
char *first_end(char *p)
{
    bool comment = in_comment;
    bool string = in_string;
    char *found = nullptr;
    while (p != nullptr && *p != '\0') {
        if (comment) {
            char *close = std::strstr(p, "*/");
            comment = close == nullptr;
            p = close != nullptr ? close + 2 : nullptr;
            continue;
        }
        if (string) {
            p = std::strpbrk(p, "\"\\");
            if (p == nullptr)
                break;
            if (p[0] == '"')
                string = false;
            p += p[0] == '\\' && p[1] != '\0' ? 2 : 1;
            continue;
        }
        p = std::strpbrk(p, ";{):\"/");
        if (p == nullptr)
            break;
        if (p[0] == '/') {
            if (p[1] == '*') {
                comment = true;
                p += 2;
            } else if (p[1] == '/' && cplusplus()) {
                break;
            } else {
                ++p;
            }
            continue;
        }
        if (p[0] == '"') {
            if (!quote_in_character(p))
                string = true;
            ++p;
            continue;
        }
        found = p;
        break;
    }
    in_comment = comment;
    in_string = string;
    return found;
}

}  // namespace

namespace scan {

void host_reset()
{
    in_comment = false;
    in_string = false;
}

bool host_open() { return in_comment || in_string; }

char *host_end(char *text)
{
    char *end = first_end(text);
    if (end == nullptr)
        return nullptr;
    char *next = end + 1;
    for (;;) {
        while (is_blank(*next))
            ++next;
        if (next[0] == '/' && next[1] == '*') {
            char *close = std::strstr(next + 2, "*/");
            if (close == nullptr) {
                in_comment = true;
                return nullptr;
            }
            next = close + 2;
            continue;
        }
        if (next[0] == '/' && next[1] == '/' && cplusplus())
            return nullptr;
        break;
    }
    if (*next == '\0' || (attributes(*next) & CM_A_SPACE) != 0)
        return nullptr;
    // The blanks before the rest go with it, so the pieces join up exactly.
    while (next > end + 1 && is_blank(next[-1]))
        --next;
    return next;
}

bool host_label(const char *text, std::string &label, const char *&after)
{
    const char *p = text;
    while (is_blank(*p))
        ++p;
    if (!is_name_start(*p))
        return false;
    const char *name = p;
    while (is_name_char(*p))
        ++p;
    const char *name_end = p;
    while (is_blank(*p))
        ++p;
    if (*p != ':')
        return false;
    label.assign(name, static_cast<std::size_t>(name_end - name));
    label += ':';
    after = p + 1;
    return true;
}

}  // namespace scan
