// Fuzz target of the key input: the input's first byte chooses a terminal
// (the project's xterm, or an entry of the terminal tests' termcap file with
// compact or decimal locator reports, the escape-command emulator with and
// without function keys, or arrows read as their last byte) and whether the
// front end is in test mode; the rest are the bytes the terminal sends,
// read through the forms' key reader until the end of input, with the
// function keys' macros of a fixed set that nest, refer to the menu key,
// to themselves, to keys out of range and fill the expansion buffer. Every
// key stroke must be one the header lists, and the push-back buffer within
// its bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <portlayer/ex.h>
#include <portlayer/te.h>

#include "fe_catalog.h"
#include "fe_keys.h"
#include "fe_screen.h"
#include "fe_terminal.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "key_input: %s\n", what);
    std::abort();
}

struct Terminal {
    const char *type;
    bool fixture;   // from the terminal tests' termcap file
};
constexpr Terminal kTerminals[] = {
    {"zr-xterm", false},   {"zr-keys-xt", true},  {"zr-keys-dt", true},
    {"zr-keys-ws", true},  {"zr-emulator", true}, {"zr-keys-xf", true},
};
constexpr std::size_t kTerminalCount = sizeof kTerminals / sizeof kTerminals[0];

// The macros: PF2 and PF3 refer to each other, PF5 holds the menu key, PF6
// refers to itself, PF7 to a key out of range, PF8 fills the buffer, PF9
// to a key without a macro, PF10 holds a key sequence.
std::string macro_texts[TD_KEY_COUNT_PF];

void set_macros()
{
    const char refer = TD_BYTE_MACRO_KEY;
    macro_texts[1] = std::string("ab") + refer + '\x03';
    macro_texts[2] = std::string("c") + refer + '\x02' + "d";
    macro_texts[4] = std::string("e") + refer + '\x01';
    macro_texts[5] = std::string(1, refer) + '\x06';
    macro_texts[6] = std::string(1, refer) + '\x29';
    macro_texts[7] = std::string(200, 'f') + refer + '\x02';
    macro_texts[8] = std::string(1, refer) + '\x14';
    macro_texts[9] = "\x1bOA\x1d\x1d" "A(7)\x1d";
    for (int32_t i = 0; i < TD_KEY_COUNT_PF; ++i)
        KEYDEFS[i] = macro_texts[i].empty() ? KEYNULLDEF : macro_texts[i].data();
}

void once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A person at a terminal is given time to read a macro message; the
    // fuzzer is not one.
    if (std::freopen("/dev/null", "r", stdin) == nullptr)
        fail("no /dev/null");
    set_macros();
    ZRFTcommfile = std::fopen("/dev/null", "w");
}

bool valid(const KEYSTROKE *key)
{
    if (key == nullptr)
        return false;
    if (key->code == 0)
        return true;
    if (key->code >= TD_KEY_UP && key->code <= TD_KEY_PF40)
        return key->character == 0;
    return key->code >= TD_REPORT_LOCATOR && key->code <= TD_REPORT_FIELD;
}

int32_t end_of_input(EX_ARGS *args)
{
    return args->exarg_num == TD_END_OF_INPUT ? EX_DECLARE : EX_RESIGNAL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    once();
    const Terminal &terminal = kTerminals[data[0] % kTerminalCount];
    ZRUIfedata()->fd_test_mode = (data[0] & 0x80) != 0 ? 1 : 0;
    setenv("TERM_TAMRIS", terminal.type, 1);
    if (terminal.fixture)
        setenv("ZR_TERMCAP_FILE", ZR_FIXTURE_TERMCAP, 1);
    else
        unsetenv("ZR_TERMCAP_FILE");
    TEfakeForTest(24, 80, 0);
    ZRLINES = ZRCOLS = 0;
    if (TDinitscr() != 0)
        fail("the terminal does not open");
    std::vector<int32_t> events(data + 1, data + size);
    TEscriptForTest(events.data(), static_cast<int32_t>(events.size()));

    // Each byte gives at most one key stroke, a macro at most its
    // expansion; a reader that went on longer would not end.
    const std::size_t most = 300 * (size + 1);
    std::size_t read = 0;
    const int32_t ended = EXguard(end_of_input, [&] {
        while (read++ < most) {
            if (!valid(FTgetch()))
                fail("a key stroke the header does not list");
            if (kbufp < 0 || kbufp > FK_BUFFER_SIZE)
                fail("the push-back buffer out of bounds");
        }
    });
    if (ended != TD_END_OF_INPUT)
        fail("the input did not end");

    // Nothing is left for the next input.
    EXguard(end_of_input, [] {
        for (;;)
            ITnxtch();
    });
    kbufp = 0;
    TDendwin();
    TEflush();
    TEfakeForTest(-1, 0, 0);
    return 0;
}
