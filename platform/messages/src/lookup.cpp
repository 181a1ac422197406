/* The message lookups of the portability layer: ERslookup and ERlookup fill
 * a caller's buffer with a message's expanded text and SQLSTATE (or with the
 * text of a system error), ERget gives a plain text by number, or says which
 * file it looked for when there is none. */
#include "message_reader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace {

using message_reader::Found;

/* The SQLSTATE given for a plain text and for a system error's text. */
constexpr std::string_view no_sqlstate = "00000";

constexpr const char *no_system_error = "no system error";

/* The status a test forces on every lookup, 0 when none. */
std::atomic<int32_t> forced_status{0};

/* Copies `text` into `buffer`, cut to size - 1 characters and NUL-terminated
 * (size is above 0); returns true when it was cut. */
bool place(std::string_view text, char *buffer, int32_t size, int32_t *length) {
    std::size_t placed = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), placed);
    buffer[placed] = '\0';
    *length = static_cast<int32_t>(placed);
    return placed < text.size();
}

/* The text of the system error in `clerror`: strerror of its errno, then its
 * detail, or "no system error" when it has neither. */
std::string system_error_text(const CL_ERR_DESC *clerror) {
    if (clerror == nullptr) return no_system_error;
    std::string text;
    if (clerror->errnum != 0) {
        std::array<char, 256> scratch;
        text = strerror_r(clerror->errnum, scratch.data(), scratch.size());
    }
    std::string_view detail(clerror->moreinfo,
                            strnlen(clerror->moreinfo, sizeof clerror->moreinfo));
    if (!detail.empty()) {
        if (!text.empty()) text += ": ";
        text += detail;
    }
    return text.empty() ? no_system_error : text;
}

/* Describes a failed lookup in `error`: the status, the errno and the file
 * or directory concerned. */
void describe(CL_ERR_DESC *error, const Found &found) {
    if (error == nullptr) return;
    error->intern = found.status;
    error->errnum = found.error_number;
    std::snprintf(error->moreinfo, sizeof error->moreinfo, "%s", found.path.c_str());
}

/* ERslookup and ERlookup. noexcept so that no C++ exception leaves them:
 * running out of memory ends the process. */
int32_t lookup(int32_t number, CL_ERR_DESC *clerror, char *sqlstate, char *buffer, int32_t size,
               int32_t language, int32_t *length, CL_ERR_DESC *error, int32_t count,
               ER_ARGUMENT *parameters) noexcept {
    if (buffer == nullptr || size <= 0 || length == nullptr || count < 0 ||
        count > ER_MAX_PARAMETERS || (count > 0 && parameters == nullptr))
        return ER_BAD_PARAM;
    if (error != nullptr) *error = CL_ERR_DESC{};
    if (int32_t forced = forced_status.load(); forced != OK) {
        if (error != nullptr) error->intern = forced;
        place("", buffer, size, length);
        return forced;
    }

    if (number == 0) {
        if (sqlstate != nullptr) std::memcpy(sqlstate, no_sqlstate.data(), no_sqlstate.size());
        return place(system_error_text(clerror), buffer, size, length) ? ER_TRUNCATED : OK;
    }

    Found found = message_reader::find_message(number, language);
    if (found.status != OK) {
        describe(error, found);
        place("", buffer, size, length);
        return found.status;
    }
    std::span<const ER_ARGUMENT> arguments(parameters, static_cast<std::size_t>(count));
    place(message_reader::expand(*found.message, arguments), buffer, size, length);
    if (sqlstate != nullptr)
        std::memcpy(sqlstate, found.message->sqlstate.data(), found.message->sqlstate.size());
    return OK;
}

/* The text ERget gives for a number it cannot find: the number, and the file
 * or directory that was looked for and the setting that chooses it. Either
 * `found` tells why, or `language` names a language not installed. */
std::string missing_text(int32_t number, std::string_view language, const Found *found) {
    std::array<char, 32> head;
    std::snprintf(head.data(), head.size(), "message 0x%x not found",
                  static_cast<unsigned>(number));
    std::string text = head.data();
    constexpr std::string_view setting = " (ZR_INSTALLATION names the installation's directory)";
    if (found == nullptr) {
        if (!language.empty())
            text += ": no language directory " + portlayer::installation_root() + "/files/" +
                    std::string(language) + std::string(setting);
        return text;
    }
    std::array<char, 256> scratch;
    switch (found->status) {
        case ER_NOT_FOUND: return text + " in " + found->path;
        case ER_NO_FACILITY:
            if (found->error_number == ENOENT)
                return text + ": no file " + found->path + std::string(setting);
            return text + ": " + found->path + ": " +
                   strerror_r(found->error_number, scratch.data(), scratch.size()) +
                   std::string(setting);
        case ER_BAD_FILE:
            if (found->error_number != 0)
                return text + ": " + found->path + ": " +
                       strerror_r(found->error_number, scratch.data(), scratch.size());
            return text + ": " + found->path + " does not parse";
        default: return text;
    }
}

/* `text` in storage that lasts as long as the process, one copy of each
 * text, so that every pointer ERget handed out stays valid. */
const char *kept(std::string text) {
    static std::mutex mutex;
    static auto *texts = new std::unordered_set<std::string>;
    std::lock_guard lock(mutex);
    return texts->insert(std::move(text)).first->c_str();
}

}  // namespace

extern "C" int32_t ERslookup(int32_t number, CL_ERR_DESC *clerror, int32_t, char *sqlstate,
                             char *buffer, int32_t size, int32_t language, int32_t *length,
                             CL_ERR_DESC *error, int32_t count, ER_ARGUMENT *parameters) {
    return lookup(number, clerror, sqlstate, buffer, size, language, length, error, count,
                  parameters);
}

extern "C" int32_t ERlookup(int32_t number, CL_ERR_DESC *clerror, int32_t, char *sqlstate,
                            char *buffer, int32_t size, int32_t language, int32_t *length,
                            CL_ERR_DESC *error, int32_t count, ER_ARGUMENT *parameters) {
    return lookup(number, clerror, sqlstate, buffer, size, language, length, error, count,
                  parameters);
}

extern "C" void ERforceStatusForTest(int32_t status) { forced_status.store(status); }

extern "C" const char *ERget(int32_t number) {
    return message_reader::without_exceptions([number]() -> const char * {
        if (number == 0) return kept(missing_text(number, "", nullptr));
        int32_t language = 0;
        if (ERlangcode(nullptr, &language) != OK) {
            const char *name = std::getenv("ZR_LANGUAGE");
            return kept(missing_text(number, name != nullptr && *name != '\0' ? name : "english",
                                     nullptr));
        }
        Found found = message_reader::find_message(number, language);
        if (found.status == OK) return found.message->unexpanded.c_str();
        return kept(missing_text(number, "", &found));
    });
}
