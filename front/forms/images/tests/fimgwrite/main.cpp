// fimgwrite VERSION FILE NAME=IMAGE...: writes a form image file of
// version "5.0", "6.01" or "6.1" holding each named form, whose data is
// the structure image in the file IMAGE.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "form_image_writer.h"

// Exit status 2 means a malformed command line, 1 an image that cannot be read or an output that
// cannot be written. The output file is written last, so a bad argument leaves FILE untouched.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fimgwrite 5.0|6.01|6.1 FILE [NAME=IMAGE]...\n");
        return 2;
    }
    const std::string version = argv[1];
    form_images::Version which = form_images::Version::v6_1;
    if (version == "5.0")
        which = form_images::Version::v5_0;
    else if (version == "6.01")
        which = form_images::Version::v6_01;
    else if (version != "6.1") {
        std::fprintf(stderr, "fimgwrite: unknown version %s\n", argv[1]);
        return 2;
    }
    // With no NAME=IMAGE arguments the loop below never runs and the file is written from an empty
    // list.
    std::vector<form_images::Form> forms;
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        // The first '=' splits the argument, so a path may contain one but a form name may not:
        // "a=b=c" names form "a" and reads "b=c".
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "fimgwrite: %s is not NAME=IMAGE\n", argv[i]);
            return 2;
        }
        std::ifstream in(argument.substr(equals + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fimgwrite: cannot read %s\n", argument.c_str() + equals + 1);
            return 1;
        }
        forms.push_back({argument.substr(0, equals),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return form_images::write_file(argv[2], which, forms) ? 0 : 1;
}
