// The dependency graph in a program without the embedded run time: entity
// identity under class normalisation, relation kinds, walks that mark the
// loaded components for compilation, recursion through globals, the
// reporting walk, frame trees and a walk begun inside a walk. The catalog
// half of marking needs a database and is tested against the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/tests/recorded_errors.h"
#include "fe_appcatalog.h"

namespace {

// Builds small graphs in memory and checks how entities are found, how relations are linked and
// how walks pass through them. This helper adds one relation from a source that depends to a
// target it depends on, creating entities that are not there yet. Tests that look at compile flags
// first hang component records on entities with the fixture's load, because the flags live in the
// component. The fixture sets up the graph for each test; the death test runs outside it and
// prepares its own.
AM_RELATION *relate(int32_t source_class, const char *source, int32_t target_class, const char *target,
                    int32_t deptype, const char *link = "")
{
    const AM_KEY s{source_class, source}, t{target_class, target};
    const AM_RELDATA d{deptype, link, 0};
    return ZRAMarAddRelation(&s, &t, &d, 0);
}

class Graph : public ::testing::Test {
protected:
    void SetUp() override { ZRAMgsGraphSetup(7, nullptr); }

    // A loaded component of the graph's entity.
    AM_COMPONENT *load(const char *name, int32_t class_id)
    {
        auto &c = components_.emplace_back();
        c.header.class_id = class_id;
        c.header.name = const_cast<char *>(name);
        // The entity keeps a pointer to the vector's element, so the element must not move while
        // the graph is in use.
        ZRAMgeGetEntity(name, class_id)->component = &c;
        return &c;
    }

    std::vector<AM_COMPONENT> components_ = std::vector<AM_COMPONENT>();
    RecordedErrors errors_;

public:
    // Reserving room up front keeps emplace_back from moving records whose addresses the entities
    // and the tests hold. A test may load at most 32 components; the largest loads 20.
    Graph() { components_.reserve(32); }
};

// Each row makes an entity under one class and looks it up under another, comparing addresses. The
// rows share one graph: in the fifth, looking up "main" as AM_FRAME4GL yields the entity of the
// fourth row, which must differ from the one just made for AM_BROWSE_FRAME.
TEST_F(Graph, ClassesShareAnEntityOnlyWithinTheirGroup)
{
    const struct {
        const char *name;
        int32_t made, found;
        bool same;
    } cases[] = {
        {"orders", AM_FORM, AM_FORMREF, true},     {"calc", AM_PROC3GL, AM_PROCDB, true},
        {"rate", AM_GLOBAL, AM_CONSTANT, true},    {"main", AM_FRAME4GL, AM_MENU_FRAME, true},
        {"main", AM_BROWSE_FRAME, AM_FRAME4GL, false}, {"line", AM_RECORD, AM_MEMBER_CLASS, false},
    };
    for (const auto &c : cases) {
        AM_ENTITY *made = ZRAMgeGetEntity(c.name, c.made);
        EXPECT_EQ(ZRAMfeFindEntity(c.name, c.found) == made, c.same) << c.name << " " << c.made << " " << c.found;
    }
    EXPECT_EQ(ZRAMfeFindEntity("absent", AM_FRAME4GL), nullptr);
}

// The kind is the index into a walk table, and -1 means that the relation has none. Only
// AM_DEP_TYPE looks at the source: a constant gives 4, a record 5, a procedure or frame 6, and a
// form -1.
TEST_F(Graph, ARelationsKindFollowsItsTypeAndForTypesItsSource)
{
    const struct {
        int32_t deptype, source, kind;
    } cases[] = {
        {AM_DEP_FORM, AM_FRAME4GL, 0}, {AM_DEP_CHILD, AM_MENU_FRAME, 1}, {AM_DEP_PROC, AM_FRAME4GL, 2},
        {AM_DEP_RECORD, AM_PROC4GL, 3}, {AM_DEP_TYPE, AM_PROC3GL, 6},    {AM_DEP_TYPE, AM_FRAME4GL, 6},
        {AM_DEP_TYPE, AM_CONSTANT, 4},  {AM_DEP_TYPE, AM_RECORD, 5},     {AM_DEP_TYPE, AM_FORM, -1},
        {AM_DEP_FORMREC, AM_RECORD, 7}, {AM_DEP_TABLE, AM_RECORD, 8},    {AM_DEP_ILCODE, AM_FRAME4GL, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRAMrkRelationKind(c.deptype, c.source), c.kind) << c.deptype << " from " << c.source;
}

TEST_F(Graph, RelationsJoinTheTailsOfBothLists)
{
    AM_RELATION *first = relate(AM_FRAME4GL, "main", AM_PROC4GL, "calc", AM_DEP_PROC);
    AM_RELATION *second = relate(AM_FRAME4GL, "main", AM_FORM, "main", AM_DEP_FORM);
    AM_RELATION *third = relate(AM_FRAME4GL, "other", AM_PROC4GL, "calc", AM_DEP_PROC);
    // "main" names both a frame and a form here, and the class keeps the two entities apart.
    AM_ENTITY *main = ZRAMfeFindEntity("main", AM_FRAME4GL), *calc = ZRAMfeFindEntity("calc", AM_PROC4GL);
    EXPECT_EQ(main->out_first, first);
    EXPECT_EQ(main->out_last, second);
    EXPECT_EQ(calc->in_first, first);
    EXPECT_EQ(calc->in_last, third);
    // Dropping the relations that leave main must also unlink them from the lists of their
    // targets. The first relation goes from calc's incoming list, so the third becomes its head
    // with nothing before it.
    ZRAMrrRemoveRelations(main, 0);
    EXPECT_EQ(main->out_first, nullptr);
    EXPECT_EQ(calc->in_first, third);
    EXPECT_EQ(third->in_prev, nullptr);
}

// The dependency type decides the mark: a call sets AM_COMPILE_CALL, a record use sets
// AM_COMPILE_TYPE, and a form dependency sets nothing. The dependents are reached through calc's
// incoming relations, which the removal then takes away as well.
TEST_F(Graph, RemovingALoadedProcedureMarksTheFramesThatCallOrUseIt)
{
    AM_COMPONENT *caller = load("caller", AM_FRAME4GL);
    AM_COMPONENT *user = load("user", AM_FRAME4GL);
    AM_COMPONENT *formed = load("formed", AM_FRAME4GL);
    load("calc", AM_PROC4GL);
    relate(AM_FRAME4GL, "caller", AM_PROC4GL, "calc", AM_DEP_PROC);
    relate(AM_FRAME4GL, "user", AM_PROC4GL, "calc", AM_DEP_RECORD);
    relate(AM_FRAME4GL, "formed", AM_PROC4GL, "calc", AM_DEP_FORM);
    ZRAMreRemoveEntity(ZRAMfeFindEntity("calc", AM_PROC4GL));
    EXPECT_EQ(caller->flags, AM_COMPILE | AM_COMPILE_CALL);
    EXPECT_EQ(user->flags, AM_COMPILE | AM_COMPILE_TYPE);
    EXPECT_EQ(formed->flags, 0);
    EXPECT_EQ(ZRAMfeFindEntity("calc", AM_PROC4GL), nullptr);
    EXPECT_EQ(ZRAMfeFindEntity("caller", AM_FRAME4GL)->out_first, nullptr);
}

// The chain is entry to limit to base. Removing base passes through limit without marking it and
// marks entry, although entry has no direct relation to base.
TEST_F(Graph, AGlobalOnAGlobalIsOnlyRecursedThrough)
{
    AM_COMPONENT *frame = load("entry", AM_FRAME4GL);
    AM_COMPONENT *middle = load("limit", AM_GLOBAL);
    load("base", AM_CONSTANT);
    relate(AM_GLOBAL, "limit", AM_CONSTANT, "base", AM_DEP_TYPE);
    relate(AM_FRAME4GL, "entry", AM_GLOBAL, "limit", AM_DEP_TYPE);
    ZRAMreRemoveEntity(ZRAMfeFindEntity("base", AM_CONSTANT));
    EXPECT_EQ(middle->flags, 0);
    EXPECT_EQ(frame->flags, AM_COMPILE | AM_COMPILE_TYPE);
}

TEST_F(Graph, AWalkVisitsAnEntityOnceAndStopsOnMinusOne)
{
    // a <- b <- c, and c <- a closes a circle.
    relate(AM_GLOBAL, "b", AM_GLOBAL, "a", AM_DEP_TYPE);
    relate(AM_GLOBAL, "c", AM_GLOBAL, "b", AM_DEP_TYPE);
    relate(AM_GLOBAL, "a", AM_GLOBAL, "c", AM_DEP_TYPE);
    // The walk routine captures nothing, so it reaches these through static storage. They outlive
    // the test body and are therefore reset before use.
    static std::vector<std::string> seen;
    static int32_t answer;
    seen.clear();
    answer = 0;
    const AM_WALK_ROUTINE note = [](int32_t, AM_RELATION *r, intptr_t, intptr_t) {
        seen.push_back(r->source->name);
        return answer;
    };
    AM_WALK_ENTRY table[AM_KINDS] = {};
    // A type dependency whose source is a global has kind 4, so this is the only entry that the
    // graph here needs.
    table[4] = {1, 1, note, 0, 1};
    EXPECT_EQ(ZRAMwkWalk(ZRAMfeFindEntity("a", AM_GLOBAL), table, 0, 0), 0);
    // The walk runs from target to source, giving b and then c. The relation that leads from c
    // back to a is not reported, because the walk started at a.
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c"}));
    seen.clear();
    answer = -1;
    EXPECT_EQ(ZRAMwkWalk(ZRAMfeFindEntity("a", AM_GLOBAL), table, 0, 0), -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
    // The walk that ended early left no walk running.
    answer = -2;
    seen.clear();
    EXPECT_EQ(ZRAMwkWalk(ZRAMfeFindEntity("a", AM_GLOBAL), table, 0, 0), -2);
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
}

// The walk starts at the dependent end here, unlike the hand-made tables, which start at the
// target. The source's class selects the message: a global gives E_AM0030 and a record E_AM0031.
TEST_F(Graph, TheReportingWalkNamesBothEnds)
{
    relate(AM_GLOBAL, "rate", AM_GLOBAL, "base", AM_DEP_TYPE);
    relate(AM_RECORD, "line", AM_RECORD, "item", AM_DEP_TYPE);
    ZRAMwkWalk(ZRAMfeFindEntity("rate", AM_GLOBAL), zramCycleTable, 0, 0);
    ZRAMwkWalk(ZRAMfeFindEntity("line", AM_RECORD), zramCycleTable, 0, 0);
    ASSERT_EQ(errors_shown.size(), 2u);
    EXPECT_NE(errors_shown[0].find("E_AM0030"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("'rate' depends on the global 'base'"), std::string::npos);
    EXPECT_NE(errors_shown[1].find("E_AM0031"), std::string::npos);
    EXPECT_NE(errors_shown[1].find("'line' depends on the record type 'item'"), std::string::npos);
}

// Twenty children are offered to a menu whose array has room for AM_MAX_CHILDREN, so the build
// must stop at that limit. Those kept stay in the order they were related: c00 comes first and c14
// stands at index 14.
TEST_F(Graph, AMenuFrameTakesFifteenChildren)
{
    AM_APPLICATION application{};
    AM_COMPONENT menu{};
    menu.header.class_id = AM_MENU_FRAME;
    menu.header.name = const_cast<char *>("menu");
    menu.header.id = 100;
    AM_CHILD children[AM_MAX_CHILDREN] = {};
    menu.children = children;
    ZRAMcaComponentAdd(&application, &menu);
    // load stores the pointer and not a copy, in records that outlive the test body, so the
    // buffers are static and each child has its own.
    static char names[20][8];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(names[i], sizeof names[i], "c%02d", i);
        load(names[i], AM_FRAME4GL);
        relate(AM_MENU_FRAME, "menu", AM_FRAME4GL, names[i], AM_DEP_CHILD, names[i]);
    }
    ZRAMxbtBuildTree(&application);
    ASSERT_EQ(menu.child_count, AM_MAX_CHILDREN);
    EXPECT_STREQ(children[0].linkname, "c00");
    EXPECT_STREQ(children[14].component->header.name, "c14");
}

// Ids added as 30, 10, 20 must be linked as 10, 20, 30. Moving 10 to 40 gives 20, 30, 40 with c[2]
// at the head, and removing 30 leaves 20 followed directly by 40.
TEST_F(Graph, TheComponentListStaysSortedById)
{
    AM_APPLICATION application{};
    AM_COMPONENT c[3] = {};
    const int32_t ids[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        c[i].header.id = ids[i];
        c[i].header.name = const_cast<char *>("x");
        c[i].header.class_id = AM_GLOBAL;
        ZRAMcaComponentAdd(&application, &c[i]);
    }
    EXPECT_EQ(application.components, &c[1]);
    ZRAMcmComponentMove(&application, &c[1], 40);
    EXPECT_EQ(application.components, &c[2]);
    EXPECT_EQ(ZRAMcfComponentFind(&application, 40), &c[1]);
    ZRAMcxComponentRemove(&application, &c[0]);
    EXPECT_EQ(ZRAMcfComponentFind(&application, 30), nullptr);
    EXPECT_EQ(application.components->next, &c[1]);
}

// Starts a second walk from within the routine of the first. The test expects the process to end
// inside this call, so the value returned does not matter.
int32_t walk_inside(int32_t, AM_RELATION *r, intptr_t, intptr_t)
{
    AM_WALK_ENTRY inner[AM_KINDS] = {};
    inner[4] = {1, 1, nullptr, 0, 1};
    return ZRAMwkWalk(r->source, inner, 0, 0);
}

// A death test matches its pattern against the child's standard error, so the message has to be
// written there.
int32_t to_stderr(const char *, const char *text)
{
    std::fprintf(stderr, "%s\n", text);
    return 0;
}

void walk_in_walk()
{
    zrugfrs_setting(nullptr, to_stderr);
    ZRAMgsGraphSetup(1, nullptr);
    relate(AM_GLOBAL, "b", AM_GLOBAL, "a", AM_DEP_TYPE);
    AM_WALK_ENTRY outer[AM_KINDS] = {};
    outer[4] = {1, 1, walk_inside, 0, 1};
    ZRAMwkWalk(ZRAMfeFindEntity("a", AM_GLOBAL), outer, 0, 0);
    // Reached only if the nested walk was let through; the status 0 then fails the test, which
    // expects 255.
    std::exit(0);
}

TEST(GraphDeath, AWalkBegunInsideAWalkEndsTheProcess)
{
    // In this style the child process runs the test binary afresh, so it inherits no graph or walk
    // from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(walk_in_walk(), ::testing::ExitedWithCode(255), "E_AM0032");
}

// "abc17" is read from its fourth character and gives 17. "7xy" starts with a digit but is not a
// number and has no fourth character, so it gives 0, as does the empty text.
TEST(NumberParse, ReadsFromTheFirstOrTheFourthCharacter)
{
    const struct {
        const char *text;
        int32_t number;
    } cases[] = {{"42", 42}, {"abc17", 17}, {"7xy", 0}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ZRAMnpNumberParse(c.text), c.number) << c.text;
}

}  // namespace
