// Fuzz target of LIKE and DRAL matching: the input is a byte of settings,
// then the string, a 0xFF, and the pattern. Both are matched in values of
// exactly their bytes, by bytes and by identity weights (byte x 16), which
// must agree on the status and on the sign of the result for every type
// but c (whose collating "_" passes over blanks after its character rather
// than before). The DRAL comparison runs on short inputs only: its
// recursion costs the product of the tries of its "*" codes. The sanitizers
// catch any read outside a value; a disagreement ends the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "adf.h"
#include "adf_routines.h"
#include "c_session.h"

namespace {

constexpr std::size_t kLongestDral = 10;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "like_match: %s\n", what);
    std::abort();
}

struct Session {
    char buffer[200];
    ADF_CB cb;
    ADF_GLOBS *block;
    std::vector<unsigned char> identity;

    Session() : identity(ADU_COLL_BLOCK, 0)
    {
        open_session(&cb, buffer, sizeof buffer);
        block = start_facility(&cb);
        if (block == nullptr)
            fail("the facility does not start");
        for (int b = 0; b < 256; ++b) {
            const int16_t w = static_cast<int16_t>(b * 16);
            std::memcpy(identity.data() + 2 * b, &w, 2);
        }
        const uint16_t magic = ADU_COLL_MAGIC;
        std::memcpy(identity.data() + 514, &magic, 2);
    }
};

// A value of exactly its bytes: fixed, or a count then the bytes.
struct Owned {
    std::unique_ptr<unsigned char[]> bytes;
    DB_DATA_VALUE dv;

    Owned(DB_DT_ID type, const uint8_t *data, std::size_t size)
    {
        const bool counted = type == DB_VCH_TYPE || type == DB_TXT_TYPE;
        const std::size_t length = size + (counted ? 2 : 0);
        bytes = std::make_unique<unsigned char[]>(length == 0 ? 1 : length);
        if (counted) {
            const auto count = static_cast<uint16_t>(size);
            std::memcpy(bytes.get(), &count, 2);
        }
        if (size > 0)
            std::memcpy(bytes.get() + (counted ? 2 : 0), data, size);
        dv = {bytes.get(), static_cast<int32_t>(length), type, 0};
    }
};

int sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Session session;
    if (size < 1 || size > 4000)
        return 0;
    static constexpr DB_DT_ID kTypes[] = {DB_TXT_TYPE, DB_VCH_TYPE, DB_CHA_TYPE, DB_CHR_TYPE};
    const DB_DT_ID type = kTypes[data[0] & 3];
    const bool escaped = (data[0] & 4) != 0;
    const char escape = (data[0] & 8) != 0 ? '\\' : '#';
    const uint8_t *rest = data + 1;
    const std::size_t rest_size = size - 1;
    const auto *split = static_cast<const uint8_t *>(std::memchr(rest, 0xFF, rest_size));
    const std::size_t string_size = split != nullptr ? static_cast<std::size_t>(split - rest)
                                                     : rest_size;
    const std::size_t pattern_size = split != nullptr ? rest_size - string_size - 1 : 0;
    if ((type == DB_CHA_TYPE || type == DB_CHR_TYPE) && (string_size == 0 || pattern_size == 0))
        return 0;
    Owned string(type, rest, string_size);
    Owned pattern(type, split != nullptr ? split + 1 : rest, pattern_size);
    ADF_CB &cb = session.cb;

    DB_STATUS status[2];
    int32_t result[2] = {0, 0};
    int32_t dral[2] = {0, 0};
    const bool short_enough = string_size <= kLongestDral && pattern_size <= kLongestDral;
    for (int by_weights = 0; by_weights < 2; ++by_weights) {
        cb.adf_collation = by_weights != 0 ? session.identity.data() : nullptr;
        status[by_weights] = adu_like(&cb, &string.dv, &pattern.dv, escaped ? &escape : nullptr,
                                      &result[by_weights]);
        if (short_enough)
            adu_lexcomp(&cb, 1, &string.dv, &pattern.dv, &dral[by_weights]);
    }
    cb.adf_collation = nullptr;
    if (type == DB_CHR_TYPE)
        return 0;
    if (status[0] != status[1])
        fail("the LIKE statuses differ by bytes and by weights");
    if (status[0] == E_DB_OK && sign(result[0]) != sign(result[1]))
        fail("the LIKE results differ by bytes and by weights");
    if (sign(dral[0]) != sign(dral[1]))
        fail("the DRAL results differ by bytes and by weights");
    return 0;
}
