// The rows of a SELECT as they are sent: the first ones held until the
// statement has run to its end or they take DBS_MAX_RESULT_HELD bytes, then
// the columns described from them and every row encoded for the session
// that answers it, each value read where it is (the statement's current row,
// the rows held) straight into the message area. A column with a declared
// type the server keeps has that type, any other the type of the values
// held (integer 30/4, float 31/8, the type of values all in one stored form,
// or a nullable varchar of the longest). A held value that does not fit
// fails the statement before anything is sent; a later row that does not
// fit its column fails it at that row.
#ifndef DBSERVER_RESULT_H
#define DBSERVER_RESULT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"
#include "column_types.h"

namespace dbserver {

// A value kept by whoever holds it (the rows of a computed catalog).
struct Cell {
    enum class Kind : uint8_t { null, integer, real, text, blob };
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;   // text and blob
};

// One value of a result as the database gives it: a number, or the bytes
// of a text or blob, which it views (they stay valid until the statement
// steps on, or as long as the result holds them).
struct Value {
    using Kind = Cell::Kind;
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string_view bytes;   // text and blob
};

// Where a result column comes from, its declared type read.
struct ColumnSource {
    std::string name;
    std::string declared;    // the table column's declared type; empty for an expression
    bool not_null = false;   // the table column is NOT NULL
    Declared kind = Declared::none;   // what `declared` is
    ColumnType type;                  // when it is a type the server keeps
};

// A column source, its declared type read.
ColumnSource column_source(std::string name, std::string declared, bool not_null);

// Where a result goes as its statement steps: its description, then its
// rows in wire form.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    // The columns, before any row; false stops the statement.
    virtual bool describe(const std::vector<ColumnDescription> &columns) = 0;
    // Sends the whole messages that rows in `area` fill, or all of it when
    // `last`, taking what went out of it; false stops the statement.
    virtual bool send(Bytes &area, bool last) = 0;
};

class Result {
    // How a described column's values go into a row.
    struct Layout {
        ColumnType type;
        bool nullable = false;
        bool long_value = false;
        bool stored = false;      // in stored form
        bool varying = false;     // a count before the bytes
        std::byte pad{0};         // after the bytes
        int32_t capacity = 0;     // characters or bytes
        int64_t lowest = 0;       // of an integer
        int64_t highest = 0;
        size_t width = 0;         // bytes in a row, the null byte included
    };

    // A held value: its bytes are in the held bytes.
    struct HeldValue {
        Value::Kind kind = Value::Kind::null;
        int64_t integer = 0;
        double real = 0;
        size_t offset = 0;
        size_t length = 0;
    };

public:
    // Where a result holds its rows, kept by whoever runs one statement
    // after another so that each result reuses the memory of the one
    // before. A result empties it at its start and when its held rows are
    // encoded; at most one result uses it at a time.
    class Storage {
    private:
        friend class Result;
        std::vector<HeldValue> held;   // the rows held, row after row
        std::string bytes;             // their texts and blobs
    };

    // The description of a result's columns and how their values go into
    // a row.
    class Shape {
    public:
        const std::vector<ColumnDescription> &columns() const { return columns_; }

    private:
        friend class Result;
        std::vector<Layout> layouts_;
        std::vector<ColumnDescription> columns_;
        size_t row_width_ = 0;   // the bytes of a row without long values; 0 with one
        bool declared_ = false;  // every column as declared: the same for any rows
    };

    explicit Result(size_t column_count) : Result(column_count, own_storage_) {}
    // The same, its rows held in `storage`.
    Result(size_t column_count, Storage &storage)
        : column_count_(column_count), held_(storage.held), held_bytes_(storage.bytes)
    {
        held_.clear();
        held_bytes_.clear();
    }
    ~Result() { let_go_held(); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;

    size_t column_count() const { return column_count_; }
    // The rows held.
    size_t rows() const { return column_count() == 0 ? 0 : held_.size() / column_count(); }

    // Holds a copy of one row of column_count() values; false once the rows
    // held take DBS_MAX_RESULT_HELD bytes or more.
    bool hold(std::span<const Value> row);

    // Gives every column its type from its source (one per column, kept by
    // the caller while the result lives) and the rows held; false with the
    // error when a value does not fit its column.
    bool describe(std::span<const ColumnSource> sources, ErrorElement &error);
    // The same for a statement that ran before with the same sources:
    // `kept` is the shape a describe() of its result gave, and is set to
    // this one's when empty. When every column took its declared type and
    // nullability, the rows held are only checked against it; a kept
    // shape outlives the result.
    bool describe(std::span<const ColumnSource> sources, Shape &kept, ErrorElement &error);
    // Instead of describe() and encode_held(): when `kept` has every
    // column as declared and each value held goes into it as it is, takes
    // it as the result's shape and appends the rows held, as encode_held()
    // does. Otherwise false, with `out` and the result as they were.
    bool encode_held_as(std::span<const ColumnSource> sources, const Shape &kept, Bytes &out);
    // After describe().
    const std::vector<ColumnDescription> &columns() const { return shape_->columns_; }
    // Appends the rows held, as encode() does, and lets them go.
    void encode_held(Bytes &out);
    // Appends a row that came after the description, its values given by
    // `value_at(column)`, as the rows of GCA_TUPLES carry them: char
    // blank-padded; varchar and byte varying as count, bytes and zero
    // padding; byte zero-padded; integers and floats little-endian; long
    // values as their header, segments and end; a nullable column's null
    // byte last (1 for NULL, whose data bytes are zero). False with the
    // error, and nothing appended, when a value does not fit its column as
    // described.
    template <class ValueAt>
    bool encode(ValueAt value_at, Bytes &out, ErrorElement &error) const
    {
        const size_t start = out.size();
        const Shape &shape = *shape_;
        if (shape.row_width_ != 0) {
            // No long value: the row's bytes are there at once, zero.
            out.resize(start + shape.row_width_);
            std::byte *to = out.data() + start;
            for (size_t column = 0; column < column_count(); ++column) {
                if (!put_fixed(column, value_at(column), to, error)) {
                    out.resize(start);
                    return false;
                }
                to += shape.layouts_[column].width;
            }
            return true;
        }
        for (size_t column = 0; column < column_count(); ++column)
            if (!put(column, value_at(column), out, error)) {
                out.resize(start);
                return false;
            }
        return true;
    }

private:
    // Whether every value held fits the columns of `shape` as they are
    // described there; false with the error of the first that does not.
    // `changes` is set when a held NULL makes a column nullable that is
    // not.
    bool held_fit(const Shape &shape, bool &changes, ErrorElement &error) const;
    // The type of column `column` from its values.
    bool type_from_values(size_t column, ColumnType &type, bool &nullable, ErrorElement &error) const;
    Value cell(size_t row, size_t column) const;
    // Empties the rows held, keeping the memory of a small result.
    void let_go_held();
    // Appends one value of column `column`; false with the error when it
    // does not fit.
    bool put(size_t column, const Value &value, Bytes &out, ErrorElement &error) const;
    // Writes one value of a column that holds no long values into the
    // column's zero bytes at `to`; false with the error when it does not
    // fit.
    bool put_fixed(size_t column, const Value &value, std::byte *to, ErrorElement &error) const;
    // The error of a value that does not fit column `column`.
    bool does_not_fit(size_t column, ErrorElement &error) const;

    size_t column_count_;
    std::span<const ColumnSource> sources_;
    Storage own_storage_;           // used when no storage is given
    std::vector<HeldValue> &held_;   // the rows held, row after row
    std::string &held_bytes_;        // their texts and blobs
    size_t held_size_ = 0;          // what they count against DBS_MAX_RESULT_HELD
    Shape own_;                     // described here
    const Shape *shape_ = &own_;    // the one in use: own_, or one kept
};

}  // namespace dbserver

#endif
