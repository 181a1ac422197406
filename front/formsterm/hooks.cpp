// The form-layer hooks: the forms statements hand the terminal layer a
// table of sixteen routines at start-up, and every call of the terminal
// layer into the form layer goes through the copies made here.
#include "fe_formsterm.h"
#include "fe_memory.h"

namespace {

template <class Hook>
void take(Hook &hook, FT_PROC slot)
{
    hook = reinterpret_cast<Hook>(slot);
}

}  // namespace

extern "C" void FTprocinit(FT_PROC *table)
{
    take(FTgethdr, table[FT_PROC_GETHDR]);
    take(FTgettype, table[FT_PROC_GETTYPE]);
    take(FTgetval, table[FT_PROC_GETVAL]);
    take(FTgeterr, table[FT_PROC_GETERR]);
    FTrngchk = table[FT_PROC_RNGCHK];
    take(FTvalfld, table[FT_PROC_VALFLD]);
    take(FTdmpmsg, table[FT_PROC_DMPMSG]);
    take(FTdmpcur, table[FT_PROC_DMPCUR]);
    take(FTfieldval, table[FT_PROC_FIELDVAL]);
    take(FTsqlexec, table[FT_PROC_SQLEXEC]);
    take(ZRFTiaInvalidateAgg, table[FT_PROC_INVALIDATEAGG]);
    take(ZRFTpadProcessAggDeps, table[FT_PROC_PROCESSAGGDEPS]);
    take(ZRFTiaaInvalidAllAggs, table[FT_PROC_INVALIDALLAGGS]);
    take(ZRFTgtcGoToChk, table[FT_PROC_GOTOCHK]);
    take(ZRFTldrLastDsRow, table[FT_PROC_LASTDSROW]);
    take(ZRFTdsrDSRecords, table[FT_PROC_DSRECORDS]);
    ZRFTltLabelTag = static_cast<int16_t>(FEgettag());
}
