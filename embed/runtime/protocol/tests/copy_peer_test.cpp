// The COPY client against a scripted peer: a copy map is taken only for the
// program's own COPY statement, only with the file, log and direction that
// statement names, and only when every count and length of it holds; any
// other map fails before a file is created, opened or removed; and the
// server's interrupt is looked for every 32 rows of a COPY FROM.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "embed_copy.h"
#include "peer_session_fixture.h"

namespace {

using namespace peer_session;
namespace fs = std::filesystem;

constexpr int32_t kBadMap = 0xB80022;

// One file column of a map, as the client reads it at level 50 and above.
struct MapColumn {
    std::string name;
    int32_t type = DB_INT_TYPE;
    int32_t length = 4;
    int32_t isdelim = 0;
    int32_t l_delim = 0;
    int32_t tupmap = 0;
    int32_t cvid = -1;
    int32_t cvlen = 4;
    int32_t null_length = 0;   // a null value of this many bytes, type c
};

struct Map {
    int32_t status = 0;
    int32_t direction = 0;
    int32_t fname_length = -1;   // -1: the file name's length with its NUL
    std::string file = "f.dat";
    bool file_nul = true;
    std::string log;
    int32_t tuple_size = 4;      // in the row description
    std::vector<Column> table{{4, DB_INT_TYPE, "a", 0}};
    std::vector<MapColumn> columns{{"a"}};
    int32_t column_count = -1;   // -1: columns.size()
    int32_t modifier = kNamesFollow;   // of the row description
};

void name(Golden &g, const std::string &text, bool nul, int32_t length)
{
    const int32_t real = text.empty() ? 0 : static_cast<int32_t>(text.size()) + (nul ? 1 : 0);
    g.i4(length >= 0 ? length : real);
    g.text(text);
    if (nul && !text.empty())
        g.append(Bytes{0});
}

Bytes map_body(const Map &m)
{
    Golden g;
    g.i4(m.status).i4(m.direction).i4(1);
    name(g, m.file, m.file_nul, m.fname_length);
    name(g, m.log, true, -1);
    Bytes description = descriptor(m.table, m.modifier);
    // The row size word is the tuple size the test asks for.
    Golden size;
    size.i4(m.tuple_size);
    std::copy(size.bytes().begin(), size.bytes().end(), description.begin());
    g.append(description);
    g.i4(m.column_count >= 0 ? m.column_count : static_cast<int32_t>(m.columns.size()));
    for (const MapColumn &c : m.columns) {
        std::string padded = c.name;
        padded.resize(64, '\0');
        g.text(padded).i4(c.type).i4(0).i4(c.length).i4(c.isdelim).i4(c.l_delim);
        g.append(Bytes{0, 0});
        g.i4(c.tupmap).i4(c.cvid).i4(0).i4(c.cvlen).i4(c.null_length > 0 ? 1 : 0);
        g.i4(c.null_length > 0 ? 1 : 0);
        if (c.null_length > 0) {
            g.i4(DB_CHR_TYPE).i4(0).i4(c.null_length);
            g.append(Bytes(static_cast<std::size_t>(c.null_length), 'n'));
        }
    }
    return g.bytes();
}

class CopyPeer : public PeerSession {
protected:
    void SetUp() override
    {
        PeerSession::SetUp();
        char pattern[] = "/tmp/copy_guard_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        file_ = (directory_ / "f.dat").string();
        log_ = (directory_ / "bad.log").string();
    }
    void TearDown() override
    {
        fs::remove_all(directory_);
        PeerSession::TearDown();
    }

    // The statement answered with the map; the client aborts the copy with
    // a response, which the peer answers.
    void refused(const char *statement, const Map &map, int32_t type = GCA_C_INTO)
    {
        open({Step::expect(GCA_QUERY), framed(type, map_body(map)), Step::expect(GCA_RESPONSE),
              Step::send(GCA_RESPONSE, golden::response(0, 0))});
        session_->lq_dml = ZR_DML_SQL;
        sql(statement);
    }

    // The statement with F for the file's path and L for the log's.
    std::string statement(std::string text) const
    {
        for (std::size_t at; (at = text.find("F'")) != std::string::npos;)
            text.replace(at, 1, file_);
        for (std::size_t at; (at = text.find("L'")) != std::string::npos;)
            text.replace(at, 1, log_);
        return text;
    }
    Map map() const
    {
        Map m;
        m.file = file_;
        return m;
    }

    fs::path directory_;
    std::string file_;
    std::string log_;
};

TEST_F(CopyPeer, AMapThatDiffersFromTheStatementFailsBeforeAnyFileIsTouched)
{
    const std::string victim = (directory_ / "victim").string();
    {
        std::ofstream(victim) << "keep me";
    }
    struct Case {
        const char *what;
        const char *statement;
        Map map;
        int32_t type;
    };
    Map other_file = map();
    other_file.file = victim;
    Map other_log = map();
    other_log.log = victim;
    Map other_direction = map();
    other_direction.direction = 1;
    Map program = map();
    program.status = ZR_CPS_PROGRAM;
    program.file.clear();
    const Case cases[] = {
        {"another file", "copy table t() into 'F'", other_file, GCA_C_INTO},
        {"another log", "copy table t() into 'F' with log='L'", other_log, GCA_C_INTO},
        {"the other direction", "copy table t() into 'F'", other_direction, GCA_C_FROM},
        {"a program copy", "copy table t() into 'F'", program, GCA_C_INTO},
        {"a file for a program copy", "copy table t() into program", map(), GCA_C_INTO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(statement(c.statement).c_str(), c.map, c.type);
        EXPECT_EQ(ZRlbqcb->lq_error.err_other, kBadMap);
        EXPECT_LT(sqlca_.sqlcode, 0);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_FALSE(fs::exists(log_));
        std::ifstream in(victim);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "keep me");
    }
}

TEST_F(CopyPeer, AMapInAnswerToAnotherStatementIsAProtocolFault)
{
    open({Step::expect(GCA_QUERY), framed(GCA_C_INTO, map_body(map()))});
    session_->lq_dml = ZR_DML_SQL;
    sql("select a from t");
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, E_LC0024_NOT_EXPECTED);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(CopyPeer, MalformedMapsFailBeforeAFileIsOpened)
{
    struct Case {
        const char *what;
        Map map;
    };
    std::vector<Case> cases;
    auto add = [&](const char *what, auto change) {
        Map m = map();
        change(m);
        cases.push_back({what, m});
    };
    add("a name length of 262", [](Map &m) { m.fname_length = 262; });
    add("1201 columns", [](Map &m) { m.column_count = 1201; });
    add("a file name without its NUL", [](Map &m) { m.file_nul = false; m.fname_length = 5; });
    add("a table column outside the description", [](Map &m) { m.columns[0].tupmap = 1; });
    add("a width below -1", [](Map &m) { m.columns[0].length = -2; });
    add("a width above 32767", [](Map &m) { m.columns[0].length = 32768; });
    add("a null value longer than 32767", [](Map &m) { m.columns[0].null_length = 32768; });
    add("a null value longer than its fixed field", [](Map &m) { m.columns[0].null_length = 5; });
    add("a delimiter length above 2", [](Map &m) { m.columns[0].l_delim = 3; });
    add("a tuple size that differs", [](Map &m) { m.tuple_size = 8; });
    // A long column's null value comes in long-value form, its text's
    // length at offset 16: it must lie within the bytes.
    const auto long_null = [](int32_t null_length) {
        return [null_length](Map &m) {
            m.table = {{32, DB_LVCH_TYPE, "a", 0}};
            m.tuple_size = 32;
            m.columns[0].type = DB_LVCH_TYPE;
            m.columns[0].length = -1;
            m.columns[0].null_length = null_length;
        };
    };
    add("a long column's null value without its length", long_null(17));
    add("a long column's null text past its bytes", long_null(20));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refused(statement("copy table t() into 'F'").c_str(), c.map);
        EXPECT_EQ(ZRlbqcb->lq_error.err_other, kBadMap);
        EXPECT_FALSE(fs::exists(file_));
    }
}

}  // namespace

namespace {

TEST_F(CopyPeer, AnInterruptQueuedBeforeCopyFromIsNoticedAtRow32)
{
    // Tuples of 400 bytes: two fill a data message of the fixture's
    // buffers, so sixteen messages go out before the poll after row 32
    // finds the interrupt.
    constexpr int32_t kTuple = 400;
    {
        std::ofstream(file_, std::ios::binary) << std::string(40 * kTuple, 'r');
    }
    Map m = map();
    m.direction = 1;
    m.tuple_size = kTuple;
    m.table = {{kTuple, DB_CHA_TYPE, "a", 0}};
    m.columns = {{"a", DB_CHA_TYPE, kTuple, 0, 0, 0, -1, kTuple}};
    // The interrupt goes ahead of the map, so that it is surely queued at
    // the client before the copy starts.
    testpeer::Script script{Step::expect(GCA_QUERY),
                            Step::send(GCA_NP_INTERRUPT, Golden().i4(0).bytes()).expedited(),
                            framed(GCA_C_FROM, map_body(m)), Step::expect(GCA_ACK)};
    for (int i = 0; i < 16; ++i)
        script.push_back(Step::expect(GCA_CDATA));
    script.push_back(Step::expect(GCA_IACK));
    script.push_back(Step::send(GCA_RESPONSE, golden::response(0, 0)));
    open(std::move(script));
    session_->lq_dml = ZR_DML_SQL;
    sql(statement("copy table t() from 'F'").c_str());
    EXPECT_EQ(received(GCA_CDATA).size(), 16u);
    EXPECT_EQ(received(GCA_IACK).size(), 1u);
    EXPECT_TRUE(received(GCA_RESPONSE).empty());   // the server stopped it
}

}  // namespace

namespace {

TEST_F(CopyPeer, AServersInterruptThatCrossesTheClientsAttentionIsDropped)
{
    // Two whole tuples and a short one: the client sends the two and
    // interrupts the copy; the server's interrupt for a bad row among them
    // crosses the attention and comes ahead of its acknowledgement.
    { std::ofstream(file_, std::ios::binary) << std::string(10, 'r'); }
    Map m = map();
    m.direction = 1;
    testpeer::Script script{Step::expect(GCA_QUERY), framed(GCA_C_FROM, map_body(m)), Step::expect(GCA_ACK),
                            Step::expect(GCA_CDATA), Step::expect(GCA_ATTENTION),
                            Step::send(GCA_NP_INTERRUPT, Golden().i4(0).bytes()).expedited(),
                            Step::send(GCA_IACK, Golden().i4(0).bytes())};
    // The next copy's poll after row 32 finds no interrupt of its own; a
    // statement follows.
    for (const Step &step : {Step::expect(GCA_QUERY), framed(GCA_C_FROM, map_body(m)), Step::expect(GCA_ACK),
                             Step::expect(GCA_CDATA), Step::expect(GCA_RESPONSE),
                             Step::send(GCA_RESPONSE, golden::response(0, 40)), Step::expect(GCA_QUERY),
                             Step::send(GCA_RESPONSE, golden::response(0, 1))})
        script.push_back(step);
    open(std::move(script));
    session_->lq_dml = ZR_DML_SQL;
    sql(statement("copy table t() from 'F'").c_str());
    EXPECT_LT(sqlca_.sqlcode, 0);
    { std::ofstream(file_, std::ios::binary) << std::string(40 * 4, 'r'); }
    sql(statement("copy table t() from 'F'").c_str());
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(sqlca_.sqlerrd[2], 40);
    sql("delete from t");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_TRUE(received(GCA_IACK).empty());
}

}  // namespace

namespace {

TEST_F(CopyPeer, CompressedVaryingValuesAreWidenedToTheirColumns)
{
    Map m = map();
    m.tuple_size = 8;
    m.modifier = kNamesFollow | ZR_RD_COMPRESSED;
    m.table = {{8, -DB_VCH_TYPE, "b", 0}};
    m.columns = {{"b", -DB_VCH_TYPE, 8, 0, 0, 0, -1, 8}};
    // "ab" and a NULL, each as its count, its bytes and the null byte; the
    // second tuple goes on in the next message.
    open({Step::expect(GCA_QUERY), framed(GCA_C_INTO, map_body(m)), Step::expect(GCA_ACK),
          Step::send(GCA_CDATA, Bytes{2, 0, 'a', 'b', 0, 0}), Step::send(GCA_CDATA, Bytes{0, 1}),
          Step::send(GCA_RESPONSE, golden::response(0, 2))});
    session_->lq_dml = ZR_DML_SQL;
    sql(statement("copy table t() into 'F'").c_str());
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x02\0ab\0\0\0\0" "\0\0\0\0\0\0\0\x01", 16));
}

}  // namespace
