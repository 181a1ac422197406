// The test management client: REQUEST with GCA_RQ_MANAGEMENT, one SEND, one
// RECEIVE of the answer, DISASSOC.
#include "management_client.h"

#include <vector>

namespace management_client {

namespace {

// Appends `value` as four bytes, lowest first, whatever the host's byte order: 61 goes out as 3D
// 00 00 00. word_at reads the same order back.
void put_word(std::string &to, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        to += static_cast<char>((value >> shift) & 0xFF);
}

// The caller must know that four bytes are there; nothing is checked here.
uint32_t word_at(const unsigned char *bytes)
{
    // A byte is promoted to int before a shift, so the top one is made unsigned first: 0x80 << 24
    // does not fit an int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

template <class Block>
int32_t call(int service, Block &block, int timeout_ms = -1)
{
    return ZRGCa_call(service, &block, 1, nullptr, timeout_ms, nullptr);
}

}  // namespace

// Puts each part's length before its bytes, so a part may be empty or hold any byte. Class id
// "ab", instance "0" and an empty value give 4 + (4 + 2) + (4 + 1) + 4 = 19 bytes.
std::string request_frame(uint32_t operation, std::string_view classid, std::string_view instance,
                          std::string_view value)
{
    std::string frame;
    put_word(frame, operation);
    for (std::string_view part : {classid, instance, value}) {
        put_word(frame, static_cast<uint32_t>(part.size()));
        frame.append(part);
    }
    return frame;
}

// Runs the services in order; the first that fails leaves its status in answer.transport and the
// later steps are passed over. Once REQUEST has succeeded every path ends in the DISASSOC below,
// so there must be no early return after it.
Answer send_request(const std::string &address, std::optional<std::string_view> frame, uint32_t type,
                int timeout_ms)
{
    Answer answer;
    GCA_INITIATE_BLOCK initiate{};
    if ((answer.transport = call(GCA_INITIATE, initiate)) != 0)
        return answer;
    GCA_REQUEST_BLOCK request{};
    request.partner = address.c_str();
    request.user = "";
    request.flags = GCA_RQ_DIRECT | GCA_RQ_MANAGEMENT;
    request.level = 61;
    if ((answer.transport = call(GCA_REQUEST, request, timeout_ms)) != 0)
        return answer;
    // Without a frame transport stays 0, so the RECEIVE still runs and waits on a server that was
    // asked nothing.
    if (frame) {
        GCA_SEND_BLOCK send{};
        send.assoc_id = request.assoc_id;
        send.message_type = static_cast<int32_t>(type);
        send.data = frame->data();
        send.data_length = static_cast<int32_t>(frame->size());
        send.end_of_message = 1;
        answer.transport = call(GCA_SEND, send);
    }
    std::vector<unsigned char> buffer(GCA_FRAME_HEADER_SIZE + 2 * GCA_MO_VALUE_MAX);
    GCA_RECEIVE_BLOCK receive{};
    receive.assoc_id = request.assoc_id;
    receive.channel = GCA_CHANNEL_NORMAL;
    receive.buffer = buffer.data();
    receive.buffer_size = static_cast<int32_t>(buffer.size());
    if (answer.transport == 0)
        answer.transport = call(GCA_RECEIVE, receive, timeout_ms);
    GCA_INTERPRET_BLOCK interpret{};
    interpret.buffer = buffer.data();
    if (answer.transport == 0 && (answer.transport = call(GCA_INTERPRET, interpret)) == 0) {
        const auto *data = static_cast<const unsigned char *>(interpret.data);
        const auto length = static_cast<uint32_t>(interpret.data_length);
        // The length test must come first: word_at(data + 4) needs eight bytes, and length - 8 is
        // unsigned and would wrap. With 13 bytes of data a value of up to 5 is taken.
        if (interpret.message_type != GCA_MO_ANSWER_TYPE || length < 8 ||
            word_at(data + 4) > length - 8) {
            answer.transport = GC_PROTOCOL;
        } else {
            answer.status = static_cast<int32_t>(word_at(data));
            answer.value.assign(reinterpret_cast<const char *>(data + 8), word_at(data + 4));
        }
    }
    GCA_DISASSOC_BLOCK disassoc{};
    disassoc.assoc_id = request.assoc_id;
    // The status is dropped, so that an earlier failure stays in answer.transport.
    call(GCA_DISASSOC, disassoc);
    return answer;
}

}  // namespace management_client
