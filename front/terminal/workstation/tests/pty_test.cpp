// The workstation protocol over a real line: the system on the slave side
// of a pseudo-terminal, the stand-in workstation on the master side. The
// hand-shake switches the line with TErestore(3), and bytes with the high
// bit set travel unchanged both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include <portlayer/te.h>

#include "fe_workstation.h"
#include "pseudo_terminal.h"
#include "workstation_peer.h"

namespace {

// Runs the workstation layer in a child process and plays the workstation from the parent, with a
// pseudo-terminal between them. The child starts the layer, sends a message, waits in ZRQWdrDoRun
// for one event and prints its bytes as numbers, while the parent hands what it reads to the peer
// and types the answers back. A child that fails leaves with status 3 for the start, 4 for a write
// or 5 for the run.
void say(const std::string &text)
{
    if (write(STDOUT_FILENO, text.data(), text.size()) < 0)
        _exit(4);
}

TEST(WorkstationLine, TheHandShakeAndEightBitTextsCrossARealLine)
{
    PseudoTerminal terminal([] {
        unsetenv("QW_ERR_FILE");
        unsetenv("QW_LOG_FILE");
        TEENV_INFO info{};
        if (TEopen(&info) != 0 || ZRQWiInit(1) != 0)
            _exit(3);
        // The literal is split after the byte df because the e that follows is a hex digit and
        // would be taken into the escape.
        ZRQWfmFlashMsg("Gr\xfc\xdf" "e \xff", 0);
        ZRQWscmSetCurMode(2, QW_LOOP_FIELDS, 0, 0, 0);
        int32_t code = 0;
        int32_t flags = 0;
        char text[QW_MSG_SIZE];
        KEYSTROKE key{};
        if (ZRQWdrDoRun(&code, &flags, text, sizeof text, &key) != 0)
            _exit(5);
        char shown[64];
        std::snprintf(shown, sizeof shown, "[code %d bytes", code);
        std::string line = shown;
        // Decimal numbers keep the report in plain ASCII; without the cast a signed char would
        // turn 0xe9 into -23 instead of 233.
        for (const char byte : std::string(text))
            line += " " + std::to_string(static_cast<unsigned char>(byte));
        say(line + "]");
        ZRQWcClose(nullptr);
        TEclose();
    });
    ASSERT_TRUE(terminal.started());
    WorkstationPeer peer;
    peer.event("X4510;0,0,0;0;\xe9t\xe9\xff");
    std::size_t seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (peer.with("X011").empty() && std::chrono::steady_clock::now() < deadline) {
        if (!terminal.readSome(100))
            break;
        // Only the text past `seen` goes to the peer, so no message is received twice.
        const std::string fresh = terminal.shown().substr(seen);
        seen = terminal.shown().size();
        std::string answer = peer.receive(fresh);
        if (!peer.with("X021").empty() && fresh.find("X021") != std::string::npos)
            answer += peer.next_event();
        if (!answer.empty())
            terminal.type(answer);
    }
    ASSERT_TRUE(terminal.waitFor("]")) << terminal.shown();
    const PseudoTerminal::End end = terminal.wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.status << " " << end.signal;
    EXPECT_TRUE(peer.faults().empty()) << peer.faults()[0];
    EXPECT_EQ(peer.with("X0300,0;"), (std::vector<std::string>{"X0300,0;Gr\xfc\xdf" "e \xff"}));
    EXPECT_NE(peer.other().find("[code 0 bytes 233 116 233 255]"), std::string::npos) << peer.other();
    EXPECT_EQ(peer.messages().front(), "X010");
    EXPECT_EQ(peer.messages().back(), "X011");
}

}  // namespace
