// Moving inside the current field: a character left or right (the window
// scrolling over a query range's head and tail or a scroll buffer, a
// masked field's cursor kept on enterable positions) and word by word.
#include <algorithm>

#include "formsterm/field_editor.h"

namespace ftedit {

Outcome move_character(FT_FIELD_EDIT &state, int32_t command)
{
    const Kind kind = kind_of(state);
    if (kind == Kind::no_echo)
        return {};
    TDWINDOW *window = state.window;
    const bool left = command == -2;
    state.filled = 0;
    switch (kind) {
    case Kind::ranges:
        left ? FTrmvleft(window, rgfptr, rtl(state)) : FTrmvright(window, rgfptr, rtl(state));
        break;
    case Kind::scrolling:
        left ? ZRFTmlsMvLeftScroll(window, state.attributes.scroll, rtl(state))
             : ZRFTmrsMvRightScroll(window, state.attributes.scroll, rtl(state));
        break;
    case Kind::masked: {
        const int32_t direction = left ? -1 : 1;
        if (numeric_template(state)) {
            const int32_t target = std::clamp(template_position(state) + direction, 0, window->columns);
            std::string text = window_text(state);
            place_in_template(state, fmt_ntposition(text.data(), window->columns, target, direction));
        } else {
            const int32_t target = std::clamp(window->cursor_column + direction, 0, last_column(state));
            const int32_t position = fmt_stposition(state.attributes.format, target, direction);
            if (position >= 0 && position <= last_column(state))
                TDmove(window, 0, position);
        }
        break;
    }
    default:
        TDmvcrsr(left ? 3 : 4, window, 1, rtl(state));
        break;
    }
    TDrefresh(window);
    return {};
}

Outcome move_word(FT_FIELD_EDIT &state, int32_t command)
{
    const Kind kind = kind_of(state);
    if (kind == Kind::masked) {
        FTbell();
        return {false};
    }
    if (kind == Kind::no_echo)
        return {};
    state.filled = 0;
    FTword(state.form, FTfldno, state.window, command == -8 ? 1 : -1);
    TDrefresh(state.window);
    return {};
}

}  // namespace ftedit
