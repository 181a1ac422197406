/* fatalrun: a forms program ended by a fatal exception. It installs the
 * form layer's fatal-exception handler as its outermost exception frame,
 * starts the forms terminal layer (unless the second argument is
 * "inactive"), shows a line on the message line and raises the exception
 * whose number is its first argument ("0x10A03", "-1"). The handler ends
 * the process; an exception it passes on ends it as unhandled. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <portlayer/ex.h>

#include "embed_session.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "fe_memory.h"

static int32_t range_check(void) { return 0; }
static int32_t validate(FRAME *form, int32_t fieldno, int32_t table, int32_t column, int32_t row,
                        int32_t *changed)
{
    (void)form, (void)fieldno, (void)table, (void)column, (void)row;
    *changed = 0;
    return 1;
}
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
    procs[FT_PROC_DMPMSG] = (FT_PROC)FDdmpmsg;
    procs[FT_PROC_DMPCUR] = (FT_PROC)FDdmpcur;
    procs[FT_PROC_FIELDVAL] = (FT_PROC)FDfieldval;
    procs[FT_PROC_SQLEXEC] = (FT_PROC)ZRFDesiExecSqlImm;
    procs[FT_PROC_INVALIDATEAGG] = (FT_PROC)invalidate_aggregate;
    procs[FT_PROC_PROCESSAGGDEPS] = (FT_PROC)process_aggregates;
    procs[FT_PROC_INVALIDALLAGGS] = (FT_PROC)invalidate_all;
    procs[FT_PROC_GOTOCHK] = (FT_PROC)goto_check;
}

struct run {
    int32_t exception;
    int active;
};

static void body(void *context)
{
    const struct run *run = context;
    if (run->active) {
        static FRS_AVCB activation = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        static FRS_EVCB event;
        static FRS_GLCB global = {FRS_GL_EDITOR, NULL, 0, 0, 0};
        static FRS_CB control = {&activation, &event, &global};
        fill_hooks();
        FEbegintag();
        if (FTinit(procs, &control, NULL) != 0) {
            fprintf(stderr, "fatalrun: the forms cannot start on this terminal\n");
            exit(3);
        }
        ZRLQgdata()->gd_forms_active = 1;
        FTmessage("%s", 0, 0, "fatalrun: the forms are running");
        KEYSTROKE *key = FTgetch();   /* any key raises the exception */
        (void)key;
    }
    EXsignal(run->exception, 0);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: fatalrun exception [inactive]\n");
        return 2;
    }
    struct run run = {(int32_t)strtol(argv[1], NULL, 0), !(argc > 2 && strcmp(argv[2], "inactive") == 0)};
    EXguard(FDhandler, body, &run);
    return 2;
}
