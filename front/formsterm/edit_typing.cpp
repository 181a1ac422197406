// Typing a character into the current field: case folding, templates,
// a no-echo field's private text, overstrike and insert in each kind of
// field, and what happens when a character lands in the field's last
// position: the field-full bell, or with auto-tab leaving the field.
#include <algorithm>
#include <cstring>
#include <string>

#include <portlayer/cm.h>

#include "formsterm/field_editor.h"

namespace ftedit {

namespace {

// The unsigned parameter lets characters above 127 index the table directly.
bool of_class(unsigned char character, uint16_t bits) { return (CM_AttrTab[character] & bits) != 0; }

// A no-echo field: the character goes into the private text, line by line
// of the window, never past the window's cells or the text's room. True
// when it landed in the last position or was not stored.
bool store_privately(FT_FIELD_EDIT &state, char character)
{
    const int32_t columns = state.window->columns;
    // A full line is left only when the next character arrives, so the count may equal the width
    // between calls. On the last line that character is refused.
    if (state.private_count == columns) {
        if (state.private_line >= state.window->lines - 1)
            return true;
        ++state.private_line;
        state.private_count = 0;
    }
    // The last byte of the text is reserved for the terminator.
    if (state.private_at >= FT_NOECHO_SIZE - 1)
        return true;
    // This has to be read before the character is overwritten. Typing x at position 1 of "abc"
    // gives "axc" with the rest kept; only at the end is a new terminator needed.
    const bool at_end = state.private_text[state.private_at] == '\0';
    state.private_text[state.private_at++] = character;
    if (at_end)
        state.private_text[state.private_at] = '\0';
    ++state.private_count;
    // In a window of 2 lines of 10, the 10th character returns false and the 20th true.
    return state.private_count == columns && state.private_line == state.window->lines - 1;
}

}  // namespace

// Checks and folds the character, lets a template accept it, stores it by the field's kind and
// then deals with a full field. A refused character rings the bell, and a template refuses before
// the change is marked.
Outcome type_character(FT_FIELD_EDIT &state, KEYSTROKE *key, FT_EDIT_ANSWER &answer)
{
    TDWINDOW *window = state.window;
    const FT_FLDATTR &attributes = state.attributes;
    unsigned char character = key->character;
    if (of_class(character, CM_A_CONTROL)) {
        FTbell();
        return {false};
    }
    // One table converts in both directions, so the class is tested first to keep a character
    // already in the right case from being flipped. If both flags are set, lower case wins for
    // capitals and small letters are still raised.
    if (attributes.lower_case != 0 && of_class(character, CM_A_UPPER))
        character = CM_CaseTab[character];
    else if (attributes.upper_case != 0 && of_class(character, CM_A_LOWER))
        character = CM_CaseTab[character];
    // The string routines get both bytes of the keystroke; the numeric template, private text and
    // scroll buffer paths take only the first.
    char typed[3] = {static_cast<char>(character), static_cast<char>(key->second_byte), '\0'};

    const Kind kind = kind_of(state);
    const bool numeric = numeric_template(state);
    int32_t stayed = 0;
    if (kind == Kind::masked) {
        if (numeric) {
            std::string text = window_text(state);
            std::string modified = template_room(state);
            int32_t position = template_position(state);
            int32_t invalid = 0;
            if (fmt_ntmodify(attributes.format, nullable(state) ? 1 : 0, typed[0], text.data(), &position,
                             modified.data(), &invalid) == 0) {
                FTbell();
                return {false};
            }
            // A template with no room left keeps its text: the field is full.
            stayed = std::strcmp(modified.c_str(), text.c_str()) == 0 && position >= last_column(state) ? 1 : 0;
            // One digit can shift the others and their separators, so the whole text is written
            // again, and only then is the cursor placed.
            TDmove(window, 0, 0);
            TDaddstr(window, modified.data());
            place_in_template(state, position);
            TDtouchwin(window);
        } else {
            int32_t changed = 0;
            if (fmt_stvalid(attributes.format, typed, 1, window->cursor_column, &changed) != 1) {
                FTbell();
                return {false};
            }
        }
    }
    mark_changed(state);
    state.changed = 1;

    if (kind == Kind::no_echo) {
        stayed = store_privately(state, typed[0]) ? 1 : 0;
    } else if (kind == Kind::ranges) {
        // Overstrike is used for a masked field even in insert mode. A nonzero return means the
        // character was not taken. Ranges return here and do not take part in the field-full count
        // below.
        const int32_t stored = insert_mode && attributes.masked == 0
                                   ? FTrinschar(window, rgfptr, typed, rtl(state))
                                   : FTraddchar(window, rgfptr, typed, rtl(state));
        if (stored != 0) {
            FTbell();
            return {false};
        }
        TDrefresh(window);
        return {};
    } else if (!insert_mode || kind == Kind::masked) {
        // A numeric template was already written above, so nothing is added for it and `stayed`
        // keeps the result of the comparison.
        int32_t full = 0;
        if (kind == Kind::scrolling)
            stayed = ZRFTsacScrollAddChar(window, attributes.scroll, rtl(state), typed[0], &full);
        else if (!numeric)
            stayed = TDaddchar(window, typed, rtl(state));
    } else if (kind == Kind::scrolling) {
        int32_t full = 0;
        stayed = ZRFTsicScrollInsertChar(window, attributes.scroll, rtl(state), typed[0], &full);
    } else {
        stayed = rtl(state) != 0 ? TDrinsstr(window, typed) : TDinsstr(window, typed);
    }
    // A masked field is refreshed later, once its cursor is on an enterable position.
    if (attributes.masked == 0)
        TDrefresh(window);

    const bool last_line = window->cursor_row == window->lines - 1;
    // For scrolling and no-echo fields `stayed` on the last line is enough, as their window cursor
    // need not show where the text ends; the other kinds must also have it in an end column.
    const bool landed_last =
        stayed != 0 && last_line &&
        (kind == Kind::scrolling || kind == Kind::no_echo || window->cursor_column == last_column(state) ||
         (rtl(state) != 0 && window->cursor_column == 0));
    if (landed_last) {
        // The character that fills the field makes this 1 and the next one 2. The bell therefore
        // stays silent for the first, and sounds once for the later ones while it is armed.
        if (state.filled < 2)
            ++state.filled;
        if (attributes.auto_tab == 0 || numeric) {
            if (state.filled == 2 && state.bell_armed != 0) {
                FTbell();
                state.bell_armed = 0;
            }
            if (attributes.masked != 0)
                TDrefresh(window);
            return {false};
        }
        // Leaves with the same command as clear_rest; only the event code tells an auto-tab from
        // it.
        answer.action = FT_EDIT_LEAVE;
        answer.command = -37;
        answer.event_code = FT_EVENT_AUTO_TAB;
        return {};
    }
    state.filled = 0;
    if (attributes.masked != 0) {
        // A string template skips to the next enterable column. The search may end outside the
        // window, hence the clamp; a numeric template's cursor was placed above.
        if (!numeric)
            TDmove(window, 0,
                   std::clamp(fmt_stposition(attributes.format, window->cursor_column, 1), 0, last_column(state)));
        TDrefresh(window);
    }
    return {};
}

}  // namespace ftedit
