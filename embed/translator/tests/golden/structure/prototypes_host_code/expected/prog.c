# include "<files>/eqpname.h"
# include "<files>/eqdefc.h"
/* Without embedded statements, translated with the prototype headers. */
static int twice(int n)
{
    return 2 * n;
}

int main(void)
{
    return twice(0);
}
