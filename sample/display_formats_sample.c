/* The display-format engine through its C interface, linked with libformsrt
 * alone: reads format strings, one a line, from the file named on the
 * command line (standard input without one; lines beginning with '#' are
 * skipped) and prints for each the parse
 * status, the template area's size, the kind, width and precision, the
 * display size over a char(10) value, a picture of the display and the
 * format written back as text. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_datatypes.h"
#include "fe_formats.h"
#include "fe_session.h"

/* The error block's code and text after a failed call. */
static void print_error(ADF_CB *cb)
{
    char text[300];
    int32_t size = (int32_t)sizeof text;
    afe_errtostr(cb, text, &size);
    printf("  error 0x%x: %s\n", (unsigned)cb->adf_errcb.ad_errcode, text);
}

static void show(ADF_CB *cb, char *line)
{
    char written[FMT_FMTSTR_MAX];
    char *picture;
    unsigned char value_bytes[10] = {0};
    DB_DATA_VALUE char10 = {value_bytes, 10, DB_CHA_TYPE, 0};
    int32_t area_size = 0, consumed = 0, rows = 0, columns = 0;
    FMT *fmt = NULL;
    void *area;
    DB_STATUS status;

    printf("%s\n", line);
    fmt_areasize(cb, line, &area_size);
    area = calloc(1, (size_t)area_size);
    if (area == NULL)
        return;
    status = fmt_setfmt(cb, line, area, &fmt, &consumed);
    printf("  status %d, template area %d\n", (int)status, (int)(area_size - (int32_t)sizeof(FMT)));
    if (status != E_DB_OK) {
        print_error(cb);
        free(area);
        return;
    }
    printf("  kind %d, width %d, precision %d, consumed %d\n", (int)fmt->fmt_type,
           (int)fmt->fmt_width, (int)fmt->fmt_prec, (int)consumed);
    if (fmt_size(cb, fmt, &char10, &rows, &columns) == E_DB_OK)
        printf("  over char(10): %d columns, %d rows\n", (int)columns, (int)rows);
    else
        print_error(cb);
    fmt_size(cb, fmt, NULL, &rows, &columns);
    picture = malloc((size_t)columns + 1);
    if (picture != NULL && fmt_dispinfo(cb, fmt, '_', picture) == E_DB_OK)
        printf("  picture [%s]\n", picture);
    free(picture);
    if (fmt_fmtstr(cb, fmt, written) == E_DB_OK)
        printf("  written back [%s]\n", written);
    free(area);
}

int main(int argc, char **argv)
{
    char line[600];
    ADF_CB *cb = FEadfcb();
    FILE *input = argc > 1 ? fopen(argv[1], "r") : stdin;
    if (cb == NULL || input == NULL) {
        fprintf(stderr, "display_formats_sample: cannot start\n");
        return 1;
    }
    while (fgets(line, (int)sizeof line, input) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        if (line[0] != '#')
            show(cb, line);
    }
    if (input != stdin)
        fclose(input);
    return 0;
}
