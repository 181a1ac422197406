// The reader fed messages that no server sends: random types, bodies built
// of words that count too much (2^31-1, -1, 11, 12) and random bytes, cut
// into random buffers. Whatever comes, the read loops end and nothing is
// read or written out of bounds (the sanitizer build checks the latter).
// The generator has a fixed seed, so a failure repeats.
#include <random>
#include <vector>

#include "protocol_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

class Robustness : public Protocol {};

constexpr uint32_t kTypes[] = {GCA_TUPLES, GCA_ERROR,  GCA_RESPONSE, GCA_TDESCR, GCA_TRACE,
                               GCA_EVENT,  GCA_REJECT, GCA_RELEASE,  GCA_RETPROC, GCA_PROMPT,
                               GCA_C_INTO, GCA_DONE,   GCA_IACK,     0x4A};

Bytes random_body(std::mt19937 &random)
{
    constexpr int64_t kWords[] = {0x7FFFFFFF, -1, 0, 1, 2, 11, 12, 20, -21, 1000, 1500, 65535};
    Golden body;
    const int items = static_cast<int>(random() % 40);
    for (int i = 0; i < items; ++i) {
        switch (random() % 3) {
        case 0:
            body.i4(kWords[random() % std::size(kWords)]);
            break;
        case 1:
            body.i2(static_cast<int64_t>(random() % 3 == 0 ? 65535 : random() % 40));
            break;
        default:
            body.append(Bytes(random() % 9, static_cast<uint8_t>(random())));
            break;
        }
    }
    Bytes bytes = body.bytes();
    if (bytes.size() > static_cast<std::size_t>(Protocol::kDataArea))
        bytes.resize(static_cast<std::size_t>(Protocol::kDataArea));
    return bytes;
}

// A message cut into buffers at random points, each at most the data area.
Step random_message(std::mt19937 &random)
{
    const uint32_t type = kTypes[random() % std::size(kTypes)];
    Bytes data = random_body(random);
    Step step = Step::send(type, data);
    if (data.size() > 1 && random() % 2 == 0) {
        const std::size_t cut = 1 + random() % (data.size() - 1);
        step.frames({cut, data.size() - cut});
    }
    return step;
}

TEST_F(Robustness, RandomMessagesEndEveryReadLoop)
{
    std::mt19937 random(20240610);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        testpeer::Script script;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i)
            script.push_back(random_message(random));
        connect(script, random() % 2 == 0 ? 61 : 50);
        conn_->cg_flags |= random() % 4 == 0 ? ZR_CG_COPY : 0;
        // Read as a retrieve loop would: to the rows, values of each kind,
        // more data, and to the response. The peer's end closes the link,
        // so every loop ends.
        int steps = 0;
        while (ZRcgc_read_results(conn_, 1, GCA_TUPLES) != 0 && ++steps < 100) {
        }
        std::vector<char> buffer(64);
        const DB_DT_ID types[] = {DB_INT_TYPE, -DB_VCH_TYPE, DB_VCH_TYPE, DB_CHA_TYPE};
        for (int value = 0; value < 6 && ++steps < 200; ++value) {
            DB_DATA_VALUE v{buffer.data(), static_cast<int32_t>(1 + random() % 64),
                            types[random() % std::size(types)], 0};
            ZRcgc_get_value(conn_, GCA_TUPLES, ZR_GET_COMPRESSED, &v);
            ZRcgc_more_data(conn_, GCA_TUPLES);
        }
        conn_->cg_msg_flags &= ~ZR_CGM_COMPLETE;
        while (ZRcgc_read_results(conn_, 1, GCA_RESPONSE) != 0 && ++steps < 300) {
        }
        EXPECT_LT(steps, 300);
        EXPECT_TRUE(complete());
        disconnect();
        raised().clear();
    }
}

}  // namespace
