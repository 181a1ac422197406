/* Compiled expressions: the block format (header, instructions, operands,
 * constants, labels), the special instruction codes, the execution control
 * block, and the compiler and executor routines. A compiled expression holds
 * byte offsets only, never addresses, so it may be copied or moved; its
 * fields are read and written at the offsets named here. */
#ifndef ADE_H
#define ADE_H

#include <stddef.h>
#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* A compiled expression is the caller's buffer; the routines take it as
 * bytes. */
typedef void ADE_CX;

/* Version words. */
#define ADE_CXCOMPILING  ((int16_t)0xFBA6)   /* being compiled */
#define ADE_CXVERSION    1                   /* compilation ended */
#define ADE_CXMINOR      0

/* Byte offsets of the header fields. */
#define ADE_HDR_VERSION     0    /* 16 bits */
#define ADE_HDR_MINOR       2    /* 16 bits */
#define ADE_HDR_ALLOCATED   4
#define ADE_HDR_USED        8
#define ADE_HDR_INIT_FIRST  12
#define ADE_HDR_INIT_LAST   16
#define ADE_HDR_MAIN_FIRST  20
#define ADE_HDR_MAIN_LAST   24
#define ADE_HDR_FINIT_FIRST 28
#define ADE_HDR_FINIT_LAST  32
#define ADE_HDR_LAST_CONST  36
#define ADE_HDR_INIT_COUNT  40   /* 16 bits each from here */
#define ADE_HDR_MAIN_COUNT  42
#define ADE_HDR_FINIT_COUNT 44
#define ADE_HDR_CONSTS      46
#define ADE_HDR_VLTS        48
#define ADE_HDR_HIGH_BASE   50
#define ADE_HDR_ALIGNMENT   52
#define ADE_HDR_VIRGIN_COUNT 54
#define ADE_HDR_VIRGIN_FIRST 56  /* 32 bits */
#define ADE_HDR_VIRGIN_LAST  60
#define ADE_HEADER_SIZE     64

#define ADE_ALIGNMENT 4
#define ADE_MAX_VLTS  100        /* variable-length temporaries of one CX */

/* Segments. */
#define ADE_SINIT   1
#define ADE_SMAIN   2
#define ADE_SFINIT  3
#define ADE_SVIRGIN 4

/* Base indexes with a fixed meaning. */
#define ADE_CXBASE    0          /* the CX itself: constants */
#define ADE_VLTBASE   1          /* the work area of variable-length temporaries */
#define ADE_LABBASE   4          /* labels; the caller keeps it at address 0 */

/* An operand, 16 bytes. */
typedef struct ADE_CX_OPERAND {
    int32_t  opr_len;            /* -1: from the value; -2: the rest of the output */
    DB_DT_ID opr_dt;             /* negative: the nullable form */
    int16_t  opr_base;
    int32_t  opr_offset;         /* -1 on the output base: behind what was output */
    int16_t  opr_prec;
    int16_t  opr_reserved;
} ADE_CX_OPERAND;

#define ADE_LEN_FROM_VALUE  (-1)
#define ADE_LEN_LONG        (-2)

/* Instruction: next offset (32 bits), code (16), operand count (16), then
 * the operands. Constant: link to the previous (32), length (32), type
 * (16), precision (16), reserved (32), the value's bytes. */
#define ADE_INSTR_HEAD  8
#define ADE_CONST_HEAD  16
#define ADE_INSTR_SIZE(operands) (ADE_INSTR_HEAD + 16 * (operands))

/* Special instruction codes. */
#define ADE_AND          (-1001)
#define ADE_OR           (-1002)
#define ADE_NOT          (-1003)
#define ADE_MECOPY       (-1004)
#define ADE_AGBGN        (-1005)
#define ADE_AGEND        (-1006)
#define ADE_KEYBLD       (-1007)
#define ADE_CALCLEN      (-1008)
#define ADE_COMPARE      (-1009)
#define ADE_NAGEND       (-1010)
#define ADE_PMDRAL       (-1011)
#define ADE_NO_PMDRAL    (-1012)
#define ADE_PMFLIPFLOP   (-1013)
#define ADE_PMENCODE     (-1014)
#define ADE_BYCOMPARE    (-1015)
#define ADE_ESC_CHAR     (-1016)
#define ADE_PNAME        (-1017)
#define ADE_DBDV         (-1018)
#define ADE_TMCVT        (-1019)
#define ADE_REDEEM       (-1020)
#define ADE_ANDL         (-1021)
#define ADE_ORL          (-1022)

/* Items of ade_cxinfo. */
#define ADE_01REQ_BYTES_ALLOCATED 1
#define ADE_02REQ_BYTES_USED      2
#define ADE_03REQ_NUM_INSTRS      3
#define ADE_04REQ_NUM_CONSTS      4
#define ADE_05REQ_NUM_VLTS        5
#define ADE_06REQ_HIGHEST_BASE    6
#define ADE_07REQ_ALIGNMENT       7
#define ADE_08REQ_VERSION         8
#define ADE_09REQ_SIZE_OF_HEADER  9
#define ADE_10REQ_FIRST_OFFSETS   10
#define ADE_11REQ_FIRST_ADDRESSES 11
#define ADE_12REQ_HALF_SIZES      12
#define ADE_13REQ_FINISHED_VERSION 13
#define ADE_14REQ_LAST_OFFSETS    14
#define ADE_15REQ_LAST_ADDRESSES  15

/* The execution control block. The base-address array ends it; a block for
 * bases 0 .. highest is ADE_SZ_EXCB(highest) bytes. */
typedef struct ADE_EXCB {
    ADE_CX  *excb_cx;            /* the compiled expression */
    int32_t  excb_seg;           /* ADE_SINIT .. ADE_SVIRGIN */
    int32_t  excb_nbases;        /* highest base index; not read */
    int32_t  excb_cmp;           /* ADE_COMPARE, ADE_BYCOMPARE outcome */
    int32_t  excb_nullskip;      /* 1 when a null made an aggregate step skip */
    int32_t  excb_value;         /* truth value: 1 true, 0 false, -1 unknown */
    int32_t  excb_limited_base;  /* the output base, -1 for none */
    int32_t  excb_continuation;  /* MAIN: 0, or the offset to resume at */
    int32_t  excb_size;          /* in: output bytes available; out: bytes used */
    char    *excb_bases[1];      /* base addresses, by base index */
} ADE_EXCB;

#define ADE_SZ_EXCB(highest_base) \
    (offsetof(ADE_EXCB, excb_bases) + ((size_t)(highest_base) + 1) * sizeof(char *))

/* Errors of the compiler and executor. */
#define E_AD5500_BAD_SEG          0x25500  /* segment not 1 to 4 */
#define E_AD5501_SEG_DOES_NOT_MATCH 0x25501 /* instruction not allowed in that segment */
#define E_AD5502_WRONG_NUM_OPRS   0x25502  /* wrong operand count */
#define E_AD5503_BAD_DTID_FOR_FIID 0x25503 /* operand type does not match the instance */
#define E_AD5504_BAD_RESULT_LEN   0x25504  /* redeem output length is not -2 */
#define E_AD5505_UNALIGNED        0x25505  /* misaligned operand */
#define E_AD5506_NO_SPACE         0x25506  /* CX buffer too small */
#define E_AD5507_BAD_DTID_FOR_KEYBLD 0x25507
#define E_AD5508_BAD_DTLEN_FOR_KEYBLD 0x25508
#define E_AD5509_BAD_RANGEKEY_FLAG 0x25509
#define E_AD550A_RANGE_FAILURE    0x2550A  /* key type cannot serve the key kind */
#define E_AD550C_COMP_NOT_IN_PROG 0x2550C  /* CX not being compiled */
#define E_AD550E_TOO_MANY_VLTS    0x2550E
#define E_AD550F_BAD_CX_REQUEST   0x2550F
#define E_AD5510_BAD_DTID_FOR_ESCAPE 0x25510
#define E_AD5511_BAD_DTLEN_FOR_ESCAPE 0x25511
#define E_AD3002_BAD_KEYOP        0x23002
#define E_AD8999_FUNC_NOT_IMPLEMENTED 0x28999 /* instance without a routine */

/* The size to allocate for a CX of the given shape; always status 0. */
DB_STATUS ade_cx_space(ADF_CB *cb, int32_t instructions, int32_t operands, int32_t constants,
                       int32_t constant_bytes, int32_t *size);

/* Starts compiling into a buffer of `size` bytes. */
DB_STATUS ade_bgn_comp(ADF_CB *cb, ADE_CX *cx, int32_t size);

/* Adds one instruction to a segment. The caller's operands may be rewritten
 * (label chains, aggregate lengths); `mask`, when given, collects the
 * query-constant bits; `bad_operand` receives the index of a misaligned
 * operand (E_AD5505_UNALIGNED). */
DB_STATUS ade_instr_gen(ADF_CB *cb, ADE_CX *cx, int16_t code, int32_t segment, int32_t count,
                        ADE_CX_OPERAND *operands, int32_t *mask, int32_t *bad_operand);

/* Adds a constant and describes it in `operand`. */
DB_STATUS ade_const_gen(ADF_CB *cb, ADE_CX *cx, DB_DATA_VALUE *value, ADE_CX_OPERAND *operand);

/* Points every reference to the label at the next instruction placed. */
void ade_lab_resolve(ADF_CB *cb, ADE_CX *cx, ADE_CX_OPERAND *label);

/* Ends compiling; *used receives the bytes used. Status 0. */
DB_STATUS ade_end_comp(ADF_CB *cb, ADE_CX *cx, int32_t *used);

/* Tells the compiler that the CX now lies in a buffer of `size` bytes. */
DB_STATUS ade_inform_space(ADF_CB *cb, ADE_CX *cx, int32_t size);

/* One item ADE_..REQ_... about a CX into *value. */
DB_STATUS ade_cxinfo(ADF_CB *cb, ADE_CX *cx, int32_t item, void *value);

/* The bytes base 1 needs for the CX's variable-length temporaries. */
DB_STATUS ade_vlt_space(ADF_CB *cb, ADE_CX *cx, int32_t unused, char **bases, int32_t *bytes);

/* The work area of the MAIN segment's first count aggregate into *address
 * and, for count(*), the MAIN instruction count into *count. Status 0. */
DB_STATUS ade_countstar_loc(ADF_CB *cb, ADE_EXCB *excb, void **address, int32_t *count);

/* Runs one segment. The caller keeps an exception handler in place: the
 * arithmetic exceptions are signalled, not caught. */
DB_STATUS ade_execute_cx(ADF_CB *cb, ADE_EXCB *excb);

/* The dump. Each piece of text is offered to the server block's
 * message-display routine (slot 2 of ADF_FEXI_TABLE, installed as an
 * ADE_DISPLAY_FUNC), which returns 0 when it took the piece; otherwise the
 * piece is written with TRdisplay behind a line saying so. */
typedef int32_t (*ADE_DISPLAY_FUNC)(char *line);

/* Prints the whole CX: header, constants with their values, and every
 * instruction of VIRGIN, INIT, MAIN and FINIT with its operands. */
void ade_cx_print(ADF_CB *cb, ADE_CX *cx);

/* Prints the CX one line per constant and per instruction, under `title`
 * when it is not null. */
void ade_cxbrief_print(ADF_CB *cb, ADE_CX *cx, const char *title);

/* ------------------------------------------------------------------ */
/* The second engine: the same header and instruction codes, but each
 * operand of an instruction is an index into an array of DB_DATA_VALUE
 * descriptors that the caller puts in base slot AFC_DVBASE of the
 * execution block when it runs the CX. An instruction is its code (16
 * bits), its operand count (16) and one 16-bit index per operand; the
 * instructions of a segment lie one after another, from its first to its
 * last offset, with no link. A CX runs only in the engine that built it. */
#define AFC_INSTR_HEAD 4
#define AFC_INSTR_SIZE(operands) (AFC_INSTR_HEAD + 2 * (operands))
#define AFC_DVBASE     2

/* The header words afc_cxhead_init copies. */
typedef struct AFC_CX_TEMPLATE {
    int16_t afc_version;
    int16_t afc_minor;
    int16_t afc_alignment;
} AFC_CX_TEMPLATE;

/* 64 + 7 x instructions + 2 x operands + 19 x constants + constant bytes
 * into *size. Status 0. */
DB_STATUS afc_cx_space(ADF_CB *cb, int32_t instructions, int32_t operands, int32_t constants,
                       int32_t constant_bytes, int32_t *size);

/* As ade_bgn_comp. */
DB_STATUS afc_bgn_comp(ADF_CB *cb, ADE_CX *cx, int32_t size);

/* Adds one instruction to a segment, with the null-handling instruction its
 * instance's class asks for. Only each operand's base index is kept, as the
 * operand's descriptor index; an operand of base 4 gets in its offset the CX
 * offset of the slot that holds its index. Refused: the special codes the
 * engine cannot run and every aggregate but count(*) (E_AD2010_BAD_FI_ID), an
 * instruction for a segment other instructions were placed behind
 * (E_AD5501_SEG_DOES_NOT_MATCH), and the first engine's errors less
 * alignment. A failing call leaves the CX as it was. */
DB_STATUS afc_instr_gen(ADF_CB *cb, ADE_CX *cx, int16_t code, int32_t segment, int32_t count,
                        ADE_CX_OPERAND *operands, int32_t *mask);

/* Ends compiling; *used receives the bytes used. Status 0. */
DB_STATUS afc_end_comp(ADF_CB *cb, ADE_CX *cx, int32_t *used);

/* As ade_inform_space. */
DB_STATUS afc_inform_space(ADF_CB *cb, ADE_CX *cx, int32_t size);

/* As ade_cxinfo, but item 12 sums this engine's instruction sizes. */
DB_STATUS afc_cxinfo(ADF_CB *cb, ADE_CX *cx, int32_t item, void *value);

/* Runs one segment over the descriptor array in base slot AFC_DVBASE, with
 * the first engine's semantics; arithmetic trapping is left as the caller set
 * it. The run has no output base (E_AD9999_INTERNAL_ERROR otherwise); a code
 * the engine cannot run or a malformed step or jump target ends it with
 * E_AD2010_BAD_FI_ID. */
DB_STATUS afc_execute_cx(ADF_CB *cb, ADE_EXCB *excb);

/* The data address of the descriptor that MAIN's first count instance
 * names as its operand 0 into *address and, for count(*), the MAIN
 * instruction count into *count. Status 0. */
DB_STATUS afc_countstar_loc(ADF_CB *cb, ADE_EXCB *excb, void **address, int32_t *count);

/* Writes a finished header over instructions already in the block: the
 * template's version, minor version and alignment, and in `offsets` the
 * first and last offsets of INIT, MAIN and FINIT; sizes, counts, constants
 * and the highest base become 0, VIRGIN stays. Status 0. */
DB_STATUS afc_cxhead_init(ADF_CB *cb, ADE_CX *cx, const AFC_CX_TEMPLATE *header,
                          const int32_t offsets[6]);

/* The dumps of a second-engine CX onto standard output; `bases` is the
 * execution block's base slots, whose slot AFC_DVBASE holds the
 * descriptors the operands are printed from. */
void afc_cx_print(char **bases, ADE_CX *cx);
void afc_cxbrief_print(char **bases, ADE_CX *cx, const char *title);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
