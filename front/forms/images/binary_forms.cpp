// Completing a frame that was loaded from an image (encoded catalog rows
// or a form image file): working storage for every field and column,
// parsed display formats, input masks for display, and the parsed checks
// and derivations. An image may be damaged in ways its format allows (a
// field entry of no known kind, a missing record or column); such a field
// cannot be made ready, and the completion fails with the field's error.
#include <cstring>

#include "base/run_time_calls.h"
#include "eqdefc.h"
#include "embed_statements.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_images.h"
#include "forms/field_parts.h"
#include "forms/images/frame_images.h"

namespace {

char completing[FD_NAME_SIZE];   // the form whose fields are completed, for messages

int32_t format_part(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *) { return FDcfmt(header, type); }

int32_t mask_part(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *)
{
    ZRFDemask(header, type);
    return 1;
}

bool sound_entry(const FIELD *entry)
{
    return entry != nullptr && (entry->fltag == FD_REGULAR || entry->fltag == FD_TABLE) &&
           entry->fld_var.flregfld != nullptr;
}

// Reports that a field cannot be made ready and interrupts the open
// statement: 0, the completion's result.
int32_t field_not_ready(FIELD *entry)
{
    ZRFDerror(E_FD1F47_FIELD_NOT_READY, 2, completing, sound_entry(entry) ? FDGFName(entry) : "");
    if (ZRbreak != nullptr)
        ZRbreak();
    return 0;
}

bool table_ready(TABLEFLD *table, int32_t flag)
{
    TFCOLUMN **loaded = table->tfflds;
    bool columns = loaded != nullptr || table->tfcols == 0;
    for (int32_t c = 0; columns && c < table->tfcols; ++c)
        columns = loaded[c] != nullptr;
    if (!columns || FDwtblalloc(table) == 0) {
        ZRFDerror(E_FD1F4C_TABLE_NOT_READY, 2, completing, table->tfhdr.fldname);
        return false;
    }
    table->tfflds = loaded;
    for (int32_t c = 0; c < table->tfcols; ++c)
        if (FDwcolalloc(table, loaded[c], flag) == 0) {
            ZRFDerror(E_FD1F4D_COLUMN_NOT_READY, 1, completing);
            return false;
        }
    table->tfcurcol = 0;
    return true;
}

}  // namespace

namespace fd {

FRAME *frame_from_image(const void *data, int32_t size)
{
    if (data == nullptr || size < 8)
        return nullptr;
    // The root must be a frame: the trailer's last word is its template.
    const auto *bytes = static_cast<const unsigned char *>(data);
    const uint32_t id = static_cast<uint32_t>(bytes[size - 4]) | static_cast<uint32_t>(bytes[size - 3]) << 8 |
                        static_cast<uint32_t>(bytes[size - 2]) << 16 | static_cast<uint32_t>(bytes[size - 1]) << 24;
    if (id != DS_FRAME_TEMPLATE)
        return nullptr;
    DSDESC desc{};
    desc.ds_mode = DS_MODE_MEMORY;
    desc.ds_size = size;
    void *root = const_cast<void *>(data);
    if (DSload(&desc, &root, &FdDStab) != 0)
        return nullptr;
    auto *frame = static_cast<FRAME *>(root);
    frame->frscr = nullptr;
    frame->unscr = nullptr;
    frame->untwo = nullptr;
    return frame;
}

}  // namespace fd

extern "C" {

int32_t FDcfmt(FLDHEAD *, FLDTYPEINFO *type)
{
    if (type->flfmtstr == nullptr)
        return 0;
    ADF_CB *cb = fd::session();
    int32_t size = 0;
    void *area = nullptr;
    if (fmt_areasize(cb, type->flfmtstr, &size) == E_DB_OK && size > 0) {
        area = FEreqmem(0, static_cast<uint32_t>(size), 1, nullptr);
        if (area == nullptr)
            ZRUGbmaBadMemoryAllocation("FDcfmt");
        if (fmt_setfmt(cb, type->flfmtstr, area, &type->flfmt, nullptr) == E_DB_OK)
            return 1;
    }
    FEafeerr(cb);
    ZRFDerror(E_FD1F52_FORMAT_NOT_PARSED, 2, completing, type->flfmtstr);
    return 0;
}

int32_t FDbinfldcre(FRAME *frame, int32_t flag)
{
    fd::copy_name(completing, frame->frname);
    if (frame->frfldno <= 0 && frame->frnsno <= 0)
        return 1;
    for (int32_t i = 0; i < frame->frnsno; ++i) {
        FIELD *entry = frame->frnsfld != nullptr ? frame->frnsfld[i] : nullptr;
        if (!sound_entry(entry) || entry->fltag != FD_REGULAR || FDwflalloc(entry, flag) == 0)
            return field_not_ready(entry);
        if (FDsfldtrv(entry, format_part, FD_ROWS_FIRST) == 0)
            return 0;
    }
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = frame->frfld != nullptr ? frame->frfld[i] : nullptr;
        if (!sound_entry(entry))
            return field_not_ready(entry);
        if (entry->fltag == FD_REGULAR) {
            if (FDwflalloc(entry, flag) == 0)
                return field_not_ready(entry);
        } else if (!table_ready(entry->fld_var.fltblfld, flag)) {
            return 0;
        }
        if (FDsfldtrv(entry, format_part, FD_ROWS_FIRST) == 0)
            return 0;
        if (flag != 0)
            FDsfldtrv(entry, mask_part, FD_ROWS_FIRST);
    }
    return FDparse(frame) != 0 ? 0 : 1;
}

}  // extern "C"
