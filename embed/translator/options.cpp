// The translator's command line: the options of one file group, read
// letter by letter (letters without a value combine, a value-taking letter
// ends the argument, word options compare a lower-cased copy) into the
// translator's state and the record of what the driver does with them, and
// the bad option report with the usage text of the current language.
#include <algorithm>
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

// One letter of an option argument (without its "-") being read. `text`
// keeps the case as given and is whole, so values (file names, extensions)
// are never cut; `word` is its lower-cased copy of at most kWordLimit
// characters, which the letters and word options are read from; `at` is
// the letter's place in both.
struct Letter {
    std::string_view text;
    std::string_view word;
    std::size_t at;
    ESQ_GROUP_OPTIONS &options;

    std::string_view rest() const { return text.substr(at + 1); }
    std::string_view rest_word() const { return word.substr(at + 1); }
    std::string_view from_here() const { return word.substr(at); }
    std::string_view shown(std::size_t length) const { return text.substr(at, length); }
};

// What a letter did: the next letter of the argument follows, or the
// letter took the rest of the argument.
enum class Step { next, done };

Step blank_pad(Letter &l)
{
    if (l.from_here() != "blank_pad")
        bad(l.shown(4));
    eq->eq_flags |= EQ_BLANK_PAD;
    return Step::done;
}

// -check_eos and -cplusplus (-c alone: library mode).
Step c_options(Letter &l)
{
    if (starts(l.from_here(), "check_eos", 9)) {
        eq->eq_flags |= EQ_CHECK_EOS;
        return Step::done;
    }
    if (starts(l.from_here(), "cplusplus", 9)) {
        eq->lang = EQ_CPLUSPLUS;
        eq->def_in = eq->in_ext = "scc";
        eq->def_out = eq->out_ext = "cc";
        return Step::done;
    }
    bad(l.shown(4));
}

// -l, and -lo for the generated code in the listing too.
Step listing(Letter &l)
{
    eq->eq_flags |= EQ_LIST;
    if (!l.rest_word().empty() && l.rest_word().front() == 'o') {
        eq->eq_flags |= EQ_LSTOUT;
        ++l.at;
    }
    return Step::next;
}

// -ext=extension of the main output; any other -e is a listing letter.
Step extension(Letter &l)
{
    if (starts(l.from_here(), "ext", 3)) {
        const std::size_t equals = l.rest().find('=');
        if (equals != std::string_view::npos && equals + 1 < l.rest().size()) {
            def_out_value = l.rest().substr(equals + 1);
            eq->def_out = def_out_value.c_str();
            return Step::done;
        }
    }
    return listing(l);
}

// -f alone: the output goes to standard output; -f<file> names it.
Step output_file(Letter &l)
{
    if (l.rest().empty()) {
        eq->outfile = stdout;
        eq->eq_flags |= EQ_STDOUT;
    } else {
        outname_value = l.rest();
        eq->outname = outname_value.c_str();
    }
    return Step::done;
}

Step include_directory(Letter &l)
{
    if (!l.rest().empty())
        l.options.include_dirs.emplace_back(l.rest());
    return Step::done;
}

Step int_size(Letter &l)
{
    const std::string_view rest = l.rest();
    if (rest == "1" || rest == "2" || rest == "4") {
        l.options.int_size = static_cast<int32_t>(rest[0] - '0');
        return Step::done;
    }
    bad(l.shown(2));
}

// The -no words, and -n<extension> of include files.
Step no_options(Letter &l)
{
    const std::string_view rest = l.rest();
    const std::string_view rest_word = l.rest_word();
    if (rest.empty())
        bad(l.shown(1));
    if (rest_word == "osqlcode") {
        eq->eq_flags |= EQ_NOSQLCODE;
        return Step::done;
    }
    if (rest_word == "oblank_pad") {
        eq->eq_flags &= ~EQ_BLANK_PAD;
        return Step::done;
    }
    if (rest_word == "ocheck_eos") {
        eq->eq_flags &= ~EQ_CHECK_EOS;
        return Step::done;
    }
    if (rest_word == "oprototypes" && eq->lang == EQ_C) {
        eq_private &= ~EQP_PROTOTYPES;
        return Step::done;
    }
    // An unknown word after "no" is the include extension itself.
    in_ext_value = rest.size() > 1 && !rest_word.empty() && rest_word.front() == 'o' ? rest.substr(1)
                                                                : extension_value(rest);
    if (in_ext_value.empty())
        bad(l.shown(2));
    eq->in_ext = in_ext_value.c_str();
    return Step::done;
}

// -o<extension>: the extension of include files' outputs (-o alone: they
// are not written).
Step include_output(Letter &l)
{
    out_ext_value = extension_value(l.rest());
    if (out_ext_value.empty())
        bad(l.shown(2));
    eq->out_ext = out_ext_value.c_str();
    return Step::done;
}

// -prototypes for C (-# and -p alone: line directives).
Step line_directives(Letter &l)
{
    if (l.word[l.at] == 'p' && eq->lang == EQ_C && starts(l.from_here(), "prototypes", 2)) {
        eq_private |= EQP_PROTOTYPES;
        return Step::done;
    }
    bad(l.shown(2));
}

// -s: the input is standard input; -sqlcode.
Step standard_input(Letter &l)
{
    if (l.rest_word() == "qlcode") {
        eq->eq_flags |= EQ_SQLCODE;
        return Step::done;
    }
    eq->eq_flags |= EQ_STDIN;
    return Step::next;
}

// -tl and -to: the debug dumps into the listing or the output.
Step dump_target(Letter &l)
{
    if (l.rest_word() == "l") {
        eq_private |= EQP_DUMP_LIST;
        return Step::done;
    }
    if (l.rest_word() == "o") {
        eq_private |= EQP_DUMP_OUT;
        return Step::done;
    }
    bad(l.shown(2));
}

// -wopen and -wsql=entry_sql92 or =open (-w alone: version warnings).
Step warnings(Letter &l)
{
    const std::string_view rest_word = l.rest_word();
    if (rest_word == "open") {
        eq->eq_flags |= EQ_COREWARN;
        return Step::done;
    }
    if (starts(rest_word, "sql=", 4)) {
        const std::string_view value = rest_word.substr(4);
        if (starts(value, "entry_sql92", 11)) {
            eq->eq_flags |= EQ_FIPSWARN;
            return Step::done;
        }
        if (starts(value, "open", 4)) {
            eq->eq_flags |= EQ_COREWARN;
            return Step::done;
        }
    }
    bad(l.shown(2));
}

Step parser_trace(Letter &)
{
    yydebug = 1;
    return Step::next;
}

[[noreturn]] Step usage(Letter &) { usage_only(); }

// The option letters; any other letter is a bad option. A letter without
// a reader only sets its bit of eq_flags, and the next letter follows; a
// letter with a bit for standing alone sets it when nothing follows it.
struct OptionRow {
    char letter;
    Step (*read)(Letter &l);
    uint32_t flag = 0;
    uint32_t alone = 0;
};
constexpr OptionRow kOptions[] = {
    {'b', blank_pad},
    {'c', c_options, 0, EQ_COMPATLIB},
    {'d', nullptr, EQ_IIDEBUG},
    {'e', extension},
    {'l', listing},
    {'f', output_file},
    {'h', include_directory},
    {'i', int_size},
    {'n', no_options},
    {'o', include_output, 0, EQ_INCNOWRT},
    {'#', line_directives, 0, EQ_SETLINE},
    {'p', line_directives, 0, EQ_SETLINE},
    {'q', nullptr, EQ_QRYTST},
    {'s', standard_input},
    {'t', dump_target},
    {'w', warnings, 0, EQ_VERSWARN},
    {'y', parser_trace},
    {'-', usage},
    {'?', usage},
    {'a', usage},
    {'u', usage},
};

// One option argument: its letters in turn, until one takes the rest.
void read_option(std::string_view text, std::string_view word, ESQ_GROUP_OPTIONS &options)
{
    Letter l{text, word, 0, options};
    while (l.at < word.size()) {
        const OptionRow *row = std::find_if(std::begin(kOptions), std::end(kOptions),
                                            [&](const OptionRow &r) { return r.letter == word[l.at]; });
        if (row == std::end(kOptions))
            bad(l.shown(1));
        if (row->read == nullptr) {
            eq->eq_flags |= row->flag;
        } else if (row->alone != 0 && l.rest().empty()) {
            eq->eq_flags |= row->alone;
            return;
        } else if (row->read(l) == Step::done) {
            return;
        }
        ++l.at;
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
