// Fuzz target of the identifier services: the input (up to its first NUL)
// is a name, classified both ways, scanned as a compound name both ways,
// asked of the keyword table, written for SQL text, taken as a variable and
// a front-end name, escaped, unescaped and scanned for wildcards. Each
// output is a heap buffer of exactly the size the header states, so the
// sanitizers catch any write past it; a compound name's parts must be
// terminated within their fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fe_names.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "identifiers: %s\n", what);
    std::abort();
}

std::unique_ptr<char[]> buffer(std::size_t size) { return std::make_unique<char[]>(size); }

std::unique_ptr<char[]> copy_of(const std::string &text)
{
    auto copy = buffer(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

void check_terminated(const char *field, std::size_t size, const char *what)
{
    if (std::memchr(field, '\0', size) == nullptr)
        fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const std::string name(bytes, strnlen(bytes, size));
    const std::size_t length = name.size();

    for (int32_t bare = 0; bare <= 1; ++bare) {
        auto text = copy_of(name);
        auto out = buffer(UG_NAME_SIZE);
        const int32_t kind = ZRUGdlm_ChkdlmBEobject(text.get(), out.get(), bare);
        if (kind < -1 || kind > 1)
            fail("classification out of range");
        auto lowered = copy_of(name);
        ZRUGlbo_lowerBEobject(lowered.get());
    }
    for (int32_t owner = 0; owner <= 1; ++owner) {
        auto id = std::make_unique<UG_COMPOUND_ID>();
        const int32_t ok = ZRUGgci_getcid(name.c_str(), id.get(), owner);
        check_terminated(id->ug_text, sizeof id->ug_text, "text not terminated");
        check_terminated(id->ug_owner, sizeof id->ug_owner, "owner not terminated");
        check_terminated(id->ug_name, sizeof id->ug_name, "name not terminated");
        if (ok != (id->ug_status == UG_CID_OK ? 1 : 0) ||
            id->ug_consumed > static_cast<int32_t>(length))
            fail("compound name inconsistent");
    }
    ZRUGIsSQLKeyWord(name.c_str());
    ZRUGcvnCheckVarname(name.c_str());

    auto written = buffer(UG_WRITTEN_NAME_SIZE);
    ZRUGxri_id(name.c_str(), written.get());
    auto fe_name = buffer(UG_NAME_SIZE);
    ZRUGfnFeName(name.c_str(), fe_name.get());
    auto requoted = buffer(2 * length + 3);
    ZRUGrqd_Requote_dlm(name.c_str(), requoted.get());
    auto unescaped = buffer(length + 1);
    ZRUIuea_unescapos(name.c_str(), unescaped.get());
    auto escaped = buffer(2 * length + 1);
    ZRUIea_escapos(name.c_str(), escaped.get());
    const char escape = length > 0 ? name[0] : '\\';
    auto wild = buffer(2 * length + 1);
    ZRUGewc_EscapeWildcard(name.c_str(), wild.get(), escape);
    ZRUGscanwildcard(name.c_str(), escape);
    auto pattern = copy_of(name);
    int32_t changed = 0;
    ZRUGwildcard(pattern.get(), &changed);
    return 0;
}
