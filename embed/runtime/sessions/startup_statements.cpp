// The start-up statements of a new session, from TMZ_SYSTEM_SET, TMZ_SET_
// and the database name, and TMZ_SET: statements separated by ";", or
// "include" and a file whose lines make statements, each ended by a ";" at
// the end of a line or by the end of the file. They go through the ordinary
// statement calls; a piece "edral-d" switches query tracing on instead.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/sifile.h>
#include <portlayer/si.h>

#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

constexpr std::string_view kInclude = "include";
constexpr std::string_view kTraceOn = "edral-d";
// The longest line of an include file read at once; a longer one is read
// in pieces and joined.
constexpr int32_t kLineSize = 256 + 1;
constexpr int32_t kHostChar = 20;      // fixed character host value
constexpr int32_t kErrorQueryMode = 0x40;

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (blank(text.front()) || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (blank(text.back()) || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool begins_blind(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) {
               return w == std::tolower(static_cast<unsigned char>(t));
           });
}

// A piece that asks for query tracing instead of being a statement.
bool trace_request(std::string_view piece)
{
    if (!begins_blind(trimmed(piece), kTraceOn))
        return false;
    ZRdbg_file("", 1, kErrorQueryMode);
    return true;
}

// Adds text to the statement being built, opening it when none is open.
void add_text(std::string_view text)
{
    if (!text.empty())
        ZRwritio(0, nullptr, 1, kHostChar, static_cast<int>(text.size()), text.data());
}

// Sends the statement built so far and reads its results; the session's
// statement language stays what it was.
void send_statement()
{
    const int32_t language = ZRlbqcb->lq_dml;
    ZRsyncup(nullptr, 0);
    ZRlbqcb->lq_dml = language;
}

void send_pieces(std::string_view value)
{
    while (!value.empty()) {
        const std::size_t end = std::min(value.find(';'), value.size());
        const std::string_view piece = trimmed(value.substr(0, end));
        value.remove_prefix(std::min(end + 1, value.size()));
        if (piece.empty() || trace_request(piece))
            continue;
        add_text(piece);
        send_statement();
    }
}

// The statements of an include file: lines are joined (with their
// newlines) until one ends in ";", which is removed; what is left at the
// end of the file is sent too. A file that cannot be opened sends nothing.
void send_file(std::string_view name)
{
    const std::string path(name);
    LOCATION location{};
    FILE *file = nullptr;
    if (path.empty() || LOfroms(LO_PATH_FILE, path.c_str(), &location) != 0 ||
        SIopen(&location, "r", &file) != 0 || file == nullptr)
        return;
    std::array<char, kLineSize> piece{};
    std::string line;
    bool open_statement = false;
    for (;;) {
        line.clear();
        bool read = false;
        while (SIgetrec(piece.data(), kLineSize, file) == 0) {
            read = true;
            line += piece.data();
            if (!line.empty() && line.back() == '\n')
                break;
        }
        if (!read)
            break;
        std::string_view text = trimmed(line);
        if (text.empty() || trace_request(text))
            continue;
        const bool ends = text.back() == ';';
        if (ends)
            text = trimmed(text.substr(0, text.size() - 1));
        if (open_statement)
            add_text("\n");
        add_text(text);
        open_statement = !ends;
        if (ends)
            send_statement();
    }
    SIclose(file);
    if (open_statement)
        send_statement();
}

// One start-up setting: its value (at most ZR_SETTING_MAX characters),
// trimmed and without one pair of enclosing double quotes.
void send_setting(const char *name)
{
    char *setting = nullptr;
    NMgtAt(name, &setting);
    if (setting == nullptr)
        return;
    const std::string value(setting, std::find(setting, setting + ZR_SETTING_MAX, '\0'));
    std::string_view text = trimmed(value);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = trimmed(text.substr(1, text.size() - 2));
    if (begins_blind(text, kInclude))
        send_file(trimmed(text.substr(kInclude.size())));
    else
        send_pieces(text);
}

}  // namespace

extern "C" void ZRsendlog(const char *database, int32_t inherited)
{
    if (inherited != 0 || (ZRglbcb->lg_options & ZR_OPT_CURRENT) == 0 || ZRlbqcb == ZRsvlbqcb ||
        ZRlbqcb->lq_distrib_kind != 0)
        return;
    send_setting("TMZ_SYSTEM_SET");
    if (database != nullptr) {
        std::string_view name(database);
        const std::size_t colon = name.rfind(':');
        if (colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (!name.empty()) {
            std::string variable = "TMZ_SET_";
            for (const char c : name)
                variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            send_setting(variable.c_str());
        }
    }
    send_setting("TMZ_SET");
}
