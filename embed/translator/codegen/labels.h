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

/* The label state of the run: the open blocks and the counters of each
 * kind (which live for the run, so labels stay unique across the files of
 * an output); lbl_index holds the depth in its low 16 bits. */
extern LBL_LABELS lbl_labels;
extern int32_t lbl_index;

/* In the routines below a level is an index into the open blocks, the
 * outermost 0; a negative level names the innermost block. */

/* A new file: every level's mode and adjustment cleared (the counters
 * stay). */
void lbl_init();

/* Opens a block that records the current number of each kind; more than
 * nine open blocks is the fatal E_EQ0326_TOO_DEEP. */
void lbl_enter_block();

/* Closes the innermost block, whose numbers become the current ones again;
 * with no block open, the fatal E_EQ0327_NO_BLOCK. */
void lbl_exit_block();

/* A new number of `kind`, which becomes its current one. */
int32_t lbl_next(int32_t kind);

/* The current number of `kind`. */
int32_t lbl_current(int32_t kind);

/* The "I" labels start again from 0. */
void lbl_reset_i();

/* Sets the innermost block's mode (LBLm...); with no block open, the fatal
 * E_EQ0327_NO_BLOCK. */
void lbl_set_mode(int32_t mode);

/* The mode and the adjustment of a level, and setting the adjustment. */
int32_t lbl_mode(int32_t level);
int32_t lbl_adj(int32_t level);
void lbl_set_adj(int32_t level, int32_t value);

/* Marks the current number of `kind` used in every open block that holds
 * it, innermost first, so that its label is written. */
void lbl_use(int32_t kind);

/* 1 when a jump used the number of `kind` that the block just left holds
 * (in it or an enclosing block that holds the same number), else 0. */
int32_t lbl_is_used(int32_t kind);

/* The label number of a block mode's kind: at `level`, or the current one
 * for a negative level; an unknown mode is E_EQ0328_BAD_MODE and counts as a
 * SELECT loop. */
int32_t lbl_value(int32_t mode, int32_t level);

/* The innermost level whose mode has a bit of `mask`, or -1; with `close`
 * set, the closing call of each block passed over is generated (an exit
 * statement leaving them). */
int32_t lbl_find(int32_t mask, int32_t close);

/* The label debug dump on the dump stream. */
void lbl_dump();

#endif
