// The input line: the response typed after ": " on the menu line and the
// answer to a prompt, on the message line or in a pop-up prompt box. It
// echoes or hides the characters, takes rubout and clear, the menu key,
// print screen, redraw, the shell key, locator clicks and the time-out.
// The answer lives in one buffer every call reuses; a character is taken
// only while the cursor is left of the window's last column, so that no
// window of up to 1000 columns can overflow it.
#include <cctype>
#include <cstring>
#include <string>

#include <portlayer/cm.h>
#include <portlayer/te.h>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "message_line.h"
#include "formsterm/keys/recording.h"

namespace {

// The largest index a typed character may take is 1006: the loop refuses one when position + 1
// reaches this size, which leaves room for the terminator.
constexpr std::size_t kAnswerSize = 1008;
// Counts the terminator, so a prompt answer is cut to 259 characters.
constexpr std::size_t kPromptAnswerSize = 260;
constexpr char kBell = '\a';

// Commands of the input line.
constexpr int32_t kShell = -50;
constexpr int32_t kPrintScreen = -45;
constexpr int32_t kEnd = -37;
constexpr int32_t kRubout = -36;
constexpr int32_t kRedraw = -31;
constexpr int32_t kClear = -24;
constexpr int32_t kMenu = FK_CMD_MENU;
constexpr int32_t kTrimPick = -54;
// Leaves the switch without a bell, unlike code 0.
constexpr int32_t kNothing = -55;
constexpr int32_t kMenuScrollRight = -43;
constexpr int32_t kMenuScrollLeft = -44;

// Bits of FTgtflg. Drawn gates the clearing and redrawing around the shell and redraw commands,
// editing adds two more hooks to a redraw, and pending asks FTuserinp for one redraw before it
// reads.
constexpr int32_t kGraphicsDrawn = 0x1;
constexpr int32_t kGraphicsEditing = 0x2;
constexpr int32_t kGraphicsPending = 0x4;

// FTuserinp returns a pointer into this buffer, so an answer holds only until the next call;
// callers that keep it must copy it.
char answer[kAnswerSize];
TDWINDOW *prompt_window = nullptr;

void bell() { TEput(kBell); }

// Both corners are inclusive: a one-line window at row 23 gives 23 as first and last row. Without
// a window all four are -1.
TD_LOCATOR_RECT prompt_rectangle()
{
    if (prompt_window == nullptr)
        return {-1, -1, -1, -1};
    return {prompt_window->begin_row, prompt_window->begin_column,
            prompt_window->begin_row + prompt_window->lines - 1,
            prompt_window->begin_column + prompt_window->columns - 1};
}

// Each hook may be null and is tested on its own. A caller that wants only the first one run
// clears the editing bit beforehand, as the shell command does.
void redraw_graphics()
{
    if (zrgtreffunc != nullptr)
        zrgtreffunc();
    if ((FTgtflg & kGraphicsEditing) != 0) {
        if (zrgtslimfunc != nullptr)
            zrgtslimfunc(-1);
        if (zrgtsupdfunc != nullptr)
            zrgtsupdfunc(1);
    }
}

// Leaves the cursor just behind the prompt, where FTuserinp reads its column as the start of the
// answer. The prompt is copied because the window call gets a writable buffer; null counts as
// empty.
void write_prompt(TDWINDOW *window, const char *prompt)
{
    TDerase(window);
    std::string copy = prompt != nullptr ? prompt : "";
    TDmvstrwadd(window, 0, 0, copy.data());
}

// Holds what the guard against recording hidden typing needs for a read.
class NoEchoRead {
public:
    // The destructor lifts the hold, so every return from the input loop ends it. Copying is
    // deleted because a second object would lift it twice.
    explicit NoEchoRead(bool hide) : hide_(hide)
    {
        if (hide_)
            ft::hold_no_echo_keys(true);
    }
    NoEchoRead(const NoEchoRead &) = delete;
    NoEchoRead &operator=(const NoEchoRead &) = delete;
    ~NoEchoRead()
    {
        if (hide_)
            ft::hold_no_echo_keys(false);
    }

private:
    bool hide_;
};

// Without a caller's block, `own` is cleared and takes its time-out from ZRFTevcb, or 0 when that
// is null. The result may point at `own`, which must therefore outlive its use.
FRS_EVCB *event_or_private(FRS_EVCB *event, FRS_EVCB *own)
{
    if (event != nullptr)
        return event;
    *own = {};
    own->timeout = ZRFTevcb != nullptr ? ZRFTevcb->timeout : 0;
    return own;
}

// The result is a two-byte count followed by the text, without a terminator. The capacity includes
// the count: with 12, an answer of 15 characters is stored as count 10 and its first 10
// characters. The status still comes from the uncut answer.
int32_t counted_prompt(const char *prompt, FT_COUNTED *result, FT_EVENT_HOLDER *holder, int32_t echo)
{
    char typed[kPromptAnswerSize];
    const int32_t status = FTprmthdlr(prompt, typed, echo, holder != nullptr ? holder->event : nullptr);
    const std::size_t room = result->capacity > 2 ? static_cast<std::size_t>(result->capacity - 2) : 0;
    const std::size_t length = std::min(std::strlen(typed), room);
    const auto count = static_cast<uint16_t>(length);
    std::memcpy(result->text, &count, sizeof count);
    std::memcpy(result->text + 2, typed, length);
    return status;
}

}  // namespace

extern "C" {

// Keeps the pointer, not the rectangle, so a click is tested against the window's position at that
// time. The window must stay valid until another call replaces it.
void ZRFTsplSetPromptLoc(TDWINDOW *window)
{
    prompt_window = window;
    const TD_LOCATOR_RECT area = prompt_rectangle();
    ZRTDpciPrtCoordInfo("FTuserinp", "ploc", &area);
}

void ZRFTpldPromptLocDecode(KEYSTROKE *keystroke, FRS_EVCB *event)
{
    const TD_LOCATOR_RECT area = prompt_rectangle();
    if (ZRTDlioLocInObj(&area, keystroke->first_word, keystroke->second_word) != 0) {
        event->event = kMenu;
        ZRTDposPrtObjSelected("ploc");
    } else {
        event->event = 0;
    }
}

// For hidden input the window's cursor column still counts the typed characters. It is set to 0
// just for the refresh and then put back, because rubout and the width check rely on it.
void FTinpreset(TDWINDOW *window, int32_t echo)
{
    if (echo != 0) {
        TDrefresh(window);
        return;
    }
    const int32_t column = window->cursor_column;
    window->cursor_column = 0;
    TDrefresh(window);
    window->cursor_column = column;
}

// Mode 0 reads the menu line and mode 1 a prompt, which a workstation handles in its own call. The
// result is the shared answer buffer, or null when no key comes or a workstation call asks to
// stop. How the input ended is left in `event`, so an empty answer alone does not tell a time-out
// from a plain return.
char *FTuserinp(TDWINDOW *window, const char *prompt, int32_t mode, int32_t echo, FRS_EVCB *event)
{
    if (window == nullptr)
        window = ZRstdmsg;
    FRS_EVCB own{};
    event = event_or_private(event, &own);
    if ((FTgtflg & kGraphicsPending) != 0) {
        redraw_graphics();
        FTgtflg = static_cast<int16_t>(FTgtflg & ~kGraphicsPending);
    }
    // The intercept runs on the menu line only, and only when a function key 0 is set, since that
    // is the activation reported when it asks for that key.
    const FRS_KEYSTROKE_INTERCEPT intercept =
        mode == 0 && ZRFTglcb != nullptr && ZRFTglcb->function_key_0 != 0 ? ZRFTglcb->intercept : nullptr;
    ZRFTstsSetTmoutSecs(event);
    const bool workstation = ZRQWiqIsQws() != 0;
    if (workstation && mode == 1)
        return ZRQWguiGetUsrInp(prompt, echo, event, answer, static_cast<int32_t>(kAnswerSize)) == 0 ? answer
                                                                                                    : nullptr;
    const FK_LOCATOR_DECODER decoder = mode == 0 ? ZRFTmldMenuLocDecode : ZRFTpldPromptLocDecode;
    const NoEchoRead guard(echo == 0);
    std::size_t position = 0;
    answer[0] = '\0';
    write_prompt(window, prompt);
    // Rubout never moves the cursor left of this column, which protects the prompt.
    const int32_t prompt_end = window->cursor_column;
    TDrefresh(window);
    for (;;) {
        if (workstation && ZRQWscmSetCurMode(0, QW_LOOP_MENU, intercept != nullptr ? 1 : 0, 0, 0) == 1)
            return nullptr;
        KEYSTROKE *key = FTTDgetch(window);
        if (key == nullptr)
            return nullptr;
        // A time-out drops what was typed so far.
        if (ZRFTtoTimeOut(event) != 0) {
            answer[0] = '\0';
            return answer;
        }
        int32_t code = -1;
        int32_t key_mode = 0;
        int32_t validate = 0;
        FKmapkey(key, decoder, &code, &key_mode, &validate, nullptr, event);
        const bool plain = key->code == 0;
        char character = static_cast<char>(key->character);
        if (intercept != nullptr) {
            // Scroll and item events that map to the menu command are shown to the intercept as
            // the plain menu key; a trim pick keeps its own event. The kind is 1 for a control
            // character, 2 for another character, the item number for a trim pick and 0 for other
            // keys.
            const int32_t shown_event = code == kMenu && event->event != kTrimPick ? kMenu : event->event;
            const int32_t kind = plain ? (std::iscntrl(static_cast<unsigned char>(character)) ? 1 : 2)
                                       : (event->event == kTrimPick ? event->item : 0);
            const int32_t said = intercept(shown_event, kind, &character, 1);
            if (said == FRS_KS_DROP) {
                int32_t done = 0;
                if (workstation && ZRQWdlkDoLastKey(1, &done) == 1)
                    return nullptr;
                continue;
            }
            if (said == FRS_KS_FUNCTION_KEY_0) {
                event->event = FRS_EV_FRS_KEY;
                event->activation = ZRFTglcb->function_key_0;
                answer[0] = '\0';
                return answer;
            }
        }
        if (workstation) {
            // The workstation may take the key on itself.
            int32_t local = 1;
            if (ZRQWdlkDoLastKey(0, &local) == 1)
                return nullptr;
            if (local == 0)
                continue;
        }
        // As the first character on the menu line these two answer at once, without a return;
        // later in the line they are ordinary characters.
        if (mode == 0 && position == 0 && plain && (character == '<' || character == '>')) {
            answer[0] = character;
            answer[1] = '\0';
            return answer;
        }
        // Return ends the answer whatever the key mapping made of it. The event is cleared so that
        // the function-key test below does not catch it.
        if (plain && (character == '\r' || character == '\n')) {
            code = kEnd;
            event->event = 0;
        }
        if (code == kMenu) {
            const int32_t happened = event->event;
            if (position == 0 && mode == 0) {
                if (happened == kMenu || happened == kMenuScrollRight)
                    std::strcpy(answer, ">");
                else if (happened == kMenuScrollLeft)
                    std::strcpy(answer, "<");
                return answer;
            }
            // A menu item cannot be picked once something is typed, nor in a prompt, and scrolling
            // is refused after typing. The menu key itself ends the answer: after "ab" it returns
            // "ab".
            if (happened == FRS_EV_MENU_ITEM ||
                (position != 0 && (happened == kMenuScrollRight || happened == kMenuScrollLeft ||
                                   happened == kEnd))) {
                if (happened == FRS_EV_MENU_ITEM)
                    TDrefresh(window);
                bell();
                continue;
            }
            answer[position] = '\0';
            return answer;
        }
        // A forms function key counts only on an empty menu line; elsewhere it rings and the typed
        // text stays.
        if (event->event == FRS_EV_FRS_KEY) {
            if (mode == 0 && position == 0) {
                answer[0] = '\0';
                return answer;
            }
            TDrefresh(window);
            bell();
            continue;
        }
        // Stored provisionally: position advances only in the default case, so a command or
        // refused character is overwritten by the next key or the terminator.
        answer[position] = character;
        // In a prompt, keys that are not characters are refused here, the shell key excepted;
        // editing commands work there only when they arrive as control characters.
        if (!plain && code != kShell) {
            if (mode == 1) {
                bell();
                continue;
            }
            if (event->event == 0)
                code = 0;
        }
        switch (code) {
        case kNothing:
        case kTrimPick:
            break;
        case kShell:
            if ((FTgtflg & kGraphicsDrawn) != 0 && zrgtclrfunc != nullptr)
                zrgtclrfunc();
            FTshell();
            if ((FTgtflg & kGraphicsDrawn) != 0) {
                // With the editing bit off, only the first redraw hook runs; the flags are then
                // restored whole.
                const int16_t kept = FTgtflg;
                FTgtflg = static_cast<int16_t>(FTgtflg & ~kGraphicsEditing);
                redraw_graphics();
                FTgtflg = kept;
            }
            TEflush();
            break;
        case kPrintScreen: {
            const formsterm::SavedMessageLine saved = formsterm::save_message_line();
            FTprnscr(nullptr);
            formsterm::restore_message_line(saved);
            TDrefresh(window);
            break;
        }
        case kEnd:
            answer[position] = '\0';
            if (FTdumpfile != nullptr)
                TDdumpwin(ZRcurscr, FTdumpfile, 0);
            return answer;
        case kRubout:
            if (position == 0)
                break;
            // Position and cursor step back together. With the prompt ending at column 6 and "abc"
            // typed, the cursor goes from 9 to 8 and position from 3 to 2.
            --position;
            if (echo != 0) {
                if (window->cursor_column > prompt_end) {
                    TDmove(window, window->cursor_row, window->cursor_column - 1);
                    TDdelch(window);
                }
                if (position == 0)
                    ZRTDenmenus();
            } else if (window->cursor_column > prompt_end) {
                --window->cursor_column;
            }
            break;
        case kRedraw: {
            const int16_t kept = FTgtflg;
            if ((FTgtflg & kGraphicsDrawn) != 0 && zrgtclrfunc != nullptr)
                zrgtclrfunc();
            // The clear flag must be set before the refresh, so that the whole screen is repainted
            // rather than just its changes.
            ZRcurscr->clear = 1;
            TDrefresh(ZRcurscr);
            if ((FTgtflg & kGraphicsDrawn) != 0)
                redraw_graphics();
            FTgtflg = kept;
            break;
        }
        case kClear:
            write_prompt(window, prompt);
            position = 0;
            break;
        case 0:
            bell();
            break;
        default:
            ZRTDdsmenus();
            // In an 80-column window a character is taken up to cursor column 78 and refused at
            // 79; behind a prompt ending at column 6 that allows 73 characters.
            if (!plain || std::iscntrl(static_cast<unsigned char>(character)) ||
                window->cursor_column >= window->columns - 1 || position + 1 >= kAnswerSize) {
                bell();
                break;
            }
            if (echo != 0) {
                std::string shown = CMunctrl(static_cast<unsigned char>(character));
                TDaddstr(window, shown.data());
            } else {
                // Nothing is drawn, but the column advances so that hidden typing meets the same
                // width limit and rubout as echoed typing.
                ++window->cursor_column;
            }
            ++position;
            break;
        }
        if (echo != 0)
            TDrefresh(window);
    }
}

// `result` must hold 260 bytes. Returns 1 when at least one character was typed and 0 otherwise,
// so an empty answer, a time-out and a null from FTuserinp look alike here.
int32_t FTprmthdlr(const char *prompt, char *result, int32_t echo, FRS_EVCB *event)
{
    FRS_EVCB own{};
    event = event_or_private(event, &own);
    ZRFTsplSetPromptLoc(ZRstdmsg);
    const char *typed = FTuserinp(nullptr, prompt, 1, echo, event);
    const std::string text = typed != nullptr ? typed : "";
    const std::size_t length = std::min(text.size(), kPromptAnswerSize - 1);
    std::memcpy(result, text.data(), length);
    result[length] = '\0';
    if (FTdmpmsg != nullptr) {
        FTdmpmsg("PROMPT: %s\n", prompt != nullptr ? prompt : "");
        FTdmpmsg("PROMPT RESPONSE: %s\n", result);
    }
    return length > 0 ? 1 : 0;
}

int32_t FTprompt(const char *prompt, FT_COUNTED *result, FT_EVENT_HOLDER *holder)
{
    return counted_prompt(prompt, result, holder, 1);
}

int32_t FTneprompt(const char *prompt, FT_COUNTED *result, FT_EVENT_HOLDER *holder)
{
    return counted_prompt(prompt, result, holder, 0);
}

}  // extern "C"
