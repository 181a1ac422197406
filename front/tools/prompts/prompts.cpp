// The front-end tools' free-text prompt and yes/no question. A prompt is
// laid out from its text: a short one-line question is asked on the
// prompt line, any other in a pop-up sized to hold it and centred on the
// screen. The yes/no question takes the session language's yes and no
// words, or lets an active workstation ask. The check before leaving a
// changed form asks that question too.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "base/messages/reporting.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_prompts.h"
#include "fe_utilities.h"
#include "fe_workstation.h"
#include "forms_codes.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

constexpr int32_t kMostAnswer = 200;
constexpr int32_t kFormatted = 1000;
constexpr int32_t kYesNoAnswer = 15;

// The text with its arguments put in, when there are some.
std::string formatted(const char *text, int32_t count, va_list list)
{
    const std::string plain = text != nullptr ? text : "";
    if (count <= 0 || plain.empty())
        return plain;
    const fe::MessageArguments arguments = fe::collect_arguments(count, list);
    char buffer[kFormatted];
    fe::expand_markers(buffer, sizeof buffer, plain.c_str(), arguments);
    return buffer;
}

// The screen size the prompts lay questions out on: inquired when either
// kept value is 0, then kept for the process.
int32_t screen_columns = 0;
int32_t screen_rows = 0;

void fetch_screen_size()
{
    if (screen_columns != 0 && screen_rows != 0)
        return;
    screen_columns = tools::inquired_number({tools::Object::frs}, FRS_ATTR_COLUMNS);
    screen_rows = tools::inquired_number({tools::Object::frs}, FRS_ATTR_ROWS);
}

void with_option(int32_t option, int32_t value)
{
    ZRFRgpsetio(option, nullptr, 1, ZR_HT_INTEGER, sizeof value, &value);
}

// Asks the laid-out question once: the answer, trailing white space cut.
std::string ask(const std::string &question, int32_t noecho, int32_t length)
{
    fetch_screen_size();
    const int32_t columns = std::max(screen_columns, 3);
    const int32_t rows = screen_rows;
    const auto size = static_cast<int32_t>(question.size());
    int32_t width = 0;
    int32_t height = 0;
    const auto newlines = static_cast<int32_t>(std::count(question.begin(), question.end(), '\n'));
    if (newlines == 0) {
        width = columns / 3;
        while (size / width > rows / 2)
            width += columns / 3;
        height = size / width + 1;
    } else {
        std::size_t start = 0;
        for (std::size_t end; (end = question.find('\n', start)) != std::string::npos; start = end + 1)
            width = std::max(width, static_cast<int32_t>(end - start) + 1);
        if (start < question.size())
            width = std::max(width, static_cast<int32_t>(question.size() - start) + 1);
        height = newlines + 1;
    }
    if (width < length)
        width = std::min(columns - 4, length);
    const int32_t start_row = (rows - height) / 2;
    width += 4;
    const int32_t start_column = (columns - width) / 2;
    if (newlines != 0 || height > 1 || noecho != 0) {
        ZRFRgpcontrol(FRS_WITH_OPEN, 0);
        with_option(FRS_WITH_STYLE, FRS_STYLE_POPUP);
        with_option(FRS_WITH_COLUMNS, width);
        with_option(FRS_WITH_STARTROW, start_row);
        with_option(FRS_WITH_STARTCOLUMN, start_column);
        ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    }
    char answer[kMostAnswer + 1] = "";
    ZRprmptio(noecho, question.c_str(), nullptr, 1, ZR_HT_CSTRING, kMostAnswer, answer);
    return tools::without_trailing_white(answer);
}

void prompt(const std::string &question, int32_t tries, int32_t noecho, char *answer, int32_t length)
{
    for (;;) {
        const std::string text = ask(question, noecho, length);
        if (!text.empty() || --tries == 0) {
            const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
            std::memcpy(answer, text.data(), kept);
            answer[kept] = '\0';
            return;
        }
        ZRUGerr(E_UG0008_ANSWER_REQUIRED, UG_ERR_ERROR, 0);
    }
}

}  // namespace

extern "C" {

void ZRUFprompt(const char *text, int32_t tries, int32_t noecho, char *answer, int32_t length, int32_t count, ...)
{
    va_list list;
    va_start(list, count);
    const std::string question = formatted(text, count, list);
    va_end(list);
    prompt(question, tries, noecho, answer, length);
}

void ZRUFask(const char *text, int32_t required, char *answer, int32_t count, ...)
{
    va_list list;
    va_start(list, count);
    const std::string question = formatted(text, count, list);
    va_end(list);
    prompt(question, required != 0 ? 0 : 1, 0, answer, kMostAnswer);
}

int32_t ZRUFver(const char *text, int32_t count, ...)
{
    va_list list;
    va_start(list, count);
    std::string question = formatted(text, count, list);
    va_end(list);
    if (ZRQWiqIsQws() != 0) {
        question.resize(std::min<std::size_t>(question.size(), kMostAnswer - 1));
        return ZRQWguvGetUsrVer(question.c_str());
    }
    for (;;) {
        char answer[kYesNoAnswer + 1];
        prompt(question, 1, 0, answer, kYesNoAnswer);
        int32_t status = 0;
        const int32_t yes = ZRUGyn(answer, &status);
        if (status != E_UG0007_ANSWER_NEITHER)
            return yes;
        ZRUGerr(status, UG_ERR_ERROR, 1, question.c_str());
    }
}

int32_t ZRUFcheckEnd(void)
{
    if (tools::inquired_number({tools::Object::form}, FRS_ATTR_CHANGE) == 0)
        return 1;
    return ZRUFver(ERget(E_FE0008_LEAVE_CHANGED), 0) != 0 ? 1 : 0;
}

}  // extern "C"
