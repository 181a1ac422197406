// Database procedures: the body of CREATE PROCEDURE goes raw into the
// query text (the server parses it), with its layout kept as line breaks
// and tabs expanded, and the procedure's name goes to the run time ahead
// of CREATE and DROP PROCEDURE.
#include "statements/procedure_bodies.h"

#include <cstdint>
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "pools.h"
#include "scan/scanner.h"

namespace {

constexpr int32_t kTabWidth = 8;

void proc_init(int32_t operation, const char *name)
{
    arg_int_add(operation);
    arg_str_add(ARG_CHAR, name);
    gen_call(ZRLQPRIPROCINIT);
}

// A line break of the query text: the pending text, then ZRputctrl(0).
void line_break(int32_t &column)
{
    db_flush();
    arg_int_add(0);
    gen_call(ZRPUTCTRL);
    column = 0;
}

// The blanks, tabs and form feeds at the scan pointer, consumed and written;
// the scanner would skip them and lose the layout. A line still to be read
// is read here, so that its indentation and blank lines are kept too.
void copy_layout(int32_t &column)
{
    if (lex_need_input != 0 || (SC_PTR != nullptr && *SC_PTR == '\0')) {
        sc_readline();
        lex_need_input = 0;
        lex_is_newline = 1;
    }
    if (SC_PTR == nullptr || sc_linebuf[0] == '\0')
        return;
    for (;; ++SC_PTR) {
        const char c = *SC_PTR;
        if (c == ' ') {
            db_op(" ");
            ++column;
        } else if (c == '\t') {
            const int32_t blanks = kTabWidth - column % kTabWidth;
            db_op(std::string(static_cast<std::size_t>(blanks), ' ').c_str());
            column += blanks;
        } else if (c == '\f') {
            line_break(column);
            line_break(column);
        } else {
            return;
        }
    }
}

}  // namespace

void raw_copy(const char *open_word, const char *close_word)
{
    int32_t level = 0;
    int32_t column = 0;
    for (;;) {
        copy_layout(column);
        const int32_t token = dml->dml_scan != nullptr ? dml->dml_scan(SC_RAW) : 0;
        const char *word = yylval != nullptr ? yylval : "";
        if (token <= 0) {
            int32_t line = eq->line;
            er_write(E_EQ0231_PROCEDURE_EOF, EQ_ERROR, 1, &line);
            return;
        }
        if (word[0] == '\n' || word[0] == '\r') {
            line_break(column);
            continue;
        }
        db_op(db_convert(word));
        column += static_cast<int32_t>(std::string(word).size());
        if (same_word(word, open_word)) {
            ++level;
        } else if (same_word(word, close_word) && level > 0) {
            if (--level == 0)
                return;
        }
    }
}

void proc_create(const char *name)
{
    proc_init(0, name);
    sql_name(name);
    raw_copy("begin", "end");
}

void proc_drop(const char *name) { proc_init(1, name); }
