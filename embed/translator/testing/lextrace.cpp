// The token-trace program of the tests: esql's driver, options and files
// with the scanner driven in place of the parser. An optional first
// argument names the mode (raw, rare or cooked; cooked by default); each
// token is printed as "yylex(<mode>) = <terminal>, yylval = '<text>'".
// A name token equal to ZR_LEXTRACE_FATAL's value reports a fatal error,
// so that tests can end a run in the middle of a file.
#include <array>
#include <cstring>

#include <portlayer/nm.h>
#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "scan/scanner.h"
#include "token_trace.h"

namespace {

constexpr std::array<const char *, 3> kModes = {"raw", "rare", "cooked"};
int32_t trace_mode = SC_COOKED;

}  // namespace

int32_t yyparse()
{
    char *fatal_word = nullptr;
    NMgtAt("ZR_LEXTRACE_FATAL", &fatal_word);
    token_trace(trace_mode, [fatal_word](int32_t token, const char *text) {
        SIfprintf(stdout, "yylex(%s) = %s, yylval = '%s'\n", kModes[static_cast<std::size_t>(trace_mode)],
                  token_name(token), text);
        if (token == TK_NAME && fatal_word != nullptr && fatal_word[0] != '\0' &&
            std::strcmp(text, fatal_word) == 0)
            er_write(E_EQ0003_INTERNAL, EQ_FATAL, 1, "lextrace");
    });
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1) {
        for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
            if (std::strcmp(argv[1], kModes[mode]) == 0) {
                trace_mode = static_cast<int32_t>(mode);
                argv[1] = argv[0];
                ++argv;
                --argc;
                break;
            }
        }
    }
    esq_main(argc, argv);
}
