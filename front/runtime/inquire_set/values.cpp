// The value conversions of the attribute calls: a program's value into an
// attribute's integer or text, and an inquired integer or text back into
// the program's variable, through the embedded run time's host values.
#include <cctype>
#include <cstring>
#include <vector>

#include "runtime/field_values.h"
#include "runtime/inquire_set/inquire_set.h"

namespace frs::inquire {

void put_text(void *value, const char *text)
{
    auto *out = static_cast<char *>(value);
    const std::size_t length = text != nullptr ? strnlen(text, FSI_INQ_TEXT) : 0;
    std::memcpy(out, text != nullptr ? text : "", length);
    out[length] = '\0';
}

void *value_address(int by_address, int host_type, const void *const &value)
{
    return by_address != 0 || host_type == ZR_HT_CSTRING ? const_cast<void *>(value)
                                                         : const_cast<void *>(static_cast<const void *>(&value));
}

bool host_into_text(const ZR_HOST_VALUE &host, int32_t limit, char *out)
{
    // Converted into room for the longest inquired text, so that a value
    // longer than the limit is seen rather than cut.
    std::vector<char> buffer(FSI_INQ_TEXT, ' ');
    DB_DATA_VALUE target{buffer.data(), FSI_INQ_TEXT, DB_CHR_TYPE, 0};
    if (!frs::host_into_value(host, target))
        return false;
    std::size_t length = buffer.size();
    while (length > 0 && buffer[length - 1] == ' ')
        --length;
    if (length > static_cast<std::size_t>(limit))
        return false;
    std::memcpy(out, buffer.data(), length);
    out[length] = '\0';
    return true;
}

bool integer_into_host(int32_t integer, ZR_HOST_VALUE &host)
{
    DB_DATA_VALUE source{&integer, sizeof integer, DB_INT_TYPE, 0};
    return frs::value_into_host(source, host);
}

bool text_into_host(const char *text, int32_t limit, ZR_HOST_VALUE &host)
{
    const auto count = static_cast<int16_t>(strnlen(text, static_cast<std::size_t>(limit)));
    // A varying value holds at least one character's room.
    std::vector<char> counted(sizeof count + static_cast<std::size_t>(count > 0 ? count : 1));
    std::memcpy(counted.data(), &count, sizeof count);
    std::memcpy(counted.data() + sizeof count, text, static_cast<std::size_t>(count));
    DB_DATA_VALUE source{counted.data(), static_cast<int32_t>(counted.size()), DB_VCH_TYPE, 0};
    return frs::value_into_host(source, host);
}

const char *table_mode_word(int32_t mode)
{
    switch (mode) {
    case TB_MODE_QUERY:
        return "QUERY";
    case TB_MODE_READ:
        return "READ";
    case TB_MODE_UPDATE:
        return "UPDATE";
    case TB_MODE_FILL:
        return "FILL";
    default:
        return "";
    }
}

void lower_case(char *text)
{
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

}  // namespace frs::inquire
