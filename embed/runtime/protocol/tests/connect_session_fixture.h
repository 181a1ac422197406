// The fixture of the tests of CONNECT as a program makes it: the run time's
// state and the environment put back after each test, scripted peers that
// take a session and answer its statements, and readers of what a peer
// received (the session parameters of GCA_MD_ASSOC, the text of GCA_QUERY).
#ifndef EMBED_PROTOCOL_TESTS_CONNECT_SESSION_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_CONNECT_SESSION_FIXTURE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "embed_connect.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_session.h"
#include "message_bodies.h"
#include "protocol_fixture.h"
#include "run_time_state.h"

namespace connect_testing {

using message_bodies::association;
using message_bodies::Association;
using message_bodies::Parm;
using message_bodies::word_at;

// A script step that answers a statement with a response of `status` and
// `rowcount`.
inline std::vector<testpeer::Step> answered(int32_t type = GCA_QUERY, int32_t status = 0x80,
                                            int32_t rowcount = -1)
{
    return {testpeer::Step::expect(type),
            testpeer::Step::send(GCA_RESPONSE, golden::response(status, rowcount))};
}

class ConnectStatement : public testing::Test {
protected:
    void SetUp() override
    {
        reset_run_time(Connections::released);
        if (ADF_CB *cb = FEadfcb())
            saved_adf_ = *cb;
        environment_.set("ZR_TIMEZONE_NAME", kZoneName);
        environment_.set("ZR_DBPROMPT", "off");
        for (const char *name :
             {"ZR_CONNECT_RETRIES", "ZR_DBMS_SERVER", "ZR_CLIENT_SL", "ZR_NUMERIC_LITERAL",
              "ZR_DATE_CENTURY_BOUNDARY", "ZR_CONNECT_LOG", "ZR_EMBED_SET", "TMZ_SYSTEM_SET",
              "TMZ_SET", "TMZ_SET_MYDB", "ZR_VCH_COMPRESS_ON", "ZR__PATH"})
            environment_.set(name, nullptr);
        sqlca_ = fresh_sqlca();
    }

    void TearDown() override
    {
        reset_run_time(Connections::released);
        for (auto &peer : peers_)
            peer->wait();
        peers_.clear();
        if (saved_adf_)
            *FEadfcb() = *saved_adf_;
        reset_library();
    }

    // A listening peer that takes a session (GCA_ACCEPT, the session
    // parameters, GCA_ACCEPT) and then plays `after`; ZR_DBMS_SERVER names
    // it for the next connect.
    testpeer::Peer &peer(testpeer::Script after = {})
    {
        testpeer::Script script = {testpeer::Step::answer(), testpeer::Step::send(GCA_ACCEPT, {}),
                                   testpeer::Step::expect(GCA_MD_ASSOC),
                                   testpeer::Step::send(GCA_ACCEPT, {})};
        script.insert(script.end(), after.begin(), after.end());
        return peer_playing(std::move(script));
    }

    // A listening peer that plays `script` after answering the request.
    testpeer::Peer &peer_playing(testpeer::Script script)
    {
        peers_.push_back(std::make_unique<testpeer::Peer>());
        testpeer::Peer &p = *peers_.back();
        p.start(std::move(script));
        environment_.set("ZR_DBMS_SERVER", p.address());
        return p;
    }

    // CONNECT in SQL as generated code makes it: ZRsqInit, then ZRsqConnect
    // with the flags padded with null pointers.
    void sql_connect(const char *target, std::vector<const char *> flags = {})
    {
        ZRsqInit(&sqlca_);
        flags.resize(13, nullptr);
        ZRsqConnect(0, target, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                    flags[7], flags[8], flags[9], flags[10], flags[11], flags[12]);
    }

    // One statement of `text` in SQL mode, ended.
    void sql(const char *text) { run_sql(sqlca_, text); }

    // What the peer received, once its script has ended: the session is
    // released first.
    const testpeer::Record &received(testpeer::Peer &p)
    {
        reset_run_time(Connections::released);
        return p.wait();
    }

    // The messages a peer took after the session was made.
    static std::vector<testpeer::Message> after_session(const testpeer::Record &record)
    {
        std::vector<testpeer::Message> found;
        bool after = false;
        for (const testpeer::Message &m : record.messages) {
            if (after)
                found.push_back(m);
            after = after || m.type == GCA_MD_ASSOC;
        }
        return found;
    }

    static std::optional<testpeer::Message> first_of(const testpeer::Record &record, uint32_t type)
    {
        for (const testpeer::Message &m : record.messages)
            if (m.type == type)
                return m;
        return std::nullopt;
    }

    static std::vector<std::string> queries(const testpeer::Record &record)
    {
        std::vector<std::string> texts;
        for (const testpeer::Message &m : record.messages)
            if (m.type == GCA_QUERY)
                texts.push_back(message_bodies::parse(m.data).text);
        return texts;
    }

    Environment environment_;
    ZRSQLCA sqlca_{};
    std::vector<std::unique_ptr<testpeer::Peer>> peers_;
    std::optional<ADF_CB> saved_adf_;
};

}  // namespace connect_testing

#endif
