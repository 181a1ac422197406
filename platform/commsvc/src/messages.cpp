// The message services on an open association: FORMAT locates a send
// buffer's data area, SEND writes one frame (or holds it), HOLD holds the
// output or writes what is held, RECEIVE fills a buffer with the next frame
// of a channel, INTERPRET reads the header back out of it.
#include "library.h"

#include <algorithm>

namespace commsvc {

// Works on the caller's memory alone and needs no association. The data area starts right behind
// the room for the header, the same layout RECEIVE fills and INTERPRET reads.
int32_t service_format(GCA_FORMAT_BLOCK &block)
{
    if (block.buffer == nullptr)
        return report(block.head, {GC_BAD_BLOCK, 0});
    // A buffer of exactly the header's size is refused too, as no data byte would fit; one byte
    // more gives a data_size of 1.
    if (block.buffer_size <= GCA_FRAME_HEADER_SIZE)
        return report(block.head, {GC_BUFFER_TOO_SMALL, 0});
    block.data_area = static_cast<char *>(block.buffer) + GCA_FRAME_HEADER_SIZE;
    block.data_size = block.buffer_size - GCA_FRAME_HEADER_SIZE;
    return 0;
}

int32_t service_send(GCA_SEND_BLOCK &block)
{
    // The shared pointer keeps the association alive for this call even if another thread removes
    // it from the library meanwhile.
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return report(block.head, {GC_BAD_ASSOC, 0});
    // A null data pointer is good only with length 0, which sends an empty frame. Negative lengths
    // must go here, before the cast to size_t below would make them huge.
    if (block.data_length < 0 || block.data_length > GCA_FRAME_MAX_DATA ||
        (block.data == nullptr && block.data_length > 0))
        return report(block.head, {GC_BAD_BLOCK, 0});
    uint32_t flags = block.end_of_message != 0 ? GCA_FRAME_END_OF_MESSAGE : 0;
    // The caller picks the expedited channel by message type alone; RECEIVE tells the channel from
    // this flag.
    if (block.message_type == GCA_FRAME_EXPEDITED_TYPE ||
        block.message_type == GCA_FRAME_EXPEDITED_SERVER_TYPE)
        flags |= GCA_FRAME_EXPEDITED;
    const std::span data(static_cast<const std::byte *>(block.data),
                         static_cast<size_t>(block.data_length));
    return report(block.head,
                  association->send_frame(static_cast<uint32_t>(block.message_type), data, flags));
}

int32_t service_hold(GCA_HOLD_BLOCK &block)
{
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return report(block.head, {GC_BAD_ASSOC, 0});
    // Any nonzero held sets the first argument, only GCA_HOLD_WRITE the second.
    return report(block.head, association->hold(block.held != 0, block.held == GCA_HOLD_WRITE));
}

int32_t service_receive(GCA_RECEIVE_BLOCK &block, int timeout_ms)
{
    const Deadline deadline(timeout_ms);
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return report(block.head, {GC_BAD_ASSOC, 0});
    if ((block.channel != GCA_CHANNEL_NORMAL && block.channel != GCA_CHANNEL_EXPEDITED &&
         block.channel != GCA_CHANNEL_EITHER) ||
        block.buffer == nullptr)
        return report(block.head, {GC_BAD_BLOCK, 0});
    if (block.buffer_size <= GCA_FRAME_HEADER_SIZE)
        return report(block.head, {GC_BUFFER_TOO_SMALL, 0});

    auto *buffer = static_cast<std::byte *>(block.buffer);
    // The data is received straight into its final place, so the header can be put in front
    // afterwards without moving anything.
    const std::span data(buffer + GCA_FRAME_HEADER_SIZE,
                         static_cast<size_t>(block.buffer_size - GCA_FRAME_HEADER_SIZE));
    FrameHeader header;
    if (Fault fault = association->receive(block.channel, data, deadline, header))
        return report(block.head, fault);
    encode_header(header, buffer);
    // GCA_CHANNEL_EITHER is overwritten with the channel the frame came on, so a caller that
    // reuses the block must set it again to wait on both.
    if (block.channel == GCA_CHANNEL_EITHER)
        block.channel = (header.flags & GCA_FRAME_EXPEDITED) != 0 ? GCA_CHANNEL_EXPEDITED : GCA_CHANNEL_NORMAL;
    return 0;
}

int32_t service_interpret(GCA_INTERPRET_BLOCK &block)
{
    if (block.buffer == nullptr)
        return report(block.head, {GC_BAD_BLOCK, 0});
    const FrameHeader header = decode_header(static_cast<const std::byte *>(block.buffer));
    if (!header_valid(header))
        return report(block.head, {GC_PROTOCOL, 0});
    block.message_type = static_cast<int32_t>(header.type);
    // Points into the caller's buffer, not to a copy: it holds only until the buffer is freed or
    // filled again.
    block.data = static_cast<char *>(block.buffer) + GCA_FRAME_HEADER_SIZE;
    block.data_length = static_cast<int32_t>(header.length);
    block.end_of_data = (header.flags & GCA_FRAME_END_OF_MESSAGE) != 0 ? 1 : 0;
    return 0;
}

}  // namespace commsvc
