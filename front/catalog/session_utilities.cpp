// Small services front-end tools call around their database session: the
// front end's data of the process with its prompt routine, the password
// and role flags asked for when given bare, the banner line, the database
// name and extra-catalogs switches, checks of names and of the
// environment, prefix matching of command words, and the parts of a
// database text.
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/cm.h>
#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/lo.h>
#include <portlayer/release.h>
#include <portlayer/st.h>

#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

constexpr const char *kBanner = "TAMRIS %s -- Copyright (c) %s, the TAMRIS authors";
constexpr int32_t kDatabaseSize = 256;
constexpr int32_t kPasswordSize = 32;    // the answer buffer: 31 characters
constexpr std::size_t kMostRoleFlag = 66;   // characters of "-Rrole/password"
constexpr int32_t kMostName = 32;
constexpr int32_t kWholeText = 32767;
constexpr int32_t kAmbiguous = -2;
constexpr int32_t kNoWord = -3;
constexpr int32_t kCheckTemporary = 0x1;

UI_FEDATA front_end_data{0, ZRUGprompt};
char database_name[kDatabaseSize] = "";
int32_t extra_catalogs = 0;

// Asks once, without echo, through the prompt routine; the flag followed
// by `separator` and the answer as a new text, or the flag itself for an
// empty answer. The answer does not stay in memory here.
const char *asked(const char *flag, const char *separator, int32_t message, int32_t size, const char *role)
{
    std::string answer(static_cast<std::size_t>(size), '\0');
    const char *prompt = ERget(message);
    if (role != nullptr)
        front_end_data.fd_prompt(prompt, 1, 1, answer.data(), size, 1, role);
    else
        front_end_data.fd_prompt(prompt, 1, 1, answer.data(), size, 0);
    const char *result = flag;
    if (answer[0] != '\0') {
        std::string whole = std::string(flag) + separator + answer.c_str();
        result = ZRSTalloc(whole.c_str());
        explicit_bzero(whole.data(), whole.size());
    }
    explicit_bzero(answer.data(), answer.size());
    return result;
}

bool has_attribute(char c, uint16_t attributes)
{
    return (CM_AttrTab[static_cast<unsigned char>(c)] & attributes) != 0;
}

}  // namespace

extern "C" {

UI_FEDATA *ZRUIfedata(void) { return &front_end_data; }

const char *ZRUIpassword(const char *flag)
{
    if (flag == nullptr || std::strcmp(flag, "-P") != 0)
        return nullptr;
    return asked(flag, "", E_UI0012_PASSWORD_PROMPT, kPasswordSize, nullptr);
}

const char *ZRUIroleID(const char *flag)
{
    if (flag == nullptr || std::strncmp(flag, "-R", 2) != 0 || std::strchr(flag, '/') != nullptr)
        return nullptr;
    // The answer and the flag with its "/" fit in 66 characters.
    const std::size_t used = std::strlen(flag) + 1;
    if (used + 1 > kMostRoleFlag)
        return nullptr;
    return asked(flag, "/", E_UI0013_ROLE_PROMPT, static_cast<int32_t>(kMostRoleFlag - used + 1), flag + 2);
}

void FEbanner(const char *title, const char *first_year)
{
    const char *dash = std::strrchr(Reldate, '-');
    if (dash == nullptr) {
        EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>("FEbanner"));
        return;
    }
    const std::string release = dash + 1;
    const std::string first = first_year != nullptr ? first_year : release;
    std::string years = release;
    if (first != release)
        years = first < release ? first + ", " + release : release + ", " + first;
    if (title == nullptr)
        title = "";
    if (ZRugmfa_msg_function != nullptr) {
        ZRugmfa_msg_function(kBanner, 0, 0, title, years.c_str());
        return;
    }
    std::printf(kBanner, title, years.c_str());
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

char *FEdbname(void) { return database_name; }

void FEsetdbname(const char *name)
{
    std::snprintf(database_name, sizeof database_name, "%s", name != nullptr ? name : "");
}

int32_t FEecats(void) { return extra_catalogs; }

int32_t FEsetecats(int32_t flag)
{
    const int32_t before = extra_catalogs;
    extra_catalogs = flag;
    return before;
}

char *FEdbpipes(void) { return ZRSTalloc(ZRxflag()); }

int32_t FEchkname(const char *name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (std::strlen(name) > kMostName || !has_attribute(name[0], CM_A_NMSTART))
        return 1;
    for (const char *c = name + 1; *c != '\0'; ++c)
        if (!has_attribute(*c, CM_A_NMSTART | CM_A_NMCHAR))
            return 1;
    return 0;
}

int32_t FEchkenv(int32_t what)
{
    if ((what & kCheckTemporary) == 0)
        return 0;
    LOCATION temporary{};
    if (NMloc(LO_TEMP, LO_PATH, nullptr, &temporary) != 0)
        return 1;
    int32_t asked_for = LO_I_PERMS;
    LOINFORMATION facts{};
    if (LOinfo(&temporary, &asked_for, &facts) != 0 || (asked_for & LO_I_PERMS) == 0 ||
        (facts.li_perms & LO_P_WRITE) == 0)
        return 1;
    return 0;
}

int32_t FEprefix(const char *a, const char *b, int32_t n)
{
    if (n <= 0)
        n = kWholeText;
    for (int32_t i = 0; i < n && a[i] != '\0'; ++i) {
        const int32_t difference = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (difference != 0)
            return difference;
    }
    return 0;
}

int32_t FEpresearch(int32_t count, const char *const *words, const char *text)
{
    const auto length = static_cast<int32_t>(std::strlen(text));
    int32_t found = kNoWord;
    for (int32_t i = 0; i < count; ++i) {
        if (FEprefix(text, words[i], length) != 0)
            continue;
        if (found != kNoWord)
            return kAmbiguous;
        found = i;
    }
    return found;
}

void FEnetname(const char *text, char *node, char *database)
{
    const char *rest = text;
    node[0] = '\0';
    if (const char *colon = std::strchr(text, ':'); colon != nullptr && colon[1] == ':') {
        const auto length = static_cast<std::size_t>(colon - text);
        std::memcpy(node, text, length);
        node[length] = '\0';
        rest = colon + 2;
    }
    const std::size_t length = std::strcspn(rest, "/");
    std::memcpy(database, rest, length);
    database[length] = '\0';
}

void FEvminit(void) {}
void FEendvm(void) {}
void FEgetvm(void) {}
void FEwrstat(void) {}

}  // extern "C"
