// The protocol's bytes: each body's fields in wire order against byte
// strings spelled out from the message layouts, decoding the same bytes
// back, and reads that run past the bytes (short data, counts past the end,
// negative counts) failing without taking anything.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "golden_bodies.h"
#include "wire_codec.h"

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using golden::make_id;
namespace wire = embed::wire;

// Appends a GCA_ID as it stands on the wire: the two index words, then the name filled up with
// blanks to GCA_NAME_SIZE, with no count before it. The name must not be longer than that, as the
// padding size is unsigned and would wrap. The builder comes back so that the fields after the id
// can be chained on.
Golden &id_bytes(Golden &g, int32_t a, int32_t b, const char *name)
{
    return g.i4(a).i4(b).text(name).text(std::string(GCA_NAME_SIZE - std::strlen(name), ' '));
}

// Copies the text, since a decoded name only points into the bytes it was read from.
std::string view(const wire::Name &name) { return std::string(name.text); }

// Encodes into an area of `room` bytes and cuts it to what the writer used, so comparing with a
// golden string checks the length as well as the content.
template <class Record>
Bytes encoded(const Record &record, std::size_t room = 512)
{
    Bytes area(room);
    wire::Writer writer(area);
    EXPECT_TRUE(wire::encode(writer, record));
    area.resize(writer.used());
    return area;
}

// Decodes `bytes` whole; every shorter prefix must fail.
template <class Record>
Record decoded(const Bytes &bytes, Record record = {})
{
    // Each cut starts from a fresh copy of `record`: fields the caller preset, such as a copy
    // column's level, are kept, and nothing a failed attempt stored reaches the next one.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        Record partial = record;
        wire::Reader reader{std::span(bytes).first(cut)};
        EXPECT_FALSE(wire::decode(reader, partial)) << "decoded from " << cut << " bytes";
    }
    wire::Reader reader(bytes);
    EXPECT_TRUE(wire::decode(reader, record));
    // Nothing may be left over, which catches a decoder that stops before the last field.
    EXPECT_EQ(reader.left(), 0u);
    // Names and values in the result point into `bytes`, so the caller has to keep those alive
    // while it looks at them.
    return record;
}

TEST(WireCodec, WordsAreLittleEndian)
{
    wire::Byte bytes[4];
    wire::put_i4(bytes, 0x04085000);
    EXPECT_EQ(testpeer::to_hex(bytes), "00 50 08 04");
    EXPECT_EQ(wire::get_i4(bytes), 0x04085000);
    wire::put_i4(bytes, -2);
    EXPECT_EQ(testpeer::to_hex(bytes), "fe ff ff ff");
    EXPECT_EQ(wire::get_i4(bytes), -2);
    // -21 is 0xffeb, hence eb ff. Only the first two bytes are compared because the other two
    // still hold the end of the word written before.
    wire::put_i2(bytes, -21);
    EXPECT_EQ(testpeer::to_hex(std::span(bytes, 2)), "eb ff");
    EXPECT_EQ(wire::get_i2(bytes), -21);
}

TEST(WireCodec, ResponseData)
{
    // Neighbouring words differ, so two of them swapped in the encoding would show.
    GCA_RE_DATA response{1, 0x10, 7, 2, 3, 4, 5, 6, 7, 8, {}};
    for (int i = 0; i < GCA_LOGKEY_SIZE; ++i)
        response.gca_logkey[i] = static_cast<unsigned char>(i);
    const Bytes golden = Golden()
                             .i4(1).i4(0x10).i4(7).i4(2).i4(3).i4(4).i4(5).i4(6).i4(7).i4(8)
                             .hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f")
                             .bytes();
    // Ten words of 4 bytes and 16 key bytes make 56.
    ASSERT_EQ(golden.size(), static_cast<std::size_t>(GCA_RE_DATA_SIZE));
    EXPECT_EQ(encoded(response), golden);
    const GCA_RE_DATA back = decoded<GCA_RE_DATA>(golden);
    // Compares the objects' bytes, not their fields, so padding in the struct would take part too.
    EXPECT_EQ(std::memcmp(&back, &response, sizeof response), 0);
}

TEST(WireCodec, ProcedureReturnAndIds)
{
    GCA_RP_DATA ret{make_id(11, 22, "proc"), -5};
    Golden golden;
    id_bytes(golden, 11, 22, "proc").i4(-5);
    ASSERT_EQ(golden.bytes().size(), static_cast<std::size_t>(GCA_RP_DATA_SIZE));
    EXPECT_EQ(encoded(ret), golden.bytes());
    const GCA_RP_DATA back = decoded<GCA_RP_DATA>(golden.bytes());
    EXPECT_EQ(back.gca_procid.gca_index[1], 22);
    // The name is blank-padded and not terminated; only its four characters are compared.
    EXPECT_EQ(std::string(back.gca_procid.gca_name, 4), "proc");
    EXPECT_EQ(back.gca_retstat, -5);

    wire::FetchData fetch{make_id(1, 2, "c1"), 10};
    Golden fetch_golden;
    id_bytes(fetch_golden, 1, 2, "c1").i4(10);
    EXPECT_EQ(encoded(fetch), fetch_golden.bytes());
    EXPECT_EQ(decoded<wire::FetchData>(fetch_golden.bytes()).rowcount, 10);

    wire::TxData tx{make_id(3, 4, "tx"), 1};
    Golden tx_golden;
    id_bytes(tx_golden, 3, 4, "tx").i4(1);
    EXPECT_EQ(encoded(tx), tx_golden.bytes());
}

TEST(WireCodec, ErrorElementHeadAndQueryHead)
{
    const Bytes golden = Golden().i4(0x04085000).i4(9).i4(1).i4(2).i4(2753).i4(1).bytes();
    ASSERT_EQ(golden.size(), static_cast<std::size_t>(GCA_ER_ELEMENT_HEAD_SIZE));
    const wire::ErrorHead head = decoded<wire::ErrorHead>(golden);
    EXPECT_EQ(head.first_word, 0x04085000);
    EXPECT_EQ(head.local_error, 2753);
    EXPECT_EQ(head.parm_count, 1);
    // Encoding the decoded head again also covers the words not looked at one by one above.
    EXPECT_EQ(encoded(head), golden);
    EXPECT_EQ(encoded(wire::QueryHead{2, 0x11}), Golden().i4(2).i4(0x11).bytes());
    EXPECT_EQ(encoded(wire::Word{1}), Golden().i4(1).bytes());
}

TEST(WireCodec, TupleDescriptionWithColumnDescriptions)
{
    // db_data goes as 0 and is passed over when read.
    const Bytes column = Golden().i4(0).i4(13).i2(-21).i2(0).i4(4).text("name").bytes();
    EXPECT_EQ(encoded(wire::TupleColumn{{13, -21, 0}, {"name"}}), column);
    Bytes with_pointer = column;
    // Makes the first word nonzero; the fields behind it must still decode to the same values.
    with_pointer[0] = 0xff;
    const wire::TupleColumn back = decoded<wire::TupleColumn>(with_pointer);
    EXPECT_EQ(back.attdbv.length, 13);
    EXPECT_EQ(back.attdbv.datatype, -21);
    EXPECT_EQ(view(back.attname), "name");
    EXPECT_EQ(encoded(wire::TupleHead{17, 0x11, 3, 1}),
              Golden().i4(17).i4(0x11).i4(3).i4(1).bytes());
}

TEST(WireCodec, CopyMapColumnDependsOnTheLevel)
{
    wire::CopyColumn column;
    // The domain name has a fixed width, so blanks are laid down first and the name is put over
    // their start.
    std::memset(column.domname, ' ', sizeof column.domname);
    std::memcpy(column.domname, "a", 1);
    column.type = 30;
    column.precision = 0;
    column.length = 4;
    column.delim = {","};
    column.tupmap = 1;
    column.cvid = 30;
    column.cvlen = 4;
    column.withnull = 1;
    const std::string blanks(GCA_NAME_SIZE - 1, ' ');
    const Bytes nullvalue = Golden().i4(30).i4(0).i4(4).i4(-1).bytes();

    column.level = 61;
    column.l_nullvalue = 1;
    // `nullvalue` holds a 12-byte head (type, precision, length) and the 4 bytes of the value. The
    // head is given apart, so the span starts behind it. It is a view, and `nullvalue` must
    // outlive the column.
    column.nullvalue = {{30, 0, 4}, std::span(nullvalue).subspan(12)};
    const Bytes at_61 = Golden()
                            .text("a").text(blanks)
                            .i4(30).i4(0).i4(4).i4(0).i4(1).text(",").i4(1).i4(30).i4(0).i4(4)
                            .i4(1).i4(1).append(nullvalue)
                            .bytes();
    EXPECT_EQ(encoded(column), at_61);
    wire::CopyColumn read61;
    // The level is not among the bytes; it selects the layout and must be set before decoding.
    read61.level = 61;
    read61 = decoded(at_61, read61);
    EXPECT_EQ(read61.nullvalue.head.length, 4);
    EXPECT_EQ(view(read61.delim), ",");

    // Level 49 has no precision words, neither after the type nor after cvid, and its null value
    // is a counted text instead of a flag and a typed value.
    column.level = 49;
    column.nuldata = {"NULL"};
    const Bytes at_49 = Golden()
                            .text("a").text(blanks)
                            .i4(30).i4(4).i4(0).i4(1).text(",").i4(1).i4(30).i4(4).i4(1)
                            .i4(4).text("NULL")
                            .bytes();
    EXPECT_EQ(encoded(column), at_49);
    wire::CopyColumn read49;
    read49.level = 49;
    EXPECT_EQ(view(decoded(at_49, read49).nuldata), "NULL");

    wire::CopyMapHead head{0, 1, 5, {"f"}, {""}};
    EXPECT_EQ(encoded(head), Golden().i4(0).i4(1).i4(5).i4(1).text("f").i4(0).bytes());
}

TEST(WireCodec, ProcedureDeleteEventPromptReplyAndXaBodies)
{
    // With the flag false the owner is left out altogether, without even a zero count: the mask
    // follows the id directly. The flag itself is not sent.
    wire::ProcHead plain{false, make_id(1, 2, "p"), {}, 0x1};
    Golden plain_golden;
    id_bytes(plain_golden, 1, 2, "p").i4(1);
    EXPECT_EQ(encoded(plain), plain_golden.bytes());
    wire::ProcHead owned{true, make_id(1, 2, "p"), {"own"}, 0x1};
    Golden owned_golden;
    id_bytes(owned_golden, 1, 2, "p").i4(3).text("own").i4(1);
    EXPECT_EQ(encoded(owned), owned_golden.bytes());
    EXPECT_EQ(encoded(wire::ProcParameter{{"x"}, 2}), Golden().i4(1).text("x").i4(2).bytes());

    wire::DeleteData del{true, make_id(5, 6, "c"), {"o"}, {"t"}};
    Golden del_golden;
    id_bytes(del_golden, 5, 6, "c").i4(1).text("o").i4(1).text("t");
    EXPECT_EQ(encoded(del), del_golden.bytes());

    const Bytes time = Golden().i4(3).i4(0).i4(2).hex("01 02").bytes();
    // The time's bytes start after its 12-byte head, as with the null value of a copy column.
    wire::EventHead event{{"ev"}, {"me"}, {"db"}, {{3, 0, 2}, std::span(time).subspan(12)}, 0};
    const Bytes event_golden =
        Golden().i4(2).text("ev").i4(2).text("me").i4(2).text("db").append(time).i4(0).bytes();
    EXPECT_EQ(encoded(event), event_golden);
    const wire::EventHead event_back = decoded<wire::EventHead>(event_golden);
    EXPECT_EQ(view(event_back.evdb), "db");
    EXPECT_EQ(testpeer::to_hex(event_back.evtime.bytes), "01 02");

    EXPECT_EQ(encoded(wire::PromptHead{1, 30, 80, 1}), Golden().i4(1).i4(30).i4(80).i4(1).bytes());
    EXPECT_EQ(encoded(wire::ReplyHead{2, 1}), Golden().i4(2).i4(1).bytes());

    wire::XaTranId xa;
    xa.format_id = 7;
    xa.gtrid_length = 2;
    xa.bqual_length = 1;
    xa.data[0] = 'g';
    const Bytes xa_bytes = encoded(xa);
    // The size is fixed, whatever gtrid_length and bqual_length say: the data area goes whole.
    ASSERT_EQ(xa_bytes.size(),
              static_cast<std::size_t>(GCA_VALUE_HEAD_SIZE + wire::xa_tran_id_length));
    // 25 bytes are the value head (12), the three words format_id, gtrid_length and bqual_length
    // (12) and the first data byte.
    EXPECT_EQ(Bytes(xa_bytes.begin(), xa_bytes.begin() + 25),
              Golden().i4(0).i4(0).i4(148).i4(7).i4(2).i4(1).text("g").bytes());

    const Bytes parm = Golden().i4(257).i4(30).i4(0).i4(4).i4(61).bytes();
    const wire::SessionParm parm_back = decoded<wire::SessionParm>(parm);
    EXPECT_EQ(parm_back.p_index, 257);
    EXPECT_EQ(parm_back.p_value.head.type, 30);
}

TEST(WireCodec, CountsPastTheBytesOrNegativeFailAndTakeNothing)
{
    // The count is followed by 3 bytes in each case, so 5 and 2^31-1 run past the end and -1 is
    // refused for its sign.
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"name longer than the data", Golden().i4(5).text("abc").bytes()},
        {"negative name length", Golden().i4(-1).text("abc").bytes()},
        {"name length 2^31-1", Golden().i4(0x7FFFFFFF).text("abc").bytes()},
    };
    for (const auto &c : cases) {
        wire::Reader reader(c.bytes);
        wire::Name name;
        EXPECT_FALSE(reader.get(name)) << c.what;
        // The count must be given back too: all 7 bytes are still there to read.
        EXPECT_EQ(reader.left(), c.bytes.size()) << c.what;
    }
    const Bytes long_value = Golden().i4(20).i4(0).i4(0x7FFFFFFF).text("abc").bytes();
    wire::Reader reader(long_value);
    wire::Value value;
    EXPECT_FALSE(reader.get(value));
    EXPECT_EQ(reader.left(), long_value.size());
    const Bytes negative = Golden().i4(20).i4(0).i4(-4).bytes();
    wire::Reader negative_reader(negative);
    EXPECT_FALSE(negative_reader.get(value));

    // A writer without room writes nothing of the item.
    std::array<wire::Byte, 10> small{};
    wire::Writer writer(small);
    // The head needs 12 bytes and there are 10. Its first two words would fit, yet none may be
    // written.
    EXPECT_FALSE(writer.put(wire::ValueHead{1, 2, 3}));
    EXPECT_EQ(writer.used(), 0u);
    EXPECT_TRUE(writer.put(int32_t{1}));
    // After the word 6 bytes are free. The count alone would fit, but count and text need 10, so
    // `used` stays at 4.
    EXPECT_FALSE(writer.put(wire::Name{"abcdef"}));
    EXPECT_EQ(writer.used(), 4u);
}

}  // namespace
