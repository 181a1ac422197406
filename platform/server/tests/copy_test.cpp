// COPY TABLE at the server, driven byte by byte: the copy map, the tuples
// of COPY INTO after the client's acknowledgement, the tuples of COPY FROM
// stored and answered with the row count or undone, and every malformed
// statement or stream answered with an error or a dropped association.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Message types of a copy. The server opens with c_into or c_from, whose body is the map; the
// client replies with ack; cdata then carries the tuples, from the server for COPY INTO and from
// the client for COPY FROM.
constexpr int32_t c_into = 23;
constexpr int32_t c_from = 24;
constexpr int32_t cdata = 25;
constexpr int32_t ack = 26;

// Copies the bytes in the host's own order. The hex strings below spell integers low byte first,
// so the two agree on a little-endian host.
std::string word(int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Builds the client's closing message of a COPY FROM, 56 bytes long: three words and 44 zero
// bytes. Status 0 asks to keep the rows, and the aborting test sends 1.
std::string response_body(int32_t status, int32_t rows)
{
    return word(0) + word(status) + word(rows) + std::string(44, '\0');
}

class CopyTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // Autocommit comes first, so the table and its rows are committed at once and rows(),
        // which reads the database file directly, can see them.
        for (const char *text : {"set autocommit on",
                                 "create table t (a integer not null, b varchar(5))",
                                 "insert into t values (7, 'ab')", "insert into t values (8, null)"})
            ASSERT_TRUE(client_.query(text).response) << text;
    }
    std::vector<std::string> rows(const std::string &sql) { return raw::rows_of(server().database_file("db"), sql); }

    raw::Client client_;
};

TEST_F(CopyTest, CopyIntoSendsTheMapThenTheTuplesAfterTheAcknowledgement)
{
    // Sent without query(), since the client has to read the map and acknowledge it before the
    // rest of the answer can come.
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("copy table t() into 'f.dat'")), 0);
    const raw::Message map = client_.read();
    ASSERT_EQ(map.type, c_into);
    // Status, direction, error limit, then the file name with its NUL and no log.
    EXPECT_EQ(map.body.substr(0, 12), word(0) + word(0) + word(1));
    // The count 6 includes the NUL: 4 bytes of count and 6 of name fill offsets 12 to 21, so the
    // next word starts at 22. The explicit length keeps that NUL in the expected string.
    EXPECT_EQ(map.body.substr(12, 10), word(6) + std::string("f.dat\0", 6));
    EXPECT_EQ(map.body.substr(22, 4), word(0));
    ASSERT_EQ(client_.send(ack, word(0)), 0);
    std::string data;
    raw::Message message = client_.read();
    // Bodies are joined because tuples need not line up with messages. The loop ends with the
    // first message of another type in hand, which must be the response.
    for (; message.type == cdata; message = client_.read())
        data += message.body;
    ASSERT_EQ(message.type, raw::RESPONSE);
    EXPECT_EQ(raw::parse_response(message.body)->row_count, 2);
    // Each tuple: the integer, then the nullable varchar(5) as count, bytes,
    // padding and the null byte.
    EXPECT_EQ(data, raw::hex("07000000 0200 6162 000000 00") + raw::hex("08000000 0000 0000000000 01"));
    EXPECT_FALSE(std::filesystem::exists("f.dat"));   // the server never opens it
}

TEST_F(CopyTest, CopyFromStoresTheClientsTuplesAndAnswersTheRowCount)
{
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("copy table t() from 'f.dat'")), 0);
    ASSERT_EQ(client_.read().type, c_from);
    ASSERT_EQ(client_.send(ack, word(0)), 0);
    // Each tuple is 4 + 2 + 5 + 1 = 12 bytes. Short text is filled up to the full 5, and a last
    // byte of 01 means null.
    const std::string tuples = raw::hex("09000000 0100 78 00000000 00") + raw::hex("0a000000 0000 0000000000 01");
    // A tuple may go on in the next message.
    ASSERT_EQ(client_.send(cdata, tuples.substr(0, 15)), 0);
    // The cut at 15 falls inside the second tuple: the first message holds all of the first tuple
    // and 3 bytes of the next integer.
    ASSERT_EQ(client_.send(cdata, tuples.substr(15)), 0);
    ASSERT_EQ(client_.send(raw::RESPONSE, response_body(0, 2)), 0);
    const raw::Answer answer = client_.read_answer();
    ASSERT_TRUE(answer.response);
    EXPECT_TRUE(answer.errors.empty());
    EXPECT_EQ(answer.response->row_count, 2);
    EXPECT_EQ(rows("select a, b from t order by a"),
              (std::vector<std::string>{"7|ab", "8|NULL", "9|x", "10|NULL"}));
}

TEST_F(CopyTest, AnAbortingResponseDiscardsTheCopysRows)
{
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("copy table t() from 'f.dat'")), 0);
    ASSERT_EQ(client_.read().type, c_from);
    ASSERT_EQ(client_.send(ack, word(0)), 0);
    ASSERT_EQ(client_.send(cdata, raw::hex("09000000 0100 78 00000000 00")), 0);
    // The tuple for 9 had arrived complete, yet status 1 must undo it, leaving just the rows from
    // SetUp.
    ASSERT_EQ(client_.send(raw::RESPONSE, response_body(1, -1)), 0);
    ASSERT_TRUE(client_.read_answer().response);
    EXPECT_EQ(rows("select a from t order by a"), (std::vector<std::string>{"7", "8"}));
}

TEST_F(CopyTest, MalformedStatementsGetAnErrorAnswer)
{
    const struct {
        const char *text;
        int32_t local;
    } cases[] = {
        {"copy table t(a = q0tab) into 'f'", DBS_ERR_SYNTAX},
        {"copy table t(a = integer4) into 'f'", DBS_ERR_SYNTAX},
        {"copy table t(a = c0tabnl) into 'f'", DBS_ERR_SYNTAX},
        {"copy table t() into 'f' with colour = red", DBS_ERR_SYNTAX},
        {"copy table () into 'f'", DBS_ERR_SYNTAX},
        {"copy table missing() into 'f'", DBS_ERR_UNKNOWN_OBJECT},
        {"copy table t(nothing = c0tab) into 'f'", DBS_ERR_UNKNOWN_OBJECT},
    };
    // These fail before any map is sent, so query() can read an ordinary answer. The response that
    // follows the error leaves the association ready for the next case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const raw::Answer answer = client_.query(c.text);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local);
        EXPECT_TRUE(answer.response);
    }
}

TEST_F(CopyTest, BrokenCopyDataDropsTheAssociationAndTheNextOneWorks)
{
    const struct {
        const char *what;
        std::vector<std::pair<int32_t, std::string>> messages;
    } cases[] = {
        {"a partial tuple at the end", {{cdata, raw::hex("09000000")}, {raw::RESPONSE, response_body(0, 1)}}},
        {"another message in the middle", {{raw::QUERY, raw::query_body("commit")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh association for each case, as the server is expected to drop it.
        raw::Client client;
        ASSERT_EQ(client.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        ASSERT_EQ(client.send(raw::QUERY, raw::query_body("copy table t() from 'f.dat'")), 0);
        ASSERT_EQ(client.read().type, c_from);
        ASSERT_EQ(client.send(ack, word(0)), 0);
        // The result of send() is ignored because the server may already have closed the
        // connection by then.
        for (const auto &[type, body] : c.messages)
            client.send(type, body);
        EXPECT_TRUE(client.dropped_within(5000));
    }
    // Shows that a dropped copy leaves the server serving others and the table readable.
    raw::Client next;
    ASSERT_EQ(next.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    EXPECT_TRUE(next.query("select a from t").response);
}

}  // namespace
