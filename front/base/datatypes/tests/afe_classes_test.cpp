// Datatype classes, the datatypes the forms handle, and the query
// languages: names to codes and back, with the report of an unknown code,
// and the front end's current language.
#include <gtest/gtest.h>

#include <string>

#include "adf_errors.h"
#include "base/tests/child_process.h"
#include "base/tests/datatype_values.h"
#include "fe_datatypes.h"

namespace {

using AfeClasses = FrontEndSession;

struct ClassCase {
    int32_t type;
    int32_t dtclass;
    int32_t front_end;   // ZRAFfedatatype
};

TEST(AfeTypeClasses, ClassesAndFrontEndTypesOverSignedIds)
{
    // Class 3 goes with id 3, class 2 with 5, 30 and 31, class 1 with 20, 21, 32 and 37. Class 0
    // does not settle the second answer: 10 and 60 are front-end types, 41 is not. -32768 has no
    // positive counterpart in 16 bits.
    const ClassCase cases[] = {
        {3, 3, 1},   {-3, 3, 1},  {5, 2, 1},   {30, 2, 1},  {-31, 2, 1}, {20, 1, 1},
        {-21, 1, 1}, {32, 1, 1},  {37, 1, 1},  {10, 0, 1},  {-10, 0, 1}, {60, 0, 1},
        {-60, 0, 1}, {41, 0, 0},  {23, 0, 0},  {22, 0, 0},  {0, 0, 0},   {-32768, 0, 0},
    };
    for (const ClassCase &c : cases) {
        SCOPED_TRACE(c.type);
        // No row expects -1, so a call that leaves the class unwritten fails.
        int32_t dtclass = -1;
        ZRAFddcDetermineDatatypeClass(c.type, &dtclass);
        EXPECT_EQ(dtclass, c.dtclass);
        const DB_DATA_VALUE value{nullptr, 4, static_cast<DB_DT_ID>(c.type), 0};
        EXPECT_EQ(ZRAFfedatatype(&value), c.front_end);
    }
    EXPECT_EQ(ZRAFfedatatype(nullptr), 0);
}

TEST_F(AfeClasses, QueryLanguageNames)
{
    struct NameCase {
        const char *text;
        int32_t language;
    };
    // Case is ignored but the whole name must match: "sqlx" is refused although it begins with
    // "sql".
    const NameCase cases[] = {
        {"sql", DB_SQL},  {"SQL", DB_SQL}, {"Dral", DB_DRAL}, {"dral", DB_DRAL},
        {"sqlx", 0},      {"", 0},         {"SQLSQLSQLSQLSQLSQLSQ", 0},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.text);
        cb->adf_errcb.ad_errcode = 0;
        EXPECT_EQ(ZRAFstrDml(cb, c.text), c.language);
        EXPECT_EQ(code(), c.language == 0 ? E_AF2000_BAD_QUERY_LANGUAGE : 0);
    }
    // This reads the message of the table's last row, so the 20-character name has to stay last;
    // it must appear uncut.
    EXPECT_NE(message().find("'SQLSQLSQLSQLSQLSQLSQ'"), std::string::npos) << message();

    EXPECT_STREQ(ZRAFdmlStr(DB_DRAL), "DRAL");
    EXPECT_STREQ(ZRAFdmlStr(DB_SQL), "SQL");
}

TEST(AfeLanguageNames, AnUnknownCodeIsReported)
{
    // The report goes to the process's output, so a child makes the call and its output is
    // searched.
    const ChildOutcome outcome = run_in_child([] {
        std::printf("[%s]\n", ZRAFdmlStr(3));
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_NE(outcome.out.find("E_AD1007"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("language 3"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("[none]"), std::string::npos) << outcome.out;
}

TEST_F(AfeClasses, TheFrontEndLanguageIsSetAndTheOldOneGiven)
{
    cb->adf_qlang = DB_DRAL;
    EXPECT_EQ(ZRAFdsDmlSet(DB_SQL), DB_DRAL);
    EXPECT_EQ(FEadfcb()->adf_qlang, DB_SQL);
    // The second call returns what the first one set and puts DRAL back into the shared session
    // block.
    EXPECT_EQ(ZRAFdsDmlSet(DB_DRAL), DB_SQL);
    EXPECT_EQ(cb->adf_qlang, DB_DRAL);
}

}  // namespace
