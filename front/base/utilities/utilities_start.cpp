// The start of the front-end utilities: the character set named by the
// environment is loaded once per process over the portability layer's
// character tables, and a failure is reported with the system's own text.
// Every program that uses the front end starts here.
#include <array>
#include <string>

#include <portlayer/charset.h>
#include <portlayer/er.h>
#include <portlayer/nm.h>

#include "fe_errors.h"
#include "fe_start.h"

namespace {

constexpr int32_t kSystemTextSize = 1000;

bool character_set_started = false;

// The name of the setting that names the character set.
std::string character_set_setting()
{
    char *installation = nullptr;
    NMgtAt("ZR_INSTALLATION", &installation);
    if (installation != nullptr && *installation != '\0')
        return std::string("ZR_CHARSET") + installation;
    return "ZR_CHARSET";
}

// Reports that the character set could not be loaded, with the text of the
// system error the portability layer left (empty when it has none).
void report_load_failure(CL_ERR_DESC &system_error)
{
    std::array<char, kSystemTextSize> text{};
    int32_t length = 0;
    if (ERlookup(0, &system_error, 1, nullptr, text.data(), kSystemTextSize, zruglcd_langcode(),
                 &length, nullptr, 0, nullptr) != OK)
        text[0] = '\0';
    ZRUGerr(E_UG0024_BAD_CHARSET, UG_ERR_ERROR, 1, text.data());
}

}  // namespace

extern "C" int32_t ZRUGcmInit(void)
{
    if (character_set_started)
        return 0;
    character_set_started = true;

    char *name = nullptr;
    NMgtAt(character_set_setting().c_str(), &name);
    if (name == nullptr || *name == '\0')
        return 0;
    CL_ERR_DESC system_error{};
    const int32_t status = CMset_attr(name, &system_error);
    if (status != OK)
        report_load_failure(system_error);
    return status;
}

extern "C" int32_t ZRUGinit(void)
{
    return ZRUGcmInit();
}
