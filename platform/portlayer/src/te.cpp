// Terminal input: one key at a time from standard input, through the same
// stdio stream the rest of the process reads, so no typed-ahead byte is lost
// between the two.
#include <cstdio>

#include <portlayer/te.h>

extern "C" int32_t TEget(int32_t)
{
    const int key = std::fgetc(stdin);
    return key == EOF ? TE_END_OF_INPUT : key;
}
