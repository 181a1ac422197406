// Help frames on the fake terminal: the reader's directives and cut lines,
// a file found nowhere, subtopics and going back, and the help statement's
// null arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "browser_fixture.h"
#include "eqdefc.h"
#include "fe_tools.h"

namespace {

const std::string kMenu = "\033OP";
const std::string kEnd = kMenu + "End\r";
const std::string kPrevious = kMenu + "Previous\r";

class HelpFrame : public browser_test::Browsing {
protected:
    static void write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

    // The screen after `keys` were typed into the help of `file`.
    static int32_t show(const std::string &file, const std::string &keys, const char *subject = "Colours")
    {
        type(keys);
        return ZRhelpfile(subject, file.c_str());
    }
};

TEST_F(HelpFrame, DirectivesAreHiddenOrShownAndLongLinesAreCut)
{
    write("a.hlp", "first line\n"
                   "/# -- a comment\n"
                   "/# note shown as text\n"
                   "/# subtopic two\n" +
                       std::string(90, 'y') + "\nlast");
    EXPECT_EQ(show("a.hlp", kEnd), 0);
    const std::string screen = text();
    EXPECT_NE(screen.find("Colours"), std::string::npos) << screen;
    EXPECT_NE(screen.find("first line"), std::string::npos);
    EXPECT_EQ(screen.find("a comment"), std::string::npos);
    EXPECT_NE(screen.find("/# note shown as text"), std::string::npos);
    // A subtopic line of two words declares nothing and is text.
    EXPECT_NE(screen.find("/# subtopic two"), std::string::npos);
    EXPECT_NE(screen.find(std::string(78, 'y')), std::string::npos);
    EXPECT_EQ(screen.find(std::string(79, 'y')), std::string::npos) << screen;
    EXPECT_NE(screen.find("last"), std::string::npos);
    EXPECT_EQ(screen.find("Subtopics"), std::string::npos);
}

TEST_F(HelpFrame, AFileFoundNowhereGivesAnEmptyFrameAndNullArgumentsShowNothing)
{
    EXPECT_EQ(show("missing.hlp", kEnd), 0);
    EXPECT_NE(text().find("No help is available on Colours"), std::string::npos) << text();
    EXPECT_EQ(ZRhelpfile(nullptr, "a.hlp"), 0);
    EXPECT_EQ(ZRhelpfile("Colours", nullptr), 0);
}

TEST_F(HelpFrame, ASubtopicIsShownAndPreviousGoesBack)
{
    write("top.hlp", "/# subtopic \"Red things\" red.hlp\nthe top text\n");
    write("red.hlp", "all about red\n");
    // The subtopic is chosen from the list; Previous on it goes back to
    // the first topic, which offers no Previous item.
    EXPECT_EQ(show("top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kEnd), 0);
    EXPECT_NE(text().find("all about red"), std::string::npos) << text();
    EXPECT_EQ(text().find("the top text"), std::string::npos);
    EXPECT_NE(text().find("Previous"), std::string::npos);
    EXPECT_EQ(show("top.hlp", kMenu + "Subtopics\r" + kMenu + "Select\r" + kPrevious + kEnd), 0);
    EXPECT_NE(text().find("the top text"), std::string::npos) << text();
}

}  // namespace
