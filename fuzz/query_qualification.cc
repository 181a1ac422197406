// Fuzz target of query texts: the input's first byte picks the dialect (its
// value modulo 3, plus 1) and, with bit 0x4, the single-value form; the
// rest is the query text. FDrngchk runs over the integer field and the
// char(20) field of a form built in code, once with a sink that appends
// every piece to a bounded text and once without; then the text, cut to
// each field's display buffer, is separated into operator and value by
// FDqrydata. Errors are kept quiet; the form's tag is freed each run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_memory.h"

namespace {

constexpr std::size_t kKeptBytes = 4096;

int32_t quiet(const char *, const char *) { return 0; }

FIELD *field(const char *name, int32_t sequence, int32_t datatype, int32_t length, const char *format,
             int32_t width)
{
    FIELD *entry = FDnewfld(name, sequence, FD_REGULAR);
    SIMPLEFLD *simple = entry->fld_var.flregfld;
    simple->fltype.fldatatype = datatype;
    simple->fltype.fllength = length;
    simple->fltype.flfmtstr = FEsalloc(format);
    simple->fltype.flwidth = width;
    simple->fltype.fldataln = width;
    simple->flhdr.flmaxx = width;
    simple->flhdr.flmaxy = 1;
    return entry;
}

int32_t append(void *argument, QUALPIECE *piece)
{
    auto *kept = static_cast<std::string *>(argument);
    if (piece->qp_kind == FD_QP_TEXT && kept->size() < kKeptBytes)
        kept->append(static_cast<const char *>(piece->qp_pointer));
    else if (kept->size() < kKeptBytes)
        kept->append("?");
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t dialect = data[0] % 3 + 1;
    const int32_t single = (data[0] & 0x4) != 0 ? 1 : 0;
    const std::string text(reinterpret_cast<const char *>(data) + 1,
                           std::min<std::size_t>(size - 1, UINT16_MAX - 2));
    zrugfrs_setting(nullptr, quiet);
    const FE_TAG tag = FEbegintag();
    FRAME *frame = FDnewfrm("fuzz");
    frame->frfldno = 2;
    FDfralloc(frame);
    frame->frfld[0] = field("qty", 0, DB_INT_TYPE, 4, "-i10", 10);
    frame->frfld[1] = field("name", 1, DB_CHA_TYPE, 20, "c20", 20);
    if (FDcrfrm(&frame) == 1) {
        std::vector<unsigned char> counted(text.size() + 2);
        const auto count = static_cast<uint16_t>(text.size());
        std::memcpy(counted.data(), &count, sizeof count);
        std::memcpy(counted.data() + 2, text.data(), text.size());
        DB_DATA_VALUE query{counted.data(), static_cast<int32_t>(counted.size()), DB_LTXT_TYPE, 0};
        for (const char *name : {"qty", "name"}) {
            std::string kept;
            FDrngchk(frame, name, nullptr, &query, 1, "t", name, single, dialect, "where ", append, &kept);
            FDrngchk(frame, name, nullptr, &query, 0, nullptr, nullptr, single, dialect, nullptr, nullptr,
                     nullptr);
        }
        for (int32_t i = 0; i < 2; ++i) {
            FLDVALUE *value = &frame->frfld[i]->fld_var.flregfld->flval;
            const auto room = static_cast<std::size_t>(value->fldisp->db_length - 2);
            const auto shown = static_cast<uint16_t>(std::min(room, text.size()));
            std::memcpy(value->fldisp->db_data, &shown, sizeof shown);
            std::memcpy(value->flbufr, text.data(), shown);
            FDqrydata(frame, i, 1, 0, 0, 0);
        }
    }
    FEendtag();
    ZRUGtagFree(tag);
    return 0;
}
