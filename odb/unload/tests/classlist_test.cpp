// The class list: refusals of system and long names, shortened names,
// expansion of whole families, checking, stepping and unlinking.
#include "unload_fixture.h"

#include <cstring>

namespace {

/* The class list's routines on their own, with the list's area open and
 * the phase of the command line. */
class ClassList : public UnloadTest {
protected:
    // The area is opened before a test lists its first name, because the list takes its blocks
    // from ULD_AREA. An ASSERT failing here ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        UnloadTest::SetUp();
        ASSERT_EQ(odb_OpenArea(omt_getodbcb(), ULD_AREA, ULD_AREA_SIZE), 0);
        // Phase 1 switches the bans on system names on; with 0 uld_SetClassList takes such names
        // without a refusal.
        uld_phase = 1;
        // suld_cf heads the family list and is global, so it must be null for a test to begin with
        // nothing listed.
        suld_cf = nullptr;
    }
    void TearDown() override
    {
        // The globals are cleared while the area is still open, so that none of them points into
        // it once it is closed.
        suld_cf = nullptr;
        scan_cf = scan_cf_top = nullptr;
        scan_cls = scan_cls_top = scan_cls_lib = nullptr;
        uld_phase = 0;
        odb_CloseArea(omt_getodbcb(), ULD_AREA);
        UnloadTest::TearDown();
    }

    /* Every class the scan hands out, as "family::class". */
    std::vector<std::string> stepped()
    {
        // The order of the returned names is the order of the list, which the tests compare
        // exactly. The loop stops at the first status that is not 0, so a test that wants
        // ULD_END_OF_LIST itself has to ask once more.
        std::vector<std::string> classes;
        char *family = nullptr, *cls = nullptr;
        const void *object = nullptr;
        while (uld_GetUnloadClass(&family, &cls, &object) == 0) {
            EXPECT_NE(object, nullptr);
            classes.push_back(std::string(family) + "::" + cls);
        }
        // The call that ends the loop must also set all three results back to null; values left
        // from the last class would fail here.
        EXPECT_EQ(family, nullptr);
        EXPECT_EQ(cls, nullptr);
        EXPECT_EQ(object, nullptr);
        return classes;
    }
};

TEST_F(ClassList, SystemNamesAreRefusedUnlessTheCallerAsksForASystemUnload)
{
    struct Case {
        const char *family, *cls;
        int32_t refusal;
    };
    // The first five cases are refused for the family name alone. The other five name an ordinary
    // family, so there it is the class that brings the refusal.
    const Case cases[] = {
        {"systemCF", nullptr, ULD_SYSTEM_FAMILY}, {"oid", nullptr, ULD_SYSTEM_FAMILY},
        {"odbCF_x", nullptr, ULD_SYSTEM_FAMILY},  {"ODB_x", nullptr, ULD_SYSTEM_FAMILY},
        {"odb_x", nullptr, ULD_SYSTEM_FAMILY},    {"shopCF", "ClassManager", ULD_SYSTEM_CLASS},
        {"shopCF", "Composite", ULD_SYSTEM_CLASS}, {"shopCF", "Tuple", ULD_SYSTEM_CLASS},
        {"shopCF", "Procedure", ULD_SYSTEM_CLASS}, {"shopCF", "AccessPriv", ULD_SYSTEM_CLASS},
    };
    for (const Case &c : cases) {
        // Clearing the log in each round lets the count of 1 below speak for this one call.
        odbseed_LogClear();
        // The end of the previous round left ULD_OPT_SYSTEM set, which would lift the ban for this
        // case.
        uld_optflag = 0;
        EXPECT_EQ(uld_SetClassList(c.family, c.cls), c.refusal) << c.family;
        ASSERT_EQ(odbseed_LogCount(), 1);
        const ODB_LOGENTRY *entry = odbseed_LogEntry(0);
        EXPECT_EQ(entry->le_message, c.refusal);
        EXPECT_STREQ(entry->le_routine, "uld_SetClassList");
        EXPECT_EQ(entry->le_kinds[0], ODB_KIND_FAMILY);
        EXPECT_STREQ(entry->le_values[0], c.family);
        // The family is logged first in either kind of refusal, and the class follows as second
        // value when one was given.
        if (c.cls != nullptr) {
            EXPECT_EQ(entry->le_kinds[1], ODB_KIND_CLASS);
            EXPECT_STREQ(entry->le_values[1], c.cls);
        }
        // The same name is given again with only the option changed, so the option alone accounts
        // for the 0.
        uld_optflag = ULD_OPT_SYSTEM;
        EXPECT_EQ(uld_SetClassList(c.family, c.cls), 0) << c.family;
    }
    uld_optflag = 0;
    uld_phase = 0;   // outside the command line the bans do not hold
    EXPECT_EQ(uld_SetClassList("systemCF", "Tuple"), 0);
}

TEST_F(ClassList, LongNamesAreRefusedWithAShortenedName)
{
    // The name has 26 + 7 = 33 bytes, one more than the 32 allowed. Its logged form keeps 13 bytes
    // at each end, A to M and U to g, with four dots between: 13 + 4 + 13 = 30.
    EXPECT_EQ(uld_SetClassList("shopCF", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg"), ULD_NAME_TOO_LONG);
    const ODB_LOGENTRY *entry = record_of(ULD_NAME_TOO_LONG);
    ASSERT_NE(entry, nullptr);
    // A class that is too long is logged as the first value, whereas a refused system class comes
    // second after its family.
    EXPECT_EQ(entry->le_kinds[0], ODB_KIND_CLASS);
    EXPECT_STREQ(entry->le_values[0], "ABCDEFGHIJKLM....UVWXYZabcdefg");
    EXPECT_EQ(uld_SetClassList("shopCF", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"), 0);   // 32 bytes

    // Without this the record of the long class name would still be in the log when the one for
    // the family is looked up.
    odbseed_LogClear();
    EXPECT_EQ(uld_SetClassList("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg", nullptr), ULD_NAME_TOO_LONG);
    entry = record_of(ULD_NAME_TOO_LONG);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_kinds[0], ODB_KIND_FAMILY);
    EXPECT_STREQ(entry->le_values[0], "ABCDEFGHIJKLM....UVWXYZabcdefg");
    // The system option lifts the bans on names but not the limit on their length.
    uld_optflag = ULD_OPT_SYSTEM;
    EXPECT_EQ(uld_SetClassList("shopCF", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg"), ULD_NAME_TOO_LONG);
}

TEST_F(ClassList, ShortenedNamesKeepTwoByteCharactersWhole)
{
    struct Case {
        std::string name, shortened;
    };
    const std::string two = "\xB1\xA2";   // one two-byte character
    // Each long name here has 34 bytes and comes out with 30. Where a character at a cut needs a
    // 14th byte on one side, the dots drop from four to three: 14 + 3 + 13 or 13 + 3 + 14. Names
    // up to 32 bytes come back unchanged.
    const Case cases[] = {
        {"short", "short"},
        {std::string(32, 'x'), std::string(32, 'x')},
        // The 13th byte is the first half of a character: 14 bytes are kept at the front.
        {std::string(12, 'a') + two + std::string(20, 'b'), std::string(12, 'a') + two + "..." + std::string(13, 'b')},
        // The 13th byte is the second half: 13 bytes are enough.
        {std::string(11, 'a') + two + std::string(21, 'b'), std::string(11, 'a') + two + "...." + std::string(13, 'b')},
        // Counted from the end: the 13th byte from the end is a second half.
        {std::string(20, 'a') + two + std::string(12, 'b'), std::string(13, 'a') + "..." + two + std::string(12, 'b')},
        {std::string(21, 'a') + two + std::string(11, 'b'), std::string(13, 'a') + "...." + two + std::string(11, 'b')},
    };
    for (const Case &c : cases) {
        const char *shortened = uld_CreateMessage(c.name.c_str());
        EXPECT_EQ(std::string(shortened), c.shortened);
        EXPECT_EQ(std::strlen(shortened), c.name.size() > 32 ? 30u : c.name.size());
    }
}

TEST_F(ClassList, WholeFamiliesExpandFromTheirClassManagerOnly)
{
    // The class manager of shopCF now holds an entry that names toolCF. Expanding shopCF has to
    // pass over it, so Hammer must be missing from the result.
    ASSERT_EQ(odbseed_AddClassManagerEntry("shopCF", "toolCF", "Hammer", 0, 0), 0);   // another family's
    ASSERT_EQ(odbseed_AddClass("shopCF", 0x1B0, "Draft", ODB_CL_DEFINED, 1), 0);
    ASSERT_EQ(odbseed_AddClass("shopCF", 0x1B1, "Ghost", ODB_CL_DEFINED, 1), 0);
    ASSERT_EQ(odbseed_AddClass("shopCF", 0x1B2, "Typed", ODB_CL_DEFINED, 1), 0);
    // The entries of Ghost and Typed are marked not set and of type 165.
    ODB_CB *cb = omt_getodbcb();
    const ODB_CLASS *manager = nullptr;
    ASSERT_EQ(odb_OmsClClassName2Op(cb, "shopCF", "ClassManager", &manager), 0);
    ODB_OBSCAN *scan = nullptr;
    ASSERT_EQ(odb_OmsObOpenScan(cb, manager, &scan), 0);
    // The scan serves to find the identifiers of two entries by the class name in slot 1. Their
    // records are changed in place, so the entries still exist and the expansion must decide by
    // the record to leave them out.
    for (ODB_OID oid; odb_OmsObGet(cb, scan, &oid) == 0;) {
        ODB_OBJVALUE value{};
        ASSERT_EQ(odb_OmsObRef(cb, &oid, &value), 0);
        const char *cls = reinterpret_cast<const char *>(value.ov_slots[1].xs_bytes);
        if (std::strcmp(cls, "Ghost") == 0) odbseed_SetObjectRecord(&oid, ODB_OB_NOTSET, 0);
        if (std::strcmp(cls, "Typed") == 0) odbseed_SetObjectRecord(&oid, 0, 165);
    }
    odb_OmsObCloseScan(cb, scan);

    // Order is listed by name before its whole family. The expansion must not add it a second
    // time, and it keeps its place ahead of Item and Draft.
    ASSERT_EQ(uld_SetClassList("shopCF", "Order"), 0);
    ASSERT_EQ(uld_SetClassList("shopCF", nullptr), 0);
    ASSERT_EQ(uld_FillAndCheckClassList(), 0);
    EXPECT_EQ(stepped(), (std::vector<std::string>{"shopCF::Order", "shopCF::Item", "shopCF::Draft"}));
    // Asking again after the end gives the same status, and null may be passed for all three
    // results.
    EXPECT_EQ(uld_GetUnloadClass(nullptr, nullptr, nullptr), ULD_END_OF_LIST);
}

TEST_F(ClassList, CheckingReportsMissingAndUndefinedClasses)
{
    struct Case {
        const char *family, *cls;   // the operand
        const char *failing_call;   // injected failure, or null
        int32_t expected;
    };
    // The same failing call gives two results: while a whole family is expanded it becomes
    // ULD_NO_CLASSMANAGER, but for a class given by name its status 0x121999 is returned as it is.
    // A failure of odb_OmsObGet during the expansion is passed on as well.
    const Case cases[] = {
        {"noCF", nullptr, nullptr, ULD_UNKNOWN_FAMILY},
        {"shopCF", nullptr, "odb_OmsClClassName2Op", ULD_NO_CLASSMANAGER},
        {"shopCF", "Missing", nullptr, ULD_NO_SUCH_CLASS},
        {"shopCF", "Item", "odb_OmsClClassName2Op", 0x121999},
        {"shopCF", nullptr, "odb_OmsObGet", 0x121999},
    };
    for (const Case &c : cases) {
        // Dropping the list head keeps the operand of the previous case from being checked again
        // with this one.
        suld_cf = nullptr;
        odbseed_ClearFailures();
        odbseed_LogClear();
        if (c.failing_call != nullptr) odbseed_InjectFailure(c.failing_call, 1, 0x121999, 0);
        // Listing takes names that do not exist; only the check afterwards looks them up, so even
        // noCF gives 0 here.
        ASSERT_EQ(uld_SetClassList(c.family, c.cls), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(uld_FillAndCheckClassList(), c.expected) << c.family;
        ::testing::internal::GetCapturedStderr();
    }
    // The log was cleared at the start of the last round, so this record belongs to the injected
    // odb_OmsObGet failure, whose status it carries in le_status.
    const ODB_LOGENTRY *entry = record_of(ULD_FAILED);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_status, 0x121999);
}

TEST_F(ClassList, AnUndefinedClassIsSkippedAndAFamilyLeftEmptyFails)
{
    // The flags are 0, without ODB_CL_DEFINED, which makes Sketch a class that exists but is not
    // defined.
    ASSERT_EQ(odbseed_AddClass("toolCF", 0x1A5, "Sketch", 0, 1), 0);
    ASSERT_EQ(uld_SetClassList("shopCF", "Item"), 0);
    ASSERT_EQ(uld_SetClassList("toolCF", "Sketch"), 0);
    ASSERT_EQ(uld_SetClassList("toolCF", "Hammer"), 0);
    ::testing::internal::CaptureStderr();
    // The check still succeeds, because Hammer remains in toolCF after Sketch is skipped.
    ASSERT_EQ(uld_FillAndCheckClassList(), 0);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("The class 'Sketch' of the class family 'toolCF' is not defined and is skipped."),
              std::string::npos);
    EXPECT_EQ(stepped(), (std::vector<std::string>{"shopCF::Item", "toolCF::Hammer"}));

    // Removing Hammer leaves the toolCF entry without a class, and checking the same list again
    // now fails for the family as a whole.
    ASSERT_NE(uld_DeleteClassList("toolCF", "Hammer"), nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(uld_FillAndCheckClassList(), ULD_EMPTY_FAMILY);
    ::testing::internal::GetCapturedStderr();
    const ODB_LOGENTRY *entry = record_of(ULD_EMPTY_FAMILY);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_kinds[0], ODB_KIND_FAMILY);
    EXPECT_STREQ(entry->le_values[0], "toolCF");
}

TEST_F(ClassList, ListedClassesAreFoundAndUnlinked)
{
    ASSERT_EQ(uld_SetClassList("shopCF", "Item"), 0);
    ASSERT_EQ(uld_SetClassList("shopCF", "Order"), 0);
    ASSERT_EQ(uld_SetClassList("shopCF", "Item"), 0);   // listed once
    ASSERT_EQ(uld_SetClassList("toolCF", "Hammer"), 0);
    // Families and classes are linked in the order in which they were listed. The second Item
    // added nothing, so Order is the last class of shopCF.
    ULD_CFLIST *shop = suld_cf;
    ULD_CFLIST *tool = shop->next;
    ULD_CLSLIST *item = shop->classes;
    ULD_CLSLIST *order = item->next;
    EXPECT_EQ(order->next, nullptr);
    EXPECT_EQ(uld_GetClassList("shopCF", "Order", suld_cf), order);
    // Hammer is listed, but under toolCF; the lookup compares the family too and does not find it
    // here.
    EXPECT_EQ(uld_GetClassList("shopCF", "Hammer", suld_cf), nullptr);
    EXPECT_EQ(uld_GetClassList("toolCF", "Hammer", suld_cf), tool->classes);

    // The entry returned is the one whose link was changed, and it is of another type when the
    // first class goes: item precedes Order, but only the family entry precedes Item. Null means
    // that nothing matched.
    EXPECT_EQ(uld_DeleteClassList("shopCF", "Order"), item);    // the class entry before it
    EXPECT_EQ(uld_DeleteClassList("shopCF", "Item"), shop);     // the first: the family entry
    EXPECT_EQ(shop->classes, nullptr);
    EXPECT_EQ(uld_DeleteClassList("shopCF", "Item"), nullptr);
    EXPECT_EQ(uld_DeleteClassList("noCF", nullptr), nullptr);
    // A null class removes the family entry itself. As shopCF stands at the head, its own address
    // comes back and suld_cf moves on to toolCF.
    EXPECT_EQ(uld_DeleteClassList("shopCF", nullptr), shop);
    EXPECT_EQ(suld_cf, tool);
}

TEST_F(ClassList, TheListLivesInItsArea)
{
    ASSERT_EQ(uld_SetClassList("shopCF", "Item"), 0);
    ASSERT_EQ(uld_SetClassList("toolCF", nullptr), 0);
    uld_CreateMessage("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg");
    // The four blocks are the two family entries, the one class entry for Item and the shortened
    // name from uld_CreateMessage, which takes its space from the same area.
    EXPECT_EQ(odb_AreaLiveBlocks(ULD_AREA), 4);
}

}  // namespace
