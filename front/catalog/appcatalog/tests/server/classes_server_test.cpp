// The manager's classes against the stand-in server: the static list
// entered beside the kernel's, the methods' answers and deletes, and the
// checks a proposed name passes, a built-in function's name confirmed
// through the prompt routine on a piped standard input.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/appcatalog/tests/server/appcatalog_server_fixture.h"
#include "portlayer/er.h"

namespace {

// Sends messages to the manager's classes and objects by selector and checks the answer, the rows
// left in the database and the errors shown. Tests that need catalog rows seed them before open()
// starts the session, then reach the objects by id through send_to. The name checks work on
// records placed straight in the object table, where a refused name answers 0 and an accepted one
// answers the component's id and is stored in the record.
class Classes : public AppCatalogServer {};

TEST_F(Classes, TheStaticListEntersBesideTheKernelsRecords)
{
    open();
    OO_OBJECT **list = ZRAMolObjectList();
    int count = 0;
    // The list ends with a null pointer. Each entry must be found under its own id at the same
    // address, which shows that the static record itself was entered and not a copy.
    for (OO_OBJECT **at = list; *at != nullptr; ++at, ++count) {
        EXPECT_GE((*at)->id, -48);
        EXPECT_EQ(OOp((*at)->id), *at) << (*at)->id;
    }
    EXPECT_EQ(count, 19 + 11 + 6);
    EXPECT_STREQ(reinterpret_cast<const char *>(send_to(AM_FRAME4GL, _name)), ERget(AM_FRAME4GL_NAME));
    // Drawing temporary ids must not disturb the six static collections at -43 to -48, which the
    // loop below looks up.
    for (int i = 0; i < 3; ++i)
        ZROOtmpId();
    for (int32_t id = -43; id >= -48; --id) {
        OO_OBJECT *collection = OOp(id);
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->class_id, OO_COLLECTION_CLASS);
        EXPECT_EQ((collection->flags & OO_ALLOCATED), 0u) << id;
    }
    EXPECT_EQ(OOp(2190), &O2190.header);
    EXPECT_EQ(OOp(2250), &O2250.header);
    EXPECT_EQ(OOp(3001), &O3001.header);
    int classes = 0;
    for (OO_CLASS **c = ZRAMctClassTable(); *c != nullptr; ++c, ++classes)
        EXPECT_EQ(OOp((*c)->header.id), &(*c)->header);
    EXPECT_EQ(classes, 6);
    // A null name finds nothing and answers 0.
    EXPECT_EQ(send_to(AM_FRAME4GL, _withName, 0), 0);
}

TEST_F(Classes, DestroyingAnApplicationDeletesItsComponentsInOneTransaction)
{
    ASSERT_TRUE(seed_application() && seed_component(501, AM_FRAME4GL, "main") &&
                seed_component(502, AM_PROC4GL, "calc") && seed_component(601, AM_GLOBAL, "other", 0, "", 600));
    open();
    EXPECT_EQ(send_to(kAppl, zrOOauthorized), 1);
    EXPECT_EQ(send_to(kAppl, _destroy), 1);
    // Component 601 has an id above 500 but belongs to application 600, so it must survive. The
    // query leaves out the application's own row, 500.
    EXPECT_EQ(rows("select object_id from zr_objects where object_id > 500 order by object_id"),
              (std::vector<std::string>{"601"}));
    EXPECT_EQ(ZRUIinXaction(), 0);

    // A delete that fails is rolled back and reported.
    ASSERT_NE(OOp(601), nullptr);
    // Object 601 was fetched while its table was still there. Renaming the table then makes only
    // the delete fail, and the name is put back at the end.
    ASSERT_TRUE(seed("alter table zr_objects rename to zr_objects_kept"));
    EXPECT_EQ(send_to(601, _destroy), 0);
    EXPECT_TRUE(shown("E_AC0002"));
    EXPECT_EQ(ZRUIinXaction(), 0);
    ASSERT_TRUE(seed("alter table zr_objects_kept rename to zr_objects"));
}

// The class asked also answers for related classes: the browse frame is found through AM_FRAME4GL,
// the database procedure through AM_PROC4GL and the constant through AM_GLOBAL. "main2" is a form,
// so asking for a frame of that name gives 0. "Shop" finds the application "shop".
TEST_F(Classes, WithNameFindsAComponentByName)
{
    ASSERT_TRUE(seed_application() && seed_component(501, AM_BROWSE_FRAME, "main") &&
                seed_component(502, AM_PROCDB, "calc") && seed_component(503, AM_CONSTANT, "rate") &&
                seed_component(504, AM_RECORD, "line") && seed_component(505, AM_FORM, "main2"));
    open();
    EXPECT_EQ(send_to(AM_APPL_CLASS, _withName, reinterpret_cast<intptr_t>("Shop")), kAppl);
    const struct {
        int32_t class_id;
        const char *name;
        intptr_t id;
    } cases[] = {
        {AM_FRAME4GL, "main", 501}, {AM_PROC4GL, "calc", 502}, {AM_GLOBAL, "rate", 503},
        {AM_FRAME4GL, "main2", 0},  {AM_RECORD, "line", 504},  {AM_RECORD, "rate", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(send_to(c.class_id, _withName, reinterpret_cast<intptr_t>(c.name), 0, kAppl), c.id) << c.name;
}

TEST_F(Classes, NamesTakenReservedOrOfDatatypesAreRefused)
{
    ASSERT_TRUE(seed_application() && seed_component(501, AM_FRAME4GL, "main") &&
                seed_component(502, AM_FRAME4GL, "other"));
    open();
    AM_APPLICATION application{};
    application.header.id = kAppl;
    auto *other = record(502, AM_FRAME4GL, "other");
    other->appl = &application;
    auto *global = record(-60, AM_GLOBAL, "g");
    global->appl = &application;
    auto *line = record(-61, AM_RECORD, "r");
    line->appl = &application;
    // The same taken name gives a different code for each kind of component: "main" gives E_AM0021
    // for a frame, E_AM0023 for a global and E_AM0024 for a record. The reserved beginning is
    // refused in either case, as "zrx" and "ZRy" show.
    const struct {
        AM_COMPONENT *component;
        const char *name;
        intptr_t result;
        const char *code;
    } cases[] = {
        {other, "main", 0, "E_AM0021"},   {global, "zrx", 0, "E_AM0025"},  {global, "ZRy", 0, "E_AM0025"},
        {line, "integer", 0, "E_AM0026"}, {line, "main", 0, "E_AM0024"},   {global, "main", 0, "E_AM0023"},
        {other, "spare", 502, nullptr},   {global, "limit", -60, nullptr},
    };
    for (const auto &c : cases) {
        // Clearing the list ties the expected code to this row and not to an earlier one.
        errors_shown.clear();
        EXPECT_EQ(send_to(c.component->header.id, zrOOconfirmName, reinterpret_cast<intptr_t>(c.name), 0), c.result)
            << c.name;
        if (c.code != nullptr)
            EXPECT_TRUE(shown(c.code)) << c.name;
        else
            EXPECT_STREQ(c.component->header.name, c.name);
    }
    EXPECT_EQ(send_to(kAppl, zrOOconfirmName, reinterpret_cast<intptr_t>("other"), 1), -1);
}

// Standard input read from a pipe holding `answers` while it lives.
class PipedInput {
public:
    // The answers are written before anyone reads them, so they must fit into the pipe's buffer.
    explicit PipedInput(const std::string &answers)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
        // With the writing end closed, a prompt that asks more often than expected meets the end
        // of input instead of waiting forever.
        close(fds[1]);
        saved_ = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        // An end-of-file mark left on stdin by an earlier read would otherwise hide the new
        // answers.
        clearerr(stdin);
    }
    ~PipedInput()
    {
        dup2(saved_, 0);
        close(saved_);
        clearerr(stdin);
    }

private:
    // A duplicate of the original standard input, owned by this object until the destructor
    // restores and closes it.
    int saved_;
};

TEST_F(Classes, AFunctionsNameIsTakenOnlyWhenTheUserSaysYes)
{
    ASSERT_TRUE(seed_application());
    open();
    AM_APPLICATION application{};
    application.header.id = kAppl;
    auto *frame = record(-62, AM_FRAME4GL, "f");
    frame->appl = &application;
    {
        PipedInput input("n\n");
        EXPECT_EQ(send_to(-62, zrOOconfirmName, reinterpret_cast<intptr_t>("left"), 0), 0);
        EXPECT_STREQ(frame->header.name, "f");
    }
    {
        // "maybe" is neither yes nor no, so E_UG0007 is shown and the prompt asks again; "y" then
        // lets the name through. The block around each input restores standard input before the
        // next one starts.
        PipedInput input("maybe\ny\n");
        EXPECT_EQ(send_to(-62, zrOOconfirmName, reinterpret_cast<intptr_t>("left"), 0), -62);
        EXPECT_STREQ(frame->header.name, "left");
        EXPECT_TRUE(shown("E_UG0007"));
    }
}

}  // namespace
