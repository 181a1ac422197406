/* The symbol table of host declarations: every host variable, type name,
 * constant and tag the translator knows, with its type, indirection,
 * dimensions and member tree, in 64 hash buckets of newest-first entries.
 * Entries carry a visibility, a block, a member level and a name space;
 * lookups filter them by a use mask. The C front end declares everything
 * in block 1 with closure 0. */
#ifndef EMBED_TRANSLATOR_SYMBOLS_H
#define EMBED_TRANSLATOR_SYMBOLS_H

#include <cstddef>
#include <cstdint>

#include "sym.h"

struct STR_TABLE;

constexpr int32_t SY_BUCKETS = 64;
constexpr int32_t SY_FIELDS = 20;       /* the field-reference stack */

/* The type a redeclaration is compared with. */
struct SYM_HINT {
    SYM *sh_type;
    int32_t sh_btyp;     /* T_NOHINT: no hint */
    int32_t sh_ndir;
};

extern SYM *syHashtab[SY_BUCKETS];
extern STR_TABLE *syNamtab;
extern SYM *sy_qdfreelist;
extern SYM_HINT symHint;
extern const char *sym_separator;
extern int32_t sym_forward;
extern void (*sym_adjval)(SYM *entry, void *value);   /* a forward type got its type: the type's value */
extern void (*sym_delval)(void *value);
extern void (*sym_prtval)(void *value);
extern void (*sym_prbtyp)(int32_t btype);

/* The trace bit of _db_debug (esq_state.h) that makes lookups print their
 * steps. */
constexpr int32_t SY_DEBUG_TRACE = 0x1;

/* Start of every file: all entries back on the free list, the name pool
 * emptied, names compared case-blind when `fold_case` is nonzero. */
void sym_init(int32_t fold_case);

/* The newest entry named `name`; with `declare`, a new entry (flags `use`,
 * block `block`) in front of it. An empty name makes an anonymous entry
 * (error E_EQ0256_EMPTY_NAME unless declaring). */
SYM *sym_lookup(const char *name, int32_t declare, int32_t use, int32_t block);

/* The newest entry named `name` when it is visible at all, else null. */
SYM *sym_find(const char *name);

/* The newest entry named `name` visible at `closure` whose parent is
 * `parent` (any parent with SY_TAG in `use`) and whose flags meet `use`. */
SYM *sym_resolve(SYM *parent, const char *name, int32_t closure, int32_t use);

/* Declares `name` at member level `level`: the new entry, the completed
 * forward entry, or null after a reported redeclaration or a member
 * without a record. */
SYM *sym_declare(const char *name, int32_t level, int32_t block, int32_t use, int32_t closure,
                 int32_t space);

/* 1 with the older entry when `entry` redeclares a name, else 0. */
int32_t sym_is_redec(SYM *entry, int32_t closure, SYM **older);

/* Resolves the dotted reference on the field-reference stack: 0 resolved,
 * 1 empty stack, 2 a component not found (the entry reached so far), 3 a
 * component without any entry. */
int32_t sym_resolve_fields(SYM **result, int32_t closure, int32_t use);

/* The field-reference stack. */
void sym_fclear();
void sym_fpush(SYM *entry);
SYM *sym_fpop();
int32_t sym_fcount();
SYM *sym_fitem(int32_t i);
const char *sym_fname(int32_t i);

/* The type the next declaration is compared with on a redeclaration. */
void sym_set_hint(SYM *type, int32_t btyp, int32_t ndir);

/* Links `entry` to `type` unless that would close a loop
 * (E_EQ0265_TYPE_LOOP); an entry of the type FORWARD is then handed to
 * sym_adjval when it is set. */
void sym_type_euc(SYM *entry, SYM *type);

/* Writes the entry's full reference, records first, joined by
 * sym_separator, into `buffer` of `size` bytes (cut to fit); returns the
 * end of the text. */
char *sym_qual_name(char *buffer, std::size_t size, const SYM *entry);

/* The first member of a record (through its type links) and the next
 * member, tags skipped. */
SYM *sym_first_member(SYM *entry);
SYM *sym_next_member(SYM *member);

/* Entry memory. */
SYM *sym_q_new();
void sym_q_free(SYM *entry);
void sym_delete(SYM *entry, SYM *link);

/* The dumps ($_sym): every entry (seeded ones too when `all`), one entry,
 * and the word of a base type (null when it has none). */
void sym_dump(int32_t all);
void sym_dump_entry(const SYM *entry);
const char *sym_type_word(int32_t btype);

/* The $_sym command: "=hx" sets the trace bits, "=(hx)" dumps the entry
 * at that address, "+" turns the trace on, nothing dumps the table. */
void sym_command(char **scan);

#endif
