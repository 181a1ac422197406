// The recording stand-in of the embedded run time's statement and item
// routines (see fake_embedrt.h).
#include "fake_embedrt.h"

#include <algorithm>
#include <cstring>

#include "embed_items.h"
#include "embed_session.h"
#include "embed_statements.h"
#include "eqdefc.h"

namespace fake_embedrt {
namespace {

int different = 0;
int syncup = 0;
int transaction = 0;
std::string event_name;
bool error_function_takes = false;
int32_t language = 0;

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

void set_transaction_open(int open) { transaction = open; }

void set_event_name(const std::string &name) { event_name = name; }

void set_error_function_takes(bool takes) { error_function_takes = takes; }

void reset()
{
    calls().clear();
    set_answers(0, 0);
    transaction = 0;
    event_name.clear();
    error_function_takes = false;
    language = 0;
}

}  // namespace fake_embedrt

using fake_embedrt::calls;

extern "C" int ZRLQisInqSqlio(short *, int, int host_type, int length, void *address, int item)
{
    calls().push_back("ZRLQisInqSqlio(item " + std::to_string(item) + ", type " +
                      std::to_string(host_type) + ", length " + std::to_string(length) + ")");
    const bool integer = host_type == ZR_ITEM_INTEGER && length == static_cast<int>(sizeof(int));
    if (item == ZR_ITEM_DIFFARCH && integer)
        std::memcpy(address, &fake_embedrt::different, sizeof(int));
    if (item == ZR_ITEM_TRANSACTION && integer)
        std::memcpy(address, &fake_embedrt::transaction, sizeof(int));
    if (item == ZR_ITEM_DBEVENTNAME && host_type == ZR_ITEM_STRING && length > 0) {
        const std::size_t room = static_cast<std::size_t>(length) - 1;
        const std::size_t n = std::min(room, fake_embedrt::event_name.size());
        std::memcpy(address, fake_embedrt::event_name.data(), n);
        static_cast<char *>(address)[n] = '\0';
    }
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

extern "C" int32_t ZRLQfrserror(int32_t number)
{
    calls().push_back("ZRLQfrserror(" + std::to_string(number) + ")");
    return fake_embedrt::error_function_takes ? 0 : number;
}

extern "C" int32_t ZRlang(int32_t language)
{
    calls().push_back("ZRlang(" + std::to_string(language) + ")");
    const int32_t previous = fake_embedrt::language;
    fake_embedrt::language = language;
    return previous;
}

extern "C" int ZRxact(int code)
{
    calls().push_back("ZRxact(" + std::to_string(code) + ")");
    return 0;
}

extern "C" int ZRbreak(void)
{
    calls().push_back("ZRbreak()");
    return 0;
}

extern "C" int ZRLQesEvStat(int mode, int wait)
{
    calls().push_back("ZRLQesEvStat(" + std::to_string(mode) + ", " + std::to_string(wait) + ")");
    return 0;
}
