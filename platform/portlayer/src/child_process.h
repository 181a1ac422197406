// Inside the portability layer: starting a program with an argument vector
// and waiting for it, for the program, print and editor runners (UT) and
// the command runner (PC), and the words of a user's command line. No shell
// is involved unless the argument vector names one.
#ifndef PORTLAYER_CHILD_PROCESS_H
#define PORTLAYER_CHILD_PROCESS_H

#include <string>
#include <string_view>
#include <vector>

#include <portlayer/compat.h>

namespace portlayer {

// How a child ended, or why it never ran.
struct ChildOutcome {
    bool started = false;
    int errnum = 0;        // why it did not start
    bool exited = false;   // ended by exit, with `status`; else by signal `status`
    int status = 0;

    bool succeeded() const { return started && exited && status == 0; }
    // "exited with status 3", "was ended by signal 9", or the start's failure.
    std::string describe() const;
};

// How a child is started: `path` as it stands; a command of the user's,
// looked up on PATH; or an interactive one on the user's terminal (a shell
// or an editor), looked up on PATH, while the caller ignores interrupt and
// quit until it ends.
enum class Start { exact, searched, interactive };

// Runs `path` with `arguments` (argument 0 included) in the caller's
// environment and waits for it.
ChildOutcome run_and_wait(const std::string &path, const std::vector<std::string> &arguments,
                          Start start = Start::exact);

// The words of a command line of the user's (a print command, an editor
// setting), separated by blanks and tabs; no quoting, nothing expanded.
std::vector<std::string> words_of(std::string_view command);

// Stores an outcome in the caller's error area (when not null): the status
// in intern, the errno, and `text` cut to the area.
void describe_error(CL_ERR_DESC *error, int32_t status, int errnum, const std::string &text);

}  // namespace portlayer

#endif
