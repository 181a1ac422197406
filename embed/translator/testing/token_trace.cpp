// The token trace of the tests: what the grammar will do with the tokens
// as far as the scanner and the include files depend on it, so that both
// can be exercised before the parser exists.
#include "token_trace.h"

#include <string>

#include "codegen/codegen.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "scan/include_files.h"
#include "scan/scanner.h"

namespace {

enum class Include { None, Keyword, Named };

// The raw text of an angle-bracket name, up to the closing ">".
std::string angle_name(const TokenSeen &seen)
{
    std::string name;
    for (;;) {
        const int32_t token = yylex(SC_RAW);
        seen(token, yylval != nullptr ? yylval : "");
        if (token == 0 || token == TK_OP_GT)
            return name;
        name += yylval;
    }
}

}  // namespace

const char *token_name(int32_t token)
{
    for (int32_t i = 0; i < token_name_count; ++i)
        if (token_names[i].tn_token == token)
            return token_names[i].tn_name;
    return "?";
}

void token_trace(int32_t mode, const TokenSeen &seen)
{
    gr->C_dec = C_DEC_EXPRESSION;
    Include include = Include::None;
    std::string name;
    bool angle = false;
    for (;;) {
        const int32_t token = yylex(mode);
        const char *text = yylval != nullptr ? yylval : "";
        seen(token, text);
        if (token == 0)
            return;
        if (token == TK_HOSTLINE) {
            gen_host(G_H_CODE, text);
            gr_mechanism(3);
            continue;
        }
        if (token == TK_INCLUDE_EOF) {
            dml->dml_exec = DML_HOST;
            continue;
        }
        if (mode != SC_COOKED)
            continue;
        if (token == TK_TERMINATOR && (dml->dml_exec & DML_STATEMENT) != 0) {
            dml->dml_exec = DML_HOST;
            sc_rescan();
            gr_mechanism(3);
            gr->C_dec = C_DEC_EXPRESSION;
            if (include == Include::Named && inc_include(name.c_str(), angle ? 1 : 0) == 1)
                inc_push_file();
            include = Include::None;
            continue;
        }
        if (token == TK_INCLUDE) {
            include = Include::Keyword;
        } else if (include == Include::Keyword && (token == TK_SCONST || token == TK_DQSTRING || token == TK_NAME)) {
            name = text;
            angle = false;
            include = Include::Named;
        } else if (include == Include::Keyword && token == TK_OP_LT) {
            name = angle_name(seen);
            angle = true;
            include = Include::Named;
        } else {
            include = Include::None;
        }
    }
}
