// In-process translation for the parser's tests; see parser_support.h.
#include "parser_support.h"

#include <cctype>

#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "esq_state.h"
#include "scan/include_files.h"
#include "scan_support.h"
#include "test_support.h"

namespace esqltest {

Parsed parse_text(const std::string &source, uint32_t flags, int32_t lang)
{
    reset_state();
    gen_sqlca_seen = 0;
    {
        // Query text left pending by an abandoned parse goes nowhere.
        CapturedCode discarded;
        db_close();
    }
    esq_newfile();
    gr_mechanism(0);
    // Set after reset_state(), which would otherwise wipe them. Nothing resets the state after the
    // parse, so callers can still inspect symbols and flags until their next call.
    eq->lang = lang;
    eq->eq_flags = flags;
    Parsed parsed;
    {
        CapturedCode code;
        CapturedStdout out;
        {
            Source input(source);
            // A fatal end leaves the lambda before the assignment, so result keeps its 0 and
            // exception carries the number. inc_pop_all() then runs after either outcome, while
            // input is still alive.
            parsed.exception = guarded([&parsed] { parsed.result = yyparse(); });
            inc_pop_all();
        }
        parsed.code = code.text();
        parsed.out = out.text();
    }
    // A parse abandoned inside a block leaves its indentation behind.
    while (gen_indent(0) > 1)
        gen_indent(-1);
    return parsed;
}

std::string message_codes(const std::string &out)
{
    std::string codes;
    for (std::size_t at = out.find("E_E"); at != std::string::npos; at = out.find("E_E", at + 1)) {
        // The search looks for E_E and takes eight characters, as in E_EQ0244. A fourth character
        // other than Q or C, or a text that ends too early, is passed over.
        const std::string code = out.substr(at, 8);
        if (code.size() < 8 || (code[3] != 'Q' && code[3] != 'C'))
            continue;
        if (!codes.empty())
            codes += ' ';
        codes += code;
    }
    return codes;
}

const SYM *declared(const char *name, uint16_t use) { return sym_resolve(nullptr, name, 0, use); }

std::string dimension_of(const SYM *entry)
{
    const auto *value = entry != nullptr ? static_cast<const C_VALUE *>(entry->st_value) : nullptr;
    return value != nullptr && value->cv_dims != nullptr ? value->cv_dims : "";
}

std::string squeezed(const std::string &text)
{
    std::string result;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            // A blank is noted here but written only before the next visible character, so neither
            // end of the result gets one: "  a   b " becomes "a b".
            blank = !result.empty();
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

std::string compact(const std::string &text)
{
    std::string result;
    // Blanks inside string literals go too: "create table t" becomes "createtablet". Expected text
    // therefore has to be compacted in the same way before comparing.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;   // a literal continued on the next line
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(text[i])) == 0)
            result += text[i];
    }
    return result;
}

std::string last_block(const Parsed &parsed)
{
    const std::string code = compact(parsed.code);
    const std::size_t at = code.rfind("*/{");
    return at == std::string::npos ? code : code.substr(at + 3);
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

std::string padded_call(const std::string &routine, const std::string &arguments, int count)
{
    // Arguments are counted by their commas, so at least one is needed. For routine f, arguments
    // a,b and count 4 the result is f(a,b,(char*)0,(char*)0);
    int given = 1;
    for (const char c : arguments)
        given += c == ',' ? 1 : 0;
    std::string call = routine + "(" + arguments;
    for (int i = given; i < count; ++i)
        call += ",(char*)0";
    return call + ");";
}

void PrintTo(const BlockRow &row, std::ostream *os) { *os << row.label; }

void expect_block_row(const std::string &declarations, const BlockRow &row)
{
    const Parsed parsed = parse_text(declarations + "EXEC SQL " + row.statement + ";\n", row.flags);
    EXPECT_EQ(last_block(parsed), row.calls) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), row.codes) << parsed.out;
}

void expect_calls_after_init(const std::string &declarations, const std::string &statement,
                             const std::string &calls, const std::string &codes, uint32_t flags)
{
    const Parsed parsed = parse_text(declarations + "EXEC SQL " + statement + ";\n", flags);
    const std::string code = compact(parsed.code);
    const std::string start = "{ZRsqInit((char*)0);";
    const std::size_t at = code.find(start);
    // ASSERT_NE returns from this helper, so at is not used when it is npos. The comparison below
    // takes in all that follows, so nothing may be written after the statement's block.
    ASSERT_NE(at, std::string::npos) << parsed.code;
    EXPECT_EQ(code.substr(at + start.size()), calls + "}") << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), codes) << parsed.out;
}

void expect_code_within(const std::string &declarations, const std::string &statement, const std::string &code,
                        const std::string &codes, uint32_t flags)
{
    const Parsed parsed = parse_text(declarations + "EXEC SQL " + statement + ";\n", flags);
    EXPECT_NE(compact(parsed.code).find(compact(code)), std::string::npos) << parsed.code;
    EXPECT_EQ(message_codes(parsed.out), codes) << parsed.out;
}

}  // namespace esqltest
