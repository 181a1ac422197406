// The tools' routines on the rows of a table field: the text of a cell cut
// for display.
#include <algorithm>
#include <cstring>

#include "fe_tools.h"

extern "C" char *FEtrunc(const char *text, int32_t length)
{
    static char cut[FE_TRUNC_MAX + 1];
    const size_t room = static_cast<size_t>(std::clamp<int32_t>(length, 1, FE_TRUNC_MAX));
    const size_t size = text != nullptr ? std::strlen(text) : 0;
    const size_t kept = std::min(size, room);
    if (kept > 0)
        std::memcpy(cut, text, kept);
    cut[kept] = '\0';
    if (size > room)
        cut[kept - 1] = '>';
    return cut;
}
