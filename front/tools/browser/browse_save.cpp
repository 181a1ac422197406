// Saving and printing a browse session's output: a pop-up over the browse
// screen asks for a file (and for printing a printer and a number of
// copies); then every record of the session, from the first, is copied out
// of the spill file into that file, which printing hands to the print
// command. The two pop-ups are compiled forms of the form file, added when
// first used and kept for the process.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>
#include <unistd.h>

#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/st.h>
#include <portlayer/tm.h>
#include <portlayer/tmstr.h>
#include <portlayer/utprint.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_prompts.h"
#include "fe_terminal.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/browser/browser.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

using namespace fe::browser;

namespace {

constexpr int32_t kNameLength = 261;

// The pop-ups' menu codes.
constexpr int32_t kAll = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kSoFar = 3;
constexpr int32_t kHelp = 4;

// One of the two pop-ups.
struct Popup {
    const char *name;
    const char *help_file;
    int32_t all_explanation;
    int32_t so_far_label;
    int32_t so_far_explanation;
    bool print;
    bool added = false;
    std::string so_far;   // item 3's label, fetched once
};

Popup file_popup{"uffile", "uffile.hlp", 0x1088007B, E_FE0054_WRITE_SO_FAR, 0x1088007C, false, false, {}};
Popup print_popup{"ufprint", "ufprint.hlp", 0x1088007D, E_FE0055_PRINT_SO_FAR, 0x1088007E, true, false, {}};

// Adds the pop-up's form from the form file on its first use: false, the
// failure reported, when it cannot be added.
bool add_popup(Popup &popup)
{
    if (popup.added)
        return true;
    const char *const names[] = {popup.name, nullptr};
    if (ZRUFaddForms(names) != 0)
        return false;
    popup.so_far = ERget(popup.so_far_label);
    popup.added = true;
    return true;
}

int32_t form_size(const char *form, int32_t attribute)
{
    return tools::inquired_number({tools::Object::form, form, "", 0, form}, attribute);
}

std::string get_text(const char *field, bool &null)
{
    char value[kNameLength + 1] = "";
    short indicator = 0;
    ZRgetfldio(&indicator, 1, ZR_HT_CSTRING, sizeof value - 1, value, field);
    null = indicator == -1 || value[0] == '\0';
    return value;
}

// The name as a file that may be written: trailing white space cut, a
// location, a directory the user may write into; else a message and false.
bool usable_name(std::string &name, LOCATION &location)
{
    name = tools::without_trailing_white(name);
    if (name.empty()) {
        ZRUGerr(E_FE0056_NO_FILE_NAME, UG_ERR_ERROR, 0);
        return false;
    }
    if (LOfroms(LO_PATH_FILE, name.c_str(), &location) != OK) {
        ZRUGerr(E_FE0057_BAD_FILE_NAME, UG_ERR_ERROR, 1, name.c_str());
        return false;
    }
    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    if (::access(directory.c_str(), W_OK | X_OK) != 0) {
        ZRUGerr(E_FE0058_DIRECTORY_READONLY, UG_ERR_ERROR, 1, name.c_str());
        return false;
    }
    return true;
}

// The copy of the whole output for save and print: every record flushed
// into the spill file, read from its start by a reader of its own.
struct Copy {
    BCB *bcb;
    SpillReader reader;

    explicit Copy(BCB *block) : bcb(block), reader(prepare(block)) {}

    static SpillReader prepare(BCB *block)
    {
        ZRUFfsh_Flush(block);
        return spill_copy_reader(block);
    }
    void restart() { reader = prepare(bcb); }
};

// Fetches all remaining output: false (the pop-up cancelled) when the
// tool's more output failed.
bool fetch_all(BCB *bcb, void *argument, Copy &copy)
{
    ZRUGmsg(ERget(E_FE0018_FETCHING_ALL), 0, 0);
    if (ZRUFmro_MoreOutput(bcb, 0, argument) == 0)
        return false;
    ZRUFbot_Bottom(bcb);
    copy.restart();
    return true;
}

// Writes the output into the open file.
void write_output(BCB *bcb, Copy &copy, FILE *file, const std::string &name)
{
    if (bcb->stamp != 0) {
        char stamp[TM_SIZE_STAMP];
        SYSTIME now{};
        TMnow(&now);
        TMstr(&now, stamp);
        ZRSTtrmwhite(stamp);
        std::fprintf(file, "___ %s ___________________________________________________\n", stamp);
    }
    char line[BCB_LINE_BUFFER];
    char printed[BCB_LINE_BUFFER];
    for (int32_t n = 1; n <= bcb->spilled; ++n) {
        if (copy.reader.next(line) != 1) {
            int status = errno;
            zrufBrExit(bcb, E_FE001A_SPILL_READ, 2, spill_name(bcb), &status);
        }
        ITlnprint(line, printed, BCB_LINE_BUFFER - 1);
        std::fputs(printed, file);
        std::fputc('\n', file);
    }
    if (bcb->stamp != 0)
        std::fprintf(file, "%s\n", std::string(80, '_').c_str());
    if (std::fclose(file) != 0) {
        int status = errno;
        ZRUGerr(E_FE0019_CLOSE, UG_ERR_ERROR, 2, name.c_str(), &status);
    }
}

// What the pop-up's display loop chose.
struct Choice {
    bool cancelled = true;
    int32_t result = 0;
    std::string file;
    LOCATION location{};
    std::string printer;   // empty: none named
    int32_t copies = 1;
};

// Shows the pop-up at the cursor and runs its loop.
Choice run_popup(Popup &popup, BCB *bcb, int32_t column, int32_t line, const char *title, void *argument,
                 Copy &copy)
{
    Choice choice;
    const int32_t style = FRS_STYLE_POPUP;
    const int32_t start_column =
        std::max(1, std::min(bcb->columns - form_size(popup.name, FRS_ATTR_COLUMNS) - 1, column));
    const int32_t start_row = std::max(1, std::min(bcb->rows - form_size(popup.name, FRS_ATTR_ROWS) - 1, line));
    ZRMTlf(1);
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpsetio(FRS_WITH_STARTROW, nullptr, 1, ZR_HT_INTEGER, sizeof start_row, &start_row);
    ZRFRgpsetio(FRS_WITH_STARTCOLUMN, nullptr, 1, ZR_HT_INTEGER, sizeof start_column, &start_column);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    if (ZRdispfrm(popup.name, "f") != 0 && ZRfsetio(nullptr) != 0) {
        tools::put_field_text(nullptr, "title", title);
        bool null = false;
        // The printer field's own initial value names no printer.
        const std::string default_printer = popup.print ? get_text("printer", null) : std::string();
        const char *cancel = ERget(0x10A10103);
        const char *help = ERget(0x10A10100);
        const char *all = ERget(popup.all_explanation);
        const char *so_far = ERget(popup.so_far_explanation);
        if (ZRinitmu() != 0) {
            ZRnmuact(ERget(0x10A10066), all, 2, 2, kAll);
            ZRnfrskact(4, all, 2, 2, kAll);
            ZRnmuact(ERget(0x10A10025), cancel, 0, 0, kCancel);
            ZRnfrskact(9, cancel, 0, 0, kCancel);
            ZRnmuact(popup.so_far.c_str(), so_far, 2, 2, kSoFar);
            ZRnmuact(ERget(0x10A1002B), help, 0, 2, kHelp);
            ZRnfrskact(1, help, 0, 2, kHelp);
            ZRendmu();
        }
        for (;;) {
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    break;
                continue;
            }
            const int32_t code = ZRretval();
            if (code == kHelp) {
                FEhelp(popup.help_file, title != nullptr ? title : "");
                continue;
            }
            if (code != kAll && code != kSoFar)
                break;
            ZRfsetio(nullptr);
            if (popup.print) {
                choice.printer = get_text("printer", null);
                if (null) {
                    ZRUGerr(E_FE0059_NO_PRINTER, UG_ERR_ERROR, 0);
                    tools::put_field_text(nullptr, "printer", default_printer.c_str());
                    ZRresfld("printer");
                    continue;
                }
                short indicator = 0;
                int32_t copies = 0;
                ZRgetfldio(&indicator, 1, ZR_HT_INTEGER, sizeof copies, &copies, "copies");
                if (indicator == -1 || copies < 1) {
                    ZRUGerr(E_FE0053_NO_COPIES, UG_ERR_ERROR, 0);
                    const int32_t one = 1;
                    ZRputfldio("copies", nullptr, 1, ZR_HT_INTEGER, sizeof one, &one);
                    ZRresfld("copies");
                    continue;
                }
                choice.copies = copies;
            }
            choice.file = get_text("filename", null);
            if (!usable_name(choice.file, choice.location)) {
                ZRresfld("filename");
                continue;
            }
            if (popup.print && strcasecmp(choice.printer.c_str(), default_printer.c_str()) == 0)
                choice.printer.clear();
            choice.cancelled = false;
            if (code == kAll && bcb->output_complete == 0 && !fetch_all(bcb, argument, copy)) {
                choice.cancelled = true;
                choice.result = 1;
            }
            break;
        }
    }
    ZRendfrm();
    ZRMTlf(0);
    return choice;
}

// Opens the chosen file: null after a report.
FILE *open_file(const Choice &choice, const char *mode)
{
    FILE *file = std::fopen(choice.file.c_str(), mode);
    if (file == nullptr) {
        int status = errno;
        ZRUGerr(E_FE001E_OPEN_WRITE, UG_ERR_ERROR, 2, choice.file.c_str(), &status);
    }
    return file;
}

int32_t save(BCB *bcb, int32_t column, int32_t line, const char *title, void *argument, Copy &copy)
{
    const Choice choice = run_popup(file_popup, bcb, column, line, title, argument, copy);
    if (choice.cancelled)
        return choice.result;
    const bool exists = LOexist(&choice.location) == OK;
    FILE *file = open_file(choice, exists ? "a" : "w");
    if (file == nullptr)
        return 1;
    ZRUGmsg(ERget(exists ? E_FE0020_APPENDING : E_FE001F_WRITING_NEW), 0, 1, choice.file.c_str());
    PCsleep(2000);
    write_output(bcb, copy, file, choice.file);
    return choice.result;
}

int32_t print(BCB *bcb, int32_t column, int32_t line, const char *title, void *argument, Copy &copy)
{
    const Choice choice = run_popup(print_popup, bcb, column, line, title, argument, copy);
    if (choice.cancelled)
        return choice.result;
    if (LOexist(&choice.location) == OK && ZRUFver(ERget(E_FE0023_OVERWRITE), 1, choice.file.c_str()) == 0)
        return 0;
    FILE *file = open_file(choice, "w");
    if (file == nullptr)
        return 1;
    ZRUGmsg(ERget(E_FE0022_PRINTING), 0, 1, choice.file.c_str());
    PCsleep(2000);
    write_output(bcb, copy, file, choice.file);
    char *command = nullptr;
    NMgtAt("TMZ_PRINT", &command);
    char prefix[LO_NM_LEN] = "";
    char suffix[LO_NM_LEN] = "";
    LOdetail(&choice.location, nullptr, prefix, suffix);
    const std::string shown = std::string(prefix) + "." + suffix;
    CL_ERR_DESC error{};
    if (UTprint(command != nullptr ? command : "", &choice.location, 0, choice.copies, shown.c_str(),
                choice.printer.empty() ? nullptr : choice.printer.c_str(), &error) != 0)
        ZRUGerr(E_FE005A_PRINT_FAILED, UG_ERR_ERROR, 1, choice.file.c_str());
    return 0;
}

}  // namespace

extern "C" int32_t zrufBrSave(BCB *bcb, int32_t tofile, int32_t column, int32_t line, const char *printtitle,
                              const char *filetitle, void *argument)
{
    if (!add_popup(tofile != 0 ? file_popup : print_popup))
        return 1;
    Copy copy(bcb);
    return tofile != 0 ? save(bcb, column, line, filetitle, argument, copy)
                       : print(bcb, column, line, printtitle, argument, copy);
}
