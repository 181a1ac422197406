// The help files of the installation root: every file the tools and the
// help frames name is found in the language's files directory, and the
// help frame shows the installed text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser_fixture.h"
#include "fe_start.h"
#include "fe_tools.h"

namespace {

const char *const kInstalledHelpFiles[] = {
    "hhnofld.hlp",  "hhfld.hlp",    "helpfrm.hlp",  "frsubtop.hlp", "helpkeys.hlp", "helpvals.hlp",
    "uffile.hlp",   "ufprint.hlp",  "ufcdstry.hlp", "ufcdelet.hlp", "ufcremov.hlp", "ufcend.hlp",
    "ufcquit.hlp",  "ufdatype.hlp", "ufdatlen.hlp", "ufdatprc.hlp",
};

class InstalledHelp : public browser_test::Browsing {};

TEST_F(InstalledHelp, EveryNamedFileIsInTheLanguagesDirectory)
{
    terminal_test::ScopedVariable unset{"ZR_HELPDIR", ""};
    const std::string directory = std::string(ZR_BUILD_ROOT) + "/files/english/";
    for (const char *name : kInstalledHelpFiles) {
        char path[UG_HELP_PATH_SIZE] = "";
        ASSERT_EQ(ZRUGhlpname(name, path), 0) << name;
        EXPECT_EQ(std::string(path), directory + name);
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
}

TEST_F(InstalledHelp, TheHelpFrameShowsTheInstalledHelpOnHelp)
{
    terminal_test::ScopedVariable unset{"ZR_HELPDIR", ""};
    type("\033OPEnd\r");
    FEhelp("helpfrm.hlp", "Help");
    EXPECT_NE(text().find("The help frame shows a help text."), std::string::npos) << text();
    EXPECT_EQ(text().find("Help on the help frame"), std::string::npos) << text();
}

}  // namespace
