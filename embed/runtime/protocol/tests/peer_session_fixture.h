// The fixture of the tests that drive the run time's statement calls over a
// scripted peer: a current session 1 whose connection goes to the peer, the
// run time's blocks put back after each test, golden bodies of row
// descriptions, rows and query ids as the peer sends them, and readers of
// the query and invoke messages the peer received.
#ifndef EMBED_PROTOCOL_TESTS_PEER_SESSION_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_PEER_SESSION_FIXTURE_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <portlayer/me.h>

#include "connect_fixture.h"
#include "embed_host_values.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_session.h"
#include "protocol_fixture.h"

// The run time's own calls the tests reach directly.
extern "C" int32_t ZRhdl_gca(int32_t operation, void *record);

namespace peer_session {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

constexpr int32_t kNoTransaction = 0x80;
constexpr int32_t kNoRows = 0x10;
constexpr int32_t kNamesFollow = 0x1;

inline int32_t word_at(const Bytes &data, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return static_cast<int32_t>(value);
}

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

// One data value of a message.
struct Value {
    int32_t type = 0;
    int32_t prec = 0;
    int32_t length = 0;
    Bytes data;
    std::string text() const { return std::string(data.begin(), data.end()); }
};

// A query-text message (GCA_QUERY, GCA_DEFINE): its head, its text (each
// text value without its NUL) and its other values in order; or an
// invoke: the raw query id, then its values.
struct Message {
    int32_t language = 0;
    int32_t modifier = 0;
    Bytes raw_id;
    std::string text;
    std::vector<Value> values;
};

inline Message parse(const Bytes &data, bool query_text = true)
{
    Message message;
    std::size_t at = 0;
    if (query_text) {
        if (data.size() < GCA_Q_DATA_HEAD_SIZE) {
            ADD_FAILURE() << "no query head";
            return message;
        }
        message.language = word_at(data, 0);
        message.modifier = word_at(data, 4);
        at = GCA_Q_DATA_HEAD_SIZE;
    } else {
        if (data.size() < GCA_ID_SIZE) {
            ADD_FAILURE() << "no query id";
            return message;
        }
        message.raw_id.assign(data.begin(), data.begin() + GCA_ID_SIZE);
        at = GCA_ID_SIZE;
    }
    while (at + GCA_VALUE_HEAD_SIZE <= data.size()) {
        Value value{word_at(data, at), word_at(data, at + 4), word_at(data, at + 8), {}};
        at += GCA_VALUE_HEAD_SIZE;
        if (value.length < 0 || static_cast<std::size_t>(value.length) > data.size() - at) {
            ADD_FAILURE() << "a value runs past the message at " << at;
            return message;
        }
        value.data.assign(data.begin() + static_cast<long>(at),
                          data.begin() + static_cast<long>(at + value.length));
        at += static_cast<std::size_t>(value.length);
        if (value.type == GCA_QTXT_TYPE) {
            std::string piece = value.text();
            if (!piece.empty() && piece.back() == '\0')
                piece.pop_back();
            message.text += piece;
        } else {
            message.values.push_back(value);
        }
    }
    if (at != data.size())
        ADD_FAILURE() << "bytes after the last value";
    return message;
}

inline ZRSQLCA fresh_sqlca()
{
    ZRSQLCA area{};
    std::memcpy(area.sqlcaid, "SQLCA   ", 8);
    area.sqlcabc = sizeof(ZRSQLCA);
    return area;
}

// Puts the run time's blocks back as they are at load; the sessions'
// connections belong to the protocol fixture and are left to it.
inline void reset_run_time()
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    global.lg_session_hook = nullptr;
    while (global.lg_sessions != nullptr) {
        global.lg_sessions->lq_cgc = nullptr;
        ZRlbqcb = global.lg_sessions;
        ZRLQsdSessionDrop(global.lg_sessions->lq_sid);
    }
    while (global.lg_stack.st_next != nullptr)
        ZRLQspSessionPop();
    ZR_LBQ_SESSION &fallback = *ZRsvlbqcb;
    for (char *owned : {fallback.lq_error.err_text, fallback.lq_error.err_status_text,
                        fallback.lq_error.err_msg_text})
        if (owned != nullptr)
            MEfree(owned);
    const int32_t exit_bits = global.lg_exit_bits;
    global = ZR_LBQ_GLOBAL{};
    global.lg_exit_bits = exit_bits;
    fallback = ZR_LBQ_SESSION{};
    ZRlbqcb = ZRsvlbqcb;
    sZRLIBQgdata = ZR_LBQ_GDATA{};
}

class PeerSession : public Protocol {
protected:
    void SetUp() override
    {
        Protocol::SetUp();
        reset_run_time();
        environment_.set("ZR_VCH_COMPRESS_ON", nullptr);
        sqlca_ = fresh_sqlca();
    }

    void TearDown() override
    {
        reset_run_time();
        Protocol::TearDown();
    }

    // A session 1 over a connection to a peer playing `script`, current,
    // in DRAL, with its own copy of the front end's datatype block. An
    // earlier session and its peer are gone first.
    void open(testpeer::Script script)
    {
        reset_run_time();
        disconnect();
        connect(std::move(script));
        conn_->cg_callback = ZRhdl_gca;
        int32_t id = 1;
        ASSERT_EQ(ZRLQsnSessionNew(&id), 1);
        session_ = ZRglbcb->lg_sessions;
        auto *adf = static_cast<ADF_CB *>(ZRMEreqmem(0, sizeof(ADF_CB), 1, nullptr));
        ASSERT_NE(adf, nullptr);
        *adf = *FEadfcb();
        adf->adf_proto_level = 0xD;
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
            GCA_RESPONSE, golden::response(row_count == 0 ? kNoRows : 0, row_count)));
        return script;
    }

    static testpeer::Script joined(std::initializer_list<testpeer::Script> parts)
    {
        testpeer::Script script;
        for (const testpeer::Script &part : parts)
            script.insert(script.end(), part.begin(), part.end());
        return script;
    }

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

    std::string sqlstate() const { return std::string(ZRglbcb->lg_sqlstate, DB_SQLSTATE_LENGTH); }
    std::string message_text() const { return std::string(sqlca_.sqlerrmc, sqlca_.sqlerrml); }

    Environment environment_;
    ZR_LBQ_SESSION *session_ = nullptr;
    ZRSQLCA sqlca_{};
};

}  // namespace peer_session

#endif
