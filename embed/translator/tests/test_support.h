/* What the translator's tests share: standard output captured into a
 * string, generated text captured through an output record of its own, a
 * guard that turns the fatal-error exception into a return value, and a
 * runner of the esql program in a fresh directory with a chosen standard
 * input and a time-out. */
#ifndef EMBED_TRANSLATOR_TESTS_TEST_SUPPORT_H
#define EMBED_TRANSLATOR_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <portlayer/ex.h>

#include "codegen/codegen.h"
#include "esq_state.h"

namespace esqltest {

/* Standard output goes to a file while the object lives; text() reads it. */
class CapturedStdout {
public:
    CapturedStdout();
    ~CapturedStdout();
    std::string text();

private:
    int saved_ = -1;
    std::FILE *file_ = nullptr;
};

/* What `body` writes on standard output; checks come after, so that their
 * reports are not captured. */
template <class Body>
std::string stdout_of(Body &&body)
{
    CapturedStdout out;
    body();
    return out.text();
}

/* How often `part` occurs in `text`. */
inline int count_of(const std::string &text, const std::string &part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

/* `text` with every address of a dump ("0x" and hex digits) written
 * "0x#": the addresses differ from run to run. */
std::string without_addresses(std::string text);

/* Generated text collected through an output record that the object
 * makes current; the previous record comes back at the end. */
class CapturedCode {
public:
    CapturedCode();
    ~CapturedCode();
    const std::string &text() const;
    void clear();
    OUT_DESC &record() { return record_; }

private:
    OUT_DESC record_{};
    OUT_DESC *previous_ = nullptr;
};

/* Runs `body`; returns 0, or the exception that a fatal error (or the
 * pager) raised, which unwinds to here. */
template <class Body>
int32_t guarded(Body &&body)
{
    return EXguard([](EX_ARGS *args) -> int32_t {
        return args->exarg_num == EX_UNWIND ? EX_RESIGNAL : EX_DECLARE;
    }, [&body] { body(); });
}

/* A fresh, empty directory under the system's temporary directory. */
std::filesystem::path fresh_directory();

/* A fresh directory removed with all it holds at the end of its scope. */
struct Scratch {
    std::filesystem::path path = fresh_directory();
    ~Scratch() { std::filesystem::remove_all(path); }
};

std::string read_file(const std::filesystem::path &path);
void write_file(const std::filesystem::path &path, const std::string &text);

/* How the program's standard input is given. */
enum class Input { DevNull, ClosedPipe, OpenPipe, Text, Terminal };

struct Run {
    int status = -1;        /* exit status, or -1 when it did not exit */
    bool timed_out = false;
    std::string out;        /* standard output (with standard error for a terminal) */
    std::string err;
};

struct RunOptions {
    Input input = Input::DevNull;
    std::string text;                 /* standard input for Input::Text */
    std::string answers;              /* replies typed on the terminal, one per prompt */
    std::vector<std::string> environment;   /* extra NAME=value settings */
    int timeout_seconds = 20;
    std::string interrupt_after;      /* once standard output shows this, the program gets SIGINT until it ends */
    std::string program = ESQL_PROGRAM;     /* the program to run: esql or lextrace */
};

/* Runs esql (or the program the options name) with `arguments` in
 * `directory`. */
Run run_esql(const std::filesystem::path &directory, const std::vector<std::string> &arguments,
             const RunOptions &options = {});

/* The installation's files directory the build lays out. */
std::string files_directory();

/* Puts the translator state in the form the driver gives it for a C file
 * group named prog.sc, output to standard output. */
void reset_state();

}  // namespace esqltest

#endif
