// The translator's process-wide records: the run state, the private option
// word, the dialect record, the host-language table and the names of the
// option bits that the $_eq dump prints. All units reach the state through
// the pointers `eq` and `dml`.
#include "esq_state.h"

EQ_STATE _eq{};
EQ_STATE *eq = &_eq;
DML_STATE _dml{};
DML_STATE *dml = &_dml;
uint32_t eq_private = 0;
int32_t _db_debug = 0;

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
