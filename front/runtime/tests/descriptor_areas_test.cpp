// Forms through a descriptor area: what describe stores for each mode,
// form and table field, and how execute moves each entry and reports and
// skips the faulty ones.
#include <cstring>
#include <string>
#include <vector>

#include "embed_host_values.h"
#include "eqsqlda.h"
#include "recorded_errors.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// Room for 12 entries; `sqln` tells the statements how many of them they may use.
typedef ZRSQLDA_DECLARE(Area, 12);

// The macro declares a type of its own, so the statements get the area through a cast; this needs
// the same layout as SQLDA.
SQLDA *as_sqlda(Area &area) { return reinterpret_cast<SQLDA *>(&area); }

std::vector<std::string> names_in(const Area &area)
{
    std::vector<std::string> names;
    // `sqld` may exceed `sqln` when items did not fit, so the smaller count bounds the loop. Names
    // are taken by their length field, not up to a null.
    for (int at = 0; at < std::min(area.sqln, area.sqld); ++at)
        names.emplace_back(area.sqlvar[at].sqlnamec, area.sqlvar[at].sqlnamel);
    return names;
}

class DescriptorAreas : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        errors_shown.clear();
        area_ = {};
        area_.sqln = 12;
    }

    Area area_;
};

// The modes narrow the list: the query-only field age drops out for update, and note appears just
// with no mode or "all". Mode words and form names match in either case.
TEST_F(DescriptorAreas, EachModeDescribesItsFields)
{
    FRAME *frame = two_and_one("a");
    formstest::add_table(frame, "lines", 5, 2, 3, {{"item", DB_CHA_TYPE, 8, "c8", 8}, {"qty", DB_INT_TYPE, 4, "i4", 4}});
    frame->frfld[1]->fld_var.flregfld->flhdr.fldflags |= FD_FLD_QUERY_ONLY;   // age
    ASSERT_EQ(ZRaddform(frame), 1);
    const struct {
        const char *mode;
        std::vector<std::string> names;
    } cases[] = {
        {nullptr, {"name", "age", "lines", "note"}},
        {"All", {"name", "age", "lines", "note"}},
        {"query", {"name", "age", "lines"}},
        {"UPDATE", {"name", "lines"}},
    };
    for (const auto &c : cases) {
        ZRFRsqDescribe(3, 1, "A ", nullptr, c.mode, as_sqlda(area_));
        EXPECT_EQ(names_in(area_), c.names) << (c.mode != nullptr ? c.mode : "none");
    }
    // The area still holds the last case, UPDATE, so entry 0 is name and entry 1 is the table
    // field.
    EXPECT_EQ(std::string(area_.sqldaid, 8), "SQLDA   ");
    EXPECT_EQ(area_.sqldabc, ZRSQLDA_SIZE(12));
    EXPECT_EQ(area_.sqlvar[0].sqltype, DB_CHA_TYPE);
    EXPECT_EQ(area_.sqlvar[0].sqllen, 10);
    EXPECT_EQ(area_.sqlvar[1].sqltype, 52);   // the table field as an item of its form
    EXPECT_EQ(area_.sqlvar[1].sqllen, 0);

    // With a second argument of 0 the table field's columns are described instead of the form's
    // fields; "a" is accepted as a mode word.
    ZRFRsqDescribe(3, 0, "a", "lines", "a", as_sqlda(area_));
    EXPECT_EQ(names_in(area_), (std::vector<std::string>{"item", "qty"}));
    EXPECT_EQ(area_.sqlvar[1].sqltype, DB_INT_TYPE);
    EXPECT_EQ(area_.sqlvar[1].sqllen, 4);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});

    // Errors: a mode word, no form, no table field name, a missing table
    // field, a form not added, no area.
    ZRFRsqDescribe(3, 1, "a", nullptr, "browse", as_sqlda(area_));
    ZRFRsqDescribe(3, 1, "", nullptr, "all", as_sqlda(area_));
    ZRFRsqDescribe(3, 0, "a", nullptr, "all", as_sqlda(area_));
    ZRFRsqDescribe(3, 0, "a", "rows", "all", as_sqlda(area_));
    ZRFRsqDescribe(3, 1, "b", nullptr, "all", as_sqlda(area_));
    ZRFRsqDescribe(3, 1, "a", nullptr, "all", nullptr);
    // One code per faulty call, in call order: the mode word gives E_WP0102, the two missing names
    // E_WP0101, and the null area E_WP0100.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_WP0102", "E_WP0101", "E_WP0101", "E_FD203B",
                                                             "E_FD1FA7", "E_WP0100"}));
}

TEST_F(DescriptorAreas, ItemsBeyondTheAreaAreCountedButNotStored)
{
    FRAME *frame = formstest::new_form("wide", 20, 60);
    for (int at = 0; at < 12; ++at) {
        static std::vector<std::string> names;
        names.push_back("f" + std::to_string(at));
        formstest::add_field(frame, {names.back().c_str(), DB_INT_TYPE, 4, "i4", 4}, at + 1, 2);
    }
    ASSERT_EQ(ZRaddform(frame), 1);
    // Two fewer than the area really has, so that a write beyond `sqln` would land in entry 10 and
    // show as a lost 99.
    area_.sqln = 10;
    area_.sqlvar[10].sqlnamel = 99;   // beyond sqln: left alone
    ZRFRsqDescribe(3, 1, "wide", nullptr, nullptr, as_sqlda(area_));
    EXPECT_EQ(area_.sqld, 12);
    EXPECT_EQ(names_in(area_).size(), 10u);
    EXPECT_EQ(names_in(area_).back(), "f9");
    EXPECT_EQ(area_.sqlvar[10].sqlnamel, 99);
}

TEST_F(DescriptorAreas, ExecuteMovesEveryGoodItemAndReportsTheOthers)
{
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ASSERT_EQ(ZRfsetio("a"), 1);
    char name[11] = "Ann";
    int32_t age = 42;
    short indicator = 0;
    // Fills an entry as a program would, with the name blank-padded in its buffer and its true
    // length in `sqlnamel`.
    auto item = [](ZRSQLVAR &var, short type, short length, void *data, const char *name, short *ind = nullptr) {
        var.sqltype = type;
        var.sqllen = length;
        var.sqldata = static_cast<char *>(data);
        var.sqlind = ind;
        var.sqlnamel = static_cast<short>(std::strlen(name));
        std::memset(var.sqlnamec, ' ', sizeof var.sqlnamec);
        std::memcpy(var.sqlnamec, name, std::strlen(name));
    };
    // A char item with charflag 0 goes as a null-terminated string.
    item(area_.sqlvar[0], ZR_HT_CHAR, 10, name, "NAME");
    // The negative type marks a nullable item, which comes with an indicator; entry 0 of the next
    // execute shows what happens without one.
    item(area_.sqlvar[1], -ZR_HT_INTEGER, 4, &age, "age", &indicator);
    area_.sqld = 2;
    ZRFRsqExecute(0, 1, 1, as_sqlda(area_));
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});

    char got_name[11] = "xxxxxxxxxx";
    int32_t got_age = 0;
    // Five faulty entries stand before two good ones, so the good values prove that a fault skips
    // its own entry and the loop goes on.
    item(area_.sqlvar[0], -ZR_HT_INTEGER, 4, &got_age, "age");               // no indicator
    item(area_.sqlvar[1], ZR_HT_INTEGER, 4, nullptr, "age");                 // no data
    item(area_.sqlvar[2], ZR_HT_INTEGER, 4, &got_age, "");                   // no name
    item(area_.sqlvar[3], ZR_HT_INTEGER, 4, &got_age, "pop(age)");           // a put's operator on a get
    item(area_.sqlvar[4], ZR_HT_INTEGER, 4, &got_age, "gop(age");            // no ")"
    item(area_.sqlvar[5], ZR_HT_CHAR, 11, got_name, "name");
    item(area_.sqlvar[6], ZR_HT_INTEGER, 4, &got_age, "age");
    area_.sqld = 7;
    ZRFRsqExecute(0, 1, 0, as_sqlda(area_));
    // In entry order: missing indicator E_WP0104, missing data E_WP0105, and E_WP0103 for the
    // empty name, the put operator on a get and the unclosed parenthesis.
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_WP0104", "E_WP0105", "E_WP0103", "E_WP0103",
                                                             "E_WP0103"}));
    EXPECT_STREQ(got_name, "Ann");
    EXPECT_EQ(got_age, 42);

    // With charflag 1 a c item is fixed-length, blank-padded text.
    char padded[10];
    // The buffer is exactly 10 bytes with no room for a null, which is why the check builds its
    // string by length: Ann and 7 blanks.
    item(area_.sqlvar[0], ZR_HT_CSTRING, sizeof padded, padded, "name");
    area_.sqld = 1;
    ZRFRsqExecute(1, 1, 0, as_sqlda(area_));
    EXPECT_EQ(std::string(padded, sizeof padded), "Ann       ");
}

// An item named pop(field) puts a query operator and gop(field) gets it, in either case.
TEST_F(DescriptorAreas, OperatorItemsMoveTheQueryOperator)
{
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ASSERT_EQ(ZRdispfrm("a", "query"), 1);
    ASSERT_EQ(ZRfsetio("a"), 1);
    int32_t oper = FD_OP_GT;
    area_.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&oper), nullptr, 8, "pop(age)"};
    area_.sqld = 1;
    ZRFRsqExecute(0, 1, 1, as_sqlda(area_));
    int32_t direct = -1;
    // Reads the operator back through the plain statement, so the put is checked apart from the
    // descriptor get.
    EXPECT_EQ(ZRgtqryio(nullptr, 1, ZR_HT_INTEGER, 4, &direct, "age"), 1);
    EXPECT_EQ(direct, FD_OP_GT);
    oper = -1;
    area_.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&oper), nullptr, 8, "GOP(AGE)"};
    ZRFRsqExecute(0, 1, 0, as_sqlda(area_));
    EXPECT_EQ(oper, FD_OP_GT);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

// Describe fills types, lengths and names, so the test adds just the data pointers for the load.
// The table field is initialised before that, and ZRTBceColEnd closes the loadtable before the
// getrow selects the row.
TEST_F(DescriptorAreas, ARowMovesThroughTheAreaAndAGetrowReadsAnOperator)
{
    FRAME *frame = formstest::new_form("t", 12, 40);
    formstest::add_table(frame, "lines", 1, 2, 3, {{"item", DB_CHA_TYPE, 8, "c8", 8}, {"price", DB_INT_TYPE, 4, "i4", 4}});
    ASSERT_EQ(ZRaddform(frame), 1);
    ASSERT_EQ(ZRdispfrm("t", "query"), 1);
    ASSERT_EQ(ZRtbinit("t", "lines", "query"), 1);
    ZRFRsqDescribe(3, 0, "t", "lines", "query", as_sqlda(area_));
    ASSERT_EQ(names_in(area_), (std::vector<std::string>{"item", "price"}));
    char item[9] = "bolt";
    int32_t price = 5;
    area_.sqlvar[0].sqldata = item;
    area_.sqlvar[1].sqldata = reinterpret_cast<char *>(&price);
    ASSERT_EQ(ZRtbact("t", "lines", 1), 1);   // loadtable
    ZRFRsqExecute(0, 0, 1, as_sqlda(area_));
    ZRTBceColEnd();
    char got_item[9] = "";
    int32_t oper = -1;
    area_.sqlvar[0].sqldata = got_item;
    // Nine bytes hold the 8 characters of the column and the terminating null.
    area_.sqlvar[0].sqllen = sizeof got_item;
    area_.sqlvar[1] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&oper), nullptr, 10, "gop(price)"};
    ASSERT_EQ(ZRtbsetio(2, "t", "lines", 1), 1);   // getrow
    ZRFRsqExecute(0, 0, 0, as_sqlda(area_));
    EXPECT_STREQ(got_item, "bolt");
    // The operator of the query value 5, not the value.
    EXPECT_EQ(oper, FD_OP_EQ);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

}  // namespace
