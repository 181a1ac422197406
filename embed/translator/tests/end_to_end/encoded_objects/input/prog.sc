/* A front-end tool keeps objects as one encoded text. The run "store"
 * stores two form objects, puts them in a collection, encodes the
 * collection and then each of its elements into one text through the
 * print sink's buffer, and stores the text in zr_encodings through an
 * Encoding object named "enc1" that keeps it under its own id. The run
 * "find", a process of its own, finds "enc1" by name, fetches its text,
 * decodes it and shows the names of the objects after the collection. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_memory.h"
#include "fe_objects.h"
#include "fe_start.h"

EXEC SQL INCLUDE SQLCA;

#define FORM_CLASS 1601

static intptr_t send0(int32_t id, const char *selector, intptr_t a1, intptr_t a2, intptr_t a3)
{
    return OOsnd(id, selector, a1, a2, a3, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

/* A stored form object of that name: its id, or 0. */
static int32_t stored_form(const char *name)
{
    int32_t id = (int32_t)OOsnd(FORM_CLASS, _newDb, 0, (intptr_t)name, 0, (intptr_t)ZRUIdbdata()->ui_user_folded,
                                1, (intptr_t) "", 0, 0, 0, 0, 0, 0);
    if (id == 0 || send0(id, zr_flushAll, 0, 0, 0) != id)
        return 0;
    return id;
}

static int entries_in(const char *text)
{
    int entries = 0;
    for (; *text != '\0'; ++text)
        if (*text == '*')
            ++entries;
    return entries;
}

static int store(void)
{
    EXEC SQL BEGIN DECLARE SECTION;
    int pieces;
    EXEC SQL END DECLARE SECTION;
    int32_t forms[2];
    int32_t collection;
    int32_t encoding;
    char *text = NULL;
    FE_TAG tag = FEgettag();
    int i;

    EXEC SQL CREATE TABLE zr_encodings (object_id integer not null, encode_object integer not null,
        encode_sequence integer not null, encode_estring varchar(1990) not null);
    EXEC SQL COMMIT;
    forms[0] = stored_form("f1");
    forms[1] = stored_form("f2");
    printf("stored: f1 %s, f2 %s\n", forms[0] > 10000 ? "yes" : "no", forms[1] > 10000 ? "yes" : "no");

    collection = (int32_t)send0(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, 2);
    for (i = 0; i < 2; ++i)
        send0(collection, _atPut, i, forms[i], 0);
    Psetbuf(0, tag, &text);
    send0(collection, _encode, 0, 1, 0);
    for (i = 0; i < 2; ++i)
        send0(forms[i], _encode, 0, 0, 0);
    Psetfile(stdout);
    printf("encoded: begins with V60: %s, entries %d\n", strncmp(text, "V60\n", 4) == 0 ? "yes" : "no",
           entries_in(text));

    encoding = (int32_t)OOsnd(OO_ENCODING_CLASS, _newDb, 0, 0, 0, (intptr_t)text, 0, 0, 0, 0, 0, 0, 0, 0);
    if (encoding == 0)
        return 1;
    /* It keeps the text under its own id, and belongs to the user, so
     * that the user finds it by name. */
    ((OO_ENCODING *)OOp(encoding))->encode_object = encoding;
    OOp(encoding)->owner = ZRUIdbdata()->ui_user_folded;
    if (send0(encoding, zrOOrename, (intptr_t) "enc1", 0, 0) == 0 || send0(encoding, zr_flushAll, 0, 0, 0) != encoding)
        return 1;
    printf("encoding stored: yes, id above 10000: %s\n", encoding > 10000 ? "yes" : "no");
    EXEC SQL COMMIT;
    pieces = -1;
    EXEC SQL SELECT count(*) INTO :pieces FROM zr_encodings;
    printf("pieces in zr_encodings: %d\n", pieces);
    FEfree(tag);
    return 0;
}

static int find(void)
{
    int32_t encoding = (int32_t)send0(OO_ENCODING_CLASS, _withName, (intptr_t) "enc1", 0, 0);
    OO_ENCODING *record = encoding != 0 ? (OO_ENCODING *)OOp(encoding) : NULL;
    OO_OBJECT *first;
    const char *entry;

    printf("found enc1: %s\n", record != NULL ? "yes" : "no");
    if (record == NULL)
        return 1;
    record->encode_object = encoding;
    if (send0(encoding, _fetch, OO_ENCODING_CLASS, 0, 0) != encoding || record->encode_estring == NULL)
        return 1;
    printf("fetched: begins with V60: %s\n", strncmp(record->encode_estring, "V60\n", 4) == 0 ? "yes" : "no");
    first = OOp((int32_t)send0(encoding, _decode, 0, 0, 0));
    if (first == NULL || first->class_id != OO_COLLECTION_CLASS)
        return 1;
    printf("decoded: a collection of %d\n", (int)((OO_COLLECTION *)first)->size);
    /* The entries after the collection's are the forms, under their ids. */
    entry = strchr(record->encode_estring + 1, '*');
    while (entry != NULL && (entry = strchr(entry + 1, '*')) != NULL) {
        OO_OBJECT *form = OOp((int32_t)atoi(entry + 1));
        printf("%s\n", form != NULL ? form->name : "missing");
    }
    return 0;
}

int main(void)
{
    const char *run = getenv("ENCODED_OBJECTS_RUN");
    int32_t status;
    int result;

    status = FEtamris("db", "-ufred", (const char *)0);
    printf("tool session: %d\n", (int)status);
    if (status != 0)
        return 1;
    ZROOinit((OO_OBJECT **)0);
    result = run != NULL && strcmp(run, "find") == 0 ? find() : store();
    FEtmz_exit();
    printf("closed\n");
    return result;
}
