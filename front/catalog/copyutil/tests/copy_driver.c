/* The copy program of the copy utility's tests, on the exported calls only.
 *
 *   copy_driver out DB FILE [flags]    writes the user's objects of DB to FILE
 *   copy_driver in DB FILE [mode] [flags]
 *                                      loads FILE into DB and prints the result
 *
 * Flags ("-uNAME") go to the tool session. Out writes the header, then
 * the user's forms, join definitions, reports, query-by-forms names, graph
 * objects and graph-by-forms graphs through the writers their record
 * descriptors name, and each application with its components, their rows
 * and the members of its record types, and prints the first failure (0
 * for none). Rows come in the column order of the record descriptors and
 * in a fixed order, so that the same objects always give the same file. The
 * dependencies on intermediate code are left out: the reader makes the
 * intermediate code again. In, with a conflict mode (1 or 2), asks about
 * existing objects on standard output and reads each answer as a number
 * from standard input (0 at its end).
 *
 * The graph objects are of class 123, which the program enters with a
 * reference to its points (class 124); their tables are the test's. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eqdefc.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"
#include "fe_objects.h"

#define WORD "COPYAPP"
#define MAX_OBJECTS 256
#define VALUE_SIZE 2048
#define GRAPH_CLASS 123
#define POINT_CLASS 124
#define POINTS_REFERENCE 1230
#define GRAPH_TEXTS 16

/* Record types of an application's rows, and the class of intermediate
 * code. */
#define ADEPEND  (-774)
#define AODEPEND (-769)
#define ESCAPE   (-780)
#define MENUARG  (-778)
#define FRMVAR   (-779)
#define VQTAB    (-776)
#define VQTCOL   (-777)
#define VQJOIN   (-775)
#define NOT_IL_CODE " and object_class<>2010"

/* ---- The graph objects' classes ------------------------------------------------ */

#define HEADER(id, class_id, name) {id, 0x3, class_id, (char *)name, 0, (char *)"", 1, (char *)"", (char *)"", (char *)"", (char *)""}

static OO_ATTRIBUTE graph_attributes[GRAPH_TEXTS + 2];
static char graph_names[GRAPH_TEXTS][8];
static intptr_t graph_attribute_list[GRAPH_TEXTS + 2];
static intptr_t graph_masters[] = {POINTS_REFERENCE};
static OO_ATTRIBUTE point_attributes[] = {{2, (char *)"graph_id", OO_DT_INTEGER, 4}, {3, (char *)"x", OO_DT_FLOAT, 8}};
static intptr_t point_attribute_list[2];
static intptr_t point_details[] = {POINTS_REFERENCE};

static OO_COLLECTION graph_attribute_collection = {HEADER(-30, OO_COLLECTION_CLASS, 0), GRAPH_TEXTS + 2, 0, 0,
                                                   graph_attribute_list};
static OO_COLLECTION graph_master_collection = {HEADER(-31, OO_COLLECTION_CLASS, 0), 1, 0, 0, graph_masters};
static OO_COLLECTION point_attribute_collection = {HEADER(-32, OO_COLLECTION_CLASS, 0), 2, 0, 0,
                                                   point_attribute_list};
static OO_COLLECTION point_detail_collection = {HEADER(-33, OO_COLLECTION_CLASS, 0), 1, 0, 0, point_details};

/* Graph: caption, t1..t16 c(600), scale float, then the master field of
 * "points"; Point: graph_id, x. */
#define GRAPH_SIZE (44 + 4 + GRAPH_TEXTS * 4 + 8 + 4)
static OO_CLASS graph_class = {HEADER(GRAPH_CLASS, OO_CLASS_CLASS, "Graph"), (char *)"t123", (char *)"id", 1, 1, 0, 0,
                               GRAPH_SIZE, -1, -1, -31, 0, 0, -30};
static OO_CLASS point_class = {HEADER(POINT_CLASS, OO_CLASS_CLASS, "Point"), (char *)"t124", (char *)"id", 1, 1, 0, 0,
                               44 + 4 + 8, -1, -1, 0, -33, 0, -32};
static OO_REFERENCE points_reference = {HEADER(POINTS_REFERENCE, OO_REFERENCE_CLASS, "points"), GRAPH_CLASS, -1,
                                        GRAPH_SIZE - 4, (char *)"graph_id", POINT_CLASS, 0, 44};

static OO_OBJECT *graph_list[] = {&graph_attribute_collection.header, &graph_master_collection.header,
                                  &point_attribute_collection.header,  &point_detail_collection.header,
                                  &graph_class.header,                 &point_class.header,
                                  &points_reference.header,            NULL};

static void enter_graph_classes(void)
{
    int i;
    graph_attributes[0] = (OO_ATTRIBUTE){2, (char *)"caption", OO_DT_C, 600};
    for (i = 0; i < GRAPH_TEXTS; ++i) {
        snprintf(graph_names[i], sizeof graph_names[i], "t%d", i + 1);
        graph_attributes[i + 1] = (OO_ATTRIBUTE){i + 3, graph_names[i], OO_DT_C, 600};
    }
    graph_attributes[GRAPH_TEXTS + 1] = (OO_ATTRIBUTE){GRAPH_TEXTS + 3, (char *)"scale", OO_DT_FLOAT, 8};
    for (i = 0; i < GRAPH_TEXTS + 2; ++i)
        graph_attribute_list[i] = (intptr_t)&graph_attributes[i];
    for (i = 0; i < 2; ++i)
        point_attribute_list[i] = (intptr_t)&point_attributes[i];
    ZROOinit(NULL);
    ZROOinit(graph_list);
}

/* ---- Statements ------------------------------------------------------------------ */

/* Starts a SELECT of `text`, then `value` as a host value and `rest` when
 * given; its rows follow through ZRnextget. */
static void select_with(const char *text, const char *value, const char *rest)
{
    ZRsqInit(NULL);
    ZRwritio(0, NULL, 1, ZR_HT_CSTRING, 0, text);
    if (value != NULL) {
        ZRputdomio(NULL, 1, ZR_HT_CSTRING, 0, value);
        ZRwritio(0, NULL, 1, ZR_HT_CSTRING, 0, rest);
    }
    ZRretinit(NULL, 0);
}

static void select_rows(const char *text) { select_with(text, NULL, NULL); }

static int read_integer(void)
{
    int32_t value = 0;
    short indicator = 0;
    ZRgetdomio(&indicator, 1, ZR_HT_INTEGER, sizeof value, &value);
    return indicator < 0 ? 0 : value;
}

/* A text column, its trailing blanks cut; empty for a null. */
static void read_text(char *text)
{
    short indicator = 0;
    size_t length;
    text[0] = '\0';
    ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, VALUE_SIZE - 1, text);
    if (indicator < 0)
        text[0] = '\0';
    length = strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
}

/* One object of the catalogs. */
typedef struct Object {
    int32_t id;
    int32_t class_id;
    char name[64];
} Object;

/* The objects a query of (id, class, name) gives, the user's name its
 * host value when `rest` is given; their count. */
static int objects_of(const char *text, const char *rest, Object *objects)
{
    int count = 0;
    select_with(text, rest != NULL ? ZRUIdbdata()->ui_user : NULL, rest);
    while (ZRnextget() != 0) {
        char name[VALUE_SIZE];
        int32_t id = read_integer();
        int32_t class_id = read_integer();
        read_text(name);
        if (count == MAX_OBJECTS)
            continue;
        objects[count].id = id;
        objects[count].class_id = class_id;
        name[sizeof objects[count].name - 1] = '\0';
        strcpy(objects[count].name, name);
        ++count;
    }
    ZRflush(NULL, 0);
    return count;
}

/* ---- Rows in descriptor order ----------------------------------------------------- */

/* Writes the rows of the code's descriptor's table whose object_id is `id`
 * (and that `condition` keeps) as detail lines, after the code's component
 * line when `component` is set and there are rows; the number of rows. */
static int write_rows(FILE *file, int32_t code, int component, int32_t id, const char *condition)
{
    CURECORD *record = cu_recfor(code);
    char text[4096];
    char *lines = NULL;
    size_t size = 0;
    FILE *gathered;
    int i, tokens = 0, rows = 0;
    if (record == NULL)
        return 0;
    strcpy(text, "select ");
    for (i = 0; i < record->count; ++i)
        if (record->columns[i].source != CU_SRC_ID) {
            strcat(text, tokens++ == 0 ? "" : ", ");
            strcat(text, record->columns[i].name);
        }
    snprintf(text + strlen(text), sizeof text - strlen(text), " from %s where object_id=%d%s order by",
             record->table, (int)id, condition != NULL ? condition : "");
    for (i = 1; i <= tokens; ++i)
        snprintf(text + strlen(text), sizeof text - strlen(text), "%s %d", i == 1 ? "" : ",", i);
    gathered = open_memstream(&lines, &size);
    select_rows(text);
    while (ZRnextget() != 0) {
        ++rows;
        for (i = 0; i < record->count; ++i) {
            const CU_COLUMN *column = &record->columns[i];
            char value[VALUE_SIZE];
            if (column->source == CU_SRC_ID)
                continue;
            switch (column->value.db_datatype) {
            case ZR_HT_INTEGER:
                fprintf(gathered, "\t%d", read_integer());
                break;
            case ZR_HT_FLOAT: {
                double real = 0;
                short indicator = 0;
                ZRgetdomio(&indicator, 1, ZR_HT_FLOAT, sizeof real, &real);
                fprintf(gathered, "\t%f", indicator < 0 ? 0.0 : real);
                break;
            }
            case ZR_HT_VARCHAR: {
                char escaped[4 * VALUE_SIZE + 1];
                read_text(value);
                ZRCUbseBSEncode(value, escaped);
                fprintf(gathered, "\t%s", escaped);
                break;
            }
            default:
                read_text(value);
                fprintf(gathered, "\t%s", value);
                break;
            }
        }
        fputc('\n', gathered);
    }
    ZRflush(NULL, 0);
    fclose(gathered);
    if (rows > 0) {
        if (component != 0)
            cu_wrcomp(code, file);
        fwrite(lines, 1, size, file);
    }
    free(lines);
    return rows;
}

/* The object line of an object found by id. */
static void write_object_line(FILE *file, const Object *object, int32_t level)
{
    char text[256];
    char short_remark[VALUE_SIZE] = "";
    char long_remark[OO_LONG_REMARK_SIZE + 1] = "";
    snprintf(text, sizeof text, "select short_remark from zr_objects where object_id=%d", (int)object->id);
    select_rows(text);
    while (ZRnextget() != 0)
        read_text(short_remark);
    ZRflush(NULL, 0);
    ZRCUgtLongRemark(object->id, long_remark);
    cu_wrobj(object->class_id, level, object->name, short_remark, long_remark, file);
}

/* The component tables of an application component, in one order. */
static const int32_t component_tables[] = {AODEPEND, ESCAPE, MENUARG, FRMVAR, VQTAB, VQTCOL, VQJOIN};

/* Writes an application, its rows, its components with theirs and the
 * members of its record types; what finding the application gave. */
static int32_t write_application(FILE *file, const Object *application)
{
    Object components[MAX_OBJECTS];
    char text[512];
    int32_t id = 0;
    int count, i, t;
    char *name = (char *)application->name;
    const int32_t found = cu_writeobj(2001, 0, name, file, &id);
    if (found != 0)
        return found;
    write_rows(file, 2001, 0, id, NULL);
    write_rows(file, ADEPEND, 1, id, NOT_IL_CODE);
    snprintf(text, sizeof text,
             "select o.object_id, o.object_class, o.object_name from zr_objects o, zr_kzpobjects k "
             "where k.applid=%d and k.object_id=o.object_id and o.object_id<>%d "
             "order by o.object_class, o.object_name",
             (int)id, (int)id);
    count = objects_of(text, NULL, components);
    for (i = 0; i < count; ++i) {
        const Object *component = &components[i];
        write_object_line(file, component, 1);
        write_rows(file, component->class_id, 0, component->id, NULL);
        for (t = 0; t < (int)(sizeof component_tables / sizeof component_tables[0]); ++t)
            write_rows(file, component_tables[t], 1, component->id,
                       component_tables[t] == AODEPEND ? NOT_IL_CODE : NULL);
        if (component->class_id == 2130)
            ZRCUclwCLassWrite(component->id, file);
    }
    return 0;
}

static int copy_out(const char *file_name)
{
    Object objects[MAX_OBJECTS];
    FILE *file = fopen(file_name, "w");
    int32_t status = 0;
    int count, i;
    if (file == NULL) {
        printf("cannot write %s\n", file_name);
        return 1;
    }
    cu_wrhdr(WORD, file);
    count = objects_of("select object_id, object_class, object_name from zr_objects where object_owner=",
                       "and(object_class in(1601, 1002, 2201, 123, 2001) or object_class between 1501 and 1511)"
                       "order by object_class, object_name",
                       objects);
    for (i = 0; i < count; ++i) {
        CURECORD *record = cu_recfor(objects[i].class_id);
        int32_t result = 0;
        if (objects[i].class_id == 2001)
            result = write_application(file, &objects[i]);
        else if (record != NULL && record->writer != NULL)
            result = record->writer(objects[i].name, NULL, 0, file);
        if (status == 0)
            status = result;
    }
    count = objects_of("select 0, 0, graphid from graphs where gowner=", "order by graphid", objects);
    for (i = 0; i < count; ++i) {
        const int32_t result = cu_recfor(CU_MZW)->writer(objects[i].name, NULL, 0, file);
        if (status == 0)
            status = result;
    }
    fclose(file);
    printf("written %d\n", (int)status);
    return 0;
}

/* ---- Copy-in ------------------------------------------------------------------------ */

static int32_t question(int32_t code, char *name)
{
    char line[64];
    printf("replace %d %s?\n", (int)code, name);
    fflush(stdout);
    if (fgets(line, sizeof line, stdin) == NULL)
        return 0;
    return (int32_t)atoi(line);
}

static int copy_in(char *file_name, int mode)
{
    CU_CONFLICT state;
    char word[] = WORD;
    int32_t result;
    state.mode = mode;
    state.question = mode != 0 ? question : NULL;
    state.ask = 0;
    state.replace = 0;
    result = cu_rdobj(file_name, word, &state, NULL);
    printf("result %d\n", (int)result);
    return 0;
}

int main(int argc, char **argv)
{
    const char *flags[4] = {NULL, NULL, NULL, NULL};
    int mode = 0, nflags = 0, i, status;
    if (argc < 4 || (strcmp(argv[1], "out") != 0 && strcmp(argv[1], "in") != 0)) {
        fprintf(stderr, "usage: copy_driver out|in DB FILE [mode] [flags]\n");
        return 2;
    }
    for (i = 4; i < argc; ++i) {
        if (argv[i][0] == '-' && nflags < 3)
            flags[nflags++] = argv[i];
        else
            mode = atoi(argv[i]);
    }
    if (FEtamris(argv[2], flags[0], flags[1], flags[2], (const char *)NULL) != 0) {
        printf("cannot open %s\n", argv[2]);
        return 1;
    }
    enter_graph_classes();
    status = strcmp(argv[1], "out") == 0 ? copy_out(argv[3]) : copy_in(argv[3], mode);
    FEtmz_exit();
    return status;
}
