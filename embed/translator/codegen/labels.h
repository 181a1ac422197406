/* The block-label manager: label numbers per kind, the stack of open
 * blocks (display loops, menus, activations, SELECT and table-field loops)
 * with the numbers each block saw and used, and the search for the block an
 * exit statement leaves to, closing the blocks in between. */
#ifndef EMBED_TRANSLATOR_LABELS_H
#define EMBED_TRANSLATOR_LABELS_H

#include <cstdint>

/* Label kinds. */
constexpr int32_t LBL_RET = 0;    /* "R": SELECT loops */
constexpr int32_t LBL_FORM = 1;   /* "F": display blocks and menus */
constexpr int32_t LBL_TBL = 2;    /* "T": table-field loops */
constexpr int32_t LBL_INTR = 3;   /* "I" */
constexpr int32_t LBL_KINDS = 4;

/* Block modes. */
constexpr int32_t LBLmDISPLAY = 1;   /* adjustment 1: a form display, 2: a nested menu */
constexpr int32_t LBLmRETLOOP = 2;
constexpr int32_t LBLmACTIVATE = 4;
constexpr int32_t LBLmTBDATA = 8;
constexpr int32_t LBLmTBUNLD = 16;
constexpr int32_t LBLmFORM = 32;

constexpr int32_t LBL_MAXDEPTH = 10;

struct LBL_SLOT {
    int16_t num;
    uint8_t flag;
    uint8_t used;
};

struct LBL_LEVEL {
    LBL_SLOT kinds[LBL_KINDS];
    int16_t mode;
    int16_t adj;
};

struct LBL_COUNTER {
    int16_t current;
    int16_t highest;
};

struct LBL_LABELS {
    LBL_LEVEL levels[LBL_MAXDEPTH];
    LBL_COUNTER counters[LBL_KINDS];
};

extern LBL_LABELS lbl_labels;
extern int32_t lbl_index;

void lbl_init();
void lbl_enter_block();
void lbl_exit_block();
int32_t lbl_next(int32_t kind);
int32_t lbl_current(int32_t kind);
void lbl_reset_i();
void lbl_set_mode(int32_t mode);
int32_t lbl_mode(int32_t level);
int32_t lbl_adj(int32_t level);
void lbl_set_adj(int32_t level, int32_t value);
void lbl_use(int32_t kind);
int32_t lbl_is_used(int32_t kind);
int32_t lbl_value(int32_t mode, int32_t level);
int32_t lbl_find(int32_t mask, int32_t close);
void lbl_dump();

#endif
