// Long varchar and long byte values: without a service every path fails and
// touches nothing; with the test service values stream through coupons, the
// long functions, moves and the comparison work segment by segment, and
// malformed streams are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "adf_routines.h"
#include "tests/long_value_service.h"
#include "tests/started_facility.h"

namespace {

// Bytes in a work area. It must stay a multiple of 8, because the storage below is allocated in
// whole eight-byte units: 4016 / 8 = 502.
constexpr int32_t kWorkSize = 4016;

// A work area of the long functions' size, aligned for its fixed fields.
struct WorkArea {
    std::vector<uint64_t> storage = std::vector<uint64_t>(kWorkSize / 8);
    // Points into the storage above, so it has to be declared after it. A copied WorkArea would
    // still point at the storage of the one it was copied from.
    DB_DATA_VALUE dv{storage.data(), kWorkSize, DB_LVCH_TYPE, 0};
};

// Takes the characters after a varchar's two-byte count. The count is trusted to lie within the
// value's bytes.
std::string text_of(const Value &varchar)
{
    uint16_t n = 0;
    std::memcpy(&n, varchar.bytes.data(), 2);
    return std::string(reinterpret_cast<const char *>(varchar.bytes.data()) + 2, n);
}

// A long value of `size` bytes whose bytes vary, so that a lost or moved
// segment shows.
std::string pattern(std::size_t size)
{
    // Each byte depends on its index alone, so a shorter pattern is the start of a longer one; the
    // trace point test relies on this when it expects pattern(100) from pattern(1000). The i / 13
    // term shifts the letters as the index grows, so the sequence does not simply repeat every 26
    // bytes.
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return s;
}

class LongValues : public StartedFacility {
protected:
    // A coupon for `text` from the test service. The nullable form of a type is its negated id.
    Value coupon_value(DB_DT_ID type, const std::string &text, bool nullable = false)
    {
        return Value(nullable ? static_cast<DB_DT_ID>(-type) : type, svc.coupon(text, nullable));
    }
    // A coupon takes 32 bytes; the nullable form has one more at the end, the null indicator.
    static Value empty_coupon(DB_DT_ID type, bool nullable = false)
    {
        return Value(nullable ? static_cast<DB_DT_ID>(-type) : type, nullable ? 33 : 32);
    }

    // Redeems the coupon into buffers of `buffer` bytes, every call giving 0
    // or 2 with 0x20002; returns the stream.
    std::string redeem(Value &coupon, int32_t buffer)
    {
        // One work area serves all calls of the loop, since the routine keeps its place in it from
        // one call to the next.
        WorkArea work;
        std::string stream;
        // The first call passes 0 to start the stream, and those after it pass 1 to go on.
        for (int32_t continuation = 0;; continuation = 1) {
            // A new buffer for every call, because adu_redeem sets db_length to the number of
            // bytes it delivered and the next call needs the full size again.
            Value out(coupon.dv.db_datatype, buffer);
            const DB_STATUS st = adu_redeem(cb(), &out.dv, &coupon.dv, &work.dv, continuation);
            EXPECT_TRUE(st == E_DB_OK || (st == E_DB_INFO && code() == E_AD0002_INCOMPLETE))
                << st << " " << std::hex << code();
            // Leaves the loop on a failure, which would otherwise repeat without end.
            if (st != E_DB_OK && st != E_DB_INFO)
                return "";
            stream.append(reinterpret_cast<const char *>(out.bytes.data()),
                          static_cast<std::size_t>(out.dv.db_length));
            if (st == E_DB_OK)
                return stream;
        }
    }

    // Couponifies the stream in pieces of `piece` bytes; returns the status
    // of the last call, every earlier call having given 2 with 0x20002.
    DB_STATUS couponify(const std::string &stream, int32_t piece, Value &coupon)
    {
        WorkArea work;
        std::size_t at = 0;
        for (int32_t continuation = 0;; continuation = 1) {
            // The last piece is shorter when the stream does not divide evenly, and n is 0 once
            // everything has been handed over.
            const std::size_t n = std::min(stream.size() - at, static_cast<std::size_t>(piece));
            Value in(coupon.dv.db_datatype,
                     std::vector<unsigned char>(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                                stream.begin() + static_cast<std::ptrdiff_t>(at + n)));
            at += n;
            const DB_STATUS st = adu_couponify(cb(), continuation, &in.dv, &work.dv, &coupon.dv);
            // An empty piece that still brings a request for more ends the loop with E_DB_INFO, so
            // a routine that keeps asking past the end of the stream fails the caller's check
            // instead of hanging the test.
            if (st != E_DB_INFO || code() != E_AD0002_INCOMPLETE || n == 0)
                return st;
        }
    }

    // The 12 bytes that open a stream: a tag, then the high and low words of the length.
    static std::string stream_head(uint32_t tag, uint32_t high, uint32_t low)
    {
        std::string s(12, '\0');
        auto *b = reinterpret_cast<unsigned char *>(s.data());
        LongValueService::put32(b, tag);
        LongValueService::put32(b + 4, high);
        LongValueService::put32(b + 8, low);
        return s;
    }
    // One four-byte word in stream form, used as the indicator before a segment (1) and at the end
    // (0).
    static std::string word(uint32_t v) { return stream_head(v, 0, 0).substr(0, 4); }
    // One stream segment: the indicator 1, a two-byte count with the low byte first, then the
    // data. "abc" takes 4 + 2 + 3 = 9 bytes.
    static std::string segment(const std::string &data)
    {
        std::string s = word(1);
        s.push_back(static_cast<char>(data.size() & 0xFF));
        s.push_back(static_cast<char>(data.size() >> 8));
        return s + data;
    }

    // Takes no part until a test calls install, so the test without a service can check that its
    // call log stays empty.
    LongValueService svc;
};

TEST_F(LongValues, WithoutAServiceEveryPathFailsAndTouchesNothing)
{
    WorkArea work;
    // Operands and result carry different fills, so a write to either shows at the end, as does a
    // changed 7 in the comparison's order.
    Value lvc(DB_LVCH_TYPE, 32, 0xAB);
    Value other(DB_LVCH_TYPE, 32, 0xAB);
    Value result(DB_LVCH_TYPE, 32, 0xCD);
    Value count = integer(3);
    Value vch = varying(DB_VCH_TYPE, "abc");
    int32_t order = 7;
    struct Case {
        const char *name;
        // The lambdas capture by reference, so all rows act on the same values and one check after
        // the loop covers every path.
        std::function<DB_STATUS()> run;
        int32_t code;
    };
    // The two stream routines report a missing service with a code of their own and E_DB_ERROR;
    // the other rows end as internal errors with E_DB_SEVERE.
    const Case cases[] = {
        {"move in", [&] { return adu_lvch_move(cb(), &vch.dv, &result.dv); }, E_AD9999_INTERNAL_ERROR},
        {"move out", [&] { return adu_lvch_move(cb(), &lvc.dv, &vch.dv); }, E_AD9999_INTERNAL_ERROR},
        {"compare", [&] { return adu_lvarcharcmp(cb(), &lvc.dv, &other.dv, &order); },
         E_AD9999_INTERNAL_ERROR},
        {"upper", [&] { return adu_3lvch_upper(cb(), &lvc.dv, &work.dv, &result.dv); },
         E_AD9999_INTERNAL_ERROR},
        {"lower", [&] { return adu_5lvch_lower(cb(), &lvc.dv, &work.dv, &result.dv); },
         E_AD9999_INTERNAL_ERROR},
        {"left", [&] { return adu_7lvch_left(cb(), &lvc.dv, &count.dv, &work.dv, &result.dv); },
         E_AD9999_INTERNAL_ERROR},
        {"right", [&] { return adu_9lvch_right(cb(), &lvc.dv, &count.dv, &work.dv, &result.dv); },
         E_AD9999_INTERNAL_ERROR},
        {"concat", [&] { return adu_11lvch_concat(cb(), &lvc.dv, &other.dv, &work.dv, &result.dv); },
         E_AD9999_INTERNAL_ERROR},
        {"delete", [&] { return adu_lo_delete(cb(), &lvc.dv); }, E_AD9999_INTERNAL_ERROR},
        {"redeem", [&] { return adu_redeem(cb(), &result.dv, &lvc.dv, &work.dv, 0); },
         E_AD7000_ADP_BAD_INFO},
        {"couponify", [&] { return adu_couponify(cb(), 0, &result.dv, &work.dv, &lvc.dv); },
         E_AD7000_ADP_BAD_INFO},
    };
    for (const Case &c : cases) {
        // Cleared before each row, so that a code left by the previous row cannot satisfy the
        // check.
        s.cb.adf_errcb.ad_errcode = 0;
        EXPECT_EQ(c.run(), c.code == E_AD9999_INTERNAL_ERROR ? E_DB_SEVERE : E_DB_ERROR) << c.name;
        EXPECT_EQ(code(), c.code) << c.name;
    }
    // This call takes no control block, so there is only its status to look at.
    EXPECT_EQ(adu_free_objects(1, 2), E_DB_ERROR);
    EXPECT_EQ(order, 7);
    EXPECT_EQ(result.bytes, std::vector<unsigned char>(32, 0xCD));
    EXPECT_EQ(lvc.bytes, std::vector<unsigned char>(32, 0xAB));
    EXPECT_TRUE(svc.calls.empty());
}

TEST_F(LongValues, CouponDumpTexts)
{
    Value result = varying(DB_VCH_TYPE, "", 102);
    Value vch = varying(DB_VCH_TYPE, "abc");
    // The dump succeeds for unsuitable input as well; the problem is told in the text, not in the
    // status.
    ASSERT_EQ(adu_cpn_dump(cb(), &vch.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(text_of(result), "<Not a peripheral>");
    // Twenty bytes are fewer than the 32 of a coupon.
    Value short_coupon(DB_LVCH_TYPE, 20);
    ASSERT_EQ(adu_cpn_dump(cb(), &short_coupon.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(text_of(result), "<Too short to be a coupon>");
    Value c(DB_LVCH_TYPE, 32);
    // Fills the eight words of a coupon: the tag, the high and low words of the length, and five
    // words of the coupon proper. The dump shows the words after the tag in hexadecimal, so a
    // length of 1000 reads 3e8.
    for (int i = 0; i < 8; ++i)
        LongValueService::put32(&c.bytes[static_cast<std::size_t>(4 * i)],
                                std::vector<uint32_t>{1, 0, 0x3e8, 7, 0, 0, 0, 0xabc}[static_cast<std::size_t>(i)]);
    // Room for 50 characters, less than the full dump needs; a short notice takes its place
    // instead of a cut text.
    Value small = varying(DB_VCH_TYPE, "", 52);
    ASSERT_EQ(adu_cpn_dump(cb(), &c.dv, &small.dv), E_DB_OK);
    EXPECT_EQ(text_of(small), "<Result too short>");
    ASSERT_EQ(adu_cpn_dump(cb(), &c.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(text_of(result), "Tag: 1., Length:        0     3e8, Cpn: <       7        0        0 "
                               "       0      abc >");
}

TEST_F(LongValues, RedeemAndCouponifyRoundTrip)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    for (const DB_DT_ID type : {DB_LVCH_TYPE, DB_LBYTE_TYPE})
        for (const bool nullable : {false, true})
            for (const std::size_t size : {0u, 1u, 1000u, 100000u})
                for (const int32_t seg : {10, 1500})
                    for (const int32_t buffer : {17, 64, 4096}) {
                        if (size == 100000 && seg == 10 && buffer != 4096)
                            continue;   // the same paths as the 1,000-byte value, slower
                        // The stored segment size and the stream buffer size vary independently,
                        // so a service segment may be larger or smaller than the piece of stream
                        // that carries it.
                        svc.segment = seg;
                        const std::string value = pattern(size);
                        // An empty value is given as a bare coupon, without asking the service for
                        // one.
                        Value source = size == 0 ? empty_coupon(type, nullable)
                                                 : coupon_value(type, value, nullable);
                        const std::string stream = redeem(source, buffer);
                        SCOPED_TRACE(::testing::Message() << type << " " << nullable << " " << size
                                                          << " " << seg << " " << buffer);
                        // The shortest stream is the 12-byte head and the four-byte end indicator;
                        // a nullable value adds its null byte.
                        ASSERT_GE(stream.size(), 16u);
                        Value back = empty_coupon(type, nullable);
                        // The way back uses pieces of the same size as the redeem buffer, so
                        // heads, counts and data are split at many different places.
                        ASSERT_EQ(couponify(stream, buffer, back), E_DB_OK) << std::hex << code();
                        // Offset 8 of a coupon holds the low word of the length; the high word
                        // comes before it at offset 4.
                        const uint32_t length = LongValueService::get32(&back.bytes[8]);
                        EXPECT_EQ(length, size);
                        // With length 0 the length word is the whole check, and the service is not
                        // asked for a value.
                        if (size > 0) {
                            EXPECT_EQ(svc.value_of(back.bytes.data()), value);
                        }
                        if (nullable) {
                            // A value that is not null must come back with its indicator at 0.
                            EXPECT_EQ(back.last(), 0);
                        }
                    }
}

TEST_F(LongValues, TheNullValueStreamsAsSeventeenBytes)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    Value null_value = empty_coupon(DB_LVCH_TYPE, true);
    // An indicator of 1 in the last byte makes the value null.
    null_value.last() = 1;
    const std::string stream = redeem(null_value, 64);
    // Twelve bytes of head with length 0, four of end indicator and one null byte make 17.
    EXPECT_EQ(stream, stream_head(2, 0, 0) + word(0) + std::string(1, '\1'));
    Value back = empty_coupon(DB_LVCH_TYPE, true);
    // Pieces of five cut both the head and the end indicator: bytes 0-4, 5-9, 10-14 and 15-16, so
    // words have to be put together across calls.
    ASSERT_EQ(couponify(stream, 5, back), E_DB_OK);
    EXPECT_EQ(back.last(), 1);
}

TEST_F(LongValues, ARedeemBufferThatStaysTooShortFails)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    Value source = coupon_value(DB_LVCH_TYPE, "abc");
    WorkArea work;
    // Ten bytes cannot take the 12-byte head. The first call only asks for more room and delivers
    // nothing; a second call with no more room is an error, which keeps a caller from looping for
    // good.
    Value out(DB_LVCH_TYPE, 10);
    EXPECT_EQ(adu_redeem(cb(), &out.dv, &source.dv, &work.dv, 0), E_DB_INFO);
    EXPECT_EQ(code(), E_AD0002_INCOMPLETE);
    EXPECT_EQ(out.dv.db_length, 0);
    // The first call set the length to 0, so the same ten bytes are offered again.
    out.dv.db_length = 10;
    EXPECT_EQ(adu_redeem(cb(), &out.dv, &source.dv, &work.dv, 1), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

TEST_F(LongValues, TracePointElevenCutsTheStreamAtOneHundredBytes)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    // Switches the trace point on by setting its bit in the first flag word.
    block->adf_trace.adf_flagvec[0] |= 1u << ADF_011_SHORT_STREAM;
    Value source = coupon_value(DB_LVCH_TYPE, pattern(1000));
    const std::string stream = redeem(source, 4096);
    // The head must already declare 100 bytes, since couponify refuses a stream whose length
    // differs from its data.
    EXPECT_EQ(stream.substr(0, 12), stream_head(2, 0, 100));
    Value back = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(couponify(stream, 4096, back), E_DB_OK);
    EXPECT_EQ(svc.value_of(back.bytes.data()), pattern(100));
}

TEST_F(LongValues, MalformedStreamsAreRefused)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    struct Case {
        const char *name;
        std::string stream;
        int32_t code;
    };
    // Each row breaks one rule. Data beyond the declared length gives E_AD7011_STREAM_TOO_LONG, as
    // with four bytes sent after a declared 3. Too little data, tag 1, a nonzero high word or a
    // segment indicator other than those used here gives E_AD7004_BAD_LONG_STREAM.
    const Case cases[] = {
        {"tag 0 carries more", stream_head(0, 0, 3) + "abcd", E_AD7011_STREAM_TOO_LONG},
        {"declared more than sent", stream_head(2, 0, 5) + segment("abc") + word(0),
         E_AD7004_BAD_LONG_STREAM},
        {"segment beyond declared", stream_head(2, 0, 2) + segment("abc") + word(0),
         E_AD7011_STREAM_TOO_LONG},
        {"tag 1", stream_head(1, 0, 3) + segment("abc") + word(0), E_AD7004_BAD_LONG_STREAM},
        {"high word", stream_head(2, 1, 3) + segment("abc") + word(0), E_AD7004_BAD_LONG_STREAM},
        {"bad indicator", stream_head(2, 0, 3) + word(9), E_AD7004_BAD_LONG_STREAM},
    };
    for (const Case &c : cases) {
        Value coupon = empty_coupon(DB_LVCH_TYPE);
        EXPECT_EQ(couponify(c.stream, 4096, coupon), E_DB_ERROR) << c.name;
        EXPECT_EQ(code(), c.code) << c.name;
    }
    // Tag 0 and tag 3 (whose length words are counted from the data) are read.
    Value zero = empty_coupon(DB_LVCH_TYPE);
    // With tag 0 the data follows the head directly, without indicators or counts, and the
    // declared length tells where it ends.
    ASSERT_EQ(couponify(stream_head(0, 0, 3) + "abc", 2, zero), E_DB_OK);
    EXPECT_EQ(svc.value_of(zero.bytes.data()), "abc");
    Value three = empty_coupon(DB_LVCH_TYPE);
    // The declared 99 is ignored for tag 3; the coupon gets 5, the sum of the segments "ab" and
    // "cde".
    ASSERT_EQ(couponify(stream_head(3, 0, 99) + segment("ab") + segment("cde") + word(0), 3, three),
              E_DB_OK);
    EXPECT_EQ(svc.value_of(three.bytes.data()), "abcde");
    EXPECT_EQ(LongValueService::get32(&three.bytes[8]), 5u);
}

TEST_F(LongValues, LongFunctionsWorkAcrossSegments)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    // Small segments split the 16-byte source into four, so the functions have to carry their
    // state from one to the next.
    svc.segment = 4;
    WorkArea work;
    Value src = coupon_value(DB_LVCH_TYPE, "Hello Long World");
    Value out = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(adu_3lvch_upper(cb(), &src.dv, &work.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(svc.value_of(out.bytes.data()), "HELLO LONG WORLD");
    // The result's coupon must carry the new length as well as the right data.
    EXPECT_EQ(LongValueService::get32(&out.bytes[8]), 16u);
    ASSERT_EQ(adu_5lvch_lower(cb(), &src.dv, &work.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(svc.value_of(out.bytes.data()), "hello long world");

    // One call of left or right: n is the number of bytes to keep.
    struct Cut {
        bool left;
        int32_t n;
        const char *expected;
    };
    // The counts hit the different places a cut can fall: 6 ends inside the second segment, 8 on a
    // segment boundary, 0 keeps nothing, and 99 is more than the 16 bytes there are and keeps them
    // all. From the right, 5 starts inside a segment and 8 on a boundary.
    const Cut cuts[] = {{true, 6, "Hello "}, {true, 8, "Hello Lo"}, {true, 0, ""},
                        {true, 99, "Hello Long World"}, {false, 5, "World"},
                        {false, 8, "ng World"}, {false, 0, ""}, {false, 99, "Hello Long World"}};
    for (const Cut &c : cuts) {
        // The count is passed as a two-byte integer.
        Value n = integer(c.n, 2);
        const DB_STATUS st = c.left ? adu_7lvch_left(cb(), &src.dv, &n.dv, &work.dv, &out.dv)
                                    : adu_9lvch_right(cb(), &src.dv, &n.dv, &work.dv, &out.dv);
        ASSERT_EQ(st, E_DB_OK) << c.left << c.n;
        EXPECT_EQ(svc.value_of(out.bytes.data()), c.expected) << c.left << c.n;
        EXPECT_EQ(LongValueService::get32(&out.bytes[8]), std::strlen(c.expected)) << c.left << c.n;
    }

    Value second = coupon_value(DB_LVCH_TYPE, "!?");
    ASSERT_EQ(adu_11lvch_concat(cb(), &src.dv, &second.dv, &work.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(svc.value_of(out.bytes.data()), "Hello Long World!?");
    // 16 bytes and 2 bytes make 18.
    EXPECT_EQ(LongValueService::get32(&out.bytes[8]), 18u);

    // An empty operand copies the other coupon; two empty values need no call.
    Value empty = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(adu_11lvch_concat(cb(), &empty.dv, &second.dv, &work.dv, &out.dv), E_DB_OK);
    // Equal bytes mean that the result is the second operand's own coupon, not a new value with
    // the same content.
    EXPECT_EQ(out.bytes, second.bytes);
    // Taken just before two calls on empty values, so the difference below counts the requests of
    // those two alone.
    const std::size_t calls = svc.calls.size();
    Value other_empty = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(adu_11lvch_concat(cb(), &empty.dv, &other_empty.dv, &work.dv, &out.dv), E_DB_OK);
    ASSERT_EQ(adu_3lvch_upper(cb(), &empty.dv, &work.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.bytes, empty.bytes);
    EXPECT_EQ(svc.calls.size(), calls + 2);   // the information calls of the set-up only

    ASSERT_EQ(adu_lo_delete(cb(), &second.dv), E_DB_OK);
    // The service answers "?" for a coupon whose value has been deleted.
    EXPECT_EQ(svc.value_of(second.bytes.data()), "?");
    EXPECT_EQ(adu_free_objects(4, 5), E_DB_OK);
    EXPECT_EQ(svc.calls.back().operation, ADP_FREE);
}

TEST_F(LongValues, AFailingServiceCallReportsTheServicesCode)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    svc.segment = 4;
    WorkArea work;
    Value src = coupon_value(DB_LVCH_TYPE, "abcdefghij");
    Value out = empty_coupon(DB_LVCH_TYPE);
    for (const int32_t failing : {2, 3}) {   // a get, then a put (after the information call)
        // Emptying the log makes the last entry belong to this round.
        svc.calls.clear();
        svc.fail_call = failing;
        EXPECT_EQ(adu_3lvch_upper(cb(), &src.dv, &work.dv, &out.dv), E_DB_ERROR) << failing;
        // The code set by the service must arrive unchanged, not replaced by one of the facility's
        // own.
        EXPECT_EQ(code(), 0x12345) << failing;
        // The failed request is also the last one made: no further get or put follows it.
        EXPECT_EQ(svc.calls.back().operation, failing == 2 ? ADP_GET : ADP_PUT);
    }
}

TEST_F(LongValues, MovesBetweenShortAndLongStrings)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    svc.segment = 4;
    // The blank at the end belongs to a varchar value, and the count of 13 below shows that it is
    // kept.
    Value vch = varying(DB_VCH_TYPE, "a short text ");
    Value lvc = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(adu_lvch_move(cb(), &vch.dv, &lvc.dv), E_DB_OK);
    EXPECT_EQ(svc.value_of(lvc.bytes.data()), "a short text ");
    EXPECT_EQ(LongValueService::get32(&lvc.bytes[8]), 13u);

    Value back = varying(DB_VCH_TYPE, "", 22);
    ASSERT_EQ(adu_lvch_move(cb(), &lvc.dv, &back.dv), E_DB_OK);
    EXPECT_EQ(text_of(back), "a short text ");
    // Seven bytes hold five characters, so the cut falls inside the second segment; the rest is
    // dropped and the move still succeeds.
    Value narrow = varying(DB_VCH_TYPE, "", 7);
    ASSERT_EQ(adu_lvch_move(cb(), &lvc.dv, &narrow.dv), E_DB_OK);
    EXPECT_EQ(text_of(narrow), "a sho");
    // A fixed char is filled with blanks to its 15 bytes, over the 'x' fill.
    Value fixed(DB_CHA_TYPE, 15, 'x');
    ASSERT_EQ(adu_lvch_move(cb(), &lvc.dv, &fixed.dv), E_DB_OK);
    EXPECT_EQ(std::string(fixed.bytes.begin(), fixed.bytes.end()), "a short text   ");

    Value copy = empty_coupon(DB_LBYTE_TYPE);
    ASSERT_EQ(adu_lvch_move(cb(), &lvc.dv, &copy.dv), E_DB_OK);
    EXPECT_EQ(svc.value_of(copy.bytes.data()), "a short text ");
    // The first word of the coupon proper differs, so the copy is a value of its own and does not
    // share the source's coupon.
    EXPECT_NE(LongValueService::get32(&copy.bytes[12]), LongValueService::get32(&lvc.bytes[12]));
    EXPECT_EQ(LongValueService::get32(&copy.bytes[8]), 13u);

    Value integer_target = integer(0);
    EXPECT_EQ(adu_lvch_move(cb(), &lvc.dv, &integer_target.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

TEST_F(LongValues, LongVarcharComparisonPadsTheShorterWithBlanks)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    svc.segment = 4;
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    // The shorter value counts as if blanks followed it. Trailing blanks therefore make no
    // difference, while a tab, code 9, sorts before the blank, code 32, and makes the longer value
    // the smaller one.
    const Case cases[] = {
        {"abcdefghij", "abcdefghij", 0}, {"abcdefghij", "abcdefghiz", -1},
        {"abcdefghij  ", "abcdefghij", 0}, {"abcdefghij", "abcdefghij x", -1},
        {"abcdefghij\t", "abcdefghij", -1}, {"b", "abcdefghij", 1},
    };
    for (const Case &c : cases) {
        Value a = coupon_value(DB_LVCH_TYPE, c.a);
        Value b = coupon_value(DB_LVCH_TYPE, c.b);
        int32_t result = 99;
        ASSERT_EQ(adu_lvarcharcmp(cb(), &a.dv, &b.dv, &result), E_DB_OK) << c.a << "|" << c.b;
        // Only the sign of the result is compared, not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << "|" << c.b;
    }
    Value lvc = coupon_value(DB_LVCH_TYPE, "abc");
    // Both operands have to be long varchar; a plain varchar with the same text is refused.
    Value vch = varying(DB_VCH_TYPE, "abc");
    int32_t result = 0;
    EXPECT_EQ(adu_lvarcharcmp(cb(), &lvc.dv, &vch.dv, &result), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

TEST_F(LongValues, RequestsCarryTheirModesAndFlags)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    svc.segment = 4;
    Value vch = varying(DB_VCH_TYPE, "0123456789");
    Value lvc = empty_coupon(DB_LVCH_TYPE);
    ASSERT_EQ(adu_lvch_move(cb(), &vch.dv, &lvc.dv), E_DB_OK);
    std::vector<int32_t> put_flags;
    for (const LongValueService::Call &c : svc.calls)
        if (c.operation == ADP_PUT) {
            // For a put the continuation holds the begin and end marks: the first segment carries
            // one, the last the other, and the middle one neither.
            put_flags.push_back(c.continuation);
            EXPECT_EQ(c.mode, 1);
        }
    // Segments of the segment length less the count: 4 + 4 + 2 bytes.
    EXPECT_EQ(put_flags, (std::vector<int32_t>{ADP_C_BEGIN_MASK, 0, ADP_C_END_MASK}));

    // Collects the modes of the gets since the log was last emptied, then empties it, so each
    // check sees only the operation before it.
    auto get_modes = [this] {
        std::vector<int32_t> modes;
        for (const LongValueService::Call &c : svc.calls)
            if (c.operation == ADP_GET)
                modes.push_back(c.mode);
        svc.calls.clear();
        return modes;
    };
    svc.calls.clear();
    Value back = varying(DB_VCH_TYPE, "", 12);
    ASSERT_EQ(adu_lvch_move(cb(), &lvc.dv, &back.dv), E_DB_OK);
    // Ten bytes in segments of four take three gets.
    EXPECT_EQ(get_modes(), std::vector<int32_t>(3, 0));
    int32_t order = 0;
    Value same = coupon_value(DB_LVCH_TYPE, "0123456789");
    ASSERT_EQ(adu_lvarcharcmp(cb(), &lvc.dv, &same.dv, &order), E_DB_OK);
    EXPECT_EQ(order, 0);
    // Three gets for each of the two operands, here with mode 1.
    EXPECT_EQ(get_modes(), std::vector<int32_t>(6, 1));
    // Head, one stream segment (indicator, count, ten bytes), end indicator.
    EXPECT_EQ(redeem(lvc, 64).size(), 12u + 4 + 2 + 10 + 4);
    EXPECT_EQ(get_modes(), std::vector<int32_t>(3, 0));
}

TEST_F(LongValues, TheWorkAreaMustHoldTwoSegments)
{
    ASSERT_EQ(svc.install(cb()), E_DB_OK);
    Value src = coupon_value(DB_LVCH_TYPE, "abc");
    Value out = empty_coupon(DB_LVCH_TYPE);
    // What remains after the fixed fields is shared equally by two segment buffers.
    const int32_t half = (kWorkSize - static_cast<int32_t>(sizeof(ADU_LONG_WORK))) / 2;
    // The first size gives a segment length of exactly half and must pass; the second is one byte
    // longer and must fail.
    for (const int32_t seg : {half - 2, half - 1}) {
        svc.segment = seg;   // a segment length of seg + 2
        WorkArea work;
        const DB_STATUS st = adu_3lvch_upper(cb(), &src.dv, &work.dv, &out.dv);
        EXPECT_EQ(st, seg + 2 <= half ? E_DB_OK : E_DB_SEVERE) << seg;
    }
    svc.segment = 10;
    WorkArea small;
    // A work area that holds just the fixed fields has no room for segments, so even a small
    // segment is refused during the set-up.
    small.dv.db_length = static_cast<int32_t>(sizeof(ADU_LONG_WORK));
    EXPECT_EQ(adu_0lo_setup_workspace(cb(), &src.dv, &small.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
}

}  // namespace
