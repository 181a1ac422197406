// The attributes of a table field, of a row of it and of one cell of a
// display row (row-column), and the display-attribute clause of the row
// statements.
#include <cstring>
#include <string>

#include "fe_formsterm.h"
#include "forms_tables.h"
#include "runtime/field_values.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

using frs::inquire::is_switch;
using frs::inquire::put_text;

// Indexed by handler code minus RT_H_REVERSE, so the order here must follow the codes for reverse,
// blink, underline and intensity, and those codes must be consecutive.
constexpr int32_t kVideoBits[] = {FD_FLD_REVERSE, FD_FLD_BLINK, FD_FLD_UNDERLINE, FD_FLD_INTENSITY};

// The bits and switch a display attribute of a stored row gives: normal
// as 1 clears the four video bits (as 0 it is refused, or with
// `quiet_normal_off` does nothing); colour 0 clears every colour. False
// after the value's message, or for nothing to do.
bool row_attribute(int32_t code, int32_t value, int32_t *bits, int32_t *on, bool quiet_normal_off = false)
{
    // Colour is taken first because its values run from 0 to 7 and would fail the switch test
    // below. Value 3 gives the bits of colour 3 with on as 1; value 0 gives all the colour bits
    // with on as 0.
    if (code == RT_H_COLOUR) {
        if (value < 0 || value > 7) {
            frs::inquire::report_integer(E_FR_BAD_COLOUR, value);
            return false;
        }
        *bits = value == 0 ? FD_FLD_COLOURS : RTselcolor(value);
        *on = value == 0 ? 0 : 1;
        return true;
    }
    // This relies on the normal code coming just before the four video codes.
    if (code < RT_H_NORMAL || code > RT_H_INTENSITY)
        return false;
    if (!is_switch(value) || (code == RT_H_NORMAL && value == 0 && !quiet_normal_off)) {
        frs::report(E_FR_BAD_ATTR_VALUE);
        return false;
    }
    // Reached only with quiet_normal_off: turning normal off names no bit to change, so the caller
    // is told there is nothing to do, without a message.
    if (code == RT_H_NORMAL && value == 0)
        return false;
    *bits = code == RT_H_NORMAL ? FD_FLD_VIDEO : kVideoBits[code - RT_H_REVERSE];
    *on = code == RT_H_NORMAL ? 0 : value;
    return true;
}

}  // namespace

extern "C" {

// The target is the run-time table and the subtarget its descriptor, as ZRsimobj sets them for a
// table. Text answers need a buffer that put_text can fill, the others an int32_t.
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
        put_text(value, frs::inquire::table_mode_word(table->tb_mode));
        return 1;
    // The current row is held between the first row and tflastrow and then counted from 1:
    // tfcurrow -1 gives 1, and tfcurrow 5 with tflastrow 3 gives 4.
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
        // A current column outside the table gives an empty name instead of an index past tfflds.
        put_text(value, descriptor->tfcurcol >= 0 && descriptor->tfcurcol < descriptor->tfcols
                            ? descriptor->tfflds[descriptor->tfcurcol]->flhdr.fldname
                            : "");
        return 1;
    // With a data set this counts its rows; without one, the rows shown are all there is to count.
    case RT_H_DATAROWS:
        *integer = table->tb_dataset != nullptr ? table->tb_dataset->ds_count : table->tb_rows_shown;
        return 1;
    default:
        return 0;
    }
}

// The maximum row count is the one attribute that can be set here. The resize also needs the frame
// that ZRiqset left in ZRsifrm.
int32_t RTsettbl(void *target, void *subtarget, int32_t code, void *value)
{
    auto *table = static_cast<TBSTRUCT *>(target);
    auto *descriptor = static_cast<TABLEFLD *>(subtarget);
    if (table == nullptr || descriptor == nullptr || code != RT_H_MAXROW || ZRsifrm == nullptr)
        return 0;
    ZRTBatsAdjustTfSize(ZRsifrm, table, descriptor, *static_cast<const int32_t *>(value));
    return 1;
}

// The target holds only the descriptor and column, but the cell calls want names, so form, table
// and row come from the ZRiqset globals. It must therefore run while that selection still stands.
int32_t RTinqrow(void *target, void *subtarget, int32_t code, void *value)
{
    auto *table = static_cast<TABLEFLD *>(target);
    auto *column = static_cast<TFCOLUMN *>(subtarget);
    if (table == nullptr || column == nullptr || !frs::is_real(ZRsirfrm) || ZRsitbs == nullptr)
        return 0;
    auto *integer = static_cast<int32_t *>(value);
    const char *form = ZRsirfrm->rf_name;
    const char *name = ZRsitbs->tb_name;
    // The string stays in a local because column_name points into it for the calls below.
    const std::string column_text = frs::inquire::name(column->flhdr.fldname);
    const char *column_name = column_text.c_str();
    switch (code) {
    case RT_H_CHANGE:
        // ZRTBicb reports success as 0, which is turned into this handler's 1.
        return ZRTBicb(form, name, column_name, ZRsirow, integer) == 0 ? 1 : 0;
    case RT_H_NORMAL:
    case RT_H_REVERSE:
    case RT_H_BLINK:
    case RT_H_UNDERLINE:
    case RT_H_INTENSITY:
    case RT_H_COLOUR: {
        int32_t bits = 0;
        if (ZRTBicaInqCellAttr(form, name, column_name, ZRsirow, &bits) != 0)
            return 0;
        // Normal means that none of the video bits is on. Colour is not looked at, so a cell with
        // only a colour still counts as normal.
        if (code == RT_H_NORMAL)
            *integer = (bits & FD_FLD_VIDEO) == 0 ? 1 : 0;
        else if (code == RT_H_COLOUR)
            *integer = RTfindcolor(bits);
        else
            *integer = (bits & kVideoBits[code - RT_H_REVERSE]) != 0 ? 1 : 0;
        return 1;
    }
    // The position is asked of the field entry in ZRsifld, so it is that of the table field and
    // not of the selected row.
    case RT_H_STARTROW:
    case RT_H_STARTCOLUMN:
        return ZRsifld != nullptr ? RTinqfld(ZRsifld, nullptr, code, value) : 0;
    default:
        // The remaining codes answer 0, but only for a display row: with tfrows 5, rows 1 to 5
        // answer and row 6 gets the message.
        if (ZRsirow < 1 || ZRsirow > table->tfrows) {
            frs::report(E_FR_ROW_OUTSIDE);
            return 0;
        }
        *integer = 0;
        return 1;
    }
}

int32_t RTsetrow(void *target, void *subtarget, int32_t code, void *value)
{
    auto *table = static_cast<TABLEFLD *>(target);
    auto *column = static_cast<TFCOLUMN *>(subtarget);
    if (table == nullptr || column == nullptr || !frs::is_real(ZRsirfrm) || ZRsitbs == nullptr)
        return 0;
    const int32_t integer = *static_cast<const int32_t *>(value);
    const char *form = ZRsirfrm->rf_name;
    const char *name = ZRsitbs->tb_name;
    const std::string column_text = frs::inquire::name(column->flhdr.fldname);
    if (code == RT_H_CHANGE) {
        // A change flag other than a valid switch value is ignored and still returns 1, whereas a
        // bad display attribute below is reported and returns 0.
        if (is_switch(integer))
            ZRTBscb(form, name, column_text.c_str(), ZRsirow, integer);
        return 1;
    }
    int32_t bits = 0;
    int32_t on = 0;
    if (!row_attribute(code, integer, &bits, &on))
        return 0;
    // The last argument tells whether the selected form is the one that ZRstkfrm points to.
    ZRTBscaSetCellAttr(form, name, column_text.c_str(), ZRsirow, bits, on, ZRsirfrm == ZRstkfrm ? 1 : 0);
    return 1;
}

// Zero bits can be a valid result, for normal as 1 or for an attribute turned off, so the return
// value and not bits tells whether to go on. Normal as 0 returns 0 without a message.
int32_t RTrcdecode(int32_t code, int32_t value, int32_t *bits)
{
    // The value is tested before the code, so colour must not be sent here: colours 2 to 7 would
    // be refused as bad switch values.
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

// Whatever attribute is asked for, the answer is 0; the objects and the code are not used.
int32_t RTinqrc(void *, void *, int32_t, void *value)
{
    *static_cast<int32_t *>(value) = 0;
    return 1;
}

// Sets the attribute of a display cell directly through FTsetda, where RTsetrow goes through
// ZRTBscaSetCellAttr by name.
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
    // ZRsirow counts from 1 and the terminal call from 0, so row 1 is passed as 0. ZRiqset has
    // already checked a given row against tfrows.
    FTsetda(ZRsifrm, table->tfhdr.flseq, 1, 1, column->flhdr.flseq, ZRsirow - 1, bits);
    return 1;
}

// Turns a program value into one display attribute of a row statement. It converts the value to an
// integer first, then lets row_attribute choose the bits, and hands them to ZRtsetattr under the
// trimmed column name.
int ZRFRsaSetAttrio(int attribute, const char *column, short *indicator, int by_address, int host_type, int length,
                    const void *value)
{
    ZR_HOST_VALUE host{};
    int32_t integer = 0;
    DB_DATA_VALUE target{&integer, sizeof integer, DB_INT_TYPE, 0};
    // value_address decides whether value points to the data or is itself the data. The conversion
    // runs only if the host value could be described, and either failure gives the same message.
    if (!frs::host_value(indicator, host_type, length, frs::inquire::value_address(by_address, host_type, value),
                         host) ||
        !frs::host_into_value(host, target)) {
        frs::report(E_FR_NOT_CONVERTED);
        return 0;
    }
    const std::string name = frs::inquire::name(column);
    int32_t bits = 0;
    int32_t on = 0;
    // The last argument lets normal as 0 pass without a message; the call still returns 0, as
    // there is nothing to set.
    if (!row_attribute(ZRgetrtcode(attribute), integer, &bits, &on, true))
        return 0;
    return ZRtsetattr(name.c_str(), bits, on);
}

}  // extern "C"
