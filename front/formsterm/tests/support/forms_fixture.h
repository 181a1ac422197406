// The fixture of the tests of showing forms: the forms terminal layer
// started on the fake terminal (24 x 80, the project's xterm entry) with
// the test hook table and control block, a memory tag of its own for the
// forms a test builds, and everything the layer made taken down again.
#ifndef FRONT_FORMSTERM_TESTS_SUPPORT_FORMS_FIXTURE_H
#define FRONT_FORMSTERM_TESTS_SUPPORT_FORMS_FIXTURE_H

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fe_memory.h"
#include "fe_screen.h"
#include "fe_errors.h"
#include "formstest.h"
#include "key_fixture.h"

namespace formstest {

class FormsShown : public key_test::KeyTest {
protected:
    void SetUp() override
    {
        KeyTest::SetUp();
        tag_ = FEbegintag();
        use_project("zr-xterm");
    }

    void TearDown() override
    {
        end_forms();
        FEendtag();
        ZRUGtagFree(tag_);
        KeyTest::TearDown();
    }

    // Starts the layer; false when FTinit failed.
    bool start() { return FTinit(initfd(), control_block(), nullptr) == 0; }

    // Takes the display list and the form windows down.
    static void end_forms()
    {
        if (FTfullwin != nullptr)
            FTsyncdisp(nullptr, 0);
        for (TDWINDOW **window : {&ZRFTdatwin, &FTcurwin, &FTutilwin, &FTfullwin, &frmodewin}) {
            TDdelwin(*window);
            *window = nullptr;
        }
        FTwin = nullptr;
        FTiofrm = FTfrm = nullptr;
        ZRFTspfSetPrevFrm(nullptr);
    }

    // The screen after everything sent so far.
    static std::string text() { return screen_text(sent()); }
    static std::string attributes() { return screen_attributes(sent()); }

private:
    FE_TAG tag_ = 0;
};

// The layer started for display passes: the forms statements' control
// block and a scratch dump file that the loops' dump messages go to.
class FormsRunning : public FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        control_ = control_block();
        dump_.emplace();
    }

    void TearDown() override
    {
        dump_.reset();
        FormsShown::TearDown();
    }

    // The messages written to the dump file so far, each its first line.
    std::vector<std::string> dump_lines() const
    {
        std::vector<std::string> lines = dump_->messages();
        for (std::string &line : lines)
            line = line.substr(0, line.find('\n') + 1);
        return lines;
    }

    FRS_CB *control_ = nullptr;
    std::optional<DumpFile> dump_;
};

}  // namespace formstest

#endif
