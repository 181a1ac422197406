// The SELECT text capture. From the SELECT keyword on, generated code goes
// into esl_strtable instead of the output; once the grammar knows whether
// the SELECT is a singleton or a loop, the code is written out, behind
// ZRsqMods(1) for a singleton. The capture record starts at the column of
// the output it stands in for, so lines wrap as they would have.
#include <cstdint>

#include "codegen/codegen.h"
#include "codegen/statement_modes.h"
#include "pools.h"
#include "scan/select_capture.h"

STR_TABLE *esl_strtable = nullptr;

namespace {

constexpr int32_t kTableBlock = 400;

OUT_DESC capture{};
OUT_DESC *previous = nullptr;
bool capturing = false;

void collect(char c) { str_chadd(esl_strtable, c); }

// Back to the output that the capture stood in for, with what was
// captured written through it.
void write_captured(bool singleton)
{
    out_switch(previous);
    capturing = false;
    if (singleton)
        sqmods(SQ_SINGLETON);
    str_replay_text(esl_strtable, nullptr, out_emit);
    str_reset(esl_strtable, nullptr);
}

}  // namespace

int32_t esl_select(int32_t op)
{
    switch (op) {
    case ESL_START:
        if (capturing)
            break;
        if (esl_strtable == nullptr)
            esl_strtable = str_new(kTableBlock);
        out_init_state(&capture, collect);
        capture.o_col = out_cur->o_col;
        capture.o_lastch = out_cur->o_lastch;
        previous = out_switch(&capture);
        capturing = true;
        break;
    case ESL_SINGLETON:
    case ESL_LOOP:
        if (capturing)
            write_captured(op == ESL_SINGLETON);
        break;
    default:
        break;
    }
    return 1;
}

void esl_abandon()
{
    if (capturing)
        write_captured(false);
}
