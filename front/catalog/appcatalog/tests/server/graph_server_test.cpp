// The dependency graph read from the catalogs of an application: removing
// a loaded procedure marks the frames that call it or use its record type
// in memory and in zr_kzpobjects, and deleting an object's dependency rows
// takes its relations too.
#include <string>
#include <vector>

#include "catalog/appcatalog/tests/server/appcatalog_server_fixture.h"

namespace {

// Builds a small dependency graph in the catalogs and in memory, changes it through the manager's
// routines and compares both sides. seed_and_read() has to run first in a test: it fills the
// catalogs, opens the session, attaches the components to application_ and reads their
// dependencies. After that the tests find entities by name and class, remove, delete or add
// something, and look at component flags or relations as well as at the catalog rows.
class GraphServer : public AppCatalogServer {
protected:
    // Application 500: frames 501 and 502 call procedure 503, frame 504
    // uses it through type 3506; all four are loaded.
    void seed_and_read()
    {
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // next statement.
        ASSERT_TRUE(seed_application() && seed_component(501, AM_FRAME4GL, "one") &&
                    seed_component(502, AM_MENU_FRAME, "two") && seed_component(503, AM_PROC4GL, "calc") &&
                    seed_component(504, AM_FRAME4GL, "three"));
        ASSERT_TRUE(seed_dependency(501, "calc", AM_PROC4GL, AM_DEP_PROC) &&
                    seed_dependency(502, "calc", AM_PROC4GL, AM_DEP_PROC) &&
                    seed_dependency(504, "calc", AM_PROC4GL, AM_DEP_RECORD) &&
                    seed_dependency(501, "one", AM_FORM, AM_DEP_FORM));
        open();
        application_ = record<AM_APPLICATION>(kAppl, AM_APPL_CLASS, "shop");
        const struct {
            int32_t id, class_id;
            const char *name;
        } components[] = {{501, AM_FRAME4GL, "one"}, {502, AM_MENU_FRAME, "two"}, {503, AM_PROC4GL, "calc"},
                          {504, AM_FRAME4GL, "three"}};
        for (const auto &c : components)
            ZRAMcaComponentAdd(application_, record(c.id, c.class_id, c.name));
        ASSERT_EQ(ZRAMdrDepRead(kAppl, kAppl, 0, nullptr, application_), 0);
    }

    AM_APPLICATION *application_ = nullptr;
};

TEST_F(GraphServer, RemovingALoadedProcedureMarksItsCallersForCompilation)
{
    seed_and_read();
    // The frame's form relation was left out of the whole application's read.
    EXPECT_EQ(ZRAMfeFindEntity("one", AM_FORM), nullptr);
    ZRAMreRemoveEntity(ZRAMfeFindEntity("calc", AM_PROC4GL));
    std::vector<int32_t> flags;
    for (int32_t id : {501, 502, 504})
        flags.push_back(ZRAMcfComponentFind(application_, id)->flags);
    // The two callers get 0x300 and the user of the record type 0x500, so the kind of dependency
    // decides the second bit. The rows below hold the same values in decimal: 0x300 is 768 and
    // 0x500 is 1280.
    EXPECT_EQ(flags, (std::vector<int32_t>{0x300, 0x300, 0x500}));
    EXPECT_EQ(rows("select object_id || ':' || kzp_flags from zr_kzpobjects where object_id <> 503 order by object_id"),
              (std::vector<std::string>{"501:768", "502:768", "504:1280"}));
    EXPECT_EQ(ZRUIinXaction(), 0);
}

TEST_F(GraphServer, AComponentNotLoadedIsMarkedInTheCatalogOnly)
{
    seed_and_read();
    // Cutting the entity's link to its component leaves the component itself in the application.
    // Its flags therefore stay 0, while the catalog row, reached by object id, still gets 768.
    ZRAMfeFindEntity("two", AM_MENU_FRAME)->component = nullptr;
    ZRAMreRemoveEntity(ZRAMfeFindEntity("calc", AM_PROC4GL));
    EXPECT_EQ(ZRAMcfComponentFind(application_, 502)->flags, 0);
    EXPECT_EQ(rows("select kzp_flags from zr_kzpobjects where object_id = 502"), (std::vector<std::string>{"768"}));
}

TEST_F(GraphServer, DeletingEveryDependencyOfAnObjectTakesItsRelations)
{
    seed_and_read();
    const AM_DEPENDENCY one{501, "one", AM_FRAME4GL};
    // A dependency type of -1 takes all kinds: both rows of 501 go, the procedure call and the
    // form, and two of the four seeded rows remain.
    ASSERT_EQ(ZRAMddDepDelete(&one, -1, 0, 0), 0);
    EXPECT_EQ(rows("select object_id from zr_kzpdependencies order by object_id"),
              (std::vector<std::string>{"502", "504"}));
    EXPECT_EQ(ZRAMfeFindEntity("one", AM_FRAME4GL)->out_first, nullptr);
    const AM_DEPENDENCY three{504, "three", AM_FRAME4GL};
    // The only row of 504 is of type AM_DEP_RECORD, so a delete limited to AM_DEP_PROC succeeds
    // without removing the row or the relation.
    ASSERT_EQ(ZRAMddDepDelete(&three, AM_DEP_PROC, 0, 0), 0);
    EXPECT_NE(ZRAMfeFindEntity("three", AM_FRAME4GL)->out_first, nullptr);
    EXPECT_EQ(rows("select count(*) from zr_kzpdependencies"), (std::vector<std::string>{"2"}));
}

TEST_F(GraphServer, DependenciesAddedWhileTheGraphIsActiveJoinIt)
{
    seed_and_read();
    const AM_DEPENDENCY two{502, "two", AM_MENU_FRAME};
    // The intermediate-code entry is stored under its last field, 777, and not under its name. The
    // empty owner becomes fred for the frame and the code object but stays empty for the table.
    const AM_DEPROW list[] = {
        {"three", "", AM_FRAME4GL, AM_DEP_CHILD, "go", 1, 0},
        {"ignored", "", AM_ILCODE, AM_DEP_ILCODE, "", 0, 777},
        {"customer", "", AM_RECORD, AM_DEP_TABLE, "", 0, 0},
    };
    ASSERT_EQ(ZRAMdaDepListAdd(list, 3, kAppl, &two), 0);
    EXPECT_EQ(rows("select kzpdef_name || ':' || kzpdef_owner || ':' || kzpdef_deptype from zr_kzpdependencies "
                   "where object_id = 502 and kzpdef_deptype <> 3504 order by kzpdef_deptype"),
              (std::vector<std::string>{"777:fred:3502", "three:fred:3505", "customer::3508"}));
    // The routine below captures nothing, so the list it fills must be static, and it is cleared
    // because it outlives one run of the test.
    static std::vector<std::string> seen;
    seen.clear();
    const AM_TYPEWALK_ROUTINE note = [](const AM_DEPENDENCY *, intptr_t, const char *name, int32_t, int32_t deptype,
                                        const char *link, int32_t order) -> int32_t {
        seen.push_back(std::string(name) + ":" + std::to_string(deptype) + ":" + link + ":" + std::to_string(order));
        return 0;
    };
    ZRAMtwTypeWalk(&two, AM_DEP_CHILD, AM_DEP_ILCODE, AM_DEP_PROC, note, 0);
    // The call of the procedure is of kind 2: only relations of no kind
    // and calls of frames are walked.
    EXPECT_EQ(seen, (std::vector<std::string>{"three:3505:go:1", "777:3502::0"}));
}

}  // namespace
