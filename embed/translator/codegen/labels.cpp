// Block labels of generated code. Each kind of label has a counter that
// lives for the run, so labels stay unique when include files share an
// output; each open block records the numbers it saw, and which of them a
// jump used, so that only used labels are written and an exit statement can
// close every block it leaves.
#include <cstdio>

#include <portlayer/si.h>

#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "diagnostics.h"
#include "esq_state.h"

LBL_LABELS lbl_labels{};
int32_t lbl_index = 0;

namespace {

constexpr char kKindLetters[LBL_KINDS + 1] = "RFTI";

int32_t depth() { return lbl_index & 0xFFFF; }

// The level a caller names: a negative level is the innermost one.
LBL_LEVEL &level_at(int32_t level)
{
    if (level < 0)
        level = depth() - 1;
    if (level < 0)
        level = 0;
    if (level >= LBL_MAXDEPTH)
        level = LBL_MAXDEPTH - 1;
    return lbl_labels.levels[level];
}

// The label kind of a block mode; an unknown mode is reported and counts
// as a SELECT loop.
int32_t kind_of(int32_t mode)
{
    switch (mode) {
    case LBLmRETLOOP:
        return LBL_RET;
    case LBLmDISPLAY:
    case LBLmACTIVATE:
    case LBLmFORM:
        return LBL_FORM;
    case LBLmTBDATA:
    case LBLmTBUNLD:
    case LBLmTBDATA | LBLmTBUNLD:
        return LBL_TBL;
    default: {
        int32_t kind = LBL_RET;
        er_write(E_EQ0328_BAD_MODE, EQ_ERROR, 2, &mode, &kind);
        return LBL_RET;
    }
    }
}

// The run-time call that closes a block left by an exit, or 0 for none.
int32_t closing_call(const LBL_LEVEL &level)
{
    if ((level.mode & LBLmDISPLAY) != 0)
        return level.adj == 2 ? ZRENDNEST : ZRENDFRM;
    if ((level.mode & LBLmACTIVATE) != 0)
        return ZRENDFRM;
    if ((level.mode & LBLmRETLOOP) != 0)
        return ZRBREAK;
    if ((level.mode & LBLmTBDATA) != 0)
        return ZRTDATEND;
    if ((level.mode & LBLmTBUNLD) != 0)
        return ZRTUNEND;
    return 0;
}

}  // namespace

void lbl_init()
{
    for (LBL_LEVEL &level : lbl_labels.levels) {
        level.mode = 0;
        level.adj = 0;
    }
}

void lbl_enter_block()
{
    if (depth() >= LBL_MAXDEPTH - 1) {
        char limit[] = "10";
        er_write(E_EQ0326_TOO_DEEP, EQ_FATAL, 1, limit);
    }
    LBL_LEVEL &level = lbl_labels.levels[depth()];
    level.mode = 0;
    level.adj = 0;
    for (int32_t kind = 0; kind < LBL_KINDS; ++kind)
        level.kinds[kind] = {lbl_labels.counters[kind].current, 0, 0};
    ++lbl_index;
}

void lbl_exit_block()
{
    if (depth() <= 0)
        er_write(E_EQ0327_NO_BLOCK, EQ_FATAL, 0);
    --lbl_index;
    const LBL_LEVEL &level = lbl_labels.levels[depth()];
    for (int32_t kind = 0; kind < LBL_KINDS; ++kind)
        lbl_labels.counters[kind].current = level.kinds[kind].num;
}

int32_t lbl_next(int32_t kind)
{
    LBL_COUNTER &counter = lbl_labels.counters[kind];
    counter.current = ++counter.highest;
    return counter.current;
}

int32_t lbl_current(int32_t kind) { return lbl_labels.counters[kind].current; }

void lbl_reset_i() { lbl_labels.counters[LBL_INTR] = {0, 0}; }

void lbl_set_mode(int32_t mode)
{
    if (depth() <= 0)
        er_write(E_EQ0327_NO_BLOCK, EQ_FATAL, 0);
    level_at(-1).mode = static_cast<int16_t>(mode);
}

int32_t lbl_mode(int32_t level) { return level_at(level).mode; }

int32_t lbl_adj(int32_t level) { return level_at(level).adj; }

void lbl_set_adj(int32_t level, int32_t value) { level_at(level).adj = static_cast<int16_t>(value); }

void lbl_use(int32_t kind)
{
    const int16_t number = lbl_labels.counters[kind].current;
    for (int32_t level = depth() - 1; level >= 0; --level) {
        LBL_SLOT &slot = lbl_labels.levels[level].kinds[kind];
        if (slot.num != number)
            break;
        slot.used = 1;
    }
}

int32_t lbl_is_used(int32_t kind)
{
    // The level just left keeps its record in place.
    const int32_t left = depth();
    if (left >= LBL_MAXDEPTH)
        return 0;
    const int16_t number = lbl_labels.levels[left].kinds[kind].num;
    for (int32_t level = left; level >= 0; --level) {
        const LBL_SLOT &slot = lbl_labels.levels[level].kinds[kind];
        if (slot.num != number)
            break;
        if (slot.used != 0)
            return 1;
    }
    return 0;
}

int32_t lbl_value(int32_t mode, int32_t level)
{
    const int32_t kind = kind_of(mode);
    if (level < 0)
        return lbl_labels.counters[kind].current;
    return level_at(level).kinds[kind].num;
}

int32_t lbl_find(int32_t mask, int32_t close)
{
    for (int32_t level = depth() - 1; level >= 0; --level) {
        const LBL_LEVEL &block = lbl_labels.levels[level];
        if ((block.mode & mask) != 0)
            return level;
        if (close != 0) {
            if (const int32_t call = closing_call(block); call != 0)
                gen_call(call);
        }
    }
    return -1;
}

void lbl_dump()
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "\n*** Label Manager Dump ***\nHighwater:         ");
    for (int32_t kind = 0; kind < LBL_KINDS; ++kind)
        SIfprintf(dump, "%c: (h=%d, c=%d)  ", kKindLetters[kind], lbl_labels.counters[kind].highest,
                  lbl_labels.counters[kind].current);
    SIfprintf(dump, "\n");
    for (int32_t level = depth() - 1; level >= 0; --level) {
        const LBL_LEVEL &block = lbl_labels.levels[level];
        SIfprintf(dump, "%d: mode/adj=%02o/%02o, ", level, static_cast<unsigned>(block.mode),
                  static_cast<unsigned>(block.adj));
        for (int32_t kind = 0; kind < LBL_KINDS; ++kind)
            SIfprintf(dump, "%c(u=%d c=%d f=%x) ", kKindLetters[kind], block.kinds[kind].used,
                      block.kinds[kind].num, block.kinds[kind].flag);
        SIfprintf(dump, "\n");
    }
    SIfprintf(dump, "\n");
    SIflush(dump);
}
