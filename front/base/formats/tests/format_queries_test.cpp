// Questions about parsed display formats: display sizes with and without a
// value, classes and the datatypes each kind shows, field lengths a format
// implies, pictures of a display, and the default format of each datatype.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"
#include "fe_formats.h"
#include "parsed_format.h"

namespace {

// Fixture that parses a display format with the session's control block. cb, code() and message()
// come from the base class, so each test checks a failed call by the error it left in the session.
class FormatQueries : public FrontEndSession {
protected:
    // A status other than E_DB_OK is reported together with the format text, and the test goes on
    // with the returned object. EXPECT is needed here because gtest's ASSERT macros only work in
    // functions that return void.
    ParsedFormat parsed(const std::string &format)
    {
        ParsedFormat p = parse_format(cb, format);
        EXPECT_EQ(p.status, E_DB_OK) << format;
        return p;
    }
};

// Asks fmt_size for columns and rows, first with a value of the right datatype, then without a
// value, and last with arguments it has to refuse.
TEST_F(FormatQueries, DisplaySizes)
{
    struct Case {
        std::string format;
        Value value;
        int32_t columns, rows;
    };
    // A format of width 0 takes its width from the value. The varchar of 32 bytes gives 30
    // columns, as 2 bytes hold its count, and being nullable adds nothing. t0 shows 10 characters
    // in 40 columns, four for each, the length of an escape such as \001. c20.10 breaks 20
    // characters into lines of 10, hence 2 rows, while c0.10 names no total and reports 0 rows.
    const std::vector<Case> cases = {
        {"c0", varying(DB_VCH_TYPE, "", 32), 30, 1},
        {"c0", varying(DB_VCH_TYPE, "", 32).nullable(), 30, 1},
        {"t0", Value(DB_CHA_TYPE, 10), 40, 1},
        {"c0", Value(DB_CHA_TYPE, 10).nullable(), 10, 1},
        {"c20.10", Value(DB_CHA_TYPE, 10), 10, 2},
        {"c0.10", Value(DB_CHA_TYPE, 10), 10, 0},
        {"c0", Value(DB_DTE_TYPE, 12), 25, 1},
        {"c0", Value(DB_SEC_TYPE, 130), 35, 1},
        {"c25", Value(DB_CHA_TYPE, 10), 25, 1},
        {"f10.2", i4(1), 10, 1},
        {"q0", Value(DB_CHA_TYPE, 10), 0, 1},
        {"b8", i4(1), 8, 1},
        {"d\"03/02/1901\"", Value(DB_DTE_TYPE, 12), 10, 1},
    };
    for (Case c : cases) {
        const ParsedFormat p = parsed(c.format);
        // 0 is a valid answer in the table, so both start at -1 to make an output that was never
        // written fail the comparison.
        int32_t rows = -1, columns = -1;
        ASSERT_EQ(fmt_size(cb, p.fmt, &c.value.dv, &rows, &columns), E_DB_OK) << c.format;
        EXPECT_EQ(columns, c.columns) << c.format;
        EXPECT_EQ(rows, c.rows) << c.format;
    }
    // Without a value a width-0 format has no columns.
    const ParsedFormat c0 = parsed("c0");
    int32_t rows = -1, columns = -1;
    ASSERT_EQ(fmt_size(cb, c0.fmt, nullptr, &rows, &columns), E_DB_OK);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 1);

    // A numeric format refuses a date. The message has to carry both the number of the format's
    // kind and the number of the datatype.
    const ParsedFormat f10 = parsed("f10");
    Value date(DB_DTE_TYPE, 12);
    EXPECT_NE(fmt_size(cb, f10.fmt, &date.dv, &rows, &columns), E_DB_OK);
    EXPECT_EQ(code(), E_FM600B_CANNOT_SHOW);
    EXPECT_NE(message().find("kind 7"), std::string::npos) << message();
    EXPECT_NE(message().find("datatype 3"), std::string::npos) << message();
    // A character format shows no money, so its width never comes from one.
    Value money(DB_MNY_TYPE, 8);
    EXPECT_NE(fmt_size(cb, c0.fmt, &money.dv, &rows, &columns), E_DB_OK);
    EXPECT_EQ(code(), E_FM600B_CANNOT_SHOW);
    // The value may be null, as shown above, but the pointer for the rows may not, and that has an
    // error code of its own.
    EXPECT_NE(fmt_size(cb, f10.fmt, nullptr, nullptr, &columns), E_DB_OK);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
}

// Checks fmt_kind and fmt_isvalid against one table, then hands a format of unknown kind to every
// function that has to look at the kind.
TEST_F(FormatQueries, ClassesAndTheDatatypesEachKindShows)
{
    // The datatypes: date, char, varchar, c, text, security label, money,
    // decimal, integer, float, and byte (which only b shows).
    const std::vector<DB_DT_ID> types = {DB_DTE_TYPE, DB_CHA_TYPE, DB_VCH_TYPE, DB_CHR_TYPE,
                                         DB_TXT_TYPE, DB_SEC_TYPE, DB_MNY_TYPE, DB_DEC_TYPE,
                                         DB_INT_TYPE, DB_FLT_TYPE, DB_BYTE_TYPE};
    struct Case {
        std::string format;
        int32_t class_;
        std::string shows;   // one letter per datatype above
    };
    // Width 0 turns c from class 0 into class 1, and t0 is class 1 too, while q has class 3 and b
    // class 2. The letters follow the order of types: in "nnynnnnnnnn" only the third is y, so an
    // s format shows varchar and nothing else. The variants cf, cj and cu show what c shows except
    // dates.
    const std::vector<Case> cases = {
        {"c10", 0, "yyyyyynnnnn"},   {"c0", 1, "yyyyyynnnnn"},  {"cf10", 0, "nyyyyynnnnn"},
        {"cfe0", 1, "nyyyyynnnnn"},  {"cj10", 0, "nyyyyynnnnn"}, {"cje10", 0, "nyyyyynnnnn"},
        {"cu10", 0, "nyyyyynnnnn"},  {"t0", 1, "nyyyyynnnnn"},   {"q0", 3, "nyyyyynnnnn"},
        {"f10.2", 0, "nnnnnnyyyyn"}, {"e10.2", 0, "nnnnnnyyyyn"}, {"g10.2", 0, "nnnnnnyyyyn"},
        {"n10.2", 0, "nnnnnnyyyyn"}, {"i10", 0, "nnnnnnyyyyn"},   {"\"nnn\"", 0, "nnnnnnyyyyn"},
        {"b5", 2, "yyyyyyyyyyy"},    {"d\"3\"", 0, "ynnnnnnnnnn"}, {"s\"nn\"", 0, "nnynnnnnnnn"},
    };
    for (const Case &c : cases) {
        const ParsedFormat p = parsed(c.format);
        int32_t class_ = -1;
        ASSERT_EQ(fmt_kind(cb, p.fmt, &class_), E_DB_OK);
        EXPECT_EQ(class_, c.class_) << c.format;
        for (std::size_t i = 0; i < types.size(); ++i) {
            // The negated id stands for the nullable form of the datatype, so the table has to
            // hold for nullable values as well.
            Value value(static_cast<DB_DT_ID>(-types[i]), 8);
            int32_t valid = -1;
            ASSERT_EQ(fmt_isvalid(cb, p.fmt, &value.dv, &valid), E_DB_OK);
            // Letter i belongs to types[i], so a datatype added to the vector needs a letter at
            // the same place in every row.
            EXPECT_EQ(valid, c.shows[i] == 'y' ? 1 : 0) << c.format << " datatype " << types[i];
        }
    }
    // Built by hand with nothing but its kind set, because the functions must reject the kind
    // before they rely on any other field.
    FMT unknown{};
    unknown.fmt_type = 12;
    int32_t class_ = 0;
    Value value(DB_CHA_TYPE, 4);
    EXPECT_NE(fmt_kind(cb, &unknown, &class_), E_DB_OK);
    EXPECT_EQ(code(), E_FM6007_BAD_KIND);
    EXPECT_NE(fmt_isvalid(cb, &unknown, &value.dv, &class_), E_DB_OK);
    EXPECT_EQ(code(), E_FM6007_BAD_KIND);
    char buf[FMT_FMTSTR_MAX];
    EXPECT_NE(fmt_fmtstr(cb, &unknown, buf), E_DB_OK);
    EXPECT_EQ(code(), E_FM6007_BAD_KIND);
}

// fmt_vfvalid both judges the format and writes the length and precision it implies into the
// value's descriptor, so the table lists the descriptor as it should be after the call.
TEST_F(FormatQueries, FieldLengthsTheFormatImplies)
{
    struct Case {
        std::string format;
        Value value;
        DB_STATUS status;
        int32_t length;
        int16_t prec;
        // 1 where the format gave a character field its length, 0 where it did not, and -1 where
        // the starting value is still in place after a refusal.
        int32_t length_set;
    };
    // c20 makes a char of 20 bytes but a varchar of 22, with 2 for the count, and cf0.15 takes the
    // line width. For decimals the high byte of the precision holds the digits and the low byte
    // the scale: f8.2 loses one column to the sign and one to the point, leaving 6 digits, 0x0602,
    // packed into 6 / 2 + 1 = 4 bytes. f8 loses the sign only, so 0x0700.
    const std::vector<Case> cases = {
        {"c20", Value(DB_CHA_TYPE, 1), 0, 20, 0, 1},
        {"c20", Value(DB_VCH_TYPE, 1), 0, 22, 0, 1},
        {"cf0.15", Value(DB_CHA_TYPE, 1), 0, 15, 0, 1},
        {"c0", Value(DB_CHA_TYPE, 1), 1, 1, 0, 0},
        {"f8.2", Value(DB_DEC_TYPE, 1), 0, 4, 0x0602, 0},
        {"f8", Value(DB_DEC_TYPE, 1), 0, 4, 0x0700, 0},
        {"\"nnnn.nn\"", Value(DB_DEC_TYPE, 1), 0, 3, 0x0402, 0},
        {"e10.2", Value(DB_DEC_TYPE, 1), 1, 1, 0, -1},
        {"c20", i4(1), 1, 4, 0, -1},
        {"f10.2", i4(1), 0, 4, 0, 0},
    };
    // Each case is copied because the call changes the descriptor inside it.
    for (Case c : cases) {
        const ParsedFormat p = parsed(c.format);
        int32_t valid = -1, length_set = -1;
        EXPECT_EQ(fmt_vfvalid(cb, p.fmt, &c.value.dv, &valid, &length_set), c.status) << c.format;
        EXPECT_EQ(c.value.dv.db_length, c.length) << c.format;
        EXPECT_EQ(c.value.dv.db_prec, c.prec) << c.format;
        EXPECT_EQ(length_set, c.length_set) << c.format;
    }
    // With the longest string set to 4096, a field of 5000 is an error. The descriptor must keep
    // its old length of 1, and the message names the datatype and the length asked for.
    cb->adf_maxstring = 4096;
    const ParsedFormat wide = parsed("c5000");
    Value field(DB_CHA_TYPE, 1);
    int32_t valid = -1, length_set = -1;
    EXPECT_EQ(fmt_vfvalid(cb, wide.fmt, &field.dv, &valid, &length_set), E_DB_ERROR);
    EXPECT_EQ(code(), E_FM600D_BAD_LENGTH);
    EXPECT_EQ(field.dv.db_length, 1);
    EXPECT_NE(message().find("char"), std::string::npos) << message();
    EXPECT_NE(message().find("5000"), std::string::npos) << message();
}

// The mark in front of a format and the r inside it are independent: -, + and * each make it
// justified, while cjr5 is reversed without being justified.
TEST_F(FormatQueries, JustificationAndReversal)
{
    for (const auto &[format, justify, reversed] :
         std::vector<std::tuple<std::string, int32_t, int32_t>>{
             {"c10", 0, 0}, {"-cr10", 1, 1}, {"+cfr5", 1, 1}, {"*cur5", 1, 1}, {"cjr5", 0, 1},
             {"f10", 0, 0}, {"+t10", 1, 0}}) {
        const ParsedFormat p = parsed(format);
        EXPECT_EQ(fmt_justify(cb, p.fmt), justify) << format;
        int32_t found = -1;
        ASSERT_EQ(fmt_isreversed(cb, p.fmt, &found), E_DB_OK);
        EXPECT_EQ(found, reversed) << format;
    }
}

// Pictures are written into exactly columns + 1 heap bytes.
TEST_F(FormatQueries, PicturesOfTheDisplay)
{
    // The fill character stands for each open column. Literal characters of a numeric template
    // stay visible, as the escaped minus in "__-__" does, and many kinds put their letter in the
    // first column. A format without columns gives an empty picture.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"f10.2", "f______.__"},       {"F8", "F_______"},
        {"e10.2", "e__.__e___"},       {"\"$$,$$n.nn\"", "$_,___.__"},
        {"\" n\\-nn\"", "__-__"},      {"d\"03/02/1901\"", "d_/__/____"},
        {"d\"3/2/1\"", "d_______"},    {"c5", "c____"},
        {"t3", "t__"},                 {"s\"\\(NNN\\)\"", "s____"},
        {"b4", "?___"},                {"e3.1", "e._"},
        {"e2.0", "e."},                 {"c0", ""},
    };
    for (const auto &[format, picture] : cases) {
        const ParsedFormat p = parsed(format);
        int32_t rows = 0, columns = 0;
        ASSERT_EQ(fmt_size(cb, p.fmt, nullptr, &rows, &columns), E_DB_OK);
        // The size comes from fmt_size without a value, the same width fmt_dispinfo has to work
        // from. For c0 that leaves one byte, just enough for the terminator.
        const auto buf = std::make_unique<char[]>(static_cast<std::size_t>(columns) + 1);
        ASSERT_EQ(fmt_dispinfo(cb, p.fmt, '_', buf.get()), E_DB_OK);
        EXPECT_EQ(std::string(buf.get()), picture) << format;
    }
}

// The default format is asked for through three functions: fmt_ideffmt also returns width and
// rows, fmt_deffmt leaves its numbers in globals, and fmt_sdeffmt is used for money.
TEST_F(FormatQueries, DefaultFormats)
{
    struct Case {
        Value value;
        // A maxwidth of 0 sets no limit. fold 1 lets a wide char value become a cf format of the
        // full line width instead of evenly cut lines.
        int32_t maxwidth, fold;
        std::string format;
        int32_t width, rows;
    };
    Value decimal_5_2(DB_DEC_TYPE, 3, 0, 0x0502);
    // A value wider than maxwidth is spread evenly over as few lines as will do: 100 characters at
    // 40 need 3 lines, and 100 / 3 rounded up is 34, so c100.34. The varchar of 42 holds 40
    // characters, which makes 2 lines of 20 at a limit of 30. Decimals add a column for the sign
    // and one for the point if there is a scale: 5 digits with scale 2 give f7.2, with scale 0 f6.
    const std::vector<Case> cases = {
        {i2(1), 0, 0, "f6", 6, 1},
        {i1(1), 0, 0, "f6", 6, 1},
        {i4(1), 0, 0, "f13", 13, 1},
        {decimal_5_2, 0, 0, "f7.2", 7, 1},
        {Value(DB_DEC_TYPE, 3, 0, 0x0500), 0, 0, "f6", 6, 1},
        {f8(1), 0, 0, "n20.3", 20, 1},
        {f4(1).nullable(), 0, 1, "n10.3", 10, 1},
        {Value(DB_DTE_TYPE, 12), 0, 0, "c25", 25, 1},
        {Value(DB_CHA_TYPE, 100), 40, 0, "c100.34", 34, 3},
        {Value(DB_CHA_TYPE, 100).nullable(), 40, 1, "cf0.40", 40, 1},
        {Value(DB_CHA_TYPE, 100), 0, 0, "c100", 100, 1},
        {Value(DB_CHA_TYPE, 100), 100, 0, "c100", 100, 1},
        {Value(DB_VCH_TYPE, 42), 30, 0, "c40.20", 20, 2},
        {Value(DB_TXT_TYPE, 12), 80, 0, "c10", 10, 1},
        {Value(DB_SEC_TYPE, 130), 40, 0, "c128.32", 32, 4},
        {Value(DB_SEC_TYPE, 130), 40, 1, "c0.40", 40, 1},
    };
    for (Case c : cases) {
        char buf[FMT_DEFFMT_MAX];
        int32_t width = -1, rows = -1;
        ASSERT_EQ(fmt_ideffmt(cb, &c.value.dv, c.maxwidth, c.fold, buf, &width, &rows), E_DB_OK)
            << c.format;
        EXPECT_EQ(std::string(buf), c.format);
        EXPECT_EQ(width, c.width) << c.format;
        EXPECT_EQ(rows, c.rows) << c.format;
    }
    char buf[FMT_DEFFMT_MAX];
    // The width and scale of the f7.2 chosen here are left in ZRprecision and ZRscale.
    ASSERT_EQ(fmt_deffmt(cb, &decimal_5_2.dv, 0, 0, buf), E_DB_OK);
    EXPECT_EQ(ZRprecision, 7);
    EXPECT_EQ(ZRscale, 2);

    // The width is the symbol plus 15 floating positions, 16 in all. Decimals add the point and
    // their digits, so 18 for one and 19 for two.
    for (const auto &[precision, money, width] : std::vector<std::tuple<int32_t, std::string, int32_t>>{
             {0, "\"$---------------\"", 16}, {1, "\"$---------------.n\"", 18},
             {2, "\"$---------------.nn\"", 19}}) {
        cb->adf_mfmt_prec = precision;
        Value value(DB_MNY_TYPE, 8);
        int32_t found = 0;
        ASSERT_EQ(fmt_sdeffmt(cb, &value.dv, 0, 0, buf, &found, nullptr), E_DB_OK);
        EXPECT_EQ(std::string(buf), money);
        EXPECT_EQ(found, width);
    }
    cb->adf_mfmt_prec = 2;

    // Integers of 1, 2 and 4 bytes got a default above, but a length of 3 has none.
    Value three_bytes(DB_INT_TYPE, 3);
    EXPECT_NE(fmt_ideffmt(cb, &three_bytes.dv, 0, 0, buf, nullptr, nullptr), E_DB_OK);
    EXPECT_EQ(code(), E_FM6005_NO_DEFAULT);
    EXPECT_NE(message().find("30"), std::string::npos) << message();
    EXPECT_NE(message().find("3"), std::string::npos) << message();
}

// A datatype without a default of its own takes a text format of its
// display length, the length of the longtext it coerces into.
TEST_F(FormatQueries, OtherDatatypesTakeTheirDisplayLength)
{
    // The target goes in with length 0, and afe_ficoerce fills in the 8 bytes of the float it
    // would produce along with the id of the coercion.
    Value integer = i4(1);
    Value into_float(DB_FLT_TYPE, 0);
    int16_t fiid = -1;
    ASSERT_EQ(afe_ficoerce(cb, &integer.dv, &into_float.dv, &fiid), E_DB_OK);
    EXPECT_EQ(into_float.dv.db_length, 8);
    EXPECT_GE(fiid, 0);

    Value money(DB_MNY_TYPE, 8);
    int32_t display = 0;
    ASSERT_EQ(afe_dplen(cb, &money.dv, &display), E_DB_OK);
    EXPECT_GT(display, 2);
    // The display length counts the 2 bytes of the longtext's count, which take no column, so the
    // format is 2 narrower.
    Value key(DB_LOGKEY_TYPE, 16);
    ASSERT_EQ(afe_dplen(cb, &key.dv, &display), E_DB_OK);
    char buf[FMT_DEFFMT_MAX];
    ASSERT_EQ(fmt_deffmt(cb, &key.dv, 0, 0, buf), E_DB_OK);
    EXPECT_EQ(std::string(buf), "c" + std::to_string(display - 2));
}

}  // namespace
