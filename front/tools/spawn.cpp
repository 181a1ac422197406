// Starting another tool of the installation as a child program that takes
// the database session over: the terminal is handed to it and taken back,
// and its failures are reported in the tool's message style. The child
// runs without a shell, each value one argument of its own.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/si.h>
#include <portlayer/utexe.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_tools.h"

namespace {

// The programs that print or draw: in test mode they get empty test flags.
bool prints(std::string_view program)
{
    for (const char *name : {"report", "lisrep", "graph", "plotrun"})
        if (program == name)
            return true;
    return false;
}

// The child's template: the message's items of its own, then the caller's
// items in place of the %0c (with the ", " before it when there are none).
std::string child_template(int32_t message, const char *parameters)
{
    std::string text = ERget(message);
    const std::string_view callers = parameters != nullptr ? parameters : "";
    const size_t marker = text.find("%0c");
    if (marker == std::string::npos)
        return text;
    if (!callers.empty()) {
        text.replace(marker, 3, callers);
        return text;
    }
    size_t start = marker;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == ','))
        --start;
    text.erase(start, marker + 3 - start);
    return text;
}

}  // namespace

extern "C" int32_t FEspawn(const char *program, const char *parameters, int32_t count,
                           const char *const *arguments)
{
    const std::string name = program != nullptr ? program : "";
    const bool testing = FEtstrun() == 0 || FEtstmake() == 0;
    std::array<char, FE_TESTFLAGS_SIZE> flags{};
    std::string form;
    if (testing) {
        form = child_template(FE_SPAWN_TEST_TEMPLATE, parameters);
        if (!prints(name)) {
            if (FEtstmake() == 0)
                FEinames(flags.data());
            if (FEtstrun() == 0)
                FEtnames(flags.data());
        }
    } else {
        form = child_template(FE_SPAWN_TEMPLATE, parameters);
    }

    // Values in the template's order: the database, the hand-over flag, the
    // test flags in test mode, then the caller's. A count that does not
    // match the template's items makes the runner refuse the start.
    std::array<const char *, 3 + FE_SPAWN_ARGUMENTS> values{};
    int32_t used = 0;
    values[used++] = FEdbname();
    values[used++] = ZRxflag();
    if (testing)
        values[used++] = flags.data();
    const bool callers_fit = count >= 0 && count <= FE_SPAWN_ARGUMENTS;
    for (int32_t i = 0; callers_fit && i < count; ++i)
        values[used + i] = arguments != nullptr ? arguments[i] : nullptr;
    const int32_t total = used + count;

    CL_ERR_DESC error{};
    FTrestore(1);
    const int32_t outcome =
        UTexe(UT_WAIT, nullptr, name.c_str(), &error, form.c_str(), callers_fit ? total : -1,
              values[0], values[1], values[2], values[3], values[4], values[5], values[6],
              values[7], values[8], values[9], values[10], values[11], values[12]);
    SIprintf("\n");
    SIflush(stdout);

    int32_t status = 0;
    if (outcome == UT_RAN) {
        if (prints(name) && name == "report")
            FTprtrestore();
        FTrestore(0);
    } else if (outcome == UT_FAILED && error.intern != UT_SIGNALLED) {
        status = 1;
        FTprtrestore();
        char reply[80] = {};
        ZRprmptio(0, ERget(E_UT0017_CHILD_FAILED), nullptr, 1, ZR_HT_CSTRING, sizeof reply - 1, reply);
        FTrestore(0);
    } else if (outcome == UT_NOT_STARTED) {
        status = FE_SPAWN_NOT_STARTED;
        FTrestore(0);
        ZRUGerr(E_UT0018_NOT_STARTED, 0, 1, name.c_str());
    } else {
        status = FE_SPAWN_SIGNALLED + error.errnum;
        FTrestore(0);
        if (error.moreinfo[0] == '\0') {
            ZRUGerr(E_UT0019_CHILD_STATUS, 0, 2, name.c_str(), &status);
        } else {
            ZRclrscr();
            ZRUGerr(E_UT0042_CHILD_ABNORMAL, 0, 1, error.moreinfo);
        }
    }
    FTfkset(0);
    return status;
}
