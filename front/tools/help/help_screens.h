// What the help screens share: bounded copies of texts, the
// text attributes of frs objects, the scroll keys lent to a menu's paging
// items while a screen shows (saved, moved and put back), and paging, top
// and bottom on the table field that holds a screen's rows.
#ifndef FRONT_TOOLS_HELP_HELP_SCREENS_H
#define FRONT_TOOLS_HELP_HELP_SCREENS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace help {

// The text (null: empty) cut to `most` characters.
std::string bounded(const char *text, std::size_t most);

// A text attribute (a key mapping or label) of an frs object, at most
// `most` characters; empty when it cannot be inquired.
std::string frs_text(int32_t object, int32_t attribute, std::size_t most);

// The mappings and labels of the scroll-up and scroll-down commands and
// of some menu items, saved when made.
class KeyBindings {
public:
    // Saves scroll-up, scroll-down and `items` menu items from item
    // `first_item` + 1 on, mappings cut to `map_most` characters and
    // labels to `label_most`.
    KeyBindings(int items, std::size_t map_most, std::size_t label_most, int first_item = 0);

    // Puts back every saved binding whose mapping is not empty.
    void restore() const;

    // Lends the scroll-up key to menu item `items` + 1 and the scroll-down
    // key to item `items` + 2 (each only when its saved mapping is not
    // empty); with more than 3 items nothing moves.
    void move(int items) const;

private:
    struct Saved {
        int32_t object;
        std::string map;
        std::string label;
    };
    std::vector<Saved> saved_;
};

// Attribute `attribute` (data rows or displayed rows) of the table field
// of a displayed form; 0 when it cannot be inquired.
int32_t table_count(const std::string &form, const char *table, int32_t attribute);

// Scrolls the table field of the current form to `record` (-1: the last).
void scroll_to(const char *table, int32_t record);

// Scrolls it one row: mode "up" or "down".
void scroll_row(const char *table, const char *mode);

// Scroll the table field a page on, or a page back, keeping one row of
// the page shown before.
void next_page(const std::string &form, const char *table);
void previous_page(const std::string &form, const char *table);

// The menu codes a help screen gives its paging commands: the next and
// previous page items, and find, top and bottom on frs keys 7, 5 and 6.
struct PagingCodes {
    int32_t next_page;
    int32_t previous_page;
    int32_t find;
    int32_t top;
    int32_t bottom;
};

// Declares them in the menu being declared, the two page items only
// `with_pages`.
void declare_paging(const PagingCodes &codes, bool with_pages);

// Carries out `code` on the table field of `form` when it is one of the
// paging commands: whether it was.
bool page(const PagingCodes &codes, int32_t code, const std::string &form, const char *table);

}  // namespace help

#endif
