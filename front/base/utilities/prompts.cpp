// Line prompts of the front-end tools and the yes/no check of an answer.
// A prompt is shown on standard error only when standard input is a
// terminal; off a terminal (a pipe, a file) an answer is one line read,
// and an empty one ends the program unless the caller allows it. Answers
// that must not show are read key by key with the terminal in raw mode,
// which is restored after every prompt.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_utilities.h"
#include "base/names/name_chars.h"

namespace {

constexpr int32_t kExpandedPromptSize = 1000;
constexpr std::size_t kAnswerLimit = 200;   // characters of an answer ZRUGyn looks at
constexpr char kTab = 9;

void restore_terminal()
{
    TErestore(TE_NORMAL);
    TEclose();
}

// The terminal in raw mode for one prompt, restored and its exit handler
// removed on every way out.
class RawTerminal {
public:
    explicit RawTerminal(bool wanted)
    {
        TEENV_INFO info{};
        if (!wanted || SIterminal(stdin) != 1 || TEopen(&info) != OK)
            return;
        TErestore(TE_FORMS);
        FEset_exit(restore_terminal);
        active_ = true;
    }
    RawTerminal(const RawTerminal &) = delete;
    RawTerminal &operator=(const RawTerminal &) = delete;
    ~RawTerminal()
    {
        if (!active_)
            return;
        FEclr_exit(restore_terminal);
        restore_terminal();
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

// Keys without echo: Return, line feed or a time-out end the line, the end
// of input ends it too; nothing read at the end of input is SI_ENDFILE.
int32_t read_keys(char *buffer, int32_t size)
{
    SIfprintf(stderr, "\r");
    SIflush(stderr);
    int32_t count = 0;
    for (;;) {
        const int32_t key = TEget(0);
        if (key == '\r' || key == '\n' || key == TE_TIMEOUT) {
            SIfprintf(stderr, "\n");
            SIflush(stderr);
            break;
        }
        if (key == TE_END_OF_INPUT) {
            if (count == 0)
                return SI_ENDFILE;
            break;
        }
        if (count < size - 1)
            buffer[count++] = static_cast<char>(key);
    }
    buffer[count] = '\0';
    return OK;
}

// One answer line from standard input; what does not fit the buffer is
// read and dropped, so that it does not become the next answer.
int32_t read_line(char *buffer, int32_t size)
{
    if (size < 2)
        return SI_ENDFILE;
    const auto ends_line = [](const char *text) {
        const std::size_t length = std::strlen(text);
        return length > 0 && text[length - 1] == '\n';
    };
    const int32_t status = SIgetrec(buffer, size, stdin);
    std::array<char, 256> rest{};
    for (const char *last = buffer; status == OK && !ends_line(last); last = rest.data())
        if (SIgetrec(rest.data(), static_cast<int32_t>(rest.size()), stdin) != OK)
            break;
    return status;
}

// The text some prompts start their answer with.
const char *prefill_of(std::string_view prompt)
{
    if (prompt == "Database" || prompt == "Database?")
        return "DBDLG";
    if (prompt == "Report or Table")
        return "REP_TABLE";
    return nullptr;
}

void trim_trailing_white(char *text)
{
    std::size_t length = std::strlen(text);
    while (length > 0 && names::is_white(text[length - 1]))
        --length;
    text[length] = '\0';
}

}  // namespace

extern "C" int32_t ZRUGprompt(const char *prompt, int32_t tries, int32_t raw, char *buffer,
                              int32_t size, int32_t nargs, ...)
{
    if (buffer == nullptr || size < 1)
        return SI_ENDFILE;
    const char *shown = prompt != nullptr ? prompt : "";
    std::array<char, kExpandedPromptSize> expanded{};
    if (nargs > 0 && *shown != '\0') {
        std::array<void *, UG_MAX_ARGUMENTS> arguments{};
        const int32_t count = std::min<int32_t>(nargs, UG_MAX_ARGUMENTS);
        va_list list;
        va_start(list, nargs);
        for (int32_t i = 0; i < count; ++i)
            arguments[static_cast<std::size_t>(i)] = va_arg(list, void *);
        va_end(list);
        shown = ZRUGfmt(expanded.data(), kExpandedPromptSize, shown, count, arguments[0],
                        arguments[1], arguments[2], arguments[3], arguments[4], arguments[5],
                        arguments[6], arguments[7], arguments[8], arguments[9]);
    }
    const bool terminal = SIterminal(stdin) == 1;
    const RawTerminal raw_terminal(raw != 0);
    const char *prefill = prefill_of(shown);
    const bool prefill_fits =
        prefill != nullptr && std::strlen(prefill) < static_cast<std::size_t>(size);
    for (int32_t attempt = 1;; ++attempt) {
        if (terminal) {
            SIfprintf(stderr, "%s%c", shown, kTab);
            SIflush(stderr);
        }
        std::memset(buffer, 0, static_cast<std::size_t>(size));
        const int32_t status =
            raw_terminal.active() ? read_keys(buffer, size) : read_line(buffer, size);
        if (status != OK) {
            if (prefill_fits)
                std::strcpy(buffer, prefill);
            return status;
        }
        trim_trailing_white(buffer);
        if (buffer[0] != '\0' || attempt == tries)
            return OK;
        if (!terminal)
            ZRUGerr(E_UG0010_NO_VALUE, UG_ERR_FATAL, 1, const_cast<char *>(shown));
    }
}

extern "C" int32_t FEprompt(const char *prompt, int32_t insist, int32_t size, char *buffer)
{
    ZRUGprompt(prompt, insist != 0 ? 0 : 1, 0, buffer, size, 0);
    return 0;
}

extern "C" int32_t ZRUGyn(const char *text, int32_t *status)
{
    const char *given_text = text != nullptr ? text : "";
    const std::size_t length = strnlen(given_text, kAnswerLimit + 1);
    if (length > kAnswerLimit) {
        *status = E_UG0007_ANSWER_NEITHER;
        return 0;
    }
    std::array<char, kAnswerLimit + 1> answer{};
    std::memcpy(answer.data(), given_text, length);
    trim_trailing_white(answer.data());
    const char *start = answer.data();
    while (names::is_white(*start))
        ++start;
    if (*start == '\0') {
        *status = E_UG0006_ANSWER_EMPTY;
        return 0;
    }
    for (char &c : answer)
        c = names::lowered(c);
    const std::string_view given = start;
    for (int32_t i = 0; i < UG_YES_NO_WORDS; ++i) {
        if (given == ERget(UG_YES_WORD + i)) {
            *status = E_UG0004_ANSWER_YES;
            return 1;
        }
        if (given == ERget(UG_NO_WORD + i)) {
            *status = E_UG0005_ANSWER_NO;
            return 0;
        }
    }
    *status = E_UG0007_ANSWER_NEITHER;
    return 0;
}
