// Trace output: printf-style formatting with the layer's extra directives
// (%t counted bytes, %w a word of a list, %< the previous argument again, %Ns
// cut to its width), onto standard output or into a bounded buffer. Trace
// lines, management-object values and diagnostic texts are made here.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include <portlayer/tr.h>

namespace {

// A width or precision larger than this is taken as this; no trace field is
// wider, and it bounds what one directive allocates.
constexpr int32_t kMaxField = 65535;

// The brackets of the array directive.
constexpr char kArrayOpen[] = "#.#{";
// Matched with its '%', since it is searched for in the raw text; the opening lacks one because
// directive() has already passed the '%' when it compares.
constexpr char kArrayClose[] = "%}";

// Where formatted text goes: a growing text or a fixed buffer that keeps
// what fits.
class Sink {
public:
    virtual ~Sink() = default;
    // Empty pieces stop here, so write() is not handed the null address that %t produces for a
    // null argument.
    void put(std::string_view text)
    {
        if (!text.empty())
            write(text);
    }
    void pad(size_t count)
    {
        static constexpr char kBlanks[] = "                                ";
        // The step subtracts the n of the pass just done, so a long fill goes out in runs of the
        // constant's length and a count of 0 writes nothing.
        for (size_t n; count > 0; count -= n) {
            n = std::min(count, sizeof kBlanks - 1);
            put({kBlanks, n});
        }
    }

private:
    virtual void write(std::string_view text) = 0;
};

class TextSink final : public Sink {
public:
    const std::string &text() const { return text_; }

private:
    void write(std::string_view text) override { text_.append(text); }

    std::string text_;
};

// Text beyond the room is dropped without an error. With a room of 4, "abc" then "def" leaves
// "abcd" and used() is 4. used_ stays at or below room_, so the subtraction in write() cannot
// wrap. The NUL is left to the owner of the buffer.
class BufferSink final : public Sink {
public:
    BufferSink(char *buffer, size_t room) : buffer_(buffer), room_(room) {}
    size_t used() const { return used_; }

private:
    void write(std::string_view text) override
    {
        const size_t size = std::min(text.size(), room_ - used_);
        std::memcpy(buffer_ + used_, text.data(), size);
        used_ += size;
    }

    char *buffer_;
    size_t room_;   // the buffer's size less the NUL
    size_t used_ = 0;
};

enum class Length { none, h, l, ll, z };

// One parsed directive.
struct Directive {
    bool reuse = false;       // %<: the previous argument again
    // Kept as written for the format that printf_value() rebuilds; padded() looks at `left`
    // instead, so a change to one must be made to the other.
    std::string flags;
    bool left = false;        // the '-' flag
    int32_t width = -1;       // -1: none
    int32_t precision = -1;   // -1: none
    Length length = Length::none;
    char conversion = '\0';
};

// The last argument a directive took, for %<.
struct Previous {
    // Names the field that holds the argument. A store zeroes the other two, and %< before any
    // argument finds integer 0.
    enum class Kind { none, integer, floating, pointer } kind = Kind::none;
    long long integer = 0;
    double floating = 0;
    const void *pointer = nullptr;
};

// One pass over one format. The methods share the argument list and advance it as they read, so
// the order of their va_arg calls is the order in which the caller must pass the arguments.
class Formatter {
public:
    // The list comes by address so that the reads of every method move the same list; the caller
    // keeps the duty to call va_end.
    Formatter(Sink &sink, va_list *args) : sink_(sink), args_(args) {}

    void run(const char *format)
    {
        if (format == nullptr)
            return;
        const char *at = format;
        while (*at != '\0') {
            const char *percent = std::strchr(at, '%');
            if (percent == nullptr) {
                sink_.put(at);
                return;
            }
            sink_.put({at, static_cast<size_t>(percent - at)});
            // The returned position is at least one past the '%', even for a lone '%' at the end
            // of the format, so the loop advances.
            at = directive(percent);
        }
    }

private:
    // Formats the directive at `percent`; returns the position after it.
    const char *directive(const char *percent)
    {
        const char *at = percent + 1;
        // Tested before the flags, because '#' is also a flag and "%#.#{" would otherwise be taken
        // as a flag and a precision.
        if (std::strncmp(at, kArrayOpen, sizeof kArrayOpen - 1) == 0)
            return array(at + sizeof kArrayOpen - 1);
        Directive d;
        if (*at == '<') {
            d.reuse = true;
            ++at;
            if (*at == '%')   // the "%<%x" spelling
                ++at;
        }
        // strchr also finds the terminating NUL of its set, so without the first test the loop
        // would run past the end of the format.
        for (; *at != '\0' && std::strchr("-+ #0", *at) != nullptr; ++at) {
            d.flags.push_back(*at);
            d.left = d.left || *at == '-';
        }
        // Width, then precision, then value: each '*' takes its int in this order, ahead of the
        // argument being formatted.
        if (const auto width = field(at)) {
            // A '*' given -8 becomes width 8 with '-' set in both places, for padded() and for
            // printf_value().
            if (*width < 0) {   // a negative '*' width: left-justified
                d.left = true;
                d.flags.push_back('-');
            }
            d.width = std::abs(*width);
        }
        if (*at == '.') {
            ++at;
            // A '.' with nothing after it means precision 0, as in printf.
            const auto precision = field(at).value_or(0);
            d.precision = precision < 0 ? -1 : precision;   // negative '*': none
        }
        if (*at == 'h') {
            d.length = Length::h;
            ++at;
        } else if (*at == 'l') {
            ++at;
            d.length = Length::l;
            if (*at == 'l') {
                d.length = Length::ll;
                ++at;
            }
        } else if (*at == 'z') {
            d.length = Length::z;
            ++at;
        }
        d.conversion = *at;
        if (d.conversion == '\0' || !convert(d)) {
            // Not a directive of ours: written as it stands.
            const char *end = d.conversion == '\0' ? at : at + 1;
            // The whole directive is repeated from its '%', so "%5y" prints "%5y". At the end of
            // the format the NUL is not stepped over, which lets run() stop there.
            sink_.put({percent, static_cast<size_t>(end - percent)});
            return end;
        }
        return at + 1;
    }

    // %#.#{inner%}: three arguments, an element count, an element size (1, 2,
    // 4 or 8 bytes) and the address of the elements; the inner format once per
    // element, each of its integer directives taking the element (unsigned).
    const char *array(const char *inner)
    {
        // All three arguments are read before anything is checked, so a null address or an odd
        // size prints no elements yet leaves later directives with their own arguments. A negative
        // count becomes 0.
        const int count = std::clamp(va_arg(*args_, int), 0, kMaxField);
        const int size = va_arg(*args_, int);
        const auto *base = va_arg(*args_, const unsigned char *);
        // Without a closing bracket the rest of the format is the inner format, and the return
        // value then points at its NUL.
        const char *close = std::strstr(inner, kArrayClose);
        const std::string_view format(inner, close != nullptr ? static_cast<size_t>(close - inner)
                                                              : std::strlen(inner));
        const bool sized = size == 1 || size == 2 || size == 4 || size == 8;
        for (int i = 0; base != nullptr && sized && i < count; ++i) {
            unsigned long long value = 0;
            // Starts at the highest byte: a 2-byte element stored as 34 12 gives 0x12, then
            // 0x1234. Reading by bytes also needs no alignment of the elements.
            for (int b = size - 1; b >= 0; --b)   // the elements are little-endian
                value = value << 8 | base[static_cast<size_t>(i) * static_cast<size_t>(size) +
                                          static_cast<size_t>(b)];
            element(format, value);
        }
        return format.data() + format.size() + (close != nullptr ? sizeof kArrayClose - 1 : 0);
    }

    // One element under the inner format of an array directive.
    void element(std::string_view format, unsigned long long value)
    {
        size_t at = 0;
        while (at < format.size()) {
            const size_t percent = format.find('%', at);
            sink_.put(format.substr(at, percent == std::string_view::npos ? std::string_view::npos
                                                                          : percent - at));
            if (percent == std::string_view::npos)
                return;
            Directive d;
            // A smaller parser than directive(): the inner format takes no arguments, so it has no
            // '*', length or %<. For the value 0x12, "%04x" prints 0012.
            size_t i = percent + 1;
            for (; i < format.size() && std::strchr("-+ #0", format[i]) != nullptr; ++i)
                d.flags.push_back(format[i]);
            // Gives -1 when there are no digits, which Directive reads as none; the max() turns
            // that start into 0 at the first digit.
            auto digits = [&format, &i]() {
                int32_t v = -1;
                for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                    v = std::min(std::max(v, 0) * 10 + (format[i] - '0'), kMaxField);
                return v;
            };
            d.width = digits();
            if (i < format.size() && format[i] == '.') {
                ++i;
                d.precision = std::max(digits(), 0);
            }
            d.conversion = i < format.size() ? format[i] : '\0';
            if (d.conversion == '%')
                sink_.put("%");
            else if (d.conversion != '\0' && std::strchr("diuxXo", d.conversion) != nullptr)
                printf_value(d, "ll", value);
            else
                sink_.put(format.substr(percent, i + 1 - percent));
            at = i + 1;
        }
    }

    // A width or precision: digits, or '*' taking an int argument (which
    // may be negative); empty when there is neither.
    std::optional<int32_t> field(const char *&at)
    {
        if (*at == '*') {
            ++at;
            // The clamp also keeps the later std::abs() defined, since the most negative int has
            // no positive counterpart.
            return std::clamp(va_arg(*args_, int), -kMaxField, kMaxField);
        }
        if (*at < '0' || *at > '9')
            return std::nullopt;
        int32_t value = 0;
        // Stops growing at the limit but still consumes every digit, so none is left to be
        // mistaken for the conversion: "99999" gives 65535.
        for (; *at >= '0' && *at <= '9'; ++at)
            value = std::min(value * 10 + (*at - '0'), kMaxField);
        return value;
    }

    // False means that no value was taken from the list, and the caller then prints the directive
    // literally.
    bool convert(const Directive &d)
    {
        switch (d.conversion) {
        case '%':
            sink_.put("%");
            return true;
        case 'd':
        case 'i':
            integer(d, true);
            return true;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            integer(d, false);
            return true;
        case 'f':
        case 'e':
        case 'g':
        case 'E':
        case 'G':
            floating(d);
            return true;
        case 'c': {
            // Goes through the integer path, so %< can show the code afterwards: "%c%<d" with 'A'
            // prints A65. A zero character is written as a byte.
            const char c = static_cast<char>(integer_argument(d, true));
            padded(d, {&c, 1});
            return true;
        }
        case 's':
            string(d);
            return true;
        case 'p':
            pointer(d);
            return true;
        case 't':
            // %t and %w need two arguments and only one is remembered, so neither can be combined
            // with %<.
            return !d.reuse && counted_bytes(d);
        case 'w':
            return !d.reuse && word(d);
        default:
            return false;
        }
    }

    // ---- arguments --------------------------------------------------------

    // An integer argument read at the directive's length, narrowed to it.
    long long integer_argument(const Directive &d, bool is_signed)
    {
        long long raw;
        if (d.reuse) {
            raw = previous_.kind == Previous::Kind::floating  ? saturate(previous_.floating)
                  : previous_.kind == Previous::Kind::pointer ? reinterpret_cast<intptr_t>(previous_.pointer)
                                                              : previous_.integer;
        } else {
            raw = is_signed ? signed_argument(d.length) : unsigned_argument(d.length);
            // Stored before narrowing, so a reuse at another length sees the full value: 70000
            // under "%hd %<d" prints 4464 and then 70000.
            previous_ = {Previous::Kind::integer, raw, 0, nullptr};
        }
        // Needed because integer() prints at long long width: -1 under "%d %<x" must be cut to 32
        // bits to give ffffffff and not sixteen f's.
        switch (d.length) {
        case Length::h:
            return is_signed ? static_cast<long long>(static_cast<short>(raw))
                             : static_cast<long long>(static_cast<unsigned short>(raw));
        case Length::none:
            return is_signed ? static_cast<long long>(static_cast<int>(raw))
                             : static_cast<long long>(static_cast<unsigned>(raw));
        default:
            return raw;
        }
    }

    // The type given to va_arg must be the one the caller passed, so the directive's length has to
    // agree with the argument.
    long long signed_argument(Length length)
    {
        switch (length) {
        case Length::l: return va_arg(*args_, long);
        case Length::ll: return va_arg(*args_, long long);
        case Length::z: return va_arg(*args_, ssize_t);
        default: return va_arg(*args_, int);   // h: promoted to int
        }
    }

    // The bits of an unsigned argument, kept in a long long.
    long long unsigned_argument(Length length)
    {
        switch (length) {
        case Length::l: return static_cast<long long>(va_arg(*args_, unsigned long));
        case Length::ll: return static_cast<long long>(va_arg(*args_, unsigned long long));
        case Length::z: return static_cast<long long>(va_arg(*args_, size_t));
        default: return va_arg(*args_, unsigned);
        }
    }

    // A reused integer is converted to double; a reused pointer gives 0, since storing one clears
    // the integer field.
    double floating_argument(const Directive &d)
    {
        if (!d.reuse) {
            const double value = va_arg(*args_, double);
            previous_ = {Previous::Kind::floating, 0, value, nullptr};
            return value;
        }
        return previous_.kind == Previous::Kind::floating ? previous_.floating
                                                          : static_cast<double>(previous_.integer);
    }

    // Reusing an integer takes its value as an address; reusing a floating value gives null.
    const void *pointer_argument(const Directive &d)
    {
        if (!d.reuse) {
            const void *value = va_arg(*args_, const void *);
            previous_ = {Previous::Kind::pointer, 0, 0, value};
            return value;
        }
        return previous_.kind == Previous::Kind::pointer
                   ? previous_.pointer
                   : reinterpret_cast<const void *>(static_cast<intptr_t>(previous_.integer));
    }

    static long long saturate(double value)
    {
        // Only NaN differs from itself. The limits lie just inside the 64-bit range because
        // casting a double beyond it is undefined; 3.9 becomes 3.
        if (!(value == value))
            return 0;
        if (value >= 9.2e18)
            return INT64_MAX;
        if (value <= -9.2e18)
            return INT64_MIN;
        return static_cast<long long>(value);
    }

    // ---- output -----------------------------------------------------------

    // printf of one value under a format made from the directive.
    template <class T>
    void printf_value(const Directive &d, const char *length, T value)
    {
        std::string format = "%" + d.flags;
        if (d.width >= 0)
            format += std::to_string(d.width);
        if (d.precision >= 0)
            format += "." + std::to_string(d.precision);
        // The length must suit T: "ll" for the long long types, none for double and pointers. Flag
        // '-', width 8 and precision 3 with 'd' give "%-8.3lld".
        format += length;
        format.push_back(d.conversion);
        char local[128];
        const int size = std::snprintf(local, sizeof local, format.c_str(), value);
        if (size < 0)
            return;
        // snprintf returns the length it needed, without the NUL. A result of 128 or more was cut,
        // so it is formatted again into a string of that exact size.
        if (static_cast<size_t>(size) < sizeof local) {
            sink_.put({local, static_cast<size_t>(size)});
            return;
        }
        std::string text(static_cast<size_t>(size), '\0');
        std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
        sink_.put(text);
    }

    void integer(const Directive &d, bool is_signed)
    {
        const long long value = integer_argument(d, is_signed);
        if (is_signed)
            printf_value(d, "ll", value);
        else
            printf_value(d, "ll", static_cast<unsigned long long>(value));
    }

    void floating(const Directive &d) { printf_value(d, "", floating_argument(d)); }

    void pointer(const Directive &d) { printf_value(d, "", pointer_argument(d)); }

    // Text padded with blanks to the width, on the left unless '-'.
    void padded(const Directive &d, std::string_view text)
    {
        const size_t width = d.width > 0 ? static_cast<size_t>(d.width) : 0;
        // The comparison keeps the unsigned subtraction from wrapping when the text is wider than
        // the field.
        const size_t fill = width > text.size() ? width - text.size() : 0;
        if (!d.left)
            sink_.pad(fill);
        sink_.put(text);
        if (d.left)
            sink_.pad(fill);
    }

    // %s; a width without a precision also limits the text (%Ns).
    void string(const Directive &d)
    {
        const auto *text = static_cast<const char *>(pointer_argument(d));
        if (text == nullptr)
            text = "(null)";
        // "%5s" prints "abcdefg" as "abcde" and "ab" after three blanks; "%5.7s" prints all seven
        // letters, as the precision takes over the limit.
        const int32_t limit = d.precision >= 0 ? d.precision : d.width;
        const size_t size = limit >= 0 ? strnlen(text, static_cast<size_t>(limit)) : std::strlen(text);
        padded(d, {text, size});
    }

    // %t: an int length and an address; that many bytes.
    bool counted_bytes(const Directive &d)
    {
        const int length = va_arg(*args_, int);
        const auto *bytes = static_cast<const char *>(pointer_argument(d));
        // A null address or a negative length counts as no bytes, though the width is still
        // filled. Unlike %s, the width does not cut here; a precision does.
        size_t size = bytes != nullptr ? static_cast<size_t>(std::max(length, 0)) : 0;
        if (d.precision >= 0)
            size = std::min(size, static_cast<size_t>(d.precision));
        padded(d, {bytes, size});
        return true;
    }

    // %w: a comma-separated list and an int index; the word at the index.
    bool word(const Directive &d)
    {
        const auto *list = static_cast<const char *>(pointer_argument(d));
        const int index = va_arg(*args_, int);
        // Replaces the list address just remembered, so "%w %<d" prints the word and then its
        // index.
        previous_ = {Previous::Kind::integer, index, 0, nullptr};
        std::string_view rest = list != nullptr ? list : "";
        std::string_view found;
        // For "a,b,c" and index 1 the first pass drops "a," and the second finds "b". A negative
        // index, or one past the last word, leaves `found` empty, which prints as blanks up to the
        // width.
        for (int i = 0; index >= 0 && i <= index; ++i) {
            const size_t comma = rest.find(',');
            if (i == index)
                found = rest.substr(0, comma);
            else if (comma == std::string_view::npos)
                break;
            else
                rest.remove_prefix(comma + 1);
        }
        padded(d, found);
        return true;
    }

    Sink &sink_;
    va_list *args_;
    Previous previous_;
};

}  // namespace

extern "C" {

// Returns the number of bytes kept, not the length the full text would have had. With size 5,
// "abcdef" leaves "abcd", a NUL and a result of 4; a null format gives an empty string.
int32_t TRvformat(char *buffer, int32_t size, const char *format, va_list args)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    BufferSink sink(buffer, static_cast<size_t>(size) - 1);
    // Where va_list is an array type, the parameter is really a pointer and its address is not a
    // va_list *. A local copy has the right type and leaves the caller's list where it was.
    va_list copy;
    va_copy(copy, args);
    Formatter(sink, &copy).run(format);
    va_end(copy);
    buffer[sink.used()] = '\0';
    return static_cast<int32_t>(sink.used());
}

int32_t TRformat(char *buffer, int32_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t length = TRvformat(buffer, size, format, args);
    va_end(args);
    return length;
}

void TRdisplay(const char *format, ...)
{
    // The text is collected whole and written by its length, so zero bytes from %t or %c come
    // through. The flush sends it out at once even when standard output is a pipe or a file. No
    // newline is added.
    TextSink sink;
    va_list args;
    va_start(args, format);
    Formatter(sink, &args).run(format);
    va_end(args);
    std::fwrite(sink.text().data(), 1, sink.text().size(), stdout);
    std::fflush(stdout);
}

}
