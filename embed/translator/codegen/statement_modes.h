/* The run-time statement modes that generated code sets with ZRsqMods: the
 * singleton SELECT, blank padding of fetched character values (-blank_pad)
 * and the end-of-string check of C strings sent (-check_eos), whose state
 * the translator follows so it is switched on once per statement and off
 * at its end. */
#ifndef EMBED_TRANSLATOR_STATEMENT_MODES_H
#define EMBED_TRANSLATOR_STATEMENT_MODES_H

#include <cstdint>

/* The modes. */
constexpr int32_t SQ_SINGLETON = 1;
constexpr int32_t SQ_CONNECT_WITH = 2;
constexpr int32_t SQ_DYNAMIC_SELECT = 3;   /* the rows of EXECUTE IMMEDIATE's query */
constexpr int32_t SQ_BLANK_PAD_ON = 5;
constexpr int32_t SQ_BLANK_PAD_OFF = 6;
constexpr int32_t SQ_EOS_ON = 7;
constexpr int32_t SQ_EOS_OFF = 8;

/* Writes ZRsqMods(mode) in an argument sub-list of its own; modes 7 and 8
 * turn the end-of-string mode on and off. */
void sqmods(int32_t mode);

/* Writes sqmods(7) only while the end-of-string mode is off, sqmods(8)
 * only while it is on. */
void sqmods_switch(int32_t mode);

/* A statement's own mode setting under its option: the blank-padding
 * modes 5 and 6 under -blank_pad, the end-of-string modes 7 and 8 (as
 * sqmods_switch) under -check_eos; nothing without the option. */
void sqmods_option(int32_t mode);

/* 1 unless -check_eos is set and the end-of-string mode is on. */
int32_t sqmods_idle();

#endif
