# include "<files>/eqdef.h"
/* Debug commands run where they stand and leave no trace in the code. */
int main(void)
{
    return 0;
}
