// Test files of the terminal: an input file whose bytes stand in for the
// keys, an output file that gets a copy of everything sent to the terminal,
// and the test output files of the forms' test runs (TCopen, TCputc,
// TCflush).
#include <cstdio>
#include <memory>

#include <portlayer/sifile.h>

#include "te_backend.h"

namespace {

struct Closer {
    void operator()(FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, Closer>;

File input_file;
File output_file;

// The file a kind asks for: none for TE_TEST_NONE; false for a kind it
// does not know or a file that cannot be opened. Output is a private file.
bool open_for(const char *name, int32_t kind, int32_t most_kind, bool output, File &file)
{
    if (kind == TE_TEST_NONE) {
        file.reset();
        return true;
    }
    if (kind < TE_TEST_NONE || kind > most_kind || name == nullptr || name[0] == '\0')
        return false;
    FILE *opened = nullptr;
    if (output)
        SIopen_private(name, 0, &opened);
    else
        opened = std::fopen(name, "rb");
    file.reset(opened);
    return file != nullptr;
}

}  // namespace

namespace te {

int test_input()
{
    return input_file != nullptr ? std::fgetc(input_file.get()) : kNoTestInput;
}

void copy_to_test_output(std::string_view bytes)
{
    if (output_file == nullptr || bytes.empty())
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), output_file.get());
    std::fflush(output_file.get());
}

}  // namespace te

extern "C" int32_t TEtest(const char *input, int32_t input_kind, const char *output,
                          int32_t output_kind)
{
    File new_input;
    File new_output;
    if (!open_for(input, input_kind, TE_TEST_SEPARATOR, false, new_input) ||
        !open_for(output, output_kind, TE_TEST_PLAIN, true, new_output))
        return 1;
    input_file = std::move(new_input);
    output_file = std::move(new_output);
    return OK;
}

extern "C" int32_t TCopen(const LOCATION *location, const char *mode, FILE **file)
{
    if (location == nullptr || mode == nullptr || file == nullptr)
        return SI_CANT_OPEN_FILE;
    return SIopen(location, mode, file);
}

extern "C" void TCputc(int32_t byte, FILE *file)
{
    if (file != nullptr)
        std::fputc(byte, file);
}

extern "C" void TCflush(FILE *file)
{
    if (file != nullptr)
        std::fflush(file);
}
