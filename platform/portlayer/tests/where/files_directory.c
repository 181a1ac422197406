/* Prints the installation's files directory as the portability layer finds
 * it from where this program and the layer's library lie (the test of the
 * layer's self-location copies both into layouts of its own). */
#include <stdio.h>

#include <portlayer/lo.h>

int main(void)
{
    LOCATION location;
    if (NMloc(LO_FILES, LO_PATH, NULL, &location) != 0)
        return 1;
    printf("%s\n", LOtos(&location));
    return 0;
}
