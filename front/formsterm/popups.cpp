// Boxes over the form: a forms error on the message line in reverse video
// with a key hint and a "more" key that opens the long text; a boxed,
// word-wrapped message or prompt that pops up over the form and puts back
// what was under it; and the fixed error box of the error files. Each is
// written to the dump files too.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>
#include <portlayer/te.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_session.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "message_line.h"

namespace {

constexpr char kBell = '\a';
// Must differ from each command the key loops test for, so that an unbound key falls through to
// the bell.
constexpr int32_t kCommandOfNoKey = 1001;
constexpr int32_t kFrsKey1 = 4000;        // "more"
constexpr int32_t kFrsKey3 = 4002;        // done
constexpr int32_t kRedraw = -31;
constexpr int32_t kPromptMargin = 7;      // the key prompt ends this far from the box's right edge

// The windows of the pop-up box, made on first use.
TDWINDOW *box = nullptr;
// Subwindows of the box, aimed at a new place inside it for each pop-up.
TDWINDOW *box_text = nullptr;
TDWINDOW *box_prompt = nullptr;
// Holds the screen cells under the box from ZRFTsuSaveUnder until restore_under_box.
TDWINDOW *save = nullptr;

// The error box of FTerror.
TDWINDOW *error_box = nullptr;
// Subwindows of error_box, which keeps one fixed place and size, so they are set up once.
TDWINDOW *error_text = nullptr;
TDWINDOW *error_prompt = nullptr;

void bell() { TEput(kBell); }

void dump(const char *text)
{
    // The text goes through "%s" so that a percent sign in a message is not taken as a format.
    if (FTdmpmsg != nullptr)
        FTdmpmsg("%s", text);
}

FRS_EVCB *event_of(FT_EVENT_HOLDER *holder)
{
    // Callers without an event block of their own share the global one.
    return holder != nullptr && holder->event != nullptr ? holder->event : ZRFTevcb;
}

// A nonzero code marks a function key or a click, whose character must not be compared.
bool plain(const KEYSTROKE *key, char character) { return key->code == 0 && key->character == character; }

bool ends_box(const KEYSTROKE *key) { return plain(key, '\r') || plain(key, '\n'); }

// The command bound to a function key, or with `controls` to a control
// character, ESC or DEL; kCommandOfNoKey for any other key.
int32_t bound_command(const KEYSTROKE *key, bool controls)
{
    if (key->code >= TD_KEY_UP && key->code <= TD_KEY_PF40)
        return keymap[FK_ENTRY_OF_KEY(key->code)].code;
    if (!controls || key->code != 0)
        return kCommandOfNoKey;
    // Unsigned, so that characters above 127 do not turn negative and match a range below.
    const unsigned char c = key->character;
    // Control-A is 1 and uses entry 0, Control-Z is 26 and uses entry 25. Return and newline fall
    // in this range too, but the key loops test ends_box first, so they never get here.
    if (c >= 1 && c <= 26)
        return keymap[c - 1].code;
    if (c == 27)
        return keymap[FK_ENTRY_ESC].code;
    if (c == 127)
        return keymap[FK_ENTRY_DEL].code;
    return kCommandOfNoKey;
}

void repaint_screen()
{
    // The clear flag makes the refresh draw the whole screen again instead of the changes alone.
    ZRcurscr->clear = 1;
    TDrefresh(ZRcurscr);
}

bool clicked_in(const KEYSTROKE *key, const TD_LOCATOR_RECT &area)
{
    return key->code == TD_REPORT_LOCATOR && ZRTDlioLocInObj(&area, key->first_word, key->second_word) != 0;
}

// The text folded (or justified) into lines of `width` by the display
// formats; the text cut into pieces of `width` when the format fails.
std::vector<std::string> wrapped(const char *text, int32_t width, char kind)
{
    std::vector<std::string> lines;
    const std::string whole = text != nullptr ? text : "";
    // Besides having no room for text, a width of 0 would keep the cutting loop at the end from
    // moving on.
    if (width < 1)
        return lines;
    char format_text[32];
    // Kind 'f' with width 74 gives "cf0.74".
    std::snprintf(format_text, sizeof format_text, "c%c0.%d", kind, static_cast<int>(width));
    ADF_CB *cb = FEadfcb();
    int32_t area_size = 0;
    FMT *format = nullptr;
    // Vectors of max_align_t give the formatter aligned memory. They are declared out here because
    // the format and its workspace are used until the last line is read.
    std::vector<std::max_align_t> area;
    std::vector<std::max_align_t> workspace;
    bool formatted = fmt_areasize(cb, format_text, &area_size) == E_DB_OK;
    if (formatted) {
        // The extra unit covers the remainder of the division: 40 bytes in units of 16 become 3
        // units.
        area.resize(static_cast<std::size_t>(area_size) / sizeof(std::max_align_t) + 1);
        formatted = fmt_setfmt(cb, format_text, area.data(), &format, nullptr) == E_DB_OK;
    }
    DB_DATA_VALUE value{const_cast<char *>(whole.data()), static_cast<int32_t>(whole.size()), DB_CHA_TYPE, 0};
    int32_t size = 0;
    if (formatted && !whole.empty() && fmt_workspace(cb, format, &value, &size) == E_DB_OK) {
        // Never smaller than FMT_WORKSPACE, since the memory is used as one below.
        workspace.resize(static_cast<std::size_t>(std::max<int32_t>(size, sizeof(FMT_WORKSPACE))) /
                             sizeof(std::max_align_t) + 1);
        auto *ws = reinterpret_cast<FMT_WORKSPACE *>(workspace.data());
        // Two bytes more than the text, for the length that stands in front of it in each returned
        // line.
        std::vector<std::max_align_t> storage(static_cast<std::size_t>(width + 2) / sizeof(std::max_align_t) + 1);
        DB_DATA_VALUE line{storage.data(), width + 2, DB_LTXT_TYPE, 0};
        if (ZRfmt_init(cb, format, &value, ws) == E_DB_OK) {
            for (;;) {
                int32_t more = 0;
                if (fmt_multi(cb, format, &value, ws, &line, &more, 1, 0) != E_DB_OK) {
                    // Lines already gathered are dropped, or the cutting below would add the same
                    // text a second time.
                    lines.clear();
                    break;
                }
                // The end is reported by a call of its own that brings no line, so nothing is
                // added here.
                if (more == 0)
                    return lines;
                uint16_t count = 0;
                // Copied out rather than read through a cast pointer. The length is then capped at
                // the width, so no line can be wider than its window.
                std::memcpy(&count, line.db_data, sizeof count);
                lines.emplace_back(static_cast<const char *>(line.db_data) + 2, std::min<int32_t>(count, width));
            }
        }
    }
    // Reached when a formatting step failed: 100 characters at width 40 become pieces of 40, 40
    // and 20. Empty text also comes here and gives no lines.
    for (std::size_t at = 0; at < whole.size(); at += static_cast<std::size_t>(width))
        lines.push_back(whole.substr(at, static_cast<std::size_t>(width)));
    return lines;
}

void write_line(TDWINDOW *window, int32_t row, const std::string &text)
{
    // TDmvstrwadd takes a pointer to writable text, so it gets a copy.
    std::string copy = text;
    TDmvstrwadd(window, row, 0, copy.data());
}

// The box and save windows, made once.
bool make_box()
{
    if (box != nullptr)
        return true;
    // Made at the largest size a box may have; each pop-up then sets the lines and columns it
    // needs.
    if (TDonewin(&box, &box_text, &box_prompt, ZRLINES - 1, ZRTDAllocSize) != 0)
        return false;
    box->viewport_relative = 0;
    // ZRFTsuSaveUnder adds origin_row to begin_row, so with 0 the box's begin_row is the screen
    // line itself.
    box->origin_row = 0;
    save = TDnewwin(ZRLINES, ZRTDAllocSize, 0, 0);
    return save != nullptr;
}

// Puts the screen under the box back and takes the box off.
void restore_under_box()
{
    // The old picture is copied into the box and painted through it, so the refresh must come
    // before the erase that empties the box for its next use. The hot spots go too, or clicks
    // would still act where the box was.
    TDoverwrite(save, box);
    TDtouchwin(box);
    TDrefresh(box);
    TDerase(box);
    ZRTDkillspots();
}

}  // namespace

extern "C" {

// Copies what the screen now shows under one window into the top left of another. It reads
// ZRcurscr, so it must run before the window itself is refreshed, or it would save the window's
// own picture.
void ZRFTsuSaveUnder(TDWINDOW *under, TDWINDOW *into)
{
    for (int32_t i = 0; i < under->lines && i < into->lines; ++i) {
        // Rows that lie off the screen are skipped, and their rows in the target keep what they
        // had.
        const int32_t line = under->begin_row + under->origin_row + i;
        if (line < 0 || line >= ZRcurscr->lines)
            continue;
        const int32_t first = std::max(under->begin_column, 0);
        // Clipped to both windows and the screen: a window of 20 columns starting at column 70 of
        // 80 saves 10.
        const int32_t count = std::min({under->columns, ZRcurscr->columns - first, into->columns});
        if (count <= 0)
            continue;
        std::memcpy(into->text[i], ZRcurscr->text[line] + first, static_cast<std::size_t>(count));
        std::memcpy(into->attributes[i], ZRcurscr->attributes[line] + first, static_cast<std::size_t>(count));
        std::memcpy(into->cell_flags[i], ZRcurscr->cell_flags[line] + first, static_cast<std::size_t>(count));
    }
}

// Shows the text in a box and returns 0, or 1 if the box cannot be made or is too tall. Line and
// column are 1-based, and 0 in any of the four geometry values means a default. With no_wait the
// box stays up on return and the caller has to take it off.
int32_t ZRFTpumPopUpMessage(const char *text, int32_t no_wait, int32_t line, int32_t column,
                            int32_t height, int32_t width, FT_EVENT_HOLDER *holder, int32_t trace)
{
    FRS_EVCB *event = event_of(holder);
    if (ZRQWiqIsQws() != 0)
        return ZRQWdmDisplayMsg(text != nullptr ? text : "", 0, event);
    // Five columns are the least: two borders, a blank inside each, and one for text. With the
    // default width on 80 columns the box is 78 wide and the text 74.
    const int32_t W = std::max(5, width != 0 ? std::min(ZRCOLS, width) : ZRCOLS - 2);
    const int32_t limit = height != 0 ? std::min(ZRLINES - 1, height) : ZRLINES - 1;
    const std::vector<std::string> lines = wrapped(text, W - 4, 'f');
    // Three rows go to the borders and the prompt. With 24 lines, no given height and 5 lines of
    // text, n is 5 and H is 8; a given height of 10 makes H 10 even for two lines. Text beyond the
    // limit is not shown.
    const int32_t n = std::max(1, std::min(static_cast<int32_t>(lines.size()), limit - 3));
    const int32_t H = height != 0 ? std::max(limit, n + 3) : n + 3;
    if (!make_box() || H > ZRLINES - 1)
        return 1;
    TDerase(box);
    // The one box window is reshaped by setting its fields, so all that follows, restore_under_box
    // included, works on this size.
    box->lines = H;
    box->columns = W;
    // By default the box ends just above the message line: with 24 lines and H of 8 it starts at
    // row 15 and ends at 22. The clamps below keep any given position on the screen.
    int32_t row = line != 0 ? line - 1 : ZRLINES - H - 1;
    int32_t left = column != 0 ? column - 1 : 1;
    row = std::max(0, std::min(row, ZRLINES - 1 - H));
    left = std::max(0, std::min(left, ZRCOLS - W));
    box->begin_row = row;
    box->begin_column = left;
    box->cursor_row = box->cursor_column = 0;
    if (TDsubwin(box, n, W - 4, row + 1, left + 2, box_text) == nullptr)
        return 1;
    if (trace != 0)
        dump("\nLONG ERROR MESSAGE IS:\n");
    TDbox(box, '|', '-', '+');
    // The row under the text holds either this prompt or, for ZRFTpupPopUpPrompt, the answer.
    if (no_wait == 0) {
        const char *prompt = ERget(FT_TEXT_PRESS_RETURN);
        const auto length = static_cast<int32_t>(std::strlen(prompt));
        // With left 1 and W 78 the right border is column 78 and the prompt ends at 71; one of 12
        // characters starts at 60. In a narrow box it starts just inside the left border and is
        // cut before the right one.
        const int32_t end = left + W - 1 - kPromptMargin;
        const int32_t start = std::max(left + 1, end - length + 1);
        const int32_t room = std::max(1, std::min(length, left + W - 1 - start));
        if (TDsubwin(box, 1, room, row + n + 1, start, box_prompt) != nullptr) {
            TDputattr(box_prompt, TD_DISP_REVERSE);
            write_line(box_prompt, 0, std::string(prompt, static_cast<std::size_t>(room)));
            // The subwindow was placed by screen column, but the cursor is set relative to the
            // box.
            TDmove(box, n + 1, start - left);
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        write_line(box_text, i, lines[static_cast<std::size_t>(i)]);
        if (trace != 0 && FTdmpmsg != nullptr)
            FTdmpmsg("%s\n", lines[static_cast<std::size_t>(i)].c_str());
    }
    TDboxfix(box);
    if (XS != 0 && left + W < ZRCOLS) {
        // Attributes take a screen position: the box reaches the right edge.
        for (int32_t i = 0; i < H && row + i < ZRcurscr->lines; ++i)
            for (int32_t c = left + W; c < ZRCOLS; ++c) {
                // The cells to the right are copied from the screen into the box, so widening it
                // changes nothing the user sees. With left 1 and W 40 on 80 columns, screen
                // columns 41 to 79 become box columns 40 to 78 and the box ends up 79 wide.
                box->text[i][c - left] = ZRcurscr->text[row + i][c];
                box->attributes[i][c - left] = ZRcurscr->attributes[row + i][c];
            }
        box->columns = ZRCOLS - left;
    }
    // After the widening, so that the full width is saved, and before the refresh, which puts the
    // box on the screen.
    ZRFTsuSaveUnder(box, save);
    TDtouchwin(box);
    TDrefresh(box);
    if (trace != 0)
        dump("\nEND OF LONG ERROR MESSAGE.\n");
    else if (FTdmpcur != nullptr)
        FTdmpcur();
    if (no_wait != 0)
        return 0;
    const TD_LOCATOR_RECT area{row, left, row + H - 1, left + box->columns - 1};
    ZRTDhotspot(area.top, area.left, area.bottom, area.right, "\r", 1);
    ZRTDpciPrtCoordInfo("ZRFTpum", "msgbox", &area);
    ZRFTstsSetTmoutSecs(event);
    for (;;) {
        const KEYSTROKE *key = FTgetc(stdin);
        // The time-out is tested before the key is looked at, and a null key ends the wait as
        // well, so the tests below always have a key.
        if (ZRFTtoTimeOut(event) != 0 || key == nullptr || ends_box(key))
            break;
        if (clicked_in(key, area)) {
            ZRTDposPrtObjSelected("msgbox");
            break;
        }
        // Control characters are not looked up here, so apart from Return and newline they ring
        // the bell.
        const int32_t command = bound_command(key, false);
        if (command == kFrsKey3)
            break;
        if (command == kRedraw)
            repaint_screen();
        else
            bell();
    }
    restore_under_box();
    return 0;
}

// Shows the text in the box and reads one line under it. The answer is written when 0 is returned
// from the box; if the box or its answer line cannot be made, the result is 1 and the answer is
// left untouched.
int32_t ZRFTpupPopUpPrompt(const char *text, int32_t line, int32_t column, int32_t height, int32_t width,
                           int32_t echo, FT_EVENT_HOLDER *holder, char *answer)
{
    if (ZRQWiqIsQws() != 0)
        return ZRQWguiGetUsrInp(text != nullptr ? text : "", echo, event_of(holder), answer, ZRCOLS);
    if (ZRFTpumPopUpMessage(text, 1, line, column, height, width, holder, 0) != 0)
        return 1;
    // The row just above the bottom border, which the message leaves empty because it was asked
    // not to wait.
    TDWINDOW *answer_line = TDsubwin(box, 1, box->columns - 3, box->begin_row + box->lines - 2,
                                     box->begin_column + 2, nullptr);
    if (answer_line == nullptr) {
        // The box is already on the screen by now, so it has to be taken off before giving up.
        restore_under_box();
        return 1;
    }
    TDerase(answer_line);
    TDrefresh(answer_line);
    ZRFTsplSetPromptLoc(box);
    const char *typed = FTuserinp(answer_line, "", 1, echo, event_of(holder));
    // The caller's buffer must have room for the whole typed line and its closing null. No input
    // at all gives an empty answer.
    std::strcpy(answer, typed != nullptr ? typed : "");
    TDerase(answer_line);
    TDdelwin(answer_line);
    restore_under_box();
    return 0;
}

void ZRFTpmsg(const char *text, const int32_t *geometry, FT_EVENT_HOLDER *holder)
{
    // Keys typed ahead are dropped, so that an earlier Return does not dismiss a message nobody
    // has read. In test mode they are kept.
    if (ZRUIfedata()->fd_test_mode == 0) {
        TEinflush();
        ZRQWfiFlushInput();
    }
    TDerase(ZRstdmsg);
    TDrefresh(ZRstdmsg);
    // The geometry holds line, column, height and width in that order, with 0 for a default.
    ZRFTpumPopUpMessage(text, 0, geometry[0], geometry[1], geometry[2], geometry[3], holder, 0);
}

// Unlike ZRFTpmsg it does not drop typed-ahead keys before the prompt appears.
void ZRFTpprompt(const char *text, int32_t echo, const int32_t *geometry, FT_EVENT_HOLDER *holder,
                 char *answer)
{
    TDerase(ZRstdmsg);
    TDrefresh(ZRstdmsg);
    ZRFTpupPopUpPrompt(text, geometry[0], geometry[1], geometry[2], geometry[3], echo, holder, answer);
}

// The short text goes on the message line and the long one into a pop-up if the user asks for
// more. Without a short text the long one comes up at once. Returns the pop-up's result, or 0 if
// none was shown.
int32_t FTboxerr(const char *short_text, const char *long_text, FT_EVENT_HOLDER *holder)
{
    FRS_EVCB *event = event_of(holder);
    if (ZRQWiqIsQws() != 0) {
        ZRQWfiFlushInput();
        return ZRQWmwhMsgWithHelp(short_text, long_text, event);
    }
    if (ZRUIfedata()->fd_test_mode == 0)
        TEinflush();
    // Empty texts count as missing, so the tests below need to look at the pointers alone.
    if (short_text != nullptr && short_text[0] == '\0')
        short_text = nullptr;
    if (long_text != nullptr && long_text[0] == '\0')
        long_text = nullptr;
    dump("\nDISPLAYING ERROR MESSAGE VIA ZRFDERROR.\n");
    formsterm::SavedMessageLine saved;
    // Waiting for keys can change the event, so its value is kept and put back after Return, a
    // time-out or the long text. Leaving by the done key or a click keeps the new value.
    const int32_t kept_event = event != nullptr ? event->event : 0;
    bool more = short_text == nullptr;
    if (short_text != nullptr) {
        saved = formsterm::save_message_line();
        ZRFTstsSetTmoutSecs(event);
        std::string hint = std::string(" ") + ERget(FT_TEXT_HINT_KEY) + "(" + ERget(FT_TEXT_CONTINUE_KEY) + ")";
        // The length of the first hint marks where the "done" part ends and the "more" part
        // begins.
        const auto first_hint = static_cast<int32_t>(hint.size());
        if (long_text != nullptr) {
            int32_t index = 0;
            const KEYMAPENT *entry = FTmptrget(kFrsKey1, &index);
            const char *label = entry != nullptr && entry->label != nullptr ? entry->label : ERget(FT_TEXT_NO_MORE_KEY);
            hint += std::string(" ") + ERget(FT_TEXT_MORE_KEY) + "(" + label + ")";
        }
        // A hint of 25 characters gives w = 30 on 80 columns: it starts at column 50 and leaves
        // the last five free. The message gets 80 - 30 - 4 = 46 characters, the 4 being kept for
        // the "... " mark.
        const int32_t w = std::min(static_cast<int32_t>(hint.size()) + 5, (ZRCOLS - 1) / 2);
        const auto room = static_cast<std::size_t>(std::max(0, ZRCOLS - w - 4));
        const std::string whole = short_text;
        std::string shown = whole.substr(0, room);
        // The message line is a single row, so the text stops at the first newline or tab. One
        // that merely ends the message does not count as a cut.
        const std::size_t brk = shown.find_first_of("\n\t");
        bool cut = shown.size() < whole.size();
        if (brk != std::string::npos) {
            const bool after = brk + 1 < whole.size();
            shown = shown.substr(0, brk) + (after ? "  " : " ");
            cut = after;
            if (!after)
                shown.pop_back();
        } else if (cut) {
            // Cut after the last blank so that no word is split; a text without blanks is cut
            // where the room ends.
            const std::size_t blank = shown.find_last_of(' ');
            if (blank != std::string::npos)
                shown = shown.substr(0, blank + 1);
        }
        if (cut)
            shown += "... ";
        dump("\nSHORT ERROR MESSAGE IS:\n");
        dump(shown.c_str());
        dump("\nEND OF SHORT ERROR MESSAGE.\n");
        // Padding or trimming to this column makes the hint start where the click areas expect it.
        const auto hint_column = static_cast<std::size_t>(ZRCOLS - w);
        if (shown.size() < hint_column)
            shown.resize(hint_column, ' ');
        shown = shown.substr(0, hint_column) + hint;
        const TD_LOCATOR_RECT done_area{ZRLINES - 1, 0, ZRLINES - 1, ZRCOLS - 1};
        // Counted from 0, unlike the hot spots: with w of 30 and a first hint of 12 it covers
        // columns 62 to 74.
        const TD_LOCATOR_RECT more_area{ZRLINES - 1, ZRCOLS - w + first_hint, ZRLINES - 1, ZRCOLS - 6};
        // The emulator counts lines and columns from 1.
        ZRTDhotspot(ZRLINES, ZRCOLS - w + 1, ZRLINES, ZRCOLS - w + first_hint - 1, "\r", 1);
        if (long_text != nullptr) {
            // The same start counted from 1, column 63 in that example. The spot carries "h",
            // which the loop below takes as a wish for more.
            const int32_t from = ZRCOLS - w + first_hint + 1;
            ZRTDhotspot(ZRLINES, from, ZRLINES, from + (w - first_hint - 6) - 1, "h", 1);
        }
        ZRTDpciPrtCoordInfo("FTboxerr", "done", &done_area);
        if (long_text != nullptr)
            ZRTDpciPrtCoordInfo("FTboxerr", "more", &more_area);
        bell();
        TDwinmsg(shown.c_str());
        TDputattr(ZRstdmsg, TD_DISP_REVERSE);
        TDtouchwin(ZRstdmsg);
        TDrefresh(ZRstdmsg);
        bool by_return = false;
        for (;;) {
            const KEYSTROKE *key = FTgetc(stdin);
            if (ZRFTtoTimeOut(event) != 0 || key == nullptr || ends_box(key)) {
                by_return = true;
                break;
            }
            // This has to come before the test of done_area, which spans the whole line and so
            // contains more_area.
            if (plain(key, 'h') || plain(key, 'H') || (long_text != nullptr && clicked_in(key, more_area)) ||
                bound_command(key, true) == kFrsKey1) {
                more = true;
                break;
            }
            if (clicked_in(key, done_area) || bound_command(key, true) == kFrsKey3)
                break;
            if (key->code != TD_REPORT_LOCATOR && bound_command(key, true) == kRedraw)
                repaint_screen();
            else
                bell();
        }
        // The spots belong to the message line's hint and must be gone before the pop-up sets its
        // own.
        ZRTDkillspots();
        if (!more) {
            saved.attribute = 0;
            formsterm::restore_message_line(saved);
            if (by_return && event != nullptr)
                event->event = kept_event;
            return 0;
        }
        TDersda(ZRstdmsg);
    }
    if (long_text == nullptr)
        return 0;
    TDwinmsg(" ");
    // All-zero geometry puts the box just above the message line, and the last argument has the
    // long text written to the dump.
    const int32_t result = ZRFTpumPopUpMessage(long_text, 0, 0, 0, 0, 0, holder, 1);
    if (event != nullptr)
        event->event = kept_event;
    if (short_text != nullptr) {
        // Unless attributes take screen positions, the line comes back plain.
        if (XS == 0)
            saved.attribute = 0;
        formsterm::restore_message_line(saved);
    }
    return result;
}

// Shows the text in the fixed box and waits for Return, newline, a blank or a click in it. Returns
// 0, or -1 if the workstation's own display fails.
int32_t FTerror(const char *text)
{
    if (error_box == nullptr) {
        // With 24 lines the box covers rows 16 to 22, the text rows 17 to 20 and the prompt row
        // 21, which leaves the message line free.
        error_box = TDnewwin(7, ZRCOLS - 2, ZRLINES - 8, 1);
        error_text = error_box != nullptr ? TDsubwin(error_box, 4, ZRCOLS - 6, ZRLINES - 7, 3, nullptr) : nullptr;
        error_prompt = error_box != nullptr ? TDsubwin(error_box, 1, 12, ZRLINES - 3, ZRCOLS - 20, nullptr) : nullptr;
        if (error_text == nullptr || error_prompt == nullptr)
            ZRUGbmaBadMemoryAllocation("FTerror");
        error_box->viewport_relative = 0;
    }
    const TD_LOCATOR_RECT area{ZRLINES - 8, 1, ZRLINES - 2, ZRCOLS - 2};
    ZRTDpciPrtCoordInfo("FTerror", "errbox", &area);
    dump("\nERROR MESSAGE FROM ERROR FILES THRU FDERROR:\n");
    TDwinmsg(" ");
    TDerase(error_box);
    TDbox(error_box, '|', '-', '+');
    TDputattr(error_prompt, TD_DISP_REVERSE);
    write_line(error_prompt, 0, ERget(FT_TEXT_PRESS_RETURN));
    std::string plain_text = text != nullptr ? text : "";
    // Line breaks become blanks so that the text is wrapped as one paragraph to the width of the
    // box.
    std::replace(plain_text.begin(), plain_text.end(), '\n', ' ');
    std::replace(plain_text.begin(), plain_text.end(), '\r', ' ');
    const std::vector<std::string> lines = wrapped(plain_text.c_str(), ZRCOLS - 6, 'j');
    // Lines beyond the four rows of the text window are neither shown nor dumped.
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(error_text->lines); ++i) {
        write_line(error_text, static_cast<int32_t>(i), lines[i]);
        if (FTdmpmsg != nullptr)
            FTdmpmsg("%s\n", lines[i].c_str());
    }
    dump("\nEND OF ERROR MESSAGE FROM ERROR FILES\n");
    TDboxfix(error_box);
    TDtouchwin(error_box);
    TDrefresh(error_box);
    if (ZRQWiqIsQws() != 0) {
        // The workstation waits for the user itself, so the key loop is skipped and the box
        // cleared right after.
        const int32_t result = ZRQWdmDisplayMsg(plain_text.c_str(), 0, ZRFTevcb) == 0 ? 0 : -1;
        TDerase(error_box);
        TDrefresh(error_box);
        return result;
    }
    for (;;) {
        const KEYSTROKE *key = FTgetc(stdin);
        if (key == nullptr || ends_box(key) || plain(key, ' '))
            break;
        // Other keys are ignored without a sound; a click outside the box rings the bell.
        if (key->code == TD_REPORT_LOCATOR) {
            if (clicked_in(key, area)) {
                ZRTDposPrtObjSelected("errbox");
                break;
            }
            bell();
        }
    }
    // The box is blanked, and what it covered is not put back here, as no copy of it was saved.
    TDerase(error_box);
    TDrefresh(error_box);
    return 0;
}

}  // extern "C"
