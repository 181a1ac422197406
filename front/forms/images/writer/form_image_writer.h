// The writer of form image files: the three versions of the format, from
// the mode-1 structure images of frames with their trailers. Older versions
// cut each image into chunks and place each form at the directory entry
// asked for; "6.1" sorts the directory case-blind. The build writes the
// tools' form file with it and the tests write their files; it is not part
// of a shipped library, and the program that links it links libformsrt (or
// its objects) for the structure images.
#ifndef FRONT_FORMS_IMAGES_WRITER_FORM_IMAGE_WRITER_H
#define FRONT_FORMS_IMAGES_WRITER_FORM_IMAGE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "fe_forms.h"

namespace form_images {

enum class Version { v5_0, v6_01, v6_1 };

struct Form {
    std::string name;
    std::vector<uint8_t> data;   // the image and its trailer
    int32_t entry = -1;          // older versions: the directory entry (-1: the next free one)
};

struct Options {
    int32_t count_word = -1;     // "6.01": the unused count word (-1: 284); "6.1": the count (-1: 284)
    std::size_t chunks = 3;      // older versions: chunks per image
};

// The mode-1 structure image of a frame with its trailer, as a form file
// holds it; empty when the frame cannot be stored.
std::vector<uint8_t> frame_image(FRAME *frame);

// The bytes of a form image file holding the forms.
std::vector<uint8_t> file_bytes(Version version, const std::vector<Form> &forms, const Options &options = {});

// Writes them to `path`: true when all were written.
bool write_file(const std::string &path, Version version, const std::vector<Form> &forms,
                const Options &options = {});

}  // namespace form_images

#endif
