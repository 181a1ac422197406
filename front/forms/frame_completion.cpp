// Completing a loaded frame: a form that comes from the catalogs, a form
// image file or compiled form data has headers and type parts only; here
// every field gets its value parts, parsed formats and edit masks, a frame
// of the older layout is converted first, and the frame's checks and
// derivations are parsed. The embedded run time, when the program has it,
// is asked to switch off the host language for the time of the completion
// and to end the transaction a parse opened to load lists.
#include <initializer_list>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "embed_items.h"
#include "embed_session.h"
#include "fe_forms.h"
#include "forms/field_parts.h"
#include "forms/images/frame_images.h"

namespace {

constexpr int kByAddress = 1;
constexpr int kCommit = 3;

// The session's host language set to 0 while it lives, put back after.
class HostLanguage {
public:
    HostLanguage() : previous_(ZRlang != nullptr ? ZRlang(0) : 0) {}
    ~HostLanguage()
    {
        if (ZRlang != nullptr)
            ZRlang(previous_);
    }
    HostLanguage(const HostLanguage &) = delete;
    HostLanguage &operator=(const HostLanguage &) = delete;

private:
    int32_t previous_;
};

// Formats and edit masks of a field's parts; neither fails the field.
int32_t format_and_mask(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value)
{
    FDcrfmt(header, type, value);
    ZRFDemask(header, type);
    return 1;
}

int32_t format_only(FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value)
{
    return FDcrfmt(header, type, value);
}

// Runs `complete` on every updatable field, then on every display-only
// field; false at the first failure.
template <class Complete>
bool every_field(FRAME *frame, Complete complete)
{
    for (int32_t mode : {1, 0}) {
        const int32_t count = mode == 1 ? frame->frfldno : frame->frnsno;
        for (int32_t i = 0; i < count; ++i)
            if (!complete(FDfldofmd(frame, i, mode)))
                return false;
    }
    return true;
}

}  // namespace

namespace fd {

bool transaction_open()
{
    if (ZRLQisInqSqlio == nullptr)
        return false;
    int32_t open = 0;
    ZRLQisInqSqlio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof open, &open, ZR_ITEM_TRANSACTION);
    return open != 0;
}

void end_list_transaction(bool open_before)
{
    if (ZRFDggvGetGetlistVar() != nullptr && !open_before && ZRsqInit != nullptr && ZRxact != nullptr) {
        ZRsqInit(nullptr);
        ZRxact(kCommit);
    }
}

}  // namespace fd

extern "C" {

int32_t FDcrfld(FRAME *frame, FIELD *entry)
{
    const char *form = fd::frame_name(frame);
    if (entry == nullptr)
        return 0;
    if (entry->fltag != FD_TABLE) {
        if (FDflalloc(entry) == 0) {
            ZRFDerror(E_FD1F47_FIELD_NOT_READY, 2, form, FDGFName(entry));
            return 0;
        }
    } else {
        TABLEFLD *table = entry->fld_var.fltblfld;
        TFCOLUMN **loaded = table->tfflds;
        if (FDtblalloc(table) == 0) {
            ZRFDerror(E_FD1F4C_TABLE_NOT_READY, 2, form, table->tfhdr.fldname);
            return 0;
        }
        table->tfflds = loaded;
        for (int32_t c = 0; c < table->tfcols; ++c)
            if (FDcolalloc(table, fd::column_at(table, c)) == 0) {
                ZRFDerror(E_FD1F4D_COLUMN_NOT_READY, 1, form);
                return 0;
            }
    }
    FDsfldtrv(entry, format_and_mask, FD_ROWS_FIRST);
    return 1;
}

int32_t FDcrfrm(FRAME **frame_inout)
{
    const HostLanguage host_language;
    FRAME *frame = *frame_inout;
    if (frame == nullptr)
        return 0;
    if (reinterpret_cast<const unsigned char *>(frame)[0] != 0) {
        // An older frame begins with its name.
        char name[FD_NAME_SIZE];
        fd::copy_name(name, reinterpret_cast<const char *>(frame));
        frame = FDcvto60(frame);
        if (frame == nullptr) {
            ZRFDerror(E_FD2102_OLD_LAYOUT, 1, name);
            return 0;
        }
        if (!every_field(frame, [](FIELD *entry) {
                return FDsfldtrv(entry, format_only, FD_ROWS_FIRST) != 0;
            }))
            return 0;
    } else if (!every_field(frame, [frame](FIELD *entry) { return FDcrfld(frame, entry) != 0; })) {
        return 0;
    }
    const bool open_before = fd::transaction_open();
    if (FDparse(frame) != 0)
        return 0;
    fd::end_list_transaction(open_before);
    frame->frmode = 2;
    FTnewfrm(0);
    *frame_inout = frame;
    return 1;
}

}  // extern "C"
