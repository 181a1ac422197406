// The esql program: the embedded-statement translator for C and C++.
#include "esq_state.h"

int main(int argc, char **argv)
{
    esq_main(argc, argv);
}
