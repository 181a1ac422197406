// ZRGCa_call, the library's one entry: checks the call, clears the block's
// head and runs the service from the table by code. The small services that
// only touch the library's state (INITIATE, TERMINATE, DISASSOC, ATTRIBS)
// live here too. No C++ exception leaves the entry.
#include "library.h"

#include <cerrno>
#include <iterator>
#include <new>

namespace commsvc {

namespace {

int32_t service_initiate(GCA_INITIATE_BLOCK &block)
{
    Library::instance().initiate();
    block.header_size = GCA_FRAME_HEADER_SIZE;
    return 0;
}

int32_t service_terminate(GCA_TERMINATE_BLOCK &)
{
    Library::instance().terminate();
    return 0;
}

int32_t service_disassociate(GCA_DISASSOC_BLOCK &block)
{
    // The socket closes here, or when a call still running on it returns.
    if (!Library::instance().remove(block.assoc_id))
        return report(block.head, {GC_BAD_ASSOC, 0});
    return 0;
}

int32_t service_attributes(GCA_ATTRIBS_BLOCK &block)
{
    block.flags = 0;
    if (!Library::instance().find(block.assoc_id))
        return report(block.head, {GC_BAD_ASSOC, 0});
    return 0;
}

using Handler = int32_t (*)(void *block, int timeout_ms);

template <class Block, int32_t (*service)(Block &)>
int32_t untimed(void *block, int)
{
    return service(*static_cast<Block *>(block));
}

template <class Block, int32_t (*service)(Block &, int)>
int32_t timed(void *block, int timeout_ms)
{
    return service(*static_cast<Block *>(block), timeout_ms);
}

// The services by code; codes 0 and 15 are none.
constexpr Handler services[] = {
    nullptr,
    untimed<GCA_INITIATE_BLOCK, service_initiate>,
    untimed<GCA_TERMINATE_BLOCK, service_terminate>,
    timed<GCA_REQUEST_BLOCK, service_request>,
    timed<GCA_LISTEN_BLOCK, service_listen>,
    untimed<GCA_SAVE_BLOCK, service_save>,
    untimed<GCA_RESTORE_BLOCK, service_restore>,
    untimed<GCA_FORMAT_BLOCK, service_format>,
    untimed<GCA_SEND_BLOCK, service_send>,
    timed<GCA_RECEIVE_BLOCK, service_receive>,
    untimed<GCA_INTERPRET_BLOCK, service_interpret>,
    untimed<GCA_REGISTER_BLOCK, service_register>,
    untimed<GCA_DISASSOC_BLOCK, service_disassociate>,
    untimed<GCA_RQRESP_BLOCK, service_answer>,
    untimed<GCA_ATTRIBS_BLOCK, service_attributes>,
    nullptr,
    untimed<GCA_HOLD_BLOCK, service_hold>,
};
static_assert(std::size(services) == GCA_HOLD + 1);

bool known(int service)
{
    return service >= 0 && static_cast<size_t>(service) < std::size(services) &&
           services[service] != nullptr;
}

// Runs a known service on the block whose head is `head`. Only LISTEN
// takes a completion routine.
int32_t run(int service, GCA_HEAD &head, int sync, void (*completion)(void *), int timeout_ms)
{
    const bool completing = service == GCA_LISTEN && completion != nullptr && (sync == 0 || sync == 1);
    if (!completing && (sync != 1 || completion != nullptr))
        return report(head, {GC_NOT_SYNC, 0});
    if (service != GCA_INITIATE && !Library::instance().initiated())
        return report(head, {GC_NOT_INITIATED, 0});
    try {
        if (completing)
            return service_listen_completing(*reinterpret_cast<GCA_LISTEN_BLOCK *>(&head),
                                             timeout_ms, completion);
        return services[service](&head, timeout_ms);
    } catch (const std::bad_alloc &) {
        return report(head, {GC_NO_MEMORY, ENOMEM});
    } catch (...) {
        return report(head, {GC_INTERNAL, 0});
    }
}

}  // namespace

}  // namespace commsvc

extern "C" int ZRGCa_call(int service, void *block, int sync, void (*completion)(void *),
                          int timeout_ms, int *status)
{
    using namespace commsvc;
    int32_t result = known(service) ? GC_BAD_BLOCK : GC_BAD_SERVICE;
    if (block != nullptr) {
        // Every block starts with its head. Its detail text is made empty,
        // not wiped: every call passes here.
        auto *head = static_cast<GCA_HEAD *>(block);
        head->status = 0;
        head->syserr.intern = 0;
        head->syserr.errnum = 0;
        head->syserr.moreinfo[0] = '\0';
        result = known(service) ? run(service, *head, sync, completion, timeout_ms)
                                : report(*head, {GC_BAD_SERVICE, 0});
    }
    if (status != nullptr)
        *status = result;
    return result;
}
