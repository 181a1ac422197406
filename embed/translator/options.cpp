// The translator's command line: the options of one file group, read
// letter by letter (letters without a value combine, a value-taking letter
// ends the argument, word options compare a lower-cased copy) into the
// translator's state and the record of what the driver does with them, and
// the bad option report with the usage text of the current language.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/pc.h>
#include <portlayer/si.h>
#include <portlayer/st.h>

#include "fe_errors.h"

#include "diagnostics.h"
#include "esq_state.h"

int32_t yydebug = 0;

namespace {

constexpr std::size_t kWordLimit = 199;
constexpr int32_t kUsageRoom = 262;

// The usage lines of each language, in the order of the options.
constexpr std::array<int32_t, 18> kUsageC = {
    0x108C0008, 0x108C0009, 0x108C000A, 0x108C000D, 0x108C000E, 0x108C0010,
    0x108C0011, 0x108C0025, 0x108C0012, 0x108C001D, 0x108C001E, 0x108C001F,
    0x108C0020, 0x108C0021, 0x108C0022, 0x108C0016, 0x108C0017, 0x108C001C,
};
constexpr std::array<int32_t, 18> kUsageCplusplus = {
    0x108C0008, 0x108C0009, 0x108C000A, 0x108C0023, 0x108C000D, 0x108C000E,
    0x108C0010, 0x108C0011, 0x108C0012, 0x108C001D, 0x108C001E, 0x108C001F,
    0x108C0020, 0x108C0021, 0x108C0022, 0x108C0016, 0x108C0024, 0x108C001C,
};

// Option values must outlive the group (the state keeps pointers to them).
std::string in_ext_value;
std::string out_ext_value;
std::string def_out_value;
std::string outname_value;

// Whether the lower-cased `word` starts with the first `n` characters of
// `name` (case-blind, as the layer compares).
bool starts(std::string_view word, const char *name, std::size_t n)
{
    if (word.size() < n)
        return false;
    return ZRSTbcompare(word.data(), static_cast<int32_t>(n), name, static_cast<int32_t>(n), 1) == 0;
}

// A bad option ends the reading of the group, with its text (empty: the
// usage alone is asked for); the driver reports it.
struct BadOption {
    std::string text;
};

[[noreturn]] void bad(std::string_view offending) { throw BadOption{std::string(offending)}; }

[[noreturn]] void usage_only() { throw BadOption{}; }

// The text after an optional leading ".".
std::string_view extension_value(std::string_view value)
{
    return !value.empty() && value.front() == '.' ? value.substr(1) : value;
}

// One option argument (without its "-"). `text` keeps the case as given
// and is whole, so values (file names, extensions) are never cut; `word` is
// its lower-cased copy of at most kWordLimit characters, which the letters
// and word options are read from.
void read_option(std::string_view text, std::string_view word, ESQ_GROUP_OPTIONS &options)
{
    std::size_t at = 0;
    while (at < word.size()) {
        const char letter = word[at];
        const std::string_view rest = text.substr(at + 1);
        const std::string_view rest_word = word.substr(at + 1);
        switch (letter) {
        case 'b':
            if (word.substr(at) != "blank_pad")
                bad(text.substr(at, 4));
            eq->eq_flags |= EQ_BLANK_PAD;
            return;
        case 'c':
            if (rest.empty()) {
                eq->eq_flags |= EQ_COMPATLIB;
                return;
            }
            if (starts(word.substr(at), "check_eos", 9)) {
                eq->eq_flags |= EQ_CHECK_EOS;
                return;
            }
            if (starts(word.substr(at), "cplusplus", 9)) {
                eq->lang = EQ_CPLUSPLUS;
                eq->def_in = eq->in_ext = "scc";
                eq->def_out = eq->out_ext = "cc";
                return;
            }
            bad(text.substr(at, 4));
        case 'd':
            eq->eq_flags |= EQ_IIDEBUG;
            break;
        case 'e':
            if (starts(word.substr(at), "ext", 3)) {
                const std::size_t equals = rest.find('=');
                if (equals != std::string_view::npos && equals + 1 < rest.size()) {
                    def_out_value = rest.substr(equals + 1);
                    eq->def_out = def_out_value.c_str();
                    return;
                }
            }
            [[fallthrough]];
        case 'l':
            eq->eq_flags |= EQ_LIST;
            if (!rest_word.empty() && rest_word.front() == 'o') {
                eq->eq_flags |= EQ_LSTOUT;
                ++at;
            }
            break;
        case 'f':
            if (rest.empty()) {
                eq->outfile = stdout;
                eq->eq_flags |= EQ_STDOUT;
            } else {
                outname_value = rest;
                eq->outname = outname_value.c_str();
            }
            return;
        case 'h':
            if (!rest.empty())
                options.include_dirs.emplace_back(rest);
            return;
        case 'i':
            if (rest == "1" || rest == "2" || rest == "4") {
                options.int_size = static_cast<int32_t>(rest[0] - '0');
                return;
            }
            bad(text.substr(at, 2));
        case 'n':
            if (rest.empty())
                bad(text.substr(at, 1));
            if (rest_word == "osqlcode") {
                eq->eq_flags |= EQ_NOSQLCODE;
                return;
            }
            if (rest_word == "oblank_pad") {
                eq->eq_flags &= ~EQ_BLANK_PAD;
                return;
            }
            if (rest_word == "ocheck_eos") {
                eq->eq_flags &= ~EQ_CHECK_EOS;
                return;
            }
            if (rest_word == "oprototypes" && eq->lang == EQ_C) {
                eq_private &= ~EQP_PROTOTYPES;
                return;
            }
            // An unknown word after "no" is the include extension itself.
            in_ext_value = rest.size() > 1 && !rest_word.empty() && rest_word.front() == 'o' ? rest.substr(1)
                                                                        : extension_value(rest);
            if (in_ext_value.empty())
                bad(text.substr(at, 2));
            eq->in_ext = in_ext_value.c_str();
            return;
        case 'o':
            if (rest.empty()) {
                eq->eq_flags |= EQ_INCNOWRT;
                return;
            }
            out_ext_value = extension_value(rest);
            if (out_ext_value.empty())
                bad(text.substr(at, 2));
            eq->out_ext = out_ext_value.c_str();
            return;
        case '#':
        case 'p':
            if (rest.empty()) {
                eq->eq_flags |= EQ_SETLINE;
                return;
            }
            if (letter == 'p' && eq->lang == EQ_C && starts(word.substr(at), "prototypes", 2)) {
                eq_private |= EQP_PROTOTYPES;
                return;
            }
            bad(text.substr(at, 2));
        case 'q':
            eq->eq_flags |= EQ_QRYTST;
            break;
        case 's':
            if (rest_word == "qlcode") {
                eq->eq_flags |= EQ_SQLCODE;
                return;
            }
            eq->eq_flags |= EQ_STDIN;
            break;
        case 't':
            if (rest_word == "l") {
                eq_private |= EQP_DUMP_LIST;
                return;
            }
            if (rest_word == "o") {
                eq_private |= EQP_DUMP_OUT;
                return;
            }
            bad(text.substr(at, 2));
        case 'w':
            if (rest.empty()) {
                eq->eq_flags |= EQ_VERSWARN;
                return;
            }
            if (rest_word == "open") {
                eq->eq_flags |= EQ_COREWARN;
                return;
            }
            if (starts(rest_word, "sql=", 4)) {
                const std::string_view value = rest_word.substr(4);
                if (starts(value, "entry_sql92", 11)) {
                    eq->eq_flags |= EQ_FIPSWARN;
                    return;
                }
                if (starts(value, "open", 4)) {
                    eq->eq_flags |= EQ_COREWARN;
                    return;
                }
            }
            bad(text.substr(at, 2));
        case 'y':
            yydebug = 1;
            break;
        case '-':
        case '?':
        case 'a':
        case 'u':
            usage_only();
        default:
            bad(text.substr(at, 1));
        }
        ++at;
    }
}

}  // namespace

void esq_read_options(char ***argv, char **file, ESQ_GROUP_OPTIONS &options)
{
    try {
        for (;; ++*argv) {
            char *argument = **argv;
            if (argument == nullptr)
                break;
            if (argument[0] != '-') {
                *file = argument;
                ++*argv;
                break;
            }
            if (argument[1] == '\0')
                bad("-");
            const std::string_view text = argument + 1;
            std::string word(text.substr(0, kWordLimit));
            for (char &c : word)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            read_option(text, word, options);
        }
    } catch (const BadOption &refused) {
        options.refused = true;
        options.bad_option = refused.text;
    }
}

void esq_badflag(int32_t report, int32_t c1, int32_t c2, int32_t c3, int32_t c4)
{
    const char *name = esq_name();
    if (report != 0) {
        std::string option;
        for (const int32_t c : {c1, c2, c3, c4})
            if (c != 0)
                option += static_cast<char>(c);
        er_write(E_EQ0009_BAD_FLAG, EQ_ERROR, 2, name, option.data());
    }
    const LANG_ROW &language = lang_table[eq->lang == EQ_CPLUSPLUS ? EQ_CPLUSPLUS : EQ_C];
    std::array<char, kUsageRoom> head{};
    ZRUGfmt(head.data(), kUsageRoom, ERget(EQ_T_USAGE), 4, name, language.long_name,
            dml->dml_lang == DML_ESQL ? "esql" : "eq", language.short_name);
    SIfprintf(stdout, "%s\n", head.data());
    const auto &lines = eq->lang == EQ_CPLUSPLUS ? kUsageCplusplus : kUsageC;
    for (const int32_t text : lines)
        SIfprintf(stdout, "%s\n", ERget(text));
    PCexit(1);
}
