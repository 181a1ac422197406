// Clearing fields and cells. A cleared field shows no text and waits for
// conversion, no longer changed nor valid; its value keeps what it held
// until the next conversion turns the empty text into the empty value (or
// FDdat empties it at once). Fields whose formulas read a cleared field are
// derived again.
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

bool has_dependents(const FLDHEAD *header)
{
    return header->fldrv != nullptr && header->fldrv->deplist != nullptr;
}

}  // namespace

extern "C" {

int32_t FDclr(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
              int32_t row)
{
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    if (parts.flags == nullptr)
        return 1;
    *parts.flags = (*parts.flags & ~(FD_CHANGED | FD_VALID)) | FD_WAITING;
    fd::set_display_count(parts.value, 0);
    FTfldupd(frame, index, mode, table, column, row);
    return 1;
}

int32_t FDersfld(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                 int32_t row)
{
    return FDclr(frame, index, mode, table, column, row);
}

int32_t FDdat(FLDHEAD *, FLDTYPEINFO *, FLDVALUE *value)
{
    if (value != nullptr && value->fldata != nullptr)
        adc_getempty(fd::session(), value->fldata);
    return 1;
}

void FDfldclr(FRAME *frame, int32_t mode, int32_t index)
{
    FIELD *entry = FDfldofmd(frame, index, mode);
    const FLDHEAD *header = ZRFDgfhGetFldHdr(entry);
    if (header == nullptr)
        return;
    if (mode == 1 && (header->fld2flags & FD_FLD2_DERIVED) != 0) {
        ZRFDerror(E_FD2267_DERIVED, 1, header->fldname);
        return;
    }
    FDclr(frame, index, mode, 0, 0, 0);
    if (mode == 1 && has_dependents(header))
        ZRFDsdvSetDeriveVal(frame, entry, -1);
}

int32_t FDclrflds(FRAME *frame)
{
    if (frame == nullptr)
        return 1;
    {
        const fd::TraversalFrame scope(frame, 1);
        for (int32_t i = 0; i < frame->frfldno; ++i) {
            FIELD *entry = FDfldofmd(frame, i, 1);
            const FLDHEAD *header = ZRFDgfhGetFldHdr(entry);
            if (header == nullptr)
                continue;
            if (entry->fltag == FD_TABLE) {
                FDfldtrv(i, FDclr, FD_ROWS_ALL);
            } else if ((header->fld2flags & FD_FLD2_DERIVED) == 0) {
                FDclr(frame, i, 1, 0, 0, 0);
                if (has_dependents(header))
                    ZRFDsdvSetDeriveVal(frame, entry, -1);
            }
        }
        FDFTsmode(0);
        for (int32_t i = 0; i < frame->frnsno; ++i)
            FDfldtrv(i, FDclr, FD_ROWS_ALL);
    }
    frame->frcurfld = 0;
    return 1;
}

}  // extern "C"
