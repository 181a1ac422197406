// The fake terminal of the tests: a fixed size and speed, keys from a script
// of bytes, time-outs and ends of input, an answer that arrives once the
// terminal has been sent its question, the bytes sent kept in order with
// the points where they were flushed, and each screen image a refresh
// reported. The test controls of te.h switch it on and read it.
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "te_backend.h"

namespace {

// One refresh, copied so that it outlives the caller's arrays. The text and the attributes hold
// lines × columns entries, row after row without separators; `changes` holds one entry per line.
struct Image {
    int32_t row = 0;
    int32_t column = 0;
    int32_t lines = 0;
    int32_t columns = 0;
    std::string text;
    std::basic_string<unsigned char> attributes;
    std::vector<int32_t> changes;
};

class FakeTerminal final : public te::Terminal {
public:
    FakeTerminal(int32_t lines, int32_t columns, int32_t speed)
        : lines_(lines), columns_(columns), speed_(speed)
    {
    }

    int32_t open(TEENV_INFO *info) override
    {
        // Tested first, so a refused open leaves both `info` and the open state as they were.
        if (fail_open)
            return TE_NOT_TERMINAL;
        if (info != nullptr) {
            info->delay_constant = speed_;
            info->lines = lines_;
            info->cols = columns_;
        }
        open_ = true;
        return OK;
    }

    int32_t restore(int32_t) override { return open_ ? OK : TE_NOT_OPEN; }

    int32_t close() override
    {
        if (!open_)
            return TE_NOT_OPEN;
        open_ = false;
        return OK;
    }

    int32_t get(int32_t) override
    {
        // An empty script gives the peer one chance to add events; the null bytes and count 0 tell
        // this call from one made by `send`. The script is then tested again, and the end of input
        // is reported at once, without waiting for the time-out.
        if (script.empty() && peer != nullptr)
            peer(nullptr, 0, peer_context);
        if (script.empty())
            return TE_END_OF_INPUT;
        const int32_t event = script.front();
        script.pop_front();
        return event;
    }

    void drop_input() override
    {
        // Stops at the first negative event, so scripted conditions outlive the flush: of 65, 66,
        // -1, 67 the first two go and -1, 67 stay.
        while (!script.empty() && script.front() >= 0)
            script.pop_front();
    }

    void send(std::string_view bytes) override
    {
        output.append(bytes);
        // Each point is the total output size after a send: "ab" and then "cde" give 2 and 5. An
        // empty send repeats the last point.
        flushes.push_back(static_cast<int32_t>(output.size()));
        // The answer goes behind events still waiting and is cleared so that it arrives once. The
        // peer is called after this, so events it adds to the script follow the answer.
        script.insert(script.end(), answer.begin(), answer.end());
        answer.clear();
        if (peer != nullptr)
            peer(bytes.data(), static_cast<int32_t>(bytes.size()), peer_context);
    }

    void image(int32_t row, int32_t column, char **text, unsigned char **attributes,
               int32_t *changes) override
    {
        Image taken;
        taken.row = row;
        taken.column = column;
        // A positive size from TEtermcap wins over the size the fake was made with, each dimension
        // on its own. The caller's arrays must cover the size chosen here.
        taken.lines = te::image_lines() > 0 ? te::image_lines() : lines_;
        taken.columns = te::image_columns() > 0 ? te::image_columns() : columns_;
        const auto width = static_cast<std::size_t>(taken.columns);
        for (int32_t line = 0; line < taken.lines; ++line) {
            const char *characters = text != nullptr ? text[line] : nullptr;
            const unsigned char *bytes = attributes != nullptr ? attributes[line] : nullptr;
            // A row is copied by width, not up to a NUL, so each row given must hold that many
            // bytes. A missing row is filled with blanks, which keeps the later rows at their
            // offsets.
            if (characters != nullptr)
                taken.text.append(characters, width);
            else
                taken.text.append(width, ' ');
            if (bytes != nullptr)
                taken.attributes.append(bytes, width);
            else
                taken.attributes.append(width, 0);
            taken.changes.push_back(changes != nullptr ? changes[line] : TE_ROW_UNCHANGED);
        }
        images.push_back(std::move(taken));
    }

    bool fail_open = false;
    std::deque<int32_t> script;
    std::vector<int32_t> answer;   // joins the script once output is sent
    std::string output;
    std::vector<int32_t> flushes;
    std::vector<Image> images;
    TE_PEER_FOR_TEST peer = nullptr;
    void *peer_context = nullptr;

private:
    int32_t lines_;
    int32_t columns_;
    int32_t speed_;
    // Only `restore` and `close` depend on this; keys and output work on the fake without an open.
    bool open_ = false;
};

// Null means switched off, and te::terminal() then falls back to the real terminal.
std::unique_ptr<FakeTerminal> fake;

// Copies what fits of `kept` into `out`; returns how many there are in all.
template <class Kept, class Out>
int32_t copy_out(const Kept &kept, Out *out, int32_t room)
{
    // A negative room counts as 0. With 5 entries kept and room for 3, 3 are copied and 5 is
    // returned, so a call with room 0 asks for the size. No NUL is added to copied text.
    const auto copied = std::min(kept.size(), static_cast<std::size_t>(std::max(room, 0)));
    std::copy_n(kept.data(), copied, out);
    return static_cast<int32_t>(kept.size());
}

}  // namespace

te::Terminal *te::fake_terminal() { return fake.get(); }

// A negative line count switches the fake off. Other values make a fresh one, and the earlier
// script, output, images and peer go with the old object.
extern "C" void TEfakeForTest(int32_t lines, int32_t columns, int32_t speed)
{
    if (lines < 0)
        fake.reset();
    else
        fake = std::make_unique<FakeTerminal>(lines, columns, speed);
}

extern "C" void TEfailOpenForTest(int32_t fail)
{
    if (fake != nullptr)
        fake->fail_open = fail != 0;
}

extern "C" void TEscriptForTest(const int32_t *events, int32_t count)
{
    if (fake == nullptr || events == nullptr)
        return;
    // Events are added behind those still waiting, so a script can be built up over several calls.
    for (int32_t i = 0; i < count; ++i)
        fake->script.push_back(events[i]);
}

extern "C" void TEpeerForTest(TE_PEER_FOR_TEST peer, void *context)
{
    if (fake == nullptr)
        return;
    fake->peer = peer;
    fake->peer_context = context;
}

extern "C" void TEanswerForTest(const int32_t *events, int32_t count)
{
    if (fake == nullptr || events == nullptr)
        return;
    // Replaces an answer that has not been released yet, whereas TEscriptForTest appends. A count
    // of 0 or less withdraws it.
    fake->answer.assign(events, events + std::max(count, 0));
}

extern "C" int32_t TEoutputForTest(char *buffer, int32_t room)
{
    return fake != nullptr ? copy_out(fake->output, buffer, room) : 0;
}

extern "C" int32_t TEflushPointsForTest(int32_t *points, int32_t room)
{
    return fake != nullptr ? copy_out(fake->flushes, points, room) : 0;
}

// The pointers handed out lead into the stored image and stay the fake's: use them before the next
// refresh, which may move the stored images, and before the next TEfakeForTest.
extern "C" int32_t TEimageForTest(int32_t index, TE_IMAGE_FOR_TEST *image)
{
    if (fake == nullptr || index < 0 || static_cast<std::size_t>(index) >= fake->images.size())
        return 0;
    const Image &taken = fake->images[static_cast<std::size_t>(index)];
    image->row = taken.row;
    image->column = taken.column;
    image->lines = taken.lines;
    image->columns = taken.columns;
    // Row r starts at r × columns: with 80 columns, row 2 begins at offset 160.
    image->text = taken.text.data();
    image->attributes = taken.attributes.data();
    image->changes = taken.changes.data();
    return 1;
}
