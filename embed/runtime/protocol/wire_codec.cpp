// The protocol's common items on the wire: little-endian words (swapped on a
// big-endian host, so the layout holds on any), and the checked writer and
// reader that the message bodies are described with.
#include "wire_codec.h"

#include <bit>
#include <cstring>

namespace embed::wire {

void put_i2(Byte *to, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    to[0] = static_cast<Byte>(bits & 0xFF);
    to[1] = static_cast<Byte>(bits >> 8);
}

void put_i4(Byte *to, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    std::memcpy(to, &bits, sizeof bits);
}

int16_t get_i2(const Byte *from)
{
    return static_cast<int16_t>(static_cast<uint16_t>(from[0] | (from[1] << 8)));
}

int32_t get_i4(const Byte *from)
{
    uint32_t bits = 0;
    std::memcpy(&bits, from, sizeof bits);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    return static_cast<int32_t>(bits);
}

// ---- Writer -----------------------------------------------------------------

bool Writer::put(int16_t value)
{
    if (!room(2))
        return false;
    put_i2(area_.data() + used_, value);
    used_ += 2;
    return true;
}

bool Writer::put(int32_t value)
{
    if (!room(4))
        return false;
    put_i4(area_.data() + used_, value);
    used_ += 4;
    return true;
}

bool Writer::put(std::span<const Byte> bytes)
{
    if (!room(bytes.size()))
        return false;
    if (!bytes.empty())
        std::memcpy(area_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool Writer::put(const ValueHead &head)
{
    if (!room(GCA_VALUE_HEAD_SIZE))
        return false;
    return put(head.type) && put(head.precision) && put(head.length);
}

bool Writer::put(const Value &value)
{
    if (!room(GCA_VALUE_HEAD_SIZE + value.bytes.size()))
        return false;
    return put(value.head) && put(value.bytes);
}

bool Writer::put(const Name &name)
{
    if (name.text.size() > INT32_MAX || !room(4 + name.text.size()))
        return false;
    return put(static_cast<int32_t>(name.text.size())) &&
           put(std::span<const Byte>(reinterpret_cast<const Byte *>(name.text.data()),
                                     name.text.size()));
}

bool Writer::put(const ColumnDesc &column)
{
    if (!room(GCA_COLUMN_DESC_SIZE))
        return false;
    return put(int32_t{0}) && put(column.length) && put(column.datatype) && put(column.prec);
}

bool Writer::put(const GCA_ID &id)
{
    if (!room(GCA_ID_SIZE))
        return false;
    return put(id.gca_index[0]) && put(id.gca_index[1]) && put(id.gca_name);
}

// ---- Reader -----------------------------------------------------------------

bool Reader::get(int16_t &value)
{
    if (data_.size() < 2)
        return false;
    value = get_i2(data_.data());
    data_ = data_.subspan(2);
    return true;
}

bool Reader::get(int32_t &value)
{
    if (data_.size() < 4)
        return false;
    value = get_i4(data_.data());
    data_ = data_.subspan(4);
    return true;
}

bool Reader::get(std::span<Byte> out)
{
    if (data_.size() < out.size())
        return false;
    if (!out.empty())
        std::memcpy(out.data(), data_.data(), out.size());
    data_ = data_.subspan(out.size());
    return true;
}

bool Reader::skip(std::size_t size)
{
    if (data_.size() < size)
        return false;
    data_ = data_.subspan(size);
    return true;
}

bool Reader::get(ValueHead &head)
{
    if (data_.size() < GCA_VALUE_HEAD_SIZE)
        return false;
    return get(head.type) && get(head.precision) && get(head.length);
}

bool Reader::get(Value &value)
{
    Reader ahead = *this;
    ValueHead head;
    if (!ahead.get(head) || head.length < 0 ||
        static_cast<std::size_t>(head.length) > ahead.data_.size())
        return false;
    value.head = head;
    value.bytes = ahead.data_.first(static_cast<std::size_t>(head.length));
    data_ = ahead.data_.subspan(static_cast<std::size_t>(head.length));
    return true;
}

bool Reader::get(Name &name)
{
    Reader ahead = *this;
    int32_t length = 0;
    if (!ahead.get(length) || length < 0 ||
        static_cast<std::size_t>(length) > ahead.data_.size())
        return false;
    name.text = std::string_view(reinterpret_cast<const char *>(ahead.data_.data()),
                                 static_cast<std::size_t>(length));
    data_ = ahead.data_.subspan(static_cast<std::size_t>(length));
    return true;
}

bool Reader::get(ColumnDesc &column)
{
    if (data_.size() < GCA_COLUMN_DESC_SIZE)
        return false;
    return skip(4) && get(column.length) && get(column.datatype) && get(column.prec);
}

bool Reader::get(GCA_ID &id)
{
    if (data_.size() < GCA_ID_SIZE)
        return false;
    return get(id.gca_index[0]) && get(id.gca_index[1]) && get(id.gca_name);
}

}  // namespace embed::wire
