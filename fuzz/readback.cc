// Fuzz target of reading display text back: the input's first line is any
// format, parsed into exactly the bytes fmt_areasize gives; the rest is a
// display text read by fcvt_sql in plain and query mode, for both query
// languages, wildcard modes 0 to 2 with and without the empty-date flag,
// into values of several types, plain and nullable. Every buffer has
// exactly its size, so the sanitizers catch any access beyond it; a varying
// result whose count passes its capacity ends the process.
#include <cstdint>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fuzz_formats.h"

namespace {

constexpr const char *kTarget = "readback";

struct Target {
    DB_DT_ID type;
    int32_t length;
};
constexpr Target kTargets[] = {
    {DB_INT_TYPE, 4}, {DB_FLT_TYPE, 8},  {DB_MNY_TYPE, 8},   {DB_DTE_TYPE, AD_DN_LENGTH},
    {DB_VCH_TYPE, 12}, {DB_VCH_TYPE, 302}, {DB_CHA_TYPE, 5}, {DB_TXT_TYPE, 42},
};

bool is_varying(DB_DT_ID type) { return type == DB_VCH_TYPE || type == DB_TXT_TYPE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in;
    if (!fuzz::open_input(data, size, 0, kTarget, in))
        return 0;
    ADF_CB *cb = in.cb;
    const std::string typed(in.rest, in.end);
    if (typed.size() > 6000)
        return 0;

    for (const Target &target : kTargets) {
        for (const bool nullable : {false, true}) {
            for (int32_t qmode = 0; qmode <= 1; ++qmode) {
                for (const int32_t qlang : {DB_DRAL, DB_SQL}) {
                    for (const int32_t flags : {0, 1, 2, 0x40, 0x41, 0x42}) {
                        // The routines may change the display (a class check
                        // corrects characters): each call gets a fresh copy.
                        fuzz::Longtext display(static_cast<int32_t>(typed.size()), typed);
                        const int32_t bytes = target.length + (nullable ? 1 : 0);
                        std::vector<unsigned char> value(static_cast<size_t>(bytes));
                        DB_DATA_VALUE dv = {value.data(), bytes,
                                            static_cast<DB_DT_ID>(nullable ? -target.type : target.type),
                                            0};
                        int32_t wild = 0;
                        const DB_STATUS status =
                            fcvt_sql(cb, in.parsed.fmt, &display.dv, &dv, qmode, qlang, flags, &wild);
                        if (status == E_DB_OK && is_varying(target.type) &&
                            !(nullable && value.back() != 0))
                            fuzz::check_count(value.data(), target.length - 2, kTarget, in.format);
                        if (wild < 0 || wild > 3)
                            fuzz::fail(kTarget, "a wildcard result out of range", in.format);
                    }
                }
            }
        }
    }
    return 0;
}
