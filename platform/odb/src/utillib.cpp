/* The utility library of the stand-in: message records and printing,
 * utility start and end, wildcard matching, the security settings and the
 * decimal-to-text conversion. */
#include "database.h"

#include <portlayer/cv.h>
#include <portlayer/er.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int32_t, std::string>>;

/* The (kind, text) pairs of a call's variable part, up to kind 0. */
Pairs read_pairs(va_list arguments)
{
    Pairs pairs;
    for (;;) {
        // The kind is tested before a text is read, because ODB_KIND_END has none after it. A
        // caller that leaves out the end marker makes va_arg read past its arguments.
        const int32_t kind = va_arg(arguments, int32_t);
        if (kind == ODB_KIND_END) break;
        const char *value = va_arg(arguments, const char *);
        pairs.emplace_back(kind, value == nullptr ? "" : value);
    }
    return pairs;
}

// Before odb_UtyInit_r the language is asked for on each call; after it, the one kept in the
// thread's record is used. 0 stands in when the lookup fails.
int32_t session_language()
{
    ODB_UTYTSD *tsd = odb_UtyGetTSD();
    if (tsd->ut_started != 0) return tsd->ut_language;
    int32_t code = 0;
    return ERlangcode(nullptr, &code) == 0 ? code : 0;
}

/* The text of `number` with the texts as its parameters, or the number in
 * hexadecimal when it cannot be looked up. */
std::string message_text(int32_t number, const Pairs &pairs)
{
    // The parameters point into the strings of pairs, which must stay unchanged until ERslookup
    // returns. The kinds are not passed on, so a text's position decides which parameter it fills.
    std::vector<ER_ARGUMENT> parameters;
    for (const auto &pair : pairs) {
        if (parameters.size() == ER_MAX_PARAMETERS) break;
        parameters.push_back(ER_ARGUMENT{-1, const_cast<char *>(pair.second.c_str())});
    }
    char buffer[1024];
    int32_t length = 0;
    CL_ERR_DESC error{};
    if (ERslookup(number, nullptr, 0, nullptr, buffer, sizeof buffer, session_language(), &length, &error,
                  static_cast<int32_t>(parameters.size()), parameters.data()) != 0) {
        // For 0x12108A this gives "message 0x12108a".
        std::snprintf(buffer, sizeof buffer, "message 0x%x", static_cast<unsigned>(number));
        return buffer;
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

namespace odb {

std::vector<ODB_LOGENTRY> &log_entries()
{
    // One log for all threads, built at first use, so it does not depend on the order in which
    // files set up their statics.
    static std::vector<ODB_LOGENTRY> entries;
    return entries;
}

// Answers a reference so that odb_TermError can count up and odbseed_Reset can set it back to 0.
int32_t &term_error_count()
{
    static int32_t count = 0;
    return count;
}

void record(int32_t source, int32_t message, int32_t status, const char *routine, const Pairs &pairs)
{
    ODB_LOGENTRY entry{};
    entry.le_source = source;
    entry.le_message = message;
    entry.le_status = status;
    std::snprintf(entry.le_routine, sizeof entry.le_routine, "%s", routine == nullptr ? "" : routine);
    for (const auto &pair : pairs) {
        // Pairs beyond the entry's room are dropped, and le_count says how many were kept.
        if (entry.le_count == ODB_LOG_PAIRS) break;
        entry.le_kinds[entry.le_count] = pair.first;
        // A text too long for its field is cut and still ends in a zero byte.
        std::snprintf(entry.le_values[entry.le_count], sizeof entry.le_values[0], "%s", pair.second.c_str());
        ++entry.le_count;
    }
    log_entries().push_back(entry);
}

}  // namespace odb

extern "C" int32_t odb_StatusLog(ODB_CB *, int32_t message, const char *routine, ...)
{
    va_list arguments;
    va_start(arguments, routine);
    Pairs pairs = read_pairs(arguments);
    va_end(arguments);
    odb::record(ODB_LOG_STATUS, message, 0, routine, pairs);
    // Answers the message it was given, so a caller can log and return in one statement.
    return message;
}

extern "C" int32_t odb_UtyError(int32_t message, int32_t status, ...)
{
    va_list arguments;
    va_start(arguments, status);
    Pairs pairs = read_pairs(arguments);
    va_end(arguments);
    std::string text = message_text(message, pairs);
    // The second text gets the same parameters as the first, so the order of the pairs has to suit
    // both messages. Status 0 means there is no second text.
    if (status != 0) text += "\n" + message_text(status, pairs);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    odb::record(ODB_LOG_UTYERROR, message, status, "", pairs);
    return message;
}

extern "C" int32_t odb_InternalError(int32_t status, const char *routine, int32_t line, ...)
{
    // The entry holds the status as its message and the line number as its status. The variable
    // arguments are not read.
    odb::record(ODB_LOG_INTERNAL, status, line, routine, {});
    return status;
}

extern "C" int32_t odb_SetSecurityError(ODB_CB *, const ODB_SECERROR *error)
{
    if (error == nullptr) return ODB_BAD_ARGUMENT;
    // A field filled to its 36 bytes has no zero byte, so the length is bounded by the field's
    // size. The array reference keeps that size, which a plain pointer would lose.
    auto text = [](const char (&field)[36]) { return std::string(field, strnlen(field, sizeof field)); };
    odb::record(ODB_LOG_SECURITY, error->se_type, 0, "",
                {{ODB_KIND_FAMILY, text(error->se_family)},
                 {ODB_KIND_CLASS, text(error->se_class)},
                 {ODB_KIND_NAME, text(error->se_property)},
                 {ODB_KIND_TEXT, text(error->se_restype)},
                 {ODB_KIND_TEXT, text(error->se_accesstype)},
                 {ODB_KIND_NAME, text(error->se_roleuser)}});
    return 0;
}

extern "C" ODB_UTYTSD *odb_UtyGetTSD(void)
{
    // One record per thread, zeroed at first, so each thread begins as not started.
    thread_local ODB_UTYTSD tsd{};
    return &tsd;
}

extern "C" int32_t odb_UtyInit_r(ODB_CB *cb)
{
    if (int32_t status = odb::injected(cb, "odb_UtyInit_r")) return status;
    ODB_UTYTSD *tsd = odb_UtyGetTSD();
    int32_t code = 0;
    // The language is fixed here for this thread until odb_TermError, whatever ERlangcode would
    // answer later.
    tsd->ut_language = ERlangcode(nullptr, &code) == 0 ? code : 0;
    tsd->ut_started = 1;
    return 0;
}

extern "C" int32_t odb_TermError(ODB_CB *)
{
    // The stored language stays but is ignored by session_language once the flag is 0.
    odb_UtyGetTSD()->ut_started = 0;
    ++odb::term_error_count();
    return 0;
}

namespace {

// The whole text has to match, byte by byte and with regard to case.
bool matches(const char *text, const char *pattern)
{
    // Iterative match with back-tracking to the last "*".
    const char *star = nullptr;
    // Where in the text the part after the last star is being tried.
    const char *resume = nullptr;
    while (*text != '\0') {
        // Tested first, so a star in the pattern is a wildcard even when the text has a star at
        // that place.
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' || *pattern == *text) {
            ++pattern;
            ++text;
        } else if (star != nullptr) {
            // Lets the star take one more byte and tries the rest again. With "abcabd" and "*abd",
            // "ab" matches but "c" does not, so the start moves on from 0 to 3, where "abd" fits.
            // Going back to an earlier star is not needed, as a longer run there could not help.
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The text is used up, so a pattern with anything but stars left has failed: "" does not match
    // "?".
    return *pattern == '\0';
}

int32_t copy_setting(const std::optional<std::string> &setting, char *out, std::size_t size)
{
    if (out == nullptr) return ODB_BAD_ARGUMENT;
    // Emptied before the setting is tested, so a caller that ignores ODB_UTY_NOT_KNOWN reads an
    // empty text and not old bytes.
    out[0] = '\0';
    if (!setting) return ODB_UTY_NOT_KNOWN;
    std::snprintf(out, size, "%s", setting->c_str());
    return 0;
}

}  // namespace

extern "C" int32_t odb_StringMatchByChar(const char *text, const char *pattern)
{
    if (text == nullptr || pattern == nullptr) return 0;
    return matches(text, pattern) ? 1 : 0;
}

extern "C" int32_t odb_GetSecurityUser(ODB_CB *cb, char user[33])
{
    if (int32_t status = odb::injected(cb, "odb_GetSecurityUser")) return status;
    // Room for 32 bytes and the zero byte; a longer user name is cut.
    return copy_setting(odb::settings().security_user, user, 33);
}

extern "C" int32_t odb_GetVaultorDir(ODB_CB *cb, char dir[81])
{
    if (int32_t status = odb::injected(cb, "odb_GetVaultorDir")) return status;
    return copy_setting(odb::settings().vaultor_dir, dir, 81);
}

extern "C" int32_t odb_GetErrFuncFlag(ODB_CB *cb)
{
    return cb == nullptr ? 0 : cb->cb_errfunc;
}

extern "C" int32_t odb_Cnv2op(ODB_CB *cb, int32_t from_type, const void *from, int32_t to_type, void *to,
                              size_t size)
{
    if (int32_t status = odb::injected(cb, "odb_Cnv2op")) return status;
    if (from_type != ODB_TYPE_DECIMAL || to_type != ODB_TYPE_STRING || from == nullptr || to == nullptr ||
        size == 0)
        return ODB_CNV_FAILED;
    const auto *decimal = static_cast<const ODB_DECIMAL *>(from);
    const int32_t precision = decimal->dc_type[2];
    const int32_t scale = decimal->dc_type[3];
    // Packed decimals hold two digits a byte, with the sign in the last half byte: precision 5
    // needs 5 / 2 + 1 = 3 bytes, precision 4 also 3. A size that does not fit the precision is
    // refused before CVpka reads the bytes.
    if (decimal->dc_packed == nullptr || decimal->dc_type[1] != precision / 2 + 1) return ODB_CNV_FAILED;
    char text[64];
    int32_t length = 0;
    // The length leaves out the zero byte, so "123.45" with length 6 needs a size of at least 7.
    // The text is built in a local first, and a failure leaves the caller's buffer untouched.
    if (CVpka(decimal->dc_packed, precision, scale, '.', 40, scale, 1, text, &length) != 0 ||
        static_cast<std::size_t>(length) >= size)
        return ODB_CNV_FAILED;
    std::memcpy(to, text, static_cast<std::size_t>(length) + 1);
    return 0;
}
