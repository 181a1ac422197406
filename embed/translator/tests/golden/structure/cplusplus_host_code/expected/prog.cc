# include "<files>/eqpname.h"
# include "<files>/eqdefcc.h"
// A C++ program without embedded statements; the line comments are
// comments of C++.
#include <cstdio>

namespace {
const char *greeting() { return "hello"; }
}

int main()
{
    std::printf("%s\n", greeting());
    return 0;
}
