// The embedded settings: ZR_EMBED_SET, a list of keywords separated by
// ";" (matched case-blind on their first characters, some with a number or
// a file name), read once per process into the global block and applied to
// the global block and the new session at every connect. The traces they
// ask for are switched on by the connect once its association exists.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/st.h>

#include "runtime_calls.h"

namespace {

enum class Argument { none, number, file };

// Only the first `matched` characters decide, so "dbmserr" is enough for "dbmserror". A keyword
// with an argument must match at its full length, because the argument is read from right behind
// the matched part.
struct Keyword {
    std::string_view word;
    std::size_t matched;   // characters compared
    int32_t bit;
    Argument argument;
};

// Tried in this order; the first match wins.
constexpr Keyword kKeywords[] = {
    {"errorqry", 8, ZR_ES_ERRORQRY, Argument::none},
    {"sqlprint", 8, ZR_ES_SQLPRINT, Argument::none},
    {"printqry", 8, ZR_ES_PRINTQRY, Argument::none},
    {"printgca", 8, ZR_ES_PRINTGCA, Argument::none},
    {"printtrace", 10, ZR_ES_PRINTTRACE, Argument::none},
    {"dbmserror", 7, ZR_ES_DBMSERROR, Argument::none},
    {"dbeventdisplay", 12, ZR_ES_EVENTDISPLAY, Argument::none},
    {"prefetchrows", 12, ZR_ES_PREFETCHROWS, Argument::number},
    {"printcsr", 8, ZR_ES_PRINTCSR, Argument::none},
    {"programquit", 11, ZR_ES_PROGRAMQUIT, Argument::none},
    {"notimezone", 10, ZR_ES_NOTIMEZONE, Argument::none},
    {"savequery", 9, ZR_ES_SAVEQUERY, Argument::none},
    {"gcafile", 7, ZR_ES_GCAFILE, Argument::file},
    {"qryfile", 7, ZR_ES_QRYFILE, Argument::file},
    {"tracefile", 9, ZR_ES_TRACEFILE, Argument::file},
};

constexpr std::size_t kMostDigits = 20;
constexpr int32_t kDisplayEvents = 0x2;   // event flag of a session: dbeventdisplay

bool blank(char c) { return c == ' ' || c == '\t'; }

// The size test has to come first: std::equal takes its length from `a` alone and would read past
// a shorter `b`.
bool same_blind(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// This is a prefix test, so "printgcaxyz" matches as well; a rest shorter than `matched` never
// does.
const Keyword *keyword_at(std::string_view rest)
{
    for (const Keyword &row : kKeywords)
        if (rest.size() >= row.matched && same_blind(rest.substr(0, row.matched),
                                                     row.word.substr(0, row.matched)))
            return &row;
    return nullptr;
}

// The prefetch count: up to the first digit (not past the ";"), then at
// most 20 digits; 0 without any. A count beyond an int32 is its largest.
int32_t count_at(std::string_view rest, std::size_t &at)
{
    // Whatever stands between keyword and number is skipped: for " = 100;" the scan stops at the 1
    // and the count is 100. `at` moves along for the caller.
    while (at < rest.size() && rest[at] != ';' && !std::isdigit(static_cast<unsigned char>(rest[at])))
        ++at;
    int64_t count = 0;
    // The cap is applied after each digit, so the next step is at most INT32_MAX * 10 + 9, which
    // an int64 holds.
    for (std::size_t digits = 0; digits < kMostDigits && at < rest.size() &&
                                 std::isdigit(static_cast<unsigned char>(rest[at]));
         ++digits, ++at)
        count = std::min<int64_t>(count * 10 + (rest[at] - '0'), INT32_MAX);
    return static_cast<int32_t>(count);
}

// Replaces an owned name by a copy of `name` (none for an empty one).
void keep_name(char *&slot, const char *name)
{
    // The old name is freed before the copy is made, so `name` must not point into the slot's own
    // string.
    if (slot != nullptr)
        MEfree(slot);
    slot = name[0] != '\0' ? ZRSTalloc(name) : nullptr;
}

// Returns the pointer itself by reference so that keep_name can replace it. A bit other than the
// first two selects the trace file's slot, so a new file keyword needs its own case here.
char *&file_slot(int32_t bit)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    return bit == ZR_ES_GCAFILE ? global.lg_embed_gcafile
           : bit == ZR_ES_QRYFILE ? global.lg_embed_qryfile
                                  : global.lg_embed_tracefile;
}

}  // namespace

extern "C" int32_t ZRLQesaEmbSetArg(const char *from, char *to, int32_t room)
{
    if (from == nullptr)
        return 0;
    // `taken` counts what is consumed, leading blanks included, and `copied` what is stored. For "
    // a.log;x" the result is 7 and `to` gets "a.log". A name too long for `room` is cut but still
    // consumed whole, and a null `to` just measures.
    int32_t taken = 0;
    while (blank(from[taken]))
        ++taken;
    int32_t copied = 0;
    while (from[taken] != '\0' && from[taken] != ';' && !blank(from[taken])) {
        if (to != nullptr && copied < room - 1)
            to[copied++] = from[taken];
        ++taken;
    }
    if (to != nullptr && room > 0)
        to[copied] = '\0';
    return taken;
}

extern "C" void ZRLQreReadEmbed(void)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if (global.lg_embed_read != 0)
        return;
    // Marked before the lookup, so an unset variable is not looked up again either.
    global.lg_embed_read = 1;
    char *setting = nullptr;
    NMgtAt("ZR_EMBED_SET", &setting);
    if (setting == nullptr)
        return;
    std::array<char, ZR_SETTING_MAX + 1> value{};
    STlcopy(setting, value.data(), ZR_SETTING_MAX);
    const std::string_view text(value.data());

    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && blank(text[at]))
            ++at;
        // An unknown word leaves `at` where it is, and the search for ";" below skips it. For
        // "printgca;gcafile a.log" the first keyword ends at 8 and the next starts at 9; its name
        // is read from 16 and ends at 22, the end of the text.
        if (const Keyword *row = keyword_at(text.substr(at))) {
            global.lg_embed_bits |= row->bit;
            at += row->matched;
            if (row->argument == Argument::number) {
                global.lg_embed_prefetch = count_at(text, at);
            } else if (row->argument == Argument::file) {
                // As large as the whole value, so a file name cannot be cut here.
                std::array<char, ZR_SETTING_MAX + 1> name{};
                at += static_cast<std::size_t>(
                    ZRLQesaEmbSetArg(value.data() + at, name.data(), static_cast<int32_t>(name.size())));
                keep_name(file_slot(row->bit), name.data());
            }
        }
        const std::size_t end = text.find(';', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
}

extern "C" void ZRLQpeProcEmbed(void)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const int32_t bits = global.lg_embed_bits;
    // The count must already include the new session, as it does after ZRLQsnSessionNew. The query
    // and protocol trace options are set only for a sole session; later connects leave them as
    // they stand.
    const bool first = global.lg_session_count == 1;
    int32_t &options = global.lg_options;

    // Must run before the printqry and savequery steps, which clear this option again: with
    // "errorqry;printqry" only ZR_OPT_PRINTQRY remains.
    if ((bits & ZR_ES_ERRORQRY) != 0 && first && (options & ZR_OPT_PRINTQRY) == 0)
        options |= ZR_OPT_ERRORQRY;
    // An err_mode that carries ZR_EM_DBMSERROR_SET is left as it is, so the setting does not
    // override it.
    if ((bits & ZR_ES_DBMSERROR) != 0 && (block.lq_error.err_mode & ZR_EM_DBMSERROR_SET) == 0)
        block.lq_error.err_mode |= ZR_EM_DBMSERROR;
    if ((bits & ZR_ES_PRINTCSR) != 0)
        options |= ZR_OPT_PRINTCSR;
    if ((bits & ZR_ES_PROGRAMQUIT) != 0)
        options |= ZR_OPT_PROGRAMQUIT;
    if ((bits & ZR_ES_PRINTTRACE) != 0)
        options |= ZR_OPT_PRINTTRACE;
    if ((bits & ZR_ES_PRINTQRY) != 0 && first)
        options = (options | ZR_OPT_PRINTQRY) & ~ZR_OPT_ERRORQRY;
    if ((bits & ZR_ES_SQLPRINT) != 0)
        block.lq_error.err_mode |= ZR_EM_SQLPRINT;
    if ((bits & ZR_ES_PRINTGCA) != 0 && first)
        options |= ZR_OPT_PRINTGCA;
    if ((bits & ZR_ES_SAVEQUERY) != 0 && first)
        options = (options | ZR_OPT_SAVEQUERY) & ~ZR_OPT_ERRORQRY;
    const std::pair<const char *, ZR_TRACE_RECORD *> files[] = {
        {global.lg_embed_qryfile, &global.lg_qry_trace},
        {global.lg_embed_gcafile, &global.lg_gca_trace},
        {global.lg_embed_tracefile, &global.lg_svr_trace},
    };
    // Each trace record gets its own copy, since keep_name frees the old one on a later connect;
    // sharing the global's string would leave that pointer dangling.
    for (const auto &[name, trace] : files)
        if (name != nullptr)
            keep_name(trace->tr_file_name, name);
    if ((bits & ZR_ES_EVENTDISPLAY) != 0)
        block.lq_event_flags |= kDisplayEvents;
    // Tests the keyword's bit and not the count, so a count of 0 is applied too.
    if ((bits & ZR_ES_PREFETCHROWS) != 0)
        block.lq_prefetch_rows = global.lg_embed_prefetch;
}
