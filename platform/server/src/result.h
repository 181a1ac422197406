// The rows of a SELECT as they are sent: the first ones held until the
// statement has run to its end or they take DBS_MAX_RESULT_HELD bytes, then
// the columns described from them and every row encoded for the session
// that answers it. A column with a declared type the server keeps has that
// type, any other the type of the values held (integer 30/4, float 31/8,
// the type of values all in one stored form, or a nullable varchar of the
// longest). A held value that does not fit fails
// the statement before anything is sent; a later row that does not fit its
// column fails it at that row.
#ifndef DBSERVER_RESULT_H
#define DBSERVER_RESULT_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec.h"
#include "column_types.h"

namespace dbserver {

// One value of a result as the database gave it.
struct Cell {
    enum class Kind : uint8_t { null, integer, real, text, blob };
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;   // text and blob
};

// Where a result column comes from.
struct ColumnSource {
    std::string name;
    std::string declared;    // the table column's declared type; empty for an expression
    bool not_null = false;   // the table column is NOT NULL
};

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
public:
    explicit Result(std::vector<ColumnSource> sources) : sources_(std::move(sources)) {}

    size_t column_count() const { return sources_.size(); }
    // The rows held.
    size_t rows() const { return column_count() == 0 ? 0 : cells_.size() / column_count(); }

    // Holds one row of column_count() cells; false once the rows held take
    // DBS_MAX_RESULT_HELD bytes or more.
    bool hold(std::vector<Cell> &row);

    // Gives every column its type from the rows held; false with the error
    // when a value does not fit its column.
    bool describe(ErrorElement &error);
    // After describe().
    const std::vector<ColumnDescription> &columns() const { return columns_; }
    // Appends the rows held, as encode() does, and lets them go.
    void encode_held(Bytes &out);
    // Appends a row that came after the description as the rows of
    // GCA_TUPLES carry it: char blank-padded; varchar and byte varying as
    // count, bytes and zero padding; byte zero-padded; integers and floats
    // little-endian; long values as their header, segments and end; a
    // nullable column's null byte last (1 for NULL, whose data bytes are
    // zero). False with the error when a value does not fit its column as
    // described.
    bool encode(std::span<const Cell> row, Bytes &out, ErrorElement &error) const;

private:
    // The type of column `column` from its values.
    bool type_from_values(size_t column, ColumnType &type, bool &nullable, ErrorElement &error) const;
    const Cell &cell(size_t row, size_t column) const { return cells_[row * column_count() + column]; }
    void encode_cells(std::span<const Cell> row, Bytes &out) const;

    std::vector<ColumnSource> sources_;
    std::vector<Cell> cells_;   // the rows held, row after row
    size_t held_ = 0;           // bytes the cells take
    std::vector<ColumnType> types_;
    std::vector<ColumnDescription> columns_;
};

}  // namespace dbserver

#endif
