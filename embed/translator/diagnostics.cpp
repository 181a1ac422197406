// The translator's error writer. Every message goes to standard output,
// after a position header once source lines are being read, and to the
// listing when one is open; errors make the exit status 1, and a fatal
// error raises the exception that the driver's handler turns into the end
// of the run.
#include <array>
#include <cstdarg>
#include <cstdio>

#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/pc.h>
#include <portlayer/si.h>

#include "fe_errors.h"

#include "diagnostics.h"
#include "esq_state.h"

namespace {

constexpr int32_t kHeaderRoom = 262;   // a header holds at most 261 characters
constexpr int32_t kMaxParameters = 10;

int32_t error_seen = 0;

// The position headers by severity, chosen at the first report of the run:
// the standard-input forms take the line alone, the file forms the file
// name, extension and line.
struct Headers {
    bool fetched = false;
    bool for_stdin = false;
    const char *error = nullptr;
    const char *warning = nullptr;
    const char *fatal = nullptr;
};
Headers headers;

void fetch_headers()
{
    headers.fetched = true;
    headers.for_stdin = eq->infile == stdin;
    headers.error = ERget(headers.for_stdin ? EQ_T_STDIN_ERROR : EQ_T_FILE_ERROR);
    headers.warning = ERget(headers.for_stdin ? EQ_T_STDIN_WARNING : EQ_T_FILE_WARNING);
    headers.fatal = ERget(headers.for_stdin ? EQ_T_STDIN_FATAL : EQ_T_FILE_FATAL);
}

const char *header_for(int32_t severity)
{
    switch (severity) {
    case EQ_WARN:
        return headers.warning;
    case EQ_FATAL:
        return headers.fatal;
    default:
        return headers.error;
    }
}

// The header with the current position, or null before the first line.
const char *position(int32_t severity, std::array<char, kHeaderRoom> &buffer)
{
    if (eq->line <= 0)
        return nullptr;
    int32_t line = eq->line;
    if (headers.for_stdin)
        return ZRUGfmt(buffer.data(), kHeaderRoom, header_for(severity), 1, &line);
    return ZRUGfmt(buffer.data(), kHeaderRoom, header_for(severity), 3, eq->filename,
                   eq->ext != nullptr ? eq->ext : "", &line);
}

void report(FILE *stream, int32_t msgnum, int32_t nparams,
            const std::array<void *, kMaxParameters> &p)
{
    ZRUGfer(stream, msgnum, 0, nparams, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
            p[9]);
}

}  // namespace

void er_write(int32_t msgnum, int32_t severity, int32_t nparams, ...)
{
    if (nparams < 0 || nparams > kMaxParameters)
        nparams = 0;
    std::array<void *, kMaxParameters> parameters{};
    va_list list;
    va_start(list, nparams);
    for (int32_t i = 0; i < nparams; ++i)
        parameters[static_cast<std::size_t>(i)] = va_arg(list, void *);
    va_end(list);

    if (!headers.fetched)
        fetch_headers();

    // A message must not continue a partly written line of generated code.
    if ((eq->eq_flags & EQ_STDOUT) != 0 && out_default.o_col != 0)
        SIfprintf(stdout, "\n");

    std::array<char, kHeaderRoom> buffer{};
    const char *header = position(severity, buffer);
    if (header != nullptr)
        SIfprintf(stdout, "%s", header);
    report(stdout, msgnum, nparams, parameters);
    if (headers.for_stdin)
        SIfprintf(stdout, "\n");

    if ((eq->eq_flags & EQ_LIST) != 0 && eq->listfile != nullptr) {
        if (header != nullptr)
            SIfprintf(eq->listfile, "%s", header);
        report(eq->listfile, msgnum, nparams, parameters);
        SIfprintf(eq->listfile, "\n");
    }

    if (severity == EQ_ERROR || severity == EQ_FATAL)
        error_seen = 1;
    if ((eq->eq_flags & EQ_STDOUT) != 0)
        out_pager_add(5);
    if (severity == EQ_FATAL)
        EXsignal(EQ_EX_FATAL, 0);
}

int32_t er_status() { return error_seen; }

void er_no_memory(std::size_t size, const char *routine)
{
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%zu", size);
    er_write(E_EQ0001_NO_MEMORY, EQ_FATAL, 2, text.data(), routine);
    // A handler always ends the run; should none, end it here.
    PCexit(1);
}
