// The datatype session block of each block: the default block holds the
// front end's process block (FEadfcb), every session its own copy of it, so
// that a session's output settings stay its own. The date format can be
// set by name on the current block and the default block together.
#include <cctype>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>

#include "fe_session.h"
#include "runtime_calls.h"

namespace {

struct DateFormatName {
    std::string_view name;
    int32_t format;
};

constexpr DateFormatName kDateFormats[] = {
    {"us", DB_US_DFMT},       {"multinational", DB_MLTI_DFMT}, {"finland", DB_FIN_DFMT},
    {"sweden", DB_FIN_DFMT},  {"iso", DB_ISO_DFMT},            {"german", DB_GERM_DFMT},
    {"multinational4", DB_MLT4_DFMT},
};

constexpr int32_t kUnknownFormat = 5;

}  // namespace

extern "C" int32_t ZRLQasAdfcbSetup(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    if (block->lq_adf != nullptr)
        return 0;
    ZR_LBQ_SESSION *fallback = ZRsvlbqcb;
    if (fallback->lq_adf == nullptr)
        fallback->lq_adf = FEadfcb();
    if (fallback->lq_adf == nullptr) {
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ0003_NO_DATATYPE_BLOCK, 0, 0);
        return 1;
    }
    if (block == fallback)
        return 0;
    auto *copy = static_cast<ADF_CB *>(ZRMEreqmem(0, sizeof(ADF_CB), 0, nullptr));
    if (copy == nullptr) {
        embed::IdText id(block->lq_sid);
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00E8_NO_DATATYPE_MEMORY, 0, 1, id.get());
        return 1;
    }
    std::memcpy(copy, fallback->lq_adf, sizeof(ADF_CB));
    block->lq_adf = copy;
    return 0;
}

extern "C" int32_t ZRLQdfSetDateFormat(char *name)
{
    if (name == nullptr)
        return 0;
    for (char *c = name; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const std::string_view given(name);
    for (const DateFormatName &row : kDateFormats) {
        if (row.name != given)
            continue;
        for (ZR_LBQ_SESSION *block : {ZRlbqcb, ZRsvlbqcb})
            if (block->lq_adf != nullptr)
                block->lq_adf->adf_dfmt = row.format;
        return 0;
    }
    return kUnknownFormat;
}
