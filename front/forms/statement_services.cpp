// What the forms system asks of the database through the embedded run
// time: a statement typed on the menu line, executed at once, and whether
// a database event waits for the session. The run time's library links
// this one, so its routines are weak references, null in a program without
// it: then no statement is sent and no event is waiting.
#include <cstring>

#include "base/run_time_calls.h"
#include "eqdefc.h"
#include "embed_items.h"
#include "fe_forms.h"

namespace {

constexpr int kByAddress = 1;
constexpr int kHostString = 32;
constexpr int kEventNameSize = 32;

}  // namespace

extern "C" {

void ZRFDesiExecSqlImm(const char *statement)
{
    if (statement == nullptr || *statement == '\0' || ZRsqInit == nullptr ||
        ZRsqExImmed == nullptr || ZRsyncup == nullptr)
        return;
    ZRsqInit(nullptr);
    ZRsqExImmed(statement);
    ZRsyncup(nullptr, 0);
}

int32_t ZRFDaeAlerterEvent(void)
{
    if (ZRsqInit == nullptr || ZRLQesEvStat == nullptr || ZRLQisInqSqlio == nullptr)
        return 0;
    ZRsqInit(nullptr);
    ZRLQesEvStat(0, 0);
    char name[kEventNameSize + 1] = "";
    ZRLQisInqSqlio(nullptr, kByAddress, kHostString, kEventNameSize, name, ZR_ITEM_DBEVENTNAME);
    name[kEventNameSize] = '\0';
    return name[0] != '\0' ? 1 : 0;
}

}  // extern "C"
