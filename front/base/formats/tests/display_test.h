/* What the tests of formatting values share: a display of exactly the
 * capacity asked for (so the sanitizer build catches any write beyond
 * it), decimals built from their text, and a session whose decimal
 * character, currency sign and null string a test may change and that are
 * put back afterwards. */
#ifndef FRONT_BASE_TESTS_DISPLAY_TEST_H
#define FRONT_BASE_TESTS_DISPLAY_TEST_H

#include <portlayer/cv.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"
#include "fe_formats.h"
#include "parsed_format.h"

inline Value display_of(int32_t capacity) { return Value(DB_LTXT_TYPE, capacity + 2, 0x7e); }

inline Value decimal(const char *text, int32_t precision, int32_t scale)
{
    Value v(DB_DEC_TYPE, precision / 2 + 1, 0, static_cast<int16_t>(precision * 256 + scale));
    EXPECT_EQ(CVapk(text, '.', precision, scale, v.bytes.data()), 0) << text;
    return v;
}

inline Value money(double cents) { return number(DB_MNY_TYPE, cents); }

/* A value, a format and the display expected, named for the report. */
struct DisplayCase {
    const char *label;
    Value value;
    const char *format;
    std::string expected;
};

class DisplaySession : public FrontEndSession {
protected:
    void SetUp() override
    {
        FrontEndSession::SetUp();
        saved_decimal_ = cb->adf_decimal_char;
        saved_given_ = cb->adf_decimal_given;
        std::memcpy(saved_sign_, cb->adf_mfmt_sign, sizeof saved_sign_);
        saved_locat_ = cb->adf_mfmt_locat;
    }
    void TearDown() override
    {
        cb->adf_decimal_char = saved_decimal_;
        cb->adf_decimal_given = saved_given_;
        std::memcpy(cb->adf_mfmt_sign, saved_sign_, sizeof saved_sign_);
        cb->adf_mfmt_locat = saved_locat_;
        FrontEndSession::TearDown();
    }

    void use_decimal(char d)
    {
        cb->adf_decimal_char = d;
        cb->adf_decimal_given = 1;
    }
    void use_currency(const char *sign, int32_t trailing)
    {
        std::strncpy(cb->adf_mfmt_sign, sign, sizeof cb->adf_mfmt_sign - 1);
        cb->adf_mfmt_locat = trailing;
    }
    void use_null_string(const char *text)
    {
        null_text_ = text;
        cb->adf_nullstr = null_text_.data();
        cb->adf_nullstr_len = static_cast<int32_t>(null_text_.size());
    }

    /* The value under the format into a display of exactly its columns
     * (or `capacity`); the text shown (stars with a warning status too), or
     * "<status N>" on an error. */
    std::string shown(const std::string &format, Value value, int32_t capacity = -1)
    {
        ParsedFormat f = parse_format(cb, format);
        EXPECT_EQ(f.status, E_DB_OK) << format;
        if (f.status != E_DB_OK)
            return "<unparsed>";
        int32_t rows = 0, columns = 0;
        fmt_size(cb, f.fmt, &value.dv, &rows, &columns);
        Value d = display_of(capacity < 0 ? columns : capacity);
        last_status = fmt_format(cb, f.fmt, &value.dv, &d.dv, 1);
        if (last_status >= E_DB_ERROR)
            return "<status " + std::to_string(last_status) + ">";
        return d.counted_text();
    }

    void expect_shown(const std::vector<DisplayCase> &cases)
    {
        for (const auto &c : cases)
            EXPECT_EQ(shown(c.format, c.value), c.expected) << c.label;
    }

    DB_STATUS last_status = 0;

private:
    std::string null_text_;
    int32_t saved_decimal_ = 0, saved_given_ = 0, saved_locat_ = 0;
    char saved_sign_[5] = {};
};

#endif
