// Fuzz target of the key-map files: the input's first byte chooses a
// terminal (with function keys, without, or with an input prefix of ESC);
// the rest is an application's key-map file read through FTmapfile, on a
// key map put back to its defaults for each input. Every entry must hold a
// code, mode and level the key map knows, every macro text a string of the
// key input's length, and the files stay in the scratch directory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_keys.h"
#include "fe_memory.h"
#include "fe_terminal.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "keymap_file: %s\n", what);
    std::abort();
}

constexpr const char *kTerminals[] = {"zr-keys", "zr-noso", "zr-prefix"};
constexpr std::size_t kTerminalCount = sizeof kTerminals / sizeof kTerminals[0];

std::array<KEYMAPENT, FK_KEYMAP_SIZE> default_keys;
std::array<char *, FK_MENU_ITEMS> default_menu_labels;
std::array<int32_t, TD_KEY_COUNT_PF> default_switches;

int32_t quiet(const char *, const char *) { return 0; }

// Where the file is written and its error file lands: the current
// directory while it is read (the fuzzer's own paths may be relative).
char scratch[] = "/tmp/zrkeymapfuzz.XXXXXX";

void once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (std::freopen("/dev/null", "r", stdin) == nullptr)
        fail("no /dev/null");
    if (mkdtemp(scratch) == nullptr)
        fail("no scratch directory");
    std::atexit([] { rmdir(scratch); });
    zrugfrs_setting(nullptr, quiet);
    ZRFTltLabelTag = FEgettag();
    std::copy(std::begin(keymap), std::end(keymap), default_keys.begin());
    std::copy(std::begin(menumap), std::end(menumap), default_menu_labels.begin());
    std::copy(std::begin(macexp), std::end(macexp), default_switches.begin());
    setenv("ZR_TERMCAP_FILE", ZR_FIXTURE_TERMCAP, 1);
}

void back_to_defaults()
{
    std::copy(default_keys.begin(), default_keys.end(), keymap);
    std::copy(default_menu_labels.begin(), default_menu_labels.end(), menumap);
    std::copy(default_switches.begin(), default_switches.end(), macexp);
    for (char *&text : KEYDEFS)
        text = KEYNULLDEF;
    FEfree(static_cast<FE_TAG>(ZRFTltLabelTag));
}

bool known_code(int32_t code)
{
    return (code < 0 && code >= -60) || code == FK_CODE_OFF || code == FK_CODE_NONE ||
           (code >= FK_CODE_MENU_ITEM(1) && code <= FK_CODE_MENU_ITEM(FK_MENU_ITEMS)) ||
           (code >= FK_CODE_FRSKEY(1) && code <= FK_CODE_FRSKEY(FK_FRSKEYS));
}

void check_key_map()
{
    for (const KEYMAPENT &e : keymap) {
        if (!known_code(e.code))
            fail("an entry with a code the key map does not know");
        if (e.mode != 0 && e.mode != FK_MODE_EDITOR && e.mode != FK_MODE_BOTH)
            fail("an entry with a mode the key map does not know");
        if (e.level < FK_LEVEL_NONE || e.level > FK_LEVEL_APPLICATION)
            fail("an entry with a level a file cannot give");
        if (e.label != nullptr && std::strlen(e.label) >= 2 * FK_LINE_SIZE)
            fail("a label longer than a line can give");
    }
    for (char *text : KEYDEFS)
        if (std::strlen(text) >= FK_LINE_SIZE)
            fail("a macro text longer than a line can give");
    if (parsing != 0 || erfile != nullptr)
        fail("reading did not end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    once();
    back_to_defaults();
    setenv("TERM_TAMRIS", kTerminals[data[0] % kTerminalCount], 1);
    TEfakeForTest(24, 80, 0);
    ZRLINES = ZRCOLS = 0;
    if (TDinitscr() != 0)
        fail("the terminal does not open");
    const int back = open(".", O_RDONLY | O_DIRECTORY);
    if (back < 0 || chdir(scratch) != 0)
        fail("no scratch directory");
    std::ofstream("in.map", std::ios::binary)
        .write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
    FTmapfile("in.map");
    check_key_map();
    std::remove("app_tmzkey.err");
    std::remove("in.map");
    if (fchdir(back) != 0)
        fail("the directory of before is gone");
    close(back);
    TDendwin();
    TEflush();
    TEfakeForTest(-1, 0, 0);
    return 0;
}
