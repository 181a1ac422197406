// The DRAL status rows of a logged method call against a scripted peer
// (the stand-in server speaks no DRAL): the history row appended from the
// current status row, then the current row replaced with the caller, the
// method, the date and the next revision, each between the catalog-write
// privilege's switches.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "embed_connect.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_catalog.h"
#include "fe_objects.h"
#include "golden_bodies.h"
#include "message_bodies.h"

namespace {

using testpeer::Step;

// The steps for one message of the given type and its response. Taking the type as a parameter
// lets the privilege switches and the queries share it.
std::vector<Step> answered(uint32_t type)
{
    return {Step::expect(type), Step::send(GCA_RESPONSE, golden::response(0x80, 0))};
}

TEST(StatusRows, ALoggedCallAppendsTheHistoryRowAndReplacesTheCurrentOne)
{
    testpeer::Peer peer;
    testpeer::Script script = {Step::answer(), Step::send(GCA_ACCEPT, {}), Step::expect(GCA_MD_ASSOC),
                               Step::send(GCA_ACCEPT, {})};
    // One pair of switches encloses both statements: privilege on, append, replace, privilege off.
    // The history row must come first, because the replace overwrites the values it preserves.
    for (const uint32_t type : {GCA_MD_ASSOC, GCA_QUERY, GCA_QUERY, GCA_MD_ASSOC})
        for (const Step &step : answered(type))
            script.push_back(step);
    peer.start(script);
    ::setenv("ZR_DBMS_SERVER", peer.address().c_str(), 1);
    ::setenv("ZR_TIMEZONE_NAME", "GMT", 1);

    ZRSQLCA sqlca{};
    ZRsqInit(&sqlca);
    ZRsqConnect(0, "db", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlca.sqlcode, 0);
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);

    // Both records are built by hand and zeroed, with only the fields set that the checks below
    // depend on, so no object has to be loaded through the scripted peer.
    OO_OBJECT record{};
    record.id = 20040;
    record.class_id = 1601;
    record.owner = const_cast<char *>("fred");
    OO_METHOD method{};
    method.header.id = 9201;
    method.header.name = const_cast<char *>("rename");
    EXPECT_EQ(putstatus(&record, &method), 0);
    // The session's own note of the privilege must be back at 0 once the call returns.
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    ZRsqDisconnect();

    const testpeer::Record &received = peer.wait();
    EXPECT_TRUE(received.error.empty()) << received.error;
    std::vector<message_bodies::Message> queries;
    std::vector<int32_t> protect;
    // The first association message belongs to the connection and is skipped. The flag is updated
    // at the end of each round, so only later ones are read as privilege switches.
    bool session = false;
    for (const testpeer::Message &m : received.messages) {
        if (m.type == GCA_QUERY)
            queries.push_back(message_bodies::parse(m.data));
        else if (m.type == GCA_MD_ASSOC && session)
            protect.push_back(message_bodies::association(m.data).parms.at(0).value.at(0));
        session = session || m.type == GCA_MD_ASSOC;
    }
    // The first parameter's value is 1 to switch the privilege on and 0 to switch it off again.
    EXPECT_EQ(protect, (std::vector<int32_t>{1, 0}));
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].language, 1) << "DRAL";
    EXPECT_EQ(queries[0].text, "append _zrhiststat(_zrcurstat.all)where _zrcurstat.id= ~V ");
    ASSERT_EQ(queries[0].values.size(), 1u);
    EXPECT_EQ(message_bodies::word_at(queries[0].values[0].data, 0), 20040);
    EXPECT_EQ(queries[1].language, 1);
    // The server computes the next revision from the row itself, so the revision is not among the
    // five values sent.
    EXPECT_EQ(queries[1].text,
              "replace _zrcurstat(user= ~V , method= ~V , date=date( ~V ), revision=_zrcurstat.revision+1, remarks= ~V "
              ")where _zrcurstat.id= ~V ");
    ASSERT_EQ(queries[1].values.size(), 5u);
    EXPECT_EQ(queries[1].values[0].text().substr(2), "fred");
    // The method is recorded twice: by its id 9201 here and by its name "rename" as the remarks.
    EXPECT_EQ(message_bodies::word_at(queries[1].values[1].data, 0), 9201);
    EXPECT_EQ(queries[1].values[2].text().substr(2), "now");
    EXPECT_EQ(queries[1].values[3].text().substr(2), "rename");
    EXPECT_EQ(message_bodies::word_at(queries[1].values[4].data, 0), 20040);
}

}  // namespace
