// Users and passwords: validation and change over libcrypt digests, clear
// text from older catalogs, refused settings, no password in any output,
// the DBA test, the name getters and the answers of security mode 0.
#include "security_fixture.h"

#include <cstring>
#include <string>

namespace {

using UsersTest = SecurityTest;

// Exercises password checks and changes through the public calls and compares them with the stored
// text, the recorded waits and the captured output. Seeded users start with the text they are
// given, and a successful change replaces it with a digest, so a test that needs a digest calls
// odb_ScChangeUserPassword first. Further tests cover the DBA answer, the name getters, whose
// result the caller releases with odb_ScFreeArea, and the entry points that answer without reading
// the catalog.
TEST_F(UsersTest, RightPasswordPassesAtOnceAndAWrongOneAfterTheWait)
{
    const ODB_OID bob = user("bob");
    ASSERT_EQ(odb_ScChangeUserPassword(&bob, "secret", "new words"), 0);
    // Drops whatever the change may have recorded, so the checks below see only the waits of the
    // two validations.
    recorded_sleeps().clear();
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "new words"), 0);
    EXPECT_TRUE(recorded_sleeps().empty());
    // The refused text is the stored password without its last letter, so a comparison by prefix
    // would be caught.
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "new word"), SC_PASSWORD_REFUSED);
    // The braces make a vector with the single element 100, that is one wait of 100 milliseconds,
    // not a hundred elements.
    EXPECT_EQ(recorded_sleeps(), std::vector<uint32_t>{100});
}

TEST_F(UsersTest, ChangeNeedsTheOldPasswordAndStoresADigest)
{
    const ODB_OID bob = user("bob", "clear words");
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "clear words"), 0);
    EXPECT_STREQ(odbseed_StoredPassword(&bob), "clear words");   // a validation never writes
    EXPECT_EQ(odb_ScChangeUserPassword(&bob, "wrong", "next"), SC_PASSWORD_REFUSED);
    EXPECT_STREQ(odbseed_StoredPassword(&bob), "clear words");
    EXPECT_EQ(odb_ScChangeUserPassword(&bob, "clear words", "next"), 0);
    const std::string stored = odbseed_StoredPassword(&bob);
    // rfind with position 0 can match only at the start, so this tests for the prefix "$y$", which
    // libcrypt uses for yescrypt digests.
    EXPECT_EQ(stored.rfind("$y$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("next"), std::string::npos);
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "clear words"), SC_PASSWORD_REFUSED);
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "next"), 0);
}

TEST_F(UsersTest, EachDigestHasItsOwnSalt)
{
    const ODB_OID ann = user("ann"), bob = user("bob");
    ASSERT_EQ(odb_ScChangeUserPassword(&ann, "secret", "same"), 0);
    ASSERT_EQ(odb_ScChangeUserPassword(&bob, "secret", "same"), 0);
    // Held as a std::string, so the comparison below is by content and not by pointer.
    const std::string first = odbseed_StoredPassword(&ann);
    EXPECT_NE(first, odbseed_StoredPassword(&bob));
    EXPECT_EQ(odb_ScValidateUserPassword(&ann, "same"), 0);
    EXPECT_EQ(odb_ScValidateUserPassword(&bob, "same"), 0);
}

TEST_F(UsersTest, StoredFormsThatNeverValidate)
{
    // "$y$garbage" has the digest prefix without being a digest; it is refused even when the same
    // text is given, so there is no falling back to a clear text comparison. "$clear" is refused
    // in the same way, although clear text such as "clear words" validates in the test above.
    const struct {
        const char *stored;
        const char *given;
    } cases[] = {{"$y$garbage", "$y$garbage"}, {"$y$garbage", "anything"}, {"$clear", "$clear"}, {"", "x"}};
    for (const auto &c : cases) {
        // Each round starts from an empty seed, so the name "someone" can be used again; the reset
        // also takes the catalog away, which is why it is added anew.
        odbseed_Reset();
        ASSERT_EQ(odbseed_AddSecurityCatalog(), 0);
        const ODB_OID someone = user("someone", c.stored);
        EXPECT_EQ(odb_ScValidateUserPassword(&someone, c.given), SC_PASSWORD_REFUSED) << c.stored;
    }
    // A user without a stored password differs from one with an empty password, and an empty
    // answer must not match it.
    const ODB_OID nil = user("nil", nullptr);
    EXPECT_EQ(odb_ScValidateUserPassword(&nil, ""), SC_PASSWORD_REFUSED);
}

TEST_F(UsersTest, NoPasswordAppearsInAnyOutput)
{
    for (int i = 0; i < ODB_TRACE_CLASSES; ++i) Dtrc[i] = 1;
    const ODB_OID bob = user("bob", "first-Pw-1");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The four calls take different paths: a refused validation, a refused change, a change from
    // clear text to a digest, and a validation against that digest.
    odb_ScValidateUserPassword(&bob, "wrong-Pw-0");
    odb_ScChangeUserPassword(&bob, "wrong-Pw-0", "second-Pw-2");
    odb_ScChangeUserPassword(&bob, "first-Pw-1", "second-Pw-2");
    odb_ScValidateUserPassword(&bob, "second-Pw-2");
    // An identifier that the test did not make brings a password into the path where the user
    // cannot be read.
    const ODB_OID bad{40, 209, 999};
    odb_ScValidateUserPassword(&bad, "third-Pw-3");
    std::string everything = ::testing::internal::GetCapturedStdout();
    everything += ::testing::internal::GetCapturedStderr();
    everything += odb_TraceCaptured();
    for (int32_t i = 0; i < odbseed_LogCount(); ++i) {
        const ODB_LOGENTRY *entry = odbseed_LogEntry(i);
        everything += entry->le_routine;
        for (int32_t j = 0; j < entry->le_count; ++j) everything += entry->le_values[j];
    }
    for (const char *password : {"first-Pw-1", "wrong-Pw-0", "second-Pw-2", "third-Pw-3"})
        EXPECT_EQ(everything.find(password), std::string::npos) << password;
    for (int i = 0; i < ODB_TRACE_CLASSES; ++i) Dtrc[i] = 0;
}

TEST_F(UsersTest, DbaTestAndNameGetters)
{
    ODB_OID dba{}, plain_dba{}, group{};
    ASSERT_EQ(odbseed_AddDbaUser("root", "pw", 1, &dba), 0);
    // The two users differ in the flag before the output, 1 for root and 0 for helper, yet both
    // must count as DBAs.
    ASSERT_EQ(odbseed_AddDbaUser("helper", "pw", 0, &plain_dba), 0);
    const ODB_OID bob = user("bob");
    EXPECT_EQ(odb_ScIsDbaUser(&dba), 1);
    EXPECT_EQ(odb_ScIsDbaUser(&plain_dba), 1);   // by its class
    EXPECT_EQ(odb_ScIsDbaUser(&bob), 0);

    char *name = nullptr;
    ASSERT_EQ(odb_ScGetUserInfo(&bob, &name), 0);
    // Without an account group the answer is an empty string and not null, and it is released like
    // any other name.
    EXPECT_STREQ(name, "");
    odb_ScFreeArea(name);
    ASSERT_EQ(odbseed_AddAcctGroup("staff", &group), 0);
    ASSERT_EQ(odbseed_SetAcctGroup(&bob, &group), 0);
    ASSERT_EQ(odb_ScGetUserInfo(&bob, &name), 0);
    EXPECT_STREQ(name, "staff");
    odb_ScFreeArea(name);
    ASSERT_EQ(odb_ScGetAcctGroupInfo(&group, &name), 0);
    EXPECT_STREQ(name, "staff");
    odb_ScFreeArea(name);
    const ODB_OID clerks = role("clerks");
    ASSERT_EQ(odb_ScGetRoleOrUserName(&clerks, &name), 0);
    EXPECT_STREQ(name, "clerks");
    odb_ScFreeArea(name);
    ASSERT_EQ(odb_ScGetRoleOrUserName(&dba, &name), 0);
    EXPECT_STREQ(name, "root");
    odb_ScFreeArea(name);
    ODB_OID found{};
    EXPECT_EQ(odb_ScFindUser("root", &found), 0);
    EXPECT_TRUE(same_oid(found, dba));
    EXPECT_EQ(odb_ScFindRoleOrUser("clerks", &found), 0);
    EXPECT_TRUE(same_oid(found, clerks));
}

TEST_F(UsersTest, SecurityModeZeroAllowsEverything)
{
    int32_t (*const entries[])(void) = {
        odb_ScINfInit, odb_ScINfLoadSecurityLib, odb_ScINfTurnSecurityOn, odb_ScINfIsSecurityOn,
        odb_ScINfSetPrivModeOff, odb_ScINfSetUID, odb_ScINfWhoAmI, odb_ScINfSaveLogin, odb_ScINfLogin,
        odb_ScINfLogout, odb_ScINfAutoLogin, odb_ScINfChangePassword, odb_ScINfChangePasswordWithPrompt,
        odb_ScINfCheckSystemOperation, odb_ScINfAccessOB, odb_ScINfAccessCF, odb_ScINfAccessClass,
        odb_ScINfAccessCharacteristicByOid, odb_ScINfGetOwnerName, odb_ScINfGetPrivInfo,
        odb_ScINfFreePrivInfoList, odb_ScINfAddPrivilege, odb_ScINfRemovePrivilege, odb_ScINfAddCFAndClasses,
        odb_ScINfNewOB, odb_ScINfDeleteOB, odb_ScINfNewCF, odb_ScINfDeleteCF, odb_ScINfNewSuper,
        odb_ScINfDeleteSuper, odb_ScINfNewClass, odb_ScINfDeleteClass, odb_ScINfNewCharacteristic,
        odb_ScINfDeleteCharacteristic, odb_ScINfIsDBA, odb_ScLogin, odb_ScAutoLogin, odb_ScChangePassword,
        odb_ScChangePasswordWithPrompt, odb_ScSetUser, odb_ScGetCache, odb_ScSetCache, odb_ScFreeCache,
        odb_ScIsDBA, odb_ScGetSecurityMode, odb_ScGetLoginMode, odb_ScInit};
    for (auto entry : entries) EXPECT_EQ(entry(), 0);
    // Read after the first pass, so the comparison covers just the second round of calls, which
    // must leave the counter where it was.
    const int32_t before = odbseed_CatalogReads();
    for (auto entry : entries) entry();
    EXPECT_EQ(odbseed_CatalogReads(), before);
    EXPECT_EQ(odb_ScIsLoggedIn(), 1);
    // Starts with a value other than the null identifier, so the check proves that the call wrote
    // its output; name below starts as "x" for the same reason.
    ODB_OID me{1, 2, 3};
    EXPECT_EQ(odb_ScGetUserOid(&me), 0);
    EXPECT_TRUE(is_null_oid(me));
    EXPECT_EQ(odb_ScGetMyName(), nullptr);
    const char *name = "x";
    EXPECT_EQ(odb_ScINfGetUserName(&name), 0);
    EXPECT_EQ(name, nullptr);
    // Setting a mode is accepted with 0 but has no effect: the login mode still reads 0 after both
    // setters were given 0x4.
    EXPECT_EQ(odb_ScINfSetMode(0x4, 1), 0);
    EXPECT_EQ(odb_ScGetLoginMode(), 0);
    EXPECT_EQ(odb_ScINfSetLoginMode(0x4), 0);
    EXPECT_EQ(odb_ScGetLoginMode(), 0);
}

}  // namespace
