// Completing a loaded frame: value parts, display and scroll buffers,
// table arrays, parsed formats and edit masks, the order of the work and
// what the embedded run time is asked; and a field's change of format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "forms_fixture.h"

namespace {

using namespace forms_test;

using Calls = std::vector<std::string>;

class Completion : public FormsTest {};

TEST_F(Completion, CompletesUpdatableThenDisplayOnlyFieldsAndParsesOnce)
{
    // The frame mixes the three cases that completion has to reach: a simple field, a table field
    // and, in the second list of frame_of, a display-only field with sequence -1.
    FIELD *name = simple_field({"name", DB_CHA_TYPE, 10, "c10", 10}, 0);
    FIELD *lines = table_field("lines", 1, 2, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    FIELD *total = simple_field({"total", DB_INT_TYPE, 4, "i6", 6}, -1);
    FRAME *frame = frame_of("order", {name, lines}, {total});
    simple(name)->fltype.flvalstr = FEsalloc("name != \"none\"");
    // FDcrfrm takes the address of the frame pointer and could put another frame there; a second
    // variable lets the test show that a current frame stays where it is.
    FRAME *completed = frame;
    // Set before completing, because the run time is asked about it during the call; the exact
    // list of calls below holds for an open transaction.
    fake_embedrt::set_transaction_open(1);
    ASSERT_EQ(FDcrfrm(&completed), 1);
    EXPECT_EQ(completed, frame);
    // Mode 2 marks a completed frame; a failed completion does not reach it, as the next test
    // checks.
    EXPECT_EQ(frame->frmode, 2);
    EXPECT_NE(simple(name)->flval.fldata, nullptr);
    EXPECT_NE(simple(total)->flval.fldata, nullptr);
    EXPECT_NE(simple(total)->fltype.flfmt, nullptr);
    // Row 1 is the last of the two rows, so the display buffers reach the end of the table.
    EXPECT_NE(cell(lines, 1, 0)->fldisp, nullptr);
    // The check is parsed, and no list was loaded for it.
    EXPECT_NE(simple(name)->fltype.flvalchk, nullptr);
    // The host language is off while the frame is completed.
    EXPECT_EQ(fake_embedrt::calls(),
              (Calls{"ZRlang(0)", "ZRLQisInqSqlio(item 73, type 30, length 4)", "ZRlang(0)"}));
    EXPECT_EQ(codes_shown(), std::vector<std::string>{});
}

// A long byte field cannot be shown, so its allocation fails and the frame's completion fails with
// it. The two codes come in that order, the first being the simple field's counterpart of the
// E_FD1F54 reported for a column.
TEST_F(Completion, TheFirstFieldThatFailsStopsTheCompletion)
{
    FIELD *bad = simple_field({"blob", DB_LBYTE_TYPE, 8, "c8", 8}, 0);
    FIELD *total = simple_field({"total", DB_INT_TYPE, 4, "i6", 6}, -1);
    FRAME *frame = frame_of("order", {bad}, {total});
    EXPECT_EQ(FDcrfrm(&frame), 0);
    EXPECT_EQ(codes_shown(), (std::vector<std::string>{"E_FD1F53", "E_FD1F47"}));
    // The display-only field is valid, but its turn comes after the updatable ones, so it has no
    // value buffer when the work stops.
    EXPECT_EQ(simple(total)->flval.fldata, nullptr);
    EXPECT_NE(frame->frmode, 2);
}

TEST_F(Completion, AnOlderFrameGoesToTheConverter)
{
    // An older frame begins with its name; this one's field has no body.
    OLDFIELD bodiless{};
    OLDFIELD *fields[] = {&bodiless};
    OLDFRAME older{};
    // Six bytes are the five letters and the closing NUL. They lie where a current frame has its
    // layout word, which is how the two kinds can be told apart behind one pointer type.
    std::memcpy(older.ofrname, "older", 6);
    older.ofrfld = fields;
    older.ofrfldno = 1;
    FRAME *frame = reinterpret_cast<FRAME *>(&older);
    EXPECT_EQ(FDcrfrm(&frame), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD2102"});
    EXPECT_NE(ZRFDgetGetErrorText(), std::string());
    // The message has to name the frame, which shows that the name was read through the old
    // layout.
    EXPECT_NE(std::string(ZRFDgetGetErrorText()).find("older"), std::string::npos);
}

// A bad format is not fatal, unlike a bad datatype: FDcrfrm still returns 1 and the field is left
// with a null flfmt. Code that uses a completed field must allow for that.
TEST_F(Completion, AFormatThatDoesNotParseLeavesTheFieldWithoutOne)
{
    FIELD *odd = simple_field({"odd", DB_INT_TYPE, 4, "x9", 4}, 0);
    FRAME *frame = frame_of("order", {odd});
    EXPECT_EQ(FDcrfrm(&frame), 1);
    EXPECT_EQ(simple(odd)->fltype.flfmt, nullptr);
    // The format's own error, then the field's.
    EXPECT_EQ(codes_shown(), (std::vector<std::string>{"E_FM2007", "E_FD1F52"}));
    // The open statement is interrupted.
    EXPECT_NE(std::find(fake_embedrt::calls().begin(), fake_embedrt::calls().end(), "ZRbreak()"),
              fake_embedrt::calls().end());
    // Without a format the value cannot be displayed, so the call fails and reports one new code.
    // ZRFDgterr then returns the same code as a number.
    EXPECT_EQ(FDputdata(frame, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD1FBF"});
    EXPECT_EQ(ZRFDgterr(), 0x1FBF);
}

TEST_F(Completion, InputMaskingPutsAnEditMaskOnOneLineTemplateFields)
{
    struct Case {
        const char *what;
        const char *format;
        int32_t width;
        int32_t line_width;
        int32_t flags;
        int32_t flags2;
        bool mask;
    };
    const int32_t asked = FD_FLD2_MASK_REQUESTED;
    // Each refused case departs from an accepted one in a single respect, such as a flag, the
    // justification or the width. Width 12 with lines of 6 makes two lines, and a mask needs
    // exactly one.
    const Case cases[] = {
        {"string template", "s\"NNNNNN\"", 6, 6, 0, asked, true},
        {"positional date template", "d\"03/02/1901\"", 10, 10, 0, asked, true},
        {"numeric template", "\"nnn.nn\"", 6, 6, 0, asked, true},
        {"numeric template justified right", "+\"nnn.nn\"", 6, 6, 0, asked, true},
        {"numeric template justified left", "-\"nnn.nn\"", 6, 6, 0, asked, false},
        {"not asked", "s\"NNNNNN\"", 6, 6, 0, 0, false},
        {"scrolling", "s\"NNNNNN\"", 6, 6, 0, asked | FD_FLD2_SCROLLING, false},
        {"two lines", "s\"NNNNNN\"", 12, 6, 0, asked, false},
        {"no echo", "s\"NNNNNN\"", 6, 6, FD_FLD_NO_ECHO, asked, false},
        {"right to left", "s\"NNNNNN\"", 6, 6, FD_FLD_RIGHT_TO_LEFT, asked, false},
        {"no template", "c6", 6, 6, 0, asked, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The datatype follows from the format's text. A leading d means a date, a small n a
        // float, and the rest are characters; the capital N of the string template does not match,
        // since strchr minds case.
        const int32_t datatype = c.format[0] == 'd' ? DB_DTE_TYPE
                                 : std::strchr(c.format, 'n') != nullptr ? DB_FLT_TYPE
                                                                         : DB_CHA_TYPE;
        const int32_t length = datatype == DB_DTE_TYPE ? 12 : datatype == DB_FLT_TYPE ? 8 : 12;
        FIELD *field = simple_field({"f", datatype, length, c.format, c.width, c.line_width, 0,
                                     c.flags, c.flags2},
                                    0);
        FRAME *frame = frame_of("masks", {field});
        ASSERT_EQ(FDcrfrm(&frame), 1);
        // A format that failed to parse would also leave the mask off, so the refused cases prove
        // something only once the format is known to exist.
        ASSERT_NE(simple(field)->fltype.flfmt, nullptr);
        EXPECT_EQ((simple(field)->flhdr.fld2flags & FD_FLD2_EDIT_MASK) != 0, c.mask);
    }
}

TEST_F(Completion, DisplayAndScrollBuffersHaveTheFieldsSizes)
{
    FIELD *scrolling = simple_field({"memo", DB_CHA_TYPE, 20, "c10", 10, 10, 0, 0,
                                     FD_FLD2_SCROLLING},
                                    0);
    FIELD *backwards = simple_field({"back", DB_CHA_TYPE, 20, "c10", 10, 10, 0,
                                     FD_FLD_RIGHT_TO_LEFT, FD_FLD2_SCROLLING},
                                    1);
    // The value of 25 characters folds at 10 a line, which needs three lines, the last one half
    // used.
    FIELD *folded = simple_field({"notes", DB_CHA_TYPE, 25, "cf25.10", 25, 10}, 2);
    FRAME *frame = frame_of("sizes", {scrolling, backwards, folded});
    ASSERT_EQ(FDcrfrm(&frame), 1);

    const FLDVALUE &memo = simple(scrolling)->flval;
    // The length is 22 because two bytes stand ahead of the text and the room is for the 20
    // characters of the value, not the 10 the field shows. flbufr points past those two bytes.
    EXPECT_EQ(memo.fldisp->db_length, 22);
    EXPECT_EQ(memo.fldisp->db_datatype, DB_LTXT_TYPE);
    EXPECT_EQ(memo.flbufr, static_cast<char *>(memo.fldisp->db_data) + 2);
    ASSERT_NE(memo.flscroll, nullptr);
    const SCROLLFLD &scroll = *memo.flscroll;
    // right points at the last character and not behind it, so 20 characters give a difference of
    // 19. The next check reads 21 blanks, one place beyond right.
    EXPECT_EQ(scroll.right - scroll.left, 19);
    EXPECT_EQ(std::string(scroll.left, 21), std::string(21, ' '));
    EXPECT_EQ(scroll.scr_start, scroll.left);
    EXPECT_EQ(scroll.cur_pos, scroll.left);
    EXPECT_EQ(scroll.scr_fmt, nullptr);
    // A right-to-left field begins its scrolling at the other end of the buffer.
    EXPECT_EQ(simple(backwards)->flval.flscroll->scr_start, simple(backwards)->flval.flscroll->right);

    const FLDVALUE &notes = simple(folded)->flval;
    // Three full lines of 10 and the two leading bytes make 32; the value itself keeps its 25.
    EXPECT_EQ(notes.fldisp->db_length, 32);
    EXPECT_EQ(notes.flscroll, nullptr);
    EXPECT_EQ(notes.fldata->db_length, 25);
    EXPECT_EQ(std::string(static_cast<char *>(notes.fldata->db_data), 25), std::string(25, ' '));

    int32_t display = 0, scroll_size = 0;
    // The size routine must agree with what completion allocated, and gives 0 for the scroll
    // buffer of a field that does not scroll.
    ZRFDdsDbufSize(&simple(folded)->flhdr, &simple(folded)->fltype, &display, &scroll_size);
    EXPECT_EQ(display, 32);
    EXPECT_EQ(scroll_size, 0);
}

TEST_F(Completion, TableArraysNeedColumnsAndRows)
{
    struct Case {
        int32_t rows;
        int32_t columns;
        const char *code;
    };
    // Missing columns and missing rows have their own codes, and a negative row count is treated
    // like zero. In each case tfvalues stays null, so a failed call leaves no half-made array.
    for (const Case &c : {Case{3, 0, "E_FQ0014"}, Case{0, 2, "E_FQ0015"}, Case{-1, 2, "E_FQ0015"}}) {
        FIELD *entry = FDnewfld("empty", 0, FD_TABLE);
        table(entry)->tfrows = c.rows;
        table(entry)->tfcols = c.columns;
        EXPECT_EQ(FDwtblalloc(table(entry)), 0);
        EXPECT_EQ(codes_shown(), std::vector<std::string>{c.code});
        EXPECT_EQ(table(entry)->tfvalues, nullptr);
    }
}

TEST_F(Completion, CellsStartEmptyOnTheLinesOfTheirRows)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined);
        FIELD *lines = table_field("lines", 0, 3,
                                   {{"qty", DB_INT_TYPE, 4, "i4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}});
        // The flag has to be set before completion, which works out the line of each row.
        if (joined)
            table(lines)->tfhdr.fldflags |= FD_TBL_NO_ROW_LINES;
        TFCOLUMN **loaded = table(lines)->tfflds;
        FRAME *frame = frame_of("grid", {lines});
        ASSERT_EQ(FDcrfrm(&frame), 1);
        // The columns loaded with the form stay.
        EXPECT_EQ(table(lines)->tfflds, loaded);
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(cell(lines, r, 0)->fldatay, joined ? 2 + r : 2 + 2 * r);
            for (int32_t c = 0; c < 2; ++c) {
                EXPECT_EQ(shown(cell(lines, r, c)), "");
                EXPECT_EQ(cell_flags(lines, r, c), 0);
            }
            // Empty data depends on the datatype: an integer starts at 0 and a character value is
            // filled with blanks, though both are shown as an empty string.
            EXPECT_EQ(*static_cast<int32_t *>(cell(lines, r, 0)->fldata->db_data), 0);
            EXPECT_EQ(std::string(static_cast<char *>(cell(lines, r, 1)->fldata->db_data), 6),
                      "      ");
        }
        EXPECT_NE(table(lines)->tfflds[1]->fltype.flfmt, nullptr);
    }
}

TEST_F(Completion, ChecksumsAreSetAlsoWithoutAllocating)
{
    FIELD *field = simple_field({"Name", DB_CHA_TYPE, 4, "c4", 4, 4, 0, 0x2}, 0);
    // With 0 as the last argument the checksum is set but no buffers are made; the call with 1
    // below makes the full pass.
    EXPECT_EQ(FDwflalloc(field, 0), 1);
    EXPECT_EQ(simple(field)->flhdr.flchksum, ZRFDcncCreateNameChecksum("Name"));
    EXPECT_EQ(simple(field)->flval.fldata, nullptr);
    EXPECT_EQ(FDwflalloc(field, 1), 1);
    // The flag 0x2 is kept and FD_FLD_REVERSE is added to it.
    EXPECT_EQ(simple(field)->flhdr.fldflags, 0x2 | FD_FLD_REVERSE);

    FIELD *lines = table_field("lines", 0, 2, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    // The table's arrays come first, because the cell looked up further down lives in them.
    ASSERT_EQ(FDwtblalloc(table(lines)), 1);
    // A fresh column replaces the built one and has no type yet, so datatype and length are filled
    // in before it is handed on.
    table(lines)->tfflds[0] = FDnewcol("qty", 0);
    table(lines)->tfflds[0]->fltype.fldatatype = DB_INT_TYPE;
    table(lines)->tfflds[0]->fltype.fllength = 4;
    EXPECT_EQ(FDwcolalloc(table(lines), table(lines)->tfflds[0], 0), 1);
    EXPECT_EQ(table(lines)->tfhdr.flchksum, ZRFDcncCreateNameChecksum("lines"));
    // The checksum is the exclusive or of the name's characters: 0x71, 0x74 and 0x79 give 0x7C.
    EXPECT_EQ(table(lines)->tfflds[0]->flhdr.flchksum, 'q' ^ 't' ^ 'y');
    EXPECT_EQ(cell(lines, 1, 0)->fldata, nullptr);
    // A column the forms cannot show.
    table(lines)->tfflds[0]->fltype.fldatatype = DB_LBYTE_TYPE;
    EXPECT_EQ(FDwcolalloc(table(lines), table(lines)->tfflds[0], 1), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD1F54"});
}

TEST_F(Completion, AFieldTakesANewFormatAndTheDatatypeItImplies)
{
    FIELD *code = simple_field({"code", DB_CHA_TYPE, 10, "c10", 10}, 0);
    FRAME *frame = frame_of("change", {code});
    ASSERT_EQ(FDcrfrm(&frame), 1);
    // The name is found without regard to case, since the field was made as \"code\".
    EXPECT_EQ(FDchgfmt(frame, "CODE", "c6"), 1);
    SIMPLEFLD *field = simple(code);
    EXPECT_STREQ(field->fltype.flfmtstr, "c6");
    EXPECT_EQ(field->fltype.flwidth, 6);
    EXPECT_EQ(field->fltype.fldataln, 6);
    EXPECT_EQ(field->fltype.flfmt->fmt_width, 6);
    // Text typed under c6 is a varchar of 6.
    EXPECT_EQ(field->flval.fldata->db_datatype, DB_VCH_TYPE);
    // Two bytes of count and six characters make 8; the old display buffer keeps its 2 + 10.
    EXPECT_EQ(field->flval.fldata->db_length, 8);
    EXPECT_EQ(field->flval.fldisp->db_length, 12);   // the display buffer stays
    // Keeping the pointer lets the end of the test show that neither a format that does not parse
    // nor an unknown field name disturbs the format in use.
    FMT *kept = field->fltype.flfmt;
    EXPECT_EQ(FDchgfmt(frame, "code", "zz"), 0);
    EXPECT_EQ(FDchgfmt(frame, "nothing", "c4"), 0);
    EXPECT_EQ(field->fltype.flfmt, kept);
    EXPECT_EQ(field->fltype.flwidth, 6);
}

}  // namespace
