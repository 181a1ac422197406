// The facility's trace flags in the server block, set and cleared on
// request, the operation table printed to the trace output, and an empty
// routine to stop at in a debugger.
#include <cstdint>

#include "adf_tables.h"
#include "adf_trace.h"
#include "lookup/table_walks.h"
#include <portlayer/tr.h>

namespace {

// Kinds of operations as the table print names them, by kind number.
constexpr char kOperationKinds[] = ",COMPARISON,OPERATOR,AGG_FUNC,NORM_FUNC,COERCION";

}  // namespace

extern "C" {

DB_STATUS adb_trace(ADB_TRACE_REQUEST *request)
{
    ADF_GLOBS *globs = Adf_globs;
    if (request == nullptr || globs == nullptr || globs->adf_trace.adf_flagvec == nullptr)
        return E_DB_ERROR;
    const int32_t flag = request->adb_flag;
    if (flag < 0 || flag > ADB_MAX_TRACE_FLAG)
        return E_DB_WARN;
    ADF_TRACE_AREA &trace = globs->adf_trace;
    const uint32_t bit = 1u << (flag % 32);
    switch (request->adb_action) {
    case ADB_TRACE_NONE:
        return E_DB_OK;
    case ADB_TRACE_SET:
        if (flag > trace.adf_nflags)
            return E_DB_WARN;
        trace.adf_flagvec[flag / 32] |= bit;
        return E_DB_OK;
    case ADB_TRACE_CLEAR:
        if (flag > trace.adf_nflags)
            return E_DB_WARN;
        trace.adf_flagvec[flag / 32] &= ~bit;
        return E_DB_OK;
    default:
        return E_DB_ERROR;
    }
}

void adb_optab_print(void)
{
    TRdisplay("op-name         op-id  op-type   count  1st-fiidx\n");
    TRdisplay("%s\n", "-------------------------------------------------");
    if (const ADF_GLOBS *globs = Adf_globs) {
        for (const ADI_OP_ENTRY &op : adf::operations(*globs)) {
            char name[ADI_MAXNAME + 1];
            adf::copy_name(adf::table_name(op.adi_opname), name, sizeof name);
            TRdisplay("%12s ", name);
            TRdisplay("%7d   ", static_cast<int>(op.adi_opid));
            TRdisplay("%10w ", kOperationKinds, op.adi_optype);
            TRdisplay("%3d ", op.adi_opcntfi);
            if (op.adi_opfitab == -1)
                TRdisplay("  < none >\n");
            else
                TRdisplay("%8d\n", op.adi_opfitab);
        }
    }
    TRdisplay("%s\n", "------------------------------------------------");
}

void adb_breakpoint(void) {}

}  // extern "C"
