// Positional expansion of message texts: %Nc, %Nd, %Nf and %Nx take the
// N-th argument pointer of a report, a backslash takes the next character
// literally. The output never passes the caller's size and is always
// terminated. Serves ZRUGmsg and callers that build texts themselves.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <portlayer/cv.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

constexpr std::string_view kNullArgument = "<???}";

// The output buffer: `room` counts the bytes left, and the last one stays
// for the terminator.
class Output {
public:
    Output(char *buffer, int32_t size) : at_(buffer), room_(size) {}

    void put(char c)
    {
        if (room_ > 1) {
            *at_++ = c;
            --room_;
        }
    }
    void put(std::string_view text)
    {
        for (char c : text)
            put(c);
    }
    int32_t room() const { return room_; }

private:
    char *at_;
    int32_t room_;
};

std::string_view skip_leading_white(std::string_view text)
{
    while (!text.empty() && is_white(text.front()))
        text.remove_prefix(1);
    return text;
}

template <class T>
T read_value(const void *address)
{
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// Writes argument `pointer` as marker letter `letter` asks; an unknown
// letter writes nothing.
void put_argument(Output &out, char letter, const void *pointer)
{
    if (pointer == nullptr) {
        if (out.room() > static_cast<int32_t>(kNullArgument.size()))
            out.put(kNullArgument);
        return;
    }
    std::array<char, 32> number{};
    switch (letter) {
    case 'c':
        out.put(static_cast<const char *>(pointer));
        return;
    case 'd':
        CVla(read_value<int32_t>(pointer), number.data());
        break;
    case 'f': {
        int16_t length = 0;
        CVfa(read_value<double>(pointer), 20, 5, 'n', '.', number.data(), &length);
        break;
    }
    case 'x':
        std::snprintf(number.data(), number.size(), "0x%08x",
                      static_cast<unsigned>(read_value<int32_t>(pointer)));
        break;
    default:
        return;
    }
    out.put(skip_leading_white(number.data()));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char *expand_markers(char *buffer, int32_t size, const char *text,
                     const MessageArguments &arguments)
{
    if (buffer == nullptr || size < 1)
        return buffer;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    Output out(buffer, size);
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        const char c = rest.front();
        if (c == '\\') {
            if (rest.size() > 1)
                out.put(rest[1]);
            rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
        } else if (c != '%') {
            out.put(c);
            rest.remove_prefix(1);
        } else if (rest.size() == 1) {
            out.put('%');   // a lone '%' at the end
            rest.remove_prefix(1);
        } else if (is_digit(rest[1]) && rest[1] - '0' < arguments.count) {
            if (rest.size() == 2)
                return buffer;   // a marker without its letter
            const auto index = static_cast<std::size_t>(rest[1] - '0');
            put_argument(out, rest[2], arguments.pointers[index]);
            rest.remove_prefix(3);
        } else {
            if (out.room() >= 3) {
                out.put('%');
                out.put(rest[1]);
            }
            rest.remove_prefix(2);
        }
    }
    return buffer;
}

}  // namespace fe

extern "C" char *ZRUGfmt(char *buffer, int32_t size, const char *text, int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);
    return fe::expand_markers(buffer, size, text, arguments);
}
