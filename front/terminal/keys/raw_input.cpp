// Raw input of the terminal driver: one byte at a time from the driver's
// push-back stack or the terminal, with the terminal's time-out and end of
// input, and the input prefix through which some terminals send 8-bit
// characters (ZA followed by a character stands for that character plus
// ZC). The stack holds IT_PUSHBACK_SIZE bytes; its top is the next byte.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/ex.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_keys.h"
#include "fe_terminal.h"
#include "terminal/cells.h"
#include "terminal/keys/raw_input.h"

namespace {

constexpr unsigned char kBlank = ' ';

struct PushBack {
    std::array<unsigned char, IT_PUSHBACK_SIZE> bytes{};
    std::size_t count = 0;
};
PushBack stack;

// The bytes ITin read while matching the prefix, pushed back so that a
// fresh read gives the first of them.
KEYSTROKE *deliver_unchanged(const std::string &read)
{
    td::push_back(reinterpret_cast<const unsigned char *>(read.data()), read.size());
    return ITnxtch();
}

// ITin with a prefix: the prefix and one more character give that
// character shifted; a read that times out ends the prefix, whose
// characters are then delivered as they came (no blank of the time-out).
KEYSTROKE *prefixed_input()
{
    KEYSTROKE *key = ITnxtch();
    const auto *prefix = reinterpret_cast<const unsigned char *>(ZZA);
    if (ZRFTtmout != 0 || key->character != prefix[0])
        return key;
    std::string read(1, static_cast<char>(key->character));
    for (std::size_t i = 1; prefix[i] != '\0'; ++i) {
        key = ITnxtch();
        if (ZRFTtmout != 0)
            return deliver_unchanged(read);
        read += static_cast<char>(key->character);
        if (key->character != prefix[i])
            return deliver_unchanged(read);
    }
    key = ITnxtch();
    if (ZRFTtmout != 0)
        return deliver_unchanged(read);
    key->character = static_cast<unsigned char>(key->character + ZZC);
    return key;
}

}  // namespace

bool td::push_back(const unsigned char *bytes, std::size_t length)
{
    if (length > stack.bytes.size() - stack.count) {
        ZRUGfer(stdout, E_TD0001_PUSHBACK_OVERFLOW, UG_ERR_ERROR, 0);
        return false;
    }
    for (std::size_t i = length; i > 0; --i)
        stack.bytes[stack.count++] = bytes[i - 1];
    return true;
}

extern "C" {

KEYSTROKE *ITnxtch(void)
{
    ZRFTtmout = 0;
    int32_t byte = 0;
    if (stack.count > 0) {
        byte = stack.bytes[--stack.count];
    } else {
        byte = TEget(ZRFTntsNumTmoutSecs);
        if (byte == TE_END_OF_INPUT) {
            EXsignal(TD_END_OF_INPUT, 0);
            // A handler that lets the program go on gets a time-out.
            byte = TE_TIMEOUT;
        }
        if (byte == TE_TIMEOUT) {
            ZRFTtmout = 1;
            byte = kBlank;
        }
    }
    return TDsetKS(TDgetKS(), byte & 0xFF, 1);
}

KEYSTROKE *ITin(void)
{
    KEYSTROKE *key = td::has(ZZA) ? prefixed_input() : ITnxtch();
    if (ITdebug != 0)
        std::printf("ITin returns %x\n", static_cast<unsigned>(key->character));
    return key;
}

void ITpushback(const char *text)
{
    if (text != nullptr)
        td::push_back(reinterpret_cast<const unsigned char *>(text), std::strlen(text));
}

}  // extern "C"
