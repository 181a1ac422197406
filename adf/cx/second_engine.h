// What the second engine's compiler, run and dump share: the rules of the
// special codes, the step from one instruction to the next by size, and the
// run, which is the first engine's dispatch over operands taken from the
// caller's descriptors.
#ifndef ADF_CX_SECOND_ENGINE_H
#define ADF_CX_SECOND_ENGINE_H

#include <array>
#include <cstdint>

#include "ade.h"
#include "adf.h"
#include "cx/layout.h"

namespace adf::cx {

inline bool is_special(int16_t code) { return code >= ADE_ORL && code <= ADE_AND; }

// A special code in the second engine: the operand count afc_instr_gen asks
// for (kNotSpecial: it is refused like an unknown instance id) and whether a
// run carries it out (else the run fails with E_AD2010_BAD_FI_ID).
struct SecondEngineSpecial {
    int16_t operands;
    bool runs;
};

inline constexpr int16_t kNotSpecial = -1;

// By code, from ADE_AND (-1001) down to ADE_ORL (-1022).
inline constexpr std::array<SecondEngineSpecial, 22> kSecondEngineSpecials{{
    {0, true},            // ADE_AND
    {0, true},            // ADE_OR
    {0, true},            // ADE_NOT
    {2, true},            // ADE_MECOPY
    {kNotSpecial, false}, // ADE_AGBGN
    {kNotSpecial, false}, // ADE_AGEND
    {kNotSpecial, false}, // ADE_KEYBLD
    {kNotSpecial, false}, // ADE_CALCLEN
    {kNotSpecial, false}, // ADE_COMPARE
    {kNotSpecial, false}, // ADE_NAGEND
    {0, false},           // ADE_PMDRAL
    {0, false},           // ADE_NO_PMDRAL
    {0, false},           // ADE_PMFLIPFLOP
    {1, true},            // ADE_PMENCODE
    {kNotSpecial, false}, // ADE_BYCOMPARE
    {1, true},            // ADE_ESC_CHAR
    {2, false},           // ADE_PNAME
    {2, false},           // ADE_DBDV
    {2, true},            // ADE_TMCVT
    {3, true},            // ADE_REDEEM
    {1, true},            // ADE_ANDL
    {1, true},            // ADE_ORL
}};

inline const SecondEngineSpecial &second_engine_special(int16_t code)
{
    return kSecondEngineSpecials[static_cast<std::size_t>(ADE_AND - code)];
}

// The size of the instruction at `at`; its operand count is read unsigned,
// so that every step goes forward.
inline int32_t instruction_size(const char *cx, int32_t at)
{
    return AFC_INSTR_SIZE(static_cast<uint16_t>(rd16(cx + at + 2)));
}

inline constexpr int32_t kMalformedStep = -2;

// The instruction after the one at `at` in a segment whose last lies at
// `last`: -1 after the last; kMalformedStep when the step would pass the
// last without landing on it.
inline int32_t step_by_size(const char *cx, int32_t at, int32_t last)
{
    if (at == last)
        return -1;
    const int64_t next = int64_t{at} + instruction_size(cx, at);
    return next > last ? kMalformedStep : static_cast<int32_t>(next);
}

// Runs one segment of a second-engine CX (afc_execute_cx without its check
// of the output base).
DB_STATUS run_by_size(ADF_CB *cb, ADE_EXCB *excb);

}  // namespace adf::cx

#endif
