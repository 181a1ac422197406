// Result rows: the byte size held, the column types settled from the rows
// held, and each row's wire form, written value by value into the message
// area. Numbers in a character column are sent in SQLite's text form.
#include "result.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "errors.h"
#include "stored_values.h"

namespace dbserver {

namespace {

// What each value held counts against DBS_MAX_RESULT_HELD besides its bytes.
constexpr size_t held_value_size = 56;
// What a result's storage keeps for the next result after its rows went.
constexpr size_t kept_storage_bytes = 16 * 1024;

// The bytes of the count that goes before a varying value; a varchar's length includes them, its
// capacity does not.
constexpr int32_t varchar_count_size = 2;

// The bytes of a text or blob cell, or the text of a number (in `scratch`).
std::string_view bytes_of(const Value &cell, std::string &scratch)
{
    // The result views either `scratch` or the cell's own bytes, so both must stay untouched while
    // it is used.
    switch (cell.kind) {
    case Value::Kind::integer:
        scratch = std::to_string(cell.integer);
        return scratch;
    case Value::Kind::real: {
        char text[40];
        // Whole numbers print without a point under %.15g, so 3.0 gives "3" and becomes "3.0"
        // below; 1e+20 has an "e" and stays. Infinity and NaN get no suffix.
        std::snprintf(text, sizeof text, "%.15g", cell.real);
        scratch = text;
        if (std::isfinite(cell.real) && scratch.find_first_of(".e") == std::string::npos)
            scratch += ".0";
        return scratch;
    }
    case Value::Kind::null:
        return {};
    default:
        return cell.bytes;
    }
}

bool numeric(const Value &cell)
{
    return cell.kind == Value::Kind::integer || cell.kind == Value::Kind::real;
}

// For numeric cells only. An integer beyond 2^53 may be rounded.
double real_of(const Value &cell)
{
    return cell.kind == Value::Kind::integer ? static_cast<double>(cell.integer) : cell.real;
}

// The value of a cell in stored form; false for any other cell.
bool stored_value(const Value &cell, StoredValue &value)
{
    // Only text can be in stored form; a blob with the same bytes is not read as such.
    return cell.kind == Value::Kind::text && read_stored(cell.bytes, value);
}

// Whether a stored value is one of a column of `type`.
bool stored_fits(const StoredValue &value, const ColumnType &type)
{
    // All three must agree: nothing is converted from one precision or length to another.
    return value.datatype == type.datatype && value.precision == type.precision &&
           value.bytes.size() == static_cast<size_t>(type.length);
}

// Whether a float fits a float column of `length` bytes.
bool float_fits(const Value &cell, int32_t length)
{
    // Eight bytes take any number. Four bytes refuse a finite one beyond FLT_MAX, such as 1e39,
    // but take infinity and NaN.
    return numeric(cell) &&
           (length == 8 || !std::isfinite(real_of(cell)) || std::fabs(real_of(cell)) <= FLT_MAX);
}

// Whether a non-null cell fits a column of `type`.
bool fits(const Value &cell, const ColumnType &type)
{
    // Must accept no value that put_fixed() or put() refuses: encode_held() ignores errors because
    // the held values have passed this test.
    if (type.stored_form()) {
        StoredValue value;
        return stored_value(cell, value) && stored_fits(value, type);
    }
    switch (type.datatype) {
    case DT_INTEGER:
        return cell.kind == Value::Kind::integer && cell.integer >= type.lowest() &&
               cell.integer <= type.highest();
    case DT_FLOAT:
        return float_fits(cell, type.length);
    default: {
        // A number is measured by its text, so 3.0 needs a capacity of 3.
        std::string scratch;
        return bytes_of(cell, scratch).size() <= static_cast<size_t>(type.capacity());
    }
    }
}

// Writes `value` as `width` (at most 8) little-endian bytes at `to`.
void write_little_endian(std::byte *to, uint64_t value, size_t width)
{
    // The low bytes come first in memory here, so copying `width` of them is enough: 300 in two
    // bytes is 2C 01. Elsewhere the shifts pick the same bytes.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, &value, width);
    } else {
        for (size_t i = 0; i < width; ++i)
            to[i] = static_cast<std::byte>(value >> (8 * i));
    }
}

}  // namespace

ColumnSource column_source(std::string name, std::string declared, bool not_null)
{
    ColumnSource source{std::move(name), std::move(declared), not_null, Declared::none, {}};
    // Reads source.declared, since the parameter was moved from on the line above.
    source.kind = read_declared_type(source.declared, source.type);
    return source;
}

bool Result::hold(std::span<const Value> row)
{
    if (held_.empty())
        held_.reserve(row.size());   // a single row, as most often, in one allocation
    for (const Value &value : row) {
        // An offset is kept, not a pointer, because the held bytes can move as they grow. It is
        // taken before the append, so it is where this value's bytes begin.
        held_.push_back({value.kind, value.integer, value.real, held_bytes_.size(), value.bytes.size()});
        held_bytes_.append(value.bytes);
        held_size_ += held_value_size + value.bytes.size();
    }
    // The row that reaches the limit is held as well: false means hold no more, not that this row
    // was dropped.
    return held_size_ < DBS_MAX_RESULT_HELD;
}

Value Result::cell(size_t row, size_t column) const
{
    // Rows lie one after another: with 3 columns, row 2, column 1 is element 7. The view returned
    // ends when more rows are held or the rows are let go.
    const HeldValue &held = held_[row * column_count() + column];
    return {held.kind, held.integer, held.real,
            std::string_view(held_bytes_).substr(held.offset, held.length)};
}

// Looks at the kinds in the column first, then tries the types in order: one stored form, varchar,
// float, integer. The order matters, as a column may mix kinds.
bool Result::type_from_values(size_t column, ColumnType &type, bool &nullable, ErrorElement &error) const
{
    bool textual = false, real = false, wide = false, any = false;
    nullable = false;
    for (size_t row = 0; row < rows(); ++row) {
        const Value value = cell(row, column);
        switch (value.kind) {
        case Value::Kind::null:
            nullable = true;
            continue;
        case Value::Kind::integer:
            // Only noted here: an integer outside 32 bits is an error just when the column turns
            // out to be all integers.
            wide = wide || value.integer < std::numeric_limits<int32_t>::min() ||
                   value.integer > std::numeric_limits<int32_t>::max();
            break;
        case Value::Kind::real:
            real = true;
            break;
        default:
            textual = true;
            break;
        }
        any = true;
    }
    const std::string &name = sources_[column].name;
    // Values in stored form, all of one type, are of that type (the result
    // of an aggregate, say).
    StoredValue first;
    // Without any text there is nothing in stored form to look for. One number, blob or plain text
    // in the column ends the attempt, while NULLs are passed over.
    bool stored = textual, have_first = false;
    for (size_t row = 0; stored && row < rows(); ++row) {
        const Value value = cell(row, column);
        StoredValue other;
        if (value.kind == Value::Kind::null)
            continue;
        if (!stored_value(value, other)) {
            stored = false;
        } else if (!have_first) {
            first = std::move(other);
            have_first = true;
        } else {
            stored = other.datatype == first.datatype && other.precision == first.precision &&
                     other.bytes.size() == first.bytes.size();
        }
    }
    if (stored) {
        // The precision carries two numbers in one: 2562 is 10 * 256 + 2, shown as
        // "decimal(10,2)".
        type = {first.datatype, static_cast<int32_t>(first.bytes.size()), "", first.precision};
        type.text = first.datatype == DT_DATE    ? "date"
                    : first.datatype == DT_MONEY ? "money"
                                                 : "decimal(" + std::to_string(first.precision / 256) + "," +
                                                       std::to_string(first.precision % 256) + ")";
        // Nullable even when no NULL is held, so that a NULL in a later row can still be encoded.
        nullable = true;
        return true;
    }
    // Also the case of no rows or only NULLs, which gives varchar(0). Numbers among texts count by
    // their text form: "abc" and 12.5 give a longest of 4, so varchar(4) with length 6.
    if (textual || !any) {
        size_t longest = 0;
        std::string scratch;
        for (size_t row = 0; row < rows(); ++row)
            longest = std::max(longest, bytes_of(cell(row, column), scratch).size());
        if (longest > DBS_MAX_COLUMN_LENGTH) {
            error = make_error(DBS_ERR_VALUE, "a value of column " + name + " is longer than " +
                                     std::to_string(DBS_MAX_COLUMN_LENGTH) + " bytes");
            return false;
        }
        const auto capacity = static_cast<int32_t>(longest);
        type = {DT_VARCHAR, capacity + varchar_count_size, "varchar(" + std::to_string(capacity) + ")"};
        nullable = true;
        return true;
    }
    // One real makes the whole column float, and its integers are sent as floats; a wide integer
    // is then no error.
    if (real) {
        type = {DT_FLOAT, 8, "float"};
        return true;
    }
    // 3000000000 in a column of integers alone ends here; it is not widened to an eight-byte
    // integer.
    if (wide) {
        error = make_error(DBS_ERR_VALUE, "a value of column " + name + " is outside the integer range");
        return false;
    }
    type = {DT_INTEGER, 4, "integer"};
    return true;
}

bool Result::describe(std::span<const ColumnSource> sources, ErrorElement &error)
{
    // A view of the caller's sources, of which there must be at least column_count(); error
    // messages take column names from it later.
    sources_ = sources.first(column_count());
    Shape &shape = own_;
    // Back to the result's own shape, so that a kept one used before is not written to.
    shape_ = &own_;
    shape.layouts_.assign(column_count(), Layout{});
    shape.columns_.assign(column_count(), ColumnDescription{});
    shape.declared_ = true;
    for (size_t column = 0; column < column_count(); ++column) {
        const ColumnSource &source = sources_[column];
        Layout &layout = shape.layouts_[column];
        ColumnType &type = layout.type;
        bool nullable = false;
        if (source.kind == Declared::type) {
            type = source.type;
            nullable = !source.not_null;
            for (size_t row = 0; row < rows(); ++row) {
                const Value value = cell(row, column);
                if (value.kind == Value::Kind::null) {
                    nullable = true;   // an outer join, for one
                } else if (!fits(value, type)) {
                    error = make_error(DBS_ERR_VALUE, "a value of column " + source.name + " does not fit " +
                                             type.text);
                    return false;
                }
            }
            // Stays true only while every column has its declared type and nullability. A NULL
            // held in a NOT NULL column clears it, as that shape would be wrong for other rows.
            shape.declared_ = shape.declared_ && nullable == !source.not_null;
        } else if (!type_from_values(column, type, nullable, error)) {
            return false;
        } else {
            shape.declared_ = false;
        }
        // A nullable column is told by its negated type and one more byte for the null byte:
        // integer 30/4 becomes -30/5.
        shape.columns_[column] = {nullable ? -type.datatype : type.datatype, type.length + (nullable ? 1 : 0),
                                  source.name, type.precision};
        layout.nullable = nullable;
        layout.long_value = long_datatype(type.datatype);
        layout.stored = type.stored_form();
        layout.varying = type.datatype == DT_VARCHAR || type.datatype == DT_VARBYTE || type.datatype == DT_TEXT;
        layout.pad = type.datatype == DT_CHAR || type.datatype == DT_C ? std::byte{' '} : std::byte{0};
        layout.capacity = type.capacity();
        if (type.datatype == DT_INTEGER) {
            layout.lowest = type.lowest();
            layout.highest = type.highest();
        }
        layout.width = static_cast<size_t>(type.length) + (nullable ? 1 : 0);
    }
    // One long value makes the row's size unknown in advance; 0 sends encode() through put()
    // column by column instead of one resize for the row.
    shape.row_width_ = 0;
    for (const Layout &layout : shape.layouts_) {
        if (layout.long_value) {
            shape.row_width_ = 0;
            break;
        }
        shape.row_width_ += layout.width;
    }
    return true;
}

bool Result::describe(std::span<const ColumnSource> sources, Shape &kept, ErrorElement &error)
{
    if (kept.declared_ && kept.layouts_.size() == column_count()) {
        bool changes = false;
        // The kept shape has the declared types, so a value refused here would fail the full
        // description too.
        if (!held_fit(kept, changes, error))
            return false;
        // A NULL held in a column kept as not nullable needs a description of its own, so the full
        // one below runs and `kept` stays as it is.
        if (!changes) {
            sources_ = sources.first(column_count());
            shape_ = &kept;
            return true;
        }
    }
    if (!describe(sources, error))
        return false;
    // Only a fully declared shape is kept: one with types drawn from this run's values could be
    // wrong for the next run's.
    if (kept.layouts_.empty() && own_.declared_)
        kept = own_;
    return true;
}

bool Result::held_fit(const Shape &shape, bool &changes, ErrorElement &error) const
{
    changes = false;
    // Column by column, then row by row, as describe() goes, so both report the same value when
    // several do not fit.
    for (size_t column = 0; column < column_count(); ++column)
        for (size_t row = 0; row < rows(); ++row) {
            const Value value = cell(row, column);
            const Layout &layout = shape.layouts_[column];
            if (value.kind == Value::Kind::null) {
                changes = changes || !layout.nullable;
            } else if (!fits(value, layout.type)) {
                error = make_error(DBS_ERR_VALUE, "a value of column " + shape.columns_[column].name +
                                                      " does not fit " + layout.type.text);
                return false;
            }
        }
    return true;
}

void Result::encode_held(Bytes &out)
{
    ErrorElement ignored;   // the description has seen that the values held fit
    for (size_t row = 0; row < rows(); ++row)
        encode([this, row](size_t column) { return cell(row, column); }, out, ignored);
    // Only after the loop, since the cells encoded view the held bytes.
    let_go_held();
}

bool Result::encode_held_as(std::span<const ColumnSource> sources, const Shape &kept, Bytes &out)
{
    if (!kept.declared_ || kept.layouts_.size() != column_count())
        return false;
    // The kept shape is put in place before it is known to fit, so what was there is remembered
    // for the way back.
    const Shape *shape = shape_;
    const std::span<const ColumnSource> described = sources_;
    shape_ = &kept;
    sources_ = sources.first(column_count());
    const size_t start = out.size();
    ErrorElement ignored;   // describe() tells why when a value does not go in
    for (size_t row = 0; row < rows(); ++row)
        if (!encode([this, row](size_t column) { return cell(row, column); }, out, ignored)) {
            // encode() takes back just the row that failed; the rows appended before it go here.
            // The held rows are still there for describe().
            out.resize(start);
            shape_ = shape;
            sources_ = described;
            return false;
        }
    let_go_held();
    return true;
}

void Result::let_go_held()
{
    // Memory a large result took is let go; a small one's stays for the next.
    if (held_.capacity() * sizeof(HeldValue) + held_bytes_.capacity() > kept_storage_bytes) {
        // Swapping with an empty container gives its memory back, which clear() would not do.
        std::vector<HeldValue>().swap(held_);
        std::string().swap(held_bytes_);
    } else {
        held_.clear();
        held_bytes_.clear();
    }
    held_size_ = 0;
}

// Returns false in every case, so that a caller can return it directly.
bool Result::does_not_fit(size_t column, ErrorElement &error) const
{
    error = make_error(DBS_ERR_VALUE, "a value of column " + sources_[column].name + " does not fit " +
                                          shape_->layouts_[column].type.text);
    return false;
}

bool Result::put(size_t column, const Value &value, Bytes &out, ErrorElement &error) const
{
    const Layout &layout = shape_->layouts_[column];
    if (!layout.long_value) {
        const size_t at = out.size();
        // The new bytes are zero, and put_fixed() counts on that for padding, for the null byte
        // and for the data of a NULL.
        out.resize(at + layout.width);
        if (put_fixed(column, value, out.data() + at, error))
            return true;
        out.resize(at);
        return false;
    }
    const bool null = value.kind == Value::Kind::null;
    if (null && !layout.nullable)
        return put_fixed(column, value, nullptr, error);   // refused
    std::string scratch;
    const std::string_view bytes = bytes_of(value, scratch);
    if (!null && bytes.size() > static_cast<size_t>(layout.capacity))
        return does_not_fit(column, error);
    put_long_value(out, bytes, layout.nullable, null);
    return true;
}

// Needs layout.width zero bytes at `to` and writes only what differs from zero padding. On false
// the caller takes the bytes back.
bool Result::put_fixed(size_t column, const Value &value, std::byte *to, ErrorElement &error) const
{
    const Layout &layout = shape_->layouts_[column];
    const ColumnType &type = layout.type;
    if (value.kind == Value::Kind::null) {
        if (!layout.nullable) {
            error = make_error(DBS_ERR_VALUE, "a NULL of column " + sources_[column].name +
                                                  " came after the column was described as not nullable");
            return false;
        }
        // The null byte is the last of the width: byte 4 of a nullable four-byte integer. For
        // other values it is left zero.
        to[layout.width - 1] = std::byte{1};   // its data bytes stay zero
        return true;
    }
    if (layout.stored) {
        StoredValue stored;
        if (!stored_value(value, stored) || !stored_fits(stored, type))
            return does_not_fit(column, error);
        std::memcpy(to, stored.bytes.data(), stored.bytes.size());
        return true;
    }
    switch (type.datatype) {
    case DT_INTEGER:
        // The range is checked before the value is cut to the column's length, so no significant
        // bits are lost: -2 in two bytes is FE FF.
        if (value.kind != Value::Kind::integer || value.integer < layout.lowest || value.integer > layout.highest)
            return does_not_fit(column, error);
        write_little_endian(to, static_cast<uint64_t>(value.integer), static_cast<size_t>(type.length));
        return true;
    case DT_FLOAT: {
        if (!float_fits(value, type.length))
            return does_not_fit(column, error);
        const double number = real_of(value);
        if (type.length == 4) {
            // Rounds to the nearest single; float_fits() has already refused finite numbers beyond
            // its range.
            const auto single = static_cast<float>(number);
            uint32_t bits = 0;
            std::memcpy(&bits, &single, sizeof bits);
            write_little_endian(to, bits, 4);
        } else {
            uint64_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            write_little_endian(to, bits, 8);
        }
        return true;
    }
    default: {
        if (numeric(value)) {
            // In SQLite's text form.
            std::string scratch;
            // Goes one level deep, as the value passed on is text. `scratch` lives until the call
            // returns, so the view stays good: 42 in a char(5) becomes "42" and three blanks.
            return put_fixed(column, Value{Value::Kind::text, 0, 0, bytes_of(value, scratch)}, to, error);
        }
        const std::string_view bytes = value.bytes;
        if (bytes.size() > static_cast<size_t>(layout.capacity))
            return does_not_fit(column, error);
        // The count is of the bytes that came, not the capacity: "abc" in a varchar(5) is 03 00,
        // the three letters, then two zero bytes.
        if (layout.varying) {
            write_little_endian(to, bytes.size(), varchar_count_size);
            to += varchar_count_size;
        }
        std::memcpy(to, bytes.data(), bytes.size());
        // Zero padding is there already. Blanks stop at the capacity, not the width, or they would
        // overwrite the null byte and turn the value into something other than not null.
        if (layout.pad != std::byte{0})
            std::fill(to + bytes.size(), to + layout.capacity, layout.pad);
        return true;
    }
    }
}

}  // namespace dbserver
