// Keeping derived fields and cells current. Each field and cell carries a
// valid bit; for a derived one it means the value shown is the formula's
// current value. Pulling (ZRFDgdvGetDeriveVal) brings one field or cell up
// to date, its sources first; pushing (ZRFDsdvSetDeriveVal) carries a
// change to everything that depends on it. A cell is named by its table
// field and column, its row being the frame's derivation row as the forms
// statements' call-backs answer it (-1: a data-set row not displayed).
// Fields that use column aggregates are re-derived in one batch.
#include "fe_forms.h"
#include "forms/derive/derivation_shared.h"
#include "forms/field_parts.h"
#include "forms_control.h"

namespace {

constexpr int32_t kInvalid = 1;
constexpr int32_t kUnchanged = 2;
constexpr int32_t kCurrent = 3;
constexpr int32_t kQueryMode = 5;

// Set while the forms statements re-derive display rows before an
// aggregate pass: a guarded field is computed all the same.
int32_t special_switch = 0;

// A field (column -1) or a cell of the derivation row.
struct Located {
    FLDHEAD *header = nullptr;
    FLDTYPEINFO *type = nullptr;
    DB_DATA_VALUE *data = nullptr;
    int32_t *flags = nullptr;
};

bool locate(FRAME *frame, FIELD *entry, int32_t colno, Located *out)
{
    if (entry == nullptr)
        return false;
    if (colno == -1) {
        if (entry->fltag != FD_REGULAR)
            return false;
        SIMPLEFLD *field = entry->fld_var.flregfld;
        *out = {&field->flhdr, &field->fltype, field->flval.fldata, &field->flhdr.fldflags};
        return true;
    }
    TFCOLUMN *column = fd::column_at(entry->fld_var.fltblfld, colno);
    if (column == nullptr || ZRFDrfcb == nullptr || ZRFDrfcb->rf_getflags == nullptr ||
        ZRFDrfcb->rf_getdbv == nullptr)
        return false;
    *out = {&column->flhdr, &column->fltype, ZRFDrfcb->rf_getdbv(frame, entry, colno),
            ZRFDrfcb->rf_getflags(frame, entry, colno)};
    return out->flags != nullptr && out->data != nullptr;
}

int32_t derivation_row(FRAME *frame)
{
    return ZRFDrfcb != nullptr && ZRFDrfcb->rf_getrow != nullptr ? ZRFDrfcb->rf_getrow(frame) : 0;
}

bool in_query_mode(const FRAME *frame)
{
    const auto *extension = static_cast<const FRRES2 *>(frame->frres2);
    return extension != nullptr && extension->mode == kQueryMode;
}

}  // namespace

extern "C" {

int32_t ZRFDgdvGetDeriveVal(FRAME *frame, FIELD *entry, int32_t colno)
{
    Located at;
    if (!locate(frame, entry, colno, &at))
        return kInvalid;
    const bool valid = (*at.flags & FD_VALID) != 0;
    if ((at.header->fld2flags & FD_FLD2_GUARD) != 0 && special_switch == 0)
        return kCurrent;
    bool changed = false;
    if (DERIVE *derive = at.header->fldrv) {
        for (DRVREL *source = derive->srclist; source != nullptr; source = source->next) {
            if (colno == -1 && source->colno != -1) {
                changed = true;   // an aggregated column: its cache says whether it moved
                continue;
            }
            const int32_t state = ZRFDgdvGetDeriveVal(frame, source->fld, source->colno);
            if (state == kInvalid) {
                ZRFDidfInvalidDeriveFld(frame, entry, colno);
                return kInvalid;
            }
            changed = changed || state == kCurrent;
        }
    }
    if (valid && !changed)
        return kUnchanged;
    const bool constant = at.header->fldrv != nullptr && (at.header->fldrv->drvflags & DRV_CONSTANT) != 0;
    if ((at.header->fld2flags & FD_FLD2_DERIVED) == 0 || constant)
        return ZRFDvsfValidateSrcFld(frame, entry, colno) != 0 ? kCurrent : kInvalid;
    if (ZRFVedEvalDerive(frame, at.header, at.type, at.data) != 0) {
        ZRFDidfInvalidDeriveFld(frame, entry, colno);
        return kInvalid;
    }
    ZRFDudfUpdateDeriveFld(frame, entry, colno);
    return kCurrent;
}

int32_t ZRFDsdvSetDeriveVal(FRAME *frame, FIELD *entry, int32_t colno)
{
    Located at;
    if (!locate(frame, entry, colno, &at) || at.header->fldrv == nullptr)
        return 0;
    const bool valid = (*at.flags & FD_VALID) != 0;
    at.header->fld2flags |= FD_FLD2_GUARD;
    int32_t left_invalid = 0;
    for (DRVREL *dependent = at.header->fldrv->deplist; dependent != nullptr; dependent = dependent->next) {
        int32_t state = 0;
        // A simple field aggregating the column skips invalid cells itself.
        if (valid || (colno != -1 && dependent->colno == -1))
            state = ZRFDgdvGetDeriveVal(frame, dependent->fld, dependent->colno);
        else
            ZRFDidfInvalidDeriveFld(frame, dependent->fld, dependent->colno);
        if (ZRFDsdvSetDeriveVal(frame, dependent->fld, dependent->colno) != 0 || state == kInvalid)
            left_invalid = 1;
    }
    at.header->fld2flags &= ~FD_FLD2_GUARD;
    return left_invalid;
}

void ZRFDidfInvalidDeriveFld(FRAME *frame, FIELD *entry, int32_t colno)
{
    Located at;
    if (!locate(frame, entry, colno, &at))
        return;
    const int32_t row = colno == -1 ? 0 : derivation_row(frame);
    if (row == -1) {
        *at.flags &= ~FD_VALID;
        return;
    }
    const int32_t changed = *at.flags & FD_CHANGED;
    const int32_t sequence = colno == -1 ? at.header->flseq : entry->fld_var.fltblfld->tfhdr.flseq;
    FDclr(frame, sequence, 1, colno == -1 ? 0 : 1, colno, row);
    // The cell's flag word may have moved with the call-backs' row.
    Located after;
    if (locate(frame, entry, colno, &after))
        *after.flags |= changed;
}

void ZRFDudfUpdateDeriveFld(FRAME *frame, FIELD *entry, int32_t colno)
{
    Located at;
    if (!locate(frame, entry, colno, &at))
        return;
    *at.flags |= FD_VALID;
    if (colno == -1) {
        SIMPLEFLD *field = entry->fld_var.flregfld;
        FDdatafmt(frame, field->flhdr.flseq, 1, 0, -1, 0, &field->flhdr, &field->fltype, &field->flval);
        return;
    }
    // A new value of a column that aggregates read leaves their results
    // stale.
    if ((at.header->fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0 && frame != nullptr) {
        ZRFViaInvalidateAgg(at.header, 1);
        frame->frmflags |= FD_FRM_AGGREGATES;
    }
    const int32_t row = derivation_row(frame);
    TABLEFLD *table = entry->fld_var.fltblfld;
    FLDVALUE *cell = fd::cell_value(table, row, colno);
    if (row != -1 && cell != nullptr)
        FDdatafmt(frame, table->tfhdr.flseq, 1, 1, colno, row, at.header, at.type, cell);
}

int32_t ZRFDvsfValidateSrcFld(FRAME *frame, FIELD *entry, int32_t colno)
{
    if (colno == -1)
        return ZRFDvfValidateFld(frame, entry->fld_var.flregfld->flhdr.flseq, 1, 0, -1, 0, 1);
    TABLEFLD *table = entry->fld_var.fltblfld;
    const int32_t row = derivation_row(frame);
    if (row != -1)
        return ZRFDvfValidateFld(frame, table->tfhdr.flseq, 1, 1, colno, row, 1);
    // Validation works on display cells: row 0's cell stands in for the
    // data-set row, and gets its own bits and value back afterwards.
    Located stored;
    int32_t *row0_flags = fd::cell_flags(table, 0, colno);
    FLDVALUE *row0 = fd::cell_value(table, 0, colno);
    if (!locate(frame, entry, colno, &stored) || row0_flags == nullptr || row0 == nullptr)
        return 0;
    const int32_t kept_bits = *row0_flags & FD_STATE_BITS;
    DB_DATA_VALUE *kept_value = row0->fldata;
    *row0_flags = (*row0_flags & ~FD_STATE_BITS) | (*stored.flags & FD_STATE_BITS);
    row0->fldata = stored.data;
    const int32_t valid = ZRFDvfValidateFld(frame, table->tfhdr.flseq, 1, 1, colno, 0, 0);
    *stored.flags = (*stored.flags & ~FD_STATE_BITS) | (*row0_flags & FD_STATE_BITS);
    *row0_flags = (*row0_flags & ~FD_STATE_BITS) | kept_bits;
    row0->fldata = kept_value;
    return valid;
}

void ZRFDiaaInvalidAllAggs(FRAME *frame, TABLEFLD *table)
{
    if (table == nullptr || (table->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) == 0)
        return;
    if (frame != nullptr)
        frame->frmflags |= FD_FRM_AGGREGATES;
    for (int32_t c = 0; c < table->tfcols; ++c)
        if (TFCOLUMN *column = fd::column_at(table, c);
            column != nullptr && (column->flhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0)
            ZRFViaInvalidateAgg(&column->flhdr, 3);
}

void ZRFDpadProcessAggDeps(FRAME *frame)
{
    if (frame == nullptr || in_query_mode(frame) || (frame->frmflags & FD_FRM_AGGREGATES) == 0)
        return;
    {
        fd::HiddenErrors hidden;
        for (int32_t i = 0; i < frame->frfldno; ++i) {
            FIELD *entry = frame->frfld[i];
            if (entry == nullptr || entry->fltag != FD_REGULAR)
                continue;
            const FLDHEAD &header = entry->fld_var.flregfld->flhdr;
            if ((header.fld2flags & FD_FLD2_DERIVED) == 0 || header.fldrv == nullptr ||
                (header.fldrv->drvflags & DRV_AGGREGATES) == 0)
                continue;
            ZRFDgdvGetDeriveVal(frame, entry, -1);
            ZRFDsdvSetDeriveVal(frame, entry, -1);
        }
    }
    frame->frmflags &= ~FD_FRM_AGGREGATES;
}

int32_t ZRFDdsgDoSpecialGDV(int32_t on)
{
    special_switch = on;
    return on;
}

int32_t ZRFDdecDerErrCatcher(int32_t *) { return 0; }

}  // extern "C"

namespace fv {

bool constant_derivation(const FLDHEAD *header)
{
    return (header->fld2flags & FD_FLD2_DERIVED) != 0 && header->fldrv != nullptr &&
           (header->fldrv->drvflags & DRV_CONSTANT) != 0;
}

void derive_constant(FRAME *frame, FIELD *entry)
{
    SIMPLEFLD *field = entry->fld_var.flregfld;
    ZRFDfccb(frame, field->flhdr.fldname);
    if (ZRFVedEvalDerive(frame, &field->flhdr, &field->fltype, field->flval.fldata) == 1)
        ZRFDidfInvalidDeriveFld(frame, entry, -1);
    else
        ZRFDudfUpdateDeriveFld(frame, entry, -1);
}

}  // namespace fv
