// Form definitions: what a definition sets in the frame the build stores,
// and the file and line of each kind of wrong definition.
#include <gtest/gtest.h>

#include <string>

#include "fe_memory.h"
#include "form_definitions.h"

namespace {

// Finds a field or table by its name, or returns null. fltag tells which member of fld_var is in
// use, and the name must be read through that one.
const FIELD *field_named(const FRAME *frame, const std::string &name)
{
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        const FIELD *entry = frame->frfld[i];
        const char *own = entry->fltag == FD_TABLE ? entry->fld_var.fltblfld->tfhdr.fldname
                                                   : entry->fld_var.flregfld->flhdr.fldname;
        if (name == own)
            return entry;
    }
    return nullptr;
}

TEST(FormDefinitions, TypesFormatsChecksAndPlacesAreSetAsDefined)
{
    FEbegintag();
    std::string error;
    // The text passes through two rounds of escapes: \\\" in this source is \" in the definition,
    // which split turns into a plain quote.
    FRAME *frame = form_definitions::build_form("tryout.frm",
        "# a form of every kind of item\n"
        "form tryout flags 0x80\n"
        "size 60 12\n"
        "trim 0 2 \"Try it out\"   # the heading\n"
        "field name title \"Name:\" at 2 2 type varchar(32) flags 0x10\n"
        "field born title \"Born:\" at 3 2 data 3 12 type date null\n"
        "field amount title \"Amount:\" at 4 2 type decimal(10,2) format \"-f12.2\" check \"amount > 0\"\n"
        "field note at 5 2 type c40 format c40.20 default \"none\"\n"
        "field colour at 7 2 type c10 check \"colour in [\\\"red\\\", \\\"green\\\"]\"\n"
        "field path at 9 2 type varchar(100) format c20 flags2 0x40\n"
        "table rows at 8 30 rows 2 notitles\n"
        "column a type i4 format -i6\n"
        "column b type c8 flags 0x1000000\n",
        error);
    // An assertion that stops the test, since everything below reads through the frame; it shows
    // the build's error text.
    ASSERT_NE(frame, nullptr) << error;
    EXPECT_STREQ(frame->frname, "tryout");
    // The mask holds both flags but only the popup one is expected, so this also proves that
    // finish() cleared the built flag.
    EXPECT_EQ(frame->frmflags & (FD_FRM_POPUP | FD_FRM_BUILT), FD_FRM_POPUP);
    EXPECT_NE(frame->frmflags & FD_FRM_SCROLLING_ON, 0);   // for "path"
    EXPECT_EQ(frame->frtag2, 0);
    // At least, not exactly: the size statement sets a lower limit and the items may reach
    // further.
    EXPECT_GE(frame->frmaxx, 60);
    EXPECT_GE(frame->frmaxy, 12);
    // Six simple fields and one table; the table's columns are not counted among the frame's
    // fields.
    ASSERT_EQ(frame->frfldno, 7);
    ASSERT_EQ(frame->frtrimno, 1);
    EXPECT_STREQ(frame->frtrim[0]->trmstr, "Try it out");

    const SIMPLEFLD *name = field_named(frame, "name")->fld_var.flregfld;
    EXPECT_EQ(name->fltype.fldatatype, DB_VCH_TYPE);
    EXPECT_STREQ(name->fltype.flfmtstr, "c32");
    // Counted from the title's start: the title is at column 2 and the data at 2 + 5 + 1 = 8, so
    // the distance is 6.
    EXPECT_EQ(name->fltype.fldatax, 6);   // one blank after the title
    EXPECT_NE(name->flhdr.fldflags & FD_FLD_MANDATORY, 0);
    const SIMPLEFLD *born = field_named(frame, "born")->fld_var.flregfld;
    // The negative code is the nullable form of the date type, which the word null asked for.
    EXPECT_EQ(born->fltype.fldatatype, -DB_DTE_TYPE);
    // Here the definition places the data itself, at column 12 with the title at 2, so the
    // distance is 10.
    EXPECT_EQ(born->fltype.fldatax, 10);
    const SIMPLEFLD *amount = field_named(frame, "amount")->fld_var.flregfld;
    EXPECT_EQ(amount->fltype.fldatatype, DB_DEC_TYPE);
    EXPECT_STREQ(amount->fltype.flfmtstr, "-f12.2");
    EXPECT_STREQ(amount->fltype.flvalstr, "amount > 0");
    EXPECT_EQ(amount->fltype.flwidth, 12);
    const SIMPLEFLD *note = field_named(frame, "note")->fld_var.flregfld;
    // Format c40.20 shows 40 characters over 2 lines of 20: flwidth is the whole, fldataln one
    // line and flmaxy the number of lines.
    EXPECT_EQ(note->fltype.flwidth, 40);
    EXPECT_EQ(note->fltype.fldataln, 20);
    EXPECT_EQ(note->flhdr.flmaxy, 2);
    EXPECT_STREQ(note->fltype.fldefault, "none");
    EXPECT_STREQ(field_named(frame, "colour")->fld_var.flregfld->fltype.flvalstr,
                 "colour in [\"red\", \"green\"]");
    const TABLEFLD *rows = field_named(frame, "rows")->fld_var.fltblfld;
    ASSERT_EQ(rows->tfcols, 2);
    EXPECT_EQ(rows->tfrows, 2);
    // Set by the "notitles" word alone, as this table line has no flags option.
    EXPECT_NE(rows->tfhdr.fldflags & FD_TBL_NO_TITLES, 0);
    EXPECT_EQ(rows->tfflds[0]->fltype.fldatatype, DB_INT_TYPE);
    EXPECT_EQ(rows->tfflds[0]->fltype.fllength, 4);
    EXPECT_NE(rows->tfflds[1]->flhdr.fldflags & FD_FLD_INVISIBLE, 0);
    FEendtag();
}

TEST(FormDefinitions, AWrongDefinitionNamesItsLine)
{
    // error is the expected beginning of the message, not always the whole of it.
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"field a type c10\n", "x.frm:1: the definition must begin with \"form NAME\""},
        {"form x\n\nfield a type c10 size 3\n", "x.frm:3: unknown option \"size\""},
        {"form x\nfield a type c10 format f8.2\n", "x.frm:2: format \"f8.2\" cannot show c10"},
        {"form x\nfield a type c10 format c10x\n", "x.frm:2: format \"c10x\" cannot be read"},
        {"form x\nfield a type bogus\n", "x.frm:2: \"bogus\" is not a datatype"},
        {"form x\nfield a title \"A\"\n", "x.frm:2: a has no type"},
        {"form x\nfield a type c1\ntable a at 2 0 rows 1\n", "x.frm:3: \"a\" is defined twice"},
        {"form x\ntable t at 0 0 rows 2\ncolumn c type c1\ncolumn c type c2\n",
         "x.frm:4: \"c\" is defined twice"},
        {"form x\ncolumn c type c1\n", "x.frm:2: a column belongs under a table"},
        {"form x\ntable t at 0 0 rows 2\n", "x.frm:2: table t has no column"},
        {"form x\ntable t rows 2\n", "x.frm:2: a table needs \"at LINE COLUMN\" and \"rows N\""},
        {"form x\ntrim 0 0 \"open\n", "x.frm:2: a quoted text is not closed"},
        {"form x\nsize 10\n", "x.frm:2: size needs a value"},
        {"form x\nsize 10 ten\n", "x.frm:2: size takes a number, not \"ten\""},
        {"form x\nbox 4 0 2 10\n", "x.frm:2: a box needs its bottom below its top and its right beyond its left"},
        {"form x\nform y\n", "x.frm:2: a definition holds one form"},
        {"form x\nlabel 1 1\n", "x.frm:2: unknown statement \"label\""},
        {"form abcdefghijabcdefghijabcdefghijabc\n", "x.frm:1: form name \"abcdefghijabcdefghijabcdefghijabc\""},
        {"# nothing\n", "x.frm:1: no form is defined"},
    };
    for (const Case &wrong : cases) {
        // Each case gets a tag of its own, so what a failed build allocated does not pile up from
        // case to case.
        FEbegintag();
        std::string error;
        EXPECT_EQ(form_definitions::build_form("x.frm", wrong.text, error), nullptr) << wrong.text;
        // rfind from position 0 can match only at the start, which makes this a "begins with"
        // test.
        EXPECT_EQ(error.rfind(wrong.error, 0), 0u) << error;
        FEendtag();
    }
}

}  // namespace
