/* A form loaded from the catalogs of a database, linked with libformsrt and
 * libembedrt: "formload DATABASE text" puts the order form's rows into the
 * text catalogs; "formload DATABASE both" also compiles the form those rows
 * make into encoded rows, as the catalog tools do. Then the form is loaded
 * as an application loads it and its fields, columns, formats and trim are
 * printed: the same text whichever way the form was stored. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_forms.h"
#include "fe_images.h"
#include "fe_memory.h"

/* Runs one statement that has no host values and returns 0 when it succeeds, 1 when it fails,
   echoing the failed text on stderr. No SQLCA is passed, so the outcome is read with ZRerrtest,
   and only once ZRsyncup has ended the statement. */
static int statement(const char *text)
{
    ZRsqInit(NULL);
    ZRwritio(0, NULL, 1, 32, 0, text);
    ZRsyncup(NULL, 0);
    if (ZRerrtest() != 0) {
        fprintf(stderr, "formload: %s failed\n", text);
        return 1;
    }
    return 0;
}

/* The text-catalog rows of form 7, "orders": a quantity, a table field of
 * items with two columns and two trim items. */
static const char *const text_rows[] = {
    "insert into zr_objects values (7, 1601, 'orders', 'formload', 0, 1, '', 0, '', '', 0, '')",
    "insert into zr_forms values (40, 12, 0, 0, 2, 0, 2, 9, 0, 0, 0, 0, 0, 1, 0, 4, 7)",
    "insert into zr_trim values (0, 0, 'Orders', 0, 0, 0, 0, 7)",
    "insert into zr_trim values (0, 4, 'Items', 0, 0, 0, 0, 7)",
    "insert into zr_fields values (0, 'qty', 30, 4, 0, 5, 1, 5, 2, 10, 5, 2, 0, 'Quantity:', 0, 2, 0, 0, 0, 0, 0,"
    " '1', '-i5', 'Give a positive number', 'qty > 0', 0, 0, 7)",
    "insert into zr_fields values (1, 'items', 0, 3, 0, 2, 6, 12, 5, 0, 1, 6, 0, '', 0, 0, 0, 0, 0, 0, 0,"
    " '', '', '', '', 1, 1, 7)",
    "insert into zr_fields values (0, 'part', 20, 6, 0, 6, 1, 6, 0, 1, 6, 0, 1, 'Part', 1, 0, 0, 0, 0, 0, 0,"
    " '', 'c6', '', '', 2, 2, 7)",
    "insert into zr_fields values (1, 'price', 31, 8, 0, 8, 1, 8, 0, 8, 8, 0, 8, 'Price', 8, 0, 0, 0, 0, 0, 0,"
    " '', 'f8.2', '', '', 2, 3, 7)",
};

/* The encoded rows of the frame the text catalogs make, 1960 bytes a row. */
static int encoded_rows(void)
{
    /* Object 7 is the form main has just inserted, so the text rows must be in place before this
       call. Both a null pointer and -1 count as failure here. */
    FRAME *frame = FDtxtcreate("orders", 0, 7);
    if (frame == NULL || frame == (FRAME *)-1)
        return 1;
    DSDESC desc;
    memset(&desc, 0, sizeof desc);
    /* In this mode the image goes to a file; its name and size are taken from ds_file and ds_size
       after DSstore. */
    desc.ds_mode = DS_MODE_FILE;
    if (DSstore(&desc, DS_FRAME_TEMPLATE, frame, ZRFDgfdGetFdDstab()) != 0)
        return 1;
    FILE *file = fopen(desc.ds_file, "rb");
    char *image = malloc((size_t)desc.ds_size);
    /* The tests run left to right, so fread is reached only with an open file and a buffer; a
       short read also clears good, which keeps the insert loop from starting. */
    int good = file != NULL && image != NULL && fread(image, 1, (size_t)desc.ds_size, file) == (size_t)desc.ds_size;
    if (file != NULL)
        fclose(file);
    remove(desc.ds_file);
    const int32_t width = ZRFDesEncodeSize();
    /* Cuts the image into rows of width bytes, numbered from 0, the last one holding the
       remainder. With a width of 1960, an image of 5000 bytes gives pieces of 1960, 1960 and 1080
       as rows 0, 1 and 2. The first failed insert clears good and ends the loop. */
    for (int32_t at = 0, sequence = 0; good && at < desc.ds_size; at += width, ++sequence) {
        int32_t object = 7, total = desc.ds_size;
        int32_t piece = desc.ds_size - at < width ? desc.ds_size - at : width;
        /* Room for a two-byte count and one full row of data; this size has to grow if
           ZRFDesEncodeSize ever returns more than 1960. */
        char value[2 + 1960];
        const uint16_t count = (uint16_t)piece;
        memcpy(value, &count, 2);
        memcpy(value + 2, image + at, (size_t)piece);
        /* The order must match the column list given to ZRUIinsert. The piece size leaves out the
           count, while the length of the last value includes it: a piece of 1080 bytes is passed
           as 1082. The total is the same in every row. */
        DB_DATA_VALUE values[5] = {
            {&object, 4, DB_INT_TYPE, 0},   {&sequence, 4, DB_INT_TYPE, 0}, {&piece, 4, DB_INT_TYPE, 0},
            {&total, 4, DB_INT_TYPE, 0},    {value, piece + 2, DB_VBYTE_TYPE, 0},
        };
        good = ZRUIinsert("zr_encoded_forms", "object_id, cfseq, cfdatsize, cftotdat, cfdata", values, 5) == 0;
    }
    free(image);
    return good ? 0 : 1;
}

/* Stands in for absent strings, since printf with %s must not be given a null pointer. */
static const char *text(const char *value) { return value != NULL ? value : "(none)"; }

/* A validation message is shown only along with a check; without one it is not printed. */
static void print_type(const FLDTYPEINFO *type)
{
    printf("    datatype %d, length %d, format \"%s\"%s, default \"%s\"\n", (int)type->fldatatype,
           (int)type->fllength, text(type->flfmtstr), type->flfmt != NULL ? " (parsed)" : "", text(type->fldefault));
    if (type->flvalstr != NULL)
        printf("    check \"%s\", message \"%s\"\n", type->flvalstr, text(type->flvalmsg));
}

static void print_frame(const FRAME *frame)
{
    printf("form %s: %d x %d, %d fields, %d trim\n", frame->frname, (int)frame->frmaxx, (int)frame->frmaxy,
           (int)frame->frfldno, (int)frame->frtrimno);
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        const FIELD *entry = frame->frfld[i];
        if (entry->fltag == FD_REGULAR) {
            const SIMPLEFLD *field = entry->fld_var.flregfld;
            printf("  field %s at line %d, column %d, title \"%s\"\n", field->flhdr.fldname,
                   (int)field->flhdr.flposy, (int)field->flhdr.flposx, text(field->flhdr.fltitle));
            print_type(&field->fltype);
            continue;
        }
        /* Any tag other than FD_REGULAR is read as a table field, so another kind of field would
           need its own branch before this union access. */
        const TABLEFLD *table = entry->fld_var.fltblfld;
        printf("  table field %s at line %d: %d rows of %d columns\n", table->tfhdr.fldname,
               (int)table->tfhdr.flposy, (int)table->tfrows, (int)table->tfcols);
        for (int32_t c = 0; c < table->tfcols; ++c) {
            printf("   column %s, title \"%s\"\n", table->tfflds[c]->flhdr.fldname,
                   text(table->tfflds[c]->flhdr.fltitle));
            print_type(&table->tfflds[c]->fltype);
        }
    }
    for (int32_t i = 0; i < frame->frtrimno; ++i)
        printf("  trim at line %d, column %d: \"%s\"\n", (int)frame->frtrim[i]->trmy, (int)frame->frtrim[i]->trmx,
               frame->frtrim[i]->trmstr);
}

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[2], "text") != 0 && strcmp(argv[2], "both") != 0)) {
        fprintf(stderr, "usage: formload DATABASE text|both\n");
        return 2;
    }
    if (FEtamris(argv[1], "-uformload", (char *)NULL) != 0)
        return 1;
    zruicw1_CatWriteOn();
    for (size_t i = 0; i < sizeof text_rows / sizeof text_rows[0]; ++i)
        if (statement(text_rows[i]) != 0)
            return 1;
    /* The encoded rows are compiled from the text rows, hence their place after the inserts and
       before the commit. An error up to here returns without reaching the commit. */
    if (strcmp(argv[2], "both") == 0 && encoded_rows() != 0) {
        fprintf(stderr, "formload: the encoded rows could not be written\n");
        return 1;
    }
    zruicw0_CatWriteOff();
    statement("commit");
    FEbegintag();
    /* The form is requested by name alone, so this call is the same for "text" and "both". */
    FRAME *frame = FDfrcreate("orders");
    if (frame == NULL)
        return 1;
    print_frame(frame);
    return 0;
}
