// The terminal behind the TE routines: the real one (termios, poll, read,
// write) or the fake one of the tests. The routines queue output and read
// test input themselves and hand the rest to the terminal in use.
#ifndef PORTLAYER_TE_BACKEND_H
#define PORTLAYER_TE_BACKEND_H

#include <cstdint>
#include <string_view>

#include <portlayer/te.h>

namespace te {

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual int32_t open(TEENV_INFO *info) = 0;
    virtual int32_t restore(int32_t mode) = 0;
    virtual int32_t close() = 0;
    virtual int32_t get(int32_t seconds) = 0;   // a byte, TE_TIMEOUT or TE_END_OF_INPUT
    virtual void drop_input() = 0;
    virtual void send(std::string_view bytes) = 0;   // all of it, now
    // A screen image at the end of a refresh; only the fake keeps it.
    virtual void image(int32_t, int32_t, char **, unsigned char **, int32_t *) {}
};

// The terminal in use: the fake one while it is switched on.
Terminal &terminal();
Terminal &real_terminal();
Terminal *fake_terminal();   // null while it is off

// The size TEtermcap gave, 0 before it.
int32_t image_lines();
int32_t image_columns();

// Sends what TEput and TEwrite queued (also to the test output file).
void send_queued();

// Test files: the next byte of the test input (EOF at its end), or
// kNoTestInput when there is none; a copy of what is sent.
constexpr int kNoTestInput = -2;
int test_input();
void copy_to_test_output(std::string_view bytes);

// The number of bytes standard input's stream holds already.
std::size_t stream_pending();

}  // namespace te

#endif
