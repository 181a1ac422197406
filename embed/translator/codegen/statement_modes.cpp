// The run-time statement modes. ZRsqMods is written in an argument
// sub-list of its own, so it can come between the arguments of a call that
// is still being built. The end-of-string mode is the code generator's
// null-terminator switch: while it is on, C strings are sent with the
// length that asks the run time to check their terminator.
#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/statement_modes.h"
#include "esq_state.h"

void sqmods(int32_t mode)
{
    arg_sub_start();
    arg_int_add(mode);
    gen_call(ZRSQMODS);
    if (mode == SQ_EOS_ON)
        gen_eos_check = 1;
    else if (mode == SQ_EOS_OFF)
        gen_eos_check = 0;
}

void sqmods_switch(int32_t mode)
{
    if (mode == SQ_EOS_ON && gen_eos_check == 0)
        sqmods(SQ_EOS_ON);
    else if (mode == SQ_EOS_OFF && gen_eos_check != 0)
        sqmods(SQ_EOS_OFF);
}

void sqmods_option(int32_t mode)
{
    if (mode == SQ_BLANK_PAD_ON || mode == SQ_BLANK_PAD_OFF) {
        if ((eq->eq_flags & EQ_BLANK_PAD) != 0)
            sqmods(mode);
    } else if ((eq->eq_flags & EQ_CHECK_EOS) != 0) {
        sqmods_switch(mode);
    }
}

int32_t sqmods_idle() { return (eq->eq_flags & EQ_CHECK_EOS) != 0 && gen_eos_check != 0 ? 0 : 1; }
