// INQUIRE_FRS and SET_FRS on the fake terminal, called as the translator
// writes them: the attribute table against the shared codes, the object
// selection and its failures, the forms system's, form's, field's,
// column's and table field's handlers, and the older name-driven
// interface.
#include <cstring>
#include <string>

#include "fe_formsterm.h"
#include "fe_screen.h"
#include "forms_inquire.h"
#include "forms_tables.h"
#include "portlayer/er.h"
#include "recorded_errors.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::error_number;
using runtime_test::FormsRunning;

// Checks the inquire and set calls against the runtime's tables, its form structures and the bytes
// sent to the fake terminal. ZRiqset first selects a kind of object and the names above it;
// ZRiqfsio then reads, or ZRstfsio writes, one attribute of the object named in that call. The
// selection stays in the runtime between calls, so a test must select again before it turns to
// another kind. Errors go to a recorder, and error_codes_shown() hands back the codes gathered
// since it was last called, so each comparison also proves that nothing else was reported in
// between.
const formstest::FieldSpec kNullableText{"remark", -DB_VCH_TYPE, 23, "c20", 20};
// The 6 bytes hold a packed decimal of 10 digits (10 / 2 + 1), which agrees with the precision
// that start() stores for this field.
const formstest::FieldSpec kPrice{"price", DB_DEC_TYPE, 6, "f12.2", 12};
const formstest::FieldSpec kItem{"item", DB_CHA_TYPE, 10, "c10", 10};

// A value the translator passes by address.
const void *integer(const int32_t &value) { return &value; }

// Fixture with the forms system still down; a test brings it up with start(), so the state before
// the start can be tested as well. The helpers act on whatever object ZRiqset selected last.
class InquireSet : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        // The recorder is created after the base fixture is up and destroyed before it goes down,
        // so it exists only while that fixture does.
        recorded_.emplace();
    }

    void TearDown() override
    {
        recorded_.reset();
        FormsRunning::TearDown();
    }

    // Starts the forms system with form cust (name, age, the display-only
    // note, remark, price and the table field lines of item and age) and
    // form other.
    void start()
    {
        // ASSERT macros need a function that returns void, which is why start() has no result to
        // hand to its caller.
        ASSERT_EQ(ZRforms(3), 1);
        // Errors are recorded instead of shown in boxes that wait for a key.
        zrugfrs_setting(nullptr, record_error);
        FRAME *cust = two_and_one("cust", 16, 60);
        formstest::add_field(cust, kNullableText, 4, 2, "Remark");
        FIELD *price = formstest::add_field(cust, kPrice, 5, 2, "Price");
        // Precision and scale share one number, precision in the high byte: 10 * 256 + 2 = 2562,
        // which the tests read back as 10 and 2.
        price->fld_var.flregfld->fltype.flprec = 10 * 256 + 2;
        // Three display rows, with item as column 1 and age as column 2. The tests count on this
        // order when they ask for column numbers and for the current column.
        formstest::add_table(cust, "lines", 7, 2, 3, {kItem, runtime_test::kAge});
        ASSERT_EQ(ZRaddform(cust), 1);
        ASSERT_EQ(ZRaddform(two_and_one("other")), 1);
        // Called only to empty the list, so that a test's first comparison sees its own errors and
        // none from the setup.
        error_codes_shown();
    }

    // Reads one attribute as a 4-byte integer and expects the call to succeed. The value starts at
    // -99, an answer no test expects, so a call that succeeds without storing anything still fails
    // the caller's comparison.
    static int32_t inquire_integer(int32_t attribute, const char *name = nullptr, int32_t row = 0)
    {
        int32_t value = -99;
        EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &value, attribute, name, row), 1) << attribute;
        return value;
    }

    // The buffer is larger than the 2000 characters at which inquired text is cut, so a test of
    // that limit sees the runtime's cut and not the end of the buffer.
    static std::string inquire_text(int32_t attribute, const char *name = nullptr, int32_t row = 0)
    {
        char value[2100] = "unset";
        EXPECT_EQ(ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, sizeof value, value, attribute, name, row), 1) << attribute;
        return value;
    }

    // Hands back the result of the call unchecked, because some tests expect a refusal. A result
    // of 1 does not prove that the value was taken: several bad values are reported as errors
    // while the call still returns 1.
    static int set_integer(int32_t attribute, const char *name, int32_t value, int32_t row = 0)
    {
        return ZRstfsio(attribute, name, row, nullptr, 1, DB_INT_TYPE, 4, integer(value));
    }

    // The length passed is 0, as the text is ended by its terminator; a text that is too long is
    // therefore found by the runtime's own measuring.
    static int set_text(int32_t attribute, const char *name, const char *value, int32_t row = 0)
    {
        return ZRstfsio(attribute, name, row, nullptr, 1, ZR_HT_CSTRING, 0, value);
    }

    // Reads the header straight from the form's structures, so that a check of a flag does not
    // depend on the inquiry under test. It looks in form cust whatever object is selected.
    static FLDHEAD &header(const char *name)
    {
        return *ZRFDgfhGetFldHdr(RTgetfld(RTfindfrm("cust"), name));
    }

private:
    // An optional, because a plain member would live from the construction of the test object
    // until after TearDown, outside the span in which the base fixture is up.
    std::optional<RecordedErrors> recorded_;
};

// The statement words of the attribute codes that forms_codes.h names.
TEST(AttributeTable, NamesEveryCodeOfTheSharedHeaderAndItsObjects)
{
    // The four kinds of object that carry display attributes. The plain numbers in the rows below
    // are the same object numbers that ZRiqset takes: 0 the forms system, 1 a form, 2 a field, 3 a
    // table field, 4 a column, 5 a row, 6 a row-column and 7 the menu.
    constexpr uint16_t kCells = FSI_OBJECT(FRS_OBJ_FIELD) | FSI_OBJECT(FRS_OBJ_COLUMN) | FSI_OBJECT(FRS_OBJ_ROW) |
                                FSI_OBJECT(FRS_OBJ_ROW_COLUMN);
    const struct {
        int32_t code;
        const char *word;
        uint16_t objects;
    } rows[] = {
        {FRS_ATTR_TERMINAL, "terminal", FSI_OBJECT(FRS_OBJ_FRS)},
        {FRS_ATTR_ERRORNO, "errorno", FSI_OBJECT(FRS_OBJ_FRS)},
        {FRS_ATTR_MAP, "map", FSI_OBJECT(FRS_OBJ_FRS)},
        {FRS_ATTR_LABEL, "label", FSI_OBJECT(FRS_OBJ_FRS)},
        {FRS_ATTR_NORMAL, "normal", kCells},
        {FRS_ATTR_REVERSE, "reverse", kCells},
        {FRS_ATTR_NAME, "name", FSI_OBJECT(1) | FSI_OBJECT(2) | FSI_OBJECT(3) | FSI_OBJECT(4)},
        {FRS_ATTR_CHANGE, "change", FSI_OBJECT(1) | FSI_OBJECT(2) | FSI_OBJECT(5)},
        {FRS_ATTR_LENGTH, "length", FSI_OBJECT(2) | FSI_OBJECT(4)},
        {FRS_ATTR_DATAROWS, "datarows", FSI_OBJECT(3)},
        {FRS_ATTR_COLOR, "colour", kCells},
        {FRS_ATTR_ERRORTEXT, "errortext", FSI_OBJECT(0)},
        {FRS_ATTR_TIMEOUT, "timeout", FSI_OBJECT(0)},
        {FRS_ATTR_DISPLAYONLY, "displayonly", FSI_OBJECT(2) | FSI_OBJECT(4)},
        {FRS_ATTR_EXISTS, "exists", FSI_OBJECT(1) | FSI_OBJECT(2) | FSI_OBJECT(4)},
        {FRS_ATTR_RENAME, "rename", FSI_OBJECT(7)},
        {FRS_ATTR_ACTIVE, "active", FSI_OBJECT(7)},
        {FRS_ATTR_INPUTMASKING, "inputmasking", FSI_OBJECT(2) | FSI_OBJECT(4)},
    };
    for (const auto &row : rows) {
        const FSI_INFO &info = ZRfsiinfo[row.code];
        EXPECT_STREQ(ERget(info.fsi_name), row.word) << row.code;
        // With the set and inquire bits masked out, the rest must match exactly, so an object too
        // many fails just like one too few.
        EXPECT_EQ(info.fsi_flags & ~(FSI_SET | FSI_INQUIRE), row.objects) << row.word;
    }
    // Every code but the unused one has a handler and a name text.
    for (int32_t code = 0; code < FRS_ATTRIBUTE_COUNT; ++code) {
        // Looks for the text ERget gives when it has no message for a number, so an entry whose
        // name number is wrong is caught here.
        EXPECT_EQ(std::string(ERget(ZRfsiinfo[code].fsi_name)).find("not found"), std::string::npos) << code;
        // Compares two conditions, so it fails both when some other code has no handler and when
        // 52 gains one.
        EXPECT_EQ(ZRfsiinfo[code].fsi_code == -1, code == 52) << code;
    }
    // The display attributes a row statement's WITH clause names.
    const int32_t with[][2] = {{FRS_ATTR_NORMAL, RT_H_NORMAL},   {FRS_ATTR_REVERSE, RT_H_REVERSE},
                               {FRS_ATTR_BLINK, RT_H_BLINK},     {FRS_ATTR_UNDERLINE, RT_H_UNDERLINE},
                               {FRS_ATTR_INTENSITY, RT_H_INTENSITY}, {FRS_ATTR_COLOR, RT_H_COLOUR}};
    for (const auto &pair : with)
        EXPECT_EQ(ZRgetrtcode(pair[0]), pair[1]);
}

// Function keys count from 6000 and control keys from 5000, both starting at zero: pf3 gives 6000
// + 3 - 1 = 6002, and controlx, the 24th letter, gives 5000 + 23 = 5023. Esc and del follow the 26
// letters as 5026 and 5027. Capitals make no difference.
TEST(KeyNames, GiveTheKeyCodesOfFunctionAndControlKeys)
{
    const struct {
        const char *name;
        int32_t code;  // 0: refused
    } cases[] = {{"pf3", 6002},       {"PF40", 6039},      {"controlx", 5023}, {"ControlA", 5000},
                 {"controlesc", 5026}, {"controldel", 5027}, {"pf41", 0},        {"pf0", 0},
                 {"controlab", 0},    {"", 0},             {"pf", 0},          {"f3", 0}};
    // The refused names lie just past each rule: pf0 and pf41 are one step outside 1 to 40,
    // controlab has a letter too many, pf has no number and f3 lacks its first letter.
    for (const auto &c : cases) {
        int32_t code = -1;
        EXPECT_EQ(ZRsicpfcnv(c.name, &code), c.code != 0 ? 1 : 0) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(code, c.code) << c.name;
        }
    }
}

TEST_F(InquireSet, OnlyTheErrorCanBeAskedBeforeTheFormsSystemStarts)
{
    // Stores an error number directly, so there is something to inquire about although no forms
    // call has failed yet.
    ZRsetferr(0x1234);
    int32_t number = 0;
    // Selecting the forms system works even before it is started; it is the attribute that decides
    // whether the later call is refused.
    EXPECT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &number, FRS_ATTR_ERRORNO, nullptr, 0), 1);
    EXPECT_EQ(number, 0x1234);
    char text[64] = "unset";
    // Only the success of the call is checked here, not the wording it returns.
    EXPECT_EQ(ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, sizeof text, text, FRS_ATTR_ERRORTEXT, nullptr, 0), 1);
    EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &number, FRS_ATTR_TIMEOUT, nullptr, 0), 0);
    // The refused inquiry has put its own number in place of 0x1234.
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_NOT_STARTED));
    EXPECT_EQ(set_integer(FRS_ATTR_TIMEOUT, nullptr, 3), 0);
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_NOT_STARTED));
}

TEST_F(InquireSet, CodesOutsideTheTablesAreRefused)
{
    start();
    // Objects run from 0 to 7, so these two lie just outside either end.
    for (const int32_t object : {8, -1}) {
        EXPECT_EQ(ZRiqset(object, 0, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(ZRFRerr(), error_number(E_FR_BAD_OBJECT)) << object;
    }
    // A valid object must be in force again, or the calls below could fail for lack of one instead
    // of for the attribute code.
    ASSERT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    for (const int32_t attribute : {70, -1}) {
        EXPECT_EQ(set_integer(attribute, nullptr, 1), 0);
        // Setting and inquiring report a bad code with different errors, so each is checked
        // straight after its own call, before the next failure replaces the number.
        EXPECT_EQ(ZRFRerr(), error_number(E_FR_BAD_SET_CODE));
        int32_t value = 0;
        EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &value, attribute, nullptr, 0), 0);
        EXPECT_EQ(ZRFRerr(), error_number(E_FR_BAD_ATTRIBUTE));
        // A code outside the table has no word to put in the message, which says UNKNOWN instead.
        EXPECT_NE(std::string(ZRFDgetGetErrorText()).find("UNKNOWN"), std::string::npos);
        EXPECT_EQ(ZRgetrtcode(attribute), 0);
    }
}

TEST_F(InquireSet, AMissingObjectIsReportedThenTheAttribute)
{
    start();
    // Only the form is named here. The field is named in the call that follows, so a missing field
    // comes to light there and not in the selection.
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "nosuch", 1), 0);
    // One failed call reports twice: first the field that was not found, then the attribute that
    // could not be set.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FDA", "E_FD1FDC"}));
    int32_t number = 0;   // the field object takes no errorno
    EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &number, FRS_ATTR_ERRORNO, nullptr, 0), 0);
    ASSERT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    // Selecting another object leaves the error number alone, so the failure just above can still
    // be read. This has to come before the selections below, which fail with numbers of their own.
    EXPECT_EQ(inquire_integer(FRS_ATTR_ERRORNO), error_number(E_FR_BAD_ATTRIBUTE));

    // Too few names, a form never added.
    EXPECT_EQ(ZRiqset(4, 0, "cust", nullptr, nullptr), 0);
    EXPECT_EQ(ZRiqset(2, 0, "nosuch", nullptr, nullptr), 0);
    EXPECT_EQ(ZRiqset(4, 0, "cust", "nosuch", nullptr), 0);
    // The first code belongs to the errorno inquiry on the field; the other three come from the
    // failed selections, in order: a missing table field name, an unknown form and an unknown
    // table field.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FDC", "E_FD1FD7", "E_FD1FD8", "E_FD1FD9"}));
}

TEST_F(InquireSet, ExistsFindsNothingQuietly)
{
    start();
    // For a form there is nothing above it to name, so the selection has no names and the form is
    // given with each inquiry.
    ASSERT_EQ(ZRiqset(1, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "cust"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "never"), 0);
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "age"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "missing"), 0);
    ASSERT_EQ(ZRiqset(4, 0, "cust", "lines", nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "item"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_EXISTS, "missing"), 0);
    // Three objects were missing so far, and exists answered 0 for each without reporting
    // anything.
    EXPECT_TRUE(error_codes_shown().empty());
    // Another attribute of a missing form is an error.
    ASSERT_EQ(ZRiqset(1, 0, nullptr, nullptr, nullptr), 1);
    int32_t value = 0;
    EXPECT_EQ(ZRiqfsio(nullptr, 1, DB_INT_TYPE, 4, &value, FRS_ATTR_CHANGE, "never", 0), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FD8", "E_FD1FDC"}));
}

TEST_F(InquireSet, ReverseChangesTheFlagAndTheCurrentFormShowsIt)
{
    start();
    ASSERT_EQ(ZRdispfrm("cust", "update"), 1);
    // Draws the form now, so that its first output is already sent when the length is taken below
    // and cannot be mistaken for the effect of a set.
    ASSERT_EQ(ZRredisp(), 1);
    // On a form that is not displayed only the flag word changes.
    ASSERT_EQ(ZRiqset(2, 0, "other", nullptr, nullptr), 1);
    const std::size_t before = sent().size();
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "name", 1), 1);
    EXPECT_NE(RTgetfld(RTfindfrm("other"), "name")->fld_var.flregfld->flhdr.fldflags & FD_FLD_REVERSE, 0);
    // Output may be held back until a refresh, so the refresh must come before the lengths are
    // compared; without it the check would pass whatever had been drawn.
    TDrefresh(FTwin);
    EXPECT_EQ(sent().size(), before);

    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "name", 1), 1);
    TDrefresh(FTwin);
    // The sequence is the terminal's switch to reverse video. The search starts at the old length,
    // as the form other added nothing to what was sent.
    EXPECT_NE(sent().substr(before).find("\x1b[7m"), std::string::npos);
    EXPECT_EQ(inquire_integer(FRS_ATTR_REVERSE, "name"), 1);
    // Normal is worked out from the other attributes: it reads 0 as soon as one of them is on.
    EXPECT_EQ(inquire_integer(FRS_ATTR_NORMAL, "name"), 0);
    // A table field named as a field takes no display attribute.
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "lines", 1), 1);
    EXPECT_EQ(header("lines").fldflags & FD_FLD_REVERSE, 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FE4"}));
    // Normal takes only 1, colours 0 to 7.
    EXPECT_EQ(set_integer(FRS_ATTR_NORMAL, "name", 1), 1);
    EXPECT_EQ(header("name").fldflags & FD_FLD_VIDEO, 0);
    // The results of these two calls are not looked at; the refusals are read from the errors, one
    // for normal and one for the colour.
    set_integer(FRS_ATTR_NORMAL, "name", 0);
    set_integer(FRS_ATTR_COLOR, "name", 8);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FE1", "E_FD1FE5"}));
    set_integer(FRS_ATTR_COLOR, "name", 3);
    EXPECT_EQ(inquire_integer(FRS_ATTR_COLOR, "name"), 3);
    // Colour 0 leaves no colour bit in the flag word at all.
    set_integer(FRS_ATTR_COLOR, "name", 0);
    EXPECT_EQ(header("name").fldflags & FD_FLD_COLOURS, 0);
}

TEST_F(InquireSet, SetTextsAreLowerCasedButForLabelsFormatsAndMapFiles)
{
    start();
    ASSERT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    // For map and label the row argument carries the key, here the fourth FRS key, and not a row
    // number.
    const int32_t frskey4 = FRS_KEY_FRSKEY_BASE + 4;
    EXPECT_EQ(set_text(FRS_ATTR_MAP, nullptr, "PF5", frskey4), 1);
    EXPECT_EQ(set_text(FRS_ATTR_LABEL, nullptr, "Go", frskey4), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_LABEL, nullptr, frskey4), "Go");
    EXPECT_EQ(inquire_text(FRS_ATTR_MAP, nullptr, frskey4), "PF5");
    EXPECT_EQ(inquire_text(FRS_ATTR_MAPFILE), "");
    EXPECT_EQ(set_text(FRS_ATTR_MAPFILE, nullptr, "Keys/App.map"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MAPFILE), "Keys/App.map");
    ZRmapfile("");
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(set_text(FRS_ATTR_MODE, "age", "QUERY"), 1);
    // A mode is accepted in any mix of case and given back in capitals, so neither QUERY nor Fill
    // tells how the word was kept inside.
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "age"), "QUERY");
    EXPECT_EQ(set_text(FRS_ATTR_MODE, "age", "Fill"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "age"), "FILL");

    // A key name that is none; a set text longer than 255 characters.
    ASSERT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    // Each of the four names is refused with the same error, which accounts for the four equal
    // codes at the end of the list.
    for (const char *key : {"pf41", "pf0", "controlab", ""})
        EXPECT_EQ(set_text(FRS_ATTR_MAP, nullptr, key, frskey4), 0) << key;
    // One character over the limit of 255.
    const std::string longer(256, 'x');
    EXPECT_EQ(set_text(FRS_ATTR_LABEL, nullptr, longer.c_str(), frskey4), 0);
    // The refused text has not touched the label set earlier.
    EXPECT_EQ(inquire_text(FRS_ATTR_LABEL, nullptr, frskey4), "Go");
    EXPECT_EQ(error_codes_shown(),
              (std::vector<std::string>{"E_FD1FE6", "E_FD1FE6", "E_FD1FE6", "E_FD1FE6", "E_FD1FC6"}));
}

TEST_F(InquireSet, TheFormsSystemsKeysCommandsAndTimeOut)
{
    start();
    ASSERT_EQ(ZRiqset(0, 0, nullptr, nullptr, nullptr), 1);
    // The time-out is held to 0 to 32767: 40000 becomes 32767 and -5 becomes 0. Each correction is
    // reported, yet the call returns 1.
    EXPECT_EQ(set_integer(FRS_ATTR_TIMEOUT, nullptr, 40000), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_TIMEOUT), 32767);
    set_integer(FRS_ATTR_TIMEOUT, nullptr, -5);
    EXPECT_EQ(inquire_integer(FRS_ATTR_TIMEOUT), 0);
    // 2030 is no key that can be mapped, so this fails on its target; the next two have a good
    // target and fail on the key they would map it to.
    EXPECT_EQ(set_integer(FRS_ATTR_MAP, nullptr, FRS_KEY_PF_BASE + 6, 2030), 1);
    // 5028 and 6040 are the first numbers past the control and function keys, whose last ones are
    // 5027 (controldel) and 6039 (pf40).
    EXPECT_EQ(set_integer(FRS_ATTR_MAP, nullptr, 5028, FRS_KEY_FRSKEY_BASE + 1), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_MAP, nullptr, 6040, FRS_KEY_FRSKEY_BASE + 1), 1);
    EXPECT_EQ(error_codes_shown(),
              (std::vector<std::string>{"E_FD1FE7", "E_FD1FE7", "E_FD1FE2", "E_FD1FE3", "E_FD1FE3"}));

    // Switches take 0 or 1; the option bits and their words.
    EXPECT_EQ(inquire_integer(FRS_ATTR_VALIDATE_NEXTFIELD), 1);
    // The 0 comes first so that the 5 has something to disturb: were it taken as on, the switch
    // would read 1 afterwards.
    set_integer(FRS_ATTR_VALIDATE_NEXTFIELD, nullptr, 0);
    set_integer(FRS_ATTR_VALIDATE_NEXTFIELD, nullptr, 5);
    EXPECT_EQ(ZRfrscb->activation_options->av_switch[FRS_AV_VALIDATE_NEXT], 0);
    set_integer(FRS_ATTR_VALIDATE_KEYS, nullptr, 1);
    EXPECT_EQ(ZRfrscb->activation_options->av_switch[FRS_AV_VALIDATE_KEYS], 1);
    // Unlike the switches around it, this setting has three values, and each must come back as it
    // was set.
    for (const int32_t mode : {0, 2, 1}) {
        set_integer(FRS_ATTR_OUTOFDATAMESSAGE, nullptr, mode);
        EXPECT_EQ(inquire_integer(FRS_ATTR_OUTOFDATAMESSAGE), mode);
    }
    set_integer(FRS_ATTR_GETMESSAGES, nullptr, 0);
    // The bit means the opposite of the attribute: it is set when messages are turned off.
    EXPECT_NE(ZRfrscb->global_options->options & FRS_GL_NO_MESSAGES, 0);
    EXPECT_EQ(inquire_integer(FRS_ATTR_GETMESSAGES), 0);
    EXPECT_EQ(inquire_text(FRS_ATTR_TERMINAL), frterminfo.type);
    EXPECT_EQ(inquire_integer(FRS_ATTR_ROWS), 24);
    // No key has been pressed in this test, which is answered with -1.
    EXPECT_EQ(inquire_integer(FRS_ATTR_LAST_FRSKEY), -1);
}

TEST_F(InquireSet, FieldsDescribeTheirValues)
{
    start();
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    // The length is counted in characters: remark takes 23 bytes in storage and shows 20. Its type
    // code is negative, yet its type comes back as the plain 3 for text; 2 stands for a decimal
    // and 1 for an integer.
    EXPECT_EQ(inquire_integer(FRS_ATTR_LENGTH, "remark"), 20);
    EXPECT_EQ(inquire_integer(FRS_ATTR_TYPE, "remark"), 3);
    EXPECT_EQ(inquire_integer(FRS_ATTR_DECIMAL_PRECISION, "price"), 10);
    EXPECT_EQ(inquire_integer(FRS_ATTR_DECIMAL_SCALE, "price"), 2);
    EXPECT_EQ(inquire_integer(FRS_ATTR_TYPE, "price"), 2);
    // Age is an integer, so it has no precision, and -1 says so.
    EXPECT_EQ(inquire_integer(FRS_ATTR_DECIMAL_PRECISION, "age"), -1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_TYPE, "age"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_NUMBER, "age"), 2);
    // A display-only field has no place in the order of fields the cursor visits, so its number is
    // -1.
    EXPECT_EQ(inquire_integer(FRS_ATTR_NUMBER, "note"), -1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "note"), "READ");
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "age"), "FILL");
    // A table field can be named as a field; it then says that it is a table and has a length of
    // 0.
    EXPECT_EQ(inquire_integer(FRS_ATTR_TABLE, "lines"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_LENGTH, "lines"), 0);
    EXPECT_EQ(inquire_text(FRS_ATTR_NAME, "age"), "age");
    EXPECT_EQ(inquire_text(FRS_ATTR_FORMAT, "age"), "i4");

    // Inquired text is cut at 2000 characters.
    const std::string check(2500, 'v');
    header("age");
    // The long validation text is put straight into the field's structure, where the valid
    // attribute reads it.
    RTgetfld(RTfindfrm("cust"), "age")->fld_var.flregfld->fltype.flvalstr = FEsalloc(check.c_str());
    EXPECT_EQ(inquire_text(FRS_ATTR_VALID, "age"), check.substr(0, 2000));

    EXPECT_EQ(set_integer(FRS_ATTR_DISPLAYONLY, "age", 1), 1);
    // Display-only and mode are two views of one state: setting the first changes the second from
    // FILL to READ.
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "age"), "READ");
    EXPECT_EQ(inquire_integer(FRS_ATTR_DISPLAYONLY, "age"), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_INVISIBLE, "age", 1), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_INVISIBLE, "age"), 1);
    // The settings above change what is to be drawn, and the frame is left marked to be built
    // again.
    EXPECT_NE(RTfindfrm("cust")->rf_frame->frmflags & FD_FRM_REBUILD, 0);
}

TEST_F(InquireSet, FormsAndTableFields)
{
    start();
    ASSERT_EQ(ZRdispfrm("cust", "fill"), 1);
    ASSERT_EQ(ZRiqset(1, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "cust"), "FILL");
    EXPECT_EQ(inquire_text(FRS_ATTR_NAME, ""), "cust");
    // The cursor starts on the form's first field, which is name.
    EXPECT_EQ(inquire_text(FRS_ATTR_FIELD, "cust"), "name");
    EXPECT_EQ(set_integer(FRS_ATTR_CHANGE, "cust", 1), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_CHANGE, "cust"), 1);
    EXPECT_EQ(set_text(FRS_ATTR_MODE, "cust", "READ"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "cust"), "READ");
    // The old mode statement works on the current form.
    EXPECT_EQ(ZRset30mode("query"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "cust"), "QUERY");
    EXPECT_EQ(RTispopup(""), 0);
    EXPECT_EQ(ZRset30mode("update"), 1);

    ASSERT_EQ(ZRiqset(3, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_NAME, "lines"), "lines");
    EXPECT_EQ(inquire_integer(FRS_ATTR_MAXROW, "lines"), 3);
    EXPECT_EQ(inquire_integer(FRS_ATTR_MAXCOL, "lines"), 2);
    // No data set has been opened with ZRtbinit and no row is shown, so the count is 0.
    EXPECT_EQ(inquire_integer(FRS_ATTR_DATAROWS, "lines"), 0);
    EXPECT_EQ(inquire_text(FRS_ATTR_COLUMN, "lines"), "item");
    // Writes the mode into the structure because ZRtbinit has not been called. The table field
    // object and the field object must both answer from this one place.
    ZRtfind(RTfindfrm("cust"), "lines")->tb_mode = TB_MODE_FILL;
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "lines"), "FILL");
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "lines"), "FILL");

    // Columns.
    ASSERT_EQ(ZRiqset(4, 0, "cust", "lines", nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_LENGTH, "item"), 10);
    // The number of a column is its place in the table field; that age is also the second field of
    // the form is a coincidence.
    EXPECT_EQ(inquire_integer(FRS_ATTR_NUMBER, "age"), 2);
    EXPECT_EQ(set_text(FRS_ATTR_MODE, "age", "read"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "age"), "READ");
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(InquireSet, ARowColumnAddressesADisplayRowOfTheCurrentForm)
{
    start();
    ASSERT_EQ(ZRdispfrm("cust", "update"), 1);
    EXPECT_EQ(ZRiqset(6, 0, "cust", "lines", nullptr), 1);
    // Row 0 in the selection means the current row. The selection counts rows from 1 while
    // tfcurrow counts from 0, hence the added 1.
    EXPECT_EQ(ZRsirow, ZRsitbl->tfcurrow + 1);
    // The table field shows three rows, so 4 is the first one that cannot be addressed.
    EXPECT_EQ(ZRiqset(6, 4, "cust", "lines", nullptr), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FDF"}));
    // The form other is not the current one, and the selection fails without any message.
    EXPECT_EQ(ZRiqset(6, 1, "other", "lines", nullptr), 0);
    EXPECT_TRUE(error_codes_shown().empty());

    ASSERT_EQ(ZRiqset(6, 2, "cust", "lines", nullptr), 1);
    // Change belongs to a whole row, object 5, and not to a single row-column, so the same
    // attribute is refused here.
    EXPECT_EQ(set_integer(FRS_ATTR_CHANGE, "item", 1), 0);
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_BAD_ATTRIBUTE));
    // Reverse is shown on the cell and kept nowhere.
    const int32_t flags = formstest::cell_flags(RTgetfld(RTfindfrm("cust"), "lines"), 1, 0);
    ASSERT_EQ(ZRredisp(), 1);
    const std::size_t before = sent().size();
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "item", 1), 1);
    TDrefresh(FTwin);
    EXPECT_NE(sent().substr(before).find("\x1b[7m"), std::string::npos);
    EXPECT_EQ(formstest::cell_flags(RTgetfld(RTfindfrm("cust"), "lines"), 1, 0), flags);
    // The reverse just seen on the screen was not recorded, so an inquiry finds nothing to report.
    EXPECT_EQ(inquire_integer(FRS_ATTR_REVERSE, "item"), 0);
}

TEST_F(InquireSet, RowsKeepTheirCellsAttributesAndARowColumnOnlyShowsThem)
{
    start();
    ASSERT_EQ(ZRdispfrm("cust", "update"), 1);
    TBSTRUCT *lines = ZRtfind(RTfindfrm("cust"), "lines");
    ASSERT_EQ(ZRiqset(3, 0, "cust", nullptr, nullptr), 1);
    // Before a data set is opened, the count of data rows is the number of rows now on display.
    EXPECT_EQ(inquire_integer(FRS_ATTR_DATAROWS, "lines"), lines->tb_rows_shown);
    ASSERT_EQ(ZRtbinit("cust", "lines", "update"), 1);
    ZRtfill();
    const int32_t one = 1;
    for (const char *item : {"bolt", "nut", "gear", "cog", "pin"}) {
        // The 1 opens the row for loading. The column value and its attribute clause must both
        // come before ZRTBceColEnd, which completes the row.
        ASSERT_EQ(ZRtbact("cust", "lines", 1), 1);
        ZRtcoputio("item", nullptr, 1, ZR_HT_CSTRING, 0, item);
        if (std::strcmp(item, "pin") == 0)
            ZRFRsaSetAttrio(FRS_ATTR_UNDERLINE, "item", nullptr, 1, DB_INT_TYPE, 4, &one);
        ZRTBceColEnd();
    }
    // All five loaded rows count, although only three fit on the display.
    EXPECT_EQ(inquire_integer(FRS_ATTR_DATAROWS, "lines"), 5);

    // A row's cell: normal until an attribute is set; colour 0 clears
    // every colour.
    ASSERT_EQ(ZRiqset(5, 2, "cust", "lines", nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_NORMAL, "item"), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_COLOR, "item", 3), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_COLOR, "item"), 3);
    EXPECT_EQ(set_integer(FRS_ATTR_COLOR, "item", 0), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_COLOR, "item"), 0);
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "item", 1), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_REVERSE, "item"), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_NORMAL, "item"), 0);
    set_integer(FRS_ATTR_NORMAL, "item", 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FE1"}));

    // The row-column's reverse is gone once the row scrolls away and back;
    // the row's own attributes come back with it.
    ASSERT_EQ(ZRiqset(6, 1, "cust", "lines", nullptr), 1);
    EXPECT_EQ(set_integer(FRS_ATTR_REVERSE, "item", 1), 1);
    ASSERT_EQ(ZRtbsetio(1, "cust", "lines", -3), 1);
    ASSERT_EQ(ZRtbsmode("to"), 1);
    // Going to row 5 of five with three on display pushes rows 1 and 2 out of view; going back to
    // row 1 fills both again from the data set.
    ASSERT_EQ(ZRtscroll(0, 5), 1);
    ASSERT_EQ(ZRtscroll(0, 1), 1);
    ASSERT_EQ(ZRiqset(5, 1, "cust", "lines", nullptr), 1);
    // Bolt has lost its reverse, as it was only ever on the display.
    EXPECT_EQ(inquire_integer(FRS_ATTR_REVERSE, "item"), 0);
    ASSERT_EQ(ZRiqset(5, 2, "cust", "lines", nullptr), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_REVERSE, "item"), 1);

    // The row statements' attribute clause kept the last row's underline,
    // which an unload loop's current row shows.
    std::string underlined;
    // With 0 in place of 1, the same call starts an unload of the rows instead of a load.
    ASSERT_EQ(ZRtbact("cust", "lines", 0), 1);
    while (ZRtunload() != 0) {
        char item[11] = "";
        ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof item, item, "item");
        // Row 0 now stands for the row the loop has reached, so the selection is repeated on each
        // turn.
        ASSERT_EQ(ZRiqset(5, 0, "cust", "lines", nullptr), 1);
        if (inquire_integer(FRS_ATTR_UNDERLINE, "item") == 1)
            underlined += item;
    }
    ZRtunend();
    // An exact match also proves that none of the other four rows answered 1.
    EXPECT_EQ(underlined, "pin");
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(InquireSet, ATableFieldsModeAndDisplayRows)
{
    start();
    ASSERT_EQ(ZRdispfrm("cust", "update"), 1);
    ASSERT_EQ(ZRiqset(2, 0, "cust", nullptr, nullptr), 1);
    set_text(FRS_ATTR_MODE, "lines", "read");
    // The mode of a table field can be set only once ZRtbinit has opened it; the same call
    // succeeds further down.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD226B"}));
    ASSERT_EQ(ZRtbinit("cust", "lines", "update"), 1);
    ZRtfill();
    EXPECT_EQ(set_text(FRS_ATTR_MODE, "lines", "Read"), 1);
    EXPECT_EQ(inquire_text(FRS_ATTR_MODE, "lines"), "READ");
    set_text(FRS_ATTR_MODE, "lines", "xyz");
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD226C"}));
    ASSERT_EQ(ZRiqset(3, 0, "cust", nullptr, nullptr), 1);
    // The table field was built with three display rows and now gives one up.
    EXPECT_EQ(set_integer(FRS_ATTR_MAXROW, "lines", 2), 1);
    EXPECT_EQ(inquire_integer(FRS_ATTR_MAXROW, "lines"), 2);
}

TEST_F(InquireSet, TheOlderInterfaceNamesObjectsAndAttributesByWord)
{
    start();
    // The kind of object is a word, followed by the names from the form downwards; a null pointer
    // ends the list.
    EXPECT_EQ(ZRinqset("field", "cust", "remark", nullptr), 1);
    int32_t length = 0;
    EXPECT_EQ(ZRfsinqio(nullptr, 1, DB_INT_TYPE, 4, &length, "length"), 1);
    EXPECT_EQ(length, 20);
    char text[300] = "";
    // Capitals and trailing blanks in an attribute word are ignored.
    EXPECT_EQ(ZRfsinqio(nullptr, 1, ZR_HT_CSTRING, sizeof text, text, "Name "), 1);
    EXPECT_STREQ(text, "remark");
    EXPECT_EQ(ZRfssetio("mode", nullptr, 1, ZR_HT_CSTRING, 0, "Query"), 1);
    EXPECT_NE(header("remark").fldflags & FD_FLD_QUERY_ONLY, 0);
    EXPECT_EQ(ZRinqset("column", "cust", "lines", "item", nullptr), 1);
    EXPECT_EQ(ZRfrsinq(1, DB_INT_TYPE, 4, &length, "length"), 1);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(ZRinqset("frs", nullptr), 1);
    ZRsetferr(77);
    EXPECT_EQ(ZRfsinqio(nullptr, 1, DB_INT_TYPE, 4, &length, "errorno"), 1);
    EXPECT_EQ(length, 77);

    EXPECT_EQ(ZRinqset("window", "cust", nullptr), 0);
    // Here the field is part of the selection, so a missing one is reported at once and not with
    // the attribute.
    EXPECT_EQ(ZRinqset("field", "cust", "nosuch", nullptr), 0);
    // Selects a valid object after the two failures, so that the next refusal is due to the
    // attribute: a form has no colour.
    EXPECT_EQ(ZRinqset("form", "cust", nullptr), 1);
    EXPECT_EQ(ZRfsinqio(nullptr, 1, DB_INT_TYPE, 4, &length, "colour"), 0);
    EXPECT_NE(std::string(ZRFDgetGetErrorText()).find("colour"), std::string::npos);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FD6", "E_FD1FDA", "E_FD1FDC"}));
}

}  // namespace
