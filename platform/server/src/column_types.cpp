// Declared column types: the text normalised (lower case, single blanks, no
// blanks at parentheses), then matched against the table of fixed types or
// of types with a length.
#include "column_types.h"

#include <dbserver/dbserver.h>

#include <array>
#include <cctype>
#include <charconv>

#include "codec.h"

namespace dbserver {

namespace {

struct FixedType {
    std::string_view name;
    int32_t datatype;
    int32_t length;
};

constexpr auto fixed_types = std::to_array<FixedType>({
    {"integer1", DT_INTEGER, 1},
    {"smallint", DT_INTEGER, 2},
    {"integer", DT_INTEGER, 4},
    {"float4", DT_FLOAT, 4},
    {"real", DT_FLOAT, 4},
    {"float", DT_FLOAT, 8},
});

struct SizedType {
    std::string_view name;
    int32_t datatype;
    int32_t count_size;   // the 2-byte count of the varying types
};

constexpr auto sized_types = std::to_array<SizedType>({
    {"char", DT_CHAR, 0},
    {"varchar", DT_VARCHAR, 2},
    {"byte", DT_BYTE, 0},
    {"byte varying", DT_VARBYTE, 2},
});

// Lower case, runs of blanks as one, none at either end or next to a
// parenthesis.
std::string normalised(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && c != '(' && c != ')' && out.back() != '(')
            out.push_back(' ');
        blank = false;
        out.push_back(static_cast<char>(std::tolower(byte)));
    }
    return out;
}

}  // namespace

int32_t ColumnType::capacity() const
{
    return datatype == DT_VARCHAR || datatype == DT_VARBYTE ? length - 2 : length;
}

int64_t ColumnType::lowest() const
{
    return -(int64_t{1} << (8 * length - 1));
}

int64_t ColumnType::highest() const
{
    return (int64_t{1} << (8 * length - 1)) - 1;
}

Declared read_declared_type(std::string_view declared, ColumnType &type)
{
    const std::string text = normalised(declared);
    if (text.empty())
        return Declared::none;
    for (const FixedType &fixed : fixed_types)
        if (text == fixed.name) {
            type = {fixed.datatype, fixed.length, text};
            return Declared::type;
        }
    const size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')')
        return Declared::unsupported;
    const std::string_view name = std::string_view(text).substr(0, open);
    const std::string_view digits = std::string_view(text).substr(open + 1, text.size() - open - 2);
    int32_t size = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (failure != std::errc() || end != digits.data() + digits.size() || size < 1 ||
        size > DBS_MAX_COLUMN_LENGTH)
        return Declared::unsupported;
    for (const SizedType &sized : sized_types)
        if (name == sized.name) {
            type = {sized.datatype, size + sized.count_size, text};
            return Declared::type;
        }
    return Declared::unsupported;
}

}  // namespace dbserver
