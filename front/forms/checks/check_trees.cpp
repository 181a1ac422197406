// The check trees that the grammar's actions build: constants, fields,
// columns, comparisons, "and"/"or"/"not", null tests, like and in-lists.
// Every comparison is typed here, at load time: its function instance is
// found, each field or column operand that needs it gets a coercion record
// whose target receives the operand at each evaluation, and each constant
// or list element is converted once into the type the comparison takes.
// Errors are reported and raised; nothing here frees what it allocated.
#include <cstring>

#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/field_parts.h"
#include "forms/parse_shared.h"

namespace {

// The list being built and the link its next element goes into.
VL_LIST *building = nullptr;
// Null until vl_mklist runs, so vl_addlist must not be called before it. There is one such pair of
// pointers, so lists cannot be built nested: a second vl_mklist sends all later elements to the
// new list.
VL_ELEMENT **next_link = nullptr;

// Null counts as no operand because vl_lscoerce passes a null right node to vl_docoerce, which
// then treats the list element as a constant.
bool is_operand(const VL_NODE *node)
{
    return node != nullptr && (node->vl_kind == VL_FIELD || node->vl_kind == VL_COLUMN);
}

// The column a column node names, or null.
TFCOLUMN *column_of(const VL_NODE *node)
{
    // The left child is the table field's node that vl_mkcoltree hung there; its field must be
    // filled in before the column can be resolved.
    const VL_NODE *table_node = node->vl_left;
    if (table_node == nullptr || table_node->vl_payload.field == nullptr)
        return nullptr;
    return fd::column_at(table_node->vl_payload.field->fld_var.fltblfld, node->vl_payload.column);
}

// The declared type of a field or column node.
DB_DATA_VALUE declared_type(const VL_NODE *node)
{
    const FLDTYPEINFO *type = nullptr;
    if (node->vl_kind == VL_FIELD) {
        type = FDgettype(node->vl_payload.field);
    } else if (const TFCOLUMN *column = column_of(node)) {
        type = &column->fltype;
    }
    // A node whose type cannot be found yields a zeroed value, not an error here.
    return type != nullptr ? fv::described(type) : DB_DATA_VALUE{};
}

// A constant's value from a token's value: varchar for the strings (the
// counted string as its data), integer, float or decimal with data of
// their own. False for another class.
bool constant_value(const ZRFV_VALUE *value, int32_t class_, DB_DATA_VALUE *out,
                    const char *routine)
{
    switch (class_) {
    case VL_CLASS_STRING:
    case VL_CLASS_PATTERN: {
        uint16_t count = 0;
        // The first two bytes of the string hold its byte count, so "abc" has count 3 and a
        // db_length of 5. The data pointer is the token's own string, not a copy, so that string
        // has to live as long as the tree.
        std::memcpy(&count, value->string, sizeof count);
        *out = DB_DATA_VALUE{value->string, count + 2, DB_VCH_TYPE, 0};
        return true;
    }
    case VL_CLASS_INTEGER:
        *out = DB_DATA_VALUE{fv::allocate(4, routine), 4, DB_INT_TYPE, 0};
        std::memcpy(out->db_data, &value->i4, 4);
        return true;
    case VL_CLASS_FLOAT:
        *out = DB_DATA_VALUE{fv::allocate(8, routine), 8, DB_FLT_TYPE, 0};
        std::memcpy(out->db_data, &value->f8, 8);
        return true;
    case VL_CLASS_DECIMAL: {
        const DB_DATA_VALUE &scanned = *value->decimal;
        *out = scanned;
        // The struct copy above still points at the scanner's digits; new data is allocated so the
        // constant does not change with the token.
        out->db_data = fv::allocate(static_cast<std::size_t>(scanned.db_length), routine);
        std::memcpy(out->db_data, scanned.db_data, static_cast<std::size_t>(scanned.db_length));
        return true;
    }
    default:
        // The output is left untouched here; vl_addlist turns this answer into E_VL001C.
        return false;
    }
}

// The comparison operators by code.
const char *operator_name(int32_t code)
{
    switch (code) {
    case VL_OP_EQ: return "=";
    case VL_OP_NE: return "!=";
    case VL_OP_LT: return "<";
    case VL_OP_LE: return "<=";
    case VL_OP_GT: return ">";
    case VL_OP_GE: return ">=";
    case VL_OP_LIKE: return "like";
    default: return nullptr;
    }
}

// The coercion instance from `from` into `target`'s datatype, which also
// gets the length and precision of that coercion.
bool coercion(DB_DATA_VALUE *from, DB_DATA_VALUE *target, int16_t *fiid)
{
    // The target's length is only final after this call, which is why callers allocate its data
    // afterwards.
    return afe_ficoerce(FEadfcb(), from, target, fiid) == E_DB_OK;
}

[[noreturn]] void docoerce_error(int32_t message, std::initializer_list<const char *> arguments = {})
{
    fv::par_error("vl_docoerce", message, arguments);
}

}  // namespace

extern "C" {

// What `right` points to depends on `kind`: a node for unary and binary, a list for an in-list,
// and nothing that is read for a constant. `value` carries the operator code in i4 for unary and
// binary nodes and the token's value for a constant.
VL_NODE *vl_maketree(ZRFV_VALUE *value, int32_t kind, int32_t class_, VL_NODE *left, void *right)
{
    auto *node = fv::allocate<VL_NODE>("vl_maketree");
    switch (kind) {
    case VL_UNARY: {
        const int32_t code = value->i4;
        if (code != VL_OP_NOT && code != VL_OP_ISNULL && code != VL_OP_ISNOTNULL)
            fv::par_error("MAKETREE", E_VL000E_BAD_UNARY);
        node->vl_payload.oper = code;
        node->vl_right.node = static_cast<VL_NODE *>(right);
        break;
    }
    case VL_BINARY: {
        auto *other = static_cast<VL_NODE *>(right);
        // Both children are dereferenced without a null test, so a binary node needs two.
        if (left->vl_kind == VL_CONSTANT && other->vl_kind == VL_CONSTANT)
            fv::par_error("MAKETREE", E_VL000F_TWO_CONSTANTS);
        // True when the field is the one whose header is ZRFVflhdr and the other side is a table
        // field's column. It is tried both ways round because the column may stand on either side
        // of the operator.
        const auto own_against_column = [](const VL_NODE *field, const VL_NODE *column) {
            return field->vl_kind == VL_FIELD && column->vl_kind == VL_COLUMN &&
                   FDgethdr(field->vl_payload.field) == ZRFVflhdr;
        };
        if (own_against_column(left, other) || own_against_column(other, left))
            fv::par_error("MAKETREE", E_VL001F_OWN_FIELD_AND_COLUMN);
        // The operator has to be stored before vl_docoerce runs, since that reads it from this
        // node.
        node->vl_payload.oper = value->i4;
        node->vl_right.node = other;
        // The children of "and" and "or" are comparisons, not fields or columns, so those nodes
        // skip typing. They must, because operator_name has no entry for their codes and
        // vl_docoerce would raise.
        if (is_operand(left) || is_operand(other)) {
            DB_DATA_VALUE left_type{}, right_type{};
            DB_DATA_VALUE *left_value = &left->vl_payload.value;
            DB_DATA_VALUE *right_value = &other->vl_payload.value;
            // For a field or column a local copy of its type is passed. A constant is passed by
            // the address of its payload, so that a conversion on the right side replaces the
            // value inside the node.
            if (is_operand(left)) {
                left_type = declared_type(left);
                left_value = &left_type;
            }
            if (is_operand(other)) {
                right_type = declared_type(other);
                right_value = &right_type;
            }
            vl_docoerce(left_value, right_value, left, other, node, nullptr);
        }
        break;
    }
    case VL_CONSTANT:
        constant_value(value, class_, &node->vl_payload.value, "MAKETREE");
        break;
    case VL_INLIST: {
        auto *list = static_cast<VL_LIST *>(right);
        // A null list is legitimate only in syntax-only parsing, where vl_getlist returns null
        // instead of querying.
        if (list == nullptr && vl_syntax == 0)
            fv::par_error("MAKETREE", E_VL0010_NO_LIST);
        if (list != nullptr)
            vl_lscoerce(left, list);
        // An in-list has no single operator instance; each element keeps its own equality instance
        // in vle_eqfiid.
        node->vl_payload.oper = 0;
        node->vl_right.list = list;
        break;
    }
    default:
        break;
    }
    node->vl_kind = kind;
    node->vl_class = class_;
    node->vl_left = left;
    return node;
}

// With kind VL_COLUMN the name is the table part of a column reference. The node then comes back
// without its field, which goes out through `entry_out` for vl_mkcoltree to store, and ZRFVxref is
// left alone because the column's header decides it there.
VL_NODE *vl_mkattrtree(const char *name, int32_t kind, FIELD **entry_out)
{
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(vl_curfrm, name, &display_only);
    if (entry == nullptr)
        fv::nopar_error(E_FD2077_NO_CHECK_FIELD, {fv::form_name(), name});
    auto *node = fv::allocate<VL_NODE>("vl_mkattrtre");
    node->vl_kind = VL_FIELD;
    if (kind == VL_COLUMN) {
        if (entry_out != nullptr)
            *entry_out = entry;
        return node;
    }
    node->vl_payload.field = entry;
    // Set once the check refers to a field other than the one whose header is ZRFVflhdr; nothing
    // here resets it.
    if (ZRFDgfhGetFldHdr(entry) != ZRFVflhdr)
        ZRFVxref = 1;
    return node;
}

VL_NODE *vl_mkcoltree(const char *table_name, const char *column_name)
{
    FIELD *entry = nullptr;
    VL_NODE *table_node = vl_mkattrtree(table_name, VL_COLUMN, &entry);
    table_node->vl_payload.field = entry;
    // This test must come before vl_coltree, which reads the field as a table field without
    // checking.
    if (entry->fltag != FD_TABLE)
        fv::nopar_error(E_VL001A_NOT_TABLE_FIELD, {table_name});
    FLDHEAD *column = vl_coltree(column_name, entry);
    if (column == nullptr)
        fv::nopar_error(E_VL001B_NO_COLUMN, {column_name, table_name});
    if (column != ZRFVflhdr)
        ZRFVxref = 1;
    auto *node = fv::allocate<VL_NODE>("MKCOLTREE");
    node->vl_kind = VL_COLUMN;
    node->vl_left = table_node;
    // The column is kept as its sequence number, which column_of later uses as an index into the
    // table field's columns.
    node->vl_payload.column = column->flseq;
    return node;
}

// The header returned lies inside the column itself, so its address can be compared with
// ZRFVflhdr.
FLDHEAD *vl_coltree(const char *column_name, FIELD *entry)
{
    TABLEFLD *table = entry->fld_var.fltblfld;
    auto *column = static_cast<TFCOLUMN *>(FDfind(reinterpret_cast<void **>(table->tfflds),
                                                  column_name, table->tfcols, ZRFDgchGetColHdr));
    return column != nullptr ? &column->flhdr : nullptr;
}

VL_LIST *vl_mklist(int32_t class_)
{
    building = fv::allocate<VL_LIST>("vl_mklist");
    building->vl_lclass = class_;
    next_link = &building->vl_first;
    return building;
}

void vl_addlist(ZRFV_VALUE *value, int32_t class_)
{
    auto *element = fv::allocate<VL_ELEMENT>("vl_addlist");
    // No equality instance yet; vl_lscoerce fills this in once the operand's type is known.
    element->vle_eqfiid = -1;
    // Patterns are refused before constant_value sees them, since it would accept them as plain
    // strings.
    if (class_ == VL_CLASS_PATTERN || !constant_value(value, class_, &element->vle_value, "vl_addlist"))
        fv::par_error("ADDLIST", E_VL001C_BAD_ELEMENT);
    *next_link = element;
    next_link = &element->vle_next;
}

// Types one comparison and stores its instance in `op_node`. With `element` null the left coercion
// goes to the left node, otherwise to the element. `right_node` may be null, and `right_value` may
// be overwritten by its converted form. Failures raise, so the return value is always 1.
int32_t vl_docoerce(DB_DATA_VALUE *left_value, DB_DATA_VALUE *right_value, VL_NODE *left_node,
                    VL_NODE *right_node, VL_NODE *op_node, VL_ELEMENT *element)
{
    ADF_CB *cb = FEadfcb();
    const int32_t code = op_node->vl_payload.oper;
    const char *name = operator_name(code);
    if (name == nullptr)
        docoerce_error(E_VL0011_BAD_OPERATOR);
    int16_t opid = -1;
    DB_STATUS status;
    if (code == VL_OP_LIKE) {
        // "like" is looked up under SQL. The former language is put back before the status is
        // tested, so a raised error cannot leave the session switched.
        const int32_t language = ZRAFdsDmlSet(DB_SQL);
        status = afe_opid(cb, name, &opid);
        ZRAFdsDmlSet(language);
    } else {
        status = afe_opid(cb, name, &opid);
    }
    if (status != E_DB_OK)
        docoerce_error(E_VL0012_UNKNOWN_OPERATOR, {name});

    // Both start as copies of the given types, and afe_fdesc may change them to what the function
    // takes. A datatype that differs afterwards marks a side needing coercion; if both differ, the
    // operands are refused as incompatible.
    DB_DATA_VALUE coerced_left = *left_value, coerced_right = *right_value;
    DB_DATA_VALUE *given[2] = {left_value, right_value};
    DB_DATA_VALUE *wanted[2] = {&coerced_left, &coerced_right};
    AFE_OPERS operands{2, given};
    AFE_OPERS coerced{2, wanted};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};
    status = afe_fdesc(cb, opid, &operands, &coerced, &result, &instance);
    if (status != E_DB_OK || (coerced_left.db_datatype != left_value->db_datatype &&
                              coerced_right.db_datatype != right_value->db_datatype)) {
        char left_text[AFE_TYPE_TEXT_SIZE], right_text[AFE_TYPE_TEXT_SIZE];
        vl_typstr(left_value, left_text);
        vl_typstr(right_value, right_text);
        docoerce_error(E_VL000C_OPERAND_TYPES, {left_text, right_text});
    }
    // A negative datatype is the nullable form, so a nullable boolean result is accepted too.
    if (result.db_datatype != DB_BOO_TYPE && result.db_datatype != -DB_BOO_TYPE)
        docoerce_error(E_VL0013_NOT_BOOLEAN);

    // One coercion record per operand node: the elements of a database
    // list, all of one type, share their operand's.
    const bool shared = element == nullptr && left_node->vl_right.coercion != nullptr;
    if (coerced_left.db_datatype != left_value->db_datatype && !shared) {
        DB_DATA_VALUE *target = fv::new_value(coerced_left, false, "vl_docoerce");
        int16_t fiid = -1;
        if (!coercion(left_value, target, &fiid))
            docoerce_error(E_VL0014_NO_LEFT_COERCION);
        target->db_data = fv::allocate(static_cast<std::size_t>(target->db_length), "vl_docoerce");
        // Elements written in brackets can differ in type, so each keeps its own target and
        // instance for the operand.
        if (element != nullptr) {
            element->vle_target = target;
            element->vle_cfiid = fiid;
        } else {
            auto *record = fv::allocate<VL_COERCION>("vl_docoerce");
            record->vc_fiid = fiid;
            record->vc_target = target;
            left_node->vl_right.coercion = record;
        }
    }
    if (coerced_right.db_datatype != right_value->db_datatype) {
        DB_DATA_VALUE *target = fv::new_value(coerced_right, false, "vl_docoerce");
        int16_t fiid = -1;
        if (is_operand(right_node)) {
            if (!coercion(right_value, target, &fiid))
                docoerce_error(E_VL0015_NO_RIGHT_COERCION);
            target->db_data = fv::allocate(static_cast<std::size_t>(target->db_length), "vl_docoerce");
            // A reference into the node, so an existing record is reused and a new one is attached
            // at once.
            VL_COERCION *&record = right_node->vl_right.coercion;
            if (record == nullptr)
                record = fv::allocate<VL_COERCION>("vl_docoerce");
            record->vc_fiid = fiid;
            record->vc_target = target;
        } else {
            // A constant or list element is converted now, and the result replaces `right_value`.
            // Evaluation then finds it in the right type and needs no coercion record for it.
            if (!coercion(right_value, target, &fiid))
                docoerce_error(E_VL0016_NO_CONSTANT_COERCION);
            target->db_data = fv::allocate(static_cast<std::size_t>(target->db_length), "vl_docoerce");
            DB_DATA_VALUE *from[1] = {right_value};
            AFE_OPERS source{1, from};
            if (afe_clinstd(cb, fiid, &source, target) != E_DB_OK)
                docoerce_error(E_VL0017_CONSTANT_NOT_CONVERTED);
            *right_value = *target;
        }
    }
    // Stored last, so only a comparison whose coercions all succeeded receives an instance.
    op_node->vl_fiid = instance.adi_finstid;
    return 1;
}

int32_t vl_lscoerce(VL_NODE *operand_node, VL_LIST *list)
{
    if (!is_operand(operand_node))
        fv::par_error("vl_scoerce", E_VL0019_LIST_OPERAND);
    DB_DATA_VALUE operand = declared_type(operand_node);
    const bool from_database = (list->vl_lflags & VL_LIST_FROM_DATABASE) != 0;
    for (VL_ELEMENT *element = list->vl_first; element != nullptr; element = element->vle_next) {
        // vl_docoerce needs an operator node to read the code from and to store the instance in. A
        // throwaway "=" node serves for each element, and its instance is then moved to the
        // element.
        VL_NODE scratch{};
        scratch.vl_payload.oper = VL_OP_EQ;
        vl_docoerce(&operand, &element->vle_value, operand_node, nullptr, &scratch,
                    from_database ? nullptr : element);
        element->vle_eqfiid = scratch.vl_fiid;
    }
    return 1;
}

// `out` must have room for AFE_TYPE_TEXT_SIZE bytes, as that many are copied whatever the text's
// length; the last byte is then forced to be the terminator.
void vl_typstr(const DB_DATA_VALUE *value, char *out)
{
    AFE_TYPEDESC desc{};
    if (afe_tyoutput(FEadfcb(), value, &desc) != E_DB_OK)
        fv::par_error("vl_typstr", E_VL001D_NO_TYPE_TEXT);
    std::memcpy(out, desc.afe_type_text, AFE_TYPE_TEXT_SIZE);
    out[AFE_TYPE_TEXT_SIZE - 1] = '\0';
}

}  // extern "C"
