/* In-process translation for the parser's tests: a source text parsed as
 * the main file of a fresh C file group, with the generated code, the
 * standard output (messages, dumps, traces), the parse result and a fatal
 * end collected, and small readers of what a parse left behind. */
#ifndef EMBED_TRANSLATOR_TESTS_PARSER_SUPPORT_H
#define EMBED_TRANSLATOR_TESTS_PARSER_SUPPORT_H

#include <cstdint>
#include <string>

#include "symbols.h"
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

}  // namespace esqltest

#endif
