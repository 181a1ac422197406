// Scripts of the test peer: the named steps, the check of a script before it
// runs, and the player that carries the steps out on a link, recording what
// the partner sends. A step that fails ends the script with its reason.
#include "parts.h"

#include <algorithm>
#include <numeric>

namespace testpeer {

// The factories fill only the fields their action uses and leave the rest at their defaults.
// validate relies on that to spot frame sizes, flags or an expedited mark on a step that is no
// send.
Step Step::answer(Answer reply)
{
    Step step;
    step.action = Action::answer;
    step.reply = reply;
    return step;
}

Step Step::request(PeerInfo info)
{
    Step step;
    step.action = Action::request;
    step.info = std::move(info);
    return step;
}

Step Step::send(std::uint32_t type, Bytes data)
{
    Step step;
    step.action = Action::send;
    step.type = type;
    step.data = std::move(data);
    return step;
}

Step Step::raw_frame(FrameHeader header, Bytes data)
{
    Step step;
    step.action = Action::raw_frame;
    step.header = header;
    step.data = std::move(data);
    return step;
}

Step Step::expect(std::uint32_t type, int timeout_ms)
{
    Step step;
    step.action = Action::expect;
    step.type = type;
    step.ms = timeout_ms;
    return step;
}

Step Step::stall(int ms)
{
    Step step;
    step.action = Action::stall;
    step.ms = ms;
    return step;
}

Step Step::close()
{
    Step step;
    step.action = Action::close;
    return step;
}

Step Step::cut_next_frame(std::size_t keep)
{
    Step step;
    step.action = Action::cut_next_frame;
    step.keep = keep;
    return step;
}

// Returns the step itself, so a call can be chained onto a factory, as in
// Step::send(...).frames({5, 5}).flags({0, 1}). The sizes are not compared with the data until
// validate sees the whole script.
Step &Step::frames(std::vector<std::size_t> sizes)
{
    frame_sizes = std::move(sizes);
    return *this;
}

Step &Step::expedited()
{
    is_expedited = true;
    return *this;
}

// One word per frame, used as given in place of the computed flags.
Step &Step::flags(std::vector<std::uint32_t> words)
{
    frame_flags = std::move(words);
    return *this;
}

namespace {

// Only views the bytes of the step it was planned from, so that step must stay alive and unchanged
// until the frame is written.
struct PlannedFrame {
    FrameHeader header;
    std::span<const std::uint8_t> data;
};

// The frames of a send step, in order.
std::vector<PlannedFrame> plan_frames(const Step &step)
{
    // Without sizes the data makes one frame. Empty data still gives one frame of length 0, so an
    // empty message can be sent.
    const std::vector<std::size_t> sizes =
        step.frame_sizes.empty() ? std::vector<std::size_t>{step.data.size()} : step.frame_sizes;
    std::vector<PlannedFrame> frames;
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::uint32_t flags = 0;
        // Given flag words win outright: neither the end flag nor the expedited flag is added to
        // them. Otherwise the last frame alone gets the end flag, and every frame of an expedited
        // step gets the expedited flag.
        if (!step.frame_flags.empty())
            flags = step.frame_flags[i];
        else
            flags = (i + 1 == sizes.size() ? flag_end_of_message : 0) |
                    (step.is_expedited ? flag_expedited : 0);
        // Sizes {20, 30, 6} over 56 bytes cut at offsets 0, 20 and 50. subspan needs each piece to
        // lie inside the data, which validate ensures by comparing the sum of the sizes with the
        // data's length.
        frames.push_back({{static_cast<std::uint32_t>(sizes[i]), step.type, flags, 0},
                          std::span(step.data).subspan(at, sizes[i])});
        at += sizes[i];
    }
    return frames;
}

// Indexes count from 0 but the text counts from 1, as the stage names in run_script do.
[[noreturn]] void invalid(std::size_t index, const std::string &why)
{
    throw std::invalid_argument("script step " + std::to_string(index + 1) + ": " + why);
}

// The size on the wire of the first frame that a send or raw_frame step
// writes, read off the step as written (it may not be checked yet).
std::size_t first_frame_size(const Step &step)
{
    // A send with sizes {5, 20} gives 16 + 5 = 21 even if its data is only 10 bytes long. Calling
    // plan_frames here instead would slice past the end of such data.
    if (step.action == Action::send && !step.frame_sizes.empty())
        return frame_header_size + step.frame_sizes.front();
    return frame_header_size + step.data.size();
}

std::string type_text(std::uint32_t type)
{
    return "a message of type " + std::to_string(type);
}

// Carries the steps out on one link.
class Player {
public:
    // Keeps references only, so the link and the record must outlive the player. The record has to
    // be the one the link fills, because expect looks for messages in it.
    Player(Link &link, Record &record) : link_(link), record_(record) {}

    void play(const Step &step)
    {
        // Stalling and closing still make sense on a closed link; every other action fails here,
        // even arming a cut.
        if (link_.closed() && step.action != Action::stall && step.action != Action::close)
            throw ScriptFailure("the link is closed");
        switch (step.action) {
        case Action::answer: {
            // Waits for the peer info first, so the answer goes out only after the partner has
            // asked and its request has been decoded and stored.
            const std::optional<PeerInfo> info =
                decode_peer_info(expect(peer_info_type, patience_ms).data);
            if (!info)
                throw ScriptFailure("the partner's peer info is malformed");
            record_.peer_info = info;
            write_frame({0, answer_type, flag_end_of_message, 0}, encode_answer(step.reply));
            break;
        }
        case Action::request: {
            // The 0 in the length place is overwritten by write_frame with the size of the encoded
            // info.
            write_frame({0, peer_info_type, flag_end_of_message, 0}, encode_peer_info(step.info));
            const std::optional<Answer> answer =
                decode_answer(expect(answer_type, patience_ms).data);
            if (!answer)
                throw ScriptFailure("the partner's answer is not 12 bytes");
            record_.answer = answer;
            break;
        }
        case Action::send:
            // A false result means the frame was cut and the link closed, so the remaining frames
            // of the step are dropped without counting as a failure.
            for (const PlannedFrame &frame : plan_frames(step))
                if (!write_frame(frame.header, frame.data))
                    break;
            break;
        case Action::raw_frame:
            // The header's length word is sent as the script gave it, even if it disagrees with
            // the data. Tests build malformed frames this way.
            write_raw(step.header, step.data);
            break;
        case Action::expect:
            expect(step.type, step.ms);
            break;
        case Action::stall:
            link_.idle(after_ms(step.ms));
            break;
        case Action::close:
            link_.close();
            break;
        case Action::cut_next_frame:
            // Nothing is written yet: the value waits for write_raw, which applies it to the next
            // frame.
            cut_ = step.keep;
            break;
        }
    }

private:
    // The next message of `type` after the last one matched.
    const Message &expect(std::uint32_t type, int timeout_ms)
    {
        // Messages passed over on the way to a match stay in the record but cannot be matched
        // later. If the messages are peer info, ack, query and next_ is 1, expecting a query finds
        // index 2 and sets next_ to 3; expecting an ack after that needs a new one.
        std::size_t found = 0;
        // A timeout has to leave by an exception, since the lines below index the record with
        // found and need the condition to have held.
        link_.wait_for(
            [&] {
                for (found = next_; found < record_.messages.size(); ++found)
                    if (record_.messages[found].type == type)
                        return true;
                return false;
            },
            after_ms(timeout_ms), type_text(type));
        next_ = found + 1;
        // Refers to the message inside the record. The callers decode it at once, before the link
        // can take in more.
        return record_.messages[found];
    }

    // A frame whose length word is its data's; false when it was cut.
    bool write_frame(FrameHeader header, std::span<const std::uint8_t> data)
    {
        // The narrowing is exact for send steps because validate refuses frames longer than
        // UINT32_MAX.
        header.length = static_cast<std::uint32_t>(data.size());
        return write_raw(header, data);
    }

    // The header as given and the data; false when the frame was cut and
    // the link closed.
    bool write_raw(const FrameHeader &header, std::span<const std::uint8_t> data)
    {
        // Header and data are joined in one buffer, so a cut can be counted from the first header
        // byte and fall in either part.
        Bytes bytes;
        const auto head = encode_header(header);
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
        if (!cut_) {
            link_.write(bytes, after_ms(patience_ms));
            return true;
        }
        // Keeping 21 bytes of a frame with 20 data bytes writes the 16 header bytes and 5 of the
        // data. first needs the count to be no larger than the buffer, which validate guarantees
        // by demanding less than the whole frame.
        link_.write(std::span(bytes).first(*cut_), after_ms(patience_ms));
        cut_.reset();
        link_.close();
        return false;
    }

    Link &link_;
    Record &record_;
    std::size_t next_ = 0;               // the first message an expect may match
    std::optional<std::size_t> cut_;     // bytes to write of the next frame
};

}  // namespace

// Throws std::invalid_argument at the first faulty step. The player does not repeat these checks
// and depends on them for its slicing, so a script must pass here before it is run.
void validate(const Script &script)
{
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Step &step = script[i];
        const bool send = step.action == Action::send;
        if (!send && (!step.frame_sizes.empty() || !step.frame_flags.empty() || step.is_expedited))
            invalid(i, "frames, flags and expedited apply to a send step only");
        // The sum starts from a std::size_t zero so that it is not added up in int. Sizes {4, 5}
        // for 10 bytes give 9 and are refused, as are {4, 7} with 11.
        if (send && !step.frame_sizes.empty() &&
            std::accumulate(step.frame_sizes.begin(), step.frame_sizes.end(), std::size_t{0}) !=
                step.data.size())
            invalid(i, "the frame sizes do not add up to the data's " +
                           std::to_string(step.data.size()) + " bytes");
        // No sizes means one frame, so a plain send may carry exactly one flag word.
        const std::size_t frame_count = std::max<std::size_t>(step.frame_sizes.size(), 1);
        if (send && !step.frame_flags.empty() && step.frame_flags.size() != frame_count)
            invalid(i, "one flag word is needed for each of the " + std::to_string(frame_count) +
                           " frames");
        if (send)
            for (std::size_t size : step.frame_sizes.empty() ? std::vector{step.data.size()}
                                                            : step.frame_sizes)
                if (size > UINT32_MAX)
                    invalid(i, "a frame too long for its length word");
        // Only these two steps use ms as a time the script chooses; the waits inside answer and
        // request use patience_ms.
        if ((step.action == Action::expect || step.action == Action::stall) && step.ms < 0)
            invalid(i, "a negative time");
        if (step.action != Action::cut_next_frame)
            continue;
        // The end of the script is tested first, which keeps script[i + 1] in range.
        if (i + 1 == script.size() || (script[i + 1].action != Action::send &&
                                       script[i + 1].action != Action::raw_frame))
            invalid(i, "a cut needs a send or raw_frame step after it");
        // For 10 data bytes in one frame the whole is 26, so 1 to 25 may be kept. With sizes {5,
        // 5} the first frame is 21 bytes and the limit is 20.
        if (step.keep == 0 || step.keep >= first_frame_size(script[i + 1]))
            invalid(i, "a cut keeps more than nothing and less than the whole frame");
    }
}

// With a listener of 0 or more the connection is accepted here and replaces fd; otherwise fd must
// already be a connection. Failures derived from std::exception end up as text in the record and
// do not reach the caller.
void run_script(const Script &script, int fd, int listener, int stop, Record &record)
{
    // Declared outside the try block so that the handler can still name the stage that failed.
    std::string stage = "connecting";
    try {
        if (listener >= 0)
            fd = accept_one(listener, stop, after_ms(patience_ms));
        // The link comes before the player, which refers to it. Both are destroyed before the
        // handler runs, so a failed script no longer holds its link when the error is stored.
        Link link(fd, stop, record);
        Player player(link, record);
        for (std::size_t i = 0; i < script.size(); ++i) {
            stage = "step " + std::to_string(i + 1);
            player.play(script[i]);
        }
        stage = "the end";
        // Reached only if every step succeeded; a failure here is reported under "the end" and not
        // under the last step.
        link.finish(after_ms(patience_ms));
    } catch (const std::exception &failure) {
        record.error = stage + ": " + failure.what();
    }
}

}  // namespace testpeer
