// The COPY debug dump: the statement, the control block and each column's
// map appended to the file ZR_COPY_DBG_DUMP names, before any file of the
// copy is opened. A dump that cannot be written is skipped silently.
#include <cstdio>
#include <string>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "copy_private.h"
#include "embed_protocol.h"
#include "runtime_calls.h"

namespace {

// Builds the text as the signed number, " : ", then "nullable " for a negative type and the name
// found under the absolute value. So 21 gives "21 : DB_VCH_TYPE" and -21 gives "-21 : nullable
// DB_VCH_TYPE".
std::string type_text(int32_t type)
{
    struct Name {
        int32_t id;
        const char *name;
    };
    static constexpr Name names[] = {
        {3, "DB_DTE_TYPE"},   {5, "DB_MNY_TYPE"},   {10, "DB_DEC_TYPE"},  {16, "DB_LBIT_TYPE"},
        {20, "DB_CHA_TYPE"},  {21, "DB_VCH_TYPE"},  {22, "DB_LVCH_TYPE"}, {23, "DB_BYTE_TYPE"},
        {24, "DB_VBYTE_TYPE"}, {30, "DB_INT_TYPE"}, {31, "DB_FLT_TYPE"},  {32, "DB_CHR_TYPE"},
        {37, "DB_TXT_TYPE"},  {41, "DB_LTXT_TYPE"}, {43, "DB_DMY_TYPE"},  {44, "DB_DBV_TYPE"},
        {51, "DB_QTXT_TYPE"},
    };
    // The number is written with its sign before any lookup, so a type missing from the table can
    // still be told from the dump.
    std::string text = std::to_string(type) + " : ";
    if (type < 0)
        text += "nullable ";
    // The table holds positive ids only; without dropping the sign no nullable type would find its
    // name.
    const int32_t base = type < 0 ? -type : type;
    const char *name = "DB_unknown_TYPE";
    for (const Name &entry : names)
        if (entry.id == base)
            name = entry.name;
    return text + name;
}

// A value that is neither direction gives "UNKNOWN", so a control block with an unset direction
// can still be dumped.
const char *direction_text(int32_t direction)
{
    return direction == ZR_CP_INTO ? "CPY_INTO" : direction == ZR_CP_FROM ? "CPY_FROM" : "UNKNOWN";
}

const char *filetype_text(int32_t type)
{
    return type == ZR_CP_BIN_FILE ? "BIN_FILE"
           : type == ZR_CP_TXT_FILE ? "TXT_FILE"
           : type == ZR_CP_VAR_FILE ? "VAR_FILE"
                                    : "UNKNOWN";
}

// Passing a null pointer to a %s conversion is undefined, so the file and log names go through
// here and print as nothing when absent.
const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }

}  // namespace

// Only reads the control block. The result is 1 when the name gives no location or the file does
// not open, with nothing written; otherwise it is the status of the close.
extern "C" int32_t ZRcpdbgdump(ZR_CP_STRUCT *cb, const char *file_name)
{
    LOCATION location{};
    FILE *out = nullptr;
    // The location must be filled before the open uses it, which the order of the || ensures. Mode
    // "a" keeps the dumps already in the file.
    if (LOfroms(LO_PATH_FILE, file_name, &location) != OK ||
        SIfopen(&location, "a", SI_TXT, 80, &out) != OK)
        return 1;
    const ZR_CP_STRUCT &b = *cb;
    // The statement text comes from the session's connection, not from the control block, so
    // ZRlbqcb must be set up before the call.
    std::fprintf(out, "%s\n\nZR_CP_STRUCT copy_blk\n", ZRcgc_copy_text(ZRlbqcb->lq_cgc));
    // cp_status is a set of flag bits; %o takes an unsigned argument, hence the cast.
    std::fprintf(out, "  cp_status (octal): %o\n", static_cast<unsigned>(b.cp_status));
    std::fprintf(out, "  cp_direction: %s\n", direction_text(b.cp_direction));
    std::fprintf(out, "  cp_row_length: %d\n  cp_tup_length: %d\n  cp_num_domains: %d\n", b.cp_row_length,
                 b.cp_tup_length, b.cp_num_domains);
    std::fprintf(out, "  cp_rowcount: %d\n  cp_truncated: %d\n  cp_blanked: %d\n  cp_warnings: %d\n",
                 b.cp_rowcount, b.cp_truncated, b.cp_blanked, b.cp_warnings);
    std::fprintf(out, "  cp_badrows: %d\n  cp_logged: %d\n  cp_maxerrs: %d\n  cp_rbuf_size: %d\n",
                 b.cp_badrows, b.cp_logged, b.cp_maxerrs, b.cp_rbuf_size);
    std::fprintf(out, "  cp_filename: %s\n  cp_logname: %s\n", text_or_empty(b.cp_filename),
                 text_or_empty(b.cp_logname));
    std::fprintf(out, "  cp_sync_frequency: %d\n  cp_convert: %d\n  cp_format: %d\n  cp_tupcopy: %d\n",
                 b.cp_sync_frequency, b.cp_convert, b.cp_format, b.cp_tupcopy);
    std::fprintf(out, "  cp_varrows: %d\n  cp_continue: %d\n  cp_rowlog: %d\n  cp_program: %d\n", b.cp_varrows,
                 b.cp_continue, b.cp_rowlog, b.cp_program);
    std::fprintf(out, "  cp_filetype: %s\n", filetype_text(b.cp_filetype));
    // cp_copy_map must hold at least cp_num_domains entries; with a count of 0 the dump goes
    // straight to its closing rule.
    for (int32_t i = 0; i < b.cp_num_domains; ++i) {
        const ZR_CP_MAP &m = b.cp_copy_map[i];
        std::fprintf(out, "  ZR_CP_MAP copy_blk->cp_copy_map[%d]\n", i);
        std::fprintf(out, "    cp_rowlen: %d\n    cp_fieldlen: %d\n    cp_tuplen: %d\n", m.cp_rowlen,
                     m.cp_fieldlen, m.cp_tuplen);
        std::fprintf(out, "    cp_attrmap: %d\n    cp_attroffset: %d\n", m.cp_attrmap, m.cp_attroffset);
        // The temporary string lives until the fprintf call is complete, so its c_str() stays
        // valid. A cp_rowtype of -1, which the formatted copy handles as a dummy column, prints as
        // "-1 : nullable DB_unknown_TYPE".
        std::fprintf(out, "    cp_rowtype: %s\n    cp_rowprec: %d\n", type_text(m.cp_rowtype).c_str(), m.cp_rowprec);
        std::fprintf(out, "    cp_tuptype: %s\n    cp_tupprec: %d\n", type_text(m.cp_tuptype).c_str(), m.cp_tupprec);
        std::fprintf(out, "    cp_cvid: %d\n    cp_cvlen: %d\n    cp_cvprec: %d\n    cp_withnull: %d\n",
                     m.cp_cvid, m.cp_cvlen, m.cp_cvprec, m.cp_withnull);
        std::fprintf(out, "    cp_nultype: %d\n    cp_nullen: %d\n    cp_nulprec: %d\n", m.cp_nultype,
                     m.cp_nullen, m.cp_nulprec);
        // The precision limits the output to cp_nullen bytes, so the null text needs no
        // terminator; a zero byte inside it ends the output sooner. Without null data the line is
        // left out.
        if (m.cp_nuldata != nullptr)
            std::fprintf(out, "    cp_nuldata: %.*s\n", m.cp_nullen, m.cp_nuldata);
        std::fprintf(out, "    cp_valchk: %d\n    cp_isdelim: %d\n    cp_l_delim: %d\n", m.cp_valchk,
                     m.cp_isdelim, m.cp_l_delim);
        std::fprintf(out, "    cp_name: %s\n    cp_delim: %s\n", m.cp_name, m.cp_delim);
    }
    // Marks where one dump ends, as later ones are appended to the same file.
    std::fprintf(out, "-------------------------------------------------\n\n");
    return SIclose(out);
}
