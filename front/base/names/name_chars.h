/* Character classes of names, from the portability layer's attribute
 * table: what may start a name, continue it, stand inside a delimited
 * name, and what is white space. Private to libformsrt. */
#ifndef FRONT_BASE_NAME_CHARS_H
#define FRONT_BASE_NAME_CHARS_H

#include <portlayer/cm.h>

#include <string_view>

namespace names {

inline uint16_t attributes(char c) { return CM_AttrTab[static_cast<unsigned char>(c)]; }
inline bool is_name_start(char c) { return (attributes(c) & CM_A_NMSTART) != 0; }
inline bool is_name_char(char c) { return (attributes(c) & (CM_A_NMSTART | CM_A_NMCHAR)) != 0; }
inline bool is_white(char c) { return (attributes(c) & CM_A_SPACE) != 0; }
inline char lowered(char c)
{
    return (attributes(c) & CM_A_UPPER) != 0
               ? static_cast<char>(CM_CaseTab[static_cast<unsigned char>(c)])
               : c;
}

/* Storable characters but a few that SQL text cannot hold in a delimited
 * name. */
inline bool allowed_in_delimited(char c)
{
    constexpr std::string_view kRefused = "!$\\^`{}~\x7f";
    return (attributes(c) & CM_A_STORABLE) != 0 && kRefused.find(c) == std::string_view::npos;
}

}  // namespace names

#endif
