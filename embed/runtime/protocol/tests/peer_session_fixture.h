// The fixture of the tests that drive the run time's statement calls over a
// scripted peer: a current session 1 whose connection goes to the peer, the
// run time's blocks put back after each test, golden bodies of row
// descriptions, rows and query ids as the peer sends them, and the messages
// the peer received.
#ifndef EMBED_PROTOCOL_TESTS_PEER_SESSION_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_PEER_SESSION_FIXTURE_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "connect_fixture.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_session.h"
#include "message_bodies.h"
#include "protocol_fixture.h"
#include "run_time_state.h"

// The run time's own calls the tests reach directly.
extern "C" int32_t ZRhdl_gca(int32_t operation, void *record);

namespace peer_session {

using message_bodies::Message;
using message_bodies::parse;
using message_bodies::Value;
using message_bodies::word_at;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

constexpr int32_t kNamesFollow = 0x1;

// A column of a row description.
struct Column {
    int32_t length = 0;
    int32_t type = 0;
    std::string name;
    int32_t prec = 0;
};

// GCA_TD_DATA: row size, result modifier, description id, count, then per
// column its 12-byte descriptor (data pointer 0), its name length and name.
inline Bytes descriptor(const std::vector<Column> &columns, int32_t modifier = kNamesFollow)
{
    int64_t row_size = 0;
    for (const Column &c : columns)
        row_size += c.length;
    Golden g;
    g.i4(row_size).i4(modifier).i4(1).i4(static_cast<int64_t>(columns.size()));
    for (const Column &c : columns)
        g.i4(0).i4(c.length).i2(c.type).i2(c.prec).i4(static_cast<int64_t>(c.name.size())).text(c.name);
    return g.bytes();
}

// A varchar column value of `length` bytes (count, characters, padding).
inline Golden &varchar(Golden &g, const std::string &text, int32_t length, char pad = '\0')
{
    g.i2(static_cast<int64_t>(text.size())).text(text);
    const auto used = static_cast<int32_t>(text.size()) + 2;
    if (length > used)
        g.append(Bytes(static_cast<std::size_t>(length - used), static_cast<std::uint8_t>(pad)));
    return g;
}

// The server's query id: two numbers and a name blank-padded to 64.
inline Bytes query_id(int32_t first, int32_t second, const std::string &name)
{
    std::string padded = name;
    padded.resize(GCA_NAME_SIZE, ' ');
    return Golden().i4(first).i4(second).text(padded).bytes();
}

// The sessions' connections belong to the protocol fixture: a reset only
// unhooks them.
class PeerSession : public Protocol {
protected:
    void SetUp() override
    {
        Protocol::SetUp();
        reset_run_time(Connections::detached);
        environment_.set("ZR_VCH_COMPRESS_ON", nullptr);
        sqlca_ = fresh_sqlca();
    }

    void TearDown() override
    {
        reset_run_time(Connections::detached);
        Protocol::TearDown();
    }

    // A session 1 over a connection to a peer playing `script` at `level`
    // with buffers of `buffer_size`, current, in DRAL, with its own copy of
    // the front end's datatype block (the capabilities of its protocol
    // level). An earlier session and its peer are gone first.
    void open(testpeer::Script script, int32_t level = 61, int32_t buffer_size = kBufferSize)
    {
        reset_run_time(Connections::detached);
        disconnect();
        connect(std::move(script), level, buffer_size);
        conn_->cg_callback = ZRhdl_gca;
        int32_t id = 1;
        ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
        session_ = ZRglbcb->lg_sessions;
        auto *adf = static_cast<ADF_CB *>(ZRMEreqmem(0, sizeof(ADF_CB), 1, nullptr));
        ASSERT_NE(adf, nullptr);
        *adf = *FEadfcb();
        adf->adf_proto_level = level >= 60 ? 0xD : 0;
        session_->lq_adf = adf;
        session_->lq_cgc = conn_;
        session_->lq_dml = ZR_DML_DRAL;
        ZRLQssSwitchSession(session_);
    }

    // A message the peer sends, cut into frames its client's buffers hold.
    static Step framed(int32_t type, Bytes data)
    {
        std::vector<std::size_t> sizes;
        for (std::size_t left = data.size(); left > 0;) {
            const std::size_t size = std::min<std::size_t>(left, kDataArea);
            sizes.push_back(size);
            left -= size;
        }
        Step step = Step::send(static_cast<uint32_t>(type), std::move(data));
        if (sizes.size() > 1)
            step.frames(sizes);
        return step;
    }

    // A SELECT answered with `columns`, the rows' bytes as one GCA_TUPLES
    // message (none when empty) and a response of `rows` rows.
    static testpeer::Script selected(const std::vector<Column> &columns, const Bytes &rows,
                                     int32_t row_count, int32_t modifier = kNamesFollow)
    {
        testpeer::Script script{Step::expect(GCA_QUERY), framed(GCA_TDESCR, descriptor(columns, modifier))};
        if (!rows.empty())
            script.push_back(framed(GCA_TUPLES, rows));
        script.push_back(Step::send(
            GCA_RESPONSE, golden::response(row_count == 0 ? GCA_RS_END_QUERY : 0, row_count)));
        return script;
    }

    static testpeer::Script joined(std::initializer_list<testpeer::Script> parts)
    {
        testpeer::Script script;
        for (const testpeer::Script &part : parts)
            script.insert(script.end(), part.begin(), part.end());
        return script;
    }

    // One statement of `text` in SQL mode, ended.
    void sql(const char *text) { run_sql(sqlca_, text); }

    // Starts a SELECT loop of `text` in SQL mode, as generated code does.
    void select(const char *text)
    {
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
        ZRretinit(nullptr, 0);
    }

    // The messages of `type` the peer received, once its script ran.
    std::vector<testpeer::Message> received(uint32_t type)
    {
        std::vector<testpeer::Message> found;
        for (const testpeer::Message &m : messages())
            if (m.type == type)
                found.push_back(m);
        return found;
    }

    // The texts of the queries the peer received.
    std::vector<std::string> query_texts()
    {
        std::vector<std::string> found;
        for (const testpeer::Message &m : received(GCA_QUERY))
            found.push_back(parse(m.data).text);
        return found;
    }

    std::string sqlstate() const { return std::string(ZRglbcb->lg_sqlstate, DB_SQLSTATE_LENGTH); }
    std::string message_text() const { return std::string(sqlca_.sqlerrmc, sqlca_.sqlerrml); }

    Environment environment_;
    ZR_LBQ_SESSION *session_ = nullptr;
    ZRSQLCA sqlca_{};
};

}  // namespace peer_session

#endif
