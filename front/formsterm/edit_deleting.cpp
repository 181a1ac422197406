// Deleting in the current field: the character under the cursor, the one
// before it (rubout), the whole field and the rest of it from the cursor,
// in each kind of field. A numeric template closes up its digits through
// the template; a string template blanks the position.
#include <algorithm>
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/st.h>

#include "formsterm/field_editor.h"
#include "formsterm/range_buffers.h"

namespace ftedit {

namespace {

constexpr char delete_character_code = 0x40;   // what fmt_ntmodify takes as a deletion

// The cast keeps a character above 127 from indexing the table with a negative number where char
// is signed.
bool digit(char character) { return (CM_AttrTab[static_cast<unsigned char>(character)] & CM_A_DIGIT) != 0; }

// The column of the decimal point in `text`, or one past its end.
int32_t decimal_column(const std::string &text, int32_t columns)
{
    const char point[2] = {decimal_point(), '\0'};
    const char *found = ZRSTindex(text.c_str(), point, static_cast<std::size_t>(columns));
    return found == nullptr ? columns : static_cast<int32_t>(found - text.c_str());
}

// A numeric template after the digit at `removed` was taken out of
// `text`: the template applied to what is left, the cursor on the nearest
// position from `column` in `direction`.
void close_up(FT_FIELD_EDIT &state, std::string &text, int32_t column, int32_t direction)
{
    TDWINDOW *window = state.window;
    std::string modified = template_room(state);
    int32_t position = column;
    int32_t invalid = 0;
    // `text` is the caller's copy, so a refusal only rings the bell and the window keeps what it
    // showed. On success `position` comes back moved and is the start of the cursor search below.
    if (fmt_ntmodify(state.attributes.format, nullable(state) ? 1 : 0, delete_character_code, text.data(),
                     &position, modified.data(), &invalid) == 0) {
        FTbell();
        return;
    }
    // An empty result has to erase the window, since adding an empty string would leave the old
    // characters standing.
    if (modified[0] == '\0') {
        TDerschars(window);
    } else {
        TDmove(window, 0, 0);
        TDaddstr(window, modified.data());
    }
    place_in_template(state, fmt_ntposition(modified.data(), window->columns, position, direction));
}

// Takes the character at `removed` out of a numeric template's text: the
// characters left of it move one place right, a blank entering at column 0.
void shift_out(std::string &text, int32_t removed)
{
    // The ranges overlap, hence memmove. With "12345" and `removed` 2 the text becomes " 1245":
    // its length stays the same and whatever is right of the gap keeps its column.
    std::memmove(text.data() + 1, text.data(), static_cast<std::size_t>(removed));
    text[0] = ' ';
}

// A string template's position blanked, the cursor on it.
void blank_position(FT_FIELD_EDIT &state, int32_t column)
{
    char blank[2] = {' ', '\0'};
    int32_t changed = 0;
    fmt_stvalid(state.attributes.format, blank, 1, column, &changed);
    TDmove(state.window, 0, column);
    // Adding the character can advance the cursor, so the move is repeated afterwards.
    TDaddchar(state.window, blank, 0);
    TDmove(state.window, 0, column);
}

// Copies the cursor into the event, if there is one. delete_character calls it last, so that the
// event holds the position after the edit.
void record_cursor(FT_FIELD_EDIT &state)
{
    if (state.event == nullptr)
        return;
    state.event->cursor_row = state.window->cursor_row;
    state.event->cursor_column = state.window->cursor_column;
}

}  // namespace

// Deletes under the cursor by the routine that fits the field's kind. A no-echo field returns
// before anything is marked as changed; in the other kinds the change is marked even if no
// character turns out to be deletable.
Outcome delete_character(FT_FIELD_EDIT &state)
{
    const Kind kind = kind_of(state);
    if (kind == Kind::no_echo)
        return {};
    TDWINDOW *window = state.window;
    mark_changed(state);
    state.filled = 0;
    if (kind == Kind::ranges) {
        FTrdelchar(window, rgfptr, rtl(state));
    } else if (kind == Kind::scrolling) {
        ZRFTdcsDelCharScroll(window, state.attributes.scroll, rtl(state));
    } else if (kind == Kind::masked && numeric_template(state)) {
        std::string text = window_text(state);
        int32_t column = template_position(state);
        // A separator or blank is not deleted. The cursor only steps right to the next position,
        // and stays put in the last column.
        if (!digit(text[static_cast<std::size_t>(column)])) {
            if (column + 1 < window->columns)
                place_in_template(state, fmt_ntposition(text.data(), window->columns, column + 1, 1));
        } else {
            shift_out(text, column);
            // The point is looked up after the shift, because a deletion behind it moves it too.
            // Deleting the 2 of "  12.50" (column 3) gives "   1.50" with the point in column 4,
            // so the cursor goes on to 4. Deleting the 5 (column 5) gives "   12.0" with the point
            // now in column 5, so the cursor stays.
            if (column < decimal_column(text, window->columns) && column + 1 < window->columns)
                ++column;
            close_up(state, text, column, 1);
        }
    } else if (kind == Kind::masked) {
        blank_position(state, window->cursor_column);
    } else {
        rtl(state) != 0 ? TDrdelch(window) : TDdelch(window);
    }
    state.changed = 1;
    TDrefresh(window);
    record_cursor(state);
    return {};
}

// Removes the character before the cursor. Where the window has nothing before it, a range or
// scroll field takes the character from the text kept outside the window, and a plain field rings
// the bell.
Outcome rub_out(FT_FIELD_EDIT &state)
{
    TDWINDOW *window = state.window;
    const Kind kind = kind_of(state);
    state.filled = 0;
    mark_changed(state);
    state.changed = 1;
    if (kind == Kind::masked && numeric_template(state)) {
        std::string text = window_text(state);
        int32_t column = template_position(state);
        // With no digit before the cursor nothing is removed; the cursor steps left over the
        // separator unless that would start the search at column 0.
        if (column < 1 || !digit(text[static_cast<std::size_t>(column - 1)])) {
            if (column - 1 >= 1)
                place_in_template(state, fmt_ntposition(text.data(), window->columns, column - 1, -1));
            return {};
        }
        const int32_t removed = column - 1;
        // Here the point is looked up before the shift. In "  12.50" with the cursor at 6, the 5
        // goes and the cursor follows to 5; with the cursor at 4, the 2 goes and the cursor stays,
        // since the digits left of the point close up towards it.
        if (decimal_column(text, window->columns) < column)
            --column;
        shift_out(text, removed);
        close_up(state, text, column, -1);
        TDrefresh(window);
        return {};
    }
    if (kind == Kind::masked) {
        // The search can end without a position to the left, for instance from column 0, and then
        // nothing is blanked.
        const int32_t previous = fmt_stposition(state.attributes.format, window->cursor_column - 1, -1);
        if (previous >= 0 && previous < window->cursor_column) {
            blank_position(state, previous);
            TDrefresh(window);
        }
        return {};
    }
    if (kind == Kind::no_echo) {
        if (state.private_at > 0) {
            --state.private_at;
            // The extra 1 in the length takes the terminator along: rubbing out the c of "abcd"
            // moves "d" and its terminator, leaving "abd".
            std::memmove(state.private_text + state.private_at, state.private_text + state.private_at + 1,
                         std::strlen(state.private_text + state.private_at + 1) + 1);
            if (state.private_count > 0) {
                --state.private_count;
            } else if (state.private_line > 0) {
                --state.private_line;
                state.private_count = window->columns - 1;
            }
        }
        return {};
    }
    // The same direction codes as in move_character, 3 for left and 4 for right; in a
    // right-to-left field the previous character is on the right.
    const int32_t back = rtl(state) != 0 ? 4 : 3;
    if (TDmvcrsr(back, window, 1, rtl(state)) == 0) {
        if (kind == Kind::ranges) {
            FTrdelchar(window, rgfptr, rtl(state));
            // The cursor has reached the window's start while the range still has text in its
            // head. A step towards the head and one back let that text scroll in, in the opposite
            // order for right-to-left.
            if (FTatfldstart(window, nullptr, rtl(state)) != 0 && rgfptr->head_cursor != nullptr) {
                if (rtl(state) != 0) {
                    FTrmvright(window, rgfptr, 1);
                    FTrmvleft(window, rgfptr, 1);
                } else {
                    FTrmvleft(window, rgfptr, 0);
                    FTrmvright(window, rgfptr, 0);
                }
            }
        } else if (kind == Kind::scrolling) {
            ZRFTmdsMvDelcharScroll(window, state.attributes.scroll, rtl(state));
        } else {
            rtl(state) != 0 ? TDrdelch(window) : TDdelch(window);
        }
    } else if (kind == Kind::ranges) {
        // No head means nothing precedes the window's text.
        if (rgfptr->head_cursor == nullptr)
            FTbell();
        else
            ftrange::take_from_head(rgfptr);
    } else if (kind == Kind::scrolling) {
        ZRFTrbsRuboutScroll(state.attributes.scroll, rtl(state));
    } else {
        FTbell();
    }
    TDrefresh(window);
    return {};
}

// Empties the field, including text held outside the window. A template field refuses with the
// bell and stays unchanged.
Outcome clear_field(FT_FIELD_EDIT &state)
{
    const Kind kind = kind_of(state);
    if (kind == Kind::masked) {
        FTbell();
        return {false};
    }
    state.filled = 0;
    mark_changed(state);
    if (kind == Kind::no_echo) {
        state.private_text[0] = '\0';
        // The three describe one position in the private text and have to be reset together.
        state.private_at = state.private_line = state.private_count = 0;
    } else {
        TDWINDOW *window = state.window;
        TDerschars(window);
        if (rtl(state) != 0)
            TDmove(window, 0, last_column(state));
        window->clear = 1;
        TDrefresh(window);
        // Text scrolled out of the window must go as well, or it would come back when the cursor
        // moves.
        if (kind == Kind::ranges)
            rgfptr->head_cursor = rgfptr->tail_cursor = nullptr;
        else if (kind == Kind::scrolling)
            ZRFTcsfClrScrollFld(state.attributes.scroll, rtl(state));
    }
    state.changed = 1;
    return {};
}

// Cuts the field off at the cursor and then asks, through `answer`, for the field to be left. A
// template field refuses.
Outcome clear_rest(FT_FIELD_EDIT &state, FT_EDIT_ANSWER &answer)
{
    const Kind kind = kind_of(state);
    if (kind == Kind::masked) {
        FTbell();
        return {false};
    }
    mark_changed(state);
    state.changed = 1;
    if (kind == Kind::no_echo) {
        state.private_text[state.private_at] = '\0';
    } else {
        // The last character typed filled the field and the cursor still stands on it, so clearing
        // from the cursor would erase that character.
        const bool just_filled = state.filled != 0 && (state.attributes.auto_tab == 0 || numeric_template(state));
        if (!just_filled) {
            TDWINDOW *window = state.window;
            // Clearing from the very start would empty a mandatory field. This is reported, and
            // the text is saved into the value first, while the window still holds it.
            if ((state.attributes.header->fldflags & FD_FLD_MANDATORY) != 0 && FTcurdisp() != 3 &&
                kind != Kind::ranges && ZRFTavcb != nullptr && ZRFTavcb->av_switch[FRS_AV_VALIDATE_NEXT] != 0 &&
                FTatfldstart(window, state.attributes.scroll, rtl(state)) != 0) {
                answer.mandatory = 1;
                FTfld_str(state.attributes.header, state.attributes.value, window);
            }
            const int32_t row = window->cursor_row;
            const int32_t column = window->cursor_column;
            TDclrbot(window, rtl(state));
            TDmove(window, row, column);
            if (state.attributes.scroll != nullptr)
                ZRFTcesClrEndScrollFld(state.attributes.scroll, rtl(state));
        }
        // The tail lies beyond the cursor, so it is dropped even when the window was left alone.
        if (kind == Kind::ranges)
            rgfptr->tail_cursor = nullptr;
    }
    answer.action = FT_EDIT_LEAVE;
    answer.command = -37;
    answer.event_code = -37;
    return {};
}

}  // namespace ftedit
