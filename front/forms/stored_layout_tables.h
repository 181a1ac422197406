// The tables of the form records' stored members. A simple field, a column
// and a table field begin with a header and go on with a type part (and a
// value part): their tables are built from the tables of those parts,
// shifted to where the parts lie. Both libraries of the forms system read
// them: the form layer's own view (stored_layouts.h) and the structure-image
// templates of the data library.
#ifndef FRONT_FORMS_STORED_LAYOUT_TABLES_H
#define FRONT_FORMS_STORED_LAYOUT_TABLES_H

#include <array>
#include <cstddef>

#include "fe_forms.h"
#include "forms/stored_layouts.h"

namespace fd::layout_tables {

using K = StoredKind;
using R = StoredRecord;



// One member of `Record`: its native place and width come from the
// compiler, the stored ones from the record's stored format.
#define MEMBER(Record, member, stored_offset, stored_width, ...)                              \
    StoredMember                                                                           \
    {                                                                                      \
        #member, stored_offset, stored_width, offsetof(Record, member),                    \
            sizeof(Record::member), __VA_ARGS__                                            \
    }

// Lists members in stored order, each starting where the last one ends: frtag, four bytes at 168,
// closes the record at 172, the size given in kLayouts. Later tables are either written out like
// this one or composed at compile time by placed and joined, and kLayouts gathers them all. An
// array entry also names the stored offset of its count word, so frfld at 44 carries 48, where
// frfldno lies. Moving a count word therefore means changing two entries.
inline constexpr auto kFrame = std::to_array<StoredMember>({
    MEMBER(FRAME, frlayout, 0, 4, K::i32),
    MEMBER(FRAME, frversion, 4, 4, K::i32),
    MEMBER(FRAME, frname, 8, 36, K::name),
    MEMBER(FRAME, frfld, 44, 4, K::array, R::field, 48),
    MEMBER(FRAME, frfldno, 48, 4, K::i32),
    MEMBER(FRAME, frnsfld, 52, 4, K::array, R::field, 56),
    MEMBER(FRAME, frnsno, 56, 4, K::i32),
    MEMBER(FRAME, frtrim, 60, 4, K::array, R::trim, 64),
    MEMBER(FRAME, frtrimno, 64, 4, K::i32),
    MEMBER(FRAME, frscr, 68, 4, K::not_stored),
    MEMBER(FRAME, unscr, 72, 4, K::not_stored),
    MEMBER(FRAME, untwo, 76, 4, K::not_stored),
    MEMBER(FRAME, frtag2, 80, 4, K::not_stored),
    MEMBER(FRAME, frranges, 84, 4, K::not_stored),
    MEMBER(FRAME, frintrp, 88, 4, K::i32),
    MEMBER(FRAME, frmaxx, 92, 4, K::i32),
    MEMBER(FRAME, frmaxy, 96, 4, K::i32),
    MEMBER(FRAME, frposx, 100, 4, K::i32),
    MEMBER(FRAME, frposy, 104, 4, K::i32),
    MEMBER(FRAME, frmode, 108, 4, K::i32),
    MEMBER(FRAME, frchange, 112, 4, K::i32),
    MEMBER(FRAME, frnumber, 116, 4, K::i32),
    MEMBER(FRAME, frcurfld, 120, 4, K::i32),
    MEMBER(FRAME, frcurnm, 124, 4, K::string),
    MEMBER(FRAME, frmflags, 128, 4, K::i32),
    MEMBER(FRAME, fr2flags, 132, 4, K::i32),
    MEMBER(FRAME, frreserved1, 136, 4, K::reserved),
    MEMBER(FRAME, frres2, 140, 4, K::not_stored),
    MEMBER(FRAME, frreserved2, 144, 4, K::reserved),
    MEMBER(FRAME, frscrtype, 148, 4, K::i32),
    MEMBER(FRAME, frscrmaxx, 152, 4, K::i32),
    MEMBER(FRAME, frscrmaxy, 156, 4, K::i32),
    MEMBER(FRAME, frscrdpix, 160, 4, K::i32),
    MEMBER(FRAME, frscrdpiy, 164, 4, K::i32),
    MEMBER(FRAME, frtag, 168, 4, K::not_stored),
});

// The target of fld_var is a choice and not a layout: by_field_kind has the value 10, beyond the
// nine entries of kLayouts. Code that follows the pointer has to settle on simple_field or
// table_field from the field's kind before it looks a layout up.
inline constexpr auto kField = std::to_array<StoredMember>({
    MEMBER(FIELD, fltag, 0, 4, K::i32),
    MEMBER(FIELD, fld_var, 4, 4, K::record, R::by_field_kind),
});

// Six words and a string pointer fill the 28 stored bytes; the pointer takes four of them whatever
// its native width.
inline constexpr auto kTrim = std::to_array<StoredMember>({
    MEMBER(TRIM, trmx, 0, 4, K::i32),
    MEMBER(TRIM, trmy, 4, 4, K::i32),
    MEMBER(TRIM, trmflags, 8, 4, K::i32),
    MEMBER(TRIM, trm2flags, 12, 4, K::i32),
    MEMBER(TRIM, trmfont, 16, 4, K::i32),
    MEMBER(TRIM, trmptsz, 20, 4, K::i32),
    MEMBER(TRIM, trmstr, 24, 4, K::string),
});

// Offsets count from the header's own start, because the same entries serve simple fields, columns
// and table fields through placed. The header ends at 108 + 4 = 112, the stored offset at which
// the next part begins in all three, so a change of its length moves everything behind it.
inline constexpr auto kHeader = std::to_array<StoredMember>({
    MEMBER(FLDHEAD, fldname, 0, 36, K::name),
    MEMBER(FLDHEAD, flseq, 36, 4, K::i32),
    MEMBER(FLDHEAD, flscr, 40, 4, K::reserved),
    MEMBER(FLDHEAD, fltitle, 44, 4, K::string),
    MEMBER(FLDHEAD, fltitx, 48, 4, K::i32),
    MEMBER(FLDHEAD, fltity, 52, 4, K::i32),
    MEMBER(FLDHEAD, flposx, 56, 4, K::i32),
    MEMBER(FLDHEAD, flposy, 60, 4, K::i32),
    MEMBER(FLDHEAD, flmaxx, 64, 4, K::i32),
    MEMBER(FLDHEAD, flmaxy, 68, 4, K::i32),
    MEMBER(FLDHEAD, flintrp, 72, 4, K::i32),
    MEMBER(FLDHEAD, fldflags, 76, 4, K::i32),
    MEMBER(FLDHEAD, fld2flags, 80, 4, K::i32),
    MEMBER(FLDHEAD, flchksum, 84, 4, K::i32),
    MEMBER(FLDHEAD, flptsz, 88, 4, K::i32),
    MEMBER(FLDHEAD, flentact, 92, 4, K::i32),
    MEMBER(FLDHEAD, flreserved1, 96, 4, K::reserved),
    MEMBER(FLDHEAD, flreserved2, 100, 4, K::reserved),
    MEMBER(FLDHEAD, fldrv, 104, 4, K::not_stored),
    MEMBER(FLDHEAD, flreserved3, 108, 4, K::reserved),
});

// Parsed results such as flvalchk and flfmt are not stored, while the strings flvalstr and
// flfmtstr are. The part is 56 bytes long, which puts whatever follows it in a field at 112 + 56 =
// 168.
inline constexpr auto kTypeInfo = std::to_array<StoredMember>({
    MEMBER(FLDTYPEINFO, fldefault, 0, 4, K::string),
    MEMBER(FLDTYPEINFO, fllength, 4, 4, K::i32),
    MEMBER(FLDTYPEINFO, flprec, 8, 4, K::i32),
    MEMBER(FLDTYPEINFO, flwidth, 12, 4, K::i32),
    MEMBER(FLDTYPEINFO, fldatax, 16, 4, K::i32),
    MEMBER(FLDTYPEINFO, fldataln, 20, 4, K::i32),
    MEMBER(FLDTYPEINFO, fldatatype, 24, 4, K::i32),
    MEMBER(FLDTYPEINFO, floper, 28, 4, K::i32),
    MEMBER(FLDTYPEINFO, flvalstr, 32, 4, K::string),
    MEMBER(FLDTYPEINFO, flvalmsg, 36, 4, K::string),
    MEMBER(FLDTYPEINFO, flvalchk, 40, 4, K::not_stored),
    MEMBER(FLDTYPEINFO, flfmtstr, 44, 4, K::string),
    MEMBER(FLDTYPEINFO, flfmt, 48, 4, K::not_stored),
    MEMBER(FLDTYPEINFO, flfmtlist, 52, 4, K::not_stored),
});

// Only fldatay carries a stored value; the four pointers before it keep their places so that it
// stays at 16 and the part stays 20 bytes long.
inline constexpr auto kValue = std::to_array<StoredMember>({
    MEMBER(FLDVALUE, fldata, 0, 4, K::not_stored),
    MEMBER(FLDVALUE, fldisp, 4, 4, K::not_stored),
    MEMBER(FLDVALUE, flbufr, 8, 4, K::not_stored),
    MEMBER(FLDVALUE, flscroll, 12, 4, K::not_stored),
    MEMBER(FLDVALUE, fldatay, 16, 4, K::i32),
});

// The table field's own words, behind its header.
inline constexpr auto kTableWords = std::to_array<StoredMember>({
    MEMBER(TABLEFLD, tfdowncode, 112, 4, K::i32),
    MEMBER(TABLEFLD, tfupcode, 116, 4, K::i32),
    MEMBER(TABLEFLD, tfthirdcode, 120, 4, K::i32),
    MEMBER(TABLEFLD, tffillcode, 124, 4, K::i32),
    MEMBER(TABLEFLD, tfstate, 128, 4, K::i32),
    MEMBER(TABLEFLD, tflastcmd, 132, 4, K::reserved),
    MEMBER(TABLEFLD, tfrows, 136, 4, K::i32),
    MEMBER(TABLEFLD, tfcurrow, 140, 4, K::i32),
    MEMBER(TABLEFLD, tfcols, 144, 4, K::i32),
    MEMBER(TABLEFLD, tfcurcol, 148, 4, K::i32),
    MEMBER(TABLEFLD, tfstart, 152, 4, K::i32),
    MEMBER(TABLEFLD, tfrowlines, 156, 4, K::i32),
    MEMBER(TABLEFLD, tflastrow, 160, 4, K::i32),
    MEMBER(TABLEFLD, tfflds, 164, 4, K::array, R::column, 144),
    // A stored table field names one value part; the cells are rebuilt.
    MEMBER(TABLEFLD, tfvalues, 168, 4, K::record, R::value),
    MEMBER(TABLEFLD, tfreserved2, 172, 4, K::reserved),
    MEMBER(TABLEFLD, tfreserved3, 176, 4, K::reserved),
    MEMBER(TABLEFLD, tfflags, 180, 4, K::not_stored),
    MEMBER(TABLEFLD, tfreserved4, 184, 12, K::reserved),
});

#undef MEMBER

// The members of a part, moved to where the part lies in a larger record.
template <std::size_t N>
constexpr std::array<StoredMember, N> placed(const std::array<StoredMember, N> &part,
                                             int32_t stored_offset, std::size_t native_offset)
{
    // Work on a copy, since the part's table is a shared constant that other records place
    // elsewhere.
    std::array<StoredMember, N> moved = part;
    for (StoredMember &member : moved) {
        // With 112 added, fllength goes from 4 to 116. The count_offset is not moved, so a part
        // placed anywhere but at 0 must hold no array member; the header, type and value parts
        // have none.
        member.stored_offset += stored_offset;
        // The native shift is given separately because wider pointers and alignment put a part at
        // another distance in memory than in the stored record.
        member.native_offset += native_offset;
    }
    return moved;
}

// Puts two tables end to end without sorting or checking them. The caller passes the part with the
// lower stored offsets first, or the result would break the stored order that StoredLayout
// promises for its members.
template <std::size_t A, std::size_t B>
constexpr std::array<StoredMember, A + B> joined(const std::array<StoredMember, A> &first,
                                                 const std::array<StoredMember, B> &second)
{
    std::array<StoredMember, A + B> whole{};
    for (std::size_t i = 0; i < A; ++i)
        whole[i] = first[i];
    // The second table goes in behind the A entries of the first: for a column, the 20 header
    // entries fill 0 to 19 and the 14 type entries fill 20 to 33.
    for (std::size_t i = 0; i < B; ++i)
        whole[A + i] = second[i];
    return whole;
}

// The three parts lie at 0, 112 and 168 in the stored record, each offset being the sum of the
// stored sizes before it, and end at 168 + 20 = 188. The native places come from offsetof, so only
// the stored numbers need care by hand.
inline constexpr auto kSimpleField =
    joined(joined(placed(kHeader, 0, offsetof(SIMPLEFLD, flhdr)),
                  placed(kTypeInfo, 112, offsetof(SIMPLEFLD, fltype))),
           placed(kValue, 168, offsetof(SIMPLEFLD, flval)));

// A column has no value part: it stops at 112 + 56 = 168, and the values of its cells hang from
// the table field's tfvalues.
inline constexpr auto kColumn = joined(placed(kHeader, 0, offsetof(TFCOLUMN, flhdr)),
                                placed(kTypeInfo, 112, offsetof(TFCOLUMN, fltype)));

// Only the header is placed. The entries of kTableWords already count from the start of TABLEFLD,
// beginning at 112, and shifting them would add the header's length twice.
inline constexpr auto kTableField = joined(placed(kHeader, 0, offsetof(TABLEFLD, tfhdr)), kTableWords);

// Entries stand in the order of the StoredRecord values, because stored_layout uses the value as
// an index; a new record needs the same position in both. The stored sizes are written by hand and
// must equal the end of the last member, as in 184 + 12 = 196 for TABLEFLD. The member spans point
// into the constant tables above, which live as long as the program.
inline constexpr std::array<StoredLayout, 9> kLayouts = {{
    {R::frame, "FRAME", 172, sizeof(FRAME), kFrame},
    {R::field, "FIELD", 8, sizeof(FIELD), kField},
    {R::trim, "TRIM", 28, sizeof(TRIM), kTrim},
    {R::header, "FLDHEAD", 112, sizeof(FLDHEAD), kHeader},
    {R::type_info, "FLDTYPEINFO", 56, sizeof(FLDTYPEINFO), kTypeInfo},
    {R::value, "FLDVALUE", 20, sizeof(FLDVALUE), kValue},
    {R::simple_field, "SIMPLEFLD", 188, sizeof(SIMPLEFLD), kSimpleField},
    {R::column, "TFCOLUMN", 168, sizeof(TFCOLUMN), kColumn},
    {R::table_field, "TABLEFLD", 196, sizeof(TABLEFLD), kTableField},
}};

}  // namespace fd::layout_tables

#endif
