// The nodes of a derivation tree, built bottom-up by the formula grammar's
// actions, and the closing of a parsed formula. Each node's result is
// allocated here with the datatype the datatype facility resolves for it,
// and numbered as a value slot, so that evaluation never allocates; an
// operand whose datatype is not the one its operator takes gets a coerced
// result of its own.
//
// A constant is converted into the derived field's own datatype once, at
// parse time, so that in an integer field qty * 1.5 multiplies by the
// whole number the conversion gives; forms rely on this. Only in a money
// field do float and decimal constants keep their own datatype.
#include <cstring>
#include <string>

#include <portlayer/cv.h>

#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/derive/derivation_shared.h"
#include "forms/field_parts.h"
#include "forms/parse_shared.h"

namespace {

// Hands out the counter's value before raising it, so slots are numbered in the order results are
// made. Plain and coerced results draw on the same counter, which keeps an operand's two slots
// apart.
int32_t next_slot() { return ZRFVodcOpdCnt++; }

std::string number_text(int32_t number)
{
    // The longest 32-bit number, -2147483648, takes 11 characters and a terminating null.
    char text[16];
    CVla(number, text);
    return text;
}

// A constant token's value as a source of conversion, and its text for
// messages.
DB_DATA_VALUE constant_source(int32_t type, ZRFV_VALUE *value, std::string *text)
{
    // The returned value owns nothing: its data pointer leads into the token, so it must be used
    // while the token still stands.
    switch (type) {
    case DRV_ICONST:
        *text = number_text(value->i4);
        return DB_DATA_VALUE{&value->i4, 4, DB_INT_TYPE, 0};
    case DRV_FCONST:
        *text = ZRFVfloat_str;
        return DB_DATA_VALUE{&value->f8, 8, DB_FLT_TYPE, 0};
    case DRV_SCONST: {
        // A string token starts with a two-byte count, followed by its characters. For abc the
        // count is 3, the text is those three characters and the length passed on is 5, count
        // included.
        uint16_t count = 0;
        std::memcpy(&count, value->string, sizeof count);
        text->assign(reinterpret_cast<const char *>(value->string) + 2, count);
        return DB_DATA_VALUE{value->string, count + 2, DB_VCH_TYPE, 0};
    }
    default:
        *text = ZRFVfloat_str;
        return *value->decimal;
    }
}

// Gives the node its value at parse time, either as a plain copy of the token or converted to the
// field's datatype; a constant that cannot be converted is refused here.
DRVNODE *constant_node(DRVNODE *node, ZRFV_VALUE *value)
{
    std::string text;
    DB_DATA_VALUE source = constant_source(node->type, value, &text);
    const DB_DATA_VALUE field = fv::described(vl_curtype);
    // A nullable datatype is the negative of the plain one, so both signs have to be tested.
    const bool money = field.db_datatype == DB_MNY_TYPE || field.db_datatype == -DB_MNY_TYPE;
    // An integer constant is not exempt and still becomes money.
    if (money && (node->type == DRV_FCONST || node->type == DRV_DCONST)) {
        node->result = fv::new_value(source, true, "ZRFVmnMakeNode");
        std::memcpy(node->result->db_data, source.db_data, static_cast<std::size_t>(source.db_length));
    } else {
        node->result = fv::new_value(field, true, "ZRFVmnMakeNode");
        if (afe_cvinto(FEadfcb(), &source, node->result) != E_DB_OK) {
            char type_text[AFE_TYPE_TEXT_SIZE];
            vl_typstr(node->result, type_text);
            fv::formula_pair_error(E_FD20C6_CONSTANT, E_FD20C7_CONSTANT_COLUMN, {text.c_str(), type_text});
        }
    }
    node->res_inx = next_slot();
    return node;
}

// Resolves a simple field named in a formula. The checks build on each other and rely on the error
// calls not returning, as entry is read right after the null test.
DRVNODE *field_node(DRVNODE *node, const char *name)
{
    // One source is enough to make the formula no longer constant; ZRFVcdChkDerive reads this when
    // it closes the formula.
    ZRFVocOnlyCnst = 0;
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(vl_curfrm, name, &display_only);
    if (entry == nullptr)
        fv::formula_pair_error(E_FD209F_UNKNOWN_FIELD, E_FD20A0_UNKNOWN_FIELD_COLUMN, {name});
    if (entry->fltag == FD_TABLE)
        fv::formula_pair_error(E_FD20A1_TABLE_AS_VALUE, E_FD20A2_TABLE_AS_VALUE_COLUMN, {name});
    if (fv::formula_of_column())
        fv::formula_error(E_FD20A3_COLUMN_NAMES_FIELD, {ZRFVcfCurFld->fld_var.fltblfld->tfhdr.fldname, name});
    if (entry == ZRFVcfCurFld)
        fv::formula_error(E_FD20A4_NAMES_ITSELF);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    node->fld = entry;
    // -1 stands for a simple field, which has no column number.
    node->colno = -1;
    // Outside a syntax check the node shares the field's own value, so evaluation sees the field's
    // current data without a copy. Nothing may therefore write a converted operand into result;
    // that is what cresult is for.
    node->result = vl_syntax != 0 ? fv::new_value(fv::described(&field->fltype), false, "ZRFVmnMakeNode")
                                  : field->flval.fldata;
    node->res_inx = next_slot();
    return node;
}

// Resolves a column of the table field whose column is being derived; columns of other tables are
// refused.
DRVNODE *column_node(DRVNODE *node, const char *table_name, const char *column_name)
{
    ZRFVocOnlyCnst = 0;
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(vl_curfrm, table_name, &display_only);
    if (entry == nullptr)
        fv::formula_pair_error(E_FD20A5_UNKNOWN_TABLE, E_FD20A6_UNKNOWN_TABLE_COLUMN, {table_name});
    if (entry->fltag != FD_TABLE)
        fv::formula_pair_error(E_FD20A7_NOT_TABLE, E_FD20A8_NOT_TABLE_COLUMN, {table_name});
    if (!fv::formula_of_column())
        fv::formula_error(E_FD20A9_COLUMN_OUTSIDE_AGGREGATE, {table_name, column_name});
    const char *own_table = ZRFVcfCurFld->fld_var.fltblfld->tfhdr.fldname;
    if (entry != ZRFVcfCurFld)
        fv::formula_error(E_FD20AA_OTHER_TABLE, {own_table, table_name, column_name});
    FLDHEAD *column = vl_coltree(column_name, entry);
    if (column == nullptr)
        fv::formula_error(E_FD20AC_UNKNOWN_COLUMN, {own_table, table_name, column_name});
    // Comparing sequence numbers is enough, because entry is already known to be the formula's own
    // table field.
    if (column->flseq == vl_curhdr->flseq)
        fv::formula_error(E_FD20AD_OWN_COLUMN, {table_name});
    const FLDTYPEINFO *type = fv::type_of(entry, column->flseq);
    node->fld = entry;
    node->colno = column->flseq;
    // Unlike a simple field, a column gets a buffer of its own: find_columns copies the current
    // row's cell into it before the compiled expression runs.
    node->result = fv::new_value(fv::described(type), vl_syntax == 0, "ZRFVmnMakeNode");
    node->res_inx = next_slot();
    return node;
}

}  // namespace

extern "C" {

// Constants, fields and columns come back complete. Operator and aggregate types come back bare,
// without a result; ZRFVasAggSetup completes an aggregate node.
DRVNODE *ZRFVmnMakeNode(int32_t type, ZRFV_VALUE *value, const char *name1, const char *name2)
{
    auto *node = fv::allocate<DRVNODE>("ZRFVmnMakeNode");
    node->type = type;
    // -1 means no aggregate. Zero would not do, since an aggregate may need no workspace and
    // ZRFVsdsSetDeriveSource sets DRV_AGGREGATES for any other value.
    node->workspace = -1;
    switch (type) {
    case DRV_ICONST:
    case DRV_FCONST:
    case DRV_SCONST:
    case DRV_DCONST:
        return constant_node(node, value);
    case DRV_FIELD:
        return field_node(node, name1);
    case DRV_COLUMN:
        return column_node(node, name1, name2);
    default:
        if (type >= DRV_PLUS && type <= DRV_COUNT)
            return node;
        const std::string text = number_text(type);
        fv::formula_pair_error(E_FD20AE_NODE_TYPE, E_FD20AF_NODE_TYPE_COLUMN, {text.c_str()});
    }
}

// Builds an operator node over finished operands: the datatype facility picks the function
// instance from their datatypes and tells which datatypes it wants and what it yields.
DRVNODE *ZRFVmsMathSetup(int32_t op, DRVNODE *left, DRVNODE *right)
{
    // Indexed by op - DRV_PLUS, so the order must follow the node types. The leading blank tells
    // unary minus from subtraction when the name is looked up.
    static constexpr const char *kOperators[] = {"+", "-", "*", "/", "**", " -"};
    auto *node = fv::allocate<DRVNODE>("ZRFVmsMathSetup");
    node->type = op;
    node->workspace = -1;
    if (op < DRV_PLUS || op > DRV_UMINUS) {
        const std::string text = number_text(op);
        fv::formula_pair_error(E_FD20B0_OPERATOR_TYPE, E_FD20B1_OPERATOR_TYPE_COLUMN, {text.c_str()});
    }
    const char *text = kOperators[op - DRV_PLUS];
    // A count of zero keeps ZRFVcdChkDerive from compiling the formula.
    ++ZRFVorcOprCnt;
    ADF_CB *cb = FEadfcb();
    int16_t opid = -1;
    if (afe_opid(cb, text, &opid) != E_DB_OK)
        fv::formula_pair_error(E_FD20B2_UNKNOWN_OPERATOR, E_FD20B3_UNKNOWN_OPERATOR_COLUMN, {text});
    DRVNODE *operands[2] = {left, right};
    const int32_t count = op == DRV_UMINUS ? 1 : 2;
    DB_DATA_VALUE wanted[2] = {};
    DB_DATA_VALUE *given_values[2] = {left->result, count == 2 ? right->result : nullptr};
    DB_DATA_VALUE *wanted_values[2] = {&wanted[0], &wanted[1]};
    AFE_OPERS given{count, given_values};
    AFE_OPERS coerced{count, wanted_values};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};
    if (afe_fdesc(cb, opid, &given, &coerced, &result, &instance) != E_DB_OK)
        fv::formula_pair_error(E_FD20B4_NO_INSTANCE, E_FD20B5_NO_INSTANCE_COLUMN, {text});
    for (int32_t i = 0; i < count; ++i) {
        DRVNODE *operand = operands[i];
        // Only datatypes are compared, so a difference in length alone brings no coercion. With an
        // integer operand where a float is wanted, the operand keeps its integer result and gets a
        // float cresult, which fv::node_value or the walk fills at evaluation.
        if (operand->result->db_datatype == wanted[i].db_datatype)
            continue;
        operand->cresult = fv::new_value(wanted[i], true, "ZRFVmsMathSetup");
        operand->cres_inx = next_slot();
        adi_ficoerce(cb, operand->result->db_datatype, wanted[i].db_datatype, &operand->coer_fid);
    }
    node->result = fv::new_value(result, true, "ZRFVmsMathSetup");
    node->res_inx = next_slot();
    // The instance is a local, so the node needs a copy that outlives this call; the walk takes
    // the function's id from it.
    node->fdesc = fv::allocate<ADI_FI_ENTRY>("ZRFVmsMathSetup");
    *node->fdesc = instance;
    node->left = left;
    node->right = count == 2 ? right : nullptr;
    return node;
}

// Completes a bare aggregate node with its column, function, workspace size and result. Aggregates
// are accepted only in the formulas of simple fields.
void ZRFVasAggSetup(DRVNODE *aggnode, const char *tablefield, const char *column)
{
    ZRFVocOnlyCnst = 0;
    if (fv::formula_of_column())
        fv::formula_error(E_FD20BC_AGG_IN_COLUMN,
                          {ZRFVcfCurFld->fld_var.fltblfld->tfhdr.fldname, tablefield, column});
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(vl_curfrm, tablefield, &display_only);
    if (entry == nullptr)
        fv::formula_error(E_FD20B6_AGG_UNKNOWN_TABLE, {tablefield});
    if (entry->fltag != FD_TABLE)
        fv::formula_error(E_FD20B8_AGG_NOT_TABLE, {tablefield});
    FLDHEAD *header = vl_coltree(column, entry);
    if (header == nullptr)
        fv::formula_error(E_FD20BA_AGG_UNKNOWN_COLUMN, {tablefield, column});
    aggnode->colno = header->flseq;
    aggnode->fld = entry;
    const char *name = fv::aggregate_name(aggnode->type);
    if (name == nullptr) {
        const std::string text = number_text(aggnode->type);
        fv::formula_error(E_FD20BD_AGG_TYPE, {text.c_str()});
    }
    DB_DATA_VALUE operand = fv::described(fv::type_of(entry, header->flseq));
    DB_DATA_VALUE result{};
    int16_t fid = -1;
    int32_t work = 0;
    // The aggregate is looked up under SQL. The former language is put back before the status is
    // tested, because the error call does not return.
    const int32_t language = ZRAFdsDmlSet(DB_SQL);
    const DB_STATUS status = afe_agfind(FEadfcb(), name, &operand, &fid, &result, &work);
    ZRAFdsDmlSet(language);
    if (status != E_DB_OK)
        fv::formula_error(E_FD20CC_NO_AGGREGATE, {name});
    aggnode->fid = fid;
    aggnode->workspace = work;
    // Over no rows these aggregates are null while count is 0, so all but count are made nullable:
    // the datatype is negated and one byte is added for the null indicator, turning a length of 8
    // into 9.
    if (aggnode->type != DRV_COUNT && result.db_datatype > 0) {
        result.db_datatype = static_cast<DB_DT_ID>(-result.db_datatype);
        ++result.db_length;
    }
    aggnode->result = fv::new_value(result, true, "ZRFVasAggSetup");
    aggnode->res_inx = next_slot();
}

// Closes a parsed formula: checks that its result fits the field, then links it to its sources and
// either marks it constant or compiles it.
void ZRFVcdChkDerive(DRVNODE *root)
{
    fv::stop_compiling();
    ADF_CB *cb = FEadfcb();
    const DB_DATA_VALUE field = fv::described(vl_curtype);
    int32_t can = 0;
    if (afe_cancoerce(cb, root->result, &field, &can) != E_DB_OK)
        fv::formula_pair_error(E_FD20C0_RESULT_CHECK, E_FD20C1_RESULT_CHECK_COLUMN);
    if (can == 0) {
        char field_text[AFE_TYPE_TEXT_SIZE], formula_text[AFE_TYPE_TEXT_SIZE];
        vl_typstr(&field, field_text);
        vl_typstr(root->result, formula_text);
        fv::formula_pair_error(E_FD20C2_RESULT_TYPE, E_FD20C3_RESULT_TYPE_COLUMN, {field_text, formula_text});
    }
    // A nullable result is refused even if its datatype converts. A max over a column thus cannot
    // feed a field that is not nullable, but a count can.
    if (root->result->db_datatype < 0 && field.db_datatype >= 0)
        fv::formula_pair_error(E_FD20C4_RESULT_NULLABLE, E_FD20C5_RESULT_NULLABLE_COLUMN);
    ZRFVdnDumpNode(root);
    // Constant formulas are folded by the tree walk, and one without operators has nothing to
    // compute, so neither is compiled.
    const bool compile = vl_syntax == 0 && ZRFVocOnlyCnst == 0 && ZRFVorcOprCnt != 0;
    if (compile)
        fv::begin_compile();
    // Must run between begin_compile and finish_compile, as its walk emits the instructions. It
    // also creates the DERIVE record that the constant flag is set in.
    ZRFVbsBuildSupport(root);
    if (ZRFVocOnlyCnst != 0)
        vl_curhdr->fldrv->drvflags |= DRV_CONSTANT;
    else if (compile)
        fv::finish_compile(root);
}

}  // extern "C"
