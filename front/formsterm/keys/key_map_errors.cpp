// Errors of the key maps. While a key-map file is read (parsing) each
// error line goes to the error file FKerfnm in the current directory,
// created (privately, never through a link) before its first line; when it
// cannot be created the errors go to the message line. Otherwise errors
// show on the message line with the bell, for a person to read.
#include <cstdio>
#include <string>

#include <portlayer/er.h>
#include <portlayer/pcproc.h>
#include <portlayer/sifile.h>
#include <portlayer/te.h>

#include "fe_errors.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "forms_control.h"
#include "formsterm/keys/key_map.h"

namespace {

constexpr int32_t kMessageSize = 1001;
constexpr char kBell = 7;
// How long a person at the terminal is given to read an error.
constexpr int32_t kReadingTime = 2000;

constexpr int32_t kLinePosition = 0x10420001;   // "at line %0d"
constexpr int32_t kLineText = 0x10420002;       // the line itself

bool terminal_shows() { return TDisopen != 0 && ZRstdmsg != nullptr; }

// The text on the message line with the bell, kept there a while; without
// a terminal on standard error.
void show_for_a_while(const std::string &text)
{
    if (!terminal_shows()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    TEput(kBell);
    TDwinmsg(text.c_str());
    if (SIterminal(stdin) != 0)
        PCsleep(kReadingTime);
}

std::string formatted(int32_t msgid, int32_t nargs, const void *first, const void *second)
{
    char text[kMessageSize];
    ZRUGber(text, kMessageSize, msgid, UG_ERR_ERROR, nargs, first, second);
    return text;
}

}  // namespace

ft::CurrentLine ft::current_line;

std::string ft::message_text(int32_t msgid) { return formatted(msgid, 0, nullptr, nullptr); }

std::string ft::message_text(int32_t msgid, const std::string &argument)
{
    return formatted(msgid, 1, argument.c_str(), nullptr);
}

std::string ft::message_text(int32_t msgid, int32_t argument)
{
    return formatted(msgid, 1, &argument, nullptr);
}

std::string ft::message_text(int32_t msgid, const std::string &first, int32_t second)
{
    return formatted(msgid, 2, first.c_str(), &second);
}

std::string ft::message_text(int32_t msgid, int32_t first, int32_t second)
{
    return formatted(msgid, 2, &first, &second);
}

void ft::position_lines(int32_t number, const char *line)
{
    static const std::string at_line = ERget(kLinePosition);
    static const std::string line_text = ERget(kLineText);
    char text[kMessageSize];
    ZRUGfmt(text, kMessageSize, at_line.c_str(), 1, &number);
    FKerrmsg(text);
    if (line != nullptr && line[0] != '\0') {
        ZRUGfmt(text, kMessageSize, line_text.c_str(), 1, line);
        FKerrmsg(text);
    }
}

void ft::report_on_line(const std::string &text)
{
    FKprserr(text.c_str(), current_line.number, current_line.text);
}

extern "C" {

void FKerrmsg(const char *text)
{
    const std::string shown = text != nullptr ? text : "";
    if (parsing != 1) {
        show_for_a_while(shown);
        return;
    }
    if (no_errfile == 0 && erfile == nullptr && SIopen_private(FKerfnm, 0, &erfile) != 0) {
        erfile = nullptr;
        show_for_a_while(ft::message_text(E_TD0007_NO_ERROR_FILE, std::string(FKerfnm)));
        parsing = 0;
        show_for_a_while(shown);
        no_errfile = 1;
        return;
    }
    ++keyerrcnt;
    if (no_errfile == 0) {
        std::fprintf(erfile, "%s\n", shown.c_str());
        std::fflush(erfile);
    }
}

void FKprserr(const char *text, int32_t number, const char *line)
{
    FKerrmsg(text);
    ft::position_lines(number, line);
}

void FKputerrmsg(int32_t msgid)
{
    const std::string text = ft::message_text(msgid);
    if (!terminal_shows()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    TEput(kBell);
    ZRQWfmFlashMsg(text.c_str(), 0);
    TDwinmsg(text.c_str());
    const TDWINDOW *line = ZRstdmsg;
    const TD_LOCATOR_RECT rectangle = {line->begin_row, line->begin_column, line->begin_row,
                                       line->begin_column + line->columns - 1};
    ZRTDpciPrtCoordInfo("FTputerrmsg", "done", &rectangle);
    for (;;) {
        const KEYSTROKE *key = FTgetch();
        FRS_EVCB event{};
        if (ZRFTtoTimeOut(&event) != 0)
            return;
        if (key->code == 0 && (key->character == '\r' || key->character == '\n'))
            return;
        if (key->code == TD_REPORT_LOCATOR) {
            if (ZRTDlioLocInObj(&rectangle, key->first_word, key->second_word) != 0) {
                ZRTDposPrtObjSelected("done");
                return;
            }
            TEput(kBell);
            TEflush();
        }
    }
}

}  // extern "C"
