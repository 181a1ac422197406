// The text of a failed communication service: the status as "E_GCxxxx", its
// message text from the message files and, for a portability-layer status,
// the system error behind it. The protocol client puts it into the service
// messages it reports.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include <portlayer/er.h>

#include "fe_errors.h"
#include "service_calls.h"

namespace {

constexpr int32_t kSystemStatusFirst = 0x10000;
constexpr int32_t kSystemStatusLast = 0x1FFFF;

// A lookup of `number` (0: the system error) in the front end's language;
// `fallback` when there is no text.
std::string lookup(int32_t number, CL_ERR_DESC *system_error, const char *fallback)
{
    std::array<char, ZR_GCA_STATUS_TEXT_SIZE> text{};
    int32_t length = 0;
    const int32_t status =
        ERslookup(number, system_error, 0, nullptr, text.data(), static_cast<int32_t>(text.size()),
                  zruglcd_langcode(), &length, nullptr, 0, nullptr);
    return status == OK || status == ER_TRUNCATED ? std::string(text.data()) : fallback;
}

}  // namespace

extern "C" void ZRcc3_util_status(int32_t status, const CL_ERR_DESC *system_error, char *text)
{
    if (text == nullptr)
        return;
    std::array<char, 32> scratch{};
    std::snprintf(scratch.data(), scratch.size(), "E_GC%04x -- ",
                  static_cast<unsigned>(status) & 0xFFFFu);
    std::string whole = scratch.data();
    std::snprintf(scratch.data(), scratch.size(), "status 0x%x", static_cast<unsigned>(status));
    whole += lookup(status, nullptr, scratch.data());
    if (status >= kSystemStatusFirst && status <= kSystemStatusLast) {
        CL_ERR_DESC error = system_error != nullptr ? *system_error : CL_ERR_DESC{};
        whole += " - ";
        whole += lookup(0, &error, "");
    }
    const std::size_t kept = std::min<std::size_t>(whole.size(), ZR_GCA_STATUS_TEXT_SIZE - 1);
    whole.copy(text, kept);
    text[kept] = '\0';
}
