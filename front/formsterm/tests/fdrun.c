/* fdrun FILE FORM [query]: runs a form from a form image file in a real
 * terminal, as an application's display statements do. The form is
 * loaded from the file, prepared for a fill display (its defaults shown)
 * or, with "query", for a query, and passes of input follow one another;
 * the form layer checks and derives the fields. The menu key offers
 * Again and Quit; in a query it first checks every query text and shows
 * each field's qualification on the message line (until Return), and
 * Again starts a new query display showing the last query. The public headers only; it links
 * libformsrt and the platform layer. Exits 1 when the form cannot be
 * loaded or the forms cannot start, 2 for a wrong command line. */
#include <stdio.h>
#include <string.h>

#include <portlayer/lo.h>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_images.h"
#include "fe_memory.h"
#include "fe_session.h"
#include "forms_codes.h"

#define AGAIN_VALUE 1
#define QUIT_VALUE 2

static FRS_EVCB event;
static FRS_GLCB global = {FRS_GL_EDITOR, NULL, 0, 0, 0};
static FRS_AVCB activation = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
static FRS_CB control = {&activation, &event, &global};

/* The qualification read out so far, shown on the message line. */
static char qualification[512];

static void append(const char *text)
{
    const size_t used = strlen(qualification);
    snprintf(qualification + used, sizeof qualification - used, "%s", text);
}

/* A qualification piece: a text as it is, a value as its text. */
static int32_t take_piece(void *user_argument, QUALPIECE *piece)
{
    (void)user_argument;
    if (piece->qp_kind == FD_QP_TEXT) {
        append((const char *)piece->qp_pointer);
        return 0;
    }
    char text[130];
    DB_DATA_VALUE shown = {text, sizeof text, DB_LTXT_TYPE, 0};
    if (afe_cvinto(FEadfcb(), (DB_DATA_VALUE *)piece->qp_pointer, &shown) != E_DB_OK) {
        append("?");
        return 0;
    }
    uint16_t count = 0;
    memcpy(&count, text, sizeof count);
    char value[130];
    snprintf(value, sizeof value, "%.*s", (int)count, text + 2);
    append(value);
    return 0;
}

/* The qualification of one field, or of column `column` in the row read
 * out of a table field, from its saved query text. */
static void qualify(FRAME *form, int32_t index, int32_t column, const char *field, const char *column_name,
                    int32_t tag)
{
    DB_DATA_VALUE *text = NULL;
    FTgetdisp(form, index, column, tag, 0, &text);
    if (text == NULL)
        return;
    if (qualification[0] != '\0')
        append(" | ");
    FDrngchk(form, field, column_name, text, 1, "t", column_name != NULL ? column_name : field, 0, 2, NULL,
             take_piece, NULL);
}

/* Every saved query text of the form as qualification pieces. */
static void read_out(FRAME *form)
{
    const FE_TAG tag = FEgettag();
    qualification[0] = '\0';
    FTrgetinit(form);
    for (int32_t index = 0; index < form->frfldno; ++index) {
        FIELD *entry = form->frfld[index];
        if (entry->fltag != FD_TABLE) {
            qualify(form, index, 0, entry->fld_var.flregfld->flhdr.fldname, NULL, tag);
            continue;
        }
        TABLEFLD *table = entry->fld_var.fltblfld;
        while (FTrnxtrow(form, index) == 1)
            for (int32_t c = 0; c < table->tfcols; ++c)
                qualify(form, index, c, table->tfhdr.fldname, table->tfflds[c]->flhdr.fldname, tag);
    }
    FEfree(tag);
}

/* Errors of the forms system on the message line, until Return. */
static int32_t show_error(const char *title, const char *text)
{
    (void)title;
    FTboxerr(text, NULL, NULL);
    return 0;
}

/* Starts the forms terminal layer with the form layer's routines. */
static int start_forms(void)
{
    static FT_PROC procs[FT_PROC_COUNT];
    procs[FT_PROC_GETHDR] = (FT_PROC)FDgethdr;
    procs[FT_PROC_GETTYPE] = (FT_PROC)FDgettype;
    procs[FT_PROC_GETVAL] = (FT_PROC)FDgetval;
    procs[FT_PROC_GETERR] = (FT_PROC)ZRFDerror;
    procs[FT_PROC_RNGCHK] = (FT_PROC)FDrngchk;
    procs[FT_PROC_VALFLD] = (FT_PROC)FDvalidate;
    procs[FT_PROC_DMPMSG] = (FT_PROC)FDdmpmsg;
    procs[FT_PROC_DMPCUR] = (FT_PROC)FDdmpcur;
    procs[FT_PROC_FIELDVAL] = (FT_PROC)FDfieldval;
    procs[FT_PROC_SQLEXEC] = (FT_PROC)ZRFDesiExecSqlImm;
    procs[FT_PROC_INVALIDATEAGG] = (FT_PROC)ZRFViaInvalidateAgg;
    procs[FT_PROC_PROCESSAGGDEPS] = (FT_PROC)ZRFDpadProcessAggDeps;
    procs[FT_PROC_INVALIDALLAGGS] = (FT_PROC)ZRFDiaaInvalidAllAggs;
    procs[FT_PROC_GOTOCHK] = (FT_PROC)ZRFDgcGotoChk;
    if (FTinit(procs, &control, NULL) != 0) {
        fprintf(stderr, "fdrun: the forms cannot start on this terminal\n");
        return 1;
    }
    zrugfrs_setting(NULL, show_error);
    return 0;
}

/* A display of the form: a fill display, or a query display showing the
 * last query. */
static void prepare(FRAME *form, int query)
{
    FDinitsp(form, 1, query ? FD_DISPLAY_QUERY : FD_DISPLAY_FILL);
    if (query) {
        FTrnginit(form);
        FTrgtag(form->frtag2);
        FTrnglast(form);
    }
}

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && strcmp(argv[3], "query") != 0)) {
        fprintf(stderr, "usage: fdrun FILE FORM [query]\n");
        return 2;
    }
    const int query = argc == 4;
    FEbegintag();
    char path[1024];
    snprintf(path, sizeof path, "%s", argv[1]);
    LOCATION location;
    if (LOfroms(LO_PATH_FILE, path, &location) != 0) {
        fprintf(stderr, "fdrun: %s is not a file name\n", argv[1]);
        return 1;
    }
    FRAME *form = ZRFDfrcrfle(argv[2], &location);
    if (form == NULL) {
        fprintf(stderr, "fdrun: form %s cannot be had from %s\n", argv[2], argv[1]);
        return 1;
    }
    FRRES2 *extension = FEreqmem(0, sizeof(FRRES2), 1, NULL);
    extension->last_field = -1;
    extension->height = form->frmaxy;
    form->frres2 = extension;
    if (start_forms() != 0)
        return 1;

    static char texts[][48] = {"Again;A new display of the form", "Quit;Leaves the program"};
    static MENUITEM items[2];
    items[0].mu_text = texts[0];
    items[0].mu_value = AGAIN_VALUE;
    items[1].mu_text = texts[1];
    items[1].mu_value = QUIT_VALUE;
    MENUHDR menu = {0};
    menu.mu_items = items;
    menu.mu_count = 2;
    menu.mu_flags = FT_MENU_RELAYOUT;

    FTsyncdisp(form, 1);
    prepare(form, query);
    for (;;) {
        const int32_t code = FDputfrm(form, &control);
        if (code != FRS_EV_MENU_KEY)
            continue;
        if (query) {
            if (FTrvalid(form, NULL, NULL, 2) == 0)
                continue;
            read_out(form);
            FTmessage("%s", 0, 1, qualification[0] != '\0' ? qualification : "(no qualification)");
        }
        FTputmenu(&menu);
        const int32_t value = FTgetmenu(&menu, &event);
        FTputmenu(NULL);
        if (value == QUIT_VALUE)
            break;
        if (value == AGAIN_VALUE)
            prepare(form, query);
    }
    FTclose(NULL);
    return 0;
}
