// What the tests of the driver's output, motion and set-up share: the fake
// terminal of the portability layer switched on, the terminal type and
// termcap file given through the environment (the project's file, or the
// tests' own of terminals with what the project's entries lack), the size
// cleared so that set-up takes it from the entry, the bytes the terminal
// was sent and those still waiting in the output buffer, and the errors
// reported.
#ifndef FRONT_TERMINAL_TESTS_TERMINAL_FIXTURE_H
#define FRONT_TERMINAL_TESTS_TERMINAL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <portlayer/te.h>

#include "fe_terminal.h"
#include "recorded_errors.h"

namespace terminal_test {

// An environment variable set, or unset, while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const char *value) : name_(name)
    {
        if (const char *before = std::getenv(name))
            before_ = before;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;
    ~ScopedVariable()
    {
        if (before_)
            setenv(name_.c_str(), before_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> before_;
};

class TerminalTest : public testing::Test {
protected:
    void SetUp() override
    {
        TEfakeForTest(24, 80, 0);
        ZRLINES = 0;
        ZRCOLS = 0;
        ZRTDflu_firstlineused = 0;
        ZR_win = ZR_pwin = nullptr;
    }

    void TearDown() override
    {
        if (TDisopen != 0)
            TDendwin();
        pending();
        TEflush();   // what a test left queued goes to the fake terminal
        TEfakeForTest(-1, 0, 0);
    }

    // The terminal type, from the tests' own termcap file or the project's.
    void use(const char *type) { set(type, ZR_FIXTURE_TERMCAP); }
    void use_project(const char *type) { set(type, nullptr); }

    // Sets the terminal up from the entry of `type`; false after an error.
    bool set_up(const char *type, bool fixture = true)
    {
        set(type, fixture ? ZR_FIXTURE_TERMCAP : nullptr);
        return TDinitscr() == 0;
    }

    // Every byte the terminal was sent; sent_since() those after `mark`.
    static std::string sent()
    {
        const int32_t count = TEoutputForTest(nullptr, 0);
        std::string bytes(static_cast<std::size_t>(count), '\0');
        TEoutputForTest(bytes.data(), count);
        return bytes;
    }
    static std::string sent_since(std::size_t mark) { return sent().substr(mark); }

    // The bytes waiting in the output buffer, which is emptied.
    static std::string pending()
    {
        std::string bytes(TDoutbuf, static_cast<std::size_t>(TDobptr - TDoutbuf));
        TDobptr = TDoutbuf;
        TDoutcount = TD_OUTPUT_SIZE;
        return bytes;
    }

    RecordedErrors errors;

private:
    void set(const char *type, const char *file)
    {
        type_.emplace("TERM_TAMRIS", type);
        file_.emplace("ZR_TERMCAP_FILE", file);
    }

    std::optional<ScopedVariable> type_;
    std::optional<ScopedVariable> file_;
};

// Escape and the bytes after it, for tables of what a terminal is sent.
inline std::string esc(const std::string &rest) { return "\x1b" + rest; }

}  // namespace terminal_test

#endif
