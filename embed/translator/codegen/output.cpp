// The output record through which every generated character passes, and
// its default callback: the character goes to the output file, to the
// listing under -lo while the output is the listing's own, and, for code
// shown on a terminal under -f, through a pager that stops every 20 lines.
// Text for the default callback is written a line at a time into the
// files' own buffers.
#include <cstdio>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/me.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"

OUT_DESC *out_cur = &out_default;
int32_t out_suspend = 0;

namespace {

constexpr int kReplyRoom = 256;   // a reply of up to 255 characters

// The output file that belonged to the listing when it was last seen.
FILE *listing_seen = nullptr;
FILE *listing_output = nullptr;

unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Asks whether to go on; the end of input or the quit letter ends the run.
void page_break()
{
    SIfprintf(stdout, "%s", ERget(EQ_T_PAGER_PROMPT));
    SIflush(stdout);
    char reply[kReplyRoom];
    if (std::fgets(reply, sizeof reply, stdin) == nullptr)
        EXsignal(EQ_EX_PAGER_QUIT, 0);
    const char *quit = ERget(EQ_T_PAGER_QUIT);
    if (quit[0] != '\0' && folded(reply[0]) == folded(quit[0]))
        EXsignal(EQ_EX_PAGER_QUIT, 0);
}

void count_line()
{
    if (out_pager_line())
        page_break();
}

// Puts `text` into the stream's buffer: short runs a character at a time,
// which costs less than a call that copies.
void write_text(std::string_view text, FILE *stream)
{
    constexpr size_t kShortRun = 32;
    if (text.size() > kShortRun) {
        fwrite_unlocked(text.data(), 1, text.size(), stream);
        return;
    }
    for (const char c : text)
        putc_unlocked(c, stream);
}

// Writes `text`, characters other than NUL with at most one newline, at
// its end, to the output file and, under -lo while the output is the
// listing's own, to the listing; a newline counts for the pager.
void put_text(std::string_view text)
{
    if (out_suspend != 0)
        return;
    if (!text.empty() && eq->outfile != nullptr)
        write_text(text, eq->outfile);
    if (eq->listfile != listing_seen) {
        listing_seen = eq->listfile;
        listing_output = eq->outfile;
    }
    if ((eq->eq_flags & EQ_LSTOUT) != 0 && eq->listfile != nullptr && !text.empty() &&
        eq->outfile == listing_output)
        write_text(text, eq->listfile);
    if (text.ends_with('\n'))
        count_line();
}

}  // namespace

void out_emit(const char *text)
{
    if (text == nullptr)
        return;
    OUT_DESC *record = out_cur;
    if (record->o_charout != nullptr && record->o_charout != out_put_def) {
        for (; *text != '\0'; ++text) {
            if (*text == '\n')
                record->o_col = -1;
            record->o_charout(*text);
            ++record->o_col;
            record->o_lastch = *text;
        }
        return;
    }
    // The default callback takes a line at a time.
    const char *line = text;
    for (const char *at = text;; ++at) {
        if (*at != '\0' && *at != '\n')
            continue;
        const char *end = *at == '\n' ? at + 1 : at;
        if (end > line) {
            put_text({line, static_cast<size_t>(end - line)});
            record->o_col = *at == '\n' ? 0 : record->o_col + static_cast<int32_t>(end - line);
            record->o_lastch = end[-1];
        }
        if (*at == '\0')
            return;
        line = end;
    }
}

OUT_DESC *out_switch(OUT_DESC *record)
{
    OUT_DESC *previous = out_cur;
    out_cur = record != nullptr ? record : &out_default;
    return previous;
}

OUT_DESC *out_init_state(OUT_DESC *record, void (*callback)(char c))
{
    if (record == nullptr) {
        record = static_cast<OUT_DESC *>(ZRMEreqmem(0, sizeof(OUT_DESC), 1, nullptr));
        if (record == nullptr)
            er_no_memory(sizeof(OUT_DESC), "out_init_state()");
    }
    if (callback == nullptr) {
        er_write(E_EQ0336_NO_CALLBACK, EQ_ERROR, 0);
        callback = out_put_def;
    }
    record->o_charout = callback;
    record->o_col = 0;
    record->o_lastch = 0;
    return record;
}

void out_put_def(char c)
{
    put_text(c != '\0' ? std::string_view(&c, 1) : std::string_view());
}
