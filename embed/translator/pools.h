/* The translator's small storage utilities: pooled string tables reset
 * wholesale instead of freed, queues of fixed-size elements with free
 * lists, and the case-blind binary search of sorted word tables and
 * comparison of words. */
#ifndef EMBED_TRANSLATOR_POOLS_H
#define EMBED_TRANSLATOR_POOLS_H

#include <cstdint>
#include <string>
#include <string_view>

/* One block of a string table; its characters follow the header. */
struct STR_BLOCK {
    char *s_start;
    char *s_end;          /* one past the last character */
    STR_BLOCK *s_next;
};

/* A string table. */
struct STR_TABLE {
    uint32_t s_size;      /* block size */
    char *s_pos;          /* next free character */
    STR_BLOCK s_first;
    STR_BLOCK *s_cur;
};

/* Each routine below that takes a table works on the current local table
 * (str_local) when the table is null. Running out of memory is the fatal
 * E_EQ0001_NO_MEMORY. */

/* A new table of blocks of `size` characters; null after E_EQ0342_BAD_SIZE
 * for a size below 1. */
STR_TABLE *str_new(int32_t size);

/* A copy of `text` in the table (null for a null text), cut to a block's
 * size less one after E_EQ0344_STRING_CUT. */
char *str_add(STR_TABLE *table, const char *text);

/* str_add() of a text that need not end with a NUL (it holds none). */
char *str_add_text(STR_TABLE *table, std::string_view text);

/* Room for `n` characters (rounded up to an even number), not cleared; a
 * count below 0 or above the block size is E_EQ0343_BAD_RESERVE and
 * reserves a whole block. */
char *str_reserve(STR_TABLE *table, int32_t n);

/* Adds one character: its place in the table. */
char *str_chadd(STR_TABLE *table, char c);

/* The place the next character will take, without taking it (a new block
 * is begun when the current one is full). */
char *str_chroom(STR_TABLE *table);

/* Releases everything after `mark` (a place the table gave), or
 * everything when `mark` is null; a mark the table did not give is
 * E_EQ0341_BAD_MARK and changes nothing. */
void str_reset(STR_TABLE *table, char *mark);

/* Calls `routine` with each character stored after `mark` (from the start
 * when null), in order, skipping the NULs between texts; a mark the table
 * did not give replays nothing. */
void str_replay(STR_TABLE *table, char *mark, void (*routine)(char c));

/* str_replay() of the same characters in pieces of text (NUL-terminated,
 * at most 255 characters each), in order. */
void str_replay_text(STR_TABLE *table, char *mark, void (*routine)(const char *text));

/* The current one of the two local tables (made on first use), which take
 * turns for the texts of one program element. */
STR_TABLE *str_local();

/* Makes the other local table current, emptied. */
void str_switch();

/* The str debug dump of the table on the dump stream, under `title` (null:
 * the local table's title). */
void str_dump(STR_TABLE *table, const char *title);

/* A queue of fixed-size elements whose first word is the link. */
struct Q_ELM {
    Q_ELM *q_next;
};

struct Q_DESC {
    Q_ELM *q_head;
    Q_ELM *q_tail;
    Q_ELM *q_free;
    int32_t q_elmsize;
};

/* Elements are allocated this many at a time. */
constexpr int32_t Q_BATCH = 20;

/* An empty queue of elements of `size` bytes (at least a link, rounded up
 * to whole links). */
void q_init(Q_DESC *q, int32_t size);

/* A free element, unlinked and not cleared (from the free list, which is
 * refilled Q_BATCH elements at a time); no memory is the fatal
 * E_EQ0001_NO_MEMORY. */
Q_ELM *q_newelm(Q_DESC *q);

/* Links `elem` at the end of the queue. */
void q_append(Q_DESC *q, Q_ELM *elem);

/* Unlinks the first element of `list`: it, or null for an empty list, also
 * in *elem when `elem` is given. */
Q_ELM *q_take(Q_ELM **list, Q_ELM **elem);

/* Calls `routine` for each element in order until it returns 0; the
 * routine may relink the element it is given. */
void q_walk(Q_DESC *q, int32_t (*routine)(Q_ELM *elem));

/* Walks the queue with `routine` when given, then gives every element back
 * to the free list: the queue is empty. */
void q_free(Q_DESC *q, int32_t (*routine)(Q_ELM *elem));

/* The queue's debug dump on the dump stream, under `title`. */
void q_dump(Q_DESC *q, const char *title);

/* A row of a sorted keyword table: its name first. */
struct KEY_WORD {
    const char *key_term;
    int32_t key_tok;
};

/* The row whose name equals `word` (folding upper-case letters), or null;
 * the table is sorted by the character codes of the lower-case names. */
const KEY_WORD *sc_bsearch(const KEY_WORD *table, int32_t count, const char *word);

/* 0 when the word is in the sorted list, 1 otherwise. */
int32_t sc_inlist(const char *const *list, int32_t count, const char *word);

/* Compares two words folding upper-case letters: negative, 0 or positive. */
int32_t sc_wordcmp(const char *a, const char *b);

/* Whether two words are the same, folding upper-case letters; a null word
 * is the empty word. */
bool same_word(const char *word, const char *wanted);
/* The word with its upper-case letters folded as same_word() folds them:
 * two words are the same when their folded forms are equal. */
std::string sc_folded(const char *word);

/* Whether `word` begins with `prefix`, folding upper-case letters; false
 * for a null word. */
bool same_prefix(const char *word, const char *prefix);

#endif
