// The protocol's bytes on the wire: little-endian i2 and i4, the 12-byte
// data-value head, GCA_ID, counted names, the 12-byte column description,
// and the message bodies, each described once as the list of its fields in
// wire order. The same description encodes and decodes a body; every read
// is checked against the bytes left and no struct is copied to or from the
// wire. Used by the protocol client's writer, reader and trace.
#ifndef EMBED_PROTOCOL_WIRE_CODEC_H
#define EMBED_PROTOCOL_WIRE_CODEC_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>

#include "gca_protocol.h"

namespace embed::wire {

using Byte = unsigned char;

// ---- Words ----------------------------------------------------------------
// Little-endian, swapped on a big-endian host so that the layout holds on
// any; inline, as every item of every message goes through them.

inline void put_i2(Byte *to, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    to[0] = static_cast<Byte>(bits & 0xFF);
    to[1] = static_cast<Byte>(bits >> 8);
}

inline void put_i4(Byte *to, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    std::memcpy(to, &bits, sizeof bits);
}

inline int16_t get_i2(const Byte *from)
{
    return static_cast<int16_t>(static_cast<uint16_t>(from[0] | (from[1] << 8)));
}

inline int32_t get_i4(const Byte *from)
{
    uint32_t bits = 0;
    std::memcpy(&bits, from, sizeof bits);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    return static_cast<int32_t>(bits);
}

// ---- Common items ---------------------------------------------------------

// gca_type, gca_precision, gca_l_value.
struct ValueHead {
    int32_t type = 0;
    int32_t precision = 0;
    int32_t length = 0;
};

// A data value: its head and its gca_l_value bytes.
struct Value {
    ValueHead head;
    std::span<const Byte> bytes;
};

// gca_l_name and that many bytes (also the counted byte strings of the
// copy map).
struct Name {
    std::string_view text;
};

// The column description: db_data (written as 0, skipped when read),
// db_length i4, db_datatype i2, db_prec i2.
struct ColumnDesc {
    int32_t length = 0;
    int16_t datatype = 0;
    int16_t prec = 0;
};

// Writes items one after another into an area; a put that does not fit
// writes nothing and fails.
class Writer {
public:
    explicit Writer(std::span<Byte> area) : area_(area) {}
    bool put(int16_t value)
    {
        if (!room(2))
            return false;
        put_i2(area_.data() + used_, value);
        used_ += 2;
        return true;
    }
    bool put(int32_t value)
    {
        if (!room(4))
            return false;
        put_i4(area_.data() + used_, value);
        used_ += 4;
        return true;
    }
    bool put(std::span<const Byte> bytes);
    bool put(const ValueHead &head);
    bool put(const Value &value);
    bool put(const Name &name);
    bool put(const ColumnDesc &column);
    bool put(const GCA_ID &id);
    template <std::size_t N>
    bool put(const char (&text)[N])
    {
        return put(std::span<const Byte>(reinterpret_cast<const Byte *>(text), N));
    }
    template <std::size_t N>
    bool put(const unsigned char (&bytes)[N])
    {
        return put(std::span<const Byte>(bytes, N));
    }
    std::size_t used() const { return used_; }

private:
    bool room(std::size_t size) const { return size <= area_.size() - used_; }
    std::span<Byte> area_;
    std::size_t used_ = 0;
};

// Takes items off the front of received bytes; a get that finds too few
// bytes (or a negative count, or a count past the bytes left) takes nothing
// and fails. Names and values decoded are views into the bytes.
class Reader {
public:
    explicit Reader(std::span<const Byte> data) : data_(data) {}
    bool get(int16_t &value)
    {
        if (data_.size() < 2)
            return false;
        value = get_i2(data_.data());
        data_ = data_.subspan(2);
        return true;
    }
    bool get(int32_t &value)
    {
        if (data_.size() < 4)
            return false;
        value = get_i4(data_.data());
        data_ = data_.subspan(4);
        return true;
    }
    bool get(std::span<Byte> out);
    bool get(ValueHead &head);
    bool get(Value &value);
    bool get(Name &name);
    bool get(ColumnDesc &column)
    {
        if (data_.size() < GCA_COLUMN_DESC_SIZE)
            return false;
        return skip(4) && get(column.length) && get(column.datatype) && get(column.prec);
    }
    bool get(GCA_ID &id);
    template <std::size_t N>
    bool get(char (&text)[N])
    {
        return get(std::span<Byte>(reinterpret_cast<Byte *>(text), N));
    }
    template <std::size_t N>
    bool get(unsigned char (&bytes)[N])
    {
        return get(std::span<Byte>(bytes, N));
    }
    bool skip(std::size_t size)
    {
        if (data_.size() < size)
            return false;
        data_ = data_.subspan(size);
        return true;
    }
    std::size_t left() const { return data_.size(); }

private:
    std::span<const Byte> data_;
};

// ---- Message bodies --------------------------------------------------------
// The parts of the bodies that have a fixed order of fields. Lists of data
// values that follow a head (query data, invoke and procedure parameters,
// error parameters, event values, prompt texts) are read or written as
// Value items after it.

// GCA_AT_DATA (gca_itype) and GCA_AK_DATA (gca_ak_data).
struct Word {
    int32_t value = 0;
};

// GCA_Q_DATA before its values.
struct QueryHead {
    int32_t language = 0;
    int32_t modifier = 0;
};

// The start of an error element of GCA_ER_DATA (after gca_l_e_element):
// the generic error below level 60, the encoded SQLSTATE from 60.
struct ErrorHead {
    int32_t first_word = 0;
    int32_t id_server = 0;
    int32_t server_type = 0;
    int32_t severity = 0;
    int32_t local_error = 0;
    int32_t parm_count = 0;
};

// GCA_TX_DATA.
struct TxData {
    GCA_ID tx_id{};
    int32_t tx_type = 0;
};

// GCA_TD_DATA before its columns, and one column.
struct TupleHead {
    int32_t tsize = 0;
    int32_t result_modifier = 0;
    int32_t id_tdscr = 0;
    int32_t l_col_desc = 0;
};
struct TupleColumn {
    ColumnDesc attdbv;
    Name attname;
};

// GCA_CP_MAP before its tuple description; then gca_l_row_desc_cp and
// that many columns, whose fields depend on the protocol level (set
// `level` before reading or writing one).
struct CopyMapHead {
    int32_t status = 0;
    int32_t direction = 0;
    int32_t maxerrs = 0;
    Name fname;
    Name logname;
};
struct CopyColumn {
    int32_t level = 0;            // not on the wire
    char domname[GCA_NAME_SIZE]{};
    int32_t type = 0;
    int32_t precision = 0;        // level 50 and up
    int32_t length = 0;
    int32_t user_delim = 0;
    Name delim;
    int32_t tupmap = 0;
    int32_t cvid = 0;
    int32_t cvprec = 0;           // level 50 and up
    int32_t cvlen = 0;
    int32_t withnull = 0;
    Name nuldata;                 // below level 50: gca_nullen_cp and its bytes
    int32_t l_nullvalue = 0;      // level 50 and up, then the value when not 0
    Value nullvalue;

    bool typed() const { return level >= 50; }
    bool untyped() const { return !typed(); }
    bool has_null_value() const { return typed() && l_nullvalue != 0; }
};

// GCA_IP_DATA and GCA1_IP_DATA (with `owner_form`) before their
// parameters, and a parameter before its value.
struct ProcHead {
    bool owner_form = false;      // not on the wire
    GCA_ID procid{};
    Name owner;
    int32_t proc_mask = 0;
};
struct ProcParameter {
    Name parname;
    int32_t parm_mask = 0;
};

// GCA_DL_DATA and GCA1_DL_DATA (with `owner_form`).
struct DeleteData {
    bool owner_form = false;      // not on the wire
    GCA_ID cursor_id{};
    Name owner;
    Name table;
};

// GCA_EV_DATA before its values.
struct EventHead {
    Name evname;
    Name evowner;
    Name evdb;
    Value evtime;
    int32_t l_evvalue = 0;
};

// GCA_XA_DIS_TRAN_ID: one data value of datatype 0 and length 148.
constexpr int32_t xa_tran_id_length = 148;
struct XaTranId {
    ValueHead head{0, 0, xa_tran_id_length};
    int32_t format_id = 0;
    int32_t gtrid_length = 0;
    int32_t bqual_length = 0;
    char data[128]{};
    int32_t branch_seqnum = 0;
    int32_t branch_flag = 0;
};

// GCA_PROMPT_DATA and GCA_PRREPLY_DATA before their values.
struct PromptHead {
    int32_t prflags = 0;
    int32_t prtimeout = 0;
    int32_t prmaxlen = 0;
    int32_t l_prmesg = 0;
};
struct ReplyHead {
    int32_t prflags = 0;
    int32_t l_prvalue = 0;
};

// GCA_FT_DATA.
struct FetchData {
    GCA_ID cursor_id{};
    int32_t rowcount = 0;
};

// A session parameter of GCA_SESSION_PARMS (after gca_l_user_data).
struct SessionParm {
    int32_t p_index = 0;
    Value p_value;
};

// Each body's fields in wire order: Layout<R>::fields(record, visit) hands
// every field to `visit` and stops at the first that fails. A field is a
// member of the record, or When{test, member}: the member is on the wire
// only when the test (a flag member or a const member function of the
// record, read after the fields before it) holds.
template <class Test, class Member>
struct When {
    Test test;
    Member member;
};

template <class R, class V, class Member>
bool visit_field(R &r, V &v, Member member)
{
    return v(r.*member);
}

template <class R, class V, class Test, class Member>
bool visit_field(R &r, V &v, When<Test, Member> when)
{
    return !std::invoke(when.test, r) || visit_field(r, v, when.member);
}

template <auto... Fields>
struct FieldList {
    template <class R, class V>
    static bool fields(R &r, V &&v) { return (visit_field(r, v, Fields) && ...); }
};

template <class Record>
struct Layout;

template <> struct Layout<GCA_RE_DATA> : FieldList<
    &GCA_RE_DATA::gca_rid, &GCA_RE_DATA::gca_rqstatus, &GCA_RE_DATA::gca_rowcount,
    &GCA_RE_DATA::gca_rhistamp, &GCA_RE_DATA::gca_rlostamp, &GCA_RE_DATA::gca_cost,
    &GCA_RE_DATA::gca_errd0, &GCA_RE_DATA::gca_errd1, &GCA_RE_DATA::gca_errd4,
    &GCA_RE_DATA::gca_errd5, &GCA_RE_DATA::gca_logkey> {};
template <> struct Layout<GCA_RP_DATA> : FieldList<
    &GCA_RP_DATA::gca_procid, &GCA_RP_DATA::gca_retstat> {};
template <> struct Layout<Word> : FieldList<&Word::value> {};
template <> struct Layout<QueryHead> : FieldList<&QueryHead::language, &QueryHead::modifier> {};
template <> struct Layout<ErrorHead> : FieldList<
    &ErrorHead::first_word, &ErrorHead::id_server, &ErrorHead::server_type, &ErrorHead::severity,
    &ErrorHead::local_error, &ErrorHead::parm_count> {};
template <> struct Layout<TxData> : FieldList<&TxData::tx_id, &TxData::tx_type> {};
template <> struct Layout<TupleHead> : FieldList<
    &TupleHead::tsize, &TupleHead::result_modifier, &TupleHead::id_tdscr,
    &TupleHead::l_col_desc> {};
template <> struct Layout<TupleColumn> : FieldList<&TupleColumn::attdbv, &TupleColumn::attname> {};
template <> struct Layout<CopyMapHead> : FieldList<
    &CopyMapHead::status, &CopyMapHead::direction, &CopyMapHead::maxerrs, &CopyMapHead::fname,
    &CopyMapHead::logname> {};
template <> struct Layout<CopyColumn> : FieldList<
    &CopyColumn::domname, &CopyColumn::type, When{&CopyColumn::typed, &CopyColumn::precision},
    &CopyColumn::length, &CopyColumn::user_delim, &CopyColumn::delim, &CopyColumn::tupmap,
    &CopyColumn::cvid, When{&CopyColumn::typed, &CopyColumn::cvprec}, &CopyColumn::cvlen,
    &CopyColumn::withnull, When{&CopyColumn::untyped, &CopyColumn::nuldata},
    When{&CopyColumn::typed, &CopyColumn::l_nullvalue},
    When{&CopyColumn::has_null_value, &CopyColumn::nullvalue}> {};
template <> struct Layout<ProcHead> : FieldList<
    &ProcHead::procid, When{&ProcHead::owner_form, &ProcHead::owner}, &ProcHead::proc_mask> {};
template <> struct Layout<ProcParameter> : FieldList<
    &ProcParameter::parname, &ProcParameter::parm_mask> {};
template <> struct Layout<DeleteData> : FieldList<
    &DeleteData::cursor_id, When{&DeleteData::owner_form, &DeleteData::owner},
    &DeleteData::table> {};
template <> struct Layout<EventHead> : FieldList<
    &EventHead::evname, &EventHead::evowner, &EventHead::evdb, &EventHead::evtime,
    &EventHead::l_evvalue> {};
template <> struct Layout<XaTranId> : FieldList<
    &XaTranId::head, &XaTranId::format_id, &XaTranId::gtrid_length, &XaTranId::bqual_length,
    &XaTranId::data, &XaTranId::branch_seqnum, &XaTranId::branch_flag> {};
template <> struct Layout<PromptHead> : FieldList<
    &PromptHead::prflags, &PromptHead::prtimeout, &PromptHead::prmaxlen, &PromptHead::l_prmesg> {};
template <> struct Layout<ReplyHead> : FieldList<&ReplyHead::prflags, &ReplyHead::l_prvalue> {};
template <> struct Layout<FetchData> : FieldList<&FetchData::cursor_id, &FetchData::rowcount> {};
template <> struct Layout<SessionParm> : FieldList<&SessionParm::p_index, &SessionParm::p_value> {};

// Writes a body; false (with part of it written) when the area is too
// small.
template <class Record>
bool encode(Writer &writer, const Record &record)
{
    return Layout<Record>::fields(record, [&](const auto &field) { return writer.put(field); });
}

// Reads a body; false when the bytes end inside it (the fields read so far
// are set).
template <class Record>
bool decode(Reader &reader, Record &record)
{
    return Layout<Record>::fields(record, [&](auto &field) { return reader.get(field); });
}

}  // namespace embed::wire

#endif
