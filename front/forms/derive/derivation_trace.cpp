// The derivation trace: while ZRFVddpDebugPrint is set, the formula parser
// writes to "zrprtfrs.log" in the current directory which formula it
// parses, the trace text of each reduction, the tree it built and the
// DERIVE record of each formula. The file is opened (rewritten) at the
// first traced formula of the process and kept open; when it cannot be
// opened the trace is switched off.
#include <cstdint>
#include <cstdio>

#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "fe_forms.h"

namespace {

// A relative name, so the log lands in whatever directory is current at the moment of the open.
constexpr const char *kTraceFile = "zrprtfrs.log";

// Null until ZRFVdtDrvTrace has opened the log. The other writers go through tracing(), which
// tests it, so a dump requested before the first traced formula writes nothing.
FILE *trace_file = nullptr;
// Set only after a successful open. A failed open leaves it false and clears the switch, so
// setting the switch again makes the next formula try the open once more.
bool trace_opened = false;

// Both tests are needed: the switch can be on before the file is open, and it can be turned off
// while the file stays open.
bool tracing() { return ZRFVddpDebugPrint != nullptr && trace_file != nullptr; }

// Lets an integer member be printed with %p, which takes a pointer argument.
const void *as_pointer(intptr_t value) { return reinterpret_cast<const void *>(value); }

void dump_chain(const char *name, const DRVREL *chain)
{
    // An empty chain adds no lines; the caller has already printed its null head pointer.
    if (chain == nullptr)
        return;
    SIfprintf(trace_file, "Dumping `%s' chain.\n", name);
    for (const DRVREL *link = chain; link != nullptr; link = link->next) {
        SIfprintf(trace_file, "Dumping `DRVREL' at `%p'.\n", static_cast<const void *>(link));
        SIfprintf(trace_file, "Member `fld' points to `%p'.\n", static_cast<const void *>(link->fld));
        // A link to a simple field has column -1, which shows here as ffffffff.
        SIfprintf(trace_file, "Member `colno' has value `%x'.\n", static_cast<unsigned>(link->colno));
        SIfprintf(trace_file, "Member `next' points to `%p'.\n", static_cast<const void *>(link->next));
    }
}

const char *type_name(int32_t type)
{
    // Indexed directly by node type, so the order must follow the DRV_ numbers and DRV_DCONST must
    // be the index of the last name. Type 3, for example, gives "PLUS". The range test in the
    // return keeps other numbers from reading outside the table.
    static constexpr const char *kNames[] = {
        "ICONST", "FCONST", "SCONST", "PLUS", "MINUS", "MULT", "DIV", "EXP", "UMINUS",
        "MAX", "MIN", "AVG", "SUM", "COUNT", "SIMPE FIELD", "TF COLUMN", "DCONST"};
    return type >= 0 && type <= DRV_DCONST ? kNames[type] : "UNKNOWN";
}

}  // namespace

extern "C" {

// ZRFVdinit calls this before it checks its own arguments, so each of the four pointers may be
// null here.
void ZRFVdtDrvTrace(FRAME *frame, FIELD *entry, FLDHEAD *header, FLDTYPEINFO *type)
{
    // Tests the switch alone rather than tracing(), because on the first call the file is not open
    // yet and this function is what opens it.
    if (ZRFVddpDebugPrint == nullptr)
        return;
    if (!trace_opened) {
        if (SIopen_private(kTraceFile, 0, &trace_file) != 0) {
            trace_file = nullptr;
            // Clearing the switch makes the later trace calls return at once instead of retrying
            // the open for each formula.
            ZRFVddpDebugPrint = nullptr;
            return;
        }
        trace_opened = true;
    }
    const char *form = frame != nullptr ? frame->frname : "";
    const char *name = header != nullptr ? header->fldname : "";
    SIfprintf(trace_file, "Preparing to parse derivation string for ");
    // A null entry is worded as a simple field. The table field's name is read only under
    // FD_TABLE, since fld_var holds a table field only then.
    if (entry == nullptr || entry->fltag != FD_TABLE)
        SIfprintf(trace_file, "field `%s' in form `%s'.\n", name, form);
    else
        SIfprintf(trace_file, "column `%s' of table field `%s' in form `%s'.\n", name,
                  entry->fld_var.fltblfld->tfhdr.fldname, form);
    SIfprintf(trace_file, "Derivation string is:\n `%s'\n",
              type != nullptr && type->flvalstr != nullptr ? type->flvalstr : "");
}

void ZRFVdtpDrvTracePrint(const char *text)
{
    // The text goes through "%s" so that a percent sign in it is printed and not taken as a
    // conversion.
    if (tracing())
        SIfprintf(trace_file, "%s", text);
}

// The record is read without a null test once tracing is on, so callers must pass an existing
// DERIVE.
void ZRFVddDbgDump(DERIVE *derive)
{
    if (!tracing())
        return;
    SIfprintf(trace_file, "Dumping DERIVE at `%p'.\n", static_cast<const void *>(derive));
    SIfprintf(trace_file, "Member `srclist' points to `%p'.\n", static_cast<const void *>(derive->srclist));
    dump_chain("srclist", derive->srclist);
    SIfprintf(trace_file, "Member `deplist' points to `%p'.\n", static_cast<const void *>(derive->deplist));
    dump_chain("deplist", derive->deplist);
    const AGGINFO *info = derive->agginfo;
    SIfprintf(trace_file, "Member `agginfo' points to `%p'.\n", static_cast<const void *>(info));
    // The aggregate slots are printed only when the record has an AGGINFO; without one the null
    // pointer above is the whole report.
    if (info != nullptr) {
        SIfprintf(trace_file, "Dumping `agginfo'.\n");
        SIfprintf(trace_file, "Member `aggflags' = `%p'.\n", as_pointer(info->aggflags));
        SIfprintf(trace_file, "Member cntagg' points to `%p'.\n", static_cast<const void *>(info->cntagg));
        SIfprintf(trace_file, "Member maxagg' points to `%p'.\n", static_cast<const void *>(info->maxagg));
        SIfprintf(trace_file, "Member minagg' points to `%p'.\n", static_cast<const void *>(info->minagg));
        SIfprintf(trace_file, "Member sumagg' points to `%p'.\n", static_cast<const void *>(info->sumagg));
        SIfprintf(trace_file, "Member avgagg' points to `%p'.\n", static_cast<const void *>(info->avgagg));
    }
    SIfprintf(trace_file, "Member `drvflags' = `%x'.\n", static_cast<unsigned>(derive->drvflags));
}

// Writes the node, then its left subtree, then its right one, by recursion. For a + b the order is
// the PLUS node, a, b, with two "is NULL" lines after each leaf. A null root writes nothing.
void ZRFVdnDumpNode(DRVNODE *node)
{
    if (!tracing() || node == nullptr)
        return;
    // Taken from the current type part that ZRFVdinit sets, not from the node, so the same formula
    // text is repeated above every node of the tree.
    const char *text = vl_curtype != nullptr && vl_curtype->flvalstr != nullptr ? vl_curtype->flvalstr : "";
    SIfprintf(trace_file, "Derivation string `%s'.\n", text);
    SIfprintf(trace_file, "Dumping Node at `%p'.\n", static_cast<const void *>(node));
    SIfprintf(trace_file, "Node type is `%s'.\n", type_name(node->type));
    SIfprintf(trace_file, "Member `fld' points to `%p'.\n", static_cast<const void *>(node->fld));
    SIfprintf(trace_file, "Member `colno' has value `%x'.\n", static_cast<unsigned>(node->colno));
    SIfprintf(trace_file, "Member `result' points to `%p'.\n", static_cast<const void *>(node->result));
    SIfprintf(trace_file, "Member `cresult' points to `%p'.\n", static_cast<const void *>(node->cresult));
    SIfprintf(trace_file, "Member `fdesc' points to `%p'.\n", static_cast<const void *>(node->fdesc));
    SIfprintf(trace_file, "Member `left' points to `%p'.\n", static_cast<const void *>(node->left));
    SIfprintf(trace_file, "Member `right' points to `%p'.\n", static_cast<const void *>(node->right));
    SIfprintf(trace_file, "Member `agghdr' points to `%p'.\n", static_cast<const void *>(node->agghdr));
    SIfprintf(trace_file, "Member `workspace' = `%p'.\n", as_pointer(node->workspace));
    // Printed as 32 bits in hexadecimal: an id of -1 shows as ffffffff.
    SIfprintf(trace_file, "Member `fid' = `%x'.\n", static_cast<unsigned>(static_cast<int32_t>(node->fid)));
    SIfprintf(trace_file, "Member `drv_excb' points to `%p'.\n", static_cast<const void *>(node->drv_excb));
    SIfprintf(trace_file, "Member `res_inx' = `%x'.\n", static_cast<unsigned>(node->res_inx));
    SIfprintf(trace_file, "Member `cres_inx' = `%x'.\n", static_cast<unsigned>(node->cres_inx));
    SIfprintf(trace_file, "Member `coer_fid' = `%x'.\n\n",
              static_cast<unsigned>(static_cast<int32_t>(node->coer_fid)));
    if (node->left != nullptr) {
        SIfprintf(trace_file, "Dumping left branch.\n");
        ZRFVdnDumpNode(node->left);
    } else {
        SIfprintf(trace_file, "Left branch is NULL.\n");
    }
    if (node->right != nullptr) {
        SIfprintf(trace_file, "Dumping right branch.\n");
        ZRFVdnDumpNode(node->right);
    } else {
        SIfprintf(trace_file, "Right branch is NULL.\n");
    }
}

}  // extern "C"
