// The CALL statement: another program of the installation run with the
// program's parameters (op 0 names it, op 1 adds each parameter, op 2 runs
// it), or a command line of the program's own run through the shell for
// CALL system. A parameter named database hands the current connection to
// the child, which takes the same association over; the session is
// resynchronised when the child returns.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include <portlayer/pc.h>
#include <portlayer/utexe.h>

#include "embed_connect.h"
#include "embed_protocol.h"
#include "eqdefc.h"
#include "statements/item_words.h"
#include "runtime_calls.h"

namespace {

constexpr size_t kNameMax = 30;          // a program or parameter name
constexpr size_t kFormatMax = 260;       // the argument template
constexpr size_t kValuesMax = 10;        // argument values, the inherited connection's included
constexpr std::string_view kSystem = "system";
constexpr std::string_view kCommand = "command";
constexpr std::string_view kDatabase = "database";
constexpr std::string_view kInherited = "edral";

enum class Op { begin = 0, add = 1, run = 2 };

// The one call being put together.
struct CallState {
    bool begun = false;       // op 0 named a program
    bool refused = false;     // something cannot be passed safely: op 2 fails without running
    std::string program;
    std::string format;       // "name=%S,name=%S,..."
    std::array<std::string, kValuesMax> values;
    size_t count = 0;
    int parameters = 0;       // parameters taken (CALL system counts only its first)
    std::string command;      // the command line of CALL system
    std::string handed_over;  // the saved name of the connection handed to the child
};

CallState &call_state()
{
    static CallState state;
    return state;
}

using embed::trimmed;

bool is_system(const CallState &state) { return embed::same_blind(state.program, kSystem); }

// A parameter name that the template can carry: not empty, and none of the
// characters that make its items and directives.
bool plain_parameter(std::string_view name)
{
    return !name.empty() && name.find_first_of("%,=") == std::string_view::npos;
}

// Appends an item "name=%S" and its value to the call; false when the
// template or the values are full.
bool append_argument(CallState &state, std::string_view name, std::string_view value)
{
    std::string item = state.format.empty() ? "" : ",";
    item.append(name).append("=%S");
    if (state.format.size() + item.size() > kFormatMax || state.count >= kValuesMax)
        return false;
    state.format += item;
    state.values[state.count++] = std::string(value);
    return true;
}

void add_parameter(CallState &state, const char *name, const char *value)
{
    if (state.parameters >= static_cast<int>(kValuesMax))
        return;   // an eleventh parameter is ignored
    ++state.parameters;
    std::string_view parameter = trimmed(name);
    if (parameter.size() > kNameMax)
        parameter = parameter.substr(0, kNameMax);
    if (is_system(state)) {
        if (state.parameters == 1 && embed::same_blind(parameter, kCommand) && value[0] != '\0')
            state.command = value;
        return;
    }
    if (!plain_parameter(parameter)) {
        state.refused = true;
        return;
    }
    if (!append_argument(state, parameter, trimmed(value)))
        return;
    // The connection goes to the child only when its argument has room.
    if (parameter != kDatabase || (ZRglbcb->lg_options & ZR_OPT_CURRENT) == 0 ||
        state.count >= kValuesMax ||
        state.format.size() + 1 + kInherited.size() + 3 > kFormatMax)
        return;
    char saved[ZR_SAVED_NAME_SIZE] = "";
    if (ZRx_flag(state.values[state.count - 1].c_str(), saved) == 0) {
        state.handed_over = saved;
        append_argument(state, kInherited, saved);
    }
}

// Ends the hand-over of the call's connection, if it has one: a connection
// that no child took over (none ran, or it did not restore) is left to the
// caller, and either way its association is closed on exec again.
void take_back(CallState &state)
{
    if (!state.handed_over.empty())
        ZRcgc_take_back(state.handed_over.c_str());
    state.handed_over.clear();
}

// The forms system's end hook, when the forms system is active.
void forms_end(int32_t leaving)
{
    ZR_LBQ_GDATA &forms = *ZRLIBQgdata;
    if (forms.gd_forms_active == 0 || forms.gd_forms_end == nullptr)
        return;
    forms.gd_forms_end(leaving);
    if (leaving != 0) {
        std::putchar('\n');
        std::fflush(stdout);
    }
}

// Runs the program or command line: true when it ran and succeeded (or
// when CALL system has nothing to run).
bool run(const CallState &state)
{
    if (is_system(state))
        return state.command.empty() || PCcmdline(state.command.c_str(), nullptr) == OK;
    const auto &v = state.values;
    const bool ran = UTexe(UT_WAIT, nullptr, state.program.c_str(), nullptr, state.format.c_str(),
                           static_cast<int32_t>(state.count), v[0].c_str(), v[1].c_str(),
                           v[2].c_str(), v[3].c_str(), v[4].c_str(), v[5].c_str(), v[6].c_str(),
                           v[7].c_str(), v[8].c_str(), v[9].c_str()) == UT_RAN;
    // The child used the session's association: bring it back in step.
    // The interrupt ends a statement, which leaves the DRAL language; the
    // CALL's own report still goes the way of the program's statement.
    if ((ZRglbcb->lg_options & ZR_OPT_CURRENT) != 0) {
        const int32_t language = ZRlbqcb->lq_dml;
        ZRbreak();
        ZRlbqcb->lq_dml = language;
    }
    return ran;
}

void run_call(CallState &state)
{
    if (!state.begun && !state.refused)
        return;
    if (state.begun && !is_system(state) && ZRglbcb->lg_session_hook != nullptr) {
        ZRlocerr(ZR_GE_CONNECTION, E_LQ00D5_HOOK_REFUSES, 0, 0);
        return;   // the call stays as it is
    }
    forms_end(1);
    const bool succeeded = state.begun && !state.refused && run(state);
    take_back(state);
    forms_end(0);
    if (!succeeded)
        ZRlocerr(ZR_GE_CONNECTION, E_LQ0030_CALL_FAILED, 0, 1, state.program.data());
    state = CallState{};
}

}  // namespace

extern "C" int ZRutsys(int operation, const char *name, const char *value)
{
    CallState &state = call_state();
    switch (static_cast<Op>(operation)) {
    case Op::begin: {
        take_back(state);   // of a call that was never run
        state = CallState{};
        const std::string_view program = trimmed(name != nullptr ? name : "");
        state.begun = !program.empty();
        state.program = std::string(program.substr(0, kNameMax));
        // A longer name is refused rather than cut to another program's.
        state.refused = program.size() > kNameMax;
        break;
    }
    case Op::add:
        if (!state.begun)
            state.refused = true;   // a parameter without a call: op 2 reports it
        else if (name != nullptr && value != nullptr)
            add_parameter(state, name, value);
        break;
    case Op::run:
        run_call(state);
        break;
    }
    return 0;
}
