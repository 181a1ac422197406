// In-process scanning for the scanner's tests; see scan_support.h.
#include "scan_support.h"

#include "esq_state.h"
#include "grammar_state.h"
#include "test_support.h"
#include "token_trace.h"

namespace esqltest {

// Feeds a string to the scanner through a temporary file and collects what comes out. A Source
// sets the scanner's global state to the start of a file and reads the first line, scan_text runs
// the token trace over it, and mentions searches the messages. Because that state is global, only
// one Source can be in use at a time.
Source::Source(const std::string &text)
{
    file_ = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file_);
    std::rewind(file_);
    gr_mechanism(1);
    eq->infile = file_;
    eq->line = 0;
    dml->dml_exec = 0;
    sc_hostvar = 0;
    sc_saveptr = nullptr;
    yydebug = 0;
    sc_linebuf[0] = '\0';
    SC_PTR = sc_linebuf;
    sc_needline();
}

Source::~Source()
{
    // The global input must not keep pointing to a file that is about to be closed.
    eq->infile = stdin;
    std::fclose(file_);
}

std::string token_text(int32_t token, const char *text)
{
    return std::string(token_name(token)) + "[" + text + "]";
}

bool mentions(const std::string &out, const std::string &part)
{
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A newline and the blanks after it become one blank; a newline before unindented text
        // stays.
        if (out[i] == '\n' && i + 1 < out.size() && out[i + 1] == ' ') {
            joined += ' ';
            while (i + 1 < out.size() && out[i + 1] == ' ')
                ++i;
            continue;
        }
        joined += out[i];
    }
    return joined.find(part) != std::string::npos;
}

Scanned scan_text(const std::string &text, int32_t mode)
{
    Scanned result;
    // The captures start before the Source, whose constructor already reads a line and may report
    // something.
    CapturedCode code;
    CapturedStdout out;
    {
        Source source(text);
        token_trace(mode, [&result](int32_t token, const char *token_string) {
            if (token == 0)
                return;
            if (!result.tokens.empty())
                result.tokens += ' ';
            result.tokens += token_text(token, token_string);
        });
    }
    result.code = code.text();
    result.out = out.text();
    return result;
}

}  // namespace esqltest
