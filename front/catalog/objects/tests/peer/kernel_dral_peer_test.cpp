// The kernel's DRAL statements against a scripted peer (the stand-in
// server speaks no DRAL): a Reference's name checked among the master's
// references and its table's columns before "initDb" fills it, and a
// message timed between two readings of the session's counters.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "base/tests/recorded_errors.h"
#include "embed_connect.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_catalog.h"
#include "fe_objects.h"
#include "golden_bodies.h"
#include "message_bodies.h"

namespace {

using testpeer::Step;

// The type code that retrieved() writes for each column it describes, next to a length of 4 bytes,
// so a row's values can follow as plain four-byte integers.
constexpr int32_t kIntegerType = 30;

// Scripts one statement that returns no rows: the peer waits for a query, then sends a bare
// response. Steps are played in order, so the calls that build a script must follow the order in
// which the kernel sends its queries.
void answered(testpeer::Script &script)
{
    script.push_back(Step::expect(GCA_QUERY));
    script.push_back(Step::send(GCA_RESPONSE, golden::response(0, 0)));
}

// A retrieve answered with one row of integer columns (none: no row).
void retrieved(testpeer::Script &script, const std::vector<std::string> &names, const std::vector<int32_t> &row)
{
    testpeer::Golden description;
    // The description starts with the width of a row, four bytes for each column, so four names
    // give 16. The number of columns comes last, just before the columns themselves.
    description.i4(4 * static_cast<int64_t>(names.size())).i4(1).i4(1).i4(static_cast<int64_t>(names.size()));
    for (const std::string &name : names)
        description.i4(0).i4(4).i2(kIntegerType).i2(0).i4(static_cast<int64_t>(name.size())).text(name);
    script.push_back(Step::expect(GCA_QUERY));
    script.push_back(Step::send(GCA_TDESCR, description.bytes()));
    // An empty row sends no tuple message at all. The response below then carries the end-of-query
    // flag and a row count of 0 instead of 1, which is how the kernel learns that nothing was
    // found.
    if (!row.empty()) {
        testpeer::Golden values;
        for (const int32_t value : row)
            values.i4(value);
        script.push_back(Step::send(GCA_TUPLES, values.bytes()));
    }
    script.push_back(Step::send(GCA_RESPONSE, golden::response(row.empty() ? GCA_RS_END_QUERY : 0,
                                                               row.empty() ? 0 : 1)));
}

class KernelDral : public ::testing::Test {
protected:
    // Connects to a peer that plays `script` after the connection, starts
    // the object system and records the reports.
    void start(testpeer::Script script)
    {
        // The connection's own exchange comes before the test's steps: the connect is answered and
        // accepted, then the session parameters are expected and accepted. Without these four
        // steps the first scripted query would meet the wrong message.
        testpeer::Script full = {Step::answer(), Step::send(GCA_ACCEPT, {}), Step::expect(GCA_MD_ASSOC),
                                 Step::send(GCA_ACCEPT, {})};
        full.insert(full.end(), script.begin(), script.end());
        peer_.start(full);
        ::setenv("ZR_DBMS_SERVER", peer_.address().c_str(), 1);
        ::setenv("ZR_TIMEZONE_NAME", "GMT", 1);
        // The communications area is registered before the connect, so the connect's outcome can
        // be read from sqlcode below.
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, "db", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlca_.sqlcode, 0);
        ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
        ZROOinit(nullptr);
    }

    // The query texts the peer received, with their values.
    std::vector<message_bodies::Message> queries()
    {
        // The session is closed before the peer's record is collected, so this call comes last in
        // a test, after every statement it wants to see. Messages other than queries, such as the
        // privilege switches, are left out of the result.
        ZRsqDisconnect();
        const testpeer::Record &received = peer_.wait();
        EXPECT_TRUE(received.error.empty()) << received.error;
        std::vector<message_bodies::Message> found;
        for (const testpeer::Message &m : received.messages)
            if (m.type == GCA_QUERY)
                found.push_back(message_bodies::parse(m.data));
        return found;
    }

    // Looks for the code anywhere in the reports recorded so far. Earlier reports still count, so
    // a test that expects a code from one particular call clears errors_shown first.
    static bool shown(const std::string &code)
    {
        for (const std::string &text : errors_shown)
            if (text.find(code) != std::string::npos)
                return true;
        return false;
    }

    // The run time keeps the connect's communications area for the
    // statements that follow.
    ZRSQLCA sqlca_{};
    RecordedErrors errors_;
    testpeer::Peer peer_;
};

// Sends with up to seven argument words, as many as the Reference's "initDb" is given here, and
// fills the remaining words of OOsnd with zeros.
intptr_t send(int32_t id, const char *selector, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0,
              intptr_t a4 = 0, intptr_t a5 = 0, intptr_t a6 = 0, intptr_t a7 = 0)
{
    return OOsnd(id, selector, a1, a2, a3, a4, a5, a6, a7, 0, 0, 0, 0, 0);
}

// Passes a text as an argument word. Only the pointer travels, so the text must live at least as
// long as the call; the literals used here do.
intptr_t word(const char *text) { return reinterpret_cast<intptr_t>(text); }

// Three tries at "initDb" on one object use up eight queries. The first stops at the reference
// check (2 queries), the second passes it and stops at the column check (3), and the third passes
// both (3).
TEST_F(KernelDral, AReferenceNameTakenByAReferenceOrAColumnOfTheMasterIsRefused)
{
    testpeer::Script script;
    answered(script);
    retrieved(script, {"anyOther"}, {1});
    answered(script);
    retrieved(script, {"anyOther"}, {0});
    retrieved(script, {"anyOther"}, {1});
    answered(script);
    // The third try gets no row from either check, where the second got a row holding 0 from the
    // first one. Both replies must count as "name not taken".
    retrieved(script, {"anyOther"}, {});
    retrieved(script, {"anyOther"}, {});
    start(script);
    // Allocation only reserves a temporary object; "initDb" fills it. A refused try leaves the
    // object usable, so the same id serves all three tries.
    const auto id = static_cast<int32_t>(send(OO_REFERENCE_CLASS, _zrOOalloc, OO_NEW_TEMPORARY));
    ASSERT_NE(id, 0);
    // The codes stand in the order of the scripted replies: the reference check answers 1 in the
    // first round, the column check in the second.
    for (const char *refused : {"E_OO003A", "E_OO003B"}) {
        errors_shown.clear();
        EXPECT_EQ(send(id, _initDb, word("parts"), word(""), 1601, -1, word("owner_id"), 1601, 0), 0);
        EXPECT_TRUE(shown(refused)) << refused;
    }
    // Master and detail, and the two delete rules, get different values here, so a mix-up between
    // the arguments would show in the fields below.
    EXPECT_EQ(send(id, _initDb, word("parts"), word("its parts"), 1601, 1, word("owner_id"), 1602, -1), id);
    const auto *reference = reinterpret_cast<const OO_REFERENCE *>(OOp(id));
    EXPECT_STREQ(reference->header.name, "parts");
    EXPECT_STREQ(reference->header.short_remark, "its parts");
    EXPECT_EQ(reference->master, 1601);
    EXPECT_EQ(reference->mdelete, 1);
    EXPECT_STREQ(reference->connector, "owner_id");
    EXPECT_EQ(reference->detail, 1602);
    EXPECT_EQ(reference->ddelete, -1);
    const std::vector<message_bodies::Message> sent = queries();
    ASSERT_EQ(sent.size(), 8u);
    for (const message_bodies::Message &m : sent)
        EXPECT_EQ(m.language, 1) << "DRAL";
    EXPECT_EQ(sent[0].text, "range of attribute=attribute");
    EXPECT_EQ(sent[1].text, "retrieve(anyOther=any(zrreference.id where zrreference.master= ~V and "
                            "zrreference.id=zr_objects.object_id and zr_objects.object_name= ~V ))");
    ASSERT_EQ(sent[1].values.size(), 2u);
    EXPECT_EQ(message_bodies::word_at(sent[1].values[0].data, 0), 1601);
    // The text value carries two bytes ahead of its characters, and substr(2) drops them before
    // the comparison.
    EXPECT_EQ(sent[1].values[1].text().substr(2), "parts");
    // Query 4 is the column check of the second try: queries 0 and 1 belong to the first try, 2
    // and 3 are the second's range statement and reference check.
    EXPECT_EQ(sent[4].text, "retrieve(anyOther=any(zrclass.id where zrclass.id= ~V and "
                            "zrclass.table=attribute.attrelid and attribute.attowner=usercode and "
                            "attribute.attname= ~V ))");
    ASSERT_EQ(sent[4].values.size(), 2u);
    EXPECT_EQ(message_bodies::word_at(sent[4].values[0].data, 0), 1601);
}

TEST_F(KernelDral, ATimedMessageLogsAndPrintsTheCountersItUsed)
{
    testpeer::Script script;
    retrieved(script, {"et1", "cpu1", "dio1", "pf1"}, {10, 100, 5, 1});
    // The second reading is higher in every counter, and by amounts that are mostly different:
    // 13-10=3, 160-100=60, 9-5=4 and 4-1=3.
    retrieved(script, {"et2", "cpu2", "dio2", "pf2"}, {13, 160, 9, 4});
    // The timing row goes to its catalog under the catalog-write privilege.
    for (const uint32_t type : {GCA_MD_ASSOC, GCA_QUERY, GCA_MD_ASSOC}) {
        // The three rounds are the switch that turns the privilege on, the append, and the switch
        // that turns it off; each waits for its own response.
        script.push_back(Step::expect(type));
        script.push_back(Step::send(GCA_RESPONSE, golden::response(0, 0)));
    }
    start(script);
    testing::internal::CaptureStdout();
    // Timing is transparent to the caller: the result is that of the timed "class" message itself,
    // the class of object 1601.
    EXPECT_EQ(send(1601, zrOOtime, word("class")), OO_CLASS_CLASS);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The real time differs from run to run, so any digits pass there. The four counters come from
    // the script and must match exactly, as must the whole line.
    EXPECT_TRUE(std::regex_match(printed, std::regex("real=[0-9]+, et=3, cpu=60, dio=4, pf=3\n"))) << printed;
    const std::vector<message_bodies::Message> sent = queries();
    // Only the two readings and the append are counted, since queries() drops the privilege
    // switches.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].text, "retrieve(et1=_et_sec, cpu1=_cpu_ms, dio1=_dio_cnt, pf1=_pfault_cnt)");
    EXPECT_EQ(sent[1].text, "retrieve(et2=_et_sec, cpu2=_cpu_ms, dio2=_dio_cnt, pf2=_pfault_cnt)");
    EXPECT_EQ(sent[2].text, "append zrperform(stamp= ~V , id= ~V , class= ~V , op= ~V , et= ~V , cpu= ~V , "
                            "dio= ~V , pf= ~V )");
    ASSERT_EQ(sent[2].values.size(), 8u);
    EXPECT_EQ(sent[2].values[0].text().substr(2), "now");
    EXPECT_EQ(message_bodies::word_at(sent[2].values[1].data, 0), 1601);
    EXPECT_EQ(message_bodies::word_at(sent[2].values[2].data, 0), OO_CLASS_CLASS);
    EXPECT_EQ(sent[2].values[3].text().substr(2), "class");
    // Values 4 to 7 of the append are et, cpu, dio and pf, the same differences as in the printed
    // line.
    const int32_t differences[] = {3, 60, 4, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(message_bodies::word_at(sent[2].values[4 + i].data, 0), differences[i]);
}

}  // namespace
