// The terminal description as terminal set-up fills it: every flag,
// string and key capability in its global, the two tables through which
// set-up fills them in termcap-name order (sflags, sstrs), the key strings
// the key input matches (KEYSEQ), and the numbers read with them. Until
// set-up the size is 0, every flag 0 and every string the empty string,
// which counts as absent.
#include "fe_terminal.h"

namespace {

char no_capability[1] = "";

}  // namespace

extern "C" {

#define TD_DEFINE_FLAG(name, global) int32_t global = 0;
#define TD_DEFINE_STRING(name, global) char *global = no_capability;
TD_FLAG_TABLE(TD_DEFINE_FLAG)
TD_STRING_TABLE(TD_DEFINE_STRING)
TD_KEY_TABLE(TD_DEFINE_STRING)

#define TD_ADDRESS(name, global) &global,
int32_t *sflags[TD_FLAG_COUNT] = {TD_FLAG_TABLE(TD_ADDRESS)};
char **sstrs[TD_STRING_COUNT + TD_KEY_COUNT] = {TD_STRING_TABLE(TD_ADDRESS) TD_KEY_TABLE(TD_ADDRESS)};

char KEYNULLDEF[1] = "";
#define TD_KEYNULLDEF(name, global) KEYNULLDEF,
char *KEYSEQ[TD_KEY_COUNT] = {TD_KEY_TABLE(TD_KEYNULLDEF)};

int32_t ZRLINES = 0;
int32_t ZRCOLS = 0;
int32_t ZRTDflu_firstlineused = 0;

int32_t ZRTDYN = 0;
int32_t ZRTDYO = 0;
int32_t ZRTDGC = 0;
int32_t ZRTDGR = 0;
int32_t ZRTDGA = 0;
int32_t ZRTD_GC = 0;
int32_t ZRTD_GR = 0;
int32_t ZRTDGX = 0;
int32_t ZRTDGY = 0;

int32_t ZRKEYNUMS = 0;
int32_t FKEYS = 0;
int32_t MAXFKEYS = 0;
int32_t MENUCHAR = 27;
TD_INPUT_FUNCTION in_func = FKgetc;

}

#define TD_ONE(name, global) +1
static_assert(0 TD_FLAG_TABLE(TD_ONE) == TD_FLAG_COUNT);
static_assert(0 TD_STRING_TABLE(TD_ONE) == TD_STRING_COUNT);
static_assert(0 TD_KEY_TABLE(TD_ONE) == TD_KEY_COUNT);
