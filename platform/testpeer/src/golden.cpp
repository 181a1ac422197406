// Golden byte strings for tests: the hex parser, the hex printer and the
// little-endian builder. Tests write expected bytes with these by hand, so
// they never depend on the writer they check.
#include <testpeer/peer.h>

#include <stdexcept>
#include <string>

namespace testpeer {

namespace {

constexpr std::string_view blanks = " \t\r\n";
constexpr std::string_view digits = "0123456789abcdef";

// The value of a hex digit, or -1.
int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes the low `size` bytes of the value. A negative number converted to uint64 keeps its two's
// complement form, so -21 with size 2 gives EB FF.
void put_little_endian(Bytes &out, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes hex(std::string_view text)
{
    Bytes bytes;
    // A blank advances by one and a byte by two, so blanks are accepted only between pairs: "01
    // 02" is two bytes, while "0 1" throws at offset 0.
    for (std::size_t at = 0; at < text.size();) {
        if (blanks.find(text[at]) != std::string_view::npos) {
            ++at;
            continue;
        }
        const int high = digit_value(text[at]);
        // A digit at the very end of the text gets -1 as its partner and is refused below.
        const int low = at + 1 < text.size() ? digit_value(text[at + 1]) : -1;
        if (high < 0 || low < 0)
            throw std::invalid_argument("hex text: no byte at offset " + std::to_string(at) +
                                        " of \"" + std::string(text) + "\"");
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        at += 2;
    }
    return bytes;
}

std::string to_hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t byte : bytes) {
        // The blank goes before each byte but the first, so none trails: 0A FF becomes "0a ff".
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

Golden &Golden::i2(std::int64_t value)
{
    // The range joins the signed and the unsigned one, so -1 and 65535 are both accepted and both
    // give FF FF.
    if (value < -0x8000 || value > 0xFFFF)
        throw std::out_of_range("i2 value " + std::to_string(value));
    put_little_endian(bytes_, static_cast<std::uint64_t>(value), 2);
    return *this;
}

Golden &Golden::i4(std::int64_t value)
{
    // The LL suffix matters: 0x80000000 alone is an unsigned int whose negation is positive, and
    // the lower bound would then refuse small and negative values.
    if (value < -0x80000000LL || value > 0xFFFFFFFFLL)
        throw std::out_of_range("i4 value " + std::to_string(value));
    put_little_endian(bytes_, static_cast<std::uint64_t>(value), 4);
    return *this;
}

Golden &Golden::hex(std::string_view text)
{
    // The member hides the free function of the same name, hence the qualified call. Parsing ends
    // before anything is appended, so bad text leaves the bytes built so far as they were.
    return append(testpeer::hex(text));
}

Golden &Golden::text(std::string_view characters)
{
    for (char c : characters)
        bytes_.push_back(static_cast<std::uint8_t>(c));
    return *this;
}

Golden &Golden::append(std::span<const std::uint8_t> bytes)
{
    // The span must not view this object's own bytes, which may move as the vector grows.
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

}  // namespace testpeer
