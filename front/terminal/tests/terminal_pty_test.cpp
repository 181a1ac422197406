// The real terminal of the portability layer, on pseudo-terminals: forms
// modes while it is open and the terminal's own modes back after TEclose,
// after SIGTERM and across a stop and continue; a SIGINT handler installed
// before it (control-C) still runs; keys as typed (Return, control-Q,
// control-S, control-D), with a time-out, dropped by TEinflush, and the
// rest of a line already read through standard input's stream first;
// output sent untranslated, to /dev/tty when standard output is not the
// terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <portlayer/te.h>

#include "pseudo_terminal.h"

namespace {

// Writes a marker for the test, straight to the terminal.
void say(const char *text)
{
    std::fflush(stdout);
    if (write(STDOUT_FILENO, text, std::strlen(text)) < 0)
        _exit(4);
}

bool forms_modes(const termios &modes)
{
    return (modes.c_lflag & (ICANON | ECHO | ECHONL | IEXTEN)) == 0 &&
           (modes.c_lflag & ISIG) != 0 &&
           (modes.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF)) == 0 &&
           (modes.c_oflag & OPOST) == 0 && (modes.c_cflag & CSIZE) == CS8 &&
           modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0;
}

TEST(RealTerminal, FormsModesWhileOpenAndTheTerminalsOwnAfterTEclose)
{
    PseudoTerminal terminal(
        [] {
            TEENV_INFO info{};
            if (TEopen(&info) != 0)
                _exit(3);
            char shown[64];
            std::snprintf(shown, sizeof shown, "open %d x %d speed %d\r\n", info.lines, info.cols,
                          info.delay_constant);
            say(shown);
            TEget(0);
            TErestore(TE_NORMAL);
            say("normal\n");
            while (TEget(0) != '\n') {   // a line, in these modes
            }
            TErestore(TE_QW);
            say("raw\n");
            TEget(0);
            TEclose();
            say("closed\n");
        },
        30, 100);
    ASSERT_TRUE(terminal.started());
    const termios before = terminal.initialModes();
    ASSERT_TRUE(terminal.waitFor("open 30 x 100 speed 0\r\n")) << terminal.shown();
    EXPECT_TRUE(forms_modes(terminal.modes()));
    terminal.type("x");
    ASSERT_TRUE(terminal.waitFor("normal")) << terminal.shown();
    EXPECT_TRUE(sameModes(terminal.modes(), before));
    terminal.type("y\n");
    ASSERT_TRUE(terminal.waitFor("raw")) << terminal.shown();
    EXPECT_TRUE(forms_modes(terminal.modes()));
    terminal.type("z");
    ASSERT_TRUE(terminal.waitFor("closed")) << terminal.shown();
    EXPECT_TRUE(sameModes(terminal.modes(), before));
    const PseudoTerminal::End end = terminal.wait();
    EXPECT_TRUE(end.exited && end.status == 0) << terminal.shown();
}

TEST(RealTerminal, SignalsGiveTheTerminalItsModesBack)
{
    // SIGTERM ends the program with the terminal as it was.
    {
        PseudoTerminal terminal([] {
            TEENV_INFO info{};
            if (TEopen(&info) != 0)
                _exit(3);
            say("open\r\n");
            for (;;)
                TEget(0);
        });
        const termios before = terminal.initialModes();
        ASSERT_TRUE(terminal.waitFor("open")) << terminal.shown();
        terminal.signal(SIGTERM);
        const PseudoTerminal::End end = terminal.wait();
        EXPECT_FALSE(end.exited);
        EXPECT_EQ(end.signal, SIGTERM);
        EXPECT_TRUE(sameModes(terminal.modes(), before));
    }
    // A stop gives the terminal its modes, the continue forms modes again
    // (a job of a shell, which can stop).
    {
        PseudoTerminal terminal(
            [] {
                TEENV_INFO info{};
                if (TEopen(&info) != 0)
                    _exit(3);
                say("open\r\n");
                while (TEget(0) != 'q') {
                }
                TEclose();
            },
            24, 80, PseudoTerminal::As::job);
        const termios before = terminal.initialModes();
        ASSERT_TRUE(terminal.waitFor("open")) << terminal.shown();
        terminal.signal(SIGTSTP);
        ASSERT_TRUE(terminal.waitStopped());
        EXPECT_TRUE(sameModes(terminal.modes(), before));
        terminal.signal(SIGCONT);
        for (int tries = 0; tries < 500 && !forms_modes(terminal.modes()); ++tries)
            usleep(10000);
        EXPECT_TRUE(forms_modes(terminal.modes()));
        terminal.type("q");
        const PseudoTerminal::End end = terminal.wait();
        EXPECT_TRUE(end.exited && end.status == 0);
        EXPECT_TRUE(sameModes(terminal.modes(), before));
    }
}

volatile sig_atomic_t interrupted = 0;

void on_interrupt(int) { interrupted = 1; }

TEST(RealTerminal, AnInterruptHandlerInstalledBeforeStillRuns)
{
    PseudoTerminal terminal([] {
        std::signal(SIGINT, on_interrupt);
        TEENV_INFO info{};
        if (TEopen(&info) != 0)
            _exit(3);
        say("open\r\n");
        const int32_t key = TEget(0);   // control-C is a signal, not a key
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        char shown[64];
        std::snprintf(shown, sizeof shown, "handled %d key %02x raw %d\r\n", int(interrupted), key,
                      int(forms_modes(modes)));
        say(shown);
        TEclose();
    });
    const termios before = terminal.initialModes();
    ASSERT_TRUE(terminal.waitFor("open")) << terminal.shown();
    terminal.type("\x03");
    usleep(100000);   // the handler runs before the next key comes
    terminal.type("k");
    EXPECT_TRUE(terminal.waitFor("handled 1 key 6b raw 1")) << terminal.shown();
    const PseudoTerminal::End end = terminal.wait();
    EXPECT_TRUE(end.exited && end.status == 0);
    EXPECT_TRUE(sameModes(terminal.modes(), before));
}

TEST(RealTerminal, KeysArriveAsTypedWithATimeOut)
{
    PseudoTerminal terminal([] {
        TEENV_INFO info{};
        if (TEopen(&info) != 0)
            _exit(3);
        say("open\r\n");
        std::string keys;
        for (int32_t key; (key = TEget(1)) != 'q';) {
            char one[8];
            std::snprintf(one, sizeof one, "%d ", key);
            keys += one;
            if (key == TE_TIMEOUT) {
                keys += "| ";
                say(("keys " + keys + "\r\n").c_str());
                keys.clear();
            }
        }
        TEclose();
    });
    ASSERT_TRUE(terminal.waitFor("open")) << terminal.shown();
    EXPECT_TRUE(terminal.waitFor("keys -2 |")) << terminal.shown();   // a second without a key
    terminal.type("\r\x11\x13\x04\x7f");
    EXPECT_TRUE(terminal.waitFor("keys 13 17 19 4 127 -2 |")) << terminal.shown();
    terminal.type("q");
    EXPECT_TRUE(terminal.wait().exited);
}

TEST(RealTerminal, TypedAheadKeysAreDroppedOrKeptAsTheyCame)
{
    // The rest of a line read through standard input's stream comes before
    // the keys typed after TEopen; TEinflush drops what was typed.
    PseudoTerminal terminal([] {
        const int32_t first = TEget(0);   // cooked: the stream reads the whole line
        TEENV_INFO info{};
        if (TEopen(&info) != 0)
            _exit(3);
        say("open\r\n");
        std::string keys = std::to_string(first) + " ";
        for (int32_t key; (key = TEget(0)) != 'z';)
            keys += std::to_string(key) + " ";
        say(("line " + keys + "\r\n").c_str());
        pollfd typed{STDIN_FILENO, POLLIN, 0};
        poll(&typed, 1, 10000);
        usleep(100000);   // all of it typed
        TEinflush();
        say(("after " + std::to_string(TEget(1)) + "\r\n").c_str());
        TEclose();
    });
    terminal.type("abc\n");
    ASSERT_TRUE(terminal.waitFor("open")) << terminal.shown();
    terminal.type("z");
    EXPECT_TRUE(terminal.waitFor("line 97 98 99 10 \r\n")) << terminal.shown();
    terminal.type("dropped");
    EXPECT_TRUE(terminal.waitFor("after -2")) << terminal.shown();
    EXPECT_TRUE(terminal.wait().exited);
}

TEST(RealTerminal, OutputGoesOutUntranslatedToTheTerminal)
{
    // With standard input and output elsewhere, the keys and the screen
    // are the process's terminal.
    PseudoTerminal terminal([] {
        const int null_device = open("/dev/null", O_RDWR);
        dup2(null_device, STDIN_FILENO);
        dup2(null_device, STDOUT_FILENO);
        TEENV_INFO info{};
        if (TEopen(&info) != 0)
            _exit(3);
        TEwrite("one\ntwo\r\n", 9);
        TEflush();
        const int32_t key = TEget(0);
        TEput(static_cast<char>(key));
        TEclose();   // sends what is queued
    });
    ASSERT_TRUE(terminal.waitFor("one\ntwo\r\n")) << terminal.shown();
    terminal.type("K");
    EXPECT_TRUE(terminal.waitFor("two\r\nK")) << terminal.shown();
    const PseudoTerminal::End end = terminal.wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.status;
}

}  // namespace
