// The recording stand-in of the embedded run time's statement and item
// routines (see fake_embedrt.h).
#include "fake_embedrt.h"

#include <cstring>

#include "eqdefc.h"

namespace fake_embedrt {
namespace {

int different = 0;
int syncup = 0;

}  // namespace

std::vector<std::string> &calls()
{
    static std::vector<std::string> recorded;
    return recorded;
}

void set_answers(int different_architecture, int syncup_result)
{
    different = different_architecture;
    syncup = syncup_result;
}

void reset()
{
    calls().clear();
    set_answers(0, 0);
}

}  // namespace fake_embedrt

using fake_embedrt::calls;

extern "C" int ZRLQisInqSqlio(short *, int, int host_type, int length, void *address, int item)
{
    calls().push_back("ZRLQisInqSqlio(item " + std::to_string(item) + ", type " +
                      std::to_string(host_type) + ", length " + std::to_string(length) + ")");
    if (item == 60 && host_type == 30 && length == static_cast<int>(sizeof(int)))
        std::memcpy(address, &fake_embedrt::different, sizeof(int));
    return 0;
}

extern "C" int ZRsqInit(void *sqlca)
{
    calls().push_back(sqlca == nullptr ? "ZRsqInit(null)" : "ZRsqInit(sqlca)");
    return 0;
}

extern "C" int ZRsqExImmed(const char *text)
{
    calls().push_back(std::string("ZRsqExImmed(") + text + ")");
    return 0;
}

extern "C" int ZRsyncup(const char *file, int line)
{
    calls().push_back(std::string("ZRsyncup(") + (file == nullptr ? "null" : file) + ", " +
                      std::to_string(line) + ")");
    return fake_embedrt::syncup;
}
