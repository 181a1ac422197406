// Words of the run time's items and statement arguments: without their
// trailing blanks and tabs, and compared without case. Private to
// libembedrt.
#ifndef EMBED_RUNTIME_ITEM_WORDS_H
#define EMBED_RUNTIME_ITEM_WORDS_H

#include <string_view>

#include <strings.h>

namespace embed {

inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

inline std::string_view trimmed(const char *text)
{
    return trimmed(text != nullptr ? std::string_view(text) : std::string_view());
}

inline bool same_blind(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace embed

#endif
