// What the units of the derivation code share: the reports of formula
// errors, the headers and type parts that links name, the aggregate kinds,
// and the compile state of the formula being closed. Private to
// libformsrt.
#ifndef FRONT_FORMS_DERIVE_DERIVATION_SHARED_H
#define FRONT_FORMS_DERIVE_DERIVATION_SHARED_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "adf.h"
#include "fe_forms.h"

namespace fv {

// Reports a formula error through ZRFVdeErr with text arguments, and ends
// the parse.
[[noreturn]] void formula_error(int32_t code, std::initializer_list<const char *> arguments = {});

// The same for a pair of codes: `simple_code` for a simple field's
// formula, `column_code`, with the table field's name first, for a
// column's.
[[noreturn]] void formula_pair_error(int32_t simple_code, int32_t column_code,
                                     std::initializer_list<const char *> arguments = {});

// Whether a simple field's formula reads only constants (and constant
// derivations).
bool constant_derivation(const FLDHEAD *header);

// Evaluates a simple field's constant derivation and shows it, or marks the
// field invalid when the evaluation fails.
void derive_constant(FRAME *frame, FIELD *entry);

// The header and type part a link or node names: column `colno` of a table
// field, else the simple field's; null when there is none.
FLDHEAD *header_of(FIELD *entry, int32_t colno);
FLDTYPEINFO *type_of(FIELD *entry, int32_t colno);

// The DERIVE of a header, made when it has none.
DERIVE *derive_of(FLDHEAD *header, const char *routine);

// The AGGINFO slot of an aggregate node type (DRV_MAX .. DRV_COUNT), and
// the aggregate's name ("max", "min", "avg", "sum", "count"); null for
// another type.
AGGWORK **aggregate_slot(AGGINFO *info, int32_t type);
const char *aggregate_name(int32_t type);

// The value of a node: its cresult, converted from its result first, or
// its result.
DB_DATA_VALUE *node_value(DRVNODE *node);

// Constant evaluation's scratch values, one per pending operand: opened
// and closed around the folding of a form's constants (ZRFVdc1DbvConst and
// ZRFVdc2DbvConst name the first two), emptied before each formula. A read
// takes the next one, described as `description` with data of its length;
// giving back to `mark` frees what was taken after it.
void open_scratch();
void close_scratch();
std::size_t scratch_mark();
void give_back_scratch(std::size_t mark);
DB_DATA_VALUE *take_scratch(const DB_DATA_VALUE &description);

// The compile state of the formula being closed: starting clears the
// switch of the formula before; begin sizes and starts the compiled
// expression; binding stores a node's data as the bases of its slots;
// finish ends it and hangs its control block on the root.
void stop_compiling();
bool compiling();
void begin_compile();
void bind_slots(DRVNODE *node);
void finish_compile(DRVNODE *root);

}  // namespace fv

#endif
