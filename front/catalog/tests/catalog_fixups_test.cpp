// The fix-up of "fid" names against the recording stand-in of the run time:
// whichever of its cursor statements fails, the routine gives that error,
// closes the cursor it opened (and no other), and gives the catalog-write
// privilege back.
#include "catalog/tests/fake_session.h"
#include "fe_catalog_cleanup.h"

namespace {

using CatalogFixups = FakeSession;

// The cursor calls made, and the privilege's switches.
Calls cursor_calls()
{
    Calls kept;
    for (const std::string &call : fake_embedrt::calls())
        for (const char *kind : {"ZRcsOpen(", "ZRcsClose(", "ZRcsERplace(", "ZRlq_Protect("})
            if (call.rfind(kind, 0) == 0)
                kept.push_back(call);
    return kept;
}

TEST_F(CatalogFixups, AFailingCursorStatementClosesItsCursorAndGivesItsError)
{
    const struct {
        const char *failing;
        int32_t result;
        Calls calls;
    } cases[] = {
        {"", 0,
         {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRcsERplace(cobj)", "ZRcsClose(cobj)",
          "ZRcsOpen(cdep, 28474, 3190)", "ZRcsERplace(cdep)", "ZRcsClose(cdep)", "ZRlq_Protect(0)"}},
        {"ZRcsQuery(cobj, 28473, 29559)", 4500, {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRlq_Protect(0)"}},
        {"ZRcsRetrieve(cobj)", 4500,
         {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRcsClose(cobj)", "ZRlq_Protect(0)"}},
        {"ZRcsERplace(cobj)", 4500,
         {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRcsERplace(cobj)", "ZRcsClose(cobj)",
          "ZRlq_Protect(0)"}},
        {"ZRcsQuery(cdep, 28474, 3190)", 4500,
         {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRcsERplace(cobj)", "ZRcsClose(cobj)",
          "ZRcsOpen(cdep, 28474, 3190)", "ZRlq_Protect(0)"}},
        {"ZRcsERplace(cdep)", 4500,
         {"ZRlq_Protect(1)", "ZRcsOpen(cobj, 28473, 29559)", "ZRcsERplace(cobj)", "ZRcsClose(cobj)",
          "ZRcsOpen(cdep, 28474, 3190)", "ZRcsERplace(cdep)", "ZRcsClose(cdep)", "ZRlq_Protect(0)"}},
    };
    for (const auto &c : cases) {
        fake_embedrt::reset();
        fake_embedrt::open_session();
        script_catalogs(product_capabilities());
        ASSERT_NE(ZRUIdbdata(), nullptr);
        fake_embedrt::calls().clear();
        fake_embedrt::script().cursor_rows["cobj"] = {{"fid123"}};
        fake_embedrt::script().cursor_rows["cdep"] = {{"fid9"}};
        if (c.failing[0] != '\0')
            fake_embedrt::script().failing[c.failing] = 4500;
        EXPECT_EQ(ZRUIffuFidFixUp(), c.result) << c.failing;
        EXPECT_EQ(cursor_calls(), c.calls) << c.failing;
        EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0) << c.failing;
    }
    // The new names are the old ones without "fid".
    EXPECT_TRUE(was_called("ZRputdomio(123)"));
}

}  // namespace
