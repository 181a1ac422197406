// The examine frame on the fake terminal against the recording stand-in
// of the run time: a description the server keeps refusing with a
// deadlock is asked for again three times, then given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "catalog/tests/support/session_for_test.h"
#include "fake_embedrt/fake_embedrt.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_tables.h"
#include "fe_tools.h"

namespace {

std::vector<std::string> reported;
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

class TableExamine : public browser_test::Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        reported.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
        ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_SQL);
        std::strcpy(ZRUIdbdata()->ui_user, "ann");
    }

    void TearDown() override
    {
        zrugfrs_setting(nullptr, nullptr);
        Browsing::TearDown();
    }

    static int count(const std::string &code)
    {
        return static_cast<int>(std::count_if(reported.begin(), reported.end(), [&](const std::string &text) {
            return text.find(code) != std::string::npos;
        }));
    }
};

TEST_F(TableExamine, ADeadlockedDescriptionIsAskedForThreeTimesMoreThenGivenUp)
{
    // The name resolves to ann's table t; every description ends in a
    // deadlock.
    fake_embedrt::script().results.push_back({{std::string("ann") + std::string(29, ' ') + "t" + std::string(31, ' ')}});
    fake_embedrt::script().always_failing["ZRexExec(uirelhlp1, 28795, 111)"] = 4700;
    char table[FE_NAME_SIZE] = "t";
    char owner[FE_NAME_SIZE] = "";
    char title[] = "Tables";
    char column[] = "";
    ZRTUtbiTableinfo(table, owner, title, column);
    EXPECT_EQ(count("E_UT0058"), 3) << ::testing::PrintToString(reported);
    EXPECT_EQ(count("E_UT0057"), 1) << ::testing::PrintToString(reported);
}

}  // namespace
