// The session openers' reaction to the dictionary check: the messages of
// a refused session, the question to the DBA, and the dictionary installer
// run without a shell, each value one argument "name=value" of its own,
// with the forms system's screen given up while the installer has the
// terminal.
#include "catalog/dictionary_reaction.h"

#include <cstdio>
#include <string>

#include <portlayer/er.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/utexe.h>

#include "base/run_time_calls.h"
#include "fe_catalog.h"
#include "fe_dictionary.h"
#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

constexpr const char *kInstaller = "upgradefe";
constexpr const char *kInstallerArguments =
    "database = %S, client = %S, version = %N, edral = %S, noupgrade = %S";
constexpr int32_t kAnswerLength = 32;

const char *text_of(const char *text) { return text != nullptr ? text : ""; }

// Tells the forms system that the terminal is left to another (1) or back
// (0), when it runs.
void forms_leaving(int32_t leaving)
{
    if (void (*end)(int32_t) = ZRLQgdata()->gd_forms_end; end != nullptr)
        end(leaving);
}

}  // namespace

int32_t FEdictresult(int32_t status, const char *database, const char *client, int32_t version)
{
    const UI_DBDATA &record = *ZRUIdbdata();
    const bool dba = std::string(record.ui_user_folded) == record.ui_dba_folded;
    const char *const db = text_of(database);
    const char *const name = text_of(client);
    switch (status) {
    case DICT_INSTALLED:
        if (dba) {
            if (FEaskupgrade(db, name) != 0 && FErunupgrade(name, version, db) == 0)
                return 0;
        } else {
            ZRUGerr(E_UI0028_ASK_THE_DBA, UG_ERR_ERROR, 3, record.ui_dba_folded, db, name);
        }
        break;
    case DICT_UPGRADABLE:
        if (dba)
            ZRUGerr(E_UI0029_UPGRADE_NEEDED, UG_ERR_ERROR, 2, db, name);
        else
            ZRUGerr(E_UI002A_DBA_MUST_UPGRADE, UG_ERR_ERROR, 3, record.ui_dba_folded, db, name);
        break;
    case DICT_NOT_UPGRADABLE:
    case DICT_DESCENDANT:
        ZRUGerr(E_UI002B_NOT_MATCHING, UG_ERR_ERROR, 1, db);
        break;
    case DICT_UNKNOWN_CLIENT:
        ZRUGerr(E_UI0036_UNKNOWN_CLIENT, UG_ERR_ERROR, 2, name, &version);
        break;
    default:
        ZRUGerr(E_UI002C_CHECK_FAILED, UG_ERR_ERROR, 4, db, &status, name, &version);
        break;
    }
    return 1;
}

int32_t FEaskupgrade(const char *database, const char *client)
{
    if (SIterminal(stdin) == 0 || SIterminal(stdout) == 0) {
        ZRUGerr(E_UI0029_UPGRADE_NEEDED, UG_ERR_ERROR, 2, text_of(database), text_of(client));
        return 0;
    }
    forms_leaving(1);
    SIfprintf(stdout, "%s\n", ERget(UI_UPGRADE_EXPLAINED));
    SIflush(stdout);
    char answer[kAnswerLength + 1] = "";
    ZRUGprompt(ERget(UI_UPGRADE_QUESTION), 0, 0, answer, sizeof answer, 0);
    forms_leaving(0);
    int32_t said = 0;
    return ZRUGyn(answer, &said) != 0 ? 1 : 0;
}

int32_t FErunupgrade(const char *client, int32_t version, const char *database)
{
    FEmsg("%s", 0, ERget(UI_UPGRADE_STARTING));
    forms_leaving(1);
    const std::string version_text = std::to_string(version);
    CL_ERR_DESC error{};
    int32_t outcome = UTexe(UT_RUN_AND_WAIT, nullptr, kInstaller, &error, kInstallerArguments, 5, text_of(database),
                            text_of(client), version_text.c_str(), ZRxflag(), "");
    forms_leaving(0);
    if (outcome == UT_RAN)
        return 0;
    if (outcome == UT_NOT_STARTED)
        return 1;
    ZRUGerr(E_UI0017_UPGRADE_FAILED, UG_ERR_FATAL, 3, text_of(database), &outcome, kInstaller);
    return 1;
}
