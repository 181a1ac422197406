// Link placeholders: routines of the translator's later parts that the
// driver, the grammar hook and the debug commands already call. Each acts
// as the translator needs while its part is missing, and each group names
// the work that replaces it.
#include <cstdio>
#include <string>

#include <portlayer/pc.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "later_parts.h"
#include "codegen.h"
#include "esql_grammar.h"

namespace {

// The debug dumps of the later parts' state: internal error 0x8C0003
// naming the routine.
[[noreturn]] void not_built(const char *routine)
{
    er_write(E_EQ0003_INTERNAL, EQ_FATAL, 1, const_cast<char *>(routine));
    PCexit(1);   // a fatal report has ended the run already
}

}  // namespace

// Parser (replaced by "Statement parser and statement framing"): every
// input line is copied to the output as host code, with the standard-input
// prompt before each line. Weak, so that the token-trace program of the
// tests puts its scanning loop in its place; yylval is the parser's.
const char *yylval = nullptr;

__attribute__((weak)) int32_t yyparse()
{
    std::string line;
    for (;;) {
        if ((eq->eq_flags & EQ_STDIN) != 0 && eq->infile == stdin) {
            std::printf("%d> ", static_cast<int>(eq->line + 1));
            std::fflush(stdout);
        }
        line.clear();
        int c = 0;
        while ((c = std::fgetc(eq->infile)) != EOF) {
            line += static_cast<char>(c);
            if (c == '\n')
                break;
        }
        if (line.empty())
            return 0;
        ++eq->line;
        out_emit(line.c_str());
    }
}
void gr_dump() { not_built("gr_dump()"); }

// Query-text writer (replaced by "Query-text writer and repeat queries").
void db_sqlflush(int32_t) {}
void rep_dump() { not_built("rep_dump()"); }

// Identifier buffers and the retrieve list (replaced by "Identifier
// buffers and retrieve list").
void id_dump() { not_built("id_dump()"); }
void ret_dump() { not_built("ret_dump()"); }

// WHENEVER store (replaced by "WHENEVER and the SQL communications area").
void esqlca_set(int32_t) {}
void esqlca_dump() { not_built("esqlca_dump()"); }

// Cursor table (replaced by "Cursor table").
void ecs_reset() {}
void ecs_dump() { not_built("ecs_dump()"); }

// Forms statements (replaced by "Forms statement objects and constants"
// and "Forms WITH clauses").
void act_dump() { not_built("act_dump()"); }
void frs_dump() { not_built("frs_dump()"); }
void with_dump() { not_built("EQFWdump()"); }
