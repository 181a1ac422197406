// The aggregates the forms offer, in libformsrtdata: names and titles are
// fixed; afe_numaggs fills the operator ids, the operand types and the
// instances on first use.
#include "fe_datatypes.h"

namespace {

constexpr AFE_AGINFO row(const char *name, const char *title, int32_t unique)
{
    AFE_AGINFO info{-1, -1, {}, {}, unique, {}, 0, nullptr};
    for (int i = 0; name[i] != '\0'; ++i)
        info.ag_name[i] = name[i];
    for (int i = 0; title[i] != '\0'; ++i)
        info.ag_title[i] = title[i];
    return info;
}

}  // namespace

extern "C" {

AFE_AGINFO Afe_agtab[] = {
    row("any", "Any", 0),
    row("avg", "Average", 0),
    row("avgu", "Average (Unique)", 1),
    row("count", "Count", 0),
    row("countu", "Count (Unique)", 1),
    row("max", "Maximum", 0),
    row("min", "Minimum", 0),
    row("sum", "Sum", 0),
    row("sumu", "Sum (Unique)", 1),
    row("", "", 0),
};

}
