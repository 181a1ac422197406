/* Terminal descriptions through the termcap reader's C interface, linked
 * with libformsrt and, for the entry and the line-drawing capabilities it
 * reads and sets, the data library libformsrtdata. For each terminal named
 * on the command line, the entry is loaded from the installed termcap file
 * (or the one ZR_TERMCAP_FILE names) and every capability of the forms
 * system it holds is printed: the flags, the numbers, and each string's
 * decoded bytes in hex beside a readable form. Then the line-drawing set
 * and the junction characters are taken from the entry, and a window with a
 * box crossed by a line each way is drawn and printed as the terminal would
 * get it, each junction resolved to the entry's line-drawing letter. Exits
 * 1 when an entry cannot be loaded. */
#include <stdio.h>
#include <string.h>

#include <portlayer/lo.h>

#include "fe_termcap.h"
#include "fe_terminal.h"

/* The capability names of the forms system, by kind. */
static const char *const flag_names[] = {
    "am", "bs", "ms", "nc", "ky", "pf", "xd", "xf", "xn", "Gh", "Gi",
    "Gl", "Go", "Gs", "Gw", "WS", "qw", "xc", "wx", "xs", "DT", "XT"};
static const char *const number_names[] = {"li", "co", "yn", "yo", "kn", "GC", "GR", "Ga",
                                           "Gc", "Gr", "Gx", "Gy", "ZA", "ZB", "ZC"};
static const char *const string_names[] = {
    "bc", "bt", "ce", "cl", "cm", "ho", "is", "ll", "nd", "pc", "se", "so", "sr", "ta", "te",
    "ti", "uc", "ue", "up", "us", "vs", "ve", "xl", "cs", "GE", "GL", "Ge", "Gp", "dc", "yp",
    "yq", "yr", "ys", "ld", "le", "ls", "qa", "qb", "qc", "qd", "qe", "qf", "qg", "qh", "qi",
    "qj", "qk", "be", "bl", "re", "rv", "ea", "za", "zb", "zc", "zd", "ze", "zf", "zg", "zh",
    "zi", "zj", "zk", "bo", "eb", "ks", "ke", "ya", "yb", "yc", "yd", "ye", "yf", "yg", "yh",
    "mf", "es", "wg", "wr", "ku", "kd", "kr", "kl", "k0", "k1", "k2", "k3", "k4", "k5", "k6",
    "k7", "k8", "k9", "kA", "kB", "kC", "kD", "kE", "kF", "kG", "kH", "kI", "kJ", "kK", "kL",
    "kM", "kN", "kO", "kP", "kQ", "kR", "kS", "kT", "kU", "kV", "kW", "kX", "kY", "kZ", "KA",
    "KB", "KC", "KD"};

#define COUNT(array) (sizeof(array) / sizeof(array)[0])

/* The string's bytes in hex, then as they would be written in the file. */
static void print_string(const char *name, const char *text)
{
    const unsigned char *byte;
    printf("  %s ", name);
    for (byte = (const unsigned char *)text; *byte != '\0'; ++byte)
        printf(" %02x", *byte);
    printf("   ");
    for (byte = (const unsigned char *)text; *byte != '\0'; ++byte) {
        if (*byte == 0x1b)
            printf("\\E");
        else if (*byte < 0x20)
            printf("^%c", *byte + '@');
        else if (*byte == 0x7f)
            printf("^?");
        else
            putchar(*byte);
    }
    putchar('\n');
}

static void print_capabilities(void)
{
    static char area[TD_ENTRY_SIZE + 1];
    char *next = area;
    size_t i;
    printf("flags:");
    for (i = 0; i < COUNT(flag_names); ++i)
        if (TDtgetflag(flag_names[i]) == 1)
            printf(" %s", flag_names[i]);
    printf("\nnumbers:");
    for (i = 0; i < COUNT(number_names); ++i)
        if (TDtgetnum(number_names[i]) >= 0)
            printf(" %s#%d", number_names[i], (int)TDtgetnum(number_names[i]));
    printf("\nstrings:\n");
    for (i = 0; i < COUNT(string_names); ++i) {
        const char *text = TDtgetstr(string_names[i], &next);
        if (text != NULL)
            print_string(string_names[i], text);
    }
}

/* A 5 x 21 box crossed by a vertical and a horizontal line, its junctions
 * resolved with the entry's line drawing; each row between brackets. */
static int print_box(void)
{
    static char area[TD_ENTRY_SIZE + 1];
    char *next = area;
    char **const globals[] = {&ZRQA, &ZRQB, &ZRQC, &ZRQD, &ZRQE, &ZRQF,
                              &ZRQG, &ZRQH, &ZRQI, &ZRQJ, &ZRQK};
    static const char *const names[] = {"qa", "qb", "qc", "qd", "qe", "qf",
                                        "qg", "qh", "qi", "qj", "qk"};
    char rows[5 * 21 + 1];
    TDWINDOW *window;
    size_t i;
    int32_t row;
    ZRLD = TDtgetstr("ld", &next);
    for (i = 0; i < COUNT(names); ++i) {
        char *letter = TDtgetstr(names[i], &next);
        *globals[i] = letter;
        if (letter == NULL || ZRLD == NULL)
            return 1;
    }
    TDboxsetup();
    window = TDnewwin(5, 21, 0, 0);
    if (window == NULL)
        return 1;
    TDbox(window, '|', '-', '+');
    TDvline(window, 0, 7, 5, 0, 0);
    TDhline(window, 2, 0, 21, 0, 0);
    printf("box, marks pending: %s\n", (window->flags & TD_WIN_BOX_MARKS) != 0 ? "yes" : "no");
    TDboxfix(window);
    TDwin_str(window, rows, 0);
    for (row = 0; row < window->lines; ++row)
        printf("[%.21s]\n", rows + row * 21);
    return TDdelwin(window);
}

int main(int argc, char **argv)
{
    char path[LO_MAX_PATH];
    LOCATION location;
    int i;
    if (TDtcaploc(&location, path) != 0) {
        fprintf(stderr, "termcap_sample: the termcap file cannot be located\n");
        return 1;
    }
    ZRLINES = 24;
    ZRCOLS = 80;
    for (i = 1; i < argc; ++i) {
        if (TDtgetent(NULL, argv[i], path) != 1) {
            fprintf(stderr, "termcap_sample: no entry for %s\n", argv[i]);
            return 1;
        }
        printf("%s: %.*s, long name %s\n", argv[i], (int)strcspn(ZRtbuf, ":"), ZRtbuf,
               TDlongname(ZRtbuf, argv[i]));
        print_capabilities();
        if (print_box() != 0) {
            fprintf(stderr, "termcap_sample: %s draws no lines\n", argv[i]);
            return 1;
        }
        if (i + 1 < argc)
            putchar('\n');
    }
    return 0;
}
