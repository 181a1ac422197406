/* A 4GL run time's side of the 4GL interface, as C and (copied) as C++:
 * a table of routines with the entry points' prototypes, compiled with
 * warnings as errors, registered and called through every entry point.
 * Exit status 0 when each call reached its routine and returned its
 * result; else the number of the first check that failed. */
#include <stddef.h>

#include "embed_4gl.h"

/* Supplies a table of stub routines and drives the entry points through it, reporting by exit
   status alone. A stub ignores its arguments, adds one to the shared counter and returns a fixed
   number equal to its position in the table. The main function first calls with no table
   registered, then registers the table and makes one call per slot. The returned numbers show
   which stub ran, and the counter shows that no call was lost or made twice. */
static int reached = 0;

/* Each routine counts its call and returns its slot number. */
static int ac(int o) { (void)o; ++reached; return 0; }
/* This has the same parameter types as ga, so the compiler would accept the two swapped in the
   table; the results 1 and 6 tell them apart. The same holds for dr and rr, gr and i4, ac and se,
   and for sa, sg and vp. */
static int bp(short *i, int b, int t, int l, void *a, const char *n)
{ (void)i; (void)b; (void)t; (void)l; (void)a; (void)n; ++reached; return 1; }
static int cc(void) { ++reached; return 2; }
static int ck(int o, int k, int r, int a) { (void)o; (void)k; (void)r; (void)a; ++reached; return 3; }
static int dr(int o, int r) { (void)o; (void)r; ++reached; return 4; }
/* The struct tag is written out, a spelling that both C and C++ accept. */
static int fd(int o, int l, struct SQLDA *d) { (void)o; (void)l; (void)d; ++reached; return 5; }
static int ga(short *i, int b, int t, int l, void *a, const char *n)
{ (void)i; (void)b; (void)t; (void)l; (void)a; (void)n; ++reached; return 6; }
static int gg(short *i, int b, int t, int l, void *a, const char *n, int k)
{ (void)i; (void)b; (void)t; (void)l; (void)a; (void)n; (void)k; ++reached; return 7; }
static int gr(short *i, int b, int t, int l, void *a, int o, int r)
{ (void)i; (void)b; (void)t; (void)l; (void)a; (void)o; (void)r; ++reached; return 8; }
static int i4(short *i, int b, int t, int l, void *a, int o, int c)
{ (void)i; (void)b; (void)t; (void)l; (void)a; (void)o; (void)c; ++reached; return 9; }
static int ic(const char *n, int k) { (void)n; (void)k; ++reached; return 10; }
static int ir(int o, int r, int ro, int rs, int f)
{ (void)o; (void)r; (void)ro; (void)rs; (void)f; ++reached; return 11; }
static int rr(int o, int r) { (void)o; (void)r; ++reached; return 12; }
static int rv(short *i, int b, int t, int l, void *a)
{ (void)i; (void)b; (void)t; (void)l; (void)a; ++reached; return 13; }
/* The value pointer is const here and in sa, sg and vp, but plain in bp, ga, gg, gr, i4 and rv. A
   mismatch with the table's member type stops the build. */
static int s4(int o, int c, short *i, int b, int t, int l, const void *a)
{ (void)o; (void)c; (void)i; (void)b; (void)t; (void)l; (void)a; ++reached; return 14; }
static int sa(const char *n, short *i, int b, int t, int l, const void *a)
{ (void)n; (void)i; (void)b; (void)t; (void)l; (void)a; ++reached; return 15; }
static int se(int o) { (void)o; ++reached; return 16; }
static int sg(const char *n, short *i, int b, int t, int l, const void *a)
{ (void)n; (void)i; (void)b; (void)t; (void)l; (void)a; ++reached; return 17; }
static int sr(int o, int r, int ro) { (void)o; (void)r; (void)ro; ++reached; return 18; }
static int ud(int l, int d, struct SQLDA *s) { (void)l; (void)d; (void)s; ++reached; return 19; }
static int vp(const char *n, short *i, int b, int t, int l, const void *a)
{ (void)n; (void)i; (void)b; (void)t; (void)l; (void)a; ++reached; return 20; }

/* Initialized by position: the order must be that of the structure's members, and the numbers
   returned above must follow it. */
static const ZRG4_XFERS table = {ac, bp, cc, ck, dr, fd, ga, gg, gr, i4, ic,
                                 ir, rr, rv, s4, sa, se, sg, sr, ud, vp};

int main(void)
{
    short indicator = 0;
    int value = 0;
    /* Must come before the registration. It also shows the counter still at 0, which the final
       count of 21 relies on. */
    if (ZRG4ccCallComp() != -1 || reached != 0)
        return 1;
    if (ZRG4xfers_proto(&table) != &table)
        return 2;
    /* C leaves the order of these calls open, so the checks rest on fixed return values and a
       total, not on which call came first. */
    const int results[21] = {
        ZRG4acArrayClear(1),
        ZRG4bpByrefParam(&indicator, 1, 30, 4, &value, "b"),
        ZRG4ccCallComp(),
        ZRG4chkobj(1, 2, 3, 4),
        ZRG4drDelRow(1, 2),
        ZRG4fdFillDscr(1, 2, (struct SQLDA *)0),
        ZRG4gaGetAttr(&indicator, 1, 30, 4, &value, "a"),
        ZRG4ggGetGlobal(&indicator, 1, 30, 4, &value, "g", 0),
        ZRG4grGetRow(&indicator, 1, 30, 4, &value, 1, 2),
        ZRG4i4Inq4GL(&indicator, 1, 30, 4, &value, 1, 2),
        ZRG4icInitCall("p", 0),
        ZRG4irInsRow(1, 2, 3, 4, 5),
        ZRG4rrRemRow(1, 2),
        ZRG4rvRetVal(&indicator, 1, 30, 4, &value),
        ZRG4s4Set4GL(1, 2, &indicator, 1, 30, 4, &value),
        ZRG4saSetAttr("a", &indicator, 1, 30, 4, &value),
        ZRG4seSendEvent(1),
        ZRG4sgSetGlobal("g", &indicator, 1, 30, 4, &value),
        ZRG4srSetRow(1, 2, 3),
        ZRG4udUseDscr(1, 2, (struct SQLDA *)0),
        ZRG4vpValParam("v", &indicator, 1, 30, 4, &value),
    };
    for (int slot = 0; slot < 21; ++slot)
        if (results[slot] != slot)
            return 3;
    /* 21 calls with the right results could still hide a stub run twice; the counter would then
       exceed 21 and give status 4. */
    return reached == 21 ? 0 : 4;
}
