/* browsedemo: the output browser in a real terminal. It starts the forms
 * statements, adds N generated lines to a browse block (all at once, or
 * with a batch size B through a more-output routine, in batches of B while
 * a "query" runs) and runs the browse loop until the user ends it.
 *
 *   browsedemo [N [B]]      N lines (100), B lines a batch (0: all at once)
 *
 * Through the public headers only; it links the run time and libformsrt,
 * as a tool does. Exits 0 when the user ended the browser, 2 when the
 * loop stopped, 1 when the block could not be made. */
#include <stdio.h>
#include <stdlib.h>

#include "eqdefc.h"
#include "fe_tools.h"

struct demo {
    int lines;   /* to produce */
    int batch;
    int next;    /* the number of the next line */
};

static void add_line(BCB *bcb, char *buffer, int size, int n)
{
    snprintf(buffer, (size_t)size, "Line %5d: the quick brown fox jumps over the lazy dog", n);
    ZRUFadd_AddRec(bcb, buffer, 1);
}

/* The more-output routine: the next batch, the output complete after the
 * last line. */
static int32_t more(BCB *bcb, char *buffer, int32_t size, void *argument, int32_t *count)
{
    struct demo *demo = argument;
    int added = 0;
    for (; added < demo->batch && demo->next <= demo->lines; ++added)
        add_line(bcb, buffer, size, demo->next++);
    if (demo->next > demo->lines) {
        bcb->query_running = 0;
        bcb->output_complete = 1;
    }
    *count = added > 0 ? added : -1;
    return added > 0 ? 0 : -1;
}

int main(int argc, char **argv)
{
    struct demo demo = {argc > 1 ? atoi(argv[1]) : 100, argc > 2 ? atoi(argv[2]) : 0, 1};
    char buffer[BCB_LINE_BUFFER];
    if (ZRforms(3) == 0)
        return 1;
    BCB *bcb = ZRUFint_Init(NULL, "Browse demonstration");
    if (bcb == NULL) {
        ZRendforms();
        return 1;
    }
    if (demo.batch > 0) {
        bcb->query_running = 1;
        bcb->output_complete = 0;
        bcb->more_output = more;
        int32_t count = 0;
        more(bcb, buffer, BCB_LINE_BUFFER, &demo, &count);
    } else {
        for (; demo.next <= demo.lines; ++demo.next)
            add_line(bcb, buffer, BCB_LINE_BUFFER, demo.next);
    }
    const int32_t ended = ZRUFdsp_Display(bcb, &demo, "browsedemo.hlp", "Browse demonstration", 0,
                                          "Print the demonstration output", "Save the demonstration output", 0);
    ZRUFdone(bcb);
    ZRendforms();
    return ended == 1 ? 0 : 2;
}
