// What is shown reads back as the value shown: numbers under the number
// kinds and numeric templates, under both decimal characters, read back
// (f_innt for templates, afe_cvinto for the rest) and shown again give the
// same display; integers, decimals and money shown with all their digits
// read back exactly. Strings under c, cf and t read back as their text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_test.h"

namespace {

using RoundTrip = DisplaySession;

// The text is filled in only when the status is E_DB_OK, so callers check the status first.
struct Shown {
    DB_STATUS status;
    std::string text;
};

// Shows a value in a display as wide as fmt_size asks for, which is why the size is taken before
// the display is made.
Shown show(ADF_CB *cb, FMT *fmt, Value &value)
{
    int32_t rows = 0, columns = 0;
    fmt_size(cb, fmt, &value.dv, &rows, &columns);
    Value d = display_of(columns);
    const DB_STATUS status = fmt_format(cb, fmt, &value.dv, &d.dv, 1);
    return {status, status == E_DB_OK ? d.counted_text() : std::string()};
}

// The value passed in supplies the datatype and length to convert to and receives the result. The
// format only selects the reader; afe_cvinto never sees it.
DB_STATUS read_back(ADF_CB *cb, FMT *fmt, const std::string &text, Value &into)
{
    Value typed = varying(DB_LTXT_TYPE, text);
    if (fmt->fmt_type == FMT_NUMERIC_TEMPLATE)
        return f_innt(cb, fmt, &typed.dv, &into.dv);
    return afe_cvinto(cb, &typed.dv, &into.dv);
}

// Each format meets each value under both decimal characters. The displays are compared, not the
// values, because a display may round: 3.14159 under f10.2 shows as 3.14 and reads back as 3.14, a
// different number with the same display.
TEST_F(RoundTrip, NumbersReadBackAsShown)
{
    const std::vector<std::string> formats = {
        "f10.2",  "e12.4",  "g10.3",  "n10.3",  "i8",      "-f10.2",      "+i8",          "*n10.3",
        "\"zzz,zzn.nn-\"", "\"nnnnnn.nn+\"", "\"***,**n.nn\"", "\"$$$,$$n.nn\"",
        "\"+zzzzn.nn\"",   "\"(zzzzn.nn)\"", "\"zzzzn.nnCR\"", "\"zzzzn.nnDB\"", "\"-zzzzn\""};
    std::vector<Value> values = {i1(0),      i1(-7),     i2(1234),       i4(-98765),     i4(0),
                                 f4(2.5f),   f4(-0.25f), f8(3.14159),    f8(-1234.5),    f8(0.001),
                                 f8(0),      money(123456), money(-5),   money(0),
                                 decimal("12.34", 5, 2), decimal("-0.05", 5, 2), decimal("0", 5, 2)};
    // Counts the combinations that were really compared. There are 2 decimal characters, 17
    // formats and 17 values, 578 in all, and the lower bound at the end keeps the skips below from
    // quietly emptying the test.
    int checked = 0;
    for (char d : {'.', ','}) {
        // Set before the formats are parsed, so parsing, showing and reading all happen under the
        // same decimal character.
        use_decimal(d);
        for (const auto &format : formats) {
            ParsedFormat f = parse_format(cb, format);
            ASSERT_EQ(f.status, E_DB_OK) << format;
            for (auto &value : values) {
                const Shown first = show(cb, f.fmt, value);
                // An asterisk anywhere in the display is taken to mean that the value did not fit,
                // and such text has no number to read back.
                if (first.status != E_DB_OK || first.text.find('*') != std::string::npos)
                    continue;   // values that do not fit are tested apart
                const bool exponent = first.text.find('e') != std::string::npos;
                if (exponent && value.dv.db_datatype == DB_MNY_TYPE)
                    continue;   // money text takes no exponent
                // The copy carries the datatype and length that the reader converts to.
                Value back = value;
                const DB_STATUS read = read_back(cb, f.fmt, first.text, back);
                ASSERT_EQ(read, E_DB_OK) << format << " [" << first.text << "] " << d;
                const Shown again = show(cb, f.fmt, back);
                EXPECT_EQ(again.text, first.text) << format << " " << d;
                const int32_t type = value.dv.db_datatype;
                const int32_t kind = f.fmt->fmt_type;
                // These kinds show no exponent, so they lose digits only to the number of
                // decimals.
                const bool fixed_point = kind == FMT_F || kind == FMT_I || kind == FMT_NUMERIC_TEMPLATE;
                // Integers have no fraction to lose. Decimals and money need two places, as the
                // decimals above have two, and FMT_I would drop them. Floating values are left out
                // because their display may be rounded.
                const bool all_digits =
                    fixed_point && (type == DB_INT_TYPE ||
                                    (type != DB_FLT_TYPE && kind != FMT_I && f.fmt->fmt_prec >= 2));
                if (all_digits) {
                    // When no digit was lost the comparison is stricter: the stored bytes must be
                    // the same, not just the display.
                    EXPECT_EQ(back.bytes, value.bytes) << format << " [" << first.text << "] " << d;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

TEST_F(RoundTrip, StringsReadBackAsShown)
{
    // Runs of blanks, a tab and a backslash are the characters that a display might alter.
    const std::vector<std::string> texts = {"abc", "a b  c", "x\ty", "tab\\back"};
    for (const auto &text : texts) {
        Value value = varying(DB_VCH_TYPE, text);
        for (const char *format : {"c20", "cf20", "t40"}) {
            ParsedFormat f = parse_format(cb, format);
            const Shown shown = show(cb, f.fmt, value);
            ASSERT_EQ(shown.status, E_DB_OK) << format;
            // The display is padded to its full width, so the trailing blanks are cut off before
            // the text is compared.
            std::string back = shown.text.substr(0, static_cast<std::size_t>(
                                                        f_lentrmwhite(const_cast<char *>(shown.text.data()),
                                                                      static_cast<int32_t>(shown.text.size()))));
            // A t display needs f_Tstr to become the original text again, and this holds for the
            // tab and the backslash too. Displays under c and cf are compared as they are, and
            // only for texts without a tab.
            if (f.fmt->fmt_type == FMT_T) {
                char out[64];
                const int32_t n = f_Tstr(back.data(), static_cast<int32_t>(back.size()), out, sizeof out);
                back.assign(out, static_cast<std::size_t>(n));
                EXPECT_EQ(back, text) << format;
            } else if (text.find('\t') == std::string::npos) {
                EXPECT_EQ(back, text) << format;
            }
        }
    }
}

}  // namespace
