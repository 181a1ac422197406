// The project's termcap file as it is installed: every name of its three
// entries loads; each entry has the capabilities of the table below with
// these decoded bytes, and no xs; and the sequences a terminal sends or
// obeys (cursor addressing, clearing, scrolling, the keypad's modes, the
// arrows and the function keys) are those of the same terminal's
// description in the system's terminfo database: as ncurses reads it, and
// as infocmp writes it for the strings with parameters (the scrolling
// region's lines, which the forms system counts from 1, against the same
// lines counted from 0 in the system's description). With the xterm
// entry's line-drawing capabilities every junction of lines becomes its
// line-drawing letter.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fe_termcap.h"
#include "fe_terminal.h"
#include "ncurses_peer.h"
#include "termcap_files.h"

namespace {

// A capability and what it reads: a flag "1", a number, or a string's
// decoded bytes in hex.
struct Capability {
    const char *name;
    const char *value;
};

// What vt100, xterm and tmux share.
const Capability kCommon[] = {
    {"am", "1"}, {"xn", "1"}, {"bs", "1"}, {"ms", "1"}, {"ky", "1"},
    {"li", "24"}, {"co", "80"},
    {"cm", "1b 5b 25 69 25 64 3b 25 64 48"},   // \E[%i%d;%dH
    {"ce", "1b 5b 4b"}, {"cs", "1b 5b 25 64 3b 25 64 72"}, {"sr", "1b 4d"},   // \E[%d;%dr
    {"ho", "1b 5b 48"}, {"up", "1b 5b 41"}, {"nd", "1b 5b 43"},
    {"ea", "1b 5b 30 6d"}, {"rv", "1b 5b 37 6d"}, {"bo", "1b 5b 31 6d"},
    {"us", "1b 5b 34 6d"}, {"bl", "1b 5b 35 6d"},
    {"za", "1b 5b 31 3b 34 3b 35 3b 37 6d"}, {"zb", "1b 5b 31 3b 34 6d"},
    {"zc", "1b 5b 31 3b 35 6d"}, {"zd", "1b 5b 31 3b 37 6d"}, {"ze", "1b 5b 34 3b 35 6d"},
    {"zf", "1b 5b 34 3b 37 6d"}, {"zg", "1b 5b 35 3b 37 6d"},
    {"zh", "1b 5b 31 3b 34 3b 35 6d"}, {"zi", "1b 5b 34 3b 35 3b 37 6d"},
    {"zj", "1b 5b 31 3b 35 3b 37 6d"}, {"zk", "1b 5b 31 3b 34 3b 37 6d"},
    {"so", "1b 5b 37 6d"},
    {"ld", "1b 29 30"}, {"ls", "0e"}, {"le", "0f"},
    {"qa", "6a"}, {"qb", "6b"}, {"qc", "6c"}, {"qd", "6d"}, {"qe", "6e"}, {"qf", "71"},
    {"qg", "74"}, {"qh", "75"}, {"qi", "76"}, {"qj", "77"}, {"qk", "78"},
    {"ks", "1b 5b 3f 31 68 1b 3d"}, {"ke", "1b 5b 3f 31 6c 1b 3e"},
    {"ku", "1b 4f 41"}, {"kd", "1b 4f 42"}, {"kr", "1b 4f 43"}, {"kl", "1b 4f 44"},
    {"k0", "1b 4f 50"}, {"k1", "1b 4f 51"}, {"k2", "1b 4f 52"}, {"k3", "1b 4f 53"},
};

const Capability kVt100[] = {
    {"kn", "4"}, {"cl", "1b 5b 48 1b 5b 4a"}, {"se", "1b 5b 6d"},
};

const Capability kXterm[] = {
    {"kn", "12"}, {"cl", "1b 5b 48 1b 5b 32 4a"}, {"se", "1b 5b 32 37 6d"}, {"wx", "1"},
    {"ti", "1b 5b 3f 31 30 34 39 68"}, {"te", "1b 5b 3f 31 30 34 39 6c"},
    {"k4", "1b 5b 31 35 7e"}, {"k5", "1b 5b 31 37 7e"}, {"k6", "1b 5b 31 38 7e"},
    {"k7", "1b 5b 31 39 7e"}, {"k8", "1b 5b 32 30 7e"}, {"k9", "1b 5b 32 31 7e"},
    {"kA", "1b 5b 32 33 7e"}, {"kB", "1b 5b 32 34 7e"},
};

const Capability kTmux[] = {
    {"kn", "12"}, {"cl", "1b 5b 48 1b 5b 4a"}, {"se", "1b 5b 32 37 6d"}, {"wx", "1"},
    {"ti", "1b 5b 3f 31 30 34 39 68"}, {"te", "1b 5b 3f 31 30 34 39 6c"},
    {"k4", "1b 5b 31 35 7e"}, {"kA", "1b 5b 32 33 7e"}, {"kB", "1b 5b 32 34 7e"},
};

// What the capability reads in the entry loaded, in the form of the tables.
std::optional<std::string> reading(const char *name)
{
    if (TDtgetflag(name) == 1)
        return "1";
    const int32_t number = TDtgetnum(name);
    if (number >= 0)
        return std::to_string(number);
    std::vector<char> area(TD_ENTRY_SIZE + 1);
    char *next = area.data();
    const char *text = TDtgetstr(name, &next);
    if (text == nullptr)
        return std::nullopt;
    return hex_of(text);
}

void expect_table(const char *entry, const Capability *table, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(reading(table[i].name).value_or("absent"), table[i].value)
            << entry << " " << table[i].name;
}

class ProjectTermcap : public testing::Test {
protected:
    void SetUp() override { unsetenv("ZR_TERMCAP_FILE"); }

    // Loads `name` from the installed file, or `path`.
    static bool load(const char *name, const char *path = nullptr)
    {
        CapturedErrors errors;
        const bool loaded = TDtgetent(nullptr, name, path) == 1;
        EXPECT_EQ(errors.text(), "") << name;
        return loaded;
    }
};

TEST_F(ProjectTermcap, EveryNameLoads)
{
    for (const char *name : {"vt100", "vt100-am", "zr-vt100", "xterm", "xterm-256color",
                             "zr-xterm", "tmux-256color", "tmux", "screen", "zr-tmux", "SCREEN"})
        EXPECT_TRUE(load(name)) << name;
    EXPECT_FALSE(load("vt220"));
}

TEST_F(ProjectTermcap, EachEntryHasItsCapabilities)
{
    struct Entry {
        const char *name;
        const Capability *own;
        std::size_t own_count;
        std::vector<const char *> absent;
    };
    const Entry entries[] = {
        {"zr-vt100", kVt100, std::size(kVt100), {"xs", "wx", "ti", "te", "k4", "kA"}},
        {"zr-xterm", kXterm, std::size(kXterm), {"xs", "kC"}},
        {"zr-tmux", kTmux, std::size(kTmux), {"xs", "kC"}},
    };
    for (const Entry &entry : entries) {
        ASSERT_TRUE(load(entry.name));
        expect_table(entry.name, kCommon, std::size(kCommon));
        expect_table(entry.name, entry.own, entry.own_count);
        for (const char *name : entry.absent)
            EXPECT_EQ(reading(name), std::nullopt) << entry.name << " " << name;
    }
}

// A string capability of the entry loaded, decoded, its padding (a leading
// delay) removed.
std::optional<std::string> sequence(const char *name)
{
    std::vector<char> area(TD_ENTRY_SIZE + 1);
    char *next = area.data();
    const char *text = TDtgetstr(name, &next);
    if (text == nullptr)
        return std::nullopt;
    std::string_view decoded(text);
    decoded.remove_prefix(std::min(decoded.find_first_not_of("0123456789.*"), decoded.size()));
    return hex_of(decoded);
}

// A string of the terminal ncurses loaded last, its delays ("$<5>") removed.
std::optional<std::string> system_sequence(const char *name)
{
    const char *text = ncurses_peer::string(name);
    if (text == nullptr)
        return std::nullopt;
    std::string plain;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t close = rest.find('>');
        if (rest.substr(0, 2) == "$<" && close != std::string_view::npos) {
            rest.remove_prefix(close + 1);
            continue;
        }
        plain += rest.front();
        rest.remove_prefix(1);
    }
    return hex_of(plain);
}

// The scrolling regions of the entry loaded for a few first and last
// lines, the lines given counted from `base` (the forms system counts from
// 1, the system's descriptions from 0).
std::vector<std::string> regions(int32_t base)
{
    std::vector<char> area(TD_ENTRY_SIZE + 1);
    char *next = area.data();
    const char *cs = TDtgetstr("cs", &next);
    std::vector<std::string> expanded;
    for (const auto &[first, last] : {std::pair{0, 23}, std::pair{1, 23}, std::pair{0, 22}, std::pair{5, 9}})
        expanded.push_back(cs != nullptr ? hex_of(TDtgoto(cs, last + base, first + base)) : "absent");
    return expanded;
}

TEST_F(ProjectTermcap, SequencesAreThoseOfTheSystemsDescriptions)
{
    if (std::system("infocmp -C vt100 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "infocmp or the terminfo database is missing";
    ScratchFiles files;
    struct Pair {
        const char *ours;
        const char *system;
        int keys;   // function keys
    };
    // The system's names of the first twelve function keys, in order.
    const char *const system_keys[] = {"k1", "k2", "k3", "k4", "k5", "k6",
                                       "k7", "k8", "k9", "k;", "F1", "F2"};
    const char *const our_keys[] = {"k0", "k1", "k2", "k3", "k4", "k5",
                                    "k6", "k7", "k8", "k9", "kA", "kB"};
    for (const Pair &pair : {Pair{"zr-vt100", "vt100", 4}, Pair{"zr-xterm", "xterm", 12},
                             Pair{"zr-tmux", "tmux-256color", 12}}) {
        std::map<std::string, std::optional<std::string>> system;
        // Strings with parameters, in termcap's form, as infocmp writes them.
        const std::string written = files.directory() + "/" + pair.system;
        ASSERT_EQ(std::system(("infocmp -C " + std::string(pair.system) + " > " + written).c_str()),
                  0);
        ASSERT_TRUE(load(pair.system, written.c_str())) << pair.system;
        system["cm"] = sequence("cm");
        const std::vector<std::string> system_regions = regions(0);
        // The others as ncurses reads them.
        ASSERT_TRUE(ncurses_peer::load(pair.system)) << pair.system;
        for (const char *name : {"cl", "ce", "sr", "ks", "ke", "ku", "kd", "kr", "kl"})
            system[name] = system_sequence(name);
        for (int key = 0; key < pair.keys; ++key)
            system[our_keys[key]] = system_sequence(system_keys[key]);
        ASSERT_TRUE(load(pair.ours));
        for (const auto &[name, expected] : system) {
            ASSERT_TRUE(expected.has_value()) << pair.system << " has no " << name;
            EXPECT_EQ(sequence(name.c_str()), expected) << pair.ours << " " << name;
        }
        EXPECT_EQ(regions(1), system_regions) << pair.ours << " cs";
    }
}

TEST_F(ProjectTermcap, JunctionsBecomeTheLineDrawingLettersOfTheEntry)
{
    ASSERT_TRUE(load("zr-xterm"));
    struct Global {
        char **global;
        const char *capability;
    };
    const Global globals[] = {{&ZRLD, "ld"}, {&ZRQA, "qa"}, {&ZRQB, "qb"}, {&ZRQC, "qc"},
                              {&ZRQD, "qd"}, {&ZRQE, "qe"}, {&ZRQF, "qf"}, {&ZRQG, "qg"},
                              {&ZRQH, "qh"}, {&ZRQI, "qi"}, {&ZRQJ, "qj"}, {&ZRQK, "qk"}};
    std::vector<char> area(TD_ENTRY_SIZE + 1);
    char *next = area.data();
    std::vector<char *> kept;
    for (const Global &g : globals) {
        kept.push_back(*g.global);
        *g.global = TDtgetstr(g.capability, &next);
        ASSERT_NE(*g.global, nullptr) << g.capability;
    }
    const int32_t lines = ZRLINES;
    const int32_t columns = ZRCOLS;
    ZRLINES = 24;
    ZRCOLS = 80;
    TDboxsetup();

    // The lines that leave a cell, and the letter of the junction.
    constexpr int up = TD_LINE_UP, right = TD_LINE_RIGHT, down = TD_LINE_DOWN, left = TD_LINE_LEFT;
    const struct {
        int mask;
        char letter;
    } junctions[] = {
        {up, 'x'},           {right, 'q'},         {up | right, 'm'},        {down, 'x'},
        {up | down, 'x'},    {right | down, 'l'},  {up | right | down, 't'}, {left, 'q'},
        {up | left, 'j'},    {left | right, 'q'},  {up | left | right, 'v'}, {left | down, 'k'},
        {up | left | down, 'u'}, {left | right | down, 'w'}, {up | right | down | left, 'n'},
    };
    TDWINDOW *cell = TDnewwin(1, 1, 0, 0);
    ASSERT_NE(cell, nullptr);
    for (const auto &junction : junctions) {
        TDboxput(cell->text[0], cell->attributes[0], 1, junction.mask, 0xF, 0);
        cell->flags |= TD_WIN_BOX_MARKS;
        EXPECT_EQ(TDboxfix(cell), 0);
        EXPECT_EQ(cell->text[0][0], junction.letter) << junction.mask;
        cell->text[0][0] = ' ';
        cell->attributes[0][0] = 0;
    }
    TDdelwin(cell);

    for (std::size_t i = 0; i < std::size(globals); ++i)
        *globals[i].global = kept[i];
    TDboxsetup();
    ZRLINES = lines;
    ZRCOLS = columns;
}

}  // namespace
