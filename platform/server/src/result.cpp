// Result rows: the byte size held, the column types settled from the rows
// held, and each row's wire form. Numbers in a character column are sent
// in SQLite's text form.
#include "result.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "errors.h"
#include "stored_values.h"

namespace dbserver {

namespace {

// The bytes of a text or blob cell, or the text of a number (in `scratch`).
std::string_view bytes_of(const Cell &cell, std::string &scratch)
{
    switch (cell.kind) {
    case Cell::Kind::integer:
        scratch = std::to_string(cell.integer);
        return scratch;
    case Cell::Kind::real: {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", cell.real);
        scratch = text;
        if (std::isfinite(cell.real) && scratch.find_first_of(".e") == std::string::npos)
            scratch += ".0";
        return scratch;
    }
    case Cell::Kind::null:
        return {};
    default:
        return cell.bytes;
    }
}

bool numeric(const Cell &cell)
{
    return cell.kind == Cell::Kind::integer || cell.kind == Cell::Kind::real;
}

double real_of(const Cell &cell)
{
    return cell.kind == Cell::Kind::integer ? static_cast<double>(cell.integer) : cell.real;
}

// The value of a cell in stored form; false for any other cell.
bool stored_value(const Cell &cell, StoredValue &value)
{
    return cell.kind == Cell::Kind::text && read_stored(cell.bytes, value);
}

// Whether a non-null cell fits a column of `type`.
bool fits(const Cell &cell, const ColumnType &type)
{
    if (type.stored_form()) {
        StoredValue value;
        return stored_value(cell, value) && value.datatype == type.datatype &&
               value.precision == type.precision && value.bytes.size() == static_cast<size_t>(type.length);
    }
    switch (type.datatype) {
    case DT_INTEGER:
        return cell.kind == Cell::Kind::integer && cell.integer >= type.lowest() &&
               cell.integer <= type.highest();
    case DT_FLOAT:
        return numeric(cell) &&
               (type.length == 8 || !std::isfinite(real_of(cell)) || std::fabs(real_of(cell)) <= FLT_MAX);
    default: {
        std::string scratch;
        return bytes_of(cell, scratch).size() <= static_cast<size_t>(type.capacity());
    }
    }
}

constexpr int32_t varchar_count_size = 2;

}  // namespace

bool Result::hold(std::vector<Cell> &row)
{
    for (const Cell &cell : row)
        held_ += sizeof(Cell) + cell.bytes.size();
    cells_.insert(cells_.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    return held_ < DBS_MAX_RESULT_HELD;
}

bool Result::type_from_values(size_t column, ColumnType &type, bool &nullable, ErrorElement &error) const
{
    bool textual = false, real = false, wide = false, any = false;
    nullable = false;
    for (size_t row = 0; row < rows(); ++row) {
        const Cell &value = cell(row, column);
        switch (value.kind) {
        case Cell::Kind::null:
            nullable = true;
            continue;
        case Cell::Kind::integer:
            wide = wide || value.integer < std::numeric_limits<int32_t>::min() ||
                   value.integer > std::numeric_limits<int32_t>::max();
            break;
        case Cell::Kind::real:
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
    bool stored = textual, have_first = false;
    for (size_t row = 0; stored && row < rows(); ++row) {
        const Cell &value = cell(row, column);
        StoredValue other;
        if (value.kind == Cell::Kind::null)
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
        type = {first.datatype, static_cast<int32_t>(first.bytes.size()), "", first.precision};
        type.text = first.datatype == DT_DATE    ? "date"
                    : first.datatype == DT_MONEY ? "money"
                                                 : "decimal(" + std::to_string(first.precision / 256) + "," +
                                                       std::to_string(first.precision % 256) + ")";
        nullable = true;
        return true;
    }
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
    if (real) {
        type = {DT_FLOAT, 8, "float"};
        return true;
    }
    if (wide) {
        error = make_error(DBS_ERR_VALUE, "a value of column " + name + " is outside the integer range");
        return false;
    }
    type = {DT_INTEGER, 4, "integer"};
    return true;
}

bool Result::describe(ErrorElement &error)
{
    types_.assign(column_count(), ColumnType{});
    columns_.assign(column_count(), ColumnDescription{});
    for (size_t column = 0; column < column_count(); ++column) {
        const ColumnSource &source = sources_[column];
        ColumnType &type = types_[column];
        bool nullable = false;
        if (read_declared_type(source.declared, type) == Declared::type) {
            nullable = !source.not_null;
            for (size_t row = 0; row < rows(); ++row) {
                const Cell &value = cell(row, column);
                if (value.kind == Cell::Kind::null) {
                    nullable = true;   // an outer join, for one
                } else if (!fits(value, type)) {
                    error = make_error(DBS_ERR_VALUE, "a value of column " + source.name + " does not fit " +
                                             type.text);
                    return false;
                }
            }
        } else if (!type_from_values(column, type, nullable, error)) {
            return false;
        }
        columns_[column] = {nullable ? -type.datatype : type.datatype, type.length + (nullable ? 1 : 0),
                            source.name, type.precision};
    }
    return true;
}

void Result::encode_held(Bytes &out)
{
    const size_t count = column_count();
    for (size_t at = 0; count > 0 && at < cells_.size(); at += count)
        encode_cells(std::span(cells_).subspan(at, count), out);
    std::vector<Cell>().swap(cells_);
    held_ = 0;
}

bool Result::encode(std::span<const Cell> row, Bytes &out, ErrorElement &error) const
{
    for (size_t column = 0; column < column_count(); ++column) {
        const Cell &value = row[column];
        const std::string &name = sources_[column].name;
        if (value.kind == Cell::Kind::null) {
            if (columns_[column].datatype < 0)
                continue;
            error = make_error(DBS_ERR_VALUE, "a NULL of column " + name +
                                                  " came after the column was described as not nullable");
            return false;
        }
        if (!fits(value, types_[column])) {
            error = make_error(DBS_ERR_VALUE, "a value of column " + name + " does not fit " +
                                                  types_[column].text);
            return false;
        }
    }
    encode_cells(row, out);
    return true;
}

void Result::encode_cells(std::span<const Cell> row, Bytes &out) const
{
    std::string scratch;
    for (size_t column = 0; column < column_count(); ++column) {
        const ColumnType &type = types_[column];
        const bool nullable = columns_[column].datatype < 0;
        const Cell &value = row[column];
        if (long_datatype(type.datatype)) {
            put_long_value(out, bytes_of(value, scratch), nullable, value.kind == Cell::Kind::null);
            continue;
        }
        if (value.kind == Cell::Kind::null) {
            out.insert(out.end(), static_cast<size_t>(type.length), std::byte{0});
            out.push_back(std::byte{1});
            continue;
        }
        switch (type.datatype) {
        case DT_INTEGER:
            put_little_endian(out, static_cast<uint64_t>(value.integer), static_cast<size_t>(type.length));
            break;
        case DT_FLOAT:
            if (type.length == 4) {
                const auto single = static_cast<float>(real_of(value));
                uint32_t bits = 0;
                std::memcpy(&bits, &single, sizeof bits);
                put_little_endian(out, bits, 4);
            } else {
                const double number = real_of(value);
                uint64_t bits = 0;
                std::memcpy(&bits, &number, sizeof bits);
                put_little_endian(out, bits, 8);
            }
            break;
        case DT_DATE:
        case DT_MONEY:
        case DT_DECIMAL: {
            StoredValue stored;
            stored_value(value, stored);   // fits() has checked it
            const auto *data = reinterpret_cast<const std::byte *>(stored.bytes.data());
            out.insert(out.end(), data, data + stored.bytes.size());
            break;
        }
        default: {
            const std::string_view bytes = bytes_of(value, scratch);
            const bool varying =
                type.datatype == DT_VARCHAR || type.datatype == DT_VARBYTE || type.datatype == DT_TEXT;
            if (varying)
                put_little_endian(out, bytes.size(), 2);
            const auto *data = reinterpret_cast<const std::byte *>(bytes.data());
            out.insert(out.end(), data, data + bytes.size());
            const std::byte pad =
                type.datatype == DT_CHAR || type.datatype == DT_C ? std::byte{' '} : std::byte{0};
            out.insert(out.end(), static_cast<size_t>(type.capacity()) - bytes.size(), pad);
            break;
        }
        }
        if (nullable)
            out.push_back(std::byte{0});
    }
}

}  // namespace dbserver
