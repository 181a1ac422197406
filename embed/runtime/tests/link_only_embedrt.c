/* A C program linked against libembedrt alone: a session is created, found
 * and dropped through the run time's calls, which keep it in the globals of
 * libembedrtdata, and the text of a statement's error is read through the
 * front end's message language in libformsrt and the message files of the
 * portability layer. */
#include <stdio.h>
#include <string.h>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "embed_host_values.h"
#include "embed_session.h"

int main(void)
{
    int32_t id = 0;
    char text[300];
    int created = ZRLQsnSessionNew(&id);
    int found = created && ZRLQfsSessionHandle(id) != NULL;
    ZRLQsdSessionDrop(id);
    int dropped = ZRLQfsSessionHandle(id) == NULL;
    /* A statement with no session current, and its error's text. */
    memset(text, 0, sizeof text);
    ZRsqInit(&sqlca);
    ZRwritio(0, NULL, 1, ZR_HT_CSTRING, 0, "select 1");
    ZRsyncup(NULL, 0);
    ZRLQisInqSqlio(NULL, 1, ZR_HT_CSTRING, (int)sizeof text - 1, text, 63);
    printf("session %d: created %d, found %d, dropped %d\nerror text: %.8s\n", id, created, found,
           dropped, text);
    return created && found && dropped && id == 1 && *ZRLQint(7) == 7 &&
                   strncmp(text, "E_LQ002E ", 9) == 0 && strlen(text) > 20
               ? 0
               : 1;
}
