// A scratch file for the copy utility's tests and the text written to it.
#ifndef FRONT_CATALOG_COPYUTIL_TESTS_SCRATCH_FILE_H
#define FRONT_CATALOG_COPYUTIL_TESTS_SCRATCH_FILE_H

#include <cstdio>
#include <string>

class Scratch {
public:
    Scratch() : file_(std::tmpfile()) {}
    ~Scratch() { std::fclose(file_); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    FILE *file() const { return file_; }
    // Everything written so far (the position is left at the start).
    std::string text() const
    {
        std::fflush(file_);
        std::rewind(file_);
        std::string all;
        for (int c = std::getc(file_); c != EOF; c = std::getc(file_))
            all.push_back(static_cast<char>(c));
        return all;
    }

private:
    FILE *file_;
};

#endif
