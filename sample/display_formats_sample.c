/* The display-format engine through its C interface, linked with libformsrt
 * alone: reads format strings, one a line, from the file named on the
 * command line (standard input without one; lines beginning with '#' are
 * skipped) and prints for each the parse
 * status, the template area's size, the kind, width and precision, the
 * display size over a char(10) value, a picture of the display and the
 * format written back as text. A line "= type | value | format" formats
 * the value text, read as the type (integer, float, money, char,
 * decimal(p,s) or date), under the format and prints the display between
 * brackets; "= decimal ," sets the session's decimal character. A line
 * "< type | text | format" reads the display text back under the format
 * into the type (integer, float, money, date or varchar(n)) and prints the
 * value as text; "? sql | text" or "? dral | text" reads a query-mode text
 * under c40 and prints it with its wildcards rewritten for that language. */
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

/* Reads the value text into `value` (storage of 32 bytes) as the type
 * named: numbers are read by C (a ',' as the decimal point) and converted
 * into decimals by the front end; 0 on success. */
static int read_value(ADF_CB *cb, const char *type, char *text, DB_DATA_VALUE *value)
{
    double number;
    int32_t integer;
    DB_DATA_VALUE as_float = {&number, 8, DB_FLT_TYPE, 0};
    int precision = 0, scale = 0;
    char *comma = strchr(text, ',');
    if (strcmp(type, "date") == 0) {
        DB_DATA_VALUE typed = {text, (int32_t)strlen(text), DB_CHR_TYPE, 0};
        int32_t format = cb->adf_dfmt;
        DB_STATUS status;
        value->db_datatype = DB_DTE_TYPE;
        value->db_length = 12;
        cb->adf_dfmt = DB_FIN_DFMT;   /* year-month-day */
        status = afe_cvinto(cb, &typed, value);
        cb->adf_dfmt = format;
        if (status != E_DB_OK) {
            print_error(cb);
            return 1;
        }
        return 0;
    }
    if (strcmp(type, "char") == 0) {
        value->db_datatype = DB_CHA_TYPE;
        value->db_length = (int32_t)strlen(text) > 32 ? 32 : (int32_t)strlen(text);
        memcpy(value->db_data, text, (size_t)value->db_length);
        return 0;
    }
    if (comma != NULL)
        *comma = '.';
    number = strtod(text, NULL);
    if (strcmp(type, "integer") == 0) {
        integer = (int32_t)number;
        value->db_datatype = DB_INT_TYPE;
        value->db_length = 4;
        memcpy(value->db_data, &integer, 4);
    } else if (strcmp(type, "float") == 0 || strcmp(type, "money") == 0) {
        if (type[0] == 'm')
            number *= 100;   /* money is held in cents */
        value->db_datatype = type[0] == 'm' ? DB_MNY_TYPE : DB_FLT_TYPE;
        value->db_length = 8;
        memcpy(value->db_data, &number, 8);
    } else if (sscanf(type, "decimal(%d,%d)", &precision, &scale) == 2 && precision >= 1 &&
               precision <= 31 && scale >= 0 && scale <= precision) {
        value->db_datatype = DB_DEC_TYPE;
        value->db_length = precision / 2 + 1;
        value->db_prec = (int16_t)(precision * 256 + scale);
        if (afe_cvinto(cb, &as_float, value) != E_DB_OK) {
            print_error(cb);
            return 1;
        }
    } else {
        printf("  unknown type %s\n", type);
        return 1;
    }
    return 0;
}

/* Trims the blanks around a field of a "=" line. */
static char *field(char *text)
{
    char *end;
    while (*text == ' ')
        ++text;
    end = text + strlen(text);
    while (end > text && end[-1] == ' ')
        *--end = '\0';
    return text;
}

static void format_value(ADF_CB *cb, char *line)
{
    unsigned char storage[32] = {0};
    unsigned char shown[258];
    DB_DATA_VALUE value = {storage, 0, 0, 0};
    DB_DATA_VALUE display = {shown, (int32_t)sizeof shown, DB_LTXT_TYPE, 0};
    char *type, *text, *format;
    int32_t area_size = 0;
    FMT *fmt = NULL;
    void *area;
    uint16_t count = 0;
    DB_STATUS status;

    printf("%s\n", line);
    type = field(strtok(line + 1, "|"));
    text = strtok(NULL, "|");
    format = strtok(NULL, "");   /* the rest: a template may hold '|' */
    if (strncmp(type, "decimal ", 8) == 0 && text == NULL) {
        cb->adf_decimal_char = type[8];
        cb->adf_decimal_given = 1;
        return;
    }
    if (text == NULL || format == NULL || read_value(cb, type, field(text), &value) != 0)
        return;
    format = field(format);
    fmt_areasize(cb, format, &area_size);
    area = calloc(1, (size_t)area_size);
    if (area == NULL)
        return;
    status = fmt_setfmt(cb, format, area, &fmt, NULL);
    if (status == E_DB_OK)
        status = fmt_format(cb, fmt, &value, &display, 1);
    if (status < E_DB_ERROR) {   /* a warning still shows its stars */
        memcpy(&count, shown, sizeof count);
        printf("  [%.*s]\n", (int)count, (char *)shown + 2);
    }
    if (status != E_DB_OK)
        print_error(cb);
    free(area);
}

/* A parsed format in memory of its own (free *area afterwards); null when
 * the format does not parse. */
static FMT *parsed(ADF_CB *cb, char *format, void **area)
{
    int32_t area_size = 0;
    FMT *fmt = NULL;
    fmt_areasize(cb, format, &area_size);
    *area = calloc(1, (size_t)area_size);
    if (*area == NULL)
        return NULL;
    if (fmt_setfmt(cb, format, *area, &fmt, NULL) != E_DB_OK) {
        print_error(cb);
        return NULL;
    }
    return fmt;
}

/* Prints the value: a number with two decimals, anything else as text
 * (dates in the session's date format). */
static void print_value(ADF_CB *cb, DB_DATA_VALUE *value)
{
    unsigned char shown[258];
    DB_DATA_VALUE text = {shown, (int32_t)sizeof shown, DB_LTXT_TYPE, 0};
    double number = 0;
    DB_DATA_VALUE as_float = {&number, 8, DB_FLT_TYPE, 0};
    uint16_t count = 0;
    if (value->db_datatype == DB_INT_TYPE || value->db_datatype == DB_FLT_TYPE ||
        value->db_datatype == DB_MNY_TYPE) {
        if (afe_cvinto(cb, value, &as_float) == E_DB_OK)
            printf("  value %.2f\n", number);
        else
            print_error(cb);
        return;
    }
    if (afe_cvinto(cb, value, &text) != E_DB_OK) {
        print_error(cb);
        return;
    }
    memcpy(&count, shown, sizeof count);
    printf("  value [%.*s]\n", (int)count, (char *)shown + 2);
}

/* The display text as a longtext in `storage` (258 bytes). */
static DB_DATA_VALUE display_text(unsigned char *storage, const char *text)
{
    DB_DATA_VALUE display = {storage, 258, DB_LTXT_TYPE, 0};
    uint16_t count = (uint16_t)(strlen(text) > 256 ? 256 : strlen(text));
    memcpy(storage, &count, sizeof count);
    memcpy(storage + 2, text, count);
    return display;
}

static void read_back(ADF_CB *cb, char *line)
{
    unsigned char storage[300] = {0}, typed[258];
    DB_DATA_VALUE value = {storage, 0, 0, 0};
    DB_DATA_VALUE display;
    char *type, *format, *text;
    int32_t length = 0;
    void *area = NULL;
    FMT *fmt;

    printf("%s\n", line);
    type = field(strtok(line + 1, "|"));
    text = strtok(NULL, "|");
    format = strtok(NULL, "");   /* the rest: a template may hold '|' */
    if (format == NULL || text == NULL)
        return;
    if (sscanf(type, "varchar(%d)", &length) == 1 && length > 0 && length <= 256) {
        value.db_datatype = DB_VCH_TYPE;
        value.db_length = length + 2;
    } else if (strcmp(type, "integer") == 0 || strcmp(type, "float") == 0 ||
               strcmp(type, "money") == 0 || strcmp(type, "date") == 0) {
        value.db_datatype = type[0] == 'i'   ? DB_INT_TYPE
                            : type[0] == 'f' ? DB_FLT_TYPE
                            : type[0] == 'm' ? DB_MNY_TYPE
                                             : DB_DTE_TYPE;
        value.db_length = type[0] == 'i' ? 4 : type[0] == 'd' ? 12 : 8;
    } else {
        printf("  unknown type %s\n", type);
        return;
    }
    fmt = parsed(cb, field(format), &area);
    /* The text keeps its leading blanks but the one after the '|'. */
    if (*text == ' ')
        ++text;
    while (*text != '\0' && text[strlen(text) - 1] == ' ')
        text[strlen(text) - 1] = '\0';
    display = display_text(typed, text);
    if (fmt != NULL) {
        if (fmt_cvt(cb, fmt, &display, &value, 0, DB_SQL) == E_DB_OK)
            print_value(cb, &value);
        else
            print_error(cb);
    }
    free(area);
}

static void query_text(ADF_CB *cb, char *line)
{
    unsigned char storage[84] = {0}, typed[258];
    DB_DATA_VALUE value = {storage, (int32_t)sizeof storage, DB_VCH_TYPE, 0};
    DB_DATA_VALUE display;
    char format[] = "c40";
    char *language, *text;
    void *area = NULL;
    int32_t wild = 0;
    FMT *fmt;

    printf("%s\n", line);
    language = field(strtok(line + 1, "|"));
    text = strtok(NULL, "|");
    if (text == NULL)
        return;
    fmt = parsed(cb, format, &area);
    display = display_text(typed, field(text));
    if (fmt != NULL &&
        fcvt_sql(cb, fmt, &display, &value, 1, strcmp(language, "dral") == 0 ? DB_DRAL : DB_SQL, 1,
                 &wild) == E_DB_OK) {
        uint16_t count = 0;
        memcpy(&count, storage, sizeof count);
        printf("  [%.*s], wildcards %d\n", (int)count, (char *)storage + 2, (int)wild);
    } else {
        print_error(cb);
    }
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
        if (line[0] == '=')
            format_value(cb, line);
        else if (line[0] == '<')
            read_back(cb, line);
        else if (line[0] == '?')
            query_text(cb, line);
        else if (line[0] != '#')
            show(cb, line);
    }
    if (input != stdin)
        fclose(input);
    return 0;
}
