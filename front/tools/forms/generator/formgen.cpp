// formgen OUTPUT DEFINITION...: writes the form file OUTPUT (version "6.1")
// holding the form of each definition file. The build runs it to make the
// tools' "qmxforms.fnx"; a wrong definition stops it with the file and line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fe_memory.h"
#include "form_definitions.h"
#include "form_image_writer.h"

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: formgen OUTPUT DEFINITION...\n");
        return 2;
    }
    FEbegintag();
    std::vector<form_images::Form> forms;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "formgen: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        FRAME *frame = form_definitions::build_form(argv[i], text, error);
        if (frame == nullptr) {
            std::fprintf(stderr, "formgen: %s\n", error.c_str());
            return 1;
        }
        for (const form_images::Form &form : forms)
            if (form.name == frame->frname) {
                std::fprintf(stderr, "formgen: %s: form %s is defined twice\n", argv[i], frame->frname);
                return 1;
            }
        std::vector<uint8_t> image = form_images::frame_image(frame);
        if (image.empty()) {
            std::fprintf(stderr, "formgen: %s: form %s cannot be stored\n", argv[i], frame->frname);
            return 1;
        }
        forms.push_back({frame->frname, std::move(image)});
    }
    // Written beside OUTPUT first, so that a failed run leaves no part of it.
    const std::string partial = std::string(argv[1]) + ".new";
    if (!form_images::write_file(partial, form_images::Version::v6_1, forms) ||
        std::rename(partial.c_str(), argv[1]) != 0) {
        std::remove(partial.c_str());
        std::fprintf(stderr, "formgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
