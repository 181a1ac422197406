// Reading values out of rows: values across buffers and across messages,
// compressed varying values whose count is split over buffers, the null
// byte of a nullable one moved to the end of its full length, errors that
// arrive in the middle of a value, and asking for more row data.
#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "protocol_fixture.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

class ValueReader : public Protocol {
protected:
    // Reads results up to the first rows.
    void to_rows() { EXPECT_EQ(ZRcgc_read_results(conn_, 1, GCA_TUPLES), 0); }

    int32_t get(std::vector<char> &buffer, DB_DT_ID datatype, int32_t kind = 0)
    {
        DB_DATA_VALUE value{buffer.data(), static_cast<int32_t>(buffer.size()), datatype, 0};
        return ZRcgc_get_value(conn_, GCA_TUPLES, kind, &value);
    }
};

TEST_F(ValueReader, CompressedVaryingValuesReadToTheirFullLength)
{
    // An integer, then a nullable varchar of 10 characters whose count is
    // split over the two buffers; then a null one and a plain varchar.
    const Bytes row = Golden()
                          .i4(5).i2(5).text("hello").hex("00")
                          .i2(0).hex("01")
                          .i2(3).text("abc")
                          .bytes();
    connect({Step::send(GCA_TUPLES, row).frames({5, row.size() - 5})});
    to_rows();
    std::vector<char> integer(4), nullable(13, 'x'), null_value(13, 'x'), plain(12, 'x');
    EXPECT_EQ(get(integer, DB_INT_TYPE, ZR_GET_COMPRESSED), 4);
    int32_t five = 0;
    std::memcpy(&five, integer.data(), 4);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(get(nullable, -DB_VCH_TYPE, ZR_GET_COMPRESSED), 13);
    EXPECT_EQ(std::string(nullable.data(), 7), std::string("\x05\x00hello", 7));
    EXPECT_EQ(nullable[12], 0);
    EXPECT_EQ(get(null_value, -DB_VCH_TYPE, ZR_GET_COMPRESSED), 13);
    EXPECT_EQ(null_value[12], 1);
    EXPECT_EQ(get(plain, DB_VCH_TYPE, ZR_GET_COMPRESSED), 12);
    EXPECT_EQ(std::string(plain.data(), 5), std::string("\x03\x00" "abc", 5));
    EXPECT_TRUE(raised().empty());
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 0);
}

TEST_F(ValueReader, UncompressedVaryingValuesReadAsTheyStand)
{
    const Bytes row = Golden().i2(2).text("ab").text("........").bytes();
    connect({Step::send(GCA_TUPLES, row)});
    to_rows();
    std::vector<char> value(12);
    EXPECT_EQ(get(value, DB_VCH_TYPE), 12);
    EXPECT_EQ(std::string(value.begin(), value.end()), std::string("\x02\x00" "ab........", 12));
}

TEST_F(ValueReader, ValueSpansBuffersAndMessages)
{
    connect({Step::send(GCA_TUPLES, Golden().text("abcd").bytes()).frames({1, 3}),
             Step::send(GCA_TUPLES, Golden().text("efghij").bytes()),
             Step::send(GCA_RESPONSE, golden::response(0x10, 1))});
    to_rows();
    std::vector<char> value(10);
    EXPECT_EQ(get(value, DB_CHA_TYPE), 10);
    EXPECT_EQ(std::string(value.begin(), value.end()), "abcdefghij");
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 0);
    EXPECT_TRUE(complete());
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 1);
    EXPECT_TRUE(raised().empty());
}

TEST_F(ValueReader, ErrorBetweenTheMessagesOfAValueGivesMinusOne)
{
    connect({Step::send(GCA_TUPLES, Golden().text("abcd").bytes()),
             Step::send(GCA_ERROR, golden::errors({{ss_encode("22000"), 0, 44, {"bad value"}}})),
             Step::send(GCA_TUPLES, Golden().text("efghij").bytes()),
             Step::send(GCA_RESPONSE, golden::response(0, 1))});
    to_rows();
    std::vector<char> value(10);
    EXPECT_EQ(get(value, DB_CHA_TYPE), -1);
    EXPECT_EQ(std::string(value.begin(), value.end()), "abcdefghij");
    ASSERT_EQ(raised().size(), 2u);
    EXPECT_EQ(raised()[0].operation, ZR_CB_ERROR);
    EXPECT_EQ(raised()[0].data, "bad value");
    EXPECT_EQ(raised()[1].operation, ZR_CB_ERROR);
    EXPECT_FALSE(raised()[1].has_record);
    read_to(GCA_RESPONSE);
    EXPECT_EQ(conn_->cg_response.gca_rowcount, 1);
}

TEST_F(ValueReader, MoreDataGivesTheBytesLeftAcrossMessages)
{
    connect({Step::send(GCA_TUPLES, Bytes(8, 1)), Step::send(GCA_TUPLES, Bytes(6, 2)),
             Step::send(GCA_ERROR, golden::errors({{ss_encode("40001"), 0, 4700, {"busy"}}})),
             Step::send(GCA_RESPONSE, golden::response(0, 2))});
    to_rows();
    std::vector<char> half(4);
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 8);
    EXPECT_EQ(get(half, DB_CHA_TYPE), 4);
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 4);
    EXPECT_EQ(get(half, DB_CHA_TYPE), 4);
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 6);
    std::vector<char> rest(6);
    EXPECT_EQ(get(rest, DB_CHA_TYPE), 6);
    // The error ends the rows: -1 after the element and a report without
    // a record.
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), -1);
    ASSERT_EQ(raised().size(), 2u);
    EXPECT_EQ(raised()[0].code, 49900);
    EXPECT_FALSE(raised()[1].has_record);
    EXPECT_TRUE(complete());
    EXPECT_EQ(ZRcgc_more_data(conn_, GCA_TUPLES), 0);
}

}  // namespace
