// Field access inside a compiled expression: every field is read and written
// by memcpy at its byte offset, so the block holds no pointer and may lie at
// any address. Shared by the compiler and the executor, with the length rule
// of variable-length temporaries that both apply.
#ifndef ADF_CX_LAYOUT_H
#define ADF_CX_LAYOUT_H

#include <cstdint>
#include <cstring>

#include "ade.h"
#include "adf.h"
#include "adf_tables.h"

namespace adf::cx {

inline int32_t rd32(const char *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline int16_t rd16(const char *p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void wr32(char *p, int32_t v) { std::memcpy(p, &v, 4); }
inline void wr16(char *p, int16_t v) { std::memcpy(p, &v, 2); }

inline int32_t round4(int32_t n) { return (n + 3) & ~3; }

// Header offsets of a segment's first and last instruction and its count.
struct SegmentFields {
    int first;
    int last;
    int count;
};

inline SegmentFields segment_fields(int32_t segment)
{
    switch (segment) {
    case ADE_SINIT:
        return {ADE_HDR_INIT_FIRST, ADE_HDR_INIT_LAST, ADE_HDR_INIT_COUNT};
    case ADE_SMAIN:
        return {ADE_HDR_MAIN_FIRST, ADE_HDR_MAIN_LAST, ADE_HDR_MAIN_COUNT};
    case ADE_SFINIT:
        return {ADE_HDR_FINIT_FIRST, ADE_HDR_FINIT_LAST, ADE_HDR_FINIT_COUNT};
    default:
        return {ADE_HDR_VIRGIN_FIRST, ADE_HDR_VIRGIN_LAST, ADE_HDR_VIRGIN_COUNT};
    }
}

// The operand record at a CX offset.
inline ADE_CX_OPERAND operand_at(const char *cx, int32_t offset)
{
    ADE_CX_OPERAND op;
    std::memcpy(&op, cx + offset, sizeof op);
    return op;
}

inline bool is_varying(int32_t type)
{
    const int32_t a = type < 0 ? -type : type;
    return a == DB_VCH_TYPE || a == DB_VBYTE_TYPE || a == DB_TXT_TYPE || a == DB_LTXT_TYPE;
}

// The length of a value whose operand length is -1: the count + 2 of a
// varying type, else the 16-bit word before the value; + 1 when nullable.
inline int32_t length_from_value(const char *address, int16_t type)
{
    uint16_t word;
    std::memcpy(&word, is_varying(type) ? address : address - 2, 2);
    return (is_varying(type) ? word + 2 : word) + (type < 0 ? 1 : 0);
}

// The length of a variable-length temporary from an ADE_CALCLEN
// instruction's operands: operand 0 carries the length rule, operand 1 the
// result type, operands 2 and 3 (when present) the arguments, whose lengths
// the caller has settled. *length receives the computed length, null byte
// included.
inline DB_STATUS temporary_length(ADF_CB *cb, const ADE_CX_OPERAND *ops, int32_t count,
                                  const int32_t *arg_lengths, int32_t *length)
{
    const ADI_LENSPEC spec{ops[0].opr_dt, ops[0].opr_len, ops[0].opr_prec};
    DB_DATA_VALUE args[2]{};
    for (int i = 0; i < 2 && i + 2 < count; ++i)
        args[i] = {nullptr, arg_lengths[i], ops[i + 2].opr_dt, ops[i + 2].opr_prec};
    DB_DATA_VALUE result{nullptr, ops[1].opr_len, ops[1].opr_dt, ops[1].opr_prec};
    const DB_STATUS status = adi_0calclen(cb, &spec, count > 2 ? &args[0] : nullptr,
                                          count > 3 ? &args[1] : nullptr, &result);
    if (status == E_DB_OK)
        *length = result.db_length;
    return status;
}

// How far the cursor of base 1 moves for a temporary of `length` bytes: the
// others keep their length word on a 4-byte boundary.
inline int32_t temporary_room(int16_t type, int32_t length)
{
    return is_varying(type) ? round4(length) : round4(length + 2);
}

}  // namespace adf::cx

#endif
