// What loading, unloading, the window and the column routines of table
// fields share beside the row statements' own: the further messages they
// report, the rows of the window and whether an unload loop runs over a
// table.
#ifndef FRONT_RUNTIME_TABLE_FIELDS_TABLE_WINDOW_H
#define FRONT_RUNTIME_TABLE_FIELDS_TABLE_WINDOW_H

#include <cstdint>

#include "runtime/table_fields/table_fields.h"

#define E_TB_NOT_IN_FRAME     0xB51FB8   // the table field is in no frame
#define E_TB_STATUS_BAD_ROW   0xB52020   // change bit with a row number in an unload loop
#define E_TB_STATUS_BAD_VALUE 0xB52021   // change bit value not 0 or 1 in an unload loop
#define E_TB_ATTR_BAD_ROW     0xB52023   // cell attribute with a row number in an unload loop
#define E_TB_ATTR_NO_DATA_SET 0xB52024   // row attributes without a data set
#define E_TB_HIDDEN_NAME_USED 0xB52046   // name, table name
#define E_TB_HIDDEN_BAD_TYPE  0xB52047   // table name, type
#define E_TB_NESTED_UNLOAD    0xB52048   // table name
#define E_TB_BAD_RECORD       0xB5204D   // record, table name
#define E_TB_STATE_ZERO_PUT   0xB52266   // table name
#define E_TB_DERIVED_ACT      0xB5226A   // column name
#define E_TB_READ_REFUSED     0xB5226D   // table name
#define E_TB_BUG_FRAME        0x3A0003   // text
#define T_TB_NO_TABLEDATA     0x3A0004
#define T_TB_NO_UNLOAD_TABLE  0x3A0005
#define T_TB_NOT_UNLOADING    0x3A0006
#define T_TB_BELOW_ROWS       0x103A0001
#define T_TB_ABOVE_ROWS       0x103A0002
#define T_TB_SCROLL_EMPTY     0x103A0003
#define T_TB_OUT_OF_DATA      0x103A0004

namespace frs::tb {

// The data-set row shown in display row `at` (from 0), or null.
TBROW *shown_row(const TBSTRUCT *table, int32_t at);

// The table field of the current form's field `frame->frcurfld`, or null
// when that is no table field (or no form is shown).
TBSTRUCT *current_field_table(FRAME *frame);

// True while an unload loop runs over the table.
bool unloading(const TBSTRUCT *table);

}  // namespace frs::tb

#endif
