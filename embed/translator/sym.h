/* SYM, the record of one host declaration that every part of the
 * translator passes around: its links, visibility, block, member level,
 * name space, base type, indirection, dimensions and use flags. The symbol
 * table that holds the records is symbols/symbols.h. */
#ifndef EMBED_TRANSLATOR_SYM_H
#define EMBED_TRANSLATOR_SYM_H

#include <cstdint>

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
constexpr int32_t T_FIXED_CHAR = 20;      /* fixed-length characters, no terminator */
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

/* The name text of an entry. */
inline const char *sym_name(const SYM *entry) { return entry->st_name + 1; }

#endif
