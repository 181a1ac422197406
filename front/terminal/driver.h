// What the terminal driver's output, motion, attribute and set-up routines
// share: batches of output, bytes and capability strings put into the
// output buffer, the buffer written to the terminal, the strings of the
// video combinations, the cursor-addressing expansion with its failure, and
// the terminal type of the environment. Private to libformsrt.
#ifndef FRONT_TERMINAL_DRIVER_H
#define FRONT_TERMINAL_DRIVER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fe_terminal.h"

namespace td {

// A batch of output: while it lives, the output buffer is an array of its
// own. What an enclosing buffer held is written out first, so that bytes
// reach the terminal in the order they were put; at the end the batch's
// bytes are written out and flushed, and the enclosing buffer, empty, is in
// use again.
class OutputBatch {
public:
    OutputBatch();
    ~OutputBatch();
    OutputBatch(const OutputBatch &) = delete;
    OutputBatch &operator=(const OutputBatch &) = delete;

private:
    char bytes_[TD_OUTPUT_SIZE];
    char *enclosing_;
};

// Puts one byte into the output buffer, writing the buffer out when the
// byte fills it.
void put(char byte);

// Sends a capability string through the output buffer (TDtputs with
// _TDputchar); nothing for an absent one.
void send(const char *capability, int32_t lines = 0);

// TDtputs of `length` bytes, which may hold NUL bytes.
void send_counted(const char *string, std::size_t length, int32_t lines, int (*output)(int));

// Writes bytes to the terminal (TEwrite), through the output prefix when
// the terminal has one.
void write_bytes(const char *bytes, std::size_t count);

// Writes out what the output buffer holds, empties it and flushes the
// terminal's output; nothing when it is empty.
void write_out();

// The strings of the video combinations 0 .. 15 (0: every attribute off).
inline constexpr std::array<char **, 16> kVideoStrings = {
    &ZREA, &ZRBO, &ZRUS, &ZRZB, &ZRBL, &ZRZC, &ZRZE, &ZRZH,
    &ZRRV, &ZRZD, &ZRZF, &ZRZK, &ZRZG, &ZRZJ, &ZRZI, &ZRZA,
};

// The colour strings of colours 0 .. 7 (0: the default colour).
inline constexpr std::array<char **, 8> kColourStrings = {
    &ZRYA, &ZRYB, &ZRYC, &ZRYD, &ZRYE, &ZRYF, &ZRYG, &ZRYH,
};

// TDtgoto, telling whether the format could not be expanded.
char *cursor_address(const char *format, int32_t column, int32_t row, bool *failed);

// The terminal type: TERM_TAMRIS when set and not empty, else TERM, else
// the empty text; lowered with `lowered`.
std::string terminal_type(bool lowered);

}  // namespace td

#endif
