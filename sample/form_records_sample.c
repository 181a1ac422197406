/* A form built in memory through the form layer's C interface, linked with
 * libformsrt alone: a character field, a decimal field under "f10.2", a
 * date field under a date template and a table field of 3 rows by 2
 * columns. The frame is completed, text is typed into the fields (read
 * back under each field's format) and formatted back into its display,
 * fields are found by names typed in capitals, a field is cleared, every
 * value is marked for conversion again and a field changes its format.
 * After each step every display text and state bit is printed. */
#include <stdio.h>
#include <string.h>

#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "fe_session.h"

/* A field's or column's datatype and length, under a format `width`
 * characters wide on one line. */
static void describe(FLDHEAD *header, FLDTYPEINFO *type, int32_t datatype, int32_t length,
                     int32_t precision, const char *format, int32_t width)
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

static FIELD *new_field(const char *name, int32_t sequence, int32_t datatype, int32_t length,
                        int32_t precision, const char *format, int32_t width)
{
    FIELD *entry = FDnewfld(name, sequence, FD_REGULAR);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    describe(&field->flhdr, &field->fltype, datatype, length, precision, format, width);
    return entry;
}

static TFCOLUMN *new_column(const char *name, int32_t sequence, int32_t datatype, int32_t length,
                            const char *format, int32_t width)
{
    TFCOLUMN *column = FDnewcol(name, sequence);
    describe(&column->flhdr, &column->fltype, datatype, length, 0, format, width);
    return column;
}

static FRAME *build_frame(void)
{
    FRAME *frame = FDnewfrm("order");
    FIELD *lines = FDnewfld("lines", 3, FD_TABLE);
    TABLEFLD *table = lines->fld_var.fltblfld;
    frame->frfldno = 4;
    FDfralloc(frame);
    frame->frfld[0] = new_field("customer", 0, DB_CHA_TYPE, 20, 0, "c20", 20);
    frame->frfld[1] = new_field("amount", 1, DB_DEC_TYPE, 6, 10 * 256 + 2, "f10.2", 10);
    frame->frfld[2] = new_field("due", 2, DB_DTE_TYPE, 12, 0, "d\"03/02/1901\"", 10);
    frame->frfld[3] = lines;
    table->tfrows = 3;
    table->tfcols = 2;
    table->tfstart = 2;
    table->tfrowlines = 1;
    table->tfflds = FEreqmem(0, 2 * sizeof(TFCOLUMN *), 1, NULL);
    table->tfflds[0] = new_column("qty", 0, DB_INT_TYPE, 4, "i4", 4);
    table->tfflds[1] = new_column("item", 1, DB_CHA_TYPE, 8, "c8", 8);
    return frame;
}

/* Types `text` into a named field or cell: the text is read back under the
 * field's format into its value, which is then shown again. */
static void type_into(FRAME *frame, const char *field, const char *column, int32_t row,
                      const char *text)
{
    DB_DATA_VALUE *value = NULL;
    FMT *format = NULL;
    unsigned char typed[2 + 64];
    const uint16_t count = (uint16_t)strlen(text);
    DB_DATA_VALUE display = {typed, (int32_t)sizeof typed, DB_LTXT_TYPE, 0};
    DB_STATUS status;
    if (FDdbvget(frame, field, column, row, &value) != 0 || FDfmtget(frame, field, column, row, &format) != 0)
        return;
    memcpy(typed, &count, sizeof count);
    memcpy(typed + 2, text, count);
    status = fmt_cvt(FEadfcb(), format, &display, value, 0, 0);
    printf("typed %-10s into %s%s%s: status %d, shown again %d\n", text, field,
           column != NULL ? "." : "", column != NULL ? column : "", (int)status,
           (int)FDdispupd(frame, field, column, row));
}

static void print_value(const char *name, const FLDVALUE *value, int32_t flags)
{
    uint16_t count = 0;
    memcpy(&count, value->fldisp->db_data, sizeof count);
    printf("  %-12s [%.*s] changed %d waiting %d valid %d\n", name, (int)count, value->flbufr,
           (flags & FD_CHANGED) != 0, (flags & FD_WAITING) != 0, (flags & FD_VALID) != 0);
}

static void print_frame(const char *step, FRAME *frame)
{
    int32_t i, r, c;
    printf("%s\n", step);
    for (i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = frame->frfld[i];
        if (entry->fltag == FD_REGULAR) {
            SIMPLEFLD *field = entry->fld_var.flregfld;
            print_value(field->flhdr.fldname, &field->flval, field->flhdr.fldflags);
            continue;
        }
        {
            TABLEFLD *table = entry->fld_var.fltblfld;
            for (r = 0; r < table->tfrows; ++r)
                for (c = 0; c < table->tfcols; ++c) {
                    char name[100];
                    const int32_t cell = r * table->tfcols + c;
                    snprintf(name, sizeof name, "%s[%d].%s", table->tfhdr.fldname, (int)r,
                            table->tfflds[c]->flhdr.fldname);
                    print_value(name, &table->tfvalues[cell], table->tfflags[cell]);
                }
            printf("  %s: last used row %d\n", table->tfhdr.fldname, (int)table->tflastrow);
        }
    }
}

int main(void)
{
    FRAME *frame;
    FIELD *found;
    int32_t nonseq = -1;
    int32_t completed;
    FEbegintag();
    frame = build_frame();
    completed = FDcrfrm(&frame);
    printf("completed: %d, mode %d\n", (int)completed, (int)frame->frmode);
    print_frame("after completion", frame);

    type_into(frame, "customer", NULL, 0, "Jones & Co");
    type_into(frame, "amount", NULL, 0, "1234.5");
    type_into(frame, "due", NULL, 0, "12/01/1998");
    type_into(frame, "lines", "qty", 0, "12");
    type_into(frame, "lines", "item", 0, "bolts");
    type_into(frame, "lines", "qty", 1, "7");
    type_into(frame, "lines", "item", 1, "nuts");
    print_frame("after typing", frame);

    found = FDfndfld(frame, "AMOUNT", &nonseq);
    printf("AMOUNT finds %s (display-only %d)\n", found != NULL ? FDGFName(found) : "nothing",
           (int)nonseq);
    found = FDfndfld(frame, "Lines", &nonseq);
    printf("Lines finds %s, column ITEM %s\n", found != NULL ? FDGFName(found) : "nothing",
           FDfndcol(found->fld_var.fltblfld, "ITEM") != NULL ? "found" : "not found");
    printf("an unknown field:\n");
    FDdispupd(frame, "Nothing", NULL, 0);

    FDclr(frame, 0, 1, 0, 0, 0);
    ZRFDscb(frame, 3, 1, 1, 1, 1);
    print_frame("after clearing customer and marking lines[1].item changed", frame);

    FDschgbit(frame, 1, 1);
    print_frame("after marking every value for conversion", frame);

    printf("customer changes to c10: %d\n", (int)FDchgfmt(frame, "CUSTOMER", "c10"));
    type_into(frame, "customer", NULL, 0, "Smith");
    print_frame("after the change of format", frame);
    return 0;
}
