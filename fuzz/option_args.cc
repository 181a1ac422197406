// Fuzz target of the option-argument services: the input (up to its first
// NUL) is taken apart as one option argument under a tag freed after each
// run, measured for its longest line and checked as a yes/no answer. Every
// status must be one the header lists, each value a terminated text, and a
// parse that succeeded must report no status.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fe_memory.h"
#include "fe_utilities.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "option_args: %s\n", what);
    std::abort();
}

bool known_status(int32_t status)
{
    switch (status) {
    case UG_PX_OK: case UG_PX_NO_MEMORY: case UG_PX_UNBALANCED: case UG_PX_NO_VALUE:
    case UG_PX_EMPTY_VALUE: case UG_PX_NO_EQUALS: case UG_PX_BAD_NAME: case UG_PX_BAD_SLASH:
    case UG_PX_NO_SLASH:
        return true;
    default:
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const std::string text(bytes, strnlen(bytes, size));

    const FE_TAG tag = FEgettag();
    if (tag == 0)
        fail("no tag");
    UG_PARMXTRACT result{};
    const int32_t parsed = ZRUGpx_parmxtract(text.c_str(), &result, tag);
    if (!known_status(result.status) || (parsed == 1) != (result.status == UG_PX_OK))
        fail("status");
    if (result.name == nullptr && result.status != UG_PX_NO_MEMORY)
        fail("no name");
    std::size_t total = result.name != nullptr ? std::strlen(result.name) : 0;
    for (const UG_ARGVALUE *node = result.values; node != nullptr; node = node->next)
        total += std::strlen(node->value);
    if (total > text.size())
        fail("more text than given");
    if (ZRUGtagFree(tag) != 0)
        fail("tag not freed");

    const int32_t longest = ZRUGmllMaxLineLen(text.c_str());
    if (longest < 0 || static_cast<std::size_t>(longest) > text.size())
        fail("line length");

    int32_t status = 0;
    const int32_t yes = ZRUGyn(text.c_str(), &status);
    if ((yes == 1) != (status == E_UG0004_ANSWER_YES) ||
        (status != E_UG0004_ANSWER_YES && status != E_UG0005_ANSWER_NO &&
         status != E_UG0006_ANSWER_EMPTY && status != E_UG0007_ANSWER_NEITHER))
        fail("yes/no status");
    return 0;
}
