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
#include "forms_program.h"

struct run {
    int32_t exception;
    int active;
};

static void body(void *context)
{
    const struct run *run = context;
    if (run->active) {
        if (forms_program_start("fatalrun") != 0)
            exit(3);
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
