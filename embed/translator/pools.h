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

STR_TABLE *str_new(int32_t size);
char *str_add(STR_TABLE *table, const char *text);
/* str_add() of a text that need not end with a NUL (it holds none). */
char *str_add_text(STR_TABLE *table, std::string_view text);
char *str_reserve(STR_TABLE *table, int32_t n);
char *str_chadd(STR_TABLE *table, char c);
char *str_chroom(STR_TABLE *table);
void str_reset(STR_TABLE *table, char *mark);
void str_replay(STR_TABLE *table, char *mark, void (*routine)(char c));
/* str_replay() of the same characters in pieces of text (NUL-terminated,
 * at most 255 characters each), in order. */
void str_replay_text(STR_TABLE *table, char *mark, void (*routine)(const char *text));
STR_TABLE *str_local();
void str_switch();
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

void q_init(Q_DESC *q, int32_t size);
Q_ELM *q_newelm(Q_DESC *q);
void q_append(Q_DESC *q, Q_ELM *elem);
Q_ELM *q_take(Q_ELM **list, Q_ELM **elem);
void q_walk(Q_DESC *q, int32_t (*routine)(Q_ELM *elem));
void q_free(Q_DESC *q, int32_t (*routine)(Q_ELM *elem));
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
