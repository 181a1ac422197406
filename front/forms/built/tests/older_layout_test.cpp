// Frames of the older layout, as an older compiler left them in an
// application's static data, converted and completed; and the decoder of
// the printable encoding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fe_built_forms.h"
#include "forms_fixture.h"

namespace {

// Old type parts, whole old frames and the printable encoding are tested here from hand-laid data.
// The type test calls the converter for a single type; the frame tests hand an OlderForm to
// FDcrfrm, which converts and completes it in one call and swaps the caller's pointer for the new
// frame. The decoder test stands apart and uses plain strings.
class OlderLayout : public FormsTest {};

// strncpy fills the rest of the array with zero bytes; a text as long as the array would be stored
// without a terminator.
void name(char (&stored)[FD_OLD_NAME_SIZE], const char *text) { std::strncpy(stored, text, FD_OLD_NAME_SIZE); }

// The old structure holds plain char pointers, so constness is cast away; the strings are literals
// and must not be written to.
OLDTYPEINFO type_of(int32_t datatype, int32_t length, const char *format, int32_t width)
{
    OLDTYPEINFO type{};
    type.ofdefault = const_cast<char *>("");
    type.oflength = length;
    type.ofwidth = width;
    type.ofdataln = width;
    type.ofdatatype = datatype;
    type.ofvalstr = const_cast<char *>("");
    type.ofvalmsg = const_cast<char *>("");
    type.offmtstr = const_cast<char *>(format);
    return type;
}

TEST_F(OlderLayout, TypePartsMapOntoTodaysDatatypesAndFormats)
{
    struct Case {
        int32_t datatype, length;
        const char *format;
        int32_t new_datatype, new_length;
        const char *new_format;
    };
    // A numeric format without a sign gains "-", and one with "+" keeps it. Character formats lose
    // their sign. Text of 300 becomes DB_TXT_TYPE with 2 added to its length, giving 302, while 20
    // characters stay at 20.
    const Case cases[] = {
        {FD_OLD_INTEGER, 4, "f10", DB_INT_TYPE, 4, "-f10"},
        {FD_OLD_INTEGER, 4, "+f10", DB_INT_TYPE, 4, "+f10"},
        {FD_OLD_FLOAT, 8, "e10.3", DB_FLT_TYPE, 8, "-e10.3"},
        {FD_OLD_CHARACTER, 300, "-c20", DB_TXT_TYPE, 302, "c20"},
        {FD_OLD_CHARACTER, 20, "c20", DB_CHR_TYPE, 20, "c20"},
        {7, 12, "c25", 7, 12, "c25"},   // any other code is kept
    };
    for (const Case &c : cases) {
        OLDTYPEINFO older = type_of(c.datatype, c.length, c.format, 20);
        FLDTYPEINFO type{};
        ASSERT_EQ(FD60tycp(&older, &type), 1);
        EXPECT_EQ(type.fldatatype, c.new_datatype) << c.format;
        EXPECT_EQ(type.fllength, c.new_length) << c.format;
        EXPECT_EQ(std::string(type.flfmtstr), c.new_format);
        EXPECT_EQ(type.flwidth, 20);
    }
}

// An order form of two fields, a table field of two columns and two trim
// items, as the older compiler laid it out.
struct OlderForm {
    // The members point at one another, so an OlderForm must not be copied or moved: the copy's
    // lists would still lead into the first object. It also has to outlive the conversion that
    // reads it.
    OLDREGFLD customer{}, total{};
    OLDTBLFLD lines{};
    OLDTFCOLUMN item{}, count{};
    OLDTFCOLUMN *columns[2] = {&item, &count};
    OLDFIELD entries[3]{};
    // The old layout keeps updatable and display-only fields in separate lists. Entries 0 and 1 go
    // into the first, entry 2 into the second.
    OLDFIELD *updatable[2] = {&entries[0], &entries[1]};
    OLDFIELD *display_only[1] = {&entries[2]};
    OLDTRIM trim[2] = {{0, 0, const_cast<char *>("Orders")}, {0, 2, const_cast<char *>("Customer:")}};
    OLDTRIM *trim_list[2] = {&trim[0], &trim[1]};
    OLDFRAME frame{};

    OlderForm()
    {
        name(customer.ofhdr.ofname, "customer");
        customer.ofhdr.ofposy = 2;
        customer.ofhdr.ofposx = 10;
        customer.ofhdr.ofmaxx = 20;
        customer.ofhdr.ofmaxy = 1;
        customer.ofhdr.oftitle = const_cast<char *>("");
        customer.oftype = type_of(FD_OLD_CHARACTER, 20, "c20", 20);
        customer.ofval.ofdatay = 0;
        name(lines.ofhdr.ofname, "lines");
        lines.ofhdr.ofseq = 1;
        lines.ofhdr.ofposy = 4;
        lines.ofhdr.ofmaxx = 20;
        lines.ofhdr.ofmaxy = 7;
        lines.ofhdr.oftitle = const_cast<char *>("");
        lines.ofrows = 3;
        lines.ofcols = 2;
        lines.ofstart = 3;
        lines.ofrowlines = 1;
        lines.offlds = columns;
        name(item.ofhdr.ofname, "item");
        item.ofhdr.oftitle = const_cast<char *>("Item");
        item.oftype = type_of(FD_OLD_CHARACTER, 10, "c10", 10);
        name(count.ofhdr.ofname, "count");
        // The second column needs its sequence number set; the first relies on the zero from its
        // initializer.
        count.ofhdr.ofseq = 1;
        count.ofhdr.oftitle = const_cast<char *>("Count");
        count.oftype = type_of(FD_OLD_INTEGER, 4, "i5", 5);
        name(total.ofhdr.ofname, "total");
        total.ofhdr.ofposy = 12;
        total.ofhdr.oftitle = const_cast<char *>("");
        total.oftype = type_of(FD_OLD_INTEGER, 4, "i6", 6);
        entries[0] = {FD_REGULAR, {&customer}};
        // Braces can fill only the first member of a union, the regular field, so the table entry
        // sets its tag and pointer one by one.
        entries[1].oftag = FD_TABLE;
        entries[1].of_var.oftblfld = &lines;
        entries[2] = {FD_REGULAR, {&total}};
        name(frame.ofrname, "orders");
        frame.ofrfld = updatable;
        frame.ofrfldno = 2;
        frame.ofrnsfld = display_only;
        frame.ofrnsno = 1;
        frame.ofrtrim = trim_list;
        frame.ofrtrimno = 2;
        frame.ofrmaxx = 40;
        frame.ofrmaxy = 14;
        frame.ofrmflags = FD_FRM_BORDER;
    }

    // FDcrfrm takes a FRAME pointer for either layout. Until it has run, nothing may be read
    // through this pointer, since the members lie elsewhere.
    FRAME *as_frame() { return reinterpret_cast<FRAME *>(&frame); }
};

TEST_F(OlderLayout, AnOlderFrameConvertsAndCompletes)
{
    OlderForm older;
    FRAME *frame = older.as_frame();
    ASSERT_EQ(FDcrfrm(&frame), 1);
    // Conversion builds a new frame and leaves the older one in place, so the pointer has to have
    // changed.
    ASSERT_NE(frame, older.as_frame());
    EXPECT_EQ(std::string(frame->frname), "orders");
    EXPECT_EQ(frame->frlayout, 0);
    EXPECT_EQ(frame->frmaxx, 40);
    EXPECT_EQ(frame->frmaxy, 14);
    EXPECT_EQ(frame->frmflags, FD_FRM_BORDER);
    EXPECT_EQ(frame->frmode, 2);
    ASSERT_EQ(frame->frfldno, 2);
    ASSERT_EQ(frame->frnsno, 1);
    ASSERT_EQ(frame->frtrimno, 2);
    EXPECT_EQ(std::string(frame->frtrim[1]->trmstr), "Customer:");
    EXPECT_EQ(frame->frtrim[1]->trmy, 2);
    const SIMPLEFLD *customer = frame->frfld[0]->fld_var.flregfld;
    EXPECT_EQ(customer->flhdr.flposx, 10);
    EXPECT_EQ(customer->fltype.fldatatype, DB_CHR_TYPE);
    // The older form supplies neither a data area nor a parsed format, so these two show that
    // completion ran after the conversion.
    EXPECT_NE(customer->flval.fldata, nullptr);
    EXPECT_NE(customer->fltype.flfmt, nullptr);
    // The tag is checked before the union is read as a table.
    ASSERT_EQ(frame->frfld[1]->fltag, FD_TABLE);
    const TABLEFLD *table = frame->frfld[1]->fld_var.fltblfld;
    EXPECT_EQ(table->tfrows, 3);
    ASSERT_EQ(table->tfcols, 2);
    EXPECT_EQ(std::string(table->tfflds[1]->flhdr.fldname), "count");
    EXPECT_EQ(table->tfflds[1]->flhdr.flseq, 1);
    // Columns go through the same type conversion as fields: "i5" gains its sign.
    EXPECT_EQ(std::string(table->tfflds[1]->fltype.flfmtstr), "-i5");
    EXPECT_NE(table->tfvalues, nullptr);
    EXPECT_EQ(std::string(frame->frnsfld[0]->fld_var.flregfld->flhdr.fldname), "total");
    EXPECT_EQ(codes_shown(), std::vector<std::string>{});
}

TEST_F(OlderLayout, AFieldWithoutNameOrBodyFailsTheConversion)
{
    for (int variant = 0; variant < 3; ++variant) {
        // Rebuilt each round, so that only one thing is broken at a time: a missing field body, an
        // empty field name, then a missing table column.
        OlderForm older;
        if (variant == 0)
            older.entries[0].of_var.ofregfld = nullptr;
        else if (variant == 1)
            older.customer.ofhdr.ofname[0] = '\0';
        else
            older.columns[1] = nullptr;
        FRAME *frame = older.as_frame();
        EXPECT_EQ(FDcrfrm(&frame), 0) << variant;
        // One broken part gives one report, and the list starts empty again in the next round.
        EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD2102"}) << variant;
    }
}

TEST_F(OlderLayout, PrintableTextDecodesThreeBytesAGroup)
{
    struct Case {
        const char *text;
        int32_t wanted;
        std::vector<unsigned char> bytes;
    };
    // Each character gives six bits, '!' being 0, so four characters make three bytes. A count
    // that ends inside a group cuts it short: 4 wanted takes one byte of the second group. In the
    // fifth case the text ends two characters into its second group, so 3 bytes come back although
    // 6 were wanted.
    const Case cases[] = {
        {"!!!!", 3, {0, 0, 0}},
        // '~' reads as '\', the value 59: 111011 four times.
        {"~~~~", 3, {0xEF, 0xBE, 0xFB}},
        {"~~~~!!!!", 4, {0xEF, 0xBE, 0xFB, 0}},
        {"``", 3, {}},                       // the text ends inside the group
        {"!!!\"!!", 6, {0, 0, 1}},
        {"!!!!", 0, {}},
    };
    for (const Case &c : cases) {
        // Decoding writes into its input, so it gets a copy and not the literal.
        std::string text = c.text;
        unsigned char out[8] = {};
        const int32_t written = CFdecode(text.data(), reinterpret_cast<char *>(out), c.wanted);
        // Has to hold before the next line, which uses the returned count as the end of the range
        // it reads.
        ASSERT_EQ(written, static_cast<int32_t>(c.bytes.size())) << c.text;
        EXPECT_EQ(std::vector<unsigned char>(out, out + written), c.bytes) << c.text;
    }
    std::string tildes = "a~b";
    char out[3];
    // Even with no bytes wanted, '~' is rewritten as '\' in the caller's text.
    CFdecode(tildes.data(), out, 0);
    EXPECT_EQ(tildes, "a\\b");
}

}  // namespace
