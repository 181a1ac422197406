// The client's calls of the communication library, one per service: each
// fills the service's block as the protocol client needs it and calls
// ZRGCa_call synchronously, waiting except for RECEIVE, which takes the
// caller's time-out. A call fails when the library's result or the status
// in the block is nonzero. SEND, RECEIVE and INTERPRET, which every
// message takes, set each field of their blocks instead of clearing them
// first; the library clears every head.
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "service_calls.h"

namespace {

// Passed as the third argument of every ZRGCa_call made here, next to a null fourth argument.
constexpr int kSynchronous = 1;
// Default time-out of call(); ZRgca_receive is the one wrapper that passes its own value instead.
constexpr int32_t kWait = -1;

// Runs a service on its block; 0 or the failing status, which the block's
// head then holds.
template <class Block>
int32_t call(int32_t service, Block &block, int32_t timeout_ms = kWait)
{
    // Starts at zero so that a status the library leaves unset does not count as a failure.
    int status = 0;
    const int result = ZRGCa_call(service, &block, kSynchronous, nullptr, timeout_ms, &status);
    // The first nonzero value wins, in the order return value, status argument, block head. With
    // result 0, status 5 and head status 7, the failure is 5.
    const int32_t failure = result != 0 ? result : status != 0 ? status : block.head.status;
    // Stored back because callers such as ZRcgc_save build their error text from block.head.
    // Without this, a failure reported only by the return value would be missing there.
    block.head.status = failure;
    return failure;
}

struct ServiceName {
    int32_t service;
    const char *name;
};

// Searched from front to back by number, so the order of entries does not matter. A service
// without an entry gets the fallback name.
constexpr ServiceName kServiceNames[] = {
    {GCA_INITIATE, "GCA_INITIATE"},   {GCA_TERMINATE, "GCA_TERMINATE"},
    {GCA_REQUEST, "GCA_REQUEST"},     {GCA_LISTEN, "GCA_LISTEN"},
    {GCA_SAVE, "GCA_SAVE"},           {GCA_RESTORE, "GCA_RESTORE"},
    {GCA_FORMAT, "GCA_FORMAT"},       {GCA_SEND, "GCA_SEND"},
    {GCA_RECEIVE, "GCA_RECEIVE"},     {GCA_INTERPRET, "GCA_INTERPRET"},
    {GCA_REGISTER, "GCA_REGISTER"},   {GCA_DISASSOC, "GCA_DISASSOC"},
    {GCA_RQRESP, "GCA_RQRESP"},       {GCA_ATTRIBS, "GCA_ATTRIBS"},
};

}  // namespace

extern "C" {

int32_t ZRgca_initiate(GCA_INITIATE_BLOCK *block, ADF_CB *adf_cb, int32_t *size)
{
    // With no block there is no head to hold the status, so the return value alone reports this
    // error.
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_INITIATE_BLOCK{};
    block->level = ZR_GCA_INITIATE_LEVEL;
    block->flags = ZR_GCA_SYNC_MODE;
    block->adf_cb = adf_cb;
    const int32_t status = call(GCA_INITIATE, *block);
    // On failure the caller's size keeps its old value; a null size means the caller does not want
    // it.
    if (status == 0 && size != nullptr)
        *size = block->header_size;
    return status;
}

// The block is neither cleared nor filled here, so what the caller put in its fields goes along
// with the call.
int32_t ZRgca_terminate(GCA_TERMINATE_BLOCK *block)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    return call(GCA_TERMINATE, *block);
}

// The block takes the string pointers themselves, so the strings must stay valid for as long as
// the block is used.
int32_t ZRgca_request(GCA_REQUEST_BLOCK *block, const char *partner, const char *user,
                      const char *password, const char *remote_user,
                      const char *remote_password, int32_t direct)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_REQUEST_BLOCK{};
    block->partner = partner;
    block->user = user;
    block->level = ZR_GCA_REQUEST_LEVEL;
    if (direct != 0)
        block->flags |= GCA_RQ_DIRECT;
    // Only a null password counts as absent; an empty string still sets the flag.
    if (password != nullptr) {
        block->password = password;
        block->flags |= GCA_RQ_PASSWORD;
    }
    // The remote password travels only with a remote user: given without one, it is dropped, and
    // the flag stays clear.
    if (remote_user != nullptr) {
        block->remote_user = remote_user;
        block->remote_password = remote_password;
        block->flags |= GCA_RQ_REMOTE;
    }
    return call(GCA_REQUEST, *block);
}

int32_t ZRgca_save(GCA_SAVE_BLOCK *block, int32_t assoc_id, const char *text, char *name,
                   int32_t name_size)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_SAVE_BLOCK{};
    block->assoc_id = assoc_id;
    block->text = text;
    // The length includes the terminating zero, so "abc" gives 4, while a null text keeps the 0
    // from clearing. The cap at INT_MAX keeps the cast from producing a negative length.
    if (text != nullptr)
        block->text_length =
            static_cast<int32_t>(std::min<std::size_t>(std::strlen(text) + 1, INT_MAX));
    block->name = name;
    block->name_size = name_size;
    return call(GCA_SAVE, *block);
}

// Clearing the block also drops its text pointer, so a caller reusing a block must free the
// earlier text first. Both callers in save_restore.cpp free block.text after success and failure
// alike.
int32_t ZRgca_restore(GCA_RESTORE_BLOCK *block, const char *name)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_RESTORE_BLOCK{};
    block->name = name;
    return call(GCA_RESTORE, *block);
}

int32_t ZRgca_format(GCA_FORMAT_BLOCK *block, void *buffer, int32_t buffer_size)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_FORMAT_BLOCK{};
    block->buffer = buffer;
    block->buffer_size = buffer_size;
    return call(GCA_FORMAT, *block);
}

// The block is not cleared, so a field added to GCA_SEND_BLOCK must be set here too, or it would
// keep the value of the previous send.
int32_t ZRgca_send(GCA_SEND_BLOCK *block, int32_t assoc_id, int32_t type, const void *data,
                   int32_t length, int32_t end_of_message, void *row_descriptor)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    block->assoc_id = assoc_id;
    block->message_type = type;
    block->data = data;
    block->data_length = length;
    block->end_of_message = end_of_message;
    block->row_descriptor = row_descriptor;
    return call(GCA_SEND, *block);
}

int32_t ZRgca_receive(GCA_RECEIVE_BLOCK *block, int32_t assoc_id, int32_t channel, void *buffer,
                      int32_t buffer_size, void *row_descriptor, int32_t timeout_ms)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    block->assoc_id = assoc_id;
    block->channel = channel;
    block->buffer = buffer;
    block->buffer_size = buffer_size;
    block->row_descriptor = row_descriptor;
    return call(GCA_RECEIVE, *block, timeout_ms);
}

int32_t ZRgca_interpret(GCA_INTERPRET_BLOCK *block, void *buffer)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    block->buffer = buffer;
    // Result fields are reset before the call so that type, data and length of an earlier message
    // cannot pass for those of this one.
    block->message_type = 0;
    block->data = nullptr;
    block->data_length = 0;
    block->end_of_data = 0;
    return call(GCA_INTERPRET, *block);
}

int32_t ZRgca_disassoc(GCA_DISASSOC_BLOCK *block, int32_t assoc_id)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_DISASSOC_BLOCK{};
    block->assoc_id = assoc_id;
    return call(GCA_DISASSOC, *block);
}

int32_t ZRgca_attribs(GCA_ATTRIBS_BLOCK *block, int32_t assoc_id)
{
    if (block == nullptr)
        return GC_BAD_BLOCK;
    *block = GCA_ATTRIBS_BLOCK{};
    block->assoc_id = assoc_id;
    return call(GCA_ATTRIBS, *block);
}

// The result is never null and points to a string literal, so callers can print it unchecked and
// must not free it.
const char *ZRgca_service_name(int32_t service)
{
    const auto entry =
        std::find_if(std::begin(kServiceNames), std::end(kServiceNames),
                     [service](const ServiceName &n) { return n.service == service; });
    return entry != std::end(kServiceNames) ? entry->name : "GCA_UNKNOWN";
}

}  // extern "C"
