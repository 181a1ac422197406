/* Encoders of the stored layouts of values, for seeding tests and the
 * demo database: fixed texts, numbers, dates and times, identifiers,
 * counted bytes and collections (see odbseed.h). */
#include <odb/odbseed.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

/* Little-endian fields at offsets of a zeroed record of `width` bytes. */
struct Field {
    int32_t offset;
    int32_t width;
    // Just the low `width` bytes are stored; higher bits are dropped.
    uint64_t value;
};

// Fields are not checked against the record, so each caller must keep offset + width within
// `width`. Returns the bytes written, or -1 with the buffer untouched.
int32_t put_record(int32_t width, std::initializer_list<Field> fields, uint8_t *buffer, int32_t size)
{
    if (buffer == nullptr || size < width) return -1;
    // Zeroing first gives the gaps between fields a fixed content, so equal values encode to equal
    // bytes.
    std::memset(buffer, 0, static_cast<std::size_t>(width));
    for (const Field &field : fields)
        for (int32_t i = 0; i < field.width; ++i)
            buffer[field.offset + i] = static_cast<uint8_t>(field.value >> (8 * i));
    return width;
}

void put_u32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Serves the layouts whose size is known only once they are built; nothing reaches the caller's
// buffer unless all of it fits.
int32_t hand_over(const std::vector<uint8_t> &bytes, uint8_t *buffer, int32_t size)
{
    if (buffer == nullptr || bytes.size() > static_cast<std::size_t>(size)) return -1;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

}  // namespace

// `width` includes the closing zero: "abc" fits a width of 4 and "abcd" is refused. The rest of
// the field is zero.
extern "C" int32_t odbseed_EncodeFixedText(const char *text, int32_t width, uint8_t *buffer, int32_t size)
{
    if (text == nullptr || buffer == nullptr || width < 1 || width > size ||
        std::strlen(text) >= static_cast<std::size_t>(width))
        return -1;
    std::memset(buffer, 0, static_cast<std::size_t>(width));
    std::memcpy(buffer, text, std::strlen(text));
    return width;
}

extern "C" int32_t odbseed_EncodeInteger(int32_t value, uint8_t *buffer, int32_t size)
{
    // The cast keeps the bit pattern of negative values: -2 is stored as FE FF FF FF.
    return put_record(4, {{0, 4, static_cast<uint32_t>(value)}}, buffer, size);
}

extern "C" int32_t odbseed_EncodeBoolean(int32_t value, uint8_t *buffer, int32_t size)
{
    return put_record(1, {{0, 1, static_cast<uint32_t>(value)}}, buffer, size);
}

extern "C" int32_t odbseed_EncodeDouble(double value, uint8_t *buffer, int32_t size)
{
    uint64_t bits;
    // Copying the bytes gives the bit pattern of the double, where a cast would convert the
    // number.
    std::memcpy(&bits, &value, sizeof bits);
    return put_record(8, {{0, 8, bits}}, buffer, size);
}

extern "C" int32_t odbseed_EncodeDate(int32_t year, int32_t month, int32_t day, int32_t ad, uint8_t *buffer,
                                      int32_t size)
{
    // Bytes 0, 6 and 7 stay zero. 15 March 2024 with `ad` set gives 00 01 E8 07 03 0F 00 00.
    // Ranges are not checked; values are cut to the width of their field.
    return put_record(8, {{1, 1, ad != 0 ? 1u : 0u}, {2, 2, static_cast<uint16_t>(year)},
                          {4, 1, static_cast<uint8_t>(month)}, {5, 1, static_cast<uint8_t>(day)}},
                      buffer, size);
}

extern "C" int32_t odbseed_EncodeTime(int32_t hour, int32_t minute, int32_t second, uint32_t microseconds,
                                      uint8_t *buffer, int32_t size)
{
    // Bytes 0 to 3 and 8 to 11 stay zero; 13:05:09 puts 0D 00 05 09 at offset 4 and the
    // microseconds at 12.
    return put_record(16, {{4, 2, static_cast<uint16_t>(hour)}, {6, 1, static_cast<uint8_t>(minute)},
                           {7, 1, static_cast<uint8_t>(second)}, {12, 4, microseconds}},
                      buffer, size);
}

extern "C" int32_t odbseed_EncodeTimeStamp(int32_t year, int32_t month, int32_t day, int32_t ad, int32_t hour,
                                           int32_t minute, int32_t second, uint32_t microseconds, uint8_t *buffer,
                                           int32_t size)
{
    // The date fields lie 4 bytes beyond their places in the date record (year 2 becomes 6) and
    // the time fields 8 bytes beyond theirs (hour 4 becomes 12). A change to one of the three
    // layouts has to keep this in step.
    return put_record(24, {{5, 1, ad != 0 ? 1u : 0u}, {6, 2, static_cast<uint16_t>(year)},
                           {8, 1, static_cast<uint8_t>(month)}, {9, 1, static_cast<uint8_t>(day)},
                           {12, 2, static_cast<uint16_t>(hour)}, {14, 1, static_cast<uint8_t>(minute)},
                           {15, 1, static_cast<uint8_t>(second)}, {20, 4, microseconds}},
                      buffer, size);
}

extern "C" int32_t odbseed_EncodeOid(const ODB_OID *oid, uint8_t *buffer, int32_t size)
{
    if (oid == nullptr) return -1;
    return put_record(8, {{0, 2, oid->oid_area}, {2, 2, oid->oid_class}, {4, 4, oid->oid_inst}}, buffer, size);
}

// The leading count leaves out its own 4 bytes, so 3 data bytes give a result of 7. Null `bytes`
// is accepted only with length 0.
extern "C" int32_t odbseed_EncodeCounted(const uint8_t *bytes, int32_t length, uint8_t *buffer, int32_t size)
{
    if (length < 0 || (length > 0 && bytes == nullptr)) return -1;
    std::vector<uint8_t> out;
    put_u32(out, static_cast<uint32_t>(length));
    out.insert(out.end(), bytes, bytes + length);
    return hand_over(out, buffer, size);
}

// Writes the element count, then each element as its total length, a nil byte, for data not inline
// an offset and a data length, and last the data. Inline, a 3-byte element and a nil one take 4 +
// 8 + 5 = 17 bytes.
extern "C" int32_t odbseed_EncodeCollection(const ODBSEED_ELEMENT *elements, int32_t count, int32_t inline_data,
                                            uint8_t *buffer, int32_t size)
{
    if (count < 0 || (count > 0 && elements == nullptr)) return -1;
    std::vector<uint8_t> out;
    put_u32(out, static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const ODBSEED_ELEMENT &element = elements[i];
        // Tested before the nil flag is looked at, so a nil element needs a valid length too. The
        // buffer is still untouched here.
        if (element.length < 0 || (element.length > 0 && element.bytes == nullptr)) return -1;
        const uint32_t length = element.nil != 0 ? 0 : static_cast<uint32_t>(element.length);
        // Inline the header is the 4-byte total and the nil byte; otherwise two more 4-byte words
        // follow, which makes 13. The total counts the header itself: 3 data bytes give 8 or 16.
        const uint32_t header = inline_data != 0 ? 5 : 13;
        put_u32(out, header + length);
        out.push_back(element.nil != 0 ? 0x80 : 0);
        if (inline_data == 0) {
            put_u32(out, header - 4);   // the data follows the header: start + offset + 4
            put_u32(out, length);
        }
        if (element.nil == 0) out.insert(out.end(), element.bytes, element.bytes + length);
    }
    return hand_over(out, buffer, size);
}
