// Computing a derived field's or cell's value from its formula and
// converting it into the field: by the compiled expression built at parse
// time, in one call of the executor, or by walking the tree with one call
// of the datatype facility per operator. ZR_SLOW_DRV, read once, chooses
// the walk; formulas that were not compiled are always walked, and the walk
// also folds constants at parse time. Arithmetic exceptions are caught,
// reported and make the evaluation fail; every report of derived fields is
// shown even while the program's error function would hide it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <portlayer/ex.h>
#include <portlayer/nm.h>

#include "base/run_time_calls.h"
#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/derive/derivation_shared.h"
#include "forms/parse_shared.h"
#include "forms_control.h"

namespace {

constexpr int32_t kErrorTextSize = 1000;
constexpr int32_t kScratchSize = 2000;

bool method_chosen = false;
bool walk_trees = false;
ZR_ERROR_FUNCTION saved_error_function = nullptr;

// The program's error function, taken away while a report is shown and
// put back after it.
void hide_error_function()
{
    if (ZRseterr != nullptr)
        saved_error_function = ZRseterr(nullptr);
}

void restore_error_function()
{
    if (ZRseterr != nullptr)
        ZRseterr(saved_error_function);
}

// Reports `code` with the field's name and the session's last error text.
void report_failure(int32_t code, FLDHEAD *header)
{
    char text[kErrorTextSize] = "";
    int32_t size = sizeof text;
    afe_errtostr(FEadfcb(), text, &size);
    hide_error_function();
    ZRFDerror(code, 2, header != nullptr ? header->fldname : "", text);
    restore_error_function();
}

// Whether aggregates may be computed: the event record's switch.
bool aggregates_on()
{
    return ZRFDevcb != nullptr && reinterpret_cast<const int32_t *>(ZRFDevcb)[FRS_EV_DERIVING] != 0;
}

// Converts the formula's value into the field's under the handler: false
// after a report or an exception.
bool convert_into(DB_DATA_VALUE *value, DB_DATA_VALUE *target, FLDHEAD *header)
{
    DB_STATUS status = E_DB_OK;
    if (EXguard(ZRFVadfxhdlr, [&] { status = afe_cvinto(FEadfcb(), value, target); }) != 0)
        return false;
    if (status == E_DB_OK)
        return true;
    report_failure(E_FD20D3_NOT_CONVERTED, header);
    return false;
}

// The current row's values of the columns a tree names into their nodes;
// false without the forms statements' call-backs or a value.
bool find_columns(FRAME *frame, DRVNODE *node)
{
    if (node == nullptr)
        return true;
    if (node->type == DRV_COLUMN) {
        if (ZRFDrfcb == nullptr || ZRFDrfcb->rf_getdbv == nullptr || node->result->db_data == nullptr)
            return false;
        const DB_DATA_VALUE *value = ZRFDrfcb->rf_getdbv(frame, node->fld, node->colno);
        if (value == nullptr || value->db_data == nullptr)
            return false;
        const int32_t length = std::min(value->db_length, node->result->db_length);
        std::memcpy(node->result->db_data, value->db_data, static_cast<std::size_t>(length));
    }
    return find_columns(frame, node->left) && find_columns(frame, node->right);
}

// The value a field or column node reads: in constant evaluation the
// source's computed constant in a scratch value, else the field's own
// value or the current row's cell; null when there is none.
DB_DATA_VALUE *operand_read(FRAME *frame, DRVNODE *node)
{
    const FLDTYPEINFO *type = fv::type_of(node->fld, node->colno);
    if (ZRFVcvConstVal != 0) {
        const auto *source = type != nullptr ? static_cast<const DRVNODE *>(type->flvalchk) : nullptr;
        if (source == nullptr)
            return nullptr;
        DB_DATA_VALUE *scratch = fv::take_scratch(fv::described(type));
        afe_cvinto(FEadfcb(), source->result, scratch);
        return scratch;
    }
    if (node->type == DRV_FIELD)
        return node->fld->fld_var.flregfld->flval.fldata;
    if (ZRFDrfcb == nullptr || ZRFDrfcb->rf_getdbv == nullptr)
        return nullptr;
    return ZRFDrfcb->rf_getdbv(frame, node->fld, node->colno);
}

// The aggregate of an aggregate node, into the node's result.
bool aggregate(FRAME *frame, DRVNODE *node, FLDHEAD *header)
{
    if (!aggregates_on() || node->agghdr == nullptr || node->agghdr->fldrv == nullptr)
        return false;
    if (!walk_trees)
        return ZRFVeaEvalAgg(frame, node) == 0;
    AGGINFO *info = node->agghdr->fldrv->agginfo;
    AGGWORK **slot = info != nullptr ? fv::aggregate_slot(info, node->type) : nullptr;
    if (slot == nullptr || *slot == nullptr)
        return false;
    if ((info->aggflags & AGG_CURRENT) == 0) {
        const int32_t language = ZRAFdsDmlSet(DB_SQL);
        const int32_t failed = ZRFVcaCalcAgg(frame, node, header, info);
        ZRAFdsDmlSet(language);
        if (failed != 0)
            return false;
        info->aggflags |= AGG_CURRENT;
    }
    std::memcpy(node->result->db_data, (*slot)->result.db_data,
                static_cast<std::size_t>(node->result->db_length));
    return true;
}

// One node of the walk: its value into *value; false on failure.
bool walk(FRAME *frame, DRVNODE *node, FLDHEAD *header, DB_DATA_VALUE **value)
{
    switch (node->type) {
    case DRV_ICONST:
    case DRV_FCONST:
    case DRV_SCONST:
    case DRV_DCONST:
        *value = fv::node_value(node);
        return true;
    case DRV_PLUS:
    case DRV_MINUS:
    case DRV_MULT:
    case DRV_DIV:
    case DRV_EXP:
    case DRV_UMINUS: {
        const std::size_t mark = fv::scratch_mark();
        DB_DATA_VALUE *operands[2] = {};
        const int32_t count = node->type == DRV_UMINUS ? 1 : 2;
        if (ZRFVddeDoDeriveEval(frame, node->left, header, &operands[0]) != 0)
            return false;
        if (count == 2 && ZRFVddeDoDeriveEval(frame, node->right, header, &operands[1]) != 0)
            return false;
        AFE_OPERS given{count, operands};
        const DB_STATUS status = afe_clinstd(FEadfcb(), node->fdesc->adi_finstid, &given, node->result);
        fv::give_back_scratch(mark);
        if (status != E_DB_OK) {
            report_failure(E_FD20D7_EVALUATION_FAILED, header);
            return false;
        }
        *value = fv::node_value(node);
        return true;
    }
    case DRV_MAX:
    case DRV_MIN:
    case DRV_AVG:
    case DRV_SUM:
    case DRV_COUNT:
        if (!aggregate(frame, node, header))
            return false;
        *value = fv::node_value(node);
        return true;
    case DRV_FIELD:
    case DRV_COLUMN: {
        DB_DATA_VALUE *read = operand_read(frame, node);
        if (read == nullptr || read->db_data == nullptr)
            return false;
        if (node->cresult == nullptr) {
            *value = read;
            return true;
        }
        afe_cvinto(FEadfcb(), read, node->cresult);
        *value = node->cresult;
        return true;
    }
    default:
        return false;
    }
}

// Constant evaluation's scratch values.
std::vector<std::unique_ptr<DB_DATA_VALUE>> scratch_values;
std::vector<std::vector<unsigned char>> scratch_data;
std::size_t scratch_used = 0;

}  // namespace

namespace fv {

DB_DATA_VALUE *node_value(DRVNODE *node)
{
    if (node->cresult == nullptr)
        return node->result;
    afe_cvinto(FEadfcb(), node->result, node->cresult);
    return node->cresult;
}

void open_scratch()
{
    for (int i = 0; i < 2; ++i)
        take_scratch(DB_DATA_VALUE{});
    ZRFVdc1DbvConst = scratch_values[0].get();
    ZRFVdc2DbvConst = scratch_values[1].get();
    scratch_used = 0;
}

void close_scratch()
{
    ZRFVdc1DbvConst = nullptr;
    ZRFVdc2DbvConst = nullptr;
    scratch_values.clear();
    scratch_data.clear();
    scratch_used = 0;
}

std::size_t scratch_mark() { return scratch_used; }

void give_back_scratch(std::size_t mark) { scratch_used = std::min(scratch_used, mark); }

DB_DATA_VALUE *take_scratch(const DB_DATA_VALUE &description)
{
    if (scratch_used == scratch_values.size()) {
        scratch_values.push_back(std::make_unique<DB_DATA_VALUE>());
        scratch_data.emplace_back(kScratchSize);
    }
    std::vector<unsigned char> &data = scratch_data[scratch_used];
    if (description.db_length > static_cast<int32_t>(data.size()))
        data.resize(static_cast<std::size_t>(description.db_length));
    DB_DATA_VALUE *value = scratch_values[scratch_used++].get();
    *value = description;
    value->db_data = data.data();
    return value;
}

}  // namespace fv

extern "C" {

int32_t ZRFVedEvalDerive(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type, DB_DATA_VALUE *target)
{
    auto *root = static_cast<DRVNODE *>(type->flvalchk);
    if (root == nullptr)
        return 0;
    DERIVE *derive = header->fldrv;
    const uint32_t flags = derive != nullptr ? derive->drvflags : 0;
    if ((flags & DRV_CONSTANT) != 0 && (flags & DRV_CONST_COMPUTED) != 0)
        return target == nullptr || convert_into(root->result, target, header) ? 0 : 1;
    if ((flags & DRV_AGGREGATES) != 0 && !aggregates_on())
        return 1;
    if (!method_chosen) {
        char *setting = nullptr;
        NMgtAt("ZR_SLOW_DRV", &setting);
        walk_trees = setting != nullptr && setting[0] != '\0';
        method_chosen = true;
    }
    DB_DATA_VALUE *value = nullptr;
    const int32_t failed = walk_trees ? ZRFVddeDoDeriveEval(frame, root, header, &value)
                                      : ZRFVfdeFastDrvEval(frame, root, header, &value);
    if (failed != 0)
        return 1;
    if (target != nullptr && !convert_into(value, target, header))
        return 1;
    if ((flags & DRV_CONSTANT) != 0)
        derive->drvflags |= DRV_CONST_COMPUTED;
    return 0;
}

int32_t ZRFVfdeFastDrvEval(FRAME *frame, DRVNODE *root, FLDHEAD *header, DB_DATA_VALUE **value)
{
    if (root == nullptr)
        return 1;
    if (root->drv_excb == nullptr)
        return ZRFVddeDoDeriveEval(frame, root, header, value);
    const uint32_t flags = header->fldrv != nullptr ? header->fldrv->drvflags : 0;
    bool done = false;
    const int32_t raised = EXguard(ZRFVadfxhdlr, [&] {
        if ((flags & DRV_CURRENT_ROW) != 0 && !find_columns(frame, root))
            return;
        if ((flags & DRV_AGGREGATES) != 0 && (!aggregates_on() || ZRFVeaEvalAgg(frame, root) != 0))
            return;
        if (ade_execute_cx(FEadfcb(), root->drv_excb) != E_DB_OK) {
            report_failure(E_FD20D7_EVALUATION_FAILED, header);
            return;
        }
        *value = root->result;
        done = true;
    });
    return raised == 0 && done ? 0 : 1;
}

int32_t ZRFVddeDoDeriveEval(FRAME *frame, DRVNODE *node, FLDHEAD *header, DB_DATA_VALUE **value)
{
    if (node == nullptr)
        return 1;
    bool done = false;
    const int32_t raised = EXguard(ZRFVadfxhdlr, [&] { done = walk(frame, node, header, value); });
    return raised == 0 && done ? 0 : 1;
}

void ZRFVfcFindCol(FRAME *frame, DRVNODE *node) { find_columns(frame, node); }

int32_t ZRFVadfxhdlr(EX_ARGS *exception)
{
    struct Report {
        int32_t exception;
        int32_t message;
    };
    static constexpr Report kReports[] = {
        {EXFLTOVF, E_FD20C8_OVERFLOW},          {EXINTOVF, E_FD20C8_OVERFLOW},
        {EXFLTUND, E_FD20C9_UNDERFLOW},         {EXINTDIV, E_FD20CA_INTEGER_DIVIDE},
        {EXFLTDIV, E_FD20CB_FLOAT_DIVIDE},      {EXMNYDIV, E_FD20D8_MONEY_DIVIDE},
        {EXDECDIV, E_FD20D9_DECIMAL_DIVIDE},    {EXMNYOVF, E_FD20DA_MONEY_OVERFLOW},
        {EXDECOVF, E_FD20DB_DECIMAL_OVERFLOW}};
    hide_error_function();
    for (const Report &report : kReports)
        if (report.exception == exception->exarg_num) {
            ZRFDerror(report.message, 0);
            restore_error_function();
            return EX_DECLARE;
        }
    restore_error_function();
    return EX_RESIGNAL;
}

}  // extern "C"
