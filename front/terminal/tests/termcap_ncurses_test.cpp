// The termcap reader against ncurses on the terminal descriptions of the
// machine: every terminal toe lists is written out by infocmp -C, each into
// a file of its own, and loaded; each capability the entry holds reads the
// same as through ncurses' tgetnum, tgetflag and tgetstr (strings without
// parameters, padding removed), except for the kinds that differ by rule:
// empty strings (absent for ncurses), me (which ncurses makes up itself),
// octal escapes of fewer than three digits (the second character is taken
// as a digit here), strings of digits alone (all padding here), and the bs
// flag (derived by infocmp -C); and ncurses loads no generic terminal (the
// gn flag). Nothing else may differ.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fe_termcap.h"
#include "machine_terminals.h"
#include "ncurses_peer.h"
#include "termcap_files.h"

namespace {

using machine_terminals::listed_terminals;
using machine_terminals::written_out;

// The capability fields of the entry loaded, as written (the name field
// and the fields infocmp comments out with "..", skipped).
std::vector<std::string> fields_of(const char *entry)
{
    std::vector<std::string> fields;
    const std::string_view text(entry);
    for (std::size_t at = text.find(':'); at != std::string_view::npos;) {
        const std::size_t next = text.find(':', at + 1);
        const std::string_view field = text.substr(at + 1, next == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : next - at - 1);
        if (field.size() >= 2 && field[0] != '.')
            fields.emplace_back(field);
        at = next;
    }
    return fields;
}

// A termcap string without its leading padding (a delay: "50", "3.5*", ".1*").
std::string_view without_padding(std::string_view text)
{
    const auto digit_at = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    std::size_t at = 0;
    while (digit_at(at))
        ++at;
    if (at < text.size() && text[at] == '.' && digit_at(at + 1))
        at += 2;
    if (at > 0 && at < text.size() && text[at] == '*')
        ++at;
    return text.substr(at);
}

// A terminfo string without its delays ("$<5>").
std::string without_delays(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('>', at);
        if (text.compare(at, 2, "$<") == 0 && end != std::string_view::npos) {
            at = end + 1;
            continue;
        }
        plain += text[at++];
    }
    return plain;
}

// An octal escape of one or two digits (\0 before a letter, \12 at the end).
bool has_short_octal(std::string_view field)
{
    for (std::size_t at = 0; at + 1 < field.size(); ++at) {
        if (field[at] != '\\')
            continue;
        std::size_t digits = 0;
        while (at + 1 + digits < field.size() && digits < 3 && field[at + 1 + digits] >= '0' &&
               field[at + 1 + digits] <= '9')
            ++digits;
        if (digits > 0 && digits < 3)
            return true;
        ++at;   // the escaped character
    }
    return false;
}

bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

struct Tally {
    int numbers = 0, flags = 0, strings = 0;              // compared and equal
    int empty = 0, me = 0, short_octal = 0, digits = 0;   // differing by rule
    int bs = 0, parameters = 0, generic = 0;              // not compared
    std::vector<std::string> others;                      // what may not differ
};

void compare_entry(const std::string &terminal, Tally &tally)
{
    if (!ncurses_peer::load(terminal.c_str())) {
        if (TDtgetflag("gn") == 1)
            ++tally.generic;   // ncurses refuses a generic type
        else
            tally.others.push_back(terminal + ": ncurses does not load it");
        return;
    }
    std::vector<char> area(TD_ENTRY_SIZE + 1);
    for (const std::string &field : fields_of(ZRtbuf)) {
        const std::string name = field.substr(0, 2);
        const char kind = field.size() > 2 ? field[2] : ':';
        const std::string where = terminal + " " + field;
        if (kind == '#') {
            const int ours = TDtgetnum(name.c_str());
            const int theirs = ncurses_peer::number(name.c_str());
            if (ours == theirs)
                ++tally.numbers;
            else
                tally.others.push_back(where + ": " + std::to_string(ours) + " against " +
                                       std::to_string(theirs));
        } else if (kind == ':') {
            if (name == "bs") {
                ++tally.bs;
            } else if (TDtgetflag(name.c_str()) == (ncurses_peer::flag(name.c_str()) ? 1 : 0)) {
                ++tally.flags;
            } else {
                tally.others.push_back(where + ": the flags differ");
            }
        } else if (kind == '=') {
            if (field.find('%') != std::string::npos) {
                ++tally.parameters;
                continue;
            }
            char *next = area.data();
            const char *ours_text = TDtgetstr(name.c_str(), &next);
            const std::string ours(without_padding(ours_text != nullptr ? ours_text : ""));
            const char *theirs_text = ncurses_peer::string(name.c_str());
            const bool theirs_present = theirs_text != nullptr;
            const std::string theirs = without_delays(theirs_present ? theirs_text : "");
            if (ours_text != nullptr && theirs_present && ours == theirs)
                ++tally.strings;
            else if (ours_text != nullptr && ours_text[0] == '\0' && !theirs_present)
                ++tally.empty;
            else if (name == "me")
                ++tally.me;
            else if (has_short_octal(field))
                ++tally.short_octal;
            else if (ours_text != nullptr && all_digits(ours_text))
                ++tally.digits;
            else
                tally.others.push_back(where + ": " + hex_of(ours) + " against " +
                                       (theirs_present ? hex_of(theirs) : "none"));
        }
    }
}

TEST(TermcapAgainstNcurses, EveryTerminalOfTheMachineReadsAlike)
{
    const std::vector<std::string> terminals = listed_terminals();
    if (terminals.empty())
        GTEST_SKIP() << "toe lists no terminal description (is ncurses-bin installed?)";
    ScratchFiles files;
    const std::map<std::string, std::string> entries = written_out(files, terminals);
    Tally tally;
    int loaded = 0;
    for (const std::string &terminal : terminals) {
        const auto written = entries.find(terminal);
        if (written == entries.end() || written->second.find(':') == std::string::npos) {
            tally.others.push_back(terminal + ": infocmp wrote nothing");
            continue;
        }
        const std::string path = files.write("entry", written->second);
        CapturedErrors errors;
        const int32_t result = TDtgetent(nullptr, terminal.c_str(), path.c_str());
        const std::string reported = errors.text();
        if (result != 1 || !reported.empty()) {
            tally.others.push_back(terminal + ": not loaded (" + std::to_string(result) + ") " +
                                   reported);
            continue;
        }
        ++loaded;
        compare_entry(terminal, tally);
        std::filesystem::remove(path);
    }
    std::cout << terminals.size() << " terminals, " << loaded << " loaded; equal: "
              << tally.numbers << " numbers, " << tally.flags << " flags, " << tally.strings
              << " strings; differing by rule: " << tally.empty << " empty strings, " << tally.me
              << " me, " << tally.short_octal << " short octal escapes, " << tally.digits
              << " digit strings; not compared: " << tally.bs << " bs, " << tally.parameters
              << " strings with parameters, " << tally.generic
              << " generic terminals ncurses does not load\n";
    EXPECT_EQ(loaded, static_cast<int>(terminals.size()));
    EXPECT_GT(tally.strings, 10000);
    std::string shown;
    for (std::size_t i = 0; i < tally.others.size() && i < 40; ++i)
        shown += tally.others[i] + "\n";
    EXPECT_TRUE(tally.others.empty()) << tally.others.size() << " differences:\n" << shown;
}

}  // namespace
