// Help frames: a help file shown in a form built at run time, a title over
// a scrolling table field of the file's lines. FEhframe follows the
// subtopics a file declares, keeps a history of ten topics to go back
// through, pages with the scroll keys, finds, goes to the top and bottom
// and edits the file when ZR_HELP_EDIT is set; FEhhelp is the plain frame
// of one file. The help statements and FEhelp end here.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/utexe.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_start.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "forms_inquire.h"
#include "tools/field_text.h"
#include "tools/help/help_screens.h"

namespace {

using help::bounded;

// Titles and subjects are cut to this many characters before they are kept, and the title buffers
// are sized from it with one byte more for the terminating null.
constexpr std::size_t kTitleSize = 80;
constexpr std::size_t kFileSize = 261;
// Equals the width of the text column on an 80 column screen, where add_help_form makes the column
// two narrower than the screen. It stays 78 when the screen is wider.
constexpr std::size_t kLineCut = 78;
constexpr std::size_t kRecordSize = 512;
constexpr std::size_t kSubjectShown = 47;
constexpr int kMaxSubtopics = 30;
constexpr int kHistory = 10;
constexpr int kSavedItems = 5;
constexpr std::size_t kMapSize = 19;
constexpr std::size_t kLabelSize = 49;

constexpr char kTable[] = "helptable";

// The one counter of every help form's name.
int32_t frame_counter = 0;

std::string message(int32_t number, const std::string &argument)
{
    char text[kTitleSize + 1];
    ZRUGfmt(text, sizeof text, ERget(number), 1, argument.c_str());
    return text;
}

// The key listing's title: the subject's, or a plain one when that is
// longer than a line.
std::string keys_title(const std::string &subject)
{
    constexpr std::size_t kLongest = 78;
    // Twice a title's size, so that a formatted title longer than 78 characters can still be
    // measured here and give way to the plain one, instead of being cut short unnoticed.
    char text[2 * kTitleSize + 1];
    ZRUGfmt(text, sizeof text, ERget(E_FE0040_KEYS_TITLE), 1, subject.c_str());
    return std::strlen(text) > kLongest ? ERget(E_FE0048_KEYS_HELP) : text;
}

// The subject is cut to 47 characters before formatting, because message() has room for 80
// characters and the message's own words need part of that.
std::string not_found_title(const std::string &subject)
{
    return message(E_FE0044_NO_HELP, bounded(subject.c_str(), kSubjectShown));
}

// Up to `most` words of the text: blanks and tabs part them, a
// double-quoted run is one word without its quotes.
std::vector<std::string> words(const std::string &text, std::size_t most)
{
    std::vector<std::string> found;
    std::size_t i = 0;
    while (found.size() < most) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        if (i >= text.size())
            break;
        std::string word;
        // A quote counts at the start of a word and is kept as an ordinary character inside one.
        // An unclosed quote takes the rest of the text, and "" gives an empty word. For example, a
        // "b c" d gives the three words a, b c and d.
        if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            word = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
                word += text[i++];
        }
        found.push_back(word);
    }
    return found;
}

struct Subtopic {
    std::string title;
    std::string file;
};

// What a help file offers beside its text.
struct Topic {
    // The vector and the list grow together: line n of the list is the title of subtopics[n],
    // which lets FEhframe use the number picked from the list as an index here.
    std::vector<Subtopic> subtopics;
    std::string list;   // the titles, one a line
};

void put_title(const std::string &title) { tools::put_field_text(nullptr, "title", title.c_str()); }

// Reads the open file into the table field and sets the title.
Topic read_help(FILE *file, const std::string &subject)
{
    // Works on the displayed form, since the table and title are addressed with a null form name;
    // callers must have displayed it first. The caller also keeps ownership of the file and closes
    // it.
    Topic topic;
    ZRtbinit(nullptr, kTable, "r");
    ZRtfill();
    const std::string keyword = ERget(E_FE_SUBTOPIC_KEYWORD);
    char record[kRecordSize + 1];
    // Stays false for a file without a single record, which then gets the same title as a missing
    // one.
    bool any = false;
    while (std::fgets(record, sizeof record, file) != nullptr) {
        any = true;
        std::string line = record;
        // A line starting with "/#" may be a directive. One whose first word is "--" is dropped,
        // and a well-formed subtopic line is collected. Anything else, including a subtopic line
        // past the thirtieth, falls through and is shown as ordinary text.
        if (line.rfind("/#", 0) == 0) {
            const std::vector<std::string> parts = words(line.substr(2), 4);
            if (!parts.empty() && parts[0] == "--")
                continue;
            // The keyword comes from the message catalogue and is compared without regard to case.
            // At least three words are needed: keyword, title and file; a fourth is accepted and
            // ignored.
            if (!parts.empty() && strcasecmp(parts[0].c_str(), keyword.c_str()) == 0 && parts.size() >= 3 &&
                static_cast<int>(topic.subtopics.size()) < kMaxSubtopics) {
                Subtopic sub{bounded(parts[1].c_str(), kTitleSize), bounded(parts[2].c_str(), kFileSize)};
                // The separator goes between titles, not after the last, so the list has exactly
                // as many lines as there are subtopics.
                if (!topic.list.empty())
                    topic.list += '\n';
                topic.list += sub.title;
                topic.subtopics.push_back(sub);
                continue;
            }
        }
        const std::size_t newline = line.find('\n');
        // Drops the newline and what lies beyond column 78: a newline at position 20 leaves 20
        // characters, one at position 100 leaves 78.
        if (newline != std::string::npos)
            line.resize(std::min(newline, kLineCut));
        // The row must be opened before its text is put, and ended after, once for each line
        // shown.
        ZRtbact(nullptr, kTable, 1);
        tools::put_cell_text("text", line.c_str());
        ZRTBceColEnd();
    }
    put_title(any ? subject : not_found_title(subject));
    return topic;
}

// Builds and adds a help form: a failure ends the process.
std::string add_help_form(const char *pattern)
{
    // The counter goes into the name, so a help frame opened from within another never reuses the
    // name of the one beneath it. Both patterns draw on the same counter: "hframe%d" may give
    // hframe4 and the next "h2frame%d" h2frame5.
    char name[32];
    std::snprintf(name, sizeof name, pattern, frame_counter++);
    // These sizes stand when the forms system cannot be inquired.
    int32_t rows = 24;
    int32_t columns = 80;
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0) {
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof rows, &rows, FRS_ATTR_ROWS, nullptr, 0);
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof columns, &columns, FRS_ATTR_COLUMNS, nullptr, 0);
    }
    FRAME *frame = ZRFDofOpenFrame(name);
    // Carries success from step to step: each part is added only if all before it were made, so no
    // null frame or table is passed on.
    bool made = frame != nullptr;
    TABLEFLD *table = made ? ZRFDatfAddTblFld(frame, kTable, 1, 0, rows - 5, 0, 0) : nullptr;
    made = made && table != nullptr;
    if (made) {
        table->tfhdr.fldflags &= ~0x40000000;
        made = ZRFDaccAddCharCol(frame, table, "text", nullptr, columns - 2, 1, columns - 2, 0x10000) != nullptr;
    }
    SIMPLEFLD *title = made ? ZRFDacfAddCharFld(frame, "title", 0, 0, "", 0, 0, columns, 1, columns, 0x20000) : nullptr;
    made = made && title != nullptr;
    if (made)
        title->flhdr.fld2flags |= 0x200;
    // The order of the tests matters: a frame that was opened is closed even if a part of it
    // failed, but it is added to the forms system only when it was closed and complete.
    if (frame == nullptr || ZRFDcfCloseFrame(frame) != 1 || !made || ZRaddform(frame) == 0)
        ZRUGerr(E_FE0026_NO_HELP_FORM, UG_ERR_FATAL, 1, name);
    return name;
}

bool has_directory(const std::string &name) { return name.find('/') != std::string::npos; }

// Tries the name as given, then in the directory, then where ZRUGhlpname finds it; a name with a
// slash gets the first try alone. `opened` receives the last path tried even when null is
// returned, and the edit command works on that path.
FILE *open_help(const std::string &name, const std::string &directory, std::string &opened)
{
    opened = name;
    FILE *file = std::fopen(name.c_str(), "r");
    if (file != nullptr || has_directory(name))
        return file;
    if (!directory.empty()) {
        opened = directory + "/" + name;
        if ((file = std::fopen(opened.c_str(), "r")) != nullptr)
            return file;
    }
    char path[UG_HELP_PATH_SIZE] = "";
    if (ZRUGhlpname(name.c_str(), path) == 0) {
        opened = path;
        file = std::fopen(path, "r");
    }
    return file;
}

// The menu codes of the help frame.
enum Code : int32_t {
    // ZRretval gives these numbers back when an item or key is activated, so each command needs
    // its own; a menu item and a key that share a code do the same thing.
    kKeys = 1, kSubtopics, kPrevious, kNextPage, kPreviousPage, kEdit, kFind, kTop, kBottom, kHelp, kEnd
};
constexpr help::PagingCodes kPaging{kNextPage, kPreviousPage, kFind, kTop, kBottom};

void declare(const char *label, int32_t code)
{
    if (label != nullptr)
        ZRnmuact(label, nullptr, 2, 2, code);
}

// ZRFRInternal(0) comes directly before each key's declaration, as in the help menu. An
// explanation of 0 declares the key without one.
void declare_key(int32_t key, int32_t explanation, int32_t code)
{
    ZRFRInternal(0);
    ZRnfrskact(key, explanation != 0 ? ERget(explanation) : nullptr, 2, 2, code);
}

struct Entry {
    std::string file;
    std::string subject;
};

}  // namespace

extern "C" {

// Each turn of the outer loop builds, shows and deletes a form for one topic. A command leaves the
// topic by clearing `pass`; `depth`, `name` and `subject` then decide what follows: another topic,
// the same one read afresh, or the end once depth is negative. Returns 0 for a null file or title,
// otherwise 1.
int32_t FEhframe(const char *file, const char *title, int32_t withmenu, MENUHDR *menu, char **keylabels,
                 char **keyexpls, int32_t flags)
{
    if (file == nullptr || title == nullptr)
        return 0;
    std::string name = bounded(file, kFileSize);
    std::string subject = bounded(title, kTitleSize);
    // Taken from the first file and kept for the whole run, so that subtopics named without a
    // directory are looked for beside it. "/h/main.hlp" gives "/h", and a subtopic "b.hlp" is then
    // tried as "/h/b.hlp".
    std::string directory;
    if (has_directory(name))
        directory = name.substr(0, name.rfind('/'));
    const char *editing = std::getenv("ZR_HELP_EDIT");
    const bool with_edit = editing != nullptr && editing[0] != '\0';
    // With flags 0 the caller, ZRRTdohelp, offers the key listing in its own menu, so the frame
    // leaves that item out.
    const bool with_keys = flags != 0;
    // Made before any topic moves the bindings, so it holds the caller's. They are put back before
    // another screen is run and before returning.
    const help::KeyBindings saved(kSavedItems, kMapSize, kLabelSize);
    Entry history[kHistory];
    int depth = 0;
    while (depth >= 0) {
        name = tools::without_trailing_white(name);
        subject = tools::without_trailing_white(subject);
        // The topic on show always sits at history[depth]; coming back to it writes the same entry
        // again.
        history[depth] = {name, subject};
        std::string opened;
        FILE *help = open_help(name, directory, opened);
        const std::string form = add_help_form("hframe%d");
        Topic topic;
        const std::string shown_title = help != nullptr ? subject : not_found_title(subject);
        // The file is normally closed after reading, so this early way out has to close it itself.
        if (ZRdispfrm(form.c_str(), "r") == 0) {
            if (help != nullptr)
                std::fclose(help);
            ZRendfrm();
            ZRdelfrm(form.c_str());
            break;
        }
        if (help != nullptr) {
            topic = read_help(help, subject);
            std::fclose(help);
            // Choosing a subtopic adds one to depth, so a full history makes room beforehand by
            // dropping its oldest topic. At depth 9 entries 1 to 9 move to 0 to 8 and depth
            // becomes 8; the next choice then writes entry 9, the last. A topic without subtopics
            // cannot go deeper and needs no room.
            if (depth == kHistory - 1 && !topic.subtopics.empty()) {
                std::move(history + 1, history + kHistory, history);
                --depth;
            }
        } else {
            put_title(shown_title);
            ZRtbinit(nullptr, kTable, "f");
            ZRtfill();
        }
        // Without a menu a single topic is shown, and its one code, shared by the End item and key
        // 3, needs no switch: any activation ends the loop.
        if (withmenu == 0) {
            if (ZRinitmu() != 0) {
                ZRnmuact(ERget(0x10A1001E), nullptr, 2, 2, 1);
                declare_key(3, 0, 1);
                ZRendmu();
            }
            while (ZRrunform() == 0 && ZRchkfrm() == 0) {
            }
            ZRendfrm();
            // A pop-up under the frame is drawn over what it leaves.
            if (ZRisfrm() == 0 || RTispopup("") == 0)
                ZRclrscr();
            ZRredisp();
            ZRdelfrm(form.c_str());
            saved.restore();
            return 1;
        }
        const bool with_subtopics = !topic.subtopics.empty();
        // Counts the menu items declared ahead of the paging ones, and must agree with the
        // declarations below. With keys and subtopics at depth 0 it is 2.
        const int leading = (with_keys ? 1 : 0) + (with_subtopics ? 1 : 0) + (depth > 0 ? 1 : 0);
        // Paging is offered only when the file has more lines than the table can show at once,
        // such as 40 lines in 15 rows.
        const bool paging = help::table_count(form, kTable, FRS_ATTR_DATAROWS) > help::table_count(form, kTable, FRS_ATTR_MAXROW);
        if (paging)
            saved.move(leading);
        if (ZRinitmu() != 0) {
            if (with_keys)
                declare(ERget(E_FE_KEYS_LABEL), kKeys);
            if (with_subtopics)
                declare(ERget(E_FE_SUBTOPICS_LABEL), kSubtopics);
            if (depth > 0)
                declare(ERget(E_FE_PREVIOUS_LABEL), kPrevious);
            // Declared at every depth, though the menu item appears only below the first topic. At
            // depth 0 the key takes depth to -1 and so ends help.
            declare_key(9, 0, kPrevious);
            help::declare_paging(kPaging, paging);
            if (with_edit)
                declare(ERget(0x10A1001C), kEdit);
            declare(ERget(0x10A1002B), kHelp);
            declare_key(1, 0, kHelp);
            declare(ERget(0x10A1001E), kEnd);
            declare_key(3, 0, kEnd);
            ZRendmu();
        }
        for (bool pass = true; pass;) {
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    pass = false;
                continue;
            }
            const int32_t code = ZRretval();
            switch (code) {
            case kKeys:
                // The key listing must run with the caller's bindings; they are moved again
                // afterwards because this topic stays on show.
                saved.restore();
                FEhkeys(keys_title(subject).c_str(), menu, keylabels, keyexpls, flags);
                if (paging)
                    saved.move(leading);
                break;
            case kSubtopics: {
                saved.restore();
                const int32_t chosen = ZRFDlpListPick(ERget(E_FE_SUBTOPIC_LIST), topic.list.c_str(), 15, 2, 2,
                                                      ERget(E_FE_SUBTOPIC_HELP), "frsubtop.hlp", nullptr,
                                                      nullptr);
                // A negative answer means nothing was picked, and the topic stays. After a pick
                // the bindings are not moved back, since the next topic works out its own paging.
                if (chosen >= 0 && chosen < static_cast<int32_t>(topic.subtopics.size())) {
                    ++depth;
                    name = topic.subtopics[static_cast<std::size_t>(chosen)].file;
                    subject = message(E_FE003F_HELP_TITLE, topic.subtopics[static_cast<std::size_t>(chosen)].title);
                    pass = false;
                } else if (paging) {
                    saved.move(leading);
                }
                break;
            }
            case kPrevious:
                ZRtbinit(nullptr, kTable, "r");
                ZRtfill();
                // The earlier topic is opened and read again from its file, as the history holds
                // names and not text.
                if (--depth >= 0) {
                    name = history[depth].file;
                    subject = history[depth].subject;
                }
                pass = false;
                break;
            case kEdit: {
                // Hands the terminal over for the editor. The matching call with 0 must follow
                // whether or not the editor could be run.
                FTrestore(1);
                LOCATION location{};
                int status = LOfroms(LO_PATH_FILE, opened.c_str(), &location) == OK ? UTedit(&location) : -1;
                FTrestore(0);
                // After a successful edit the pass ends with name and depth unchanged, so the same
                // topic is built again and shows the new text.
                if (status == 0) {
                    pass = false;
                } else {
                    char failed[kTitleSize + 1];
                    // The status is passed by address while the path is passed as it is, which is
                    // how ZRUGfmt takes numbers and strings.
                    ZRUGfmt(failed, sizeof failed, ERget(E_FE0045_EDIT_FAILED), 2, opened.c_str(), &status);
                    put_title(failed);
                    ZRtbinit(nullptr, kTable, "f");
                    ZRtfill();
                    ZRclrscr();
                }
                break;
            }
            case kHelp: {
                // FEhhelp saves, moves and restores bindings of its own, so it has to start from
                // the caller's and not from those moved for this frame.
                if (paging)
                    saved.restore();
                FEhhelp("helpfrm.hlp", ERget(E_FE0046_HELP_ON_HELP));
                if (paging)
                    saved.move(leading);
                break;
            }
            case kEnd:
                ZRtbinit(nullptr, kTable, "r");
                ZRtfill();
                // Ends the outer loop from any depth, without going back through the history.
                depth = -1;
                pass = false;
                break;
            default:
                if (!help::page(kPaging, code, form, kTable))
                    pass = false;
                break;
            }
        }
        ZRendfrm();
        ZRdelfrm(form.c_str());
        saved.restore();
    }
    saved.restore();
    return 1;
}

// Returns the status of ZRUGhlpname when the file is not found, and shows nothing. Once a path is
// known the result is 0, even if the file cannot be opened; the frame then says that there is no
// help.
int32_t FEhhelp(const char *file, const char *subject)
{
    char path[UG_HELP_PATH_SIZE] = "";
    const int32_t status = ZRUGhlpname(file != nullptr ? file : "", path);
    if (status != 0)
        return status;
    const std::string title = bounded(subject, kTitleSize);
    const std::string form = add_help_form("h2frame%d");
    FILE *help = std::fopen(path, "r");
    if (ZRdispfrm(form.c_str(), "r") != 0) {
        if (help != nullptr) {
            read_help(help, title);
        } else {
            put_title(not_found_title(title));
            ZRtbinit(nullptr, kTable, "f");
            ZRtfill();
        }
        const bool paging = help::table_count(form, kTable, FRS_ATTR_DATAROWS) > help::table_count(form, kTable, FRS_ATTR_MAXROW);
        // Without paging no binding is moved, so none is saved.
        const help::KeyBindings saved(paging ? 2 : 0, kMapSize, kLabelSize);
        if (paging)
            saved.move(0);
        // Hides the outer kPaging, as this frame has just the paging commands and End. End is 6,
        // outside these five codes, and the loop below relies on page() giving false for it.
        constexpr help::PagingCodes kPaging{1, 2, 3, 4, 5};
        if (ZRinitmu() != 0) {
            help::declare_paging(kPaging, paging);
            declare(ERget(0x10A1001E), 6);
            declare_key(3, 0, 6);
            ZRendmu();
        }
        while (ZRrunform() != 0 && help::page(kPaging, ZRretval(), form, kTable)) {
        }
        ZRendfrm();
        if (paging)
            saved.restore();
    }
    if (help != nullptr)
        std::fclose(help);
    // The form is no longer displayed, so the table is named through its form here, and this must
    // come before the form is deleted.
    ZRtbinit(form.c_str(), kTable, "r");
    ZRdelfrm(form.c_str());
    return 0;
}

}  // extern "C"
