// Raw text capture. The scanner is read in raw mode, token by token, and
// the token texts, with the blanks between them, collect in a buffer until
// a token starts with a stop character outside nesting; the buffer goes to
// the caller's callback whenever the next token would not fit, and at the
// end.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cm.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "scan/raw_capture.h"
#include "scan/scanner.h"

namespace {

constexpr std::size_t kBufferSize = 768;
constexpr std::size_t kShownOnError = 20;

// A punctuation character: printable, neither a blank nor a name character.
bool is_punctuation(char c)
{
    const uint16_t attributes = CM_AttrTab[static_cast<unsigned char>(c)];
    return c != ' ' && (attributes & CM_A_PRINT) != 0 &&
           (attributes & (CM_A_NMSTART | CM_A_NMCHAR)) == 0;
}

// The text collected for the callback, in pieces that fit the buffer.
class Collector {
public:
    explicit Collector(void (*callback)(const char *text)) : callback_(callback) {}

    void add(const char *text, std::size_t length)
    {
        if (length == 0)
            return;
        if (shown_.size() < kShownOnError)
            shown_.append(text, std::min(length, kShownOnError - shown_.size()));
        if (used_ + length >= kBufferSize)
            hand_on();
        // A token longer than the whole buffer goes in buffer-sized parts.
        while (length >= kBufferSize) {
            std::memcpy(buffer_.data(), text, kBufferSize - 1);
            used_ = kBufferSize - 1;
            hand_on();
            text += kBufferSize - 1;
            length -= kBufferSize - 1;
        }
        std::memcpy(buffer_.data() + used_, text, length);
        used_ += length;
    }

    void add(char c) { add(&c, 1); }

    void hand_on()
    {
        buffer_[used_] = '\0';
        if (used_ > 0 && callback_ != nullptr)
            callback_(buffer_.data());
        used_ = 0;
    }

    const std::string &shown() const { return shown_; }

private:
    void (*callback_)(const char *text);
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    std::string shown_;
};

// Gives the scanner back the end of the current token from `from` on.
void push_back(const char *token, std::size_t from)
{
    const std::size_t length = std::strlen(token);
    if (from >= length)
        return;
    const std::size_t back = length - from;
    if (static_cast<std::size_t>(SC_PTR - sc_linebuf) >= back &&
        std::strncmp(SC_PTR - back, token + from, back) == 0)
        SC_PTR -= back;
}

// The blanks the scanner skipped on the current line between `before` (the
// scan pointer before the token was read) and the token it returned; empty
// when the token came from another line or is not the line's own text.
std::string_view blanks_before(const char *before, const char *token)
{
    const std::size_t length = std::strlen(token);
    if (before < sc_linebuf || static_cast<std::size_t>(SC_PTR - sc_linebuf) < length)
        return {};
    const char *start = SC_PTR - length;
    if (start < before || std::strncmp(start, token, length) != 0)
        return {};
    for (const char *c = before; c < start; ++c)
        if (*c != ' ' && *c != '\t')
            return {};
    return {before, static_cast<std::size_t>(start - before)};
}

}  // namespace

int32_t raw_capture(void (*callback)(const char *text), int32_t flags, const char *stop_chars,
                    char open_char, char close_char)
{
    Collector text(callback);
    if ((flags & RAW_OPEN_FIRST) != 0 && (flags & RAW_NO_STOP) == 0)
        text.add(open_char);
    const int32_t start_line = eq->line;
    int32_t level = 0;
    bool started = false;
    for (;;) {
        const char *before = SC_PTR;
        const int32_t token = dml->dml_scan != nullptr ? dml->dml_scan(SC_RAW) : 0;
        const char *word = yylval;
        if (word == nullptr)
            word = "";
        // The scanner skips blanks; those between two tokens of the text are
        // kept, so that "sizeof x" does not become one word. Blanks before
        // the first token, before a line end and before a stop character
        // left out are not part of the text.
        const std::string_view blanks = started && word[0] != '\n' ? blanks_before(before, word)
                                                                      : std::string_view();
        if (token <= 0) {
            text.hand_on();
            int32_t line = start_line;
            er_write(E_EQ0218_CAPTURE_EOF, EQ_ERROR, 2, text.shown().c_str(), &line);
            return 0;
        }
        const char first = word[0];
        const bool punctuation = first != '\0' && is_punctuation(first);
        const bool nesting = (flags & RAW_NEST) != 0 && punctuation;
        if (punctuation && level == 0 && stop_chars != nullptr && std::strchr(stop_chars, first) != nullptr) {
            if ((flags & RAW_NO_STOP) == 0) {
                text.add(blanks.data(), blanks.size());
                text.add(first);
            }
            // What followed the stop character in its token is read again,
            // and with RAW_PUSH_BACK the stop character too.
            push_back(word, (flags & RAW_PUSH_BACK) != 0 ? 0 : 1);
            text.hand_on();
            return first;
        }
        if (nesting && first == open_char)
            ++level;
        else if (nesting && first == close_char && level > 0)
            --level;
        text.add(blanks.data(), blanks.size());
        text.add(word, std::strlen(word));
        started = true;
    }
}
