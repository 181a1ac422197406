// The executor of compiled expressions: one run of one segment over the
// caller's base addresses. Special instructions, null-handling classes and
// the commonest instances are carried out here; every other instance is
// called through the lookup table. Arithmetic faults are signalled through
// the portability layer and never caught here.
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/mh.h>
#include <portlayer/st.h>

#include "ade.h"
#include "adf_errors.h"
#include "adf_routines.h"
#include "cx/instruction_checks.h"
#include "cx/layout.h"
#include "cx/second_engine.h"
#include "lookup/instance_lookup.h"

namespace {

using namespace adf::cx;

// Bounds the operand arrays of run_segment and routine_call, and the operands null_class looks at;
// a larger count in an instruction is cut to it. keybuild uses the highest index, ops[4], so it
// needs all five.
constexpr int kMaxOperands = 5;
// The value of excb_limited_base that says the run has no output area. execute picks the loop by
// it, and finish leaves excb_size alone when it is set.
constexpr int32_t kNoOutput = -1;

// Turns arithmetic-exception trapping on for the life of a run, and off on
// every way out of it, an unwind included.
struct MathScope {
    MathScope() { EXmath(1); }
    ~MathScope() { EXmath(0); }
    // A copy would switch trapping off at its own end while the run it was taken from still goes
    // on.
    MathScope(const MathScope &) = delete;
    MathScope &operator=(const MathScope &) = delete;
};

// A prepared operand.
struct Op {
    char *addr;
    // Counts the null byte of a nullable value, so a nullable 4-byte integer has length 5. Code
    // that needs the width of the value itself takes one off when dt is negative.
    int32_t len;
    // Negative for the nullable form of a type. The type switches therefore go by adf_base_id or
    // by an operand passed through base_view first.
    int16_t dt;
    int16_t base;
    // Precision in the high byte and scale in the low one: precision 11 with scale 2 is 11 * 256 +
    // 2 = 2818.
    int16_t prec;
};

// The descriptor points at the operand's own bytes, so a routine writing through it writes the
// result in place. A length the routine changes stays in the descriptor and does not come back to
// the Op; callers that need it read db_length.
DB_DATA_VALUE descriptor(const Op &op) { return {op.addr, op.len, op.dt, op.prec}; }

// The non-nullable view of an operand.
Op base_view(Op op)
{
    // The null byte comes last, so the address stays and only the length loses one: a nullable
    // operand of length 5 becomes its plain type at length 4. An operand that is already plain
    // comes back unchanged.
    if (op.dt < 0) {
        op.dt = static_cast<int16_t>(-op.dt);
        op.len -= 1;
    }
    return op;
}

// The null bit sits in the last byte of the operand. The test of len comes before the read because
// a length of 0 would put that byte in front of the value.
[[gnu::always_inline]] inline bool is_null(const Op &op) { return op.dt < 0 && op.len > 0 && (op.addr[op.len - 1] & ADF_NVL_BIT) != 0; }

[[gnu::always_inline]] inline int32_t get_int(const Op &op)
{
    // The width without the null byte picks the read, so lengths 4 and 5 (nullable) both read four
    // bytes. A width other than 4 or 2 is read as one signed byte.
    switch (op.len - (op.dt < 0)) {
    case 4: return rd32(op.addr);
    case 2: return rd16(op.addr);
    default: return static_cast<int8_t>(op.addr[0]);
    }
}

[[gnu::always_inline]] inline void put_int(const Op &op, int32_t v)
{
    // A value too wide for the result keeps its low bytes with no signal: 300 stored in one byte
    // becomes 44. The null byte is not written here; null_class clears it before the instance
    // runs.
    switch (op.len - (op.dt < 0)) {
    case 4: wr32(op.addr, v); break;
    case 2: wr16(op.addr, static_cast<int16_t>(v)); break;
    default: op.addr[0] = static_cast<char>(v); break;
    }
}

[[gnu::always_inline]] inline double get_float(const Op &op)
{
    // Lengths 4, and 5 when nullable, are single precision; other lengths are read as a double.
    // Copying the bytes lets the value lie at any alignment.
    if (op.len - (op.dt < 0) == 4) {
        float f;
        std::memcpy(&f, op.addr, 4);
        return f;
    }
    double d;
    std::memcpy(&d, op.addr, 8);
    return d;
}

[[gnu::always_inline]] inline void put_float(const Op &op, double v)
{
    // A single result is rounded by the cast. float_result tests the range before it calls this,
    // since nothing is signalled here.
    if (op.len - (op.dt < 0) == 4) {
        const float f = static_cast<float>(v);
        std::memcpy(op.addr, &f, 4);
    } else {
        std::memcpy(op.addr, &v, 8);
    }
}

// 32-bit sums, differences and products; only an overflow goes to the
// portability layer, which signals it and gives the wrapped value.
int32_t checked_add(int32_t a, int32_t b)
{
    int32_t r;
    // On overflow r is dropped and the addition is done again by MHi4add, so the ordinary case
    // costs no call. checked_sub and checked_mul work the same way.
    return __builtin_add_overflow(a, b, &r) ? MHi4add(a, b) : r;
}
int32_t checked_sub(int32_t a, int32_t b)
{
    int32_t r;
    return __builtin_sub_overflow(a, b, &r) ? MHi4sub(a, b) : r;
}
int32_t checked_mul(int32_t a, int32_t b)
{
    int32_t r;
    return __builtin_mul_overflow(a, b, &r) ? MHi4mul(a, b) : r;
}

// The precision and scale of a decimal operand. A negative word gives a
// precision out of range either way, so the bits of the word serve.
[[gnu::always_inline]] inline int32_t dec_precision(int16_t prec) { return static_cast<uint16_t>(prec) >> 8; }
// For the word 2818 the two functions give precision 11 and scale 2; for -1 both give 255.
[[gnu::always_inline]] inline int32_t dec_scale(int16_t prec) { return prec & 0xFF; }
[[gnu::always_inline]] inline int32_t dec_precision(const Op &op) { return dec_precision(op.prec); }
[[gnu::always_inline]] inline int32_t dec_scale(const Op &op) { return dec_scale(op.prec); }

// A number operand of type integer, float or decimal as a double.
[[gnu::always_inline]] inline double get_number(const Op &op)
{
    // Mixed forms meet here as doubles. A type that is neither integer nor decimal is read as a
    // float, so callers must pass number operands.
    switch (adf_base_id(op.dt)) {
    case DB_INT_TYPE:
        return get_int(op);
    case DB_DEC_TYPE: {
        double d = 0;
        CVpkf(op.addr, dec_precision(op), dec_scale(op), &d);
        return d;
    }
    default:
        return get_float(op);
    }
}

// A packed decimal operand, or an integer one made packed at precision 11
// (4-byte) or 5 and scale 0.
struct Packed {
    char bytes[16];
    const void *data;
    int32_t precision;
    int32_t scale;
};

[[gnu::always_inline]] inline Packed packed_of(const Op &op)
{
    Packed p;
    if (adf_base_id(op.dt) == DB_INT_TYPE) {
        // Eleven digits hold the ten of 2147483647 and five hold those of 32767, so no integer of
        // the chosen width can overflow the packed form. A 1-byte integer also takes precision 5.
        p.precision = op.len - (op.dt < 0) == 4 ? 11 : 5;
        p.scale = 0;
        CVlpk(get_int(op), p.precision, 0, p.bytes);
        p.data = p.bytes;
    } else {
        p.data = op.addr;
        p.precision = dec_precision(op);
        p.scale = dec_scale(op);
    }
    return p;
}

enum Relation { kEq, kNe, kLt, kLe, kGt, kGe };

// Takes the sign of an order: negative, zero or positive, of any size. An order of -1 makes kNe,
// kLt and kLe true. The default stands for kGe.
bool holds(Relation r, int32_t order)
{
    switch (r) {
    case kEq: return order == 0;
    case kNe: return order != 0;
    case kLt: return order < 0;
    case kLe: return order <= 0;
    case kGt: return order > 0;
    default: return order >= 0;
    }
}

// Comparing instead of subtracting keeps far-apart integers from overflowing. Two values of which
// neither is less nor greater give 0, which includes a float NaN against anything.
template <class T>
int32_t order_of(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

// The instances carried out in the loop, by kind: integers, numbers (floats
// and mixed forms, as doubles) and decimals.
enum class Inline : uint8_t {
    // Must stay the first enumerator: its value 0 is what kInlineKinds holds for ids that no list
    // names.
    kOther,
    kIntEq, kIntNe, kIntLt, kIntLe, kIntGt, kIntGe,
    kNumberEq, kNumberNe, kNumberLt, kNumberLe, kNumberGt, kNumberGe,
    kDecimalEq, kDecimalNe, kDecimalLt, kDecimalLe, kDecimalGt, kDecimalGe,
    kFloatAdd, kFloatSub, kFloatMul, kFloatDiv, kFloatPow,
    // These four must stay in front of the two work forms, because decimal_result sends a decimal
    // kind above kDecimalDiv straight to the full decode.
    kDecimalAdd, kDecimalSub, kDecimalMul, kDecimalDiv,
    kDecimalMulWork, kDecimalDivWork,   // an integer side, through a work value
    kIntAdd, kIntSub, kIntMul, kIntDiv,
};

// Instance ids below this may be carried out in the loop.
constexpr int32_t kInlineCodes = 530;

// One table lookup and one dense switch per instruction.
constexpr std::array<Inline, kInlineCodes> kInlineKinds = [] {
    // Value-initialised, so an id left out of the lists below reads as kOther and goes to the
    // range tests in instruction.
    std::array<Inline, kInlineCodes> k{};
    const auto set = [&k](std::initializer_list<int> ids, Inline kind) {
        for (int id : ids)
            k[static_cast<std::size_t>(id)] = kind;
    };
    set({6}, Inline::kIntEq);
    set({14}, Inline::kIntNe);
    set({46}, Inline::kIntLt);
    set({22}, Inline::kIntLe);
    set({30}, Inline::kIntGt);
    set({38}, Inline::kIntGe);
    set({3, 4, 5}, Inline::kNumberEq);
    set({11, 12, 13}, Inline::kNumberNe);
    set({43, 44, 45}, Inline::kNumberLt);
    set({19, 20, 21}, Inline::kNumberLe);
    set({27, 28, 29}, Inline::kNumberGt);
    set({35, 36, 37}, Inline::kNumberGe);
    set({510}, Inline::kDecimalEq);
    set({511}, Inline::kDecimalNe);
    set({515}, Inline::kDecimalLt);
    set({512}, Inline::kDecimalLe);
    set({513}, Inline::kDecimalGt);
    set({514}, Inline::kDecimalGe);
    set({49}, Inline::kFloatAdd);
    set({56}, Inline::kFloatSub);
    set({59, 410, 411, 521, 522}, Inline::kFloatMul);
    set({66, 412, 413, 526, 527}, Inline::kFloatDiv);
    set({73}, Inline::kFloatPow);
    set({518}, Inline::kDecimalAdd);
    set({519}, Inline::kDecimalSub);
    set({520}, Inline::kDecimalMul);
    set({525}, Inline::kDecimalDiv);
    set({523, 524}, Inline::kDecimalMulWork);
    set({528, 529}, Inline::kDecimalDivWork);
    set({50}, Inline::kIntAdd);
    set({57}, Inline::kIntSub);
    set({60}, Inline::kIntMul);
    set({67}, Inline::kIntDiv);
    return k;
}();

// The bytes of a char or varchar operand; a varchar count above the session
// maximum fails, one above the operand's capacity is read as the capacity.
bool blank_padded_bytes(ADF_CB *cb, const Op &op, const unsigned char **data, int32_t *length)
{
    // For a nullable varchar of length 23 the room is 22, of which 2 bytes are the count and 20
    // are text. A count of 25 within the session maximum is then read as 20, and a room of 2 or
    // less gives no text at all.
    const int32_t room = op.len - (op.dt < 0);
    if (adf_base_id(op.dt) == DB_VCH_TYPE) {
        uint16_t count;
        std::memcpy(&count, op.addr, 2);
        if (count > cb->adf_maxstring)
            return false;
        *data = reinterpret_cast<const unsigned char *>(op.addr) + 2;
        *length = count > room - 2 ? (room > 2 ? room - 2 : 0) : count;
    } else {
        *data = reinterpret_cast<const unsigned char *>(op.addr);
        *length = room;
    }
    return true;
}

// -1, 0 or 1; blanks pad the shorter string.
int32_t blank_padded_order(const unsigned char *a, int32_t la, const unsigned char *b, int32_t lb)
{
    // Bytes compare as unsigned, so one above 127 sorts after the ASCII letters. The first
    // difference within the common length decides.
    const int32_t common = la < lb ? la : lb;
    for (int32_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    // The tail of the longer string is held against blanks. "ab" and "ab  " are equal, while "ab"
    // followed by a tab (9, below the blank's 32) sorts before "ab", so the longer string can be
    // the smaller. With equal lengths the loop does not run and the result is 0.
    const unsigned char *rest = la > lb ? a : b;
    const int32_t sign = la > lb ? 1 : -1;
    for (int32_t i = common; i < (la > lb ? la : lb); ++i)
        if (rest[i] != ' ')
            return rest[i] > ' ' ? sign : -sign;
    return 0;
}

// An operand record decoded: its base address plus its offset.
[[gnu::always_inline]] inline Op decode_operand(const char *record, char *const *bases)
{
    Op op;
    op.len = rd32(record + offsetof(ADE_CX_OPERAND, opr_len));
    op.dt = rd16(record + offsetof(ADE_CX_OPERAND, opr_dt));
    op.base = rd16(record + offsetof(ADE_CX_OPERAND, opr_base));
    op.prec = rd16(record + offsetof(ADE_CX_OPERAND, opr_prec));
    // An offset of -1 on the output base means "behind what was output", not an address. The value
    // formed here is then replaced by RowOperands::operator[] or Run::place_operand.
    op.addr = bases[op.base] + rd32(record + offsetof(ADE_CX_OPERAND, opr_offset));
    return op;
}

// The output base and position an instruction's operands are placed by,
// with operand 0 when it was placed before the instruction runs.
struct OutputPlace {
    int32_t base = kNoOutput;
    int32_t position = 0;
    bool first_placed = false;
    // Holds no value until place_first sets first_placed, so it must be read only behind that
    // flag.
    Op first;   // when first_placed
};
struct NoOutputPlace {};

// An instruction's operands decoded where the instruction reads them, for
// runs that do not resume: a length of -1 is read from the value (except by
// ADE_CALCLEN, which reads it itself). With an output area (kOutput), and
// nothing output waiting for its place, an operand on the output base lies
// behind what was output; operand 0 there was placed before the instruction
// runs, and is handed over with `place_first`.
template <bool kOutput>
class RowOperands {
public:
    // `in` is the instruction.
    RowOperands(const char *in, char *const *bases) : in_(in), bases_(bases) {}
    RowOperands(const char *in, char *const *bases, int32_t out_base, int32_t out_pos)
        requires kOutput
        : in_(in), bases_(bases)
    {
        // The position is copied, so the object serves one instruction: run_segment builds a new
        // one from out_pos_ for the next.
        place_.base = out_base;
        place_.position = out_pos;
    }

    // Must be called before the instruction runs. The operand comes from Run::place_operand, which
    // has already charged its length to the remaining output and resolved ADE_LEN_LONG; decoding
    // the record again would give neither.
    void place_first(const Op &op)
        requires kOutput
    {
        place_.first = op;
        place_.first_placed = true;
    }

    // Decodes the record anew at each call, through the caller's live base array. A handler that
    // changes a base, as calclen does, therefore sees later calls resolve against the new address.
    [[gnu::always_inline]] Op operator[](int32_t i) const
    {
        if constexpr (kOutput) {
            if (i == 0 && place_.first_placed)
                return place_.first;
        }
        const char *record = record_of(i);
        Op op = decode_operand(record, bases_);
        // The length sits in the value, so it needs the address first. ADE_CALCLEN is left out
        // because it tests the raw record for this mark and measures the value itself.
        if (op.len == ADE_LEN_FROM_VALUE && rd16(in_ + 4) != ADE_CALCLEN) {
            op.prec = 0;
            op.len = length_from_value(op.addr, op.dt);
        }
        if constexpr (kOutput) {
            // With position 100, an offset of 8 gives base + 108 and an offset of -1 gives base +
            // 100.
            if (op.base == place_.base)
                op.addr = (rd32(record + offsetof(ADE_CX_OPERAND, opr_offset)) == -1 ? bases_[op.base] : op.addr) +
                          place_.position;
        }
        return op;
    }

    // The commonest operands, a 4-byte integer and an 8-byte float, read and
    // written straight from the record; any other through operator[], out
    // of the way of the loop.
    [[gnu::always_inline]] int32_t int_at(int32_t i) const
    {
        char *address;
        // The match is exact, so a nullable integer (length 5, negative type), a 2-byte one or one
        // on the output base goes to other_int, where operator[] and get_int deal with its form.
        if (!is_plain(i, 4, DB_INT_TYPE, &address)) [[unlikely]]
            return other_int(i);
        return rd32(address);
    }
    [[gnu::always_inline]] void put_int_at(int32_t i, int32_t v) const
    {
        char *address;
        if (!is_plain(i, 4, DB_INT_TYPE, &address)) [[unlikely]]
            return put_other_int(i, v);
        wr32(address, v);
    }
    [[gnu::always_inline]] double number_at(int32_t i) const
    {
        char *address;
        if (!is_plain(i, 8, DB_FLT_TYPE, &address)) [[unlikely]]
            return other_number(i);
        double d;
        std::memcpy(&d, address, 8);
        return d;
    }
    [[gnu::always_inline]] void put_float_at(int32_t i, double v) const
    {
        char *address;
        if (!is_plain(i, 8, DB_FLT_TYPE, &address)) [[unlikely]]
            return put_other_float(i, v);
        std::memcpy(address, &v, 8);
    }
    [[gnu::always_inline]] bool single_float_at(int32_t i) const
    {
        char *address;
        if (is_plain(i, 8, DB_FLT_TYPE, &address)) [[likely]]
            return false;
        // Reached by anything but a plain 8-byte float; a nullable single of length 5 answers true
        // here, a nullable double of length 9 false.
        return other_single_float(i);
    }
    // A decimal operand of a length of its own, not on the output base: its
    // address and precision word straight from the record (or as placed).
    [[gnu::always_inline]] bool plain_decimal(int32_t i, char **address, int16_t *prec) const
    {
        // A placed operand 0 lies on the output base, where at_base would refuse its record, so
        // the address kept by place_first is used. A nullable decimal fails the type test in
        // either branch and goes to the full decode.
        if constexpr (kOutput) {
            if (i == 0 && place_.first_placed) {
                *address = place_.first.addr;
                *prec = place_.first.prec;
                return place_.first.dt == DB_DEC_TYPE;
            }
        }
        const char *record = record_of(i);
        if (rd32(record + offsetof(ADE_CX_OPERAND, opr_len)) == ADE_LEN_FROM_VALUE ||
            rd16(record + offsetof(ADE_CX_OPERAND, opr_dt)) != DB_DEC_TYPE)
            return false;
        *prec = rd16(record + offsetof(ADE_CX_OPERAND, opr_prec));
        return at_base(record, address);
    }

private:
    [[gnu::cold, gnu::noinline]] int32_t other_int(int32_t i) const { return get_int((*this)[i]); }
    [[gnu::cold, gnu::noinline]] void put_other_int(int32_t i, int32_t v) const { put_int((*this)[i], v); }
    [[gnu::cold, gnu::noinline]] double other_number(int32_t i) const { return get_number((*this)[i]); }
    [[gnu::cold, gnu::noinline]] void put_other_float(int32_t i, double v) const { put_float((*this)[i], v); }
    [[gnu::cold, gnu::noinline]] bool other_single_float(int32_t i) const
    {
        const Op op = (*this)[i];
        return op.len - (op.dt < 0) == 4;
    }
    // The records follow the instruction head back to back. i must be below the instruction's
    // operand count.
    const char *record_of(int32_t i) const { return in_ + ADE_INSTR_HEAD + sizeof(ADE_CX_OPERAND) * i; }
    // Whether operand i is of this length and type and its address is its
    // base address plus its offset (or operand 0 was placed in the output);
    // *address receives that address.
    [[gnu::always_inline]] bool is_plain(int32_t i, int32_t length, int16_t type, char **address) const
    {
        // The address is set before the length and type are judged in this branch, so callers may
        // use it only when the result is true.
        if constexpr (kOutput) {
            if (i == 0 && place_.first_placed) {
                *address = place_.first.addr;
                return place_.first.len == length && place_.first.dt == type;
            }
        }
        const char *record = record_of(i);
        if (rd32(record + offsetof(ADE_CX_OPERAND, opr_len)) != length ||
            rd16(record + offsetof(ADE_CX_OPERAND, opr_dt)) != type)
            return false;
        return at_base(record, address);
    }
    // The record's base address plus its offset, unless it lies on the
    // output base.
    [[gnu::always_inline]] bool at_base(const char *record, char **address) const
    {
        // An operand on the output base also needs the output position added, which operator[]
        // does. Returning false sends the caller there.
        const int16_t base = rd16(record + offsetof(ADE_CX_OPERAND, opr_base));
        if constexpr (kOutput) {
            if (base == place_.base)
                return false;
        }
        *address = bases_[base] + rd32(record + offsetof(ADE_CX_OPERAND, opr_offset));
        return true;
    }

    const char *in_;
    // The caller's own array, not a copy, so a base moved by ADE_CALCLEN is seen by the
    // instructions after it.
    char *const *bases_;
    // Without an output area this is an empty type, and the attribute lets it take no room in the
    // object.
    [[no_unique_address]] std::conditional_t<kOutput, OutputPlace, NoOutputPlace> place_;
};

// Typed operand access for any kind of operands; the row operands above
// read the commonest types straight from the record.
template <class Operands>
[[gnu::always_inline]] inline int32_t int_at(const Operands &ops, int32_t i) { return get_int(ops[i]); }
template <class Operands>
[[gnu::always_inline]] inline void put_int_at(const Operands &ops, int32_t i, int32_t v) { put_int(ops[i], v); }
template <class Operands>
[[gnu::always_inline]] inline double number_at(const Operands &ops, int32_t i) { return get_number(ops[i]); }
template <class Operands>
[[gnu::always_inline]] inline void put_float_at(const Operands &ops, int32_t i, double v) { put_float(ops[i], v); }
template <class Operands>
[[gnu::always_inline]] inline bool single_float_at(const Operands &ops, int32_t i)
{
    const Op op = ops[i];
    return op.len - (op.dt < 0) == 4;
}
// More specialised than the template on Operands above, so overload resolution picks it for row
// operands, while prepared and descriptor operands take the general one. The same holds for the
// four overloads that follow.
template <bool kOutput>
[[gnu::always_inline]] inline int32_t int_at(const RowOperands<kOutput> &ops, int32_t i) { return ops.int_at(i); }
template <bool kOutput>
[[gnu::always_inline]] inline void put_int_at(const RowOperands<kOutput> &ops, int32_t i, int32_t v) { ops.put_int_at(i, v); }
template <bool kOutput>
[[gnu::always_inline]] inline double number_at(const RowOperands<kOutput> &ops, int32_t i) { return ops.number_at(i); }
template <bool kOutput>
[[gnu::always_inline]] inline void put_float_at(const RowOperands<kOutput> &ops, int32_t i, double v) { ops.put_float_at(i, v); }
template <bool kOutput>
[[gnu::always_inline]] inline bool single_float_at(const RowOperands<kOutput> &ops, int32_t i) { return ops.single_float_at(i); }
// A decimal operand's address and precision word; false for any other type.
template <class Operands>
[[gnu::always_inline]] inline bool decimal_at(const Operands &ops, int32_t i, char **address, int16_t *prec)
{
    // One decode gives all three answers. A nullable or integer operand returns false, and
    // decimal_result then starts over with decimal_decoded.
    const Op op = ops[i];
    *address = op.addr;
    *prec = op.prec;
    return op.dt == DB_DEC_TYPE;
}
// Row operands read a plain one straight from the record, and leave any
// other to the caller's full decode.
template <bool kOutput>
[[gnu::always_inline]] inline bool decimal_at(const RowOperands<kOutput> &ops, int32_t i, char **address, int16_t *prec)
{
    return ops.plain_decimal(i, address, prec);
}

// Operands prepared before the instruction runs (output area, resumed runs).
struct PreparedOperands {
    // Points at the array in run_segment, which must outlive the instruction. Entries beyond the
    // instruction's operand count hold no value.
    const Op *ops;
    const Op &operator[](int32_t i) const { return ops[i]; }
};

// The second engine's operands: operand i is the descriptor whose index the
// instruction holds in slot i, at the descriptor's own data address; an
// instance that handles nulls through its class sees nullable descriptors
// in their non-nullable form.
class DescriptorOperands {
public:
    DescriptorOperands(const char *indexes, const DB_DATA_VALUE *descriptors, bool base_views)
        : indexes_(indexes), descriptors_(descriptors), base_views_(base_views) {}
    Op operator[](int32_t i) const
    {
        // Slots are two bytes each and the index is taken as unsigned, so a slot word of -1 names
        // descriptor 65535 and not one in front of the array.
        const DB_DATA_VALUE &dv = descriptors_[static_cast<uint16_t>(rd16(indexes_ + 2 * i))];
        const Op op{static_cast<char *>(dv.db_data), dv.db_length, dv.db_datatype, AFC_DVBASE,
                    dv.db_prec};
        return base_views_ ? base_view(op) : op;
    }

private:
    const char *indexes_;
    const DB_DATA_VALUE *descriptors_;
    // Decided for each instruction in by_size_instruction. It stays false for special codes and
    // null classes, which must still see the null byte.
    bool base_views_;
};

// The state of one run.
class Run {
public:
    // The members start from their defaults in each run, a resumed one included. What a resumed
    // run knows of the one before stands in the caller's block: the continuation offset, the sizes
    // and the bases.
    Run(ADF_CB *cb, ADE_EXCB *excb) : cb_(cb), x_(excb), cx_(static_cast<char *>(excb->excb_cx)) {}

    [[gnu::always_inline]] DB_STATUS execute();
    // The same over a second-engine CX: instructions stepped by size,
    // operands from the descriptor array of base slot AFC_DVBASE.
    DB_STATUS execute_by_size();

private:
    // What a handler tells the loop. kNext goes on at current_, which the handler may have moved.
    // The others end the run through stop: with a false value, after a comparison that decided,
    // with status_ already set, or with this instruction noted as the place to resume.
    enum class Flow { kNext, kStopFalse, kStopCompare, kEnd, kResume };

    bool start(int32_t &first);
    template <bool kOutput>
    [[gnu::always_inline]] DB_STATUS run_segment();
    DB_STATUS stop(Flow flow);
    Flow by_size_instruction(const char *in, const DB_DATA_VALUE *descriptors);

    [[gnu::always_inline]] bool place_operand(int32_t i, int16_t code, int32_t offset, Op &op);
    template <class Operands>
    [[gnu::always_inline]] Flow instruction(int16_t code, int32_t count, const Operands &ops);
    template <class Operands>
    Flow special(int16_t code, int32_t count, const Operands &ops);
    template <class Operands>
    [[gnu::always_inline]] Flow float_result(Inline kind, const Operands &ops);
    template <class Operands>
    [[gnu::noinline]] Flow decimal_result(Inline kind, const Operands &ops);
    template <class Operands>
    [[gnu::cold, gnu::noinline]] Flow decimal_decoded(Inline kind, const Operands &ops);
    Flow decimal_of(Inline kind, const Op &result, const Op &left, const Op &right);
    template <class Operands>
    Flow string_compare(int16_t code, Relation r, bool lexical_only, const Operands &ops);
    template <class Operands>
    Flow session_constant(int16_t code, const Operands &ops);
    template <class Operands>
    Flow instance(int16_t code, int32_t count, const Operands &ops);
    template <class Operands>
    Flow routine_call(int16_t code, int32_t count, const Operands &ops);
    template <class Operands>
    Flow null_class(int16_t code, int32_t count, const Operands &ops);
    template <class Operands>
    Flow compare_stop(bool by_compare, const Operands &ops);
    template <class Operands>
    Flow aggregate(int16_t code, const Operands &ops);
    template <class Operands>
    Flow calclen(int32_t count, const Operands &ops);
    template <class Operands>
    Flow keybuild(const Operands &ops);
    template <class Operands>
    Flow redeem(const Operands &ops);
    // Returns the flow so that a handler can set the status and leave in one statement.
    Flow fail(int32_t code) { status_ = adu_error(cb_, code, 0); return Flow::kEnd; }
    Flow routine_status(DB_STATUS st);
    Flow end_run() { current_ = -1; return Flow::kNext; }

    // Operands from descriptors belong to the second engine, whose
    // instructions are stepped through by size.
    template <class Operands>
    static constexpr bool by_size = std::is_same_v<Operands, DescriptorOperands>;

    // The instruction a jump names: its label operand's offset (base 4 is
    // 0); stepping by size, the 4-byte integer its operand's descriptor
    // holds, which must be an instruction of the segment when it is not
    // beyond the last.
    template <class Operands>
    int32_t label_target(const Operands &ops)
    {
        if constexpr (!by_size<Operands>) {
            return operand_at(cx_, this_ + ADE_INSTR_HEAD).opr_offset;
        } else {
            const Op op = ops[0];
            if (op.len < 4) {
                // The -1 ends the loop, and execute_by_size then turns the mark into
                // E_AD2010_BAD_FI_ID. The label needs four bytes because rd32 reads that many.
                malformed_ = true;
                return -1;
            }
            const int32_t target = rd32(op.addr);
            // A target beyond the last instruction is passed on as it is, since ADE_ANDL and
            // ADE_ORL give it a meaning of their own: the end of the segment.
            return target > last_ ? target : instruction_at(target);
        }
    }
    int32_t instruction_at(int32_t target);
    // The instruction after the one at `at`: along its link, or stepping by
    // size; -1 after the last, and after a malformed step.
    template <class Operands>
    int32_t next_of(int32_t at)
    {
        if constexpr (!by_size<Operands>) {
            return rd32(cx_ + at);
        } else {
            const int32_t next = step_by_size(cx_, at, last_);
            // The mark is only ever set here, never cleared, so an earlier malformed jump survives
            // a good step.
            malformed_ = malformed_ || next == kMalformedStep;
            return next == kMalformedStep ? -1 : next;
        }
    }
    // A linked instruction begins with the 4-byte offset of the next one and holds its code behind
    // it; one stepped by size begins with the code.
    template <class Operands>
    int16_t code_at(int32_t at) const { return rd16(cx_ + at + (by_size<Operands> ? 0 : 4)); }
    // current_ already names the following instruction while a handler runs, so moving it once
    // more leaves that one out. The null classes use this to keep the instance behind them from
    // running on a null.
    template <class Operands>
    void skip_next() { if (current_ != -1) current_ = next_of<Operands>(current_); }
    void set_truth(bool b) { truth_ = b ? 1 : 0; }
    void apply_or_note()
    {
        // Gives OR its three values. For NULL OR FALSE the first side leaves -1 and ADE_OR notes
        // it; the second leaves 0, which becomes -1 here. A true side stays true. The note is
        // cleared each time, so it must be applied before truth_ is tested.
        if (or_unknown_ && truth_ == 0)
            truth_ = -1;
        or_unknown_ = false;
    }
    const ADI_FI_LKUP_ENTRY *entry_of(int16_t id) const;
    [[gnu::always_inline]] void finish(bool resume_here);

    ADF_CB *cb_;
    ADE_EXCB *x_;
    char *cx_;
    // The instruction to run next, moved on before a handler is called; a handler jumps by
    // overwriting it. -1 ends the run.
    int32_t current_ = -1;
    // The instruction now running. finish stores it as the continuation, and handlers that need a
    // raw operand record find it from here.
    int32_t this_ = -1;
    int32_t last_ = -1;
    // 1 for true, 0 for false, -1 for unknown. It starts true, so a segment without a comparison
    // ends true.
    int32_t truth_ = 1;
    bool or_unknown_ = false;
    bool pattern_ = false;
    // Set by ADE_ESC_CHAR and used up by the next like instance or key build.
    bool has_escape_ = false;
    unsigned char escape_ = 0;
    // Where the next ADE_CALCLEN temporary goes; null until the first one takes the address of
    // ADE_VLTBASE.
    char *cursor_ = nullptr;
    // Bytes of the output area not yet taken by a placed operand 0. finish takes them off
    // excb_size to report what was used.
    int32_t remaining_ = 0;
    int32_t out_pos_ = 0;
    // Bytes already written but not yet counted in out_pos_. They move over when an operand on the
    // output base with offset -1 asks for its place; until then other offsets still count from the
    // old position.
    int32_t pending_ = 0;
    // remaining_ as it was before an operand of length ADE_LEN_LONG took all of it, kept so that
    // redeem and routine_call can charge the length really written.
    int32_t noted_remaining_ = 0;
    // Length of the operand 0 just placed, corrected after a long result; run_segment adds it to
    // pending_.
    int32_t out_len_ = 0;
    bool op0_in_output_ = false;
    DB_STATUS status_ = E_DB_OK;
    // Stepping by size only, and set when such a run starts: a step or a
    // jump target off the instructions, and the segment's first.
    bool malformed_;
    int32_t first_;
};

const ADI_FI_LKUP_ENTRY *Run::entry_of(int16_t id) const
{
    // An id outside the table, or an entry without an instance description, gives null, which
    // aggregate and routine_call turn into E_AD2010_BAD_FI_ID. A non-null result therefore has
    // adi_fi set, and callers read through it without a test.
    const ADF_GLOBS *globs = cb_->adf_srv_cb;
    if (globs == nullptr || id < 0 || id > globs->adf_hi_fi_id)
        return nullptr;
    const ADI_FI_LKUP_ENTRY *entry = adf::lookup_entry(*globs, id);
    return entry != nullptr && entry->adi_fi != nullptr ? entry : nullptr;
}

inline void Run::finish(bool resume_here)
{
    // Must come before truth_ is stored, so that an OR group ending the segment still reports
    // unknown.
    apply_or_note();
    x_->excb_value = truth_;
    // A resumed run starts again at this same instruction, not at the one after it.
    x_->excb_continuation = resume_here ? this_ : 0;
    // On entry excb_size is the room, on exit the bytes used: 200 with 60 left becomes 140. With
    // nothing left it already is the bytes used.
    if (x_->excb_limited_base != kNoOutput && remaining_ > 0)
        x_->excb_size -= remaining_;
}

// The start of a run: the first instruction and the segment's last, and
// the fields a run clears; false, with the status set, for a segment that
// is not 1 to 4.
[[gnu::always_inline]] inline bool Run::start(int32_t &first)
{
    x_->excb_value = 0;
    x_->excb_nullskip = 0;
    switch (x_->excb_seg) {
    case ADE_SMAIN:
        // A resumed run enters at the noted offset. MAIN is the one segment that can, as the
        // others clear the continuation below.
        first = x_->excb_continuation != 0 ? x_->excb_continuation : rd32(cx_ + ADE_HDR_MAIN_FIRST);
        last_ = rd32(cx_ + ADE_HDR_MAIN_LAST);
        break;
    case ADE_SINIT:
    case ADE_SFINIT:
    case ADE_SVIRGIN: {
        // These segments have neither output nor resumption, so execute runs them with the plain
        // loop whatever the caller left in the block.
        x_->excb_continuation = 0;
        x_->excb_size = 0;
        x_->excb_limited_base = kNoOutput;
        const SegmentFields f = segment_fields(x_->excb_seg);
        first = rd32(cx_ + f.first);
        last_ = rd32(cx_ + f.last);
        break;
    }
    default:
        status_ = adu_error(cb_, E_AD5500_BAD_SEG, 0);
        return false;
    }
    return true;
}

inline DB_STATUS Run::execute()
{
    int32_t first;
    if (!start(first))
        return status_;
    // Comes after start, so a bad segment number returns without trapping having been switched on.
    MathScope math;
    pattern_ = cb_->adf_qlang == DB_DRAL;
    remaining_ = x_->excb_size;
    current_ = first;
    // The plain loop needs both conditions: an output base needs placing, and a resumed run reads
    // operand 0 at its base address alone.
    if (x_->excb_limited_base == kNoOutput && x_->excb_continuation == 0)
        return run_segment<false>();
    return run_segment<true>();
}

// The loop over the segment's instructions. Without an output area
// (kOutput false) and a resumed run an operand is its base address plus its
// offset, read where the instruction uses it; with one, an instruction is
// prepared the same way while nothing output waits for its place and the
// run does not resume, else every operand is prepared before it runs.
template <bool kOutput>
inline DB_STATUS Run::run_segment()
{
    char *const *bases = x_->excb_bases;
    const int32_t out_base = x_->excb_limited_base;
    while (current_ != -1) {
        this_ = current_;
        const char *in = cx_ + current_;
        // Moved on before the instruction runs, so that a handler may overwrite it to jump, skip
        // or stop.
        current_ = rd32(in);
        const int16_t code = rd16(in + 4);
        const int32_t count = rd16(in + 6);
        const char *records = in + ADE_INSTR_HEAD;
        Flow flow;
        if constexpr (!kOutput) {
            flow = instruction(code, count, RowOperands<false>(in, bases));
        } else if (x_->excb_continuation == 0 && pending_ == 0) {
            // Cleared for each instruction because the end of the loop body adds out_len_ on this
            // flag; a stale one would count the same bytes twice.
            op0_in_output_ = false;
            RowOperands<true> ops(in, bases, out_base, out_pos_);
            // Operand 0 is placed once, up front. Placing it charges the remaining output and can
            // fail, while a handler may ask for ops[0] several times. Operands other than 0 only
            // need the position added, which operator[] does.
            if (count > 0 && rd16(records + offsetof(ADE_CX_OPERAND, opr_base)) == out_base) {
                Op op = decode_operand(records, bases);
                if (!place_operand(0, code, rd32(records + offsetof(ADE_CX_OPERAND, opr_offset)), op)) {
                    finish(false);
                    return status_;
                }
                ops.place_first(op);
            }
            flow = instruction(code, count, ops);
        } else {
            op0_in_output_ = false;
            Op ops[kMaxOperands];
            const int32_t prepared = count < kMaxOperands ? count : kMaxOperands;
            // Taken before the operands are prepared: in a resumed run operand 0 has a place of
            // its own, the base address without the offset.
            const bool resumed = x_->excb_continuation != 0;
            for (int32_t i = 0; i < prepared; ++i) {
                const char *record = records + sizeof(ADE_CX_OPERAND) * i;
                Op &op = ops[i];
                op = decode_operand(record, bases);
                // Such an operand is complete after decoding. The rest need the output position, a
                // length from the value or the resumed address, all of which place_operand sees
                // to.
                const bool as_decoded = op.base != out_base && op.len != ADE_LEN_FROM_VALUE &&
                                        (i != 0 || !resumed);
                if (!as_decoded && !place_operand(i, code, rd32(record + offsetof(ADE_CX_OPERAND, opr_offset)), op)) {
                    finish(false);
                    return status_;
                }
            }
            flow = instruction(code, count, PreparedOperands{ops});
        }
        if (flow != Flow::kNext)
            return stop(flow);
        // After a 20-byte result pending_ is 20, which sends the next instruction through the full
        // preparation. Its operand at offset -1 on the output base then lies 20 bytes further on
        // and sets pending_ back to 0.
        if (kOutput && op0_in_output_)
            pending_ += out_len_;
    }
    finish(false);
    return status_;
}

// The end of a run on a flow other than kNext, with the block's fields as
// that way out leaves them.
DB_STATUS Run::stop(Flow flow)
{
    switch (flow) {
    case Flow::kStopFalse:
        // This way out does not go through finish, so excb_size keeps the value the caller gave it
        // and a pending OR note is not applied.
        x_->excb_value = 0;
        x_->excb_continuation = 0;
        return status_;
    case Flow::kStopCompare:
        // finish stores truth_ in excb_value, so the 0 must be written after it.
        finish(false);
        x_->excb_value = 0;
        return status_;
    case Flow::kResume:
        finish(true);
        return status_;
    default:
        finish(false);
        return status_;
    }
}

// The rest of an operand's preparation: a resumed run's operand 0 at its
// base address alone, a length read from the value, and a place in the
// output area, behind what was output for offset -1. False, with the
// status set, when operand 0 does not fit in what remains of the output.
inline bool Run::place_operand(int32_t i, int16_t code, int32_t offset, Op &op)
{
    char *base = x_->excb_bases[op.base];
    // The continued piece of a long result starts at the base address itself, with no offset
    // added.
    if (i == 0 && x_->excb_continuation != 0)
        op.addr = base;
    if (op.len == ADE_LEN_FROM_VALUE && code != ADE_CALCLEN) {
        op.prec = 0;
        op.len = length_from_value(op.addr, op.dt);
    }
    const int32_t out_base = x_->excb_limited_base;
    if (op.base != out_base || out_base == kNoOutput)
        return true;
    // The bytes written so far are taken over into the position before this operand is placed. An
    // operand at a fixed offset leaves pending_ as it is and counts from the old position.
    if (offset == -1) {
        out_pos_ += pending_;
        pending_ = 0;
        op.addr = base + out_pos_;
    } else {
        op.addr += out_pos_;
    }
    if (i != 0)
        return true;
    // A long result may use all that is left, and the amount is noted so the real length can be
    // charged afterwards. With nothing left the length becomes 1, which the check below rejects
    // with E_AD2005_BAD_LENGTH for a type that is not boolean.
    if (op.len == ADE_LEN_LONG) {
        noted_remaining_ = remaining_;
        op.len = remaining_ > 0 ? remaining_ : 1;
    }
    // A boolean operand 0 is neither held against the remaining output nor charged to it.
    if (adf_base_id(op.dt) != DB_BOO_TYPE) {
        if (op.len > remaining_) {
            status_ = adu_error(cb_, E_AD2005_BAD_LENGTH, 0);
            return false;
        }
        remaining_ -= op.len;
    }
    out_len_ = op.len;
    op0_in_output_ = true;
    return true;
}

Run::Flow Run::routine_status(DB_STATUS st)
{
    if (st == E_DB_OK)
        return Flow::kNext;
    // The routine has filled its output and has more to give. The status goes back to the caller,
    // and the same instruction is noted to be run again.
    if (st == E_DB_INFO && cb_->adf_errcb.ad_errcode == E_AD0002_INCOMPLETE) {
        status_ = st;
        return Flow::kResume;
    }
    // A warning stays in status_ while the run goes on, and a later E_DB_OK does not wipe it out.
    // Other statuses end the run at once.
    status_ = st;
    return st == E_DB_WARN ? Flow::kNext : Flow::kEnd;
}

template <class Operands>
inline Run::Flow Run::instruction(int16_t code, int32_t count, const Operands &ops)
{
    // Comparisons and arithmetic of numbers here, in the loop; every other
    // instance is called.
    const Inline kind = static_cast<uint16_t>(code) < kInlineCodes ? kInlineKinds[code] : Inline::kOther;
    // A negative code turned into a large unsigned one in the test above, so it is kOther and
    // reaches the range tests after the switch.
    switch (kind) {
    // The comparisons here do not look at null bytes. A null class instruction just before one is
    // what skips it when an operand is null.
    case Inline::kIntEq: set_truth(int_at(ops, 0) == int_at(ops, 1)); return Flow::kNext;
    case Inline::kIntNe: set_truth(int_at(ops, 0) != int_at(ops, 1)); return Flow::kNext;
    case Inline::kIntLt: set_truth(int_at(ops, 0) < int_at(ops, 1)); return Flow::kNext;
    case Inline::kIntLe: set_truth(int_at(ops, 0) <= int_at(ops, 1)); return Flow::kNext;
    case Inline::kIntGt: set_truth(int_at(ops, 0) > int_at(ops, 1)); return Flow::kNext;
    case Inline::kIntGe: set_truth(int_at(ops, 0) >= int_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberEq: set_truth(number_at(ops, 0) == number_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberNe: set_truth(number_at(ops, 0) != number_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberLt: set_truth(number_at(ops, 0) < number_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberLe: set_truth(number_at(ops, 0) <= number_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberGt: set_truth(number_at(ops, 0) > number_at(ops, 1)); return Flow::kNext;
    case Inline::kNumberGe: set_truth(number_at(ops, 0) >= number_at(ops, 1)); return Flow::kNext;
    // decimal_order is declared further down. The call depends on ops, so it is found at
    // instantiation in the namespace of the operand types; moving those types to another namespace
    // would break the build.
    case Inline::kDecimalEq: set_truth(decimal_order(ops) == 0); return Flow::kNext;
    case Inline::kDecimalNe: set_truth(decimal_order(ops) != 0); return Flow::kNext;
    case Inline::kDecimalLt: set_truth(decimal_order(ops) < 0); return Flow::kNext;
    case Inline::kDecimalLe: set_truth(decimal_order(ops) <= 0); return Flow::kNext;
    case Inline::kDecimalGt: set_truth(decimal_order(ops) > 0); return Flow::kNext;
    case Inline::kDecimalGe: set_truth(decimal_order(ops) >= 0); return Flow::kNext;
    // The kind is passed as a constant, so once float_result is inlined its switch comes down to
    // the one operation.
    case Inline::kFloatAdd: return float_result(Inline::kFloatAdd, ops);
    case Inline::kFloatSub: return float_result(Inline::kFloatSub, ops);
    case Inline::kFloatMul: return float_result(Inline::kFloatMul, ops);
    case Inline::kFloatDiv: return float_result(Inline::kFloatDiv, ops);
    case Inline::kFloatPow: return float_result(Inline::kFloatPow, ops);
    case Inline::kDecimalAdd: return decimal_result(Inline::kDecimalAdd, ops);
    case Inline::kDecimalSub: return decimal_result(Inline::kDecimalSub, ops);
    case Inline::kDecimalMul: return decimal_result(Inline::kDecimalMul, ops);
    case Inline::kDecimalDiv: return decimal_result(Inline::kDecimalDiv, ops);
    case Inline::kDecimalMulWork: return decimal_result(Inline::kDecimalMulWork, ops);
    case Inline::kDecimalDivWork: return decimal_result(Inline::kDecimalDivWork, ops);
    case Inline::kIntAdd: put_int_at(ops, 0, checked_add(int_at(ops, 1), int_at(ops, 2))); return Flow::kNext;
    case Inline::kIntSub: put_int_at(ops, 0, checked_sub(int_at(ops, 1), int_at(ops, 2))); return Flow::kNext;
    case Inline::kIntMul: put_int_at(ops, 0, checked_mul(int_at(ops, 1), int_at(ops, 2))); return Flow::kNext;
    // Division goes to MHi4div in all cases; a zero divisor and the lowest integer divided by -1
    // are not treated apart here.
    case Inline::kIntDiv: put_int_at(ops, 0, MHi4div(int_at(ops, 1), int_at(ops, 2))); return Flow::kNext;
    case Inline::kOther:
        break;
    default:
        // Each enumerator of Inline has a case above. A new one without a case would be undefined
        // behaviour here, not an error.
        __builtin_unreachable();
    }
    // Special codes and null classes each fill a range of codes, tested before the rest. A
    // negative code in neither range fails, so instance receives codes of 0 or more.
    if (code >= ADE_ORL && code <= ADE_AND)
        return special(code, count, ops);
    if (code <= ADE_1CXI_SET_SKIP && code >= ADE_4CXI_CMP_SET_SKIP)
        return null_class(code, count, ops);
    if (code < 0)
        return fail(E_AD2010_BAD_FI_ID);
    return instance(code, count, ops);
}

template <class Operands>
Run::Flow Run::special(int16_t code, int32_t count, const Operands &ops)
{
    switch (code) {
    case ADE_AND:
        apply_or_note();
        // Ends one part of a conjunction. Unknown stops the run just as false does, since only 1
        // passes.
        return truth_ == 1 ? Flow::kNext : Flow::kStopFalse;
    case ADE_ANDL: {
        apply_or_note();
        if (truth_ == 1)
            return Flow::kNext;
        const int32_t target = label_target(ops);
        // A label behind the last instruction has nothing to jump to, so the whole run is false.
        // Otherwise the jump goes on with truth_ still false or unknown.
        if (target > last_)
            return Flow::kStopFalse;
        current_ = target;
        return Flow::kNext;
    }
    case ADE_OR:
        // An unknown side is noted and the next side is evaluated; apply_or_note weighs the note
        // when the group ends.
        if (truth_ == -1)
            or_unknown_ = true;
        if (truth_ != 1)
            return Flow::kNext;
        // One true side decides the group, so the instructions up to and including the next
        // ADE_AND are passed over without running. If there is none, current_ becomes -1 and the
        // run ends true.
        while (current_ != -1) {
            const int16_t c = code_at<Operands>(current_);
            current_ = next_of<Operands>(current_);
            if (c == ADE_AND)
                break;
        }
        return Flow::kNext;
    case ADE_ORL: {
        if (truth_ == -1)
            or_unknown_ = true;
        if (truth_ != 1)
            return Flow::kNext;
        const int32_t target = label_target(ops);
        // A label beyond the last instruction ends the run with truth_ still 1, the opposite of
        // ADE_ANDL.
        current_ = target > last_ ? -1 : target;
        return Flow::kNext;
    }
    case ADE_NOT:
        // NOT of unknown is unknown, so -1 stays.
        if (truth_ != -1)
            truth_ = truth_ == 1 ? 0 : 1;
        return Flow::kNext;
    case ADE_MECOPY:
        // Operand 0 gives the number of bytes. memmove allows the two operands to overlap.
        if (ops[0].len > 0)
            std::memmove(ops[0].addr, ops[1].addr, ops[0].len);
        return Flow::kNext;
    case ADE_DBDV: {
        if (ops[0].len > 0 && ops[0].len < static_cast<int32_t>(sizeof(DB_DATA_VALUE)))
            return fail(E_AD2005_BAD_LENGTH);
        // What is stored is a descriptor pointing at operand 1's bytes, not the value, so those
        // bytes must stay in place for as long as the stored descriptor is used.
        const DB_DATA_VALUE dv = descriptor(ops[1]);
        std::memcpy(ops[0].addr, &dv, sizeof dv);
        return Flow::kNext;
    }
    case ADE_PNAME: {
        // The result is an address followed directly by a 4-byte length: 12 bytes where pointers
        // take 8.
        constexpr int32_t kSize = sizeof(char *) + 4;
        if (ops[0].len > 0 && ops[0].len < kSize)
            return fail(E_AD2005_BAD_LENGTH);
        const char *address = ops[1].addr;
        std::memcpy(ops[0].addr, &address, sizeof address);
        wr32(ops[0].addr + sizeof(char *), ops[1].len);
        return Flow::kNext;
    }
    case ADE_TMCVT: {
        DB_DATA_VALUE from = descriptor(ops[1]);
        DB_DATA_VALUE into = descriptor(ops[0]);
        int32_t out_length = 0;
        const DB_STATUS st = adc_tmcvt(cb_, &from, &into, &out_length);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        return Flow::kNext;
    }
    // Acts on the string comparisons that follow in this run; the next run starts again from the
    // query language in the session block.
    case ADE_PMDRAL: pattern_ = true; return Flow::kNext;
    case ADE_NO_PMDRAL: pattern_ = false; return Flow::kNext;
    case ADE_PMFLIPFLOP: pattern_ = !pattern_; return Flow::kNext;
    case ADE_PMENCODE: {
        DB_DATA_VALUE dv = descriptor(ops[0]);
        int32_t lines = 0;
        int32_t found = 0;
        const DB_STATUS st = adi_pm_encode(cb_, ADI_PM_PATTERN, &dv, &lines, &found);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        return Flow::kNext;
    }
    case ADE_ESC_CHAR:
        // Only the first byte counts. The character stays set across other instructions until a
        // like instance or a key build uses it.
        escape_ = static_cast<unsigned char>(ops[0].addr[0]);
        has_escape_ = true;
        return Flow::kNext;
    case ADE_COMPARE:
    case ADE_BYCOMPARE:
        return compare_stop(code == ADE_BYCOMPARE, ops);
    case ADE_AGBGN:
    case ADE_AGEND:
    case ADE_NAGEND:
        return aggregate(code, ops);
    case ADE_CALCLEN:
        return calclen(count, ops);
    case ADE_KEYBLD:
        return keybuild(ops);
    case ADE_REDEEM:
        return redeem(ops);
    default:
        return fail(E_AD2010_BAD_FI_ID);
    }
}

template <class Operands>
Run::Flow Run::null_class(int16_t code, int32_t count, const Operands &ops)
{
    const int32_t n = count < kMaxOperands ? count : kMaxOperands;
    // In these two classes operand 0 is the result of the instance to come, so the search for a
    // null starts at operand 1.
    if (code == ADE_1CXI_SET_SKIP || code == ADE_4CXI_CMP_SET_SKIP) {
        for (int32_t i = 1; i < n; ++i) {
            if (!is_null(ops[i]))
                continue;
            // A null argument makes the result null, which a non-nullable result cannot hold.
            if (ops[0].dt >= 0)
                return fail(E_AD1012_NULL_TO_NONNULL);
            ops[0].addr[ops[0].len - 1] = 1;
            if (code == ADE_4CXI_CMP_SET_SKIP)
                truth_ = -1;
            skip_next<Operands>();
            return Flow::kNext;
        }
        // No argument is null, so the result is marked not null before the instance runs. The
        // instances in the loop write only the value bytes and would leave an old null mark
        // standing.
        if (n > 0 && ops[0].dt < 0 && ops[0].len > 0)
            ops[0].addr[ops[0].len - 1] = 0;
        return Flow::kNext;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (!is_null(ops[i]))
            continue;
        // For a comparison a null operand makes the truth unknown. The other classes of this
        // branch only tell the caller, through excb_nullskip, that a null was passed over. Both
        // then skip the instance.
        if (code == ADE_3CXI_CMP_SET_SKIP)
            truth_ = -1;
        else
            x_->excb_nullskip = 1;
        skip_next<Operands>();
        return Flow::kNext;
    }
    return Flow::kNext;
}

template <class Operands>
Run::Flow Run::compare_stop(bool by_compare, const Operands &ops)
{
    x_->excb_cmp = 0;
    const bool null0 = is_null(ops[0]);
    const bool null1 = is_null(ops[1]);
    // With ADE_BYCOMPARE nulls are equal to each other and sort above values: two nulls give 0 and
    // the run goes on, a null on the left gives 1, on the right -1. With ADE_COMPARE a null stops
    // the run in each case, with 5 for both, 3 for the left and 4 for the right.
    if (null0 || null1) {
        if (by_compare)
            x_->excb_cmp = null0 && null1 ? 0 : null0 ? 1 : -1;
        else
            x_->excb_cmp = null0 && null1 ? 5 : null0 ? 3 : 4;
        return by_compare && null0 && null1 ? Flow::kNext : Flow::kStopCompare;
    }
    // Neither side is null from here on, so the null bytes are dropped. The type of the first
    // operand alone picks the comparison, so both must be of the same type.
    const Op a = base_view(ops[0]);
    const Op b = base_view(ops[1]);
    int32_t order = 0;
    switch (a.dt) {
    case DB_INT_TYPE:
        order = order_of(get_int(a), get_int(b));
        break;
    case DB_MNY_TYPE:
    case DB_FLT_TYPE:
        order = order_of(get_float(a), get_float(b));
        break;
    case DB_CHA_TYPE:
    case DB_VCH_TYPE:
        if (cb_->adf_collation == nullptr) {
            const unsigned char *da;
            const unsigned char *db;
            int32_t la;
            int32_t lb;
            if (!blank_padded_bytes(cb_, a, &da, &la) || !blank_padded_bytes(cb_, b, &db, &lb))
                return fail(E_AD1014_BAD_VALUE);
            order = blank_padded_order(da, la, db, lb);
            break;
        }
        // With a collation table char and varchar go on to the general comparison; the text and c
        // branch below does not match their types.
        [[fallthrough]];
    default: {
        if (a.dt == DB_TXT_TYPE || a.dt == DB_CHR_TYPE) {
            const bool text = a.dt == DB_TXT_TYPE;
            const auto *da = reinterpret_cast<const unsigned char *>(a.addr) + (text ? 2 : 0);
            const auto *db = reinterpret_cast<const unsigned char *>(b.addr) + (text ? 2 : 0);
            int32_t la = a.len;
            int32_t lb = b.len;
            if (text) {
                la = static_cast<uint16_t>(rd16(a.addr));
                lb = static_cast<uint16_t>(rd16(b.addr));
                // A count larger than the operand's capacity is cut to it: a length of 12 leaves
                // 10 bytes of text, so a count of 15 reads as 10.
                la = la > a.len - 2 ? a.len - 2 : la;
                lb = lb > b.len - 2 ? b.len - 2 : lb;
            }
            if (cb_->adf_collation != nullptr) {
                order = adugcmp(static_cast<const ADU_COLL_TABLE *>(cb_->adf_collation), text ? 0 : 2, da, da + la, db, db + lb);
            } else if (text) {
                const int32_t common = la < lb ? la : lb;
                // Text is not blank-padded: after an equal common part the shorter one comes
                // first, so "ab" sorts before "ab" with a blank behind it.
                order = std::memcmp(da, db, common);
                if (order == 0)
                    order = order_of(la, lb);
            } else {
                order = ZRSTscompare(reinterpret_cast<const char *>(da), la,
                                     reinterpret_cast<const char *>(db), lb);
            }
            break;
        }
        DB_DATA_VALUE va = descriptor(a);
        DB_DATA_VALUE vb = descriptor(b);
        const DB_STATUS st = adc_compare(cb_, &va, &vb, &order);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        break;
    }
    }
    // The comparisons above may give any positive or negative number, while the caller gets -1, 0
    // or 1. Equal values let the run go on to the next comparison.
    x_->excb_cmp = order < 0 ? -1 : order > 0 ? 1 : 0;
    return x_->excb_cmp != 0 ? Flow::kStopCompare : Flow::kNext;
}

template <class Operands>
Run::Flow Run::aggregate(int16_t code, const Operands &ops)
{
    // The work block is the result of ADE_AGBGN but the argument of the two ending codes.
    const Op work_op = code == ADE_AGBGN ? ops[0] : ops[1];
    auto *work = reinterpret_cast<ADF_AG_WORK *>(work_op.addr);
    // The instance id comes from the work block, not from the instruction, so the block must carry
    // its adf_agfi before ADE_AGBGN runs.
    const ADI_FI_LKUP_ENTRY *entry = entry_of(work->adf_agfi);
    if (entry == nullptr)
        return fail(E_AD2010_BAD_FI_ID);
    if (code == ADE_AGBGN) {
        if (entry->adi_agbgn.agbegin == nullptr)
            return fail(E_AD9999_INTERNAL_ERROR);
        return routine_status(entry->adi_agbgn.agbegin(cb_, work));
    }
    Op result = ops[0];
    if (code == ADE_NAGEND) {
        const int16_t op = entry->adi_fi->adi_fiopid;
        // An aggregate over no values is null, except for count and count(*), which still get a
        // result from their ending routine.
        if (work->adf_agcnt == 0 && op != ADI_COUNT_OP && op != ADI_COUNT_STAR_OP) {
            if (result.dt >= 0)
                return fail(E_AD1012_NULL_TO_NONNULL);
            result.addr[result.len - 1] = 1;
            return Flow::kNext;
        }
        // There is a value, so the null byte is cleared and the ending routine sees the result in
        // its plain form.
        if (result.dt < 0) {
            result.addr[result.len - 1] = 0;
            result = base_view(result);
        }
    }
    if (entry->adi_agend.agend == nullptr)
        return fail(E_AD9999_INTERNAL_ERROR);
    DB_DATA_VALUE dv = descriptor(result);
    return routine_status(entry->adi_agend.agend(cb_, work, &dv));
}

template <class Operands>
Run::Flow Run::calclen(int32_t count, const Operands &ops)
{
    if (cursor_ == nullptr)
        cursor_ = x_->excb_bases[ADE_VLTBASE];
    const int16_t type = ops[1].dt;
    // A type without a count of its own gets its length in a 2-byte word in front of the value, so
    // the value starts two bytes on.
    if (!is_varying(type))
        cursor_ += 2;
    char *temporary = cursor_;
    ADE_CX_OPERAND raw[4];
    const int32_t n = count < 4 ? count : 4;
    std::memcpy(raw, cx_ + this_ + ADE_INSTR_HEAD, sizeof(ADE_CX_OPERAND) * n);
    // The arguments are read before operand 0's base moves to the temporary.
    int32_t lengths[2] = {0, 0};
    for (int32_t i = 2; i < n; ++i)
        lengths[i - 2] = raw[i].opr_len == ADE_LEN_FROM_VALUE
                             ? length_from_value(ops[i].addr, ops[i].dt)
                             : raw[i].opr_len;
    // From here on operands on this base read the temporary, which is how later instructions find
    // it.
    x_->excb_bases[ops[0].base] = temporary;
    int32_t length = 0;
    const DB_STATUS st = temporary_length(cb_, raw, n, lengths, &length);
    if (st != E_DB_OK) {
        status_ = st;
        return Flow::kEnd;
    }
    // The stored length leaves out the null byte and, for a varying type, the count itself. A
    // nullable varying value of length 23 gets 23 - 1 - 2 = 20 in its count; a nullable fixed one
    // of length 11 gets 10 in the word before it.
    const int32_t stored = length - (type < 0 ? 1 : 0);
    if (is_varying(type))
        wr16(temporary, static_cast<int16_t>(stored - 2));
    else
        wr16(temporary - 2, static_cast<int16_t>(stored));
    // For a type without its own count the temporary already lies two bytes beyond the old cursor,
    // so those two come off again. The cursor moves by temporary_room in either case.
    cursor_ = temporary + temporary_room(type, length) - (is_varying(type) ? 0 : 2);
    return Flow::kNext;
}

template <class Operands>
Run::Flow Run::keybuild(const Operands &ops)
{
    ADC_KEY_BLOCK key{};
    key.adc_kdv = descriptor(ops[3]);
    // Operand 4 is not a value: its type field carries the operator id and its length field, read
    // further down, the kind of key wanted.
    key.adc_opkey = ops[4].dt;
    key.adc_lokey = descriptor(ops[1]);
    key.adc_hikey = descriptor(ops[2]);
    key.adc_escape = escape_;
    key.adc_isescape = has_escape_ ? 1 : 0;
    // Cleared even when the build fails, so the escape character cannot reach a later like.
    has_escape_ = false;
    const DB_STATUS st = adc_keybld(cb_, &key);
    if (st != E_DB_OK) {
        status_ = st;
        return Flow::kEnd;
    }
    const int32_t kind = ops[4].len;
    const int32_t type = key.adc_tykey;
    // A key type of 1 passes whatever kind was asked for. Otherwise kind 2 refuses type 2, kind 3
    // refuses types 3, 4, 5 and 7, and a kind outside 1 to 3 is an internal error. Kind 2 with
    // type 3, for example, is accepted and 3 is stored.
    if (type != 1) {
        if (kind == 2 && type == 2)
            return fail(E_AD550A_RANGE_FAILURE);
        if (kind == 3 && (type == 3 || type == 4 || type == 5 || type == 7))
            return fail(E_AD550A_RANGE_FAILURE);
        if (kind < 1 || kind > 3)
            return fail(E_AD9999_INTERNAL_ERROR);
    }
    wr16(ops[0].addr, static_cast<int16_t>(type));
    return Flow::kNext;
}

template <class Operands>
Run::Flow Run::redeem(const Operands &ops)
{
    // Sums the fixed-length results that later instructions of the segment will put into the same
    // output, so that the long value leaves them room. With 500 bytes and later results of 4 and
    // 8, the redeemed value may take 488.
    int32_t later = 0;
    const int32_t out_base = x_->excb_limited_base;
    // Without an output base nothing later is counted (in either engine).
    for (int32_t at = out_base == kNoOutput ? -1 : current_; at != -1; at = rd32(cx_ + at)) {
        if (rd16(cx_ + at + 6) == 0)
            continue;
        const ADE_CX_OPERAND o = operand_at(cx_, at + ADE_INSTR_HEAD);
        if (o.opr_base == out_base && o.opr_len != ADE_LEN_LONG && o.opr_len > 0)
            later += o.opr_len;
    }
    DB_DATA_VALUE out{ops[0].addr, ops[0].len - later, ops[0].dt, ops[0].prec};
    DB_DATA_VALUE coupon = descriptor(ops[1]);
    DB_DATA_VALUE work = descriptor(ops[2]);
    // The last argument says whether this continues a value begun in an earlier run.
    const DB_STATUS st = adu_redeem(cb_, &out, &coupon, &work, x_->excb_continuation != 0);
    if (DB_FAILURE_MACRO(st)) {
        status_ = st;
        return Flow::kEnd;
    }
    // Placing operand 0 charged all of the remaining output; this puts back what was not used.
    // With 500 noted and 120 written, 380 remain.
    remaining_ = noted_remaining_ - out.db_length;
    // Stepping by size there is no output base: the output-bytes field
    // tells the bytes put into the area operand 0 describes.
    if constexpr (by_size<Operands>)
        x_->excb_size = out.db_length;
    // The value is complete. The real length lets the next result follow directly behind it, and
    // clearing the continuation stops later instructions from being placed as resumed ones.
    if (st == E_DB_OK) {
        out_len_ = out.db_length;
        x_->excb_continuation = 0;
    }
    return routine_status(st);
}

template <class Operands>
Run::Flow Run::routine_call(int16_t code, int32_t count, const Operands &ops)
{
    const ADI_FI_LKUP_ENTRY *entry = entry_of(code);
    if (entry == nullptr)
        return fail(E_AD2010_BAD_FI_ID);
    const ADI_FI_ENTRY &fi = *entry->adi_fi;
    if (entry->adi_func.dv1 == nullptr) {
        // An instance without a routine is reported by the name of its operator; the length passed
        // counts the closing zero.
        char name[ADI_MAXNAME + 1] = {};
        adi_opname(cb_, fi.adi_fiopid, name);
        status_ = adu_error(cb_, E_AD8999_FUNC_NOT_IMPLEMENTED, 2,
                            static_cast<int32_t>(std::strlen(name) + 1), name);
        return Flow::kEnd;
    }
    DB_DATA_VALUE dv[kMaxOperands];
    const int32_t n = count < kMaxOperands ? count : kMaxOperands;
    for (int32_t i = 0; i < n; ++i)
        dv[i] = descriptor(ops[i]);
    DB_STATUS st;
    if (fi.adi_fitype == ADI_COMPARISON) {
        if (n < 2)
            return fail(E_AD9999_INTERNAL_ERROR);
        int32_t result = 0;
        st = entry->adi_func.compare(cb_, &dv[0], &dv[1], &result);
        // A warning still comes with a usable result, so the truth is set for it too. The like
        // operators follow equality, with 0 for a match. An operator not listed leaves truth_ as
        // it was.
        if (st == E_DB_OK || st == E_DB_WARN) {
            switch (fi.adi_fiopid) {
            case ADI_EQ_OP: case ADI_LIKE_OP: set_truth(result == 0); break;
            case ADI_NE_OP: case ADI_NOT_LIKE_OP: set_truth(result != 0); break;
            case ADI_LT_OP: set_truth(result < 0); break;
            case ADI_LE_OP: set_truth(result <= 0); break;
            case ADI_GT_OP: set_truth(result > 0); break;
            case ADI_GE_OP: set_truth(result >= 0); break;
            default: break;
            }
        }
        return routine_status(st);
    }
    if (fi.adi_fitype == ADI_AGG_FUNC) {
        if (n < 2)
            return fail(E_AD9999_INTERNAL_ERROR);
        // The value is operand 1, and operand 0 holds the work block that gathers over the rows.
        return routine_status(
            entry->adi_func.agnext(cb_, &dv[1], reinterpret_cast<ADF_AG_WORK *>(ops[0].addr)));
    }
    // Slot 0 is the result, so args + 1 operands are needed. Two arguments with a workspace make
    // three, passed to dv4 from slots 1 to 3.
    const int32_t args = fi.adi_numargs + ((fi.adi_fiflags & ADI_F4_WORKSPACE) ? 1 : 0);
    if (args > 3 || args + 1 > n)
        return fail(E_AD9999_INTERNAL_ERROR);
    // The prepared operand no longer shows ADE_LEN_LONG, as placing replaced it with a number, so
    // the raw record is asked. op0_in_output_ is tested first and is false when stepping by size,
    // where such records do not exist.
    const bool long_output = op0_in_output_ &&
        operand_at(cx_, this_ + ADE_INSTR_HEAD).opr_len == ADE_LEN_LONG;
    switch (args) {
    case 0: st = entry->adi_func.dv1(cb_, &dv[0]); break;
    case 1: st = entry->adi_func.dv2(cb_, &dv[1], &dv[0]); break;
    case 2:
        st = entry->adi_func.dv3(cb_, &dv[1], &dv[2], &dv[0]);
        if (!adf_is_null(&dv[0]))
            adg_vlup_setnull(&dv[0]);
        break;
    default: st = entry->adi_func.dv4(cb_, &dv[1], &dv[2], &dv[3], &dv[0]); break;
    }
    if (long_output && !DB_FAILURE_MACRO(st)) {
        // As in redeem: the length really written is charged in place of the whole remaining area,
        // and a finished value ends the resumption.
        remaining_ = noted_remaining_ - dv[0].db_length;
        if (st == E_DB_OK) {
            out_len_ = dv[0].db_length;
            x_->excb_continuation = 0;
        }
    }
    // A predicate function leaves its answer as an integer in operand 0. Copying it to truth_ lets
    // AND, OR and NOT treat it like a comparison.
    if (fi.adi_fitype == ADI_PRED_FUNC && adf_base_id(dv[0].db_datatype) == DB_INT_TYPE &&
        !DB_FAILURE_MACRO(st))
        truth_ = get_int(ops[0]);
    return routine_status(st);
}

// A float result of +, -, * or /: a 4-byte result above the single range,
// or an 8-byte one that is not finite from finite operands, signals float
// overflow first; division by 0.0 signals float divide and gives 0.0.
template <class Operands>
inline Run::Flow Run::float_result(Inline kind, const Operands &ops)
{
    // Both arguments are read before the result is written, so the result may share a place with
    // either.
    const double a = number_at(ops, 1);
    const double b = number_at(ops, 2);
    double r;
    switch (kind) {
    case Inline::kFloatAdd: r = a + b; break;
    case Inline::kFloatSub: r = a - b; break;
    case Inline::kFloatPow: put_float_at(ops, 0, MHpow(a, b)); return Flow::kNext;
    case Inline::kFloatMul: r = a * b; break;
    default:
        // The signal comes first; the 0.0 is stored when it returns.
        if (b == 0.0) {
            EXsignal(EXFLTDIV, 0);
            put_float_at(ops, 0, 0.0);
            return Flow::kNext;
        }
        r = a / b;
        break;
    }
    // 3e38 + 3e38 is 6e38, above the single maximum of about 3.4e38: a 4-byte result signals and
    // an 8-byte one does not. For an 8-byte result an infinity or NaN that was already in an
    // argument passes without a signal.
    if (single_float_at(ops, 0) ? std::fabs(r) > FLT_MAX
                                : !std::isfinite(r) && std::isfinite(a) && std::isfinite(b))
        EXsignal(EXFLTOVF, 0);
    put_float_at(ops, 0, r);
    return Flow::kNext;
}

// The order of two decimal operands.
template <class Operands>
[[gnu::always_inline]] inline int32_t decimal_order(const Operands &ops)
{
    const Op a = ops[0];
    const Op b = ops[1];
    return MHpkcmp(a.addr, dec_precision(a), dec_scale(a), b.addr, dec_precision(b), dec_scale(b));
}

// A decimal result. Two decimals go straight into the result; an integer
// side is made decimal, and the product or quotient goes through a work
// value converted to the result's precision and scale.
template <class Operands>
Run::Flow Run::decimal_result(Inline kind, const Operands &ops)
{
    char *r, *a, *b;
    int16_t wr, wa, wb;
    // Nothing has been written when a test fails, so decimal_decoded can begin afresh. The kind
    // comes first because the two work forms have an integer side and would fail the type test in
    // any case.
    if (kind > Inline::kDecimalDiv || !decimal_at(ops, 0, &r, &wr) || !decimal_at(ops, 1, &a, &wa) ||
        !decimal_at(ops, 2, &b, &wb))
        return decimal_decoded(kind, ops);
    const int32_t pa = dec_precision(wa), sa = dec_scale(wa);
    const int32_t pb = dec_precision(wb), sb = dec_scale(wb);
    const int32_t pr = dec_precision(wr), sr = dec_scale(wr);
    switch (kind) {
    case Inline::kDecimalAdd: MHpkadd(a, pa, sa, b, pb, sb, r, pr, sr); break;
    case Inline::kDecimalSub: MHpksub(a, pa, sa, b, pb, sb, r, pr, sr); break;
    case Inline::kDecimalMul: MHpkmul(a, pa, sa, b, pb, sb, r, pr, sr); break;
    default: MHpkdiv(a, pa, sa, b, pb, sb, r, pr, sr); break;
    }
    return Flow::kNext;
}

// The same, from operands decoded in full, out of the way of the plain case.
template <class Operands>
Run::Flow Run::decimal_decoded(Inline kind, const Operands &ops)
{
    return decimal_of(kind, ops[0], ops[1], ops[2]);
}

// The same from decoded operands, an integer side made packed first.
Run::Flow Run::decimal_of(Inline kind, const Op &result, const Op &left, const Op &right)
{
    const Packed a = packed_of(left);
    const Packed b = packed_of(right);
    const int32_t pr = dec_precision(result);
    const int32_t sr = dec_scale(result);
    switch (kind) {
    case Inline::kDecimalAdd: MHpkadd(a.data, a.precision, a.scale, b.data, b.precision, b.scale, result.addr, pr, sr); break;
    case Inline::kDecimalSub: MHpksub(a.data, a.precision, a.scale, b.data, b.precision, b.scale, result.addr, pr, sr); break;
    case Inline::kDecimalMul: MHpkmul(a.data, a.precision, a.scale, b.data, b.precision, b.scale, result.addr, pr, sr); break;
    case Inline::kDecimalDiv: MHpkdiv(a.data, a.precision, a.scale, b.data, b.precision, b.scale, result.addr, pr, sr); break;
    default: {
        char work[16] = {};
        const bool product = kind == Inline::kDecimalMulWork;
        const int32_t sum = a.scale + b.scale;
        // The product has as many decimal places as both sides together, capped at the largest
        // precision: scales 0 and 2 give 2. A quotient is worked out at the result's own scale.
        const int32_t ws = product ? (sum > DB_MAX_DECPREC ? DB_MAX_DECPREC : sum) : sr;
        if (product)
            MHpkmul(a.data, a.precision, a.scale, b.data, b.precision, b.scale, work, DB_MAX_DECPREC, ws);
        else
            MHpkdiv(a.data, a.precision, a.scale, b.data, b.precision, b.scale, work, DB_MAX_DECPREC, ws);
        // Brings the work value to the result's precision and scale. This is where a product too
        // large for the result shows, and it signals decimal overflow.
        if (CVpkpk(work, DB_MAX_DECPREC, ws, pr, sr, result.addr) == CV_OVERFLOW)
            EXsignal(EXDECOVF, 0);
        break;
    }
    }
    return Flow::kNext;
}

// char and varchar instances: blank-padded without a collation table and
// with pattern matching off; otherwise, like c and text, through the
// lexical comparison with the pattern switch.
template <class Operands>
Run::Flow Run::string_compare(int16_t, Relation r, bool lexical_only, const Operands &ops)
{
    int32_t order = 0;
    if (!lexical_only && cb_->adf_collation == nullptr && !pattern_) {
        const unsigned char *da;
        const unsigned char *db;
        int32_t la;
        int32_t lb;
        if (!blank_padded_bytes(cb_, ops[0], &da, &la) || !blank_padded_bytes(cb_, ops[1], &db, &lb))
            return fail(E_AD1014_BAD_VALUE);
        order = blank_padded_order(da, la, db, lb);
    } else {
        DB_DATA_VALUE a = descriptor(ops[0]);
        DB_DATA_VALUE b = descriptor(ops[1]);
        const DB_STATUS st = adu_lexcomp(cb_, pattern_ ? 1 : 0, &a, &b, &order);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
    }
    set_truth(holds(r, order));
    return Flow::kNext;
}

// The session constants asked of the server-information request.
template <class Operands>
Run::Flow Run::session_constant(int16_t code, const Operands &ops)
{
    const char *name = code == 211 ? "dba" : code == 596 ? "system_user"
                     : code == 618 ? "session_user" : code == 651 ? "initial_user"
                     : code == 212 ? "username" : "_version";
    // Two bytes of count and at most 12 of name, as in "session_user", make 14, so the request
    // fits. A longer name needs a larger buffer here.
    char request_bytes[16] = {};
    const size_t length = std::strlen(name);
    wr16(request_bytes, static_cast<int16_t>(length));
    std::memcpy(request_bytes + 2, name, length);
    char answer_bytes[36] = {};
    DB_DATA_VALUE request{request_bytes, sizeof request_bytes, DB_VCH_TYPE, 0};
    DB_DATA_VALUE answer{answer_bytes, sizeof answer_bytes, DB_VCH_TYPE, 0};
    DB_STATUS st = adu_dbmsinfo(cb_, &request, &answer);
    if (st == E_DB_OK) {
        DB_DATA_VALUE result = descriptor(ops[0]);
        // The answer is varchar; this second step converts it to the type and length of operand 0.
        st = adu_ascii(cb_, &answer, &result);
    }
    if (st != E_DB_OK) {
        status_ = st;
        return Flow::kEnd;
    }
    return Flow::kNext;
}

template <class Operands>
Run::Flow Run::instance(int16_t code, int32_t count, const Operands &ops)
{
    switch (code) {
    // char/varchar, then c/text.
    case 234: case 235: return string_compare(code, kEq, false, ops);
    case 236: case 237: return string_compare(code, kNe, false, ops);
    case 244: case 245: return string_compare(code, kLt, false, ops);
    case 238: case 239: return string_compare(code, kLe, false, ops);
    case 240: case 241: return string_compare(code, kGt, false, ops);
    case 242: case 243: return string_compare(code, kGe, false, ops);
    // From here on lexical_only is true, so these instances go through adu_lexcomp even with no
    // collation table and pattern matching off.
    case 0: case 1: return string_compare(code, kEq, true, ops);
    case 8: case 9: return string_compare(code, kNe, true, ops);
    case 40: case 41: return string_compare(code, kLt, true, ops);
    case 16: case 17: return string_compare(code, kLe, true, ops);
    case 24: case 25: return string_compare(code, kGt, true, ops);
    case 32: case 33: return string_compare(code, kGe, true, ops);
    case 246: case 247: case 248: case 249:
    case 250: case 251: case 252: case 253: {
        DB_DATA_VALUE a = descriptor(ops[0]);
        DB_DATA_VALUE b = descriptor(ops[1]);
        int32_t result = 0;
        // The escape character is passed only if one was set since its last use, and is cleared
        // before the status is looked at.
        const DB_STATUS st = adu_like(cb_, &a, &b, has_escape_ ? reinterpret_cast<const char *>(&escape_) : nullptr, &result);
        has_escape_ = false;
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        // 0 means a match. Ids 246 to 249 are true on a match, 250 to 253 on none.
        set_truth(code <= 249 ? result == 0 : result != 0);
        return Flow::kNext;
    }
    // Null tests.
    case 380: case 381: case 382: case 383: case 384: case 385: case 386: case 387:
    case 471: case 490: case 516:
        // These tests give true or false, never unknown, and must see the operand with its null
        // byte, not a base view of it.
        set_truth(is_null(ops[0]));
        return Flow::kNext;
    case 388: case 389: case 390: case 391: case 392: case 393: case 394: case 395:
    case 472: case 491: case 517:
        set_truth(!is_null(ops[0]));
        return Flow::kNext;
    // Mathematical functions.
    case 124: put_float(ops[0], MHcos(get_float(ops[1]))); return Flow::kNext;
    case 120: put_float(ops[0], MHatan(get_float(ops[1]))); return Flow::kNext;
    case 166: put_float(ops[0], MHln(get_float(ops[1]))); return Flow::kNext;
    case 179: put_float(ops[0], MHsin(get_float(ops[1]))); return Flow::kNext;
    case 182: put_float(ops[0], MHsqrt(get_float(ops[1]))); return Flow::kNext;
    case 134: put_float(ops[0], MHexp(get_float(ops[1]))); return Flow::kNext;
    // abs, unary + and -.
    case 111: { const double v = get_float(ops[1]); put_float(ops[0], v < 0 ? -v : v); return Flow::kNext; }
    case 75: put_float(ops[0], get_float(ops[1])); return Flow::kNext;
    case 78: put_float(ops[0], -get_float(ops[1])); return Flow::kNext;
    case 112: case 79: {
        const int32_t v = get_int(ops[1]);
        const int32_t width = ops[1].len - (ops[1].dt < 0);
        // The lowest value of a width has no positive counterpart. For one byte it is -128: 128
        // does not fit, so overflow is signalled, and if the signal returns the low byte stored is
        // -128 again.
        const int32_t lowest = width == 4 ? INT32_MIN : width == 2 ? INT16_MIN : INT8_MIN;
        if (code == 112 && v >= 0) {
            put_int(ops[0], v);
            return Flow::kNext;
        }
        if (v == lowest)
            EXsignal(EXINTOVF, 0);
        // Subtracting as unsigned keeps the negation of the lowest 32-bit integer defined; it
        // wraps to the same value.
        put_int(ops[0], static_cast<int32_t>(0u - static_cast<uint32_t>(v)));
        return Flow::kNext;
    }
    case 76: put_int(ops[0], get_int(ops[1])); return Flow::kNext;
    case 530: {
        const int32_t n = static_cast<int16_t>(ops[1].len);
        // Copies the shorter of the two lengths: 9 bytes into an operand of 5 copies 5. A length
        // of 0 or below copies nothing.
        std::memmove(ops[0].addr, ops[1].addr, n < ops[0].len ? (n > 0 ? n : 0) : ops[0].len);
        return Flow::kNext;
    }
    case 538: MHpkabs(ops[1].addr, dec_precision(ops[1]), dec_scale(ops[1]), ops[0].addr); return Flow::kNext;
    case 531: MHpkneg(ops[1].addr, dec_precision(ops[1]), dec_scale(ops[1]), ops[0].addr); return Flow::kNext;
    case 169: {
        const int32_t a = get_int(ops[1]);
        const int32_t b = get_int(ops[2]);
        if (b == 0) {
            EXsignal(EXINTDIV, 0);
            put_int(ops[0], 0);
        } else {
            // The remainder by -1 is 0 for any integer. It is not computed, because the lowest
            // integer % -1 overflows.
            put_int(ops[0], b == -1 ? 0 : a % b);
        }
        return Flow::kNext;
    }
    case 595: {
        // Operand 1 carries the number from one execution to the next, which is why the result is
        // written to both operands. A 1 in operand 2 restarts it: flags 1, 0, 0 give 0, 1, 2.
        const int32_t v = get_int(ops[2]) == 1 ? 0 : get_int(ops[1]) + 1;
        put_int(ops[0], v);
        put_int(ops[1], v);
        return Flow::kNext;
    }
    case 211: case 596: case 618: case 651: case 212: case 210:
        return session_constant(code, ops);
    case 194: case 442: case 197: case 198: case 199: case 200: case 201: {
        // Ids 194 and 442 share slot 0, while 197 to 201 map to slots 1 to 5.
        const int slot = code == 194 || code == 442 ? 0 : code - 196;
        DB_DATA_VALUE result = descriptor(ops[0]);
        const DB_STATUS st = adu_dbconst(cb_, &cb_->adf_srv_cb->adf_srv_funcs[slot], &result);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        return Flow::kNext;
    }
    case 202: case 203: case 204: case 205: case 206: case 207: case 208: case 209:
        put_int(ops[0], 0);
        return Flow::kNext;
    case 396: {
        auto *work = reinterpret_cast<ADF_AG_WORK *>(ops[0].addr);
        // Counts the row in the work block without reading any value; aggregate looks at the same
        // count at the end.
        work->adf_agcnt += 1;
        return Flow::kNext;
    }
    case 914: case 915: case 916: case 917: case 918: case 919:
    case 937: case 938: case 939: case 940: case 941: case 942:
    case 943: case 944: case 945: case 946: case 947: case 948:
    case 576: case 577: case 578: case 579: case 580: case 581: {
        DB_DATA_VALUE a = descriptor(ops[0]);
        DB_DATA_VALUE b = descriptor(ops[1]);
        int32_t outcome = 0;
        const DB_STATUS st = code >= 576 && code <= 581
                                 ? adu_10seclbl_rawcmp(cb_, code, &a, &b, &outcome)
                                 : adu_10secid_rawcmp(cb_, code, &a, &b, &outcome);
        if (st != E_DB_OK) {
            status_ = st;
            return Flow::kEnd;
        }
        // An outcome other than 1 or 0 is taken as unknown.
        truth_ = outcome == 1 ? 1 : outcome == 0 ? 0 : -1;
        return Flow::kNext;
    }
    default:
        return routine_call(code, count, ops);
    }
}

// `target` when it is an instruction of the segment, stepping from its
// first; else -1, with the block marked malformed.
int32_t Run::instruction_at(int32_t target)
{
    // The offsets rise, so the walk can stop once it has passed the target. With instructions at
    // 100, 112 and 130, a target of 120 is passed over at 130 and counts as malformed.
    for (int32_t at = first_; at != -1 && at <= target; at = next_of<DescriptorOperands>(at))
        if (at == target)
            return target;
    malformed_ = true;
    return -1;
}

DB_STATUS Run::execute_by_size()
{
    malformed_ = false;
    int32_t first;
    if (!start(first))
        return status_;
    // Read apart from first, which is the noted offset when the run resumes. instruction_at needs
    // the real start to walk from.
    first_ = rd32(cx_ + segment_fields(x_->excb_seg).first);
    pattern_ = cb_->adf_qlang == DB_DRAL;
    remaining_ = x_->excb_size;
    const auto *descriptors = reinterpret_cast<const DB_DATA_VALUE *>(x_->excb_bases[AFC_DVBASE]);
    // The segment must lie behind the header, and a resume offset must be
    // one of MAIN's instructions.
    if (first_ != -1 && (first_ < ADE_HEADER_SIZE || first_ > last_))
        malformed_ = true;
    // Starting at the segment's first instruction needs no walk; a resume offset is looked up by
    // stepping.
    current_ = malformed_ ? -1 : first == first_ ? first : instruction_at(first);
    while (current_ != -1) {
        this_ = current_;
        // Steps before running, so an instruction whose size leads off the segment is not carried
        // out.
        current_ = next_of<DescriptorOperands>(this_);
        if (malformed_)
            break;
        const Flow flow = by_size_instruction(cx_ + this_, descriptors);
        if (flow != Flow::kNext)
            return stop(flow);
    }
    // Reached from a bad step, a bad resume offset or a jump whose target came back as -1, all of
    // which leave the loop through its own end. finish then still fills in the caller's block.
    if (malformed_)
        status_ = adu_error(cb_, E_AD2010_BAD_FI_ID, 0);
    finish(false);
    return status_;
}

// One second-engine instruction: the codes the engine has no handler for
// (the special codes it does not run, every aggregate but count(*)) fail;
// the rest go to the one dispatch.
Run::Flow Run::by_size_instruction(const char *in, const DB_DATA_VALUE *descriptors)
{
    const int16_t code = rd16(in);
    // The count is taken as unsigned here; the handlers that loop over operands cut it to the
    // operands they can hold.
    const int32_t count = static_cast<uint16_t>(rd16(in + 2));
    if (is_special(code) && !second_engine_special(code).runs)
        return fail(E_AD2010_BAD_FI_ID);
    bool base_views = false;
    if (code >= 0) {
        const ADI_FI_LKUP_ENTRY *entry = entry_of(code);
        if (entry != nullptr && entry->adi_fi->adi_fitype == ADI_AGG_FUNC && code != kCountStar)
            return fail(E_AD2010_BAD_FI_ID);
        base_views = entry != nullptr && entry->adi_fi->adi_npre_instr != ADE_0CXI_IGNORE;
    }
    // The descriptor indexes start right behind the instruction head. The null classes and special
    // codes arrive here with base_views false.
    return instruction(code, count, DescriptorOperands(in + AFC_INSTR_HEAD, descriptors, base_views));
}

}  // namespace

// Each call builds a new Run, so nothing is kept between calls but what stands in the caller's
// block. To continue after E_AD0002_INCOMPLETE, the caller calls again with that block and the
// continuation it holds.
extern "C" DB_STATUS ade_execute_cx(ADF_CB *cb, ADE_EXCB *excb)
{
    Run run(cb, excb);
    return run.execute();
}

// Differs from ade_execute_cx in how instructions are stepped and operands found; both share one
// dispatch and one set of handlers.
DB_STATUS adf::cx::run_by_size(ADF_CB *cb, ADE_EXCB *excb)
{
    Run run(cb, excb);
    return run.execute_by_size();
}
