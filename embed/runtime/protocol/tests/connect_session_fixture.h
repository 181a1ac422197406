// The fixture of the tests of CONNECT as a program makes it: the run time's
// state and the environment put back after each test, scripted peers that
// take a session and answer its statements, and readers of what a peer
// received (the session parameters of GCA_MD_ASSOC, the text of GCA_QUERY).
#ifndef EMBED_PROTOCOL_TESTS_CONNECT_SESSION_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_CONNECT_SESSION_FIXTURE_H

#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <portlayer/me.h>

#include "connect_fixture.h"
#include "embed_connect.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_session.h"
#include "protocol_fixture.h"

namespace connect_testing {

// One session parameter as it went on the wire.
struct Parm {
    int32_t code = 0;
    int32_t type = 0;
    testpeer::Bytes value;
    std::string text() const { return std::string(value.begin(), value.end()); }
};

inline int32_t word(const testpeer::Bytes &data, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return static_cast<int32_t>(value);
}

// The count and parameters of a GCA_MD_ASSOC body; one that does not parse
// whole fails the test.
struct Association {
    int32_t count = -1;
    std::vector<Parm> parms;

    // The parameters of `code`, in order.
    std::vector<Parm> of(int32_t code) const
    {
        std::vector<Parm> found;
        for (const Parm &p : parms)
            if (p.code == code)
                found.push_back(p);
        return found;
    }
};

inline Association association(const testpeer::Bytes &data)
{
    Association out;
    if (data.size() < 4) {
        ADD_FAILURE() << "no count";
        return out;
    }
    out.count = word(data, 0);
    std::size_t at = 4;
    while (at < data.size()) {
        if (data.size() - at < 16) {
            ADD_FAILURE() << "a parameter head is cut at " << at;
            return out;
        }
        Parm p;
        p.code = word(data, at);
        p.type = word(data, at + 4);
        const int32_t length = word(data, at + 12);
        at += 16;
        if (length < 0 || static_cast<std::size_t>(length) > data.size() - at) {
            ADD_FAILURE() << "a value runs past the message at " << at;
            return out;
        }
        p.value.assign(data.begin() + static_cast<long>(at),
                       data.begin() + static_cast<long>(at) + length);
        at += static_cast<std::size_t>(length);
        out.parms.push_back(p);
    }
    return out;
}

// The query text of a GCA_QUERY body: its text values joined, each
// without its terminating NUL.
inline std::string query_text(const testpeer::Bytes &data)
{
    std::string text;
    std::size_t at = GCA_Q_DATA_HEAD_SIZE;
    while (at + 12 <= data.size()) {
        const int32_t type = word(data, at);
        const int32_t length = word(data, at + 8);
        at += 12;
        if (length < 0 || static_cast<std::size_t>(length) > data.size() - at) {
            ADD_FAILURE() << "a value runs past the query at " << at;
            break;
        }
        if (type == GCA_QTXT_TYPE) {
            std::string piece(data.begin() + static_cast<long>(at),
                              data.begin() + static_cast<long>(at) + length);
            if (!piece.empty() && piece.back() == '\0')
                piece.pop_back();
            text += piece;
        }
        at += static_cast<std::size_t>(length);
    }
    return text;
}

// Puts the run time back as it is at load: every session dropped (its
// association released), the stack emptied, both static blocks cleared and
// what they own freed. The exit routine stays registered.
inline void reset_run_time()
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    global.lg_session_hook = nullptr;
    while (global.lg_sessions != nullptr) {
        ZR_LBQ_SESSION *block = global.lg_sessions;
        ZRlbqcb = block;
        ZRcgc_disconnect(&block->lq_cgc, 0);
        ZRLQsdSessionDrop(block->lq_sid);
    }
    while (global.lg_stack.st_next != nullptr)
        ZRLQspSessionPop();
    for (char **name : {&global.lg_embed_gcafile, &global.lg_embed_qryfile,
                        &global.lg_embed_tracefile, &global.lg_gca_trace.tr_file_name,
                        &global.lg_qry_trace.tr_file_name, &global.lg_svr_trace.tr_file_name})
        if (*name != nullptr)
            MEfree(*name);
    ZR_LBQ_SESSION &fallback = *ZRsvlbqcb;
    for (char *owned : {fallback.lq_error.err_text, fallback.lq_error.err_status_text,
                        fallback.lq_error.err_msg_text, fallback.lq_with_text})
        if (owned != nullptr)
            MEfree(owned);
    const int32_t exit_bits = global.lg_exit_bits;
    global = ZR_LBQ_GLOBAL{};
    global.lg_exit_bits = exit_bits;
    fallback = ZR_LBQ_SESSION{};
    ZRlbqcb = ZRsvlbqcb;
    sZRLIBQgdata = ZR_LBQ_GDATA{};
}

// A communications area as a program declares it.
inline ZRSQLCA fresh_sqlca()
{
    ZRSQLCA area{};
    std::memcpy(area.sqlcaid, "SQLCA   ", 8);
    area.sqlcabc = sizeof(ZRSQLCA);
    return area;
}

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
        reset_run_time();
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
        reset_run_time();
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

    // What the peer received, once its script has ended: the session is
    // released first.
    const testpeer::Record &received(testpeer::Peer &p)
    {
        reset_run_time();
        return p.wait();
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
                texts.push_back(query_text(m.data));
        return texts;
    }

    Environment environment_;
    ZRSQLCA sqlca_{};
    std::vector<std::unique_ptr<testpeer::Peer>> peers_;
    std::optional<ADF_CB> saved_adf_;
};

}  // namespace connect_testing

#endif
