// The message lookup behind every report of the front end: the text of a
// message number in the process's language with its arguments filled in and
// its SQLSTATE, a stand-in text when the message is missing, the message
// layer's account of what it looked for when the files are missing too, and
// fixed lines on standard output and an internal-failure exception when the
// message files are there but cannot be used.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/si.h>

#include "base/messages/reporting.h"

namespace fe {
namespace {

constexpr std::string_view kMissingSqlstate = "5000K";

// The fixed lines written when the message files cannot be used: a heading,
// the lines of the status's group, and the number that was asked for.
constexpr std::string_view kFailureHeading = "\rERlookup:  Error accessing message text:\r\n";
constexpr const char *kFailureNumber = "\nTAMRIS ERROR:  %ld\r\n";
constexpr const char *kFailureException = "ERlookup:  %ld";

constexpr std::string_view kCheckDirectory = "Check ZR_MSGDIR and ZR_LANGUAGE logical variables.\r\n";
constexpr std::string_view kCheckFiles = "Check messages files in the installation.\r\n";
constexpr std::string_view kInternal =
    "Internal error.  Report this problem to your technical representative.\r\n";

struct FailureGroup {
    std::array<std::string_view, 3> lines;   // empty entries end the group early
};

constexpr std::array<FailureGroup, 8> kFailureGroups{{
    {{"No message file found.\r\n", kCheckDirectory, kCheckFiles}},
    {{"Error in parameters to ERlookup.\r\n", kInternal}},
    {{"Truncation of system error.\r\n", kInternal}},
    {{"Error opening message file.\r\n", kCheckDirectory, kCheckFiles}},
    {{"Error accessing message directory.\r\n", kCheckDirectory}},
    {{"Error in memory allocation.\r\n", kInternal}},
    {{"Bad language value for ZR_LANGUAGE.\r\n", kCheckDirectory}},
    {{"For unknown reasons.\r\n", kCheckFiles, kInternal}},
}};

constexpr int32_t kFirstLookupStatus = 0x10901;
constexpr std::size_t kUnknownGroup = 7;

// The group of each status from 0x10901 to 0x1090F; any other status is
// of the unknown group.
constexpr std::array<unsigned char, 15> kGroupOfStatus = {
    0, 7, 1, 7, 7, 2, 3, 7, 7, 4, 5, 7, 5, 7, 6,
};

const FailureGroup &failure_group(int32_t status)
{
    const int64_t index = int64_t{status} - kFirstLookupStatus;
    if (index < 0 || index >= static_cast<int64_t>(kGroupOfStatus.size()))
        return kFailureGroups[kUnknownGroup];
    return kFailureGroups[kGroupOfStatus[static_cast<std::size_t>(index)]];
}

// Writes the fixed lines for a lookup that failed with `status` and raises
// the internal-failure exception, which normally does not come back.
void report_unusable_files(int32_t msgid, int32_t status)
{
    SIfprintf(stdout, "%.*s", static_cast<int>(kFailureHeading.size()), kFailureHeading.data());
    for (std::string_view line : failure_group(status).lines)
        if (!line.empty())
            SIfprintf(stdout, "%.*s", static_cast<int>(line.size()), line.data());
    SIfprintf(stdout, kFailureNumber, static_cast<long>(msgid));
    SIflush(stdout);

    std::array<char, 32> text;
    std::snprintf(text.data(), text.size(), kFailureException, static_cast<long>(status));
    EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>(text.data()));
}

// True when `status`, after the stand-in text was asked for, still says that
// a message is missing (no file, or no such number in it), or, with no
// language fixed, that not even the default language is installed: the
// program goes on, with the number and what was looked for as its text.
bool files_missing(int32_t status, int32_t language)
{
    return status == ER_NOT_FOUND || status == ER_NO_FACILITY ||
           (status == ER_BAD_LANGUAGE && language == 0);
}

}  // namespace

MessageArguments collect_arguments(int32_t count, va_list list)
{
    MessageArguments arguments;
    arguments.count = count;
    if (count >= 0 && count <= UG_MAX_ARGUMENTS)
        for (int32_t i = 0; i < count; ++i)
            arguments.pointers[static_cast<std::size_t>(i)] = va_arg(list, void *);
    return arguments;
}

int32_t look_up_message(char *sqlstate, char *buffer, int32_t size, int32_t msgid,
                        const MessageArguments &arguments)
{
    std::array<ER_ARGUMENT, UG_MAX_ARGUMENTS> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = ER_ARGUMENT{-1, arguments.pointers[i]};

    const int32_t language = zruglcd_langcode();
    int32_t length = size;
    CL_ERR_DESC system_error{};
    int32_t status = ERslookup(msgid, nullptr, 1, sqlstate, buffer, size, language, &length,
                               &system_error, arguments.count, pairs.data());

    if (status == ER_NOT_FOUND || status == ER_NO_FACILITY) {
        // Say which message is missing instead.
        int32_t requested = msgid;
        ER_ARGUMENT named{-1, &requested};
        const int32_t stand_in =
            status == ER_NOT_FOUND ? E_UG0002_MESSAGE_MISSING : E_UG0003_NO_MESSAGE_FILE;
        if (sqlstate != nullptr)
            std::memcpy(sqlstate, kMissingSqlstate.data(), kMissingSqlstate.size());
        length = size;
        status = ERlookup(stand_in, nullptr, 1, nullptr, buffer, size, language, &length,
                          &system_error, 1, &named);
    }

    if (files_missing(status, language)) {
        if (sqlstate != nullptr)
            std::memcpy(sqlstate, kMissingSqlstate.data(), kMissingSqlstate.size());
        const std::string_view account = ERget(msgid);
        length = static_cast<int32_t>(
            std::min(account.size(), static_cast<std::size_t>(std::max(size - 1, 0))));
        if (buffer != nullptr && size > 0)
            std::memcpy(buffer, account.data(), static_cast<std::size_t>(length));
        status = OK;
    }
    if (status == OK) {
        if (buffer != nullptr && size > 0)
            buffer[std::clamp(length, 0, size - 1)] = '\0';
        return OK;
    }
    report_unusable_files(msgid, status);
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return status;
}

}  // namespace fe

extern "C" int32_t ZRUGsber(char *sqlstate, char *buffer, int32_t size, int32_t msgid,
                            int32_t /* severity */, int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);
    return fe::look_up_message(sqlstate, buffer, size, msgid, arguments);
}

extern "C" int32_t ZRUGber(char *buffer, int32_t size, int32_t msgid, int32_t /* severity */,
                           int32_t nargs, ...)
{
    va_list list;
    va_start(list, nargs);
    const fe::MessageArguments arguments = fe::collect_arguments(nargs, list);
    va_end(list);
    std::array<char, 5> discarded;
    return fe::look_up_message(discarded.data(), buffer, size, msgid, arguments);
}
