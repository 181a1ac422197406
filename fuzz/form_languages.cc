// Fuzz target of the validation-check and derivation languages: the input
// (up to its first NUL) is both the check of field x and the formula of the
// derived field d of a form built in code (integer, float, money and char
// fields and a table field of two columns). The form is completed with a
// syntax-only parse that passes over errors, then parsed again in earnest
// (without a database session, a column list fails with its message);
// after a successful parse x's check and d's formula are evaluated over
// fixed values. Errors are kept quiet; the form's tag is freed each run.
#include <cstdint>
#include <cstring>
#include <string>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_memory.h"

namespace {

int32_t quiet(const char *, const char *) { return 0; }

void describe(FLDHEAD *header, FLDTYPEINFO *type, int32_t datatype, int32_t length, int32_t precision,
              const char *format, int32_t width)
{
    type->fldatatype = datatype;
    type->fllength = length;
    type->flprec = precision;
    type->flfmtstr = FEsalloc(format);
    type->flwidth = width;
    type->fldataln = width;
    header->flmaxx = width;
    header->flmaxy = 1;
}

FIELD *field(const char *name, int32_t sequence, int32_t datatype, int32_t length, const char *format,
             int32_t width)
{
    FIELD *entry = FDnewfld(name, sequence, FD_REGULAR);
    SIMPLEFLD *simple = entry->fld_var.flregfld;
    describe(&simple->flhdr, &simple->fltype, datatype, length, 0, format, width);
    return entry;
}

FRAME *build(const std::string &text)
{
    FRAME *frame = FDnewfrm("fuzz");
    frame->frfldno = 6;
    FDfralloc(frame);
    FIELD *x = field("x", 0, -DB_INT_TYPE, 5, "-i10", 10);
    FIELD *d = field("d", 1, -DB_FLT_TYPE, 9, "-f12.2", 12);
    frame->frfld[0] = x;
    frame->frfld[1] = d;
    frame->frfld[2] = field("f", 2, DB_FLT_TYPE, 8, "f10.2", 10);
    frame->frfld[3] = field("m", 3, DB_MNY_TYPE, 8, "-f12.2", 12);
    frame->frfld[4] = field("c", 4, DB_CHA_TYPE, 10, "c10", 10);
    FIELD *items = FDnewfld("items", 5, FD_TABLE);
    TABLEFLD *table = items->fld_var.fltblfld;
    table->tfrows = 2;
    table->tfcols = 2;
    table->tfstart = 2;
    table->tfrowlines = 1;
    table->tfflds = static_cast<TFCOLUMN **>(FEreqmem(0, 2 * sizeof(TFCOLUMN *), 1, nullptr));
    table->tfflds[0] = FDnewcol("amount", 0);
    describe(&table->tfflds[0]->flhdr, &table->tfflds[0]->fltype, DB_INT_TYPE, 4, 0, "i6", 6);
    table->tfflds[1] = FDnewcol("price", 1);
    describe(&table->tfflds[1]->flhdr, &table->tfflds[1]->fltype, DB_FLT_TYPE, 8, 0, "f8.2", 8);
    frame->frfld[5] = items;
    x->fld_var.flregfld->fltype.flvalstr = FEsalloc(text.c_str());
    d->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DERIVED;
    d->fld_var.flregfld->fltype.flvalstr = FEsalloc(text.c_str());
    return frame;
}

template <class T>
void put(FIELD *entry, T value)
{
    DB_DATA_VALUE *data = entry->fld_var.flregfld->flval.fldata;
    std::memset(data->db_data, 0, static_cast<std::size_t>(data->db_length));
    std::memcpy(data->db_data, &value, sizeof value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const std::string text(bytes, strnlen(bytes, size));
    zrugfrs_setting(nullptr, quiet);
    const FE_TAG tag = FEbegintag();
    FRAME *frame = build(text);
    FDsetparse(1);
    ZRFDieIgnoreErrs(1);
    const int32_t completed = FDcrfrm(&frame);
    FDsetparse(0);
    ZRFDieIgnoreErrs(0);
    if (completed == 1 && FDparse(frame) == 0) {
        put(frame->frfld[0], int32_t{3});
        put(frame->frfld[2], 2.5);
        put(frame->frfld[3], 4.0);
        SIMPLEFLD *x = frame->frfld[0]->fld_var.flregfld;
        SIMPLEFLD *d = frame->frfld[1]->fld_var.flregfld;
        vl_evalfld(&x->fltype);
        ZRFVedEvalDerive(frame, &d->flhdr, &d->fltype, d->flval.fldata);
    }
    FEendtag();
    ZRUGtagFree(tag);
    return 0;
}
