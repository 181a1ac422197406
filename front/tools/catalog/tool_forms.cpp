// The forms system as a front-end tool starts and ends it: the tools'
// validation and activation settings, the pop-up prompt for the session's
// questions, an exit handler that ends the forms system, and the test
// flags of a child tool asked of the user.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_prompts.h"
#include "forms_codes.h"
#include "tools/inquiry.h"

namespace {

constexpr int kByAddress = 1;
constexpr int32_t kAnswer = 199;

int32_t inquired_frs(int32_t attribute) { return tools::inquired_number({tools::Object::frs}, attribute); }

// Sets each forms-system attribute to its value, when the forms system
// may be set.
void set_frs(std::initializer_list<std::pair<int32_t, int32_t>> settings)
{
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) == 0)
        return;
    for (const auto &[attribute, value] : settings)
        ZRstfsio(attribute, nullptr, 0, nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value);
}

// The three files of a test, asked on the prompt line.
struct TestFiles {
    std::array<char, kAnswer + 1> input{};
    std::array<char, kAnswer + 1> output{};
    std::array<char, kAnswer + 1> frames{};
};

void ask(const char *prompt, std::array<char, kAnswer + 1> &answer)
{
    ZRprmptio(0, prompt, nullptr, kByAddress, ZR_HT_CSTRING, kAnswer, answer.data());
    answer.back() = '\0';
}

TestFiles ask_test_files()
{
    TestFiles files;
    ask("Enter name of input file: ", files.input);
    ask("Enter name of output file: ", files.output);
    ask("Enter name of file for frames: ", files.frames);
    return files;
}

// The session's prompt routine once the forms system runs: ZRUFprompt,
// its pop-up prompt, with the caller's arguments (at most ten pointers).
int32_t popup_prompt(const char *prompt, int32_t tries, int32_t no_echo, char *answer, int32_t size, int32_t nargs,
                     ...)
{
    if (answer == nullptr || size < 1)
        return 0;
    std::array<void *, 10> arguments{};
    const int32_t count = std::clamp<int32_t>(nargs, 0, static_cast<int32_t>(arguments.size()));
    va_list list;
    va_start(list, nargs);
    for (int32_t i = 0; i < count; ++i)
        arguments[i] = va_arg(list, void *);
    va_end(list);
    ZRUFprompt(prompt, tries, no_echo, answer, size - 1, count, arguments[0], arguments[1], arguments[2],
               arguments[3], arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    return 0;
}

}  // namespace

extern "C" {

int32_t FEforms(void)
{
    ZRforms(0);
    if (const int32_t error = inquired_frs(FRS_ATTR_ERRORNO); error != 0)
        return error;
    FEset_exit(FEendforms_exit);
    if (inquired_frs(FRS_ATTR_VALIDATE_MENU) == 1) {
        set_frs({{FRS_ATTR_VALIDATE_MENU, 0}, {FRS_ATTR_SHELL, 1}});
    } else {
        set_frs({{FRS_ATTR_VALIDATE_PREVIOUSFIELD, 1},
                 {FRS_ATTR_VALIDATE_MENUITEM, 1},
                 {FRS_ATTR_VALIDATE_KEYS, 1},
                 {FRS_ATTR_ACTIVATE_PREVIOUSFIELD, 1},
                 {FRS_ATTR_ACTIVATE_MENUITEM, 1},
                 {FRS_ATTR_ACTIVATE_KEYS, 1},
                 {FRS_ATTR_SHELL, 1}});
    }
    ZRUIfedata()->fd_prompt = popup_prompt;
    return FEinqferr();
}

void FEendforms_exit(void) { ZRendforms(); }

void FEendforms(void)
{
    ZRclrscr();
    ZRendforms();
    FEclr_exit(FEendforms_exit);
}

void FEinames(char *out)
{
    out[0] = '\0';
    const TestFiles files = ask_test_files();
    if (std::getenv("ZR_TT_KFE") == nullptr)
        std::snprintf(out, FE_TESTFLAGS_SIZE, "-I%s", files.input.data());
    else
        std::snprintf(out, FE_TESTFLAGS_SIZE, "-I%s -Z%s", files.input.data(), files.input.data());
}

void FEtnames(char *out)
{
    out[0] = '\0';
    const TestFiles files = ask_test_files();
    std::snprintf(out, FE_TESTFLAGS_SIZE, "-Z%s,%s -D%s", files.input.data(), files.output.data(),
                  files.frames.data());
}

}  // extern "C"
