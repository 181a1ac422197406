// Print screen: a picture of the screen, or of the whole current form with
// the pop-ups over it, written under a time-stamped header into a file the
// user names, or printed with the user's print command. The picture is
// built from the display list, so pop-ups show over the forms below them;
// a caller that shows a layout of its own hands its window over instead.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/sifile.h>
#include <portlayer/utprint.h>

#include "display_list.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_window.h"

namespace {

constexpr uint32_t kNoticePause = 2000;   // milliseconds the file's notice stays
constexpr int32_t kTextSize = 512;
constexpr int32_t kNoLinesKept = -1;

// The window the next print shows instead of a built picture.
TDWINDOW *given_window = nullptr;
bool window_given = false;
// FTfullwin's line count before a build raised it.
int32_t kept_lines = kNoLinesKept;

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A message of the layer with the file's name on the message line.
void show(int32_t number, const std::string &name, bool wait)
{
    char text[kTextSize];
    ZRUGber(text, sizeof text, number, UG_ERR_ERROR, 1, name.c_str());
    FTmessage("%s", 0, wait ? 1 : 0, text);
}

// The printer's temporary file goes when the print ends, however it ends.
class TemporaryFile {
public:
    explicit TemporaryFile(const LOCATION *file) : file_(file) {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (file_ != nullptr && LOexist(file_) == 0)
            LOdelete(file_);
    }

private:
    const LOCATION *file_;
};

// The name to print to: the caller's, ZR_PRINTSCREEN_FILE's, or the
// user's answer; empty when there is none.
std::string chosen_name(const char *name)
{
    if (name != nullptr && name[0] != '\0')
        return name;
    char *value = nullptr;
    NMgtAt("ZR_PRINTSCREEN_FILE", &value);
    if (value != nullptr && value[0] != '\0')
        return value;
    const std::string prompt = std::string(ERget(FT_PROMPT_PRINT_FILE)) + " ";
    char answer[260];
    if (FTprmthdlr(prompt.c_str(), answer, 1, nullptr) == 0)
        return {};
    return answer;
}

// Prints the temporary file with the TMZ_PRINT command: false when that
// failed.
bool print_file(const LOCATION *file)
{
    char prefix[LO_NM_LEN];
    char suffix[LO_NM_LEN];
    if (LOdetail(file, nullptr, prefix, suffix) != 0)
        return false;
    const std::string title = std::string(prefix) + "." + suffix;
    char *command = nullptr;
    NMgtAt("TMZ_PRINT", &command);
    CL_ERR_DESC error{};
    const int32_t status = UTprint(command != nullptr ? command : "", file, 1, 1, title.c_str(), nullptr, &error);
    FTprtrestore();
    return status == 0;
}

}  // namespace

extern "C" {

void FTprvfwin(TDWINDOW *window)
{
    given_window = window;
    window_given = true;
}

void FTprnscr(const char *name)
{
    // A window handed over is for this print alone, however it ends.
    TDWINDOW *const given = window_given ? given_window : nullptr;
    const bool built = !window_given;
    given_window = nullptr;
    window_given = false;

    const std::string chosen = chosen_name(name);
    if (chosen.empty())
        return;
    const char *printer_word = ERget(FT_TEXT_PRINTER);
    const bool to_printer = same_ignoring_case(chosen, printer_word);
    const std::string shown = to_printer ? std::string(printer_word) : chosen;

    LOCATION location;
    FILE *file = nullptr;
    bool appending = false;
    if (to_printer) {
        if (NMt_open("w", "prsc", "lis", &location, &file) != 0) {
            show(E_FT000C_PRINT_OPEN, shown, true);
            return;
        }
    } else {
        if (LOfroms(LO_PATH_FILE, chosen.c_str(), &location) != 0) {
            show(E_FT000C_PRINT_OPEN, shown, true);
            return;
        }
        appending = LOexist(&location) == 0;
        if (SIopen(&location, appending ? "a" : "w", &file) != 0) {
            show(E_FT000C_PRINT_OPEN, shown, true);
            return;
        }
    }
    const TemporaryFile temporary(to_printer ? &location : nullptr);
    show(appending ? FT_TEXT_PRINT_APPEND : FT_TEXT_PRINT_NEW, shown, false);
    PCsleep(kNoticePause);

    TDWINDOW *window = built ? ZRFTpbPrscrBld() : given;
    if (window == nullptr) {
        SIclose(file);
        show(E_FT000F_NOTHING_TO_PRINT, shown, true);
        return;
    }
    TDprnwin(window, file);
    if (built)
        ZRFTpcPrscrCleanup();
    if (SIclose(file) != 0) {
        show(E_FT0010_PRINT_CLOSE, shown, true);
        return;
    }
    if (to_printer && !print_file(&location))
        show(E_FT0011_PRINT_FAILED, shown, true);
}

TDWINDOW *ZRFTpbPrscrBld(void)
{
    DISPLIST *top = formsterm::top_node();
    if (top == nullptr)
        return ZRcurscr;
    kept_lines = kNoLinesKept;
    if ((top->flags & FT_DL_POPUP) == 0)
        return FTwin;
    // The top pop-up as it stands now: the rebuild shows its form afresh.
    TDWINDOW *popup = top->window->parent != nullptr ? top->window->parent : top->window;
    TDWINDOW *copy = TDnewwin(popup->lines, popup->columns, 0, 0);
    if (copy == nullptr)
        return FTwin;
    TDoverwrite(popup, copy);
    const int32_t rebuilt = ZRFTrdRebuildDisplay();
    TDWINDOW *composite = formsterm::composite_window();
    if (rebuilt != 0 || composite == nullptr) {
        TDdelwin(copy);
        return FTwin;
    }
    const bool bordered = top->window->parent != nullptr;
    const int32_t row = bordered ? popup->begin_row : popup->origin_row;
    const int32_t column = bordered ? popup->begin_column : popup->origin_column;
    TDoverlay(copy, 0, 0, composite, row - composite->origin_row, column);
    TDdelwin(copy);

    const DISPLIST *full = ZRFTfsfFullScreenForm();
    if (full == nullptr || (full->flags & (FT_DL_POPUP | FT_DL_HIDDEN)) != 0)
        return composite;
    // The composite is the full-screen form's view: its rows lie that far
    // down the form window, and the pop-ups may reach below the form.
    const int32_t needed = formsterm::composed_popup_bottom() - composite->origin_row - full->row_offset;
    if (needed > FTfullwin->lines) {
        kept_lines = FTfullwin->lines;
        FTfullwin->lines = std::min(needed, FTwmaxy);
    }
    TDoverlay(composite, 0, 0, FTfullwin, -full->row_offset, -full->column_offset);
    return FTfullwin;
}

void ZRFTpcPrscrCleanup(void)
{
    if (kept_lines != kNoLinesKept && FTfullwin != nullptr)
        FTfullwin->lines = kept_lines;
    kept_lines = kNoLinesKept;
}

}  // extern "C"
