// The protocol's common items on the wire: the checked writer and reader
// that the message bodies are described with (the words themselves are
// inline in the header).
#include "wire_codec.h"

#include <cstring>

namespace embed::wire {

// ---- Writer -----------------------------------------------------------------

bool Writer::put(std::span<const Byte> bytes)
{
    if (!room(bytes.size()))
        return false;
    // An empty span may have a null address, which memcpy must not be given even for no bytes.
    if (!bytes.empty())
        std::memcpy(area_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool Writer::put(const ValueHead &head)
{
    // Asks for the whole head at once, so the single puts below cannot fail halfway and leave part
    // of it written.
    if (!room(GCA_VALUE_HEAD_SIZE))
        return false;
    return put(head.type) && put(head.precision) && put(head.length);
}

bool Writer::put(const Value &value)
{
    // head.length is written as given and not compared with `bytes`; the caller keeps the two
    // equal, or a reader would take the wrong number of bytes.
    if (!room(GCA_VALUE_HEAD_SIZE + value.bytes.size()))
        return false;
    return put(value.head) && put(value.bytes);
}

bool Writer::put(const Name &name)
{
    // The count on the wire is a signed 4-byte word, so a longer text could not be expressed.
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
    // A zero word keeps the place of the data pointer, which means nothing to the other side.
    return put(int32_t{0}) && put(column.length) && put(column.datatype) && put(column.prec);
}

bool Writer::put(const GCA_ID &id)
{
    if (!room(GCA_ID_SIZE))
        return false;
    return put(id.gca_index[0]) && put(id.gca_index[1]) && put(id.gca_name);
}

// ---- Reader -----------------------------------------------------------------

bool Reader::get(std::span<Byte> out)
{
    if (data_.size() < out.size())
        return false;
    if (!out.empty())
        std::memcpy(out.data(), data_.data(), out.size());
    data_ = data_.subspan(out.size());
    return true;
}

bool Reader::get(ValueHead &head)
{
    // Checked up front because each get below moves the reader on.
    if (data_.size() < GCA_VALUE_HEAD_SIZE)
        return false;
    return get(head.type) && get(head.precision) && get(head.length);
}

bool Reader::get(Value &value)
{
    // Reads ahead on a copy; this reader and `value` change only once head and bytes are known to
    // be there.
    Reader ahead = *this;
    ValueHead head;
    if (!ahead.get(head) || head.length < 0 ||
        static_cast<std::size_t>(head.length) > ahead.data_.size())
        return false;
    value.head = head;
    // A view into the reader's data, not a copy: it is good only as long as those bytes are.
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
    // Points into the data as well, and has no terminator.
    name.text = std::string_view(reinterpret_cast<const char *>(ahead.data_.data()),
                                 static_cast<std::size_t>(length));
    data_ = ahead.data_.subspan(static_cast<std::size_t>(length));
    return true;
}

bool Reader::get(GCA_ID &id)
{
    if (data_.size() < GCA_ID_SIZE)
        return false;
    return get(id.gca_index[0]) && get(id.gca_index[1]) && get(id.gca_name);
}

}  // namespace embed::wire
