// The attributes of a table field, of a row of it and of one cell of a
// display row (row-column), and the display-attribute clause of the row
// statements.
#include <cstring>

#include "fe_formsterm.h"
#include "forms_tables.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

using frs::inquire::is_switch;
using frs::inquire::put_text;

constexpr int32_t kVideoBits[] = {FD_FLD_REVERSE, FD_FLD_BLINK, FD_FLD_UNDERLINE, FD_FLD_INTENSITY};

const char *mode_word(int32_t mode)
{
    switch (mode) {
    case TB_MODE_QUERY:
        return "QUERY";
    case TB_MODE_READ:
        return "READ";
    case TB_MODE_UPDATE:
        return "UPDATE";
    case TB_MODE_FILL:
        return "FILL";
    default:
        return "";
    }
}

}  // namespace

extern "C" {

int32_t RTinqtbl(void *target, void *subtarget, int32_t code, void *value)
{
    auto *table = static_cast<TBSTRUCT *>(target);
    auto *descriptor = static_cast<TABLEFLD *>(subtarget);
    if (table == nullptr || descriptor == nullptr)
        return 0;
    auto *integer = static_cast<int32_t *>(value);
    switch (code) {
    case RT_H_NAME:
    case RT_H_TABLE_NAME:
        put_text(value, descriptor->tfhdr.fldname);
        return 1;
    case RT_H_MODE:
        put_text(value, mode_word(table->tb_mode));
        return 1;
    case RT_H_ROWNO:
        *integer = descriptor->tfcurrow < 0 ? 1
                   : (descriptor->tfcurrow < descriptor->tflastrow ? descriptor->tfcurrow : descriptor->tflastrow) + 1;
        return 1;
    case RT_H_MAXROW:
        *integer = descriptor->tfrows;
        return 1;
    case RT_H_LASTROW:
        *integer = table->tb_rows_shown;
        return 1;
    case RT_H_MAXCOL:
        *integer = descriptor->tfcols;
        return 1;
    case RT_H_COLUMN:
        put_text(value, descriptor->tfcurcol >= 0 && descriptor->tfcurcol < descriptor->tfcols
                            ? descriptor->tfflds[descriptor->tfcurcol]->flhdr.fldname
                            : "");
        return 1;
    case RT_H_DATAROWS:
        *integer = table->tb_dataset != nullptr ? table->tb_dataset->ds_count : table->tb_rows_shown;
        return 1;
    default:
        return 0;
    }
}

int32_t RTsettbl(void *, void *, int32_t, void *) { return 0; }

int32_t RTinqrow(void *, void *, int32_t, void *) { return 0; }

int32_t RTsetrow(void *, void *, int32_t, void *) { return 0; }

int32_t RTrcdecode(int32_t code, int32_t value, int32_t *bits)
{
    if (!is_switch(value)) {
        frs::report(E_FR_BAD_ATTR_VALUE);
        return 0;
    }
    if (code == RT_H_NORMAL) {
        *bits = 0;
        return value == 1 ? 1 : 0;
    }
    if (code < RT_H_REVERSE || code > RT_H_INTENSITY)
        return 0;
    *bits = value == 1 ? kVideoBits[code - RT_H_REVERSE] : 0;
    return 1;
}

int32_t RTinqrc(void *, void *, int32_t, void *value)
{
    *static_cast<int32_t *>(value) = 0;
    return 1;
}

int32_t RTsetrc(void *target, void *subtarget, int32_t code, void *value)
{
    auto *table = static_cast<TABLEFLD *>(target);
    auto *column = static_cast<TFCOLUMN *>(subtarget);
    if (table == nullptr || column == nullptr || ZRsifrm == nullptr)
        return 0;
    const int32_t integer = *static_cast<const int32_t *>(value);
    int32_t bits = 0;
    if (code == RT_H_COLOUR) {
        if (integer < 0 || integer > 7) {
            frs::inquire::report_integer(E_FR_BAD_COLOUR, integer);
            return 0;
        }
        bits = RTselcolor(integer);
    } else if (RTrcdecode(code, integer, &bits) == 0) {
        return 0;
    }
    FTsetda(ZRsifrm, table->tfhdr.flseq, 1, 1, column->flhdr.flseq, ZRsirow - 1, bits);
    return 1;
}

}  // extern "C"
