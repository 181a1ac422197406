// The peer's own codecs of the framing: little-endian words, the 16-byte
// frame header, the peer-info and answer frames of the association exchange,
// and the joining of frames into messages per channel. Every length read
// from the partner is checked against the bytes there.
#include "parts.h"

#include <algorithm>

namespace testpeer {

// Shifting the value, not copying its memory, puts the low byte first whatever the host's byte
// order: 0x7F01 goes out as 01 7F 00 00.
void put_u32(Bytes &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads four bytes unchecked, so the caller must know they are there. Each byte is widened to
// unsigned before its shift, since a top byte of 0x80 or more shifted as int would reach the sign
// bit.
std::uint32_t get_u32(const std::uint8_t *from)
{
    return static_cast<std::uint32_t>(from[0]) | static_cast<std::uint32_t>(from[1]) << 8 |
           static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[3]) << 24;
}

// The words go out unchecked in wire order, so a script can send a header that contradicts its
// data.
std::array<std::uint8_t, frame_header_size> encode_header(const FrameHeader &header)
{
    Bytes words;
    for (std::uint32_t word : {header.length, header.type, header.flags, header.reserved})
        put_u32(words, word);
    std::array<std::uint8_t, frame_header_size> bytes{};
    std::copy(words.begin(), words.end(), bytes.begin());
    return bytes;
}

// Needs 16 readable bytes at `from`; the limit on the length is left to the caller.
FrameHeader decode_header(const std::uint8_t *from)
{
    return {get_u32(from), get_u32(from + 4), get_u32(from + 8), get_u32(from + 12)};
}

void put_text(Bytes &out, std::string_view text)
{
    put_u32(out, static_cast<std::uint32_t>(text.size()));
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(c));
}

void put_bytes(Bytes &out, std::span<const std::uint8_t> bytes)
{
    put_u32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// On false neither `value` nor the position changes.
bool FieldReader::word(std::int32_t &value)
{
    if (data_.size() < 4)
        return false;
    value = static_cast<std::int32_t>(get_u32(data_.data()));
    data_ = data_.subspan(4);
    return true;
}

bool FieldReader::bytes(Bytes &value)
{
    std::int32_t length = 0;
    // A count of 0 passes and gives an empty value. When the count is refused its four bytes are
    // already taken, so the reader cannot be used to retry.
    if (!word(length) || length < 0 || static_cast<std::size_t>(length) > data_.size())
        return false;
    value.assign(data_.begin(), data_.begin() + length);
    data_ = data_.subspan(static_cast<std::size_t>(length));
    return true;
}

bool FieldReader::text(std::string &value)
{
    Bytes characters;
    if (!bytes(characters))
        return false;
    value.assign(characters.begin(), characters.end());
    return true;
}

Bytes encode_peer_info(const PeerInfo &info)
{
    Bytes out;
    put_u32(out, static_cast<std::uint32_t>(info.level));
    put_u32(out, static_cast<std::uint32_t>(info.flags));
    put_text(out, info.partner);
    put_text(out, info.user);
    // The optional texts carry no tag of their own: the receiver tells them apart by the flags and
    // this order alone, so decode_peer_info must keep the same order.
    if ((info.flags & request_password) != 0)
        put_text(out, info.password);
    if ((info.flags & request_remote) != 0) {
        put_text(out, info.remote_user);
        put_text(out, info.remote_password);
    }
    return out;
}

std::optional<PeerInfo> decode_peer_info(std::span<const std::uint8_t> data)
{
    FieldReader reader(data);
    PeerInfo info;
    // The && chain stops at the first field that fails, and the flags must be read before the
    // tests below use them.
    bool good = reader.word(info.level) && reader.word(info.flags) && reader.text(info.partner) &&
                reader.text(info.user);
    if (good && (info.flags & request_password) != 0)
        good = reader.text(info.password);
    if (good && (info.flags & request_remote) != 0)
        good = reader.text(info.remote_user) && reader.text(info.remote_password);
    if (!good || !reader.at_end())
        return std::nullopt;
    return info;
}

Bytes encode_answer(const Answer &answer)
{
    Bytes out;
    for (std::int32_t word : {answer.status, answer.level, answer.buffer_size})
        put_u32(out, static_cast<std::uint32_t>(word));
    return out;
}

std::optional<Answer> decode_answer(std::span<const std::uint8_t> data)
{
    FieldReader reader(data);
    Answer answer;
    // Three words and then the end of the data: 11 bytes fail in the third word, 13 fail at_end.
    if (!reader.word(answer.status) || !reader.word(answer.level) ||
        !reader.word(answer.buffer_size) || !reader.at_end())
        return std::nullopt;
    return answer;
}

void Reassembler::add(const Frame &frame, std::vector<Message> &messages)
{
    const bool expedited = (frame.header.flags & flag_expedited) != 0;
    // A slot for each channel lets an expedited message pass between the frames of a normal one.
    // With a normal frame, an expedited frame that ends its message and then the last normal
    // frame, the expedited message is completed first.
    std::optional<Message> &open = open_[expedited ? 1 : 0];
    // Only the first frame sets the type; a different type in a later frame of the message is not
    // looked at.
    if (!open)
        open = Message{frame.header.type, expedited, {}, 0};
    open->data.insert(open->data.end(), frame.data.begin(), frame.data.end());
    ++open->frame_count;
    if ((frame.header.flags & flag_end_of_message) != 0) {
        messages.push_back(std::move(*open));
        // Moving from the message leaves the optional engaged, so without the reset the next frame
        // would join the finished message.
        open.reset();
    }
}

}  // namespace testpeer
