// The message language of the process: fixed by the first lookup from
// ZR_LANGUAGE, or english after a report when that names no usable
// language, and never changed afterwards. Every report asks here.
#include <portlayer/er.h>
#include <portlayer/nm.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

int32_t fixed_language = 0;   // 0 until the first lookup fixes it

// Reports that ZR_LANGUAGE cannot be used, naming its value.
void report_bad_language()
{
    char *value = nullptr;
    NMgtAt("ZR_LANGUAGE", &value);
    ZRUGerr(E_UG0001_BAD_LANGUAGE, UG_ERR_ERROR, 1, value != nullptr ? value : "");
}

}  // namespace
}  // namespace fe

extern "C" int32_t zruglcd_langcode(void)
{
    if (fe::fixed_language != 0)
        return fe::fixed_language;
    int32_t code = 0;
    if (ERlangcode(nullptr, &code) == OK) {
        fe::fixed_language = code;
        return code;
    }
    if (ERlangcode("english", &code) != OK)
        return 0;
    // Fixed before the report, which looks its own text up in this language.
    fe::fixed_language = code;
    fe::report_bad_language();
    return code;
}

extern "C" int32_t zruglcd_check(void)
{
    int32_t code = 0;
    if (ERlangcode(nullptr, &code) == OK)
        return 0;
    if (ERlangcode("english", &code) == OK) {
        // Fixing the language reports the bad value itself; report it once.
        if (fe::fixed_language == 0)
            zruglcd_langcode();
        else
            fe::report_bad_language();
    }
    return 1;
}
