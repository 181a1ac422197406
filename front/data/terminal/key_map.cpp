// The key map with its built-in defaults, the menu items' labels, the
// frs-key and character-operation tables, and the state of reading
// key-map files: the macro being defined, the error file, the label tag
// and the form layer's dump hook.
#include <cstdio>

#include "fe_keys.h"

namespace {

constexpr int8_t kEditor = FK_MODE_EDITOR;
constexpr int8_t kBoth = FK_MODE_BOTH;
constexpr int8_t kDefault = FK_LEVEL_DEFAULT;
constexpr KEYMAPENT kNone = {nullptr, FK_CODE_NONE, 0, FK_LEVEL_NONE};

constexpr KEYMAPENT bound(int16_t code, int8_t mode) { return {nullptr, code, mode, kDefault}; }

constexpr KEYMAPENT kUnbound = {nullptr, -1, 2, 2};

}  // namespace

extern "C" {

KEYMAPENT keymap[FK_KEYMAP_SIZE] = {
    bound(-38, kEditor),   // control-A: duplicate
    bound(-33, kBoth),     // control-B: scrolldown
    kNone,                 // control-C
    bound(-25, kEditor),   // control-D: deletechar
    bound(-35, kEditor),   // control-E: mode
    bound(-32, kBoth),     // control-F: scrollup
    bound(-43, kBoth),     // control-G: scrollleft
    bound(-2, kBoth),      // control-H: leftchar
    bound(-29, kBoth),     // control-I: nextfield
    bound(-5, kBoth),      // control-J: downline
    bound(-4, kBoth),      // control-K: upline
    bound(-3, kBoth),      // control-L: rightchar
    bound(-37, kBoth),     // control-M: clearrest
    bound(-41, kBoth),     // control-N: newrow
    bound(-44, kBoth),     // control-O: scrollright
    bound(-30, kBoth),     // control-P: previousfield
    kNone,                 // control-Q
    bound(-9, kBoth),      // control-R: previousword
    kNone,                 // control-S
    kNone,                 // control-T
    bound(-8, kBoth),      // control-U: nextword
    bound(-28, kEditor),   // control-V: editor
    bound(-31, kBoth),     // control-W: redraw
    bound(-24, kEditor),   // control-X: clear
    kNone,                 // control-Y
    kNone,                 // control-Z
    bound(-40, kBoth),     // ESC: menu
    bound(-36, kEditor),   // DEL: rubout
    bound(-4, kBoth),      // up arrow: upline
    bound(-5, kBoth),      // down arrow: downline
    bound(-3, kBoth),      // right arrow: rightchar
    bound(-2, kBoth),      // left arrow: leftchar
    bound(-40, kBoth),     // PF1: menu
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,   // PF2 .. PF11
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,   // PF12 .. PF21
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,   // PF22 .. PF31
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,          // PF32 .. PF40
};

char *menumap[FK_MENU_ITEMS] = {};

KEYMAPENT frsoper[FK_FRSKEYS] = {
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
    kUnbound, kUnbound, kUnbound, kUnbound, kUnbound,
};
static_assert(sizeof frsoper / sizeof frsoper[0] == FK_FRSKEYS);

// In the read-only loop the letters h, j, k, l, n, p, the brackets and the
// space bar move the cursor; every other character is data.
int16_t froperation[FK_CHARACTERS] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0x10
    -49, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x20: space
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0x30
    // 0x40: H J K L N P
    -1, -1, -1, -1, -1, -1, -1, -1, -2, -1, -5, -4, -3, -1, -29, -1,
    -30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -6, -1, -7, -1, -1,   // 0x50: P [ ]
    -1, -1, -1, -1, -1, -1, -1, -1, -2, -1, -5, -4, -3, -1, -29, -1,   // 0x60: h j k l n
    -30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0x70: p
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0x80
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -36,  // 0xF0: byte 255 rubout
};
unsigned char fropflg[FK_CHARACTERS] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x10
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x20: space
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x30
    0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 4, 4, 0, 4, 0,   // 0x40: H J K L N
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 0,   // 0x50: P [ ]
    0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 4, 4, 0, 4, 0,   // 0x60: h j k l n
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x70: p
};

int32_t beingdef = 0;
char FKerfnm[FK_ERROR_FILE_SIZE] = "tmzkey.err";
FILE *erfile = nullptr;
int32_t keyerrcnt = 0;
int32_t no_errfile = 0;
int32_t parsing = 0;
int32_t FKdebug = 0;

int32_t ZRFTltLabelTag = 0;
FT_DUMP_HOOK FTdmpmsg = nullptr;

}
