// Cursor addressing against ncurses on the terminal descriptions of the
// machine: for every terminal toe lists whose cm (as infocmp -C writes it)
// holds no codes but %d, %i, %r and %%, TDtgoto of that cm gives what
// ncurses' tgoto gives of the terminal's own cursor string, for a grid of
// positions, padding removed on both sides; a cm with %> or %B cannot be
// expanded here, and a terminal set up with it moves without cm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/te.h>

#include "fe_termcap.h"
#include "fe_terminal.h"
#include "machine_terminals.h"
#include "ncurses_peer.h"
#include "recorded_errors.h"
#include "termcap_files.h"

namespace {

// The codes a cursor string uses, as the characters after each '%'.
std::set<char> codes_of(std::string_view cm)
{
    std::set<char> codes;
    for (std::size_t i = 0; i + 1 < cm.size(); ++i)
        if (cm[i] == '%')
            codes.insert(cm[++i]);
    return codes;
}

// A termcap result without its leading padding (digits, ".digit", '*').
std::string without_leading_padding(std::string text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at + 1 < text.size() && text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9')
        at += 2;
    if (at > 0 && at < text.size() && text[at] == '*')
        ++at;
    return text.substr(at);
}

// A terminfo result without its $<...> padding.
std::string without_delays(std::string text)
{
    for (std::size_t at; (at = text.find("$<")) != std::string::npos;) {
        const std::size_t end = text.find('>', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return text;
}

std::string ours(const char *cm, int column, int row)
{
    const char *result = TDtgoto(cm, column, row);
    return ZRTDgotolen != 0 ? std::string(result, static_cast<std::size_t>(ZRTDgotolen)) : result;
}

const std::set<char> kPlainCodes = {'d', 'i', 'r', '%'};
constexpr int kRows[] = {0, 1, 9, 10, 23, 99};
constexpr int kColumns[] = {0, 1, 3, 9, 10, 79, 131};

TEST(CursorAddressNcurses, AgreesWithTgotoOnEveryPlainCursorString)
{
    const std::vector<std::string> names = machine_terminals::listed_terminals();
    ASSERT_FALSE(names.empty()) << "toe lists no terminal";
    ScratchFiles files;
    const std::map<std::string, std::string> descriptions = machine_terminals::written_out(files, names);
    std::size_t compared = 0;
    std::vector<std::string> refused;   // cm strings of %> or %B
    std::vector<std::string> differences;
    for (const auto &[name, description] : descriptions) {
        const std::string path = files.write("entry", description);
        if (TDtgetent(nullptr, name.c_str(), path.c_str()) != 1)
            continue;
        static char area[TD_ENTRY_SIZE + 1];
        char *next = area;
        const char *cm = TDtgetstr("cm", &next);
        if (cm == nullptr)
            continue;
        const std::set<char> codes = codes_of(cm);
        if (codes.contains('>') || codes.contains('B')) {
            EXPECT_STREQ(TDtgoto(cm, 0, 0), "OOPS") << name;
            refused.push_back(name);
            continue;
        }
        if (!std::includes(kPlainCodes.begin(), kPlainCodes.end(), codes.begin(), codes.end()))
            continue;
        if (!ncurses_peer::load(name.c_str()))
            continue;
        const char *theirs_cm = ncurses_peer::string("cm");
        if (theirs_cm == nullptr)
            continue;
        ++compared;
        for (int row : kRows)
            for (int column : kColumns) {
                const std::string mine = without_leading_padding(ours(cm, column, row));
                const std::string theirs = without_delays(ncurses_peer::cursor_to(theirs_cm, column, row));
                if (mine != theirs && differences.size() < 20)
                    differences.push_back(name + " at " + std::to_string(row) + "," + std::to_string(column) +
                                          ": " + hex_of(mine) + " against " + hex_of(theirs));
            }
    }
    std::printf("compared %zu terminals, %zu refused\n", compared, refused.size());
    EXPECT_GE(compared, 1000u);
    EXPECT_TRUE(differences.empty()) << [&] {
        std::string all;
        for (const std::string &difference : differences)
            all += difference + "\n";
        return all;
    }();

    // Set up with such a cm, a terminal moves without cursor addressing.
    ASSERT_FALSE(refused.empty());
    const RecordedErrors errors;
    for (const std::string &name : refused) {
        const std::string path = files.write("refused", descriptions.at(name));
        setenv("ZR_TERMCAP_FILE", path.c_str(), 1);
        TEfakeForTest(24, 80, 0);
        ZRLINES = 24;
        ZRCOLS = 80;
        ASSERT_EQ(TDsetterm(name.c_str()), 0) << name;
        EXPECT_EQ(ZRCA, 0) << name;
        EXPECT_EQ(ZRCM, nullptr) << name;
        TDendwin();
    }
    unsetenv("ZR_TERMCAP_FILE");
    TEfakeForTest(-1, 0, 0);
}

}  // namespace
