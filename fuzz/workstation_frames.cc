// Fuzz target of the workstation line: the input is what the line
// delivers to a system whose hand-shake is done (workstation mode on),
// after a frame that resynchronises the letters. Messages are read until
// the read fails or the input ends, the field readers run over each of
// them, then one user input is read. Every message must lie within its
// buffer, every reader stay within its message, and nothing may wait once
// the input has ended.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <portlayer/te.h>

#include "fe_workstation.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "workstation_frames: %s\n", what);
    std::abort();
}

std::string frame(const std::string &payload, char letter)
{
    std::string body = payload + letter;
    unsigned sum = 0;
    for (const char byte : body)
        sum += static_cast<unsigned char>(byte);
    return "\x02" + body + static_cast<char>(((sum & 0xFFu) >> 2) + 0x20u) + "\x01\r";
}

void line(const std::string &bytes)
{
    std::vector<int32_t> events;
    for (const char byte : bytes)
        events.push_back(static_cast<unsigned char>(byte));
    TEscriptForTest(events.data(), static_cast<int32_t>(events.size()));
}

void once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    unsetenv("QW_ERR_FILE");
    unsetenv("QW_LOG_FILE");
    TEfakeForTest(24, 80, 0);
    TEENV_INFO info{};
    if (TEopen(&info) != 0)
        fail("no fake terminal");
    line(frame("X310", 'A') + frame("P2606.3/3 display/1)", 'B') + frame("X3161", 'C') +
         frame("P2611;2,3,4,5,6;program;", 'D') + frame("P2621,2,3,4,5,6,7,8,9;10;11,12,13,14;", 'E'));
    if (ZRQWiInit(1) != 0 || ZRQWiqIsQws() != 1)
        fail("no hand-shake");
}

void check(const QWMSG *message)
{
    if (message->length < 0 || message->length >= QW_MSG_SIZE || message->position < 0 ||
        message->position > message->length)
        fail("a message outside its buffer");
}

// Every reader over a copy of the message, until each has used it up.
void read_fields(const QWMSG *message)
{
    static const char separators[] = {';', ',', '.', '/', ' ', ')', '\0'};
    for (const char separator : separators) {
        static QWMSG copy;
        std::memcpy(&copy, message, sizeof copy);
        int32_t number = 0;
        char text[QW_MSG_SIZE];
        for (int guard = 0; guard < QW_MSG_SIZE; ++guard) {
            const int32_t before = copy.position;
            const bool decimal = ZRQWmgdMsgGetDec(&copy, &number, separator) == 0;
            const bool string = ZRQWmgsMsgGetStr(&copy, text, sizeof text, separator) == 0;
            check(&copy);
            if (string && std::strlen(text) >= sizeof text)
                fail("a text past its buffer");
            if ((!decimal && !string) || copy.position == before)
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    once();
    TEfakeForTest(24, 80, 0);   // a fresh line: what earlier inputs left is gone
    line(frame("X001", '?') + std::string(reinterpret_cast<const char *>(data), size));
    int32_t letter = 0;
    int32_t number = 0;
    while (QWMSG *message = ZRQWgeGetEvent(&letter, &number)) {
        check(message);
        read_fields(message);
    }
    KEYSTROKE key{};
    ZRQWduiDoUsrInput(&key);
    return 0;
}
