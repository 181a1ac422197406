/* What the demonstration programs of the forms terminal layer share: the
 * hook table a forms program hands to the layer (the form layer's routines
 * where there are some, dump messages and screens included, plain answers
 * for the rest), the forms control block the forms statements start with,
 * the start of the layer with them, and forms and character fields made in
 * code. Public headers only. */
#ifndef FRONT_FORMSTERM_TESTS_FORMS_PROGRAM_H
#define FRONT_FORMSTERM_TESTS_FORMS_PROGRAM_H

#include <stdio.h>
#include <string.h>

#include "fe_formsterm.h"
#include "fe_memory.h"

static int32_t forms_program_range_check(void) { return 0; }
static int32_t forms_program_validate(FRAME *form, int32_t fieldno, int32_t table, int32_t column,
                                      int32_t row, int32_t *changed)
{
    (void)form, (void)fieldno, (void)table, (void)column, (void)row;
    *changed = 0;
    return 1;
}
static void forms_program_invalidate_aggregate(FLDHEAD *column, int32_t mode) { (void)column, (void)mode; }
static void forms_program_process_aggregates(FRAME *form) { (void)form; }
static void forms_program_invalidate_all(FRAME *form, TABLEFLD *table) { (void)form, (void)table; }
static int32_t forms_program_goto_check(FRAME *form, FRS_EVCB *event)
{
    (void)form, (void)event;
    return 1;
}

/* The event record of the forms control block the programs start with;
 * the programs pass it to the routines that report into one. */
static FRS_EVCB forms_program_event;

/* The global options of that control block (the editor command allowed);
 * a program may change them before it starts. */
static FRS_GLCB forms_program_global = {FRS_GL_EDITOR, NULL, 0, 0, 0};

/* The activation options the forms statements start with, and the forms
 * control block of the three; a program passes it to the display loop. */
static FRS_AVCB forms_program_activation = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
static FRS_CB forms_program_control = {&forms_program_activation, &forms_program_event, &forms_program_global};

/* The validation routine of the hook table (null: every field is valid);
 * a program may set its own before it starts. */
static FT_VALFLD_HOOK forms_program_validation = NULL;

/* When set before the start, the hook table takes the form layer's own
 * range check, validation, aggregate hooks and goto check. */
static int forms_program_form_layer = 0;

/* Starts the forms terminal layer as a forms program does, under a memory
 * tag of its own: 0, or 1 (with a line on standard error naming
 * `program`) when it cannot start on this terminal. */
static inline int forms_program_start(const char *program)
{
    static FT_PROC procs[FT_PROC_COUNT];
    procs[FT_PROC_GETHDR] = (FT_PROC)FDgethdr;
    procs[FT_PROC_GETTYPE] = (FT_PROC)FDgettype;
    procs[FT_PROC_GETVAL] = (FT_PROC)FDgetval;
    procs[FT_PROC_GETERR] = (FT_PROC)ZRFDerror;
    procs[FT_PROC_RNGCHK] = (FT_PROC)forms_program_range_check;
    procs[FT_PROC_VALFLD] =
        (FT_PROC)(forms_program_validation != NULL ? forms_program_validation : forms_program_validate);
    procs[FT_PROC_DMPMSG] = (FT_PROC)FDdmpmsg;
    procs[FT_PROC_DMPCUR] = (FT_PROC)FDdmpcur;
    procs[FT_PROC_FIELDVAL] = (FT_PROC)FDfieldval;
    procs[FT_PROC_SQLEXEC] = (FT_PROC)ZRFDesiExecSqlImm;
    procs[FT_PROC_INVALIDATEAGG] = (FT_PROC)forms_program_invalidate_aggregate;
    procs[FT_PROC_PROCESSAGGDEPS] = (FT_PROC)forms_program_process_aggregates;
    procs[FT_PROC_INVALIDALLAGGS] = (FT_PROC)forms_program_invalidate_all;
    procs[FT_PROC_GOTOCHK] = (FT_PROC)forms_program_goto_check;
    if (forms_program_form_layer) {
        procs[FT_PROC_RNGCHK] = (FT_PROC)FDrngchk;
        procs[FT_PROC_VALFLD] = (FT_PROC)FDvalidate;
        procs[FT_PROC_INVALIDATEAGG] = (FT_PROC)ZRFViaInvalidateAgg;
        procs[FT_PROC_PROCESSAGGDEPS] = (FT_PROC)ZRFDpadProcessAggDeps;
        procs[FT_PROC_INVALIDALLAGGS] = (FT_PROC)ZRFDiaaInvalidAllAggs;
        procs[FT_PROC_GOTOCHK] = (FT_PROC)ZRFDgcGotoChk;
    }
    FEbegintag();
    if (FTinit(procs, &forms_program_control, NULL) != 0) {
        fprintf(stderr, "%s: the forms cannot start on this terminal\n", program);
        return 1;
    }
    return 0;
}

/* A form of `lines` lines and 60 columns with room for `fields` fields
 * and `trims` trims, and the run-time extension the display loop keeps its
 * entries in. */
static inline FRAME *forms_program_form(const char *name, int32_t lines, int32_t fields, int32_t trims)
{
    FRAME *form = FDnewfrm(name);
    form->frmaxy = lines;
    form->frmaxx = 60;
    form->frfldno = fields;
    form->frtrimno = trims;
    FRRES2 *extension = (FRRES2 *)FEreqmem(0, sizeof(FRRES2), 1, NULL);
    extension->last_field = -1;
    extension->height = form->frmaxy;
    form->frres2 = extension;
    FDfralloc(form);
    return form;
}

/* A character field or column of `width` columns on one line. */
static inline void forms_program_describe(FLDHEAD *header, FLDTYPEINFO *type, int32_t width)
{
    char format[16];
    snprintf(format, sizeof format, "c%d", (int)width);
    type->fldatatype = DB_CHA_TYPE;
    type->fllength = width;
    type->flwidth = width;
    type->fldataln = width;
    type->flfmtstr = FEsalloc(format);
    header->flmaxx = width;
    header->flmaxy = 1;
}

/* A value's display text. */
static inline void forms_program_show_text(FLDVALUE *value, const char *text)
{
    uint16_t count = (uint16_t)strlen(text);
    memcpy(value->fldisp->db_data, &count, sizeof count);
    memcpy(value->flbufr, text, count);
}

/* Starts the layer and shows `form` (made by `make`) with `message` on the
 * message line: the form, or null after a message naming `program` (the
 * layer closed again when it had started). */
static inline FRAME *forms_program_show(const char *program, FRAME *(*make)(void), const char *message)
{
    if (forms_program_start(program) != 0)
        return NULL;
    FRAME *form = make();
    if (form == NULL) {
        FTclose("the form cannot be made");
        return NULL;
    }
    FTsyncdisp(form, 1);
    FTredraw(form, 0, -1, 0);
    FTmessage("%s", 0, 0, message);
    return form;
}

#endif
