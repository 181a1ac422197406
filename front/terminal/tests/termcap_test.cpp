// The termcap reader: entries found by any of their names, case-blind, and
// their long names; numbers, flags and decoded strings, through the plain
// scan and through the capability index; cancelled capabilities; tc= chains
// with the referring entry's fields first, the limit of 32 references per
// load, loops; entries cut at 2048 characters; an entry read once per name
// and file; the messages of a missing file and of bad entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <portlayer/lo.h>

#include "fe_termcap.h"
#include "termcap_files.h"

namespace {

// The string capability `name` decoded into an area of exactly its size,
// every byte before the terminator (a decoded NUL too): none when it is
// absent.
std::optional<std::string> decoded(const char *name)
{
    std::vector<char> roomy(TD_ENTRY_SIZE + 1);
    char *next = roomy.data();
    const char *found = TDtgetstr(name, &next);
    if (found == nullptr) {
        EXPECT_EQ(next, roomy.data()) << name << ": the area moved for an absent string";
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(next - roomy.data());
    EXPECT_EQ(found, roomy.data()) << name;
    EXPECT_EQ(roomy[size - 1], '\0') << name << ": the area passes the terminator";
    const auto exact = std::make_unique<char[]>(size);
    char *area = exact.get();
    TDtgetstr(name, &area);
    EXPECT_EQ(area, exact.get() + size) << name;
    return std::string(exact.get(), size - 1);
}

// Runs `check` over the entry loaded, with the capability index off and on.
template <class Check>
void with_and_without_index(Check check)
{
    check("scan");
    ZRTDbcBreakCapabilities();
    check("index");
    ZRTDbcEndCapabilities();
}

class Termcap : public testing::Test {
protected:
    // Loads `name` from a file of `contents`: TDtgetent's result and what
    // it wrote on standard error.
    int32_t load(const std::string &contents, const char *name, std::string *errors = nullptr)
    {
        const std::string path = files.write("termcap" + std::to_string(++written), contents);
        CapturedErrors captured;
        const int32_t result = TDtgetent(nullptr, name, path.c_str());
        const std::string text = captured.text();
        if (errors != nullptr)
            *errors = text;
        else
            EXPECT_EQ(text, "") << name;
        return result;
    }

    ScratchFiles files;
    int written = 0;
};

constexpr const char *kAlpha =
    "# terminals of the tests\n"
    "ab|alpha|Alpha Terminal:co#0120:li@:li#24:am:xn@:\\\n"
    "\t:cl=\\E[H\\E[2J:bl=^G:dq=\\072:cz=^::sp=\\s:\\\n"
    "\t:xx#5:xx:xx=text:\n"
    "\n"
    "solo:co#80:\n"
    "bare|names alone:\n"
    "nocolon\n";

TEST_F(Termcap, AnEntryIsFoundUnderEachOfItsNamesCaseBlind)
{
    struct Case {
        const char *name;
        int32_t result;
    };
    const Case cases[] = {
        {"ab", 1},     {"ALPHA", 1},     {"alpha terminal", 1}, {"Alpha Terminal", 1},
        {"solo", 1},   {"alph", 0},      {"alphas", 0},         {"ab|alpha", 0},
        {"#", 0},      {"", 0},          {"terminals", 0},      {"alpha terminal:", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(load(kAlpha, c.name), c.result) << c.name;
    ASSERT_EQ(load(kAlpha, "ALPHA"), 1);
    EXPECT_STREQ(TDlongname(ZRtbuf, "ALPHA"), "Alpha Terminal");
    ASSERT_EQ(load(kAlpha, "solo"), 1);
    EXPECT_STREQ(TDlongname(ZRtbuf, "solo"), "solo");
    for (const char *names_alone : {"bare", "nocolon"}) {   // entries of names alone
        ASSERT_EQ(load(kAlpha, names_alone), 1) << names_alone;
        EXPECT_EQ(TDtgetnum("co"), -1) << names_alone;
    }
    EXPECT_STREQ(TDlongname(ZRtbuf, "nocolon"), "nocolon");
    ASSERT_EQ(load(std::string("bin\0ary:co#1:\n", 14), "bin"), 1);   // a NUL ends the entry
    EXPECT_EQ(TDtgetnum("co"), -1);
    EXPECT_EQ(load(kAlpha, std::string(80, 'a').c_str()), 0);   // longer than a name can be
    EXPECT_STREQ(ZRtbuf, "");   // a failed load leaves no entry
}

TEST_F(Termcap, NumbersFlagsAndStringsAreReadWithTheIndexOffAndOn)
{
    ASSERT_EQ(load(kAlpha, "alpha"), 1);
    struct Number {
        const char *name;
        int32_t value;
    };
    const Number numbers[] = {{"co", 80}, {"li", -1}, {"xx", 5}, {"am", -1}, {"zz", -1}, {"c", -1}};
    struct Flag {
        const char *name;
        int32_t value;
    };
    const Flag flags[] = {{"am", 1}, {"xn", 0}, {"xx", 1}, {"co", 0}, {"zz", 0}};
    struct Text {
        const char *name;
        std::optional<std::string> hex;
    };
    const Text strings[] = {
        {"cl", "1b 5b 48 1b 5b 32 4a"}, {"bl", "07"}, {"dq", "3a"}, {"cz", "1a"},
        {"sp", "20"}, {"xx", "74 65 78 74"}, {"co", std::nullopt}, {"li", std::nullopt},
        {"zz", std::nullopt},
    };
    with_and_without_index([&](const char *how) {
        for (const Number &n : numbers)
            EXPECT_EQ(TDtgetnum(n.name), n.value) << how << " " << n.name;
        for (const Flag &f : flags)
            EXPECT_EQ(TDtgetflag(f.name), f.value) << how << " " << f.name;
        for (const Text &s : strings) {
            const std::optional<std::string> got = decoded(s.name);
            EXPECT_EQ(got.has_value(), s.hex.has_value()) << how << " " << s.name;
            if (got && s.hex) {
                EXPECT_EQ(hex_of(*got), *s.hex) << how << " " << s.name;
            }
        }
    });
}

TEST_F(Termcap, EscapesDecodeToTheirBytes)
{
    struct Case {
        const char *field;   // the string's text in the file
        const char *hex;     // what it decodes to
    };
    const Case cases[] = {
        {"\\E\\n\\r\\t\\b\\f", "1b 0a 0d 09 08 0c"},
        {"\\^\\\\\\:x", "5e 5c 3a 78"},
        {"^A^[^?^a", "01 1b 1f 01"},
        {"\\033\\177\\200\\7", "1b 7f 80 07"},
        {"\\08", "08"},          // the second character is taken as an octal digit
        {"\\0G", "17"},
        {"\\123x", "53 78"},     // three digits at most
        {"\\1234", "53 34"},
        {"\\q\\s\\y", "71 20 79"},   // other escaped letters stand for themselves
        {"a\\", "61"},           // a backslash at the end of the entry yields nothing
        {"a^", "61"},
        {"\\5", "05"},           // one digit before the end of the entry
    };
    for (const Case &c : cases) {
        const std::string entry = std::string("esc:xs=") + c.field;   // the field ends the entry
        ASSERT_EQ(load(entry, "esc"), 1) << c.field;
        const std::optional<std::string> got = decoded("xs");
        ASSERT_TRUE(got.has_value()) << c.field;
        EXPECT_EQ(hex_of(*got), c.hex) << c.field;
    }
    // An octal escape before the ':' closing its field takes no ':'.
    ASSERT_EQ(load("esc:xs=\\0:ys=\\1:zs=y\\:z:", "esc"), 1);
    EXPECT_EQ(hex_of(decoded("xs").value_or("?")), "00");
    EXPECT_EQ(hex_of(decoded("ys").value_or("?")), "01");
    EXPECT_EQ(decoded("zs").value_or("?"), "y:z");
}

TEST_F(Termcap, TcAppendsTheNamedEntryAfterTheReferringFields)
{
    const std::string file =
        "first|one:co#132:li@:tc=second:\n"
        "second|two:co#80:li#24:am:cl=\\E[H:tc=third\n"
        "third:xn:co#40:\n";
    ASSERT_EQ(load(file, "one"), 1);
    EXPECT_STREQ(ZRtbuf, "first|one:co#132:li@:co#80:li#24:am:cl=\\E[H:xn:co#40:");
    with_and_without_index([&](const char *how) {
        EXPECT_EQ(TDtgetnum("co"), 132) << how;   // the referring entry wins
        EXPECT_EQ(TDtgetnum("li"), -1) << how;    // cancelled before the chained li#24
        EXPECT_EQ(TDtgetflag("am"), 1) << how;
        EXPECT_EQ(TDtgetflag("xn"), 1) << how;
        EXPECT_EQ(decoded("cl").value_or("?"), "\x1b[H") << how;
    });
    EXPECT_STREQ(TDlongname(ZRtbuf, "one"), "one");
}

// A file of `hops` entries each naming the next with tc=, and a last one.
std::string chain_of(int hops)
{
    std::string file;
    for (int i = 0; i < hops; ++i)
        file += "t" + std::to_string(i) + ":c" + std::to_string(i % 10) + "#" + std::to_string(i) +
                ":tc=t" + std::to_string(i + 1) + ":\n";
    file += "t" + std::to_string(hops) + ":ok:\n";
    return file;
}

TEST_F(Termcap, OneLoadFollowsThirtyTwoReferencesAndRefusesTheNext)
{
    ASSERT_EQ(load(chain_of(32), "t0"), 1);
    EXPECT_EQ(TDtgetflag("ok"), 1);
    EXPECT_EQ(ZRhopcount, 32);
    std::string errors;
    EXPECT_EQ(load(chain_of(33), "t0", &errors), 0);
    EXPECT_NE(errors.find("E_TD0006"), std::string::npos) << errors;
    EXPECT_NE(errors.find("t0"), std::string::npos) << errors;
    EXPECT_STREQ(ZRtbuf, "");
    errors.clear();
    EXPECT_EQ(load("a:co#1:tc=b:\nb:li#2:tc=a:\n", "a", &errors), 0);
    EXPECT_NE(errors.find("E_TD0006"), std::string::npos) << errors;
}

TEST_F(Termcap, EveryLoadHasItsOwnThirtyTwoReferences)
{
    // A long-running program loads chained entries again and again.
    const std::string path = files.write("chained", chain_of(5) + "u0:tc=t0:\n");
    std::vector<char> buffer(TD_ENTRY_SIZE + 1);
    for (int round = 0; round < 40; ++round) {
        const char *name = round % 2 == 0 ? "t0" : "u0";
        ASSERT_EQ(TDtgetent(nullptr, name, path.c_str()), 1) << round;
        ASSERT_EQ(TDitgetent(buffer.data(), name, path.c_str()), 1) << round;
        EXPECT_EQ(ZRtbuf, buffer.data());
        EXPECT_EQ(TDtgetflag("ok"), 1) << round;
    }
}

TEST_F(Termcap, AnEntryLongerThan2048CharactersIsCut)
{
    std::string fields;
    for (int i = 0; fields.size() < 2300; ++i)   // joined, each loses its backslash and newline
        fields += ":n" + std::to_string(i % 10) + "=" + std::string(20, 'x') + ":\\\n\t";
    const std::string file = "long|lengthy" + fields + ":zz#1:\nnext:co#80:\n";
    std::string errors;
    ASSERT_EQ(load(file, "long", &errors), 1);
    EXPECT_NE(errors.find("E_TD0004"), std::string::npos) << errors;
    EXPECT_EQ(std::string(ZRtbuf).size(), static_cast<std::size_t>(TD_ENTRY_SIZE));
    EXPECT_EQ(TDtgetnum("zz"), -1);   // beyond the cut
    EXPECT_EQ(decoded("n0").value_or("?"), std::string(20, 'x'));
    // The rest of the long entry is not taken for an entry of its own.
    EXPECT_EQ(load(file, "next"), 1);
    EXPECT_EQ(TDtgetnum("co"), 80);
    // What a tc= entry would add past 2048 characters is cut too.
    errors.clear();
    const std::string referring = "short:co#1:pa=" + std::string(40, 'y') + ":tc=long:\n";
    ASSERT_EQ(load(referring + file, "short", &errors), 1);
    EXPECT_NE(errors.find("E_TD0004"), std::string::npos) << errors;
    EXPECT_EQ(std::string(ZRtbuf).size(), static_cast<std::size_t>(TD_ENTRY_SIZE));
    EXPECT_EQ(TDtgetnum("co"), 1);
}

TEST_F(Termcap, ANameIsReadOncePerFile)
{
    const std::string first = files.write("first", "same:co#80:\n");
    const std::string second = files.write("second", "same:co#132:\n");
    ASSERT_EQ(TDtgetent(nullptr, "same", first.c_str()), 1);
    std::filesystem::remove(first);
    EXPECT_EQ(TDtgetent(nullptr, "SAME", first.c_str()), 1);   // not read again
    EXPECT_EQ(TDtgetnum("co"), 80);
    EXPECT_EQ(TDtgetent(nullptr, "same", second.c_str()), 1);   // another file is read
    EXPECT_EQ(TDtgetnum("co"), 132);
    CapturedErrors captured;
    EXPECT_EQ(TDtgetent(nullptr, "same", first.c_str()), -1);   // and the first one is gone
    const std::string errors = captured.text();
    EXPECT_NE(errors.find("E_TD0003"), std::string::npos) << errors;
    EXPECT_NE(errors.find(first), std::string::npos) << errors;
    EXPECT_STREQ(ZRtbuf, "");
}

TEST_F(Termcap, TheFileIsNamedByTheSettingOrLiesInTheInstallation)
{
    LOCATION location{};
    char path[LO_MAX_PATH];
    ASSERT_EQ(unsetenv("ZR_TERMCAP_FILE"), 0);
    ASSERT_EQ(TDtcaploc(&location, path), 0);
    EXPECT_EQ(std::string(path), std::string(std::getenv("ZR_INSTALLATION")) + "/files/termcap");
    EXPECT_STREQ(LOtos(&location), path);
    const std::string own = files.write("own", "mine:co#99:\n");
    ASSERT_EQ(setenv("ZR_TERMCAP_FILE", own.c_str(), 1), 0);
    ASSERT_EQ(TDtcaploc(&location, path), 0);
    EXPECT_EQ(std::string(path), own);
    EXPECT_EQ(TDtgetent(nullptr, "mine", nullptr), 1);
    EXPECT_EQ(TDtgetnum("co"), 99);
    ASSERT_EQ(setenv("ZR_TERMCAP_FILE", "", 1), 0);   // empty: the installation's
    ASSERT_EQ(TDtcaploc(&location, path), 0);
    EXPECT_EQ(std::string(path), std::string(std::getenv("ZR_INSTALLATION")) + "/files/termcap");
    unsetenv("ZR_TERMCAP_FILE");
}

TEST_F(Termcap, BadEntriesAreReportedAndNotLoaded)
{
    struct Case {
        std::string file;
        const char *name;
        const char *message;   // null: none
    };
    const Case cases[] = {
        {"far:co#1:tc=" + std::string(16, 'n') + ":\n", "far", "E_TD0005"},  // tc= name too long
        {"empty:co#1:tc=:\n", "empty", "E_TD0005"},
        {"lost:co#1:tc=nowhere:\n", "lost", nullptr},                     // not found: just 0
        {"#commented:co#1:\n", "#commented", nullptr},                    // comments never match
    };
    for (const Case &c : cases) {
        std::string errors;
        EXPECT_EQ(load(c.file, c.name, &errors), 0) << c.name;
        if (c.message != nullptr)
            EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        else
            EXPECT_EQ(errors, "") << c.name;
        EXPECT_STREQ(ZRtbuf, "") << c.name;
    }
}

TEST_F(Termcap, TheIndexKeepsTheFirstFieldOfANameAndFollowsNewLoads)
{
    // More names than the index has nodes of its own.
    std::string entry = "many";
    const auto value_of = [](char first, char second) { return (first * 3 + second) % 10; };
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'a'; second <= 'k'; ++second)
            entry += std::string(":") + first + second + "#" +
                     std::to_string(value_of(first, second));
    entry += ":Aa#1:Ba@:Ca:Ca=late:\nother:Aa#7:\n";
    ASSERT_EQ(load(entry, "many"), 1);
    ZRTDbcBreakCapabilities();
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'a'; second <= 'k'; ++second) {
            const char name[] = {first, second, '\0'};
            EXPECT_EQ(TDtgetnum(name), value_of(first, second)) << name;
        }
    EXPECT_EQ(TDtgetflag("Ca"), 1);   // found after the number of that name
    EXPECT_EQ(decoded("Ca").value_or("?"), "late");
    ASSERT_EQ(load(entry, "other"), 1);   // the index does not answer for another entry
    EXPECT_EQ(TDtgetnum("Aa"), 7);
    EXPECT_EQ(TDtgetnum("Ba"), -1);
    ZRTDbcEndCapabilities();
    ASSERT_EQ(load(entry, "many"), 1);
    EXPECT_EQ(TDtgetnum("Aa"), value_of('A', 'a'));
}

}  // namespace
