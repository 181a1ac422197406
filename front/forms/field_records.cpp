// Field entries and columns. A FIELD entry and its record (a SIMPLEFLD or a
// TABLEFLD) are one allocation, the record right behind the entry at the
// next boundary suited to any object; a column is a record of its own. The
// value parts come later, when the form is completed.
#include <cstddef>
#include <cstdio>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

// The record's place behind the entry.
constexpr std::size_t kRecordOffset =
    (sizeof(FIELD) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

// A zeroed block under the current tag, or null after printing why.
void *zeroed_block(std::size_t bytes, const char *routine)
{
    void *block = FEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr);
    if (block == nullptr) {
        char text[1000];
        ZRUGber(text, sizeof text, E_UG0009_NO_MEMORY, 0, 1, routine);
        std::fprintf(stderr, "%s\n", text);
    }
    return block;
}

}  // namespace

extern "C" {

FIELD *FDnewfld(const char *name, int32_t sequence, int32_t kind)
{
    const std::size_t record = kind == FD_REGULAR ? sizeof(SIMPLEFLD) : sizeof(TABLEFLD);
    auto *block = static_cast<unsigned char *>(zeroed_block(kRecordOffset + record, "FDnewfld"));
    if (block == nullptr)
        return nullptr;
    auto *entry = reinterpret_cast<FIELD *>(block);
    // Both records begin with their header.
    FLDHEAD *header;
    if (kind == FD_REGULAR) {
        entry->fld_var.flregfld = reinterpret_cast<SIMPLEFLD *>(block + kRecordOffset);
        header = &entry->fld_var.flregfld->flhdr;
    } else {
        entry->fld_var.fltblfld = reinterpret_cast<TABLEFLD *>(block + kRecordOffset);
        header = &entry->fld_var.fltblfld->tfhdr;
    }
    entry->fltag = kind;
    fd::copy_name(header->fldname, name);
    header->flseq = sequence;
    return entry;
}

TFCOLUMN *FDnewcol(const char *name, int32_t sequence)
{
    auto *column = static_cast<TFCOLUMN *>(zeroed_block(sizeof(TFCOLUMN), "FDnewcol"));
    if (column == nullptr)
        return nullptr;
    fd::copy_name(column->flhdr.fldname, name);
    column->flhdr.flseq = sequence;
    return column;
}

}  // extern "C"
