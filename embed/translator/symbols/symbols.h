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

struct STR_TABLE;

/* One host declaration. */
struct SYM {
    SYM *st_hash;        /* next entry of the same hash bucket */
    char *st_name;       /* interned name: length byte, characters, NUL */
    SYM *st_type;        /* the entry whose type this one takes */
    SYM *st_prev;        /* the older entry of the same name */
    SYM *st_parent;      /* the enclosing record of a member */
    SYM *st_child;       /* first member of a record */
    SYM *st_sibling;     /* next member of the same parent */
    void *st_value;      /* in C: the C_VALUE record */
    int8_t st_vis;       /* visibility level; negative: visible at every closure */
    int8_t st_block;
    int8_t st_reclev;    /* member nesting level */
    uint8_t st_btype;    /* base type: host type code */
    uint8_t st_dims;     /* array dimensions */
    uint8_t st_space;    /* 0 identifiers, 1 tags */
    uint16_t st_hval;    /* hash bucket */
    int16_t st_indir;    /* levels of pointer */
    uint16_t st_flags;   /* SY_ use flags */
    int32_t st_dsize;    /* data size in bytes */
};

/* The C value record of an entry. */
struct C_VALUE {
    uint8_t cv_flags;    /* 1: a host function name */
    char *cv_dims;       /* the declared array dimension as text, or null */
};

/* Use flags. */
constexpr uint16_t SY_VARIABLE = 0x01;
constexpr uint16_t SY_TYPE = 0x02;
constexpr uint16_t SY_CONSTANT = 0x04;
constexpr uint16_t SY_TAG = 0x08;        /* a structure, union or enum tag (name space 1) */
constexpr uint16_t SY_SYSTEM = 0x20;     /* seeded by the translator; ignored in matches */
constexpr uint16_t SY_FORWARD = 0x40;    /* an incomplete declaration */
constexpr uint16_t SY_ENUM_MARK = 0x80;  /* with SY_CONSTANT in a use argument: an enumerator */
constexpr uint16_t SY_MATCH = 0xDF;      /* the flags a use mask is matched against */
constexpr int32_t SY_NEGATE_VIS = 0x8000;   /* in a use argument: visible at every closure */

/* The outermost block level, where the C front end declares everything. */
constexpr int32_t SY_OUTER_BLOCK = 1;

/* Name spaces. */
constexpr uint8_t SY_SPACE_NAMES = 0;
constexpr uint8_t SY_SPACE_TAGS = 1;

/* Base types (host type codes). */
constexpr int32_t T_NONE = 0;
constexpr int32_t T_STRUCT = 1;
constexpr int32_t T_DATE = 3;
constexpr int32_t T_PACKED = 10;
constexpr int32_t T_VARCHAR = 21;
constexpr int32_t T_VARBYTE = 24;
constexpr int32_t T_BYTE = 28;
constexpr int32_t T_INT = 30;
constexpr int32_t T_FLOAT = 31;
constexpr int32_t T_CHAR = 32;
constexpr int32_t T_DBV = 44;           /* a whole DB_DATA_VALUE */
constexpr int32_t T_NUL = 50;
constexpr int32_t T_HEXCHAR = 53;
constexpr int32_t T_NOHINT = 97;        /* symHint: no hint set */
constexpr int32_t T_FORWARD = 98;       /* type not yet known */
constexpr int32_t T_UNDEF = 99;         /* type could not be resolved */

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

/* The trace bit of _db_debug that makes lookups print their steps. */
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

/* The name text of an entry. */
inline const char *sym_name(const SYM *entry) { return entry->st_name + 1; }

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
