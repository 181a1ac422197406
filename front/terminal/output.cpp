// The terminal driver's output buffer and the sending of capability
// strings. Every byte for the terminal goes into one buffer of
// TD_OUTPUT_SIZE bytes (TDoutbuf, TDobptr, TDoutcount), which is written
// out when its last byte is filled and at the end of each batch of output;
// a capability string starts only with TD_OUTPUT_RESERVE bytes free, so
// that it is not split between two writes. A capability may begin with a
// padding number, the delay it needs in milliseconds (or, with pf, in pad
// characters), sent after it as pad characters at the line speed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <portlayer/te.h>

#include "terminal/driver.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The largest padding number kept while reading one; a delay beyond it
// is no delay a terminal needs.
constexpr int64_t kMostPadding = 1'000'000'000;

void empty_buffer()
{
    TDobptr = TDoutbuf;
    TDoutcount = TD_OUTPUT_SIZE;
}

// Reads the padding number at the start of `string` (up to `end`) in
// tenths of a millisecond (pad characters with pf) for `lines` affected
// lines; points `string` past it.
int64_t padding(const char *&string, const char *end, int32_t lines)
{
    const auto digit_at = [&](const char *at) { return at < end && is_digit(*at); };
    int64_t delay = 0;
    bool given = false;
    for (; digit_at(string); ++string) {
        delay = std::min(delay * 10 + (*string - '0'), kMostPadding);
        given = true;
    }
    if (ZRPF == 0)
        delay = std::min(delay * 10, kMostPadding);
    if (string < end && *string == '.' && digit_at(string + 1)) {
        delay += string[1] - '0';
        given = true;
        for (string += 2; digit_at(string); ++string) {
        }
    }
    if (given && string < end && *string == '*') {
        delay = std::min(delay * std::max(lines, 0), kMostPadding);
        ++string;
    }
    return delay;
}

}  // namespace

namespace td {

OutputBatch::OutputBatch() : enclosing_(TDoutbuf)
{
    write_out();
    TDoutbuf = bytes_;
    empty_buffer();
}

OutputBatch::~OutputBatch()
{
    write_out();
    TDoutbuf = enclosing_;
    empty_buffer();
}

void put(char byte)
{
    if (TDoutcount <= 1) {
        TDflush(static_cast<unsigned char>(byte));
        return;
    }
    *TDobptr++ = byte;
    --TDoutcount;
}

void send(const char *capability, int32_t lines) { TDtputs(capability, lines, _TDputchar); }

void send_counted(const char *string, std::size_t length, int32_t lines, int (*output)(int))
{
    if (output == TDplodput && plodflg != 0) {
        plodcnt -= static_cast<int32_t>(std::min<std::size_t>(length, INT32_MAX));
        return;
    }
    const char *const end = string + length;
    int64_t delay = padding(string, end, lines);
    if (TDoutcount < TD_OUTPUT_RESERVE)
        write_out();
    const bool buffered = output == _TDputchar || output == TDplodput;
    const auto emit = [&](char byte) {
        if (buffered)
            put(byte);
        else
            output(static_cast<unsigned char>(byte));
    };
    for (; string != end; ++string)
        emit(*string);
    if (delay == 0)
        return;
    if (ZRPF == 0)
        delay = ZRospeed > 0 ? (delay + ZRospeed / 2) / ZRospeed : 0;
    for (; delay > 0; --delay)
        emit(ZRPC);
}

void write_bytes(const char *bytes, std::size_t count)
{
    if (count == 0)
        return;
    if (ZZB == nullptr || ZZB[0] == '\0') {
        TEwrite(bytes, static_cast<int32_t>(count));
        return;
    }
    std::vector<char> translated(count * (std::strlen(ZZB) + 1) + 1);
    TEwrite(translated.data(), ITxout(bytes, translated.data(), static_cast<int32_t>(count)));
}

void write_out()
{
    if (TDobptr == TDoutbuf)
        return;
    write_bytes(TDoutbuf, static_cast<std::size_t>(TDobptr - TDoutbuf));
    empty_buffer();
    TEflush();
}

}  // namespace td

extern "C" {

void TDtputs(const char *string, int32_t lines, int (*output)(int))
{
    if (string != nullptr)
        td::send_counted(string, std::strlen(string), lines, output);
}

int _TDputchar(int character) { return std::putchar(character); }

int TDplodput(int character)
{
    if (plodflg != 0)
        --plodcnt;
    else
        td::put(static_cast<char>(character));
    return character;
}

void TDflush(int character)
{
    if (TDoutcount < 1)
        td::write_out();
    *TDobptr++ = static_cast<char>(character);
    td::write_bytes(TDoutbuf, static_cast<std::size_t>(TDobptr - TDoutbuf));
    empty_buffer();
}

}  // extern "C"
