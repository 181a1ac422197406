// Session set-up: adg_init refuses a bad server block, defaults the unset
// output settings, reports the first bad field of a session block with its
// code and parameters, and leaves the later fields as the caller gave them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "adf.h"
#include "adf_errors.h"
#include "tests/facility_fixture.h"
#include "tests/session_fixture.h"

namespace {

// A started facility and a session block as a front end fills it before
// adg_init: every output setting asks for its default.
class SessionSetup : public ::testing::Test {
protected:
    // Besides running before each test, this is called again inside tests to get a fresh block, so
    // it must set everything and rely on nothing left from before.
    void SetUp() override
    {
        ASSERT_EQ(block.start(), E_DB_OK);
        ADF_CB &cb = s.cb;
        // Wipes what an earlier use left. The message buffer is wiped with it, so its address and
        // length are set again straight after.
        cb = ADF_CB{};
        cb.adf_errcb.ad_errmsgp = s.buffer.data();
        cb.adf_errcb.ad_ebuflen = static_cast<int32_t>(s.buffer.size());
        cb.adf_slang = 1;
        cb.adf_srv_cb = block.get();
        std::strcpy(cb.adf_mfmt_sign, "$");
        cb.adf_mfmt_prec = 2;
        // Marks the output settings as unset; adf_c_width, for one, is -1 afterwards.
        s.default_widths();
        cb.adf_qlang = DB_DRAL;
        cb.adf_exmathopt = ADX_ERR_MATHEX;
        cb.adf_maxstring = 4096;
        // The counters and the collation start non-zero so that a test can see adg_init clear
        // them. The collation just needs some non-null pointer.
        cb.adf_warncb.ad_intovf_cnt = 3;
        cb.adf_warncb.ad_decovf_cnt = 1;
        cb.adf_collation = this;
    }

    ServerBlock block;
    TestSession s;
};

TEST_F(SessionSetup, DefaultsEveryUnsetField)
{
    ADF_CB &cb = s.cb;
    // A language other than the expected 1, to show that adg_init overwrites the caller's choice.
    cb.adf_slang = 2;
    ASSERT_EQ(adg_init(&cb), E_DB_OK);
    EXPECT_EQ(cb.adf_slang, 1);
    EXPECT_EQ(Adf_globs, block.get());
    const int32_t settings[] = {cb.adf_c_width, cb.adf_t_width, cb.adf_i1_width, cb.adf_i2_width,
                                cb.adf_i4_width, cb.adf_f4_width, cb.adf_f8_width, cb.adf_f4_prec,
                                cb.adf_f8_prec};
    // In the order of the settings above: four widths of 6, then 13 for the 4-byte integer, 11 for
    // both floats, and 3 for both precisions.
    const int32_t defaults[] = {6, 6, 6, 6, 13, 11, 11, 3, 3};
    EXPECT_TRUE(std::equal(std::begin(settings), std::end(settings), std::begin(defaults)));
    EXPECT_EQ(cb.adf_f4_style, 'n');
    EXPECT_EQ(cb.adf_f8_style, 'n');
    EXPECT_EQ(cb.adf_decimal_char, '.');
    // SetUp left this at 0, so the decimal character was filled in and is now marked as given.
    EXPECT_EQ(cb.adf_decimal_given, 1);
    EXPECT_EQ(cb.adf_collation, nullptr);
    EXPECT_EQ(cb.adf_warncb.ad_intovf_cnt, 0);
    EXPECT_EQ(cb.adf_warncb.ad_decovf_cnt, 0);
    // Length 0 is valid without any text; a non-zero length needs the pointer.
    EXPECT_EQ(cb.adf_nullstr_len, 0);
}

TEST_F(SessionSetup, KeepsValidSettingsTheCallerGave)
{
    ADF_CB &cb = s.cb;
    cb.adf_dfmt = DB_MLT4_DFMT;
    // The literal is five bytes long: EUR, the written NUL and the closing one.
    std::memcpy(cb.adf_mfmt_sign, "EUR\0", 5);
    cb.adf_mfmt_locat = 1;
    cb.adf_decimal_given = 1;
    cb.adf_decimal_char = ',';
    // The largest width accepted; 256 is refused in the next test.
    cb.adf_c_width = 255;
    cb.adf_f4_width = 20;
    cb.adf_f4_prec = 19;       // the width less one
    cb.adf_f8_prec = 10;       // below the default width, 11
    cb.adf_f8_style = 'g';
    cb.adf_qlang = DB_SQL;
    cb.adf_exmathopt = ADX_IGN_MATHEX;
    // Four characters count, without the NUL. The array must stay alive while adg_init looks at
    // the block.
    char nulls[] = "NULL";
    cb.adf_nullstr = nulls;
    cb.adf_nullstr_len = 4;
    // The smallest maximum string length accepted.
    cb.adf_maxstring = 1;
    ASSERT_EQ(adg_init(&cb), E_DB_OK) << s.text();
    EXPECT_EQ(cb.adf_decimal_char, ',');
    EXPECT_EQ(cb.adf_c_width, 255);
    EXPECT_EQ(cb.adf_f4_prec, 19);
    EXPECT_EQ(cb.adf_f8_prec, 10);
    EXPECT_EQ(cb.adf_f8_style, 'g');
    EXPECT_EQ(cb.adf_f4_style, 'n');
    EXPECT_EQ(cb.adf_nullstr_len, 4);
}

// Each bad field, with its code and the parameters its message shows.
TEST_F(SessionSetup, ReportsTheFirstBadField)
{
    struct Case {
        const char *what;
        // Changes a block that is otherwise valid, so the code reported belongs to this change
        // alone.
        std::function<void(ADF_CB &)> spoil;
        int32_t code;
        const char *shown;   // a text the message must hold, or null
    };
    const Case cases[] = {
        {"date format 9", [](ADF_CB &cb) { cb.adf_dfmt = 9; }, E_AD1001_BAD_DATE_FORMAT, " 9 "},
        {"date format -1", [](ADF_CB &cb) { cb.adf_dfmt = -1; }, E_AD1001_BAD_DATE_FORMAT, "-1"},
        {"currency sign without NUL",
         [](ADF_CB &cb) { std::memcpy(cb.adf_mfmt_sign, "ABCDE", 5); },
         E_AD1002_BAD_CURRENCY_SIGN, "'ABCDE'"},
        {"sign position 2", [](ADF_CB &cb) { cb.adf_mfmt_locat = 2; }, E_AD1003_BAD_SIGN_POSITION, " 2 "},
        {"money precision 3", [](ADF_CB &cb) { cb.adf_mfmt_prec = 3; }, E_AD1004_BAD_MONEY_PREC, "precision 3 in"},
        {"decimal ';' marked set",
         [](ADF_CB &cb) {
             // Without this mark the character would be replaced by the default and not checked.
             // The message shows it as a number, 59 for ';'.
             cb.adf_decimal_given = 1;
             cb.adf_decimal_char = ';';
         },
         E_AD1005_BAD_DECIMAL_CHAR, "59"},
        {"4-byte float precision 11 with width 11",
         [](ADF_CB &cb) {
             cb.adf_f4_width = 11;
             // A precision must be less than its width: 19 passes with width 20 in the test above,
             // 11 fails with width 11. The next case shows that a width left unset is defaulted to
             // 11 before the precision is compared with it.
             cb.adf_f4_prec = 11;
         },
         E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"precision 11 against the defaulted width", [](ADF_CB &cb) { cb.adf_f8_prec = 11; },
         E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"negative precision", [](ADF_CB &cb) { cb.adf_f4_prec = -2; }, E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"width 0", [](ADF_CB &cb) { cb.adf_i2_width = 0; }, E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"width 256", [](ADF_CB &cb) { cb.adf_t_width = 256; }, E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"style 'x'", [](ADF_CB &cb) { cb.adf_f8_style = 'x'; }, E_AD1006_BAD_OUTPUT_ARG, nullptr},
        {"query language 3", [](ADF_CB &cb) { cb.adf_qlang = 3; }, E_AD1007_BAD_QUERY_LANG, " 3;"},
        {"math mode 0", [](ADF_CB &cb) { cb.adf_exmathopt = 0; }, E_AD1008_BAD_MATH_MODE, " 0 "},
        {"null string of 3 without text", [](ADF_CB &cb) { cb.adf_nullstr_len = 3; },
         E_AD100A_BAD_NULL_STRING, nullptr},
        {"null string of -2", [](ADF_CB &cb) { cb.adf_nullstr_len = -2; }, E_AD100A_BAD_NULL_STRING, nullptr},
        {"maximum string 4097", [](ADF_CB &cb) { cb.adf_maxstring = 4097; }, E_AD100B_BAD_MAX_STRING,
         "length 4097 in the session block; it must be 1 to 4096"},
        {"maximum string 0", [](ADF_CB &cb) { cb.adf_maxstring = 0; }, E_AD100B_BAD_MAX_STRING,
         "length 0 in the session block; it must be 1 to 4096"},
    };
    for (const Case &c : cases) {
        // A fresh block for each case; otherwise the field spoiled by an earlier case would be
        // reported again.
        SetUp();
        c.spoil(s.cb);
        EXPECT_EQ(adg_init(&s.cb), E_DB_ERROR) << c.what;
        EXPECT_EQ(s.err().ad_errcode, c.code) << c.what;
        if (c.shown != nullptr) {
            EXPECT_NE(s.text().find(c.shown), std::string::npos) << c.what << ": " << s.text();
        }
        // The counters and the collation are cleared before any check.
        EXPECT_EQ(s.cb.adf_warncb.ad_intovf_cnt, 0) << c.what;
        EXPECT_EQ(s.cb.adf_collation, nullptr) << c.what;
    }
}

TEST_F(SessionSetup, StopsAtTheFirstFailure)
{
    ADF_CB &cb = s.cb;
    // Two bad fields: the date format is checked first, so its code is the one reported.
    cb.adf_dfmt = 9;
    cb.adf_qlang = 3;
    EXPECT_EQ(adg_init(&cb), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1001_BAD_DATE_FORMAT);
    // The failure came before the defaulting, so the decimal mark and the widths are as SetUp left
    // them.
    EXPECT_EQ(cb.adf_decimal_given, 0);
    EXPECT_EQ(cb.adf_c_width, -1);

    // SetUp assigns into the same session block, so the reference cb stays valid.
    SetUp();
    // The query language is checked after the output settings and the decimal character are
    // defaulted, but before the null string, so the bad length -1 goes unreported.
    cb.adf_qlang = 3;
    cb.adf_nullstr_len = -1;
    EXPECT_EQ(adg_init(&cb), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1007_BAD_QUERY_LANG);
    EXPECT_EQ(cb.adf_c_width, 6);        // defaulted before the failure
    EXPECT_EQ(cb.adf_decimal_given, 1);
    EXPECT_EQ(cb.adf_nullstr_len, -1);   // checked after it

    // The caller's message language stays until the checks before it pass.
    SetUp();
    cb.adf_slang = 2;
    // A bad math mode stops adg_init before it reaches the message language.
    cb.adf_exmathopt = 4;
    EXPECT_EQ(adg_init(&cb), E_DB_ERROR);
    EXPECT_EQ(cb.adf_slang, 2);

    // The output settings default one by one and stop at a bad one.
    SetUp();
    // The widths are handled in the order c, t, i1, i2. The t width is already 6 when 300 is
    // refused, and the i2 width still asks for its default.
    cb.adf_i1_width = 300;
    EXPECT_EQ(adg_init(&cb), E_DB_ERROR);
    EXPECT_EQ(cb.adf_t_width, 6);
    EXPECT_EQ(cb.adf_i2_width, -1);

    // The message language is set before the maximum string length is checked.
    SetUp();
    cb.adf_slang = 2;
    // The message language is already changed to 1 when this fails, so a failed adg_init can leave
    // the block partly updated.
    cb.adf_maxstring = 0;
    EXPECT_EQ(adg_init(&cb), E_DB_ERROR);
    EXPECT_EQ(cb.adf_slang, 1);
    EXPECT_EQ(s.err().ad_errcode, E_AD100B_BAD_MAX_STRING);
}

TEST_F(SessionSetup, RefusesABadServerBlockAndKeepsTheCurrentOne)
{
    struct Case {
        const char *what;
        // Spoils one field of a block that has been started properly.
        std::function<void(ADF_GLOBS &)> spoil;
    };
    const Case cases[] = {
        {"wrong type", [](ADF_GLOBS &g) { g.adf_type = 0xCAE; }},
        {"wrong tag", [](ADF_GLOBS &g) { g.adf_ascii_id = 0; }},
        {"not started", [](ADF_GLOBS &g) { g.adf_started = 0; }},
        {"no datatype table", [](ADF_GLOBS &g) { g.adf_dt_table = nullptr; }},
        {"no operation table", [](ADF_GLOBS &g) { g.adf_op_table = nullptr; }},
    };
    // The fixture's own block, made current when SetUp started it.
    ADF_GLOBS *const current = Adf_globs;
    for (const Case &c : cases) {
        ServerBlock other;
        ASSERT_EQ(other.start(), E_DB_OK);
        // Starting the other block made it current. Putting the first one back lets the check
        // below show that a refused adg_init does not switch blocks.
        Adf_globs = current;
        c.spoil(*other.get());
        s.cb.adf_srv_cb = other.get();
        EXPECT_EQ(adg_init(&s.cb), E_DB_ERROR) << c.what;
        EXPECT_EQ(s.err().ad_errcode, E_AD1009_BAD_SRV_BLOCK) << c.what;
        EXPECT_EQ(Adf_globs, current) << c.what;
    }
    s.cb.adf_srv_cb = nullptr;
    EXPECT_EQ(adg_init(&s.cb), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1009_BAD_SRV_BLOCK);
    EXPECT_EQ(Adf_globs, current);
    // Without a session block there is nowhere to put an error code, so the status alone tells of
    // the failure.
    EXPECT_EQ(adg_init(nullptr), E_DB_ERROR);
}

TEST_F(SessionSetup, MakesItsServerBlockCurrent)
{
    ServerBlock other;
    ASSERT_EQ(other.start(), E_DB_OK);
    // Start-up makes its block the current one, so the fixture's block has lost that place.
    // adg_init must bring back the block its session names.
    ASSERT_EQ(Adf_globs, other.get());
    ASSERT_EQ(adg_init(&s.cb), E_DB_OK);
    EXPECT_EQ(Adf_globs, block.get());
}

}  // namespace
