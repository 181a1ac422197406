// The fixture of the protocol client's tests: a scripted peer at the far end
// of a real association, a connection record set up over it as the connect
// would (message memory, formatted send buffer, receive buffer, text area)
// with a chosen buffer size, and the recording callback.
#ifndef EMBED_PROTOCOL_TESTS_PROTOCOL_FIXTURE_H
#define EMBED_PROTOCOL_TESTS_PROTOCOL_FIXTURE_H

#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <portlayer/me.h>

#include "embed_errors.h"
#include "embed_protocol.h"
#include "golden_bodies.h"
#include "recording_callback.h"
#include "service_calls.h"

class Protocol : public testing::Test {
public:
    // A buffer of this size has a data area of 1024 bytes.
    static constexpr int32_t kBufferSize = 1040;
    static constexpr int32_t kDataArea = kBufferSize - GCA_FRAME_HEADER_SIZE;

protected:
    void SetUp() override
    {
        raised().clear();
        on_raise() = nullptr;
        GCA_INITIATE_BLOCK block{};
        ADF_CB cb{};
        ASSERT_EQ(ZRgca_initiate(&block, &cb, nullptr), 0);
    }

    void TearDown() override
    {
        disconnect();
        GCA_TERMINATE_BLOCK block{};
        EXPECT_EQ(ZRgca_terminate(&block), 0);
        on_raise() = nullptr;
        MEfailRequestForTest(0);
    }

    // Starts the peer with `script` after its answer to the request, and
    // sets the connection up at `level` with buffers of `buffer_size`.
    void connect(testpeer::Script script, int32_t level = 61, int32_t buffer_size = kBufferSize)
    {
        peer_ = std::make_unique<testpeer::Peer>();
        script.insert(script.begin(), testpeer::Step::answer());
        peer_->start(std::move(script));
        ASSERT_EQ(ZRcgc_alloc_cgc(&conn_, &Protocol::record), 0);
        GCA_REQUEST_BLOCK request{};
        ASSERT_EQ(ZRgca_request(&request, peer_->address().c_str(), "ann", nullptr, nullptr,
                                nullptr, 1),
                  0);
        conn_->cg_assoc_id = request.assoc_id;
        conn_->cg_level = level;
        conn_->cg_language = 2;
        conn_->cg_buffer_size = buffer_size;
        conn_->cg_memory = static_cast<char *>(ZRMEreqmem(
            0, static_cast<uint32_t>(2 * buffer_size + ZR_CGC_MEMORY_EXTRA), 1, nullptr));
        ASSERT_NE(conn_->cg_memory, nullptr);
        GCA_FORMAT_BLOCK format{};
        ASSERT_EQ(ZRgca_format(&format, conn_->cg_memory, buffer_size), 0);
        conn_->cg_send_data = static_cast<char *>(format.data_area);
        conn_->cg_send_size = format.data_size;
        conn_->cg_recv_buffer = conn_->cg_memory + buffer_size;
        conn_->cg_recv_size = buffer_size;
        conn_->cg_text = conn_->cg_memory + 2 * buffer_size;
    }

    // Ends the association, frees the connection and waits for the peer, so
    // that another connect can follow.
    void disconnect()
    {
        if (conn_ != nullptr) {
            if (!disassociated_) {
                GCA_DISASSOC_BLOCK block{};
                ZRgca_disassoc(&block, conn_->cg_assoc_id);
            }
            MEfree(conn_->cg_memory);
            MEfree(conn_);
            conn_ = nullptr;
        }
        if (peer_ != nullptr)
            peer_->wait();
        peer_.reset();
        disassociated_ = false;
    }

    // Ends the association and gives what the peer recorded.
    const testpeer::Record &finish()
    {
        GCA_DISASSOC_BLOCK block{};
        ZRgca_disassoc(&block, conn_->cg_assoc_id);
        disassociated_ = true;
        const testpeer::Record &record = peer_->wait();
        EXPECT_EQ(record.error, "");
        return record;
    }

    // The messages the peer received after the peer info.
    std::vector<testpeer::Message> messages()
    {
        std::vector<testpeer::Message> result;
        for (const testpeer::Message &message : finish().messages)
            if (message.type != testpeer::peer_info_type)
                result.push_back(message);
        return result;
    }

    // Reads results up to `type`, as a statement's end does.
    void read_to(int32_t type)
    {
        for (int guard = 0; guard < 1000 && ZRcgc_read_results(conn_, 1, type) != 0; ++guard) {
        }
    }

    bool complete() const { return (conn_->cg_msg_flags & ZR_CGM_COMPLETE) != 0; }

    // The operations raised, as the recording callback keeps them.
    static std::vector<Raised> &raised() { return recording::raised(); }
    static std::vector<int32_t> fault_numbers() { return recording::fault_numbers(); }
    static int count_of(int32_t operation) { return recording::count_of(operation); }
    static std::function<void(int32_t)> &on_raise() { return recording::on_raise(); }
    static int32_t record(int32_t operation, void *record) { return recording::record(operation, record); }

    std::unique_ptr<testpeer::Peer> peer_;
    ZR_CGC_CONN *conn_ = nullptr;
    bool disassociated_ = false;
};

#endif
