// Long varchar and long byte columns: declared, described with their coupon
// size, stored whole from a long value of a query (whatever its head's
// length says) and sent back as a header, segments of at most 2000 bytes
// and the end; and long values that cannot be one get an error answer.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

constexpr int32_t kLongVarchar = 22;
constexpr int32_t kLongByte = 25;
constexpr int32_t kCoupon = 32;

// A long value of a query: its head (with `head_length` in the length
// field), the header, the segments and the end, and a null byte when given.
std::string long_value(int32_t type, const std::vector<std::string> &segments, int64_t head_length = 12,
                       int null_byte = -1)
{
    raw::Bytes bytes;
    bytes.i4(type).i4(0).i4(head_length).i4(3).i4(0).i4(0);
    for (const std::string &segment : segments)
        bytes.i4(1).i2(static_cast<int32_t>(segment.size())).raw(segment);
    bytes.i4(0);
    if (null_byte >= 0)
        bytes.i1(null_byte);
    return bytes;
}

std::vector<uint32_t> words(const std::string &bytes, size_t at, size_t count)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < count && at + 4 * i + 4 <= bytes.size(); ++i) {
        uint32_t word = 0;
        for (int b = 3; b >= 0; --b)
            word = word << 8 | static_cast<unsigned char>(bytes[at + 4 * i + static_cast<size_t>(b)]);
        out.push_back(word);
    }
    return out;
}

// The segment lengths of the long value at `at` of the rows, and where it
// ends (past its end word).
std::vector<int> segments_of(const std::string &rows, size_t &at)
{
    std::vector<int> lengths;
    at += 12;
    while (at + 4 <= rows.size() && words(rows, at, 1)[0] == 1) {
        const int length = static_cast<unsigned char>(rows[at + 4]) | static_cast<unsigned char>(rows[at + 5]) << 8;
        lengths.push_back(length);
        at += 6 + static_cast<size_t>(length);
    }
    at += 4;
    return lengths;
}

class LongColumns : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        const raw::Answer created = client_.query("create table docs (id integer not null, body long varchar, "
                                                  "data long byte not null)");
        ASSERT_TRUE(created.errors.empty()) << created.errors[0].text;
    }
    raw::Client client_;
};

TEST_F(LongColumns, ALongValueIsStoredWholeAndSentInSegments)
{
    std::string bytes(4500, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    const std::string text(4100, 'x');
    // The head's length field says nothing of a long value's size.
    const raw::Answer inserted = client_.query(
        "insert into docs values (1, ~V , ~V )",
        {long_value(-kLongVarchar, {text.substr(0, 1), text.substr(1)}, 0x7fffffff, 0),
         long_value(kLongByte, {bytes.substr(0, 3000), bytes.substr(3000)})});
    ASSERT_TRUE(inserted.errors.empty()) << inserted.errors[0].text;

    const raw::Answer selected = client_.query("select body, data, id from docs");
    ASSERT_TRUE(selected.errors.empty()) << selected.errors[0].text;
    const auto description = raw::parse_description(selected.description);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->columns[0].type, -kLongVarchar);
    EXPECT_EQ(description->columns[0].length, kCoupon + 1);
    EXPECT_EQ(description->columns[1].type, kLongByte);
    EXPECT_EQ(description->columns[1].length, kCoupon);
    const std::string &rows = selected.rows;
    size_t at = 0;
    EXPECT_EQ(words(rows, 0, 3), (std::vector<uint32_t>{3, 0, 0}));
    EXPECT_EQ(segments_of(rows, at), (std::vector<int>{2000, 2000, 100}));
    ASSERT_LT(at, rows.size());
    EXPECT_EQ(rows[at], '\0');   // the null byte of the nullable column
    ++at;
    const size_t data_start = at + 12 + 6;
    EXPECT_EQ(segments_of(rows, at), (std::vector<int>{2000, 2000, 500}));
    EXPECT_EQ(rows.substr(data_start, 2000), bytes.substr(0, 2000));
    EXPECT_EQ(words(rows, at, 1), std::vector<uint32_t>{1});   // id, no null byte before it
}

TEST_F(LongColumns, ANullLongValueIsTheHeaderAndTheEnd)
{
    ASSERT_TRUE(client_.query("insert into docs values (1, null, x'00')").errors.empty());
    const raw::Answer selected = client_.query("select body from docs");
    ASSERT_TRUE(selected.errors.empty()) << selected.errors[0].text;
    EXPECT_EQ(selected.rows, raw::Bytes().i4(3).i4(0).i4(0).i4(0).i1(1).str());
}

TEST_F(LongColumns, LongValuesThatAreNoneGetAnErrorAnswer)
{
    struct Case {
        const char *name;
        std::string value;
    };
    const std::string head = raw::Bytes().i4(kLongVarchar).i4(0).i4(12).i4(3).i4(0).i4(0);
    const std::vector<Case> cases = {
        {"segments that never end", head + raw::Bytes().i4(1).i2(3).raw("abc").str()},
        {"a segment length of 65535 with fewer bytes", head + raw::Bytes().i4(1).i2(65535).raw("abc").i4(0).str()},
        {"a segment indicator of 2^31-1", head + raw::Bytes().i4(0x7fffffff).str()},
        {"no header", raw::Bytes().i4(kLongVarchar).i4(0).i4(12).i4(3).str()},
        {"no null byte of a nullable value", raw::Bytes().i4(-kLongVarchar).i4(0).i4(12).i4(3).i4(0).i4(0).i4(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const raw::Answer answer = client_.query("insert into docs values (1, ~V , x'00')", {c.value});
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_MALFORMED) << answer.errors[0].text;
    }
    // A long value where no long column takes it is a value like another.
    const raw::Answer plain = client_.query("select ~V ", {long_value(kLongVarchar, {"abc"})});
    EXPECT_TRUE(plain.errors.empty()) << plain.errors[0].text;
    const raw::Answer next = client_.query("commit");
    EXPECT_TRUE(next.response && next.errors.empty());
}

}  // namespace

namespace {

constexpr int32_t kCopyFrom = 24;
constexpr int32_t kCopyData = 25;
constexpr int32_t kAck = 26;

std::string response_body(int32_t status, int32_t rows)
{
    return raw::Bytes().i4(0).i4(status).i4(rows).raw(std::string(44, '\0'));
}

class LongCopy : public LongColumns {
protected:

    void SetUp() override
    {
        LongColumns::SetUp();
        ASSERT_TRUE(client_.query("commit").response);
        ASSERT_TRUE(client_.query("set autocommit on").response);
    }
    void start()
    {
        ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("copy table docs() from 'f.dat'")), 0);
        ASSERT_EQ(client_.read().type, kCopyFrom);
        ASSERT_EQ(client_.send(kAck, raw::Bytes().i4(0).str()), 0);
    }
    std::vector<std::string> rows(const std::string &sql)
    {
        return raw::rows_of(server().database_file("db"), sql);
    }
};

TEST_F(LongCopy, LongValuesOfCopyDataMayGoOnInTheNextMessages)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string row = raw::Bytes().i4(5).str() + long_value(-kLongVarchar, {"abc", "defg"}, 12, 0).substr(12) +
                            long_value(kLongByte, {"xy"}).substr(12);
    // The value's head is not part of copy data: only the header onward.
    for (size_t at = 0; at < row.size(); at += 7)
        ASSERT_EQ(client_.send(kCopyData, row.substr(at, 7)), 0);
    ASSERT_EQ(client_.send(raw::RESPONSE, response_body(0, 1)), 0);
    const raw::Answer answer = client_.read_answer();
    ASSERT_TRUE(answer.response);
    EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
    EXPECT_EQ(rows("select id, body, length(data) from docs"), std::vector<std::string>{"5|abcdefg|2"});
}

TEST_F(LongCopy, BadOrOversizedLongValuesOfCopyDataAreRefused)
{
    struct Case {
        const char *name;
        std::vector<std::string> messages;
        int32_t local;
    };
    const std::string head = raw::Bytes().i4(1).i4(3).i4(0).i4(0);   // id 1, then the header
    std::vector<std::string> oversized{head};
    const std::string segment = raw::Bytes().i4(1).i2(32767).raw(std::string(32767, 'z'));
    std::string message;
    for (size_t total = 0; total <= DBS_MAX_LONG_VALUE; total += 32767) {
        message += segment;
        if (message.size() >= 0x800000) {
            oversized.push_back(std::move(message));
            message.clear();
        }
    }
    oversized.push_back(message);
    const std::vector<Case> cases = {
        {"a negative segment length", {head + raw::Bytes().i4(1).i2(65535).raw("abc").str()}, DBS_ERR_MALFORMED},
        {"a segment indicator of 2^31-1", {head + raw::Bytes().i4(0x7fffffff).str()}, DBS_ERR_MALFORMED},
        {"a value of 64 MB and more", oversized, DBS_ERR_VALUE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        for (const std::string &part : c.messages)
            ASSERT_EQ(client_.send(kCopyData, part), 0);
        // The server stops the copy with an interrupt on the expedited
        // channel, unread here, and passes over the data still coming; the
        // client's response gets the error and a response. The association
        // stays, however the data and the server's polls of the expedited
        // channel met.
        ASSERT_EQ(client_.send(raw::RESPONSE, response_body(0, 1)), 0);
        const raw::Answer answer = client_.read_answer();
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
        EXPECT_TRUE(rows("select id from docs").empty());
    }
    // The server goes on serving.
    EXPECT_TRUE(client_.query("select 1").errors.empty());
}

}  // namespace
