// The internal debug commands ("$_name" source lines): the command table
// that the scanner's runner looks names up in, and the actions of the
// driver's own state (help, echo, eq, kwl, who, str, label, arg, yy).
// Dumps go to the dump stream, the other output to standard output.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/labels.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "later_parts.h"
#include "pools.h"
#include "scan/include_files.h"
#include "scan/scanner.h"
#include "statements/debug_commands.h"
#include "statements/records.h"
#include "symbols/symbols.h"

namespace {

// Lets dbg_eq hand fields that may be null to %s; a null field prints as an empty pair of quotes.
const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }

// Lists a row of dbg_tab only when its mask shares a bit with the current dml_lang. Rows with mask
// 0, such as kwl and who, therefore stay out of the help although they are in the table.
void dbg_help(char **, int32_t)
{
    SIfprintf(stdout, "Internal debugging commands are:\n");
    for (const DBG_CMD &row : dbg_tab)
        if ((row.dbg_mask & dml->dml_lang) != 0)
            SIfprintf(stdout, "    $_%s%s.\n", row.dbg_name, row.dbg_desc);
    // The host language's own table is optional, has no fixed size and ends at a row with a null
    // name. Its rows are listed without a mask test.
    if (sc_dbglang != nullptr)
        for (const DBG_CMD *row = sc_dbglang; row->dbg_name != nullptr; ++row)
            SIfprintf(stdout, "    $_%s%s.\n", row->dbg_name, row->dbg_desc);
}

// Reads its argument from *scan and moves *scan past what it used: for "abc" followed by more text
// it prints abc and stops just after the closing quote. With no opening quote it prints just the
// prefix, without a newline, and skips just the blanks.
void dbg_echo(char **scan, int32_t)
{
    char *at = *scan;
    while (*at == ' ' || *at == '\t')
        ++at;
    if ((eq->eq_flags & EQ_2PASS) != 0)
        SIfprintf(stdout, " ");
    else
        SIfprintf(stdout, "%s", dml->dml_lang == DML_ESQL ? "EXEC " : "## ");
    if (*at == '\'' || *at == '"') {
        const char quote = *at++;
        // The first matching quote ends the string, as no escape or doubled quote is recognized.
        // Without a closing quote the rest of the line is taken, and the scan position ends on the
        // terminating null.
        char *end = std::strchr(at, quote);
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        SIfprintf(stdout, "%.*s\n", static_cast<int>(length), at);
        at += length;
        if (*at == quote)
            ++at;
    }
    *scan = at;
}

// Takes "=" directly followed by a digit; with other input neither the state nor the scan position
// changes. "=120" sets the line to 119 and turns EQ_2PASS on, while "=0" turns the flag off and
// leaves the line alone. The flag also changes the prefix that dbg_echo prints.
void dbg_kwl(char **scan, int32_t)
{
    char *at = *scan;
    if (*at != '=' || !std::isdigit(static_cast<unsigned char>(at[1])))
        return;
    ++at;
    int32_t number = 0;
    // The limit is tested before the multiplication, so the largest result is 99999999 * 10 + 9 =
    // 999999999, which fits an int32_t. Further digits stay unread at the scan position.
    while (std::isdigit(static_cast<unsigned char>(*at)) && number < 100000000)
        number = number * 10 + (*at++ - '0');
    if (number != 0) {
        eq->line = number - 1;
        eq->eq_flags |= EQ_2PASS;
    } else {
        eq->eq_flags &= ~EQ_2PASS;
    }
    *scan = at;
}

void dbg_who(char **, int32_t)
{
    SIfprintf(stdout, "TAMRIS Preprocessor -\n");
    SIflush(stdout);
}

void dbg_eq(char **, int32_t)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "EQ_DUMP:\n");
    SIfprintf(dump, " dml: dml_lang = %d, dml_exec = 0%o\n", static_cast<int>(dml->dml_lang),
              static_cast<unsigned>(dml->dml_exec));
    SIfprintf(dump, "      dml_left = %d, dml_right = %d\n", static_cast<int>(dml->dml_left),
              static_cast<int>(dml->dml_right));
    SIfprintf(dump, " eq: lang = %d, line = %d,\n", static_cast<int>(eq->lang),
              static_cast<int>(eq->line));
    SIfprintf(dump, "     filename = '%s', ext = '%s', outname = '%s',\n",
              text_or_empty(eq->filename), text_or_empty(eq->ext), text_or_empty(eq->outname));
    SIfprintf(dump, "     in_ext = '%s', out_ext = '%s'\n", text_or_empty(eq->in_ext),
              text_or_empty(eq->out_ext));
    SIfprintf(dump, "     def_in = '%s', def_out = '%s'\n", text_or_empty(eq->def_in),
              text_or_empty(eq->def_out));
    SIfprintf(dump, "     sql_quote = <%c>, host_quote = <%c>, ", eq->sql_quote, eq->host_quote);
    SIfprintf(dump, "quote_esc = <%c>\n", eq->quote_esc);
    SIfprintf(dump, "     eq_flags = ");
    // Empty before the first name and a comma afterwards, so the list has no leading or trailing
    // comma and is blank when no named flag is set.
    const char *separator = "";
    // The name table ends at a null name. A set bit that has no row there does not show in the
    // dump.
    for (const EQ_FLAG_NAME *row = eq_flag_names; row->name != nullptr; ++row) {
        if ((eq->eq_flags & row->bit) != 0) {
            SIfprintf(dump, "%s%s", separator, row->name);
            separator = ", ";
        }
    }
    SIfprintf(dump, "\n\n");
    SIflush(dump);
}

// This wrapper and most of those below just give a dump routine the signature that a DBG_CMD row
// stores. They ignore the scan pointer, so text after the command name is left unread.
void dbg_str(char **, int32_t) { str_dump(nullptr, nullptr); }
void dbg_label(char **, int32_t) { lbl_dump(); }
void dbg_arg(char **, int32_t) { arg_dump(nullptr); }

void dbg_yy(char **, int32_t)
{
    // Any nonzero value goes to 0, so giving the command twice returns to no parser trace.
    yydebug = yydebug != 0 ? 0 : 1;
}

// The commands whose state belongs to the later parts.
void dbg_act(char **, int32_t) { act_dump(); }
void dbg_csr(char **, int32_t) { ecs_dump(); }
void dbg_frs(char **, int32_t) { frs_dump(); }
void dbg_gr(char **, int32_t) { gr_dump(); }
void dbg_id(char **, int32_t) { id_dump(); }
void dbg_inc(char **, int32_t) { inc_dump(); }
void dbg_rec(char **, int32_t) { rec_dump(); }
void dbg_rep(char **, int32_t) { rep_dump(); }
void dbg_ret(char **, int32_t) { ret_dump(); }
void dbg_scan(char **, int32_t) { sc_dump(); }
void dbg_sqlca(char **, int32_t) { esqlca_dump(); }
// Passes the scan pointer on, unlike the other wrappers here, because this command takes an
// argument after its name.
void dbg_sym(char **scan, int32_t) { sym_command(scan); }
void dbg_with(char **, int32_t) { with_dump(); }

}  // namespace

// The first column is the language mask that dbg_help tests. No null row ends this table, unlike
// sc_dbglang, so a loop over it must rely on DBG_ROWS; a new row needs that constant raised in the
// header as well, or the array does not compile.
const DBG_CMD dbg_tab[DBG_ROWS] = {
    {3, "act", dbg_act, 0, "\t\tDump all activate queues"},
    {3, "arg", dbg_arg, 0, "\t\tDump all info about current args"},
    {3, "csr", dbg_csr, 0, "\t\tDump the cursor structures"},
    {3, "echo", dbg_echo, 0, " \"string\"\tEcho following string"},
    {3, "eq", dbg_eq, 0, "\t\tDump the eq structure"},
    {3, "frs", dbg_frs, 0, "\t\tDump frs statement info"},
    {3, "gr", dbg_gr, 0, "\t\tDump the gr structure"},
    {3, "help", dbg_help, 0, "\t\tGive a list of comment commands"},
    {3, "id", dbg_id, 0, "\t\tDump the id manager"},
    {3, "inc", dbg_inc, 0, "\t\tDump info on current include file"},
    {3, "label", dbg_label, 0, "\t\tDump the label manager"},
    {0, "kwl", dbg_kwl, 0, "\t\tMap for KWL pass 2"},
    {2, "rec", dbg_rec, 0, "\t\tDump info on current record"},
    {3, "rep", dbg_rep, 0, "\t\tDump info on current repeat query"},
    {3, "ret", dbg_ret, 0, "\t\tDump contents of retrieve list"},
    {3, "scan", dbg_scan, 0, "\t\tDump contents of scanner buffer"},
    {2, "sqlca", dbg_sqlca, 0, "\t\tDump the SQLCA structure"},
    {3, "str", dbg_str, 0, "\t\tDump the string table"},
    {3, "sym", dbg_sym, 0, "[+|=(hx)|=hx]\tTurn on symbol table debug or dump symbol table"},
    {3, "with", dbg_with, 0, "\t\tDump forms with clause info"},
    {0, "who", dbg_who, 0, "\t\tPrint the preprocessor banner"},
    {3, "yy", dbg_yy, 0, "\t\tToggle yydebug"},
};
