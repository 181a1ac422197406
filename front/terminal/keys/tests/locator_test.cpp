// Locator reports as the key input reads them on terminals with function
// keys: the decimal form of DT terminals with and without its page, the
// compact form of XT terminals, anything else delivered as ordinary keys;
// the rectangle test; and the locator trace "zrprtloc.log", written in the
// current directory while its switch is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fresh_process.h"
#include "key_fixture.h"

namespace {

using key_test::KeyTest;
using key_test::named;

TEST_F(KeyTest, LocatorReportsBecomeLocatorKeys)
{
    struct Case {
        const char *terminal;
        std::string typed;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"zr-keys-dt", "\x1b[2;4;10;20;1&w", named({"locator 9 19", "end"})},
        {"zr-keys-dt", "\x1b[2;4;10;20&w" "a", named({"locator 9 19", "'a'", "end"})},
        {"zr-keys-dt", "\x1b[;;1;1&w", named({"locator 0 0", "end"})},
        {"zr-keys-dt", "\x1b[x", named({"0x1b", "'['", "'x'", "end"})},
        // Row and column need digits; a page needs its '&'; 'w' ends it.
        {"zr-keys-dt", "\x1b[2;4;;20&w", named({"0x1b", "'['", "'2'", "';'", "'4'", "';'", "';'",
                                                "'2'", "'0'", "'&'", "'w'", "end"})},
        {"zr-keys-dt", "\x1b[2;4;10;20;1w", named({"0x1b", "'['", "'2'", "';'", "'4'", "';'",
                                                   "'1'", "'0'", "';'", "'2'", "'0'", "';'",
                                                   "'1'", "'w'", "end"})},
        {"zr-keys-dt", "\x1b[1;1;99999999999;1&w",
         named({"0x1b", "'['", "'1'", "';'", "'1'", "';'", "'9'", "'9'", "'9'", "'9'", "'9'", "'9'",
                "'9'", "'9'", "'9'", "'9'", "'9'", "';'", "'1'", "'&'", "'w'", "end"})},
        // A key sequence is still a key.
        {"zr-keys-dt", "\x1b[17~", named({"PF6", "end"})},
        {"zr-keys-xt", std::string("\x1b[\r") + " 5+", named({"locator 10 20", "end"})},
        {"zr-keys-xt", "\x1b[\nz", named({"0x1b", "'['", "0x0a", "'z'", "end"})},
        {"zr-keys-xt", "\x1b[a", named({"0x1b", "'['", "'a'", "end"})},
        // Without locator reports a lone ESC is no key.
        {"zr-keys", "\x1b[x", named({"'['", "'x'", "end"})},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        type(c.typed);
        EXPECT_EQ(driver_keys(), c.keys) << c.terminal << " " << c.typed.substr(1);
        TDendwin();
    }
}

TEST_F(KeyTest, AReportCutShortByATimeOutLeavesTheTimeOut)
{
    open("zr-keys-dt");
    ZRFTntsNumTmoutSecs = 1;
    type("\x1b[2;");
    type_event(TE_TIMEOUT);
    type("q");
    std::vector<std::string> read;
    std::vector<int32_t> timed_out;
    key_test::ends_input([&] {
        for (;;) {
            read.push_back(key_test::describe(TDgetch(stdin)));
            timed_out.push_back(ZRFTtmout);
        }
    });
    EXPECT_EQ(read, named({"0x1b", "'['", "'2'", "';'", "0x20", "'q'"}));
    EXPECT_EQ(timed_out, (std::vector<int32_t>{0, 0, 0, 0, 1, 0}));
}

TEST(Locator, ARectangleHoldsItsEdges)
{
    const TD_LOCATOR_RECT rectangle{2, 3, 4, 6};
    struct Case {
        int32_t row;
        int32_t column;
        int32_t inside;
    };
    for (const Case c : {Case{2, 3, 1}, Case{4, 6, 1}, Case{3, 5, 1}, Case{1, 3, 0}, Case{5, 3, 0},
                         Case{2, 2, 0}, Case{2, 7, 0}}) {
        EXPECT_EQ(ZRTDlioLocInObj(&rectangle, c.row, c.column), c.inside) << c.row << "," << c.column;
    }
    EXPECT_EQ(ZRTDlioLocInObj(nullptr, 0, 0), 0);
}

// The trace lands in the current directory: each test has a scratch
// directory of its own.
class LocatorTrace : public key_test::KeyFileTest {
protected:
    void TearDown() override
    {
        ZRTDdpDebugPrint = 0;
        KeyFileTest::TearDown();
    }

    static std::string trace() { return key_test::contents("zrprtloc.log"); }
};

TEST_F(LocatorTrace, RecordsReportsAndObjects)
{
    open("zr-keys-dt");
    ZRTDdpDebugPrint = 1;
    type("\x1b[2;4;10;20;1&w");
    EXPECT_EQ(driver_keys(), named({"locator 9 19", "end"}));
    const TD_LOCATOR_RECT rectangle{0, 5, 0, 40};
    ZRTDpciPrtCoordInfo("FTmessage", "done", &rectangle);
    ZRTDpciPrtCoordInfo(nullptr, "field", &rectangle);
    ZRTDposPrtObjSelected("done");
    ZRTDptiPrtTraceInfo("a line");
    EXPECT_EQ(trace(), "Locator string:  <ESC>[2;4;10;20;1&w\n"
                       "FTmessage():  'done' coords are:  (0,5) x (0,40)\n"
                       "  'field' coords are:  (0,5) x (0,40)\n"
                       "Object selected is 'done'\n"
                       "a line\n");
    EXPECT_EQ(std::filesystem::status("zrprtloc.log").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LocatorTrace, IsOffWithoutLocatorReportsOrWhenTheFileCannotBeMade)
{
    // Once made, the trace stays open for the process: this test needs one
    // that has not traced yet.
    IN_FRESH_PROCESS([this] {
        open("zr-keys");
        ZRTDdpDebugPrint = 1;
        ZRTDptiPrtTraceInfo("not written");
        EXPECT_EQ(ZRTDdpDebugPrint, 0);
        EXPECT_FALSE(std::filesystem::exists("zrprtloc.log"));

        TDendwin();
        open("zr-keys-dt");
        std::filesystem::create_symlink(directory() / "elsewhere", "zrprtloc.log");
        ZRTDdpDebugPrint = 1;
        ZRTDptiPrtTraceInfo("not written");
        EXPECT_EQ(ZRTDdpDebugPrint, 0);
        EXPECT_FALSE(std::filesystem::exists(directory() / "elsewhere"));
        TearDown();   // the fresh process ends with the body
    });
}

}  // namespace
