/* Validation checks and derived fields on a form built in memory, through
 * the form layer's C interface, linked with libformsrt alone. The order
 * form has a quantity checked to lie between 1 and 100, a price checked
 * not to be negative, a discount that must be one of a list and a code
 * matched against a pattern; its subtotal, total and tax are derived, the
 * tax rate being a constant derivation. The form is completed (which
 * parses every check and formula), values are set, each check's verdict
 * and each derived value is printed; then forms whose check or formula is
 * refused are completed and the number of the last error shown. */
#include <stdio.h>
#include <string.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_memory.h"

/* Errors are shown on one line. */
static int32_t show_error(const char *title, const char *text)
{
    (void)title;
    printf("  error: %s\n", text);
    return 0;
}

static FIELD *new_field(const char *name, int32_t sequence, int32_t datatype, int32_t length,
                        const char *format, int32_t width, const char *check)
{
    FIELD *entry = FDnewfld(name, sequence, FD_REGULAR);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    field->fltype.fldatatype = datatype;
    field->fltype.fllength = length;
    field->fltype.flfmtstr = FEsalloc(format);
    field->fltype.flwidth = width;
    field->fltype.fldataln = width;
    field->flhdr.flmaxx = width;
    field->flhdr.flmaxy = 1;
    if (check != NULL)
        field->fltype.flvalstr = FEsalloc(check);
    return entry;
}

/* A field whose value is derived from `formula`. */
static FIELD *derived_field(const char *name, int32_t sequence, const char *formula)
{
    FIELD *entry = new_field(name, sequence, DB_FLT_TYPE, 8, "f10.2", 10, formula);
    entry->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DERIVED;
    return entry;
}

enum { QTY, PRICE, DISCOUNT, CODE, RATE, SUBTOTAL, TOTAL, TAX, FIELDS };

static FRAME *build_frame(void)
{
    FRAME *frame = FDnewfrm("order");
    frame->frfldno = FIELDS;
    FDfralloc(frame);
    frame->frfld[QTY] = new_field("qty", QTY, DB_INT_TYPE, 4, "i6", 6, "qty > 0 and qty <= 100");
    frame->frfld[PRICE] = new_field("price", PRICE, DB_FLT_TYPE, 8, "f10.2", 10, "not price < 0");
    frame->frfld[DISCOUNT] =
        new_field("discount", DISCOUNT, DB_FLT_TYPE, 8, "f6.2", 6, "discount in [0, 0.05, 0.1]");
    frame->frfld[CODE] = new_field("code", CODE, DB_CHA_TYPE, 8, "c8", 8, "code like 'A%'");
    frame->frfld[CODE]->fld_var.flregfld->fltype.flvalmsg = FEsalloc("A code starts with A.");
    frame->frfld[RATE] = derived_field("rate", RATE, "20 / 100");
    frame->frfld[SUBTOTAL] = derived_field("subtotal", SUBTOTAL, "qty * price");
    frame->frfld[TOTAL] = derived_field("total", TOTAL, "subtotal - subtotal * discount");
    frame->frfld[TAX] = derived_field("tax", TAX, "total * rate");
    return frame;
}

static SIMPLEFLD *field_at(FRAME *frame, int32_t i) { return frame->frfld[i]->fld_var.flregfld; }

static void set_number(FRAME *frame, int32_t i, double value)
{
    DB_DATA_VALUE *data = field_at(frame, i)->flval.fldata;
    if (data->db_datatype == DB_INT_TYPE) {
        const int32_t whole = (int32_t)value;
        memcpy(data->db_data, &whole, sizeof whole);
    } else {
        memcpy(data->db_data, &value, sizeof value);
    }
}

static void set_text(FRAME *frame, int32_t i, const char *text)
{
    DB_DATA_VALUE *data = field_at(frame, i)->flval.fldata;
    memset(data->db_data, ' ', (size_t)data->db_length);
    memcpy(data->db_data, text, strlen(text));
}

static double number_of(FRAME *frame, int32_t i)
{
    double value = 0;
    memcpy(&value, field_at(frame, i)->flval.fldata->db_data, sizeof value);
    return value;
}

static void run_order(FRAME *frame, int32_t qty, double price, double discount, const char *code)
{
    static const int32_t checked[] = {QTY, PRICE, DISCOUNT, CODE};
    static const int32_t derived[] = {RATE, SUBTOTAL, TOTAL, TAX};
    size_t i;
    printf("qty %d, price %.2f, discount %.2f, code %s\n", (int)qty, price, discount, code);
    set_number(frame, QTY, qty);
    set_number(frame, PRICE, price);
    set_number(frame, DISCOUNT, discount);
    set_text(frame, CODE, code);
    for (i = 0; i < sizeof checked / sizeof checked[0]; ++i) {
        SIMPLEFLD *field = field_at(frame, checked[i]);
        const int32_t passes = vl_evalfld(&field->fltype);
        printf("  check of %-8s %s\n", field->flhdr.fldname, passes ? "passes" : "fails");
    }
    for (i = 0; i < sizeof derived / sizeof derived[0]; ++i) {
        SIMPLEFLD *field = field_at(frame, derived[i]);
        if (ZRFVedEvalDerive(frame, &field->flhdr, &field->fltype, field->flval.fldata) == 0)
            printf("  %-8s = %.2f\n", field->flhdr.fldname, number_of(frame, derived[i]));
        else
            printf("  %-8s could not be derived\n", field->flhdr.fldname);
    }
}

/* A form whose field `i` gets another check or formula is refused. */
static void refuse(int32_t i, const char *text)
{
    FRAME *frame;
    int32_t completed;
    FEbegintag();
    frame = build_frame();
    field_at(frame, i)->fltype.flvalstr = FEsalloc(text);
    printf("%s of %s: %s\n", i >= RATE ? "formula" : "check", field_at(frame, i)->flhdr.fldname, text);
    completed = FDcrfrm(&frame);
    printf("  completed %d, last error 0x%X\n", (int)completed, (unsigned)ZRFDgterr());
    ZRUGtagFree(FEendtag());
}

int main(void)
{
    FRAME *frame;
    zrugfrs_setting(NULL, show_error);
    FEbegintag();
    frame = build_frame();
    printf("completed: %d\n", (int)FDcrfrm(&frame));
    run_order(frame, 12, 2.5, 0.1, "A17");
    run_order(frame, 0, 99.99, 0.05, "A1");
    run_order(frame, 120, -1, 0.2, "B2");
    run_order(frame, 100, 0.5, 0, "AX");

    refuse(QTY, "qty > > 0");
    refuse(PRICE, "price = 'cheap'");
    refuse(DISCOUNT, "5 = 6");
    refuse(CODE, "code = nosuch");
    refuse(SUBTOTAL, "qty * price +");
    refuse(TOTAL, "tax + 1");
    refuse(TAX, "total / 'x'");
    return 0;
}
