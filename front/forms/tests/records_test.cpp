// The form records: their stored layouts, covering each stored record
// exactly once at the offsets of the stored format, and the constructors
// of frames, field entries, columns and trim.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "forms/stored_layouts.h"
#include "forms_fixture.h"

namespace {

using fd::StoredKind;
using fd::StoredRecord;

// Searches in the order of the layout's list and returns the first match, or null when the name is
// absent or lies only before `at_or_after`. A name can therefore be looked up again further on by
// passing a higher offset. The pointer leads into the layout's own list and must not outlive it.
const fd::StoredMember *member_named(const fd::StoredLayout &layout, const std::string &name,
                                     int32_t at_or_after = 0)
{
    for (const fd::StoredMember &member : layout.members)
        if (member.name == name && member.stored_offset >= at_or_after)
            return &member;
    return nullptr;
}

// Gives the width a member of this kind must have in the native record. Kinds that are a 4-byte
// word in the stored record but a pointer in memory widen to the pointer size. Kinds without a
// fixed width get `declared` back, so the caller's comparison holds for them by construction and
// says nothing about them.
std::size_t native_width_of(StoredKind kind, std::size_t declared)
{
    switch (kind) {
    case StoredKind::record:
    case StoredKind::string:
    case StoredKind::array:
        return sizeof(void *);
    case StoredKind::i32:
        return 4;
    default:
        return declared;
    }
}

TEST(StoredLayouts, EachCoversItsStoredRecordOnceAndFitsTheNativeOne)
{
    // Sizes are written out here instead of being taken from the layouts, so the two can disagree.
    // The composite records add up from their parts: a simple field is header 112 + type part 56 +
    // value part 20 = 188, and a column, which has no value part, is 112 + 56 = 168.
    struct Size {
        StoredRecord record;
        int32_t stored;
    };
    const Size sizes[] = {
        {StoredRecord::frame, 172},       {StoredRecord::field, 8},
        {StoredRecord::trim, 28},         {StoredRecord::header, 112},
        {StoredRecord::type_info, 56},    {StoredRecord::value, 20},
        {StoredRecord::simple_field, 188}, {StoredRecord::column, 168},
        {StoredRecord::table_field, 196},
    };
    // Ties the table to the full set of layouts: adding a layout without adding its size here
    // stops the test at once instead of leaving the new one unchecked.
    ASSERT_EQ(fd::stored_layouts().size(), std::size(sizes));
    for (const Size &size : sizes) {
        const fd::StoredLayout &layout = fd::stored_layout(size.record);
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(layout.stored_size, size.stored);
        // End of the previous member in the stored record. Each member must start exactly there,
        // which rules out both gaps and overlaps. In the frame, for instance, `frname` starts at 8
        // and `frfld` at 44, so the name has to be 36 bytes wide for the walk to go on.
        int32_t next_stored = 0;
        std::size_t native_end = 0;
        for (const fd::StoredMember &member : layout.members) {
            SCOPED_TRACE(member.name);
            EXPECT_EQ(member.stored_offset, next_stored);
            next_stored = member.stored_offset + member.stored_width;
            // The native side is only held to the same order without overlap. A gap is allowed,
            // since the compiler may pad before a pointer to align it.
            EXPECT_GE(member.native_offset, native_end);
            native_end = member.native_offset + member.native_width;
            // The member's own width goes in as the declared one, so this line tests only pointers
            // and 32-bit integers.
            EXPECT_EQ(member.native_width, native_width_of(member.kind, member.native_width));
            const bool words = member.kind == StoredKind::i32 || member.kind == StoredKind::record ||
                               member.kind == StoredKind::string || member.kind == StoredKind::array;
            // Pointers and integers alike take one 4-byte word in the stored format, whatever the
            // pointer size of the machine.
            if (words) {
                EXPECT_EQ(member.stored_width, 4);
            }
            if (member.kind == StoredKind::array) {
                // An array names its count by stored offset, not by list position, so the member
                // is found by comparing offsets. The offset must hit the start of a member; one
                // that points into the middle of a member finds nothing.
                const fd::StoredMember *count = nullptr;
                for (const fd::StoredMember &other : layout.members)
                    if (other.stored_offset == member.count_offset)
                        count = &other;
                // Must be fatal because the next line dereferences `count`. It also ends the whole
                // test, so the layouts after this one are not looked at in that run.
                ASSERT_NE(count, nullptr);
                EXPECT_EQ(count->kind, StoredKind::i32);
            }
        }
        // Catches a layout whose last members were left out, which the walk from member to member
        // cannot notice by itself. The native end may fall short of the record's size because of
        // padding at the tail.
        EXPECT_EQ(next_stored, size.stored);
        EXPECT_LE(native_end, layout.native_size);
    }
}

TEST(StoredLayouts, MembersLieWhereTheStoredFormatPutsThem)
{
    // One expected member: the record and name to look up, then the offset and kind it must have.
    // `offset` counts from the start of the named record, so a member of the type part has a
    // different offset in `type_info` than in `simple_field`.
    struct Place {
        StoredRecord record;
        const char *member;
        int32_t offset;
        StoredKind kind;
        int32_t after = 0;   // the first member of that name at or after
    };
    // Parts reappear in the composite records shifted by their start. `fldatatype` is at 24 in the
    // type part and so at 112 + 24 = 136 in a simple field; `fldatay` is at 16 in the value part
    // and so at 168 + 16 = 184. Moving a member in a part means changing its rows for the
    // composites too.
    const Place places[] = {
        {StoredRecord::frame, "frlayout", 0, StoredKind::i32},
        {StoredRecord::frame, "frversion", 4, StoredKind::i32},
        {StoredRecord::frame, "frname", 8, StoredKind::name},
        {StoredRecord::frame, "frfld", 44, StoredKind::array},
        {StoredRecord::frame, "frfldno", 48, StoredKind::i32},
        {StoredRecord::frame, "frnsfld", 52, StoredKind::array},
        {StoredRecord::frame, "frnsno", 56, StoredKind::i32},
        {StoredRecord::frame, "frtrim", 60, StoredKind::array},
        {StoredRecord::frame, "frtrimno", 64, StoredKind::i32},
        {StoredRecord::frame, "frscr", 68, StoredKind::not_stored},
        {StoredRecord::frame, "unscr", 72, StoredKind::not_stored},
        {StoredRecord::frame, "untwo", 76, StoredKind::not_stored},
        {StoredRecord::frame, "frtag2", 80, StoredKind::not_stored},
        {StoredRecord::frame, "frranges", 84, StoredKind::not_stored},
        {StoredRecord::frame, "frintrp", 88, StoredKind::i32},
        {StoredRecord::frame, "frmaxx", 92, StoredKind::i32},
        {StoredRecord::frame, "frmaxy", 96, StoredKind::i32},
        {StoredRecord::frame, "frposx", 100, StoredKind::i32},
        {StoredRecord::frame, "frposy", 104, StoredKind::i32},
        {StoredRecord::frame, "frmode", 108, StoredKind::i32},
        {StoredRecord::frame, "frchange", 112, StoredKind::i32},
        {StoredRecord::frame, "frnumber", 116, StoredKind::i32},
        {StoredRecord::frame, "frcurfld", 120, StoredKind::i32},
        {StoredRecord::frame, "frcurnm", 124, StoredKind::string},
        {StoredRecord::frame, "frmflags", 128, StoredKind::i32},
        {StoredRecord::frame, "fr2flags", 132, StoredKind::i32},
        {StoredRecord::frame, "frreserved1", 136, StoredKind::reserved},
        {StoredRecord::frame, "frres2", 140, StoredKind::not_stored},
        {StoredRecord::frame, "frreserved2", 144, StoredKind::reserved},
        {StoredRecord::frame, "frscrtype", 148, StoredKind::i32},
        {StoredRecord::frame, "frscrmaxx", 152, StoredKind::i32},
        {StoredRecord::frame, "frscrmaxy", 156, StoredKind::i32},
        {StoredRecord::frame, "frscrdpix", 160, StoredKind::i32},
        {StoredRecord::frame, "frscrdpiy", 164, StoredKind::i32},
        {StoredRecord::frame, "frtag", 168, StoredKind::not_stored},
        {StoredRecord::field, "fltag", 0, StoredKind::i32},
        {StoredRecord::field, "fld_var", 4, StoredKind::record},
        {StoredRecord::trim, "trmx", 0, StoredKind::i32},
        {StoredRecord::trim, "trmy", 4, StoredKind::i32},
        {StoredRecord::trim, "trmflags", 8, StoredKind::i32},
        {StoredRecord::trim, "trm2flags", 12, StoredKind::i32},
        {StoredRecord::trim, "trmfont", 16, StoredKind::i32},
        {StoredRecord::trim, "trmptsz", 20, StoredKind::i32},
        {StoredRecord::trim, "trmstr", 24, StoredKind::string},
        {StoredRecord::header, "fldname", 0, StoredKind::name},
        {StoredRecord::header, "flseq", 36, StoredKind::i32},
        {StoredRecord::header, "flscr", 40, StoredKind::reserved},
        {StoredRecord::header, "fltitle", 44, StoredKind::string},
        {StoredRecord::header, "fltitx", 48, StoredKind::i32},
        {StoredRecord::header, "fltity", 52, StoredKind::i32},
        {StoredRecord::header, "flposx", 56, StoredKind::i32},
        {StoredRecord::header, "flposy", 60, StoredKind::i32},
        {StoredRecord::header, "flmaxx", 64, StoredKind::i32},
        {StoredRecord::header, "flmaxy", 68, StoredKind::i32},
        {StoredRecord::header, "flintrp", 72, StoredKind::i32},
        {StoredRecord::header, "fldflags", 76, StoredKind::i32},
        {StoredRecord::header, "fld2flags", 80, StoredKind::i32},
        {StoredRecord::header, "flchksum", 84, StoredKind::i32},
        {StoredRecord::header, "flptsz", 88, StoredKind::i32},
        {StoredRecord::header, "flentact", 92, StoredKind::i32},
        {StoredRecord::header, "fldrv", 104, StoredKind::not_stored},
        {StoredRecord::type_info, "fldefault", 0, StoredKind::string},
        {StoredRecord::type_info, "fllength", 4, StoredKind::i32},
        {StoredRecord::type_info, "flprec", 8, StoredKind::i32},
        {StoredRecord::type_info, "flwidth", 12, StoredKind::i32},
        {StoredRecord::type_info, "fldatax", 16, StoredKind::i32},
        {StoredRecord::type_info, "fldataln", 20, StoredKind::i32},
        {StoredRecord::type_info, "fldatatype", 24, StoredKind::i32},
        {StoredRecord::type_info, "floper", 28, StoredKind::i32},
        {StoredRecord::type_info, "flvalstr", 32, StoredKind::string},
        {StoredRecord::type_info, "flvalmsg", 36, StoredKind::string},
        {StoredRecord::type_info, "flvalchk", 40, StoredKind::not_stored},
        {StoredRecord::type_info, "flfmtstr", 44, StoredKind::string},
        {StoredRecord::type_info, "flfmt", 48, StoredKind::not_stored},
        {StoredRecord::type_info, "flfmtlist", 52, StoredKind::not_stored},
        {StoredRecord::value, "fldata", 0, StoredKind::not_stored},
        {StoredRecord::value, "fldisp", 4, StoredKind::not_stored},
        {StoredRecord::value, "flbufr", 8, StoredKind::not_stored},
        {StoredRecord::value, "flscroll", 12, StoredKind::not_stored},
        {StoredRecord::value, "fldatay", 16, StoredKind::i32},
        // A simple field: header, type part at 112, value part at 168.
        {StoredRecord::simple_field, "fltitle", 44, StoredKind::string},
        {StoredRecord::simple_field, "fldefault", 112, StoredKind::string},
        {StoredRecord::simple_field, "fldatatype", 136, StoredKind::i32},
        {StoredRecord::simple_field, "flvalstr", 144, StoredKind::string},
        {StoredRecord::simple_field, "flvalmsg", 148, StoredKind::string},
        {StoredRecord::simple_field, "flfmtstr", 156, StoredKind::string},
        {StoredRecord::simple_field, "fldatay", 184, StoredKind::i32},
        {StoredRecord::column, "flfmtstr", 156, StoredKind::string},
        {StoredRecord::column, "flfmtlist", 164, StoredKind::not_stored},
        {StoredRecord::table_field, "fltitle", 44, StoredKind::string},
        {StoredRecord::table_field, "tfdowncode", 112, StoredKind::i32},
        {StoredRecord::table_field, "tfupcode", 116, StoredKind::i32},
        {StoredRecord::table_field, "tfthirdcode", 120, StoredKind::i32},
        {StoredRecord::table_field, "tffillcode", 124, StoredKind::i32},
        {StoredRecord::table_field, "tfstate", 128, StoredKind::i32},
        {StoredRecord::table_field, "tfrows", 136, StoredKind::i32},
        {StoredRecord::table_field, "tfcurrow", 140, StoredKind::i32},
        {StoredRecord::table_field, "tfcols", 144, StoredKind::i32},
        {StoredRecord::table_field, "tfcurcol", 148, StoredKind::i32},
        {StoredRecord::table_field, "tfstart", 152, StoredKind::i32},
        {StoredRecord::table_field, "tfrowlines", 156, StoredKind::i32},
        {StoredRecord::table_field, "tflastrow", 160, StoredKind::i32},
        {StoredRecord::table_field, "tfflds", 164, StoredKind::array},
        {StoredRecord::table_field, "tfvalues", 168, StoredKind::record},
        {StoredRecord::table_field, "tfflags", 180, StoredKind::not_stored},
        {StoredRecord::table_field, "tfreserved4", 184, StoredKind::reserved},
    };
    for (const Place &place : places) {
        const fd::StoredLayout &layout = fd::stored_layout(place.record);
        // Puts "record.member" into each failure, since all rows share the same few checks.
        SCOPED_TRACE(std::string(layout.name) + "." + place.member);
        const fd::StoredMember *member = member_named(layout, place.member, place.after);
        // Ends the test at the first name that is not found, before the pointer is used below.
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->stored_offset, place.offset);
        EXPECT_EQ(member->kind, place.kind);
    }
    // The arrays point to the records they hold, counted by their words.
    const fd::StoredLayout &frame = fd::stored_layout(StoredRecord::frame);
    // These lookups are dereferenced without a check of their own. They rely on the table above
    // listing the same names, where a missing one has already ended the test.
    EXPECT_EQ(member_named(frame, "frfld")->target, StoredRecord::field);
    EXPECT_EQ(member_named(frame, "frtrim")->count_offset, 64);
    const fd::StoredLayout &table = fd::stored_layout(StoredRecord::table_field);
    EXPECT_EQ(member_named(table, "tfflds")->target, StoredRecord::column);
    // 144 is the offset of `tfcols`, just as 64 above is that of `frtrimno`: the count is given as
    // the place of the counting word, not as a number of entries.
    EXPECT_EQ(member_named(table, "tfflds")->count_offset, 144);
    EXPECT_EQ(member_named(table, "tfvalues")->target, StoredRecord::value);
}

class Records : public FormsTest {};

// Takes one frame through `FDfralloc` twice, first with the counts as `FDnewfrm` left them and
// then with counts set by hand. The counts have to be set before the call, as they decide which
// arrays come into being.
TEST_F(Records, NewFrameIsVersionNineWithItsNameAndNoArrays)
{
    FRAME *frame = FDnewfrm("orders");
    EXPECT_STREQ(frame->frname, "orders");
    EXPECT_EQ(frame->frversion, 9);
    EXPECT_EQ(frame->frlayout, 0);
    EXPECT_EQ(frame->frreserved1, 0);
    EXPECT_EQ(frame->frreserved2, 0);
    // Counts of 0 leave the arrays null.
    EXPECT_EQ(FDfralloc(frame), 1);
    EXPECT_EQ(frame->frfld, nullptr);
    EXPECT_EQ(frame->frnsfld, nullptr);
    EXPECT_EQ(frame->frtrim, nullptr);
    frame->frfldno = 2;
    frame->frtrimno = 1;
    EXPECT_EQ(FDfralloc(frame), 1);
    ASSERT_NE(frame->frfld, nullptr);
    // The array holds pointers to entries, and they start out null: `FDfralloc` makes room for two
    // fields but no fields.
    EXPECT_EQ(frame->frfld[0], nullptr);
    EXPECT_EQ(frame->frfld[1], nullptr);
    EXPECT_NE(frame->frtrim, nullptr);
}

// Gives the same 40-character name to the constructors of a frame, a regular field, a table field
// and a column. Each must keep the first 32 characters and end them properly, as the comparisons
// read up to the terminating null.
TEST_F(Records, NamesAreCutToThirtyTwoCharacters)
{
    const std::string long_name(40, 'n');
    const std::string cut(32, 'n');
    EXPECT_EQ(FDnewfrm(long_name.c_str())->frname, cut);
    EXPECT_EQ(std::string(FDnewfld(long_name.c_str(), 0, FD_REGULAR)->fld_var.flregfld->flhdr.fldname),
              cut);
    // A table field's header is reached through `fltblfld`, a regular one's through `flregfld`;
    // the member read has to match the kind passed to `FDnewfld`.
    EXPECT_EQ(std::string(FDnewfld(long_name.c_str(), 0, FD_TABLE)->fld_var.fltblfld->tfhdr.fldname),
              cut);
    EXPECT_EQ(std::string(FDnewcol(long_name.c_str(), 3)->flhdr.fldname), cut);
}

TEST_F(Records, FieldRecordLiesRightBehindItsEntry)
{
    for (int32_t kind : {FD_REGULAR, FD_TABLE}) {
        FIELD *entry = FDnewfld("f", 4, kind);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fltag, kind);
        const auto *start = reinterpret_cast<const unsigned char *>(entry);
        // Only the address is wanted here, so `flregfld` serves for the table field as well.
        const auto *record = reinterpret_cast<const unsigned char *>(entry->fld_var.flregfld);
        EXPECT_GE(record, start + sizeof(FIELD));
        // Together with the lines around it this pins the record to the first fully aligned
        // address after the entry. With a 16-byte FIELD on a 16-byte boundary and an alignment of
        // 16, the record must start at byte 16: it may not start earlier, and 32 is already too
        // far.
        EXPECT_LT(record, start + sizeof(FIELD) + alignof(std::max_align_t));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % alignof(std::max_align_t), 0u);
        // `ZRFDgfhGetFldHdr` finds the header from the entry for either kind, so the loop needs no
        // case of its own for tables.
        EXPECT_EQ(ZRFDgfhGetFldHdr(entry)->flseq, 4);
        EXPECT_EQ(ZRFDgfhGetFldHdr(entry)->fldflags, 0);
    }
    TFCOLUMN *column = FDnewcol("amount", 2);
    EXPECT_STREQ(column->flhdr.fldname, "amount");
    EXPECT_EQ(column->flhdr.flseq, 2);
}

TEST_F(Records, TrimKeepsACopyOfItsText)
{
    char text[] = "Customer";
    TRIM *trim = FDnewtrim(text, 3, 7);
    // Overwrites the caller's buffer after the call; a trim that had merely kept the pointer would
    // now read "Xustomer".
    text[0] = 'X';
    EXPECT_STREQ(trim->trmstr, "Customer");
    // The row comes before the column in the arguments: 3 ends up in `trmy` and 7 in `trmx`.
    EXPECT_EQ(trim->trmy, 3);
    EXPECT_EQ(trim->trmx, 7);
    EXPECT_EQ(trim->trmflags, 0);
}

// `frcurfld` selects from two lists by its sign. Values from 0 index the updatable fields, and
// negative ones the display-only fields, with -1 as the first. With two updatable fields and one
// display-only field, 2 and -2 each lie one past the end and give an empty name, not null.
TEST_F(Records, CurrentFieldNamesUpdatableDisplayOnlyOrNone)
{
    using namespace forms_test;
    FRAME *frame = frame_of("f", {simple_field({"a", DB_INT_TYPE, 4, "i4", 4}, 0),
                                  simple_field({"b", DB_INT_TYPE, 4, "i4", 4}, 1)},
                            {simple_field({"shown", DB_INT_TYPE, 4, "i4", 4}, -1)});
    struct Case {
        int32_t current;
        const char *name;
    };
    for (const Case &c : {Case{0, "a"}, Case{1, "b"}, Case{-1, "shown"}, Case{2, ""},
                          Case{-2, ""}}) {
        frame->frcurfld = c.current;
        EXPECT_STREQ(FDfldnm(frame), c.name) << c.current;
    }
}

}  // namespace
