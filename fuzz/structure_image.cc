// Fuzz target of structure images: the input is an image with its trailer,
// loaded in memory with the forms template table. A load either fails with
// its status or gives a frame whose every count, string and record can be
// read; the input buffer is never written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "fe_forms.h"
#include "fe_images.h"
#include "fe_memory.h"

namespace {

// The entry point loads a private copy of the input, checks the status and that the copy is
// unchanged, then walks the frame's fields and trim through the readers below. Each reader adds
// what it reads to this volatile total, so the compiler must keep the reads and a sanitizer can
// see one that leaves its memory. A broken rule goes to fail, which aborts the process.
volatile std::size_t sink;

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "structure_image: %s\n", what);
    std::abort();
}

void read_text(const char *text)
{
    if (text != nullptr)
        sink = sink + std::strlen(text);
}

void read_header(const FLDHEAD &header)
{
    // The bound stops the read at FD_NAME_SIZE when a name fills its space with no NUL.
    sink = sink + strnlen(header.fldname, FD_NAME_SIZE) + static_cast<std::size_t>(header.fldflags);
    read_text(header.fltitle);
}

void read_type(const FLDTYPEINFO &type)
{
    read_text(type.fldefault);
    read_text(type.flvalstr);
    read_text(type.flvalmsg);
    read_text(type.flfmtstr);
    // Addresses mean nothing outside the process that made them, so these must be null right after
    // a load.
    if (type.flvalchk != nullptr || type.flfmt != nullptr || type.flfmtlist != nullptr)
        fail("a run-time pointer came from the image");
}

void read_field(const FIELD *entry)
{
    if (entry == nullptr)
        return;
    // The tag selects which union member is valid; an entry with any other tag is passed over
    // unread.
    if (entry->fltag == FD_REGULAR) {
        if (const SIMPLEFLD *field = entry->fld_var.flregfld; field != nullptr) {
            read_header(field->flhdr);
            read_type(field->fltype);
            if (field->flval.fldata != nullptr || field->flval.flbufr != nullptr)
                fail("a value pointer came from the image");
        }
    } else if (entry->fltag == FD_TABLE) {
        if (const TABLEFLD *table = entry->fld_var.fltblfld; table != nullptr) {
            read_header(table->tfhdr);
            // A column count without an array reads nothing, and null columns are skipped.
            for (int32_t c = 0; c < table->tfcols && table->tfflds != nullptr; ++c)
                if (const TFCOLUMN *column = table->tfflds[c]; column != nullptr) {
                    read_header(column->flhdr);
                    read_type(column->fltype);
                }
            if (table->tfvalues != nullptr)
                sink = sink + static_cast<std::size_t>(table->tfvalues->fldatay);
            if (table->tfflags != nullptr)
                fail("cell flags came from the image");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A larger size would not fit the int32_t ds_size.
    if (size > 0x7FFFFFFF)
        return 0;
    const std::vector<uint8_t> original(data, data + size);
    std::vector<uint8_t> input = original;
    const FE_TAG tag = FEbegintag();
    DSDESC desc{};
    desc.ds_mode = DS_MODE_MEMORY;
    desc.ds_size = static_cast<int32_t>(size);
    void *root = input.empty() ? nullptr : input.data();
    const int32_t status = DSload(&desc, &root, &FdDStab);
    if (status != 0 && status != 1)
        fail("a load gave a status other than 0 and 1");
    if (input != original)
        fail("the image was written");
    // The last four bytes must be EB 03 00 00, little-endian 3 * 256 + 235 = 1003, before the root
    // is read as a FRAME. The size test comes first, so size - 4 cannot wrap below zero.
    const bool frame = size >= 8 && data[size - 4] == 0xEB && data[size - 3] == 0x03 && data[size - 2] == 0 &&
                       data[size - 1] == 0;
    if (status == 0 && frame) {
        const auto *loaded = static_cast<const FRAME *>(root);
        sink = sink + strnlen(loaded->frname, FD_NAME_SIZE);
        read_text(loaded->frcurnm);
        for (int32_t i = 0; i < loaded->frfldno && loaded->frfld != nullptr; ++i)
            read_field(loaded->frfld[i]);
        for (int32_t i = 0; i < loaded->frnsno && loaded->frnsfld != nullptr; ++i)
            read_field(loaded->frnsfld[i]);
        for (int32_t i = 0; i < loaded->frtrimno && loaded->frtrim != nullptr; ++i)
            if (loaded->frtrim[i] != nullptr)
                read_text(loaded->frtrim[i]->trmstr);
    }
    // The tag is freed only after the last read of the frame.
    FEendtag();
    ZRUGtagFree(tag);
    return 0;
}
