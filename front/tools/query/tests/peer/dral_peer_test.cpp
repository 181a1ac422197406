// The query generator's DRAL form against a scripted peer (the stand-in
// server speaks no DRAL): the qualification's markers as the server
// receives them, the sort clause, direct and spilled rows, a unique master
// with its detail, and the row buffer's rules.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <portlayer/cv.h>

#include "embed_connect.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_query.h"
#include "golden_bodies.h"
#include "message_bodies.h"

namespace {

using testpeer::Step;

// One result column of a scripted retrieve.
struct Column {
    std::string name;
    int16_t type;
    int32_t length;
};

// A retrieve answered with the rows given (each the bytes of one row).
void retrieved(testpeer::Script &script, const std::vector<Column> &columns, const std::vector<testpeer::Golden> &rows)
{
    // The description opens with the row width, the sum of the column lengths. Columns of 4 and 6
    // bytes give 10, so each row passed in has to be packed to exactly 10 bytes.
    int64_t width = 0;
    for (const Column &c : columns)
        width += c.length;
    testpeer::Golden description;
    description.i4(width).i4(1).i4(1).i4(static_cast<int64_t>(columns.size()));
    for (const Column &c : columns)
        description.i4(0).i4(c.length).i2(c.type).i2(0).i4(static_cast<int64_t>(c.name.size())).text(c.name);
    // The steps are scripted in the order of the exchange: the query is expected before its
    // description, rows and response. The response carries the number of rows, and the tests
    // compare rowcount() with that same number.
    script.push_back(Step::expect(GCA_QUERY));
    script.push_back(Step::send(GCA_TDESCR, description.bytes()));
    for (const testpeer::Golden &row : rows)
        script.push_back(Step::send(GCA_TUPLES, row.bytes()));
    script.push_back(Step::send(GCA_RESPONSE, golden::response(GCA_RS_END_QUERY, static_cast<int32_t>(rows.size()))));
}

// Four bytes fill a row only if the retrieve has a single integer column of length 4.
testpeer::Golden integer_row(int32_t v) { return testpeer::Golden().i4(v); }

// Gives each test a scripted peer and a spill directory of its own. A test builds its script,
// calls start() to connect, runs the generator, and calls texts() last, since that ends the
// session.
class DralPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // directory, so that spill_files() counts this program's files alone.
        spill_ = std::filesystem::temp_directory_path() / ("qg_dral_" + std::to_string(::getpid()));
        std::filesystem::create_directories(spill_);
        ::setenv("TMPDIR", spill_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(spill_); }

    void start(testpeer::Script script)
    {
        // The connect exchange goes in front of the test's own steps, so a test scripts nothing
        // but what follows a successful connect.
        testpeer::Script full = {Step::answer(), Step::send(GCA_ACCEPT, {}), Step::expect(GCA_MD_ASSOC),
                                 Step::send(GCA_ACCEPT, {})};
        full.insert(full.end(), script.begin(), script.end());
        peer_.start(full);
        ::setenv("ZR_DBMS_SERVER", peer_.address().c_str(), 1);
        ::setenv("ZR_TIMEZONE_NAME", "GMT", 1);
        // The sqlca is set up before the connect because the outcome is read from it just below.
        // It is a member, not a local, so it outlives this method.
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, "db", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlca_.sqlcode, 0);
    }

    // The query texts the peer received.
    std::vector<std::string> texts()
    {
        // The session is ended before the peer's record is read, so the record covers the whole
        // exchange. No embedded statement can follow in the test.
        ZRsqDisconnect();
        const testpeer::Record &received = peer_.wait();
        EXPECT_TRUE(received.error.empty()) << received.error;
        std::vector<std::string> found;
        // Messages of other types are passed over and the order of arrival is kept, so element 0
        // is the first query sent.
        for (const testpeer::Message &m : received.messages)
            if (m.type == GCA_QUERY)
                found.push_back(message_bodies::parse(m.data).text);
        return found;
    }

    int spill_files() const
    {
        // Counts directory entries, not open files: a spill file that is unlinked but still being
        // read counts as 0.
        int n = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(spill_))
            ++n;
        return n;
    }

    static int rowcount()
    {
        // Starting from -1 tells an inquiry that stored nothing from a true count of 0.
        int32_t count = -1;
        ZReqinq(1, 30, 4, &count, "rowcount");
        return count;
    }

    ZRSQLCA sqlca_{};
    testpeer::Peer peer_;
    std::filesystem::path spill_;
};

// Runs one descriptor twice: first with a qualification that has a marker for each kind of value,
// then with none but with a sort clause. The texts are compared at the end, once the peer has
// recorded both.
TEST_F(DralPeer, TheQualificationsMarkersAreSentAsQuotedStringsAndNumbers)
{
    testpeer::Script script;
    retrieved(script, {{"RET_VAR1", 30, 4}}, {integer_row(5)});
    retrieved(script, {{"RET_VAR1", 30, 4}}, {});
    start(script);
    int32_t a = 0;
    // The sizes array has one entry more than the results. The length of the first result stands
    // at index 1, not 0.
    void *results[] = {&a};
    int32_t sizes[] = {4, 4};
    // The strings each try one quoting rule. Trailing blanks are cut and inner quotes get a
    // backslash. A backslash at the end or before a quote is doubled, as it would otherwise escape
    // the quote after it. In the pattern, the backslash before the star goes out unchanged.
    const char *said = "say \"hi\"   ";
    float ratio = 1.5f;
    int16_t small = 7;
    const char *trailing = "ab\\";
    const char *quoted = "a\\\"b";
    const char *pattern = "\\*";
    // The values are matched to the markers by position, so this order has to follow the order of
    // the markers in qd_qual. The closing %% takes no value and is sent as two percent signs.
    void *values[] = {const_cast<char *>(said), &ratio, &small, const_cast<char *>(trailing),
                      const_cast<char *>(quoted), const_cast<char *>(pattern)};
    QDESC_DRAL d{};
    d.qd_target = const_cast<char *>("%i4 = t.a");
    d.qd_results = results;
    d.qd_sizes = sizes;
    d.qd_qual = const_cast<char *>("t.b = %c and t.c = %f4 and t.d = %i2 and t.e = %c and t.f = %c and "
                                   "t.g = %c and 100%%");
    d.qd_qualvalues = values;
    int32_t status = 0;
    // The run is started through ZRQG_generate and continued through QG_generate, so both entry
    // points have to work on the same state of the descriptor.
    ASSERT_EQ(ZRQG_generate(reinterpret_cast<QDESC *>(&d), 'C', &status), 0);
    EXPECT_EQ(status, QG_STATUS_ROW);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(QG_inquery(reinterpret_cast<QDESC *>(&d)), 1);
    ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'B', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(rowcount(), 1);

    // With two sort names and no qualification.
    const char *names[] = {"1", "2", nullptr};
    // The null ends the list of names; the directions have no end mark and are paired with the
    // names by index. The name "1" becomes RET_VAR1 in the sort clause, with direction a.
    const char *directions[] = {"a", "d"};
    d.qd_qual = nullptr;
    d.qd_sortnames = const_cast<char **>(names);
    d.qd_sortdirs = const_cast<char **>(directions);
    // The descriptor is started again without being freed in between. This retrieve is scripted
    // without rows, so the start itself reports the end.
    ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'C', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    QG_free(reinterpret_cast<QDESC *>(&d));

    // The expected number is made with CVfa instead of being spelled out. 1.5 is exact in a float
    // and in a double, so widening the value does not change its digits.
    char number[40];
    int16_t length = 0;
    CVfa(1.5, 28, 10, 'e', '.', number, &length);
    const std::vector<std::string> sent = texts();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::string("retrieve(RET_VAR1 = t.a)where t.b = \"say \\\"hi\\\"\" and t.c = ") + number +
                           " and t.d = 7 and t.e = \"ab\\\\\" and t.f = \"a\\\\\\\"b\" and t.g = \"\\*\" and 100%%");
    EXPECT_EQ(sent[1], "retrieve(RET_VAR1 = t.a)where 1 = 1 sort by RET_VAR1:a,RET_VAR2:d");
}

// Runs the same query with F and then G and expects the same rows and the same text from both.
// Only the way the rows reach the caller may differ.
TEST_F(DralPeer, SpilledRowsAreTheRowsOfTheDirectQuery)
{
    testpeer::Script script;
    for (int i = 0; i < 2; ++i)
        retrieved(script, {{"RET_VAR1", 30, 4}, {"RET_VAR2", 20, 6}},
                  {testpeer::Golden().i4(1).text("ab    "), testpeer::Golden().i4(2).text("cdef  ")});
    start(script);
    int32_t a = 0;
    // Six bytes of text and a terminator: b is read as a C string below.
    char b[7] = "";
    void *results[] = {&a, b};
    int32_t sizes[] = {4, 4, 6};
    QDESC_DRAL d{};
    d.qd_target = const_cast<char *>("%i4 = t.a, %c = t.b");
    d.qd_results = results;
    d.qd_sizes = sizes;
    std::vector<std::string> rows[2];
    const int actions[] = {'F', 'G'};
    for (int i = 0; i < 2; ++i) {
        int32_t status = 0;
        ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), actions[i], &status), 0);
        if (actions[i] == 'G') {
            EXPECT_EQ(spill_files(), 0) << "the spill file is unlinked while it is read";
        }
        // Each row is trimmed and copied before B is called, because the next row overwrites a and
        // b. Trimming turns "ab" with four blanks into "ab", which gives "1:ab;".
        while (status == QG_STATUS_ROW) {
            EXPECT_EQ(QG_trmwhite(reinterpret_cast<QDESC *>(&d)), 0);
            rows[i].push_back(std::to_string(a) + ":" + b + ";");
            ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'B', &status), 0);
        }
        EXPECT_EQ(rowcount(), 2);
    }
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1:ab;", "2:cdef;"}));
    EXPECT_EQ(rows[1], rows[0]);
    QG_free(reinterpret_cast<QDESC *>(&d));
    // This compares addresses: the descriptor must hold the caller's own array again, not an equal
    // copy.
    EXPECT_EQ(d.qd_results, results) << "the caller's pointers are back";
    EXPECT_EQ(spill_files(), 0);
    const std::vector<std::string> sent = texts();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "retrieve unique(RET_VAR1 = t.a, RET_VAR2 = t.b)where 1 = 1");
    EXPECT_EQ(sent[1], sent[0]);
}

TEST_F(DralPeer, ADetailOfAUniqueMasterIsStartedUnique)
{
    testpeer::Script script;
    retrieved(script, {{"RET_VAR1", 30, 4}}, {integer_row(1), integer_row(2)});
    retrieved(script, {{"RET_VAR1", 30, 4}}, {integer_row(10)});
    retrieved(script, {{"RET_VAR1", 30, 4}}, {});
    start(script);
    int32_t id = 0;
    int32_t line = 0;
    void *master_results[] = {&id};
    void *detail_results[] = {&line};
    int32_t sizes[] = {4, 4};
    QDESC_DRAL detail{};
    detail.qd_target = const_cast<char *>("%i4 = d.line");
    detail.qd_results = detail_results;
    detail.qd_sizes = sizes;
    QDESC_DRAL master{};
    master.qd_target = const_cast<char *>("%i4 = m.id");
    master.qd_results = master_results;
    master.qd_sizes = sizes;
    // Only the master is handed to the generator and freed; the detail is reached through this
    // link.
    master.qd_detail = &detail;
    int32_t status = 0;
    std::vector<std::string> seen;
    ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&master), 'F', &status), 0);
    while (status != QG_STATUS_END) {
        seen.push_back(std::to_string(status) + ":" + std::to_string(id) + "/" + std::to_string(line));
        ASSERT_EQ(QG_generate(reinterpret_cast<QDESC *>(&master), 'B', &status), 0);
    }
    // 131 comes with a detail row and 130 when a master's details are used up. Master 2 has none,
    // so it goes straight to 130, and line still holds the 10 of master 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"131:1/10", "130:1/10", "130:2/10"}));
    QG_free(reinterpret_cast<QDESC *>(&master));
    const std::vector<std::string> sent = texts();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "retrieve unique(RET_VAR1 = d.line)where 1 = 1");
    EXPECT_EQ(spill_files(), 0);
}

TEST_F(DralPeer, ValueDescriptorsMixedWithOtherResultsAreRefused)
{
    // With an empty script the peer expects no query, so the refusal has to come before anything
    // is sent.
    start({});
    DB_DATA_VALUE value{};
    char data[4];
    value.db_data = data;
    value.db_length = 4;
    value.db_datatype = 30;
    int32_t b = 0;
    void *results[] = {&value, &b};
    int32_t sizes[] = {4, 4};
    QDESC_DRAL d{};
    // The %a result points to a DB_DATA_VALUE while the %i4 result points to a plain integer. It
    // is this mixture that is refused.
    d.qd_target = const_cast<char *>("%a = t.a, %i4 = t.b");
    d.qd_results = results;
    d.qd_sizes = sizes;
    int32_t status = 0;
    EXPECT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'E', &status), QG_NO_MEMORY);
    EXPECT_EQ(status, QG_STATUS_END);
    QG_free(reinterpret_cast<QDESC *>(&d));
    // After the free there is no state left whose row could be trimmed.
    EXPECT_EQ(QG_trmwhite(reinterpret_cast<QDESC *>(&d)), QG_NO_STATE);
    EXPECT_EQ(spill_files(), 0);
    EXPECT_TRUE(texts().empty());
}

}  // namespace
