// What the tests of key input share: a terminal set up on the fake
// terminal from an entry of the tests' termcap file (or the project's),
// bytes typed into it, key strokes read until a count or the end of input
// and written down as a person would name them ("PF1", "up", "'a'",
// "0x1b", "locator 9 19"), and the key input's state put back after each
// test: the push-back buffers read empty, the macros and their switches,
// the time-out.
#ifndef FRONT_TERMINAL_KEYS_TESTS_KEY_FIXTURE_H
#define FRONT_TERMINAL_KEYS_TESTS_KEY_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include <portlayer/ex.h>
#include <portlayer/te.h>

#include "fe_keys.h"
#include "terminal_fixture.h"

namespace key_test {

// A key stroke as a person would name it.
inline std::string describe(const KEYSTROKE *key)
{
    if (key == nullptr)
        return "none";
    char text[64];
    const int32_t code = key->code;
    if (code == 0) {
        const unsigned char c = key->character;
        if (c > 0x20 && c < 0x7F)
            std::snprintf(text, sizeof text, "'%c'", c);
        else
            std::snprintf(text, sizeof text, "0x%02x", c);
    } else if (code >= TD_KEY_UP && code <= TD_KEY_LEFT) {
        static const char *const arrows[] = {"up", "down", "right", "left"};
        return arrows[code - TD_KEY_UP];
    } else if (code >= TD_KEY_PF1 && code <= TD_KEY_PF40) {
        std::snprintf(text, sizeof text, "PF%d", static_cast<int>(code - TD_KEY_PF1 + 1));
    } else if (code == TD_REPORT_LOCATOR) {
        std::snprintf(text, sizeof text, "locator %d %d", static_cast<int>(key->first_word),
                      static_cast<int>(key->second_word));
    } else if (code == TD_REPORT_VERSION) {
        std::snprintf(text, sizeof text, "version %d", static_cast<int>(key->first_word));
    } else if (code == TD_REPORT_TRIM) {
        std::snprintf(text, sizeof text, "trim %d", static_cast<int>(key->first_word));
    } else if (code == TD_REPORT_MENU_ITEM) {
        std::snprintf(text, sizeof text, "menu item %d %d", static_cast<int>(key->first_word),
                      static_cast<int>(key->second_word));
    } else if (code == TD_REPORT_FIELD) {
        std::snprintf(text, sizeof text, "field %d %d %d", static_cast<int>(key->first_word),
                      static_cast<int>(key->second_word), static_cast<int>(key->third_word));
    } else {
        std::snprintf(text, sizeof text, "code %d", static_cast<int>(code));
    }
    return text;
}

// The end of input ends a guarded read.
inline int32_t end_of_input(EX_ARGS *args)
{
    return args->exarg_num == TD_END_OF_INPUT ? EX_DECLARE : EX_RESIGNAL;
}

// Runs `body` under a handler of the end of input: true when it ended the
// body.
inline bool ends_input(const std::function<void()> &body)
{
    return EXguard(end_of_input, [&] { body(); }) == TD_END_OF_INPUT;
}

class KeyTest : public terminal_test::TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        for (int32_t i = 0; i < TD_KEY_COUNT_PF; ++i) {
            macros_[static_cast<std::size_t>(i)] = KEYDEFS[i];
            switches_[static_cast<std::size_t>(i)] = macexp[i];
        }
    }

    void TearDown() override
    {
        // What a test left unread goes, so that the next test starts empty.
        TEfakeForTest(24, 80, 0);
        ends_input([] {
            for (;;)
                ITnxtch();
        });
        kbufp = 0;
        ZRFTtmout = 0;
        ZRFTntsNumTmoutSecs = 0;
        for (int32_t i = 0; i < TD_KEY_COUNT_PF; ++i) {
            KEYDEFS[i] = macros_[static_cast<std::size_t>(i)];
            macexp[i] = switches_[static_cast<std::size_t>(i)];
        }
        TerminalTest::TearDown();
    }

    // The terminal of `type` from the tests' termcap file, set up.
    void open(const char *type, bool fixture = true) { ASSERT_TRUE(set_up(type, fixture)) << type; }

    // Bytes typed, then a time-out or the end of input as events.
    static void type(const std::string &bytes)
    {
        std::vector<int32_t> events;
        for (const char byte : bytes)
            events.push_back(static_cast<unsigned char>(byte));
        TEscriptForTest(events.data(), static_cast<int32_t>(events.size()));
    }
    static void type_event(int32_t event) { TEscriptForTest(&event, 1); }

    // Key strokes of `reader` up to the end of input (at most `most`), each
    // named, "end" last when the input ended.
    static std::vector<std::string> keys(const std::function<KEYSTROKE *()> &reader,
                                         std::size_t most = 32)
    {
        std::vector<std::string> named;
        const bool ended = ends_input([&] {
            while (named.size() < most)
                named.push_back(describe(reader()));
        });
        if (ended)
            named.push_back("end");
        return named;
    }

    // Key strokes of the terminal driver.
    static std::vector<std::string> driver_keys(std::size_t most = 32)
    {
        return keys([] { return TDgetch(stdin); }, most);
    }

    // The macro of PFn for this test.
    void macro(int32_t n, const std::string &text)
    {
        texts_[static_cast<std::size_t>(n - 1)] = text;
        KEYDEFS[n - 1] = texts_[static_cast<std::size_t>(n - 1)].data();
    }

private:
    std::array<char *, TD_KEY_COUNT_PF> macros_{};
    std::array<int32_t, TD_KEY_COUNT_PF> switches_{};
    std::array<std::string, TD_KEY_COUNT_PF> texts_;
};

// A fresh directory under /tmp made the current one while it lives, and
// removed with what it holds at its end.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        char pattern[] = "/tmp/zrkeys.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            ADD_FAILURE() << "no scratch directory";
        path_ = pattern;
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;
    ~ScratchDirectory()
    {
        std::filesystem::current_path(before_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path before_;
};

// The bytes of a file.
inline std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// KeyTest in a scratch directory.
class KeyFileTest : public KeyTest {
protected:
    void SetUp() override
    {
        KeyTest::SetUp();
        scratch_.emplace();
    }

    void TearDown() override
    {
        scratch_.reset();
        KeyTest::TearDown();
    }

    const std::filesystem::path &directory() const { return scratch_->path(); }

private:
    std::optional<ScratchDirectory> scratch_;
};

inline std::vector<std::string> named(std::initializer_list<const char *> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace key_test

#endif
