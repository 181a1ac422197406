// The output record through which every generated character passes, and
// its default callback: the character goes to the output file, to the
// listing under -lo while the output is the listing's own, and, for code
// shown on a terminal under -f, through a pager that stops every 20 lines.
// Text for the default callback is written a block at a time into the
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

// The listing when it takes the generated code too (-lo, while the output
// is the listing's own), else null.
FILE *listing_copy()
{
    if ((eq->eq_flags & EQ_LSTOUT) == 0 || eq->listfile == nullptr)
        return nullptr;
    if (eq->listfile != listing_seen) {
        listing_seen = eq->listfile;
        listing_output = eq->outfile;
    }
    return eq->outfile == listing_output ? eq->listfile : nullptr;
}

// Writes `text`, characters other than NUL, to the output file and to the
// listing when it takes the code.
void write_out(std::string_view text)
{
    if (out_suspend != 0 || text.empty())
        return;
    if (eq->outfile != nullptr)
        write_text(text, eq->outfile);
    if (FILE *listing = listing_copy())
        write_text(text, listing);
}

// Writes `text` as write_out() does; a newline at its end counts for the
// pager.
void put_text(std::string_view text)
{
    write_out(text);
    if (out_suspend == 0 && text.ends_with('\n'))
        count_line();
}

}  // namespace

void out_emit(const char *text)
{
    if (text == nullptr || *text == '\0')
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
    // The default callback takes the text as one block. Most are a few
    // characters: one pass puts them into the output file's buffer and
    // finds the text's end and its last newline. The listing, when it takes
    // the code, gets the block after it; the pager counts lines one at a
    // time.
    const bool paged = (eq->eq_flags & EQ_STDOUT) != 0 && out_paging();
    FILE *out = out_suspend == 0 && !paged ? eq->outfile : nullptr;
    const char *last_newline = nullptr;
    const char *end = text;
    if (out != nullptr) {
        for (; *end != '\0'; ++end) {
            putc_unlocked(*end, out);
            if (*end == '\n')
                last_newline = end;
        }
    } else {
        for (; *end != '\0'; ++end)
            if (*end == '\n')
                last_newline = end;
    }
    const std::string_view block(text, static_cast<size_t>(end - text));
    if (paged) {
        for (size_t start = 0; start < block.size();) {
            const size_t newline = block.find('\n', start);
            const size_t stop = newline == std::string_view::npos ? block.size() : newline + 1;
            put_text(block.substr(start, stop - start));
            start = stop;
        }
    } else if (out_suspend == 0 && (eq->eq_flags & EQ_LSTOUT) != 0) {
        if (FILE *listing = listing_copy())
            write_text(block, listing);
    }
    record->o_col = last_newline != nullptr ? static_cast<int32_t>(end - last_newline - 1)
                                            : record->o_col + static_cast<int32_t>(block.size());
    record->o_lastch = end[-1];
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
