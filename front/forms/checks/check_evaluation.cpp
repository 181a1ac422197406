// Evaluating a check tree against the current values of the form's fields
// in three-valued logic: a comparison with a null operand is unknown, a
// null test never is, "not" keeps unknown, "and" is false when either side
// is false and "or" true when either side is true. A check rejects a value
// only when it is false; the field's own message says why.
#include <cstdint>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/field_parts.h"

namespace {

// Walks the check tree of a field and reports whether its value may stand. vl_evalfld starts
// vl_evtree at the root; that calls itself for the operands and hands them to vl_comp for
// comparisons and logic or to vl_chklist for lists, while vl_getval fetches constants, fields and
// columns. The return value tells whether evaluation worked, and the answer goes through the
// result pointer: a truth value for operators and lists, a data value for operands. Coerced values
// are written into targets owned by the tree, so evaluating the same tree again overwrites them.
bool is_null(DB_DATA_VALUE *value, bool *failed)
{
    int32_t null = 0;
    *failed = adc_isnull(FEadfcb(), value, &null) != E_DB_OK;
    return !*failed && null != 0;
}

// Runs a comparison instance on two values into *truth (1 true, 0 false,
// -1 unknown); false when it failed, reported as `failure`.
bool compare(int16_t fiid, DB_DATA_VALUE *left, DB_DATA_VALUE *right, bool like, int32_t failure,
             int32_t *truth)
{
    *truth = 0;
    // The instance writes its answer straight into *truth, which is why that is a four-byte
    // integer and starts at 0.
    DB_DATA_VALUE result{truth, sizeof *truth, DB_BOO_TYPE, 0};
    DB_DATA_VALUE *values[2] = {left, right};
    AFE_OPERS operands{2, values};
    // A like comparison runs with the query language set to SQL. The earlier setting is put back
    // before the status is looked at, so a failure restores it too.
    const int32_t language = like ? ZRAFdsDmlSet(DB_SQL) : 0;
    const DB_STATUS status = afe_clinstd(FEadfcb(), fiid, &operands, &result);
    if (like)
        ZRAFdsDmlSet(language);
    if (status == E_DB_OK)
        return true;
    ZRUGerr(failure, UG_ERR_ERROR, 0);
    return false;
}

// Coerces `value` into a coercion target: false (reported) when it fails.
bool coerce_into(int16_t fiid, DB_DATA_VALUE *value, DB_DATA_VALUE *target)
{
    DB_DATA_VALUE *from[1] = {value};
    AFE_OPERS source{1, from};
    if (afe_clinstd(FEadfcb(), fiid, &source, target) == E_DB_OK)
        return true;
    ZRUGerr(E_VL0005_COERCION_FAILED, UG_ERR_ERROR, 0);
    return false;
}

// The data value of a field or column node (a column: the cell of its
// table field's current row), or null.
DB_DATA_VALUE *operand_value(const VL_NODE *node)
{
    if (node->vl_kind == VL_FIELD) {
        const FLDVALUE *value = FDgetval(node->vl_payload.field);
        return value != nullptr ? value->fldata : nullptr;
    }
    const VL_NODE *table_node = node->vl_left;
    // A null here makes vl_evtree return 0, so the evaluation fails rather than giving unknown.
    if (table_node == nullptr || table_node->vl_payload.field == nullptr)
        return nullptr;
    const TABLEFLD *table = table_node->vl_payload.field->fld_var.fltblfld;
    const FLDVALUE *cell = fd::cell_value(table, table->tfcurrow, node->vl_payload.column);
    return cell != nullptr ? cell->fldata : nullptr;
}

}  // namespace

extern "C" {

// Returns 1 when the value may stand, which includes a field without a check, and 0 when the check
// is false or could not be evaluated.
int32_t vl_evalfld(FLDTYPEINFO *type)
{
    auto *root = static_cast<VL_NODE *>(type->flvalchk);
    if (root == nullptr)
        return 1;
    int32_t truth = VL_UNKNOWN;
    // The field's own message is not shown here, since the check has given no answer.
    if (vl_evtree(&truth, root) == 0)
        return 0;
    // Unknown passes as well: comparing an empty nullable field with a constant gives unknown, so
    // the value is accepted.
    if (truth != VL_FALSE)
        return 1;
    if (type->flvalmsg != nullptr && type->flvalmsg[0] != '\0')
        ZRFDfdeFldDataError(E_FD2199_CHECK_FAILED_TEXT, 1, type->flvalmsg);
    else
        ZRFDfdeFldDataError(E_FD2198_CHECK_FAILED, 0, nullptr);
    return 0;
}

// The caller must pass a result of the type the node produces: an int32_t for operators and lists,
// a DB_DATA_VALUE for constants, fields and columns.
int32_t vl_evtree(void *result, VL_NODE *node)
{
    if (node == nullptr)
        return 0;
    switch (node->vl_kind) {
    case VL_UNARY: {
        auto *truth = static_cast<int32_t *>(result);
        const int32_t code = node->vl_payload.oper;
        if (code == VL_OP_NOT) {
            int32_t operand = VL_UNKNOWN;
            if (vl_evtree(&operand, node->vl_right.node) == 0)
                return 0;
            *truth = operand == VL_TRUE ? VL_FALSE : operand == VL_FALSE ? VL_TRUE : VL_UNKNOWN;
            return 1;
        }
        if (code != VL_OP_ISNULL && code != VL_OP_ISNOTNULL) {
            ZRUGerr(E_VL0002_UNKNOWN_UNARY, UG_ERR_ERROR, 0);
            return 0;
        }
        DB_DATA_VALUE value{};
        if (vl_evtree(&value, node->vl_right.node) == 0)
            return 0;
        bool failed = false;
        // The outcome is true when the nullness found equals the nullness asked for. For "is not
        // null" on a null value, true is compared with false and the result is VL_FALSE; a failed
        // test gives VL_FALSE too.
        const bool null = is_null(&value, &failed);
        *truth = !failed && null == (code == VL_OP_ISNULL) ? VL_TRUE : VL_FALSE;
        return 1;
    }
    case VL_BINARY: {
        const int32_t code = node->vl_payload.oper;
        if (code == VL_OP_AND || code == VL_OP_OR) {
            int32_t left = VL_UNKNOWN, right = VL_UNKNOWN;
            // The right side is evaluated even when the left one already decides the result, so a
            // failure on the right makes the whole node fail, even in "false and ...".
            if (vl_evtree(&left, node->vl_left) == 0 || vl_evtree(&right, node->vl_right.node) == 0)
                return 0;
            *static_cast<int32_t *>(result) = vl_comp(node, code, &left, &right);
            return 1;
        }
        DB_DATA_VALUE left{}, right{};
        if (vl_evtree(&left, node->vl_left) == 0 || vl_evtree(&right, node->vl_right.node) == 0)
            return 0;
        *static_cast<int32_t *>(result) = vl_comp(node, code, &left, &right);
        return 1;
    }
    case VL_CONSTANT:
        // No field value is needed, because vl_getval takes a constant from the node itself.
        return vl_getval(node, nullptr, static_cast<DB_DATA_VALUE *>(result));
    case VL_FIELD:
    case VL_COLUMN: {
        DB_DATA_VALUE *value = operand_value(node);
        if (value == nullptr)
            return 0;
        return vl_getval(node, value, static_cast<DB_DATA_VALUE *>(result));
    }
    case VL_INLIST: {
        DB_DATA_VALUE value{};
        if (vl_evtree(&value, node->vl_left) == 0)
            return 0;
        return vl_chklist(static_cast<int32_t *>(result), &value, node->vl_right.list);
    }
    default:
        return 0;
    }
}

int32_t vl_comp(VL_NODE *node, int32_t op, void *left, void *right)
{
    if (op == VL_OP_AND || op == VL_OP_OR) {
        const int32_t a = *static_cast<int32_t *>(left);
        const int32_t b = *static_cast<int32_t *>(right);
        // One decisive side settles the result whatever the other is: false and unknown is false,
        // true or unknown is true. With no decisive side, one unknown makes the result unknown, as
        // in true and unknown.
        const int32_t decisive = op == VL_OP_AND ? VL_FALSE : VL_TRUE;
        if (a == decisive || b == decisive)
            return decisive;
        if (a == VL_UNKNOWN || b == VL_UNKNOWN)
            return VL_UNKNOWN;
        return op == VL_OP_AND ? VL_TRUE : VL_FALSE;
    }
    auto *a = static_cast<DB_DATA_VALUE *>(left);
    auto *b = static_cast<DB_DATA_VALUE *>(right);
    bool failed_a = false, failed_b = false;
    const bool null_a = is_null(a, &failed_a);
    const bool null_b = is_null(b, &failed_b);
    if (failed_a || failed_b)
        return VL_FALSE;
    // Tested before the instance is looked at, so a null operand gives unknown without an error
    // even where no comparison exists.
    if (null_a || null_b)
        return VL_UNKNOWN;
    if (node->vl_fiid == -1) {
        ZRUGerr(E_VL0003_NO_COMPARISON, UG_ERR_ERROR, 0);
        return VL_FALSE;
    }
    int32_t truth = 0;
    if (!compare(node->vl_fiid, a, b, op == VL_OP_LIKE, E_VL0004_COMPARISON_FAILED, &truth))
        return VL_FALSE;
    return truth == 1 ? VL_TRUE : truth == 0 ? VL_FALSE : VL_UNKNOWN;
}

// Copies the descriptor, not the bytes it points to: the result shares its data with the field,
// the constant or the coercion target, and holds good only while that is unchanged.
int32_t vl_getval(VL_NODE *node, DB_DATA_VALUE *field_value, DB_DATA_VALUE *result)
{
    DB_DATA_VALUE *value = node->vl_kind == VL_CONSTANT ? &node->vl_payload.value : field_value;
    const VL_COERCION *coercion = node->vl_right.coercion;
    if (coercion != nullptr) {
        if (!coerce_into(coercion->vc_fiid, value, coercion->vc_target))
            return 0;
        value = coercion->vc_target;
    }
    *result = *value;
    return 1;
}

// A null value or a missing list gives unknown, and a list with no elements gives false. The
// return value is 0 when an element has no comparison or the value cannot be coerced to it.
int32_t vl_chklist(int32_t *result, DB_DATA_VALUE *value, VL_LIST *list)
{
    bool failed = false;
    if (list == nullptr || is_null(value, &failed)) {
        *result = VL_UNKNOWN;
        return 1;
    }
    *result = VL_FALSE;
    // The first match ends the search. The value 3 in [1, null, 3] compares as 0, -1 and 1 and is
    // true; the value 2 in [1, null] ends false, not unknown.
    for (VL_ELEMENT *element = list->vl_first; element != nullptr; element = element->vle_next) {
        if (element->vle_eqfiid == -1)
            return 0;
        DB_DATA_VALUE *tested = value;
        if (element->vle_target != nullptr) {
            if (!coerce_into(element->vle_cfiid, value, element->vle_target))
                return 0;
            tested = element->vle_target;
        }
        int32_t truth = 0;
        // A failed comparison stops the search with the result still VL_FALSE, so the check counts
        // as evaluated and not met.
        if (!compare(element->vle_eqfiid, tested, &element->vle_value, false,
                     E_VL0001_LIST_COMPARE_FAILED, &truth))
            return 1;
        // A null element gives unknown and never matches.
        if (truth == 1) {
            *result = VL_TRUE;
            return 1;
        }
    }
    return 1;
}

}  // extern "C"
