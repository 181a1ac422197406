// Constant derivations and circular ones, once every field of a form has
// been parsed. A formula that reads only constants and constant
// derivations is computed once, here, by the tree walk in constant
// evaluation; its value then stands in its root and every later
// evaluation only converts it into the field. A formula that reaches
// itself through its sources is refused: the check marks the headers on
// its path with the derivation guard and those it has finished with the
// valid bit, and clears both from every field and column at its end.
#include <cstring>

#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/derive/derivation_shared.h"
#include "forms/field_parts.h"

namespace {

constexpr int32_t kGuard = FD_FLD2_GUARD;
constexpr int32_t kChecked = FD_VALID;

// Runs `visit` on the header and type part of every updatable simple field
// and of every column of every updatable table field, in array order; a
// visit that answers true stops the walk, with the field's index and the
// column's in *field and *column.
template <class Visit>
bool every_field(FRAME *frame, Visit visit, int32_t *field = nullptr, int32_t *column = nullptr)
{
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = frame->frfld[i];
        if (entry == nullptr || entry->fld_var.flregfld == nullptr)
            continue;
        if (entry->fltag != FD_TABLE) {
            SIMPLEFLD *simple = entry->fld_var.flregfld;
            if (visit(&simple->flhdr, &simple->fltype)) {
                if (field != nullptr)
                    *field = i;
                return true;
            }
            continue;
        }
        TABLEFLD *table = entry->fld_var.fltblfld;
        for (int32_t c = 0; c < table->tfcols; ++c) {
            TFCOLUMN *col = fd::column_at(table, c);
            if (col != nullptr && visit(&col->flhdr, &col->fltype)) {
                if (field != nullptr)
                    *field = i;
                if (column != nullptr)
                    *column = c;
                return true;
            }
        }
    }
    return false;
}

// The derivation guard on a header while its sources are folded.
class Guard {
public:
    explicit Guard(FLDHEAD *header) : header_(header) { header_->fld2flags |= kGuard; }
    ~Guard() { header_->fld2flags &= ~kGuard; }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    FLDHEAD *header_;
};

// Computes a constant formula and leaves its value in the root's result.
bool evaluate_constant(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type)
{
    auto *root = static_cast<DRVNODE *>(type->flvalchk);
    if (root == nullptr)
        return false;
    fv::give_back_scratch(0);
    DB_DATA_VALUE *value = nullptr;
    if (ZRFVddeDoDeriveEval(frame, root, header, &value) != 0)
        return false;
    if (value != root->result)
        afe_cvinto(FEadfcb(), value, root->result);
    return true;
}

}  // namespace

extern "C" {

void ZRFVcpConstProp(FRAME *frame)
{
    ZRFVcvConstVal = 1;
    fv::open_scratch();
    every_field(frame, [frame](FLDHEAD *header, FLDTYPEINFO *type) {
        ZRFVccConstChk(frame, header, type);
        return false;
    });
    fv::close_scratch();
    ZRFVcvConstVal = 0;
}

void ZRFVccConstChk(FRAME *frame, FLDHEAD *header, FLDTYPEINFO *type)
{
    DERIVE *derive = header->fldrv;
    if (derive == nullptr)
        return;
    if ((derive->drvflags & DRV_CONSTANT) == 0) {
        // A formula reached again through its own sources is circular, not
        // constant; the cycle is refused once folding is done.
        if (derive->srclist == nullptr || (header->fld2flags & kGuard) != 0)
            return;
        const Guard guard(header);
        for (DRVREL *source = derive->srclist; source != nullptr; source = source->next) {
            FLDHEAD *source_header = fv::header_of(source->fld, source->colno);
            FLDTYPEINFO *source_type = fv::type_of(source->fld, source->colno);
            if (source_header == nullptr || source_type == nullptr)
                return;
            ZRFVccConstChk(frame, source_header, source_type);
            if (source_header->fldrv == nullptr || (source_header->fldrv->drvflags & DRV_CONSTANT) == 0)
                return;
        }
        if (!evaluate_constant(frame, header, type))
            return;
        derive->drvflags |= DRV_CONSTANT;
    } else if ((derive->drvflags & DRV_CONST_COMPUTED) != 0) {
        return;
    } else if (!evaluate_constant(frame, header, type)) {
        return;
    }
    derive->drvflags |= DRV_CONST_COMPUTED;
}

int32_t ZRFVdcdDrvChkDep(FLDHEAD *header)
{
    if ((header->fld2flags & FD_FLD2_DERIVED) == 0 || (header->fldflags & kChecked) != 0)
        return 0;
    if ((header->fld2flags & kGuard) != 0)
        return 1;
    header->fld2flags |= kGuard;
    const DERIVE *derive = header->fldrv;
    for (const DRVREL *source = derive != nullptr ? derive->srclist : nullptr; source != nullptr;
         source = source->next) {
        FLDHEAD *source_header = fv::header_of(source->fld, source->colno);
        if (source_header != nullptr && ZRFVdcdDrvChkDep(source_header) != 0)
            return 1;
    }
    header->fldflags |= kChecked;
    return 0;
}

int32_t ZRFVdccDrvCircChk(FRAME *frame)
{
    int32_t field = -1, column = -1;
    const bool circular = every_field(
        frame, [](FLDHEAD *header, FLDTYPEINFO *) { return ZRFVdcdDrvChkDep(header) != 0; }, &field,
        &column);
    if (circular) {
        frame->frcurfld = field;
        if (column >= 0)
            frame->frfld[field]->fld_var.fltblfld->tfcurcol = column;
    }
    ZRFVdrDrvReset(frame);
    return circular ? 1 : 0;
}

int32_t ZRFVdrDrvReset(FRAME *frame)
{
    every_field(frame, [](FLDHEAD *header, FLDTYPEINFO *) {
        header->fldflags &= ~kChecked;
        header->fld2flags &= ~kGuard;
        return false;
    });
    return frame->frfldno;
}

}  // extern "C"
