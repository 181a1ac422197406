// The checks both compilers make of an instruction before placing it: the
// compiling state, operand validity and alignment, an instance's operand
// count and datatypes, the null-handling instruction its class asks for and
// the query-constant mask; and the instances that count rows.
#ifndef ADF_CX_INSTRUCTION_CHECKS_H
#define ADF_CX_INSTRUCTION_CHECKS_H

#include <array>
#include <cstdint>

#include "ade.h"
#include "adf.h"
#include "adf_tables.h"
#include "cx/layout.h"

namespace adf::cx {

// The outcome of the checks of one instruction: a status from a routine
// called, or an error number the caller raises.
struct Check {
    DB_STATUS status = E_DB_OK;
    int32_t error = 0;
    int32_t bad_operand = -1;
    bool failed() const { return status != E_DB_OK || error != 0; }
};

inline bool compiling(const char *cx) { return rd16(cx + ADE_HDR_VERSION) == ADE_CXCOMPILING; }

// Raises E_AD550C_COMP_NOT_IN_PROG, the CX not being compiled.
DB_STATUS not_compiling(ADF_CB *cb);

// Operand validity: a known datatype and a length the datatype can have.
bool valid(ADF_CB *cb, const ADE_CX_OPERAND &op, Check &check);

// Whether operand i's offset suits its type, or lies on a word; when not,
// E_AD5505_UNALIGNED with the operand's index.
bool aligned_operand(const ADE_CX_OPERAND *ops, int32_t i, Check &check,
                     bool word_aligned = false);

// Validity then alignment of operand i (by its type, or on a word); false
// when either fails.
bool valid_aligned(ADF_CB *cb, const ADE_CX_OPERAND *ops, int32_t i, Check &check,
                   bool word_aligned = false);

bool count_is(int32_t count, int32_t wanted, Check &check);

// The operand of ADE_ESC_CHAR: one char (E_AD5510_BAD_DTID_FOR_ESCAPE,
// E_AD5511_BAD_DTLEN_FOR_ESCAPE).
void check_escape(const ADE_CX_OPERAND &op, Check &check);

// The rules an instance's operands are held to: the first engine's, or the
// second engine's, which checks no alignment and holds an aggregate's
// operand 0 to the result type like any other kind's.
enum class InstanceRules { kFirstEngine, kSecondEngine };

// The operand count, validity and datatypes of an instance's operands.
void check_instance(ADF_CB *cb, const ADI_FI_ENTRY &fi, int32_t count, const ADE_CX_OPERAND *ops,
                    Check &check, InstanceRules rules);

// ORs into *mask the query-constant bits an instance contributes.
void add_mask(int16_t code, int32_t *mask);

// The null-handling instruction in front of an instance: its code and the
// operands it copies; ADE_0CXI_IGNORE when none is made.
struct NullInstruction {
    int16_t code = ADE_0CXI_IGNORE;
    int32_t count = 0;
    std::array<ADE_CX_OPERAND, 8> ops{};
    // Its size in the first engine's format.
    int32_t size() const { return code == ADE_0CXI_IGNORE ? 0 : round4(ADE_INSTR_SIZE(count)); }
};

NullInstruction null_instruction(const ADI_FI_ENTRY &fi, int32_t count, const ADE_CX_OPERAND *ops);

// Whether an instance counts rows: count(*) or one of the count instances,
// whose operand 0 is the aggregate work area.
bool is_count_instance(int16_t code);

inline constexpr int16_t kCountStar = 396;

}  // namespace adf::cx

#endif
