/* In-process translation for the parser's tests: a source text parsed as
 * the main file of a fresh C file group, with the generated code, the
 * standard output (messages, dumps, traces), the parse result and a fatal
 * end collected, small readers of what a parse left behind, the row of the
 * statement tables that compare a statement's block, and the fixture of
 * the parser's tests. */
#ifndef EMBED_TRANSLATOR_TESTS_PARSER_SUPPORT_H
#define EMBED_TRANSLATOR_TESTS_PARSER_SUPPORT_H

#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "scan_support.h"
#include "symbols/symbols.h"
#include "test_support.h"

namespace esqltest {

struct Parsed {
    std::string code;        /* the generated output */
    std::string out;         /* standard output */
    int32_t result = 0;      /* yyparse's result */
    int32_t exception = 0;   /* the exception of a fatal end, 0 without */
};

/* Parses `source` with `flags` in eq_flags (and the language `lang`); the
 * run's SQLCA mark and the WHENEVER settings start cleared. */
Parsed parse_text(const std::string &source, uint32_t flags = 0, int32_t lang = 0);

/* The code words of the messages in `out`, in order, joined by blanks
 * ("E_EQ0244 E_EC0003"). */
std::string message_codes(const std::string &out);


/* The variable, type name or constant `name` that the last parse declared
 * at the top level, or null. */
const SYM *declared(const char *name, uint16_t use = SY_VARIABLE);

/* The dimension text of an entry, "" when it has none. */
std::string dimension_of(const SYM *entry);

/* `text` with every run of blanks, tabs and newlines made one blank, and
 * none at either end. */
std::string squeezed(const std::string &text);

/* `text` without any blanks, tabs or newlines and with continued string
 * literals joined: generated calls compare so whatever lines the writer
 * broke them into. */
std::string compact(const std::string &text);

/* The statement block of a parse (the last one written), compacted,
 * without its opening brace. */
std::string last_block(const Parsed &parsed);

/* Whether `text` contains `part`. */
bool contains(const std::string &text, const std::string &part);

/* The call of `routine` with `arguments` (comma-separated, compacted),
 * padded with null pointers to `count` arguments. */
std::string padded_call(const std::string &routine, const std::string &arguments, int count);

/* A statement with the calls of its block and its messages, under the
 * options in `flags`. */
struct BlockRow {
    const char *label;
    std::string statement;
    std::string calls;   // the block's calls, compacted, with its closing brace
    std::string codes;
    uint32_t flags = 0;
};

void PrintTo(const BlockRow &row, std::ostream *os);

/* Parses `declarations` and the row's statement, and compares the
 * statement's block and its messages with the row's. */
void expect_block_row(const std::string &declarations, const BlockRow &row);

/* Parses `declarations` and `statement` under `flags`, and compares the
 * calls after the block's ZRsqInit((char*)0) (compacted, without the
 * closing brace) with `calls` and the messages with `codes`. */
void expect_calls_after_init(const std::string &declarations, const std::string &statement,
                             const std::string &calls, const std::string &codes, uint32_t flags = 0);

/* Parses `declarations` and `statement` under `flags`, and checks that the
 * code holds `code` (both compacted) and that the messages are `codes`. */
void expect_code_within(const std::string &declarations, const std::string &statement, const std::string &code,
                        const std::string &codes, uint32_t flags = 0);

/* The fixture of a parser test: each test leaves the translator's state as
 * a fresh run has it. */
class ParserFixture : public ::testing::Test {
protected:
    void TearDown() override { reset_state(); }
};

/* The name of a parameterised case: its row's label. */
template <class Row>
std::string row_label(const ::testing::TestParamInfo<Row> &info)
{
    return info.param.label;
}

}  // namespace esqltest

#endif
