// The rows of a SELECT, held until the statement has run to its end, then
// described and encoded for the session that answers it: a column with a
// declared type the server keeps has that type, any other the type of its
// values (integer 30/4, float 31/8, or a nullable varchar of the longest).
// A value that does not fit fails the statement before anything is sent.
#ifndef DBSERVER_RESULT_H
#define DBSERVER_RESULT_H

#include <cstdint>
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

class Result {
public:
    explicit Result(std::vector<ColumnSource> sources) : sources_(std::move(sources)) {}

    size_t column_count() const { return sources_.size(); }
    size_t rows() const { return column_count() == 0 ? 0 : cells_.size() / column_count(); }

    // Takes one row of column_count() cells; false when the result would
    // hold more than DBS_MAX_RESULT bytes.
    bool add_row(std::vector<Cell> &row);

    // Gives every column its type from the rows held; false with the error
    // when a value does not fit its column.
    bool describe(ErrorElement &error);
    // After describe().
    const std::vector<ColumnDescription> &columns() const { return columns_; }
    // Appends row `row` as the rows of GCA_TUPLES carry it: char blank-padded;
    // varchar and byte varying as count, bytes and zero padding; byte
    // zero-padded; integers and floats little-endian; a nullable column's
    // null byte last (1 for NULL, whose data bytes are zero).
    void encode_row(size_t row, Bytes &out) const;

private:
    // The type of column `column` from its values.
    bool type_from_values(size_t column, ColumnType &type, bool &nullable, ErrorElement &error) const;
    const Cell &cell(size_t row, size_t column) const { return cells_[row * column_count() + column]; }

    std::vector<ColumnSource> sources_;
    std::vector<Cell> cells_;   // row after row
    size_t held_ = 0;           // bytes the cells take
    std::vector<ColumnType> types_;
    std::vector<ColumnDescription> columns_;
};

}  // namespace dbserver

#endif
