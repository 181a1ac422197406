// A long-value service for the tests, standing in for the server's: it keeps
// each value in memory under the first coupon word, delivers gets in
// segments of a settable length (0x27001 with an even status on the last),
// can fail its n-th call with a given code, and records every call.
#ifndef ADF_TESTS_LONG_VALUE_SERVICE_H
#define ADF_TESTS_LONG_VALUE_SERVICE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_errors.h"

// Answers long-value requests from memory, so code under test can read, write, copy and delete
// values without a server. Requests reach the static routine, which passes them to the live object
// found through current(); answer records each one, may fail it, and otherwise dispatches on the
// operation. Bytes 12 to 15 of a coupon hold the id that keys both values and reading_, the latter
// telling how far a get in progress has come. An object must be alive whenever a request arrives,
// and constructing a second one redirects requests to it.
class LongValueService {
public:
    struct Call {
        int32_t operation;
        int32_t continuation;
        int32_t mode;
    };

    int32_t segment = 10;        // data bytes per delivered segment
    int32_t fail_call = 0;       // the call (counted from 1) that fails; 0: none
    int32_t fail_code = 0x12345;
    std::map<uint32_t, std::string> values;
    std::vector<Call> calls;

    LongValueService() { current() = this; }
    ~LongValueService() { current() = nullptr; }

    // Installs the service in callback slot 1.
    DB_STATUS install(ADF_CB *cb)
    {
        return adg_add_fexi(cb, 1, reinterpret_cast<ADF_FEXI_FUNC>(
                                       reinterpret_cast<void (*)()>(&LongValueService::routine)));
    }

    // A coupon (32 bytes, then a null byte when nullable) naming a new value.
    std::vector<unsigned char> coupon(const std::string &value, bool nullable = false)
    {
        const uint32_t id = next_id_++;
        values[id] = value;
        // The size goes in at byte 8 and the id at byte 12, where the operations look it up. With
        // nullable, the extra byte 32 stays 0.
        std::vector<unsigned char> c(nullable ? 33 : 32, 0);
        put32(&c[0], 1);
        put32(&c[8], static_cast<uint32_t>(value.size()));
        put32(&c[12], id);
        return c;
    }

    // The value a coupon names ("?" when none).
    std::string value_of(const void *coupon) const
    {
        const auto it = values.find(get32(static_cast<const unsigned char *>(coupon) + 12));
        return it == values.end() ? "?" : it->second;
    }

    // Includes failed requests, since answer records a call before it decides to fail it.
    int32_t count(int32_t operation) const
    {
        return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [operation](const Call &c) {
            return c.operation == operation;
        }));
    }

    static uint32_t get32(const unsigned char *b)
    {
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    static void put32(unsigned char *b, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
    }

private:
    static LongValueService *&current()
    {
        static LongValueService *service = nullptr;
        return service;
    }

    static DB_STATUS routine(int32_t operation, ADU_PERIPH_REQUEST *r)
    {
        return current()->answer(operation, *r);
    }

    static unsigned char *coupon_bytes(const DB_DATA_VALUE *dv)
    {
        return static_cast<unsigned char *>(dv->db_data);
    }

    DB_STATUS answer(int32_t operation, ADU_PERIPH_REQUEST &r)
    {
        // Recording comes first so that the size is the current call's number: with fail_call 3,
        // the third request fails before it touches values or reading_.
        calls.push_back({operation, r.pop_continuation, r.pop_mode});
        if (fail_call != 0 && static_cast<int32_t>(calls.size()) == fail_call) {
            r.pop_error = fail_code;
            return E_DB_ERROR;
        }
        switch (operation) {
        case ADP_INFORMATION:
            // Two bytes more than the data, for the count in front: a segment of 10 reports 12.
            r.pop_underdv->db_length = segment + 2;
            return E_DB_OK;
        case ADP_GET:
            return get(r);
        case ADP_PUT: {
            unsigned char *c = coupon_bytes(r.pop_coupon);
            // The first put of a value writes a new id into the coupon; later puts must bring that
            // id back, as they append to the value it names.
            if ((r.pop_continuation & ADP_C_BEGIN_MASK) != 0) {
                put32(c + 12, next_id_);
                values[next_id_++].clear();
            }
            const auto *seg = static_cast<const unsigned char *>(r.pop_segment->db_data);
            const uint16_t n = static_cast<uint16_t>(seg[0] | seg[1] << 8);
            values[get32(c + 12)].append(reinterpret_cast<const char *>(seg + 2), n);
            return E_DB_OK;
        }
        case ADP_DELETE:
            values.erase(get32(coupon_bytes(r.pop_coupon) + 12));
            return E_DB_OK;
        case ADP_COPY: {
            // Here pop_segment holds the source coupon, not counted data.
            const std::string source = value_of(r.pop_segment->db_data);
            put32(coupon_bytes(r.pop_coupon) + 12, next_id_);
            values[next_id_++] = source;
            return E_DB_OK;
        }
        case ADP_CLOSE:
            reading_.erase(get32(coupon_bytes(r.pop_coupon) + 12));
            return E_DB_OK;
        case ADP_FREE:
            return E_DB_OK;
        default:
            r.pop_error = E_AD9999_INTERNAL_ERROR;
            return E_DB_ERROR;
        }
    }

    DB_STATUS get(ADU_PERIPH_REQUEST &r)
    {
        const uint32_t id = get32(coupon_bytes(r.pop_coupon) + 12);
        if ((r.pop_continuation & ADP_C_BEGIN_MASK) != 0)
            reading_[id] = 0;
        const std::string &value = values[id];
        std::size_t &at = reading_[id];
        const std::size_t room = static_cast<std::size_t>(std::max(r.pop_segment->db_length - 2, 0));
        // Takes the least of what is left, the segment length and the buffer's room after its
        // count: 25 bytes at segment 10 with ample room arrive as 10, 10 and 5.
        const std::size_t n = std::min({value.size() - at, static_cast<std::size_t>(segment), room});
        auto *seg = static_cast<unsigned char *>(r.pop_segment->db_data);
        seg[0] = static_cast<unsigned char>(n);
        seg[1] = static_cast<unsigned char>(n >> 8);
        std::memcpy(seg + 2, value.data() + at, n);
        at += n;
        // The end is reported together with the last bytes, so 20 bytes at segment 10 take two
        // gets, not three, and an empty value ends on its first get with a count of 0.
        if (at == value.size()) {
            // This destroys the element that at refers to, so at must not be used afterwards.
            reading_.erase(id);
            r.pop_error = E_AD7001_ADP_NONEXT;
        }
        return E_DB_OK;
    }

    uint32_t next_id_ = 1;
    std::map<uint32_t, std::size_t> reading_;
};

#endif
