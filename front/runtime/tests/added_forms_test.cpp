// Added forms: the list, newest first, the names forms are found and
// removed by, and the form image file's location.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::error_number;
using runtime_test::FormsRunning;
using terminal_test::ScopedVariable;

TEST_F(FormsRunning, TheNewestFormOfANameIsFoundUntilItIsRemoved)
{
    ASSERT_EQ(ZRforms(3), 1);
    // The two names differ just in case, which finding and removing ignore, so both forms answer
    // to "cust" and the newer one hides the older.
    FRAME *older = two_and_one("cust");
    FRAME *newer = two_and_one("CUST");
    ASSERT_EQ(ZRaddform(older), 1);
    ASSERT_EQ(ZRaddform(newer), 1);
    EXPECT_EQ(ZRfindfrm("Cust  "), newer);
    EXPECT_EQ(ZRfrmio, added("cust"));
    EXPECT_EQ(ZRdelfrm("cust "), 0);   // removal does not trim
    EXPECT_EQ(ZRdelfrm("CUST"), 1);
    EXPECT_EQ(ZRfindfrm("cust"), older);
    // `ZRfrmio` pointed to the removed form, so it is cleared rather than moved to the older one.
    EXPECT_EQ(ZRfrmio, nullptr);

    ASSERT_EQ(ZRdispfrm("cust", "update"), 1);
    // A displayed form cannot be removed; ending its display makes the same call succeed.
    EXPECT_EQ(ZRdelfrm("cust"), 0);
    EXPECT_EQ(ZRfindfrm("cust"), older);
    EXPECT_EQ(ZRendfrm(), 1);
    EXPECT_EQ(ZRdelfrm("cust"), 1);
    EXPECT_EQ(ZRfindfrm("cust"), nullptr);
}

// A blank name, an empty name and a missing location return 1 and leave `zrUGcurTag` as it was.
TEST_F(FormsRunning, AFormOfBlanksFromTheImageFileTouchesNoTag)
{
    ASSERT_EQ(ZRforms(3), 1);
    LOCATION somewhere{};
    const FE_TAG current = zrUGcurTag;
    EXPECT_EQ(ZRUFgtfGetForm(&somewhere, "    "), 1);
    EXPECT_EQ(ZRUFgtfGetForm(&somewhere, ""), 1);
    EXPECT_EQ(ZRUFgtfGetForm(nullptr, "note"), 1);
    EXPECT_EQ(zrUGcurTag, current);
}

TEST_F(FormsRunning, TheFormImageFileIsLookedForUntilItIsFound)
{
    // The missing file has to come first: once a location is found it is kept, as the last lookup
    // shows by returning the same pointer under a bad setting.
    ScopedVariable missing("ZR_FORMFILE", "/nonexistent/forms.fnx");
    EXPECT_EQ(ZRUFlcfLocateForm(), nullptr);
    const std::vector<std::string> shown(errors_shown);
    ASSERT_EQ(error_codes_shown(), std::vector<std::string>{"E_UG000A"});
    EXPECT_NE(shown[0].find("/nonexistent/forms.fnx"), std::string::npos) << shown[0];

    const std::string path = testing::TempDir() + "forms_image_file.fnx";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked for.
    std::ofstream(path) << "image";
    ScopedVariable named("ZR_FORMFILE", path.c_str());
    const LOCATION *found = ZRUFlcfLocateForm();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->lo_string), path);
    ScopedVariable again("ZR_FORMFILE", "/nonexistent/forms.fnx");
    EXPECT_EQ(ZRUFlcfLocateForm(), found);
    std::remove(path.c_str());
}

}  // namespace
