/* A C program linked against libembedrt alone: a session is created, found
 * and dropped through the run time's calls, which keep it in the globals of
 * libembedrtdata, and a status text is read through the front end's message
 * language in libformsrt and the message files of the portability layer. */
#include <stdio.h>
#include <string.h>

#include "embed_session.h"
#include "service_calls.h"

int main(void)
{
    int32_t id = 0;
    char text[ZR_GCA_STATUS_TEXT_SIZE];
    int created = ZRLQsnSessionNew(&id);
    int found = created && ZRLQfsSessionHandle(id) != NULL;
    ZRLQsdSessionDrop(id);
    int dropped = ZRLQfsSessionHandle(id) == NULL;
    ZRcc3_util_status(GC_TIME_OUT, NULL, text);
    printf("session %d: created %d, found %d, dropped %d\nstatus text: %s\n", id, created, found,
           dropped, text);
    return created && found && dropped && id == 1 && *ZRLQint(7) == 7 &&
                   strncmp(text, "E_GC0020 -- ", 12) == 0 && strlen(text) > 20
               ? 0
               : 1;
}
