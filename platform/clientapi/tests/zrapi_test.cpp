// The client API library on its own: value conversions, the entries it
// does not provide, and against the stand-in server the asynchronous calls
// and their wait, errors read back one by one, a long result read across
// many messages, a query refused while a result is open, and handles the
// library does not hold.
#include <gtest/gtest.h>

#include <clientapi/zrapi.h>

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- Conversions ----------------------------------------------------------

struct Bytes {
    int16_t type;
    int16_t length;        // the descriptor's
    std::string value;     // the value's bytes
};

// Builds the two's complement bytes of a number, lowest first: -300 in two bytes is 0xFED4, stored
// as D4 FE.
Bytes integer(int64_t number, int length)
{
    std::string bytes(static_cast<size_t>(length), '\0');
    // The number is shifted as unsigned, which keeps its bit pattern; for -7 in one byte that
    // leaves F9.
    for (int i = 0; i < length; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint64_t>(number) >> (8 * i)) & 0xFF);
    return {ZRAPI_TYPE_INTEGER, static_cast<int16_t>(length), bytes};
}

// Length 4 narrows the number to a float first. Other lengths take the branch that copies eight
// bytes, so 8 is the one other length to pass.
Bytes floating(double number, int length)
{
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length == 4) {
        const float narrow = static_cast<float>(number);
        std::memcpy(bytes.data(), &narrow, 4);
    } else {
        std::memcpy(bytes.data(), &number, 8);
    }
    return {ZRAPI_TYPE_FLOAT, static_cast<int16_t>(length), bytes};
}

// The value is a two-byte count, low byte first, and then the text, while `length` goes to the
// descriptor alone: varchar("abc", 22) holds five bytes under a descriptor length of 22.
Bytes varchar(const std::string &text, int length)
{
    std::string bytes = {static_cast<char>(text.size() & 0xFF), static_cast<char>(text.size() >> 8)};
    return {ZRAPI_TYPE_VARCHAR, static_cast<int16_t>(length), bytes + text};
}

Bytes character(const std::string &text)
{
    return {ZRAPI_TYPE_CHAR, static_cast<int16_t>(text.size()), text};
}

// Converts `source` into a destination of `type` and `length`; the status
// and the destination's bytes.
std::pair<int32_t, std::string> convert(const Bytes &source, int16_t type, int16_t length)
{
    // The value block gets a pointer to writable bytes, so the const source is copied first.
    std::string input = source.value;
    // The '#' filling makes a byte that the conversion counts but does not write show up in the
    // comparison.
    std::vector<char> output(static_cast<size_t>(length) + 8, '#');
    ZRAPI_FORMATPARM block{};
    block.source_descriptor = {source.type, 0, source.length, 0, 0, 0, nullptr};
    // The value carries its real byte count apart from the descriptor's length, which lets a case
    // offer three bytes as a four-byte integer.
    block.source_value = {0, static_cast<int16_t>(input.size()), input.data()};
    block.destination_descriptor = {type, 0, length, 0, 0, 0, nullptr};
    block.destination_value = {0, length, output.data()};
    ZRapi_convertData(&block);
    if (block.status != ZRAPI_ST_SUCCESS)
        return {block.status, {}};
    // The length is read back from the block, as a VARCHAR result may be shorter than its room:
    // -300 into 10 bytes gives a count of two bytes and four characters, so 6.
    return {0, std::string(output.data(), static_cast<size_t>(block.destination_value.length))};
}

TEST(ConvertData, ValuesBecomeTextAndTextBecomesValues)
{
    // CHAR results are filled with blanks to their length, and text that is too long is cut and
    // still succeeds: 13 digits into 4 give "1234". A VARCHAR of 5 has room for three characters
    // after its count. A four-byte 0.1 must print as "0.1", not with the digits that widening it
    // to a double would add. Expected values with NUL bytes need an explicit length.
    const struct {
        Bytes source;
        int16_t type, length;
        std::string expected;
    } cases[] = {
        {integer(42, 4), ZRAPI_TYPE_CHAR, 5, "42   "},
        {integer(-7, 1), ZRAPI_TYPE_CHAR, 3, "-7 "},
        {integer(-300, 2), ZRAPI_TYPE_VARCHAR, 10, std::string("\x04\0-300", 6)},
        {integer(1234567890123, 8), ZRAPI_TYPE_CHAR, 13, "1234567890123"},
        {integer(1234567890123, 8), ZRAPI_TYPE_CHAR, 4, "1234"},
        {floating(0.1, 4), ZRAPI_TYPE_CHAR, 3, "0.1"},
        {floating(0.1, 8), ZRAPI_TYPE_CHAR, 3, "0.1"},
        {floating(1e300, 8), ZRAPI_TYPE_CHAR, 6, "1e+300"},
        {varchar("abc", 22), ZRAPI_TYPE_CHAR, 5, "abc  "},
        {varchar("abcdef", 22), ZRAPI_TYPE_VARCHAR, 5, std::string("\x03\0abc", 5)},
        {character(" 17 "), ZRAPI_TYPE_INTEGER, 4, std::string("\x11\0\0\0", 4)},
        {character("-128"), ZRAPI_TYPE_INTEGER, 1, "\x80"},
        {character("2.5"), ZRAPI_TYPE_FLOAT, 8, floating(2.5, 8).value},
        {character("2.5"), ZRAPI_TYPE_FLOAT, 4, floating(2.5, 4).value},
    };
    for (const auto &c : cases) {
        const auto [status, bytes] = convert(c.source, c.type, c.length);
        EXPECT_EQ(status, 0) << c.expected;
        EXPECT_EQ(bytes, c.expected);
    }
}

TEST(ConvertData, BadTextAndOtherTypesFail)
{
    // The number cases lie just or far outside their type: 128 is one past a signed byte, and 1e39
    // is too large for a float though not for a double. Others use an integer length of 3, types
    // that are not converted, a VARCHAR whose count of 9 exceeds the two bytes after it, and an
    // integer one byte short.
    const struct {
        Bytes source;
        int16_t type, length;
    } cases[] = {
        {character("12x"), ZRAPI_TYPE_INTEGER, 4},
        {character(""), ZRAPI_TYPE_INTEGER, 4},
        {character("128"), ZRAPI_TYPE_INTEGER, 1},
        {character("99999999999999999999"), ZRAPI_TYPE_INTEGER, 8},
        {character("1e999"), ZRAPI_TYPE_FLOAT, 8},
        {character("1e39"), ZRAPI_TYPE_FLOAT, 4},
        {character("1"), ZRAPI_TYPE_INTEGER, 3},
        {character("1"), 3, 12},
        {{ZRAPI_TYPE_DATE, 8, std::string(8, '\0')}, ZRAPI_TYPE_CHAR, 12},
        {{22, 12, std::string(12, '\0')}, ZRAPI_TYPE_CHAR, 12},
        {{ZRAPI_TYPE_VARCHAR, 4, std::string("\x09\0ab", 4)}, ZRAPI_TYPE_CHAR, 12},
        {{ZRAPI_TYPE_INTEGER, 4, std::string("\0\0\0", 3)}, ZRAPI_TYPE_CHAR, 12},
    };
    // Any failing status will do; the cases do not fix which one.
    for (const auto &c : cases)
        EXPECT_NE(convert(c.source, c.type, c.length).first, 0) << c.source.value;
}

TEST(ConvertData, ANullStaysNull)
{
    // The text put here beforehand shows at the end that a null leaves the destination's bytes
    // alone.
    char output[4] = "abc";
    ZRAPI_FORMATPARM block{};
    block.source_descriptor = {ZRAPI_TYPE_INTEGER, 1, 4, 0, 0, 0, nullptr};
    // The null flag comes with a null pointer, so the conversion has to look at the flag before it
    // reads the value.
    block.source_value = {1, 0, nullptr};
    block.destination_descriptor = {ZRAPI_TYPE_CHAR, 0, 3, 0, 0, 0, nullptr};
    block.destination_value = {0, 3, output};
    ZRapi_convertData(&block);
    EXPECT_EQ(block.status, 0);
    EXPECT_EQ(block.destination_value.null_flag, 1);
    EXPECT_EQ(block.destination_value.length, 0);
    EXPECT_STREQ(output, "abc");
}

TEST(Entries, TheTenOthersAreNotSupported)
{
    // The list compiles only because the ten entries have one signature, so a single generic block
    // serves them. They are called here without initializing the library.
    for (auto *entry : {ZRapi_catchEvent, ZRapi_getCopyMap, ZRapi_modifyConnect, ZRapi_prepareCommit,
                        ZRapi_putColumns, ZRapi_putParms, ZRapi_registerXID, ZRapi_releaseXID,
                        ZRapi_savePoint, ZRapi_setDescriptor}) {
        ZRAPI_GENPARM block{};
        entry(&block);
        EXPECT_EQ(block.completed, 1);
        EXPECT_EQ(block.status, ZRAPI_ST_NOT_SUPPORTED);
    }
}

// ---- Against the server ---------------------------------------------------------

class ClientApiTest : public dbserver_testing::ServerTest {
protected:
    // The order matters: the server comes up first, the library is initialized,
    // ZRapi_setConnectParam gives a connection handle, and ZRapi_connect is then called with that
    // handle.
    void SetUp() override
    {
        ServerTest::SetUp();
        ZRAPI_INITPARM init{-1, 1, -1};
        ZRapi_initialize(&init);
        ASSERT_EQ(init.status, 0);
        ZRAPI_SETCONPRMPARM parameter{};
        parameter.parameter_id = ZRAPI_CP_DEFAULT;
        ZRapi_setConnectParam(&parameter);
        ASSERT_EQ(parameter.common.status, 0);
        ZRAPI_CONNPARM connect{};
        connect.target = "db";
        connect.timeout = -1;
        connect.connection_handle = parameter.connection_handle;
        ZRapi_connect(&connect);
        // The connect has to be finished on return, unlike the queries, which are finished in
        // ZRapi_wait.
        ASSERT_EQ(connect.common.completed, 1);
        ASSERT_EQ(connect.common.status, 0);
        connection_ = connect.connection_handle;
        transaction_ = connect.transaction_handle;
    }

    // The library is terminated before the base class tears down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        ZRAPI_TERMPARM term{};
        ZRapi_terminate(&term);
        EXPECT_EQ(term.status, 0);
        ServerTest::TearDown();
    }

    // Waits until the call of `common` is finished; its status.
    static int32_t wait_for(ZRAPI_GENPARM &common)
    {
        // The call must have come back unfinished, so a call that is refused at once cannot be
        // passed here; the tests read such a block directly.
        EXPECT_EQ(common.completed, 0);
        // A wait that returns without having finished this call is repeated. A failing wait ends
        // the loop with -1, which would otherwise go round for ever.
        while (common.completed == 0) {
            ZRAPI_WAITPARM wait{-1, 0};
            ZRapi_wait(&wait);
            if (wait.status != 0)
                return -1;
        }
        return common.status;
    }

    // A query's status and statement handle.
    std::pair<int32_t, void *> query(const std::string &text)
    {
        ZRAPI_QUERYPARM block{};
        block.connection_handle = connection_;
        block.query_type = ZRAPI_QT_QUERY;
        block.query_text = text.c_str();
        block.transaction_handle = transaction_;
        ZRapi_query(&block);
        // The library keeps the address of the block's common part until the call is finished, so
        // the block must not go out of scope before this returns.
        const int32_t status = wait_for(block.common);
        // A failed query leaves the former transaction handle in place for the next one.
        if (status == 0)
            transaction_ = block.transaction_handle;
        // The list holds the errors of the last call on the connection, so a test reads it before
        // making another.
        last_errors_ = block.common.error_handle;
        return {status, block.statement_handle};
    }

    int32_t close(void *statement)
    {
        ZRAPI_CLOSEPARM block{};
        block.statement_handle = statement;
        ZRapi_close(&block);
        return wait_for(block.common);
    }

    void *connection_ = nullptr;
    void *transaction_ = nullptr;
    void *last_errors_ = nullptr;
};

TEST_F(ClientApiTest, ErrorsAreReadBackOneByOneAfterTheCallFinishesInWait)
{
    const auto [status, statement] = query("select * from missing");
    EXPECT_EQ(status, ZRAPI_ST_ERROR);
    EXPECT_EQ(statement, nullptr);
    ASSERT_NE(last_errors_, nullptr);
    // One block serves both reads: the first gives the single error, the second finds the list
    // used up.
    ZRAPI_GETEINFOPARM info{};
    info.error_handle = last_errors_;
    ZRapi_getErrorInfo(&info);
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.type, ZRAPI_GE_ERROR);
    EXPECT_STREQ(info.sqlstate, "42500");
    EXPECT_EQ(info.native_code, DBS_ERR_UNKNOWN_OBJECT);
    ASSERT_NE(info.message, nullptr);
    EXPECT_NE(std::string(info.message).find("missing"), std::string::npos);
    // The message length leaves out the NUL.
    EXPECT_EQ(info.message_length, static_cast<int32_t>(std::strlen(info.message)));
    ZRapi_getErrorInfo(&info);
    EXPECT_EQ(info.status, ZRAPI_ST_NO_MORE_ERRORS);

    // With no call pending, a wait without a time limit has to fail at once instead of blocking.
    ZRAPI_WAITPARM idle{-1, 0};
    ZRapi_wait(&idle);
    EXPECT_NE(idle.status, 0);
}

TEST_F(ClientApiTest, ALongResultIsReadAcrossItsMessages)
{
    ASSERT_EQ(query("create table big (n integer not null, t varchar(100))").first, 0);
    // The recursion adds a row while x is below 3000, so the last one is 2999 + 1 and the table
    // holds 1 to 3000.
    ASSERT_EQ(query("with recursive c(x) as (select 1 union all select x + 1 from c where x < 3000) "
                    "insert into big select x, 'row number ' || x from c").first, 0);
    const auto [status, statement] = query("select n, t from big order by n");
    ASSERT_EQ(status, 0);
    ZRAPI_GETDESCRPARM describe{};
    describe.statement_handle = statement;
    ZRapi_getDescriptor(&describe);
    ASSERT_EQ(describe.column_count, 2);
    // Room for four rows of two columns, row after row: row r has n at 2 * r and t at 2 * r + 1.
    ZRAPI_DATAVALUE values[8];
    int32_t expected = 1;
    for (;;) {
        ZRAPI_GETCOLPARM fetch{};
        fetch.statement_handle = statement;
        fetch.row_count = 4;
        fetch.column_count = 2;
        fetch.values = values;
        ZRapi_getColumns(&fetch);
        const int32_t fetched = wait_for(fetch.common);
        // The end comes as a status of its own, in a fetch after the last rows.
        if (fetched == ZRAPI_ST_NO_DATA)
            break;
        ASSERT_EQ(fetched, 0);
        // The values point into the statement's row buffer, so they are compared before the next
        // fetch replaces it.
        for (int r = 0; r < fetch.rows_returned; ++r, ++expected) {
            int32_t number;
            // The number is copied out because its place within a row need not be aligned for an
            // int32_t.
            std::memcpy(&number, values[2 * r].value, 4);
            ASSERT_EQ(number, expected);
            const std::string text = "row number " + std::to_string(expected);
            // A VARCHAR value's length includes its two-byte count: "row number 7" has 12
            // characters, so 14. The comparison below skips those two bytes.
            ASSERT_EQ(values[2 * r + 1].length, static_cast<int16_t>(2 + text.size()));
            ASSERT_EQ(std::string(static_cast<char *>(values[2 * r + 1].value) + 2, text.size()), text);
        }
    }
    // The counter starts at 1 and goes up once a row, so 3001 means 3000 rows in order, with none
    // lost or repeated.
    EXPECT_EQ(expected, 3001);
    ZRAPI_GETQINFOPARM info{};
    info.statement_handle = statement;
    ZRapi_getQueryInfo(&info);
    // The mask bit tells that row_count has been filled in; it is asked for while the statement is
    // still open.
    EXPECT_EQ(info.mask & ZRAPI_GQ_ROW_COUNT, ZRAPI_GQ_ROW_COUNT);
    EXPECT_EQ(info.row_count, 3000);
    EXPECT_EQ(close(statement), 0);
}

TEST_F(ClientApiTest, AQueryWaitsForTheOpenResultToBeClosed)
{
    ASSERT_EQ(query("create table o (n integer)").first, 0);
    ASSERT_EQ(query("insert into o values (1)").first, 0);
    const auto [status, open] = query("select n from o");
    ASSERT_EQ(status, 0);
    // This query bypasses the helper, whose wait_for expects a call that is still unfinished.
    ZRAPI_QUERYPARM second{};
    second.connection_handle = connection_;
    second.query_text = "select 1";
    ZRapi_query(&second);
    // The refusal is complete on return, so there is nothing to wait for.
    EXPECT_EQ(second.common.completed, 1);
    EXPECT_EQ(second.common.status, ZRAPI_ST_ERROR);
    ZRAPI_GETEINFOPARM info{};
    info.error_handle = second.common.error_handle;
    ZRapi_getErrorInfo(&info);
    EXPECT_STREQ(info.sqlstate, "HY010");
    // Closing the first result is enough to make the connection usable again, as the next query
    // shows.
    EXPECT_EQ(close(open), 0);
    EXPECT_EQ(query("select 1").first, 0);
}

TEST_F(ClientApiTest, HandlesTheLibraryDoesNotHoldAreRefused)
{
    // The address of a local is a valid, non-null pointer that is no handle, so it has to be
    // refused by lookup and not by a null test.
    int stranger = 0;
    ZRAPI_GETCOLPARM fetch{};
    fetch.statement_handle = &stranger;
    fetch.row_count = 1;
    ZRapi_getColumns(&fetch);
    EXPECT_EQ(fetch.common.completed, 1);
    EXPECT_EQ(fetch.common.status, ZRAPI_ST_INVALID_HANDLE);
    ZRAPI_COMMITPARM commit{};
    commit.transaction_handle = &stranger;
    ZRapi_commit(&commit);
    EXPECT_EQ(commit.common.status, ZRAPI_ST_INVALID_HANDLE);
    ZRAPI_GETEINFOPARM info{};
    info.error_handle = &stranger;
    ZRapi_getErrorInfo(&info);
    EXPECT_EQ(info.status, ZRAPI_ST_INVALID_HANDLE);
}

}  // namespace
