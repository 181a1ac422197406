// The scripted stand-in of the forms statements (see scripted_statements.h).
#include "scripted_statements.h"

#include <cstdlib>
#include <cstring>

#include "eqdefc.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"

namespace scripted {
namespace {

// Answers the forms statements from a script instead of a terminal, noting each call as one line
// of text. A test calls start, runs the code that issues the statements, then reads calls. Display
// passes, record numbers, cells and column names are taken from the front of the script's queues,
// so the order of the statements decides which answer each one gets. Some statements leave state
// for later ones: ZRrunform sets the code that ZRretval returns, ZRiqset the object that ZRiqfsio
// and ZRstfsio refer to, and ZRFRkeystroke the intercept that ZRrunform calls.
Script script;
std::vector<std::string> recorded;
FRAME *added = nullptr;
std::vector<FRAME *> shown_forms;   // added and not removed
FRS_KEYSTROKE_INTERCEPT intercept = nullptr;
int32_t code = 0;
int32_t object = -1;
// The activation code that ZRrunform reports when the intercept answers with function key 0;
// ZRnfrskact replaces it when it declares key 0.
int32_t function_key_0 = 3;

// A null pointer and the string "null" give the same text in the record.
std::string text(const char *value) { return value == nullptr ? "null" : value; }
std::string text(int value) { return std::to_string(value); }

template <class... Arguments>
void record(const char *routine, const Arguments &...arguments)
{
    std::string call = std::string(routine) + "(";
    // Without arguments the fold below expands to nothing and leaves this unused. Otherwise it is
    // empty before the first argument and ", " before the later ones, so "ZRtscroll", 0 and 5
    // become "ZRtscroll(0, 5)".
    [[maybe_unused]] const char *separator = "";
    ((call += separator, call += text(arguments), separator = ", "), ...);
    recorded.push_back(call + ")");
}

// Reads four bytes whatever host type the caller named; a null address is recorded as 0, just like
// a stored 0.
int integer_of(const void *address) { return address == nullptr ? 0 : *static_cast<const int32_t *>(address); }

void answer(void *address, int32_t value)
{
    if (address != nullptr)
        *static_cast<int32_t *>(address) = value;
}

}  // namespace

void start(const Script &given)
{
    script = given;
    recorded.clear();
    added = nullptr;
    // Drops the pointers only; neither the frames nor their tags are freed here.
    shown_forms.clear();
    intercept = nullptr;
    code = 0;
    object = -1;
    function_key_0 = 3;
}

// Returns a copy, so a list taken earlier does not grow with later calls.
std::vector<std::string> calls() { return recorded; }

FRAME *added_frame() { return added; }

}  // namespace scripted

using namespace scripted;

extern "C" {

int ZRaddform(void *frame)
{
    // The pointer is kept, not a copy of the frame, so the frame must stay valid until ZRdelfrm
    // removes it or start clears the list.
    added = static_cast<FRAME *>(frame);
    shown_forms.push_back(added);
    record("ZRaddform", added->frname);
    return 1;
}

int ZRdelfrm(const char *form)
{
    // Recorded before anything is freed, because the name passed in may lie in the memory of the
    // form itself.
    record("ZRdelfrm", form);
    for (auto at = shown_forms.begin(); at != shown_forms.end(); ++at) {
        FRAME *frame = *at;
        if (std::strcmp(frame->frname, form) != 0)
            continue;
        shown_forms.erase(at);
        // Removing the newest form makes the one added before it current again; removing an older
        // form leaves the current one alone.
        if (frame == added)
            added = shown_forms.empty() ? nullptr : shown_forms.back();
        // Freeing the tag comes last, after the name, the flags and the tag have been read from
        // the frame.
        if ((frame->frmflags & FD_FRM_BUILT) != 0)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        // The erase has made the iterator invalid, so the loop must stop here. A second form of
        // the same name stays in the list.
        break;
    }
    return 1;
}

int ZRdispfrm(const char *form, const char *mode)
{
    record("ZRdispfrm", form, mode);
    return 1;
}

int ZRrunform(void)
{
    record("ZRrunform");
    // The code of the last pass is left as it was, so the return value of 0 is what tells the
    // caller that the display ended.
    if (script.passes.empty())
        return 0;
    const Pass pass = script.passes.front();
    script.passes.pop_front();
    code = pass.code;
    // Without an installed intercept the key is dropped and the code of the pass stands.
    if (pass.key_type >= 0 && intercept != nullptr) {
        char characters[2] = {pass.key, '\0'};
        // With activation 7 declared for key 0, a pass of code 0 whose key gets this answer ends
        // with code 7 and returns 1. Other answers keep the code of the pass.
        if (intercept(pass.event, pass.key_type, characters, 0) == FRS_KS_FUNCTION_KEY_0)
            code = function_key_0;
    }
    return code != 0 ? 1 : 0;
}

int ZRretval(void)
{
    record("ZRretval");
    return code;
}

int ZRchkfrm(void)
{
    record("ZRchkfrm");
    return 1;
}

int ZRendfrm(void)
{
    record("ZRendfrm");
    return 1;
}

FRS_KEYSTROKE_INTERCEPT ZRFRkeystroke(FRS_KEYSTROKE_INTERCEPT installed)
{
    // A word is recorded in place of the address, which could differ from run to run.
    record("ZRFRkeystroke", installed == nullptr ? "null" : "intercept");
    const FRS_KEYSTROKE_INTERCEPT previous = intercept;
    intercept = installed;
    return previous;
}

int ZRFRgpcontrol(int operation, int unused)
{
    record("ZRFRgpcontrol", operation, unused);
    return 1;
}

int ZRFRgpsetio(int option, short *, int, int host_type, int, const void *address)
{
    record("ZRFRgpsetio", option, host_type, integer_of(address));
    return 1;
}

int ZRactscrl(const char *table, int direction, int activation)
{
    record("ZRactscrl", table, direction, activation);
    return 1;
}

int ZRFRInternal(int flag)
{
    record("ZRFRInternal", flag);
    return 1;
}

int ZRnfrskact(int key, const char *explanation, int validate, int activate, int activation)
{
    record("ZRnfrskact", key, explanation, validate, activate, activation);
    if (key == 0)
        function_key_0 = activation;
    return 1;
}

int ZRinitmu(void)
{
    record("ZRinitmu");
    return 1;
}

int ZRnmuact(const char *label, const char *explanation, int validate, int activate, int activation)
{
    record("ZRnmuact", label, explanation, validate, activate, activation);
    return 1;
}

int ZRendmu(void)
{
    record("ZRendmu");
    return 1;
}

int ZRresfld(const char *field)
{
    record("ZRresfld", field);
    return 1;
}

int ZRfsetio(const char *form)
{
    record("ZRfsetio", form);
    return 1;
}

int ZRtbinit(const char *form, const char *table, const char *mode)
{
    record("ZRtbinit", form, table, mode);
    return 1;
}

int ZRtfill(void)
{
    record("ZRtfill");
    return 1;
}

int ZRtbact(const char *form, const char *table, int load)
{
    record("ZRtbact", form, table, load);
    return 1;
}

int ZRtcoputio(const char *column, short *, int, int host_type, int length, const void *address)
{
    record("ZRtcoputio", column, host_type, length, static_cast<const char *>(address));
    return 1;
}

int ZRtbsetio(int statement, const char *form, const char *table, int row)
{
    record("ZRtbsetio", statement, form, table, row);
    return 1;
}

int ZRtbsmode(const char *mode)
{
    record("ZRtbsmode", mode);
    return 1;
}

int ZRtscroll(int unused, int row)
{
    record("ZRtscroll", unused, row);
    return 1;
}

int ZRtcogetio(short *indicator, int, int host_type, int length, void *address, const char *column)
{
    record("ZRtcogetio", host_type, length, column);
    // Columns other than "_RECORD" take from their own queue, so two reads of one column give its
    // first and then its second cell.
    if (std::strcmp(column, "_RECORD") != 0) {
        std::string cell;
        // A lookup by find leaves the map unchanged when the script has no such column.
        auto found = script.cells.find(column);
        if (found != script.cells.end() && !found->second.empty()) {
            cell = found->second.front();
            found->second.pop_front();
        }
        // An empty text and a used-up queue both read as null: the indicator becomes -1, and the
        // value is "" or 0.
        if (indicator != nullptr)
            *indicator = cell.empty() ? -1 : 0;
        if (host_type == 32) {
            // A cell of the full length or longer gets no end mark from strncpy, so it is set by
            // hand and the buffer needs length + 1 bytes. With length 3, "abcd" is stored as
            // "abc".
            std::strncpy(static_cast<char *>(address), cell.c_str(), static_cast<std::size_t>(length));
            static_cast<char *>(address)[length] = '\0';
        } else {
            answer(address, cell.empty() ? 0 : std::atoi(cell.c_str()));
        }
        return 1;
    }
    // The indicator is not written on this path.
    int32_t value = 1;
    if (!script.records.empty()) {
        value = script.records.front();
        script.records.pop_front();
    }
    answer(address, value);
    return 1;
}

int ZRTBceColEnd(void)
{
    record("ZRTBceColEnd");
    return 1;
}

int ZRiqset(int inquired, int row, const char *name1, const char *name2, const char *name3)
{
    record("ZRiqset", inquired, row, name1, name2, name3);
    object = inquired;
    return 1;
}

int ZRiqfsio(short *, int, int host_type, int length, void *address, int attribute, const char *name,
             int row)
{
    record("ZRiqfsio", host_type, length, attribute, name, row);
    // Sizes are those of the screen for this object and those of the form for any other.
    const bool screen = object == FRS_OBJ_FRS;
    switch (attribute) {
    case FRS_ATTR_COLUMN:
        // With another host type nothing is written and no scripted column is used up.
        if (host_type == 32) {
            std::string column;
            if (!script.current_columns.empty()) {
                column = script.current_columns.front();
                script.current_columns.pop_front();
            }
            std::strncpy(static_cast<char *>(address), column.c_str(), static_cast<std::size_t>(length));
            static_cast<char *>(address)[length] = '\0';
        }
        break;
    case FRS_ATTR_COMMAND:
        answer(address, script.last_command);
        break;
    case FRS_ATTR_CHANGE:
        answer(address, object == FRS_OBJ_FORM ? script.form_changed : 0);
        break;
    case FRS_ATTR_DATAROWS:
        answer(address, script.data_rows);
        break;
    case FRS_ATTR_ROWS:
        answer(address, screen ? script.screen_lines : script.form_lines);
        break;
    case FRS_ATTR_COLUMNS:
        answer(address, screen ? script.screen_columns : script.form_columns);
        break;
    default:
        answer(address, 0);
        break;
    }
    return 1;
}

int ZRstfsio(int attribute, const char *name, int row, short *, int, int, int, const void *address)
{
    // The object of the last ZRiqset is recorded first, to show what the attribute was set on.
    record("ZRstfsio", object, attribute, name, row, integer_of(address));
    return 1;
}

int ZRthidecol(const char *column, const char *type)
{
    record("ZRthidecol", column, type);
    return 1;
}

int ZRrescol(const char *table, const char *column)
{
    record("ZRrescol", table, column);
    return 1;
}

int ZRresnext(void)
{
    record("ZRresnext");
    return 1;
}

int ZRTBcaClmAct(const char *table, const char *column, int entry, int code)
{
    // The parameter hides the file's own variable of that name, so the code ZRretval gives is not
    // changed.
    record("ZRTBcaClmAct", table, column, entry, code);
    return 1;
}

void FEhelp(const char *helpfile, const char *subject) { record("FEhelp", helpfile, subject); }

int32_t FEtabfnd(const char *form, const char *table)
{
    record("FEtabfnd", form, table);
    return 1;
}

}  // extern "C"
