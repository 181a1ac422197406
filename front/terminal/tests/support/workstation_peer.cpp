// The stand-in workstation program of the tests (workstation_peer.h).
#include "workstation_peer.h"

#include <cstdint>
#include <vector>

#include <portlayer/te.h>

namespace {

// Plays the workstation's side of a framed line protocol for tests. Bytes from the system enter
// receive(), which cuts them into frames; take_frame() checks each one and stores its messages,
// and answer() then picks a reply for each new message. When attached, on_line() carries this
// traffic to and from the fake terminal, and a read that finds no input takes the next queued
// event instead. Replies and framed events share one outgoing sequence letter, so they must be
// framed in the order they are sent.
constexpr char kStx = 0x02;
constexpr char kSoh = 0x01;
constexpr char kCr = 0x0D;

// The low eight bits of the sum, shifted right by two, give 0 to 63, so the result lies between
// 0x20 and 0x5F and cannot be mistaken for STX, SOH or CR. For "X310A" the sum is 301, which gives
// 45, then 11, then 43, a '+'.
char checksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return static_cast<char>(((sum & 0xFFu) >> 2) + 0x20u);
}

char next_letter(char letter) { return letter == 'Z' ? 'A' : static_cast<char>(letter + 1); }

void to_input(const std::string &bytes)
{
    std::vector<int32_t> events;
    // Going through unsigned char keeps bytes above 0x7F from becoming negative events.
    for (const char byte : bytes)
        events.push_back(static_cast<unsigned char>(byte));
    if (!events.empty())
        TEscriptForTest(events.data(), static_cast<int32_t>(events.size()));
}

void on_line(const char *bytes, int32_t count, void *context)
{
    auto *peer = static_cast<WorkstationPeer *>(context);
    // Null bytes mean that the system looked for input and found none; that is when an event is
    // delivered.
    if (bytes != nullptr)
        to_input(peer->receive(std::string_view(bytes, static_cast<std::size_t>(count))));
    else
        to_input(peer->next_event());
}

}  // namespace

// Unhooks the callback, which holds a plain pointer to this peer.
WorkstationPeer::~WorkstationPeer() { detach(); }

void WorkstationPeer::attach()
{
    TEpeerForTest(on_line, this);
    attached_ = true;
}

void WorkstationPeer::detach()
{
    if (attached_)
        TEpeerForTest(nullptr, nullptr);
    attached_ = false;
}

std::string WorkstationPeer::frame_with(std::string_view payload, char letter)
{
    std::string body(payload);
    // The checksum covers the payload and the letter but not the STX. "X310" with 'A' becomes STX,
    // "X310A+", SOH, CR.
    body += letter;
    std::string framed(1, kStx);
    framed += body;
    framed += checksum(body);
    framed += kSoh;
    framed += kCr;
    return framed;
}

std::string WorkstationPeer::frame(std::string_view payload, bool resync)
{
    const char letter = resync ? '?' : out_letter_;
    // After a resync frame, sent with '?', the count starts again at 'A'.
    out_letter_ = resync ? 'A' : next_letter(out_letter_);
    return frame_with(payload, letter);
}

std::vector<std::string> WorkstationPeer::with(std::string_view identifier) const
{
    std::vector<std::string> found;
    for (const std::string &message : messages_)
        if (message.compare(0, identifier.size(), identifier) == 0)
            found.push_back(message);
    return found;
}

std::string WorkstationPeer::next_event()
{
    if (events_.empty())
        return {};
    Event event = std::move(events_.front());
    events_.pop_front();
    // Framed only now, so that its letter follows the replies sent while it waited. A raw event
    // uses up no letter.
    return event.raw ? event.bytes : frame(event.bytes);
}

std::string WorkstationPeer::receive(std::string_view bytes)
{
    std::string answers;
    const std::size_t before = messages_.size();
    // The framing state lives in members, so a frame may be split over several calls.
    for (const char byte : bytes) {
        if (after_soh_) {
            after_soh_ = false;
            // A wrong byte here is noted and then handled as usual, so an STX still opens the next
            // frame.
            if (byte != kCr)
                faults_.push_back("no CR after SOH");
            else
                continue;
        }
        if (!in_frame_) {
            if (byte == kStx) {
                in_frame_ = true;
                pending_.clear();
            } else {
                other_ += byte;
            }
            continue;
        }
        // An STX inside a frame is kept too; take_frame() splits the batch at it.
        if (byte != kSoh) {
            pending_ += byte;
            continue;
        }
        in_frame_ = false;
        after_soh_ = true;
        take_frame(pending_);
    }
    // Answers come after all bytes are parsed, so a '?' frame in them resets the outgoing letter
    // first.
    for (std::size_t i = before; i < messages_.size(); ++i)
        answers += answer(messages_[i]);
    return answers;
}

void WorkstationPeer::take_frame(const std::string &body)
{
    // The shortest body is a letter and a checksum around an empty payload.
    if (body.size() < 2) {
        faults_.push_back("frame too short");
        return;
    }
    const std::string_view checked(body.data(), body.size() - 1);
    if (body.back() != checksum(checked)) {
        faults_.push_back("checksum");
        return;
    }
    const char letter = checked.back();
    if (letter == '?') {
        in_letter_ = out_letter_ = 'A';
    } else if (letter != in_letter_) {
        faults_.push_back(std::string("letter ") + letter + " for " + in_letter_);
        // Counting goes on from the letter received, so one gap gives one fault: D where B was due
        // is noted, and E is expected next. The frame is still taken.
        in_letter_ = next_letter(letter);
    } else {
        in_letter_ = next_letter(in_letter_);
    }
    const std::string payload(checked.substr(0, checked.size() - 1));
    if (payload.size() > 250)
        faults_.push_back("payload of " + std::to_string(payload.size()) + " bytes");
    frames_.push_back(payload);
    if (payload.compare(0, 4, "X050") == 0) {
        long_left_ = std::stoul(payload.substr(4));
        long_.clear();
        return;
    }
    if (payload.compare(0, 4, "X051") == 0) {
        long_ += payload.substr(4);
        // long_left_ holds the announced total and is not counted down; the message is stored once
        // the collected pieces reach it.
        if (long_.size() >= long_left_)
            messages_.push_back(long_);
        if (long_.size() > long_left_)
            faults_.push_back("long message longer than announced");
        return;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = payload.find(kStx, start);
        // "X010", STX, "P005" gives two messages; a payload without STX is a single one.
        messages_.push_back(payload.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::string WorkstationPeer::answer(const std::string &message)
{
    const std::string id = message.substr(0, 4);
    auto queued = replies_.find(id);
    // A queued reply goes before the built-in answer, and each is used once, in the order queued.
    if (queued != replies_.end() && !queued->second.empty()) {
        std::string payload = std::move(queued->second.front());
        queued->second.pop_front();
        return frame(payload);
    }
    const int *v = settings_.version;
    if (id == "X010")
        return settings_.answer_begin ? frame("X310") : std::string();
    // The default version 6, 3, 3, 1 gives "P2606.3/3 display/1)".
    if (id == "P005")
        return frame("P260" + std::to_string(v[0]) + "." + std::to_string(v[1]) + "/" +
                     std::to_string(v[2]) + " display/" + std::to_string(v[3]) + ")");
    if (id == "P006")
        return frame("P2611;2,3,4,5,6;workstation;");
    if (id == "P007")
        return frame("P2621,2,3,4,5,6," + std::to_string(settings_.terminal) + ",8,9;10;11,12,13,14;");
    if (id == "X016")
        return frame("X316" + std::to_string(settings_.accept));
    if (id == "X033")
        return frame("X333");
    if (id == "X034")
        return frame("X334");
    if (id == "X036")
        return frame("X3361");
    // Other messages get no answer, and no letter is used up.
    return {};
}
