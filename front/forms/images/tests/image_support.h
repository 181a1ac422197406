// Support of the image tests: the form the golden image holds, a frame
// written out member by member (so that two frames compare as text), and
// images written to and read from files.
#ifndef FRONT_FORMS_IMAGES_TESTS_IMAGE_SUPPORT_H
#define FRONT_FORMS_IMAGES_TESTS_IMAGE_SUPPORT_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fe_forms.h"
#include "fe_images.h"
#include "form_builder.h"

namespace images_test {

// An order form: a simple field qty (title "Qty:", format "-i5"), a table
// field items of two columns a ("c3") and b ("c4"), trim "Order" and
// "Items", as a loader leaves it before completion.
inline FRAME *order_form()
{
    using forms_test::FieldSpec;
    // The sequence numbers 0 here and 1 for items match the order of the list given to frame_of,
    // so qty is field 0 and items field 1. The server tests index the loaded frame the same way.
    FIELD *qty = forms_test::simple_field(FieldSpec{"qty", DB_INT_TYPE, 4, "-i5", 5}, 0);
    qty->fld_var.flregfld->flhdr.fltitle = FEsalloc("Qty:");
    qty->fld_var.flregfld->flhdr.flposx = 10;
    qty->fld_var.flregfld->flhdr.flposy = 2;
    FIELD *items = forms_test::table_field(
        "items", 1, 3, {FieldSpec{"a", DB_CHA_TYPE, 3, "c3", 3}, FieldSpec{"b", DB_CHA_TYPE, 4, "c4", 4}});
    FRAME *frame = forms_test::frame_of("orders", {qty, items});
    // frtrimno has to agree with the array allocated next. The dump walks frtrim by this count, so
    // a third trim needs the count, the allocation and a new element changed together.
    frame->frtrimno = 2;
    frame->frtrim = static_cast<TRIM **>(FEreqmem(0, 2 * sizeof(TRIM *), 1, nullptr));
    frame->frtrim[0] = FDnewtrim("Order", 0, 0);
    frame->frtrim[1] = FDnewtrim("Items", 4, 0);
    frame->frmaxx = 40;
    frame->frmaxy = 10;
    frame->frmflags = FD_FRM_BORDER;
    return frame;
}

// Null and empty stay apart: a null prints as (null) without quotes, an empty string as two
// quotes. A load that turned one into the other would therefore show up when two dumps are
// compared.
inline std::string text(const char *value) { return value == nullptr ? "(null)" : "\"" + std::string(value) + "\""; }

inline void dump_header(std::ostringstream &out, const FLDHEAD &h)
{
    // strnlen bounds the read because a name that fills all FD_NAME_SIZE bytes carries no NUL. The
    // title goes through text() instead, since it may be null.
    out << " name=" << std::string(h.fldname, strnlen(h.fldname, FD_NAME_SIZE)) << " seq=" << h.flseq << " title=" << text(h.fltitle) << " at=" << h.fltitx
        << "," << h.fltity << " pos=" << h.flposx << "," << h.flposy << " size=" << h.flmaxx << "x"
        << h.flmaxy << " intrp=" << h.flintrp << " flags=" << h.fldflags << "," << h.fld2flags
        << " sum=" << h.flchksum << " entact=" << h.flentact;
}

inline void dump_type(std::ostringstream &out, const FLDTYPEINFO &t)
{
    out << " default=" << text(t.fldefault) << " len=" << t.fllength << " prec=" << t.flprec
        << " width=" << t.flwidth << " data=" << t.fldatax << "," << t.fldataln << " type=" << t.fldatatype
        << " op=" << t.floper << " check=" << text(t.flvalstr) << " msg=" << text(t.flvalmsg)
        << " format=" << text(t.flfmtstr);
}

// Writes one record for a simple field, or one for a table field followed by a line for each
// column. Both kinds share dump_header, and simple fields and columns share dump_type, so a member
// added there shows in all of them.
inline void dump_field(std::ostringstream &out, const FIELD *entry)
{
    // The tag is checked before fld_var is read as a simple or a table field. An entry with
    // another tag gets a fixed line, which lets the dump run over frames loaded from damaged
    // images.
    if (entry == nullptr || entry->fld_var.flregfld == nullptr ||
        (entry->fltag != FD_REGULAR && entry->fltag != FD_TABLE)) {
        out << "(no field)\n";
        return;
    }
    if (entry->fltag == FD_REGULAR) {
        const SIMPLEFLD *f = entry->fld_var.flregfld;
        out << "simple";
        dump_header(out, f->flhdr);
        dump_type(out, f->fltype);
        out << " line=" << f->flval.fldatay << "\n";
        return;
    }
    const TABLEFLD *t = entry->fld_var.fltblfld;
    out << "table";
    dump_header(out, t->tfhdr);
    out << " rows=" << t->tfrows << " cols=" << t->tfcols << " start=" << t->tfstart << " lines="
        << t->tfrowlines << " codes=" << t->tfdowncode << "," << t->tfupcode << "," << t->tffillcode << "\n";
    // The null test on tfflds is needed besides the count, because a loaded frame can hold a
    // positive tfcols with no column array.
    for (int32_t c = 0; c < t->tfcols && t->tfflds != nullptr; ++c) {
        if (t->tfflds[c] == nullptr) {
            out << "  (no column)\n";
            continue;
        }
        out << "  column";
        dump_header(out, t->tfflds[c]->flhdr);
        dump_type(out, t->tfflds[c]->fltype);
        out << "\n";
    }
}

// Every stored member of a frame, one record a line.
inline std::string dump(const FRAME *frame)
{
    // The frame itself must not be null. Its arrays may be: each loop below tests the array as
    // well as the count.
    std::ostringstream out;
    out << "frame " << std::string(frame->frname, strnlen(frame->frname, FD_NAME_SIZE)) << " version=" << frame->frversion << " size=" << frame->frmaxx << "x"
        << frame->frmaxy << " mode=" << frame->frmode << " flags=" << frame->frmflags << ","
        << frame->fr2flags << " fields=" << frame->frfldno << "," << frame->frnsno
        << " trim=" << frame->frtrimno << " current=" << text(frame->frcurnm) << "\n";
    for (int32_t i = 0; i < frame->frfldno && frame->frfld != nullptr; ++i)
        dump_field(out, frame->frfld[i]);
    for (int32_t i = 0; i < frame->frnsno && frame->frnsfld != nullptr; ++i) {
        out << "display-only ";
        dump_field(out, frame->frnsfld[i]);
    }
    for (int32_t i = 0; i < frame->frtrimno && frame->frtrim != nullptr; ++i) {
        const TRIM *t = frame->frtrim[i];
        // A null trim leaves no line, while a null field leaves "(no field)". Such a gap shows
        // only as fewer trim lines than the trim= count in the first record.
        if (t == nullptr)
            continue;
        out << "trim " << t->trmy << "," << t->trmx << " " << text(t->trmstr) << " flags=" << t->trmflags << "\n";
    }
    return out.str();
}

inline std::vector<uint8_t> read_file(const std::string &path)
{
    // A file that cannot be opened gives an empty vector, since the iterator of a failed stream
    // equals the end iterator at once.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The mode-1 image of `root`: its bytes, the temporary file removed.
inline std::vector<uint8_t> stored_image(void *root, int32_t id = DS_FRAME_TEMPLATE,
                                         const DSTEMPTAB *table = &FdDStab)
{
    // DSstore picks the file and leaves its name in ds_file, which is why the bytes are read back
    // through the descriptor. A failed store returns an empty vector, so callers check the size or
    // emptiness first.
    DSDESC desc{};
    desc.ds_mode = DS_MODE_FILE;
    if (DSstore(&desc, id, root, table) != 0)
        return {};
    std::vector<uint8_t> bytes = read_file(desc.ds_file);
    std::remove(desc.ds_file);
    return bytes;
}

// The root a mode-3 load of `bytes` gives, or null.
inline void *loaded(const std::vector<uint8_t> &bytes, const DSTEMPTAB *table = &FdDStab)
{
    DSDESC desc{};
    desc.ds_mode = DS_MODE_MEMORY;
    desc.ds_size = static_cast<int32_t>(bytes.size());
    // DSload gets a copy, so the caller's bytes stay as they were and can be compared or loaded
    // again. The copy ends with this function while callers go on using the root, so this relies
    // on the load building its result outside the buffer.
    std::vector<uint8_t> copy = bytes;
    // root works both ways: it carries the address of the image bytes in and the address of the
    // loaded structure out.
    void *root = copy.data();
    return DSload(&desc, &root, table) == 0 ? root : nullptr;
}

inline uint32_t word_at(const std::vector<uint8_t> &bytes, std::size_t offset)
{
    // Builds a little-endian word on any host: bytes 55 03 00 00 give 0x355 = 853. The offset
    // counts from 0 and offset + 3 must lie inside the vector. The casts come before the shifts so
    // that a high top byte is not shifted into the sign of an int.
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

}  // namespace images_test

#endif
