// Reports of the escape-command emulator (a WS terminal), with and without
// function keys: each kind parsed into its key stroke, a version report
// taken in passing, anything malformed delivered as the bytes it was, and a
// report recorded once in the recovery file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "key_fixture.h"

namespace {

using key_test::KeyTest;
using key_test::named;

constexpr char kReport = TD_BYTE_REPORT;

// Two report bytes open a report and one closes it, so the body "H7" is sent as five bytes.
std::string report(const std::string &body) { return std::string(2, kReport) + body + kReport; }

TEST_F(KeyTest, EmulatorReportsBecomeKeys)
{
    // Each case gives the bytes typed, the keys expected in order, with "end" when the input runs
    // out, and the version left in the global.
    struct Case {
        std::string typed;
        std::vector<std::string> keys;
        int32_t version;
    };
    // Version reports give no key, and of two the later one stays, 13 after 12. Among the
    // malformed ones, "G3,4" has two numbers where G takes three, and eleven nines do not fit 32
    // bits.
    const Case cases[] = {
        {report("A(12)") + "z", named({"'z'", "end"}), 12},
        {report("A(12)") + report("A(13)") + report("H7"), named({"trim 7", "end"}), 13},
        {report("H7"), named({"trim 7", "end"}), 0},
        {report("I2,5"), named({"menu item 2 5", "end"}), 0},
        {report("G1,2,3"), named({"field 1 2 3", "end"}), 0},
        // Malformed: the bytes come back as they were.
        {report("G3,4") + "z", named({"0x1d", "0x1d", "'G'", "'3'", "','", "'4'", "0x1d", "'z'", "end"}), 0},
        {report("Q1") + "z", named({"0x1d", "0x1d", "'Q'", "'1'", "0x1d", "'z'", "end"}), 0},
        {report("A12)") + "z", named({"0x1d", "0x1d", "'A'", "'1'", "'2'", "')'", "0x1d", "'z'", "end"}), 0},
        {report("H") + "z", named({"0x1d", "0x1d", "'H'", "0x1d", "'z'", "end"}), 0},
        {report("H99999999999") + "z",
         named({"0x1d", "0x1d", "'H'", "'9'", "'9'", "'9'", "'9'", "'9'", "'9'", "'9'", "'9'",
                "'9'", "'9'", "'9'", "0x1d", "'z'", "end"}),
         0},
        {std::string(1, kReport) + "z", named({"0x1d", "'z'", "end"}), 0},
    };
    for (const char *terminal : {"zr-keys-ws", "zr-emulator"}) {
        for (const Case &c : cases) {
            open(terminal);
            // The version is a global and would otherwise carry over from the case before, where 0
            // is expected for a report without one.
            ZRTDgvGlimrVersion = 0;
            type(c.typed);
            // The failure text leaves out the two opening bytes; the shortest case has exactly
            // two, which gives an empty string.
            EXPECT_EQ(driver_keys(), c.keys) << terminal << " " << c.typed.substr(2);
            EXPECT_EQ(ZRTDgvGlimrVersion, c.version) << terminal << " " << c.typed.substr(2);
            TDendwin();
        }
    }
}

TEST_F(KeyTest, AFunctionKeyInsideAReportEndsItAndStaysAKey)
{
    open("zr-keys-ws");
    // ESC O P is PF1 and arrives before the closing byte, so the four bytes read so far are
    // delivered singly, followed by the key and the 'z'.
    type(std::string(2, kReport) + "G1\x1bOPz");
    EXPECT_EQ(driver_keys(), named({"0x1d", "0x1d", "'G'", "'1'", "PF1", "'z'", "end"}));
}

TEST_F(KeyTest, AReportIsRecordedOnce)
{
    for (const char *terminal : {"zr-keys-ws", "zr-emulator"}) {
        open(terminal);
        FILE *file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        fdrcvfile = file;
        fdrecover = 1;
        type(report("I2,5"));
        EXPECT_EQ(driver_keys(), named({"menu item 2 5", "end"}));
        // Suspended recording still gets the report.
        Rcv_disabled = 1;
        type(report("H4"));
        EXPECT_EQ(driver_keys(), named({"trim 4", "end"}));
        // Reading a report must leave the suspension as it was found.
        EXPECT_EQ(Rcv_disabled, 1);
        Rcv_disabled = 0;
        fdrecover = 0;
        // The global lets go of the file before it is closed, so nothing can be recorded into a
        // closed stream.
        fdrcvfile = nullptr;
        // A stream that was written to has to be repositioned before it can be read.
        std::rewind(file);
        char read[64] = {};
        const std::size_t count = std::fread(read, 1, sizeof read, file);
        // The two reports make 7 and 5 bytes, framing included; the 64-byte buffer leaves room for
        // a repeated record to show up as a difference.
        EXPECT_EQ(std::string(read, count), report("I2,5") + report("H4")) << terminal;
        std::fclose(file);
        TDendwin();
    }
}

}  // namespace
