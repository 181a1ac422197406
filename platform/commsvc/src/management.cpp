// Management requests: a LISTEN with a completion routine accepts a client
// that asks for management itself, reads its one request, runs it through
// the management objects with the writer's group taken from the peer's
// credentials, and answers it; then the completion routine runs and LISTEN
// returns, so that the caller sees each association in turn.
#include "library.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <portlayer/mo.h>
#include <strings.h>
#include <unistd.h>

namespace commsvc {

namespace {

// The writer's group of a peer: the highest for this process's user or
// root, 0 for another local user, none without an identity.
int32_t writer_class(int32_t peer_uid)
{
    if (peer_uid < 0)
        return MO_WRITER_NONE;
    const auto uid = static_cast<uid_t>(peer_uid);
    return uid == ::geteuid() || uid == 0 ? MO_WRITER_HIGHEST : 0;
}

// A class id or instance: no NUL inside, as MO takes them as C strings.
bool plain_text(const std::string &text) { return text.find('\0') == std::string::npos; }

struct Request {
    uint32_t operation = 0;
    std::string classid;
    std::string instance;
    std::string value;   // wiped when done: a write may carry a password

    ~Request() { explicit_bzero(value.data(), value.size()); }
};

bool parse(std::span<const std::byte> bytes, Request &request)
{
    FieldReader reader(bytes);
    std::string_view classid, instance, value;
    if (!reader.word(request.operation) ||
        (request.operation != GCA_MO_GET && request.operation != GCA_MO_SET) ||
        !reader.counted(classid, GCA_MO_NAME_MAX) || !reader.counted(instance, GCA_MO_NAME_MAX) ||
        !reader.counted(value, GCA_MO_REQUEST_MAX) || !reader.at_end())
        return false;
    request.classid = classid;
    request.instance = instance;
    request.value = value;
    return plain_text(request.classid) && plain_text(request.instance) &&
           (request.operation == GCA_MO_SET || request.value.empty());
}

// Runs a request through MO: its status, and the value a get read.
int32_t run_request(const Request &request, int32_t writer, std::string &read)
{
    if (request.operation == GCA_MO_SET)
        return MOset(writer, request.classid.c_str(), request.instance.c_str(),
                     static_cast<int32_t>(request.value.size()), request.value.data());
    char buffer[GCA_MO_VALUE_MAX] = {};
    const int32_t status =
        MOget(request.classid.c_str(), request.instance.c_str(), sizeof buffer, buffer);
    read = buffer;
    return status;
}

Fault send_answer(Association &association, int32_t status, const std::string &value)
{
    std::vector<std::byte> data(8 + value.size());
    put_u32(data.data(), static_cast<uint32_t>(status));
    put_u32(data.data() + 4, static_cast<uint32_t>(value.size()));
    std::memcpy(data.data() + 8, value.data(), value.size());
    return association.send_frame(GCA_MO_ANSWER_TYPE, data, GCA_FRAME_END_OF_MESSAGE);
}

// Accepts the management association of the block, reads and serves its
// request: false when the client is to be dropped (it sent nothing usable
// within `request_ms` of its accept, or the answer could not go).
bool serve(GCA_LISTEN_BLOCK &block, int request_ms)
{
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return false;
    std::array<std::byte, GCA_ANSWER_SIZE> accept{};
    put_u32(accept.data() + 4, static_cast<uint32_t>(block.level));
    if (association->send_frame(GCA_ANSWER_TYPE, accept, GCA_FRAME_END_OF_MESSAGE))
        return false;

    const Deadline deadline(request_ms);
    FrameData frame(GCA_MO_REQUEST_MAX);   // wiped when it goes
    FrameHeader header;
    if (association->receive(GCA_CHANNEL_NORMAL, {frame.data(), frame.size()}, deadline, header) ||
        header.type != GCA_MO_REQUEST_TYPE)
        return false;

    block.management = 1;
    Request request;
    std::string read;
    if (parse({frame.data(), header.length}, request)) {
        block.mo_operation = static_cast<int32_t>(request.operation);
        const size_t shown = std::min(request.classid.size(), sizeof block.mo_class - 1);
        std::memcpy(block.mo_class, request.classid.data(), shown);
        block.mo_class[shown] = '\0';
        block.mo_status = run_request(request, writer_class(block.peer_uid), read);
    } else {
        block.mo_status = GC_BAD_BLOCK;
    }
    return !send_answer(*association, block.mo_status, read);
}

}  // namespace

int32_t service_listen_completing(GCA_LISTEN_BLOCK &block, int timeout_ms,
                                  void (*completion)(void *))
{
    // LISTEN's time bounds the wait for clients; each client accepted has
    // the whole of it (at most GCA_MO_REQUEST_TIMEOUT_MS for its request)
    // from its accept, so one that came just before the time ran out, or
    // while an earlier one was being dropped, is not cut off.
    const Deadline deadline(timeout_ms);
    const int request_ms = timeout_ms < 0 ? GCA_MO_REQUEST_TIMEOUT_MS
                                          : std::min(timeout_ms, GCA_MO_REQUEST_TIMEOUT_MS);
    int32_t status = 0;
    for (;;) {
        status = service_listen(block, deadline, timeout_ms);
        if (status != 0 || (block.flags & GCA_RQ_MANAGEMENT) == 0 || serve(block, request_ms))
            break;
        // Dropped: the next client is waited for.
        Library::instance().remove(block.assoc_id);
    }
    completion(&block);
    return status;
}

}  // namespace commsvc
