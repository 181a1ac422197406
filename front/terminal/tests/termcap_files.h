// What the termcap tests share: termcap files written into a scratch
// directory, the messages a call writes on standard error, and decoded
// strings shown as hex bytes.
#ifndef FRONT_TERMINAL_TESTS_TERMCAP_FILES_H
#define FRONT_TERMINAL_TESTS_TERMCAP_FILES_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

// A scratch directory removed with its files at the end.
class ScratchFiles {
public:
    ScratchFiles()
    {
        char pattern[] = "/tmp/zrtermcap.XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            directory_ = pattern;
    }
    ScratchFiles(const ScratchFiles &) = delete;
    ScratchFiles &operator=(const ScratchFiles &) = delete;
    ~ScratchFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // Writes `contents` into the file `name`; its path.
    std::string write(const std::string &name, std::string_view contents) const
    {
        const std::string path = directory_ + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    const std::string &directory() const { return directory_; }

private:
    std::string directory_;
};

// What is written on standard error while it lives (file descriptor 2).
class CapturedErrors {
public:
    CapturedErrors() : file_(std::tmpfile())
    {
        std::fflush(stderr);
        kept_ = dup(STDERR_FILENO);
        if (file_ != nullptr)
            dup2(fileno(file_), STDERR_FILENO);
    }
    CapturedErrors(const CapturedErrors &) = delete;
    CapturedErrors &operator=(const CapturedErrors &) = delete;
    ~CapturedErrors()
    {
        release();
        if (file_ != nullptr)
            std::fclose(file_);
    }

    // Ends the capture; what was written.
    std::string text()
    {
        release();
        std::string written;
        if (file_ == nullptr)
            return written;
        std::rewind(file_);
        char chunk[512];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            written.append(chunk, got);
        return written;
    }

private:
    void release()
    {
        if (kept_ < 0)
            return;
        std::fflush(stderr);
        dup2(kept_, STDERR_FILENO);
        close(kept_);
        kept_ = -1;
    }

    FILE *file_;
    int kept_ = -1;
};

// Bytes as two-digit hex numbers separated by blanks ("1b 5b 48").
inline std::string hex_of(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    for (unsigned char byte : bytes) {
        if (!shown.empty())
            shown += ' ';
        shown += digits[byte >> 4];
        shown += digits[byte & 0xF];
    }
    return shown;
}

#endif
