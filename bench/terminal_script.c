/* The benchmark's script of screen edits (see terminal_script.h): written
 * from a seed by a small xorshift generator, so that one seed gives the
 * same script on every machine, and read back an edit at a time. */
#include "terminal_script.h"

#include <stdlib.h>
#include <string.h>

const char *const ts_group_names[TS_GROUPS] = {
    "paint", "type", "move", "attributes", "messages", "repaint", "tall_form", "view",
};

int ts_group(char kind)
{
    switch (kind) {
    case TS_TRIM:
    case TS_BOX:
    case TS_TABLE: return 0;
    case TS_KEY: return 1;
    case TS_MOVE: return 2;
    case TS_ATTRIBUTE: return 3;
    case TS_MESSAGE: return 4;
    case TS_REPAINT: return 5;
    case TS_TALL:
    case TS_TALL_ROW: return 6;
    case TS_VIEW: return 7;
    default: return -1;
    }
}

/* ---- Writing ---- */

typedef struct Writer {
    FILE *out;
    unsigned state;
    int edits;
} Writer;

static unsigned next(Writer *w)
{
    unsigned x = w->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    w->state = x;
    return x;
}

/* A number in low .. high. */
static int draw(Writer *w, int low, int high) { return low + (int)(next(w) % (unsigned)(high - low + 1)); }
static int chance(Writer *w, int percent) { return draw(w, 1, 100) <= percent; }

static void edit(Writer *w, char kind, int row, int column, int count, int attribute, const char *text)
{
    fprintf(w->out, "%c %d %d %d %d", kind, row, column, count, attribute);
    if (text != NULL)
        fprintf(w->out, " %s", text);
    fputc('\n', w->out);
    ++w->edits;
}

/* Random text of `length` characters: words of letters, or digits. */
static void text(Writer *w, char *out, int length, int digits)
{
    for (int i = 0; i < length; ++i) {
        if (!digits && i > 0 && out[i - 1] != ' ' && chance(w, 18))
            out[i] = ' ';
        else
            out[i] = (char)(digits ? draw(w, '0', '9') : draw(w, 'a', 'z'));
    }
    out[length] = '\0';
}

/* A field of the screen form: where its text goes and how it shows. */
typedef struct Field {
    int row;
    int column;
    int width;
    int attribute;
    int digits;
} Field;

/* The screen form: a title, three boxed fields with their labels, a boxed
 * notes area, a table field of four columns whose separators meet the box
 * and the title row's rule in tees and crosses, and a line of keys. */
static int paint_form(Writer *w, Field *fields)
{
    edit(w, TS_TRIM, 0, 33, 0, TS_BOLD, "ORDER ENTRY");
    static const char *const labels[] = {"Customer:", "Address:", "Phone:"};
    static const int widths[] = {30, 30, 18};
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const int row = 1 + 3 * i;
        edit(w, TS_TRIM, row + 1, 2, 0, 0, labels[i]);
        edit(w, TS_BOX, row, 13, 3, widths[i] + 2, NULL);
        fields[count++] = (Field){row + 1, 14, widths[i], TS_UNDERLINE, i == 2};
    }
    edit(w, TS_BOX, 1, 48, 9, 30, NULL);
    edit(w, TS_TRIM, 1, 50, 0, TS_REVERSE, " Notes ");
    for (int row = 2; row <= 8; ++row)
        fields[count++] = (Field){row, 49, 28, 0, 0};
    edit(w, TS_TABLE, 11, 2, 11, 76, "2 19 39 59");
    static const char *const titles[] = {"Item", "Qty", "Price", "Total"};
    static const int starts[] = {3, 22, 42, 62};
    static const int ends[] = {20, 40, 60, 76};
    for (int i = 0; i < 4; ++i)
        edit(w, TS_TRIM, 12, starts[i] + 1, 0, TS_REVERSE, titles[i]);
    for (int row = 14; row <= 20; ++row)
        for (int i = 0; i < 4; ++i)
            fields[count++] = (Field){row, starts[i], ends[i] - starts[i] + 1, 0, i > 0};
    edit(w, TS_TRIM, 22, 2, 0, 0, "F1 Help   F2 Save   F3 Quit   Tab Next field");
    return count;
}

static void message(Writer *w)
{
    char line[TS_TEXT_SIZE];
    text(w, line, draw(w, 10, 70), 0);
    edit(w, TS_MESSAGE, 0, 0, 0, chance(w, 30) ? TS_REVERSE : 0, line);
}

/* Typing into the screen form's fields, with moves between them,
 * attribute changes, messages and repaints, until `edits` edits. */
static void type_into_fields(Writer *w, const Field *fields, int count, int edits)
{
    while (w->edits < edits) {
        const Field *field = &fields[draw(w, 0, count - 1)];
        const int start = field->column + (chance(w, 70) ? 0 : draw(w, 0, field->width / 2));
        edit(w, TS_MOVE, field->row, start, 0, 0, NULL);
        char word[TS_TEXT_SIZE];
        const int room = field->column + field->width - start;
        text(w, word, draw(w, 1, room < 12 ? room : 12), field->digits);
        for (int i = 0; word[i] != '\0'; ++i) {
            const char key[2] = {word[i], '\0'};
            edit(w, TS_KEY, field->row, start + i, 0, field->attribute, key);
        }
        if (chance(w, 6)) {
            edit(w, TS_ATTRIBUTE, field->row, field->column, field->width, TS_REVERSE | TS_BOLD, NULL);
            edit(w, TS_ATTRIBUTE, field->row, field->column, field->width, field->attribute, NULL);
        }
        if (chance(w, 5))
            message(w);
        if (chance(w, 1))
            edit(w, TS_REPAINT, 0, 0, 0, 0, NULL);
    }
}

/* The tall form: its rows painted, then its cursor walked above and below
 * the rows shown, mostly by a few rows at a time. */
static void walk_tall_form(Writer *w, int edits)
{
    edit(w, TS_TALL, 0, 0, 0, 0, NULL);
    for (int row = 0; row < TS_TALL_LINES; ++row) {
        char line[TS_TEXT_SIZE];
        const int length = draw(w, 0, 40);
        snprintf(line, sizeof line, "%2d ", row);
        text(w, line + 3, length, 0);
        edit(w, TS_TALL_ROW, row, 2, 0, row % 10 == 0 ? TS_BOLD : 0, line);
    }
    int row = 0;
    while (w->edits < edits) {
        const int kind = draw(w, 1, 100);
        if (kind <= 60)
            row += draw(w, -4, 4);
        else if (kind <= 85)
            row += draw(w, -15, 15);
        else
            row = draw(w, 0, TS_TALL_LINES - 1);
        row = row < 0 ? 0 : row >= TS_TALL_LINES ? TS_TALL_LINES - 1 : row;
        edit(w, TS_VIEW, row, draw(w, 2, 40), 0, 0, NULL);
        if (chance(w, 8))
            message(w);
        if (chance(w, 2))
            edit(w, TS_REPAINT, 0, 0, 0, 0, NULL);
    }
}

int ts_generate(unsigned seed, FILE *out)
{
    Writer w = {out, seed != 0 ? seed : 1, 0};
    Field fields[3 + 7 + 28];
    const int count = paint_form(&w, fields);
    type_into_fields(&w, fields, count, 1700);
    walk_tall_form(&w, 2000);
    return w.edits;
}

/* ---- Reading ---- */

int ts_read(FILE *in, TS_EDIT *edit)
{
    char line[256];
    if (fgets(line, sizeof line, in) == NULL)
        return 0;
    line[strcspn(line, "\n")] = '\0';
    int used = 0;
    memset(edit, 0, sizeof *edit);
    if (sscanf(line, "%c %d %d %d %d%n", &edit->kind, &edit->row, &edit->column, &edit->count,
               &edit->attribute, &used) != 5 ||
        ts_group(edit->kind) < 0)
        return -1;
    const char *rest = line + used;
    if (*rest == ' ')
        ++rest;
    if (strlen(rest) >= sizeof edit->text)
        return -1;
    strcpy(edit->text, rest);
    if (edit->kind == TS_TABLE) {
        int at = 0;
        if (sscanf(rest, "%d%n", &edit->rule, &used) != 1)
            return -1;
        for (int column; edit->separators < TS_MOST_SEPARATORS &&
                         sscanf(rest + (at += used), "%d%n", &column, &used) == 1;)
            edit->separator_at[edit->separators++] = column;
    }
    return 1;
}

int ts_open_run(int argc, char **argv, const char *program, const char *offsets_mode, TS_RUN *run)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s SCRIPT OUTPUT STEPS OFFSETS\n", program);
        return 1;
    }
    run->script = fopen(argv[1], "r");
    run->output = argv[2];
    run->steps = fopen(argv[3], "w");
    run->offsets = fopen(argv[4], offsets_mode);
    if (run->script == NULL || run->steps == NULL || run->offsets == NULL) {
        fprintf(stderr, "%s: cannot open the files\n", program);
        return 1;
    }
    return 0;
}
