// Finding fields and columns by name, and reaching the parts of a field
// entry and of the frame's current field. Names are stored lower case with
// a one-byte checksum (the exclusive-or of their characters); a lookup
// lower-cases the name it is given and compares the checksum before the
// name, so most entries that differ cost no string comparison.
#include <cstring>
#include <initializer_list>

#include <portlayer/cm.h>

#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

// The char * getters below return this shared one-byte text when there is nothing to name. Callers
// must treat it as read-only, since a write would show up in later empty answers.
char kEmpty[] = "";

// The current field of a frame, or null when there is none.
FIELD *current_entry(FRAME *frame)
{
    if (frame == nullptr)
        return nullptr;
    // Zero and up index the updatable list. A current field of -3 gives -(-3 + 1) = 2, so entry 2
    // of the display-only list.
    const int32_t current = frame->frcurfld;
    if (current >= 0)
        return FDfldofmd(frame, current, 1);
    // -(k + 1) names display-only field k; computed without overflow.
    return FDfldofmd(frame, -(current + 1), 0);
}

}  // namespace

extern "C" {

// Folds the bytes together with exclusive-or, unsigned so that the result stays within 0 to 255.
// Order does not count: "ab" and "ba" both give 0x61 ^ 0x62 = 3, which is why FDfind still
// compares the names. A null or empty name gives 0.
int32_t ZRFDcncCreateNameChecksum(const char *name)
{
    int32_t sum = 0;
    for (const char *p = name; p != nullptr && *p != '\0'; ++p)
        sum ^= static_cast<unsigned char>(*p);
    return sum;
}

// Linear search shared by fields and columns; header_of turns an array entry into its header. The
// first match wins, and null entries or entries without a header are passed over.
void *FDfind(void **array, const char *name, int32_t count, FD_HEADER_OF header_of)
{
    if (array == nullptr || name == nullptr || header_of == nullptr)
        return nullptr;
    // The length must be tested before the copy, because strcpy does not check the size of wanted.
    // A name that is too long finds nothing; it is not cut to fit.
    if (std::strlen(name) > FD_NAME_MAX)
        return nullptr;
    char wanted[FD_NAME_SIZE];
    std::strcpy(wanted, name);
    // Lower-casing works on the local copy and must come before the checksum, which is compared
    // with one taken over a lower-case name.
    CVlower(wanted);
    const int32_t sum = ZRFDcncCreateNameChecksum(wanted);
    for (int32_t i = 0; i < count; ++i) {
        if (array[i] == nullptr)
            continue;
        const FLDHEAD *header = header_of(array[i]);
        // Both tests must hold, so code that renames a field or column has to refresh flchksum
        // too, or the entry can no longer be found by name.
        if (header != nullptr && header->flchksum == sum && std::strcmp(header->fldname, wanted) == 0)
            return array[i];
    }
    return nullptr;
}

// Takes a void pointer so that it can serve as FDfind's header_of callback. Every tag other than
// FD_TABLE is read as a simple field.
FLDHEAD *ZRFDgfhGetFldHdr(void *entry)
{
    auto *field = static_cast<FIELD *>(entry);
    if (field == nullptr)
        return nullptr;
    // A simple field and a table field both begin with their header.
    if (field->fltag == FD_TABLE)
        return field->fld_var.fltblfld == nullptr ? nullptr : &field->fld_var.fltblfld->tfhdr;
    return field->fld_var.flregfld == nullptr ? nullptr : &field->fld_var.flregfld->flhdr;
}

FLDHEAD *ZRFDgchGetColHdr(void *column)
{
    return column == nullptr ? nullptr : &static_cast<TFCOLUMN *>(column)->flhdr;
}

// The result points into the field's own header, not to a copy, so it lasts only as long as the
// field does.
char *FDGFName(FIELD *entry)
{
    FLDHEAD *header = ZRFDgfhGetFldHdr(entry);
    return header == nullptr ? kEmpty : header->fldname;
}

char *FDGCName(TFCOLUMN *column) { return column == nullptr ? kEmpty : column->flhdr.fldname; }

// Searches the updatable list first, so a name present in both lists resolves there. nonseq must
// not be null; it ends as 1 for a display-only field and also when nothing is found, so test the
// returned pointer before relying on it.
FIELD *FDfndfld(FRAME *frame, const char *name, int32_t *nonseq)
{
    *nonseq = 0;
    if (frame != nullptr) {
        void *found = FDfind(reinterpret_cast<void **>(frame->frfld), name, frame->frfldno,
                             ZRFDgfhGetFldHdr);
        if (found != nullptr)
            return static_cast<FIELD *>(found);
    }
    *nonseq = 1;
    if (frame == nullptr)
        return nullptr;
    return static_cast<FIELD *>(FDfind(reinterpret_cast<void **>(frame->frnsfld), name,
                                       frame->frnsno, ZRFDgfhGetFldHdr));
}

TFCOLUMN *FDfndcol(TABLEFLD *table, const char *name)
{
    if (table == nullptr)
        return nullptr;
    return static_cast<TFCOLUMN *>(
        FDfind(reinterpret_cast<void **>(table->tfflds), name, table->tfcols, ZRFDgchGetColHdr));
}

// Mode 1 selects the updatable list and any other mode the display-only one. Indexes outside the
// list give null, so callers may pass an unchecked number.
FIELD *FDfldofmd(FRAME *frame, int32_t index, int32_t mode)
{
    if (frame == nullptr || index < 0)
        return nullptr;
    if (mode == 1)
        return frame->frfld != nullptr && index < frame->frfldno ? frame->frfld[index] : nullptr;
    return frame->frnsfld != nullptr && index < frame->frnsno ? frame->frnsfld[index] : nullptr;
}

char *FDgetname(FRAME *frame, int32_t index) { return FDGFName(FDfldofmd(frame, index, 1)); }

// For an updatable field the number is read from the header's flseq, or is -1 without a header. A
// display-only field is searched for by address, and a miss returns the list's count, not -1: with
// 3 entries, 3 means not found.
int32_t FDgtfldno(int32_t updatable, FRAME *frame, FIELD *entry, FLDHEAD **header)
{
    *header = ZRFDgfhGetFldHdr(entry);
    if (updatable)
        return *header == nullptr ? -1 : (*header)->flseq;
    const int32_t count = frame == nullptr || frame->frnsfld == nullptr ? 0 : frame->frnsno;
    for (int32_t i = 0; i < count; ++i)
        if (frame->frnsfld[i] == entry)
            return i;
    return frame == nullptr ? 0 : frame->frnsno;
}

// Matches by address, not by name, and returns the table field's index in the updatable list, or
// -1 when the table or frame is null or the table is not there.
int32_t FDcmptbl(FRAME *frame, TABLEFLD *table)
{
    for (int32_t i = 0; frame != nullptr && table != nullptr && i < frame->frfldno; ++i) {
        const FIELD *entry = FDfldofmd(frame, i, 1);
        if (entry != nullptr && entry->fltag == FD_TABLE && entry->fld_var.fltblfld == table)
            return i;
    }
    return -1;
}

void FDftbl(TABLEFLD *table, FRAME **frame, int32_t *index)
{
    // The order matters: the frame set for input and output is tried before the current form.
    // Either may be null, which FDcmptbl answers with -1.
    for (FRAME *candidate : {FDFTgetiofrm(), frcurfrm}) {
        const int32_t found = FDcmptbl(candidate, table);
        if (found >= 0) {
            *frame = candidate;
            *index = found;
            return;
        }
    }
    *frame = nullptr;
    *index = -1;
}

int32_t FDactive(FRAME *frame, TABLEFLD *table)
{
    // Only sequence numbers are compared, so the table must belong to this frame; another form's
    // table with the same flseq would match as well.
    return frame != nullptr && table != nullptr && frame->frcurfld == table->tfhdr.flseq ? 1 : 0;
}

int32_t FDtblcount(TABLEFLD *table) { return table == nullptr ? 0 : table->tfrows; }

int32_t FDrownum(TABLEFLD *table) { return table == nullptr ? 0 : table->tfcurrow; }

// For a table field this gives the current column's header, where ZRFDgfhGetFldHdr gives the
// table's own. It is null when tfcurcol is outside the columns.
FLDHEAD *FDgethdr(FIELD *entry)
{
    if (entry == nullptr || entry->fltag != FD_TABLE || entry->fld_var.fltblfld == nullptr)
        return ZRFDgfhGetFldHdr(entry);
    TFCOLUMN *column = fd::column_at(entry->fld_var.fltblfld, entry->fld_var.fltblfld->tfcurcol);
    return column == nullptr ? nullptr : &column->flhdr;
}

FLDTYPEINFO *FDgettype(FIELD *entry)
{
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return nullptr;
    if (entry->fltag != FD_TABLE)
        return &entry->fld_var.flregfld->fltype;
    TFCOLUMN *column = fd::column_at(entry->fld_var.fltblfld, entry->fld_var.fltblfld->tfcurcol);
    return column == nullptr ? nullptr : &column->fltype;
}

// For a table field the value is that of the cell at tfcurrow and tfcurcol; cell_value checks
// both, so a current row or column outside the table gives null.
FLDVALUE *FDgetval(FIELD *entry)
{
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return nullptr;
    if (entry->fltag != FD_TABLE)
        return &entry->fld_var.flregfld->flval;
    const TABLEFLD *table = entry->fld_var.fltblfld;
    return fd::cell_value(table, table->tfcurrow, table->tfcurcol);
}

char *FDfldnm(FRAME *frame)
{
    FIELD *entry = current_entry(frame);
    return entry == nullptr ? kEmpty : FDGFName(entry);
}

// Passes frcurfld on as an updatable index without decoding it, so a current display-only field,
// whose number is negative, gives the empty text. FDfldnm handles both kinds.
char *FDfldname(FRAME *frame)
{
    return frame == nullptr ? kEmpty : FDgetname(frame, frame->frcurfld);
}

// For a table field the answer is its row count, not a data type, so the caller must know which
// kind of field is current. -1 means there is no current field.
int32_t FDfldtype(FRAME *frame)
{
    const FIELD *entry = current_entry(frame);
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return -1;
    return entry->fltag == FD_TABLE ? entry->fld_var.fltblfld->tfrows
                                    : entry->fld_var.flregfld->fltype.fldatatype;
}

// As in FDfldtype, the meaning depends on the kind of field: a table field answers with tfupcode,
// a simple one with its length.
int32_t FDfldlen(FRAME *frame)
{
    const FIELD *entry = current_entry(frame);
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return -1;
    return entry->fltag == FD_TABLE ? entry->fld_var.fltblfld->tfupcode
                                    : entry->fld_var.flregfld->fltype.fllength;
}

// Returns the text kept in the type information, not what the field now displays. In a table field
// it comes from the current column.
char *FDfldval(FRAME *frame)
{
    const FLDTYPEINFO *type = FDgettype(current_entry(frame));
    return type == nullptr || type->flvalstr == nullptr ? kEmpty : type->flvalstr;
}

char *FDfldfmt(FRAME *frame)
{
    const FLDTYPEINFO *type = FDgettype(current_entry(frame));
    return type == nullptr || type->flfmtstr == nullptr ? kEmpty : type->flfmtstr;
}

int32_t FDfrmchg(FRAME *frame) { return frame == nullptr ? 0 : frame->frchange; }

}  // extern "C"
