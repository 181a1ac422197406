// The catalog list on the fake terminal against the recording stand-in of
// the run time: a tool's method table with its own row slot sees the rows
// the list query reads, the first window is drawn once while the rows
// load, and the tools' forms start and test flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalog/tests/support/session_for_test.h"
#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_objects.h"
#include "fe_utilities.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "key_fixture.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"
#include "terminal_fixture.h"

namespace {

using runtime_test::FormsRunning;

// What the tool's own row slot saw: each row's name, and whether the
// screen had changed since the row before.
std::vector<std::string> rows_seen;
int32_t redraws_seen = 0;
std::string last_screen;

class CatalogList : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        // The catalog forms come from the root's form file.
        form_file_ = std::make_unique<terminal_test::ScopedVariable>("ZR_FORMFILE", nullptr);
        ZRUFlfiLocateFormInit = 0;
        ASSERT_EQ(ZRforms(3), 1);
        ASSERT_EQ(ZRUFgtfGetForm(ZRUFlcfLocateForm(), "zrcatalog"), 0);
        ASSERT_EQ(ZRdispfrm("zrcatalog", "update"), 1);
        // The stand-in session has no catalogs: the session record is
        // given its answers, and the error of asking for them is dropped.
        fake_embedrt::open_session();
        {
            RecordedErrors catalogs_missing;
            set_product_session_for_test();
        }
        ZROOinit(nullptr);
        rows_seen.clear();
        redraws_seen = 0;
    }

    void TearDown() override
    {
        fake_embedrt::drop_session();
        FormsRunning::TearDown();
        form_file_.reset();
    }

    static void own_row_load(OO_CATALOG *cat, OO_CATROW *row)
    {
        const std::string screen = text();
        if (!rows_seen.empty() && screen != last_screen)
            ++redraws_seen;
        last_screen = screen;
        rows_seen.push_back(row->name);
        ZROOctRowLoad(cat, row);
    }

    // A row of the list query: id, class, name, owner, env, is_current,
    // short remark, the dates, the long remark, alter count, altered by.
    static fake_embedrt::Row query_row(int32_t id, const std::string &name)
    {
        return {std::to_string(id), "2250", name, "fred", "0", "1", "", "", "", "", "0", "fred"};
    }

    std::unique_ptr<terminal_test::ScopedVariable> form_file_;
};

TEST_F(CatalogList, AToolsRowSlotGetsTheRowsAndTheFirstWindowIsDrawnOnce)
{
    std::vector<fake_embedrt::Row> rows;
    for (int32_t i = 1; i <= 25; ++i)
        rows.push_back(query_row(20000 + i, "obj" + std::to_string(100 + i)));
    fake_embedrt::script().results.push_back(rows);

    OO_CATCLASS own = ZRooCatClass;
    own.row_load = own_row_load;
    OO_CATALOG cat{};
    cat.methods = &own;
    cat.methods->init(&cat, &O2250, "zrcatalog", "cattable", 0);
    EXPECT_EQ(cat.maxrow, 10);
    ZRredisp();
    last_screen = text();
    ZROOctObjLoad(&cat, 0, "obj*", nullptr, nullptr, nullptr);
    ASSERT_EQ(rows_seen.size(), 25u);
    EXPECT_EQ(rows_seen.front(), "obj101");
    EXPECT_EQ(rows_seen.back(), "obj125");
    EXPECT_EQ(redraws_seen, 1);
    // The redraw came after the tenth row: the eleventh saw it.
    EXPECT_NE(last_screen.find("obj110"), std::string::npos) << last_screen;
    EXPECT_EQ(last_screen.find("obj111"), std::string::npos);
    // The pattern went as LIKE takes it, the class bounds as integers.
    bool executed = false;
    for (const std::string &call : fake_embedrt::calls())
        executed = executed || call.find("ZRexExec(oocatlog1, 28529, 18011)") != std::string::npos;
    EXPECT_TRUE(executed);
}

// The name in display row `row` of the list.
std::string name_in_row(int32_t row)
{
    char name[OO_NAME_SIZE + 1] = "";
    if (ZRtbsetio(2, "zrcatalog", "cattable", row) != 0) {
        ZRtcogetio(nullptr, 1, 32, OO_NAME_SIZE, name, "name");
        ZRTBceColEnd();
    }
    return name;
}

TEST_F(CatalogList, AnInsertedObjectTakesTheRowAfterOrTheLastVisibleRow)
{
    std::vector<fake_embedrt::Row> rows;
    for (int32_t i = 1; i <= 12; ++i)
        rows.push_back(query_row(20000 + i, "obj" + std::to_string(100 + i)));
    fake_embedrt::script().results.push_back(rows);
    OO_CATALOG cat{};
    cat.methods = &ZRooCatClass;
    cat.methods->init(&cat, &O2250, "zrcatalog", "cattable", 0);
    ZROOctObjLoad(&cat, 0, nullptr, nullptr, nullptr, nullptr);

    OO_OBJECT *object = zrooMemAlloc(&O2250, 30001, 0, sizeof(OO_OBJECT));
    ASSERT_NE(object, nullptr);
    object->name = zrooStrAlloc(object, "new1");
    OBinsertrow(object, "zrcatalog", "cattable", 3);
    EXPECT_EQ(name_in_row(3), "obj103");
    EXPECT_EQ(name_in_row(4), "new1");
    EXPECT_EQ(name_in_row(5), "obj104");
    object->name = zrooStrAlloc(object, "new2");
    OBinsertrow(object, "zrcatalog", "cattable", 10);
    EXPECT_EQ(name_in_row(10), "new2");
    EXPECT_EQ(name_in_row(9), "obj109");
    ZROOforget(object);
}

TEST_F(CatalogList, TheTestFlagsOfAChildToolAreAskedOnThePromptLine)
{
    const struct {
        bool recording;
        const char *kfe;
        const char *flags;
    } cases[] = {
        {true, nullptr, "-Iin"},
        {true, "", "-Iin -Zin"},
        {false, nullptr, "-Zin,out -Dfr"},
    };
    for (const auto &c : cases) {
        if (c.kfe != nullptr)
            ::setenv("ZR_TT_KFE", c.kfe, 1);
        else
            ::unsetenv("ZR_TT_KFE");
        char flags[FE_TESTFLAGS_SIZE] = "old";
        type("in\rout\rfr\r");
        EXPECT_TRUE(!key_test::ends_input([&] { (c.recording ? FEinames : FEtnames)(flags); }));
        EXPECT_STREQ(flags, c.flags);
    }
    ::unsetenv("ZR_TT_KFE");
}

// The forms-system attributes FEforms sets, as INQUIRE_FRS gives them.
int32_t frs_attribute(int32_t attribute)
{
    int32_t value = -1;
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, 30, sizeof value, &value, attribute, nullptr, 0);
    return value;
}

void set_frs_attribute(int32_t attribute, int32_t value)
{
    if (ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr) != 0)
        ZRstfsio(attribute, nullptr, 0, nullptr, 1, 30, sizeof value, &value);
}

TEST_F(FormsRunning, TheToolsFormsStartSetsValidationAndThePopUpPrompt)
{
    const int32_t turned_on[] = {FRS_ATTR_VALIDATE_PREVIOUSFIELD, FRS_ATTR_VALIDATE_MENUITEM,
                                 FRS_ATTR_VALIDATE_KEYS,          FRS_ATTR_ACTIVATE_PREVIOUSFIELD,
                                 FRS_ATTR_ACTIVATE_MENUITEM,      FRS_ATTR_ACTIVATE_KEYS,
                                 FRS_ATTR_SHELL};
    ASSERT_EQ(FEforms(), 0);
    for (const int32_t attribute : turned_on)
        EXPECT_EQ(frs_attribute(attribute), 1) << attribute;
    EXPECT_NE(ZRUIfedata()->fd_prompt, nullptr);
    EXPECT_NE(reinterpret_cast<void *>(ZRUIfedata()->fd_prompt), reinterpret_cast<void *>(&ZRUGprompt));
    FEendforms();
    ZRUIfedata()->fd_prompt = ZRUGprompt;

    // Validation on the menu already on: it goes off and the shell on,
    // nothing else changes.
    ASSERT_EQ(ZRforms(3), 1);
    set_frs_attribute(FRS_ATTR_VALIDATE_MENU, 1);
    for (const int32_t attribute : turned_on)
        set_frs_attribute(attribute, 0);
    ASSERT_EQ(FEforms(), 0);
    EXPECT_EQ(frs_attribute(FRS_ATTR_VALIDATE_MENU), 0);
    EXPECT_EQ(frs_attribute(FRS_ATTR_SHELL), 1);
    for (const int32_t attribute : turned_on)
        EXPECT_EQ(frs_attribute(attribute), attribute == FRS_ATTR_SHELL ? 1 : 0) << attribute;
    EXPECT_NE(reinterpret_cast<void *>(ZRUIfedata()->fd_prompt), reinterpret_cast<void *>(&ZRUGprompt));
    FEendforms();
    ZRUIfedata()->fd_prompt = ZRUGprompt;
}

TEST_F(FormsRunning, AFailedFormsStatementsNumberIsTheToolsFormsStartsAnswer)
{
    ASSERT_EQ(ZRforms(3), 1);
    zrugfrs_setting(nullptr, record_error);
    set_frs_attribute(FRS_ATTR_VALIDATE_KEYS, 0);
    EXPECT_EQ(ZRdispfrm("nosuch", "update"), 0);
    const int32_t error = FEinqferr();
    EXPECT_NE(error, 0);
    EXPECT_EQ(frs_attribute(FRS_ATTR_ERRORNO), error);
    EXPECT_EQ(FEforms(), error);
    // Nothing else was set up: the settings, the line prompt and the exit
    // handlers are as they were (running the handlers leaves the forms on).
    EXPECT_EQ(frs_attribute(FRS_ATTR_VALIDATE_KEYS), 0);
    EXPECT_EQ(reinterpret_cast<void *>(ZRUIfedata()->fd_prompt), reinterpret_cast<void *>(&ZRUGprompt));
    FEexits(nullptr);
    EXPECT_EQ(FEinqferr(), error);
    EXPECT_NE(ZRaddform(two_and_one("after", 6, 30)), 0);
}

TEST_F(FormsRunning, AFormsSystemThatCannotStartIsTheToolsFormsStartsAnswer)
{
    RecordedErrors errors;
    TEfailOpenForTest(1);
    const int32_t error = FEforms();
    TEfailOpenForTest(0);
    EXPECT_EQ(error, runtime_test::error_number(E_FR_NO_TERMINAL));
    EXPECT_EQ(FEinqferr(), error);
    EXPECT_EQ(reinterpret_cast<void *>(ZRUIfedata()->fd_prompt), reinterpret_cast<void *>(&ZRUGprompt));
}

}  // namespace
