// The manager's catalog services on seeded catalogs: components found by
// name and read, record-type members read and written, record types built
// from a form and a table, objects found by owner, free form names and
// link arguments.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/appcatalog/tests/server/appcatalog_server_fixture.h"

namespace {

// Runs the catalog services against rows seeded for each test, with nothing added to the shared
// fixture. Every test seeds before it calls open(), then calls the services and checks their
// answers, the objects built in memory or the rows left in the catalogs. Routines passed as
// callbacks record what they are given in static lists, because they capture nothing.
class Services : public AppCatalogServer {};

TEST_F(Services, ComponentsAreFoundByNameWithinTheirClassGroup)
{
    // The name calc is there twice: 501 in this application and 504 in application 600. The first
    // case below asks for the class of 504 and still gets 501, so the search stays within the
    // application.
    ASSERT_TRUE(seed_application() && seed_component(501, AM_PROC3GL, "calc") &&
                seed_component(502, AM_CONSTANT, "rate") && seed_component(503, AM_BROWSE_FRAME, "list") &&
                seed_component(504, AM_PROC4GL, "calc", 0, "", 600));
    open();
    // A 4GL procedure may be answered by a 3GL one and a global by a constant, and found tells the
    // class really met. A name of another group, such as list asked for as a global, is not found.
    const struct {
        const char *name;
        int32_t class_id, status, id, found;
    } cases[] = {
        {"CALC", AM_PROC4GL, 0, 501, AM_PROC3GL},
        {"rate", AM_GLOBAL, 0, 502, AM_CONSTANT},
        {"list", AM_FRAME4GL, 0, 503, AM_BROWSE_FRAME},
        {"list", AM_GLOBAL, E_AC001A_NO_COMPONENT, 0, 0},
        {"missing", AM_PROC4GL, E_AC001A_NO_COMPONENT, 0, 0},
        {"shop", AM_APPL_CLASS, 0, kAppl, AM_APPL_CLASS},
    };
    for (const auto &c : cases) {
        // Reset for every case, so a failed lookup is seen to give no id and no class.
        int32_t id = 0, found = 0;
        EXPECT_EQ(ZRAMoiObjectId(c.name, c.class_id, kAppl, &id, &found), c.status) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
    // Frames come from the whole frame range only when asked for first.
    int32_t found = 0;
    // The classes to look for come last, filled up with zeros. The frame list is of class
    // AM_BROWSE_FRAME, so it is found through the range AM_FRAMES but not, in the next call, when
    // AM_FRAME4GL leads.
    EXPECT_EQ(ZRAMclComponentLookup(kAppl, "list", &found, AM_FRAMES, 0, 0, 0, 0, 0), 503);
    EXPECT_EQ(ZRAMclComponentLookup(kAppl, "list", &found, AM_FRAME4GL, AM_FRAMES, 0, 0, 0, 0), 0);
}

TEST_F(Services, ComponentsAreReadUntilTheRoutineAnswers)
{
    ASSERT_TRUE(seed_application() && seed_component(501, AM_FRAME4GL, "b", 4) &&
                seed_component(502, AM_FRAME4GL, "a") && seed_component(503, AM_FRAME4GL, "c"));
    open();
    static std::vector<std::string> seen;
    static int32_t stop_at;
    // A nonzero answer ends the read and becomes its result. With stop_at at 2 the rows a and b
    // are seen, 7 is returned and c is never reached; with 0 the test never matches, since the
    // list already holds the new row.
    const AM_COMPROW_ROUTINE note = [](AM_COMPROW *row, intptr_t) -> int32_t {
        seen.push_back(std::string(row->object_name) + ":" + std::to_string(row->kzp_flags));
        return static_cast<int32_t>(seen.size()) == stop_at ? 7 : 0;
    };
    stop_at = 2;
    // An id of -1 reads all components of the application, in name order although b was seeded
    // first. The second read names 501 and gets that row alone.
    EXPECT_EQ(ZRAMcrComponentsRead(kAppl, -1, note, 0), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:0", "b:4"}));
    seen.clear();
    stop_at = 0;
    EXPECT_EQ(ZRAMcrComponentsRead(kAppl, 501, note, 0), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"b:4"}));
}

TEST_F(Services, MembersAreReadInNameOrderAndWrittenBack)
{
    ASSERT_TRUE(seed_application() && seed_component(510, AM_RECORD, "line"));
    // Seeded in the order qty, item, price, so that the sorted result below cannot come from the
    // order of insertion or of ids.
    for (const auto &[id, name] : std::vector<std::pair<int, std::string>>{{511, "qty"}, {512, "item"}, {513, "price"}})
        ASSERT_TRUE(seed_object(id, AM_MEMBER_CLASS, name) &&
                    seed("insert into zr_kzpclasses values (500, 510, " + std::to_string(id) +
                         ", 0, 30, 'integer', 4, 0)"));
    open();
    auto *line = record<AM_RECORD_TYPE>(510, AM_RECORD, "line");
    // Member 512 is in memory under another name before the read. The read has to fill this same
    // object and put it in the list, not make a second one for the id.
    auto *kept = record<AM_MEMBER>(512, AM_MEMBER_CLASS, "old");
    ASSERT_EQ(ZRAMraReadAtts(line), 0);
    std::vector<std::string> names;
    for (AM_MEMBER *m = line->members; m != nullptr; m = m->next)
        names.push_back(m->header.name);
    EXPECT_EQ(names, (std::vector<std::string>{"item", "price", "qty"}));
    EXPECT_EQ(line->members, kept);
    EXPECT_STREQ(kept->type_name, "integer");
    EXPECT_STREQ(kept->header.owner, "fred");

    // A member's name taken by another member is refused and kept.
    EXPECT_EQ(send_to(AM_MEMBER_CLASS, _withName, reinterpret_cast<intptr_t>("qty")), 511);
    // The confirming call answers 0 for a name that member 511 already has, and the object's own
    // id when the name is free.
    EXPECT_EQ(send_to(512, zrOOconfirmName, reinterpret_cast<intptr_t>("qty"), 0), 0);
    EXPECT_TRUE(shown("E_AM0028"));
    EXPECT_STREQ(kept->header.name, "item");
    EXPECT_EQ(send_to(512, zrOOconfirmName, reinterpret_cast<intptr_t>("part"), 0), 512);

    AM_MEMBER changed{};
    changed.adf_type = 21;
    // The field is a plain char pointer, so the cast is needed; the literal behind it must not be
    // written to.
    changed.type_name = const_cast<char *>("varchar(20)");
    changed.adf_length = 22;
    ASSERT_EQ(ZRAMaiAttInsert(514, kAppl, 510, &changed), 0);
    // The same structure serves for both calls. Row 514 was written before this change and keeps
    // 22, while the update gives 511 the new length 42.
    changed.adf_length = 42;
    ASSERT_EQ(ZRAMauAttUpdate(511, kAppl, 510, &changed), 0);
    ASSERT_EQ(ZRAMadAttDelete(513), 0);
    EXPECT_EQ(rows("select catt_id || ':' || type_name || ':' || adf_length from zr_kzpclasses order by catt_id"),
              (std::vector<std::string>{"511:varchar(20):42", "512:integer:4", "514:varchar(20):22"}));
    // Takes the id of the record type, where the delete above takes that of one member, and
    // removes all the member rows left.
    ASSERT_EQ(ZRAMacAttClear(510), 0);
    EXPECT_TRUE(rows("select catt_id from zr_kzpclasses").empty());
}

TEST_F(Services, RecordTypesAreBuiltFromAFormAndATable)
{
    ASSERT_TRUE(seed_application() && seed_object(520, AM_FORM, "orders"));
    // The table field lines has fltype 1 and its columns item and price have 2, with flseq
    // counting again from 0. The form record gets qty and lines, and the columns go to a second
    // record, orders.lines, which is also the type name of the member lines.
    const char *fields[] = {"(0, 'qty', 30, 4, 0, 0, 0)", "(1, 'lines', 0, 0, 0, 1, 1)",
                            "(0, 'item', 20, 10, 0, 2, 2)", "(1, 'price', 31, 8, 0, 2, 3)"};
    for (const char *f : fields) {
        // The outer parentheses are cut off so that the values for the remaining columns can be
        // added to the same list; the closing 520 is the form's id.
        std::string v = f;
        // (flseq, fldname, fldatatype, fllength, flprec, fltype, flsubseq)
        const std::string values = v.substr(1, v.size() - 2);
        ASSERT_TRUE(seed("insert into zr_fields (flseq, fldname, fldatatype, fllength, flprec, fltype, flsubseq, "
                         "flwidth, flmaxlin, flmaxcol, flposy, flposx, fldatawidth, fldatalin, fldatacol, fltitle, "
                         "fltitcol, fltitlin, flintrp, fldflags, fld2flags, fldfont, fldptsz, fldefault, flformat, "
                         "flvalmsg, flvalchk, object_id) values (" +
                         values + ", 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0, '', '', '', '', 520)"));
    }
    ASSERT_TRUE(seed_dependency(501, "orders", AM_RECORD, AM_DEP_FORMREC) &&
                seed_dependency(501, "customer", AM_RECORD, AM_DEP_TABLE));
    open();
    // The table has to exist in the database, since its record's members come from its columns and
    // not from seeded rows.
    ASSERT_EQ(run("create table customer (cno integer not null, cname varchar(20))"), 0);
    int32_t count = 0, error = 0;
    const FE_TAG tag = FEgettag();
    AM_RECORD_TYPE *built = ZRAMrbRecordsBuild(kAppl, tag, &count, &error);
    EXPECT_EQ(error, 0);
    std::vector<std::string> seen;
    // Without a result the loop is skipped and the comparison below fails on an empty list.
    for (AM_COMPONENT *c = built != nullptr ? &built->component : nullptr; c != nullptr; c = c->next) {
        std::string line = std::string(c->header.short_remark) + " " + c->header.name + ":";
        // The cast back from the component is valid only while component is the first member of
        // AM_RECORD_TYPE.
        for (AM_MEMBER *m = reinterpret_cast<AM_RECORD_TYPE *>(c)->members; m != nullptr; m = m->next)
            line += " " + std::string(m->header.name) + "/" + std::to_string(m->adf_type) +
                    (m->type_name[0] != '\0' ? "/" + std::string(m->type_name) : "");
        seen.push_back(line);
    }
    // Two dependencies give three records, because the form's table field makes one of its own.
    EXPECT_EQ(count, 3);
    // Sorted so that the test does not depend on the order of the records in the list.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"form orders: qty/30 lines/43/orders.lines",
                                               "table field orders.lines: item/20 price/31",
                                               "table fred.customer: cno/30/integer cname/-21/varchar"}));
}

TEST_F(Services, AnObjectIsTheUsersThenTheDbasThenTheOnlyOne)
{
    // The id is the position of the expected owner, counted from 1: fred before dba, dba before
    // others, and a stranger's object only when it is the only one. With bob and carl the answer
    // is -1.
    const struct {
        std::vector<std::string> owners;
        int32_t id;
    } cases[] = {
        {{"bob", "dba", "fred"}, 3}, {{"bob", "dba"}, 2}, {{"bob"}, 1}, {{"bob", "carl"}, -1},
    };
    int32_t base = 600;
    for (const auto &c : cases) {
        // For base 600 the objects 601, 602 and 603 are all named rpt600. The step of 10 keeps the
        // ids of the cases apart.
        for (std::size_t i = 0; i < c.owners.size(); ++i)
            ASSERT_TRUE(seed_object(base + static_cast<int32_t>(i) + 1, 1501, "rpt" + std::to_string(base),
                                    c.owners[i]));
        base += 10;
    }
    open();
    // The second loop must start from the same base to rebuild the same names and ids; the second
    // case then expects 610 + 2, which is 612.
    base = 600;
    for (const auto &c : cases) {
        char date[26];
        int32_t id = 0;
        // The status is 0 even when the choice is ambiguous; only the id of -1 tells it, and the
        // date is then not looked at.
        EXPECT_EQ(ZRAMofObjectFind(1501, ("rpt" + std::to_string(base)).c_str(), date, &id), 0);
        EXPECT_EQ(id, c.id < 0 ? -1 : base + c.id) << base;
        if (c.id > 0) {
            EXPECT_STREQ(date, "2026_01_06 11:00:00 GMT");
        }
        base += 10;
    }
}

TEST_F(Services, AFreeFormNameTakesTheSmallestFreeNumber)
{
    int32_t id = 700;
    for (const char *name : {"frm", "frm00", "f_", "f_0", "fx1", "%_a", "x_", "xa", "xa0"})
        ASSERT_TRUE(seed_object(id++, AM_FORM, name));
    open();
    const FE_TAG tag = FEgettag();
    // A free base is returned unchanged; otherwise a number padded to the given digits is added,
    // so frm and frm00 lead to frm01. Underscore and percent count as themselves: fx1 does not
    // take f_1, xa0 does not take x_0, and %_a does not make %_ taken.
    const struct {
        const char *base;
        int32_t digits;
        const char *name;
    } cases[] = {
        {"frm", 2, "frm01"}, {"new", 2, "new"}, {"f_", 1, "f_1"}, {"%_", 1, "%_"}, {"x_", 1, "x_0"},
    };
    for (const auto &c : cases) {
        char *name = ZRAMufUniqueFormName(c.base, tag, c.digits);
        ASSERT_NE(name, nullptr) << c.base;
        EXPECT_STREQ(name, c.name) << c.base;
    }
}

TEST_F(Services, TheLinkArgumentIsTheTextAfterTheFirstAtSign)
{
    ASSERT_TRUE(seed_application() && seed_component(501, AM_MENU_FRAME, "m", 0, "x@next@more") &&
                seed_component(502, AM_MENU_FRAME, "n", 0, "plain"));
    open();
    // Room for 48 characters and the terminator.
    char text[49];
    EXPECT_EQ(ZRAMlaLinkArg(kAppl, 501, text), 0);
    EXPECT_STREQ(text, "next@more");
    // The answer is 1 both for an argument without an at sign and, in the next call, for a
    // component that does not exist.
    EXPECT_EQ(ZRAMlaLinkArg(kAppl, 502, text), 1);
    EXPECT_EQ(ZRAMlaLinkArg(kAppl, 503, text), 1);
}

}  // namespace
