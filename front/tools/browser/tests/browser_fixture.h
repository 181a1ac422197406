// The fixture of the output browser's tests: the forms statements started
// on the fake terminal (24 x 80) against the recording stand-in of the
// run time, a temporary directory of the test's own, and the browse block
// a test makes, released at its end.
#ifndef FRONT_TOOLS_BROWSER_TESTS_BROWSER_FIXTURE_H
#define FRONT_TOOLS_BROWSER_TESTS_BROWSER_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalog/tests/support/session_for_test.h"
#include "fe_tools.h"
#include "runtime_fixture.h"

namespace browser_test {

// Line n of a test's output, `length` characters: its number, then dots.
inline std::string line_text(int32_t n, int32_t length)
{
    std::string text = std::to_string(n);
    text.resize(static_cast<std::size_t>(length), '.');
    return text;
}

class Browsing : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        ZRUIsetTestModeForTest(1);   // keys typed ahead are the user's answers
        std::filesystem::create_directory(temporary());
    }

    void TearDown() override
    {
        done();
        ZRUIsetTestModeForTest(0);
        FormsRunning::TearDown();
    }

    // A new block (the last one released first).
    BCB *block(const char *input = nullptr, const char *title = "Output")
    {
        done();
        bcb_ = ZRUFint_Init(input, title);
        EXPECT_NE(bcb_, nullptr);
        return bcb_;
    }

    void done()
    {
        ZRUFdone(bcb_);
        bcb_ = nullptr;
    }

    std::filesystem::path temporary() const { return scratch_.path() / "tmp"; }

    key_test::ScratchDirectory scratch_;
    terminal_test::ScopedVariable directory_{"TMPDIR", (scratch_.path() / "tmp").c_str()};
    BCB *bcb_ = nullptr;
};

}  // namespace browser_test

#endif
