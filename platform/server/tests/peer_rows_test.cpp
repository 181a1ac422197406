// Rows, interrupts and repeat-query ids against the scripted test peer as
// client, in its own byte code: the golden description and rows of a table
// of every column type with a NULL and a non-NULL row, an interrupt in the
// middle of a 10000-row SELECT, and an invocation of an id never given.
#include <testpeer/peer.h>

#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// Message types, from the protocol's numbering.
constexpr uint32_t kMdAssoc = 2, kAccept = 3, kRelease = 5, kQuery = 13, kInvoke = 15,
                   kAttention = 19, kTdescr = 21, kTuples = 22, kResponse = 27, kError = 28,
                   kIack = 32;

Bytes query(const std::string &text)
{
    return Golden().i4(2).i4(0).i4(51).i4(0).i4(static_cast<int64_t>(text.size()) + 1).text(text)
        .hex("00").bytes();
}

// A statement and its response.
testpeer::Script statement(const std::string &text)
{
    return {Step::send(kQuery, query(text)), Step::expect(kResponse)};
}

// The association on database "db", the steps, the release.
testpeer::Record run(const std::string &address, const testpeer::Script &steps)
{
    testpeer::PeerInfo info;
    info.level = 61;
    info.partner = "db";
    info.user = "peer";
    testpeer::Script script = {
        Step::request(info), Step::expect(kAccept),
        Step::send(kMdAssoc, Golden().i4(1).i4(513).i4(20).i4(0).i4(2).text("db").bytes()),
        Step::expect(kAccept)};
    script.insert(script.end(), steps.begin(), steps.end());
    script.push_back(Step::send(kRelease, Golden().i4(0).bytes()));
    testpeer::Peer peer(testpeer::ConnectTo{address});
    peer.start(std::move(script));
    return peer.wait();
}

// The messages of `type` in order.
std::vector<Bytes> of_type(const testpeer::Record &record, uint32_t type)
{
    std::vector<Bytes> found;
    for (const testpeer::Message &message : record.messages)
        if (message.type == type)
            found.push_back(message.data);
    return found;
}

class PeerRowsTest : public ServerTest {};

TEST_F(PeerRowsTest, EveryColumnTypeHasItsGoldenDescriptionAndRows)
{
    testpeer::Script steps;
    for (const char *text :
         {"create table every (i1 integer1, i2 smallint, i4 integer not null, f4 float4, f8 float, "
          "c char(3), v varchar(4), b byte(2), bv byte varying(3))",
          "insert into every values (-2, 300, 7, 1.5, -0.25, 'ab', 'xyz', x'0a0b', x'01')",
          "insert into every (i4) values (8)"}) {
        const testpeer::Script one = statement(text);
        steps.insert(steps.end(), one.begin(), one.end());
    }
    steps.push_back(Step::send(kQuery, query("select * from every order by i4")));
    steps.push_back(Step::expect(kTdescr));
    steps.push_back(Step::expect(kTuples));
    steps.push_back(Step::expect(kResponse));
    const testpeer::Record record = run(server().address(), steps);
    ASSERT_EQ(record.error, "");
    EXPECT_TRUE(of_type(record, kError).empty());

    // Row size 43, result modifier 0x1, description 1, 9 columns; then each
    // column: db_data 0, length, datatype (negative: nullable), precision 0,
    // the name's length and the name.
    const Bytes description = Golden()
        .hex("2b000000 01000000 01000000 09000000")
        .hex("00000000 02000000 e2ff 0000 02000000").text("i1")
        .hex("00000000 03000000 e2ff 0000 02000000").text("i2")
        .hex("00000000 04000000 1e00 0000 02000000").text("i4")
        .hex("00000000 05000000 e1ff 0000 02000000").text("f4")
        .hex("00000000 09000000 e1ff 0000 02000000").text("f8")
        .hex("00000000 04000000 ecff 0000 01000000").text("c")
        .hex("00000000 07000000 ebff 0000 01000000").text("v")
        .hex("00000000 03000000 e9ff 0000 01000000").text("b")
        .hex("00000000 06000000 e8ff 0000 02000000").text("bv")
        .bytes();
    // Each value, then a nullable column's null byte; a NULL's data is zero.
    const Bytes rows = Golden()
        .hex("fe 00  2c01 00  07000000  0000c03f 00  000000000000d0bf 00  616220 00"
             "0300 78797a 00 00  0a0b 00  0100 01 0000 00")
        .hex("00 01  0000 01  08000000  00000000 01  0000000000000000 01  000000 01"
             "000000000000 01  0000 01  0000000000 01")
        .bytes();
    // Two rows, the transaction of the inserts still open.
    const Bytes response = Golden().hex("00000000 00000000 02000000").append(Bytes(44, 0)).bytes();

    const auto descriptions = of_type(record, kTdescr);
    ASSERT_EQ(descriptions.size(), 1u);
    EXPECT_EQ(testpeer::to_hex(descriptions[0]), testpeer::to_hex(description));
    const auto tuples = of_type(record, kTuples);
    ASSERT_EQ(tuples.size(), 1u);
    EXPECT_EQ(testpeer::to_hex(tuples[0]), testpeer::to_hex(rows));
    EXPECT_EQ(testpeer::to_hex(of_type(record, kResponse).back()), testpeer::to_hex(response));
}

TEST_F(PeerRowsTest, AnInvocationOfAnIdNeverGivenGetsStatus0x8)
{
    const Bytes id = Golden().i4(4).i4(5).text(std::string(64, 'z')).bytes();
    const testpeer::Record record =
        run(server().address(), {Step::send(kInvoke, id), Step::expect(kResponse)});
    ASSERT_EQ(record.error, "");
    EXPECT_TRUE(of_type(record, kError).empty());
    const auto responses = of_type(record, kResponse);
    ASSERT_EQ(responses.size(), 1u);
    // gca_rqstatus: unknown query and no transaction; gca_rowcount -1.
    EXPECT_EQ(testpeer::to_hex(Bytes(responses[0].begin(), responses[0].begin() + 12)),
              testpeer::to_hex(testpeer::hex("00000000 88000000 ffffffff")));
}

// Over a Unix socket, whose small buffers stop the server's sending while
// the peer does not read, so the interrupt comes before the last rows.
class PeerInterruptTest : public ServerTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.listen = (scratch() / "socket").string();
        return options;
    }
};

TEST_F(PeerInterruptTest, AnAttentionDuringALongSelectIsAnsweredAndTheNextStatementServed)
{
    constexpr int rows = 10000;
    constexpr size_t row_size = 4 + 500;
    testpeer::Script steps;
    for (const std::string &text :
         {std::string("create table big (n integer not null, pad char(500) not null)"),
          "insert into big with recursive c(x) as (select 1 union all select x + 1 from c where x < " +
              std::to_string(rows) + ") select x, printf('%500d', x) from c",
          std::string("commit")}) {
        const testpeer::Script one = statement(text);
        steps.insert(steps.end(), one.begin(), one.end());
    }
    steps.push_back(Step::send(kQuery, query("select n, pad from big")));
    steps.push_back(Step::expect(kTdescr));
    steps.push_back(Step::expect(kTuples));
    steps.push_back(Step::send(kAttention, Golden().i4(0).bytes()).expedited());
    steps.push_back(Step::expect(kIack));
    const testpeer::Script next = statement("select count(*) from big");
    steps.insert(steps.end(), next.begin(), next.end());
    const testpeer::Record record = run(server().address(), steps);
    ASSERT_EQ(record.error, "");

    // From the SELECT's description to the acknowledgement only rows came,
    // fewer than the whole result.
    size_t at = 0;
    while (at < record.messages.size() && record.messages[at].type != kTdescr)
        ++at;
    ASSERT_LT(at, record.messages.size());
    size_t tuples = 0;
    for (++at; at < record.messages.size() && record.messages[at].type != kIack; ++at) {
        EXPECT_EQ(record.messages[at].type, kTuples);
        ++tuples;
    }
    ASSERT_LT(at, record.messages.size()) << "no GCA_IACK";
    EXPECT_EQ(record.messages[at].data, Golden().i4(0).bytes());
    EXPECT_GE(tuples, 1u);
    EXPECT_LT(tuples * 4096, rows * row_size);

    // Then the next statement's description, its one row and its response.
    std::vector<uint32_t> after;
    for (++at; at < record.messages.size(); ++at)
        after.push_back(record.messages[at].type);
    EXPECT_EQ(after, (std::vector<uint32_t>{kTdescr, kTuples, kResponse}));
    EXPECT_EQ(of_type(record, kTuples).back(), Golden().i4(rows).bytes());
}

}  // namespace
