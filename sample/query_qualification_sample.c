/* Query qualifications from C, linked with libformsrt alone. A form built
 * in memory has an integer field qty, a char(20) field name and a nullable
 * integer field maybe. Each line of standard input names a field, a
 * dialect (1 DRAL, 2 SQL, 3 SQL with escape clauses) and a query text,
 * separated by blanks; FDrngchk turns the text into a qualification whose
 * pieces the sink prints, a text piece in brackets and a value through its
 * field's display format, and the status follows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_errors.h"
#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "fe_session.h"

static int32_t show_error(const char *title, const char *text)
{
    (void)title;
    printf("  error: %s\n", text);
    return 0;
}

static FIELD *new_field(const char *name, int32_t sequence, int32_t datatype, int32_t length,
                        const char *format, int32_t width)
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
    return entry;
}

/* The formats values are printed with: one for text, one for numbers. */
static FMT *text_format;
static FMT *number_format;

static FMT *parsed(char *format_text)
{
    int32_t size = 0;
    FMT *format = NULL;
    fmt_areasize(FEadfcb(), format_text, &size);
    fmt_setfmt(FEadfcb(), format_text, calloc(1, (size_t)size), &format, NULL);
    return format;
}

static int32_t print_piece(void *argument, QUALPIECE *piece)
{
    (void)argument;
    if (piece->qp_kind == FD_QP_TEXT) {
        printf("  text [%s]\n", (const char *)piece->qp_pointer);
        return 0;
    }
    DB_DATA_VALUE *value = piece->qp_pointer;
    char text[64];
    DB_DATA_VALUE shown = {text, (int32_t)sizeof text, DB_LTXT_TYPE, 0};
    const int32_t datatype = value->db_datatype < 0 ? -value->db_datatype : value->db_datatype;
    FMT *format = datatype == DB_INT_TYPE ? number_format : text_format;
    if (fmt_format(FEadfcb(), format, value, &shown, 1) != E_DB_OK) {
        printf("  value (not shown)\n");
        return 0;
    }
    uint16_t count = 0;
    memcpy(&count, text, sizeof count);
    while (count > 0 && text[2 + count - 1] == ' ')
        --count;
    printf("  %s [%.*s]\n", piece->qp_kind == FD_QP_PATTERN ? "pattern" : "value", (int)count, text + 2);
    return 0;
}

int main(void)
{
    zrugfrs_setting(NULL, show_error);
    FEbegintag();
    FRAME *frame = FDnewfrm("orders");
    frame->frfldno = 3;
    FDfralloc(frame);
    frame->frfld[0] = new_field("qty", 0, DB_INT_TYPE, 4, "-i10", 10);
    frame->frfld[1] = new_field("name", 1, DB_CHA_TYPE, 20, "c20", 20);
    frame->frfld[2] = new_field("maybe", 2, -DB_INT_TYPE, 5, "-i10", 10);
    if (FDcrfrm(&frame) != 1) {
        printf("the form could not be completed\n");
        return 1;
    }
    char text_format_text[] = "c40";
    char number_format_text[] = "-i12";
    text_format = parsed(text_format_text);
    number_format = parsed(number_format_text);

    char line[512];
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        char field[40];
        int dialect = 0, used = 0;
        if (sscanf(line, "%39s %d%n", field, &dialect, &used) < 2)
            continue;
        const char *query = line[used] == ' ' ? line + used + 1 : line + used;
        printf("%s %d \"%s\"\n", field, dialect, query);
        unsigned char counted[512];
        const uint16_t count = (uint16_t)strlen(query);
        memcpy(counted, &count, sizeof count);
        memcpy(counted + 2, query, count);
        DB_DATA_VALUE text = {counted, count + 2, DB_LTXT_TYPE, 0};
        const int32_t status = FDrngchk(frame, field, NULL, &text, 1, "t", field, 0, dialect, NULL,
                                        print_piece, NULL);
        printf("  status 0x%X\n", (unsigned)status);
    }
    return 0;
}
