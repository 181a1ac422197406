// The access-control adapter with injected check functions: the requests
// it builds, the class words, its trace lines, refusals and their security
// errors, the login in a server and in a client, and the name getters.
#include "security_fixture.h"

#include <portlayer/gc.h>
#include <portlayer/me.h>

#include <cstring>
#include <string>

namespace {

// What the fake functions saw and the answer they are to give. Texts are copied into strings, so a
// test can compare them after the adapter has released its request.
struct Asked {
    int calls = 0;
    int function = 0;
    std::string user, type, name, host;
    char read = 0, execute = 0, update = 0;
    // Returned as it is by both fakes: 0 permits, and a non-zero value refuses and makes them
    // write a message.
    int answer = 0;
    // Handed back beside the answer. With a refusal the adapter reads it to choose the status: -1
    // gives SC_ACCESS_REFUSED, 7 gives SC_PRIVILEGE_VIOLATION and a security error.
    int detail = 0;
};

// The fakes are plain function pointers with no context argument, so they and the tests meet
// through this one static object. It outlives a test, which is why SetUp resets it.
Asked &asked()
{
    static Asked state;
    return state;
}

// Stands in for the check function. It reads the request by byte position instead of by field, so
// a change in the layout the adapter hands over shows up as a failed comparison.
int fake_ssf(int function, WZ_REQUEST *request, char *message, int *detail)
{
    Asked &a = asked();
    ++a.calls;
    a.function = function;
    const char *bytes = reinterpret_cast<const char *>(request);
    const char *user = nullptr, *type = nullptr, *name = nullptr;
    // The pointers are copied out with memcpy because the request is viewed as plain characters
    // here. The user is at byte 0, the type at 16 and the name at 24.
    std::memcpy(&user, bytes + 0, sizeof user);
    std::memcpy(&type, bytes + 16, sizeof type);
    std::memcpy(&name, bytes + 24, sizeof name);
    // A std::string must not be built from a null pointer, so an absent text is recorded as a
    // visible word.
    a.user = user != nullptr ? user : "(null)";
    a.type = type != nullptr ? type : "(null)";
    a.name = name != nullptr ? name : "(null)";
    // Access flags are single bytes, '1' when asked for and 0 otherwise. Byte 44 is read, 46
    // execute and 47 update.
    a.read = bytes[44];
    a.execute = bytes[46];
    a.update = bytes[47];
    // Written on refusal only. The adapter copies this text to its trace, where the refusal test
    // looks for it.
    if (a.answer != 0) std::strcpy(message, "refused here");
    *detail = a.detail;
    return a.answer;
}

// Stands in for the login function. It leaves function alone and takes the password without
// looking at it, so a test tells the two login paths apart by function and host.
int fake_login(const char *user, const char *host, char *, char *message, int *detail)
{
    Asked &a = asked();
    ++a.calls;
    a.user = user;
    a.host = host;
    if (a.answer != 0) std::strcpy(message, "no login");
    *detail = a.detail;
    return a.answer;
}

class AdapterTest : public SecurityTest {
protected:
    void SetUp() override
    {
        SecurityTest::SetUp();
        // Left-over answers or call counts from an earlier test would otherwise decide this one.
        asked() = Asked{};
        odbseed_SetSecurityUser("bob");
        odb_ScTestSetSecurityFunctions(fake_login, fake_ssf);
        // The adapter captures trace lines only while this flag is set. The buffer is cleared
        // next, so a test starts with an empty trace.
        Dtrc[ODB_TRACE_SECURITY] = 1;
        odb_TraceClear();
    }

    // Its class number leads the adapter to the names in the asset, db/myCF//Person.
    const ODB_OID person{10, person_class, 1};
};

TEST_F(AdapterTest, WithoutFunctionsEveryQuestionIsRefusedUnasked)
{
    odb_ScTestSetSecurityFunctions(nullptr, nullptr);
    // Starts non-null, so the test can see that a failed request for the function clears the
    // output.
    void *function = &asked();
    EXPECT_EQ(odb_ScGetSecurityFunction("Wardel_ssfCheck", &function), SC_NO_FUNCTION);
    EXPECT_EQ(function, nullptr);
    char password[] = "pw";
    EXPECT_EQ(odb_WzINfLogin("bob", password), SC_NO_FUNCTION);
    // The login takes another path inside a server, and that path must also refuse when no
    // function is there.
    odbseed_SetServerApplication(1);
    EXPECT_EQ(odb_WzINfLogin("bob", password), SC_NO_FUNCTION);
    EXPECT_EQ(odb_WzINfCreateCF("myCF"), SC_NO_FUNCTION);
    EXPECT_EQ(odb_WzINfCheckCFOperation("myCF", "op"), SC_NO_FUNCTION);
    EXPECT_EQ(odb_WzINfCheckOperation(&person, "age.refer", 48), SC_NO_FUNCTION);
    EXPECT_EQ(asked().calls, 0);
    // Tracing is on, so the empty text shows that the adapter gave up before it wrote a line.
    EXPECT_STREQ(odb_TraceCaptured(), "");
    // These two succeed without an injected function, unlike the questions above.
    EXPECT_EQ(odb_WzINfChangeUserPassword(), 0);
    EXPECT_EQ(odb_WzINfLogout(), 0);
}

// A family's asset is db/ and its name. An operation on it follows after two slashes, so op on
// myCF becomes db/myCF//op.
TEST_F(AdapterTest, CreateAndCheckFamilyRequests)
{
    EXPECT_EQ(odb_WzINfCreateCF("myCF"), 0);
    EXPECT_EQ(asked().function, WZ_SSF_ACCESS);
    EXPECT_EQ(asked().user, "bob");
    EXPECT_EQ(asked().type, "CLASS_FAMILY");
    EXPECT_EQ(asked().name, "db/myCF");
    EXPECT_EQ(asked().execute, '1');
    // An access that is not asked for stays a zero byte, not the character '0'.
    EXPECT_EQ(asked().read, 0);
    EXPECT_STREQ(odb_TraceCaptured(),
                 "CreateCF\nuser=bob\nassettype=CLASS_FAMILY\nassetname=db/myCF\naccesstype=execute\n");
    odb_TraceClear();
    EXPECT_EQ(odb_WzINfCheckCFOperation("myCF", "op"), 0);
    EXPECT_EQ(asked().name, "db/myCF//op");
    EXPECT_STREQ(odb_TraceCaptured(),
                 "CheckCFOperationuser=bob\nclass=CLASS_FAMILY\nassetname=db/myCF//op\naccesstype=execute\n");
    // Turning the trace off must silence the lines without changing the answer.
    Dtrc[ODB_TRACE_SECURITY] = 0;
    odb_TraceClear();
    EXPECT_EQ(odb_WzINfCreateCF("myCF"), 0);
    EXPECT_STREQ(odb_TraceCaptured(), "");
    // The requests above must have given back whatever they took from area 0.
    EXPECT_EQ(odb_AreaLiveBlocks(0), 0);
}

// A property operation is split at its dot: age goes into the asset and the suffix picks the
// access, refer for read and replace for update. A method such as run goes in whole and asks for
// execute.
TEST_F(AdapterTest, PropertyAndMethodRequests)
{
    const struct {
        const char *operation;
        int32_t type;
        const char *asset;
        char read, execute, update;
        const char *trace;
    } cases[] = {
        {"age.refer", 48, "db/myCF//Person/age", '1', 0, 0,
         "CheckOperationuser=bob\nclass=INSTANCE\nCheckOperation:Property\naccesstype=read\n"
         "assetname=db/myCF//Person/age\n"},
        {"age.replace", 32, "db/myCF//Person/age", 0, 0, '1',
         "CheckOperationuser=bob\nclass=CLASS\nCheckOperation:Property\naccesstype=update\n"
         "assetname=db/myCF//Person/age\n"},
        {"run", 80, "db/myCF//Person/run", 0, '1', 0,
         "CheckOperationuser=bob\nclass=INSTANCE\nCheckOperation:Method\naccesstype=execute\n"
         "assetname=db/myCF//Person/run\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        odb_TraceClear();
        // fake_ssf overwrites the recorded request on each call, so the rows need no reset of it
        // between them.
        EXPECT_EQ(odb_WzINfCheckOperation(&person, c.operation, c.type), 0);
        EXPECT_EQ(asked().name, c.asset);
        EXPECT_EQ(asked().read, c.read);
        EXPECT_EQ(asked().execute, c.execute);
        EXPECT_EQ(asked().update, c.update);
        EXPECT_STREQ(odb_TraceCaptured(), c.trace);
    }
}

// A property operation needs a name, a dot and a known suffix. age has no suffix, age.x an unknown
// one and .refer no name, and each is refused before the check function is called.
TEST_F(AdapterTest, BadPropertyOperationsAreRefusedUnasked)
{
    const struct {
        const char *operation;
        const char *last_line;
    } cases[] = {{"age", "invalid accesstype or property\n"}, {"age.x", "invalid accesstype\n"},
                 {".refer", "invalid accesstype or property\n"}};
    for (const auto &c : cases) {
        odb_TraceClear();
        EXPECT_EQ(odb_WzINfCheckOperation(&person, c.operation, 48), SC_PRIVILEGE_VIOLATION);
        const std::string trace = odb_TraceCaptured();
        // Only the end is compared, as the lines before it describe the request and are not the
        // point here.
        EXPECT_EQ(trace.substr(trace.size() - std::strlen(c.last_line)), c.last_line) << c.operation;
    }
    EXPECT_EQ(asked().calls, 0);
}

// The type alone picks the class word. 0x150 is 336, whose low byte is 80, and it gets the same
// word as 80.
TEST_F(AdapterTest, ClassWordsByOperationType)
{
    const struct {
        int32_t type;
        const char *word;
    } cases[] = {{32, "CLASS"},          {64, "CLASS"},         {48, "INSTANCE"},    {80, "INSTANCE"},
                 {96, "INSTANCE_COLL"},  {208, "INSTANCE_COLL"}, {112, "CLASS_COLL"}, {192, "CLASS_COLL"},
                 {16, "UNKNOWN"},        {224, "UNKNOWN"},      {0x150, "INSTANCE"}};
    for (const auto &c : cases) {
        odb_TraceClear();
        asked().type.clear();
        // The result is ignored, since only the traced word matters and the operation does not
        // suit all the types.
        odb_WzINfCheckOperation(&person, "x.refer", c.type);
        EXPECT_NE(std::string(odb_TraceCaptured()).find(std::string("class=") + c.word + "\n"), std::string::npos)
            << c.type;
    }
}

TEST_F(AdapterTest, RefusalsAndTheirSecurityErrors)
{
    asked().answer = 1;
    // With detail -1 the refusal gives SC_ACCESS_REFUSED and leaves no security error.
    asked().detail = -1;
    EXPECT_EQ(odb_WzINfCheckOperation(&person, "age.refer", 48), SC_ACCESS_REFUSED);
    EXPECT_EQ(odb_WzINfCreateCF("myCF"), SC_ACCESS_REFUSED);
    EXPECT_TRUE(security_errors().empty());
    EXPECT_NE(std::string(odb_TraceCaptured()).find("refused here\n"), std::string::npos);
    // Any trace of the refusal now has to include a record too: the status changes and one error
    // is logged for each refused call.
    asked().detail = 7;
    EXPECT_EQ(odb_WzINfCheckOperation(&person, "age.refer", 48), SC_PRIVILEGE_VIOLATION);
    std::vector<ODB_LOGENTRY> errors = security_errors();
    ASSERT_EQ(errors.size(), 1u);
    // The property is recorded as age, without the .refer suffix of the operation.
    const char *expected[] = {"myCF", "Person", "age", "CLASS", "execute", "<*NO-ROLEORUSER*>"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(errors[0].le_values[i], expected[i]);
    EXPECT_EQ(odb_WzINfCheckCFOperation("myCF", "op"), SC_PRIVILEGE_VIOLATION);
    errors = security_errors();
    // Records add up in the log, so the family's refusal is the second entry.
    ASSERT_EQ(errors.size(), 2u);
    const char *family[] = {"myCF", "", "op", "CF", "execute", "<*NO-ROLEORUSER*>"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(errors[1].le_values[i], family[i]);
}

// Inside a server a login is a question to the check function with the login word as its user. In
// a client it goes to the login function together with the host name.
TEST_F(AdapterTest, LoginInTheServerAndInAClient)
{
    char password[] = "pw";
    odbseed_SetServerApplication(1);
    EXPECT_EQ(odb_WzINfLogin("login-word", password), 0);
    EXPECT_EQ(asked().function, WZ_SSF_LOGIN);
    EXPECT_EQ(asked().user, "login-word");
    odbseed_SetServerApplication(0);
    EXPECT_EQ(odb_WzINfLogin("bob", password), 0);
    // The expected host is read from the same system the test runs on, so no name is written into
    // the test.
    char host[50] = {};
    GChostname(host, sizeof host);
    EXPECT_EQ(asked().host, host);
    EXPECT_EQ(asked().user, "bob");
    asked().answer = 1;
    odb_TraceClear();
    EXPECT_EQ(odb_WzINfLogin("bob", password), SC_LOGIN_REFUSED);
    // A refused client login traces the function's message and nothing else.
    EXPECT_STREQ(odb_TraceCaptured(), "no login\n");
    odbseed_SetServerApplication(1);
    EXPECT_EQ(odb_WzINfLogin("bob", password), SC_LOGIN_REFUSED);
}

TEST_F(AdapterTest, UserNameDirectoryAndPassword)
{
    // A name of 32 characters must come back whole, with its terminating zero after it.
    const std::string full(32, 'u');
    odbseed_SetSecurityUser(full.c_str());
    char *name = odb_WzINfGetUserName();
    EXPECT_EQ(std::string(name), full);
    // The returned text belongs to the caller, who releases it with MEfree.
    MEfree(name);
    odbseed_SetSecurityUser(nullptr);
    EXPECT_STREQ(odb_WzINfGetUserName(), "");
    odbseed_SetVaultorDir("/srv/vault");
    char *dir = odb_WzINfGetVaultorDir();
    EXPECT_STREQ(dir, "/srv/vault");
    MEfree(dir);
    odbseed_SetVaultorDir(nullptr);
    EXPECT_STREQ(odb_WzINfGetVaultorDir(), "");
    odbseed_SetSecurityUser("bob");
    // The password text is empty even though a user is set.
    EXPECT_STREQ(odb_WzINfGetPassWord(), "");
}

}  // namespace
