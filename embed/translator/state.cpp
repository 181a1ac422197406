// The translator's process-wide records: the run state, the private option
// word, the dialect record, the host-language table, the names of the
// option bits that the $_eq dump prints, the grammar's and the SQL
// statement's records, the size of int, the text of the last token, the
// default output record and the pager of code shown on a terminal, and the
// note of an interrupt. All units reach the state through the pointers
// `eq` and `dml`.
#include <csignal>

#include <portlayer/ex.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_state.h"

OUT_DESC out_default{};

namespace {

GR_STATE gr_state{};
ESQ_STATE esq_state{};

constexpr int32_t kPageLines = 20;
int32_t pager_lines = 0;

// Set by the terminal's interrupt and quit signals: the next line read
// raises the interrupt exception, whose handler removes the unfinished
// outputs before the program ends.
volatile std::sig_atomic_t interrupt_arrived = 0;

}  // namespace

EQ_STATE _eq{};
EQ_STATE *eq = &_eq;
DML_STATE _dml{};
DML_STATE *dml = &_dml;
uint32_t eq_private = 0;
int32_t _db_debug = 0;
GR_VALUE yylval{};
GR_STATE *gr = &gr_state;
ESQ_STATE *esq = &esq_state;
int32_t gr_int_size = 4;

// Indexed by the host-language code; only rows 0 (C) and 9 (C++) are used.
const LANG_ROW lang_table[10] = {
    {0x1, "c", "C"},       {0x2, "f", "FORTRAN"}, {0x4, "p", "PASCAL"}, {0x8, "b", "BASIC"},
    {0x10, "cbl", "COBOL"}, {0x20, "pl", "PLI"},   {0x40, "a", "ADA"},   {0, nullptr, nullptr},
    {0, nullptr, nullptr}, {0x80, "cc", "C++"},
};

const EQ_FLAG_NAME eq_flag_names[] = {
    {EQ_IIDEBUG, "zrdebug"},
    {EQ_COMPATLIB, "portlayerlib"},
    {EQ_STDIN, "stdin"},
    {EQ_STDOUT, "stdout"},
    {EQ_LIST, "list"},
    {EQ_LSTOUT, "lstout"},
    {EQ_SETLINE, "setline"},
    {EQ_2PASS, "2passkwl"},
    {EQ_FMTANSI, "fmtansi"},
    {EQ_NOREPEAT, "norepeat"},
    {EQ_QRYTST, "qrytest"},
    {EQ_INCNOWRT, "inc_nowrite"},
    {EQ_VERSWARN, "versionwarn"},
    {EQ_SQLDECLARE, "SQL declare mode"},
    {EQ_COREWARN, "CoreSQL warn"},
    {EQ_FIPSWARN, "Entry-level FIPS warn"},
    {EQ_SQLSTATE, "SQLSTATE available"},
    {EQ_SQLCODE, "SQLCODE available"},
    {EQ_NOSQLCODE, "SQLCODE ignored"},
    {0, nullptr},
};

const char *esq_name() { return dml->dml_lang == DML_ESQL ? "ESQL" : "EDRAL"; }

extern "C" void esq_note_interrupt(int) { interrupt_arrived = 1; }

void esq_check_interrupt()
{
    if (interrupt_arrived != 0) {
        interrupt_arrived = 0;
        EXsignal(EQ_EX_INTERRUPT, 0);
    }
}

// Pages only code shown on a terminal: the output is standard output by
// -f, the source is not standard input, and both standard streams are
// terminals (otherwise a reply could never come or would eat the input).
bool out_paging()
{
    return (eq->eq_flags & EQ_STDOUT) != 0 && (eq->eq_flags & EQ_STDIN) == 0 &&
           eq->outfile == stdout && SIterminal(stdin) != 0 && SIterminal(stdout) != 0;
}

bool out_pager_line()
{
    if (!out_paging() || ++pager_lines < kPageLines)
        return false;
    pager_lines = 0;
    return true;
}

void out_pager_add(int32_t lines)
{
    if (out_paging())
        pager_lines += lines;
}
