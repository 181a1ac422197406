// An independent terminal emulator that tests feed the driver's bytes to:
// libvterm at a given size, with UTF-8 off and the alternate screen
// enabled. It shows each row as text, with the cells of the line-drawing
// set as the letters that select them (q a horizontal line, x a vertical
// one, l k m j the corners, t u v w n the tees and the cross), each cell's
// attributes, the cursor and which screen is shown.
#ifndef FRONT_TERMINAL_TESTS_SUPPORT_SCREEN_ORACLE_H
#define FRONT_TERMINAL_TESTS_SUPPORT_SCREEN_ORACLE_H

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

class ScreenOracle {
public:
    struct Cell {
        char character = ' ';   // '?' for a character of neither ASCII nor the line-drawing set
        bool bold = false;
        bool underline = false;
        bool blink = false;
        bool reverse = false;
        bool line_drawing = false;
    };
    struct Position {
        int row = 0;
        int column = 0;
        bool operator==(const Position &) const = default;
    };

    ScreenOracle(int lines, int columns);
    ~ScreenOracle();
    ScreenOracle(const ScreenOracle &) = delete;
    ScreenOracle &operator=(const ScreenOracle &) = delete;

    // The terminal receives `bytes`.
    void feed(std::string_view bytes);

    // Row `row` as shown, every column; the whole screen, rows ended by
    // newlines and trailing blanks removed.
    std::string row(int row) const;
    std::string screen() const;

    Cell cell(int row, int column) const;
    Position cursor() const;
    bool alternate_screen() const { return alternate_; }

    // Counts the characters written into one cell from now on (a clear or
    // a scroll of the screen writes none).
    void watch(int row, int column);
    int written_at_watched() const { return written_; }

private:
    static int set_property(int property, void *value, void *oracle);
    static int damaged(int start_row, int end_row, int start_column, int end_column, void *oracle);

    int lines_;
    int columns_;
    VTerm *terminal_;
    VTermScreen *screen_;
    bool alternate_ = false;
    Position watched_{-1, -1};
    int written_ = 0;
};

#endif
