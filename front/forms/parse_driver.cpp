// The parse driver: when a form has been brought into memory, FDparse
// parses the check or formula of every updatable field and of every column
// of its table fields, each under a handler of its own so that an error
// ends only that field's parse; then it folds constant derivations and
// refuses circular ones. It also keeps the switches the parsers share: the
// marker that lists were loaded from the database and the ignore-errors
// switch of syntax-only parsing.
#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/pc.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"
#include "forms/parse_shared.h"

namespace {

intptr_t list_marker = 0;
int32_t ignore_errors = 0;
bool derivation_parsed = false;
bool field_is_derived = false;
bool derivation_error_ignored = false;

// Around each field: the parse error unwinds here; an unwinding for any
// other reason leaves the form half parsed and ends the process.
int32_t field_handler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND) {
        ZRFDerror(E_FD1FBA_PARSE_INTERRUPTED, 0);
        PCexit(-1);
    }
    return vl_except(args);
}

// The headers of a field: a simple field's, or every column's.
template <class Visit>
void each_header(FIELD *entry, Visit visit)
{
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return;
    if (entry->fltag != FD_TABLE) {
        visit(&entry->fld_var.flregfld->flhdr);
        return;
    }
    TABLEFLD *table = entry->fld_var.fltblfld;
    for (int32_t c = 0; c < table->tfcols; ++c)
        if (TFCOLUMN *column = fd::column_at(table, c))
            visit(&column->flhdr);
}

// Reports a circular derivation found at the frame's current field.
int32_t report_cycle(FRAME *frame)
{
    FIELD *entry = FDfldofmd(frame, frame->frcurfld, 1);
    char *form = frame->frname;
    char text[FD_PARSE_MESSAGE_SIZE];
    if (entry != nullptr && entry->fltag == FD_TABLE) {
        TABLEFLD *table = entry->fld_var.fltblfld;
        TFCOLUMN *column = fd::column_at(table, table->tfcurcol);
        char *column_name = column != nullptr ? column->flhdr.fldname : const_cast<char *>("");
        ZRUGfmt(text, sizeof text, ERget(E_FD20D1_CIRCULAR_COLUMN), 3, form, column_name,
                table->tfhdr.fldname);
        ZRFVdsmDrvSetMsg(text);
        ZRFDerror(E_FD20D1_CIRCULAR_COLUMN, 3, form, column_name, table->tfhdr.fldname);
    } else {
        char *field = FDgetname(frame, frame->frcurfld);
        ZRUGfmt(text, sizeof text, ERget(E_FD20D0_CIRCULAR), 2, form, field);
        ZRFVdsmDrvSetMsg(text);
        ZRFDerror(E_FD20D0_CIRCULAR, 2, form, field);
    }
    return 1;
}

}  // namespace

extern "C" {

int32_t vl_except(EX_ARGS *signal)
{
    if (signal->exarg_num != FD_PARSE_ERROR)
        return EX_RESIGNAL;
    vl_help = 0;
    return EX_DECLARE;
}

int32_t FDparse(FRAME *frame)
{
    if (frame == nullptr)
        return 0;
    // A form parsed again starts without the links of the last parse.
    for (int32_t mode : {1, 0}) {
        const int32_t count = mode == 1 ? frame->frfldno : frame->frnsno;
        for (int32_t i = 0; i < count; ++i)
            each_header(FDfldofmd(frame, i, mode), [](FLDHEAD *header) { header->fldrv = nullptr; });
    }
    list_marker = 0;
    derivation_parsed = false;
    derivation_error_ignored = false;
    vl_help = 1;
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = frame->frfld[i];
        if (entry == nullptr || entry->fld_var.flregfld == nullptr)
            continue;
        field_is_derived = false;
        EXguard(field_handler, [frame, entry] {
            if (entry->fltag == FD_TABLE)
                FDprstbl(frame, entry, entry->fld_var.fltblfld);
            else
                FDprsreg(frame, entry, entry->fld_var.flregfld);
        });
        if (vl_help != 0)
            continue;
        if (vl_syntax == 0 || ignore_errors == 0) {
            ZRFDerror(field_is_derived ? E_FD1F4A_FORMULA_NOT_PARSED : E_FD1F49_CHECK_NOT_PARSED, 2,
                      frame->frname, FDgetname(frame, i));
            frame->frcurfld = i;
            return 1;
        }
        vl_help = 1;
        if (field_is_derived)
            derivation_error_ignored = true;
    }
    if (!derivation_parsed || derivation_error_ignored)
        return 0;
    if (vl_syntax == 0)
        ZRFVcpConstProp(frame);
    if (ZRFVdccDrvCircChk(frame) == 0)
        return 0;
    return report_cycle(frame);
}

void FDprstbl(FRAME *frame, FIELD *entry, TABLEFLD *table)
{
    for (int32_t c = 0; c < table->tfcols; ++c) {
        TFCOLUMN *column = fd::column_at(table, c);
        table->tfcurcol = c;
        FDparscol = c;
        if (column != nullptr)
            FDprsfld(frame, entry, &column->flhdr, &column->fltype);
    }
    table->tfcurcol = 0;
}

void FDprsreg(FRAME *frame, FIELD *entry, SIMPLEFLD *field)
{
    FDprsfld(frame, entry, &field->flhdr, &field->fltype);
}

void FDprsfld(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type)
{
    field_is_derived = false;
    // A field whose parse fails keeps no tree of an earlier parse.
    type->flvalchk = nullptr;
    if (type->flvalstr == nullptr || type->flvalstr[0] == '\0') {
        header->fldflags &= ~static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE);
        return;
    }
    if ((header->fld2flags & FD_FLD2_DERIVED) != 0) {
        derivation_parsed = true;
        field_is_derived = true;
        ZRFVdinit(frame, entry, header, type);
        ZRFVdpParse();
        return;
    }
    ZRFVvinit(frame, header, type);
    ZRFVvpParse();
    if (vl_syntax == 0 && ZRFVxref != 0)
        header->fldflags |= static_cast<int32_t>(FD_FLD_ALWAYS_VALIDATE);
}

void ZRFDsgvSetGetlistVar(intptr_t value) { list_marker = value; }

void *ZRFDggvGetGetlistVar(void) { return reinterpret_cast<void *>(list_marker); }

void ZRFDieIgnoreErrs(int32_t value) { ignore_errors = value; }

}  // extern "C"
