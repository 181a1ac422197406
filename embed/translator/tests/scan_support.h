/* In-process scanning for the scanner's tests: a source text given as the
 * input of a fresh file, the token trace run over it, and the tokens, the
 * host output and the messages collected. */
#ifndef EMBED_TRANSLATOR_TESTS_SCAN_SUPPORT_H
#define EMBED_TRANSLATOR_TESTS_SCAN_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "scan/scanner.h"

namespace esqltest {

struct Scanned {
    std::string tokens;    /* "NAME[x] TERMINATOR[;]", the end of input left out */
    std::string code;      /* what went to the output */
    std::string out;       /* standard output: messages and dumps */
};

/* The input of a fresh C file (flags and language as the test set them
 * after reset_state), seeded symbol table, scanner at a file's start. */
class Source {
public:
    explicit Source(const std::string &text);
    ~Source();
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

private:
    std::FILE *file_ = nullptr;
};

/* Scans `text` to its end in `mode` with the token trace. Set eq_flags or
 * the language before calling, after reset_state. */
Scanned scan_text(const std::string &text, int32_t mode = SC_COOKED);

/* "NAME[x]": a token as the scans list it. */
std::string token_text(int32_t token, const char *text);

/* Whether the messages in `out` contain `part`: a message's text is laid
 * out over indented lines, which are joined again before the search. */
bool mentions(const std::string &out, const std::string &part);

}  // namespace esqltest

#endif
