// The display formats of fields and columns: the parse of a field's format
// text when its form is completed, the edit mask that input masking puts
// on a one-line field whose format has a template, and a simple field's
// change of format at run time.
#include "base/run_time_calls.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

extern "C" {

int32_t FDcrfmt(FLDHEAD *, FLDTYPEINFO *type, FLDVALUE *)
{
    const char *text = type->flfmtstr;
    if (text == nullptr || *text == '\0')
        return 1;
    FMT *format = fd::parsed_format(text, 0, "FDcrfmt");
    if (format == nullptr) {
        FEafeerr(fd::session());
        ZRFDerror(E_FD1F52_FORMAT_NOT_PARSED, 2, fd::frame_name(frcurfrm), text);
        if (ZRbreak != nullptr)
            ZRbreak();
        return 0;
    }
    type->flfmt = format;
    return 1;
}

int32_t ZRFDemask(FLDHEAD *header, FLDTYPEINFO *type)
{
    const FMT *format = type->flfmt;
    const bool one_line = type->fldataln > 0 &&
                          (type->flwidth + type->fldataln - 1) / type->fldataln == 1;
    const bool plain = (header->fld2flags & FD_FLD2_SCROLLING) == 0 &&
                       (header->fldflags & (FD_FLD_NO_ECHO | FD_FLD_RIGHT_TO_LEFT)) == 0;
    const bool templated = format != nullptr &&
                           (format->fmt_attrs != nullptr ||
                            (format->fmt_type == FMT_NUMERIC_TEMPLATE &&
                             (format->fmt_sign == 0 || format->fmt_sign == 1)));
    if ((header->fld2flags & FD_FLD2_MASK_REQUESTED) != 0 && one_line && plain && templated)
        header->fld2flags |= FD_FLD2_EDIT_MASK;
    return 1;
}

int32_t FDchgfmt(FRAME *frame, const char *field, const char *format)
{
    int32_t nonseq = 0;
    FIELD *entry = FDfndfld(frame, field, &nonseq);
    if (entry == nullptr || entry->fltag != FD_REGULAR || format == nullptr)
        return 0;
    SIMPLEFLD *simple = entry->fld_var.flregfld;
    DB_DATA_VALUE *data = simple->flval.fldata;
    if (data == nullptr)
        return 0;
    // Everything is checked before the field changes.
    ADF_CB *cb = fd::session();
    FMT *parsed = fd::parsed_format(format, 0, "FDchgfmt");
    if (parsed == nullptr)
        return 0;
    DB_DATA_VALUE implied = *data;
    if (fmt_ftot(cb, parsed, &implied) != E_DB_OK)
        return 0;
    int32_t lines = 0, columns = 0;
    if (fmt_size(cb, parsed, &implied, &lines, &columns) != E_DB_OK)
        return 0;
    char *text = FEsalloc(format);
    void *area = implied.db_length > 0
                     ? FEreqmem(0, static_cast<uint32_t>(implied.db_length), 1, nullptr)
                     : nullptr;
    if (text == nullptr || (implied.db_length > 0 && area == nullptr))
        ZRUGbmaBadMemoryAllocation("FDchgfmt");
    implied.db_data = area;
    *data = implied;
    simple->fltype.flfmt = parsed;
    simple->fltype.flfmtstr = text;
    simple->fltype.flwidth = columns;
    simple->fltype.fldataln = columns;
    return 1;
}

}  // extern "C"
