/* Expansion of the markers %Nc, %Nd, %Nx and %Nf of a message text with the
 * (size, address) parameters of a lookup. Parameter bytes are read with
 * memcpy, so they may sit at any alignment. */
#include "message_reader.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace message_reader {

namespace {

constexpr std::string_view null_value = "<null>";
constexpr std::string_view bad_size = "<bad size>";

template <class T>
T read(const void *address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

/* The signed integer of `width` bytes at `address`, or nothing for a width
 * other than 1, 2, 4 or 8. */
std::optional<int64_t> read_integer(int32_t width, const void *address) {
    switch (width) {
        case 1: return read<int8_t>(address);
        case 2: return read<int16_t>(address);
        case 4: return read<int32_t>(address);
        case 8: return read<int64_t>(address);
        default: return std::nullopt;
    }
}

/* Writes `value` in `base` (lower-case digits) after `prefix`. */
template <class T>
void write_integer(std::string &out, std::string_view prefix, T value, int base) {
    std::array<char, 24> digits;
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
    out += prefix;
    out.append(digits.data(), end);
}

/* Writes `value` as the shortest text that reads back the same, in the
 * manner of %g (fixed or exponent form by the value's magnitude). */
template <class T>
void write_real(std::string &out, T value) {
    std::array<char, 64> digits;
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                             std::chars_format::general).ptr;
    out.append(digits.data(), end);
}

/* Writes one parameter as the marker's conversion asks; size -1 means 4
 * bytes for an integer, 8 for a float and up to the NUL for a text. */
void write_parameter(std::string &out, Conversion conversion, const ER_ARGUMENT &parameter) {
    const void *address = parameter.er_value;
    int32_t size = parameter.er_size;
    if (address == nullptr) {
        out += null_value;
        return;
    }
    switch (conversion) {
        case Conversion::text: {
            if (size < -1) {
                out += bad_size;
                return;
            }
            const char *text = static_cast<const char *>(address);
            out.append(text, size == -1 ? std::strlen(text)
                                        : strnlen(text, static_cast<std::size_t>(size)));
            return;
        }
        case Conversion::decimal: {
            std::optional<int64_t> value = read_integer(size == -1 ? 4 : size, address);
            if (value) {
                write_integer(out, "", *value, 10);
            } else {
                out += bad_size;
            }
            return;
        }
        case Conversion::hex: {
            int32_t width = size == -1 ? 4 : size;
            std::optional<int64_t> value = read_integer(width, address);
            if (!value) {
                out += bad_size;
                return;
            }
            // Written at the value's own width: a 2-byte -1 is 0xffff.
            uint64_t mask = width == 8 ? ~uint64_t{0} : (uint64_t{1} << (width * 8)) - 1;
            write_integer(out, "0x", static_cast<uint64_t>(*value) & mask, 16);
            return;
        }
        case Conversion::real:
            if (size == 4) {
                write_real(out, read<float>(address));
            } else if (size == 8 || size == -1) {
                write_real(out, read<double>(address));
            } else {
                out += bad_size;
            }
            return;
        case Conversion::none: return;
    }
}

}  // namespace

std::string expand(const Message &message, std::span<const ER_ARGUMENT> parameters) {
    std::string out;
    for (const Piece &piece : message.pieces) {
        if (piece.conversion == Conversion::none ||
            static_cast<std::size_t>(piece.index) >= parameters.size()) {
            out += piece.written;
        } else {
            write_parameter(out, piece.conversion, parameters[piece.index]);
        }
    }
    return out;
}

}  // namespace message_reader
