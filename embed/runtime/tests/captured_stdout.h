/* Captures what the run time writes on standard output while a piece of a
 * test runs: standard output goes into a temporary file until text() is
 * asked for, which puts the real standard output back. */
#ifndef EMBED_RUNTIME_TESTS_CAPTURED_STDOUT_H
#define EMBED_RUNTIME_TESTS_CAPTURED_STDOUT_H

#include <unistd.h>

#include <cstdio>
#include <string>

class CapturedStdout {
public:
    CapturedStdout()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        file_ = std::tmpfile();
        if (file_ != nullptr)
            dup2(fileno(file_), STDOUT_FILENO);
    }
    ~CapturedStdout() { text(); }
    CapturedStdout(const CapturedStdout &) = delete;
    CapturedStdout &operator=(const CapturedStdout &) = delete;

    // Everything written so far; standard output is the real one again.
    const std::string &text()
    {
        if (file_ == nullptr)
            return text_;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            text_.append(chunk, count);
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

private:
    int saved_ = -1;
    FILE *file_ = nullptr;
    std::string text_;
};

#endif
