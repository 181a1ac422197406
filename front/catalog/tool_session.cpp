// The tool session: the one database session (id -2) through which a
// front-end tool works, opened with its session record and its client's
// dictionary checked (see dictionary_reaction.h), and closed by the
// tool or, at the end of the process, by its exit handler; further
// sessions for tools that need more than one; the reopen with share
// options; and the hand-over of the session to a child program, which
// connects through the inherited association and takes the parent's facts
// from the session string instead of the catalogs.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/nm.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/dictionary_reaction.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "fe_dictionary.h"
#include "fe_errors.h"
#include "fe_hash.h"
#include "fe_memory.h"

namespace {

constexpr int32_t kToolSession = -2;
constexpr std::size_t kMostFlags = 12;
constexpr int32_t kDictionaryRefused = 36200;   // the generic error of a refused check
constexpr int kRaiseInSql = 2;                  // ZRfakeerr: SQL handling, no SQLCA
constexpr int32_t kCheckedBuckets = 100;
constexpr const char *kToolClient = "TAMRIS";
constexpr int32_t kToolVersion = 2;

// The connect flags of an opener: at most twelve, the first null ending
// them.
using Flags = std::array<const char *, kMostFlags>;

Flags read_flags(std::va_list arguments)
{
    Flags flags{};
    for (const char *&flag : flags) {
        flag = va_arg(arguments, const char *);
        if (flag == nullptr)
            break;
    }
    return flags;
}

void connect(const char *database, const Flags &f)
{
    ZRsqConnect(0, database, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                f[11], nullptr);
}

// Whether a flag hands the session over: "-X" and anything.
bool handed_over(const Flags &flags)
{
    for (const char *flag : flags) {
        if (flag == nullptr)
            return false;
        if (std::strncmp(flag, "-X", 2) == 0)
            return true;
    }
    return false;
}

// The process-wide state of the openers.
const char *with_clause = nullptr;     // the caller's text, not copied
int32_t check_first_autocommit = 0;
UG_HTAB *checked_connections = nullptr;
int32_t reopen_failed = 0;
std::string reopened_user;             // of the last reopen
std::string reopened_database;
char hand_over_text[2 + ZR_SAVED_NAME_SIZE];

// Whether the dictionary check of the client refuses the session: its
// answer is not 0 and its reaction did not mend that.
bool refused_by_dictionary(const char *database, const char *client, int32_t version)
{
    const int32_t status = ZRUICheckDictVer(client, version);
    return status != 0 && FEdictresult(status, database, client, version) != 0;
}

int32_t no_run_time()
{
    ZRUGerr(E_UI0043_NO_RUN_TIME, 0, 0);
    return 1;
}

int32_t open_tool_session(const char *client, int32_t version, const char *database,
                          const Flags &flags)
{
    if (!fe::run_time_loaded())
        return no_run_time();
    ZRsqInit(nullptr);
    ZRLQsidSessID(kToolSession);
    if (with_clause != nullptr && with_clause[0] != '\0') {
        ZRsqMods(fe::catalog::kConnectWithOptions);
        connect(database, flags);
        ZRsqParms(fe::catalog::kFirstOption, with_clause, ZR_HT_CSTRING, nullptr, 0);
        ZRsqParms(fe::catalog::kEndOfOptions, nullptr, 0, nullptr, 0);
    } else {
        connect(database, flags);
    }
    fe::catalog::set_integer(ZR_ITEM_PROGRAMQUIT, 1);
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    FEset_exit(FEtmz_cleanup);

    const bool hand_over = handed_over(flags);
    if (hand_over)
        check_first_autocommit = 0;
    int32_t taken = 1;
    int32_t parent_word = 0;
    if (hand_over)
        taken = ZRUIssdStoreSessionData(database, 0, 1, &parent_word);
    const bool need_store = !hand_over || taken != 0;
    int32_t autocommit = 0;
    if (hand_over && taken == 0 && parent_word == 0)
        autocommit = 1;
    else if (check_first_autocommit != 0 || (hand_over && (need_store || parent_word != 0)))
        autocommit = fe::catalog::autocommit_state();
    if (need_store) {
        if (const int32_t failed = ZRUIssdStoreSessionData(database, 0, 0, &parent_word); failed != 0) {
            FEtmz_exit();
            return failed;
        }
    }
    fe::catalog::commit();
    if (!hand_over || autocommit == 0)
        ZRUIautocommit(1);
    if (client != nullptr && refused_by_dictionary(database, client, version)) {
        FEtmz_exit();
        return 1;
    }
    UI_DBDATA &record = *ZRUIdbdata();
    if (check_first_autocommit != 0) {
        record.ui_autocommit = autocommit;
        ZRUIsetData(0);
    }
    record.ui_connect_autocommit = autocommit;
    record.ui_handed_over = hand_over ? 1 : 0;
    return 0;
}

int32_t connect_further(const char *database, int32_t id, const char *client, int32_t version,
                        const Flags &flags)
{
    if (!fe::run_time_loaded())
        return no_run_time();
    const int32_t previous = fe::catalog::inquire_integer(ZR_ITEM_SESSION);
    ZRsqInit(nullptr);
    ZRLQsidSessID(id);
    connect(database, flags);
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    char *dictionary_ok = nullptr;
    NMgtAt("ZR_DICTIONARY_OK", &dictionary_ok);
    if (dictionary_ok != nullptr && dictionary_ok[0] != '\0')
        return 0;
    const std::string key = std::string(database != nullptr ? database : "") +
                            (client != nullptr ? client : "") + std::to_string(version);
    if (checked_connections == nullptr &&
        ZRUGhiHtabInit(kCheckedBuckets, nullptr, nullptr, nullptr, &checked_connections) != 0)
        return 1;
    void *found = nullptr;
    if (ZRUGhfHtabFind(checked_connections, key.c_str(), &found) == 0)
        return 0;
    const int32_t autocommit = fe::catalog::autocommit_state();
    fe::catalog::commit();
    if (autocommit == 0)
        fe::catalog::send("set AUTOCOMMIT on");
    if (!refused_by_dictionary(database, client, version)) {
        char *kept = FEtsalloc(checked_connections->ht_tag, key.c_str());
        if (kept != nullptr)
            ZRUGheHtabEnter(checked_connections, kept, kept);
        if (autocommit == 0)
            fe::catalog::send("set AUTOCOMMIT OFF");
        return 0;
    }
    ZRsqInit(nullptr);
    ZRLQsidSessID(id);
    ZRsqDisconnect();
    if (previous != 0)
        fe::catalog::set_integer(ZR_ITEM_SESSION, previous);
    ZRfakeerr(kRaiseInSql, kDictionaryRefused, E_UI0040_DICTIONARY_REFUSED, 0, 1,
              const_cast<char *>(database != nullptr ? database : ""), nullptr, nullptr, nullptr,
              nullptr);
    return 1;
}

// Reopens the current database as the current user with the share option
// `share`: 1 when the connect failed, else 0. A session made by a reopen
// has a record made on first use, which knows no database: the reopened
// one stays.
int32_t reopen(const char *share)
{
    if (!fe::run_time_loaded())
        return no_run_time();
    if (reopen_failed == 0) {
        const UI_DBDATA &record = *ZRUIdbdata();
        if (record.ui_user[0] != '\0')
            reopened_user = record.ui_user;
        if (record.ui_database[0] != '\0')
            reopened_database = record.ui_database;
        ZRsqInit(nullptr);
        ZRsqDisconnect();
    }
    ZRsqInit(nullptr);
    ZRsqUser(reopened_user.c_str());
    ZRsqMods(fe::catalog::kConnectWithOptions);
    ZRsqConnect(0, reopened_database.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZRsqParms(fe::catalog::kFirstOption, "share", ZR_HT_CSTRING, share, 0);
    ZRsqParms(fe::catalog::kNextOption, "mode", ZR_HT_CSTRING, "updating", 0);
    ZRsqParms(fe::catalog::kEndOfOptions, nullptr, 0, nullptr, 0);
    reopen_failed = fe::catalog::error_number() != 0 ? 1 : 0;
    return reopen_failed;
}

}  // namespace

extern "C" {

int32_t FEtamris(const char *database, ...)
{
    std::va_list arguments;
    va_start(arguments, database);
    const Flags flags = read_flags(arguments);
    va_end(arguments);
    return open_tool_session(kToolClient, kToolVersion, database, flags);
}

int32_t FEntamris(const char *client, int32_t version, const char *database, ...)
{
    std::va_list arguments;
    va_start(arguments, database);
    const Flags flags = read_flags(arguments);
    va_end(arguments);
    return open_tool_session(client, version, database, flags);
}

void FEtmz_exit(void)
{
    FEclr_exit(FEtmz_cleanup);
    if (!fe::run_time_loaded())
        return;
    fe::catalog::set_integer(ZR_ITEM_SESSION, kToolSession);
    FEtmz_close();
}

void FEtmz_cleanup(void)
{
    if (!fe::run_time_loaded())
        return;
    fe::catalog::set_integer(ZR_ITEM_SESSION, kToolSession);
    ZRresync();
    fe::catalog::roll_back();
    FEtmz_close();
}

void FEtmz_close(void)
{
    if (!fe::run_time_loaded())
        return;
    if (const UI_DBDATA *record = ZRUIcddCheckDBdata(); record != nullptr && record->ui_handed_over != 0)
        ZRUIautocommit(record->ui_connect_autocommit != 0 ? 1 : 0);
    ZRsqInit(nullptr);
    ZRLQsidSessID(kToolSession);
    ZRsqDisconnect();
}

void ZRUIck1stAutoCom(void) { check_first_autocommit = 1; }

const char *ZRUIswc_SetWithClause(const char *text)
{
    const char *before = with_clause;
    with_clause = text;
    return before;
}

int32_t ZRUISQLconnect(const char *database, int32_t id, const char *client, int32_t version, ...)
{
    std::va_list arguments;
    va_start(arguments, version);
    const Flags flags = read_flags(arguments);
    va_end(arguments);
    return connect_further(database, id, client, version, flags);
}

char *ZRxflag(void)
{
    hand_over_text[0] = '\0';
    if (!fe::run_time_loaded())
        return hand_over_text;
    char name[ZR_SAVED_NAME_SIZE] = "";
    if (ZRx_flag(ZRUIdbdata()->ui_database, name) == 0)
        std::snprintf(hand_over_text, sizeof hand_over_text, "-X%s", name);
    return hand_over_text;
}

int32_t ZRUIxc1_xConnOn(void) { return reopen("readers"); }

int32_t ZRUIxc0_xConnOff(void) { return reopen("all users"); }

}  // extern "C"
