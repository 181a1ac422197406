// Frames of the older layout: compiled frames an older form compiler left
// in applications, converted into frames of the current layout with the
// record constructors, field by field and trim item by trim item, before
// FDcrfrm completes them. Also the decoder of the printable encoding of
// binary data (four characters of six bits for three bytes).
#include <cstring>
#include <string>

#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_forms.h"

namespace {

// Datatypes an older type part maps onto.
constexpr int32_t kInteger = 30;
constexpr int32_t kFloat = 31;
constexpr int32_t kFixedText = 32;   // c
constexpr int32_t kLongText = 37;    // text, for more than 255 characters
constexpr int32_t kFixedTextMax = 255;
constexpr int32_t kCountBytes = 2;

// An older name as a terminated text: at most 15 characters are read, so a
// name without its terminator is still cut there. False for no name.
bool older_name(const char *stored, char (&name)[FD_OLD_NAME_SIZE])
{
    const std::size_t length = strnlen(stored, FD_OLD_NAME_SIZE - 1);
    std::memcpy(name, stored, length);
    name[length] = '\0';
    return length > 0;
}

// Builds `count` entries of an older array into `built`; false at the first
// that cannot be built (or a null array with entries).
bool build_fields(FRAME *frame, OLDFIELD **older, int32_t count, FIELD **built)
{
    if (count > 0 && older == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        built[i] = FD60fldbld(frame, older[i]);
        if (built[i] == nullptr)
            return false;
    }
    return true;
}

FIELD *build_table(OLDFIELD *older, const char *name)
{
    const OLDTBLFLD *body = older->of_var.oftblfld;
    FIELD *entry = FDnewfld(name, body->ofhdr.ofseq, FD_TABLE);
    if (entry == nullptr)
        return nullptr;
    TABLEFLD *table = entry->fld_var.fltblfld;
    FD60hdrcp(&older->of_var.oftblfld->ofhdr, &table->tfhdr);
    table->tfrows = body->ofrows;
    table->tfcols = body->ofcols;
    table->tfstart = body->ofstart;
    table->tfrowlines = body->ofrowlines;
    if (table->tfcols > 0 && body->offlds == nullptr)
        return nullptr;
    if (FDtblalloc(table) == 0)
        return nullptr;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        char column_name[FD_OLD_NAME_SIZE];
        const OLDTFCOLUMN *column = body->offlds[c];
        if (column == nullptr || !older_name(column->ofhdr.ofname, column_name))
            return nullptr;
        table->tfflds[c] = FDnewcol(column_name, column->ofhdr.ofseq);
        if (table->tfflds[c] == nullptr)
            return nullptr;
    }
    for (int32_t c = 0; c < table->tfcols; ++c) {
        OLDTFCOLUMN *column = body->offlds[c];
        FD60hdrcp(&column->ofhdr, &table->tfflds[c]->flhdr);
        if (FD60tycp(&column->oftype, &table->tfflds[c]->fltype) == 0)
            return nullptr;
    }
    for (int32_t c = 0; c < table->tfcols; ++c)
        if (FDcolalloc(table, table->tfflds[c]) == 0)
            return nullptr;
    return entry;
}

}  // namespace

extern "C" {

FRAME *FDcvto60(FRAME *frame)
{
    auto *older = reinterpret_cast<OLDFRAME *>(frame);
    if (older == nullptr)
        return nullptr;
    char name[FD_OLD_NAME_SIZE];
    older_name(older->ofrname, name);
    FRAME *built = FDnewfrm(name);
    if (built == nullptr)
        return nullptr;
    built->frfldno = older->ofrfldno;
    built->frnsno = older->ofrnsno;
    built->frtrimno = older->ofrtrimno;
    built->frmaxx = older->ofrmaxx;
    built->frmaxy = older->ofrmaxy;
    built->frposx = older->ofrposx;
    built->frposy = older->ofrposy;
    built->frmflags = older->ofrmflags;
    if (FDfralloc(built) == 0)
        return nullptr;
    if (!build_fields(built, older->ofrfld, built->frfldno, built->frfld)
        || !build_fields(built, older->ofrnsfld, built->frnsno, built->frnsfld))
        return nullptr;
    if (built->frtrimno > 0 && older->ofrtrim == nullptr)
        return nullptr;
    for (int32_t i = 0; i < built->frtrimno; ++i) {
        built->frtrim[i] = FD60trmbld(older->ofrtrim[i]);
        if (built->frtrim[i] == nullptr)
            return nullptr;
    }
    return built;
}

FIELD *FD60fldbld(FRAME *, OLDFIELD *older)
{
    // Both kinds of body begin with the header, and so with the name.
    if (older == nullptr || older->of_var.ofregfld == nullptr)
        return nullptr;
    char name[FD_OLD_NAME_SIZE];
    if (!older_name(older->of_var.ofregfld->ofhdr.ofname, name))
        return nullptr;
    if (older->oftag != FD_REGULAR)
        return build_table(older, name);
    OLDREGFLD *body = older->of_var.ofregfld;
    FIELD *entry = FDnewfld(name, body->ofhdr.ofseq, older->oftag);
    if (entry == nullptr)
        return nullptr;
    SIMPLEFLD *field = entry->fld_var.flregfld;
    FD60hdrcp(&body->ofhdr, &field->flhdr);
    if (FD60tycp(&body->oftype, &field->fltype) == 0)
        return nullptr;
    FD60valcp(&body->ofval, &field->flval);
    return FDflalloc(entry) != 0 ? entry : nullptr;
}

TRIM *FD60trmbld(OLDTRIM *older)
{
    if (older == nullptr)
        return nullptr;
    return FDnewtrim(older->otrmstr != nullptr ? older->otrmstr : "", older->otrmy, older->otrmx);
}

void FD60hdrcp(OLDFLDHEAD *older, FLDHEAD *header)
{
    header->fltitle = older->oftitle;
    header->fltitx = older->oftitx;
    header->fltity = older->oftity;
    header->flposx = older->ofposx;
    header->flposy = older->ofposy;
    header->flmaxx = older->ofmaxx;
    header->flmaxy = older->ofmaxy;
    header->fldflags = older->offlags;
}

int32_t FD60tycp(OLDTYPEINFO *older, FLDTYPEINFO *type)
{
    type->fldefault = older->ofdefault;
    type->fllength = older->oflength;
    type->flwidth = older->ofwidth;
    type->fldatax = older->ofdatax;
    type->fldataln = older->ofdataln;
    type->flvalstr = older->ofvalstr;
    type->flvalmsg = older->ofvalmsg;
    char *format = older->offmtstr != nullptr ? older->offmtstr : zrUGempty;
    switch (older->ofdatatype) {
    case FD_OLD_INTEGER:
    case FD_OLD_FLOAT:
        type->fldatatype = older->ofdatatype == FD_OLD_INTEGER ? kInteger : kFloat;
        if (format[0] != '-' && format[0] != '+') {
            // Numbers of the older compiler are shown left-justified.
            format = FEsalloc(("-" + std::string(format)).c_str());
            if (format == nullptr) {
                ZRUGbmaBadMemoryAllocation("FD60tycp");
                return 0;
            }
        }
        break;
    case FD_OLD_CHARACTER:
        if (type->fllength <= kFixedTextMax) {
            type->fldatatype = kFixedText;
        } else {
            type->fldatatype = kLongText;
            type->fllength += kCountBytes;
        }
        if (format[0] == '-')
            ++format;
        break;
    default:
        type->fldatatype = older->ofdatatype;
        break;
    }
    type->flfmtstr = format;
    return 1;
}

void FD60valcp(OLDFLDVALUE *older, FLDVALUE *value) { value->fldatay = older->ofdatay; }

int32_t CFdecode(char *text, char *out, int32_t bytes)
{
    if (text == nullptr || out == nullptr)
        return 0;
    for (char *p = text; *p != '\0'; ++p)
        if (*p == '~')
            *p = '\\';
    // Each character stands for six bits, '!' for 0 up to '`' for 63.
    auto six = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - 33) & 63u; };
    int32_t written = 0;
    const char *group = text;
    while (written < bytes) {
        if (group[0] == '\0' || group[1] == '\0' || group[2] == '\0' || group[3] == '\0')
            break;
        const unsigned a = six(group[0]), b = six(group[1]), c = six(group[2]), d = six(group[3]);
        const unsigned char decoded[3] = {static_cast<unsigned char>((a << 2) | (b >> 4)),
                                          static_cast<unsigned char>(((b & 15u) << 4) | (c >> 2)),
                                          static_cast<unsigned char>(((c & 3u) << 6) | d)};
        const int32_t taken = bytes - written >= 3 ? 3 : bytes - written;
        std::memcpy(out + written, decoded, static_cast<std::size_t>(taken));
        written += taken;
        group += 4;
    }
    return written;
}

}  // extern "C"
