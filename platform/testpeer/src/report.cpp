// The report that a peer run in a child process hands its parent through a
// pipe: the record's error, peer info, answer, close flag and frames, as
// little-endian words and counted strings. The parent rebuilds the messages
// from the frames, so both ways of running record alike.
#include "parts.h"

namespace testpeer {

// Fields go out in the fixed order that decode_record reads, so a change here needs the same
// change there. Each optional part follows a word of 1 or 0. The messages are left out, since the
// frames are enough to rebuild them.
Bytes encode_record(const Record &record)
{
    Bytes out;
    put_text(out, record.error);
    put_u32(out, record.peer_info ? 1 : 0);
    if (const std::optional<PeerInfo> &info = record.peer_info) {
        put_u32(out, static_cast<std::uint32_t>(info->level));
        put_u32(out, static_cast<std::uint32_t>(info->flags));
        for (const std::string *text : {&info->partner, &info->user, &info->password,
                                        &info->remote_user, &info->remote_password})
            put_text(out, *text);
    }
    put_u32(out, record.answer ? 1 : 0);
    if (record.answer) {
        // No count precedes the answer: decode_record reads it as exactly three words, status,
        // level and buffer size.
        const Bytes answer = encode_answer(*record.answer);
        out.insert(out.end(), answer.begin(), answer.end());
    }
    put_u32(out, record.partner_closed ? 1 : 0);
    put_u32(out, static_cast<std::uint32_t>(record.frames.size()));
    for (const Frame &frame : record.frames) {
        // The data gets its own count after the header, so reading it back does not depend on the
        // header's length word.
        const auto head = encode_header(frame.header);
        out.insert(out.end(), head.begin(), head.end());
        put_bytes(out, frame.data);
    }
    return out;
}

bool decode_record(std::span<const std::uint8_t> bytes, Record &record)
{
    FieldReader reader(bytes);
    // Starting from an empty record keeps earlier contents out. When a later read fails the
    // function returns false with the record partly filled, so callers must not use it then.
    record = Record{};
    std::int32_t has_info = 0;
    if (!reader.text(record.error) || !reader.word(has_info))
        return false;
    if (has_info != 0) {
        PeerInfo info;
        if (!reader.word(info.level) || !reader.word(info.flags))
            return false;
        for (std::string *text : {&info.partner, &info.user, &info.password, &info.remote_user,
                                  &info.remote_password})
            if (!reader.text(*text))
                return false;
        record.peer_info = std::move(info);
    }
    std::int32_t has_answer = 0;
    if (!reader.word(has_answer))
        return false;
    if (has_answer != 0) {
        Answer answer;
        if (!reader.word(answer.status) || !reader.word(answer.level) ||
            !reader.word(answer.buffer_size))
            return false;
        record.answer = answer;
    }
    std::int32_t closed = 0;
    std::int32_t frame_count = 0;
    // A negative count would skip the loop and pass as no frames, so it is refused. One that is
    // too large fails at the first missing word below.
    if (!reader.word(closed) || !reader.word(frame_count) || frame_count < 0)
        return false;
    record.partner_closed = closed != 0;
    Reassembler reassembler;
    for (std::int32_t i = 0; i < frame_count; ++i) {
        Frame frame;
        std::int32_t words[4];
        for (std::int32_t &word : words)
            if (!reader.word(word))
                return false;
        frame.header = {static_cast<std::uint32_t>(words[0]), static_cast<std::uint32_t>(words[1]),
                        static_cast<std::uint32_t>(words[2]), static_cast<std::uint32_t>(words[3])};
        if (!reader.bytes(frame.data))
            return false;
        // The frame goes to the reassembler before it is moved into the record; after the move its
        // data would be gone.
        reassembler.add(frame, record.messages);
        record.frames.push_back(std::move(frame));
    }
    // Bytes left over after the last frame mean a mismatch with the writer, so they fail the
    // report too.
    return reader.at_end();
}

}  // namespace testpeer
