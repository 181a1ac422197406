// INQUIRE_FRS for the tools' routines: one selection and one attribute
// into a number or a text.
#include "tools/inquiry.h"

#include <array>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "tools/field_text.h"

namespace tools {

namespace {

constexpr int32_t kTextRoom = 2001;   // the longest text an attribute gives, and its NUL

bool selected(const Inquired &where)
{
    return ZRiqset(static_cast<int32_t>(where.object), where.row, where.form, where.table, nullptr) != 0;
}

}  // namespace

int32_t inquired_number(const Inquired &where, int32_t attribute)
{
    int32_t value = 0;
    if (selected(where))
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof value, &value, attribute, where.name, where.row);
    return value;
}

std::string inquired_text(const Inquired &where, int32_t attribute)
{
    // The length of a C string counts its characters, not its terminator.
    std::array<char, kTextRoom> text{};
    if (selected(where))
        ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, text.size() - 1, text.data(), attribute, where.name, where.row);
    return without_trailing_white(text.data());
}

}  // namespace tools
