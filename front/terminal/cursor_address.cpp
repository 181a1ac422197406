// Cursor addressing: the terminal's cm string expanded for a row and a
// column. The string holds ordinary characters and %-codes; the codes that
// put a value put the current one (the row first), after which the other
// coordinate becomes current. Values sent as single bytes avoid the bytes a
// terminal or its line would act on (NUL, EOT, tab, newline): such a byte
// is sent one higher and a move back (up for the row, left for the column)
// is appended to the result. The result grows with what it holds.
#include <cstdint>
#include <string>

#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

// The result of the last expansion; never destroyed, so that exit handlers
// may still move the cursor.
std::string &expansion()
{
    static std::string *const text = new std::string;
    return *text;
}

class Expansion {
public:
    Expansion(int32_t column, int32_t row)
        : row_(static_cast<uint32_t>(row)), column_(static_cast<uint32_t>(column)), current_(row_)
    {
    }

    // Expands `format` into `out`; false at an unknown or incomplete code.
    bool run(const char *format, std::string &out)
    {
        for (const char *at = format; *at != '\0'; ++at) {
            if (*at != '%') {
                out += *at;
                continue;
            }
            switch (*++at) {
            case '%': out += '%'; break;
            case 'd': decimal(out); break;
            case '2': digits(out, 2); break;
            case '3': digits(out, 3); break;
            case '.': byte(out); break;
            case '+':
                if (*++at == '\0')
                    return false;
                current_ += static_cast<unsigned char>(*at);
                byte(out);
                break;
            case 'O':
                out += static_cast<char>(((current_ >> 4) & 0x0F) | 0x40);
                out += static_cast<char>((current_ & 0x0F) | 0x40);
                next();
                break;
            case '*':
                if (*++at == '\0')
                    return false;
                current_ *= static_cast<unsigned char>(*at);
                break;
            case 'i':
                ++row_;
                ++column_;
                ++current_;
                break;
            case 'r':
                current_ = column_;
                on_row_ = false;
                break;
            case 's':
                --row_;
                if (on_row_)
                    --current_;
                break;
            default: return false;   // an unknown code, or the format's end after '%'
            }
        }
        return true;
    }

    const std::string &motion() const { return motion_; }

private:
    int32_t value() const { return static_cast<int32_t>(current_); }

    // The other coordinate becomes current.
    void next()
    {
        on_row_ = !on_row_;
        current_ = on_row_ ? row_ : column_;
    }

    static char digit(int64_t n) { return static_cast<char>('0' + n); }

    // One to three digits, without leading zeros.
    void decimal(std::string &out)
    {
        const int64_t v = value();
        if (v >= 100)
            out += digit(v / 100);
        if (v >= 10)
            out += digit(v / 10 % 10);
        out += digit(v % 10);
        next();
    }

    // Exactly two or three digits; the first takes what is left above.
    void digits(std::string &out, int count)
    {
        const int64_t v = value();
        if (count == 3)
            out += digit(v / 100);
        out += digit(count == 3 ? v / 10 % 10 : v / 10);
        out += digit(v % 10);
        next();
    }

    // The value as one byte, stepped past the bytes the line acts on.
    void byte(std::string &out)
    {
        for (;;) {
            const auto sent = static_cast<unsigned char>(current_);
            const bool troublesome = sent == 0 || sent == 4 || sent == 9 || sent == 10;
            if (!troublesome || (on_row_ && !td::has(ZRUP)))
                break;
            ++current_;
            if (on_row_)
                motion_ += ZRUP;
            else
                motion_ += td::has(ZRBC) ? ZRBC : "\b";
        }
        out += static_cast<char>(current_);
        next();
    }

    // Unsigned, so that any format's arithmetic wraps instead of overflowing.
    uint32_t row_;
    uint32_t column_;
    uint32_t current_;
    bool on_row_ = true;
    std::string motion_;
};

}  // namespace

char *td::cursor_address(const char *format, int32_t column, int32_t row, bool *failed)
{
    std::string &out = expansion();
    out.clear();
    ZRTDgotolen = 0;
    Expansion expanding(column, row);
    const bool expanded = format != nullptr && expanding.run(format, out);
    if (failed != nullptr)
        *failed = !expanded;
    if (!expanded) {
        out = "OOPS";
        return out.data();
    }
    if (expanding.motion().empty()) {
        ZRTDgotolen = static_cast<int32_t>(out.size());
    } else {
        out += expanding.motion();
        // A NUL the motion strings follow would end the text early.
        if (out.find('\0') != std::string::npos)
            ZRTDgotolen = static_cast<int32_t>(out.size());
    }
    return out.data();
}

extern "C" char *TDtgoto(const char *format, int32_t column, int32_t row)
{
    return td::cursor_address(format, column, row, nullptr);
}
