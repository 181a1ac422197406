/* The form-layer hooks of the forms terminal layer's test programs,
 * filled as the forms statements fill them: the form layer's routines for
 * headers, types, values, errors, formatting and statements, and small
 * routines that answer plainly for the rest (every field is valid, no
 * dump file, no aggregates). Included by one program each. */
#ifndef FRONT_FORMSTERM_TESTS_PROGRAM_HOOKS_H
#define FRONT_FORMSTERM_TESTS_PROGRAM_HOOKS_H

#include <stdio.h>

#include "fe_formsterm.h"
#include "fe_memory.h"

/* The hooks these programs do not need answer plainly. */
static int32_t range_check(void) { return 0; }
static int32_t validate(FRAME *form, int32_t fieldno, int32_t table, int32_t column, int32_t row,
                        int32_t *changed)
{
    (void)form, (void)fieldno, (void)table, (void)column, (void)row;
    *changed = 0;
    return 1;
}
static void dump_message(const char *format, ...) { (void)format; }
static void dump_screen(void) {}
static void invalidate_aggregate(FLDHEAD *column, int32_t mode) { (void)column, (void)mode; }
static void process_aggregates(FRAME *form) { (void)form; }
static void invalidate_all(FRAME *form, TABLEFLD *table) { (void)form, (void)table; }
static int32_t goto_check(FRAME *form, FRS_EVCB *event)
{
    (void)form, (void)event;
    return 1;
}

static FT_PROC procs[FT_PROC_COUNT];

static void fill_hooks(void)
{
    procs[FT_PROC_GETHDR] = (FT_PROC)FDgethdr;
    procs[FT_PROC_GETTYPE] = (FT_PROC)FDgettype;
    procs[FT_PROC_GETVAL] = (FT_PROC)FDgetval;
    procs[FT_PROC_GETERR] = (FT_PROC)ZRFDerror;
    procs[FT_PROC_RNGCHK] = (FT_PROC)range_check;
    procs[FT_PROC_VALFLD] = (FT_PROC)validate;
    procs[FT_PROC_DMPMSG] = (FT_PROC)dump_message;
    procs[FT_PROC_DMPCUR] = (FT_PROC)dump_screen;
    procs[FT_PROC_FIELDVAL] = (FT_PROC)FDfieldval;
    procs[FT_PROC_SQLEXEC] = (FT_PROC)ZRFDesiExecSqlImm;
    procs[FT_PROC_INVALIDATEAGG] = (FT_PROC)invalidate_aggregate;
    procs[FT_PROC_PROCESSAGGDEPS] = (FT_PROC)process_aggregates;
    procs[FT_PROC_INVALIDALLAGGS] = (FT_PROC)invalidate_all;
    procs[FT_PROC_GOTOCHK] = (FT_PROC)goto_check;
}

/* The forms control block the forms statements start with; its event
 * record is the programs' own. */
static FRS_AVCB activation = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
static FRS_EVCB event;
static FRS_GLCB global = {FRS_GL_EDITOR, NULL, 0, 0, 0};
static FRS_CB control = {&activation, &event, &global};

/* Starts the forms terminal layer with these hooks and `form` (made by
 * `make` under a memory tag of its own) built and shown with `message` on
 * the message line; the form, or null after a message naming `program`
 * (the layer closed again when it had started). */
static FRAME *show_form(const char *program, FRAME *(*make)(void), const char *message)
{
    fill_hooks();
    FEbegintag();
    if (FTinit(procs, &control, NULL) != 0) {
        fprintf(stderr, "%s: the forms cannot start on this terminal\n", program);
        return NULL;
    }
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
