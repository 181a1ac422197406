// qwpeer: the stand-in workstation program run against a program on a
// pseudo-terminal. Usage:
//   qwpeer EVENTS MESSAGES OUTPUT PROGRAM [ARGUMENTS...]
// runs PROGRAM with the terminal's slave side as its terminal and answers
// its frames from the master side; the payloads of EVENTS (one a line) go
// to the line once the program has shown its first form (X103), except
// lines "ID=PAYLOAD", which answer the next message ID with PAYLOAD (a
// prompt's answer: "X033=X333Leeds"). At the end
// the messages received (one a line, bytes outside printable ASCII as
// \xHH) must equal the file MESSAGES and what the program printed outside
// frames (control characters but newline, and the terminal's control
// sequences, dropped)
// the file OUTPUT: exit 0, else 1.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "workstation_peer.h"

namespace {

std::string file(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string printable(const std::string &message)
{
    std::string shown;
    for (const char byte : message) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += byte;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown;
}

bool write_all(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            return false;
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::cerr << "usage: qwpeer EVENTS MESSAGES OUTPUT PROGRAM [ARGUMENTS...]\n";
        return 2;
    }
    WorkstationPeer peer;
    std::istringstream events(file(argv[1]));
    for (std::string line; std::getline(events, line);)
        if (line.size() > 4 && line[4] == '=')
            peer.reply(line.substr(0, 4), line.substr(5));
        else if (!line.empty())
            peer.event(line);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) {
        std::perror("qwpeer: forkpty");
        return 2;
    }
    if (child == 0) {
        execv(argv[4], argv + 4);
        std::perror("qwpeer: exec");
        _exit(127);
    }
    bool events_sent = false;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 20000) <= 0)
            break;   // a program that waits that long has failed
        char chunk[512];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        std::string answer = peer.receive(std::string(chunk, static_cast<std::size_t>(got)));
        if (!events_sent && !peer.with("X103").empty()) {
            events_sent = true;
            for (std::string event = peer.next_event(); !event.empty(); event = peer.next_event())
                answer += event;
        }
        if (!write_all(master, answer))
            break;
    }
    close(master);   // a program still waiting for the line is hung up
    int status = 0;
    waitpid(child, &status, 0);
    std::string messages;
    for (const std::string &message : peer.messages())
        messages += printable(message) + "\n";
    for (const std::string &fault : peer.faults())
        messages += "fault: " + fault + "\n";
    std::string output;   // the printed lines, without the terminal's control sequences
    const std::string &other = peer.other();
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (other[i] == '\x1b' && i + 1 < other.size() && other[i + 1] == '[') {
            for (i += 2; i < other.size() && (other[i] < 0x40 || other[i] > 0x7E); ++i) {
            }
            continue;
        }
        if (other[i] == '\n' || static_cast<unsigned char>(other[i]) >= 0x20)
            output += other[i];
    }
    const std::string expected_messages = file(argv[2]);
    const std::string expected_output = file(argv[3]);
    bool same = true;
    if (messages != expected_messages) {
        std::cout << "messages received:\n" << messages << "expected:\n" << expected_messages;
        same = false;
    }
    if (output != expected_output) {
        std::cout << "output:\n" << output << "expected:\n" << expected_output;
        same = false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cout << "the program ended with status " << status << "\n";
        same = false;
    }
    return same ? 0 : 1;
}
