// Random edits, each ended by a refresh, on the project's xterm and vt100
// entries: 300 seeded sequences each of text in a tall form window, its
// sub-windows and pop-up windows (moving with the view or fixed), boxes,
// lines and junctions, video attributes, messages, moves of the cursor
// above, below and beside the screen, view-scroll requests, clears and
// repaints. After every step the independent emulator fed every byte sent
// shows the screen image cell for cell with the cursor where the driver
// believes it is, and the bottom-right cell has never been written.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "screen_fixture.h"

namespace {

using screen_test::ScreenTest;

constexpr int kSequences = 300;
// Each entry gets at most 300 × 20 = 6000 checked steps. The steps of one sequence build on each
// other, so a fault can depend on earlier ones.
constexpr int kSteps = 20;

// The parameter is the terminal entry's name. The emulator, the byte marks and the list of windows
// to delete come from ScreenTest, while this class adds only the seeded choices.
class RefreshProperty : public ScreenTest, public testing::WithParamInterface<const char *> {
protected:
    // Both ends are included. Every choice takes from the one generator, so adding, removing or
    // reordering a draw changes what all later choices of a seed do.
    int32_t draw(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
    bool chance(int32_t percent) { return draw(1, 100) <= percent; }

    std::string word()
    {
        std::string text;
        const int32_t length = draw(1, 14);
        // Blanks can fall anywhere, at the ends too, so a word may also overwrite text with
        // spaces.
        for (int32_t i = 0; i < length; ++i)
            text += static_cast<char>(chance(15) ? ' ' : draw('a', 'z'));
        return text;
    }

    // One sequence; false (with the failure reported) at the first step
    // after which the emulator does not show the screen image.
    bool sequence(uint32_t seed);

    std::mt19937 random_;
};

// Builds a form, a sub-window and two pop-ups from the seed, then applies random actions and
// compares emulator and screen image after each one. Windows, flags and the message attribute
// carry over from step to step.
bool RefreshProperty::sequence(uint32_t seed)
{
    // Reseeding makes a sequence independent of those before it, so a reported seed can be run
    // alone.
    random_.seed(seed);
    if (!open(GetParam()))
        return false;
    TDWINDOW *form = window(draw(24, 60), draw(0, 3) == 0 ? 120 : 80, 0, 0);
    if (form == nullptr)
        return false;
    form->leave = chance(30) ? 1 : 0;
    // Steps of up to three rows leave some rows blank between the printed ones.
    for (int32_t row = 0; row < form->lines; row += draw(1, 3))
        TDmvwprintw(form, row, draw(0, 10), "%d %s", row, word().c_str());
    // Printing left the cursor near the bottom; back at 0,0 the first refresh starts with the view
    // at the top.
    TDmove(form, 0, 0);
    // The sub-window always fits: in a 24-row form it starts at row 17 at the latest, and 17 + 6
    // is 23.
    TDWINDOW *current = keep(TDsubwin(form, draw(1, 6), draw(5, 40), draw(0, form->lines - 7), draw(0, 30), nullptr));
    TDWINDOW *popups[2];
    for (TDWINDOW *&popup : popups) {
        // At first a pop-up ends by row 22 (13 + 10 rows) and column 78 (39 + 40 columns), clear
        // of the message line on a 24-row screen. The last action moves it elsewhere.
        popup = window(draw(3, 10), draw(10, 40), draw(0, 13), draw(0, 39));
        if (popup == nullptr)
            return false;
        popup->viewport_relative = chance(50) ? 1 : 0;
        TDmove(popup, 1, 1);
    }
    if (current == nullptr)
        return false;
    TDrefresh(form);
    for (int step = 0; step < kSteps; ++step) {
        TDWINDOW *popup = popups[draw(0, 1)];
        // Values 0 to 15 have their own case and 16 falls to the default, so a new case needs a
        // higher upper bound here.
        const int32_t action = draw(0, 16);
        switch (action) {
        case 0: {
            const std::string text = word();
            TDmvstrwadd(form, draw(0, form->lines - 1), draw(0, form->columns - 1), const_cast<char *>(text.c_str()));
            TDrefresh(form);
            break;
        }
        case 1: {
            const std::string text = word();
            TDmvstrwadd(popup, draw(0, popup->lines - 1), draw(0, popup->columns - 1), const_cast<char *>(text.c_str()));
            TDrefresh(popup);
            break;
        }
        case 2:
            if (chance(50))
                TDbox(popup, '|', '-', '+');
            else
                TDsbox(form, draw(0, form->lines - 4), draw(1, 4), draw(0, 60), draw(1, 19), '|', '-', '+',
                       0, 0, draw(0, 1));
            TDrefresh(chance(50) ? popup : form);
            break;
        case 3:
            TDhline(form, draw(0, form->lines - 1), draw(0, 40), draw(2, 39), 0, 0);
            TDvline(form, draw(0, form->lines - 6), draw(0, 79), draw(2, 5), 0, 0);
            TDboxhdlr(form, draw(0, form->lines - 1), draw(0, 79), draw(0, 4));
            TDtfdraw(current, 0, 0, chance(50) ? '-' : '|');
            TDrefresh(current);
            break;
        case 4:
            TDrowhilite(form, draw(0, form->lines - 1), draw(0, 15));
            TDhilite(popup, 0, draw(0, popup->columns - 1), draw(0, 15));
            TDtouchwin(popup);
            TDrefresh(chance(50) ? form : popup);
            break;
        case 5: {
            ZRTDssaSetStdmsgAttr(chance(50) ? 0 : draw(0, 15));
            std::string text;
            // Zero words give an empty message, while eight can reach 120 characters, more than an
            // 80-column line holds.
            for (int32_t words = draw(0, 8); words > 0; --words)
                text += word() + " ";
            TDwinmsg(text.c_str());
            break;
        }
        case 6:
            TDmove(form, draw(0, form->lines - 1), draw(0, form->columns - 1));
            TDrefresh(form);
            break;
        case 7:
            TDmove(current, draw(0, current->lines - 1), draw(0, current->columns - 1));
            TDrefresh(current);
            break;
        case 8:
            if (chance(50))
                TDscrlup(form, current);
            else
                TDscrldn(form, current);
            break;
        case 9:
            // This blanks the screen image along with the terminal, so the form is touched to go
            // out again in full.
            TDclear(ZRcurscr);
            TDtouchwin(form);
            TDrefresh(form);
            break;
        case 10:
            if (chance(50))
                TDerase(popup);
            else
                TDclreol(popup);
            TDrefresh(popup);
            break;
        case 11:
            // A toggle, so the flag stays set for later steps until this action is drawn again.
            form->flags ^= TD_WIN_REPAINT;
            TDmove(current, draw(0, current->lines - 1), draw(0, current->columns - 1));
            TDrefresh(current);
            break;
        case 12:
            TDtouchwin(ZRcurscr);
            TDrefresh(ZRcurscr);
            break;
        case 13:
            TDclear(popup);
            TDrefresh(popup);
            break;
        case 14:
            if (chance(50))
                TDscrllt(form, current);
            else
                TDscrlrt(form, current);
            break;
        case 15:
            // Anywhere, even off the window.
            popup->cursor_row = draw(-30, 70);
            popup->cursor_column = draw(-100, 200);
            TDrefresh(popup);
            break;
        default:
            // The ranges put the pop-up partly or wholly off the screen. What it showed at its old
            // place is not erased, in the image or on the terminal, so the two still have to
            // agree.
            popup->begin_row = draw(-10, 30);
            popup->begin_column = draw(-30, 90);
            TDtouchwin(popup);
            TDrefresh(popup);
            break;
        }
        const std::string found = differences();
        // Taken after every step, even a good one, so that a failure prints only the bytes of its
        // own step.
        const std::string bytes = fresh();
        if (!found.empty()) {
            ADD_FAILURE() << GetParam() << " seed " << seed << " step " << step << " action " << action << "\n"
                          << found << "the step sent: " << testing::PrintToString(bytes);
            return false;
        }
    }
    return true;
}

TEST_P(RefreshProperty, TheEmulatorAlwaysShowsTheScreenImage)
{
    for (uint32_t seed = 1; seed <= kSequences; ++seed) {
        if (!sequence(seed))
            break;
        // The framework runs these once per test, so they are called by hand between seeds to
        // delete the windows and start the next sequence on a fresh fixture. After a break the
        // framework's own TearDown does the cleaning.
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectEntries, RefreshProperty, testing::Values("zr-xterm", "zr-vt100"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             // Test names may not hold a hyphen, so the three characters "zr-" are
                             // dropped: "zr-vt100" becomes "vt100".
                             return std::string(info.param).substr(3);
                         });

}  // namespace
