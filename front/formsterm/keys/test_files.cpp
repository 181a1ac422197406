// The test files of a forms run: a test input file whose bytes stand in for
// the keys and a copy of everything the terminal is sent (FTtest), and the
// separator test, whose files are named after the test: keys from
// "in_<test>.sep", the terminal's output in "b_<test>.sep" when asked for,
// and the test output "out_<test>.sep", which the test harness reads while
// the program runs. Files land in the current directory and are written as
// private files.
#include <string>
#include <string_view>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_keys.h"
#include "fe_screen.h"

namespace {

int32_t kind_for(const char *name) { return name != nullptr && name[0] != '\0' ? 1 : 0; }

// The test name and whether the terminal's output is wanted ("t,B").
struct SeparatorTest {
    std::string name;
    bool output = false;
};

SeparatorTest separator_test(std::string_view text)
{
    SeparatorTest test;
    const std::size_t comma = text.rfind(',');
    test.name = std::string(text.substr(0, comma));
    if (comma != std::string_view::npos && comma + 1 < text.size())
        test.output = text[comma + 1] == 'B' || text[comma + 1] == 'b';
    return test;
}

std::string file_of(const char *prefix, const std::string &test) { return prefix + test + ".sep"; }

}  // namespace

extern "C" {

int32_t FTtest(const char *input, const char *output)
{
    if (TEtest(input, kind_for(input), output, kind_for(output)) == 0)
        return 0;
    ZRUGerr(E_FT003A_NO_TEST_FILES, UG_ERR_ERROR, 2, input != nullptr ? input : "",
            output != nullptr ? output : "");
    return 1;
}

int32_t FTtestsep(const char *name, FILE **stream)
{
    if (name == nullptr || name[0] == '\0')
        return 1;
    const SeparatorTest test = separator_test(name);
    if (test.name.empty())
        return 1;
    const std::string input = file_of("in_", test.name);
    const std::string output = file_of("b_", test.name);
    if (TEtest(input.c_str(), TE_TEST_SEPARATOR, test.output ? output.c_str() : nullptr,
               test.output ? TE_TEST_PLAIN : TE_TEST_NONE) != 0)
        return 1;
    LOCATION location;
    FILE *file = nullptr;
    if (LOfroms(LO_FILENAME, file_of("out_", test.name).c_str(), &location) != 0 ||
        SIopen_private(LOtos(&location), 0, &file) != 0) {
        TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE);   // nothing left half set up
        return 1;
    }
    TCputc(TD_BYTE_TEST_READY, file);
    TCflush(file);
    ZRFTcommfile = file;
    if (stream != nullptr)
        *stream = file;
    return 0;
}

}  // extern "C"
