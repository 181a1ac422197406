// What the forms layer asks of the workstation outside the forms: the menu
// line, messages, prompts and yes/no questions, the bell, the display mode
// of the loop about to read keys; and the event loop that waits for the
// user's input, answering the workstation's questions about the logs
// meanwhile, and turns that input into a key stroke.
#include <cstring>
#include <string>
#include <string_view>

#include "forms/field_parts.h"
#include "forms_control.h"
#include "terminal/workstation/connection.h"

namespace {

// Drives the conversation with the workstation outside the forms. Most calls return at once when
// ZRQWqws is 0; otherwise they format fields and queue a message, and the prompts then wait for
// one particular reply. User input arrives through ZRQWdrDoRun, which hands each message to
// handle() until a 451 comes, and ZRQWduiDoUsrInput turns that into a key stroke. Along the way it
// stores changed text in the current field and leaves two flags in the connection, which
// ZRQWdlkDoLastKey and ZRQWfcFldChanged read afterwards. The menu label routine and default labels
// below are kept from ZRQWmiMenuInit for each later ZRQWpmPutMenu.
QW_MENU_LABEL menu_label = nullptr;
char **default_labels = nullptr;

constexpr std::size_t kMostMessage = QW_MSG_SIZE - 1;

// Null, empty and all-blank texts count as no text; only spaces and tabs are blanks, so a lone
// newline is text.
bool has_text(const char *text)
{
    if (text == nullptr)
        return false;
    for (; *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t')
            return true;
    return false;
}

int32_t send_at_once(const char *identifier, const std::string &fields)
{
    return qw::put(identifier, fields, QW_SEND_NOW);
}

// A hexadecimal field to the end of the message.
bool hexadecimal(QWMSG *message, int32_t *value)
{
    const std::string text = qw::rest(message);
    // More than eight digits would not fit the 32-bit value.
    if (text.empty() || text.size() > 8)
        return false;
    // The sum is unsigned so that eight digits may use the top bit: "1F" gives 1 * 16 + 15 = 31,
    // and "FFFFFFFF" ends as -1 after the cast.
    uint32_t number = 0;
    for (const char digit : text) {
        const int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                           : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                           : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                          : -1;
        if (nibble < 0)
            return false;
        number = number * 16 + static_cast<uint32_t>(nibble);
    }
    *value = static_cast<int32_t>(number);
    return true;
}

// Null for a variable other than 1 or 2. A query then answers 0, while an attempt to set it fails
// the event loop.
int32_t *log_mask(int32_t variable)
{
    qw::Logs &logs = qw::logs();
    return variable == 1 ? &logs.error_mask : variable == 2 ? &logs.message_mask : nullptr;
}

// Answers both the query (340) and the setting (341) of a mask, so the workstation gets the value
// now in force either way.
int32_t ZRQWhvrHostVarResp(int32_t variable, int32_t value)
{
    return send_at_once("X040", qw::fields("%d;%x", variable, static_cast<unsigned>(value)));
}

// The view borrows the message's own buffer, so it must be used before that buffer changes.
std::string_view text_of(const QWMSG *message)
{
    return {message->text, static_cast<std::size_t>(message->length)};
}

// What the loop does after a message: wait for another, read the input fields still unread in this
// one, or give up.
enum class Step { next, input, failed };

// One message of the event loop.
Step handle(int32_t letter, int32_t number, QWMSG *message)
{
    switch (letter) {
    // These letters are not expected here; they are logged as dropped and the wait goes on.
    case 'A': case 'C': case 'F': case 'T': case 'W':
        qw::log_record(QW_LOG_DROPPED, text_of(message));
        return Step::next;
    case 'D':
        if (number != 257)
            qw::log_record(QW_LOG_DROPPED, text_of(message));
        return Step::next;
    case 'G': case 'L': case 'M':
        if (number != 256)
            qw::log_record(QW_LOG_DROPPED, text_of(message));
        return Step::next;
    case 'P':
        // A version reply that does not parse ends the loop with an error; 256 to 259 are passed
        // over silently, and other P numbers are logged.
        if (number >= 260 && number <= 262)
            return qw::version_reply(number, message) ? Step::next : Step::failed;
        if (number < 256 || number > 259)
            qw::log_record(QW_LOG_DROPPED, text_of(message));
        return Step::next;
    case 'X':
        break;
    default:
        return Step::next;
    }
    if (number == 340) {
        int32_t variable = 0;
        if (ZRQWmgdMsgGetDec(message, &variable, 0) != 0)
            return Step::failed;
        const int32_t *mask = log_mask(variable);
        return ZRQWhvrHostVarResp(variable, mask != nullptr ? *mask : 0) == 0 ? Step::next : Step::failed;
    }
    if (number == 341) {
        int32_t variable = 0;
        int32_t value = 0;
        int32_t *mask = nullptr;
        // Number, variable and value are all checked before the mask is written, so a malformed
        // message leaves the old mask in place.
        if (ZRQWmgdMsgGetDec(message, &variable, ';') != 0 || (mask = log_mask(variable)) == nullptr ||
            !hexadecimal(message, &value))
            return Step::failed;
        *mask = value;
        return ZRQWhvrHostVarResp(variable, *mask) == 0 ? Step::next : Step::failed;
    }
    // The fields are left unread for ZRQWdrDoRun, which takes them in order.
    if (number == 451)
        return Step::input;
    qw::log_record(QW_LOG_UNEXPECTED, "DoExec");
    return Step::next;
}

// The field or cell the workstation's text goes into: the current field,
// for a table field its current cell.
FLDVALUE *current_value()
{
    // Null when there is no form, the index is outside the updatable fields, or the entry is
    // neither a regular nor a table field.
    const qw::Current &now = qw::current();
    FRAME *form = now.form;
    if (form == nullptr || now.field < 0 || now.field >= form->frfldno || form->frfld == nullptr)
        return nullptr;
    FIELD *entry = form->frfld[now.field];
    if (entry == nullptr)
        return nullptr;
    if (entry->fltag == FD_TABLE) {
        const TABLEFLD *table = entry->fld_var.fltblfld;
        return fd::cell_value(table, table->tfcurrow, table->tfcurcol);
    }
    return entry->fltag == FD_REGULAR ? &entry->fld_var.flregfld->flval : nullptr;
}

int32_t ZRQWstmSetTamrisMenu(int32_t count, const std::string &text)
{
    return qw::put("X020", qw::fields("%d;", count) + text, 0);
}

int32_t ZRQWsrmSetRunMode(int32_t display, int32_t loop, int32_t mode)
{
    return send_at_once("X021", qw::fields("%d,%d;%x", display, loop, static_cast<unsigned>(mode)));
}

}  // namespace

extern "C" {

int32_t ZRQWmiMenuInit(QW_MENU_LABEL label, char **labels)
{
    // Only the pointers are kept, so both must stay valid while menus are put. The label array is
    // read by item position, up to FK_MENU_ITEMS entries.
    menu_label = label;
    default_labels = labels;
    return 0;
}

// The result tells whether a workstation is in use, not how the send went. A null menu is sent as
// a count of 0, which carries no items.
int32_t ZRQWpmPutMenu(MENUHDR *menu)
{
    if (ZRQWqws == 0)
        return 0;
    std::string text;
    int32_t count = 0;
    // The identifier shares the message with the fields, so its size is taken off first.
    const std::size_t room = kMostMessage - QW_ID_SIZE;
    for (const MENUITEM *item = menu != nullptr ? menu->mu_items : nullptr;
         item != nullptr && item->mu_text != nullptr; ++item) {
        // A semicolon ends an item on the line, so the text is cut at its first one. An item
        // "Help" with the label "PF1" becomes "Help,PF1;".
        std::string one(item->mu_text, std::strcspn(item->mu_text, ";"));
        one += ',';
        // The label routine is asked first by the item's value; the default for the position
        // serves only when it gives null.
        const char *label = menu_label != nullptr ? menu_label(item->mu_value) : nullptr;
        if (label == nullptr && default_labels != nullptr && count < FK_MENU_ITEMS)
            label = default_labels[count];
        if (has_text(label))
            one += label;
        one += ';';
        // The count prefix is measured as it would be with this item, since going from 9 to 10
        // adds a digit. The first item that does not fit ends the menu, so no item is sent in
        // part.
        if (qw::fields("%d;", count + 1).size() + text.size() + one.size() > room)
            break;
        text += one;
        ++count;
    }
    ZRQWstmSetTamrisMenu(count, text);
    return 1;
}

int32_t ZRQWcmmCreateMacMenus(void) { return 0; }

int32_t ZRQWdmDisplayMsg(const char *text, int32_t flag, FRS_EVCB *)
{
    if (ZRQWqws == 0 || !has_text(text))
        return 0;
    return send_at_once("X031", qw::fields("%d;%s", flag, text));
}

int32_t ZRQWfmFlashMsg(const char *text, int32_t flag)
{
    if (ZRQWqws == 0 || !has_text(text))
        return 0;
    return send_at_once("X030", qw::fields("0,%d;%s", flag, text));
}

int32_t ZRQWmwhMsgWithHelp(const char *short_text, const char *long_text, FRS_EVCB *event)
{
    if (ZRQWqws == 0)
        return 0;
    if (!has_text(short_text))
        return ZRQWdmDisplayMsg(long_text, 0, event);
    if (!has_text(long_text))
        return ZRQWdmDisplayMsg(short_text, 1, event);
    // When the long text starts with the first three quarters of the short one, it is taken to
    // repeat it and is shown alone. A short text of 10 characters is compared over 7.
    const std::size_t head = std::strlen(short_text) * 3 / 4;
    if (std::strncmp(short_text, long_text, head) != 0)
        return send_at_once("X032", qw::fields("1;%s;%s", short_text, long_text));
    return ZRQWdmDisplayMsg(long_text, 1, event);
}

int32_t ZRQWguiGetUsrInp(const char *prompt, int32_t echo, FRS_EVCB *, char *answer, int32_t size)
{
    // The answer is emptied before anything can fail, so the caller finds a terminated string even
    // without a workstation.
    if (answer != nullptr && size > 0)
        answer[0] = '\0';
    if (ZRQWqws == 0)
        return 0;
    if (answer == nullptr || size <= 0)
        return 1;
    if (send_at_once(echo != 0 ? "X033" : "X034", qw::fields("0;%s", prompt != nullptr ? prompt : "")) != 0)
        return 1;
    // The reply number follows the request: 333 for X033 with echo, 334 for X034 without.
    QWMSG *reply = ZRQWgseGetSpecificEvent('X', echo != 0 ? 333 : 334);
    if (reply == nullptr)
        return 1;
    return ZRQWmgsMsgGetStr(reply, answer, size, 0);
}

int32_t ZRQWguvGetUsrVer(const char *question)
{
    if (ZRQWqws == 0 || send_at_once("X036", qw::fields("0;%s", question != nullptr ? question : "")) != 0)
        return 0;
    QWMSG *reply = ZRQWgseGetSpecificEvent('X', 336);
    int32_t yes = 0;
    // Only a reply of exactly 1 is a yes; a failed send, a missing reply or one that does not
    // parse counts as no.
    return reply != nullptr && ZRQWmgdMsgGetDec(reply, &yes, 0) == 0 && yes == 1 ? 1 : 0;
}

int32_t ZRQWsbSoundBell(void) { return ZRQWqws != 0 ? send_at_once("X035", {}) : 0; }

int32_t ZRQWfiFlushInput(void) { return ZRQWqws != 0 ? send_at_once("X025", {}) : 0; }

int32_t ZRQWfkmFKMode(int32_t mode) { return ZRQWqws != 0 ? qw::put("X028", qw::fields("%d", mode), 0) : 0; }

int32_t ZRQWscmSetCurMode(int32_t display, int32_t loop, int32_t a, int32_t b, int32_t c)
{
    if (ZRQWqws == 0)
        return 0;
    // Any nonzero argument sets its bit: a and c without b give 1 | 4 = 5.
    const int32_t mode = (a != 0 ? 1 : 0) | (b != 0 ? 2 : 0) | (c != 0 ? 4 : 0);
    return ZRQWsrmSetRunMode(display, loop, mode);
}

int32_t ZRQWdrDoRun(int32_t *code, int32_t *flags, char *text, int32_t size, KEYSTROKE *key)
{
    // Runs until user input or a failure; masks are answered and stray messages logged without the
    // caller noticing.
    for (;;) {
        int32_t letter = 0;
        int32_t number = 0;
        QWMSG *message = ZRQWgeGetEvent(&letter, &number);
        if (message == nullptr)
            return 1;
        const Step step = handle(letter, number, message);
        if (step == Step::failed)
            return 1;
        if (step == Step::next)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        // The reads consume the message from left to right, so their order is its layout:
        // code;x,y,z;flags;text. The first that fails stops the rest.
        if (ZRQWmgdMsgGetDec(message, code, ';') != 0 || ZRQWmgdMsgGetDec(message, &x, ',') != 0 ||
            ZRQWmgdMsgGetDec(message, &y, ',') != 0 || ZRQWmgdMsgGetDec(message, &z, ';') != 0 ||
            ZRQWmgdMsgGetDec(message, flags, ';') != 0 || ZRQWmgsMsgGetStr(message, text, size, 0) != 0)
            return 1;
        key->first_word = x;
        key->second_word = y;
        key->third_word = z;
        return 0;
    }
}

int32_t ZRQWduiDoUsrInput(KEYSTROKE *key)
{
    if (key == nullptr)
        return 1;
    *key = KEYSTROKE{};
    if (ZRQWqws == 0)
        return 0;
    // Large enough for the text of a whole message, and shared by all calls, so each input
    // overwrites the last.
    static char text[QW_MSG_SIZE];
    int32_t code = 0;
    int32_t flags = 0;
    KEYSTROKE place{};
    if (ZRQWdrDoRun(&code, &flags, text, sizeof text, &place) != 0)
        return 1;
    // Bit 1 says the text belongs to the current field, which must still be the one the user typed
    // in.
    if ((flags & 1) != 0)
        ZRQWpvPutVal(1, text);
    // Overwritten by every input, so ZRQWdlkDoLastKey has to be asked before the next one is read.
    qw::connection().process_last_key = (flags & 2) != 0;
    if (code < 0) {
        key->code = code;
        key->first_word = place.first_word;
        // Field positions turn from one-based to zero-based, and the item bases 1001, 1 and 3001
        // come off below. A field pick of 1003, 2, 5 becomes 2, 1, 4.
        key->second_word = place.second_word - (code == QW_PICK_FIELD ? 1 : 0);
        key->third_word = place.third_word - (code == QW_PICK_FIELD ? 1 : 0);
        if (code == QW_PICK_FIELD)
            key->first_word -= 1001;
        else if (code == QW_PICK_MENU)
            key->first_word -= 1;
        else if (code == QW_PICK_TRIM)
            key->first_word -= 3001;
    } else if (code <= 256) {
        // Codes 0 to 256 are characters cut to one byte, so 256 yields character 0.
        key->character = static_cast<unsigned char>(code & 0xFF);
    } else if (code < 3000) {
        // From 257 to 2999 the code is passed on as it is; from 3000 up the key stroke stays
        // zeroed.
        key->code = code;
    }
    return 0;
}

int32_t ZRQWdlkDoLastKey(int32_t force, int32_t *done)
{
    qw::Connection &state = qw::connection();
    // With nothing to process the caller is told it is done; otherwise X022 goes out and done is
    // 0. The request flag is not cleared here.
    if (ZRQWqws == 0 || (!state.process_last_key && force == 0)) {
        *done = 1;
        return 0;
    }
    *done = 0;
    return send_at_once("X022", qw::fields("%d", force));
}

int32_t ZRQWpvPutVal(int32_t changed, const char *text)
{
    if (changed == 0)
        return 0;
    // Noted before the form is looked at, so ZRQWfcFldChanged reports the change even when no text
    // is stored.
    qw::connection().field_changed = true;
    FRAME *form = qw::current().form;
    if (form == nullptr)
        return 0;
    form->frchange = 1;
    // A form with ranges is marked changed, but its display buffer is left alone.
    if ((form->frmflags & FD_FRM_RANGES) != 0)
        return 0;
    FLDVALUE *value = current_value();
    if (value == nullptr || text == nullptr)
        return 0;
    return qw::store_display(value, text, "PutVal");
}

int32_t ZRQWfcFldChanged(int32_t *flags)
{
    qw::Connection &state = qw::connection();
    // A null flags pointer leaves the change pending for a later call.
    if (!state.field_changed || flags == nullptr)
        return 0;
    *flags = (*flags | FD_CHANGED | FD_WAITING) & ~FD_VALID;
    // Each change is reported once: the field loses its valid mark here, and a second call alters
    // nothing until new text arrives.
    state.field_changed = false;
    return 0;
}

}  // extern "C"
