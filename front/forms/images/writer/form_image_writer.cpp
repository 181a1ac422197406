// The form image file writer: directory, entry names and chunks laid out
// field by field, little-endian.
#include "form_image_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "fe_images.h"

namespace form_images {
namespace {

// A directory entry is a name of 32 bytes and a 4-byte file offset.
constexpr std::size_t kEntry = 36;

// Writes low byte first by shifting, so the file is the same on any host. The vector must already
// reach at + 4; append32 grows it before calling.
void put32(std::vector<uint8_t> &out, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void append32(std::vector<uint8_t> &out, uint32_t value)
{
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, value);
}

// The name takes 32 bytes, filled up with zeros; a longer one is cut and has no NUL. The position
// is kept as an index because the resize may move the buffer.
void append_name(std::vector<uint8_t> &out, const std::string &name)
{
    std::size_t at = out.size();
    out.resize(at + 32, 0);
    std::memcpy(out.data() + at, name.data(), std::min<std::size_t>(name.size(), 32));
}

std::string folded(const std::string &name)
{
    std::string lower = name;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

// Stores the frame to a temporary file and reads it back, as only the file holds the image. The
// result is empty if the store fails or the file cannot be opened again, so an empty vector means
// no image.
std::vector<uint8_t> frame_image(FRAME *frame)
{
    DSDESC desc{};
    desc.ds_mode = DS_MODE_FILE;
    if (DSstore(&desc, DS_FRAME_TEMPLATE, frame, ZRFDgfdGetFdDstab()) != 0)
        return {};
    std::vector<uint8_t> bytes;
    if (FILE *file = std::fopen(desc.ds_file, "rb")) {
        // c is an int so that a byte 0xFF stays distinct from EOF; as a char it could end the loop
        // early.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    std::remove(desc.ds_file);
    return bytes;
}

std::vector<uint8_t> file_bytes(Version version, const std::vector<Form> &given, const Options &options)
{
    std::vector<Form> forms = given;
    std::size_t entries = 284;
    std::size_t directory = 8;
    std::vector<uint8_t> out(8, 0);
    if (version == Version::v5_0) {
        // Four bytes take the NUL of "5.0" along. This version has no count word, so its directory
        // starts at 4 and not at 8.
        std::memcpy(out.data(), "5.0", 4);
        entries = 113;
        directory = 4;
        out.resize(4);
    } else if (version == Version::v6_01) {
        std::memcpy(out.data(), "6.01", 4);
        // A count word from the options changes only the stored number here; the directory keeps
        // its 284 entries. In version 6.1 below the same option also sets the size of the
        // directory.
        put32(out, 4, options.count_word < 0 ? 284u : static_cast<uint32_t>(options.count_word));
    } else {
        std::memcpy(out.data(), "6.1", 4);
        entries = options.count_word < 0 ? std::max<std::size_t>(284, forms.size())
                                          : static_cast<std::size_t>(options.count_word);
        put32(out, 4, static_cast<uint32_t>(entries));
        // Sorts without regard to case, and stably, so names that differ only in case keep the
        // order given. The loop after it replaces any entry the caller chose with the sorted
        // place.
        std::stable_sort(forms.begin(), forms.end(),
                         [](const Form &a, const Form &b) { return folded(a.name) < folded(b.name); });
        for (std::size_t i = 0; i < forms.size(); ++i)
            forms[i].entry = static_cast<int32_t>(i);
    }
    out.resize(directory + entries * kEntry, 0);
    if (version == Version::v6_1)
        out.resize(std::max<std::size_t>(out.size(), 10240), 0);
    // Entries asked for are marked before any form is placed. Otherwise a form without an entry
    // could take a place that a later form names.
    std::vector<bool> taken(entries, false);
    for (const Form &form : forms)
        if (form.entry >= 0 && static_cast<std::size_t>(form.entry) < entries)
            taken[static_cast<std::size_t>(form.entry)] = true;
    for (Form &form : forms) {
        std::size_t entry = 0;
        if (form.entry >= 0) {
            entry = static_cast<std::size_t>(form.entry);
        } else {
            while (entry < entries && taken[entry])
                ++entry;
            taken[entry] = true;
        }
        const std::size_t at = directory + entry * kEntry;
        std::memcpy(out.data() + at, form.name.data(), std::min<std::size_t>(form.name.size(), 32));
        // The offset has to be taken before the name is appended, as at this moment the end of the
        // file is where the form will start.
        put32(out, at + 32, static_cast<uint32_t>(out.size()));
        append_name(out, form.name);
        append32(out, static_cast<uint32_t>(form.data.size()));
        if (version == Version::v6_1) {
            // With the name and the size the 28 zeros make a head of 64 bytes, and the data
            // follows in one piece without chunk lengths.
            out.resize(out.size() + 28, 0);
            out.insert(out.end(), form.data.begin(), form.data.end());
            continue;
        }
        const std::size_t pieces = std::max<std::size_t>(1, options.chunks);
        // Rounds up so that the pieces are enough: 10 bytes in 3 pieces give a step of 4 and
        // chunks of 4, 4 and 2. There may be fewer than asked: 5 bytes in 4 pieces give 2, 2 and
        // 1. Empty data writes no chunk at all.
        const std::size_t step = std::max<std::size_t>(1, (form.data.size() + pieces - 1) / pieces);
        for (std::size_t from = 0; from < form.data.size(); from += step) {
            const std::size_t length = std::min(step, form.data.size() - from);
            append32(out, static_cast<uint32_t>(length));
            out.insert(out.end(), form.data.begin() + static_cast<std::ptrdiff_t>(from),
                       form.data.begin() + static_cast<std::ptrdiff_t>(from + length));
        }
    }
    return out;
}

bool write_file(const std::string &path, Version version, const std::vector<Form> &forms, const Options &options)
{
    const std::vector<uint8_t> bytes = file_bytes(version, forms, options);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A path that cannot be opened leaves the stream failed, the write then does nothing, and the
    // result is false.
    return static_cast<bool>(out);
}

}  // namespace form_images
