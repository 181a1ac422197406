// Fields and table-field cells read and put as text for the front-end
// tools. A C string read takes `most` characters into most + 1 bytes: the
// forms statements count a C string's length without its terminator.
#include "tools/field_text.h"

#include <utility>

#include <portlayer/cm.h>

#include "embed_host_values.h"
#include "eqdefc.h"

namespace tools {

namespace {

constexpr int kByAddress = 1;

const char *or_empty(const char *text) { return text != nullptr ? text : ""; }

bool is_white(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_SPACE) != 0; }

// A C string of `most` characters read by `read` (given the length and
// the buffer), trailing white space cut.
template <typename Read>
std::string read_text(std::size_t most, Read read)
{
    std::string text(most + 1, '\0');
    read(static_cast<int>(most), text.data());
    text.resize(text.find('\0'));
    return without_trailing_white(std::move(text));
}

}  // namespace

std::string without_trailing_white(std::string text)
{
    while (!text.empty() && is_white(text.back()))
        text.pop_back();
    return text;
}

std::string without_surrounding_white(std::string text)
{
    text = without_trailing_white(std::move(text));
    std::size_t start = 0;
    while (start < text.size() && is_white(text[start]))
        ++start;
    return text.substr(start);
}

std::string field_text(const char *form, const char *field, std::size_t most)
{
    return read_text(most, [&](int length, char *buffer) {
        if (ZRfsetio(form) != 0)
            ZRgetfldio(nullptr, kByAddress, ZR_HT_CSTRING, length, buffer, field);
    });
}

void put_field_text(const char *form, const char *field, const char *text)
{
    if (ZRfsetio(form) != 0)
        ZRputfldio(field, nullptr, kByAddress, ZR_HT_CSTRING, 0, or_empty(text));
}

std::string cell_text(const char *column, std::size_t most)
{
    return read_text(most, [&](int length, char *buffer) {
        ZRtcogetio(nullptr, kByAddress, ZR_HT_CSTRING, length, buffer, column);
    });
}

int32_t cell_number(const char *column)
{
    int32_t value = 0;
    short indicator = 0;
    ZRtcogetio(&indicator, kByAddress, ZR_HT_INTEGER, sizeof value, &value, column);
    return indicator == -1 ? 0 : value;
}

void put_cell_text(const char *column, const char *text)
{
    ZRtcoputio(column, nullptr, kByAddress, ZR_HT_CSTRING, 0, or_empty(text));
}

void put_cell_number(const char *column, int32_t value)
{
    ZRtcoputio(column, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value);
}

}  // namespace tools
