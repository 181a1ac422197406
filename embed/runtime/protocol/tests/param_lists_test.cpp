// PARAM target and value lists: the texts a target list sends to a
// scripted peer (target names, "%%"), its limit and bad items, targets
// that do not match the columns; and against the stand-in server values
// stored from a value list and rows read into a target list, also through
// a program's conversion routine.
#include <server_fixture.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "connect_session_fixture.h"
#include "embed_statements.h"
#include "peer_session_fixture.h"
#include "../../runtime_calls.h"
#include "server_program_fixture.h"

namespace {

using peer_session::Column;
using testpeer::Golden;

class PeerParam : public peer_session::PeerSession {
};

TEST_F(PeerParam, ATargetListNamesItsTargetsAndReadsItsRows)
{
    // The second column is 11 bytes long: ten characters and the null indicator, which is 00 in
    // the row because the value is not null.
    open(selected({{4, DB_INT_TYPE, "RET_VAR1"}, {11, -DB_CHR_TYPE, "RET_VAR2"}},
                  Golden().i4(5).text("five      ").hex("00").bytes(), 1));
    int32_t a = 0;
    char b[11] = "";
    // Starts at a value the row cannot give, so the 0 checked below proves that the indicator was
    // written.
    short b_null = 7;
    // One address for each % item in the order of the text, an indicator right after its variable.
    // \"%%\" takes no address.
    void *addresses[] = {&a, b, &b_null};
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve (");
    // Each target item is replaced by a generated name, counted from RET_VAR1, and its indicator
    // leaves no trace in the text. \"%%\" is sent as a single percent sign.
    EXPECT_EQ(ZRparret("%i4 = t.a, %c10:%i2 = t.b) where t.c = \"100%%\"   ", addresses), 1);
    ZRretinit(nullptr, 0);
    ASSERT_EQ(ZRtupget(), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(std::string(b).substr(0, 4), "five");
    EXPECT_EQ(b_null, 0);
    EXPECT_EQ(ZRtupget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(ZRerrtest(), 0);
    EXPECT_EQ(query_texts(), std::vector<std::string>{
                           "retrieve (RET_VAR1 = t.a, RET_VAR2 = t.b) where t.c = \"100%\"  "});
}

TEST_F(PeerParam, TooManyTargetsOrABadItemFailTheStatement)
{
    open(connect_testing::answered());
    std::string format;
    // Sized once before any address is taken, so the pointers stay valid. 301 is one more than the
    // limit of 300 that the message names.
    std::vector<int32_t> values(301);
    std::vector<void *> addresses;
    for (int32_t &v : values) {
        format += format.empty() ? "%i4" : ", %i4";
        addresses.push_back(&v);
    }
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    EXPECT_EQ(ZRparret(format.c_str(), addresses.data()), 0);
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ0020_TOO_MANY_TARGETS));
    EXPECT_EQ(session_->lq_error.err_number, ZR_GE_COLUMN_COUNT);
    EXPECT_NE(message_text().find("300"), std::string::npos) << message_text();
    // The calls that follow a target list are still made after the failure, just as a program
    // would make them, and the next statement must start cleanly afterwards.
    ZRretinit(nullptr, 0);
    ZRflush(nullptr, 0);

    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "insert into t values (");
    // The valid first item takes the first address; the second fails by its letter. The message
    // quotes the text from the bad item on, here '%q)'.
    EXPECT_EQ(ZRparset("%i4, %q)", addresses.data()), 0);
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ001F_BAD_PARAM_ITEM));
    EXPECT_EQ(session_->lq_error.err_number, ZR_GE_BAD_STATEMENT);
    EXPECT_NE(message_text().find("'%q)'"), std::string::npos) << message_text();
    ZRsyncup(nullptr, 0);
    // The first had left in part and was ended for the server to refuse;
    // nothing of the second had.
    const std::vector<std::string> sent = query_texts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].starts_with("select RET_VAR1, RET_VAR2, ")) << sent[0].substr(0, 40);
    // The 300 accepted names come to about 3,500 characters, several times the writer's text area,
    // so part of the statement was sent before target 301 was reached.
    EXPECT_TRUE(sent[0].ends_with("RET_VAR300,  PARAM ERROR!")) << sent[0].substr(sent[0].size() - 40);
}

TEST_F(PeerParam, TargetsThatDoNotMatchTheColumnsFailAtTheStart)
{
    // Four columns are described for three targets. The mismatch is found by ZRretinit, when the
    // description is read, and so ZRtupget gives no row.
    open(selected({{4, DB_INT_TYPE, "a"}, {4, DB_INT_TYPE, "b"}, {4, DB_INT_TYPE, "c"}, {4, DB_INT_TYPE, "d"}},
                  {}, 0));
    std::array<int32_t, 3> v{};
    void *addresses[] = {&v[0], &v[1], &v[2]};
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select ");
    ZRparret("%i4, %i4, %i4 from t", addresses);
    ZRretinit(nullptr, 0);
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ003C_COLUMN_COUNT));
    EXPECT_EQ(ZRtupget(), 0);
    ZRflush(nullptr, 0);
}

class ServerParam : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        // A fatal failure inside connect returns only from connect; this makes SetUp stop as well,
        // before it creates a table without a session.
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        sql("create table t (a integer not null, b varchar(20))");
    }
    // With b_null at -1 the row gets a null and the text in b is not stored; with 0 the text is
    // stored. ZRparset only builds the statement, and sqlcode is checked after ZRsyncup has ended
    // it.
    void insert(int32_t a, const char *b, short b_null)
    {
        void *addresses[] = {&a, const_cast<char *>(b), &b_null};
        ZRsqInit(&sqlca_);
        EXPECT_EQ(ZRparset("insert into t values (%i4, %c:%i2)", addresses), 1);
        ZRsyncup(nullptr, 0);
        EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    }
};

TEST_F(ServerParam, ValueListsStoreAndTargetListsReadTheRows)
{
    insert(1, "one", 0);
    insert(2, "ignored", -1);
    int32_t a = 0;
    // Room for the 20 characters of the column and a NUL, which matters because the %c item below
    // gives no length.
    char b[21] = "";
    short b_null = 0;
    void *addresses[] = {&a, b, &b_null};
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRparret("select a as %i4, b as %c:%i2 from t order by a", addresses), 1);
    ZRretinit(nullptr, 0);
    std::vector<std::string> rows;
    // The count keeps the loop from running on if the end of the rows is never reported. For a
    // null the indicator decides what is listed, not what b happens to hold.
    while (ZRtupget() == 1 && rows.size() < 5)
        rows.push_back(std::to_string(a) + " " + (b_null == -1 ? "NULL" : b));
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(rows, (std::vector<std::string>{"1 one", "2 NULL"}));
}

// A conversion routine that records its calls and moves values as they
// are: a value list gets the address back, a row's value is copied.
struct Call {
    int32_t type, length;
};
std::vector<Call> calls;
// A null variable marks a value on its way to the server, which needs no copy. For a row, a C
// string is copied up to and including its NUL, and an integer by its length.
void *convert(int32_t type, int32_t length, void *address, void *variable)
{
    calls.push_back({type, length});
    if (variable != nullptr)
        std::memcpy(variable, address, type == ZR_HT_CSTRING ? std::strlen(static_cast<char *>(address)) + 1
                                                             : static_cast<std::size_t>(length));
    return address;
}

TEST_F(ServerParam, AConversionRoutineSeesEveryValueAndIndicator)
{
    int32_t a = 3;
    char b[21] = "three";
    short b_null = 0;
    void *addresses[] = {&a, b, &b_null};
    calls.clear();
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRparset_convert("insert into t values (%i4, %c:%i2)", addresses, convert), 1);
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    ASSERT_EQ(calls.size(), 3u);
    // In a value list the indicator comes after its value, so the short is the third call. For a
    // row the order is reversed: the checks below find the indicator second and the string third.
    EXPECT_EQ(calls[2].type, ZR_HT_INTEGER);
    EXPECT_EQ(calls[2].length, 2);

    calls.clear();
    // The variables are changed from what was stored, so the values checked at the end can come
    // only from the row that was read.
    a = 0;
    b[0] = '\0';
    b_null = 5;
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRparret_convert("select a as %i4, b as %c20:%i2 from t", addresses, convert), 1);
    ZRretinit(nullptr, 0);
    ASSERT_EQ(ZRtupget(), 1);
    EXPECT_EQ(ZRtupget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(a, 3);
    EXPECT_STREQ(b, "three");
    EXPECT_EQ(b_null, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].type, ZR_HT_INTEGER);
    EXPECT_EQ(calls[1].type, ZR_HT_INTEGER);
    EXPECT_EQ(calls[1].length, 2);
    EXPECT_EQ(calls[2].type, ZR_HT_CSTRING);
}

}  // namespace
